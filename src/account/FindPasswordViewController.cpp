/*
 * Runs the password-reset screen. viewDidLoad builds a three-field panel on the shared account
 * frame. getCheckCode asks for an SMS code for the typed number. restPwdSubmit checks the fields
 * locally, then posts the reset once a one-shot network check reports a connection. A successful
 * reset passes the same mobile and new password to loginRequire, which runs an account::PhoneLogin
 * chain and, on sign-in, stores the result, posts notifications and pops to the root. The
 * asynchronous callbacks capture a strong self, so the controller lives until its requests answer.
 */
#include "FindPasswordViewController.h"

#include "AccountSignIn.h"
#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "net/ZQNetWorkState.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"

void FindPasswordViewController::viewDidLoad()
{
    const double W = Device::current().screenWidth();
    // Panel top is 110 in the 640x960 screen mode and 178 otherwise; the confirm button below is
    // placed from the same value.
    const double top = account::screenModeIs(640, 960) ? 110 : 178;
    // The panel is 123 high with hairlines at 40, 81 and 122, so the three 40-high fields at y 0,
    // 41 and 82 each end on one line.
    auto panel = buildFrame({ .configKey = "backgroundImageOfForgotPasswordPage",
                              .translucent = true,
                              .panelTop = top,
                              .panelHeight = 123,
                              .hairline = 0.8,
                              .lines = { 40, 81, 122 } });
    const double P = W - 30;
    // The trailing number and message give each field its length limit (11, 4, 12) and the tip
    // shown when the limit is passed.
    _textUserName = addField(panel, Rect(0, 0, P, 40), " 输入手机号码", KeyboardType::NumberPad, false, 11,
                             "手机号不能超过11位");
    // The code field ends at x W-120, which leaves the right of its row (y 41 to 81) to the
    // countdown button at x W-100, y 51.
    _textCheckCode = addField(panel, Rect(0, 41, P - 90, 40), " 输入短信验证码", KeyboardType::NumberPad, false, 4,
                              "短信验证码不能超过4位");
    _textUserPwd = addField(panel, Rect(0, 82, P, 40), " 请输入6-12位新密码", KeyboardType::Default, true, 12,
                            "密码不能超过12位");
    // The field is pre-filled only when a number was handed in; its delete button stays hidden
    // when that number is empty.
    if (_userName) {
        _textUserName->myTextField()->setText(*_userName);
        _textUserName->btnDelete()->setHidden(_userName->empty());
    }

    // The first idle green is lighter than the one the count-down returns to.
    _btnCode = account::makeCountdownButton(Rect(W - 100, 51, 70, 18), Color::rgb(147, 241, 41), true);
    auto code = weakAction(&FindPasswordViewController::getCheckCode);
    _btnCode->addTarget(ControlEvent::TouchUpInside, [code](Control&) { code(); });
    panel->addSubview(_btnCode);

    // The confirm button sits 20 below the panel: top + 123 + 20, which is 253 in the 640x960 mode
    // and 321 otherwise.
    addConfirmButton("登录", top + 123 + 20, Color::white(1, 0.1), weakAction(&FindPasswordViewController::restPwdSubmit));
    addBackButton(weakAction(&FindPasswordViewController::toLogin));
}

void FindPasswordViewController::getCheckCode()
{
    // Sends whatever the phone field holds, with no check here, together with the purpose tag and
    // the countdown button.
    sendSmsCode(_textUserName->myTextField()->text(), "RESETPASSWD", _btnCode);
}

void FindPasswordViewController::restPwdSubmit()
{
    const std::string mobile = _textUserName->myTextField()->text();
    const std::string code = _textCheckCode->myTextField()->text();
    const std::string password = _textUserPwd->myTextField()->text();
    const auto pwdLength = ns::length(password);
    const char* refusal = nullptr;
    // Checks run in order and only the first failure is shown: the number must have length 11 and
    // pass validateTel, then the code must be length 4, then the password must be present and 6 to
    // 12 long. For example, a 12-digit number with an empty password reports only the number.
    if (ns::length(mobile) != 11 || !Tool::validateTel(mobile))
        refusal = "请输入正确的手机号";
    else if (ns::length(code) != 4)
        refusal = "请输入4位短信验证码";
    else if (password.empty())
        refusal = "请输入密码";
    else if (pwdLength < 6 || pwdLength > 12)
        refusal = "请输入6-12位新密码"; // the login screen would refuse it afterwards
    if (refusal) {
        Tool::showWarningTip(refusal, 2);
        return;
    }
    // The keyboard closes only after every check has passed.
    HideKeyboard();

    auto self = this->self<FindPasswordViewController>();
    // The lambda captures copies of the field texts taken at submit time, so edits made while the
    // network check or request runs do not reach this reset.
    ZQNetWorkState::getNetWorkStateOnce([self, mobile, code, password](int state) {
        if (state == 0) {
            Tool::showWarningTip(account::kNoNetwork, 2);
            return;
        }
        // The server receives the scrambled password next to the same code under smsCode. A null
        // result ends the submit with no request and no tip.
        auto scrambled = Tool::xorKey(password, code);
        if (!scrambled)
            return;
        Json body = { { "mobileno", mobile }, { "password", *scrambled }, { "smsCode", code } };
        ZQNetWorkRequest::POST(
            ZQServer::ticketUrl("/account/resetPassword"), body,
            [self, mobile, password](const std::shared_ptr<HttpTask>&, const Json& reply) {
                zqclient::logReply(reply);
                HudOverlayView::hideAlertFromView(self->view(), false);
                auto head = zqclient::directTicketHead(reply);
                // Only status 1 counts as success. Any other status shows the server message and
                // leaves the screen as it is.
                if (head.status != 1) {
                    Tool::showWarningTip(head.message, 2);
                    return;
                }
                HudOverlayView::showDefaultDoneAlertOnView(self->view(), head.message, false, true);
                // Signs in with the plain new password captured before scrambling, not with the
                // value that was posted.
                self->loginRequire(mobile, password);
            },
            [](const std::shared_ptr<HttpTask>&, const Error& error) {
                Tool::showWarningTip(zqclient::transportError(error).message(), 1);
            });
    });
}

// This chain sets checkNetwork, so a missing connection reaches noNetwork. keyFailed and failed
// only show tips.
void FindPasswordViewController::loginRequire(const std::string& mobile, const std::string& password)
{
    auto self = this->self<FindPasswordViewController>();
    account::PhoneLogin chain;
    chain.mobile = mobile;
    chain.password = password;
    chain.checkNetwork = true;
    chain.keyFailed = [](const Error& error) { Tool::showWarningTip(error.message(), 1); };
    chain.noNetwork = [] { Tool::showWarningTip(account::kNoNetwork, 2); };
    // On sign-in, the credential and user id are stored under the mobile number, and the screen
    // pops to the root 1 second later.
    chain.signedIn = [self, mobile](const Json& reply, const RequestResult& head) {
        HudOverlayView::hideAlertFromView(self->view(), false);
        account::storeSignIn(mobile, head.credential.value_or(""), account::signInUserId(reply));
        HudOverlayView::showDefaultDoneAlertOnView(self->view(), head.respMsg.value_or(""), false, true);
        // The root whatever isRoot says; a screen already gone pops nothing.
        account::popLater(self, 1.0, true);
        // isRoot only chooses which notifications are posted. With it set, the user-info and
        // login-success notices follow the recommend-view reload.
        if (self->isRoot)
            account::postSignIn({ "notifition_reloadRecommendView", "notifition_getUserInfo", "notifition_loginSuccess" },
                                self);
        else
            account::postSignIn({ "notifition_reloadRecommendView" }, self);
    };
    // A refused sign-in shows the server message as an error overlay instead of a tip.
    chain.refused = [self](const std::string& message) {
        HudOverlayView::hideAlertFromView(self->view(), false);
        HudOverlayView::showDefaultErrorAlertOnView(self->view(), message, false, true);
    };
    chain.failed = [](const Error& error) { Tool::showWarningTip(error.message(), 2); };
    chain.start();
}

void FindPasswordViewController::toLogin()
{
    // Without a navigation controller, the back button does nothing.
    if (auto nav = navigationController())
        nav->popViewController(true);
}
