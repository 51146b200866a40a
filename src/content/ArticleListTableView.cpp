/*
 * Shows a paged feed of article rows for page type 0 (friends), 1 (one user) or 2 (followed
 * films). setUp builds the table, subscribes to like-count changes and starts the first loadData
 * one second later. loadData requests the next page, pageArrived appends the parsed rows, and
 * dataLoadEnd reloads the table and creates or settles the load-more footer. Cell controls find
 * their article through the cell's index path, record analytics for the page type, and like,
 * delete, share or open pages. The flags _loading and _isLoadingOfArticleLike allow only one page
 * request and one like request in flight at a time.
 */
#include "ArticleListTableView.h"

#include "ArticleRows.h"
#include "RecommendShare.h"
#include "ArticleRules.h"
#include "ZQJsonAnalytical.h"
#include "ExView/HudOverlayView.h"
#include "account/UserHomeViewController.h"
#include "cinema/HomeLinks.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "services/ServicesContent.h"

#include <cstdio>
#include <map>

namespace {
// The analytics events of each action, by page type 1, 2, 0.
const std::map<std::string, std::array<std::vector<const char*>, 3>>& eventTable()
{
    // Each action has three event lists: column 0 for page type 1, column 1 for type 2 and column
    // 2 for type 0. For example, "like" on page type 2 sends only "personalCenterMovieFeedLike". A
    // lookup with any action outside these six keys throws.
    static const std::map<std::string, std::array<std::vector<const char*>, 3>> table = {
        { "open", { { { "personalCenterEvent13", "personalCenterEvent14", "personalCenterUserIndexSummary" },
                      { "personalCenterMovieFeedSummary" },
                      { "personalCenterFriendFeedSummary" } } } },
        { "comment", { { { "personalCenterEvent17", "personalCenterUserIndexComment" },
                         { "personalCenterMovieFeedComment" },
                         { "personalCenterFriendFeedComment" } } } },
        { "like", { { { "personalCenterEvent16", "personalCenterUserIndexLike" },
                      { "personalCenterMovieFeedLike" },
                      { "personalCenterFriendFeedLike" } } } },
        { "avatar", { { { "personalCenterEvent8", "personalCenterUserIndexUserlogo" },
                        { "personalCenterMovieFeedUserlogo" },
                        { "personalCenterFriendFeedUserlogo" } } } },
        { "nickname", { { { "personalCenterEvent2", "personalCenterUserIndexUserlogo" },
                          { "personalCenterMovieFeedUserlogo" },
                          { "personalCenterFriendFeedUserlogo" } } } },
        { "share", { { { "personalCenterEvent15", "personalCenterUserIndexShare" },
                       { "personalCenterMovieFeedShare" },
                       { "personalCenterFriendFeedShare" } } } },
    };
    return table;
}

} // namespace

// Written onto the shared record before it is posted; any other page type gives empty text.
const char* ArticleListTableView::actionSource(int pageType)
{
    switch (pageType) {
    case 0: return "userfriendsfeed";
    case 1: return "userfeed";
    case 2: return "usermoviefeed";
    default: return "";
    }
}

const char* ArticleListTableView::emptyText(int pageType)
{
    switch (pageType) {
    case 0: return "还等什么，快去关注好友吧 ~";
    case 1: return "还没有留下痕迹 ~";
    case 2: return "还等什么，快去关注电影吧 ~";
    default: return "";
    }
}

std::shared_ptr<ArticleListTableView> ArticleListTableView::createWithPageType(const Rect& frame, int pageType)
{
    // setUp runs only after the page type or user id is set, because the deferred first load reads
    // them.
    auto list = std::make_shared<ArticleListTableView>(frame);
    list->_pageType = pageType;
    list->setUp();
    return list;
}

std::shared_ptr<ArticleListTableView> ArticleListTableView::create(const Rect& frame, std::int64_t userId)
{
    auto list = std::make_shared<ArticleListTableView>(frame);
    list->_userId = userId;
    // A user id of 0 means the signed-in user's own feed; loadData resolves this.
    list->_pageType = int(article::FeedType::User);
    list->setUp();
    return list;
}

void ArticleListTableView::setUp()
{
    const Rect screen = Screen::main().bounds();
    // The table takes the whole screen bounds, not the frame passed in.
    _tableView = TableView::create(Rect { 0, 0, screen.width(), screen.height() });
    _tableView->setBackgroundColor(Color::white());
    _tableView->setSeparatorColor(Color::clear());
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    auto me = self<ArticleListTableView>();
    _tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(me));
    _tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(me));
    addSubview(_tableView);

    std::weak_ptr<ArticleListTableView> weak = me;
    NotificationCenter::defaultCenter().addObserver(me, "notifition_updateArticleLikeCount", [weak](const Notification& n) {
        auto self = weak.lock();
        // The table reloads only when applyLikeChange reports a changed row.
        if (self && articlerows::applyLikeChange(self->_articleList, n))
            self->_tableView->reloadData();
    });
    // Lets removeObserverFromNotificationCenter unsubscribe once and ignore later calls.
    _observing = true;
    // The first load is deferred by one second, and a list that has been freed by then loads
    // nothing.
    RunLoop::main().after(1.0, [weak] {
        if (auto self = weak.lock())
            self->loadData();
    });
}

void ArticleListTableView::removeObserverFromNotificationCenter()
{
    if (!_observing)
        return;
    NotificationCenter::defaultCenter().removeObserver(this, "notifition_updateArticleLikeCount");
    _observing = false;
}

void ArticleListTableView::setTableBackgroundAlpha() { _tableView->setBackgroundColor(Color::clear()); }

void ArticleListTableView::setTableHeaderView(std::shared_ptr<View> header) { _tableView->setTableHeaderView(header); }

void ArticleListTableView::setTableContentOffset(const EdgeInsets& inset) { _tableView->setContentInset(inset); }

// ---- Paging ----

void ArticleListTableView::loadData()
{
    // Before any page has arrived the total is 0, so this stop does not apply. Once the total is
    // reached, for example index 3 of 3, the footer is marked as finished and no request is sent.
    if (_pageTotalCount > 0 && _pageIndex >= _pageTotalCount) {
        if (_footer) {
            _footer->setTitle(kAllLoaded, LoadMoreState::NoMoreData);
            _footer->endRefreshingWithNoMoreData();
        }
        return;
    }
    // Set only after a request has actually gone out, so an unknown page type never leaves the
    // flag stuck.
    if (_loading)
        return;
    // The page number rides along with the callbacks, and pageArrived records it as the new index.
    const std::int64_t page = _pageIndex + 1;
    std::weak_ptr<ArticleListTableView> weak = self<ArticleListTableView>();
    auto success = [weak, page](std::shared_ptr<AttentionFilmModel> model) {
        if (auto self = weak.lock())
            self->pageArrived(page, model);
    };
    auto failure = [weak](const Error&) {
        if (auto self = weak.lock())
            self->pageFailed();
    };
    const long width = Tool::getLoadImageDeviceWidth();
    switch (_pageType) {
    case 0: ServicesContent::getAttentionFriendsList(page, success, failure); break;
    case 1: {
        const std::int64_t me = Config::getUserId();
        Json body;
        // The request omits user_id when the feed is empty-id or the signed-in user's own. With no
        // signed-in id, _userId stays 0.
        if (_userId == 0 || (me > 0 && _userId == me)) {
            // The own feed: the signed-in id stands for 0 from here on.
            if (_userId == 0)
                _userId = me;
            body = { { "page_no", page }, { "width", width } };
        } else {
            body = { { "page_no", page }, { "user_id", _userId }, { "width", width } };
        }
        ServicesContent::getPersonCenterList(body, success, failure);
        break;
    }
    case 2: ServicesContent::getAttentionFilmList(page, success, failure); break;
    // Returns before _loading is set.
    default: return;
    }
    _loading = true;
}

void ArticleListTableView::pageArrived(std::int64_t page, const std::shared_ptr<AttentionFilmModel>& model)
{
    // Cleared first so that the failure path or the next pull can request again.
    _loading = false;
    // A success without a record counts as a failed page.
    if (!model) {
        pageFailed();
        return;
    }
    if (auto super = superview())
        HudOverlayView::hideAlertFromView(super, false);
    _pageIndex = page;
    // A missing total becomes 0. dataLoadEnd then sees no more pages; for example, page 1 with
    // total 0 ends the list.
    _pageTotalCount = model->total_page ? model->total_page->longLongValue() : 0;
    // Only the films feed uses the movie parser; every other page type uses the friends parser.
    const auto rows = _pageType == int(article::FeedType::Films)
                          ? ZQJsonAnalytical::analyticalMovieFeedList(model->feed)
                          : ZQJsonAnalytical::analyticalAttentionFriendsList(model->feed);
    // Rows are appended, never replaced, so a page sent twice would show its rows twice.
    _articleList.insert(_articleList.end(), rows.begin(), rows.end());
    dataLoadEnd();
}

void ArticleListTableView::pageFailed()
{
    _loading = false;
    if (auto super = superview())
        HudOverlayView::hideAlertFromView(super, false);
    HudOverlayView::showDefaultErrorAlertOnView(self<ArticleListTableView>(), kNoNetwork, false, true);
    // The page number stays: the next pull asks for the same page.
    if (_footer)
        _footer->endRefreshing();
}

void ArticleListTableView::dataLoadEnd()
{
    _tableView->reloadData();
    // The footer is created on the first completed page, so load-more pulls can only start after
    // it; its callback holds the list weakly.
    if (!_footer) {
        std::weak_ptr<ArticleListTableView> weak = self<ArticleListTableView>();
        _footer = LoadMoreFooter::attach(_tableView, [weak] {
            if (auto self = weak.lock())
                self->loadData();
        });
        _footer->setTextColor(Color::black());
    } else {
        _footer->endRefreshing();
    }
    // While more pages remain, the footer stays ready for the next pull.
    if (_pageIndex < _pageTotalCount)
        return;
    // The empty-feed text appears only when page 1 is the last page and brought no rows; any later
    // page shows "all loaded".
    _footer->setTitle(_pageIndex != 1 || !_articleList.empty() ? kAllLoaded : emptyText(_pageType),
                      LoadMoreState::NoMoreData);
    _footer->setFont(Font::boldSystemFont(14), LoadMoreState::NoMoreData);
    _footer->setTextColor(Color::black().withAlpha(0.6), LoadMoreState::NoMoreData);
    _footer->endRefreshingWithNoMoreData();
}

// ---- Rows ----

namespace {

// The same lines feed both the cell and its height, so the two stay in step. Delete stays hidden
// unless a user id is present and it matches the article's author.
articlerows::RowLines linesOf(int pageType, const ArticleInfo& article)
{
    articlerows::RowLines lines;
    lines.time = article::feedTimeText(pageType, article);
    lines.type = article::feedTypeLine(pageType, article);
    const std::int64_t me = Config::getUserId();
    lines.deleteHidden = me == 0 || article.userId != me;
    return lines;
}

} // namespace

long ArticleListTableView::tableViewNumberOfRowsInSection(TableView&, long) { return long(_articleList.size()); }

std::shared_ptr<TableViewCell> ArticleListTableView::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                    const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    const auto article = row < _articleList.size() ? _articleList[row] : nullptr;
    char identifier[64];
    // The identifier joins the article id and the row, so a cell is reused only for the same
    // article at the same row; a missing article uses 0.
    std::snprintf(identifier, sizeof identifier, "RecommendCell%lld%ld",
                  static_cast<long long>(article ? article->articleId : 0), long(indexPath.row));
    auto cell = std::dynamic_pointer_cast<RecommendCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = RecommendCell::create(identifier);
    // The delegate is set on every dequeue, reused cells included.
    cell->cellDeleagte = std::static_pointer_cast<RecommendCellDelegate>(self<ArticleListTableView>());
    // A cell without an article stays unfilled, and its height is 0 below.
    if (article)
        articlerows::fillCell(*cell, *article, linesOf(_pageType, *article), false);
    return cell;
}

double ArticleListTableView::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    if (row >= _articleList.size() || !_articleList[row])
        return 0;
    return articlerows::rowHeight(*_articleList[row], linesOf(_pageType, *_articleList[row]));
}

void ArticleListTableView::events(const char* action) const
{
    // Maps page type 1 to column 0, 2 to 1 and 0 to 2; other types send no events.
    const int column = _pageType == 1 ? 0 : _pageType == 2 ? 1 : _pageType == 0 ? 2 : -1;
    if (column < 0)
        return;
    for (const char* id : eventTable().at(action)[size_t(column)])
        Analytics::event(id);
}

void ArticleListTableView::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    const size_t row = size_t(indexPath.row);
    if (row >= _articleList.size() || !_articleList[row])
        return;
    auto article = _articleList[row];
    // Set on the shared record before the post, so the article page receives the source with it.
    article->actionSource = actionSource(_pageType);
    events("open");
    NotificationCenter::defaultCenter().post("notifition_pushContentview", article);
    articlerows::markRead(*article, std::dynamic_pointer_cast<RecommendCell>(tableView.cellForRowAtIndexPath(indexPath)));
}

std::shared_ptr<ArticleInfo> ArticleListTableView::articleOf(const std::shared_ptr<View>& control, IndexPath* path) const
{
    auto cell = recommendCellOf(control);
    // Controls reach their cell through recommendCellOf. A path past the end of the list, for
    // example after a delete, gives null.
    const auto found = cell ? _tableView->indexPathForCell(cell) : std::nullopt;
    if (!found || size_t(found->row) >= _articleList.size())
        return nullptr;
    if (path)
        *path = *found;
    return _articleList[size_t(found->row)];
}

void ArticleListTableView::goLogin()
{
    // The navigation controller is found through the superview's next responder; without a view
    // controller there, nothing is pushed.
    std::shared_ptr<NavigationController> nav;
    if (auto super = superview())
        if (auto* screen = dynamic_cast<ViewController*>(super->nextResponder()))
            nav = screen->navigationController();
    if (!nav)
        return;
    HomeLinks::LoginFlags flags;
    flags.isBtnBackHidden = true;
    HomeLinks::pushLogin(nav, flags, true);
}

void ArticleListTableView::touchUpLikeArticle(const std::shared_ptr<View>& sender)
{
    // Counted before the sign-in check, so taps by signed-out users are counted too.
    events("like");
    if (!Config::isSignedIn()) {
        goLogin();
        return;
    }
    // While a like is in flight, further taps are dropped, not queued.
    if (_isLoadingOfArticleLike)
        return;
    auto cell = recommendCellOf(sender);
    auto article = articleOf(sender);
    if (!article || !cell)
        return;
    _isLoadingOfArticleLike = true;
    std::weak_ptr<ArticleListTableView> weak = self<ArticleListTableView>();
    articlerows::likeTapped(cell, article, [weak](long status) {
        auto self = weak.lock();
        if (!self)
            return;
        // The flag is cleared before the reload; a 403 status then sends the user to login.
        self->_isLoadingOfArticleLike = false;
        // The rows show the records again: the server's values, or the unchanged ones.
        self->_tableView->reloadData();
        if (status == 403)
            self->goLogin();
    });
}

void ArticleListTableView::touchUpDelete(const std::shared_ptr<View>& sender)
{
    auto article = articleOf(sender);
    if (!article)
        return;
    const std::int64_t id = article->articleId;
    std::weak_ptr<ArticleListTableView> weak = self<ArticleListTableView>();
    articlerows::removeArticle(id, [weak, id](long status) {
        if (status == 200) {
            Tool::showSuccessTip("删除成功", 2);
            if (auto self = weak.lock()) {
                // Removes every row with this id, and any null rows; the tip shows even if the
                // list has been freed.
                std::erase_if(self->_articleList, [id](const auto& a) { return !a || a->articleId == id; });
                self->_tableView->reloadData();
            }
        } else if (status == 445) {
            Tool::showWarningTip("该文章不能被删除", 2);
        } else {
            Tool::showWarningTip("删除失败", 2);
        }
    });
}

void ArticleListTableView::touchUpShare(const std::shared_ptr<View>& sender)
{
    // The default path is used only if a row is found.
    IndexPath path { 0, 0 };
    const auto item = articleOf(sender, &path);
    // Without this row nothing is shared (an earlier row would be the wrong one).
    if (!item) {
        Log::line("未找到分享的单元格");
        return;
    }
    // Keeps the path of the row being shared.
    _currentShareIndex = path;
    const std::string source = actionSource(_pageType);
    events("share");
    ShareView::hostShare(_shareView, superview(), std::static_pointer_cast<ShareDelegate>(self<ArticleListTableView>()),
                         [&](ShareView& panel) { applyShareValues(panel, articleShareValues(*item, source, item->actionId)); });
    // Hides the recommend button while the share panel is open; touchUpCloseShare posts the
    // matching show.
    NotificationCenter::defaultCenter().post("notifition_hideRecommendButton", std::shared_ptr<View>(self<ArticleListTableView>()));
}

void ArticleListTableView::touchUpCloseShare()
{
    if (_shareView)
        _shareView->closeFromHost();
    NotificationCenter::defaultCenter().post("notifition_showRecommendButton", std::shared_ptr<View>(self<ArticleListTableView>()));
}

void ArticleListTableView::goUserIndexPage(const std::shared_ptr<View>& sender)
{
    auto article = articleOf(sender);
    if (!article)
        return;
    // On a user's feed, tapping the owner scrolls to the top instead of pushing the same page
    // again. Because loadData writes the signed-in id into _userId for the own feed, the user's
    // own rows match too.
    if (_pageType == int(article::FeedType::User) && article->userId == _userId) {
        _tableView->setContentOffset(Point { 0, 0 }, true);
        return;
    }
    // Pushes only while the navigation controller is still alive.
    if (auto nav = _navigation.lock())
        nav->pushViewController(UserHomeViewController::create(article->userId), true);
}

void ArticleListTableView::touchUpUserLogo(const std::shared_ptr<View>& sender)
{
    events("avatar");
    goUserIndexPage(sender);
}

void ArticleListTableView::touchUpNick(const std::shared_ptr<View>& sender)
{
    events("nickname");
    goUserIndexPage(sender);
}

void ArticleListTableView::touchUpComment(const std::shared_ptr<View>& sender)
{
    auto article = articleOf(sender);
    if (!article)
        return;
    events("comment");
    articlerows::pushComments(_navigation.lock(), article->articleId);
}

// ---- Scrolling ----

void ArticleListTableView::scrollViewWillBeginDragging(ScrollView& scrollView)
{
    // The offset at the start of the drag is the reference for the scroll direction.
    _lastContentOffset = scrollView.contentOffset().y;
}

void ArticleListTableView::scrollViewDidScroll(ScrollView& scrollView)
{
    auto delegate = _delegate.lock();
    if (!delegate)
        return;
    const double y = scrollView.contentOffset().y;
    // true means moving toward the top; an unchanged offset reports nothing.
    if (y < _lastContentOffset)
        delegate->scrollTable(true, y);
    else if (y > _lastContentOffset)
        delegate->scrollTable(false, y);
    // Near the end, when less content than the table height remains below the offset, true is
    // reported again, so one scroll event can make two calls. For example, height 600, content
    // 2000 and y 1500 leave 500, which is less than 600.
    if (_tableView->frame().height() > scrollView.contentSize().height - y)
        delegate->scrollTable(true, y);
}
