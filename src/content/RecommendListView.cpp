/*
 * Shows past topic issues as a paged table of day rows over a blurred backdrop, and passes taps on
 * to two delegates. create builds the views and calls initData, which resets the rows and asks for
 * page 1; each later pull of the footer calls refreshData for the next page. Replies go through
 * pageArrived or pageFailed, which drop any reply whose generation no longer matches. RefreshTable
 * then merges the topic on screen into the first row. Cells report logo taps to touchUpRecommend,
 * which either closes the calendar or asks the list delegate to open the tapped issue.
 */
#include "RecommendListView.h"

#include "ExView/HudOverlayView.h"
#include "RecommendRules.h"
#include "platform/foundation/Device.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/extras/BlurOverlayView.h"
#include "services/ServicesContent.h"

#include <cstdio>

std::shared_ptr<RecommendListCell> RecommendListCell::create(const std::string& reuseIdentifier)
{
    // build runs only after the shared_ptr exists, because it takes weak references to the cell
    // for the tap handlers.
    auto cell = std::make_shared<RecommendListCell>(reuseIdentifier);
    cell->build();
    return cell;
}

void RecommendListCell::build()
{
    // Each logo sits 37 points in from its edge (37 + 55 = 92 on the left, w − 92 on the right),
    // and both labels fill the gap between them.
    const double w = Device::current().screenWidth();
    setBackgroundColor(Color::clear());
    contentView()->setBackgroundColor(Color::clear());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    auto container = View::create(Rect { 0, 0, w, 69 });
    container->setBackgroundColor(Color::clear());
    contentView()->addSubview(container);

    std::weak_ptr<RecommendListCell> weak = self<RecommendListCell>();
    auto logo = [&](double x, std::int64_t type) {
        auto view = ImageView::create(Rect { x, 0, 55, 55 });
        // A radius of half the 55-point side draws the logo as a circle.
        view->setCornerRadius(27.5);
        view->setClipsToBounds(true);
        view->setUserInteractionEnabled(true);
        // The handler holds the cell weakly and the view only as a raw pointer, so neither the
        // cell nor the logo is kept alive by its own recognizer. The raw pointer is matched
        // against the current logo field so the delegate gets the shared logo.
        view->addGestureRecognizer(TapGestureRecognizer::create([weak, type, raw = view.get()](GestureRecognizer&) {
            auto self = weak.lock();
            if (!self)
                return;
            auto delegate = self->cellDeleagte.lock();
            if (!delegate)
                return;
            // type is 1 for the left logo and 0 for the right one, the same codes touchUpRecommend
            // receives.
            auto tapped = type == 1 ? self->imageViewMorningLogo : self->imageViewNightLogo;
            if (tapped.get() == raw)
                delegate->touchUpRecommend(tapped, type);
        }));
        container->addSubview(view);
        return view;
    };
    imageViewMorningLogo = logo(37, 1);
    imageViewNightLogo = logo(w - 92, 0);

    labelDate = Label::create(Rect { 92, 0, w - 184, 11 });
    labelDate->setTextAlignment(TextAlignment::Center);
    labelDate->setFont(Font::systemFont(11));
    labelDate->setTextColor(Color::rgb(149, 149, 149));
    container->addSubview(labelDate);
    labelTitle = Label::create(Rect { 92, 21, w - 184, 11 });
    labelTitle->setTextAlignment(TextAlignment::Center);
    labelTitle->setFont(Font::systemFont(11));
    labelTitle->setTextColor(Color::black());
    container->addSubview(labelTitle);
}

void RecommendListCell::updateMask(const std::shared_ptr<ImageView>& logo, std::shared_ptr<ImageView>& mask,
                                   bool isView)
{
    // A read slot keeps any mask it already has but hides it; no mask is ever created for a read
    // slot.
    if (isView) {
        if (mask)
            mask->setHidden(true);
        return;
    }
    // The mask is made lazily, only once the logo holds an image. It takes the logo's frame and is
    // added to the logo's superview so it lies above the logo. With interaction off, taps on it
    // reach the logo beneath.
    if (!logo->image().isNull() && !mask) {
        mask = ImageView::create(logo->frame());
        mask->setImage(Image::named("image_recommend_logo_mask.png"));
        mask->setUserInteractionEnabled(false);
        logo->superview()->addSubview(mask);
    }
    if (mask)
        mask->setHidden(false);
}

void RecommendListCell::updateFrame()
{
    updateMask(imageViewMorningLogo, imageViewMorningMask, isViewOfMorning);
    updateMask(imageViewNightLogo, imageViewNightMask, isViewOfNight);
}

std::shared_ptr<RecommendListView> RecommendListView::create(const Rect& frame,
                                                             std::weak_ptr<RecommendListDelegate> delegate,
                                                             std::shared_ptr<RecommendInfo> currentInfo)
{
    // The delegate and the current topic are set before initData so the first page can be merged
    // with the topic, and the default logos are loaded before any cell asks for them.
    auto view = std::make_shared<RecommendListView>(frame);
    view->_deleagte = std::move(delegate);
    view->_currentInfo = std::move(currentInfo);
    Analytics::beginLogPageView(std::string("进入") + kPageName);
    view->_defaultRecommendLogoOfMorning = Image::named("image_recommend_morning_logo_default.png");
    view->_defaultRecommendLogoOfNight = Image::named("image_recommend_night_logo_default.png");
    view->build();
    view->initData();
    return view;
}

void RecommendListView::build()
{
    const double w = Device::current().screenWidth();
    const double h = Device::current().screenHeight();
    // A still picture of what lies beneath, blurred once.
    auto blur = BlurOverlayView::create(Rect { 0, 0, w, h + 10 }, false);
    blur->setTapHandlingEnabled(false);
    addSubview(blur);

    // The table starts below the 90-point header, and its 80-point rows match
    // tableViewHeightForRowAtIndexPath.
    _tableView = TableView::create(Rect { 0, 90, w, h - 90 });
    _tableView->setBackgroundColor(Color::clear());
    _tableView->setSeparatorColor(Color::clear());
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setRowHeight(80);
    _tableView->setDataSource(self<RecommendListView>());
    _tableView->setDelegate(self<RecommendListView>());
    addSubview(_tableView);

    _viewHeader = View::create(Rect { 0, 0, w, 90 });
    _viewHeader->setBackgroundColor(Color::clear());
    _viewHeader->setUserInteractionEnabled(false);
    auto label = [&](const char* text, const Rect& r, double size) {
        auto l = Label::create(r);
        l->setText(text);
        l->setTextAlignment(TextAlignment::Center);
        l->setTextColor(Color::black());
        l->setFont(Font::boldSystemFont(size));
        _viewHeader->addSubview(l);
    };
    label("往 期", Rect { 0, 17, w, 30 }, 14);
    // The two column titles share the logos' x positions and 55-point width, so each sits above
    // its column.
    label("晨钟", Rect { 37, 58, 55, 15 }, 12);
    label("暮鼓", Rect { w - 92, 58, 55, 20 }, 12);
    addSubview(_viewHeader);

    _buttonClose = Button::create(Rect { 10, h - 63, 53, 53 });
    _buttonClose->setImage(Image::named("btn_close.png"));
    _buttonClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    std::weak_ptr<RecommendListView> weak = self<RecommendListView>();
    // The close handler fires on touch down and, like the footer callback, holds the view weakly.
    _buttonClose->addTarget(ControlEvent::TouchDown, [weak](Control&) {
        if (auto self = weak.lock())
            self->onTapClose();
    });
    addSubview(_buttonClose);

    // The footer's pull callback is the only path to the pages after the first.
    _footer = LoadMoreFooter::attach(_tableView, [weak] {
        if (auto self = weak.lock())
            self->refreshData();
    });
}

void RecommendListView::initData()
{
    // Rows and counters return to their start, so the next reply is handled as page 1.
    _arrayList.clear();
    _tableView->reloadData();
    _pageIndex = 0;
    _totalPageCount = 0;
    // Bumping the generation makes every reply still in flight stale. A request sent at generation
    // 3 that answers after a reload has raised it to 4 is dropped in pageArrived or pageFailed.
    ++_generation;
    _footer->resetNoMoreData();
    // When the footer is already refreshing, page 1 is requested directly; otherwise
    // beginRefreshing is left to start the request.
    if (_footer->isRefreshing())
        refreshData();
    else
        _footer->beginRefreshing();
}

void RecommendListView::reloadRecommendList() { initData(); }

void RecommendListView::refreshData()
{
    const std::int64_t page = _pageIndex + 1;
    std::weak_ptr<RecommendListView> weak = self<RecommendListView>();
    // The page number and generation are captured when the request is sent, so the reply is
    // checked against the state it was asked for.
    const unsigned long generation = _generation;
    ServicesContent::getRecommendPastList(
        page,
        [weak, generation, page](std::shared_ptr<MorningEveningDrumListModel> model) {
            if (auto self = weak.lock())
                self->pageArrived(generation, page, model);
        },
        [weak, generation](const Error&) {
            if (auto self = weak.lock())
                self->pageFailed(generation);
        });
}

void RecommendListView::pageArrived(unsigned long generation, std::int64_t page,
                                    const std::shared_ptr<MorningEveningDrumListModel> & model)
{
    if (generation != _generation)
        return;
    // A missing model is handled as a failed request: _pageIndex stays where it was and the footer
    // can be pulled again.
    if (!model) {
        pageFailed(generation);
        return;
    }
    _pageIndex = page;
    // A missing total_page gives 0, which RefreshTable reads as the last page: once page 1 has
    // arrived, 1 ≥ 0 ends loading.
    _totalPageCount = model->total_page ? model->total_page->longLongValue() : 0;
    // New days are appended after the rows already shown; rows from different pages are never
    // joined.
    for (auto& row : topic::pairPastIssues(model->topic_list))
        _arrayList.push_back(row);
    RefreshTable(page);
}

void RecommendListView::pageFailed(unsigned long generation)
{
    if (generation != _generation)
        return;
    // Ends the refresh without the no-more-data state, leaving the footer ready for another pull.
    _footer->endRefreshing();
    HudOverlayView::showDefaultErrorAlertOnView(self<RecommendListView>(), "世界上最遥远的距离就是没网", false, true);
}

void RecommendListView::RefreshTable(std::int64_t page)
{
    // The merge runs only when page 1 has brought at least one row, since it compares the topic
    // against the first row.
    if (page == 1 && !_arrayList.empty())
        _isShowCur = topic::mergeCurrentTopic(_arrayList, _currentInfo, _isShowCur);
    _tableView->reloadData();
    _footer->endRefreshing();
    // With a total of 3 pages, the arrival of page 3 gives 3 ≥ 3 and shows kAllLoaded; an empty
    // first page with a total of 0 shows kNoIssues.
    if (_pageIndex >= _totalPageCount) {
        _footer->setTitle(_arrayList.empty() ? kNoIssues : kAllLoaded, LoadMoreState::NoMoreData);
        _footer->endRefreshingWithNoMoreData();
    }
}

long RecommendListView::tableViewNumberOfRowsInSection(TableView&, long) { return long(_arrayList.size()); }

std::shared_ptr<TableViewCell> RecommendListView::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                 const IndexPath& indexPath)
{
    char identifier[48];
    // Each row gets its own identifier such as "cell07", so a dequeued cell only comes back for
    // the same row and keeps the masks made for it. The 48 bytes hold "cell", two 20-character
    // longs and the terminator.
    std::snprintf(identifier, sizeof identifier, "cell%ld%ld", long(indexPath.section), long(indexPath.row));
    auto cell = std::dynamic_pointer_cast<RecommendListCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = RecommendListCell::create(identifier);
    // Set on every pass, so both new and reused cells report to this view.
    cell->cellDeleagte = std::static_pointer_cast<RecommendListCellDelegate>(self<RecommendListView>());
    const size_t row = size_t(indexPath.row);
    // A row past the end is drawn as an empty day rather than read out of range.
    const auto info = row < _arrayList.size() ? _arrayList[row] : nullptr;
    const auto morning = info ? info->moringRecommend : nullptr;
    const auto night = info ? info->nightRecommend : nullptr;
    if (morning) {
        cell->isViewOfMorning = morning->isView;
        cell->imageViewMorningLogo->setImageWithURL(morning->logoUrl, _defaultRecommendLogoOfMorning);
        cell->labelDate->setText(morning->publishDate);
        cell->labelTitle->setText(morning->title);
    } else {
        // An empty slot counts as read, so no mask covers its default logo. The labels are blanked
        // because a reused cell keeps its old texts.
        cell->isViewOfMorning = true;
        cell->imageViewMorningLogo->setImage(_defaultRecommendLogoOfMorning);
        cell->labelDate->setText("");
        cell->labelTitle->setText("");
    }
    if (night) {
        cell->isViewOfNight = night->isView;
        cell->imageViewNightLogo->setImageWithURL(night->logoUrl, _defaultRecommendLogoOfNight);
        // The date comes from the morning issue when there is one; the evening date fills it only
        // when the morning gave none.
        if (cell->labelDate->text().empty())
            cell->labelDate->setText(night->publishDate);
        // Titles join as "A & B" when both slots have one, and the evening title stands alone
        // otherwise.
        const std::string morningTitle = cell->labelTitle->text();
        cell->labelTitle->setText(morningTitle.empty() ? night->title : morningTitle + " & " + night->title);
    } else {
        cell->isViewOfNight = true;
        cell->imageViewNightLogo->setImage(_defaultRecommendLogoOfNight);
    }
    // Masks are applied last, after both isView flags are set.
    cell->updateFrame();
    return cell;
}

void RecommendListView::touchUpRecommend(const std::shared_ptr<View>& logo, std::int64_t recommendType)
{
    // The page view is logged as left on every tap, even when the tap is then ignored.
    Analytics::endLogPageView(std::string("退出") + kPageName);
    std::shared_ptr<RecommendListCell> cell;
    // The climb starts at the logo's superview and stops at the first RecommendListCell, so how
    // deeply the logo is nested inside the cell does not matter.
    for (auto v = logo ? logo->superview() : nullptr; v && !cell; v = v->superview())
        cell = std::dynamic_pointer_cast<RecommendListCell>(v);
    const auto path = cell ? _tableView->indexPathForCell(cell) : std::nullopt;
    // A cell no longer in the table, or a row beyond the loaded ones, ignores the tap.
    if (!path || size_t(path->row) >= _arrayList.size())
        return;
    const auto& info = _arrayList[size_t(path->row)];
    // After a successful merge of an evening topic, row 0's evening slot holds the topic already
    // on screen, so tapping it just closes the calendar.
    if (recommendType == 0 && path->row == 0 && _isShowCur && _currentInfo && _currentInfo->recommendType == 0) {
        onTapClose();
        return;
    }
    const auto issue = recommendType == 1 ? info->moringRecommend : info->nightRecommend;
    // The mask is hidden at once so the slot looks read without waiting for a reload.
    auto& mask = recommendType == 1 ? cell->imageViewMorningMask : cell->imageViewNightMask;
    if (mask)
        mask->setHidden(true);
    // An empty slot passes id 0 to the delegate.
    if (auto delegate = _deleagte.lock())
        delegate->openNewRecommend(issue ? issue->recommendId : 0);
    Analytics::event(recommendType == 1 ? "everyDayEvent19" : "everyDayEvent21");
}

void RecommendListView::onTapClose()
{
    Analytics::endLogPageView(std::string("退出") + kPageName);
    if (auto delegate = _deleagte.lock())
        delegate->closeRecommendList();
}
