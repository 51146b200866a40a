/*
 * The cinema home screen. At load it lays out floating controls over a movie-theaters view,
 * registers for app-wide notifications, then requests the system config, the user's profile and
 * the default cinema. The answers decide `isCountDown`, which is handed to the theaters view, and
 * whether the login screen is pushed. Push and pull messages, the user center, the VIP card and
 * the recommendation overlay are opened from here. `viewIsIn` and `_viewIsIns` track the overlay's
 * state. Most async callbacks hold only a weak pointer to the controller, so they do nothing once
 * it is gone; `openUserVIP` and `loadGrowthData` hold a strong one.
 */
#include "MainViewController.h"

#include "ExView/PageStyle.h"
#include "account/UserProfileView.h"

#include "HomeLinks.h"
#include "activity/ActivityCenterViewController.h"
#include "content/ContentViewController.h"
#include "SearchResultViewController.h"
#include "ServicesNotification.h"
#include "ZqPullMessage.h"
#include "membership/UserVIPView.h"
#include "net/FirstAnswer.h"
#include "ExView/HudOverlayView.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/extras/GenieTransition.h"
#include "services/ServiceActivity.h"
#include "services/ServicesCinema.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"
#include "services/ServicesSystem.h"
#include "services/ServicesUser.h"
#include "services/synchroCinemaData.h"

#include <cctype>
#include <cstdlib>

namespace {
// Parses the stored cinema id as base-10 text and gives 0 when none is stored. `strtoll` also
// gives 0 for non-numeric text and stops at the first non-digit, so "12ab" gives 12.
long long cinemaIdNumber()
{
    auto id = Config::getCinemaId();
    return id ? std::strtoll(id->c_str(), nullptr, 10) : 0;
}

// A push's "nid": an integer from a JSON number or a text of digits; anything else is no id.
std::optional<long long> pushNoticeId(const Json& nid)
{
    // Integer JSON passes through as it is. A float counts only when it has no fraction: 42.0
    // gives 42, and 42.5 gives no id.
    if (nid.is_number_integer())
        return nid.get<long long>();
    if (nid.is_number_float()) {
        const double d = nid.get<double>();
        if (d == double(static_cast<long long>(d)))
            return static_cast<long long>(d);
        return std::nullopt;
    }
    if (nid.is_string()) {
        const auto& s = nid.get_ref<const std::string&>();
        // At most 18 digits always fits a long long, whose maximum has 19 digits, so `strtoll`
        // below cannot overflow. Empty text is rejected.
        if (s.empty() || s.size() > 18)
            return std::nullopt;
        // Any sign, space or other non-digit rejects the whole text, so "-5" and " 5" are no id.
        // Leading zeros are kept, and "007" gives 7.
        for (unsigned char c : s)
            if (!std::isdigit(c))
                return std::nullopt;
        return std::strtoll(s.c_str(), nullptr, 10);
    }
    return std::nullopt;
}

} // namespace

// Reads `Config` on every call; the sign-in state is never cached here.
bool MainViewController::signedIn() const { return Config::isSignedIn(); }

// --- Start-up ----------------------------------------------------------------------------

void MainViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The window comes from the app delegate when there is one; `window` stays unchanged
    // otherwise.
    if (auto delegate = Application::shared().delegate())
        window = delegate->window();
    if (window)
        window->makeKeyAndVisible();
    Config::saveMemberFlag(std::string("YES"));
    // The screen and its first requests come before the offline sync and the refresh timer.
    initMainViewCtrl();
    loginSuccessSynCinemaData();
    runRefreshHotMovieList();
}

void MainViewController::initMainViewCtrl()
{
    // Observers go in first, and `initCtrl` must run before the next calls:
    // `noDisplayRecommendView` uses `_btnRecommend` and `_recommendView`, and `getUserInfo` uses
    // `_imageViewUser`.
    addNotification();
    initCtrl();
    noDisplayRecommendView();
    getSystemConfig();
    getUserInfo();
    // The floating controls start faded out. `getDefaultCinema`'s error path, or a
    // "notifition_showRightbutton" post, fades them back in.
    hideAllButton();
    if (signedIn()) {
        // When signed in, `isCountDown` is settled by the default-cinema answer.
        getDefaultCinema();
    } else {
        auto notLogin = Config::getNotLoginCinemaId();
        // When signed out, the countdown view is used only if a non-empty not-logged-in cinema id
        // is stored.
        isCountDown = notLogin && !notLogin->empty();
        movieTheatersSender();
    }
}

template <typename F>
void MainViewController::observe(const char* name, F handler)
{
    // The observer closure holds a weak pointer, so a post that arrives after the controller is
    // gone is dropped instead of calling into a dead object.
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    NotificationCenter::defaultCenter().addObserver(self<MainViewController>(), name,
                                                    [weak, handler](const Notification& n) {
                                                        if (auto self = weak.lock())
                                                            handler(*self, n);
                                                    });
}

void MainViewController::addNotification()
{
    using M = MainViewController;
    using N = const Notification&;
    // Only this and the "notifition_nsNotification" handler use the notification itself; the
    // others ignore its payload.
    observe("notifition_pushContentview", [](M& m, N n) { m.pushContentView(n); });
    observe("notifition_closeUserCenter", [](M& m, N) { m.closeUserCenter(); });
    observe("notifition_openUserCenter", [](M& m, N) { m.openUserCenter(); });
    observe("notifition_closeUserVIP", [](M& m, N) { m.closeUserVIP(); });
    observe("notifition_getUserInfo", [](M& m, N) { m.getUserInfo(); });
    observe("notifition_updateRecommendButtonImage", [](M& m, N) { m.updateRecommendButtonImage(); });
    observe("notifition_hideRightbutton", [](M& m, N) { m.hideAllButton(); });
    observe("notifition_showRightbutton", [](M& m, N) { m.showAllButton(); });
    observe("notifition_showCountDownView", [](M& m, N) { m.showCountDownView(); });
    observe("notifition_showRecommendButton", [](M& m, N) { m.showRecommendButton(); });
    observe("notifition_hideRecommendButton", [](M& m, N) { m.hideRecommendButton(); });
    observe("notifition_loginSuccess", [](M& m, N) { m.loginSuccess(); });
    observe("notifition_closeUserProfleview", [](M& m, N) { m.closeSetView(); });
    observe("notifition_poploginview", [](M& m, N) { m.showLoginView(); });
    observe("notifition_showMainViewMessage", [](M& m, N) { m.sleepShowNotice(); });
    observe("notifition_nsNotification", [](M& m, N n) { m.getApnsNotify(n); });
    observe("notifition_pullmessage", [](M& m, N) { m.showWakeupAppMsg(); });
}

void MainViewController::getSystemConfig()
{
    // A loading HUD covers the view until either callback hides it.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, true);
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    ServicesSystem::getSystemConfig(
        Config::getDeviceToken(), Config::getGeTuiId(),
        [weak](std::vector<std::shared_ptr<SystemConfigModel>> entries) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            for (const auto& entry : entries) {
                // Entries without a key are skipped, and keys not matched below are ignored.
                if (!entry || !entry->key)
                    continue;
                const std::string& key = *entry->key;
                const auto& value = entry->value;
                if (key == "topic_publish_morning_at") {
                    // The morning and evening publish times are written only when they differ from
                    // the stored value; the hotline and base URL are written every time.
                    if (Config::getMorningRecommendUpdateOfTime() != value)
                        Config::setMorningRecommendUpdateOfTime(value);
                } else if (key == "topic_publish_evening_at") {
                    if (Config::getNightRecommendUpdateOfTime() != value)
                        Config::setNightRecommendUpdateOfTime(value);
                } else if (key == "zentiqPhoneNumber") {
                    Config::saveHotLineTel(value);
                } else if (key == "zentiqPhoneNumberDesc") {
                    Config::saveHotLineTelTime(value);
                } else if (key == "h5BaseHost") {
                    Config::saveBaseUrl(value);
                }
            }
            auto notLogin = Config::getNotLoginCinemaId();
            // After the config is applied, the login screen is pushed without animation when there
            // is neither a credential nor a non-empty not-logged-in cinema id.
            if (!Config::getUserCredential() && (!notLogin || notLogin->empty()))
                self->toLogin(false);
        },
        [weak](const Error& error) {
            if (auto self = weak.lock())
                HudOverlayView::hideAlertFromView(self->view(), true);
            // Logged even after the controller is gone, since this line does not depend on `self`.
            Log::line("getSystemConfig Error: " + error.domain);
        });
}

void MainViewController::getUserInfo()
{
    // When signed out, the login screen is pushed and the avatar is hidden and reset to the
    // default logo.
    if (!signedIn()) {
        toLogin(false);
        _imageViewUser->setHidden(true);
        _imageViewUser->setImage(Image::named("image_user_logo_default.png"));
        return;
    }
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, true);
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    ServicesUser::getMyInfo(
        [weak](std::shared_ptr<UserModel> user) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->_imageViewUser->setHidden(false);
            // With no user or no portrait URL, an empty URL is passed along with the
            // "UndefinedHeadImg.png" placeholder.
            self->_imageViewUser->setImageWithURL(user && user->portrait_url ? *user->portrait_url : std::string(),
                                                  Image::named("UndefinedHeadImg.png"));
        },
        [weak](const Error&) {
            if (auto self = weak.lock())
                HudOverlayView::hideAlertFromView(self->view(), true);
        });
}

void MainViewController::getDefaultCinema()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, true);
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    ServicesCinema::getDefaultCinema(
        [weak](std::shared_ptr<CinemaModel> cinema) {
            auto self = weak.lock();
            if (!self)
                return;
            // A cinema counts only with both an id and a name. It then goes to `Config` as JSON,
            // the activity marker is refreshed, the theaters view switches to countdown, and the
            // notice tables are set up.
            if (cinema && cinema->cinemaId && cinema->cinemaName) {
                HudOverlayView::hideAlertFromView(self->view(), true);
                Config::saveUserCinemaId(cinema->cinemaId->toJson());
                self->initCenterLine();
                self->isCountDown = true;
                self->movieTheatersSender();
                self->createNoticeTable();
            } else {
                HudOverlayView::hideAlertFromView(self->view(), true);
                // A cinema with no id or no name gets the same plain theaters view as a failed
                // request.
                self->isCountDown = false;
                self->movieTheatersSender();
            }
        },
        [weak](const Error&) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->isCountDown = false;
            self->movieTheatersSender();
            // Only the error path fades the floating controls back in.
            self->showAllButton();
        });
}

void MainViewController::createNoticeTable()
{
    // Nothing is created or fetched without a stored credential.
    if (!Config::getUserCredential())
        return;
    // Both tables are created before the fetch, which logs "write success" on success.
    sqlDatabase::createTable(sqlDatabase::kNoticeTable);
    sqlDatabase::createTable(sqlDatabase::kPullTable);
    ServicesNotification::getMessageNotfication(
        Config::getCinemaId(), [] { Log::line("write success"); },
        [](const Error& error) { Log::line(error.message()); });
}

void MainViewController::loginSuccess()
{
    // When signed in, the profile and the default cinema are reloaded, and that answer sets
    // `isCountDown`.
    if (signedIn()) {
        getUserInfo();
        getDefaultCinema();
        return;
    }
    _imageViewUser->setHidden(true);
    // When signed out, the avatar is hidden and the theaters view is switched to countdown.
    isCountDown = true;
    movieTheatersSender();
}

void MainViewController::getApnsNotify(const Notification& notification)
{
    const Json& content = notification.userInfo;
    const Json* nid = content.is_object() ? json::find(content, "nid") : nullptr;
    // A push with no "nid" shows its "ju" and "jt" fields right away and clears the stored push
    // id. Non-object content passes null JSON for both.
    if (!nid || nid->is_null()) {
        ZqPullMessage::apnsShowNotice(content.is_object() ? content.value("ju", Json()) : Json(),
                                      content.is_object() ? content.value("jt", Json()) : Json(), nullptr,
                                      navigationController());
        Config::saveAPNSId(nullptr);
        return;
    }
    const auto id = pushNoticeId(*nid);
    // An "nid" that `pushNoticeId` rejects stops here and leaves the stored push id as it is.
    if (!id) {
        Log::json("push ignored, its nid is no notice id: ", *nid);
        return;
    }
    const auto stored = Number::fromJson(Config::getAPNSId());
    // A push whose id matches the stored one is handled only once. A second delivery of id 42
    // finds 42 stored and returns after saving it again.
    if (stored && stored->isInteger() && stored->longLongValue() == *id) {
        Config::saveAPNSId(*id);
        return;
    }
    for (const char* source : {"notify_click", "notify_display"})
        ServicesNotification::countLogged(source, Json(*id));
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    FirstAnswer answer;
    ServiceActivity::getActivityDetial(
        *id,
        [weak, answer](std::shared_ptr<NotifyListModel> notice) {
            auto self = weak.lock();
            // Each callback goes on only when `answer.take()` is true.
            if (!self || !answer.take())
                return;
            // With a notice given, its own jump target opens at once.
            const long type = notice && notice->notifyType ? notice->notifyType->longValue() : 0;
            ZqPullMessage::showPushMessage(self->navigationController(), type, notice, "");
        },
        [answer](const Error& error) {
            if (answer.take())
                Tool::showWarningTip(error.domain, 2);
        });
    // The id is stored before the detail arrives, so the same push delivered again during the
    // request is stopped at the check above.
    Config::saveAPNSId(*id);
}

void MainViewController::sleepShowNotice()
{
    // Type 1 with the "mainPageTime" tag, shown only when a credential is stored.
    if (Config::getUserCredential())
        ZqPullMessage::showPushMessage(navigationController(), 1, nullptr, "mainPageTime");
}

void MainViewController::showWakeupAppMsg()
{
    // Type 2 with the "wakeupApp" tag, shown only when a credential is stored.
    if (Config::getUserCredential())
        ZqPullMessage::showPushMessage(navigationController(), 2, nullptr, "wakeupApp");
}

void MainViewController::loginSuccessSynCinemaData()
{
    // The job's timer keeps it alive; the home keeps no reference to it.
    synchroCinemaData::create()->addOfflineCinemeInfo();
}

void MainViewController::runRefreshHotMovieList()
{
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    // Repeats every `kRefreshSeconds`. The weak capture keeps the timer from holding the
    // controller, and calling this again replaces the stored timer.
    _movieListTimer = Timer::scheduled(kRefreshSeconds, true, [weak](Timer&) {
        if (auto self = weak.lock())
            self->runHotMovieList();
    });
}

void MainViewController::runHotMovieList()
{
    // Listeners receive `notShowAlert` set to true in the userInfo.
    NotificationCenter::defaultCenter().post("notifition_refreshHotMovieList", Json{{"notShowAlert", true}});
}

// --- Screen ------------------------------------------------------------------------------

void MainViewController::initCtrl()
{
    // All frames derive from the screen size. On a 375×667 screen the activity button sits at
    // (137.5, 612), and the avatar and recommend buttons both sit at y 599.
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    // Turns a member function pointer into a control handler that holds the controller weakly, so
    // the buttons never keep the screen alive.
    auto action = [weak](void (MainViewController::*method)()) {
        return [weak, method](Control&) {
            if (auto self = weak.lock())
                ((*self).*method)();
        };
    };

    // Added first, so the theaters view inside it stays beneath every control added after it.
    _movieContainer = View::create(view()->bounds());
    view()->addSubview(_movieContainer);

    _btnScan = Button::create(Rect{15, 35, 53, 53});
    _btnScan->setImage(Image::named("btn_scan.png"));
    _btnScan->setImage(Image::named("btn_scan_selected.png"), ControlState::Highlighted);
    _btnScan->addTarget(ControlEvent::TouchUpInside, action(&MainViewController::onButtonScan));
    // The scan button starts invisible, like the recommend button; only the fades in
    // `fadeFloatingControls` change its alpha.
    _btnScan->setAlpha(0);
    view()->addSubview(_btnScan);

    _btnActivityCenter = Button::create(Rect{W / 2 - 50, H - 55, 100, 30});
    _btnActivityCenter->setTitle(std::string("活动中心"));
    _btnActivityCenter->setTitleColor(Color::white());
    _btnActivityCenter->setFont(Font::systemFont(14));
    _btnActivityCenter->setBackgroundColor(Color::black());
    _btnActivityCenter->setCornerRadius(15);
    _btnActivityCenter->setBorderWidth(1);
    _btnActivityCenter->setBorderColor(Color::gray());
    _btnActivityCenter->setShowsTouchWhenHighlighted(false);
    _btnActivityCenter->addTarget(ControlEvent::TouchUpInside, action(&MainViewController::onButtonActivityCenterViewUp));
    view()->addSubview(_btnActivityCenter);

    const Rect a = _btnActivityCenter->frame();
    // Hangs off the activity button's top-right corner: with the button at (137.5, 612, 100, 30)
    // the marker is at (230.5, 599).
    _activityCenterLine = ImageView::create(Rect{a.x() + a.width() - 7, a.y() - 13, 20, 20});
    std::vector<Image> lines;
    // Four frames, "ActivityCenterLine0" to "ActivityCenterLine3", loop over 3 seconds.
    for (int i = 0; i <= 3; ++i)
        lines.push_back(Image::named("ActivityCenterLine" + std::to_string(i) + ".png"));
    _activityCenterLine->setAnimationImages(std::move(lines));
    _activityCenterLine->setAnimationDuration(3);
    _activityCenterLine->startAnimating();
    // The marker stays hidden until `initCenterLine` finds a non-empty activity list.
    _activityCenterLine->setHidden(true);
    view()->addSubview(_activityCenterLine);
    initCenterLine();

    _userBtn = Button::create(Rect{15, H - 68, 53, 53});
    _userBtn->setCornerRadius(53.0 / 2);
    _userBtn->setClipsToBounds(true);
    _userBtn->setImage(Image::named("btn_head.png"));
    _userBtn->setBackgroundImage(Image::named("btn_head_selected.png"), ControlState::Highlighted);
    _userBtn->addTarget(ControlEvent::TouchUpInside, action(&MainViewController::userBtnTouch));
    // The avatar is inset 6 points inside the 53-point button and ignores touches, so taps reach
    // `_userBtn`.
    _imageViewUser = ImageView::create(Rect{6, 6, 41, 41});
    _imageViewUser->setCornerRadius(41.0 / 2);
    _imageViewUser->setClipsToBounds(true);
    _imageViewUser->setBorderWidth(1);
    _imageViewUser->setBorderColor(Color::rgb(220, 220, 220, 0.6));
    _imageViewUser->setUserInteractionEnabled(false);
    _imageViewUser->setHidden(true);
    _userBtn->addSubview(_imageViewUser);
    view()->addSubview(_userBtn);

    // The overlay covers the whole view. It is added before `_btnRecommend`, so that button stays
    // on top of it.
    _recommendView = NewestRecommendViewController::create(view()->bounds(), 0);
    _recommendView->setHidden(true);
    view()->addSubview(_recommendView);

    _btnRecommend = Button::create(Rect{W - 68, H - 68, 53, 53});
    _btnRecommend->setCornerRadius(53.0 / 2);
    _btnRecommend->setClipsToBounds(true);
    // Reacts on touch-down, not touch-up. The sender is passed on so the genie effect targets its
    // frame.
    _btnRecommend->addTarget(ControlEvent::TouchDown, [weak](Control& sender) {
        if (auto self = weak.lock())
            self->recommendSwitch(sender);
    });
    _imageViewRecommend = ImageView::create(Rect{6, 6, 41, 41});
    _imageViewRecommend->setCornerRadius(41.0 / 2);
    _imageViewRecommend->setClipsToBounds(true);
    _imageViewRecommend->setBorderWidth(1);
    _imageViewRecommend->setBorderColor(Color::rgb(202, 202, 202));
    _imageViewRecommend->setUserInteractionEnabled(false);
    _btnRecommend->addSubview(_imageViewRecommend);
    _btnRecommend->setAlpha(0);
    view()->addSubview(_btnRecommend);
}

void MainViewController::movieTheatersSender()
{
    // The theaters view is built once; later calls only reload its cinema with the current
    // `isCountDown`.
    if (_MTView) {
        _MTView->getDefaultCinema(isCountDown);
        return;
    }
    const Rect frame{0, 0, Device::current().screenWidth(), Device::current().screenHeight()};
    _MTView = MovieTheatersView::create(frame, navigationController(), isCountDown);
    // The controller acts as the view's `MovieTheatersDelegate`.
    _MTView->setDelegate(std::static_pointer_cast<MovieTheatersDelegate>(self<MainViewController>()));
    _movieContainer->addSubview(_MTView);
}

void MainViewController::showCountDownView()
{
    // Forces countdown mode and refreshes the activity marker.
    isCountDown = true;
    movieTheatersSender();
    initCenterLine();
}

void MainViewController::initCenterLine()
{
    // This HUD is shown with its last flag false, unlike the profile and config loads.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, false);
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    FirstAnswer answer;
    ServiceActivity::getActivityListByCinemaId(
        Config::getCinemaId(),
        [weak, answer](std::shared_ptr<ActivityListModel> list) {
            auto self = weak.lock();
            if (!self || !answer.take())
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // The marker shows only for a non-empty list. An error leaves it as it was.
            self->_activityCenterLine->setHidden(!list || list->activityList.empty());
        },
        [weak, answer](const Error&) {
            auto self = weak.lock();
            if (!self || !answer.take())
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
        });
}

void MainViewController::showAllButton() { fadeFloatingControls(1); }

void MainViewController::hideAllButton() { fadeFloatingControls(0); }

void MainViewController::fadeFloatingControls(double alpha)
{
    // Fades the four floating controls and the activity marker together. The marker shows only
    // when it is both opaque and not hidden.
    auto controls = {_userBtn, _btnRecommend, _btnActivityCenter, _btnScan};
    auto line = _activityCenterLine;
    View::animate(0.3, [controls, line, alpha] {
        for (auto& c : controls)
            c->setAlpha(alpha);
        line->setAlpha(alpha);
    });
    // The overlay is hidden at once, outside the animation.
    _recommendView->setHidden(true);
}

void MainViewController::showRecommendButton()
{
    // Fades only the recommend button and leaves the other controls as they are.
    auto button = _btnRecommend;
    View::animate(0.3, [button] { button->setAlpha(1); });
}

void MainViewController::hideRecommendButton()
{
    auto button = _btnRecommend;
    View::animate(0.3, [button] { button->setAlpha(0); });
}

// --- Overlays ----------------------------------------------------------------------------

void MainViewController::openUserCenter()
{
    // The panel is built once, starting transparent and scaled to 1.3. Later opens reuse it while
    // `_userView` holds it.
    if (!_userView) {
        auto panel = UserProfileView::create(Screen::main().bounds(), navigationController());
        panel->setBackgroundColor(Color::rgb(26, 29, 36));
        panel->setAlpha(0);
        panel->setTransform(Transform::makeScale(1.3, 1.3));
        view()->addSubview(panel);
        _userView = panel;
    }
    auto panel = _userView;
    // A 0.05-second zoom back to normal size.
    View::animate(0.05, [panel] {
        panel->setTransform(Transform::identity());
        panel->setHidden(false);
        panel->setAlpha(1);
    });
}

void MainViewController::closeUserCenter()
{
    // The status bar comes back even when no panel is open.
    Application::shared().setStatusBarHidden(false);
    if (!_userView)
        return;
    auto panel = _userView;
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    View::animate(
        0.3,
        [panel] {
            panel->setTransform(Transform::makeScale(1.3, 1.3));
            panel->setAlpha(0);
        },
        [weak, panel](bool) {
            panel->setHidden(true);
            panel->removeFromSuperview();
            // `_userView` is cleared only if it still points at this panel, so a newer panel
            // stored during the animation is kept.
            if (auto self = weak.lock(); self && self->_userView == panel)
                self->_userView.reset();
        });
}

void MainViewController::closeSetView()
{
    // Closes at once, without animation, and leaves the status bar as it is.
    if (!_userView)
        return;
    _userView->setHidden(true);
    _userView->removeFromSuperview();
    _userView.reset();
}

// Both arguments are ignored. The member card comes from the request below, and the growth data
// comes from `loadGrowthData`.
void MainViewController::openUserVIP(std::shared_ptr<MemberModel>, std::shared_ptr<GrowthValueModel>)
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kit::kLoading, false, false);
    // A strong capture, so the controller lives until the request answers.
    auto self = this->self<MainViewController>();
    FirstAnswer answer;
    ServicesMember::getCinemaUserCardList(
        cinemaIdNumber(),
        [self, answer](std::shared_ptr<MemberModel> member) {
            if (!answer.take())
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->_modelMember = member;
            self->loadGrowthData();
        },
        [self, answer](const Error&) {
            if (!answer.take())
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // A failed card request clears the member, and the VIP view still opens.
            self->_modelMember.reset();
            self->loadGrowthData();
        });
}

void MainViewController::loadGrowthData()
{
    auto self = this->self<MainViewController>();
    // Runs with the growth value, or with null on error, so the view opens either way. It does
    // nothing while `_userVIPView` is set.
    auto open = [self](std::shared_ptr<GrowthValueModel> growth) {
        if (self->_userVIPView)
            return;
        const Rect screen = Screen::main().bounds();
        // Built with the member stored by `openUserVIP`, which may be null.
        auto vip = UserVIPView::create(Rect(0, 0, screen.width(), screen.height()), self->navigationController(),
                                       self->_modelMember, growth, 0);
        vip->setHidden(true);
        vip->setAlpha(0);
        vip->setTransform(Transform::makeScale(1.3, 1.3));
        self->view()->addSubview(vip);
        self->_userVIPView = vip;
        View::animate(0.3, [vip] {
            vip->setTransform(Transform::identity());
            vip->setHidden(false);
            vip->setAlpha(1);
        });
    };
    ServicesGrowth::getUserGrowthValue(Config::getCinemaId(), open, [open](const Error&) { open(nullptr); });
}

void MainViewController::closeUserVIP()
{
    // Only drops the stored reference, so the next open builds a new view, and shows the status
    // bar.
    _userVIPView.reset();
    Application::shared().setStatusBarHidden(false);
}

void MainViewController::onButtonActivityCenterViewUp()
{
    // When signed out, the login screen is pushed with animation, login type 10, not as root, and
    // with its back button hidden.
    if (!signedIn()) {
        HomeLinks::LoginFlags flags;
        flags.loginType = 10;
        flags.isRoot = false;
        flags.isBtnBackHidden = true;
        HomeLinks::pushLogin(navigationController(), flags, true);
        return;
    }
    ActivityCenterViewController::open(view(), navigationController(), nullptr, {}, true);
}

// --- Topic overlay -----------------------------------------------------------------------

void MainViewController::genieToRect(const Rect& rect, int edge, const std::shared_ptr<View>& overlay, double duration)
{
    // Insets the target by 14 on each side: a 53×53 button at (307, 599) gives (321, 613, 25, 25).
    const Rect target{rect.x() + 14, rect.y() + 14, rect.width() - 28, rect.height() - 28};
    const auto genieEdge = static_cast<GenieEdge>(edge);
    std::weak_ptr<MainViewController> weak = self<MainViewController>();
    // `viewIsIn` true means open. The overlay is shown, the page view is logged and the status bar
    // is hidden; after the genie effect the overlay takes touches and its header is highlighted.
    if (viewIsIn) {
        _recommendView->setHidden(false);
        // `_viewIsIns` mirrors the new state for `updateRecommendButtonImage`, so it is set before
        // the call below.
        _viewIsIns = true;
        Analytics::beginLogPageView("进入晨钟暮鼓页");
        Application::shared().setStatusBarHidden(true);
        GenieTransition::genieOut(overlay, target, genieEdge, duration, [weak, overlay] {
            overlay->setUserInteractionEnabled(true);
            if (auto self = weak.lock())
                self->_recommendView->shineHeaderSummary();
        });
    } else {
        _viewIsIns = false;
        Analytics::endLogPageView("退出晨钟暮鼓页");
        Application::shared().setStatusBarHidden(false);
        // Touches are cut off before the collapse starts, not when it ends.
        overlay->setUserInteractionEnabled(false);
        GenieTransition::genieIn(overlay, target, genieEdge, duration, [weak] {
            if (auto self = weak.lock())
                self->_btnRecommend->setEnabled(true);
        });
    }
    updateRecommendButtonImage();
    // The flip comes last, so each call toggles the direction of the next one.
    viewIsIn = !viewIsIn;
}

void MainViewController::noDisplayRecommendView()
{
    // With `viewIsIn` false, the call takes the closing branch with duration 0. The overlay starts
    // collapsed into the button, and `viewIsIn` ends up true, so the first tap opens it.
    viewIsIn = false;
    genieToRect(_btnRecommend->frame(), 0, _recommendView, 0);
}

void MainViewController::recommendSwitch(Control& sender)
{
    Analytics::event("mainEvent13");
    // Each tap toggles the overlay with a 0.3-second genie effect.
    genieToRect(sender.frame(), 0, _recommendView, 0.3);
}

void MainViewController::updateRecommendButtonImage()
{
    // While the overlay is open, the button shows the collapse icon.
    if (_viewIsIns) {
        _imageViewRecommend->setImage(Image::named("image_recommend_collapse.png"));
        return;
    }
    // When closed, the overlay's logo URL is used with its placeholder, or the bundled
    // "btn_czmg.png" when the URL is empty.
    const std::string logo = _recommendView->recommendLogoUrl();
    if (!logo.empty())
        _imageViewRecommend->setImageWithURL(logo, Image::named(_recommendView->recommendLogoPlaceholderImageUrl()));
    else
        _imageViewRecommend->setImage(Image::named("btn_czmg.png"));
}

// --- Pushed screens ----------------------------------------------------------------------

void MainViewController::pushContentView(const Notification& notification)
{
    // The posted row's record itself: a like on the page shows on the row.
    const auto* posted = std::any_cast<std::shared_ptr<ArticleInfo>>(&notification.object);
    // Nothing is pushed unless the notification's object holds a non-null
    // `shared_ptr<ArticleInfo>`; the pointer form of `any_cast` yields null on a type mismatch.
    if (!posted || !*posted)
        return;
    auto page = ContentViewController::create();
    page->set_itemContent(*posted);
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void MainViewController::toLogin(bool animated)
{
    HomeLinks::LoginFlags flags;
    // The login screen is pushed as root, with the home screen as its delegate.
    flags.isRoot = true;
    flags.homeIsDelegate = true;
    HomeLinks::pushLogin(navigationController(), flags, animated);
}

// The login screen is pushed with default flags and no animation.
void MainViewController::showLoginView() { HomeLinks::pushLogin(navigationController(), {}, false); }

void MainViewController::onButtonScan()
{
    // A new scanner is created for each tap. The delegate is created once and reused, and its
    // closures hold the controller weakly.
    auto scanner = CodeScanViewController::create();
    if (!_scanDelegate) {
        std::weak_ptr<MainViewController> weak = self<MainViewController>();
        _scanDelegate = std::make_shared<CodeScanDelegate>();
        _scanDelegate->readerDidScanResult = [weak](CodeScanViewController&, const std::string& text) {
            if (auto self = weak.lock())
                self->readerDidScanResult(text);
        };
        _scanDelegate->readerDidCancel = [weak](CodeScanViewController&) {
            if (auto self = weak.lock())
                self->readerDidCancel();
        };
    }
    scanner->setDelegate(_scanDelegate);
    if (auto nav = navigationController())
        nav->pushViewController(scanner, true);
}

void MainViewController::readerDidScanResult(const std::string& text)
{
    // Only content accepted by `isQRCodeCorrect` is turned into a cinema id or name; anything else
    // gives an empty value and a warning.
    const std::string value = Tool::isQRCodeCorrect(text) ? Tool::getCinemaIdOrName(text) : std::string();
    if (value.empty()) {
        Tool::showWarningTip("未搜索到结果", 2);
        return;
    }
    // The search starts before the push (which loads the search screen's view first).
    auto search = SearchResultViewController::create();
    search->set_searchType(100);
    // All-digit text searches by id: "1024" sends {"cinemaId": "1024"}. Any other text is sent as
    // "cinemaName".
    search->getCinemaList(Json{{SearchResultViewController::isPureInt(value) ? "cinemaId" : "cinemaName", value}});
    if (auto nav = navigationController())
        nav->pushViewController(search, true);
}

void MainViewController::userBtnTouch()
{
    Analytics::event("mainEvent11");
    // When signed in, the tap opens the user center.
    if (signedIn()) {
        openUserCenter();
        return;
    }
    // When signed out, the login screen is pushed as root with its back button hidden and the
    // status bar shown.
    HomeLinks::LoginFlags flags;
    flags.isBtnBackHidden = true;
    flags.isRoot = true;
    flags.isShowStatuBar = true;
    HomeLinks::pushLogin(navigationController(), flags, true);
}

// --- Appearance --------------------------------------------------------------------------

void MainViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Analytics::beginLogPageView("进入影院首页");
    // Checked for null because the avatar exists only after `initCtrl`. It is hidden on every
    // appearance while signed out.
    if (!signedIn() && _imageViewUser)
        _imageViewUser->setHidden(true);
}

void MainViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Closes the page log opened in `viewWillAppear`.
    Analytics::endLogPageView("退出影院首页");
}
