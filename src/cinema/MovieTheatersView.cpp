/*
 * Builds and runs the body of the home screen for one cinema. It first settles the start cinema in
 * one of three ways, chosen by sign-in state and the saved ids, and saves that cinema to Config.
 * It then fetches the cinema's hot films and rebuilds the page: a paged scroll view holding the
 * intro carousel, the VIP card button, the title and the title's tap area. Overlays are added on
 * the body above the page: the intro with its countdown, the swipe hint, the add-cinema tip and
 * the retry alert. `cinemaModel` is the shared state: it decides the title and what a tap on it
 * does, the member-card check and the retry. Notifications close the countdown intro (which then
 * shows the tips), hide the swipe hint and reload the films.
 */
#include "MovieTheatersView.h"

#include "HomeLinks.h"
#include "CinemaDetialTableView.h"
#include "MineCinemaViewController.h"
#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "core/Config.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesCinema.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"

#include <cstdlib>

namespace {
// Opaque background colour of the body, set once in create.
const Color kTheatersBackground = Color::rgb(26, 29, 36);

// A text read as an integer the way the settings' readers do: leading digits, else 0.
long long integerValue(const std::optional<std::string>& text)
{
    // strtoll reads an optional sign and the leading digits, so "42abc" gives 42, while "abc" and
    // an absent text give 0.
    return text ? std::strtoll(text->c_str(), nullptr, 10) : 0;
}

// Ids may arrive as text or as numbers: "7" and 7 both give 7, and a value Number::fromJson cannot
// read gives 0.
long long integerValue(const Json& id)
{
    if (id.is_string())
        return integerValue(std::optional<std::string>(id.get<std::string>()));
    auto n = Number::fromJson(id);
    return n ? n->longLongValue() : 0;
}

// A full-screen rectangle at the origin, used for the content view, the scroll page, the intro,
// the countdown view and the tip overlay.
Rect screenBounds() { return {0, 0, Device::current().screenWidth(), Device::current().screenHeight()}; }

} // namespace

MovieTheatersView::MovieTheatersView(const Rect& frame) : View(frame) {}

std::shared_ptr<MovieTheatersView> MovieTheatersView::create(const Rect& frame,
                                                             std::shared_ptr<NavigationController> navigation,
                                                             bool isCountDown)
{
    // Each observer captures the view weakly, so a notification that arrives after the view is
    // gone does nothing.
    auto body = std::make_shared<MovieTheatersView>(frame);
    body->_isExistUserCard = false;
    std::weak_ptr<MovieTheatersView> weak = body;
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(body, "notifition_closecountdownview", [weak](const Notification&) {
        if (auto self = weak.lock())
            self->CinemaDetialViewHide();
    });
    center.addObserver(body, "notifition_hideScrollTip", [weak](const Notification&) {
        if (auto self = weak.lock())
            self->hideScrollViewTip();
    });
    body->setBackgroundColor(kTheatersBackground);
    body->setOpaque(true);
    body->_navigation = navigation;
    // The content view has to exist before getDefaultCinema runs, because its answers build the
    // page and the tips into `_contentView` and read its subviews.
    body->_contentView = View::create(screenBounds());
    body->addSubview(body->_contentView);
    body->getDefaultCinema(isCountDown);
    center.addObserver(body, "notifition_refreshHotMovieList", [weak](const Notification& n) {
        if (auto self = weak.lock())
            self->refreshHotMovieList(n);
    });
    return body;
}

// Both the id and the name must be present: a cinema with an id but no name counts as none for the
// title, its tap action and the tips.
bool MovieTheatersView::hasNamedCinema() const { return cinemaModel && cinemaModel->cinemaId && cinemaModel->cinemaName; }

// Each field is written only when present, so a missing name leaves the previously saved name in
// place. This runs after every cinema change and again at the end of countDown.
void MovieTheatersView::storeCinema() const
{
    if (!cinemaModel)
        return;
    if (cinemaModel->cinemaId)
        Config::saveUserCinemaId(cinemaModel->cinemaId->toJson());
    if (cinemaModel->cinemaName)
        Config::saveUserCinemaName(*cinemaModel->cinemaName);
}

void MovieTheatersView::takeFirstCinema(const std::vector<std::shared_ptr<CinemaModel>>& cinemas)
{
    // Callers pass a non-empty list, because front() on an empty vector is undefined. If the first
    // entry is null, films are loaded for cinema 0.
    cinemaModel = cinemas.front();
    storeCinema();
    getMovieList(cinemaModel && cinemaModel->cinemaId ? cinemaModel->cinemaId->toJson() : Json(0));
}

// --- Start cinema ------------------------------------------------------------------------

void MovieTheatersView::getDefaultCinema(bool isCountDown)
{
    // The callbacks below keep the view alive through this strong reference until the service
    // answers.
    auto self = this->self<MovieTheatersView>();
    if (!Config::isSignedIn()) {
        // Signed out: the saved cinema id is used. An absent or non-numeric id reads as 0, and the
        // method then returns without a request, a page or tips.
        const long long id = integerValue(Config::getCinemaId());
        if (id == 0)
            return;
        Json body = {{"cinemaIds", Json::array({id})}};
        Log::json("getCinemaListForId ", body);
        ServicesCinema::getCinemaListForId(
            body,
            [self, isCountDown](std::vector<std::shared_ptr<CinemaModel>> cinemas) {
                // An empty answer goes straight to the tips without loading films. A failure only
                // hides the hud, so neither countDown nor getMovieList runs on that path.
                if (cinemas.empty()) {
                    self->countDown(false);
                    return;
                }
                HudOverlayView::hideAlertFromView(self, true);
                self->takeFirstCinema(cinemas);
                self->countDown(isCountDown);
            },
            [self](const Error&) { HudOverlayView::hideAlertFromView(self, false); });
        return;
    }

    // Signed in with a cinema chosen while signed out: the request also carries the fixed
    // coordinates. A success always shows the countdown intro, whatever `isCountDown` asked for.
    const auto notLogin = Config::getNotLoginCinemaId();
    if (notLogin && !notLogin->empty()) {
        Json body = {{"longitude", kLongitude}, {"latitude", kLatitude},
                     {"cinemaIds", Json::array({integerValue(notLogin)})}};
        Log::json("getCinemaListForId ", body);
        ServicesCinema::getCinemaListForId(
            body,
            [self](std::vector<std::shared_ptr<CinemaModel>> cinemas) {
                // An empty answer is no cinema either: the home goes on as after a failure, so
                // that it offers "添加电影院".
                if (cinemas.empty()) {
                    HudOverlayView::hideAlertFromView(self, false);
                    self->countDown(false);
                    return;
                }
                self->takeFirstCinema(cinemas);
                self->countDown(true);
            },
            [self](const Error&) {
                HudOverlayView::hideAlertFromView(self, false);
                self->countDown(false);
            });
        return;
    }

    // Otherwise the server's default cinema is used, behind a loading hud. A null answer and a
    // failure both load the films of cinema 0, but only success honours `isCountDown`.
    HudOverlayView::showDefaultLoadingAlertOnView(self, kit::kLoading, false, false);
    ServicesCinema::getDefaultCinema(
        [self, isCountDown](std::shared_ptr<CinemaModel> cinema) {
            self->cinemaModel = cinema;
            self->storeCinema();
            self->getMovieList(cinema && cinema->cinemaId ? cinema->cinemaId->toJson() : Json(0));
            self->countDown(isCountDown);
        },
        [self](const Error&) {
            self->getMovieList(0);
            self->countDown(false);
        });
}

// With `show` true, a full-screen intro (countdown flag set) is put on top; the
// notifition_closecountdownview notification later removes it through CinemaDetialViewHide, which
// then shows the tips. With `show` false, the status bar is shown and the tips appear at once.
void MovieTheatersView::countDown(bool show)
{
    if (show) {
        _movieCDView = CinemaDetialView::create(screenBounds(), cinemaModel, true, navigation());
        addSubview(_movieCDView);
        bringSubviewToFront(_movieCDView);
    } else {
        Application::shared().setStatusBarHidden(false);
        movieListInit();
    }
    storeCinema();
}

// --- Film list ---------------------------------------------------------------------------

void MovieTheatersView::getMovieList(const Json& cinemaId)
{
    // Any retry alert still on screen is dismissed before the new request, so it cannot stay up
    // behind a fresh page or a new alert.
    if (_customAlert)
        _customAlert->removeFromSuperview();
    std::weak_ptr<MovieTheatersView> weak = self<MovieTheatersView>();
    // The callbacks capture the view weakly, so answers that arrive after it is gone are dropped.
    ServicesCinema::getHotMoviesByCinemaId(
        integerValue(cinemaId),
        [weak](std::vector<std::shared_ptr<HotMovieListModel>> films) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self, true);
            self->movieTheatersSender(self->_contentView, films);
            self->_notShowAlert = false;
        },
        [weak](const Error&) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self, true);
            // The quiet flag silences exactly one answer, because it is cleared after every
            // success or failure. For example, a refresh with notShowAlert=1 that fails shows no
            // alert, but the next failure does.
            if (!self->_notShowAlert)
                self->addAlert();
            self->_notShowAlert = false;
        });
}

void MovieTheatersView::refreshHotMovieList(const Notification& notification)
{
    bool quiet = false;
    // Only a Json object carrying a numeric "notShowAlert" sets the flag; any other object, or a
    // missing key, leaves it false.
    if (auto object = std::any_cast<Json>(&notification.object); object && object->is_object())
        if (auto flag = Number::fromJson(object->value("notShowAlert", Json())))
            quiet = flag->boolValue();
    _notShowAlert = quiet;
    // The reload uses the id saved in Config, not `cinemaModel`, unlike reGetMovieList.
    getMovieList(integerValue(Config::getCinemaId()));
}

void MovieTheatersView::addAlert()
{
    if (_customAlert && _customAlert->superview())
        return;
    // The view is the alert's delegate. Its tapRightButton override shows the loading hud and
    // retries through reGetMovieList after kRetryDelay (2 seconds).
    _customAlert = CustomAlertView::create("提示", "获取页面失败，是否重新获取", "取消", "重新获取");
    _customAlert->setAlertDelegate(std::static_pointer_cast<CustomAlertViewDelegate>(self<MovieTheatersView>()));
    _customAlert->show();
}

void MovieTheatersView::tapRightButton()
{
    HudOverlayView::showDefaultLoadingAlertOnView(self(), kit::kLoading, false, false);
    std::weak_ptr<MovieTheatersView> weak = self<MovieTheatersView>();
    RunLoop::main().after(kRetryDelay, [weak] {
        if (auto self = weak.lock())
            self->reGetMovieList();
    });
}

void MovieTheatersView::reGetMovieList()
{
    getMovieList(cinemaModel && cinemaModel->cinemaId ? cinemaModel->cinemaId->toJson() : Json(0));
}

// --- Page --------------------------------------------------------------------------------

void MovieTheatersView::movieTheatersSender(const std::shared_ptr<View>& container,
                                            const std::vector<std::shared_ptr<HotMovieListModel>>& films)
{
    // The container is emptied and everything is rebuilt on each call. With no films, `_introView`
    // is reset, so introView() then returns null.
    const double W = Device::current().screenWidth();
    container->removeAllSubviews();
    const bool named = hasNamedCinema();
    if (named)
        hideAddCinemaTips();

    _contentScrollView = ScrollView::create(screenBounds());
    _contentScrollView->setShowsHorizontalScrollIndicator(false);
    _contentScrollView->setShowsVerticalScrollIndicator(false);
    _contentScrollView->setBounces(false);
    _contentScrollView->setPagingEnabled(true);
    container->addSubview(_contentScrollView);

    _introView.reset();
    if (!films.empty()) {
        _introView = IntroControll::create(screenBounds(), films, navigation(), false, cinemaModel);
        _introView->setClipsToBounds(true);
        _contentScrollView->addSubview(_introView);
    }

    // The card button sits 15 points from the right edge at 53 points square: for W=375, x is 307.
    _userCardBtn = Button::create(Rect{W - 15 - 53, 35, 53, 53});
    _userCardBtn->setImage(Image::named("btn_card.png"));
    _userCardBtn->setImage(Image::named("btn_card_selected.png"), ControlState::Highlighted);
    std::weak_ptr<MovieTheatersView> weak = self<MovieTheatersView>();
    _userCardBtn->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->openUserVip();
    });
    _imageDiamond = ImageView::create(Rect{0, 0, 53, 53});
    _imageDiamond->setUserInteractionEnabled(false);
    _arrayDiamond.clear();
    for (int i = 1; i <= 27; ++i)
        _arrayDiamond.push_back(Image::named("image_Diamond" + std::to_string(i) + ".png"));
    _imageDiamond->setAnimationImages(_arrayDiamond);
    _imageDiamond->setAnimationDuration(1.5);
    _userCardBtn->addSubview(_imageDiamond);
    // The button and its 27-frame, 1.5-second diamond start hidden; currentCinemaExistMemberCard
    // decides what shows.
    _userCardBtn->setHidden(true);
    _imageDiamond->setHidden(true);
    container->addSubview(_userCardBtn);
    currentCinemaExistMemberCard();

    _titleLabel = Label::create();
    _titleLabel->setTextColor(Color::white());
    _titleLabel->setFont(Font::systemFont(17));
    _titleLabel->setShadow(Color::black(), Size{1, 1}, 1);
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setText(named ? *cinemaModel->cinemaName : "添加电影院");
    _titleLabel->sizeToFit();
    // A title wider than W-156 (219 points for W=375) switches to 16-point, word-wrapped text in a
    // 50-point-high box inset 78 points on each side. A shorter title stays on one line, 50 points
    // from the top and centred.
    if (_titleLabel->width() > W - 156) {
        _titleLabel->setNumberOfLines(0);
        _titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
        _titleLabel->setFont(Font::systemFont(16));
        _titleLabel->setFrame({78, 43, W - 156, 50});
    } else {
        _titleLabel->setTop(50);
        _titleLabel->setCenterX(W / 2);
    }
    container->addSubview(_titleLabel);

    // The title's tap area lies on the body just above the page, under the tips and the intro.
    if (_addMovieTheatersBtn)
        _addMovieTheatersBtn->removeFromSuperview();
    // Any earlier tap area is removed first, so rebuilds never stack them. `named` is captured
    // when the page is built, so the tap action (cinema detail or add cinema) is fixed until the
    // next rebuild.
    _addMovieTheatersBtn = Button::create(Rect{60, 35, W - 120, 50});
    _addMovieTheatersBtn->setBackgroundColor(Color::clear());
    _addMovieTheatersBtn->addTarget(ControlEvent::TouchUpInside, [weak, named](Control&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (named)
            self->toMovieTheatersDetail();
        else
            self->openAddMovieTheaters();
    });
    insertSubviewAbove(_addMovieTheatersBtn, _contentView);
}

void MovieTheatersView::currentCinemaExistMemberCard()
{
    // The check runs in two steps sharing `check`: the member-card request first, then the growth
    // request once that answers. The flag is reset and set again only when a held card is found.
    _isExistUserCard = false;
    const std::string id = cinemaModel && cinemaModel->cinemaId ? cinemaModel->cinemaId->stringValue() : "";
    // Without a cinema id, no request is made and the button stays hidden.
    if (id.empty()) {
        if (_userCardBtn)
            _userCardBtn->setHidden(true);
        return;
    }
    struct Check {
        bool hasCards = false;
        bool hasGift = false;
        bool memberAnswered = false;
    };
    auto check = std::make_shared<Check>();
    auto self = this->self<MovieTheatersView>();
    const long long cinemaId = cinemaModel->cinemaId->longLongValue();
    auto growth = [self, check, id] {
        ServicesGrowth::getUserGrowthValue(
            id,
            [self, check](std::shared_ptr<GrowthValueModel> g) {
                self->_growthModel = g;
                check->hasGift = g && !g->giftDesc.empty();
                if (self->_userCardBtn)
                    self->_userCardBtn->setHidden(!(check->hasCards || check->hasGift));
            },
            [self, check](const Error&) {
                self->_growthModel.reset();
                check->hasGift = false;
                if (self->_userCardBtn)
                    self->_userCardBtn->setHidden(!check->hasCards);
            });
    };
    // A reply that does not map reaches both callbacks, failure first: act on the first only.
    ServicesMember::getCinemaUserCardList(
        cinemaId,
        [self, check, growth](std::shared_ptr<MemberModel> member) {
            if (check->memberAnswered)
                return;
            check->memberAnswered = true;
            const auto& cards = member ? member->cinemaCardList : std::vector<std::shared_ptr<CardListModel>>{};
            // A card counts as held when its cardValidEndTime is greater than 0.
            bool held = false;
            for (const auto& card : cards)
                if (card && card->cardValidEndTime && card->cardValidEndTime->longLongValue() > 0)
                    held = true;
            // At this point, a held card shows the button; cards with none held hide it and start
            // the diamond; no cards hide it.
            if (held)
                self->_isExistUserCard = true;
            if (!held && !cards.empty()) {
                self->_userCardBtn->setHidden(true);
                self->_imageDiamond->setHidden(false);
                self->_imageDiamond->startAnimating();
            } else if (held) {
                self->_userCardBtn->setHidden(false);
            } else {
                self->_userCardBtn->setHidden(true);
            }
            self->_memberModel = member;
            check->hasCards = !cards.empty();
            // The growth answer then overrides the choice above. On success, the button shows when
            // any card exists or the gift text is non-empty; on failure, it shows only when any
            // card exists. For example, one expired card with no gift ends with the button shown.
            growth();
        },
        [self, check, growth](const Error&) {
            if (check->memberAnswered)
                return;
            check->memberAnswered = true;
            check->hasCards = false;
            self->_memberModel.reset();
            growth();
        });
}

void MovieTheatersView::openUserVip()
{
    // A tap stops the diamond and shows the button. A signed-in user goes to the delegate with
    // both records, either of which may be null; otherwise the login page is pushed as root with
    // its back button hidden.
    Analytics::event("mainEvent7");
    if (_imageDiamond)
        _imageDiamond->stopAnimating();
    if (_userCardBtn)
        _userCardBtn->setHidden(false);
    if (Config::getUserCredential()) {
        if (auto d = delegate())
            d->openUserVIP(_memberModel, _growthModel);
        return;
    }
    HomeLinks::LoginFlags flags;
    flags.isBtnBackHidden = true;
    flags.isRoot = true;
    HomeLinks::pushLogin(navigation(), flags, true);
}

// --- Tips --------------------------------------------------------------------------------

void MovieTheatersView::movieListInit() { showAddCinemaTips(); }

void MovieTheatersView::showAddCinemaTips()
{
    Analytics::beginLogPageView("进入添加影院提示页");
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();
    // The swipe hint is built at most once per view and only while Config says it has not been
    // dismissed. It is 50 frames over 2.6 seconds on a 175×30 picture, centred on the screen: for
    // 375×667, its origin is (100, 318.5).
    if (!_tipBack && !Config::getScrollTipState()) {
        _tipBack = ImageView::create(Rect{(W - 175) / 2, (H - 30) / 2, 175, 30});
        _tipBack->setImage(Image::named("pic_huadongtishi.png"));
        _tipBack->setBackgroundColor(Color::clear());
        auto frames = ImageView::create(Rect{0, 0, 175, 30});
        std::vector<Image> images;
        for (int i = 1; i <= 50; ++i)
            images.push_back(Image::named("ScrollTipImg" + std::to_string(i) + ".png"));
        frames->setAnimationImages(std::move(images));
        frames->setAnimationDuration(2.6);
        frames->startAnimating();
        _tipBack->addSubview(frames);
        addSubview(_tipBack);
    }
    // The add-cinema tip follows only when there is no named cinema and no tip is already up. It
    // is a 60% dark overlay over the whole body, and tapping it fades it away.
    if (hasNamedCinema())
        return;
    if (_addCinemaTipsBtn)
        return;
    // Without a page there would be nothing to tap under the tip: build one without films, so
    // that "添加电影院" and its tap area are there once the tip is gone.
    if (_contentView->subviews().empty())
        movieTheatersSender(_contentView, {});
    _addCinemaTipsBtn = Button::create(screenBounds());
    _addCinemaTipsBtn->setBackgroundColor(Color::white(0, 0.6));
    auto picture = ImageView::create(Rect{(W - 127) / 2, 80, 127, 94});
    picture->setImage(Image::named("AddCinemaTips.png"));
    picture->setUserInteractionEnabled(false);
    _addCinemaTipsBtn->addSubview(picture);
    std::weak_ptr<MovieTheatersView> weak = self<MovieTheatersView>();
    _addCinemaTipsBtn->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->hideAddCinemaTips();
    });
    addSubview(_addCinemaTipsBtn);
}

void MovieTheatersView::hideAddCinemaTips()
{
    Analytics::endLogPageView("退出添加影院提示页");
    Analytics::event("mainEvent17");
    // Analytics are logged even when no tip is up.
    if (!_addCinemaTipsBtn)
        return;
    auto tip = _addCinemaTipsBtn;
    std::weak_ptr<MovieTheatersView> weak = self<MovieTheatersView>();
    View::animate(
        0.3, [tip] { tip->setAlpha(0); },
        [weak, tip](bool) {
            tip->removeFromSuperview();
            // The member is cleared only if it still holds this tip, so a tip created during the
            // 0.3-second fade is kept.
            if (auto self = weak.lock(); self && self->_addCinemaTipsBtn == tip)
                self->_addCinemaTipsBtn.reset();
        });
}

void MovieTheatersView::hideScrollViewTip()
{
    // Acts only while the hint is on screen. The saved state stops the hint from appearing on
    // later launches, and the kept `_tipBack` stops this view from building it again.
    if (!_tipBack || !_tipBack->superview())
        return;
    _tipBack->removeFromSuperview();
    Config::saveScrollTipState(true);
}

// --- Title and intro ---------------------------------------------------------------------

void MovieTheatersView::toMovieTheatersDetail()
{
    Analytics::event("mainEvent6");
    // The panel is not kept in a member. It is added over everything on the body and zooms from
    // 1.3× to normal size while fading in over 0.3 seconds.
    auto panel = CinemaDetialTableView::create(bounds(), cinemaModel, navigation());
    panel->setHidden(true);
    panel->setAlpha(0);
    panel->setTransform(Transform::makeScale(1.3, 1.3));
    addSubview(panel);
    View::animate(0.3, [panel] {
        panel->setTransform(Transform::identity());
        panel->setHidden(false);
        panel->setAlpha(1);
    });
}

void MovieTheatersView::openAddMovieTheaters()
{
    Analytics::event("mainEvent18");
    // A signed-in user goes to the cinema list with the status bar hidden; otherwise login is
    // pushed, not as root, unlike in openUserVip.
    if (Config::getUserCredential()) {
        if (auto nav = navigation())
            nav->pushViewController(MineCinemaViewController::create(), true);
        Application::shared().setStatusBarHidden(true);
        return;
    }
    HomeLinks::LoginFlags flags;
    flags.isBtnBackHidden = true;
    HomeLinks::pushLogin(navigation(), flags, true);
}

void MovieTheatersView::CinemaDetialViewHide()
{
    // The intro zooms to 1.3× and fades over 0.3 seconds before removal, and the member is cleared
    // only if it still holds this intro. The tips are shown whether or not an intro was up.
    auto intro = _movieCDView;
    if (intro) {
        std::weak_ptr<MovieTheatersView> weak = self<MovieTheatersView>();
        View::animate(
            0.3,
            [intro] {
                intro->setTransform(Transform::makeScale(1.3, 1.3));
                intro->setAlpha(0);
            },
            [weak, intro](bool) {
                intro->removeFromSuperview();
                if (auto self = weak.lock(); self && self->_movieCDView == intro)
                    self->_movieCDView.reset();
            });
    }
    movieListInit();
}
