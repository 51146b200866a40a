/*
 * Moves the account to a new mobile number. viewDidLoad builds fields for the password, the new
 * number and the SMS code, plus a countdown button. getCheckCode sends an SMS code to the typed
 * number. getChangePwdNonce checks the inputs, then asks "/account/passwordRequireCode" for a
 * one-time key. changeMobile scrambles the password with that key and posts
 * "/account/changeMobileNumber". Each network step first asks the network state once, and its
 * callbacks hold the screen strongly until they run. On success the new number becomes the stored
 * login name and the screen pops 1.0 s later.
 */
#include "ChangeMobileViewController.h"

#include "AccountSignIn.h"
#include "ExView/HudOverlayView.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/RequestResult.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "net/ZQNetWorkState.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"

void ChangeMobileViewController::viewDidLoad()
{
    const double W = Device::current().screenWidth();
    // The top is 110 in the 640 x 960 screen mode and 178 otherwise. The confirm button below
    // follows it, at 178 + 135 + 30 = 343 on other screens.
    const double top = account::screenModeIs(640, 960) ? 110 : 178;
    auto panel = buildFrame({ .configKey = "backgroundImageOfLoginPage",
                              .loadingBox = true,
                              .panelTop = top,
                              .panelHeight = 135,
                              .hairline = 0.5,
                              .lines = { 45, 91, 136 } });
    // P is the screen width less 15 on each side. Fields start 10 in, so full fields are P - 20
    // wide and the code field P - 110, leaving room for the countdown button.
    const double P = W - 30;
    _textUserPwd = addField(panel, Rect(10, 0, P - 20, 45), " 请输入6-12位登录密码", KeyboardType::Default, true, 12,
                            "密码不能超过12位");
    _textUserName = addField(panel, Rect(10, 46, P - 20, 45), " 输入新手机号码", KeyboardType::NumberPad, false, 11,
                             "手机号不能超过11位");
    _textCheckCode = addField(panel, Rect(10, 91, P - 110, 45), " 输入短信验证码", KeyboardType::NumberPad, false, 4,
                              "短信验证码不能超过4位");
    // The y of 104.5 centres the 18-high button in the 45-high code row that starts at 91: 91 +
    // (45 - 18) / 2 = 104.5.
    _btnCode = account::makeCountdownButton(Rect(W - 110, 104.5, 70, 18), account::green(), false);
    auto code = weakAction(&ChangeMobileViewController::getCheckCode);
    _btnCode->addTarget(ControlEvent::TouchUpInside, [code](Control&) { code(); });
    panel->addSubview(_btnCode);

    addConfirmButton("确认", top + 135 + 30, Color::rgb(49, 52, 58),
                     weakAction(&ChangeMobileViewController::getChangePwdNonce));
    addBackButton(weakAction(&ChangeMobileViewController::onButtonBack));
}

void ChangeMobileViewController::getCheckCode()
{
    sendSmsCode(_textUserName->myTextField()->text(), "CHANGEMOBILENO", _btnCode);
}

void ChangeMobileViewController::getChangePwdNonce()
{
    const std::string mobile = _textUserName->myTextField()->text();
    const auto pwdLength = ns::length(_textUserPwd->myTextField()->text());
    const char* refusal = nullptr;
    // Checks run in order and only the first failure shows. For example, a 10-digit number with a
    // 3-digit code reports only the number. The number must be 11 long and pass validateTel, the
    // code exactly 4 long, and the password 6 to 12.
    if (ns::length(mobile) != 11 || !Tool::validateTel(mobile))
        refusal = "请输入正确的手机号";
    else if (ns::length(_textCheckCode->myTextField()->text()) != 4)
        refusal = "请输入4位验证码";
    else if (pwdLength < 6 || pwdLength > 12)
        refusal = "请输入6-12位密码";
    if (refusal) {
        Tool::showWarningTip(refusal, 2);
        return;
    }
    HideKeyboard();
    auto self = this->self<ChangeMobileViewController>();
    ZQNetWorkState::getNetWorkStateOnce([self](int state) {
        if (state == 0) {
            Tool::showWarningTip(account::kNoNetwork, 2);
            return;
        }
        ZQNetWorkRequest::POST(
            ZQServer::ticketUrl("/account/passwordRequireCode"), nullptr,
            [self](const std::shared_ptr<HttpTask>&, const Json& reply) {
                zqclient::logReply(reply);
                HudOverlayView::hideAlertFromView(self->view(), false);
                auto key = PwdRequireModel::map(reply);
                // The key reply is accepted only when respStatus is present and its intValue is 1.
                const bool accepted = key && key->respStatus && key->respStatus->intValue() == 1;
                if (!accepted || !key->nonce || key->nonce->empty()) {
                    // A key reply without a key is a refusal too: nothing can be scrambled.
                    const std::string text = !accepted && key && key->respMsg ? *key->respMsg : account::kRequestFailed;
                    Tool::showWarningTip(text, 2);
                    return;
                }
                // The nonce is passed on, not stored. changeMobile uses it both as the scramble
                // key and as "passwordRandomCode".
                self->changeMobile(*key->nonce);
            },
            [](const std::shared_ptr<HttpTask>&, const Error& error) {
                Tool::showWarningTip(zqclient::transportError(error).message(), 2);
            });
    });
}

void ChangeMobileViewController::changeMobile(const std::string& nonce)
{
    auto self = this->self<ChangeMobileViewController>();
    ZQNetWorkState::getNetWorkStateOnce([self, nonce](int state) {
        if (state == 0) {
            Tool::showWarningTip(account::kNoNetwork, 2);
            return;
        }
        // The fields are read when the network answer arrives, so the text they hold then is what
        // is sent.
        auto scrambled = Tool::xorKey(self->_textUserPwd->myTextField()->text(), nonce);
        if (!scrambled)
            return;
        const std::string mobile = self->_textUserName->myTextField()->text();
        Json body = { { "newMobileNumber", mobile },
                      { "password", *scrambled },
                      { "smsCode", self->_textCheckCode->myTextField()->text() },
                      { "passwordRandomCode", nonce } };
        ZQNetWorkRequest::POST(
            ZQServer::ticketUrl("/account/changeMobileNumber"), body,
            [self, mobile](const std::shared_ptr<HttpTask>&, const Json& reply) {
                zqclient::logReply(reply);
                HudOverlayView::hideAlertFromView(self->view(), false);
                auto head = zqclient::directTicketHead(reply);
                // Only status 1 of the ticket head is success. Any other status shows its message
                // as a 2 s tip and the screen stays.
                if (head.status != 1) {
                    Tool::showWarningTip(head.message, 2);
                    return;
                }
                // The login name follows the account: the login pre-fill and the profile's
                // "mobileno" must not carry a number the account no longer has.
                Config::saveUserName(mobile);
                HudOverlayView::showDefaultDoneAlertOnView(self->view(), head.message, false, true);
                // false pops only this screen, back to the one below it.
                account::popLater(self, 1.0, false);
            },
            [](const std::shared_ptr<HttpTask>&, const Error& error) {
                Tool::showWarningTip(zqclient::transportError(error).message(), 2);
            });
    });
}

void ChangeMobileViewController::onButtonBack()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}
