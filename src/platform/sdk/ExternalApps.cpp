/*
 * Sends install checks and approval questions to a replaceable host, the desktop host by default,
 * and delivers callback URLs through a replaceable opener or else to the Application.
 * DesktopAppHost shows questions through the presenter; TestAppHost queues them until a test
 * answers them. DevWallet reports payments to the dev server and reads order ids out of payment
 * texts.
 */
#include "ExternalApps.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"

#include <QUrl>
#include <cstdlib>

namespace {
std::shared_ptr<ExternalAppHost>& currentHost()
{
    // setHost(nullptr) puts a fresh desktop host back here.
    static std::shared_ptr<ExternalAppHost> host = std::make_shared<DesktopAppHost>();
    return host;
}
DesktopAppHost::Presenter& presenter()
{
    static DesktopAppHost::Presenter p;
    return p;
}
ExternalApps::URLOpener& opener()
{
    static ExternalApps::URLOpener o;
    return o;
}
} // namespace

std::string urlEncode(const std::string& text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

// ---- hosts

bool DesktopAppHost::simulatesApps()
{
    const char* simulate = std::getenv("ZENTIQ_SIMULATE_APPS");
    // Only exactly "1" enables it; "true" or an empty value does not.
    return simulate && std::string(simulate) == "1";
}

bool DesktopAppHost::isInstalled(ExternalApp) const { return simulatesApps(); }

void DesktopAppHost::setPresenter(Presenter p) { presenter() = std::move(p); }

void DesktopAppHost::askApproval(const ApprovalRequest& request, std::function<void(bool)> answer)
{
    // With no simulated apps or no presenter, the answer is false and is posted, so it never runs
    // inside askApproval.
    if (!isInstalled(request.app) || !presenter()) {
        RunLoop::main().post([answer] { answer(false); });
        return;
    }
    presenter()(request, std::move(answer));
}

void TestAppHost::installAll()
{
    installed = { ExternalApp::WeChat, ExternalApp::QQ, ExternalApp::Weibo, ExternalApp::Alipay, ExternalApp::Wallet };
}

void TestAppHost::askApproval(const ApprovalRequest& request, std::function<void(bool)> answer)
{
    asked.push_back(request);
    // Questions wait in order; answer always takes the oldest.
    _pending.emplace_back(request, std::move(answer));
}

void TestAppHost::answer(bool approved)
{
    if (_pending.empty())
        return;
    auto callback = std::move(_pending.front().second);
    // Removed before the answer is posted, so a callback that asks again queues behind any other
    // open questions.
    _pending.erase(_pending.begin());
    RunLoop::main().post([callback, approved] { callback(approved); });
}

// ---- ExternalApps

void ExternalApps::setHost(std::shared_ptr<ExternalAppHost> host)
{
    currentHost() = host ? std::move(host) : std::make_shared<DesktopAppHost>();
}

std::shared_ptr<ExternalAppHost> ExternalApps::host() { return currentHost(); }

bool ExternalApps::isInstalled(ExternalApp app) { return host()->isInstalled(app); }

void ExternalApps::askApproval(const ApprovalRequest& request, std::function<void(bool)> answer)
{
    host()->askApproval(request, std::move(answer));
}

void ExternalApps::setURLOpener(URLOpener o) { opener() = std::move(o); }

void ExternalApps::openInApp(const std::string& url)
{
    RunLoop::main().post([url] {
        // The opener is looked up when the task runs, so one set after openInApp but before the
        // task still applies.
        if (opener())
            opener()(url);
        else
            Application::shared().openURLFromOtherApp(url);
    });
}

void ExternalApps::resetForTesting()
{
    setHost(nullptr);
    DesktopAppHost::setPresenter(nullptr);
}

// ---- DevWallet

std::string DevWallet::payURL()
{
    const char* host = std::getenv("ZENTIQ_TICKET_HOST");
    return std::string("http://") + (host && *host ? host : "127.0.0.1") + ":10080/dev/pay";
}

void DevWallet::pay(const std::string& orderId, std::function<void(bool, const std::string&)> done)
{
    // An empty id fails on the next run-loop turn without any request.
    if (orderId.empty()) {
        RunLoop::main().post([done] { done(false, "订单信息不完整"); });
        return;
    }
    HttpClient::shared().postJson(
        payURL(), Json { { "orderId", orderId } },
        [done](const std::shared_ptr<HttpTask>&, const HttpResponse&) { done(true, "支付成功"); },
        [done](const std::shared_ptr<HttpTask>&, const Error& error) { done(false, error.message()); });
}

// Keys are tried in order, so the first key wins wherever it appears. Example:
// "a=1&orderId=\"x%201\"" with {"out_trade_no", "orderId"}: the first key is absent, the second
// matches, the quotes are stripped and "x%201" decodes to "x 1". Pairs without '=' are skipped,
// and a trailing "&" only adds an empty pair.
std::string DevWallet::field(const std::string& text, const std::vector<std::string>& keys)
{
    for (const auto& key : keys) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('&', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string pair = text.substr(start, end - start);
            const auto eq = pair.find('=');
            if (eq != std::string::npos && pair.substr(0, eq) == key) {
                std::string value = pair.substr(eq + 1);
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                return QUrl::fromPercentEncoding(QByteArray::fromStdString(value)).toStdString();
            }
            start = end + 1;
        }
    }
    return {};
}
