/*
 * Builds and runs the login screen. viewDidLoad adds the background, and loginViewSender lays out
 * the phone and password form, the find-password, login, WeChat, Weibo, QQ, register and recommend
 * buttons, and an optional back button; each button action holds the controller weakly.
 * onButtonLogin validates the fields and starts an account::PhoneLogin chain. The three platform
 * buttons make this controller the share panel's delegate, and thirdLoginSucceed turns the
 * platform token into a credential or, when none comes back, opens the binding screen. The
 * register and find-password screens receive isRoot.
 */
#include "LoginViewController.h"
#include "cinema/MineCinemaViewController.h"

#include "AccountSignIn.h"
#include "ExView/HudOverlayView.h"
#include "FindPasswordViewController.h"
#include "RegisterViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/WeChat.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "services/ServicesUser.h"

#include <charconv>

namespace {

// The normal title is white at the given alpha and turns white at 0.3 while highlighted.
std::shared_ptr<Button> textButton(const Rect& frame, const std::string& title, const Font& font, double alpha)
{
    auto b = Button::create(frame);
    b->setTitle(title);
    b->setFont(font);
    b->setTitleColor(Color::white(1, alpha));
    b->setTitleColor(Color::white(1, 0.3), ControlState::Highlighted);
    return b;
}

std::shared_ptr<Button> pictureButton(const Rect& frame, const std::string& picture)
{
    auto b = Button::create(frame);
    b->setImage(Image::named(picture));
    return b;
}

// A platform reply's user id text as a number; null (the stored id stays) when it is none.
Json userIdNumber(const std::optional<std::string>& text)
{
    // from_chars must consume the whole text, so "123" gives 123, while "12a", an overflow or an
    // empty text gives null.
    long long value = 0;
    if (!text || text->empty())
        return nullptr;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size())
        return nullptr;
    return value;
}

} // namespace

void LoginViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(26, 29, 36, 0.9));
    account::addBackground(view(), "backgroundImageOfLoginPage");
    loginViewSender();

    // The observer holds the screen weakly. On each "notifition_backgroundToLogin" it checks again
    // whether WeChat is installed.
    std::weak_ptr<LoginViewController> weak = self<LoginViewController>();
    NotificationCenter::defaultCenter().addObserver(self<LoginViewController>(), "notifition_backgroundToLogin",
                                                    [weak](const Notification&) {
                                                        if (auto s = weak.lock())
                                                            s->backgroundLogin();
                                                    });
}

void LoginViewController::loginViewSender()
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    const bool small = account::isSmallScreen();
    // T is the top of the form: 60 on small screens; otherwise the 415-high layout is centred, so
    // H 667 gives T 126.
    const double T = small ? 60 : (H - 415) / 2;
    const double P = W - 30;
    std::weak_ptr<LoginViewController> weak = self<LoginViewController>();
    // action wraps a member function as a control handler that runs it only while the controller
    // is still alive.
    auto action = [weak](void (LoginViewController::*fn)()) {
        return [weak, fn](Control&) {
            if (auto s = weak.lock())
                ((*s).*fn)();
        };
    };

    auto panel = View::create(Rect(15, T, P, 92));
    panel->setCornerRadius(2.5);
    panel->setBackgroundColor(Color::clear());
    view()->addSubview(panel);
    // The panel is 92 high, with hairlines under the phone row (y 45) and the password row (y 91).
    panel->addSubview(account::makeHairline(Rect(0, 45, P, 0.5)));
    panel->addSubview(account::makeHairline(Rect(0, 91, P, 0.5)));

    _textUserName = account::AccountFormRules::makeField(Rect(10, 0, P - 20, 45), " 输入手机号码",
                                                         KeyboardType::NumberPad, false);
    _textUserName->setTag(0);
    // The phone field starts with the stored user name, or empty when none is saved; its delete
    // button is hidden while it is empty.
    const std::string stored = Config::getUserName().value_or("");
    _textUserName->myTextField()->setText(stored);
    _textUserName->btnDelete()->setHidden(stored.empty());
    panel->addSubview(_textUserName);
    // Registers the field with the form rules, with an 11 limit and the matching over-limit tip.
    _form->addField(_textUserName, 11, "手机号不能超过11位", true);

    // The password field is 60 narrower than the phone field, which leaves the right of its row to
    // the find-password button at x W-93.
    _textUserPwd = account::AccountFormRules::makeField(Rect(10, 46, P - 80, 45), " 请输入6-12位密码",
                                                        KeyboardType::Default, true);
    _textUserPwd->setTag(1);
    panel->addSubview(_textUserPwd);
    _form->addField(_textUserPwd, 12, "密码不能超过12位", true);
    std::weak_ptr<ExUITextView> phone = _textUserName;
    // onChanged fires for every registered field. The analytics event goes out only when the
    // changed field is the phone field and its length reaches exactly 11, so it fires each time a
    // full number is typed.
    _form->onChanged = [phone](TextField& field) {
        auto p = phone.lock();
        if (p && &field == p->myTextField().get() && ns::length(field.text()) == 11)
            Analytics::event("loginEvent1");
    };

    // Placed at y 61 inside the password row, in 12-point type at half alpha.
    auto find = textButton(Rect(W - 93, 46 + 15, 50, 18), "找回密码", Font::systemFont(12), 0.5);
    find->addTarget(ControlEvent::TouchUpInside, action(&LoginViewController::toFindPassword));
    panel->addSubview(find);

    // The login button sits 30 below the 92-high panel.
    const double loginY = T + 92 + 30;
    auto login = account::makeFormButton(Rect(15, loginY, W - 30, 40), "登录", Color::white(1, 0.1));
    login->addTarget(ControlEvent::TouchUpInside, action(&LoginViewController::onButtonLogin));
    view()->addSubview(login);

    // Social row: M is the side margin, 40 on screens up to 320 wide and 75 otherwise. S splits
    // the width left after the margins and three 45-wide icons into two gaps. For W 375, S is
    // (375-150-135)/2 = 45, which puts the icons at x 75, 165 and 255.
    const double rowY = loginY + 40 + (small ? 30 : 50);
    const double M = W <= 320 ? 40 : 75;
    const double S = (W - 2 * M - 135) / 2;
    auto weibo = pictureButton(Rect(M, rowY, 45, 45), "btn_weibo.png");
    weibo->addTarget(ControlEvent::TouchUpInside, action(&LoginViewController::authorizeWeiboLogin));
    view()->addSubview(weibo);
    _btnWeixin = pictureButton(Rect(M + 45 + S, rowY, 45, 45), "btn_weixin.png");
    _btnWeixin->addTarget(ControlEvent::TouchUpInside, action(&LoginViewController::authorizeWeixinLogin));
    // The WeChat icon keeps its slot but is hidden while WeChat is not installed; backgroundLogin
    // applies the same check again.
    _btnWeixin->setHidden(!WeChatApi::isWXAppInstalled());
    view()->addSubview(_btnWeixin);
    auto qq = pictureButton(Rect(M + 90 + 2 * S, rowY, 45, 45), "btn_qq.png");
    qq->addTarget(ControlEvent::TouchUpInside, action(&LoginViewController::authorizeQQLogin));
    view()->addSubview(qq);

    // The register link mirrors T from the bottom at H - T - 100, and the recommend button sits 50
    // below it.
    const double registerY = H - T - 100;
    auto reg = textButton(Rect((W - 100) / 2, registerY, 100, 14), "注册", Font::boldSystemFont(14), 1);
    // Register opens plain registration (type 0) with no union id.
    reg->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->toRegister(0, "");
    });
    view()->addSubview(reg);

    auto recommend = account::makeFormButton(Rect(15, registerY + 50, W - 30, 40), "搜索常去影院逛逛",
                                             Color::white(1, 0.1));
    recommend->addTarget(ControlEvent::TouchUpInside, action(&LoginViewController::toRecommend));
    view()->addSubview(recommend);

    // With the flag false, _btnBack stays null and backButton() returns null.
    if (isBtnBackHidden) {
        _btnBack = Button::create(Rect(10, H - 63, 53, 53));
        _btnBack->setImage(Image::named("btn_toback.png"));
        _btnBack->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
        _btnBack->addTarget(ControlEvent::TouchUpInside, action(&LoginViewController::onButtonBack));
        view()->addSubview(_btnBack);
    }
}

void LoginViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Analytics::beginLogPageView("进入登录页");
    // The navigation controller's swipe-back gesture is switched off when this screen appears.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent, true);
}

void LoginViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    Analytics::endLogPageView("退出登录页");
}

// Any touch that reaches the view outside the fields closes the keyboard.
void LoginViewController::touchesEnded(const TouchSet&, const Event&) { HideKeyboard(); }

void LoginViewController::onButtonLogin()
{
    Analytics::event("loginEvent5");
    const std::string mobile = _textUserName->myTextField()->text();
    const std::string password = _textUserPwd->myTextField()->text();
    // Number first, then a password length of 6 to 12. The first failure returns before the
    // keyboard closes or the loading overlay appears.
    if (ns::length(mobile) != 11 || !Tool::validateTel(mobile)) {
        Tool::showWarningTip("请输入正确的手机号", 1);
        return;
    }
    const auto pwdLength = ns::length(password);
    if (pwdLength < 6 || pwdLength > 12) {
        Tool::showWarningTip("请输入6-12位密码", 1);
        return;
    }
    HideKeyboard();
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "登录中...", false, false);

    auto self = this->self<LoginViewController>();
    // This chain does not set checkNetwork. Each failure path hides the loading overlay before its
    // tip.
    account::PhoneLogin chain;
    chain.mobile = mobile;
    chain.password = password;
    chain.keyFailed = [self](const Error& error) {
        HudOverlayView::hideAlertFromView(self->view(), false);
        Tool::showWarningTip(error.message(), 2);
    };
    chain.signedIn = [self, mobile](const Json& reply, const RequestResult& head) {
        // A phone sign-in also saves the member flag as "YES"; the platform sign-in path does not.
        Config::saveMemberFlag("YES");
        account::storeSignIn(mobile, head.credential.value_or(""), account::signInUserId(reply));
        Tool::showSuccessTip(head.respMsg.value_or(""), 1, self->view());
        // Pops 0.8 s later, to the root when isRoot is set and otherwise this screen only.
        account::popLater(self, 0.8, self->isRoot);
        account::postSignIn({ "notifition_reloadRecommendView", "notifition_hideRightbutton", "notifition_loginSuccess",
                              "notifition_updateRecommendButtonImage" },
                            self);
    };
    chain.refused = [self](const std::string& message) {
        HudOverlayView::hideAlertFromView(self->view(), false);
        Tool::showWarningTip(message, 1);
    };
    chain.failed = [self](const Error& error) {
        HudOverlayView::hideAlertFromView(self->view(), false);
        Tool::showWarningTip(error.message(), 1);
    };
    chain.start();
}

void LoginViewController::authorizeWeixinLogin()
{
    Analytics::event("loginViewEventweixin");
    // The platform's answer comes back through this controller's ShareDelegate methods;
    // thirdLoginFailed and touchUpCloseShare do nothing.
    ShareView::getShareInstance()->setShareDelegate(self<LoginViewController>());
    ShareView::weixinLogin();
}

void LoginViewController::authorizeWeiboLogin()
{
    Analytics::event("loginViewEventWeibo");
    ShareView::getShareInstance()->setShareDelegate(self<LoginViewController>());
    ShareView::weiboThirdLogin();
}

void LoginViewController::authorizeQQLogin()
{
    Analytics::event("loginViewEventqq");
    ShareView::getShareInstance()->setShareDelegate(self<LoginViewController>());
    ShareView::QQLogin();
}

void LoginViewController::thirdLoginSucceed(const std::string& accessToken, const std::string& unionId,
                                            std::int64_t loginType, std::int64_t authorizeStatus)
{
    // Both callbacks hide this overlay before anything else.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "授权登录中", false, false);
    auto self = this->self<LoginViewController>();
    ServicesUser::checkThirdLoginData(
        accessToken, unionId, static_cast<long>(loginType), static_cast<long>(authorizeStatus),
        [self, unionId](std::shared_ptr<ThirdLoginDataModel> reply) {
            HudOverlayView::hideAlertFromView(self->view(), false);
            // A missing reply or credential counts as empty, and an empty credential sends the
            // user to binding.
            const std::string credential = reply && reply->credential ? *reply->credential : std::string();
            if (credential.empty()) {
                // The platform account has no mobile number yet: bind one.
                self->toRegister(1, unionId);
                return;
            }
            // No mobile number is stored for a platform sign-in, and the reply's user id goes
            // through userIdNumber.
            account::storeSignIn(std::nullopt, credential, userIdNumber(reply->userId));
            Tool::showSuccessTip(reply->respMsg.value_or(""), 1, self->view());
            account::popLater(self, 0.8, self->isRoot);
            account::postSignIn({ "notifition_reloadRecommendView", "notifition_hideRightbutton",
                                  "notifition_loginSuccess" },
                                self);
        },
        [self](const Error& error) {
            HudOverlayView::hideAlertFromView(self->view(), false);
            Tool::showWarningTip(error.message(), 2);
        });
}

void LoginViewController::toRegister(std::int32_t regType, const std::string& unionId)
{
    Analytics::event("loginEvent6");
    auto nav = navigationController();
    if (!nav)
        return;
    // For plain registration, a register screen already in the stack is reused by popping back to
    // it. Binding (type 1) always pushes a new one so that it receives the union id.
    if (regType != 1)
        for (const auto& vc : nav->viewControllers())
            if (std::dynamic_pointer_cast<RegisterViewController>(vc)) {
                nav->popToViewController(vc, true);
                return;
            }
    auto reg = RegisterViewController::create();
    reg->regType = regType;
    reg->myUnionId = unionId;
    reg->isRoot = isRoot;
    nav->pushViewController(reg, true);
}

void LoginViewController::toFindPassword()
{
    Analytics::event("loginEvent4");
    auto nav = navigationController();
    if (!nav)
        return;
    auto find = FindPasswordViewController::create();
    // The typed phone text is passed even when empty. The reset screen then shows it, with its
    // delete button hidden for an empty text.
    find->set_userName(_textUserName->myTextField()->text());
    find->setIsRoot(isRoot);
    nav->pushViewController(find, true);
}

void LoginViewController::toRecommend()
{
    Analytics::event("loginEvent7");
    auto mine = MineCinemaViewController::create();
    // Pushed without animation, and isRoot is not handed on.
    mine->setPushType(20);
    if (auto nav = navigationController())
        nav->pushViewController(mine, false);
}

void LoginViewController::onButtonBack()
{
    Analytics::event("loginEvent8");
    if (isShowStatuBar)
        Application::shared().setStatusBarHidden(false);
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// Runs from the background-to-login notification; _btnWeixin exists once loginViewSender has run
// in viewDidLoad.
void LoginViewController::backgroundLogin() { _btnWeixin->setHidden(!WeChatApi::isWXAppInstalled()); }
