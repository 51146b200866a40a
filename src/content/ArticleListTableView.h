#pragma once
// One user's article feed under a header of the caller's. The feed's rows are not in the app
// yet: the list stays empty, scrolls its header and tells its delegate which way it moves, and
// hides its superview's loading box 1.0 s after it is made, as the first page's answer would.
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>

class NavigationController;

class ArticleListTableViewDelegate {
public:
    virtual ~ArticleListTableViewDelegate() = default;
    // `up` YES while the list moves back toward its top (offset below the one at which the drag
    // began) or its end is in view; NO while it moves further in. Nothing when equal.
    virtual void scrollTable(bool up, double contentOffsetY) = 0;
};

class ArticleListTableView : public View, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<ArticleListTableView> create(const Rect& frame, std::int64_t userId);
    ArticleListTableView(const Rect& frame, std::int64_t userId);

    void removeObserverFromNotificationCenter();
    void setDelegate(std::weak_ptr<ArticleListTableViewDelegate> d) { _delegate = std::move(d); }
    void setNavigationController(std::weak_ptr<NavigationController> nav) { _navigation = std::move(nav); }
    void setTableBackgroundAlpha();
    void setTableHeaderView(std::shared_ptr<View> header);

    std::int64_t userId() const { return _userId; }
    const std::shared_ptr<TableView>& tableView() const { return _tableView; }

    long tableViewNumberOfRowsInSection(TableView&, long) override { return 0; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        return nullptr;
    }
    void scrollViewWillBeginDragging(ScrollView& scrollView) override;
    void scrollViewDidScroll(ScrollView& scrollView) override;

private:
    void start();

    std::int64_t _userId = 0;
    std::shared_ptr<TableView> _tableView;
    std::weak_ptr<ArticleListTableViewDelegate> _delegate;
    std::weak_ptr<NavigationController> _navigation;
    double _dragStartY = 0;
    bool _observing = false;
};
