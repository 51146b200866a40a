/*
 * Shows a user's home page, either the signed-in user's own page or another user's, and reloads it
 * on every appearance. getUserInfo posts to "/user/info/get" for the own page or "/user/card" for
 * another user. A mapped profile lets userInfoSender rebuild three parts: the header picture, a
 * header view (avatar, nickname with gender icon, signature, and a follow button for other users),
 * and the article table that carries that header. The bottom back and home buttons are re-added on
 * top after every rebuild. scrollTable, with this controller as the table's delegate, stretches or
 * shifts the picture and fades the buttons. Tool::countPlusPlus gets "+" on load, "-" once the
 * page leaves the stack and "0" on going home; a view count of 5 or more shows the home button.
 */
#include "UserHomeViewController.h"

#include "ExView/HudOverlayView.h"
#include "account/AccountSignIn.h"
#include "cinema/HomeLinks.h"
#include "content/FriendListViewController.h"
#include "core/Config.h"
#include "core/ImageOperation.h"
#include "core/Tool.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesSystem.h"

// A user id of 0, meaning none was given, counts as the signed-in user's own page.
bool UserHomeViewController::isOwnPage() const { return _userId == 0 || _userId == Config::getUserId(); }

// Keeps a 750:410 ratio to the screen width; for example, a width of 375 gives 205.
double UserHomeViewController::imgProfileHeight() const { return Device::current().screenWidth() * 410 / 750; }

void UserHomeViewController::viewDidLoad()
{
    // Balanced by the "-" in viewDidDisappear once the page has left the navigation stack.
    Tool::countPlusPlus("+");
    view()->setBackgroundColor(Color::white());
    // The way back exists before the first load answers: a failed load never strands the user.
    addBottomButtons();
}

void UserHomeViewController::viewWillAppear(bool)
{
    // Every appearance reloads the profile, so coming back from another screen rebuilds the header
    // and the table.
    getUserInfo();
    Analytics::beginLogPageView("进入个人主页");
}

void UserHomeViewController::viewWillDisappear(bool) { Analytics::endLogPageView("退出个人主页"); }

void UserHomeViewController::viewDidDisappear(bool)
{
    if (Tool::hasLeftNavigationStack(*this))
        Tool::countPlusPlus("-");
}

// Any earlier pair of buttons is removed and a new pair is added last, so the buttons sit above
// whatever was inserted before. Back is at x 10 and home at x 73, both 53 points square and 63
// above the bottom.
void UserHomeViewController::addBottomButtons()
{
    const double H = Device::current().screenHeight();
    std::weak_ptr<UserHomeViewController> weak = self<UserHomeViewController>();
    if (_btnBack)
        _btnBack->removeFromSuperview();
    if (_btnGoHome)
        _btnGoHome->removeFromSuperview();
    _btnBack = Button::create(Rect(10, H - 63, 53, 53));
    _btnBack->setImage(Image::named("btn_toback.png"));
    _btnBack->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _btnBack->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->toBack();
    });
    view()->addSubview(_btnBack);
    _btnGoHome = Button::create(Rect(73, H - 63, 53, 53));
    _btnGoHome->setBackgroundImage(Image::named("btn_home.png"));
    _btnGoHome->setBackgroundImage(Image::named("btn_home_selected.png"), ControlState::Highlighted);
    // The home button is visible only when the view count is 5 or more.
    _btnGoHome->setAlpha(Tool::getViewCount() >= 5 ? 1 : 0);
    _btnGoHome->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonHome();
    });
    view()->addSubview(_btnGoHome);
}

void UserHomeViewController::getUserInfo()
{
    const bool own = isOwnPage();
    // The device width is always sent; a user id is added only for another user's card.
    Json body = { { "width", Tool::getLoadImageDeviceWidth() } };
    if (!own)
        body["user_id"] = _userId;
    auto self = this->self<UserHomeViewController>();
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl(own ? "/user/info/get" : "/user/card"), body,
        [self, own](const std::shared_ptr<HttpTask>&, const Json& reply) {
            // Hides any overlay, including the loading box a previous rebuild put up.
            HudOverlayView::hideAlertFromView(self->view(), false);
            auto head = zqclient::contentHead(reply);
            std::shared_ptr<UserModel> user;
            // A profile is kept only when the status is 200 and the "b" body maps. Anything else
            // shows the message and goes back after one second; the strong capture keeps the page
            // alive until then.
            if (head.status == 200)
                if (const Json* b = json::find(reply, "b"))
                    user = UserModel::map(*b);
            if (!user) {
                HudOverlayView::showDefaultErrorAlertOnView(self->view(), head.message, false, true);
                RunLoop::main().after(1.0, [self] { self->toBack(); });
                return;
            }
            self->_userModel = std::move(user);
            self->userInfoSender(!own);
        },
        [](const std::shared_ptr<HttpTask>&, const Error&) { Tool::showWarningTip(account::kNoNetwork, 2); });
}

void UserHomeViewController::userInfoSender(bool otherUser)
{
    if (!_userModel)
        return;
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    const double headerH = imgProfileHeight();
    std::weak_ptr<UserHomeViewController> weak = self<UserHomeViewController>();

    // The old picture and table are removed first, and the table's observers are unregistered, so
    // repeated loads neither stack views nor leave observers behind.
    if (_imgProfile)
        _imgProfile->removeFromSuperview();
    if (_articleTable) {
        _articleTable->removeObserverFromNotificationCenter();
        _articleTable->removeFromSuperview();
    }

    _imgProfile = ImageView::create(Rect(0, 0, W, headerH));
    _imgProfile->setBackgroundColor(Color::black());
    _imgProfile->setContentMode(ContentMode::ScaleAspectFill);
    _imgProfile->setClipsToBounds(true);
    // The picture is inserted at the bottom of the view, and the table later goes directly above
    // it.
    view()->insertSubview(_imgProfile, 0);
    std::weak_ptr<ImageView> picture = _imgProfile;
    // The picture comes from the system config entry with this key; entries without a value are
    // skipped, and a page that has since dropped the picture ignores the reply.
    ServicesSystem::getSystemConfig(
        std::string(), std::string(),
        [picture](std::vector<std::shared_ptr<SystemConfigModel>> entries) {
            for (const auto& e : entries)
                if (e && e->key == "backgroundConfigOfUserIndexHeader" && e->value)
                    if (auto p = picture.lock())
                        p->setImageWithURL(*e->value);
        },
        [](const Error& error) { Log::line("getSystemConfig Error: " + error.message()); });

    _header = View::create(Rect(0, 0, W, headerH));
    _header->setBackgroundColor(Color::clear());
    // The header content starts at 26 for another user and at 50 for the own page, minus 10 on
    // screens up to 320 wide; for example, the own page on a 320-wide screen starts at 40.
    const double t = (otherUser ? 26 : 50) - (W <= 320 ? 10 : 0);

    auto friends = Button::create(Rect(W - 48, t, 33, 33));
    friends->setImage(Image::named("FriendList.png"));
    friends->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->toFriendList();
    });
    _header->addSubview(friends);

    _userHeadImg = Button::create(Rect((W - 55) / 2, t, 55, 55));
    // A radius of half the 55-point side makes the avatar round.
    _userHeadImg->setCornerRadius(27.5);
    _userHeadImg->setClipsToBounds(true);
    _userHeadImg->setBorderWidth(1);
    _userHeadImg->setBorderColor(Color::white(1, 0.8));
    _userHeadImg->setImageWithURL(_userModel->portrait_url.value_or(""), ControlState::Normal,
                                  Image::named("UndefinedHeadImg.png"));
    _header->addSubview(_userHeadImg);

    _userNickName = Label::create(Rect(0, t + 64, 0, 18));
    _userNickName->setFont(Font::systemFont(17));
    _userNickName->setTextColor(Color::white());
    _userNickName->setText(_userModel->nickname.value_or(""));
    _userNickName->sizeToFit();
    const double textW = _userNickName->frame().width();
    // The nickname is centered together with the 10-point gap and the 13-point gender icon (23 in
    // all). For example, with W 375 and a 100-wide name, x is (375 − 123) / 2 = 126 and the icon
    // sits at 236.
    _userNickName->setFrame(Rect((W - (textW + 23)) / 2, t + 64, textW, 18));
    _header->addSubview(_userNickName);
    _genderImg = ImageView::create(Rect(_userNickName->frame().maxX() + 10, t + 67, 13, 13));
    // Gender values other than these two leave the icon empty.
    const std::string gender = _userModel->gender.value_or("");
    if (gender == "男")
        _genderImg->setImage(Image::named("gender_0.png"));
    else if (gender == "女")
        _genderImg->setImage(Image::named("gender_1.png"));
    _header->addSubview(_genderImg);

    _userSignature = Label::create(Rect(15, t + 89, W - 30, 18));
    _userSignature->setFont(Font::boldSystemFont(14));
    _userSignature->setTextColor(Color::white());
    _userSignature->setTextAlignment(TextAlignment::Center);
    _userSignature->setText(_userModel->signature.value_or(""));
    _header->addSubview(_userSignature);

    // Cleared first, so a rebuild of the own page shows no follow button and
    // changeAttentionBtnState returns early.
    _attentionBtn.reset();
    _attentionImg.reset();
    if (otherUser) {
        // The follow button is 34 high, sits 44 above the header's bottom, and has a 10% white
        // background that turns green when highlighted.
        _attentionBtn = Button::create(Rect(15, headerH - 44, W - 30, 34));
        _attentionBtn->setCornerRadius(3);
        _attentionBtn->setClipsToBounds(true);
        _attentionBtn->setBackgroundImage(ImageOperation::imageWithColor(Color::white(1, 0.1), Size(1, 1)));
        _attentionBtn->setBackgroundImage(ImageOperation::imageWithColor(Color::rgb(147, 241, 41), Size(1, 1)),
                                          ControlState::Highlighted);
        _attentionBtn->setTitleColor(Color::white());
        _attentionBtn->setFont(Font::systemFont(15));
        // The icon is centered in the W − 30 wide button, 90 points being taken off before
        // halving; the leading spaces in the titles leave room for it.
        _attentionImg = ImageView::create(Rect((W - 30 - 90) / 2, 7, 18, 18));
        _attentionBtn->addSubview(_attentionImg);
        _attentionBtn->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto s = weak.lock())
                s->userFollow();
        });
        changeAttentionBtnState();
        _header->addSubview(_attentionBtn);
    }

    // The header is the table's header, so it scrolls with the articles; this controller as the
    // delegate receives the scroll calls handled in scrollTable.
    _articleTable = ArticleListTableView::create(Rect(0, 0, W, H), _userId);
    _articleTable->setNavigationController(navigationController());
    _articleTable->setTableHeaderView(_header);
    _articleTable->setTableBackgroundAlpha();
    _articleTable->setDelegate(std::static_pointer_cast<ArticleListTableViewDelegate>(self<UserHomeViewController>()));
    view()->insertSubviewAbove(_articleTable, _imgProfile);

    // Re-added after the table was inserted, so the buttons stay above it.
    addBottomButtons();
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
}

void UserHomeViewController::changeAttentionBtnState()
{
    if (!_attentionBtn || !_userModel)
        return;
    // Counts as following only when is_follow is present and true.
    const bool following = _userModel->is_follow && _userModel->is_follow->boolValue();
    _attentionBtn->setTitle(following ? "      取消关注" : "      关注好友");
    _attentionImg->setImage(Image::named(following ? "CancelAttentionFriend.png" : "AttentionFriend.png"));
}

void UserHomeViewController::userFollow()
{
    Analytics::event("personalCenterEvent10");
    // A signed-out user is sent to the login screen with its back button hidden, and no request is
    // made.
    if (!Config::isSignedIn()) {
        HomeLinks::LoginFlags flags;
        flags.isBtnBackHidden = true;
        HomeLinks::pushLogin(navigationController(), flags, true);
        return;
    }
    if (!_userModel)
        return;
    const bool wasFollowing = _userModel->is_follow && _userModel->is_follow->boolValue();
    // Uses the model's id when present, else the page's id. The requested state is the opposite of
    // the current one, sent as the string "true" or "false".
    Json body = { { "user_id", _userModel->id ? Json(_userModel->id->longLongValue()) : Json(_userId) },
                  { "is_follow", wasFollowing ? "false" : "true" } };
    std::weak_ptr<UserHomeViewController> weak = self<UserHomeViewController>();
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/user/follow"), body,
        [weak, wasFollowing](const std::shared_ptr<HttpTask>&, const Json& reply) {
            // A reply arriving after the page is gone, a non-200 status or a missing model does
            // nothing; a failed request is ignored too.
            auto s = weak.lock();
            if (!s || zqclient::contentHead(reply).status != 200 || !s->_userModel)
                return;
            // The new state comes from the reply's is_follow when it is a boolean or a number
            // (non-zero means following); otherwise the toggle is assumed. For example, a reply
            // with 0 gives false.
            bool now = !wasFollowing;
            if (const Json* b = json::find(reply, "b"))
                if (const Json* f = json::find(*b, "is_follow"))
                    now = f->is_boolean() ? f->get<bool>() : f->is_number() ? f->get<double>() != 0 : now;
            // Stored as the number 1 or 0, which changeAttentionBtnState reads back through
            // boolValue.
            s->_userModel->is_follow = Number(now ? 1 : 0);
            s->changeAttentionBtnState();
            Tool::showWarningTip(wasFollowing ? "取消关注好友成功" : "关注好友成功", 0.8);
        },
        [](const std::shared_ptr<HttpTask>&, const Error&) {});
}

void UserHomeViewController::toFriendList()
{
    Analytics::event("personalCenterEvent9");
    auto list = FriendListViewController::create();
    list->setUserName(_userNickName ? _userNickName->text() : std::string());
    // The own page passes 0, the same id that isOwnPage treats as one's own.
    list->setUserId(isOwnPage() ? 0 : _userId);
    if (auto nav = navigationController())
        nav->pushViewController(list, true);
}

void UserHomeViewController::toBack()
{
    // The count is taken back when the page leaves the stack.
    if (_articleTable)
        _articleTable->removeObserverFromNotificationCenter();
    Analytics::event("personalCenterEvent18");
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void UserHomeViewController::onButtonHome()
{
    Tool::countPlusPlus("0");
    NotificationCenter::defaultCenter().post("notifition_closeUserCenter", self<UserHomeViewController>(), nullptr,
                                             this);
    if (auto nav = navigationController())
        nav->popToRootViewController(true);
}

void UserHomeViewController::scrollTable(bool up, double contentOffsetY)
{
    updateImg(contentOffsetY);
    auto back = _btnBack;
    auto home = _btnGoHome;
    // Scrolling up fades the back button in (and the home button only at a view count of 5 or
    // more) when back is hidden. Scrolling down fades both out when back is shown, so the back
    // button's alpha serves as the current state.
    if (up) {
        if (back->alpha() == 0) {
            const bool showHome = Tool::getViewCount() >= 5;
            View::animate(0.3, [back, home, showHome] {
                back->setAlpha(1);
                if (showHome)
                    home->setAlpha(1);
            });
        }
    } else if (back->alpha() == 1) {
        View::animate(0.3, [back, home] {
            back->setAlpha(0);
            home->setAlpha(0);
        });
    }
}

void UserHomeViewController::updateImg(double y)
{
    if (!_imgProfile)
        return;
    const double W = Device::current().screenWidth();
    const double base = imgProfileHeight();
    // Pulling down past the top makes the picture taller by the pull and wider in proportion,
    // centered, with its top pinned. For example, with W 375, base 205 and y −41, the frame is x
    // −37.5, width 450, height 246.
    if (y < 0) {
        const double h = base - y;
        const double w = h * W / base;
        _imgProfile->setFrame(Rect(-(w - W) / 2, 0, w, h));
    } else {
        // Scrolling up moves the picture up by the same amount, keeping its size.
        _imgProfile->setFrame(Rect(0, -y, W, base));
    }
}
