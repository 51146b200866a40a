// The launch sequence in its order, the keepalive at the launch screen, the version check and
// its once-per-launch dialog, and what the launch registers and reports.
#include "../support/app/AppHarness.h"
#include "account/LoginViewController.h"
#include "app/AppStartViewController.h"
#include "cinema/MainViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/WeChat.h"

#include <gtest/gtest.h>

using zqtest::AppHarness;

namespace {

constexpr long kHudTag = 1337;

// The HUDs anywhere in the window.
// HUD boxes that can show: those under a hidden view (the folded topic overlay's) do not.
int hudCount(const std::shared_ptr<View>& root)
{
    if (!root || root->isHidden())
        return 0;
    int n = root->tag() == kHudTag ? 1 : 0;
    for (const auto& s : root->subviews())
        n += hudCount(s);
    return n;
}

std::vector<std::string> withoutPushTraffic(std::vector<std::string> paths)
{
    std::vector<std::string> out;
    for (auto& p : paths)
        if (p != "/api/home/systemConfig" && p != "/api/home/firstStartUp")
            out.push_back(p);
    return out;
}

// A guest's start: the home at the root of the navigation with the sign-in screen pushed over it.
bool signInOverTheHome(const std::shared_ptr<NavigationController>& nav)
{
    return nav && nav->viewControllers().size() >= 2
        && std::dynamic_pointer_cast<MainViewController>(nav->viewControllers().front())
        && std::dynamic_pointer_cast<LoginViewController>(nav->topViewController());
}

size_t signInScreens(const std::shared_ptr<NavigationController>& nav)
{
    size_t n = 0;
    if (nav)
        for (const auto& vc : nav->viewControllers())
            n += std::dynamic_pointer_cast<LoginViewController>(vc) ? 1 : 0;
    return n;
}

} // namespace

TEST(AppLaunch, WithoutCredentialTheHomeComesAtOnceWithoutKeepalive)
{
    AppHarness app;
    Config::saveUserCinemaId(std::string("101"));
    Config::saveUserCinemaName(std::string("星光影城（东直门店）"));
    Config::saveNotLoginCinemaId(std::string("101")); // a guest who picked a cinema
    app.launch(false);

    // The home screen is the root before the launch call returned, the guest's sign-in screen
    // (one: the guest has a cinema) pushed over it.
    auto nav = app.navigation();
    ASSERT_TRUE(nav);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(signInOverTheHome(nav));
    EXPECT_TRUE(app.window()->isKeyWindow());
    // One HUD: the home's loading box came first, so the version check's was refused.
    EXPECT_EQ(hudCount(app.window()), 1);
    EXPECT_EQ(hudCount(nav->viewControllers().front()->view()), 1);

    app.runUntilIdle();
    app.advance(1);
    EXPECT_EQ(app.countRequests("/api/account/keepalive"), 0u);
    EXPECT_EQ(app.countRequests("/version/check"), 1u);
    EXPECT_EQ(hudCount(app.window()), 0);
    // Back from the sign-in screen, the home shows the stored cinema.
    nav->popToRootViewController(false);
    app.runUntilIdle();
    EXPECT_TRUE(app.showsText("星光影城（东直门店）"));
}

TEST(AppLaunch, StoredCredentialRenewsBeforeTheVersionCheckWithOneHud)
{
    AppHarness app;
    const std::string old = app.signInDemoUser();
    app.launch(false);

    // The launch screen holds the window while the keepalive runs; its request went first.
    EXPECT_TRUE(std::dynamic_pointer_cast<AppStartViewController>(app.window()->rootViewController()));
    auto paths = withoutPushTraffic(app.requestPaths());
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], "/api/account/keepalive");
    EXPECT_EQ(paths[1], "/version/check");
    // The version check's HUD over the window was refused: the keepalive's is the only one.
    EXPECT_EQ(hudCount(app.window()), 1);
    EXPECT_EQ(hudCount(app.window()->rootViewController()->view()), 1);

    app.runUntilIdle();
    app.advance(1);
    ASSERT_TRUE(app.navigation());
    EXPECT_TRUE(std::dynamic_pointer_cast<MainViewController>(app.topScreen()));
    auto renewed = Config::getUserCredential();
    ASSERT_TRUE(renewed);
    EXPECT_FALSE(renewed->empty());
    EXPECT_NE(*renewed, old);
    EXPECT_EQ(hudCount(app.window()), 0);
}

TEST(AppLaunch, EveryKeepaliveFailureLogsOut)
{
    struct Case {
        const char* what;
        FakeReply reply;
        bool failure; // a failure logs out; a success without a credential only drops the credential
    };
    const std::vector<Case> cases = {
        { "server status -3", FakeReply::json({ { "respStatus", -3 }, { "respMsg", "登录已过期" } }), true },
        { "status 1 without a credential", FakeReply::json({ { "respStatus", 1 }, { "respMsg", "成功" } }), false },
        { "no network", FakeReply::error(-1009), true },
        { "cannot connect", FakeReply::error(-1004), true },
        { "server error", FakeReply{ 0, 500, { { "content-type", "text/html" } }, "<h1>500</h1>" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness app;
        app.signInDemoUser();
        Config::saveUserName(std::string("13800138000"));
        app.transport->on("/api/account/keepalive", [reply = c.reply](const HttpRequest&) { return reply; });
        app.launch();
        app.advance(1);
        EXPECT_FALSE(Config::getUserCredential().has_value());
        if (c.failure) {
            EXPECT_EQ(Config::getUserId(), 0);
        }
        EXPECT_EQ(Config::getUserName(), std::optional<std::string>("13800138000")); // logout keeps the name
        // Signed out: the home asks for a sign-in.
        EXPECT_TRUE(signInOverTheHome(app.navigation()));
    }
}

TEST(AppLaunch, VersionAnswerRemovesTheKeepaliveHudWhileTheKeepaliveWaits)
{
    AppHarness app;
    app.signInDemoUser();
    app.transport->on("/api/account/keepalive", [](const HttpRequest&) {
        FakeReply r = FakeReply::error(-1001);
        r.delay = 5;
        return r;
    });
    app.launch();
    app.advance(1);
    // The version check's hide found the launch screen's HUD in the window.
    EXPECT_EQ(hudCount(app.window()), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<AppStartViewController>(app.window()->rootViewController()));
    EXPECT_TRUE(Config::getUserCredential().has_value());

    app.advance(5);
    EXPECT_FALSE(Config::getUserCredential().has_value());
    EXPECT_TRUE(signInOverTheHome(app.navigation()));
}

TEST(AppLaunch, RegistersLibrariesAndResetsSharedState)
{
    AppHarness app;
    Application::shared().setApplicationIconBadgeNumber(5);
    ZQAppState::shared().nGoHomeCount = 7;
    ZQAppState::shared()._arrayImage.push_back(Image());
    Config::saveEveryPull(std::string("NO"));
    std::vector<bool> statusBarStates;
    auto observer = std::make_shared<int>(0);
    NotificationCenter::defaultCenter().addObserver(observer, Application::StatusBarDidChangeNotification,
                                                    [&](const Notification&) {
                                                        statusBarStates.push_back(Application::shared().isStatusBarHidden());
                                                    });
    app.launch();

    auto d = app.delegate();
    EXPECT_EQ(d->nGoHomeCount(), 0);
    EXPECT_EQ(d->_arrayTitle(), std::vector<std::string>(6));
    EXPECT_EQ(d->_arrayContent(), std::vector<std::string>(6));
    EXPECT_TRUE(d->_arrayImage().empty());
    EXPECT_TRUE(Config::getEveryPull());
    EXPECT_TRUE(Analytics::isStarted());
    EXPECT_EQ(Analytics::reportPolicy(), 1);
    EXPECT_EQ(WeChatApi::registeredAppId(), AppKeys::wechatAppId());
    ASSERT_TRUE(d->tencentOAuth());
    EXPECT_EQ(d->tencentOAuth()->appId(), AppKeys::qqAppId());
    EXPECT_TRUE(PushService::isStarted());
    EXPECT_TRUE(Application::shared().isRegisteredForRemoteNotifications());
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
    // The launch hid the status bar (the home shows it again when it folds its topic overlay).
    EXPECT_NE(std::find(statusBarStates.begin(), statusBarStates.end(), true), statusBarStates.end());
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);

    // The device token is stored as bare lower-case hexadecimal text.
    auto token = Config::getDeviceToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 64u);
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(PushService::registeredDeviceToken(), *token);
    EXPECT_EQ(Config::getGeTuiId(), std::optional<std::string>(PushService::clientId()));
}

TEST(AppLaunch, FirstStartUpIsReportedOncePerInstall)
{
    {
        AppHarness app;
        app.launch();
        EXPECT_EQ(app.countRequests("/api/home/firstStartUp"), 1u);
        EXPECT_GE(app.countRequests("/api/home/systemConfig"), 1u);
        EXPECT_TRUE(Config::isFirstStartUp());
        EXPECT_EQ(UserDefaults::standard().stringForKey("firstStartUp"), std::optional<std::string>("YES"));
    }
    // The next launch of the same install reports nothing; only the home asks for the
    // configuration it applies, and each sign-in screen over it for its background picture.
    AppHarness again;
    again.launch();
    EXPECT_EQ(again.countRequests("/api/home/firstStartUp"), 0u);
    const size_t signIns = signInScreens(again.navigation());
    EXPECT_GE(signIns, 1u); // a guest
    EXPECT_EQ(again.countRequests("/api/home/systemConfig"), 1u + signIns);
}

TEST(AppLaunch, FailedFirstStartUpReportIsNotRetried)
{
    {
        AppHarness app;
        app.transport->on("/api/home/firstStartUp", [](const HttpRequest&) { return FakeReply::error(-1004); });
        app.launch();
        EXPECT_EQ(app.countRequests("/api/home/firstStartUp"), 1u);
    }
    AppHarness again;
    again.launch();
    EXPECT_EQ(again.countRequests("/api/home/firstStartUp"), 0u);
}

TEST(AppLaunch, DeviceTokenText)
{
    const std::string bytes("\x01\x02\xab\xcd\xef\x00\x10\x20", 8);
    EXPECT_EQ(AppDelegate::describeToken(bytes), "<0102abcd ef001020>");
    EXPECT_EQ(AppDelegate::tokenText("<0102abcd ef001020>"), "0102abcdef001020");
    EXPECT_EQ(AppDelegate::tokenText("<abcd 1234>"), "abcd1234");
    EXPECT_EQ(AppDelegate::describeToken(""), "<>");

    // A failed registration hands the push library an empty token and stores nothing.
    AppHarness app;
    app.launch();
    Config::setDeviceToken(std::nullopt);
    Application::shared().didFailToRegisterForRemoteNotifications(Error{ "NSCocoaErrorDomain", 3010, "no push" });
    EXPECT_EQ(PushService::registeredDeviceToken(), "");
    EXPECT_FALSE(Config::getDeviceToken().has_value());
}

// ---- Version check and the new-version dialog ----

TEST(AppVersion, DialogOnlyForADifferentNonEmptyVersion)
{
    struct Case {
        const char* what;
        std::optional<std::string> version; // nullopt: no "available" at all
        bool shown;
    };
    const std::vector<Case> cases = {
        { "same version", Tool::getAppVersion(), false },
        { "empty version", std::string(), false },
        { "no record", std::nullopt, false },
        { "newer version", std::string("9.9.9"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness app;
        Json b = Json::object();
        if (c.version)
            b["available"] = { { "version", *c.version }, { "release_info", "修复若干问题" }, { "upgrade_url", "" },
                               { "update_must", 0 } };
        app.transport->on("/version/check", Json{ { "h", { { "s", 200 }, { "m", "成功" } } }, { "b", b } });
        app.launch();
        EXPECT_EQ(app.delegate()->updateView() != nullptr, c.shown);
        EXPECT_EQ(app.showsText("发现新版本 是否更新？"), c.shown);
        EXPECT_EQ(Config::getVersion(), std::optional<std::string>(Tool::getAppVersion()));
    }
}

TEST(AppVersion, OncePerLaunchEvenAfterClosing)
{
    AppHarness app;
    app.backend->setOfferedVersion("9.9.9", false);
    app.launch();
    app.advance(1);
    ASSERT_TRUE(app.tapText("暂不更新"));
    EXPECT_FALSE(app.showsText("发现新版本 是否更新？"));

    app.delegate()->checkVersion();
    app.runUntilIdle();
    app.advance(1);
    EXPECT_EQ(app.countRequests("/version/check"), 2u);
    EXPECT_FALSE(app.showsText("发现新版本 是否更新？"));
}

TEST(AppVersion, ForcedUpdateHasNoLaterButton)
{
    AppHarness app;
    app.backend->setOfferedVersion("9.9.9", true);
    app.launch();
    app.advance(1);
    EXPECT_TRUE(app.showsText("立即更新"));
    EXPECT_FALSE(app.showsText("暂不更新"));
}

TEST(AppVersion, DialogStaysAboveTheHomeWhenTheRootChanges)
{
    AppHarness app;
    app.signInDemoUser();
    app.backend->setOfferedVersion("9.9.9", false);
    app.transport->on("/api/account/keepalive", [](const HttpRequest&) {
        FakeReply r = FakeReply::json({ { "respStatus", 1 }, { "credential", "renewed" } });
        r.delay = 2;
        return r;
    });
    app.launch();
    ASSERT_TRUE(app.delegate()->updateView());
    app.advance(3);
    ASSERT_TRUE(app.navigation());
    const auto& subs = app.window()->subviews();
    EXPECT_EQ(subs.front(), app.navigation()->view());
    EXPECT_EQ(subs.back(), app.delegate()->updateView());
    EXPECT_EQ(Config::getUserCredential(), std::optional<std::string>("renewed"));
}

TEST(AppVersion, NoticeCacheDroppedOnceAfterAnUpdate)
{
    // Recorded version differs: the table is dropped and the version recorded.
    {
        AppHarness app;
        Config::saveVersion(std::string("1.0.0"));
        ASSERT_TRUE(sqlDatabase::createTable(sqlDatabase::kNoticeTable));
        ASSERT_TRUE(sqlDatabase::createTable(sqlDatabase::kPullTable));
        app.launch();
        EXPECT_EQ(Config::getVersion(), std::optional<std::string>(Tool::getAppVersion()));
        EXPECT_FALSE(sqlDatabase::dropTable(sqlDatabase::kNoticeTable)); // already gone
        EXPECT_FALSE(sqlDatabase::dropTable(sqlDatabase::kPullTable));   // and the pull times with it
    }
    // Same version: the cache stays.
    {
        AppHarness app;
        ASSERT_TRUE(sqlDatabase::createTable(sqlDatabase::kNoticeTable));
        app.launch();
        EXPECT_TRUE(sqlDatabase::dropTable(sqlDatabase::kNoticeTable));
    }
}

TEST(AppVersion, FailedCheckShowsNothingAndRecordsNothing)
{
    AppHarness app;
    Config::saveVersion(std::string("1.0.0"));
    app.transport->on("/version/check", [](const HttpRequest&) { return FakeReply::error(-1004); });
    app.launch();
    app.advance(1);
    EXPECT_FALSE(app.delegate()->updateView());
    EXPECT_EQ(Config::getVersion(), std::optional<std::string>("1.0.0"));
    EXPECT_EQ(hudCount(app.window()), 0);
}
