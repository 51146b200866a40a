#include "MovieActivity.h"

#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "services/ServicesContent.h"

std::shared_ptr<MovieActivity> MovieActivity::create(const Rect& frame, std::int64_t movieId)
{
    auto list = std::make_shared<MovieActivity>(frame);
    list->_movieId = movieId;
    list->setBackgroundColor(Color::white());
    list->initTableView();
    list->_movieActivityViewHeight = list->_tableView->height();
    list->initData();
    return list;
}

void MovieActivity::initTableView()
{
    const double w = Device::current().screenWidth();
    const double h = Device::current().screenHeight();
    _tableView = TableView::create(Rect { 0, 0, w, h });
    _tableView->setBackgroundColor(Color::white());
    _tableView->setSeparatorColor(Color::clear());
    _tableView->setShowsVerticalScrollIndicator(true);
    // A list shorter than the screen must still be pulled down, or it could never hand the
    // screen back to the page.
    _tableView->setAlwaysBounceVertical(true);
    _tableView->setDataSource(self<MovieActivity>());
    _tableView->setDelegate(self<MovieActivity>());
    addSubview(_tableView);
    std::weak_ptr<MovieActivity> weak = self<MovieActivity>();
    _footer = LoadMoreFooter::attach(_tableView, [weak] {
        if (auto self = weak.lock())
            self->loadArticleList();
    });
    _footer->setTextColor(Color::black());
}

void MovieActivity::initData()
{
    // The table empties with the list, so no row shows an article the list no longer holds.
    _articleList.clear();
    _tableView->reloadData();
    _pageIndex = 0;
    _pageTotalCount = 0;
    ++_generation;
    _footer->resetNoMoreData();
    loadArticleList();
}

void MovieActivity::post(const char* name)
{
    NotificationCenter::defaultCenter().post(name, std::shared_ptr<View>(self<MovieActivity>()));
}

void MovieActivity::loadArticleList()
{
    post("notifition_showMovieDetailPageButton");
    if (_pageIndex >= _pageTotalCount && _pageTotalCount > 0) {
        _footer->setTitle(kAllLoaded, LoadMoreState::NoMoreData);
        _footer->endRefreshingWithNoMoreData();
        return;
    }
    const std::int64_t page = _pageIndex + 1;
    // No HUD while the list is not yet in a window (the first page, asked during creation).
    if (auto window = windowPtr()) {
        HudOverlayView::showDefaultLoadingAlertOnView(window, "加载中...", false, false);
        _hudView = window;
    }
    Json body = { { "movie_id", _movieId }, { "page_no", page }, { "width", Tool::getLoadImageDeviceWidth() } };
    std::weak_ptr<MovieActivity> weak = self<MovieActivity>();
    const unsigned long generation = _generation;
    ServicesContent::getFilmCinemaList(
        body, ZQServer::contentUrl("/content/by_movie"),
        [weak, generation, page](std::shared_ptr<FilmCinemaModel> model) {
            if (auto self = weak.lock())
                self->pageArrived(generation, page, model);
        },
        [weak, generation](const Error&) {
            if (auto self = weak.lock())
                self->pageFailed(generation);
        });
}

void MovieActivity::hideHud()
{
    if (auto view = _hudView.lock())
        HudOverlayView::hideAlertFromView(view, true);
    _hudView.reset();
}

void MovieActivity::pageArrived(unsigned long generation, std::int64_t page,
                                const std::shared_ptr<FilmCinemaModel>& model)
{
    if (generation != _generation)
        return;
    // A page without a body counts as not arrived.
    if (!model) {
        pageFailed(generation);
        return;
    }
    hideHud();
    _pageIndex = page;
    _pageTotalCount = model->total_page ? model->total_page->longLongValue() : 0;
    for (const auto& item : model->content_list)
        if (item && item->content_type.value_or("") == "article" && item->article)
            _articleList.push_back(item->article);
    dataLoadEnd();
}

void MovieActivity::pageFailed(unsigned long generation)
{
    if (generation != _generation)
        return;
    hideHud();
    // The page index stays where it was, so the next pull asks for the same page again.
    _footer->endRefreshing();
}

void MovieActivity::dataLoadEnd()
{
    _tableView->reloadData();
    _footer->endRefreshing();
    if (_pageIndex < _pageTotalCount)
        return;
    if (_pageIndex != 1 || !_articleList.empty()) {
        _footer->setTitle(kAllLoaded, LoadMoreState::NoMoreData);
    } else {
        _footer->setTitle(kNoArticles, LoadMoreState::NoMoreData);
        NotificationCenter::defaultCenter().post("notifition_openMovieDetail");
    }
    _footer->endRefreshingWithNoMoreData();
}

void MovieActivity::enableTableViewScroll()
{
    _tableView->setScrollEnabled(true);
    _tableView->setFrame(Rect { 0, 0, Device::current().screenWidth(), Device::current().screenHeight() });
    post("notifition_hideMovieDetailPageButton");
}

void MovieActivity::disableTableViewScroll() { _tableView->setScrollEnabled(false); }

void MovieActivity::setTableViewContentInset(const EdgeInsets& inset)
{
    _tableView->setContentInset(inset);
    auto table = _tableView;
    View::animate(0.4, [table, top = inset.top] { table->setContentOffset(Point { 0, -top }); });
}

void MovieActivity::removeObserverFromNotificationCenter() { NotificationCenter::defaultCenter().removeObserver(this); }

long MovieActivity::tableViewNumberOfRowsInSection(TableView&, long) { return long(_articleList.size()); }

std::shared_ptr<TableViewCell> MovieActivity::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                             const IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("MovieActivityCell");
    if (!cell) {
        cell = TableViewCell::create(TableViewCellStyle::Default, "MovieActivityCell");
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->textLabel()->setFont(Font::systemFont(15));
        cell->textLabel()->setTextColor(Color::black());
    }
    const size_t row = size_t(indexPath.row);
    const auto& article = row < _articleList.size() ? _articleList[row] : nullptr;
    cell->textLabel()->setText(article ? article->title.value_or("") : "");
    return cell;
}

void MovieActivity::scrollViewWillBeginDragging(ScrollView& scrollView)
{
    _lastContentOffset = scrollView.contentOffset().y;
    _isCanGoHeader = true;
}

void MovieActivity::scrollViewDidScroll(ScrollView& scrollView)
{
    const double y = scrollView.contentOffset().y;
    if (y < _lastContentOffset) {
        if (y <= kHandBackOffset)
            scrollViewGoHeader();
        post("notifition_showMovieDetailPageButton");
    } else if (y > _lastContentOffset) {
        post("notifition_hideMovieDetailPageButton");
    }
    // The bottom is in view.
    if (scrollView.height() > scrollView.contentSize().height - y) {
        if (y <= kHandBackOffset)
            scrollViewGoHeader();
        post("notifition_showMovieDetailPageButton");
    }
}

void MovieActivity::scrollViewGoHeader()
{
    // Once per drag.
    if (!_isCanGoHeader)
        return;
    _isCanGoHeader = false;
    _tableView->setScrollEnabled(false);
    auto table = _tableView;
    View::animate(0.3, [table] {
        table->setContentOffset(Point { 0, 0 });
        table->setContentInset(EdgeInsets {});
    });
    if (auto delegate = _delegate.lock())
        delegate->goTop();
    post("notifition_showMovieDetailPageButton");
}
