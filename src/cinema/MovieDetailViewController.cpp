/*
 * Builds and drives the film detail page: a delayed fetch of the film fills a poster header
 * (title, rating, version, want-to-see and buy buttons, viewer strip), a synopsis panel hidden
 * behind it and an activity list below, all inside one outer scroll view. The outer scroll view's
 * delegate callbacks move the header, grow the top bar from 20 to 70 high, open the synopsis on a
 * long pull and hand the page over to the list's own table when the user scrolls up. Want-to-see
 * taps go to the server and play a frame animation; buying, publishing and going back push or pop
 * controllers and need sign-in. initCtrl must run before initMovieTopView and initMovieDetailView,
 * because both add to the views it creates.
 */
#include "MovieDetailViewController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/SmallViews.h"
#include "cinema/HomeLinks.h"
#include "cinema/ShowtimesController.h"
#include "cinema/ZqPullMessage.h"
#include "content/CommentHeaderScrollTableView.h"
#include "publish/PublishViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/VisualEffectView.h"
#include "services/ServicesCinema.h"
#include "services/ServicesComment.h"

#include <fmt/format.h>

namespace {

// Shared by the page, the hidden poster header and the synopsis host, so the header blends into
// the page background.
const Color kPageBackground = Color::rgb(247, 241, 236);
const Color kOrange = Color::rgb(245, 118, 67);
const Color kOrangePressed = Color::rgb(237, 98, 55);

// Absent optional text fields render as empty strings rather than failing.
std::string nonEmpty(const std::optional<std::string>& s) { return s.value_or(""); }

// White text with a small dark offset shadow, so title and rating stay readable on any poster.
std::shared_ptr<Label> shadowedLabel(double size)
{
    auto label = Label::create();
    label->setTextColor(Color::white());
    label->setFont(Font::systemFont(size));
    label->setShadow(Color::black(), Size { 0.5, 0.5 });
    return label;
}

// The orange buy buttons: "购票" in the header, the round "购" in the bar.
std::shared_ptr<Button> orangeButton(const Rect& frame, const char* title, double fontSize, double cornerRadius)
{
    // Background images rather than a background colour, so the pressed state can switch to the
    // darker orange.
    auto b = Button::create(frame);
    b->setTitle(title);
    b->setFont(Font::systemFont(fontSize));
    b->setTitleColor(Color::white());
    b->setCornerRadius(cornerRadius);
    b->setClipsToBounds(true);
    b->setBackgroundImage(UIImageColor::imageWithColor(kOrange));
    b->setBackgroundImage(UIImageColor::imageWithColor(kOrangePressed), ControlState::Highlighted);
    return b;
}

} // namespace

// Stops the want-to-see animation timer, drops the pending delayed getMovieInfo call and the
// notification observers, so none of them fires for a controller that is gone.
MovieDetailViewController::~MovieDetailViewController()
{
    if (_lookTimer)
        _lookTimer->invalidate();
    RunLoop::main().cancelKeyed(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Builds the synopsis text from the optional fields. Example: director "A" with no star gives
// "导演：A\n" then "\n" then the date line, so a blank line still separates the credits from the
// rest; with neither, both parts are empty and the text starts at the date.
std::string MovieDetailViewController::synopsisText(const MovieModel& m)
{
    const std::string director = nonEmpty(m.director), star = nonEmpty(m.star);
    std::string a = director.empty() ? "" : fmt::format("导演：{}\n", director);
    // With a star the blank line comes from the star's own trailing newlines; without one a lone
    // newline is added only if the director line exists.
    std::string b = star.empty() ? (a.empty() ? "" : "\n") : fmt::format("主演：{}\n\n", star);
    std::string c = fmt::format("{}上映\n剧情：{}\n国家：{}\n片长：{}\n\n剧情：{}", nonEmpty(m.releaseDate),
                                nonEmpty(m.emotion), nonEmpty(m.origin), nonEmpty(m.duration), nonEmpty(m.movieDes));
    return a + b + c;
}

// Only the back button and the notification observers are set up here; the rest of the page is
// built after the film detail arrives.
void MovieDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(kPageBackground);
    const double h = Device::current().screenHeight();
    // The way back exists even when the film could not be loaded.
    _backButton = Button::create(Rect { 10, h - 63, 53, 53 });
    // Tag 1001 identifies this button among the page's buttons.
    _backButton->setImage(Image::named("btn_toback.png"));
    _backButton->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _backButton->setTag(1001);
    // Every callback holds a weak pointer and locks it, so buttons, notifications and timers never
    // keep the controller alive.
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    _backButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->toBack();
    });
    view()->addSubview(_backButton);

    auto& center = NotificationCenter::defaultCenter();
    // A finished publish reloads; once the page is built, reLoadData only refreshes the activity
    // list.
    center.addObserver(self<MovieDetailViewController>(), "notifition_publishFinish", [weak](const Notification&) {
        if (auto self = weak.lock())
            self->reLoadData();
    });
    // Another screen can ask this page to open its synopsis; onBtnOpenMovieDetail ignores the
    // request until the page is built.
    center.addObserver(self<MovieDetailViewController>(), "notifition_openMovieDetail", [weak](const Notification&) {
        if (auto self = weak.lock())
            self->onBtnOpenMovieDetail();
    });
    reLoadData();
}

// Page views are logged in begin/end pairs under these two names.
void MovieDetailViewController::viewWillAppear(bool animated) { Analytics::beginLogPageView("进入电影内容页"); }

void MovieDetailViewController::viewWillDisappear(bool animated) { Analytics::endLogPageView("退出电影内容页"); }

// Two paths: once the activity view exists the page is built and only its data is refreshed;
// otherwise the full load starts.
void MovieDetailViewController::reLoadData()
{
    if (_actView) {
        _actView->initData();
        return;
    }
    // The loading overlay is shown at once, though the fetch is deferred half a second.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    // Keyed on this controller so the destructor's cancelKeyed can drop the call if the page
    // closes within the half second.
    RunLoop::main().afterKeyed(this, "getMovieInfo", 0.5, [weak] {
        if (auto self = weak.lock())
            self->getMovieInfo();
    });
}

// Fetches the film by id; on success builds the page in the order initCtrl, viewer list, model,
// header, synopsis panel.
void MovieDetailViewController::getMovieInfo()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    // The service takes the id as a string, so the numeric movieId is converted here.
    ServicesCinema::getMovieDetial(
        std::to_string(movieId),
        [weak](std::shared_ptr<MovieModel> model) {
            auto self = weak.lock();
            // If the page was already built by an earlier response, a later one is dropped so the
            // views are never created twice.
            if (!self || self->_actView)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // Must come first: the header and the synopsis panel add their views to the scroll,
            // top and status-bar views made here.
            self->initCtrl();
            // Started before the header exists; its callback checks for the viewer strip view
            // before drawing into it.
            self->loadViewerList("movie");
            // A null reply becomes an empty model, so every field falls back to empty text or zero
            // rather than the page failing to build.
            self->movieModel = model ? model : std::make_shared<MovieModel>();
            self->initMovieTopView();
            self->initMovieDetailView();
        },
        [weak](const Error&) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // Whatever the cause: the page stays empty but for its back button.
            Tool::showWarningTip(kNoNetwork, 2);
        });
}

// Creates the outer scroll view, the header host, the hidden synopsis host, the activity list, the
// top bar and the publish button.
void MovieDetailViewController::initCtrl()
{
    const double w = Device::current().screenWidth();
    const double h = Device::current().screenHeight();
    // The controller is the delegate, which routes all the scroll handling below to this view.
    _contentScrollView = ScrollView::create(Rect { 0, 0, w, h });
    _contentScrollView->setDelegate(self<MovieDetailViewController>());
    _contentScrollView->setDelaysContentTouches(false);
    _contentScrollView->setShowsVerticalScrollIndicator(false);
    // Inserted below the back button so the back button always stays on top of the scrolling
    // content.
    view()->insertSubviewBelow(_contentScrollView, _backButton);

    _movieTopView = View::create(Rect { 0, 0, w, h });
    _movieTopView->setBackgroundColor(kPageBackground);
    _contentScrollView->addSubview(_movieTopView);
    // The synopsis host sits under the poster and starts fully transparent; openMovieDetail fades
    // it in.
    _movieDetailView = View::create(Rect { 0, kPosterBottom, w, h - kPosterBottom });
    _movieDetailView->setBackgroundColor(Color::white());
    _movieDetailView->setAlpha(0);
    _movieTopView->addSubview(_movieDetailView);

    // The activity list starts at kListTop inside the same scroll view as the header.
    _actView = MovieActivity::create(Rect { 0, kListTop, w, h }, movieId);
    _actView->setNavigation(navigationController());
    _actView->setDelegate(self<MovieDetailViewController>());
    _contentScrollView->addSubview(_actView);
    // The frame is set again after the list has reported its own height, so the whole list is laid
    // out at full length.
    _actView->setFrame(Rect { 0, kListTop, w, _actView->movieActivityViewHeight() });
    // The list's inner table stays still at first, so drags move the outer page; headViewAnimate
    // enables it once the bar is full height.
    _actView->disableTableViewScroll();
    // Content height equals the list's top plus its height, so the outer view can scroll exactly
    // to the list's end.
    _contentScrollView->setContentSize(Size { w, kListTop + _actView->movieActivityViewHeight() });

    // The bar starts 20 high and clips a 70-high blur; growing it to 70 reveals the compact title
    // and buttons placed between y 26 and 59.
    _statusBarBg = View::create(Rect { 0, 0, w, 20 });
    _statusBarBg->setClipsToBounds(true);
    auto blur = VisualEffectView::create(BlurEffectStyle::Dark, Rect { 0, 0, w, 70 });
    blur->setAlpha(0.99);
    _statusBarBg->addSubview(blur);
    view()->insertSubviewBelow(_statusBarBg, _backButton);

    // Mirrors the back button in the bottom-right corner; tag 100 identifies it.
    _publishButton = Button::create(Rect { w - 63, h - 63, 53, 53 });
    _publishButton->setBackgroundImage(Image::named("btn_edit.png"));
    _publishButton->setBackgroundImage(Image::named("btn_edit_selected.png"), ControlState::Highlighted);
    _publishButton->setTag(100);
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    _publishButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonPublishAeticle();
    });
    view()->addSubview(_publishButton);

    // Pushed messages are offered only to signed-in users, with the "cinemaPageTime" key.
    if (Config::isSignedIn())
        ZqPullMessage::showPushMessage(navigationController(), 4, nullptr, "cinemaPageTime");
}

// Fills the header from movieModel; initCtrl must have run, since this adds to the top view and
// the top bar.
void MovieDetailViewController::initMovieTopView()
{
    const double w = Device::current().screenWidth();
    const MovieModel& m = *movieModel;
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();

    // 1. The viewers, behind the poster until the header is pulled down.
    _userHeadView = View::create(Rect { 0, kViewerRestY, w, 53 });
    // Added before the poster, so the poster covers it until scrolling moves it down.
    _userHeadView->setBackgroundColor(Color::black());
    _movieTopView->addSubview(_userHeadView);

    // 2. The thin strip that opens the synopsis.
    _movieInfoBtn = Button::create(Rect { 0, kPosterBottom, w, 15 });
    _movieInfoBtn->setBackgroundColor(Color::black());
    _movieInfoBtn->setImage(Image::named("movie_info_more.png"));
    // Reacts on touch down rather than touch up, so the synopsis opens as soon as the strip is
    // touched.
    _movieInfoBtn->addTarget(ControlEvent::TouchDown, [weak](Control&) {
        if (auto self = weak.lock())
            self->onBtnOpenMovieDetail();
    });
    _movieTopView->addSubview(_movieInfoBtn);

    // 3. The poster.
    auto poster = ImageView::create(Rect { 0, 0, w, kPosterBottom });
    // Clipping keeps the aspect-filled image inside the poster frame.
    poster->setClipsToBounds(true);
    poster->setBackgroundColor(Color::rgb(26, 29, 36));
    // The placeholder is shown centred while loading; the completion switches to aspect fill for
    // the real image.
    poster->setContentMode(ContentMode::Center);
    poster->setImageWithURL(nonEmpty(m.logoLandscapeUrl), Image::named("loading_black_280x180.gif"),
                            [poster = std::weak_ptr<ImageView>(poster)](const Image&, const Error* error,
                                                                        const std::string&) {
                                auto view = poster.lock();
                                if (!view)
                                    return;
                                view->setContentMode(ContentMode::ScaleAspectFill);
                                // On a failed download a fixed empty-poster image replaces the
                                // placeholder.
                                if (error)
                                    view->setImage(Image::named("ImageNull_750x418.png"));
                            });
    _movieTopView->addSubview(poster);

    // 4. Title, rating and version on one line; a long title is cut so that all three fit.
    _titleLabel = shadowedLabel(14);
    _titleLabel->setText(nonEmpty(m.title));
    _titleLabel->sizeToFit();
    _rateLabel = shadowedLabel(14);
    _rateLabel->setText(nonEmpty(m.rate) + "分");
    _rateLabel->sizeToFit();
    const std::string version = nonEmpty(m.version);
    // Stays 0 when the film has no version, which lets the title use that space.
    double versionWidth = 0;
    if (!version.empty()) {
        _versionLabel = Label::create();
        _versionLabel->setFont(Font::systemFont(12));
        _versionLabel->setTextColor(Color::white());
        _versionLabel->setTextAlignment(TextAlignment::Center);
        _versionLabel->setText(version);
        _versionLabel->sizeToFit();
        // Ten points of padding around the text inside the bordered badge.
        versionWidth = _versionLabel->width() + 10;
        _versionLabel->setFrame(Rect { w - 10 - versionWidth, 35, versionWidth, 16 });
        _versionLabel->setBorderColor(Color::white());
        _versionLabel->setBorderWidth(0.5);
        _versionLabel->setCornerRadius(2);
    }
    // Room left for the title after the left margin, rating, version badge and gaps; for example a
    // 375-wide screen with a 40-wide badge leaves 375 - 15 - 35 - 40 - 25 - 10 = 250.
    const double maxTitle = w - 15 - 35 - versionWidth - 25 - 10;
    _titleLabel->setFrame(Rect { 15, 35, std::min(_titleLabel->width(), maxTitle), _titleLabel->height() });
    // The rating starts 10 points after the title's right edge, since the title starts at 15.
    _rateLabel->setFrame(Rect { _titleLabel->width() + 25, 35, _rateLabel->width(), _rateLabel->height() });
    _movieTopView->addSubview(_titleLabel);
    _movieTopView->addSubview(_rateLabel);
    if (_versionLabel)
        _movieTopView->addSubview(_versionLabel);

    // 5. The compact bar, seen once the strip is 70 high.
    auto barTitle = Label::create();
    barTitle->setFont(Font::systemFont(14));
    barTitle->setTextColor(Color::white());
    barTitle->setText(nonEmpty(m.title));
    barTitle->sizeToFit();
    // The compact title starts at 60, after the small heart, and is capped so the version badge
    // still fits on the right.
    barTitle->setFrame(Rect { 60, 34, std::min(barTitle->width(), w - 60 - versionWidth - 20), barTitle->height() });
    _statusBarBg->addSubview(barTitle);
    // The compact badge copies the header badge's width, so both show the version the same size.
    if (_versionLabel) {
        auto barVersion = Label::create(Rect { barTitle->right() + 10, 35, versionWidth, 16 });
        barVersion->setFont(Font::systemFont(12));
        barVersion->setTextColor(Color::white());
        barVersion->setTextAlignment(TextAlignment::Center);
        barVersion->setText(version);
        barVersion->setBorderColor(Color::white());
        barVersion->setBorderWidth(0.5);
        barVersion->setCornerRadius(2);
        _statusBarBg->addSubview(barVersion);
    }
    auto follow = [weak](Control& sender) {
        if (auto self = weak.lock())
            self->userMovieFollow(sender);
    };
    auto ticket = [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonTicket();
    };
    // Tag 0 marks the compact heart, so userMovieFollow logs a different event for it than for the
    // header button (tag 1).
    _attentionBtn_1 = Button::create(Rect { 15, 28, 31, 31 });
    _attentionBtn_1->setTag(0);
    _attentionBtn_1->addTarget(ControlEvent::TouchUpInside, follow);
    _statusBarBg->addSubview(_attentionBtn_1);
    // Any nonzero buyTicketStatus counts as buyable; both buy buttons are hidden otherwise.
    const bool canBuy = buyTicketStatus != 0;
    _smallBuyButton = orangeButton(Rect { w - 48, 26, 33, 33 }, "购", 17, 16.5);
    _smallBuyButton->addTarget(ControlEvent::TouchUpInside, ticket);
    _smallBuyButton->setHidden(!canBuy);
    _statusBarBg->addSubview(_smallBuyButton);

    // 6. The want-to-see button; half the width when the buy button stands beside it.
    const double half = (w - 24) / 2;
    // Example on a 375-wide screen: half is (375 - 24) / 2 = 175.5, so with a cinema and buying
    // both buttons are 175.5 wide with an 8-point gap; otherwise it spans 359.
    _attentionBtn = Button::create(Rect { 8, 190, cinemaId != 0 && canBuy ? half : w - 16, 34 });
    _attentionBtn->setTag(1);
    _attentionBtn->setCornerRadius(3);
    _attentionBtn->setClipsToBounds(true);
    // Translucent black backgrounds, a little darker while pressed.
    _attentionBtn->setBackgroundImage(UIImageColor::imageWithColor(Color::white(0, 0.6)));
    _attentionBtn->setBackgroundImage(UIImageColor::imageWithColor(Color::white(0, 0.7)), ControlState::Highlighted);
    _attentionBtn->addTarget(ControlEvent::TouchUpInside, follow);
    _wantLookImage = ImageView::create(Rect { 0, 1.5, 31, 31 });
    _wantLookLabel = Label::create();
    _wantLookLabel->setTextColor(Color::white());
    _wantLookLabel->setFont(Font::systemFont(14));
    _wantLookNumberLabel = Label::create();
    _wantLookNumberLabel->setTextColor(Color::white());
    _wantLookNumberLabel->setFont(Font::systemFont(12));
    // Icon and texts on a plain layer, so that they read as the button's content.
    auto content = View::create(_attentionBtn->bounds());
    // Without this the layer would take the touches and the button would never fire.
    content->setUserInteractionEnabled(false);
    content->addSubview(_wantLookImage);
    content->addSubview(_wantLookLabel);
    content->addSubview(_wantLookNumberLabel);
    _attentionBtn->addSubview(content);
    _movieTopView->addSubview(_attentionBtn);

    // 7. The state the film detail reports.
    isFollow = m.userIsFollow && m.userIsFollow->boolValue();
    // A missing follow count reads as 0 and a missing follow flag as not followed.
    _wantLookNumber = m.followCount ? m.followCount->longLongValue() : 0;
    // Not animated, so the static heart images are set for the first state.
    changeAttentionBtnState(isFollow, _wantLookNumber, false);

    // 8. The buy button.
    _buyButton = orangeButton(Rect { half + 16, 190, half, 34 }, "购票", 14, 3);
    // Shares the ticket handler with the compact "购" button, so both lead to the same showtimes
    // screen.
    _buyButton->addTarget(ControlEvent::TouchUpInside, ticket);
    _buyButton->setHidden(!canBuy);
    _movieTopView->addSubview(_buyButton);
}

void MovieDetailViewController::initMovieDetailView()
{
    // Sized from the synopsis host made in initCtrl, so the panel fills the space below the
    // poster.
    const double w = _movieDetailView->width();
    const double h = _movieDetailView->height();
    auto scroll = ScrollView::create(Rect { 0, 0, w, h });
    scroll->setDelaysContentTouches(false);
    _movieDetailView->addSubview(scroll);

    auto title = Label::create(Rect { 20, 73, w - 40, 20 });
    title->setFont(Font::systemFont(17));
    title->setTextColor(Color::black());
    title->setText(nonEmpty(movieModel->title));
    scroll->addSubview(title);

    // Zero height and unlimited lines; the height follows from the text after setLabelSpacing lays
    // it out.
    _synopsisLabel = Label::create(Rect { 20, 110, w - 40, 0 });
    _synopsisLabel->setNumberOfLines(0);
    _synopsisLabel->setFont(Font::systemFont(14));
    _synopsisLabel->setTextColor(Color::white(0, 0.6));
    _synopsisLabel->setText(synopsisText(*movieModel));
    Tool::setLabelSpacing(_synopsisLabel, 5, TextAlignment::Left);
    scroll->addSubview(_synopsisLabel);
    // The content height is the synopsis height plus 170 for the title above and the space below,
    // so the last lines scroll clear of the mask and close button.
    scroll->setContentSize(Size { w, _synopsisLabel->height() + 170 });

    // A fade image over the bottom of the panel; it ignores touches so the text underneath still
    // scrolls.
    auto mask = ImageView::create(Rect { 0, h - 57, w, 57 });
    mask->setImage(Image::named("movie_detail_mask.png"));
    mask->setContentMode(ContentMode::ScaleToFill);
    mask->setUserInteractionEnabled(false);
    _movieDetailView->addSubview(mask);
    auto close = Button::create(Rect { (w - 53) / 2, h - 63, 53, 53 });
    close->setImage(Image::named("btn_arrowup.png"));
    close->setImage(Image::named("btn_arrowup_selected.png"), ControlState::Highlighted);
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    close->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onBtnCloseMovieDetail();
    });
    _movieDetailView->addSubview(close);
}

// Loads who viewed the film and draws their avatars and the total count into the viewer strip.
void MovieDetailViewController::loadViewerList(const std::string& contentType)
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    ServicesComment::getUserBrowseRecordList(
        movieId, contentType,
        [weak](std::shared_ptr<UserListModel> list) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // The strip is only drawn when the header exists; otherwise the reply is dropped.
            if (!list || !self->_userHeadView)
                return;
            self->_viewerUserList = list->viewer_list;
            // The total arrives as a value read through its string form; text that is not a number
            // parses to 0.
            self->_viewerTotalCount = list->total_count ? std::atoll(list->total_count->stringValue().c_str()) : 0;
            const double stripWidth = self->_userHeadView->width();
            // The avatars start 45 points in, leaving the left part for the count label added
            // after them.
            auto strip = CommentHeaderScrollTableView::create(Rect { 45, 10, stripWidth - 45, 33 },
                                                              self->_viewerUserList, self->navigationController(), 2);
            self->_userHeadView->addSubview(strip);
            self->_viewUserCount = Label::create(Rect { 0, 0, 60, 53 });
            self->_viewUserCount->setText(fmt::format("{}人", self->_viewerTotalCount));
            self->_viewUserCount->setTextColor(Color::white(1, 0.8));
            self->_viewUserCount->setBackgroundColor(Color::black());
            self->_viewUserCount->setTextAlignment(TextAlignment::Center);
            self->_viewUserCount->setFont(Font::systemFont(12));
            self->_userHeadView->addSubview(self->_viewUserCount);
        },
        [weak](const Error&) {
            if (auto self = weak.lock())
                HudOverlayView::hideAlertFromView(self->view(), true);
        });
}

// Sets the want-to-see text and centres icon, text and optional count inside the button. When
// animated, the heart images are left to animationLookButton.
void MovieDetailViewController::changeAttentionBtnState(bool followed, std::int64_t count, bool animated)
{
    const double bw = _attentionBtn->width();
    _wantLookLabel->setText(followed ? "已想看" : "想看");
    if (!animated) {
        Image heart = Image::named(followed ? "like8.png" : "like1.png");
        _wantLookImage->setImage(heart);
        _attentionBtn_1->setBackgroundImage(heart);
    }
    // Below 100 no count is shown. Example: a 175.5-wide button puts the icon at (175.5 - 37 - 45)
    // / 2 = 46.75 and the text at 83.75.
    if (count < 100) {
        _wantLookNumberLabel->setText("");
        _wantLookImage->setFrame(Rect { (bw - 37 - 45) / 2, 1.5, 31, 31 });
        _wantLookLabel->setFrame(Rect { _wantLookImage->left() + 37, 0, 45, 34 });
        return;
    }
    // From 100 on, the count is measured first so the centring can take its width into account.
    _wantLookNumberLabel->setText(fmt::format("{}人", count));
    _wantLookNumberLabel->sizeToFit();
    const double x = _wantLookNumberLabel->width();
    // The icon, 37 points from the text, the text's 50 points and the count's width are centred
    // together.
    _wantLookImage->setFrame(Rect { (bw - 37 - 50 - x) / 2, 1.5, 31, 31 });
    _wantLookLabel->setFrame(Rect { _wantLookImage->left() + 37, 0, 45, 34 });
    _wantLookNumberLabel->setFrame(Rect { _wantLookLabel->left() + 50, 11, x, 12 });
}

// Plays the heart frames on both hearts every 0.04 seconds, starting from frame 2; an earlier run
// is stopped first.
void MovieDetailViewController::animationLookButton()
{
    _timerNumber = 2;
    if (_lookTimer)
        _lookTimer->invalidate();
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    _lookTimer = Timer::scheduled(0.04, true, [weak](Timer& timer) {
        auto self = weak.lock();
        if (!self) {
            timer.invalidate();
            return;
        }
        // Read on every tick, after userMovieFollow updated isFollow, so following plays the like
        // frames and unfollowing the unlike frames.
        const bool marking = self->isFollow;
        Image frame = Image::named(fmt::format("{}{}.png", marking ? "like" : "unlike", self->_timerNumber));
        self->_wantLookImage->setImage(frame);
        self->_attentionBtn_1->setBackgroundImage(frame);
        ++self->_timerNumber;
        // Following stops after like8, seven frames in 0.28 seconds; unfollowing after unlike12,
        // eleven frames in 0.44 seconds.
        if (self->_timerNumber > (marking ? 8 : 12))
            timer.invalidate();
    });
}

// Pushes the login screen with its back button hidden; for a ticket purchase it also sets login
// type 10 and non-root.
void MovieDetailViewController::goLogin(bool forTicket) const
{
    HomeLinks::LoginFlags flags;
    flags.isBtnBackHidden = true;
    if (forTicket) {
        flags.loginType = 10;
        flags.isRoot = false;
    }
    HomeLinks::pushLogin(navigationController(), flags, true);
}

// Toggles want-to-see on the server; signed-out users are sent to login instead.
void MovieDetailViewController::userMovieFollow(Control& sender)
{
    if (!Config::isSignedIn()) {
        goLogin(false);
        return;
    }
    // A second tap before the answer would draw from a state that is about to change.
    if (_followInFlight)
        return;
    // Tag 1 is the header button, any other tag the compact heart.
    Analytics::event(sender.tag() == 1 ? "contentEvent7" : "contentEvent23");
    _followInFlight = true;
    // The state before the tap is captured, so the reply toggles from it even if isFollow changes
    // meanwhile.
    const bool wasFollowed = isFollow;
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    ServicesCinema::addOrCancelFollowMovie(
        movieId, !wasFollowed,
        [weak, wasFollowed](std::shared_ptr<FollowMovieModel> reply) {
            auto self = weak.lock();
            if (!self)
                return;
            self->_followInFlight = false;
            // The count is adjusted locally by one, for example 120 becomes 119 on unfollowing,
            // not taken from the reply.
            const std::int64_t count = self->_wantLookNumber + (wasFollowed ? -1 : 1);
            self->changeAttentionBtnState(!wasFollowed, count, true);
            self->_wantLookNumber = count;
            // The reply's flag is kept when present; without a reply the toggled state is assumed.
            self->isFollow = reply ? reply->follow : !wasFollowed;
            // Started after isFollow is set, since each frame reads it to pick the like or unlike
            // images.
            self->animationLookButton();
        },
        [weak](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            // On failure the guard is released and the error logged, leaving the button and count
            // unchanged.
            self->_followInFlight = false;
            Log::line("userMovieFollow Error" + error.message());
        });
}

// Signed-out users go to login with the ticket flags; signed-in users get the showtimes for this
// film and cinema.
void MovieDetailViewController::onButtonTicket()
{
    if (!Config::isSignedIn()) {
        goLogin(true);
        return;
    }
    auto showtimes = ShowtimesController::create();
    showtimes->setMovieId(movieId);
    showtimes->setCinemaId(cinemaId);
    if (auto nav = navigationController())
        nav->pushViewController(showtimes, true);
}

void MovieDetailViewController::onButtonPublishAeticle()
{
    if (!Config::isSignedIn()) {
        goLogin(false);
        return;
    }
    auto composer = PublishViewController::create();
    // The composer takes a 32-bit id, so movieId is narrowed here.
    composer->set_movieId(static_cast<std::int32_t>(movieId));
    if (auto nav = navigationController())
        nav->pushViewController(composer, true);
    Analytics::event("contentEvent19");
}

// Leaves the page and tells the opener the final want-to-see state.
void MovieDetailViewController::toBack()
{
    // Nothing was loaded, so there is no state to report back.
    if (movieModel) {
        // btnTag is sent with the state so the receiver can tell which of its buttons to update.
        Json info = { { "isFollow", isFollow }, { "count", _wantLookNumber }, { "buttonTag", btnTag } };
        NotificationCenter::defaultCenter().post("notifition_changeWantButtonState", {}, info);
    }
    // The list's observers are removed before the pop, so they stop receiving notifications once
    // the page is gone.
    if (_actView)
        _actView->removeObserverFromNotificationCenter();
    if (auto nav = navigationController())
        nav->popViewController(true);
    Analytics::event("contentEvent18");
}

// ---- Motion ------------------------------------------------------------------------------

void MovieDetailViewController::onBtnOpenMovieDetail()
{
    // Only acts once the page is built; a notification can arrive before the film detail loads.
    if (!_movieDetailView)
        return;
    Analytics::event("contentEvent10");
    openMovieDetail();
}

void MovieDetailViewController::onBtnCloseMovieDetail()
{
    Analytics::event("contentEvent22");
    closeMovieDetail();
}

void MovieDetailViewController::openMovieDetail()
{
    // Fades the synopsis in over the header, moves the list off the bottom of the screen and drops
    // the viewer strip to the poster's bottom.
    if (!_movieDetailView)
        return;
    // The outer view is locked so a drag cannot move the page while the synopsis is open;
    // closeMovieDetail unlocks it.
    _contentScrollView->setScrollEnabled(false);
    const double h = Device::current().screenHeight();
    // Shared copies are captured so the animation blocks need no access to the controller.
    auto panel = _movieDetailView;
    auto more = _movieInfoBtn;
    auto list = _actView;
    auto viewers = _userHeadView;
    View::animate(
        0.3,
        [=] {
            panel->setAlpha(1);
            if (more)
                more->setAlpha(0);
            list->setTop(h);
            if (viewers)
                viewers->setTop(kPosterBottom);
        },
        [more](bool) {
            // The strip is hidden only after the fade, so it cannot catch touches while invisible.
            if (more)
                more->setHidden(true);
        });
}

// Reverses openMovieDetail over 0.4 seconds; the strip is unhidden first so it can fade back in.
void MovieDetailViewController::closeMovieDetail()
{
    if (!_movieDetailView)
        return;
    _contentScrollView->setScrollEnabled(true);
    auto panel = _movieDetailView;
    auto more = _movieInfoBtn;
    auto list = _actView;
    auto viewers = _userHeadView;
    if (more)
        more->setHidden(false);
    View::animate(0.4, [=] {
        list->setTop(kListTop);
        panel->setAlpha(0);
        if (more)
            more->setAlpha(1);
        if (viewers)
            viewers->setTop(kViewerRestY);
    });
}

void MovieDetailViewController::enableScrollView()
{
    if (_contentScrollView)
        _contentScrollView->setScrollEnabled(true);
}

void MovieDetailViewController::disableScrollView()
{
    if (_contentScrollView)
        _contentScrollView->setScrollEnabled(false);
}

// Returns the page to the top and the list to kListTop; outer scrolling is re-enabled only when
// the move ends.
void MovieDetailViewController::goTop()
{
    auto scroll = _contentScrollView;
    auto list = _actView;
    View::animate(
        0.3, [scroll] { scroll->setContentOffset(Point { 0, 0 }); },
        [scroll](bool) { scroll->setScrollEnabled(true); });
    View::animate(0.3, [list] { list->setTop(kListTop); });
}

// Remembers where a drag began, so scrollViewDidScroll can tell scrolling up from scrolling down.
void MovieDetailViewController::scrollViewWillBeginDragging(ScrollView& scrollView)
{
    _lastContentOffset = scrollView.contentOffset().y;
}

// Runs for every scroll of the outer view; nested scroll views reporting here are ignored.
void MovieDetailViewController::scrollViewDidScroll(ScrollView& scrollView)
{
    if (&scrollView != _contentScrollView.get())
        return;
    const double y = scrollView.contentOffset().y;
    // Compared with the offset at the start of the drag, not the previous event.
    const bool movingUp = y > _lastContentOffset;
    // The first upward move past offset 0 hands the page to the list once; the flag blocks repeats
    // until the hand-over animation ends.
    if (movingUp && !_isScrollOfArticleListView && y >= 0) {
        _isScrollOfArticleListView = true;
        scrollView.setBounces(false);
        scrollArticleListViewToTop();
        // The hand-over moved the page on; that move has run through here already.
        return;
    }
    // Pulling down moves the header with the offset, so it stays pinned to the screen's top
    // instead of leaving a gap.
    if (y <= 0)
        _movieTopView->setTop(y);
    // Re-evaluated on every event, so only a pull still past kOpenDistance when the finger lifts
    // opens the synopsis.
    _isOpenDetail = y <= -kOpenDistance;
    if (scrollView.isScrollEnabled() && _userHeadView && _movieInfoBtn) {
        // Counts as pulled only after a full point; for example y = -0.5 truncates to 0, leaving
        // the strip in place.
        const bool pulled = static_cast<long>(-y) >= 1;
        // The viewer strip slides down by the pull distance, no further than the poster's bottom.
        if (pulled)
            _userHeadView->setTop(std::min(kViewerRestY - y, kPosterBottom));
        _movieInfoBtn->setAlpha(pulled ? 0 : 1);
    }
    headViewAnimate(y, !movingUp);
}

// When the finger lifts, a long enough pull opens the synopsis.
void MovieDetailViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate)
{
    if (&scrollView != _contentScrollView.get())
        return;
    if (_isOpenDetail) {
        openMovieDetail();
        return;
    }
    // A pull that fell short springs back; a page already handed to the list stays there.
    if (scrollView.contentOffset().y < 0)
        scrollView.setContentOffset(Point { 0, 0 }, true);
}

// Returns early when the height is already right, so repeated scroll events do not restart the
// animation.
void MovieDetailViewController::setStatusBarHeight(double height)
{
    if (_statusBarBg->height() == height)
        return;
    auto strip = _statusBarBg;
    const double w = strip->width();
    View::animate(0.3, [strip, w, height] { strip->setFrame(Rect { 0, 0, w, height }); });
}

// From kBarFromOffset on, the list's table takes over scrolling and the bar grows to 70; below it
// the bar is 20, and scrolling down also locks the table again.
void MovieDetailViewController::headViewAnimate(double offset, bool isScrollToTop)
{
    if (!_actView || !_statusBarBg)
        return;
    if (offset >= kBarFromOffset) {
        _actView->enableTableViewScroll();
        setStatusBarHeight(70);
    } else if (isScrollToTop) {
        _actView->disableTableViewScroll();
        setStatusBarHeight(20);
    } else {
        setStatusBarHeight(20);
    }
}

// Slides the page until the list reaches the top and gives the scrolling to the list.
void MovieDetailViewController::scrollArticleListViewToTop()
{
    // Closes the synopsis first, so the list is back at kListTop before the page moves.
    closeMovieDetail();
    // The top inset matches the 70-high bar, so the list's first row starts below it; 60 at the
    // bottom keeps the last rows above the corner buttons.
    _actView->setTableViewContentInset(EdgeInsets { 70, 0, 60, 0 });
    // Locked during the slide so a drag cannot fight the animation.
    _contentScrollView->setScrollEnabled(false);
    auto scroll = _contentScrollView;
    std::weak_ptr<MovieDetailViewController> weak = self<MovieDetailViewController>();
    View::animate(
        0.3, [scroll] { scroll->setContentOffset(Point { 0, kListTop }); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // Clears the guard set in scrollViewDidScroll and restores the bouncing it turned off,
            // so the next hand-over can happen.
            self->_isScrollOfArticleListView = false;
            self->_contentScrollView->setBounces(true);
        });
}
