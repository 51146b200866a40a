/*
 * Sets up an app under test whose HTTP traffic goes through a fake transport into an in-process
 * dev server backend, with the external SDKs and the push service reset. The constructor swaps
 * HttpClient's transport and the destructor puts the old one back. launch creates the app
 * delegate; window, navigation and topScreen walk from it to the top screen, each giving null when
 * a step is missing. signInDemoUser logs the demo account straight into the backend and stores the
 * credential in Config.
 */
#include "AppHarness.h"

#include "activity/ShareView.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "fake/FakeServer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/ExternalApps.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/QQ.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"

#include <algorithm>
#include <stdexcept>

namespace zqtest {

AppHarness::AppHarness()
{
    backend = devserver::makeTestBackend();
    transport = std::make_shared<FakeTransport>();
    devserver::attach(*transport, backend);
    // The old transport is kept so that the destructor can restore it.
    _previous = HttpClient::shared().transport();
    HttpClient::shared().setTransport(transport);
    apps = std::make_shared<TestAppHost>();
    ExternalApps::setHost(apps);
    PushService::resetForTesting();
    Analytics::resetForTesting();
    WeChatApi::resetForTesting();
    WeiboSDK::resetForTesting();
    TencentOAuth::resetForTesting();
    QQApiInterface::resetForTesting();
    AlipaySDK::defaultService().resetForTesting();
    ShareView::resetForTesting();
    PushService::installRegistrar();
}

AppHarness::~AppHarness()
{
    // Pending work runs first, while the fake transport is still in place.
    RunLoop::main().runUntilIdle();
    if (auto w = window()) {
        w->setHidden(true);
        // The home screen keeps the window, as the app does for its whole life: let go of it.
        w->setRootViewController(nullptr);
    }
    Application::shared().setDelegate(nullptr);
    HttpClient::shared().setTransport(_previous);
    ExternalApps::setHost(nullptr);
}

void AppHarness::launch(bool settle)
{
    _delegate = AppDelegate::create();
    Application::shared().launch(_delegate);
    if (settle) {
        RunLoop::main().runUntilIdle();
        // Settling also moves the virtual clock on by 1 s, so timers due that soon have fired.
        RunLoop::main().advance(1);
    }
}

std::string AppHarness::signInDemoUser()
{
    // These calls go to backend->handle directly rather than through the transport, with an empty
    // credential field c since none exists yet.
    auto call = [&](const std::string& path, const devserver::Json& body) {
        devserver::Request r;
        r.path = path;
        r.headers["host"] = "127.0.0.1:10080";
        devserver::Json h = { { "v", "1.0" }, { "a", backend->options().appKey }, { "av", Tool::getAppVersion() },
                              { "c", "" }, { "d", "6F9619FF-8B86-D011-B42D-00C04FC964FF" }, { "clientType", "80" },
                              { "clientSystemVersion", "9.3" }, { "clientBrand", "iPhone 6" } };
        r.body = devserver::Json{ { "h", h }, { "b", body } }.dump();
        return backend->handle(r).json();
    };
    const std::string mobile = "13800138000";
    auto nonce = call("/api/account/require", { { "mobileno", mobile } }).value("nonce", "");
    // Tool::xorKey combines the demo password with the nonce from the require call; if it gives
    // nothing, an empty password is sent.
    auto scrambled = Tool::xorKey(backend->options().demoPassword, nonce).value_or("");
    auto reply = call("/api/account/login", { { "mobileno", mobile }, { "passwd", scrambled } });
    std::string credential = reply.value("credential", "");
    if (credential.empty())
        throw std::runtime_error("the demo account could not sign in: " + reply.dump());
    Config::saveUserCredential(credential);
    Config::setUserId(reply.value("userId", devserver::Json()));
    return credential;
}

std::shared_ptr<Window> AppHarness::window() const { return _delegate ? _delegate->window() : nullptr; }

std::shared_ptr<NavigationController> AppHarness::navigation() const
{
    auto w = window();
    return w ? std::dynamic_pointer_cast<NavigationController>(w->rootViewController()) : nullptr;
}

std::shared_ptr<ViewController> AppHarness::topScreen() const
{
    auto nav = navigation();
    return nav ? nav->topViewController() : nullptr;
}

std::vector<std::string> AppHarness::requestPaths() const
{
    std::vector<std::string> out;
    for (const auto& r : transport->requests())
        out.push_back(r.path());
    return out;
}

size_t AppHarness::countRequests(const std::string& path) const
{
    auto paths = requestPaths();
    // Only exact path matches are counted.
    return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
}

bool AppHarness::showsText(const std::string& text) const
{
    auto texts = visibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace zqtest
