#pragma once
// A plain list of rows in sections on a scroll view. The data source gives counts and cells,
// the delegate (also the scroll view's delegate) heights, section headers and footers and
// hears about display and selection.
//
// Heights of every row are asked on each reload (screens measure inside that call), but cells
// are asked only for the rows on screen; cells that scroll away go back to a pool per reuse
// identifier, from which dequeueReusableCell hands them out again.
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewIndexPath.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView& tableView) { return 1; }
    virtual long tableViewNumberOfRowsInSection(TableView& tableView, long section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath) = 0;
};

// Heights below 0 mean "not answered": the table's rowHeight, sectionHeaderHeight or
// sectionFooterHeight applies.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) { return -1; }
    virtual double tableViewHeightForHeaderInSection(TableView& tableView, long section) { return -1; }
    virtual double tableViewHeightForFooterInSection(TableView& tableView, long section) { return -1; }
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView& tableView, long section)
    {
        return nullptr;
    }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView& tableView, long section)
    {
        return nullptr;
    }
    virtual void tableViewWillDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) {}
    virtual void tableViewDidEndDisplayingCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) {}
    virtual bool tableViewShouldHighlightRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        return true;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {}
    virtual void tableViewDidDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {}
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

class TableView : public ScrollView {
public:
    static std::shared_ptr<TableView> create(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain)
    {
        return std::make_shared<TableView>(frame, style);
    }
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return _style; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return _dataSource.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return _tableDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    // --- Sizes and look -------------------------------------------------------------------
    double rowHeight() const { return _rowHeight; }
    void setRowHeight(double h);
    double sectionHeaderHeight() const { return _sectionHeaderHeight; }
    void setSectionHeaderHeight(double h) { _sectionHeaderHeight = h; }
    double sectionFooterHeight() const { return _sectionFooterHeight; }
    void setSectionFooterHeight(double h) { _sectionFooterHeight = h; }
    TableViewCellSeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s);
    Color separatorColor() const { return _separatorColor; }
    void setSeparatorColor(const Color& c);
    EdgeInsets separatorInset() const { return _separatorInset; }
    void setSeparatorInset(const EdgeInsets& e);

    std::shared_ptr<View> tableHeaderView() const { return _tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableFooterView() const { return _tableFooterView; }
    void setTableFooterView(std::shared_ptr<View> view);

    // --- Data -----------------------------------------------------------------------------
    // Asks the counts and every height again and rebuilds the visible cells.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    // The data source must already hold the new rows; a count that does not match the change
    // is logged and answered with a full reload instead of leaving the table inconsistent.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    // Changes between begin and end are checked and applied together; end also asks every
    // height again (the usual way to animate a row's new height).
    void beginUpdates();
    void endUpdates();

    long numberOfSections() const { return long(_sections.size()); }
    long numberOfRowsInSection(long section) const;

    // --- Cells ----------------------------------------------------------------------------
    // A pooled cell for the identifier (prepared for reuse), or null when none is free.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    template <typename T>
    std::shared_ptr<T> dequeueReusableCell(const std::string& identifier)
    {
        return std::dynamic_pointer_cast<T>(dequeueReusableCellWithIdentifier(identifier));
    }
    // With a registered maker the dequeue never comes back empty.
    void registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> maker);
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                     const IndexPath& indexPath);

    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);
    std::optional<IndexPath> indexPathForCell(const std::shared_ptr<TableViewCell>& cell)
    {
        return indexPathForCell(cell.get());
    }
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    // The cell on screen for the row, or null.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& path);
    Rect rectForRowAtIndexPath(const IndexPath& path) const;
    Rect rectForSection(long section) const;
    std::shared_ptr<View> headerViewForSection(long section);

    // --- Selection ------------------------------------------------------------------------
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool on) { _allowsSelection = on; }
    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool on) { _allowsMultipleSelection = on; }
    // Programmatic selection does not call the delegate.
    void selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                              TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& path, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;

    // --- Scrolling ------------------------------------------------------------------------
    void scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated);
    void scrollToTop(bool animated);

    // Cells built since creation (for measuring that only visible rows are built).
    long cellsRequested() const { return _cellsRequested; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void contentOffsetDidChange(Point oldOffset) override;
    void boundsSizeDidChange(Size oldSize) override;

private:
    struct Section {
        double top = 0;          // header's top
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops; // rows + 1 entries, relative to the content top
        long rows() const { return long(rowTops.size()) - 1; }
        double rowsTop() const { return top + headerHeight; }
        double bottom() const { return rowTops.empty() ? top + headerHeight + footerHeight : rowTops.back() + footerHeight; }
    };
    struct PendingChange {
        bool insert;
        std::vector<IndexPath> paths;
        TableViewRowAnimation animation;
    };

    void ensureLoaded();
    void computeLayout(bool askCounts);
    void tile();
    void placeHeaderAndFooterViews();
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void applyChanges(const std::vector<PendingChange>& changes);
    void updateSeparators(TableViewCell& cell, const IndexPath& path);
    void setSelectedInternal(const IndexPath& path, bool selected, bool animated);

    TableViewStyle _style;
    std::weak_ptr<TableViewDataSource> _dataSource;
    std::weak_ptr<TableViewDelegate> _tableDelegate;
    double _rowHeight = 44;
    double _sectionHeaderHeight = 0;
    double _sectionFooterHeight = 0;
    TableViewCellSeparatorStyle _separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    Color _separatorColor = Color::rgb(200, 199, 204);
    EdgeInsets _separatorInset{0, 15, 0, 0};
    std::shared_ptr<View> _tableHeaderView;
    std::shared_ptr<View> _tableFooterView;

    bool _loaded = false;
    bool _tiling = false;
    std::vector<Section> _sections;
    double _sectionsTop = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> _visible;
    std::map<long, std::shared_ptr<View>> _headerViews;
    std::map<long, std::shared_ptr<View>> _footerViews;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> _pool;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> _makers;
    std::set<IndexPath> _selected;
    std::set<IndexPath> _fadeIn;
    bool _allowsSelection = true;
    bool _allowsMultipleSelection = false;
    long _cellsRequested = 0;
    int _updateDepth = 0;
    std::vector<PendingChange> _pending;

    // Touch tracking for selection.
    std::optional<IndexPath> _touchedRow;
    bool _touchStoppedMotion = false;
};
