// Registration and binding: texts per mode, the code request, the password row that follows
// the SMS answer, the three outcomes of an accepted form and the agreement overlay.
#include "AccountTestSupport.h"
#include "account/RegInfoViewController.h"
#include "account/LoginViewController.h"
#include "account/RegisterViewController.h"
#include "cinema/MainViewController.h"
#include "net/ZQNetWorkState.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/Analytics.h"

using accounttest::AccountTest;

namespace {

// Drives the registration and binding screen through the account test fixture. Each test opens a
// RegisterViewController with a mode and a union id, types into its fields and taps its buttons.
// It then checks what the screen shows, what the fake transport received and what Config holds
// afterwards. openRegister waits for the loading box to fade before anything is tapped. fill taps
// the countdown button after the mobile number and before the code, so the SMS answer has already
// shown or hidden the password row when the code goes in.
class Register : public AccountTest {
protected:
    // regType 0 registers and 1 binds, as the texts test shows. The 0.6 s wait is why the texts
    // test can expect "加载中..." to be gone straight after opening.
    std::shared_ptr<RegisterViewController> openRegister(int regType = 0, const std::string& unionId = "")
    {
        auto reg = RegisterViewController::create();
        reg->regType = regType;
        reg->myUnionId = unionId;
        auto shown = open(reg);
        app.advance(0.6); // the configuration's loading box fades
        return shown;
    }
    // Requests an SMS for the typed number and runs until idle, so the sendSms answer is applied
    // before the code is entered. An empty password leaves that field alone, which suits binding a
    // known number, where the row stays hidden.
    void fill(const std::shared_ptr<RegisterViewController>& reg, const std::string& mobile, const std::string& code,
              const std::string& password)
    {
        ASSERT_TRUE(enter(reg->mobileField(), mobile));
        zqtest::layout();
        ASSERT_TRUE(zqtest::tap(reg->countdownButton()));
        app.runUntilIdle();
        ASSERT_TRUE(enter(reg->codeField(), code));
        if (!password.empty()) {
            ASSERT_TRUE(enter(reg->passwordField(), password));
        }
    }
};

} // namespace

// Each mode gets its own title and agreement line. Popping without animation after each pass means
// the second mode opens on a fresh screen.
TEST_F(Register, TextsFollowTheMode)
{
    for (int regType : { 0, 1 }) {
        SCOPED_TRACE(regType);
        // Only binding carries a union id; registration passes an empty one.
        auto reg = openRegister(regType, regType ? "union-9" : "");
        EXPECT_TRUE(shows(regType ? "绑定" : "注册"));
        EXPECT_TRUE(shows(regType ? "绑定后意味着你同意《使用协议》" : "注册后意味着你同意《使用协议》"));
        EXPECT_FALSE(shows("加载中..."));
        app.navigation()->popViewController(false);
        app.runUntilIdle();
    }
}

// enter appends to the field's text. The second entry turns the refused 10-character "1390000000"
// into the 11-character "13900000000", and that is the number sent. The reason is "REG" even in
// binding mode, and the union id is added to the body.
TEST_F(Register, CodeRequestChecksOnlyTheLengthAndSendsRegInBothModes)
{
    auto reg = openRegister(1, "union-9");
    ASSERT_TRUE(enter(reg->mobileField(), "1390000000"));
    zqtest::layout();
    ASSERT_TRUE(zqtest::tap(reg->countdownButton()));
    app.runUntilIdle();
    EXPECT_TRUE(shows("请输入正确的手机号"));
    EXPECT_EQ(sent("/api/account/sendSms"), 0u);
    // Lets the refusal tip disappear before the next tap, the same 2.1 s after which the agreement
    // test finds its tip gone.
    app.advance(2.1);

    ASSERT_TRUE(enter(reg->mobileField(), "0")); // 11 characters, not a mobile pattern
    ASSERT_TRUE(zqtest::tap(reg->countdownButton()));
    app.runUntilIdle();
    auto body = bodies("/api/account/sendSms");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0], (Json { { "mobile_no", "13900000000" }, { "reason", "REG" }, { "unionId", "union-9" } }));
    // In binding mode the code request is logged as the last analytics event.
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).back(), "bindingViewGetCapCode");
}

// The handler reads `exists` by reference at reply time, so changing it changes only later
// answers. A known number hides the row and flattens the second line to y 81 with height 0. An
// unknown one restarts the countdown at once but shows the row only after 0.5 s, with the line at
// y 122 and height 0.8.
TEST_F(Register, PasswordRowFollowsTheLastSmsAnswer)
{
    bool exists = true;
    app.transport->on("/api/account/sendSms", [&](const HttpRequest&) {
        return FakeReply::json({ { "respStatus", 1 }, { "respMsg", "验证码已发送" }, { "userIsExist", exists } });
    });
    auto reg = openRegister(1, "union-9");
    fill(reg, "13800138000", "", "");
    EXPECT_TRUE(reg->passwordField()->isHidden());
    EXPECT_EQ(reg->lineView_2()->frame().y(), 81);
    EXPECT_EQ(reg->lineView_2()->frame().height(), 0);

    // Waits out the 60-second countdown so the button sends another request.
    app.advance(60);
    exists = false;
    ASSERT_TRUE(zqtest::tap(reg->countdownButton()));
    app.runUntilIdle();
    EXPECT_TRUE(reg->passwordField()->isHidden()); // back when the line's move ends
    EXPECT_EQ(reg->countdownButton()->currentTitle(), "60秒后重发");
    app.advance(0.5);
    EXPECT_FALSE(reg->passwordField()->isHidden());
    EXPECT_EQ(reg->lineView_2()->frame().y(), 122);
    EXPECT_DOUBLE_EQ(reg->lineView_2()->frame().height(), 0.8);
}

// The mobile pattern, the 4-digit code and the 6 to 12 character password are checked in that
// order. Each case breaks one rule, and "23800138000" has 11 characters but fails the pattern.
// None of them sends a register request.
TEST_F(Register, SubmitChecksInOrderAndSendsNothingWhenRefused)
{
    struct Case {
        std::string mobile, code, password, tip;
    };
    const std::vector<Case> cases = {
        { "23800138000", "1234", "abc123", "请输入正确的手机号" },
        { "13712345678", "123", "abc123", "请输入4位短信验证码" },
        { "13712345678", "1234", "abc12", "请输入6-12位密码" },
    };
    auto reg = openRegister();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        // The fields are emptied first because enter appends to what a previous case left.
        for (const auto& f : { reg->mobileField(), reg->codeField(), reg->passwordField() })
            f->myTextField()->setText("");
        ASSERT_TRUE(enter(reg->mobileField(), c.mobile));
        ASSERT_TRUE(enter(reg->codeField(), c.code));
        ASSERT_TRUE(enter(reg->passwordField(), c.password));
        ASSERT_TRUE(zqtest::tapText("注册"));
        app.runUntilIdle();
        EXPECT_TRUE(shows(c.tip));
        EXPECT_EQ(sent("/api/account/register"), 0u);
        app.advance(2.1);
    }
}

// A credential in the register answer plus a default cinema posts the four sign-in notes in this
// order and saves name, credential and id. It makes the root a MainViewController marked isRoot,
// and 1.5 s later only the root remains.
TEST_F(Register, CredentialWithDefaultCinemaReturnsToTheRootSignedIn)
{
    script("/api/cinema/getDefaultCinema", { { "respStatus", 1 }, { "cinema", { { "cinemaId", 101 } } } });
    apptest::NotificationLog notes(accounttest::kSignInNotes);
    auto reg = openRegister();
    fill(reg, "13712345678", "1234", "abc123");
    ASSERT_TRUE(zqtest::tapText("注册"));
    app.runUntilIdle();
    auto body = bodies("/api/account/register");
    ASSERT_EQ(body.size(), 1u);
    // The password is sent XOR-ed with the SMS code as key. The "?" fallbacks make a missing field
    // fail the comparison rather than match.
    EXPECT_EQ(body[0].value("passwd", ""), Tool::xorKey("abc123", "1234").value_or("?"));
    EXPECT_EQ(notes.names(), (std::vector<std::string> { "notifition_updateRecommendButtonImage",
                                                          "notifition_reloadRecommendView",
                                                          "notifition_hideRightbutton", "notifition_loginSuccess" }));
    EXPECT_EQ(Config::getUserName().value_or(""), "13712345678");
    EXPECT_FALSE(Config::getUserCredential().value_or("").empty());
    EXPECT_GT(Config::getUserId(), 0);
    auto home = std::dynamic_pointer_cast<MainViewController>(app.navigation()->viewControllers().front());
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->isRoot);
    app.advance(1.5);
    EXPECT_EQ(depth(), 1u);
}

// Even with a credential, the default cinema is still asked once. Without a cinema only the
// button-image note is posted, and the profile form opens in its mode 0.
TEST_F(Register, CredentialWithoutDefaultCinemaPostsOnlyTheButtonImage)
{
    apptest::NotificationLog notes(accounttest::kSignInNotes);
    auto reg = openRegister();
    fill(reg, "13712345678", "1234", "abc123"); // a new account has no default cinema
    ASSERT_TRUE(zqtest::tapText("注册"));
    app.runUntilIdle();
    app.advance(1.5);
    EXPECT_EQ(sent("/api/cinema/getDefaultCinema"), 1u);
    EXPECT_EQ(notes.names(), std::vector<std::string> { "notifition_updateRecommendButtonImage" });
    EXPECT_FALSE(Config::getUserCredential().value_or("").empty());
    auto edit = std::dynamic_pointer_cast<RegInfoViewController>(top()); // a new user fills in the profile
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->regInfoType, 0);
}

// An empty credential with userId 0 makes the screen fetch a nonce from require and then log in.
// The password is XOR-ed with that nonce. Four network changes in a row must still produce exactly
// one login.
TEST_F(Register, NoCredentialSignsInOnceWhileTheNetworkChanges)
{
    script("/api/account/register", { { "respStatus", 1 }, { "respMsg", "注册成功" }, { "credential", "" }, { "userId", 0 } });
    script("/api/account/require", { { "respStatus", 1 }, { "nonce", "7c1e" } });
    script("/api/account/login",
           { { "respStatus", 1 }, { "respMsg", "登录成功" }, { "credential", "cred-r" }, { "b", { { "user_id", 20077 } } } });
    // Another screen's network callback stays installed and is not replaced.
    int installedCalls = 0;
    // Registered before the screen opens; `before` records its calls so far, so later growth shows
    // it still receives changes.
    ZQNetWorkState::getNetWorkState([&](int) { ++installedCalls; });
    app.runUntilIdle();
    const int before = installedCalls;

    auto reg = openRegister();
    fill(reg, "13712345678", "1234", "abc123");
    ASSERT_TRUE(zqtest::tapText("注册"));
    app.runUntilIdle();
    for (int state : { Reachability::None, Reachability::WiFi, Reachability::MobileData, Reachability::WiFi }) {
        Reachability::shared().setStateForTesting(state);
        app.runUntilIdle();
    }
    auto login = bodies("/api/account/login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].value("passwd", ""), Tool::xorKey("abc123", "7c1e").value_or("?"));
    EXPECT_EQ(Config::getUserCredential().value_or(""), "cred-r");
    EXPECT_EQ(Config::getUserId(), 20077);
    EXPECT_GT(installedCalls, before);
}

// When binding a known number, the password goes out as an empty string, not as a missing key (the
// "?" default tells the two apart). The dev server's answer signs in user 10001 with no login
// call.
TEST_F(Register, BindingAnExistingNumberWithoutPassword)
{
    // The dev server signs a known number in by its SMS code when a platform account is bound.
    auto reg = openRegister(1, "union-bind");
    fill(reg, "13800138000", "1234", "");
    EXPECT_TRUE(reg->passwordField()->isHidden());
    ASSERT_TRUE(zqtest::tapText("绑定"));
    app.runUntilIdle();
    auto body = bodies("/api/account/register");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].value("passwd", "?"), "");
    EXPECT_EQ(Config::getUserId(), 10001);
    EXPECT_EQ(sent("/api/account/login"), 0u);

    app.advance(1.5); // back at the root

    // Answered without a credential there is nothing to sign in with: back to the login screen.
    Config::saveUserCredential(std::nullopt);
    script("/api/account/register", { { "respStatus", 1 }, { "respMsg", "绑定成功，请登录" }, { "userId", 0 } });
    // userIsExist true keeps the password row hidden, matching the empty password fill passes.
    script("/api/account/sendSms", { { "respStatus", 1 }, { "userIsExist", true } });
    auto again = openRegister(1, "union-bind-2");
    fill(again, "13800138000", "1234", "");
    ASSERT_TRUE(zqtest::tapText("绑定"));
    app.runUntilIdle();
    // The answer's respMsg is shown, no nonce is requested, and half a second later the login
    // screen is on top.
    EXPECT_TRUE(shows("绑定成功，请登录"));
    EXPECT_EQ(sent("/api/account/require"), 0u);
    app.advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top()));
}

// Each tap on the agreement line fetches the license again and logs loginEvent30 and loginEvent31
// once. Two openings give two requests and two of each event. The overlay needs 0.6 s to appear
// and 0.4 s to go.
TEST_F(Register, AgreementIsFetchedAtEveryOpening)
{
    auto reg = openRegister();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(zqtest::tapText("注册后意味着你同意《使用协议》"));
        app.runUntilIdle();
        app.advance(0.6);
        ASSERT_TRUE(reg->contract().overlay());
        EXPECT_TRUE(shows("使用协议"));
        reg->contract().overlay()->closeView();
        app.advance(0.4);
        EXPECT_FALSE(reg->contract().overlay());
    }
    EXPECT_EQ(app.transport->requestsTo("/user/license").size(), 2u);
    auto events = Analytics::names(AnalyticsRecord::Kind::Event);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loginEvent30"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loginEvent31"), 2);

    // A refused reply opens nothing and says why.
    script("/user/license", { { "h", { { "s", 500 }, { "m", "服务器繁忙" } } } });
    ASSERT_TRUE(zqtest::tapText("注册后意味着你同意《使用协议》"));
    app.runUntilIdle();
    EXPECT_TRUE(shows("服务器繁忙"));
    EXPECT_FALSE(reg->contract().overlay());
    app.advance(2.1);
    EXPECT_FALSE(shows("服务器繁忙"));
}
