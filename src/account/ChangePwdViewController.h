#pragma once
// Password change of the signed-in user: old and new password, both sent scrambled with one
// one-time key of the content endpoint; back to the settings 1.0 s after the server accepts.
#include "AccountFrameViewController.h"

#include <memory>
#include <string>

class ChangePwdViewController : public AccountFrameViewController {
public:
    static std::shared_ptr<ChangePwdViewController> create() { return std::make_shared<ChangePwdViewController>(); }

    void viewDidLoad() override;
    void getChangePwdNonce();
    void changePwd(const std::string& nonce);
    void toBack();

    const std::shared_ptr<ExUITextView>& oldPasswordField() const { return _textOldPwd; }
    const std::shared_ptr<ExUITextView>& newPasswordField() const { return _textNewPwd; }

private:
    // Ends an attempt: the loading box goes and the text shows as a 2 s tip.
    void failAttempt(const std::string& text);
    std::shared_ptr<ExUITextView> _textOldPwd;
    std::shared_ptr<ExUITextView> _textNewPwd;
};
