#pragma once
// The one sign-in screen: a mobile number and a password scrambled with a one-time key, or a
// WeChat, Weibo or QQ sign-in through the share panel. Every screen that needs a signed-in
// user pushes a fresh one; nobody is called back: a sign-in writes Config and posts
// "notifition_reloadRecommendView", "notifition_hideRightbutton", "notifition_loginSuccess"
// (and, for a phone login, "notifition_updateRecommendButtonImage"), then the screen pops
// itself 0.8 s later.
#include "AccountForm.h"
#include "activity/ShareView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class LoginViewControllerDelegate {
public:
    virtual ~LoginViewControllerDelegate() = default;
    virtual void movieTheatersReSender() {}
};

class LoginViewController : public ViewController, public ShareDelegate {
public:
    static std::shared_ptr<LoginViewController> create() { return std::make_shared<LoginViewController>(); }

    // YES adds the back button (the name says the reverse; callers that want one pass YES).
    bool isBtnBackHidden = false;
    // After a sign-in: YES pops to the root, NO this screen only. Handed on to the screens it opens.
    bool isRoot = false;
    // YES makes the back button show the status bar again before it pops.
    bool isShowStatuBar = false;
    // Stored only.
    std::int32_t loginType = 0;
    std::weak_ptr<LoginViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
    void touchesEnded(const TouchSet& touches, const Event& event) override;

    void loginViewSender();
    void onButtonLogin();
    void authorizeWeixinLogin();
    void authorizeWeiboLogin();
    void authorizeQQLogin();
    // regType 0 registration, 1 binding.
    void toRegister(std::int32_t regType, const std::string& unionId);
    void toFindPassword();
    void toRecommend();
    void onButtonBack();
    void backgroundLogin();
    void HideKeyboard() { _form->HideKeyboard(); }

    // ShareDelegate
    void thirdLoginSucceed(const std::string& accessToken, const std::string& unionId, std::int64_t loginType,
                           std::int64_t authorizeStatus) override;
    void thirdLoginFailed() override {}
    void touchUpCloseShare() override {}

    const std::shared_ptr<ExUITextView>& phoneField() const { return _textUserName; }
    const std::shared_ptr<ExUITextView>& passwordField() const { return _textUserPwd; }
    const std::shared_ptr<Button>& weixinButton() const { return _btnWeixin; }
    const std::shared_ptr<Button>& backButton() const { return _btnBack; }

private:
    std::shared_ptr<account::AccountFormRules> _form = account::AccountFormRules::create();
    std::shared_ptr<ExUITextView> _textUserName;
    std::shared_ptr<ExUITextView> _textUserPwd;
    std::shared_ptr<Button> _btnWeixin;
    std::shared_ptr<Button> _btnBack;
};
