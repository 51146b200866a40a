#pragma once
// The app harness: the real AppDelegate launched on the virtual run loop, with the dev server's
// backend behind the fake transport, plus helpers to sign in, tap, type, advance time, read
// what the screen shows and take a screenshot. Flow tests build one per test:
//
//   zqtest::AppHarness app;           // backend attached, nothing launched yet
//   app.signInDemoUser();             // optional: a stored credential, as after a login
//   app.launch();                     // the launch sequence; run loop idle afterwards
//   EXPECT_TRUE(app.tapText("购票"));
#include "../ui/UiTest.h"
#include "app/AppDelegate.h"
#include "backend/Backend.h"
#include "platform/net/FakeTransport.h"
#include "platform/sdk/ExternalApps.h"
#include "platform/ui/NavigationController.h"

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

class AppHarness {
public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Launches the app (the delegate's launch sequence) and, when `settle`, runs the loop and
    // moves time on by 1 s: the launch's requests are answered, the push client id has
    // arrived and the HUD has faded.
    void launch(bool settle = true);

    // Signs the demo account in at the backend and stores its credential, as a login would.
    // Returns the credential.
    std::string signInDemoUser();

    std::shared_ptr<AppDelegate> delegate() const { return _delegate; }
    std::shared_ptr<Window> window() const;
    // The window's root when it is the navigation controller of the home screen (null before).
    std::shared_ptr<NavigationController> navigation() const;
    std::shared_ptr<ViewController> topScreen() const;

    // Request paths sent so far, in order ("/api/account/keepalive", "/version/check", ...).
    std::vector<std::string> requestPaths() const;
    size_t countRequests(const std::string& path) const;

    // Driving and reading, through the real dispatch.
    bool tapText(const std::string& text) { return zqtest::tapText(text); }
    bool typeText(const std::string& text) { return zqtest::typeText(text); }
    void advance(double seconds) { zqtest::advance(seconds); }
    void runUntilIdle() { zqtest::runUntilIdle(); }
    std::vector<std::string> visibleTexts() const { return zqtest::visibleTexts(); }
    bool showsText(const std::string& text) const;
    bool screenshot(const std::string& path) { return zqtest::screenshot(path); }

    std::shared_ptr<devserver::Backend> backend;
    std::shared_ptr<FakeTransport> transport;
    // The other apps (WeChat, QQ, Weibo, Alipay, the wallet): none installed until a test says.
    std::shared_ptr<TestAppHost> apps;

private:
    std::shared_ptr<HttpTransport> _previous;
    std::shared_ptr<AppDelegate> _delegate;
};

} // namespace zqtest
