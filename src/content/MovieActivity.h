#pragma once
// The articles about one film, paged from "/content/by_movie", embedded in the film page under
// its header. It shares one vertical scroll with the page: the page scrolls first, the list
// takes over once the page has reached it, and pulling the list back past its top hands the
// scrolling back to the page (goTop). Rows are RecommendCells with the feed's actions (open,
// like, delete own articles, share, comment, author's page).
#include "ArticleInfo.h"
#include "RecommendCell.h"
#include "activity/ShareView.h"
#include "models/ContentModels.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/extras/LoadMoreFooter.h"

#include <cstdint>
#include <memory>
#include <vector>

class MovieActivityDelegate {
public:
    virtual ~MovieActivityDelegate() = default;
    virtual void enableScrollView() = 0;
    virtual void disableScrollView() = 0;
    virtual void goTop() = 0;
};

class MovieActivity : public View,
                      public TableViewDataSource,
                      public TableViewDelegate,
                      public RecommendCellDelegate,
                      public ShareDelegate {
public:
    // The list's top rests this far above the table's top while the page's 70-point bar is over it.
    static constexpr double kHandBackOffset = -70;
    static constexpr const char* kAllLoaded = "已经全部加载完毕";
    static constexpr const char* kNoArticles = "第一发都是从右下角开始的 ~";

    // Loads the first page at once.
    static std::shared_ptr<MovieActivity> create(const Rect& frame, std::int64_t movieId);
    explicit MovieActivity(const Rect& frame) : View(frame) {}

    void setNavigation(std::shared_ptr<NavigationController> navigation) { _navigation = navigation; }
    void setDelegate(std::weak_ptr<MovieActivityDelegate> delegate) { _delegate = std::move(delegate); }
    std::int64_t movieId() const { return _movieId; }
    double movieActivityViewHeight() const { return _movieActivityViewHeight; }

    // Empties the list and the table and loads again from the first page.
    void initData();
    void loadArticleList();
    void enableTableViewScroll();
    void disableTableViewScroll();
    // Sets the table's inset at once and moves its first row just below the inset in 0.4 s.
    void setTableViewContentInset(const EdgeInsets& inset);
    void removeObserverFromNotificationCenter();

    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<LoadMoreFooter>& footer() const { return _footer; }
    const std::vector<std::shared_ptr<ArticleInfo>>& articleList() const { return _articleList; }
    std::int64_t pageIndex() const { return _pageIndex; }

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
    void initTableView();
    void pageArrived(unsigned long generation, std::int64_t page, const std::shared_ptr<FilmCinemaModel>& model);
    void pageFailed(unsigned long generation);
    void dataLoadEnd();
    void scrollViewGoHeader();
    void post(const char* name);
    void hideHud();
    std::shared_ptr<ArticleInfo> articleOf(const std::shared_ptr<View>& control) const;
    // The film page's navigation (the next responder two superviews up), else the one given.
    std::shared_ptr<NavigationController> pageNavigation() const;
    void goLogin();
    void goUserIndexPage(const std::shared_ptr<View>& sender);

    std::int64_t _movieId = 0;
    double _movieActivityViewHeight = 0;
    std::weak_ptr<NavigationController> _navigation;
    std::weak_ptr<MovieActivityDelegate> _delegate;
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<LoadMoreFooter> _footer;
    std::vector<std::shared_ptr<ArticleInfo>> _articleList;
    // The last page that arrived; a failed page is asked again at the next pull.
    std::int64_t _pageIndex = 0;
    std::int64_t _pageTotalCount = 0;
    // initData starts a new generation; answers of an older one are dropped.
    unsigned long _generation = 0;
    bool _loading = false;
    double _lastContentOffset = 0;
    bool _isCanGoHeader = false;
    std::weak_ptr<View> _hudView;
    bool _isLoadingOfArticleLike = false;
    std::shared_ptr<ShareView> _shareView;
};
