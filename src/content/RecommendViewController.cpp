/*
 * Shows one daily recommended topic: a header with its logo, title, picture, summary and like
 * button, a table whose articles are revealed one per bottom pull, and, once every article is
 * shown, a green footer with a countdown to the next update. A one-second timer keeps asking for
 * the topic until one arrives; topicArrived then stops it, records the topic and builds the table,
 * header and pull control in that order. A second one-second timer refreshes the countdown label
 * whenever the footer holds one. Likes are drawn at once and redrawn from the server's reply, and
 * several taps post notifications that tell the host to show or hide its recommend button.
 */
#include "RecommendViewController.h"
#include "account/UserHomeViewController.h"

#include "ArticleRows.h"
#include "OldRecommendViewController.h"
#include "RecommendShare.h"
#include "ZQJsonAnalytical.h"
#include "ExView/HudOverlayView.h"
#include "cinema/HomeLinks.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "services/ServicesContent.h"

#include <cstdio>
#include <random>

namespace {
// Shared by the footer panel and the scroll view's background, so the bounce area below the footer
// matches the panel.
const Color kFooterGreen = Color::rgb(141, 214, 65);

// Like counts of zero show as an empty label rather than "0"; any other value, negatives included,
// prints as its digits.
std::string countText(std::int64_t count)
{
    const std::string text = std::to_string(count);
    return text == "0" ? "" : text;
}

} // namespace

// setUp runs on the page already held by make_shared's pointer, the owner that setUp's weak timer
// and observer references point at.
std::shared_ptr<RecommendViewController> RecommendViewController::create(const Rect& frame, std::int64_t recommendId)
{
    auto page = std::make_shared<RecommendViewController>(frame);
    page->setUp(recommendId);
    return page;
}

// Both timers are stopped here; their callbacks would also invalidate themselves at the next tick,
// once the weak reference no longer locks.
RecommendViewController::~RecommendViewController()
{
    if (_timeReload)
        _timeReload->invalidate();
    if (_timeOfChangRecommendUpdatetime)
        _timeOfChangRecommendUpdatetime->invalidate();
}

// Order: the update times are read before the countdown timer starts, so its first tick already
// has them. The topic is not requested here; the reload timer's ticks request it until one
// arrives.
void RecommendViewController::setUp(std::int64_t recommendId)
{
    Application::shared().setStatusBarHidden(true);
    setBackgroundColor(Color::white());
    _currRecommendId = recommendId;
    getRecommendUpdateConfig();

    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();
    // Timers hold the page weakly: a page that is gone stops its timers at their next tick.
    _timeReload = Timer::scheduled(1.0, true, [weak](Timer& timer) {
        if (auto self = weak.lock())
            self->loadRecommendData();
        else
            timer.invalidate();
    });
    // Starts the one-second countdown refresh; it does nothing visible until initFootView has
    // added the tagged countdown label.
    startUpdateNextTime();

    // Each observer captures the page weakly, so a notification arriving after the page is gone
    // does nothing.
    auto& center = NotificationCenter::defaultCenter();
    auto me = self<RecommendViewController>();
    center.addObserver(me, "notifition_reloadRecommendView", [weak](const Notification&) {
        if (auto self = weak.lock())
            self->reloadRecommendDate();
    });
    center.addObserver(me, "notifition_updateArticleLikeCount", [weak](const Notification& n) {
        if (auto self = weak.lock())
            self->updateArticleLikeCount(n);
    });
    center.addObserver(me, "notifition_updateArticleCommentCountInTopic", [weak](const Notification& n) {
        if (auto self = weak.lock())
            self->updateArticleCommentCount(n);
    });
}

// Resetting the pointers after invalidating means the destructor finds no timer left to stop.
void RecommendViewController::stopTimers()
{
    if (_timeReload)
        _timeReload->invalidate();
    _timeReload.reset();
    stopUpdateNextTime();
}

// Removes the three observers registered in setUp, by name, for this page.
void RecommendViewController::clearNotification()
{
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name : { "notifition_reloadRecommendView", "notifition_updateArticleLikeCount",
                              "notifition_updateArticleCommentCountInTopic" })
        center.removeObserver(this, name);
}

// Posts with the page itself as the notification's object.
void RecommendViewController::post(const char* name)
{
    NotificationCenter::defaultCenter().post(name, std::shared_ptr<View>(self<RecommendViewController>()));
}

// The host navigation is found through the superview's next responder; with no superview, or a
// responder that is not a ViewController, the result is null and callers that push screens do
// nothing.
std::shared_ptr<NavigationController> RecommendViewController::hostNavigation() const
{
    auto parent = superview();
    auto* controller = parent ? dynamic_cast<ViewController*>(parent->nextResponder()) : nullptr;
    return controller ? controller->navigationController() : nullptr;
}

// --- Loading ----------------------------------------------------------------------------

void RecommendViewController::getRecommendUpdateConfig()
{
    // Each configured time falls back to its default when parseIssueTime cannot use the stored
    // value; only the hours and minutes are kept.
    const auto morning = topic::parseIssueTime(Config::getMorningRecommendUpdateOfTime(), topic::kDefaultMorning);
    const auto night = topic::parseIssueTime(Config::getNightRecommendUpdateOfTime(), topic::kDefaultEvening);
    _morningUpdateHour = morning.hour;
    _morningUpdateMinte = morning.minute;
    _nightUpdateHour = night.hour;
    _nightUpdateMinte = night.minute;
}

// Called on every tick of the reload timer; it also returns at once after a topic has arrived, so
// a tick that fires before the timer is stopped sends nothing.
void RecommendViewController::loadRecommendData()
{
    // One request at a time: a tick while one is under way waits for its answer.
    if (_loadingTopic || _recommendInfo)
        return;
    _loadingTopic = true;
    auto me = self<RecommendViewController>();
    // Any earlier alert, such as the no-network error from a failed attempt, is removed before the
    // loading alert appears.
    HudOverlayView::hideAlertFromView(me, false);
    HudOverlayView::showDefaultLoadingAlertOnView(me, kLoading, false, false);
    std::weak_ptr<RecommendViewController> weak = me;
    // Both callbacks hold the page weakly; an answer that comes after the page is gone is dropped.
    ServicesContent::getTopicList(
        _currRecommendId,
        [weak](std::shared_ptr<ContentBlockModel> model) {
            if (auto self = weak.lock())
                self->topicArrived(model);
        },
        [weak](const Error&) {
            if (auto self = weak.lock())
                self->topicFailed();
        });
}

// Clearing the flag is what lets the next timer tick try again, since the reload timer is still
// running.
void RecommendViewController::topicFailed()
{
    _loadingTopic = false;
    // A failure that comes after a topic has already been shown leaves the page as it is, with no
    // error alert.
    if (_recommendInfo)
        return;
    auto me = self<RecommendViewController>();
    HudOverlayView::hideAlertFromView(me, false);
    HudOverlayView::showDefaultErrorAlertOnView(me, kNoNetwork, false, true);
}

// The first topic wins: a later answer finds _recommendInfo set and is ignored.
void RecommendViewController::topicArrived(const std::shared_ptr<ContentBlockModel>& model)
{
    if (_recommendInfo)
        return;
    // A success without a topic counts as a failure; the retry goes on.
    if (!model) {
        topicFailed();
        return;
    }
    // The reload timer stops only here, so retries continue until a real topic arrives.
    _loadingTopic = false;
    if (_timeReload)
        _timeReload->invalidate();
    _timeReload.reset();
    _recommendInfo = ZQJsonAnalytical::analyticalRecommendInfo(*model);
    // The page's id becomes the one in the received topic, which is also the id used in cell
    // identifiers and the topic like request.
    _currRecommendId = _recommendInfo->recommendId;
    // Signed-out users get the id appended to a comma-terminated list of seen topics unless the
    // list already contains "id,"; for example seen "12," and id 34 gives "12,34,".
    if (!Config::isSignedIn()) {
        std::string seen = Config::getSeenRecommendIds().value_or("");
        const std::string piece = std::to_string(_currRecommendId) + ",";
        if (seen.find(piece) == std::string::npos)
            Config::setSeenRecommendIds(seen + piece);
    }
    _recommendLogoUrl = _recommendInfo->logoUrl;
    // Topic type 1 takes the morning placeholder logo; every other type takes the night one.
    _recommendLogoPlaceholderImageUrl = _recommendInfo->recommendType == 1 ? "image_recommend_morning_logo_default.png"
                                                                           : "image_recommend_night_logo_default.png";
    post("notifition_updateRecommendButtonImage");
    loadDataCallBack();
}

// Order matters: the first article is added before initCtrl so the table's first load already has
// one row, and the pull control is made last because it attaches to the table.
void RecommendViewController::loadDataCallBack()
{
    HudOverlayView::hideAlertFromView(self<RecommendViewController>(), true);
    addDataToArray();
    initCtrl();
    initRefreshCtrl();
}

// Reveals exactly one more article per call, the next in the topic's order; with 5 articles and 2
// shown it appends index 2. Once all are shown, or with no topic, it adds nothing.
void RecommendViewController::addDataToArray()
{
    if (!_recommendInfo)
        return;
    const size_t shown = _displayArticleList.size();
    if (shown < _recommendInfo->articleList.size())
        _displayArticleList.push_back(_recommendInfo->articleList[shown]);
}

// False while no topic has arrived, so the footer and green background never appear before
// loading.
bool RecommendViewController::allArticlesShown() const
{
    return _recommendInfo && _displayArticleList.size() >= _recommendInfo->articleList.size();
}

// The table is made once and fills the whole screen; later calls only reload it. The header is
// rebuilt on every call.
void RecommendViewController::initCtrl()
{
    if (!_tableView) {
        const double w = Device::current().screenWidth();
        const double h = Device::current().screenHeight();
        _tableView = TableView::create(Rect { 0, 0, w, h });
        _tableView->setDelegate(self<RecommendViewController>());
        _tableView->setDataSource(self<RecommendViewController>());
        _tableView->setShowsVerticalScrollIndicator(false);
        _tableView->setSeparatorColor(Color::clear());
        _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        addSubview(_tableView);
    } else {
        _tableView->reloadData();
    }
    _tableView->setBackgroundColor(Color::white());
    initHeaderView();
}

// Requires _recommendInfo to be set; it is dereferenced with no check. The header's height is only
// known at the end, so it starts at zero and is sized from the divider's bottom edge.
void RecommendViewController::initHeaderView()
{
    const auto& topic = *_recommendInfo;
    const double w = Device::current().screenWidth();
    auto header = View::create(Rect { 0, 0, w, 0 });
    header->setBackgroundColor(Color::white());
    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();

    // The round logo and the calendar button both open the calendar list, with a flag telling them
    // apart for analytics.
    auto logo = ImageView::create(Rect { 15, 30, 40, 40 });
    logo->setCornerRadius(20);
    logo->setClipsToBounds(true);
    logo->setImageWithURL(topic.logoUrl, Image::named(_recommendLogoPlaceholderImageUrl));
    logo->setUserInteractionEnabled(true);
    logo->addGestureRecognizer(TapGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->onTapRecommendList(false);
    }));
    header->addSubview(logo);

    auto title = Label::create(Rect { 70, 25, 200, 20 });
    title->setText(topic.title);
    title->setTextColor(Color::black());
    title->setFont(Font::systemFont(17));
    title->setTextAlignment(TextAlignment::Left);
    header->addSubview(title);

    auto badge = Button::create(Rect { 70, 50, 55, 20 });
    badge->setBackgroundImage(Image::named(topic.recommendType == 1 ? "image_morning.png" : "image_night.png"));
    header->addSubview(badge);

    // Pinned 63 points from the right edge whatever the screen width.
    _buttonCalendar = Button::create(Rect { w - 63, 22, 53, 53 });
    _buttonCalendar->setImage(Image::named("btn_calendar.png"));
    _buttonCalendar->setImage(Image::named("btn_calendar_selected.png"), ControlState::Highlighted);
    _buttonCalendar->setBackgroundColor(Color::clear());
    _buttonCalendar->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onTapRecommendList(true);
    });
    header->addSubview(_buttonCalendar);

    // The picture is 0.688 of the screen width tall, starting at y 97; on a 375-wide screen it is
    // about 258 points tall and ends near y 355.
    const Rect pictureFrame { 0, 97, w, w * 0.688 };
    _imageRecommendHeader = ImageView::create(pictureFrame);
    _imageRecommendHeader->setTag(kHeaderImageTag);
    _imageRecommendHeader->setClipsToBounds(true);
    _imageRecommendHeader->setContentMode(ContentMode::Center);
    // The loading image is centred until the load finishes; then the picture switches to
    // scale-to-fill, with the default header image put in first when the load failed. The weak
    // capture lets a header that was replaced be skipped.
    std::weak_ptr<ImageView> weakPicture = _imageRecommendHeader;
    _imageRecommendHeader->setImageWithURL(
        topic.headerImageUrl, Image::named("Loading.gif"), [weakPicture](const Image&, const Error* error, const std::string&) {
            auto picture = weakPicture.lock();
            if (!picture)
                return;
            if (error)
                picture->setImage(Image::named("image_recomend_header_image_default.png"));
            picture->setContentMode(ContentMode::ScaleToFill);
        });
    header->addSubview(_imageRecommendHeader);

    // A 20% black layer over the picture, matching its frame, so the white summary text stays
    // readable.
    auto dim = View::create(pictureFrame);
    dim->setBackgroundColor(Color::black());
    dim->setAlpha(0.2);
    header->addSubview(dim);

    const Font summaryFont = Font::systemFont(15);
    // The first summary is as tall as its text needs at the label width; the second label sits 7
    // points below it.
    const double summaryHeight = Tool::boundingRectWithSize(topic.summary, summaryFont, Size { w - 35, 1e6 }).height;
    // The labels are subviews of the picture, so y is measured from the picture's top: half its
    // height, lifted 20 points on screens 320 wide or less. At width 320 that is 220.16 / 2 - 20 ≈
    // 90.
    const double summaryY = pictureFrame.height() / 2 - (w <= 320 ? 20 : 0);
    _labelRecommendSummary = ShiningLabel::create(Rect { 20, summaryY, w - 35, summaryHeight });
    _labelRecommendSummary2 = ShiningLabel::create(Rect { 20, summaryY + summaryHeight + 7, w - 35, 20 });
    for (const auto& label : { _labelRecommendSummary, _labelRecommendSummary2 }) {
        label->setTextColor(Color::white());
        label->setFont(summaryFont);
        label->setNumberOfLines(0);
        label->setLineBreakMode(LineBreakMode::CharWrap);
        label->setBackgroundColor(Color::clear());
        _imageRecommendHeader->addSubview(label);
    }
    _labelRecommendSummary->setText(topic.summary);
    _labelRecommendSummary2->setText(topic.summary2);
    _labelRecommendSummary2->setTextAlignment(TextAlignment::Right);

    // The share button, like button, count and dates sit on one bar 20 points below the picture.
    const double barY = pictureFrame.maxY() + 20;
    _buttonShare = Button::create(Rect { 5, barY, 53, 53 });
    _buttonShare->setImage(Image::named("button_news_share.png"));
    _buttonShare->setImageEdgeInsets(EdgeInsets { 10, 10, 10, 10 });
    _buttonShare->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->touchUpShareRecommendImage();
    });
    header->addSubview(_buttonShare);

    _buttonLike = Button::create(Rect { 64, barY, 53, 53 });
    _buttonLike->setImageEdgeInsets(EdgeInsets { 10, 10, 10, 10 });
    _buttonLike->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->touchUpLikeRecommend();
    });
    header->addSubview(_buttonLike);

    _labelRecommendLikeCount = Label::create(Rect { 117, barY, 100, 53 });
    _labelRecommendLikeCount->setFont(Font::systemFont(10));
    _labelRecommendLikeCount->setTextColor(Color::rgb(163, 163, 163));
    _labelRecommendLikeCount->setTextAlignment(TextAlignment::Left);
    header->addSubview(_labelRecommendLikeCount);
    // Draws the like state as the topic arrived; taps redraw through the same method.
    drawTopicLike(topic.isLike, topic.likeCount);

    auto lunar = Label::create(Rect { w - 215, barY, 200, 13 });
    lunar->setText(topic.lunar);
    lunar->setFont(Font::systemFont(14));
    lunar->setTextColor(Color::rgb(141, 141, 141));
    lunar->setTextAlignment(TextAlignment::Right);
    header->addSubview(lunar);

    // The date is placed right under the lunar label, taking its y from that label's bottom edge.
    auto date = Label::create(Rect { w - 215, lunar->frame().maxY(), 200, 35 });
    date->setText(topic.publishDate);
    date->setFont(Font::boldSystemFont(30));
    date->setTextColor(Color::black());
    date->setTextAlignment(TextAlignment::Right);
    header->addSubview(date);

    // A 10-point band 10 points below the share button ends the header.
    auto divider = View::create(Rect { 0, _buttonShare->frame().maxY() + 10, w, 10 });
    divider->setBackgroundColor(Color::rgb(247, 241, 236));
    header->addSubview(divider);

    header->setFrame(Rect { 0, 0, w, divider->frame().maxY() });
    _tableView->setTableHeaderView(header);
    // Plays a shine that was asked for before the header existed.
    if (_needReloadSummaryAnimation)
        shineHeaderSummary();
}

// When the labels do not exist yet, the request is remembered and initHeaderView plays it once the
// header is built.
void RecommendViewController::shineHeaderSummary()
{
    if (!_labelRecommendSummary) {
        _needReloadSummaryAnimation = true;
        return;
    }
    _labelRecommendSummary->shine();
    _labelRecommendSummary2->shine();
    _needReloadSummaryAnimation = false;
}

// --- Revealing articles -------------------------------------------------------------------

Color RecommendViewController::randomColor()
{
    // One generator for the whole program, seeded once; the low two bits of each draw pick one of
    // four colours, each about equally likely.
    static std::mt19937 random { std::random_device {}() };
    switch (random() & 3) {
    case 0:
        return Color::rgb(89, 25, 210);
    case 1:
        return Color::rgb(41, 162, 212);
    case 2:
        return Color::rgb(145, 216, 64);
    default:
        return Color::rgb(214, 80, 220);
    }
}

// A rebuilt control drops the previous one's bottom view first. Only bottom pulls are enabled,
// since pulls are how articles are revealed.
void RecommendViewController::initRefreshCtrl()
{
    if (_refreshControl)
        _refreshControl->removeBottomView();
    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();
    _refreshDelegate = std::make_shared<RefreshControlDelegate>();
    _refreshDelegate->refreshControlDidEngageRefreshDirection = [weak](RefreshControl&, RefreshDirection direction) {
        if (auto self = weak.lock())
            self->refreshEngaged(direction);
    };
    _refreshControl = RefreshControl::create(_tableView, _refreshDelegate);
    _refreshControl->setTopEnabled(false);
    _refreshControl->setBottomEnabled(true);
    const auto total = std::int64_t(_recommendInfo->articleList.size());
    // With 4 articles this passes 3 and 5; with none, 1 and 1.
    _refreshControl->initCountInfo(total > 0 ? 3 : 1, total + 1);
    _refreshControl->changBackgroundColor(randomColor());
}

// A bottom pull reveals the next article; once all are shown it adds the footer and removes the
// pull view, at most once per footer.
void RecommendViewController::refreshEngaged(RefreshDirection direction)
{
    if (direction != RefreshDirectionBottom)
        return;
    if (!allArticlesShown()) {
        loadNextData();
    } else if (!_endTipIsShow) {
        initFootView();
        _refreshControl->removeBottomView();
    }
}

// Scrolling is turned off here and back on after the delayed insert, so no further pull can start
// while a row is being added.
void RecommendViewController::loadNextData()
{
    _tableView->setScrollEnabled(false);
    addDataToArray();
    const long last = long(_displayArticleList.size()) - 1;
    const double screenHeight = Device::current().screenHeight();
    // The new row's height is measured before the table knows the row, then capped just under a
    // screen so the scroll target stays on the new content; with a 667-point screen a 900-point
    // row counts as 662.
    double h = getCellHeight(last);
    if (h > screenHeight)
        h = screenHeight - 5;
    const double contentHeight = _tableView->contentSize().height;
    _refreshControl->finishRefreshingDirection(RefreshDirectionBottom, h + contentHeight);
    // Scrolls so the new row's space ends at the bottom of the visible area: with h 300, content
    // 1200 and bounds 667, the offset becomes 833.
    _tableView->setContentOffset(Point { 0, h + contentHeight - _tableView->bounds().height() }, true);
    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();
    // The row is inserted after the 0.35-second scroll, so it fades in where the view has moved.
    // The article was appended to the list before the insert, which gives the table the row count
    // it expects.
    RunLoop::main().after(0.35, [weak, last] {
        auto self = weak.lock();
        if (!self)
            return;
        self->_tableView->beginUpdates();
        self->_tableView->insertRowsAtIndexPaths({ IndexPath { 0, last } }, TableViewRowAnimation::Fade);
        self->_tableView->endUpdates();
        if (self->_refreshControl) {
            self->_refreshControl->changBackgroundColor(randomColor());
            self->_refreshControl->changCurrentIndex(std::int64_t(self->_displayArticleList.size()) + 2);
        }
        // When this was the last article, the footer follows at once without another pull.
        if (self->allArticlesShown() && !self->_endTipIsShow) {
            self->initFootView();
            if (self->_refreshControl)
                self->_refreshControl->removeBottomView();
        }
        self->_tableView->setScrollEnabled(true);
    });
    Analytics::event("everyDayEvent15");
}

// --- Footer and countdown -----------------------------------------------------------------

void RecommendViewController::initFootView()
{
    // The panel is 300 points tall in the footer green. The small helper adds one centred white
    // 15-point label per line and hands the label back.
    const double w = Device::current().screenWidth();
    auto panel = View::create(Rect { 0, 0, w, 300 });
    panel->setBackgroundColor(kFooterGreen);
    auto line = [&](const Rect& r, const std::string& text) {
        auto label = Label::create(r);
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(Color::white());
        label->setFont(Font::systemFont(15));
        label->setText(text);
        panel->addSubview(label);
        return label;
    };
    const std::string readThrough = _recommendInfo ? topic::readThroughText(*_recommendInfo) : std::string();
    // A past topic shows only the read-through line, set lower in the panel; the current topic
    // also gets the countdown and the see-you line.
    if (isPastTopic()) {
        line(Rect { 0, 140, w, 30 }, readThrough);
    } else {
        line(Rect { 0, 30, w, 30 }, readThrough);
        // Starts as "-:-" and is rewritten by each countdown timer tick.
        line(Rect { 0, 90, w, 30 }, "-:-")->setTag(kCountdownTag);
        // The see-you line is computed once, from the time the footer is made.
        line(Rect { 0, 160, w, 30 }, topic::seeYouText(RunLoop::main().wallClockMillis(), morningTime(), nightTime()));
    }
    _tableView->setTableFooterView(panel);
    _endTipIsShow = true;
}

// Runs every second; it finds the countdown label by tag and does nothing while the footer is
// absent or belongs to a past topic.
void RecommendViewController::updateUpdateTime()
{
    auto label = std::dynamic_pointer_cast<Label>(viewWithTag(kCountdownTag));
    if (!label)
        return;
    label->setText(topic::countdownText(RunLoop::main().wallClockMillis(), morningTime(), nightTime()));
}

// Stopping first keeps a single countdown timer running even if this is called twice.
void RecommendViewController::startUpdateNextTime()
{
    stopUpdateNextTime();
    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();
    _timeOfChangRecommendUpdatetime = Timer::scheduled(1.0, true, [weak](Timer& timer) {
        if (auto self = weak.lock())
            self->updateUpdateTime();
        else
            timer.invalidate();
    });
}

void RecommendViewController::stopUpdateNextTime()
{
    if (_timeOfChangRecommendUpdatetime)
        _timeOfChangRecommendUpdatetime->invalidate();
    _timeOfChangRecommendUpdatetime.reset();
}

// Drops the footer and its flag so a later pull can add a fresh one, and rereads the update times;
// the topic itself is not reloaded.
void RecommendViewController::reloadRecommendDate()
{
    if (_tableView)
        _tableView->setTableFooterView(nullptr);
    _endTipIsShow = false;
    getRecommendUpdateConfig();
}

// --- Calendar -----------------------------------------------------------------------------

void RecommendViewController::onTapRecommendList(bool fromCalendarButton)
{
    // The calendar list is made once, hidden and scaled to 1.2; later opens only reload it.
    if (_viewRecommendList) {
        _viewRecommendList->reloadRecommendList();
    } else {
        _viewRecommendList = RecommendListView::create(
            Rect { 0, 0, Device::current().screenWidth(), Device::current().screenHeight() },
            std::static_pointer_cast<RecommendListDelegate>(self<RecommendViewController>()), _recommendInfo);
        _viewRecommendList->setBackgroundColor(Color::clear());
        _viewRecommendList->setHidden(true);
        _viewRecommendList->setTransform(Transform::makeScale(1.2, 1.2));
        addSubview(_viewRecommendList);
    }
    // Alpha goes back to 1 because closing fades it to zero.
    _viewRecommendList->setAlpha(1);
    post("notifition_hideRecommendButton");
    auto calendar = _viewRecommendList;
    calendar->setHidden(false);
    // Opening scales the list down from 1.2 to normal size over 0.3 seconds.
    View::animate(0.3, [calendar] { calendar->setTransform(Transform::identity()); });
    Analytics::event(fromCalendarButton ? "everyDayEvent4" : "everyDayEvent2");
}

// The reverse of opening: scales up and fades out, hiding the list only when the animation
// completes. The button notification is posted at once, not after the animation.
void RecommendViewController::closeRecommendList()
{
    if (auto calendar = _viewRecommendList) {
        View::animate(
            0.3,
            [calendar] {
                calendar->setTransform(Transform::makeScale(1.2, 1.2));
                calendar->setAlpha(0);
            },
            [calendar](bool) { calendar->setHidden(true); });
    }
    post("notifition_showRecommendButton");
}

// Ids of zero or less, or a page with no host navigation, open nothing.
void RecommendViewController::openNewRecommend(std::int64_t recommendId)
{
    if (recommendId <= 0)
        return;
    auto nav = hostNavigation();
    if (!nav)
        return;
    auto screen = OldRecommendViewController::create();
    screen->setRecommentId(recommendId);
    nav->pushViewController(screen, true);
}

// --- Scrolling ----------------------------------------------------------------------------

bool RecommendViewController::footerInView(const ScrollView& scrollView) const
{
    const auto footer = _tableView ? _tableView->tableFooterView() : nullptr;
    if (!footer || footer->frame().y() <= 0)
        return false;
    return scrollView.contentOffset().y + Device::current().screenHeight() > footer->frame().y() + 10;
}

void RecommendViewController::scrollViewWillBeginDragging(ScrollView& scrollView)
{
    // The drag's start offset is the reference for telling scroll direction in
    // scrollViewDidScroll.
    _lastContentOffset = scrollView.contentOffset().y;
}

// Direction is judged against where the drag began, not the previous frame. Moving up shows the
// host's button and restores white; moving down hides it unless the footer is in view.
void RecommendViewController::scrollViewDidScroll(ScrollView& scrollView)
{
    const double y = scrollView.contentOffset().y;
    const bool inView = footerInView(scrollView);
    if (y < _lastContentOffset) {
        post("notifition_showRecommendButton");
        if (scrollView.backgroundColor() != Color::white())
            scrollView.setBackgroundColor(Color::white());
    } else if (y > _lastContentOffset && !inView) {
        post("notifition_hideRecommendButton");
    }
    // With all articles shown and the footer visible, the button stays shown even while scrolling
    // down.
    if (allArticlesShown() && inView) {
        // The bounce area below the footer in the footer's green.
        scrollView.setBackgroundColor(kFooterGreen);
        post("notifition_showRecommendButton");
    }
}

// --- Rows ---------------------------------------------------------------------------------

long RecommendViewController::tableViewNumberOfRowsInSection(TableView&, long)
{
    // Only revealed articles count as rows, not the topic's whole list.
    return long(_displayArticleList.size());
}

void RecommendViewController::fillCell(RecommendCell& cell, const ArticleInfo& article, bool sizing)
{
    // The topic's rows show no time; their height is measured with it.
    articlerows::RowLines lines;
    lines.time = sizing ? article.publishTime : "";
    // Display rows get the word "发布了" before the article type; sizing keeps the plain type.
    lines.type = sizing ? article.articleType : "发布了" + article.articleType;
    articlerows::fillCell(cell, article, lines, sizing);
}

std::shared_ptr<TableViewCell> RecommendViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                       const IndexPath& indexPath)
{
    // Each topic and row has its own reuse identifier, so a dequeued cell was last filled for that
    // same row; topic 42 row 3 gives "RecommendCell423".
    char identifier[64];
    std::snprintf(identifier, sizeof identifier, "RecommendCell%lld%ld", static_cast<long long>(_currRecommendId),
                  long(indexPath.row));
    auto cell = std::dynamic_pointer_cast<RecommendCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = RecommendCell::create(identifier);
    // The delegate is set on every pass, on new and reused cells alike.
    cell->cellDeleagte = std::static_pointer_cast<RecommendCellDelegate>(self<RecommendViewController>());
    const size_t row = size_t(indexPath.row);
    // A row past the revealed list, or with a null article, returns the cell unfilled.
    if (row < _displayArticleList.size() && _displayArticleList[row])
        fillCell(*cell, *_displayArticleList[row], false);
    return cell;
}

// Heights are cached by row index alone. Measuring uses the topic's full list, not only revealed
// rows, so loadNextData can size the row it has just added. Rows out of range give 0 and are not
// cached.
double RecommendViewController::getCellHeight(long row)
{
    const std::string key = "rowHeight:" + std::to_string(row);
    if (auto it = _offscreenCells.find(key); it != _offscreenCells.end())
        return it->second;
    if (!_recommendInfo || row < 0 || size_t(row) >= _recommendInfo->articleList.size())
        return 0;
    // One off-screen cell is made once and refilled for every measurement.
    if (!_sizingCell)
        _sizingCell = RecommendCell::create(RecommendCell::kSizingIdentifier);
    fillCell(*_sizingCell, *_recommendInfo->articleList[size_t(row)], true);
    // One point is added to the measured content height.
    const double height = _sizingCell->contentView()->frame().height() + 1;
    _offscreenCells[key] = height;
    return height;
}

double RecommendViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    return getCellHeight(long(indexPath.row));
}

// Marks the article as opened from the topic, with action id 0, before posting it for the host to
// push, then marks it read using the visible cell.
void RecommendViewController::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    if (row >= _displayArticleList.size() || !_displayArticleList[row])
        return;
    auto article = _displayArticleList[row];
    article->actionSource = "topic";
    article->actionId = 0;
    NotificationCenter::defaultCenter().post("notifition_pushContentview", article);
    articlerows::markRead(*article, std::dynamic_pointer_cast<RecommendCell>(tableView.cellForRowAtIndexPath(indexPath)));
    Analytics::event("everyDayEvent11");
}

// Maps a control inside a cell to that row's revealed article; null when the control is not in a
// cell of this table or its row is past the revealed list. When path is given it receives the
// row's index path.
std::shared_ptr<ArticleInfo> RecommendViewController::articleOf(const std::shared_ptr<View>& control,
                                                                IndexPath* path) const
{
    auto cell = recommendCellOf(control);
    const auto found = cell && _tableView ? _tableView->indexPathForCell(cell) : std::nullopt;
    if (!found || size_t(found->row) >= _displayArticleList.size())
        return nullptr;
    if (path)
        *path = *found;
    return _displayArticleList[size_t(found->row)];
}

// Pushes the login screen with its back button hidden onto this page's host navigation.
void RecommendViewController::goLogin()
{
    HomeLinks::LoginFlags flags;
    flags.isBtnBackHidden = true;
    HomeLinks::pushLogin(hostNavigation(), flags, true);
}

// Opens the home page of the article's author, chosen by the sender's row.
void RecommendViewController::goUserIndexPage(const std::shared_ptr<View>& sender)
{
    auto article = articleOf(sender);
    if (!article)
        return;
    if (auto nav = hostNavigation())
        nav->pushViewController(UserHomeViewController::create(article->userId), true);
}

void RecommendViewController::touchUpUserLogo(const std::shared_ptr<View>& sender)
{
    Analytics::event("everyDayEvent9");
    goUserIndexPage(sender);
}

void RecommendViewController::touchUpNick(const std::shared_ptr<View>& sender)
{
    Analytics::event("everyDayEvent10");
    goUserIndexPage(sender);
}

// Signed-out users are sent to login before anything else, the analytics event included.
void RecommendViewController::touchUpComment(const std::shared_ptr<View>& sender)
{
    if (!Config::isSignedIn()) {
        goLogin();
        return;
    }
    auto article = articleOf(sender);
    if (!article)
        return;
    Analytics::event("everyDayEvent14");
    articlerows::pushComments(hostNavigation(), article->articleId);
}

// Signed-out users go to login; a tap whose row cannot be found is only logged.
void RecommendViewController::touchUpShare(const std::shared_ptr<View>& sender)
{
    if (!Config::isSignedIn()) {
        goLogin();
        return;
    }
    auto article = articleOf(sender);
    if (!article) {
        Log::line("未找到分享的单元格");
        return;
    }
    // The share values are computed before the panel is hosted and written into it by the setup
    // callback.
    const ShareValues v = articleShareValues(*article);
    ShareView::hostShare(_shareView, self<RecommendViewController>(),
                         std::static_pointer_cast<ShareDelegate>(self<RecommendViewController>()),
                         [&v](ShareView& panel) { applyShareValues(panel, v); });
    post("notifition_hideRecommendButton");
    Analytics::event("everyDayEvent12");
}

void RecommendViewController::touchUpShareRecommendImage()
{
    NotificationCenter::defaultCenter().post("NOTIFITION_HIDERECOMMENDBUTTON");
    Analytics::event("everyDayEvent6");
    // The notification goes out and the event is counted even when there is no topic or header
    // picture yet.
    if (!_recommendInfo || !_imageRecommendHeader)
        return;
    // The picture is composed once the header picture has loaded (or failed): a tap before
    // then must not send the loading placeholder. A later tap replaces a load still running.
    if (_pictureShareLoader)
        _pictureShareLoader->cancelImageLoad();
    // A fresh loader fetches the header picture again; its callback runs on success or failure
    // alike, and a callback whose loader is no longer the current one does nothing, so only the
    // latest tap opens the panel.
    auto loader = ImageView::create();
    _pictureShareLoader = loader;
    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();
    loader->setImageWithURL(_recommendInfo->headerImageUrl, {}, [weak, loader](const Image&, const Error*, const std::string&) {
        auto self = weak.lock();
        if (!self || self->_pictureShareLoader != loader)
            return;
        self->_pictureShareLoader.reset();
        self->showPictureShare();
    });
}

// The shared picture is the header image with both summary labels drawn on it, laid out for small
// screens when isSmallScreenMode says so; the thumbnail is made separately from the header view.
void RecommendViewController::showPictureShare()
{
    if (!_recommendInfo || !_imageRecommendHeader)
        return;
    const Image picture = composeShareImage(_imageRecommendHeader->image(), *_imageRecommendHeader,
                                            *_labelRecommendSummary, *_labelRecommendSummary2, isSmallScreenMode());
    const Image thumb = shareThumbImage(*_imageRecommendHeader);
    // The topic and id are copied into locals for the panel setup callback to read.
    const auto topic = _recommendInfo;
    const std::int64_t id = _currRecommendId;
    ShareView::hostShare(_shareView, self<RecommendViewController>(),
                         std::static_pointer_cast<ShareDelegate>(self<RecommendViewController>()),
                         [&](ShareView& panel) {
                             panel.shareObjectType = 2;
                             panel.shareObjectId = id;
                             panel.shareTitle = topic->summary;
                             panel.imageTitle = topic->title;
                             // The description is cleared and the title set to the summary, with
                             // the topic title as the image's title.
                             panel.shareDescription.clear();
                             panel.shareContentType = 1;
                             panel.shareUrl = topic->headerUrl;
                             panel.shareImage = picture;
                             panel.thumbImage = thumb;
                         });
    post("notifition_hideRecommendButton");
}

// Closes the panel if one exists; the button notification is posted either way.
void RecommendViewController::touchUpCloseShare()
{
    if (_shareView)
        _shareView->closeFromHost();
    post("notifition_showRecommendButton");
}

// --- Likes --------------------------------------------------------------------------------

void RecommendViewController::drawLike(const IndexPath& path, bool liked, std::int64_t count)
{
    auto cell = _tableView ? std::dynamic_pointer_cast<RecommendCell>(_tableView->cellForRowAtIndexPath(path)) : nullptr;
    if (!cell)
        return;
    cell->buttonLike->setImage(Image::named(liked ? "button_heart_red.png" : "button_heart_gray.png"));
    if (auto label = std::dynamic_pointer_cast<Label>(cell->contentView()->viewWithTag(RecommendCell::kLikeCountTag)))
        label->setText(countText(count));
}

// The event is counted before the sign-in check, so signed-out taps count too. One article like
// request runs at a time across all rows.
void RecommendViewController::touchUpLikeArticle(const std::shared_ptr<View>& sender)
{
    Analytics::event("everyDayEvent13");
    if (!Config::isSignedIn()) {
        goLogin();
        return;
    }
    if (_isLoadingOfArticleLike)
        return;
    IndexPath path { 0, 0 };
    auto article = articleOf(sender, &path);
    if (!article)
        return;
    _isLoadingOfArticleLike = true;
    // Drawn at once as if the server agreed: an unliked article with 7 likes shows red and 8, and
    // the heart beats only when liking.
    const bool like = !article->isLike;
    drawLike(path, like, article->likeCount + (like ? 1 : -1));
    if (like)
        if (auto cell = recommendCellOf(sender))
            RecommendCell::heartbeatView(cell->buttonLike, 0.4);
    // Articles whose type is "活动" are sent as activities; every other type as an article.
    const Json body = { { "id", std::to_string(article->articleId) },
                        { "content_type", article->articleType == "活动" ? "activity" : "article" },
                        { "is_like", like ? 1 : 0 } };
    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();
    // On status 200 with an object under "b", the article takes the server's like flag and count.
    // On any other outcome the article is left unchanged, so the redraw puts back its state from
    // before the tap.
    auto finish = [weak, article, path](const Json* reply) {
        auto self = weak.lock();
        if (!self)
            return;
        self->_isLoadingOfArticleLike = false;
        // A network error gives status 0, which never matches 200 or 403.
        const long status = reply ? ZQJsonAnalytical::replyStatus(*reply) : 0;
        if (status == 200 && (*reply)["b"].is_object()) {
            const Json& b = (*reply)["b"];
            article->isLike = ZQJsonAnalytical::likeReplyValue(b.value("is_like", Json()));
            article->likeCount = ZQJsonAnalytical::integerIn(b, "like_count");
        }
        // What the server holds now, whatever the outcome.
        if (size_t(path.row) < self->_displayArticleList.size() && self->_displayArticleList[size_t(path.row)] == article)
            self->drawLike(path, article->isLike, article->likeCount);
        // A 403 reply sends the user to login after the redraw.
        if (status == 403)
            self->goLogin();
    };
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/content/like"), body,
        [finish](const std::shared_ptr<HttpTask>&, const Json& reply) { finish(&reply); },
        [finish](const std::shared_ptr<HttpTask>&, const Error&) { finish(nullptr); });
}

// Counts below 1 show as an empty label; each of the two views is updated only if the header has
// made it.
void RecommendViewController::drawTopicLike(bool liked, std::int64_t count)
{
    if (_buttonLike)
        _buttonLike->setImage(Image::named(liked ? "button_heart_red.png" : "button_heart_gray.png"));
    if (_labelRecommendLikeCount)
        _labelRecommendLikeCount->setText(count < 1 ? "" : std::to_string(count));
}

// Same pattern as the article like: the event is counted first, one request at a time, drawn at
// once, and redrawn from the reply. Tapping a liked topic with 1 like draws gray and an empty
// count.
void RecommendViewController::touchUpLikeRecommend()
{
    Analytics::event("everyDayEvent7");
    if (!Config::isSignedIn()) {
        goLogin();
        return;
    }
    if (_isLoadingOfRecommendLike || !_recommendInfo)
        return;
    _isLoadingOfRecommendLike = true;
    const bool like = !_recommendInfo->isLike;
    drawTopicLike(like, _recommendInfo->likeCount + (like ? 1 : -1));
    if (like)
        RecommendCell::heartbeatView(_buttonLike, 0.4);
    const Json body = { { "id", _currRecommendId }, { "content_type", "topic" }, { "is_like", like ? 1 : 0 } };
    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();
    auto finish = [weak](const Json* reply) {
        auto self = weak.lock();
        if (!self)
            return;
        self->_isLoadingOfRecommendLike = false;
        // The topic is dereferenced with no check; on failure its values are unchanged, so the
        // redraw shows the state before the tap.
        auto& topic = *self->_recommendInfo;
        if (reply && ZQJsonAnalytical::replyStatus(*reply) == 200 && (*reply)["b"].is_object()) {
            const Json& b = (*reply)["b"];
            topic.isLike = ZQJsonAnalytical::likeReplyValue(b.value("is_like", Json()));
            topic.likeCount = ZQJsonAnalytical::integerIn(b, "like_count");
        }
        self->drawTopicLike(topic.isLike, topic.likeCount);
    };
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/content/like"), body,
        [finish](const std::shared_ptr<HttpTask>&, const Json& reply) { finish(&reply); },
        [finish](const std::shared_ptr<HttpTask>&, const Error&) { finish(nullptr); });
}

// The change is applied to the revealed articles and every row is reloaded.
void RecommendViewController::updateArticleLikeCount(const Notification& n)
{
    articlerows::applyLikeChange(_displayArticleList, n);
    if (_tableView)
        _tableView->reloadData();
}

// The delta is added to the first revealed article with the matching id: 3 comments with a change
// of -1 gives 2. The table reloads even when no article matched.
void RecommendViewController::updateArticleCommentCount(const Notification& n)
{
    const auto change = articlerows::countChange(n);
    if (!change)
        return;
    const std::int64_t id = ZQJsonAnalytical::integerIn(*change, "articleId");
    for (const auto& article : _displayArticleList) {
        if (article && article->articleId == id) {
            article->commentCount += ZQJsonAnalytical::integerIn(*change, "changeCommentCount");
            break;
        }
    }
    if (_tableView)
        _tableView->reloadData();
}
