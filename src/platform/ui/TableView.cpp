/*
 * Table view built on a scroll view. computeLayout asks the data source for row counts and the
 * delegate for heights, then stores each section's row tops in the order they run down the table.
 * tile compares the rows inside the bounds with the cells on screen, returns cells that left to
 * per-identifier pools and asks the data source for new ones. After that it places section headers
 * and footers. Loading is lazy: setters and reloads clear _loaded, and ensureLoaded rebuilds on
 * the next layout. Row inserts and deletes are queued, batched by beginUpdates/endUpdates, checked
 * against the data source and then used to remap visible cells, selection and fades.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Log.h"

#include <algorithm>

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), _style(style)
{
    setBackgroundColor(Color::white());
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

// Clearing _loaded postpones the full reload to the next layout instead of querying the new data
// source now.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    _dataSource = std::move(dataSource);
    _loaded = false;
    setNeedsLayout();
}

// The same delegate object also serves as the scroll view's delegate. The table is only reloaded
// if it was already loaded, because heights and header views come from the delegate.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    _tableDelegate = delegate;
    std::weak_ptr<ScrollViewDelegate> scroll;
    if (auto d = delegate.lock())
        scroll = std::static_pointer_cast<ScrollViewDelegate>(d);
    ScrollView::setDelegate(scroll);
    if (_loaded) {
        _loaded = false;
        setNeedsLayout();
    }
}

void TableView::setRowHeight(double h)
{
    // Goes through reloadData, so changing the row height while loaded also clears the selection.
    _rowHeight = h;
    if (_loaded)
        reloadData();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle s)
{
    _separatorStyle = s;
    for (auto& [path, cell] : _visible)
        updateSeparators(*cell, path);
}

void TableView::setSeparatorColor(const Color& c)
{
    _separatorColor = c;
    for (auto& [path, cell] : _visible)
        updateSeparators(*cell, path);
}

void TableView::setSeparatorInset(const EdgeInsets& e)
{
    _separatorInset = e;
    for (auto& [path, cell] : _visible)
        updateSeparators(*cell, path);
}

void TableView::updateSeparators(TableViewCell& cell, const IndexPath& path)
{
    // A clear separator colour hides them as well, as screens use it that way.
    bool visible = _separatorStyle != TableViewCellSeparatorStyle::None && _separatorColor.alpha() > 0;
    // Only the left edge of the separator inset reaches the cell.
    cell._setSeparator(visible, _separatorColor, _separatorInset.left);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    // The previous header is removed from the view tree before it is replaced.
    if (_tableHeaderView)
        _tableHeaderView->removeFromSuperview();
    _tableHeaderView = std::move(view);
    if (_tableHeaderView)
        addSubview(_tableHeaderView);
    if (_loaded) {
        // false keeps the current row counts and only recomputes positions and content size.
        computeLayout(false);
        tile();
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (_tableFooterView)
        _tableFooterView->removeFromSuperview();
    _tableFooterView = std::move(view);
    if (_tableFooterView)
        addSubview(_tableFooterView);
    if (_loaded) {
        computeLayout(false);
        tile();
    }
}

// --- Layout ----------------------------------------------------------------------------------

void TableView::ensureLoaded()
{
    if (_loaded)
        return;
    // Set before the work begins, so a layout triggered from inside the data source or delegate
    // returns early here.
    _loaded = true;
    // Every cell goes back to the pool, and cached header and footer views are dropped, so all of
    // them are requested again.
    for (auto& [path, cell] : _visible)
        enqueue(cell);
    _visible.clear();
    for (auto& [s, v] : _headerViews)
        v->removeFromSuperview();
    for (auto& [s, v] : _footerViews)
        v->removeFromSuperview();
    _headerViews.clear();
    _footerViews.clear();
    computeLayout(true);
    tile();
}

void TableView::computeLayout(bool askCounts)
{
    auto ds = dataSource();
    auto del = tableDelegate();
    if (askCounts) {
        // Negative counts are treated as zero. rowTops gets rows+1 entries, and the last one is
        // the bottom of the last row.
        long sections = ds ? std::max(0L, ds->numberOfSectionsInTableView(*this)) : 0;
        _sections.assign(std::size_t(sections), Section{});
        for (long s = 0; s < sections; ++s) {
            long rows = std::max(0L, ds->tableViewNumberOfRowsInSection(*this, s));
            _sections[std::size_t(s)].rowTops.assign(std::size_t(rows) + 1, 0);
        }
    }
    double w = bounds().width();
    double y = 0;
    if (_tableHeaderView) {
        Rect f = _tableHeaderView->frame();
        _tableHeaderView->setFrame({0, 0, w, f.height()});
        y = f.height();
    }
    _sectionsTop = y;
    for (long s = 0; s < long(_sections.size()); ++s) {
        Section& sec = _sections[std::size_t(s)];
        sec.top = y;
        // A negative height from the delegate, or having no delegate, means the default height.
        // For example, a section at y=0 with a 22-point header and three 44-point rows gets
        // rowTops 22, 66, 110, 154.
        double hh = del ? del->tableViewHeightForHeaderInSection(*this, s) : -1;
        sec.headerHeight = hh >= 0 ? hh : _sectionHeaderHeight;
        y += sec.headerHeight;
        long rows = sec.rows();
        for (long r = 0; r < rows; ++r) {
            sec.rowTops[std::size_t(r)] = y;
            double h = del ? del->tableViewHeightForRowAtIndexPath(*this, {s, r}) : -1;
            y += h >= 0 ? h : _rowHeight;
        }
        // rowTops always has rows+1 entries, so even an empty section records its row bottom here.
        if (!sec.rowTops.empty())
            sec.rowTops[std::size_t(rows)] = y;
        double fh = del ? del->tableViewHeightForFooterInSection(*this, s) : -1;
        sec.footerHeight = fh >= 0 ? fh : _sectionFooterHeight;
        y += sec.footerHeight;
    }
    if (_tableFooterView) {
        Rect f = _tableFooterView->frame();
        _tableFooterView->setFrame({0, y, w, f.height()});
        y += f.height();
    }
    // Content is as wide as the bounds and as tall as everything stacked above.
    setContentSize({w, y});
}

long TableView::numberOfRowsInSection(long section) const
{
    if (section < 0 || section >= long(_sections.size()))
        return 0;
    return _sections[std::size_t(section)].rows();
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) const
{
    if (path.section < 0 || path.section >= long(_sections.size()))
        return {};
    const Section& sec = _sections[std::size_t(path.section)];
    if (path.row < 0 || path.row >= sec.rows())
        return {};
    double top = sec.rowTops[std::size_t(path.row)];
    return {0, top, bounds().width(), sec.rowTops[std::size_t(path.row) + 1] - top};
}

Rect TableView::rectForSection(long section) const
{
    if (section < 0 || section >= long(_sections.size()))
        return {};
    const Section& sec = _sections[std::size_t(section)];
    return {0, sec.top, bounds().width(), sec.bottom() - sec.top};
}

// Points outside the width hit nothing. Inside a section, upper_bound finds the first top below
// the point, and the row before it holds the point. With tops 22, 66, 110, 154, y=70 lands at
// index 2, so row 1.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const
{
    if (p.x < 0 || p.x >= bounds().width())
        return std::nullopt;
    for (long s = 0; s < long(_sections.size()); ++s) {
        const Section& sec = _sections[std::size_t(s)];
        if (sec.rows() <= 0 || p.y < sec.rowTops.front() || p.y >= sec.rowTops.back())
            continue;
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), p.y);
        long r = long(it - sec.rowTops.begin()) - 1;
        if (r >= 0 && r < sec.rows())
            return IndexPath{s, r};
    }
    return std::nullopt;
}

// Cells without a reuse identifier are only removed from the view. The find check keeps a cell
// from sitting in its pool twice.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell)
{
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) {
        auto& pool = _pool[cell->reuseIdentifier()];
        if (std::find(pool.begin(), pool.end(), cell) == pool.end())
            pool.push_back(cell);
    }
}

void TableView::tile()
{
    // _tiling blocks re-entry, since data source and delegate calls and the subview changes below
    // can trigger layout.
    if (!_loaded || _tiling)
        return;
    _tiling = true;
    auto ds = dataSource();
    auto del = tableDelegate();
    Rect visible = bounds();
    double y0 = visible.minY(), y1 = visible.maxY();

    std::vector<IndexPath> needed;
    for (long s = 0; s < long(_sections.size()); ++s) {
        const Section& sec = _sections[std::size_t(s)];
        // Skips sections with no rows, or whose rows lie wholly above y0 or below y1.
        if (sec.rows() <= 0 || sec.rowTops.back() <= y0 || sec.rowTops.front() >= y1)
            continue;
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), y0);
        // Begins at the row that contains y0, or row 0.
        long r = std::max(0L, long(first - sec.rowTops.begin()) - 1);
        // Rows run until one starts at or below y1. A zero-height row is kept only if it starts at
        // or after y0. Paths are added in ascending section, then row, order.
        for (; r < sec.rows() && sec.rowTops[std::size_t(r)] < y1; ++r)
            if (sec.rowTops[std::size_t(r) + 1] > sec.rowTops[std::size_t(r)] || sec.rowTops[std::size_t(r)] >= y0)
                needed.push_back({s, r});
    }

    // Rows that left the screen go back to the pool.
    for (auto it = _visible.begin(); it != _visible.end();) {
        if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
            auto cell = it->second;
            IndexPath path = it->first;
            // The entry is erased before the cell is pooled and the delegate is told, so the
            // callback never sees it as visible.
            it = _visible.erase(it);
            enqueue(cell);
            if (del)
                del->tableViewDidEndDisplayingCell(*this, *cell, path);
        } else {
            ++it;
        }
    }

    for (const IndexPath& path : needed) {
        Rect r = rectForRowAtIndexPath(path);
        auto found = _visible.find(path);
        if (found != _visible.end()) {
            if (found->second->frame() != r)
                found->second->setFrame(r);
            continue;
        }
        // With no data source, no new cells can be made.
        if (!ds)
            break;
        std::shared_ptr<TableViewCell> cell = ds->tableViewCellForRowAtIndexPath(*this, path);
        ++_cellsRequested;
        if (!cell)
            cell = TableViewCell::create(); // a data source that gives no cell leaves a blank row
        // Takes the returned cell out of its pool, so a cell made or kept outside dequeue cannot
        // also be handed out later for another row.
        if (!cell->reuseIdentifier().empty()) {
            auto& pool = _pool[cell->reuseIdentifier()];
            std::erase(pool, cell);
        }
        // The data source may have handed out a cell that is on screen for another row.
        for (auto it = _visible.begin(); it != _visible.end(); ++it)
            if (it->second == cell) {
                _visible.erase(it);
                break;
            }
        cell->setFrame(r);
        updateSeparators(*cell, path);
        cell->setSelected(_selected.contains(path), false);
        // Inserting cells at index 0 keeps them beneath headers and footers, which are added or
        // brought to the front afterwards.
        if (cell->superview().get() != this)
            insertSubview(cell, 0);
        _visible[path] = cell;
        if (del)
            del->tableViewWillDisplayCell(*this, *cell, path);
        // Rows marked by a reload or an insert start transparent and fade in over 0.3 s. Erasing
        // the mark means the fade happens only once.
        if (_fadeIn.erase(path)) {
            cell->setAlpha(0);
            std::weak_ptr<TableViewCell> weak = cell;
            View::animate(0.3, [weak] {
                if (auto c = weak.lock())
                    c->setAlpha(1);
            });
        }
    }
    placeHeaderAndFooterViews();
    _tiling = false;
}

void TableView::placeHeaderAndFooterViews()
{
    auto del = tableDelegate();
    Rect visible = bounds();
    double w = visible.width();
    // The top of the visible area below the content inset, where a plain table pins its headers.
    double pinnedTop = visible.minY() + contentInset().top;
    for (long s = 0; s < long(_sections.size()); ++s) {
        const Section& sec = _sections[std::size_t(s)];
        bool onScreen = sec.bottom() > visible.minY() && sec.top < visible.maxY();
        // Works the same for headers and footers. Each section's view is cached in the map,
        // including a null answer, so the delegate is asked again only after a reload drops the
        // cache. Views that are off screen or zero height are removed from the view but stay
        // cached.
        auto place = [&](std::map<long, std::shared_ptr<View>>& views, bool header) {
            double h = header ? sec.headerHeight : sec.footerHeight;
            auto it = views.find(s);
            if (!onScreen || h <= 0) {
                if (it != views.end() && it->second)
                    it->second->removeFromSuperview();
                return;
            }
            if (it == views.end()) {
                std::shared_ptr<View> v;
                if (del)
                    v = header ? del->tableViewViewForHeaderInSection(*this, s)
                               : del->tableViewViewForFooterInSection(*this, s);
                it = views.emplace(s, v).first;
            }
            auto& v = it->second;
            if (!v)
                return;
            double y;
            if (header) {
                // Plain tables keep the header of the section at the top while its rows scroll.
                y = sec.top;
                // Example: a section from 100 to 600 with no footer and a 30-point header.
                // pinnedTop 300 puts the header at min(300, 570) = 300. pinnedTop 590 gives 570,
                // so the next section pushes it up. The max keeps it from rising above the
                // section's top.
                if (_style == TableViewStyle::Plain && pinnedTop > sec.top)
                    y = std::min(pinnedTop, sec.bottom() - sec.footerHeight - h);
                y = std::max(y, sec.top);
            } else {
                y = sec.bottom() - h;
            }
            v->setFrame({0, y, w, h});
            // Moving existing views to the front keeps headers and footers above cells inserted
            // later.
            if (v->superview().get() != this)
                addSubview(v);
            else
                bringSubviewToFront(v);
        };
        place(_headerViews, true);
        place(_footerViews, false);
    }
}

void TableView::layoutSubviews()
{
    // The scroll view lays out first, so the bounds used below are current.
    ScrollView::layoutSubviews();
    ensureLoaded();
    tile();
}

void TableView::contentOffsetDidChange(Point)
{
    if (_loaded)
        tile();
}

void TableView::boundsSizeDidChange(Size oldSize)
{
    if (!_loaded)
        return;
    // A width change recomputes frames and asks the delegate for heights again, while keeping row
    // counts. A height-only change just retiles.
    if (oldSize.width != bounds().width())
        computeLayout(false);
    tile();
}

// --- Data ------------------------------------------------------------------------------------

void TableView::reloadData()
{
    // Selection and pending fades refer to the old rows, so they are cleared before the full
    // reload.
    _selected.clear();
    _fadeIn.clear();
    _loaded = false;
    ensureLoaded();
}

// Cells on screen for these rows are returned to the pool, so tile asks the data source for them
// again. Row counts are not re-read, so a row reload must not change them.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    if (!_loaded) {
        ensureLoaded();
        return;
    }
    for (const IndexPath& p : paths) {
        auto it = _visible.find(p);
        if (it != _visible.end()) {
            auto cell = it->second;
            _visible.erase(it);
            enqueue(cell);
        }
        if (animation == TableViewRowAnimation::Fade)
            _fadeIn.insert(p);
    }
    computeLayout(false);
    tile();
}

void TableView::reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation)
{
    // Row counts may have changed: rebuild those sections' cells, keep the rest on screen.
    for (auto it = _visible.begin(); it != _visible.end();) {
        // Only cells in the listed sections are recycled. Selections and cached header views in
        // those sections are dropped as well, and then row counts are read again.
        if (std::find(sections.begin(), sections.end(), it->first.section) != sections.end()) {
            auto cell = it->second;
            it = _visible.erase(it);
            enqueue(cell);
        } else {
            ++it;
        }
    }
    for (long s : sections) {
        auto h = _headerViews.find(s);
        if (h != _headerViews.end()) {
            if (h->second)
                h->second->removeFromSuperview();
            _headerViews.erase(h);
        }
        std::erase_if(_selected, [s](const IndexPath& p) { return p.section == s; });
    }
    if (!_loaded) {
        ensureLoaded();
        return;
    }
    computeLayout(true);
    tile();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    // The change is queued and applied at once unless a beginUpdates is open.
    _pending.push_back({true, paths, animation});
    if (_updateDepth == 0) {
        // Clearing after the move leaves _pending definitely empty, since a moved-from vector's
        // contents are unspecified.
        auto changes = std::move(_pending);
        _pending.clear();
        applyChanges(changes);
    }
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    _pending.push_back({false, paths, animation});
    if (_updateDepth == 0) {
        auto changes = std::move(_pending);
        _pending.clear();
        applyChanges(changes);
    }
}

void TableView::beginUpdates()
{
    ++_updateDepth;
}

void TableView::endUpdates()
{
    // An endUpdates without a matching begin is ignored, and only the outermost one applies the
    // batch. An empty batch still re-lays out, so height changes inside it take effect.
    if (_updateDepth == 0)
        return;
    if (--_updateDepth > 0)
        return;
    auto changes = std::move(_pending);
    _pending.clear();
    if (changes.empty()) {
        if (_loaded) {
            computeLayout(false);
            tile();
        }
        return;
    }
    applyChanges(changes);
}

void TableView::applyChanges(const std::vector<PendingChange>& changes)
{
    if (!_loaded) {
        ensureLoaded();
        return;
    }
    auto ds = dataSource();
    long sections = long(_sections.size());
    std::map<long, std::vector<long>> inserts, deletes;
    for (auto& c : changes)
        for (auto& p : c.paths)
            (c.insert ? inserts : deletes)[p.section].push_back(p.row);
    for (auto* m : {&inserts, &deletes})
        for (auto& [s, rows] : *m) {
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        }

    // The data source must already say what the change says.
    bool consistent = ds && ds->numberOfSectionsInTableView(*this) == sections;
    for (long s = 0; consistent && s < sections; ++s) {
        long before = _sections[std::size_t(s)].rows();
        long expected = before + long(inserts[s].size()) - long(deletes[s].size());
        long now = ds->tableViewNumberOfRowsInSection(*this, s);
        for (long r : deletes[s])
            consistent = consistent && r >= 0 && r < before;
        for (long r : inserts[s])
            consistent = consistent && r >= 0 && r < expected;
        consistent = consistent && now == expected;
    }
    // A change naming a section outside the loaded range also counts as a mismatch.
    for (auto& [s, rows] : inserts)
        consistent = consistent && s >= 0 && s < sections;
    for (auto& [s, rows] : deletes)
        consistent = consistent && s >= 0 && s < sections;
    if (!consistent) {
        Log::line("TableView: row update does not match the data source; reloading the table");
        reloadData();
        return;
    }

    // Where an old row ends up: deletes count in old positions, inserts in new ones.
    auto remap = [&](const IndexPath& p) -> std::optional<IndexPath> {
        auto& del = deletes[p.section];
        if (std::binary_search(del.begin(), del.end(), p.row))
            return std::nullopt;
        long r = p.row - long(std::lower_bound(del.begin(), del.end(), p.row) - del.begin());
        for (long ins : inserts[p.section])
            if (ins <= r)
                ++r;
        return IndexPath{p.section, r};
    };
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    // Visible cells move to their new paths, and cells of deleted rows go back to the pool.
    for (auto& [path, cell] : _visible) {
        if (auto n = remap(path))
            moved[*n] = cell;
        else
            enqueue(cell);
    }
    _visible = std::move(moved);
    std::set<IndexPath> selected;
    for (auto& p : _selected)
        if (auto n = remap(p))
            selected.insert(*n);
    _selected = std::move(selected);
    std::set<IndexPath> fading;
    for (auto& p : _fadeIn)
        if (auto n = remap(p))
            fading.insert(*n);
    _fadeIn = std::move(fading);
    // Newly inserted rows fade in unless their animation is None.
    for (auto& c : changes)
        if (c.insert && c.animation != TableViewRowAnimation::None)
            for (auto& p : c.paths)
                _fadeIn.insert(p);

    // true re-reads the row counts that were just checked.
    computeLayout(true);
    tile();
}

// --- Cells -----------------------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    // The pool hands back the most recently stored cell, after calling prepareForReuse on it.
    auto it = _pool.find(identifier);
    if (it == _pool.end() || it->second.empty())
        return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> maker)
{
    _makers[identifier] = std::move(maker);
}

// Tries the pool first, then a maker registered for the identifier, then a default-style cell
// carrying the identifier.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                            const IndexPath&)
{
    if (auto cell = dequeueReusableCellWithIdentifier(identifier))
        return cell;
    auto maker = _makers.find(identifier);
    if (maker != _makers.end() && maker->second)
        return maker->second();
    return TableViewCell::create(TableViewCellStyle::Default, identifier);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells()
{
    // Layout runs first, so the result matches the current bounds and data.
    layoutIfNeeded();
    ensureLoaded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [path, cell] : _visible)
        out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    layoutIfNeeded();
    ensureLoaded();
    std::vector<IndexPath> out;
    for (auto& [path, cell] : _visible)
        out.push_back(path);
    return out;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell)
{
    // Looks only at cells currently visible, without running layout first.
    for (auto& [path, c] : _visible)
        if (c.get() == cell)
            return path;
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path)
{
    layoutIfNeeded();
    ensureLoaded();
    auto it = _visible.find(path);
    return it == _visible.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::headerViewForSection(long section)
{
    auto it = _headerViews.find(section);
    // Holds only views already placed or cached, and can be null.
    return it == _headerViews.end() ? nullptr : it->second;
}

// --- Selection -------------------------------------------------------------------------------

void TableView::setSelectedInternal(const IndexPath& path, bool selected, bool animated)
{
    // _selected also records off-screen rows. tile applies it when their cells appear.
    if (selected)
        _selected.insert(path);
    else
        _selected.erase(path);
    auto it = _visible.find(path);
    if (it != _visible.end())
        it->second->setSelected(selected, animated);
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                                     TableViewScrollPosition position)
{
    ensureLoaded();
    // In single-selection mode, or when the path is empty, other rows are deselected without
    // calling the delegate. An empty or out-of-range path stops after that clearing.
    if (!_allowsMultipleSelection || !path) {
        auto old = _selected;
        for (auto& p : old)
            if (!path || p != *path)
                setSelectedInternal(p, false, animated);
    }
    if (!path || path->section < 0 || path->section >= long(_sections.size()) || path->row < 0 ||
        path->row >= numberOfRowsInSection(path->section))
        return;
    setSelectedInternal(*path, true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated)
{
    setSelectedInternal(path, false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (_selected.empty())
        return std::nullopt;
    // The smallest selected path in the set's ordering.
    return *_selected.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const
{
    return {_selected.begin(), _selected.end()};
}

// --- Scrolling -------------------------------------------------------------------------------

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated)
{
    ensureLoaded();
    Rect r = rectForRowAtIndexPath(path);
    if (r.isEmpty() && r.height() <= 0 && r.origin.y == 0 && path != IndexPath{0, 0})
        return;
    double h = bounds().height();
    EdgeInsets inset = contentInset();
    double y = contentOffset().y;
    // Example: Middle with a 500-point height, no insets and a row midY of 1000 gives y = 750.
    // None scrolls only enough to bring the row fully into view, and not at all if it already is.
    switch (position) {
    case TableViewScrollPosition::Top:
        y = r.minY() - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        y = r.midY() - (h - inset.top - inset.bottom) / 2 - inset.top;
        break;
    case TableViewScrollPosition::Bottom:
        y = r.maxY() - h + inset.bottom;
        break;
    case TableViewScrollPosition::None:
        if (r.minY() < y + inset.top)
            y = r.minY() - inset.top;
        else if (r.maxY() > y + h - inset.bottom)
            y = r.maxY() - h + inset.bottom;
        break;
    }
    // Clamped so the offset stays within the scrollable range.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::scrollToTop(bool animated)
{
    setContentOffset({contentOffset().x, minimumContentOffset().y}, animated);
}

// --- Touches ---------------------------------------------------------------------------------

void TableView::touchesBegan(const TouchSet& touches, const Event& event)
{
    // An empty touch set is left to the scroll view.
    if (touches.empty()) {
        ScrollView::touchesBegan(touches, event);
        return;
    }
    _touchedRow.reset();
    // A touch that only caught a moving list does not choose a row.
    if (!_allowsSelection || touchStoppedScrolling())
        return;
    auto path = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!path)
        return;
    auto del = tableDelegate();
    if (del && !del->tableViewShouldHighlightRowAtIndexPath(*this, *path))
        return;
    _touchedRow = path;
    if (auto cell = cellForRowAtIndexPath(*path))
        cell->setHighlighted(true);
}

void TableView::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (!_touchedRow || touches.empty())
        return;
    auto path = indexPathForRowAtPoint(touches.front()->locationInView(this));
    // Moving off the row clears the highlight, and this touch can no longer select it.
    if (path != _touchedRow) {
        if (auto cell = cellForRowAtIndexPath(*_touchedRow))
            cell->setHighlighted(false);
        _touchedRow.reset();
    }
}

void TableView::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (touches.empty()) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    if (!_touchedRow)
        return;
    IndexPath path = *_touchedRow;
    _touchedRow.reset();
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setHighlighted(false);
    // Keeps the table alive while delegate callbacks run, in case they release it.
    auto keep = shared_from_this();
    auto del = tableDelegate();
    // In multiple selection, tapping a selected row toggles it off.
    if (_allowsMultipleSelection && _selected.contains(path)) {
        setSelectedInternal(path, false, false);
        if (del)
            del->tableViewDidDeselectRowAtIndexPath(*this, path);
        return;
    }
    // Single selection deselects every other row and reports each one to the delegate. Tapping the
    // already selected row reports it as selected again.
    if (!_allowsMultipleSelection) {
        auto old = _selected;
        for (auto& p : old)
            if (p != path) {
                setSelectedInternal(p, false, false);
                if (del)
                    del->tableViewDidDeselectRowAtIndexPath(*this, p);
            }
    }
    setSelectedInternal(path, true, false);
    if (del)
        del->tableViewDidSelectRowAtIndexPath(*this, path);
}

void TableView::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (touches.empty()) {
        ScrollView::touchesCancelled(touches, event);
        return;
    }
    // A cancelled touch drops the highlight without selecting.
    if (_touchedRow)
        if (auto cell = cellForRowAtIndexPath(*_touchedRow))
            cell->setHighlighted(false);
    _touchedRow.reset();
}
