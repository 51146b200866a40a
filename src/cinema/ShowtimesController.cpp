/*
 * Shows one movie's showtimes at one cinema, with a tab per date. loadShowTimeData starts a
 * numbered load and keeps the reply in _pendingModel. After the member-card call answers,
 * whichever way, onCardsAnswered moves it into _showtimeModel. It then reloads the table and
 * rebuilds the banner and tabs, in that order. The table methods read the selected date's rows
 * through selectedGroup and fill ShowtimeCell rows from them. A tap on a priced row pushes seat
 * choice with the prices that cell holds. A "notifition_refreshShowTime" notification starts a
 * fresh load.
 */
#include "ShowtimesController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "ExView/SmallViews.h"
#include "cinema/HomeLinks.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "membership/UserVipViewController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "seats/ChooseSeatsController.h"
#include "services/ServicesMember.h"
#include "services/ServicesShowTime.h"

#include <fmt/format.h>

namespace {
constexpr double kHeaderHeight = 125;
constexpr double kTabHeight = 35;
} // namespace

ShowtimesController::~ShowtimesController()
{
    // Cancels the loading guard keyed on this object and drops the refresh observer registered in
    // viewDidLoad.
    RunLoop::main().cancelKeyed(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::vector<std::string> ShowtimesController::dateTitles(const std::vector<Number>& showDates)
{
    std::vector<std::string> titles;
    for (const auto& date : showDates) {
        std::string day = Tool::returnTime(date.toJson(), "MM月dd日");
        std::string week = Tool::returnWeek(date.toJson());
        // Only Friday, Saturday and Sunday get the weekday appended after a space, so only their
        // titles are longer than the bare "MM月dd日" day.
        bool weekend = week == "周五" || week == "周六" || week == "周日";
        titles.push_back(weekend ? day + " " + week : day);
    }
    return titles;
}

void ShowtimesController::viewDidLoad()
{
    const double w = Device::current().screenWidth();
    const double h = Device::current().screenHeight();
    view()->setBackgroundColor(kit::kPageBackground);

    // The header takes the top 125 points; the date tabs sit right below it, with a 1-point line
    // under the tabs.
    auto header = View::create(Rect { 0, 0, w, kHeaderHeight });
    _imageViewHead = ImageView::create(header->bounds());
    _imageViewHead->setContentMode(ContentMode::ScaleAspectFill);
    _imageViewHead->setClipsToBounds(true);
    _imageViewHead->setBackgroundColor(Color::black());
    header->addSubview(_imageViewHead);
    _movieLogo = ImageView::create(Rect { 15, 46, 33, 33 });
    _movieLogo->setCornerRadius(16.5);
    _movieLogo->setClipsToBounds(true);
    header->addSubview(_movieLogo);
    auto headerLabel = [&](double size) {
        auto label = Label::create();
        label->setTextColor(Color::white());
        label->setFont(Font::systemFont(size));
        label->setShadow(Color::white(0, 0.4), Size { 1, 1 });
        header->addSubview(label);
        return label;
    };
    _titleLabel = headerLabel(15);
    _rateLabel = headerLabel(13);
    _durationLabel = headerLabel(13);
    view()->addSubview(header);

    _navView = View::create(Rect { 0, kHeaderHeight, w, kTabHeight });
    _navView->setBackgroundColor(Color::white());
    view()->addSubview(_navView);
    auto line = View::create(Rect { 0, _navView->bottom(), w, 1 });
    line->setBackgroundColor(Color::rgb(222, 222, 222));
    view()->addSubview(line);

    // The table starts 10 points below the tabs. tableTop adds room for the banner only once
    // _adView exists, which it does not yet here.
    _tableView = TableView::create(Rect { 0, tableTop(), w, h - tableTop() });
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setBackgroundColor(kit::kPageBackground);
    _tableView->setDataSource(self<ShowtimesController>());
    _tableView->setDelegate(self<ShowtimesController>());
    view()->addSubview(_tableView);

    // The load is only started here, and its views are placed later by onCardsAnswered;
    // addBelowCloseButton also copes with _closeButton still being null.
    loadShowTimeData();

    _closeButton = Button::create(Rect { 10, h - 63, 53, 53 });
    _closeButton->setImage(Image::named("btn_close.png"));
    _closeButton->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    std::weak_ptr<ShowtimesController> weak = self<ShowtimesController>();
    // The button's closure holds the controller weakly, so the button does not keep the screen
    // alive.
    _closeButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->closeView();
    });
    view()->addSubview(_closeButton);

    // Any post of this name reloads the whole screen through the same numbered load as the first
    // one.
    NotificationCenter::defaultCenter().addObserver(self<ShowtimesController>(), "notifition_refreshShowTime",
                                                    [weak](const Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->loadShowTimeData();
                                                    });
}

void ShowtimesController::viewWillAppear(bool animated)
{
    Analytics::beginLogPageView("进入排期列表页");
    // The close button is the way back; the seat page relies on swipe-back staying off.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void ShowtimesController::viewDidDisappear(bool animated) { Analytics::endLogPageView("退出排期列表页"); }

// Banner and empty-date label go beneath the close button, so that button stays on top and
// tappable.
void ShowtimesController::addBelowCloseButton(const std::shared_ptr<View>& v)
{
    if (_closeButton)
        view()->insertSubviewBelow(v, _closeButton);
    else
        view()->addSubview(v);
}

double ShowtimesController::tableTop() const
{
    double top = kHeaderHeight + kTabHeight + 10;
    // Example: 125 + 35 + 10 = 170 without a banner, and 170 + 40 + 10 = 220 with one.
    return _adView ? top + 40 + 10 : top;
}

void ShowtimesController::loadShowTimeData()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kLoadingTitle, false, false);
    std::weak_ptr<ShowtimesController> weak = self<ShowtimesController>();
    // A new load replaces the guard of the one before.
    RunLoop::main().afterKeyed(this, "hideAlert", kLoadGuardSeconds, [weak] {
        if (auto self = weak.lock())
            self->hideAlert();
    });
    // Each load gets a new number, and replies carrying an older number are dropped. Clearing
    // _built lets this load build the screen once.
    const unsigned long load = ++_load;
    _built = false;
    ServicesShowTime::getCinemaMovieShowTime(
        _movieId, _cinemaId,
        [weak, load](std::shared_ptr<ShowTimeModel> model) {
            auto self = weak.lock();
            if (!self || load != self->_load)
                return;
            // A null reply becomes an empty model, so refreshData and onCardsAnswered never
            // dereference null.
            self->_pendingModel = model ? model : std::make_shared<ShowTimeModel>();
            self->refreshData();
        },
        [weak, load](const Error& error) {
            auto self = weak.lock();
            if (!self || load != self->_load)
                return;
            self->hideAlert();
            // A failed showtime call hides the HUD itself, because onCardsAnswered will not run
            // for this load.
            self->backViewControllor(error, 2);
        });
}

void ShowtimesController::refreshData()
{
    const double w = Device::current().screenWidth();
    // A reply without a movie fills the header from an empty model, so all its texts come out
    // empty.
    auto movie = _pendingModel->movie ? _pendingModel->movie : std::make_shared<MovieInfoModel>();
    _movieLogo->setImageWithURL(movie->movieLogoUrl.value_or(""), Image::named("image_movie_logo_default.png"));
    Config::saveHeadUrl(movie->movieHorizontalLogoUrl);
    // The blurred backdrop uses the URL read back from Config after saving, so it shows whatever
    // Config then holds.
    GaussAmbiguityImage::setImageToBlur(_imageViewHead, Config::getHeadUrl().value_or(""));

    _titleLabel->setText(movie->movieTitle.value_or(""));
    _rateLabel->setText(fmt::format("{} 分", movie->rate.value_or("")));
    _durationLabel->setText(movie->duration.value_or(""));
    _titleLabel->sizeToFit();
    const double titleX = _movieLogo->right() + 15;
    // The title is capped so the rate fits after it. With titleX = 15 + 33 + 15 = 63 on a
    // 375-point screen, the cap is 267.
    _titleLabel->setFrame(Rect { titleX, _movieLogo->top(), std::min(_titleLabel->width(), w - 45 - titleX), 15 });
    _rateLabel->setFrame(Rect { _titleLabel->right() + 10, _titleLabel->top() + 2, 45, 13 });
    _durationLabel->setFrame(Rect { titleX, _titleLabel->bottom() + 10, 150, 13 });

    // Tabs and rows come from the showtime reply whether or not the card call succeeds: a
    // failed card call must not leave a blank list with no way to retry.
    std::weak_ptr<ShowtimesController> weak = self<ShowtimesController>();
    // The current number is captured, not a new one, so a card answer that comes after a newer
    // load is ignored.
    const unsigned long load = _load;
    ServicesMember::getCinemaUserCardList(
        _cinemaId, [weak, load](std::shared_ptr<MemberModel>) {
            if (auto self = weak.lock())
                self->onCardsAnswered(load);
        },
        [weak, load](const Error&) {
            if (auto self = weak.lock())
                self->onCardsAnswered(load);
        });
}

void ShowtimesController::onCardsAnswered(unsigned long load)
{
    // The card call may answer twice (an unmappable reply reaches both callbacks).
    if (load != _load || _built || !_pendingModel)
        return;
    // _built is set before anything else, so a second answer for the same load returns at the
    // check above.
    _built = true;
    hideAlert();
    // The reply and the rows change together: moving the table (initAdView) already asks it for
    // the rows that come into view, which must be the new reply's.
    _showtimeModel = std::move(_pendingModel);
    // The table is reloaded before initAdView moves it, so rows asked for during the move come
    // from the new reply.
    _tableView->reloadData();
    initAdView();
    initNavigation();
}

void ShowtimesController::initAdView()
{
    const double w = Device::current().screenWidth();
    const double h = Device::current().screenHeight();
    // The old banner is always removed first, so repeated loads never stack banners and a reply
    // without one clears it.
    if (_adView) {
        _adView->removeFromSuperview();
        _adView = nullptr;
    }
    auto ad = _showtimeModel->ad;
    // The banner is built only when needShow is present and true.
    if (ad && ad->needShow && ad->needShow->boolValue()) {
        _adView = Button::create(Rect { 10, _navView->bottom() + 10, w - 20, 40 });
        _adView->setBackgroundColor(Color::rgb(245, 118, 67));
        std::weak_ptr<ShowtimesController> weak = self<ShowtimesController>();
        _adView->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto self = weak.lock())
                self->onButtonToVip();
        });
        // The banner's pictures and text sit on a plain layer, so they read as its content.
        auto content = View::create(_adView->bounds());
        // The content layer ignores touches, so taps on the pictures or text fall through to the
        // banner's button.
        content->setUserInteractionEnabled(false);
        _adView->addSubview(content);
        auto cards = ImageView::create(Rect { 15, 8, 26, 24 });
        std::vector<Image> frames;
        for (int i = 1; i <= 4; ++i)
            frames.push_back(Image::named(fmt::format("imageCard{}.png", i)));
        cards->setAnimationImages(std::move(frames));
        cards->setAnimationDuration(1.5);
        cards->startAnimating();
        content->addSubview(cards);
        // The text width is the banner width minus the icon's right edge (41), a 10 gap and 60 for
        // the arrow. On a 375 screen that is 355 − 41 − 10 − 60 = 244.
        auto text = Label::create(Rect { cards->right() + 10, 0, _adView->width() - cards->right() - 10 - 60, 40 });
        text->setTextColor(Color::white());
        text->setFont(Font::systemFont(14));
        text->setText(ad->adText.value_or(""));
        content->addSubview(text);
        auto arrow = ImageView::create(Rect { _adView->width() - 30 - 26, 8, 26, 24 });
        arrow->setImage(Image::named("adRight.png"));
        content->addSubview(arrow);
        addBelowCloseButton(_adView);
    }
    // The table is resized after the banner is added or removed, so tableTop sees the final
    // _adView.
    _tableView->setFrame(Rect { 0, tableTop(), w, h - tableTop() });
    if (_noShowtimeLabel)
        _noShowtimeLabel->setFrame(Rect { 0, _navView->bottom() + 50, w, 50 });
}

void ShowtimesController::initNavigation()
{
    // The tab control is rebuilt from the new reply's dates each load, while _dateSelectedIndex
    // carries over. If there are now fewer dates, selectedGroup gives null and the table shows no
    // rows.
    if (_segmentedControl)
        _segmentedControl->removeFromSuperview();
    _segmentedControl = SegmentedControl::create(_navView->bounds(), dateTitles(_showtimeModel->showDates));
    _segmentedControl->setSegmentEdgeInset(15);
    _segmentedControl->setSelectionIndicatorColor(Color::rgb(147, 214, 41));
    _segmentedControl->setSelectionIndicatorHeight(2);
    _segmentedControl->setBackgroundColor(Color::white());
    // The titles are copied into the style closure, which then judges weekend tabs by title length
    // alone.
    _segmentedControl->setTitleStyle([titles = _segmentedControl->titles()](long index, bool selected) {
        SegmentedControl::TitleStyle style;
        style.font = Font::systemFont(14);
        // A title of 8 or more characters is taken as a weekend one, since only weekend titles
        // carry the weekday.
        const bool weekend = index >= 0 && index < long(titles.size()) && ns::length(titles[size_t(index)]) >= 8;
        style.color = weekend ? Color::rgb(255, 0, 0) : selected ? Color::rgb(51, 51, 51) : Color::rgb(136, 136, 136);
        return style;
    });
    _segmentedControl->setSelectedSegmentIndex(_dateSelectedIndex);
    std::weak_ptr<ShowtimesController> weak = self<ShowtimesController>();
    _segmentedControl->addTarget(ControlEvent::ValueChanged, [weak](Control& control) {
        if (auto self = weak.lock())
            self->segmentedControlChangedValue(static_cast<SegmentedControl&>(control));
    });
    _navView->addSubview(_segmentedControl);
}

void ShowtimesController::segmentedControlChangedValue(SegmentedControl& control)
{
    Analytics::event("showTimeListEventClickShowTimeDate");
    // A date with no group, or an index outside the groups, hides the table and shows the
    // no-showtime label instead.
    _dateSelectedIndex = control.selectedSegmentIndex();
    if (selectedGroup()) {
        if (_noShowtimeLabel)
            _noShowtimeLabel->setHidden(true);
        _tableView->setHidden(false);
        // Each date change scrolls back to the top, taking the table's top inset into account.
        _tableView->setContentOffset(Point { 0, -_tableView->contentInset().top }, false);
        _tableView->reloadData();
        return;
    }
    _tableView->setHidden(true);
    // The no-showtime label is created once on first need and then only shown or hidden.
    if (!_noShowtimeLabel) {
        _noShowtimeLabel = Label::create(Rect { 0, _navView->bottom() + 50, Device::current().screenWidth(), 50 });
        _noShowtimeLabel->setTextAlignment(TextAlignment::Center);
        _noShowtimeLabel->setFont(Font::systemFont(14));
        _noShowtimeLabel->setTextColor(Color::rgb(136, 136, 136));
        _noShowtimeLabel->setText(kNoShowtimes);
        addBelowCloseButton(_noShowtimeLabel);
    }
    _noShowtimeLabel->setHidden(false);
}

const std::vector<std::shared_ptr<ShowTimesModel>>* ShowtimesController::selectedGroup() const
{
    // A missing reply, an index outside the groups, or a null group all give null, which every
    // caller treats as no rows.
    if (!_showtimeModel || _dateSelectedIndex < 0 || _dateSelectedIndex >= long(_showtimeModel->showtimes.size()))
        return nullptr;
    const auto& group = _showtimeModel->showtimes[size_t(_dateSelectedIndex)];
    return group ? &group->showtimes : nullptr;
}

void ShowtimesController::onButtonToVip()
{
    if (auto nav = navigationController())
        nav->pushViewController(UserVipViewController::create(), true);
}

void ShowtimesController::closeView()
{
    Analytics::event("showTimeListEventClickCloseBtn");
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ShowtimesController::hideAlert() { HudOverlayView::hideAlertFromView(view(), true); }

long ShowtimesController::tableViewNumberOfRowsInSection(TableView&, long)
{
    // The row count follows the selected group, so a date change only needs reloadData.
    auto group = selectedGroup();
    return group ? long(group->size()) : 0;
}

std::shared_ptr<TableViewCell> ShowtimesController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                   const IndexPath& indexPath)
{
    const auto* rows = selectedGroup();
    // A row the table asks for that the data does not hold stays blank.
    if (!rows || indexPath.row < 0 || size_t(indexPath.row) >= rows->size())
        return nullptr;
    const auto& group = *rows;
    const size_t row = size_t(indexPath.row);
    // One identifier per row index, so that a row never gets a cell laid out for another.
    const std::string identifier = fmt::format("ShowtimeCell{}", indexPath.row);
    auto cell = tableView.dequeueReusableCell<ShowtimeCell>(identifier);
    if (!cell)
        cell = ShowtimeCell::create(identifier);
    // A null entry is shown from an empty model: empty texts and no price, so a tap does nothing.
    const auto& showtime = group[row] ? group[row] : std::make_shared<ShowTimesModel>();
    cell->setTexts(ShowtimeCell::textsFor(*showtime));
    auto nextDay = ShowtimeCell::nextDayRow(group);
    // Only the next-day row gets the 15-point band. heightForRow computes the same value, so the
    // cell and its row height agree (70 + 15 + 10 = 95).
    cell->space = nextDay && *nextDay == row ? 15 : 0;
    // The last row of the date gets no gap below it.
    cell->hasSeparatorView = row + 1 < group.size();
    cell->updateFrame();
    return cell;
}

double ShowtimesController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto group = selectedGroup();
    if (!group)
        return 0;
    const size_t row = size_t(indexPath.row);
    auto nextDay = ShowtimeCell::nextDayRow(*group);
    // This must mirror the cell's own layout in cellForRow; a mismatch would clip rows or leave
    // gaps.
    return ShowtimeCell::rowHeight(nextDay && *nextDay == row ? 15 : 0, row + 1 < group->size());
}

void ShowtimesController::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    auto group = selectedGroup();
    // Prices are read from the cell as setTexts left them, so the tap needs that cell and not just
    // the model.
    auto cell = std::dynamic_pointer_cast<ShowtimeCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!group || !cell || size_t(indexPath.row) >= group->size())
        return;
    // Without a display price there is nothing to buy.
    if (!cell->hasPrice)
        return;
    Analytics::event("showTimeListEventClickShowTime");
    const auto& showtime = (*group)[size_t(indexPath.row)];
    auto seats = ChooseSeatsController::create();
    // A showtime with no id is handed on as 0.
    seats->showtimeId = showtime && showtime->showtimeId ? showtime->showtimeId->longLongValue() : 0;
    seats->cardId = cell->cardId;
    seats->totalPrice = cell->firstPrice;
    seats->servicePrice = cell->servicePrice;
    seats->strPriceName = cell->strVersionName;
    // Seat choice gets the whole reply and the tapped showtime's model, along with the cell's card
    // and price values.
    seats->dataModel = _showtimeModel;
    seats->showTModel = showtime;
    if (auto nav = navigationController())
        nav->pushViewController(seats, true);
}
