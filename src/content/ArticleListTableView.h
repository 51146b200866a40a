#pragma once
// A table of article rows fed page by page from the content endpoint, for one of three feeds
// chosen by its page type: the users the signed-in user follows (0, "/user/friends/feed"), one
// user (1, "/user/feed"), the films the signed-in user follows (2, "/user/movie/feed"). Rows are
// RecommendCells with their actions (open, like, delete own articles, share, comment, author's
// page). The list tells its host which way it moves so the host can fade its bar and buttons.
//
// The first page is asked for 1.0 s after the list is made; the page number advances only when
// a page arrives, so a failed page is asked again by the next pull.
#include "ArticleInfo.h"
#include "RecommendCell.h"
#include "activity/ShareView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/extras/LoadMoreFooter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class NavigationController;
struct AttentionFilmModel;

class ArticleListTableViewDelegate {
public:
    virtual ~ArticleListTableViewDelegate() = default;
    // `up` YES while the list moves back toward its top (offset below the one at which the drag
    // began) or its end is in view; NO while it moves further in. Nothing when equal.
    virtual void scrollTable(bool up, double contentOffsetY) = 0;
};

class ArticleListTableView : public View,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public RecommendCellDelegate,
                             public ShareDelegate {
public:
    static constexpr const char* kAllLoaded = "已经全部加载完毕";
    static constexpr const char* kNoNetwork = "世界上最遥远的距离就是没网";

    // A feed of page type 0, 1 or 2 (any other loads nothing).
    static std::shared_ptr<ArticleListTableView> createWithPageType(const Rect& frame, int pageType);
    // One user's feed (page type 1); 0 means the signed-in user.
    static std::shared_ptr<ArticleListTableView> create(const Rect& frame, std::int64_t userId);
    explicit ArticleListTableView(const Rect& frame) : View(frame) {}

    void removeObserverFromNotificationCenter();
    void setDelegate(std::weak_ptr<ArticleListTableViewDelegate> d) { _delegate = std::move(d); }
    void setNavigationController(std::weak_ptr<NavigationController> nav) { _navigation = std::move(nav); }
    void setTableBackgroundAlpha();
    void setTableHeaderView(std::shared_ptr<View> header);
    // The table's content inset (the feed screens keep their bar over the first 60 points).
    void setTableContentOffset(const EdgeInsets& inset);
    void setPageType(int type) { _pageType = type; }
    void setUserId(std::int64_t id) { _userId = id; }

    // Asks for the next page; at the end only sets the footer's text.
    void loadData();

    int pageType() const { return _pageType; }
    std::int64_t userId() const { return _userId; }
    std::int64_t pageIndex() const { return _pageIndex; }
    const std::vector<std::shared_ptr<ArticleInfo>>& articleList() const { return _articleList; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<LoadMoreFooter>& footer() const { return _footer; }

    // The feed's texts and events.
    static const char* actionSource(int pageType);
    static const char* emptyText(int pageType);

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView& scrollView) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;

    // RecommendCellDelegate
    void touchUpComment(const std::shared_ptr<View>& sender) override;
    void touchUpLikeArticle(const std::shared_ptr<View>& sender) override;
    void touchUpShare(const std::shared_ptr<View>& sender) override;
    void touchUpUserLogo(const std::shared_ptr<View>& sender) override;
    void touchUpNick(const std::shared_ptr<View>& sender) override;
    void touchUpDelete(const std::shared_ptr<View>& sender) override;

    // ShareDelegate
    void touchUpCloseShare() override;

private:
    void setUp();
    void pageArrived(std::int64_t page, const std::shared_ptr<AttentionFilmModel>& model);
    void pageFailed();
    void dataLoadEnd();
    std::shared_ptr<ArticleInfo> articleOf(const std::shared_ptr<View>& control, IndexPath* path = nullptr) const;
    void events(const char* action) const;
    void goLogin();
    void goUserIndexPage(const std::shared_ptr<View>& sender);

    int _pageType = 0;
    std::int64_t _userId = 0;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<LoadMoreFooter> _footer;
    std::vector<std::shared_ptr<ArticleInfo>> _articleList;
    std::int64_t _pageIndex = 0;
    std::int64_t _pageTotalCount = 0;
    bool _loading = false;
    double _lastContentOffset = 0;
    bool _isLoadingOfArticleLike = false;
    std::optional<IndexPath> _currentShareIndex;
    std::shared_ptr<ShareView> _shareView;
    std::weak_ptr<ArticleListTableViewDelegate> _delegate;
    std::weak_ptr<NavigationController> _navigation;
    bool _observing = false;
};
