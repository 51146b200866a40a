/*
 * An endless picker wheel on a scroll view whose content is seven rows tall and whose rest offset
 * is one row down, so rows 1 to 5 fill the frame. Row i shows page _curPage + i − 1, wrapped by
 * validPageValue. When a scroll carries the offset a whole row past rest, scrollViewDidScroll
 * steps _curPage and loadData rebuilds all seven rows and returns the offset to rest. Drags and
 * decelerations end in snapBack, and the delegate hears of each change.
 */
#include "MXSCycleScrollView.h"

#include "platform/ui/Label.h"

#include <cmath>

// Styles up to five rows from firstVisibleRow by position: small, larger, largest white centre,
// larger, small. Indices outside the vector are skipped, and rows that are not labels are left as
// they are.
void styleWheelRows(const std::vector<std::shared_ptr<View>>& rows, long firstVisibleRow)
{
    struct Style {
        double size;
        Color color;
    };
    const Style styles[5] = {{14, Color::rgb(113, 113, 113)},
                             {16, Color::rgb(186, 186, 186)},
                             {17, Color::white()},
                             {16, Color::rgb(186, 186, 186)},
                             {14, Color::rgb(113, 113, 113)}};
    for (long i = 0; i < 5; ++i) {
        const long row = firstVisibleRow + i;
        if (row < 0 || row >= static_cast<long>(rows.size()))
            continue;
        if (auto label = std::dynamic_pointer_cast<Label>(rows[static_cast<std::size_t>(row)])) {
            label->setFont(Font::systemFont(styles[i].size));
            label->setTextColor(styles[i].color);
        }
    }
}

MXSCycleScrollView::MXSCycleScrollView(const Rect& frame) : View(frame) {}

std::shared_ptr<MXSCycleScrollView> MXSCycleScrollView::create(const Rect& frame)
{
    auto wheel = std::make_shared<MXSCycleScrollView>(frame);
    // h is a fifth of the frame height; e.g. a 250-point frame gives 50-point rows, 350 points of
    // content and a rest offset of 50.
    const double h = frame.height() / 5;
    wheel->_scrollView = ScrollView::create(Rect(0, 0, frame.width(), frame.height()));
    wheel->_scrollView->setContentSize(Size(frame.width(), 7 * h));
    wheel->_scrollView->setShowsHorizontalScrollIndicator(false);
    wheel->_scrollView->setShowsVerticalScrollIndicator(false);
    wheel->_scrollView->setContentOffset(Point(0, h));
    wheel->_scrollView->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(wheel));
    wheel->addSubview(wheel->_scrollView);
    return wheel;
}

void MXSCycleScrollView::setCurrentSelectPage(long page) { _curPage = page; }

void MXSCycleScrollView::setDataource(std::weak_ptr<MXSCycleScrollViewDatasource> datasource)
{
    _datasource = std::move(datasource);
    reloadData();
}

void MXSCycleScrollView::reloadData()
{
    auto ds = datasource();
    // Without a data source, or with zero pages, the old rows stay in place untouched.
    _totalPages = ds ? ds->numberOfPages(*this) : 0;
    if (_totalPages == 0)
        return;
    loadData();
}

long MXSCycleScrollView::validPageValue(long value) const
{
    if (_totalPages <= 0)
        return 0;
    // The double modulo maps negatives into range: with 10 pages, −1 % 10 is −1, plus 10 is 9, and
    // % 10 keeps 9; 12 gives 2.
    return ((value % _totalPages) + _totalPages) % _totalPages;
}

std::vector<long> MXSCycleScrollView::getDisplayImagesWithCurpage(long page) const
{
    std::vector<long> pages;
    for (long i = -1; i <= 5; ++i)
        pages.push_back(validPageValue(page + i));
    return pages;
}

void MXSCycleScrollView::loadData()
{
    auto ds = datasource();
    if (!ds || _totalPages == 0)
        return;
    _scrollView->removeAllSubviews();
    _curViews.clear();
    const double h = rowHeight();
    const auto pages = getDisplayImagesWithCurpage(_curPage);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto row = ds->pageAtIndex(static_cast<int>(pages[i]), *this);
        // A missing row becomes an empty view so the seven indices stay aligned with their pages.
        if (!row)
            row = View::create();
        Rect f = row->frame();
        // Only y is set (i rows down); x, width and height come from the data source's view.
        row->setFrame(Rect(f.x(), static_cast<double>(i) * h, f.width(), f.height()));
        _scrollView->addSubview(row);
        _curViews.push_back(row);
    }
    // Back at rest after a rebuild, so the page step does not show as a jump.
    _scrollView->setContentOffset(Point(0, h));
}

void MXSCycleScrollView::setAfterScrollShowView(long firstVisibleRow) { styleWheelRows(_curViews, firstVisibleRow); }

void MXSCycleScrollView::handleTap()
{
    if (auto d = delegate())
        d->didClickPage(*this, _curPage);
}

void MXSCycleScrollView::setViewContent(const std::shared_ptr<View>& view, long index)
{
    // Only the row showing _curPage (index 1, the top visible one at rest) can be replaced; any
    // other index is ignored.
    if (index != _curPage || _curViews.size() < 2 || !view)
        return;
    _curViews[1] = view;
    _scrollView->removeAllSubviews();
    const double h = rowHeight();
    for (std::size_t i = 0; i < _curViews.size(); ++i) {
        Rect f = _curViews[i]->frame();
        _curViews[i]->setFrame(Rect(f.x(), static_cast<double>(i) * h, f.width(), f.height()));
        _scrollView->addSubview(_curViews[i]);
    }
}

void MXSCycleScrollView::scrollViewDidScroll(ScrollView& scrollView)
{
    const double h = rowHeight();
    if (h <= 0 || _totalPages == 0)
        return;
    // The offset is truncated to whole points. With 50-point rows, y 101 passes 2h and moves to
    // the next page; y 0 moves back one.
    const int y = static_cast<int>(scrollView.contentOffset().y);
    if (y > 2 * h) {
        _curPage = validPageValue(_curPage + 1);
        loadData();
    } else if (y < 1) {
        _curPage = validPageValue(_curPage - 1);
        loadData();
    }
    // Restyles rows 1–5 whenever the offset lies outside [h, 2h), e.g. while pulled above rest.
    if (static_cast<int>(scrollView.contentOffset().y / h) != 1)
        setAfterScrollShowView(1);
    if (auto d = delegate())
        d->scrollviewDidChangeNumber();
}

void MXSCycleScrollView::scrollViewWillBeginDragging(ScrollView&) { setAfterScrollShowView(1); }
void MXSCycleScrollView::scrollViewWillBeginDecelerating(ScrollView&) { setAfterScrollShowView(1); }

void MXSCycleScrollView::snapBack()
{
    // Animates back to rest whatever the drag's deceleration flag, then restyles and notifies.
    _scrollView->setContentOffset(Point(0, rowHeight()), true);
    setAfterScrollShowView(1);
    if (auto d = delegate())
        d->scrollviewDidChangeNumber();
}

void MXSCycleScrollView::scrollViewDidEndDragging(ScrollView&, bool) { snapBack(); }
void MXSCycleScrollView::scrollViewDidEndDecelerating(ScrollView&) { snapBack(); }
