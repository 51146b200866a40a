/*
 * Builds the signed-in user's personal-centre panel and routes its taps. create lays out the
 * header, avatar and menu, then asks the server for the profile; the answer fills the header
 * through userInfoDataSender, and the same fetch runs again whenever settings or profile editing
 * call getUserInfo on the panel. Each menu button carries its entry's tag, and menuBtnTocuh turns
 * the tag into a screen pushed on the weakly held navigation. Analytics page timing starts in
 * create and ends in closeView.
 */
#include "UserProfileView.h"

#include "account/AccountForm.h"
#include "account/UserHomeViewController.h"
#include "cardpack/UserCardViewController.h"
#include "content/FeedScreens.h"
#include "cinema/MineCinemaViewController.h"
#include "core/ImageOperation.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesUser.h"

// Tags are not positions: menuBtnTocuh switches on them, so the card package's tag 5 reaches its
// default branch.
const std::vector<std::vector<UserProfileView::Entry>>& UserProfileView::menu()
{
    static const std::vector<std::vector<Entry>> groups = {
        { { "CardPackage.png", "卡包", 5 } },
        { { "FocusFilm.png", "影片动态", 0 }, { "FriendDynamics.png", "好友动态", 2 } },
        { { "SwitchCinema.png", "切换影院", 3 }, { "Settings.png", "设置", 4 } },
    };
    return groups;
}

std::shared_ptr<UserProfileView> UserProfileView::create(const Rect& frame,
                                                         std::shared_ptr<NavigationController> navigation)
{
    // Opens the page-view timing that closeView ends.
    Analytics::beginLogPageView("进入个人中心页");
    auto panel = std::make_shared<UserProfileView>(frame, std::move(navigation));
    // Setup runs here rather than in the constructor because the controls take weak references to
    // the panel through self, after make_shared has created it.
    panel->initUserCenterCtrl();
    panel->getUserInfo();
    const double H = Device::current().screenHeight();
    // Bottom-left, 10 points in and 10 above the screen's edge; the menu area stops 53 points
    // above the bottom so this button stays clear of it.
    auto close = Button::create(Rect(10, H - 63, 53, 53));
    close->setImage(Image::named("btn_close.png"));
    close->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    // The panel owns the button through its subviews, so the handler holds only a weak reference;
    // a strong one would keep the panel alive through its own button.
    std::weak_ptr<UserProfileView> weak = panel;
    close->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto p = weak.lock())
            p->closeView();
    });
    panel->addSubview(close);
    return panel;
}

UserProfileView::UserProfileView(const Rect& frame, std::shared_ptr<NavigationController> navigation)
    : View(frame)
    , _navigation(navigation)
{
}

void UserProfileView::initUserCenterCtrl()
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    const bool small = account::isSmallScreen();
    const bool middle = account::screenModeIs(640, 1136);
    // T is the header's top and G the gap from there to the menu, by screen class: small 40/77,
    // 640×1136 50/82, otherwise 62/97.
    const double T = small ? 40 : middle ? 50 : 62;
    const double G = small ? 77 : middle ? 82 : 97;
    std::weak_ptr<UserProfileView> weak = self<UserProfileView>();

    // A transparent full-width button behind the nickname and signature; it turns translucent
    // while pressed and opens profile editing.
    auto header = Button::create(Rect(0, T - 10, W, 75));
    header->setBackgroundImage(ImageOperation::imageWithColor(Color::clear(), Size(34, 34)));
    header->setBackgroundImage(ImageOperation::imageWithColor(Color::white(0, 0.1), Size(34, 34)),
                               ControlState::Highlighted);
    header->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto p = weak.lock())
            p->toRegInfo();
    });
    addSubview(header);
    auto more = ImageView::create(Rect(W - 35, 28, 20, 20));
    more->setImage(Image::named("btn_more.png"));
    header->addSubview(more);
    _userNickName = Label::create(Rect(85, 16, 200, 17));
    _userNickName->setTextColor(Color::white());
    _userNickName->setFont(Font::systemFont(17));
    _userNickName->setText("昵称");
    _userNickName->sizeToFit();
    header->addSubview(_userNickName);
    // The nickname starts at x 85 and is shrunk to its text, so its width plus 97 leaves a
    // 12-point gap before the gender icon.
    _genderImg = ImageView::create(Rect(_userNickName->frame().width() + 97, 20, 13, 13));
    header->addSubview(_genderImg);
    _userSignature = Label::create(Rect(85, 41, W - 95, 18));
    _userSignature->setTextColor(Color::white());
    _userSignature->setFont(Font::systemFont(14));
    _userSignature->setText("......");
    header->addSubview(_userSignature);

    // Added after the header, so it lies over the header's left part and takes taps there; a
    // corner radius of 27.5, half of 55, makes it a circle.
    _userHeadImg = Button::create(Rect(15, T, 55, 55));
    _userHeadImg->setCornerRadius(27.5);
    _userHeadImg->setClipsToBounds(true);
    _userHeadImg->setBorderWidth(1);
    _userHeadImg->setBorderColor(Color::white(1, 0.8));
    _userHeadImg->setImage(Image::named("UndefinedHeadImg.png"));
    _userHeadImg->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto p = weak.lock())
            p->toUserHome();
    });
    addSubview(_userHeadImg);

    // Example: on a large screen T+G is 159, so the menu starts at 159 and is H−212 tall, which
    // leaves the bottom 53 points to the close button.
    _menuView = ScrollView::create(Rect(0, T + G, W, H - (T + G + 53)));
    _menuView->setBackgroundColor(Color::clear());
    _menuView->setDelaysContentTouches(false);
    addSubview(_menuView);
    menuBtnDataSender(_menuView);
}

void UserProfileView::menuBtnDataSender(const std::shared_ptr<ScrollView>& scroll)
{
    const double W = Device::current().screenWidth();
    std::weak_ptr<UserProfileView> weak = self<UserProfileView>();
    double y = 0;
    for (const auto& group : menu()) {
        const double n = static_cast<double>(group.size());
        // A box is n×50+10 tall, but y moves by n×60+10, so the groups are spaced out: one entry
        // leaves a 10-point gap, two leave 20. With the three groups y goes 0, 70, 200, 330 and
        // the content height becomes 360.
        auto box = View::create(Rect(0, y, W, n * 50 + 10));
        for (std::size_t j = 0; j < group.size(); ++j) {
            auto button = menuBtnObject(group[j].icon, group[j].title, static_cast<double>(j) * 50);
            button->setTag(group[j].tag);
            button->addTarget(ControlEvent::TouchUpInside, [weak](Control& c) {
                if (auto p = weak.lock())
                    p->menuBtnTocuh(static_cast<Button&>(c));
            });
            box->addSubview(button);
        }
        scroll->addSubview(box);
        y += n * 60 + 10;
    }
    scroll->setContentSize(Size(W, y + 30));
}

std::shared_ptr<Button> UserProfileView::menuBtnObject(const std::string& icon, const std::string& title, double top)
{
    const double W = Device::current().screenWidth();
    auto button = Button::create(Rect(0, top, W, 50));
    button->setBackgroundImage(ImageOperation::imageWithColor(Color::white(0, 0.2), Size(34, 34)),
                               ControlState::Highlighted);
    auto image = ImageView::create(Rect(22, 15, 18, 18));
    image->setImage(Image::named(icon));
    button->addSubview(image);
    auto label = Label::create(Rect(58, 16, W - 100, 17));
    label->setText(title);
    label->setTextColor(Color::white());
    // Screens 320 points wide or narrower get the 14-point font.
    label->setFont(Font::systemFont(W > 320 ? 17 : 14));
    button->addSubview(label);
    auto more = ImageView::create(Rect(W - 35, 10, 20, 20));
    more->setImage(Image::named("btn_more.png"));
    button->addSubview(more);
    return button;
}

void UserProfileView::getUserInfo()
{
    std::weak_ptr<UserProfileView> weak = self<UserProfileView>();
    // Fetches the profile again each time it is called, from create, from settings going back, and
    // as the profile-editing delegate.
    ServicesUser::getMyInfo(
        [weak](std::shared_ptr<UserModel> user) {
            auto p = weak.lock();
            // Nothing happens if the panel was released while the request was pending, or if the
            // server returned no user.
            if (!p || !user)
                return;
            p->_userModel = std::move(user);
            p->userInfoDataSender();
        },
        [](const Error&) { Tool::showWarningTip("加载个人信息失败", 1); });
}

void UserProfileView::userInfoDataSender()
{
    // The labels keep their placeholder text until a profile has arrived.
    if (!_userModel)
        return;
    // Missing fields become empty strings, and the avatar falls back to the placeholder picture.
    _userHeadImg->setImageWithURL(_userModel->portrait_url.value_or(""), ControlState::Normal,
                                  Image::named("UndefinedHeadImg.png"));
    _userNickName->setText(_userModel->nickname.value_or(""));
    _userNickName->sizeToFit();
    _userSignature->setText(_userModel->signature.value_or(""));
    const std::string gender = _userModel->gender.value_or("");
    // Only "男" (male) and "女" (female) set an icon; any other value leaves the previous icon in
    // place.
    if (gender == "男")
        _genderImg->setImage(Image::named("gender_0.png"));
    else if (gender == "女")
        _genderImg->setImage(Image::named("gender_1.png"));
    // Placed again because sizeToFit above changed the nickname's width.
    _genderImg->setFrame(Rect(_userNickName->frame().width() + 97, 20, 13, 13));
}

void UserProfileView::menuBtnTocuh(Button& sender)
{
    switch (sender.tag()) {
    case 0: return toMovieDynamics();
    case 1: return toActivityDynamics();
    case 2: return toFriendDynamics();
    case 3: return toEditMovieTheaters();
    case 4: return toUserSettings();
    case 6:
    case 7: return;
    default: return toUserCard();
    }
}

void UserProfileView::push(const std::shared_ptr<ViewController>& screen)
{
    // Does nothing once the home has released the navigation.
    if (auto nav = navigation())
        nav->pushViewController(screen, true);
}

void UserProfileView::toUserCard() { push(UserCardViewController::create()); }

void UserProfileView::toMovieDynamics()
{
    push(MovieDynamicsViewController::create());
    Analytics::event("personalCenterEvent3");
}

void UserProfileView::toActivityDynamics()
{
    push(ActivityDynamicsViewController::create());
}

void UserProfileView::toFriendDynamics()
{
    push(FriendDynamicsViewController::create());
    Analytics::event("personalCenterEvent4");
}

void UserProfileView::toEditMovieTheaters()
{
    auto mine = MineCinemaViewController::create();
    // pushType 1 is passed through unchanged.
    mine->setPushType(1);
    push(mine);
    Analytics::event("personalCenterEvent5");
}

void UserProfileView::toUserSettings()
{
    auto settings = UserSettingsViewController::create();
    // Makes the panel the settings' delegate, so settings going back reloads this header.
    settings->setDelegate(std::static_pointer_cast<UserSettingsViewControllerDelegate>(self<UserProfileView>()));
    push(settings);
    Analytics::event("personalCenterEvent6");
}

void UserProfileView::toRegInfo()
{
    auto edit = RegInfoViewController::create();
    edit->regInfoType = 1;
    // Makes the panel the delegate of profile editing, which can then ask for the profile again.
    edit->setDelegate(std::static_pointer_cast<RegInfoViewControllerDelegate>(self<UserProfileView>()));
    push(edit);
}

void UserProfileView::toUserHome()
{
    // The default userId 0 makes this the signed-in user's own page.
    push(UserHomeViewController::create());
    Analytics::event("personalCenterEvent1");
}

void UserProfileView::closeView()
{
    // Closing is only this notification; the panel takes nothing down itself and is left for the
    // home to remove.
    NotificationCenter::defaultCenter().post("notifition_closeUserCenter", self<UserProfileView>(), nullptr, this);
    Analytics::endLogPageView("退出个人中心页");
    Analytics::event("personalCenterEvent7");
}
