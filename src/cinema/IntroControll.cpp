/*
 * Builds the page list and views once in create, then works from scroll events:
 * scrollViewDidScroll shows the touch cover, jumps from a wrap copy to its film and calls
 * initShow. initShow cross-fades the two posters and the visible button by offset; when the pager
 * rests exactly on a page it calls initScrollEnd to pick the buy or want-to-see button.
 * Want-to-see states sit in a table keyed by page, seeded from the models and updated by taps,
 * server answers and a notification. A tap copies the page's state into isUserFollow and
 * _wantLookNumber, which the answer and the heart animation then read.
 */
#include "IntroControll.h"

#include "HomeLinks.h"
#include "IntroView.h"
#include "cinema/ShowtimesController.h"
#include "core/Config.h"
#include "platform/foundation/Device.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "services/ServicesCinema.h"

#include <algorithm>
#include <cmath>

namespace {

// Fill of both poster views, showing wherever no image is drawn.
const Color kIntroBackground = Color::rgb(26, 29, 36);
// Length of the fade that swaps the buy and want-to-see buttons when the pager rests.
constexpr double kSettleSeconds = 0.6;
// Interval between heart frames; the seven-frame follow run, like2 to like8, takes about 0.28 s.
constexpr double kHeartFrameSeconds = 0.04;

// The app's first window, or null when there is none; the touch cover is added to it.
std::shared_ptr<Window> firstWindow()
{
    auto windows = Application::shared().windows();
    return windows.empty() ? nullptr : windows.front();
}

// The animated loading picture shown while a poster loads.
const Image& loadingPlaceholder()
{
    // Loaded once on first use and shared by every poster request.
    static const Image image = Image::named("Loading_1.gif");
    return image;
}

std::string bigPoster(const std::shared_ptr<HotMovieListModel>& film)
{
    // An empty string when the film or its large poster URL is missing.
    return film && film->logoUrlOfBig ? *film->logoUrlOfBig : std::string();
}

bool canBook(const std::shared_ptr<HotMovieListModel>& film)
{
    // A film counts as bookable only when buyTicketStatus is present and nonzero.
    return film && film->buyTicketStatus && film->buyTicketStatus->longLongValue() != 0;
}

} // namespace

IntroControll::IntroControll(const Rect& frame) : View(frame) {}

IntroControll::~IntroControll()
{
    // Stops the heart timer and takes the cover off the window, since the cover sits on the
    // window, outside this view.
    if (_lookTimer)
        _lookTimer->invalidate();
    removeCover();
}

std::shared_ptr<IntroControll> IntroControll::create(const Rect& frame,
                                                     std::vector<std::shared_ptr<HotMovieListModel>> pageArr,
                                                     std::shared_ptr<NavigationController> navigation, bool isArrow,
                                                     std::shared_ptr<CinemaModel> model)
{
    auto carousel = std::make_shared<IntroControll>(frame);
    // Held weakly, so the carousel does not keep the navigation controller alive.
    carousel->_navigation = navigation;
    carousel->cinemaModel = std::move(model);
    // n films, n >= 2: the last film, the films, the first film. One film: that film alone.
    const size_t n = pageArr.size();
    // E.g. films A, B, C give pages C, A, B, C, A: indices 0 and 4 are copies, and the films sit
    // at 1 to 3.
    if (n >= 2)
        carousel->_pages.push_back(pageArr.back());
    for (auto& film : pageArr)
        carousel->_pages.push_back(film ? film : std::make_shared<HotMovieListModel>());
    if (n >= 2)
        carousel->_pages.push_back(pageArr.front());
    // build needs _pages filled first: the content size, the page views and the wrap test all read
    // it.
    carousel->build(isArrow);
    return carousel;
}

// Lays out, bottom to top: two posters, the mask, the pager with one IntroView per page, the
// arrow, the status strip and the two buttons; then sets the first film's button and listens for
// want-to-see changes.
void IntroControll::build(bool isArrow)
{
    const double w = width();
    const double h = height();
    const Rect full{0, 0, w, h};
    const auto& device = Device::current();

    // Two poster layers: the lower one shows the current page, the upper one, added after it, the
    // next page, and their alphas cross-fade.
    _backgroundImage1 = ImageView::create(full);
    _backgroundImage2 = ImageView::create(full);
    for (auto& poster : {_backgroundImage1, _backgroundImage2}) {
        poster->setContentMode(ContentMode::ScaleAspectFill);
        poster->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        poster->setBackgroundColor(kIntroBackground);
        poster->setClipsToBounds(true);
        addSubview(poster);
    }
    // The upper poster starts hidden; initShow raises it as a swipe moves toward the next page.
    _backgroundImage2->setAlpha(0);
    auto mask = ImageView::create(full);
    mask->setImage(Image::named("movie_index_mask.png"));
    mask->setContentMode(ContentMode::ScaleToFill);
    addSubview(mask);

    _scrollView = ScrollView::create(full);
    _scrollView->setBackgroundColor(Color::clear());
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    // The carousel is its pager's delegate, so offset changes reach scrollViewDidScroll.
    _scrollView->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(self<IntroControll>()));
    // One view-wide page per entry; e.g. 5 pages at w = 375 give a content width of 1875.
    _scrollView->setContentSize({double(_pages.size()) * w, h});
    addSubview(_scrollView);
    // -1 matches no page, so the first initShow always loads posters.
    _currentPhotoNum = -1;

    for (size_t i = 0; i < _pages.size(); ++i) {
        auto page = IntroView::create(full, _pages[i], cinemaModel, _navigation.lock());
        // Each page is tagged with its index in _pages, wrap copies included.
        page->setBtnTag(long(i));
        page->setLeft(double(i) * w);
        _scrollView->addSubview(page);
        _pageViews.push_back(page);
    }

    if (isArrow) {
        auto arrow = ImageView::create(Rect{(device.screenWidth() - 11.5) / 2, device.screenHeight() - 35, 11.5, 13});
        arrow->setImage(Image::named("movie_arrow_up.png"));
        addSubview(arrow);
    }

    // The real film count, with the two wrap copies left out.
    const size_t films = isWrapping() ? _pages.size() - 2 : _pages.size();
    if (films >= 2) {
        const double x = _scrollView->contentOffset().x;
        // _placing keeps the scroll-tip hint up during this move; a drag or the first rest clears
        // it.
        _placing = true;
        // With x = 0 and pager and screen both 375 wide this is floor((0 + 375) / 375) * 375 =
        // 375, page 1, the first real film.
        moveToTargetPosition(std::floor((x + _scrollView->width()) / device.screenWidth()) * device.screenWidth());
    }

    // The strip behind the status bar.
    auto strip = View::create({0, 0, w, 20});
    strip->setClipsToBounds(true);
    _statusBlur = VisualEffectView::create(BlurEffectStyle::Dark, {0, 0, w, 20});
    _statusBlur->setAlpha(0.99);
    _statusBlur->setLive(false);
    strip->addSubview(_statusBlur);
    addSubview(strip);

    // Both buttons share this frame, placed from the right and bottom edges; which one shows is
    // decided by alpha.
    const Rect buttonFrame{w - 126, h - 315, 146, 40};
    _buyBtn = Button::create(buttonFrame);
    _buyBtn->setTitle(std::string("购票  "));
    _buyBtn->setFont(Font::systemFont(16));
    _buyBtn->setCornerRadius(16);
    _buyBtn->setClipsToBounds(true);
    _buyBtn->setBackgroundImage(Image::named("btn_buy.png"));
    // Weak, so the buttons' handlers do not keep the carousel alive through views it owns.
    std::weak_ptr<IntroControll> weak = self<IntroControll>();
    _buyBtn->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
        if (auto self = weak.lock())
            self->onButtonTicket(sender);
    });
    addSubview(_buyBtn);

    _wantLookBtn = Button::create(buttonFrame);
    // The heart image, swapped frame by frame by changeLookButton.
    _wantLookImgage = ImageView::create(Rect{5, 4.5, 31, 31});
    _wantLookBtn->addSubview(_wantLookImgage);
    _wantLookLabel = Label::create(Rect{30, 11, 96, 17});
    _wantLookLabel->setTextColor(Color::white());
    _wantLookLabel->setTextAlignment(TextAlignment::Center);
    _wantLookLabel->setFont(Font::systemFont(17));
    _wantLookBtn->addSubview(_wantLookLabel);
    // Second line for the count, filled only from 100 up.
    _wantLookNumberLabel = Label::create(Rect{30, 26, 96, 10});
    _wantLookNumberLabel->setTextColor(Color::white());
    _wantLookNumberLabel->setTextAlignment(TextAlignment::Center);
    _wantLookNumberLabel->setFont(Font::systemFont(10));
    _wantLookBtn->addSubview(_wantLookNumberLabel);
    _wantLookBtn->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
        if (auto self = weak.lock())
            self->onButtonLook(sender);
    });
    addSubview(_wantLookBtn);

    // The film shown first: page 1 when wrapping, page 0 with one film.
    const long first = isWrapping() ? 1 : 0;
    const auto& film = _pages[size_t(std::min<size_t>(first, _pages.size() - 1))];
    // Without wrapping the pager is never moved here, so the upper poster shows the film straight
    // away.
    if (!isWrapping()) {
        _backgroundImage2->setImageWithURL(bigPoster(film));
        _backgroundImage2->setAlpha(1);
    }
    // The first film's button is tagged with its page, so the handlers know which film was tapped.
    if (canBook(film)) {
        _buyBtn->setTag(first);
        _buyBtn->setAlpha(1);
        _wantLookBtn->setAlpha(0);
    } else {
        const long long count = film->followCount ? film->followCount->longLongValue() : 0;
        const bool followed = film->userIsFollow && film->userIsFollow->boolValue();
        // Seeds the state table, so a later rest on this page or its copy finds it.
        saveWantLookButton(first, count, followed);
        changeAttentionBtnState(followed, count, false);
        _wantLookBtn->setTag(first);
        _wantLookBtn->setAlpha(1);
        _buyBtn->setAlpha(0);
    }

    // Other screens post this name to update a page's want-to-see state; the closure holds the
    // carousel weakly.
    NotificationCenter::defaultCenter().addObserver(
        self<IntroControll>(), "notifition_changeWantButtonState", [weak](const Notification& n) {
            if (auto self = weak.lock())
                self->changeWantButtonState(n);
        });
}

// --- State table -------------------------------------------------------------------------

void IntroControll::saveWantLookButton(long index, long long count, bool isFollow)
{
    const WantState state{count, isFollow};
    _lookButtonDict[index] = state;
    // Without wrapping there are no copies to keep in step.
    if (!isWrapping())
        return;
    // E.g. 3 films, pages 0 to 4: last = 4, so a state saved for page 0 also goes to page 3, page
    // 3's to 0, page 1's to 4 and page 4's to 1; the pages in between have no copy.
    const long last = long(_pages.size()) - 1;
    // Page 0 copies the last film (page last - 1); page last copies the first film (page 1).
    if (index == 0)
        _lookButtonDict[last - 1] = state;
    else if (index == last - 1)
        _lookButtonDict[0] = state;
    else if (index == 1)
        _lookButtonDict[last] = state;
    else if (index == last)
        _lookButtonDict[1] = state;
}

// Returns nothing for a page never saved, letting callers seed it from the film model.
std::optional<IntroControll::WantState> IntroControll::getWantLookButton(long index) const
{
    auto it = _lookButtonDict.find(index);
    if (it == _lookButtonDict.end())
        return std::nullopt;
    return it->second;
}

// --- Scrolling ---------------------------------------------------------------------------

void IntroControll::moveToTargetPosition(double x) { _scrollView->setContentOffset({x, 0}, true); }

void IntroControll::scrollViewDidScroll(ScrollView& scrollView)
{
    // The cover is created on the first scroll and afterwards only unhidden; showButton hides it
    // again when the button fade ends.
    if (!_coverView) {
        // With no window yet nothing is created, and the next scroll tries again.
        if (auto window = firstWindow()) {
            _coverView = View::create(Rect{0, 0, Device::current().screenWidth(), Device::current().screenHeight()});
            _coverView->setBackgroundColor(Color::clear());
            window->addSubview(_coverView);
        }
    } else {
        _coverView->setHidden(false);
    }
    // Placing itself on the first film is the carousel's own move, not a swipe the hint asks for.
    if (scrollView.isDragging())
        _placing = false;
    // Once a real swipe has begun, the hint is told to hide on every scroll event.
    if (!_placing)
        NotificationCenter::defaultCenter().post("notifition_hideScrollTip", self<IntroControll>(), nullptr, this);

    // Reaching a copy jumps, without animation, to the same film among the real pages; e.g. 5
    // pages at w = 375: x = 1500, the copy of the first film, jumps to 375, and x = 0 jumps to
    // 1125, the real last film.
    if (isWrapping()) {
        const double x = scrollView.contentOffset().x;
        const double w = Device::current().screenWidth();
        const double pageCount = double(_pages.size());
        if (x >= w * (pageCount - 1))
            scrollView.setContentOffset({w, 0}, false);
        else if (x <= 0)
            scrollView.setContentOffset({w * (pageCount - 2), 0}, false);
    }
    // Runs after the jump, so it sees the corrected offset.
    initShow();
}

// Loads the poster pair for a page: the lower view gets this page's poster, the upper view the
// next page's, ready for a forward swipe.
void IntroControll::loadPosters(int page)
{
    const auto film = _pages[size_t(page)];
    auto poster = _backgroundImage1;
    // Centred while the loading picture shows; the completion switches back to aspect fill.
    poster->setContentMode(ContentMode::Center);
    // The completion holds the view weakly and does nothing once it is gone.
    std::weak_ptr<ImageView> weakPoster = poster;
    poster->setImageWithURL(bigPoster(film), loadingPlaceholder(),
                            [weakPoster](const Image&, const Error* error, const std::string&) {
                                auto p = weakPoster.lock();
                                if (!p)
                                    return;
                                p->setContentMode(ContentMode::ScaleAspectFill);
                                // A failed load leaves a fixed fallback picture in place of the
                                // poster.
                                if (error)
                                    p->setImage(Image::named("ImageNull_750x1136.png"));
                            });
    // The last page has no next page, so the upper poster is emptied.
    if (size_t(page) + 1 < _pages.size())
        _backgroundImage2->setImageWithURL(bigPoster(_pages[size_t(page) + 1]));
    else
        _backgroundImage2->setImage(Image());
}

// Derives the page, the poster alphas and the button fade from the pager's offset, taking pages to
// be as wide as this view.
void IntroControll::initShow()
{
    const double w = width();
    // A zero width would break the page division, and an empty list has no page to show.
    if (w <= 0 || _pages.empty())
        return;
    const double offset = _scrollView->contentOffset().x;
    // The page whose left edge is at or before the offset; e.g. offset 500 at w = 375 gives page
    // 1, and the clamp keeps overscroll inside the list.
    const int g = std::clamp(int(offset / w), 0, int(_pages.size()) - 1);
    // Posters reload only when the page changes, not on every frame.
    if (g != _currentPhotoNum) {
        _currentPhotoNum = g;
        loadPosters(g);
    }
    _curOffsetX = offset;
    // How far past that page's left edge the pager is: 125 in the example above; negative only
    // when pulled before page 0.
    const double t = offset - _currentPhotoNum * w;
    if (t < 0) {
        _backgroundImage2->setAlpha(0);
        // Pulled before the first page, the lower poster fades with the pull; e.g. t = -75 at w =
        // 375 gives alpha 300 / 375 = 0.8.
        _backgroundImage1->setAlpha((w - std::min(-t, w)) / w);
    } else if (t == 0) {
        // Exactly on a page the pager is at rest: direction tracking is reset, the placing flag is
        // dropped, the blur is retaken and the button chosen.
        _backgroundImage1->setAlpha(1);
        _backgroundImage2->setAlpha(0);
        _lastPageNum = _currentPhotoNum;
        _lastOffsetX = 0;
        _scrollDirection = 0;
        _placing = false;
        // Retaken here only, so the blur matches the poster that has settled.
        _statusBlur->captureOnce();
        initScrollEnd();
    } else if (_currentPhotoNum == int(_pages.size()) - 1) {
        // Past the last page there is no next poster to fade in; only the current one fades out.
        _backgroundImage1->setAlpha(1 - t / w);
    } else {
        // Cross-fade toward the next page; e.g. t = 150 at w = 375 gives the upper poster 0.4 and
        // the lower one 0.6.
        _backgroundImage2->setAlpha(t / w);
        _backgroundImage1->setAlpha(1 - t / w);
        // The visible button fades as the user swipes away from the film at rest.
        double b = 1;
        // The first frame after a rest only records the offset; from the next one the direction is
        // fixed for the swipe, 1 forward and 2 back.
        if (_lastOffsetX != 0) {
            if (_scrollDirection == 0)
                _scrollDirection = offset > _lastOffsetX ? 1 : (offset < _lastOffsetX ? 2 : 0);
            // Moving forward, the button fades by 1 - t / w; moving back, where t starts near w,
            // by t / w; a reversal mid-swipe keeps it at 1.
            if (_scrollDirection == 1 && offset > _lastOffsetX)
                b = 1 - t / w;
            else if (_scrollDirection == 2 && offset < _lastOffsetX)
                b = t / w;
        }
        // Only the button already visible is faded; the hidden one stays at 0.
        if (_wantLookBtn->alpha() == 0)
            _buyBtn->setAlpha(b);
        else if (_buyBtn->alpha() == 0)
            _wantLookBtn->setAlpha(b);
        _lastOffsetX = offset;
    }
}

// Shows the button for the page just settled on, using the _lastPageNum that initShow has just
// set.
void IntroControll::initScrollEnd()
{
    const long p = _lastPageNum;
    const auto& film = _pages[size_t(p)];
    // Bookable films get the buy button, tagged with the page, and the want-to-see state is left
    // untouched.
    if (canBook(film)) {
        _buyBtn->setTag(p);
        showButton(_buyBtn, _wantLookBtn, true);
        return;
    }
    _wantLookBtn->setTag(p);
    WantState state;
    // A saved state wins over the model, so a change made by a tap or a notification survives
    // leaving and returning to the page.
    if (auto entry = getWantLookButton(p)) {
        state = *entry;
    } else {
        state.count = film->followCount ? film->followCount->longLongValue() : 0;
        state.isFollow = film->userIsFollow && film->userIsFollow->boolValue();
        // Seeded from the model and saved, with its copy, for the next rest here.
        saveWantLookButton(p, state.count, state.isFollow);
    }
    // Drawn without animation, so the heart jumps straight to its end frame.
    changeAttentionBtnState(state.isFollow, state.count, false);
    showButton(_wantLookBtn, _buyBtn, true);
}

// Fades one button in and the other out over kSettleSeconds; when the fade ends the touch cover is
// hidden and touches pass again.
void IntroControll::showButton(const std::shared_ptr<Button>& shown, const std::shared_ptr<Button>& hidden, bool)
{
    std::weak_ptr<IntroControll> weak = self<IntroControll>();
    View::animate(
        kSettleSeconds,
        [shown, hidden] {
            shown->setAlpha(1);
            hidden->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock(); self && self->_coverView)
                self->_coverView->setHidden(true);
        });
}

void IntroControll::removeCover()
{
    // The cover is dropped as well, so the next scroll builds a new one.
    if (_coverView) {
        _coverView->removeFromSuperview();
        _coverView.reset();
    }
}

void IntroControll::didMoveToWindow()
{
    // Discarded (the home rebuilds its page): a cover left on the window would take every touch.
    if (!window())
        removeCover();
}

// --- Buttons -----------------------------------------------------------------------------

void IntroControll::changeAttentionBtnState(bool followed, long long count, bool animated)
{
    _wantLookBtn->setBackgroundImage(Image::named(followed ? "btn_want_p.png" : "btn_want.png"));
    _wantLookLabel->setText(followed ? "已想看" : "想看");
    if (!animated)
        _wantLookImgage->setImage(Image::named(followed ? "like8.png" : "like1.png"));
    // Below 100 the count line is blanked and the label moves down to 11 to sit alone; e.g. 250
    // fills the count line and lifts the label to 4.
    if (count < 100) {
        _wantLookNumberLabel->setText("");
        _wantLookLabel->setTop(11);
    } else {
        _wantLookNumberLabel->setText(std::to_string(count) + "人");
        _wantLookLabel->setTop(4);
    }
}

bool IntroControll::signedIn() const { return Config::isSignedIn(); }

// Both button handlers send a signed-out user here instead of acting on the tap.
void IntroControll::pushLogin()
{
    HomeLinks::LoginFlags flags;
    flags.loginType = 10;
    flags.isRoot = false;
    flags.isBtnBackHidden = true;
    HomeLinks::pushLogin(navigation(), flags, true);
}

void IntroControll::onButtonTicket(Control& sender)
{
    // Counted before the sign-in check, so signed-out taps are counted too.
    Analytics::event("cinemaHomePageEventClickTicketBtn");
    if (!signedIn()) {
        pushLogin();
        return;
    }
    const long tag = sender.tag();
    // An out-of-range tag gives no film, and the showtimes screen then gets movie id 0.
    std::shared_ptr<HotMovieListModel> film = tag >= 0 && size_t(tag) < _pages.size() ? _pages[size_t(tag)] : nullptr;
    auto showtimes = ShowtimesController::create();
    showtimes->setCinemaId(cinemaModel && cinemaModel->cinemaId ? cinemaModel->cinemaId->longLongValue() : 0);
    showtimes->setMovieId(film && film->movieId ? film->movieId->longLongValue() : 0);
    // Without a live navigation controller the showtimes screen is built but not shown.
    if (auto nav = navigation())
        nav->pushViewController(showtimes, true);
}

void IntroControll::onButtonLook(Control& sender)
{
    if (!signedIn()) {
        pushLogin();
        return;
    }
    // One request at a time: taps while one is pending are dropped, not queued.
    if (_lookInFlight)
        return;
    const long tag = sender.tag();
    // A tag outside the pages is ignored.
    if (tag < 0 || size_t(tag) >= _pages.size())
        return;
    const auto film = _pages[size_t(tag)];
    // A page with no saved state counts as 0 followers and not followed.
    const WantState state = getWantLookButton(tag).value_or(WantState{});
    // isUserFollow keeps the state from before the tap; the answer and the heart animation both
    // read it.
    isUserFollow = state.isFollow;
    _wantLookNumber = state.count;
    Analytics::event(isUserFollow ? "cinemaHomePageEventClickNOWantLookBtn" : "cinemaHomePageEventClickWantLookBtn");
    _lookInFlight = true;
    std::weak_ptr<IntroControll> weak = self<IntroControll>();
    const std::int64_t movieId = film->movieId ? film->movieId->longLongValue() : 0;
    // Asks to follow when not followed, and to cancel when followed.
    ServicesCinema::addOrCancelFollowMovie(
        movieId, !isUserFollow,
        [weak, tag](std::shared_ptr<FollowMovieModel>) {
            auto self = weak.lock();
            if (!self)
                return;
            self->_lookInFlight = false;
            // The answer's model is not read: the new state is the opposite of the snapshot, e.g.
            // 120 not followed becomes 121 followed, and 120 followed becomes 119 not followed.
            const bool followed = !self->isUserFollow;
            const long long count = self->_wantLookNumber + (self->isUserFollow ? -1 : 1);
            // Drawn with animation, so the heart image is left to animationLookButton.
            self->changeAttentionBtnState(followed, count, true);
            self->_wantLookNumber = count;
            self->animationLookButton();
            // Saved under the tapped page and its copy, not under whatever page is now showing.
            self->saveWantLookButton(tag, count, followed);
        },
        [weak](const Error&) {
            // A failed request only frees the button; the drawn state is unchanged.
            if (auto self = weak.lock())
                self->_lookInFlight = false;
        });
}

void IntroControll::animationLookButton()
{
    // Restarts the heart frames from 2, replacing any run still going.
    _timerNumber = 2;
    if (_lookTimer)
        _lookTimer->invalidate();
    std::weak_ptr<IntroControll> weak = self<IntroControll>();
    // Repeats every kHeartFrameSeconds; the timer stops itself once the carousel is gone.
    _lookTimer = Timer::scheduled(kHeartFrameSeconds, true, [weak](Timer& timer) {
        if (auto self = weak.lock())
            self->changeLookButton();
        else
            timer.invalidate();
    });
}

void IntroControll::changeLookButton()
{
    // like2 to like8 after a follow and unlike2 to unlike12 after an unfollow, since isUserFollow
    // still holds the state from before the tap.
    const char* name = isUserFollow ? "unlike" : "like";
    _wantLookImgage->setImage(Image::named(std::string(name) + std::to_string(_timerNumber) + ".png"));
    const long lastFrame = isUserFollow ? 12 : 8;
    // The last frame is shown before the timer stops, so the heart ends on it.
    if (_timerNumber >= lastFrame) {
        if (_lookTimer)
            _lookTimer->invalidate();
        _lookTimer.reset();
        return;
    }
    ++_timerNumber;
}

void IntroControll::changeWantButtonState(const Notification& notification)
{
    const Json& info = notification.userInfo;
    // userInfo must be an object; a missing count reads as 0 and a missing isFollow as false.
    if (!info.is_object())
        return;
    auto number = [&](const char* key) { return Number::fromJson(info.value(key, Json())); };
    const auto count = number("count");
    const auto tag = number("buttonTag");
    const auto follow = number("isFollow");
    // Without a page tag there is nothing to update.
    if (!tag)
        return;
    const long long c = count ? count->longLongValue() : 0;
    const bool f = follow && follow->boolValue();
    // Saves for the page and its copy, then redraws the want-to-see button at once.
    saveWantLookButton(tag->longValue(), c, f);
    changeAttentionBtnState(f, c, false);
}
