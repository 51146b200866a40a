#pragma once
// Password reset by SMS code: the phone number, a code sent to it and a new password; once the
// server accepts the reset the screen signs the user in with the new password and returns to
// the navigation root.
#include "AccountFrameViewController.h"

#include <memory>
#include <optional>
#include <string>

class FindPasswordViewController : public AccountFrameViewController {
public:
    static std::shared_ptr<FindPasswordViewController> create()
    {
        return std::make_shared<FindPasswordViewController>();
    }

    // The number typed on the login screen; pre-fills the phone field.
    void set_userName(std::optional<std::string> name) { _userName = std::move(name); }
    // YES also posts "notifition_getUserInfo" and "notifition_loginSuccess" after the sign-in.
    void setIsRoot(bool root) { isRoot = root; }
    bool isRoot = false;

    void viewDidLoad() override;
    void getCheckCode();
    void restPwdSubmit();
    void loginRequire(const std::string& mobile, const std::string& password);
    void toLogin();

    const std::shared_ptr<ExUITextView>& phoneField() const { return _textUserName; }
    const std::shared_ptr<ExUITextView>& codeField() const { return _textCheckCode; }
    const std::shared_ptr<ExUITextView>& passwordField() const { return _textUserPwd; }
    const std::shared_ptr<CountdownButton>& countdownButton() const { return _btnCode; }

private:
    std::optional<std::string> _userName;
    std::shared_ptr<ExUITextView> _textUserName;
    std::shared_ptr<ExUITextView> _textCheckCode;
    std::shared_ptr<ExUITextView> _textUserPwd;
    std::shared_ptr<CountdownButton> _btnCode;
};
