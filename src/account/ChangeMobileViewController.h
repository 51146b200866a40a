#pragma once
// Moves the signed-in account to a new mobile number: login password, new number and an SMS
// code sent to that number; the password goes scrambled with a one-time key that is also sent
// as "passwordRandomCode". Back to the settings 1.0 s after the server accepts.
#include "AccountFrameViewController.h"

#include <memory>
#include <string>

class ChangeMobileViewController : public AccountFrameViewController {
public:
    static std::shared_ptr<ChangeMobileViewController> create()
    {
        return std::make_shared<ChangeMobileViewController>();
    }

    void viewDidLoad() override;
    void getCheckCode();
    void getChangePwdNonce();
    void changeMobile(const std::string& nonce);
    void onButtonBack() override;
    void toBack() { onButtonBack(); }

    const std::shared_ptr<ExUITextView>& passwordField() const { return _textUserPwd; }
    const std::shared_ptr<ExUITextView>& mobileField() const { return _textUserName; }
    const std::shared_ptr<ExUITextView>& codeField() const { return _textCheckCode; }
    const std::shared_ptr<CountdownButton>& countdownButton() const { return _btnCode; }

private:
    std::shared_ptr<ExUITextView> _textUserPwd;
    std::shared_ptr<ExUITextView> _textUserName;
    std::shared_ptr<ExUITextView> _textCheckCode;
    std::shared_ptr<CountdownButton> _btnCode;
};
