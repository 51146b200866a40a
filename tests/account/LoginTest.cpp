// The sign-in screen: validation, the phone login with its scrambled password, what a sign-in
// writes and posts, the pop, each failure, and the platform sign-in results.
#include "AccountTestSupport.h"

#include <algorithm>
#include "account/FindPasswordViewController.h"
#include "account/LoginViewController.h"
#include "cinema/MineCinemaViewController.h"
#include "cinema/SearchResultViewController.h"
#include "account/RegisterViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/ExternalApps.h"
#include "platform/ui/PanGestureRecognizer.h"

using accounttest::AccountTest;

namespace {

class Login : public AccountTest {
protected:
    // With withBack false the screen gets no back button, and with true it gets one, as the
    // opening-flags test checks.
    std::shared_ptr<LoginViewController> openLogin(bool isRoot = false, bool withBack = true)
    {
        auto login = LoginViewController::create();
        login->isRoot = isRoot;
        login->isBtnBackHidden = withBack;
        return open(login);
    }
    void signIn(const std::shared_ptr<LoginViewController>& login, const std::string& mobile,
                const std::string& password)
    {
        // The cases reuse one screen, so the phone field is cleared first; the tests clear the
        // password field themselves after each case.
        login->phoneField()->myTextField()->setText("");
        ASSERT_TRUE(enter(login->phoneField(), mobile));
        ASSERT_TRUE(enter(login->passwordField(), password));
        // Runs until idle so both the key request and the login are answered before returning.
        ASSERT_TRUE(zqtest::tapText("登录"));
        app.runUntilIdle();
    }
};

} // namespace

TEST_F(Login, InputIsCheckedBeforeAnythingIsSent)
{
    struct Case {
        std::string mobile, password, tip;
    };
    const std::vector<Case> cases = {
        { "1380013800", "123456", "请输入正确的手机号" },   // 10 digits
        { "23800138000", "123456", "请输入正确的手机号" },  // 11 from 2
        { "13800138000", "12345", "请输入6-12位密码" },      // 5 characters
        { "70100000000", "123456", "" },                    // "701…" passes, and so do 6 …
        { "13800138000", "abcdefghijkl", "" },              // … and 12 characters
    };
    auto login = openLogin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile + " / " + c.password);
        app.transport->clearRequests();
        signIn(login, c.mobile, c.password);
        // A form that passes sends exactly one key request; a refused one sends none.
        EXPECT_EQ(sent("/api/account/require"), c.tip.empty() ? 1u : 0u);
        if (!c.tip.empty()) {
            EXPECT_TRUE(shows(c.tip));
        }
        // Lets the tip expire before the next case on the same screen.
        app.advance(2.5);
        login->passwordField()->myTextField()->setText("");
    }
}

TEST_F(Login, PhoneLoginScramblesWithTheNonceWritesSettingsAndPostsInOrder)
{
    std::vector<std::string> nonces;
    // Keeps the nonce the key request returned, so the expected scrambled password can be built
    // with that same nonce.
    relay("/api/account/require", [&](const Json& reply) { nonces.push_back(reply.value("nonce", "")); });
    apptest::NotificationLog notes(accounttest::kSignInNotes);
    // The flag is saved as "NO" first, so reading it as set afterwards shows the sign-in wrote it.
    Config::saveMemberFlag("NO");
    auto login = openLogin();
    signIn(login, "13800138000", "123456");

    ASSERT_EQ(nonces.size(), 1u);
    auto body = bodies("/api/account/login");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].value("mobileno", ""), "13800138000");
    // The password goes out as xorKey(password, nonce). The "?" fallbacks differ from the field
    // defaults, so a missing field or a failed xorKey cannot match by accident.
    EXPECT_EQ(body[0].value("passwd", ""), Tool::xorKey("123456", nonces[0]).value_or("?"));
    EXPECT_EQ(body[0].value("deviceToken", "?"), Config::getDeviceToken().value_or(""));
    EXPECT_TRUE(Config::getMemberFlag());
    EXPECT_EQ(Config::getUserName().value_or(""), "13800138000");
    EXPECT_FALSE(Config::getUserCredential().value_or("").empty());
    EXPECT_EQ(Config::getUserId(), 10001);
    // The sign-in's own four come first, in this order; the home may answer with a countdown of
    // its own that posts again after them.
    auto names = notes.names();
    // Keeps at most the first four names, dropping any later posts from the home.
    names.resize(std::min<std::size_t>(names.size(), 4));
    EXPECT_EQ(names, (std::vector<std::string> { "notifition_reloadRecommendView", "notifition_hideRightbutton",
                                                 "notifition_loginSuccess", "notifition_updateRecommendButtonImage" }));
    EXPECT_TRUE(shows("登录成功"));
    auto events = Analytics::names(AnalyticsRecord::Kind::Event);
    EXPECT_NE(std::find(events.begin(), events.end(), "loginEvent5"), events.end());
}

// The pop starts after 0.8 s: at 0.7 s the login is still on top, and 0.5 s more lets the slide
// finish. The stack is root, middle, login, so isRoot false pops to the middle (2) and true pops
// to the root (1).
TEST_F(Login, SuccessPopsOneLevelOrToTheRootAfterPointEightSeconds)
{
    for (bool isRoot : { false, true }) {
        SCOPED_TRACE(isRoot);
        app.navigation()->popToRootViewController(false);
        app.runUntilIdle();
        auto middle = open(ViewController::create());
        auto login = openLogin(isRoot);
        signIn(login, "13800138000", "123456");
        app.advance(0.7);
        EXPECT_EQ(top(), login);
        app.advance(0.2);
        app.advance(0.5); // the pop's slide
        EXPECT_EQ(depth(), isRoot ? 1u : 2u);
    }
}

TEST_F(Login, FailuresLeaveTheScreenSignedOutAndRetryable)
{
    struct Case {
        const char* what;
        std::string path;
        Json reply;
        long transportError;
        std::string tip;
        double seconds;
    };
    // Failures of the key request stop before any login is sent. Each tip stays c.seconds (2 for
    // the key, 1 for the login), which the +0.1 advance below checks.
    const std::vector<Case> cases = {
        { "key refused", "/api/account/require", { { "respStatus", -4 }, { "respMsg", "手机号格式有误" } }, 0, "手机号格式有误", 2 },
        { "key without nonce", "/api/account/require", { { "respStatus", 1 } }, 0, "请求失败，请重试", 2 },
        { "key transport", "/api/account/require", {}, -1001, "请求超时。", 2 },
        { "login refused", "/api/account/login", { { "respStatus", -5 }, { "respMsg", "手机号或密码错误" } }, 0, "手机号或密码错误", 1 },
        { "login transport", "/api/account/login", {}, -1004, "未能连接到服务器。", 1 },
    };
    auto login = openLogin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script(c.path, c.reply, c.transportError);
        app.transport->clearRequests();
        signIn(login, "13800138000", "123456");
        EXPECT_TRUE(shows(c.tip));
        // The loading tip must be gone once the failure shows.
        EXPECT_FALSE(shows("登录中..."));
        if (c.path == "/api/account/require") {
            EXPECT_EQ(sent("/api/account/login"), 0u);
        }
        // No credential is stored after any failure.
        EXPECT_TRUE(Config::getUserCredential().value_or("").empty());
        app.advance(c.seconds + 0.1);
        EXPECT_FALSE(shows(c.tip));
        EXPECT_EQ(top(), login);
        app.transport->remove(c.path);
        login->passwordField()->myTextField()->setText("");
    }
    // After all that, a retry still signs in.
    signIn(login, "13800138000", "123456");
    EXPECT_FALSE(Config::getUserCredential().value_or("").empty());
}

TEST_F(Login, PlatformCredentialSignsInWithoutNameOrFlag)
{
    // The reply carries the id as the string "10002"; it is stored as the number 10002.
    script("/api/thirdPartyLogin/checkThirdLoginData",
           { { "respStatus", 1 }, { "respMsg", "登录成功" }, { "credential", "cred-wx" }, { "userId", "10002" } });
    apptest::NotificationLog notes(accounttest::kSignInNotes);
    Config::saveMemberFlag("NO");
    auto login = openLogin();
    // The SDK's result is fed in directly. The body echoes the token and union id, with loginType
    // and authorizeStatus both 1.
    login->thirdLoginSucceed("token-1", "union-1", 1, 1);
    EXPECT_TRUE(shows("授权登录中"));
    app.runUntilIdle();
    auto body = bodies("/api/thirdPartyLogin/checkThirdLoginData");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0], (Json { { "loginType", 1 }, { "authorizeStatus", 1 }, { "accessToken", "token-1" }, { "unionId", "union-1" } }));
    EXPECT_EQ(Config::getUserCredential().value_or(""), "cred-wx");
    EXPECT_EQ(Config::getUserId(), 10002);
    // A platform sign-in stores no user name, leaves the member flag unset, and posts only three
    // notifications, without the recommend-button one.
    EXPECT_FALSE(Config::getUserName());
    EXPECT_FALSE(Config::getMemberFlag());
    EXPECT_EQ(notes.names(), (std::vector<std::string> { "notifition_reloadRecommendView", "notifition_hideRightbutton",
                                                          "notifition_loginSuccess" }));
    app.advance(1.5);
    EXPECT_EQ(depth(), 1u);
}

TEST_F(Login, UnboundPlatformAccountOpensBindingAndStoresNothing)
{
    apptest::NotificationLog notes(accounttest::kSignInNotes);
    auto login = openLogin(true);
    // The dev server does not know this union id, so registration opens with regType 1, carrying
    // the union id and the login's isRoot.
    login->thirdLoginSucceed("token-2", "union-new", 3, 1); // the dev server knows no such union id
    app.runUntilIdle();
    app.advance(0.5);
    auto reg = std::dynamic_pointer_cast<RegisterViewController>(top());
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->regType, 1);
    EXPECT_EQ(reg->myUnionId, "union-new");
    EXPECT_TRUE(reg->isRoot);
    // Nothing is posted or stored until the account is bound.
    EXPECT_TRUE(notes.posted.empty());
    EXPECT_FALSE(Config::getUserCredential());
}

TEST_F(Login, PlatformCheckFailureShowsItsText)
{
    // The refusal's own message replaces the loading tip, and the screen stays.
    script("/api/thirdPartyLogin/checkThirdLoginData", { { "respStatus", -12 }, { "respMsg", "授权失败" } });
    auto login = openLogin();
    login->thirdLoginSucceed("t", "u", 2, 1);
    app.runUntilIdle();
    EXPECT_FALSE(shows("授权登录中"));
    EXPECT_TRUE(shows("授权失败"));
    EXPECT_EQ(top(), login);
}

TEST_F(Login, PlatformButtonsWithoutTheAppsMakeTheScreenThePanelsDelegateAndShowNothing)
{
    auto login = openLogin();
    // No other app is installed: nothing comes back but QQ's "not signed in", which shows nothing.
    login->authorizeWeixinLogin();
    login->authorizeQQLogin();
    login->authorizeWeiboLogin();
    app.runUntilIdle();
    // Each platform button makes the login the share panel's delegate even when its app is
    // missing.
    EXPECT_EQ(ShareView::getShareInstance()->shareDelegate(), login);
    EXPECT_EQ(top(), login);
    EXPECT_EQ(sent("/api/thirdPartyLogin/checkThirdLoginData"), 0u);
}

TEST_F(Login, WeChatButtonFollowsTheInstalledAppAcrossForeground)
{
    auto login = openLogin();
    // The WeChat button follows the installed apps and is rechecked each time the foreground
    // notification is posted.
    EXPECT_TRUE(login->weixinButton()->isHidden());
    app.apps->installed.insert(ExternalApp::WeChat);
    NotificationCenter::defaultCenter().post("notifition_backgroundToLogin");
    EXPECT_FALSE(login->weixinButton()->isHidden());
    app.apps->installed.clear();
    NotificationCenter::defaultCenter().post("notifition_backgroundToLogin");
    EXPECT_TRUE(login->weixinButton()->isHidden());
}

TEST_F(Login, OpeningFlagsBackButtonSwipeAndPrefill)
{
    auto plain = openLogin(false, false);
    // Without a back button, swipe-back is disabled too; the empty phone field hides its delete
    // button.
    EXPECT_FALSE(plain->backButton());
    EXPECT_FALSE(app.navigation()->interactivePopGestureRecognizer()->isEnabled());
    EXPECT_TRUE(plain->phoneField()->btnDelete()->isHidden());
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);

    // A saved user name prefills the phone field and shows its delete button.
    Config::saveUserName("13800138000");
    auto withBack = openLogin(false, true);
    ASSERT_TRUE(withBack->backButton());
    EXPECT_EQ(withBack->phoneField()->myTextField()->text(), "13800138000");
    EXPECT_FALSE(withBack->phoneField()->btnDelete()->isHidden());
    ASSERT_TRUE(zqtest::tap(withBack->backButton()));
    app.advance(0.5);
    EXPECT_EQ(top(), plain);
}

TEST_F(Login, LinksOpenRegistrationOnceAndResetWithTheTypedNumber)
{
    auto login = openLogin(true);
    // The typed number carries over to the reset screen, together with isRoot.
    ASSERT_TRUE(enter(login->phoneField(), "13912345678"));
    login->toFindPassword();
    app.advance(0.5);
    auto reset = std::dynamic_pointer_cast<FindPasswordViewController>(top());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->phoneField()->myTextField()->text(), "13912345678");
    EXPECT_TRUE(reset->isRoot);
    app.navigation()->popViewController(false);
    app.runUntilIdle();

    ASSERT_TRUE(zqtest::tapText("注册"));
    app.advance(0.5);
    auto reg = std::dynamic_pointer_cast<RegisterViewController>(top());
    ASSERT_TRUE(reg);
    // The register link opens registration with regType 0 and no union id.
    EXPECT_EQ(reg->regType, 0);
    EXPECT_EQ(reg->myUnionId, "");
    // "登录" there returns to this login screen; "注册" here returns to that registration.
    auto again = open(LoginViewController::create());
    // From a login pushed above it, toRegister returns to the existing registration instead of
    // pushing a new one; depth 3 shows the second login is gone.
    again->toRegister(0, "");
    app.advance(0.5);
    EXPECT_EQ(top(), reg);
    EXPECT_EQ(depth(), 3u);
}

TEST_F(Login, BrowsingCinemasOpensMyCinemasToSearchFrom)
{
    openLogin();
    ASSERT_TRUE(zqtest::tapText("搜索常去影院逛逛"));
    app.runUntilIdle();
    // My cinemas goes straight on to the search, which then sits above it.
    const auto stack = app.navigation()->viewControllers();
    ASSERT_GE(stack.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MineCinemaViewController>(stack[stack.size() - 2]));
    auto search = std::dynamic_pointer_cast<SearchResultViewController>(stack.back());
    ASSERT_TRUE(search);
    // The search opens with type 20.
    EXPECT_EQ(search->searchType(), 20);
    app.advance(2);
}
