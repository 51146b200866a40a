#pragma once
// The other apps the outside libraries hand over to (WeChat, QQ, Weibo, Alipay, the wallet of
// Apple Pay). Whether one is installed and what the person answers there comes from an
// ExternalAppHost:
//  - desktop (default): none is installed unless ZENTIQ_SIMULATE_APPS=1; then every one is,
//    and a small sheet drawn by our UI layer asks the person to approve or cancel;
//  - tests: a TestAppHost whose installed apps and answers the test sets.
// The answer returns the way the real app sends it: a callback URL opened in this app
// (delivered to the application delegate's open-URL callback).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

enum class ExternalApp { WeChat, QQ, Weibo, Alipay, Wallet };

struct ApprovalRequest {
    ExternalApp app;
    std::string title;          // e.g. "支付宝"
    std::string message;        // what the person approves, e.g. "确认付款？"
    std::string approveTitle = "确认";
    std::string cancelTitle = "取消";
};

class ExternalAppHost {
public:
    virtual ~ExternalAppHost() = default;
    virtual bool isInstalled(ExternalApp app) const = 0;
    // Asks the person; `answer` runs once on the main run loop (true: approved).
    virtual void askApproval(const ApprovalRequest& request, std::function<void(bool approved)> answer) = 0;
};

// Desktop host: ZENTIQ_SIMULATE_APPS=1 installs every app; the question goes to the sheet
// presenter installDesktopServices() installs (an alert of our UI layer); without one the
// request is cancelled.
class DesktopAppHost : public ExternalAppHost {
public:
    bool isInstalled(ExternalApp app) const override;
    void askApproval(const ApprovalRequest& request, std::function<void(bool)> answer) override;
    // ZENTIQ_SIMULATE_APPS=1: the other apps are simulated.
    static bool simulatesApps();
    using Presenter = std::function<void(const ApprovalRequest&, std::function<void(bool)>)>;
    static void setPresenter(Presenter presenter);
};

// Test host: installed apps as set; questions wait until the test answers them.
class TestAppHost : public ExternalAppHost {
public:
    bool isInstalled(ExternalApp app) const override { return installed.count(app) > 0; }
    void askApproval(const ApprovalRequest& request, std::function<void(bool)> answer) override;

    void installAll();
    bool hasPendingRequest() const { return !_pending.empty(); }
    const ApprovalRequest& pendingRequest() const { return _pending.front().first; }
    // Answers the oldest open question (nothing when none is open).
    void approve() { answer(true); }
    void cancel() { answer(false); }
    void answer(bool approved);

    std::set<ExternalApp> installed;
    std::vector<ApprovalRequest> asked; // every question, in order

private:
    std::vector<std::pair<ApprovalRequest, std::function<void(bool)>>> _pending;
};

class ExternalApps {
public:
    static void setHost(std::shared_ptr<ExternalAppHost> host); // nullptr: the desktop host
    static std::shared_ptr<ExternalAppHost> host();
    static bool isInstalled(ExternalApp app);
    static void askApproval(const ApprovalRequest& request, std::function<void(bool)> answer);

    // The other app opens `url` in this app: it reaches the application delegate's open-URL
    // callback on the main run loop. The UI layer installs the opener; tests may replace it.
    using URLOpener = std::function<void(const std::string& url)>;
    static void setURLOpener(URLOpener opener);
    static void openInApp(const std::string& url);
    static void resetForTesting();
};

// The simulated wallet behind every simulated payment: it tells the dev server that the
// payment of an order has arrived (POST "http://<ticket host>:10080/dev/pay" with
// {"orderId": ...}). The server, not the app, then decides that the order is paid.
class DevWallet {
public:
    static std::string payURL(); // the ticket host is ZENTIQ_TICKET_HOST, default 127.0.0.1
    static void pay(const std::string& orderId, std::function<void(bool ok, const std::string& message)> done);
    // The order id inside a payment text of key=value pairs joined by "&" (values may be in
    // double quotes): the first of `keys` present; empty when none is.
    static std::string field(const std::string& text, const std::vector<std::string>& keys);
};

// Percent-encoding for the callback URLs the simulated apps build.
std::string urlEncode(const std::string& text);
