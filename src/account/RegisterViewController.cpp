/*
 * Builds the screen where a user registers or binds a mobile number, then signs the user in. The
 * screen has three rows (number, SMS code, password), a countdown button for the code, a submit
 * button, a login link and an agreement link. getCheckCode requests a code of kind "REG". Its
 * reply sets _isUserExist, and that flag drives three things: the layout in updateButtonState, the
 * password rule in inputTextCheck, and which branch registerSubmit takes. registerSubmit checks
 * the fields and calls userRegister. A credential in the reply is stored directly. With no
 * credential, an existing number goes to login and a new one runs loginRequire's phone login
 * before the profile form.
 */
#include "RegisterViewController.h"

#include "RegInfoViewController.h"

#include "AccountSignIn.h"
#include "ExView/HudOverlayView.h"
#include "LoginViewController.h"
#include "cinema/MainViewController.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesCinema.h"
#include "services/ServicesUser.h"

namespace {

// The link style used for the login and agreement links: white bold 14-point text, dimmed to 30%
// alpha while highlighted.
std::shared_ptr<Button> linkButton(const Rect& frame, const std::string& title)
{
    auto b = Button::create(frame);
    b->setTitle(title);
    b->setFont(Font::boldSystemFont(14));
    b->setTitleColor(Color::white());
    b->setTitleColor(Color::white(1, 0.3), ControlState::Highlighted);
    return b;
}

} // namespace

void RegisterViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    view()->setBackgroundColor(Color::rgb(26, 29, 36, 0.9));
    // The loading box stays up until the background's completion hides it; the callback holds the
    // view only weakly, so it does nothing if the view is gone.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<View> weakView = view();
    account::addBackground(view(),
                           isBinding() ? "backgroundConfigOfBindThirdPartyAccountPage" : "backgroundImageOfRegisterPage",
                           [weakView] {
                               if (auto v = weakView.lock())
                                   HudOverlayView::hideAlertFromView(v, true);
                           });

    // The top of the panel is 90 on small screens, 100 in 640×1136 mode and 178 otherwise; the
    // submit button follows from it at T + 123 + 30.
    const double T = account::isSmallScreen() ? 90 : account::screenModeIs(640, 1136) ? 100 : 178;
    const double P = W - 30;
    // The panel is 123 points high: three 40-point rows at y 0, 41 and 82, with hairlines at 40,
    // 81 and 122 below them.
    auto panel = View::create(Rect(15, T, P, 123));
    panel->setCornerRadius(2.5);
    panel->setBackgroundColor(Color::clear());
    view()->addSubview(panel);
    panel->addSubview(account::makeHairline(Rect(0, 40, P, 0.8)));
    panel->addSubview(account::makeHairline(Rect(0, 81, P, 0.8)));
    // Kept in a member because updateButtonState collapses this line onto the second one when the
    // password row is hidden.
    _lineView2 = account::makeHairline(Rect(0, 122, P, 0.8));
    panel->addSubview(_lineView2);

    _textUserName = account::AccountFormRules::makeField(Rect(0, 0, P, 40), "输入手机号码", KeyboardType::NumberPad, false);
    _textUserName->setTag(0);
    // The code field is 90 narrower to leave room for the countdown button. For example, with W
    // 375 the panel is 345 wide, the field spans 0–255 and the button 275–345.
    _textCheckCode = account::AccountFormRules::makeField(Rect(0, 41, P - 90, 40), "验证码", KeyboardType::NumberPad, false);
    _textCheckCode->setTag(1);
    _textUserPwd = account::AccountFormRules::makeField(Rect(0, 82, P, 40), "请输入6-12位密码", KeyboardType::Default, true);
    _textUserPwd->setTag(2);
    for (const auto& f : { _textUserName, _textCheckCode, _textUserPwd })
        panel->addSubview(f);
    // These length limits match inputTextCheck: an 11-digit number, a 4-digit code and a password
    // of at most 12 characters.
    _form->addField(_textUserName, 11, "手机号不能超过11位", true);
    _form->addField(_textCheckCode, 4, "短信验证码不能超过4位", true);
    _form->addField(_textUserPwd, 12, "密码不能超过12位", true);

    std::weak_ptr<RegisterViewController> weak = self<RegisterViewController>();
    // Turns a member function into a control handler that holds the controller weakly, so buttons
    // keep no cycle and do nothing after it is gone.
    auto action = [weak](void (RegisterViewController::*fn)()) {
        return [weak, fn](Control&) {
            if (auto s = weak.lock())
                ((*s).*fn)();
        };
    };
    // Placed inside the second row, 10 below its top, at the same right edge as the panel.
    _btnCode = account::makeCountdownButton(Rect(W - 100, 41 + 10, 70, 18), account::green(), true);
    _btnCode->addTarget(ControlEvent::TouchUpInside, action(&RegisterViewController::getCheckCode));
    panel->addSubview(_btnCode);

    auto submit = account::makeFormButton(Rect(15, T + 123 + 30, W - 30, 40), isBinding() ? "绑定" : "注册",
                                          Color::white(1, 0.1));
    submit->addTarget(ControlEvent::TouchUpInside, action(&RegisterViewController::registerSubmit));
    view()->addSubview(submit);

    // The links sit 170 above the bottom on screens up to 568 tall and 226 above it otherwise; the
    // agreement link is 46 below the login link.
    const double Y = H <= 568 ? H - 170 : H - 226;
    auto login = linkButton(Rect((W - 100) / 2, Y, 100, 40), "登录");
    login->addTarget(ControlEvent::TouchUpInside, action(&RegisterViewController::onButtonLogin));
    view()->addSubview(login);
    auto agreement = linkButton(Rect((W - 230) / 2, Y + 46, 230, 40),
                                isBinding() ? "绑定后意味着你同意《使用协议》" : "注册后意味着你同意《使用协议》");
    agreement->addTarget(ControlEvent::TouchUpInside, action(&RegisterViewController::contractViewShow));
    view()->addSubview(agreement);

    // The loading box stays above the layers added after it.
    if (auto hud = view()->viewWithTag(HudOverlayView::kOverlayTag))
        view()->bringSubviewToFront(hud);
}

void RegisterViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Analytics::beginLogPageView("进入注册页");
}

void RegisterViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    Analytics::endLogPageView("退出注册页");
}

void RegisterViewController::touchesEnded(const TouchSet&, const Event&) { HideKeyboard(); }

void RegisterViewController::getCheckCode()
{
    Analytics::event(isBinding() ? "bindingViewGetCapCode" : "loginEvent13");
    HideKeyboard();
    const std::string mobile = _textUserName->myTextField()->text();
    // The number's pattern is checked only at submit.
    if (ns::length(mobile) != 11) {
        Tool::showWarningTip("请输入正确的手机号", 2);
        return;
    }
    auto self = this->self<RegisterViewController>();
    // A null reply ends silently. A status other than 1 shows the server's message and does not
    // start the countdown, so the user can ask again at once.
    ServicesUser::sendSms(
        mobile, "REG", myUnionId,
        [self](std::shared_ptr<SendSmsModel> reply) {
            if (!reply)
                return;
            if (reply->respStatus != 1) {
                Tool::showWarningTip(reply->respMsg.value_or(""), 2);
                return;
            }
            // The countdown starts only after a successful send, together with the layout switch
            // for an existing or new number.
            self->_isUserExist = reply->userIsExist;
            self->updateButtonState(*self->_btnCode);
        },
        [](const std::shared_ptr<HttpTask>&, const Error& error) { Tool::showWarningTip(error.message(), 2); });
}

// For an existing number, the password row is hidden and the last line shrinks to height 0 at y
// 81. For a new number, a line of height 0 grows back to y 122 and the password row reappears once
// that animation ends; a line that is already shown is left alone.
void RegisterViewController::updateButtonState(CountdownButton& button)
{
    auto line = _lineView2;
    const Rect f = line->frame();
    if (_isUserExist) {
        _textUserPwd->setHidden(true);
        View::animate(0.5, [line, f] { line->setFrame(Rect(f.x(), 81, f.width(), 0)); });
    } else if (f.height() == 0) {
        std::weak_ptr<ExUITextView> pwd = _textUserPwd;
        View::animate(
            0.5, [line, f] { line->setFrame(Rect(f.x(), 122, f.width(), 0.8)); },
            [pwd](bool) {
                if (auto p = pwd.lock())
                    p->setHidden(false);
            });
    }
    account::startCountdown(button);
}

// The first failing rule sets the only warning shown. The password length counts only when the
// number is new, because an existing number's password row is hidden.
bool RegisterViewController::inputTextCheck()
{
    const std::string mobile = _textUserName->myTextField()->text();
    const char* refusal = nullptr;
    const auto pwdLength = ns::length(_textUserPwd->myTextField()->text());
    if (ns::length(mobile) != 11 || !Tool::validateTel(mobile))
        refusal = "请输入正确的手机号";
    else if (ns::length(_textCheckCode->myTextField()->text()) != 4)
        refusal = "请输入4位短信验证码";
    else if (!_isUserExist && (pwdLength < 6 || pwdLength > 12))
        refusal = "请输入6-12位密码";
    if (refusal)
        Tool::showWarningTip(refusal, 2);
    return !refusal;
}

void RegisterViewController::registerSubmit()
{
    Analytics::event(isBinding() ? "bindingViewBindingBtn" : "loginEvent15");
    HideKeyboard();
    if (!inputTextCheck())
        return;
    const std::string mobile = _textUserName->myTextField()->text();
    auto self = this->self<RegisterViewController>();
    // The password field's text is sent even when that row is hidden for an existing number.
    ServicesUser::userRegister(
        mobile, _textCheckCode->myTextField()->text(), _textUserPwd->myTextField()->text(), myUnionId,
        [self, mobile](std::shared_ptr<RegisterModel> reply) {
            if (!reply)
                return;
            HudOverlayView::hideAlertFromView(self->view(), false);
            const std::string credential = reply->credential.value_or("");
            if (!credential.empty()) {
                account::storeSignIn(mobile, credential, reply->userId);
                const std::string message = reply->respMsg.value_or("");
                // The cinema itself is not used. A successful call finishes the sign-in on this
                // screen, while a failed call sends the new user to the profile form instead.
                ServicesCinema::getDefaultCinema(
                    [self, message](std::shared_ptr<CinemaModel>) {
                        Tool::showSuccessTip(message, 0.8);
                        account::popLater(self, 0.8, true);
                        // The first controller on the stack, when it is a MainViewController, is
                        // marked as root.
                        if (auto nav = self->navigationController(); nav && !nav->viewControllers().empty())
                            if (auto home = std::dynamic_pointer_cast<MainViewController>(nav->viewControllers().front()))
                                home->setIsRoot(true);
                        account::postSignIn({ "notifition_reloadRecommendView", "notifition_hideRightbutton",
                                              "notifition_loginSuccess" },
                                            self);
                    },
                    [self](const Error&) { self->toRegInfo(); });
            } else if (self->_isUserExist) {
                // An existing number bound without its password: there is nothing to sign in
                // with, so the user signs in on the login screen.
                Tool::showWarningTip(reply->respMsg.value_or(""), 2);
                self->onButtonLogin();
            } else {
                // A new number with no credential in the reply is signed in by a phone login with
                // the entered number and password.
                self->loginRequire();
            }
            // Posted after whichever branch ran, while that branch's asynchronous calls may still
            // be pending.
            account::postSignIn({ "notifition_updateRecommendButtonImage" }, self);
        },
        [](const std::shared_ptr<HttpTask>&, const Error& error) { Tool::showWarningTip(error.message(), 1); });
}

void RegisterViewController::loginRequire()
{
    auto self = this->self<RegisterViewController>();
    account::PhoneLogin chain;
    chain.mobile = _textUserName->myTextField()->text();
    chain.password = _textUserPwd->myTextField()->text();
    chain.checkNetwork = true;
    chain.keyFailed = [self](const Error& error) {
        Tool::showWarningTip(error.message(), 1);
        // A key failure shows both a tip with the error and the error overlay with the no-network
        // text.
        HudOverlayView::showDefaultErrorAlertOnView(self->view(), account::kNoNetwork, false, true);
    };
    chain.noNetwork = [] { Tool::showWarningTip(account::kNoNetwork, 2); };
    // The number is captured when the chain is set up. The credential comes from the result head
    // (empty when absent) and the user id from the reply; then the new user fills in the profile.
    chain.signedIn = [self, mobile = chain.mobile](const Json& reply, const RequestResult& head) {
        account::storeSignIn(mobile, head.credential.value_or(""), account::signInUserId(reply));
        self->toRegInfo();
        Log::json("Login JSON: ", reply);
    };
    chain.refused = [self](const std::string& message) {
        HudOverlayView::showDefaultErrorAlertOnView(self->view(), message, false, true);
    };
    chain.failed = [](const Error& error) { Tool::showWarningTip(error.message(), 2); };
    chain.start();
}

void RegisterViewController::toRegInfo()
{
    auto edit = RegInfoViewController::create();
    // Mode 0 is the fill-in right after registration; nothing is pushed when there is no
    // navigation controller.
    edit->regInfoType = 0;
    if (auto nav = navigationController())
        nav->pushViewController(edit, true);
}

void RegisterViewController::onButtonLogin()
{
    Analytics::event("loginEvent16");
    auto nav = navigationController();
    if (!nav)
        return;
    // Goes back to the first LoginViewController found from the bottom of the stack, if any, so no
    // second login screen is stacked; otherwise a new one is pushed and marked as root.
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<LoginViewController>(vc)) {
            nav->popToViewController(vc, true);
            return;
        }
    auto login = LoginViewController::create();
    login->isRoot = true;
    nav->pushViewController(login, true);
}

void RegisterViewController::contractViewShow()
{
    Analytics::event("loginEvent17");
    std::weak_ptr<RegisterViewController> weak = self<RegisterViewController>();
    // The contract text arrives through this callback and is then shown by createContractView; a
    // controller that is already gone ignores it.
    _contract.show(view(), [weak](const std::string& text) {
        if (auto s = weak.lock())
            s->createContractView(text);
    });
}

void RegisterViewController::createContractView(const std::string& text)
{
    Analytics::event("loginEvent30");
    _contract.create(view(), text, self<RegisterViewController>());
}

void RegisterViewController::closeContractView()
{
    Analytics::event("loginEvent31");
    _contract.close();
}
