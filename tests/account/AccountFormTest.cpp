// The field rules and the SMS count-down that the account screens share.
#include "AccountTestSupport.h"
#include "account/FindPasswordViewController.h"
#include "account/LoginViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"

using accounttest::AccountTest;

namespace {

// Every test here starts on a fresh find-password screen pushed by SetUp.
class AccountForm : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        screen = open(FindPasswordViewController::create());
    }
    // Puts back the English keyboard that the composition test switches to Chinese, so later tests
    // type plain text.
    void TearDown() override { Keyboard::shared().setPrimaryLanguage("en"); }
    std::shared_ptr<FindPasswordViewController> screen;
};

} // namespace

// Each field has a cap: 11 phone digits, 4 code digits and 12 password characters. Going over it,
// by paste or by typing, keeps the first cap-many characters and flashes a tip that is gone within
// 0.6 s.
TEST_F(AccountForm, CapsCutTheEditedFieldAndWarnBriefly)
{
    struct Case {
        const char* what;
        std::function<std::shared_ptr<ExUITextView>(FindPasswordViewController&)> field;
        std::string typed;
        bool paste;
        std::string kept;
        std::string tip;
    };
    const std::vector<Case> cases = {
        { "15 digits pasted", [](auto& s) { return s.phoneField(); }, "138001380001234", true, "13800138000",
          "手机号不能超过11位" },
        { "12th digit typed", [](auto& s) { return s.phoneField(); }, "138001380009", false, "13800138000",
          "手机号不能超过11位" },
        { "5th code digit", [](auto& s) { return s.codeField(); }, "12345", false, "1234", "短信验证码不能超过4位" },
        { "13th password character", [](auto& s) { return s.passwordField(); }, "abcdefghijklm", false,
          "abcdefghijkl", "密码不能超过12位" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = c.field(*screen);
        // The same screen serves every case, and the keyboard path types into whatever is focused,
        // so the field is emptied and focused first.
        field->myTextField()->setText("");
        field->myTextField()->becomeFirstResponder();
        ASSERT_TRUE(c.paste ? zqtest::pasteText(c.typed) : zqtest::typeText(c.typed));
        EXPECT_EQ(field->myTextField()->text(), c.kept);
        EXPECT_TRUE(shows(c.tip));
        app.advance(0.6);
        EXPECT_FALSE(shows(c.tip));
    }
}

// While pinyin is still marked, the password may run past 12 characters with no cut and no tip: 11
// letters plus the marked "dian ying". Committing the text with unmarkText cuts it to 12 and shows
// the tip.
TEST_F(AccountForm, OpenChineseCompositionIsNotCutUntilCommitted)
{
    Keyboard::shared().setPrimaryLanguage("zh-Hans");
    auto field = screen->passwordField()->myTextField();
    ASSERT_TRUE(enter(screen->passwordField(), "abcdefghijk"));
    ASSERT_TRUE(zqtest::setMarkedText("dian ying"));
    EXPECT_GT(ns::length(field->text()), 12u);
    EXPECT_FALSE(shows("密码不能超过12位"));
    ASSERT_TRUE(zqtest::unmarkText());
    EXPECT_EQ(ns::length(field->text()), 12u);
    EXPECT_TRUE(shows("密码不能超过12位"));
}

// The delete button shows only on the focused field with text. Focusing the code field hides the
// phone field's button, and deleting both code digits hides the code field's button. Tapping it
// clears only its own field.
TEST_F(AccountForm, ClearButtonShowsOnlyOnTheEditedNonEmptyField)
{
    auto phone = screen->phoneField();
    auto code = screen->codeField();
    ASSERT_TRUE(enter(phone, "138"));
    EXPECT_FALSE(phone->btnDelete()->isHidden());
    ASSERT_TRUE(enter(code, "12"));
    EXPECT_TRUE(phone->btnDelete()->isHidden());
    EXPECT_FALSE(code->btnDelete()->isHidden());
    ASSERT_TRUE(zqtest::deleteBackward(2));
    EXPECT_TRUE(code->btnDelete()->isHidden());

    ASSERT_TRUE(enter(code, "9"));
    zqtest::layout();
    ASSERT_TRUE(zqtest::tap(code->btnDelete()));
    EXPECT_EQ(code->myTextField()->text(), "");
    EXPECT_TRUE(code->btnDelete()->isHidden());
    EXPECT_EQ(phone->myTextField()->text(), "138");
}

// One sent code disables the button for 60 s. Its title counts down once a second and its
// background turns grey; taps meanwhile send nothing. At 60 s it is enabled again with its first
// title, and in a green (147, 214, 41) that differs from the first one.
TEST_F(AccountForm, CountdownRunsSixtySecondsAfterASentCode)
{
    auto button = screen->countdownButton();
    EXPECT_EQ(button->backgroundColor(), Color::rgb(147, 241, 41)); // the reset screen's first green
    ASSERT_TRUE(enter(screen->phoneField(), "13800138000"));
    zqtest::layout();
    ASSERT_TRUE(zqtest::tap(button));
    app.runUntilIdle();
    EXPECT_EQ(sent("/api/account/sendSms"), 1u);
    EXPECT_EQ(button->currentTitle(), "60秒后重发");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->backgroundColor(), Color::rgb(204, 204, 204));

    app.advance(1);
    EXPECT_EQ(button->currentTitle(), "59秒后重发");
    zqtest::tap(button);
    app.runUntilIdle();
    EXPECT_EQ(sent("/api/account/sendSms"), 1u); // disabled while counting
    // 1 + 57 = 58 s have passed, so 2 s remain; the next 2 s reach 60.
    app.advance(57);
    EXPECT_EQ(button->currentTitle(), "2秒后重发");
    app.advance(2);
    EXPECT_EQ(button->currentTitle(), "获取验证码");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->backgroundColor(), Color::rgb(147, 214, 41));
}

// Return on the find-password screen leaves focus in the phone field; on the login screen it takes
// focus from the password field.
TEST_F(AccountForm, ReturnKeyHidesTheKeyboardOnLoginOnly)
{
    ASSERT_TRUE(enter(screen->phoneField(), "1"));
    zqtest::pressReturn();
    EXPECT_TRUE(screen->phoneField()->myTextField()->isFirstResponder());

    auto login = open(LoginViewController::create());
    ASSERT_TRUE(enter(login->passwordField(), "a"));
    zqtest::pressReturn();
    EXPECT_FALSE(login->passwordField()->myTextField()->isFirstResponder());
}
