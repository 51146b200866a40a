#pragma once
// An endless vertical wheel: five rows visible, the middle one the selection. It keeps seven
// row views (one above and one below the visible five) and, each time the content is dragged
// one row beyond its rest position, moves its page by one, rebuilds the rows and puts the
// offset back at rest.
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

class MXSCycleScrollView;

class MXSCycleScrollViewDatasource {
public:
    virtual ~MXSCycleScrollViewDatasource() = default;
    virtual long numberOfPages(MXSCycleScrollView& scrollView) = 0;
    virtual std::shared_ptr<View> pageAtIndex(int index, MXSCycleScrollView& scrollView) = 0;
};

class MXSCycleScrollViewDelegate {
public:
    virtual ~MXSCycleScrollViewDelegate() = default;
    virtual void didClickPage(MXSCycleScrollView& scrollView, long index) {}
    virtual void scrollviewDidChangeNumber() {}
};

class MXSCycleScrollView : public View, public ScrollViewDelegate {
public:
    static std::shared_ptr<MXSCycleScrollView> create(const Rect& frame);
    explicit MXSCycleScrollView(const Rect& frame);

    void setCurrentSelectPage(long page);
    // Stores the data source and reloads.
    void setDataource(std::weak_ptr<MXSCycleScrollViewDatasource> datasource);
    void reloadData();
    void loadData();
    // The pages of the seven rows around `page` (page − 1 … page + 5, wrapped).
    std::vector<long> getDisplayImagesWithCurpage(long page) const;
    // Wraps a page into 0 … pages − 1 (−1 is the last page, pages + k is k).
    long validPageValue(long value) const;
    // Styles the five visible rows: 14, 16, 17 (white), 16, 14 points.
    void setAfterScrollShowView(long firstVisibleRow);
    // Not reached by any control (no tap recogniser is installed), kept for completeness.
    void handleTap();
    void setViewContent(const std::shared_ptr<View>& view, long index);

    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;

    const std::shared_ptr<ScrollView>& scrollView() const { return _scrollView; }
    long currentPage() const { return _curPage; }
    void setCurrentPage(long page) { _curPage = page; }
    long totalPages() const { return _totalPages; }
    // The seven row views, top to bottom (row 3 is the selection).
    const std::vector<std::shared_ptr<View>>& curViews() const { return _curViews; }
    std::shared_ptr<View> selectedView() const { return _curViews.size() == 7 ? _curViews[3] : nullptr; }
    std::shared_ptr<MXSCycleScrollViewDatasource> datasource() const { return _datasource.lock(); }
    std::shared_ptr<MXSCycleScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<MXSCycleScrollViewDelegate> d) { _delegate = std::move(d); }

    double rowHeight() const { return bounds().height() / 5; }

private:
    void snapBack();

    std::shared_ptr<ScrollView> _scrollView;
    long _curPage = 0;
    long _totalPages = 0;
    std::vector<std::shared_ptr<View>> _curViews;
    std::weak_ptr<MXSCycleScrollViewDatasource> _datasource;
    std::weak_ptr<MXSCycleScrollViewDelegate> _delegate;
};

// The row styling shared by the wheel and the date picker.
void styleWheelRows(const std::vector<std::shared_ptr<View>>& rows, long firstVisibleRow);
