/*
 * Builds the settings screen: five rows, a logout button and a back button, each tap routed by the
 * button's tag or its own handler. Going back first asks the delegate to reload the profile, then
 * pops. Logout signs out on the server, pops to the root, closes the personal centre, deletes the
 * stored user and asks for the login screen, in that order.
 */
#include "UserSettingsViewController.h"

#include "account/AboutViewController.h"
#include "account/AccountForm.h"
#include "account/ChangeMobileViewController.h"
#include "account/ChangePwdViewController.h"
#include "account/FeedBackViewController.h"
#include "account/RegInfoViewController.h"
#include "core/Config.h"
#include "core/ImageOperation.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesUser.h"

const std::vector<std::string>& UserSettingsViewController::menu()
{
    // Each row's tag is its index 0–4, and menuBtnTocuh switches on that index, so reordering this
    // list changes where the rows lead.
    static const std::vector<std::string> titles = { "修改信息", "修改密码", "更换手机号", "意见反馈", "关于" };
    return titles;
}

void UserSettingsViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::rgb(26, 29, 36));
    initCtrl();
}

void UserSettingsViewController::initCtrl()
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    std::weak_ptr<UserSettingsViewController> weak = self<UserSettingsViewController>();

    // 250 points is exactly five 50-point rows.
    auto scroll = ScrollView::create(Rect(0, 40, W, 250));
    scroll->setDelaysContentTouches(false);
    for (std::size_t i = 0; i < menu().size(); ++i) {
        auto button = Button::create(Rect(0, static_cast<double>(i) * 50, W, 50));
        button->setBackgroundImage(ImageOperation::imageWithColor(Color::white(0, 0.2), Size(34, 34)),
                                   ControlState::Highlighted);
        auto label = Label::create(Rect(17, 16, W - 17, 17));
        label->setText(menu()[i]);
        label->setTextColor(Color::white());
        label->setFont(Font::systemFont(W > 320 ? 17 : 14));
        button->addSubview(label);
        auto more = ImageView::create(Rect(W - 35, 10, 20, 20));
        more->setImage(Image::named("btn_more.png"));
        button->addSubview(more);
        button->setTag(static_cast<long>(i));
        button->addTarget(ControlEvent::TouchUpInside, [weak](Control& c) {
            if (auto s = weak.lock())
                s->menuBtnTocuh(static_cast<Button&>(c));
        });
        scroll->addSubview(button);
    }
    view()->addSubview(scroll);

    // Fixed at y 328, below the 40+250 = 290 where the list ends.
    auto logout = RippleButton::create(Rect(17, 328, W - 34, 40));
    logout->setBackgroundColor(Color::rgb(220, 83, 83));
    logout->setTitle("退出登录");
    logout->setTitleColor(Color::white());
    logout->setFont(Font::boldSystemFont(14));
    logout->setCornerRadius(3);
    logout->setRippleColor(Color::rgb(248, 159, 159));
    logout->setRippleDiameter(0); // grows from the touch until it covers the button
    logout->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->userLogout();
    });
    view()->addSubview(logout);
    _btnLogout = logout;

    _btnBack = Button::create(Rect(10, H - 63, 53, 53));
    _btnBack->setImage(Image::named("btn_toback.png"));
    _btnBack->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _btnBack->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->toBack();
    });
    view()->addSubview(_btnBack);
}

void UserSettingsViewController::menuBtnTocuh(Button& sender)
{
    switch (sender.tag()) {
    case 0: return toRegInfo();
    case 1: return toChangePwd();
    case 2: return toChangeMobile();
    case 3: return toFeedBack();
    // Index 4 and any other tag open the about screen.
    default: return toAbout();
    }
}

void UserSettingsViewController::push(const std::shared_ptr<ViewController>& screen)
{
    if (auto nav = navigationController())
        nav->pushViewController(screen, true);
}

void UserSettingsViewController::toRegInfo()
{
    // No delegate is set here; the personal centre's profile is reloaded when this screen's back
    // button is pressed.
    auto edit = RegInfoViewController::create();
    edit->regInfoType = 1;
    push(edit);
}

void UserSettingsViewController::toChangePwd() { push(ChangePwdViewController::create()); }
void UserSettingsViewController::toChangeMobile() { push(ChangeMobileViewController::create()); }
void UserSettingsViewController::toFeedBack() { push(FeedBackViewController::create()); }
void UserSettingsViewController::toAbout() { push(AboutViewController::create()); }

void UserSettingsViewController::toBack()
{
    // The reload is requested before the pop, while the delegate can still be reached.
    if (auto d = _delegate.lock())
        d->getUserInfo();
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void UserSettingsViewController::userLogout()
{
    // The strong reference keeps this controller alive through the pop to the root below, so it
    // can still be the sender of the last notification.
    auto me = self<UserSettingsViewController>();
    // The request is sent while the stored user still exists; its outcome is only logged, and
    // local sign-out goes ahead without it.
    ServicesUser::loginLogout(
        Config::getDeviceToken(), Config::getGeTuiId(), [](std::shared_ptr<RequestResult>) { Log::line("loginLogout Success"); },
        [](const Error& error) { Log::line("loginLogout Error: " + error.message()); });
    // Unanimated so that the stack is already at the root when the login screen is requested.
    if (auto nav = navigationController())
        nav->popToRootViewController(false);
    closeUserCenterView();
    // The stored user is deleted only after the server request was sent and the personal centre
    // was closed.
    Config::delUser();
    NotificationCenter::defaultCenter().post("notifition_poploginview", me, nullptr, this);
}

void UserSettingsViewController::closeUserCenterView()
{
    // The same notification the panel's close button posts, so the home removes the panel.
    NotificationCenter::defaultCenter().post("notifition_closeUserCenter", self<UserSettingsViewController>(), nullptr,
                                             this);
}
