// Password reset by SMS code, password change and mobile change.
#include "AccountTestSupport.h"
#include "account/ChangeMobileViewController.h"
#include "account/ChangePwdViewController.h"
#include "account/FindPasswordViewController.h"
#include "ExView/HudOverlayView.h"
#include "platform/ui/Screen.h"

using accounttest::AccountTest;

namespace {

class PasswordReset : public AccountTest {
protected:
    // The plain controller stands below the reset screen, so a pop to the root can be told from a
    // pop of one level.
    std::shared_ptr<FindPasswordViewController> openReset(bool isRoot, const std::string& mobile = "13800138000")
    {
        open(ViewController::create()); // the login screen's place
        auto reset = FindPasswordViewController::create();
        reset->set_userName(mobile);
        reset->setIsRoot(isRoot);
        return open(reset);
    }
    void submit(const std::shared_ptr<FindPasswordViewController>& reset, const std::string& code,
                const std::string& password)
    {
        // Both fields are cleared first, since each case types into them.
        reset->codeField()->myTextField()->setText("");
        reset->passwordField()->myTextField()->setText("");
        ASSERT_TRUE(enter(reset->codeField(), code));
        ASSERT_TRUE(enter(reset->passwordField(), password));
        // The reset's submit is the sign-in button, because a reset ends by signing in.
        ASSERT_TRUE(zqtest::tapText("登录"));
        app.runUntilIdle();
    }
};

} // namespace

TEST_F(PasswordReset, ChecksComeInOrderAndRefuseWhatLoginWouldRefuse)
{
    struct Case {
        std::string mobile, code, password, tip;
    };
    // Each case breaks one check and passes the earlier ones: mobile, the 4-digit code, password
    // present, then 6–12 characters.
    const std::vector<Case> cases = {
        { "1380013800", "1234", "abc123", "请输入正确的手机号" },
        { "13800138000", "123", "abc123", "请输入4位短信验证码" },
        { "13800138000", "1234", "", "请输入密码" },
        { "13800138000", "1234", "abc", "请输入6-12位新密码" }, // the login screen would refuse it later
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        auto reset = openReset(false, c.mobile);
        submit(reset, c.code, c.password);
        EXPECT_TRUE(shows(c.tip));
        EXPECT_EQ(sent("/api/account/resetPassword"), 0u);
        // Lets the tip expire before the next case.
        app.advance(2.1);
    }
}

TEST_F(PasswordReset, ChainScramblesWithTheCodeThenTheNonceAndPopsToTheRoot)
{
    std::vector<std::string> nonces;
    relay("/api/account/require", [&](const Json& reply) { nonces.push_back(reply.value("nonce", "")); });
    apptest::NotificationLog notes(accounttest::kSignInNotes);
    auto reset = openReset(false);
    // Lays out the views so the countdown button has a frame to tap.
    zqtest::layout();
    ASSERT_TRUE(zqtest::tap(reset->countdownButton()));
    app.runUntilIdle();
    EXPECT_EQ(bodies("/api/account/sendSms").at(0).value("reason", ""), "RESETPASSWD");
    submit(reset, "1234", "newpw1");

    auto resetBody = bodies("/api/account/resetPassword");
    ASSERT_EQ(resetBody.size(), 1u);
    // The reset sends the new password xored with the SMS code itself. The login then sends it
    // xored with the fresh nonce, so the same password goes out under two keys.
    EXPECT_EQ(resetBody[0].value("password", ""), Tool::xorKey("newpw1", "1234").value_or("?"));
    EXPECT_EQ(resetBody[0].value("smsCode", ""), "1234");
    ASSERT_EQ(nonces.size(), 1u);
    auto loginBody = bodies("/api/account/login");
    ASSERT_EQ(loginBody.size(), 1u);
    EXPECT_EQ(loginBody[0].value("passwd", ""), Tool::xorKey("newpw1", nonces[0]).value_or("?"));
    EXPECT_EQ(Config::getUserName().value_or(""), "13800138000");
    EXPECT_EQ(Config::getUserId(), 10001);
    EXPECT_FALSE(Config::getUserCredential().value_or("").empty());
    EXPECT_TRUE(shows("登录成功")); // the sign-in's done box replaced the reset's
    // isRoot NO: one notification, yet the pop goes to the root.
    EXPECT_EQ(notes.names(), std::vector<std::string> { "notifition_reloadRecommendView" });
    // At 0.9 s the reset is still on top; by 1.5 s the pop has reached the root, depth 1, even
    // though isRoot is false.
    app.advance(0.9);
    EXPECT_EQ(top(), reset);
    app.advance(0.6);
    EXPECT_EQ(depth(), 1u);
}

TEST_F(PasswordReset, IsRootPostsUserInfoAndLoginSuccessToo)
{
    // All three steps are scripted, so this test does not depend on the dev server's replies.
    script("/api/account/resetPassword", { { "respStatus", 1 }, { "respMsg", "密码已重置" } });
    script("/api/account/require", { { "respStatus", 1 }, { "nonce", "1f2e" } });
    // Only "b"."user_id" carries the id here; a stored id is kept when neither does.
    script("/api/account/login", { { "respStatus", 1 }, { "respMsg", "登录成功" }, { "credential", "c-1" },
                                   { "b", { { "user_id", 10001 } } } });
    apptest::NotificationLog notes(accounttest::kSignInNotes);
    auto reset = openReset(true);
    submit(reset, "1234", "newpw1");
    // With isRoot set, three notifications go out instead of one.
    EXPECT_EQ(notes.names(), (std::vector<std::string> { "notifition_reloadRecommendView", "notifition_getUserInfo",
                                                          "notifition_loginSuccess" }));
    EXPECT_EQ(Config::getUserId(), 10001);

    // This login reply carries no id anywhere: the credential becomes c-2, and the stored 10001
    // stays.
    script("/api/account/login", { { "respStatus", 1 }, { "respMsg", "登录成功" }, { "credential", "c-2" } });
    app.advance(2);
    auto second = openReset(true);
    submit(second, "1234", "newpw2");
    EXPECT_EQ(Config::getUserCredential().value_or(""), "c-2");
    EXPECT_EQ(Config::getUserId(), 10001);
}

TEST_F(PasswordReset, RefusalsAndFailuresOfEachStep)
{
    struct Case {
        const char* what;
        std::string path;
        Json reply;
        long transportError;
        std::string shown;
    };
    // Each case fails one step. The reset is scripted to succeed unless it is the failing step;
    // the other steps are answered by the dev server.
    const std::vector<Case> cases = {
        { "reset refused", "/api/account/resetPassword", { { "respStatus", -10 }, { "respMsg", "验证码错误或已过期" } }, 0,
          "验证码错误或已过期" },
        { "reset failed", "/api/account/resetPassword", {}, -1001, "请求超时。" },
        { "key without nonce", "/api/account/require", { { "respStatus", 1 } }, 0, "请求失败，请重试" },
        { "sign-in refused", "/api/account/login", { { "respStatus", -5 }, { "respMsg", "手机号或密码错误" } }, 0,
          "手机号或密码错误" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path != "/api/account/resetPassword")
            script("/api/account/resetPassword", { { "respStatus", 1 }, { "respMsg", "密码已重置" } });
        script(c.path, c.reply, c.transportError);
        auto reset = openReset(true);
        submit(reset, "1234", "newpw1");
        EXPECT_TRUE(shows(c.shown));
        // No credential is stored after any of these failures.
        EXPECT_FALSE(Config::getUserCredential());
        app.advance(2.1);
        EXPECT_EQ(top(), reset);
        app.transport->remove("/api/account/resetPassword");
        app.transport->remove(c.path);
    }
}

TEST_F(AccountTest, PasswordAndMobileChangeKeepTheLoadingBoxOverTheWholeFormUntilTheConfigurationAnswers)
{
    app.signInDemoUser();
    struct Case {
        const char* name;
        std::function<std::shared_ptr<AccountFrameViewController>()> make;
        std::function<std::shared_ptr<ExUITextView>(AccountFrameViewController&)> firstField;
        const char* sentOnConfirm; // the first request a confirm tap may send
    };
    const std::vector<Case> cases = {
        { "password change", [] { return ChangePwdViewController::create(); },
          [](AccountFrameViewController& s) { return static_cast<ChangePwdViewController&>(s).oldPasswordField(); },
          "/account/passwd/require" },
        { "mobile change", [] { return ChangeMobileViewController::create(); },
          [](AccountFrameViewController& s) { return static_cast<ChangeMobileViewController&>(s).passwordField(); },
          "/api/account/passwordRequireCode" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration answers only after 5 s, so the loading box stays up through every
        // check below.
        app.transport->on("/api/home/systemConfig", [](const HttpRequest&) {
            FakeReply late = FakeReply::json({ { "respStatus", 1 }, { "respMsg", "" }, { "systemConfigList", Json::array() } });
            late.delay = 5;
            return late;
        });
        open(ViewController::create());
        auto screen = open(c.make());
        app.advance(1);
        zqtest::layout();
        ASSERT_TRUE(shows("加载中..."));
        auto hud = screen->view()->viewWithTag(HudOverlayView::kOverlayTag);
        ASSERT_TRUE(hud);
        // The box is the topmost subview of the screen's view, so it takes taps over the whole
        // form.
        EXPECT_EQ(screen->view()->subviews().back(), hud);
        // Taps on the field, "确认" and the back button meet the box.
        auto field = c.firstField(*screen);
        // The tap misses the field, so it gets no focus, typing finds no target, and the field
        // stays empty.
        EXPECT_FALSE(zqtest::tap(field->myTextField()));
        EXPECT_FALSE(field->myTextField()->isFirstResponder());
        EXPECT_FALSE(zqtest::typeText("123456"));
        EXPECT_EQ(field->myTextField()->text(), "");
        EXPECT_FALSE(zqtest::tapText("确认"));
        EXPECT_EQ(sent(c.sentOnConfirm), 0u);
        const auto depthBefore = depth();
        // A tap where the back button sits must not pop the screen while the box is up.
        zqtest::tap(Point { 36, Screen::main().bounds().height() - 36 });
        app.runUntilIdle();
        EXPECT_EQ(depth(), depthBefore);

        // Once the configuration answers, the box goes and the field takes focus again.
        app.advance(5);
        zqtest::layout();
        EXPECT_FALSE(shows("加载中..."));
        EXPECT_TRUE(zqtest::tap(field->myTextField()));
        EXPECT_TRUE(field->myTextField()->isFirstResponder());
        screen->HideKeyboard();
        app.transport->remove("/api/home/systemConfig");
        app.navigation()->popToRootViewController(false);
        app.runUntilIdle();
    }
}

TEST_F(AccountTest, PasswordChangeUsesOneNonceForBothPasswords)
{
    app.signInDemoUser();
    const auto credential = Config::getUserCredential();
    std::vector<std::string> nonces;
    // For this endpoint the nonce sits under "b", unlike the login's key request.
    relay("/account/passwd/require", [&](const Json& reply) { nonces.push_back(reply["b"].value("nonce", "")); });
    open(ViewController::create()); // the settings' place
    auto change = open(ChangePwdViewController::create());
    // The configuration answers at once here, so 0.6 s is enough for the loading box to go.
    app.advance(0.6);
    EXPECT_FALSE(shows("加载中..."));

    struct Case {
        std::string oldPwd, newPwd, tip;
    };
    // A 5-character old password, then a 5-character new one, are each refused before any key
    // request.
    for (const auto& c : std::vector<Case> { { "12345", "654321", "请输入6-12位旧密码" }, { "123456", "65432", "请输入6-12位新密码" } }) {
        change->oldPasswordField()->myTextField()->setText(c.oldPwd);
        change->newPasswordField()->myTextField()->setText(c.newPwd);
        ASSERT_TRUE(zqtest::tapText("确认"));
        app.runUntilIdle();
        EXPECT_TRUE(shows(c.tip));
        EXPECT_EQ(nonces.size(), 0u);
        app.advance(2.1);
    }

    // The old password keeps "123456" from the second case.
    change->newPasswordField()->myTextField()->setText("654321");
    ASSERT_TRUE(zqtest::tapText("确认"));
    app.runUntilIdle();
    ASSERT_EQ(nonces.size(), 1u);
    auto body = bodies("/account/passwd/change");
    ASSERT_EQ(body.size(), 1u);
    // One key request; both passwords are xored with the same nonce.
    EXPECT_EQ(body[0].value("old_passwd", ""), Tool::xorKey("123456", nonces[0]).value_or("?"));
    EXPECT_EQ(body[0].value("passwd", ""), Tool::xorKey("654321", nonces[0]).value_or("?"));
    EXPECT_TRUE(shows("密码修改成功"));
    app.advance(1.5);
    // The screen pops back to the settings' place, and the stored credential stays the same.
    EXPECT_EQ(depth(), 2u);
    EXPECT_EQ(Config::getUserCredential(), credential);
}

TEST_F(AccountTest, PasswordChangeRefusedKeyRemovesTheLoadingBox)
{
    app.signInDemoUser();
    auto change = open(ChangePwdViewController::create());
    app.advance(0.6);
    change->oldPasswordField()->myTextField()->setText("123456");
    change->newPasswordField()->myTextField()->setText("654321");
    // A 403 header shows its own message; a 200 whose body has no nonce shows the generic failure.
    // Either way the loading text goes and no change is sent.
    for (const Json& reply : { Json { { "h", { { "s", 403 }, { "m", "请先登录" } } } },
                               Json { { "h", { { "s", 200 }, { "m", "" } } }, { "b", Json::object() } } }) {
        script("/account/passwd/require", reply);
        ASSERT_TRUE(zqtest::tapText("确认"));
        app.runUntilIdle();
        EXPECT_FALSE(shows("正在修改密码"));
        EXPECT_TRUE(shows(reply["h"]["s"] == 403 ? "请先登录" : "请求失败，请重试"));
        EXPECT_EQ(sent("/account/passwd/change"), 0u);
        // A tap dismisses the error box.
        zqtest::tap(Point { 187, 333 }); // the error box goes with a tap
        app.advance(0.6);
    }
}

TEST_F(AccountTest, MobileChangeChecksInOrderSendsTheKeyTwiceAndKeepsTheLoginName)
{
    app.signInDemoUser();
    // The old number is saved as the login name, so its update can be seen.
    Config::saveUserName("13800138000");
    open(ViewController::create());
    auto change = open(ChangeMobileViewController::create());
    app.advance(0.6);

    struct Case {
        std::string mobile, code, password, tip;
    };
    // A 10-digit mobile, a 3-digit code and a 5-character password are each refused in turn, with
    // no key request sent.
    const std::vector<Case> cases = {
        { "1391234567", "1234", "123456", "请输入正确的手机号" },
        { "13912345678", "123", "123456", "请输入4位验证码" },
        { "13912345678", "1234", "12345", "请输入6-12位密码" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        change->mobileField()->myTextField()->setText(c.mobile);
        change->codeField()->myTextField()->setText(c.code);
        change->passwordField()->myTextField()->setText(c.password);
        ASSERT_TRUE(zqtest::tapText("确认"));
        app.runUntilIdle();
        EXPECT_TRUE(shows(c.tip));
        EXPECT_EQ(sent("/api/account/passwordRequireCode"), 0u);
        app.advance(2.1);
    }

    change->mobileField()->myTextField()->setText("13912345678");
    change->codeField()->myTextField()->setText("");
    zqtest::layout();
    ASSERT_TRUE(zqtest::tap(change->countdownButton()));
    app.runUntilIdle();
    // The SMS request names the new number and the mobile-change reason, with an empty unionId.
    EXPECT_EQ(bodies("/api/account/sendSms").at(0),
              (Json { { "mobile_no", "13912345678" }, { "reason", "CHANGEMOBILENO" }, { "unionId", "" } }));
    change->codeField()->myTextField()->setText("1234");
    change->passwordField()->myTextField()->setText("123456");
    ASSERT_TRUE(zqtest::tapText("确认"));
    app.runUntilIdle();
    auto body = bodies("/api/account/changeMobileNumber");
    ASSERT_EQ(body.size(), 1u);
    // The key goes out in the body and is also the xor key for the password, so the test checks
    // one against the other.
    const std::string key = body[0].value("passwordRandomCode", "");
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(body[0].value("password", ""), Tool::xorKey("123456", key).value_or("?"));
    EXPECT_EQ(body[0].value("newMobileNumber", ""), "13912345678");
    EXPECT_EQ(body[0].value("smsCode", ""), "1234");
    EXPECT_TRUE(shows("手机号已更换"));
    // The login name follows the new number, and the credential is kept.
    EXPECT_EQ(Config::getUserName().value_or(""), "13912345678");
    app.advance(1.5);
    EXPECT_EQ(depth(), 2u);
    EXPECT_FALSE(Config::getUserCredential().value_or("").empty());
}
