/*
 * A list view, not a screen, of articles about one film. It fetches them page by page from
 * /content/by_movie through ServicesContent::getFilmCinemaList and fills RecommendCell rows
 * through the articlerows helpers. It talks to the film page that hosts it through notifications
 * that carry the view itself (show or hide the page's button, open the film detail), through
 * _delegate->goTop when the user pulls the list back past its top, and through the scroll and
 * inset methods that the page calls. _generation stamps each request, so replies to requests sent
 * before a restart in initData are dropped. Row actions arrive from the cells through
 * RecommendCellDelegate and find their record with articleOf.
 */
#include "MovieActivity.h"

#include "ArticleRows.h"
#include "RecommendShare.h"
#include "ZQJsonAnalytical.h"
#include "ExView/HudOverlayView.h"
#include "account/UserHomeViewController.h"
#include "cinema/HomeLinks.h"
#include "core/Config.h"
#include "platform/foundation/Log.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "core/Tool.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "services/ServicesContent.h"

#include <cstdio>

std::shared_ptr<MovieActivity> MovieActivity::create(const Rect& frame, std::int64_t movieId)
{
    auto list = std::make_shared<MovieActivity>(frame);
    // The film id must be set before initData, because the first request's body reads it.
    // initTableView must run before initData, because initData uses the table and the footer.
    list->_movieId = movieId;
    list->setBackgroundColor(Color::white());
    list->initTableView();
    list->_movieActivityViewHeight = list->_tableView->height();
    list->initData();
    std::weak_ptr<MovieActivity> weak = list;
    NotificationCenter::defaultCenter().addObserver(list, "notifition_updateArticleLikeCount", [weak](const Notification& n) {
        auto self = weak.lock();
        // The table reloads only when applyLikeChange reports that one of this list's records
        // changed.
        if (self && articlerows::applyLikeChange(self->_articleList, n))
            self->_tableView->reloadData();
    });
    return list;
}

void MovieActivity::initTableView()
{
    const double w = Device::current().screenWidth();
    const double h = Device::current().screenHeight();
    // The table is sized to the screen, not to this view's frame.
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
    // Bumping the generation makes pageArrived and pageFailed ignore any reply that is still in
    // flight from before the reset.
    ++_generation;
    // The footer leaves its no-more-data state, so pulls can load the new first pages.
    _footer->resetNoMoreData();
    loadArticleList();
}

void MovieActivity::post(const char* name)
{
    // The view itself travels as the notification object, so observers can tell which list posted
    // it.
    NotificationCenter::defaultCenter().post(name, std::shared_ptr<View>(self<MovieActivity>()));
}

void MovieActivity::loadArticleList()
{
    // This is posted on every call, including pulls that stop at the guard below.
    post("notifition_showMovieDetailPageButton");
    // A total of 0 means no page has set one yet, so the request goes ahead. For example, index 0
    // with total 0 asks for page 1, while index 3 with total 3 stops here.
    if (_pageIndex >= _pageTotalCount && _pageTotalCount > 0) {
        _footer->setTitle(kAllLoaded, LoadMoreState::NoMoreData);
        _footer->endRefreshingWithNoMoreData();
        return;
    }
    const std::int64_t page = _pageIndex + 1;
    // No HUD while the list is not yet in a window (the first page, asked during creation).
    if (auto window = windowPtr()) {
        HudOverlayView::showDefaultLoadingAlertOnView(window, "加载中...", false, false);
        // The window is held weakly so that hideHud hides the box on the same window it was shown
        // on.
        _hudView = window;
    }
    Json body = { { "movie_id", _movieId }, { "page_no", page }, { "width", Tool::getLoadImageDeviceWidth() } };
    std::weak_ptr<MovieActivity> weak = self<MovieActivity>();
    // The generation and page are captured at send time, so the reply is checked against the list
    // as it was when the request went out.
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
    // Clearing the pointer makes a second hideHud do nothing.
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
    const auto rows = ZQJsonAnalytical::analyticalFilmCinemaList(model->content_list);
    // New rows go after the existing ones, so earlier pages keep their positions.
    _articleList.insert(_articleList.end(), rows.begin(), rows.end());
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
    // For example, page 2 of 2 shows kAllLoaded. Page 1 of 1 with no rows shows kNoArticles and
    // also asks, through a notification without an object, for the film detail to open.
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
    // Along with scrolling, the frame goes back to full screen.
    _tableView->setFrame(Rect { 0, 0, Device::current().screenWidth(), Device::current().screenHeight() });
    post("notifition_hideMovieDetailPageButton");
}

void MovieActivity::disableTableViewScroll() { _tableView->setScrollEnabled(false); }

void MovieActivity::setTableViewContentInset(const EdgeInsets& inset)
{
    _tableView->setContentInset(inset);
    auto table = _tableView;
    // The offset is animated to minus the top inset, so the first row rests just under it. For
    // example, a top of 200 ends at offset y -200.
    View::animate(0.4, [table, top = inset.top] { table->setContentOffset(Point { 0, -top }); });
}

void MovieActivity::removeObserverFromNotificationCenter() { NotificationCenter::defaultCenter().removeObserver(this); }

long MovieActivity::tableViewNumberOfRowsInSection(TableView&, long) { return long(_articleList.size()); }

namespace {
articlerows::RowLines filmLines(const ArticleInfo& article)
{
    const std::int64_t me = Config::getUserId();
    // The third value is false only for the signed-in user's own articles. A signed-out user (id
    // 0) gets true on every row.
    return { article.publishTime, "发布了" + article.articleType, me == 0 || article.userId != me };
}

} // namespace

std::shared_ptr<TableViewCell> MovieActivity::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                             const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    const auto article = row < _articleList.size() ? _articleList[row] : nullptr;
    char identifier[64];
    // The identifier is built from the article id and the row index. For example, article 42 at
    // row 3 gives "RecommendCell423". A missing article uses id 0.
    std::snprintf(identifier, sizeof identifier, "RecommendCell%lld%ld",
                  static_cast<long long>(article ? article->articleId : 0), long(indexPath.row));
    auto cell = std::dynamic_pointer_cast<RecommendCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = RecommendCell::create(identifier);
    // The delegate is set on every call, so reused cells also report to this list.
    cell->cellDeleagte = std::static_pointer_cast<RecommendCellDelegate>(self<MovieActivity>());
    if (article)
        articlerows::fillCell(*cell, *article, filmLines(*article), false);
    return cell;
}

double MovieActivity::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    // Rows without a record get height 0. tableViewCellForRowAtIndexPath leaves their cells empty.
    if (row >= _articleList.size() || !_articleList[row])
        return 0;
    return articlerows::rowHeight(*_articleList[row], filmLines(*_articleList[row]));
}

void MovieActivity::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    if (row >= _articleList.size() || !_articleList[row])
        return;
    auto article = _articleList[row];
    // These values are written into the shared record, which is then posted itself, so the
    // receiver of notifition_pushContentview reads "movie" and 0.
    article->actionSource = "movie";
    article->actionId = 0;
    Analytics::event("contentEvent12");
    Analytics::event("contentEvent16");
    NotificationCenter::defaultCenter().post("notifition_pushContentview", article);
    articlerows::markRead(*article, std::dynamic_pointer_cast<RecommendCell>(tableView.cellForRowAtIndexPath(indexPath)));
}

std::shared_ptr<ArticleInfo> MovieActivity::articleOf(const std::shared_ptr<View>& control) const
{
    auto cell = recommendCellOf(control);
    const auto found = cell ? _tableView->indexPathForCell(cell) : std::nullopt;
    // This yields null when the control is not inside a cell of this table, or when the row lies
    // past the list, for example after a deletion shrank it.
    if (!found || size_t(found->row) >= _articleList.size())
        return nullptr;
    return _articleList[size_t(found->row)];
}

std::shared_ptr<NavigationController> MovieActivity::pageNavigation() const
{
    // First tries the navigation of the controller that owns the grandparent view, then falls back
    // to the stored _navigation.
    if (auto up = superview() ? superview()->superview() : nullptr)
        if (auto* page = dynamic_cast<ViewController*>(up->nextResponder()))
            if (auto nav = page->navigationController())
                return nav;
    return _navigation.lock();
}

void MovieActivity::goLogin()
{
    HomeLinks::LoginFlags flags;
    flags.isBtnBackHidden = true;
    HomeLinks::pushLogin(pageNavigation(), flags, true);
}

void MovieActivity::touchUpLikeArticle(const std::shared_ptr<View>& sender)
{
    Analytics::event("contentEvent15");
    if (!Config::isSignedIn()) {
        goLogin();
        return;
    }
    // Only one like request runs at a time. The callback clears the flag before it reloads.
    if (_isLoadingOfArticleLike)
        return;
    auto cell = recommendCellOf(sender);
    auto article = articleOf(sender);
    if (!article || !cell)
        return;
    _isLoadingOfArticleLike = true;
    std::weak_ptr<MovieActivity> weak = self<MovieActivity>();
    articlerows::likeTapped(cell, article, [weak](long status) {
        auto self = weak.lock();
        if (!self)
            return;
        self->_isLoadingOfArticleLike = false;
        // The rows show the records again: the server's values, or the unchanged ones.
        self->_tableView->reloadData();
        // A 403 from the like request leads to the login page.
        if (status == 403)
            self->goLogin();
    });
}

void MovieActivity::touchUpDelete(const std::shared_ptr<View>& sender)
{
    auto article = articleOf(sender);
    if (!article)
        return;
    std::weak_ptr<MovieActivity> weak = self<MovieActivity>();
    articlerows::removeArticle(article->articleId, [weak, article](long status) {
        // The list entry is removed by pointer, after a reload could have moved rows. The tips
        // show even if this view is already gone, because only the list update needs the lock.
        if (status == 200) {
            Tool::showSuccessTip("删除成功", 2);
            if (auto self = weak.lock()) {
                std::erase(self->_articleList, article);
                self->_tableView->reloadData();
            }
        } else if (status == 445) {
            Tool::showWarningTip("该内容不能被删除", 2);
        } else {
            Tool::showWarningTip("删除失败", 2);
        }
    });
}

void MovieActivity::touchUpShare(const std::shared_ptr<View>& sender)
{
    if (!Config::isSignedIn()) {
        goLogin();
        return;
    }
    const auto item = articleOf(sender);
    if (!item) {
        Log::line("未找到分享的单元格");
        return;
    }
    Analytics::event("contentEvent14");
    // Over the film page's own view.
    std::shared_ptr<View> host = superview();
    // Climbs at most two levels above the parent, stopping early at the top of the chain.
    for (int i = 1; i < 3 && host && host->superview(); ++i)
        host = host->superview();
    // The status bar is hidden and the page's button is hidden while the panel is open.
    // touchUpCloseShare undoes both.
    Application::shared().setStatusBarHidden(true);
    ShareView::hostShare(_shareView, host, std::static_pointer_cast<ShareDelegate>(self<MovieActivity>()),
                         [&](ShareView& panel) { applyShareValues(panel, articleShareValues(*item, "movie", item->actionId)); });
    post("notifition_hideMovieDetailPageButton");
}

void MovieActivity::touchUpCloseShare()
{
    if (_shareView)
        _shareView->closeFromHost();
    Application::shared().setStatusBarHidden(false);
    post("notifition_showMovieDetailPageButton");
}

void MovieActivity::goUserIndexPage(const std::shared_ptr<View>& sender)
{
    auto article = articleOf(sender);
    if (!article)
        return;
    if (auto nav = _navigation.lock())
        nav->pushViewController(UserHomeViewController::create(article->userId), true);
}

void MovieActivity::touchUpUserLogo(const std::shared_ptr<View>& sender)
{
    Analytics::event("contentEvent8");
    goUserIndexPage(sender);
}

void MovieActivity::touchUpNick(const std::shared_ptr<View>& sender)
{
    Analytics::event("contentEvent9");
    goUserIndexPage(sender);
}

void MovieActivity::touchUpComment(const std::shared_ptr<View>& sender)
{
    if (!Config::isSignedIn()) {
        goLogin();
        return;
    }
    auto article = articleOf(sender);
    if (!article)
        return;
    Analytics::event("contentEvent17");
    articlerows::pushComments(_navigation.lock(), article->articleId);
}

void MovieActivity::scrollViewWillBeginDragging(ScrollView& scrollView)
{
    _lastContentOffset = scrollView.contentOffset().y;
    // This arms scrollViewGoHeader for the new drag.
    _isCanGoHeader = true;
}

void MovieActivity::scrollViewDidScroll(ScrollView& scrollView)
{
    const double y = scrollView.contentOffset().y;
    if (y < _lastContentOffset) {
        // Moving up to kHandBackOffset or beyond hands the screen back to the page.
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
    // Scrolling stays off until the page calls enableTableViewScroll. The offset and inset both
    // return to zero before delegate->goTop runs.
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
