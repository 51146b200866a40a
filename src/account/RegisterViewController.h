#pragma once
// Registration (regType 0) or binding of a WeChat, Weibo or QQ account to a mobile number
// (regType 1, with the platform's union id): number, SMS code and password. An accepted form
// signs the user in with the reply's credential, or by a follow-up phone login when the reply
// has none. The login screen is its only opener.
#include "AccountForm.h"
#include "ContractView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class RegisterViewController : public ViewController, public ContractViewDelegate {
public:
    static std::shared_ptr<RegisterViewController> create() { return std::make_shared<RegisterViewController>(); }

    // 0 registration; any other value binding.
    std::int32_t regType = 0;
    std::string myUnionId;
    // Set by the login screen; not read here.
    bool isRoot = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

    void getCheckCode();
    void updateButtonState(CountdownButton& button);
    bool inputTextCheck();
    void registerSubmit();
    void loginRequire();
    void toRegInfo();
    void onButtonLogin();
    void contractViewShow();
    void createContractView(const std::string& text);
    void closeContractView() override;
    void HideKeyboard() { _form->HideKeyboard(); }

    bool isBinding() const { return regType != 0; }
    bool isUserExist() const { return _isUserExist; }
    const std::shared_ptr<ExUITextView>& mobileField() const { return _textUserName; }
    const std::shared_ptr<ExUITextView>& codeField() const { return _textCheckCode; }
    const std::shared_ptr<ExUITextView>& passwordField() const { return _textUserPwd; }
    const std::shared_ptr<View>& lineView_2() const { return _lineView2; }
    const std::shared_ptr<CountdownButton>& countdownButton() const { return _btnCode; }
    const ContractHost& contract() const { return _contract; }

private:
    std::shared_ptr<account::AccountFormRules> _form = account::AccountFormRules::create();
    std::shared_ptr<ExUITextView> _textUserName;
    std::shared_ptr<ExUITextView> _textCheckCode;
    std::shared_ptr<ExUITextView> _textUserPwd;
    std::shared_ptr<View> _lineView2;
    std::shared_ptr<CountdownButton> _btnCode;
    bool _isUserExist = false;
    ContractHost _contract;
};
