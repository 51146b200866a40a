/*
 * A scroll view that shows, as cells and headers or footers, only the items whose layout rects
 * meet its bounds. Loading pools every shown view, has the flow layout prepare itself through
 * callbacks to the data source and delegate, sets the content size and tiles. Tiling pools views
 * that left the bounds, re-frames those still shown and asks the data source for new ones, which
 * it gets through the dequeue calls. Selection lives in a set of index paths that tiling copies
 * onto each newly shown cell. Touches highlight a cell, then select it through the delegate.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), _layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>())
{
    setBackgroundColor(Color::black());
}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout)
{
    // A null layout is ignored. Once loaded, the new layout is prepared and tiled at once, and the
    // cells already shown are re-framed rather than asked for again.
    if (!layout)
        return;
    _layout = std::move(layout);
    if (_loaded) {
        prepareLayout();
        tile();
    }
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    _dataSource = std::move(dataSource);
    // Unloading defers the reload to the next layout pass, which pools all shown views. The
    // selection is kept, unlike in reloadData.
    _loaded = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    _collectionDelegate = delegate;
    // The same object also becomes the scroll view's delegate. An expired delegate clears both.
    std::weak_ptr<ScrollViewDelegate> scroll;
    if (auto d = delegate.lock())
        scroll = std::static_pointer_cast<ScrollViewDelegate>(d);
    ScrollView::setDelegate(scroll);
    // Sizes and spacings may come from the delegate, so a loaded view is laid out again.
    if (_loaded) {
        _loaded = false;
        setNeedsLayout();
    }
}

// --- Registration ----------------------------------------------------------------------------

void CollectionView::registerCell(const std::string& identifier, CellMaker maker)
{
    // A second registration for the identifier replaces the first.
    _cellMakers[identifier] = std::move(maker);
}

void CollectionView::registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                               ViewMaker maker)
{
    // Kind and identifier together form the key, so one identifier can serve headers and footers
    // separately; the view pool uses the same key.
    _viewMakers[kind + "\n" + identifier] = std::move(maker);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const IndexPath& indexPath)
{
    // A path outside the layout gets an empty frame.
    auto attributes = _layout->attributesForItem(indexPath);
    Rect frame = attributes ? attributes->frame : Rect{};
    auto& pool = _cellPool[identifier];
    // The most recently pooled view is reused first, reset and re-framed; only new views get their
    // identifier set here.
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        cell->setFrame(frame);
        return cell;
    }
    std::shared_ptr<CollectionViewCell> cell;
    auto maker = _cellMakers.find(identifier);
    if (maker != _cellMakers.end() && maker->second)
        cell = maker->second(frame);
    // Without a maker, or when it returns null, a plain cell is made.
    if (!cell)
        cell = std::make_shared<CollectionViewCell>(frame);
    cell->_setReuseIdentifier(identifier);
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, const IndexPath& indexPath)
{
    // Any kind other than the footer kind is treated as a header.
    std::optional<CollectionViewLayoutAttributes> attributes =
        kind == ElementKindSectionFooter ? _layout->attributesForFooter(indexPath.section)
                                         : _layout->attributesForHeader(indexPath.section);
    Rect frame = attributes ? attributes->frame : Rect{};
    std::string key = kind + "\n" + identifier;
    auto& pool = _viewPool[key];
    if (!pool.empty()) {
        auto view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
        view->setFrame(frame);
        return view;
    }
    std::shared_ptr<CollectionReusableView> view;
    auto maker = _viewMakers.find(key);
    if (maker != _viewMakers.end() && maker->second)
        view = maker->second(frame);
    if (!view)
        view = std::make_shared<CollectionReusableView>(frame);
    view->_setReuseIdentifier(identifier);
    return view;
}

// --- Layout and tiling -----------------------------------------------------------------------

void CollectionView::prepareLayout()
{
    // The callbacks capture these locals by reference, so they hold only until this function
    // returns. Each asks the delegate first and falls back to the layout's property when there is
    // no delegate or it gives nothing. Example: no size for one item means layout.itemSize.
    auto ds = dataSource();
    auto del = collectionDelegate();
    CollectionViewFlowLayout& layout = *_layout;
    CollectionViewFlowLayout::Source src;
    // With no data source there are no sections, so the content is empty.
    src.numberOfSections = [&] { return ds ? ds->numberOfSectionsInCollectionView(*this) : 0L; };
    src.numberOfItems = [&](long s) { return ds ? ds->collectionViewNumberOfItemsInSection(*this, s) : 0L; };
    src.sizeForItem = [&](IndexPath p) {
        if (del)
            if (auto s = del->collectionViewLayoutSizeForItemAtIndexPath(*this, layout, p))
                return *s;
        return layout.itemSize;
    };
    src.insetForSection = [&](long s) {
        if (del)
            if (auto e = del->collectionViewLayoutInsetForSectionAtIndex(*this, layout, s))
                return *e;
        return layout.sectionInset;
    };
    src.lineSpacing = [&](long s) {
        if (del)
            if (auto v = del->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(*this, layout, s))
                return *v;
        return layout.minimumLineSpacing;
    };
    src.interitemSpacing = [&](long s) {
        if (del)
            if (auto v = del->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(*this, layout, s))
                return *v;
        return layout.minimumInteritemSpacing;
    };
    src.headerSize = [&](long s) {
        if (del)
            if (auto v = del->collectionViewLayoutReferenceSizeForHeaderInSection(*this, layout, s))
                return *v;
        return layout.headerReferenceSize;
    };
    src.footerSize = [&](long s) {
        if (del)
            if (auto v = del->collectionViewLayoutReferenceSizeForFooterInSection(*this, layout, s))
                return *v;
        return layout.footerReferenceSize;
    };
    // The layout is prepared for the current bounds size; a size change prepares it again.
    layout.prepare(bounds().size, src);
    setContentSize(layout.contentSize());
}

void CollectionView::ensureLoaded()
{
    if (_loaded)
        return;
    // The flag is set first so the tile below runs (tile returns while unloaded) and re-entry
    // returns here.
    _loaded = true;
    // Every shown view is pooled, so after a reload the data source is asked for each item afresh.
    for (auto& [p, cell] : _visible)
        enqueueCell(cell);
    _visible.clear();
    for (auto& [k, v] : _visibleViews)
        enqueueView(k.kind, v);
    _visibleViews.clear();
    prepareLayout();
    tile();
}

void CollectionView::enqueueCell(const std::shared_ptr<CollectionViewCell>& cell)
{
    cell->removeFromSuperview();
    auto& pool = _cellPool[cell->reuseIdentifier()];
    // The check keeps one cell from entering a pool twice, where two dequeues could hand it to two
    // items.
    if (std::find(pool.begin(), pool.end(), cell) == pool.end())
        pool.push_back(cell);
}

void CollectionView::enqueueView(const std::string& kind, const std::shared_ptr<CollectionReusableView>& view)
{
    view->removeFromSuperview();
    auto& pool = _viewPool[kind + "\n" + view->reuseIdentifier()];
    if (std::find(pool.begin(), pool.end(), view) == pool.end())
        pool.push_back(view);
}

void CollectionView::tile()
{
    // The flag stops a nested tile from anything run during this one, such as data source,
    // delegate or frame changes.
    if (!_loaded || _tiling)
        return;
    _tiling = true;
    auto ds = dataSource();
    auto del = collectionDelegate();
    auto wanted = _layout->attributesInRect(bounds());
    std::set<IndexPath> cells;
    std::set<SupplementaryKey> views;
    using K = CollectionViewLayoutAttributes::Kind;
    for (auto& a : wanted) {
        if (a.kind == K::Cell)
            cells.insert(a.indexPath);
        else
            views.insert({a.kind == K::Footer ? ElementKindSectionFooter : ElementKindSectionHeader, a.indexPath});
    }
    // Views no longer wanted go back to the pools before new ones are asked for, so dequeues in
    // this pass can reuse them.
    for (auto it = _visible.begin(); it != _visible.end();) {
        if (!cells.contains(it->first)) {
            enqueueCell(it->second);
            it = _visible.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _visibleViews.begin(); it != _visibleViews.end();) {
        if (!views.contains(it->first)) {
            enqueueView(it->first.kind, it->second);
            it = _visibleViews.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& a : wanted) {
        if (a.kind == K::Cell) {
            auto found = _visible.find(a.indexPath);
            if (found != _visible.end()) {
                // A shown cell is re-framed only when its frame changed.
                if (found->second->frame() != a.frame)
                    found->second->setFrame(a.frame);
                continue;
            }
            if (!ds)
                continue;
            auto cell = ds->collectionViewCellForItemAtIndexPath(*this, a.indexPath);
            ++_cellsRequested;
            if (!cell)
                cell = std::make_shared<CollectionViewCell>(a.frame);
            // The cell may still sit in a pool or be shown for another item. Dropping those
            // entries keeps it in one place: if the same cell is returned for A and then B, A's
            // entry is removed.
            std::erase(_cellPool[cell->reuseIdentifier()], cell);
            for (auto it = _visible.begin(); it != _visible.end(); ++it)
                if (it->second == cell) {
                    _visible.erase(it);
                    break;
                }
            cell->setFrame(a.frame);
            // Selection comes from the set, since a reused cell may carry another item's state.
            cell->setSelected(_selected.contains(a.indexPath));
            // New views go beneath the existing subviews.
            if (cell->superview().get() != this)
                insertSubview(cell, 0);
            _visible[a.indexPath] = cell;
            if (del)
                del->collectionViewWillDisplayCell(*this, *cell, a.indexPath);
        } else {
            SupplementaryKey key{a.kind == K::Footer ? ElementKindSectionFooter : ElementKindSectionHeader, a.indexPath};
            auto found = _visibleViews.find(key);
            if (found != _visibleViews.end()) {
                // Supplementary frames are set every time, without the change check cells use.
                found->second->setFrame(a.frame);
                continue;
            }
            if (!ds)
                continue;
            auto view = ds->collectionViewViewForSupplementaryElementOfKind(*this, key.kind, a.indexPath);
            // A null view leaves that header or footer empty; the next tile asks again.
            if (!view)
                continue;
            std::erase(_viewPool[key.kind + "\n" + view->reuseIdentifier()], view);
            view->setFrame(a.frame);
            if (view->superview().get() != this)
                insertSubview(view, 0);
            _visibleViews[key] = view;
        }
    }
    _tiling = false;
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // On the first pass ensureLoaded tiles already; the second tile then finds everything in
    // place.
    ensureLoaded();
    tile();
}

void CollectionView::contentOffsetDidChange(Point)
{
    // Scrolling only retiles; the layout is prepared only on size changes and reloads.
    if (_loaded)
        tile();
}

void CollectionView::boundsSizeDidChange(Size oldSize)
{
    if (!_loaded)
        return;
    prepareLayout();
    tile();
}

// --- Data ------------------------------------------------------------------------------------

void CollectionView::reloadData()
{
    // Selection is dropped and the reload happens now, not at the next layout pass.
    _selected.clear();
    _loaded = false;
    ensureLoaded();
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths)
{
    // Before the first load, loading covers every item.
    if (!_loaded) {
        ensureLoaded();
        return;
    }
    // Only shown items are pooled and asked for again; others are asked when they scroll in. The
    // layout is prepared again in case sizes changed.
    for (auto& p : paths) {
        auto it = _visible.find(p);
        if (it != _visible.end()) {
            enqueueCell(it->second);
            _visible.erase(it);
        }
    }
    prepareLayout();
    tile();
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells()
{
    // Pending layout runs first so the answer reflects the current bounds.
    layoutIfNeeded();
    ensureLoaded();
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& [p, c] : _visible)
        out.push_back(c);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    layoutIfNeeded();
    ensureLoaded();
    std::vector<IndexPath> out;
    for (auto& [p, c] : _visible)
        out.push_back(p);
    return out;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path)
{
    layoutIfNeeded();
    ensureLoaded();
    auto it = _visible.find(path);
    return it == _visible.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell)
{
    // Only shown cells are found, and no layout is forced.
    for (auto& [p, c] : _visible)
        if (c.get() == cell)
            return p;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p)
{
    ensureLoaded();
    // A 1×1 rect finds candidates and the contains check keeps the one under the point; a point in
    // a gap gives none.
    for (auto& a : _layout->attributesInRect({p.x - 0.5, p.y - 0.5, 1, 1}))
        if (a.kind == CollectionViewLayoutAttributes::Kind::Cell && a.frame.contains(p))
            return a.indexPath;
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& path)
{
    ensureLoaded();
    return _layout->attributesForItem(path);
}

// --- Selection and scrolling -----------------------------------------------------------------

void CollectionView::setSelectedInternal(const IndexPath& path, bool selected)
{
    // The set holds the selection; a shown cell mirrors it at once, others get it when tiled.
    if (selected)
        _selected.insert(path);
    else
        _selected.erase(path);
    auto it = _visible.find(path);
    if (it != _visible.end())
        it->second->setSelected(selected);
}

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                                           CollectionViewScrollPosition position)
{
    ensureLoaded();
    // Single selection, or no path, first deselects the others, keeping the path itself if already
    // selected. A path outside the layout returns after that, so in single selection it just
    // deselects all. The delegate is not called.
    if (!_allowsMultipleSelection || !path) {
        auto old = _selected;
        for (auto& p : old)
            if (!path || p != *path)
                setSelectedInternal(p, false);
    }
    if (!path || !_layout->attributesForItem(*path))
        return;
    setSelectedInternal(*path, true);
    if (position != CollectionViewScrollPosition::None)
        scrollToItemAtIndexPath(*path, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& path, bool)
{
    setSelectedInternal(path, false);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition position,
                                             bool animated)
{
    ensureLoaded();
    auto a = _layout->attributesForItem(path);
    if (!a)
        return;
    Rect f = a->frame;
    Size b = bounds().size;
    Point o = contentOffset();
    switch (position) {
    case CollectionViewScrollPosition::Top: o.y = f.minY(); break;
    case CollectionViewScrollPosition::CenteredVertically: o.y = f.midY() - b.height / 2; break;
    case CollectionViewScrollPosition::Bottom: o.y = f.maxY() - b.height; break;
    case CollectionViewScrollPosition::Left: o.x = f.minX(); break;
    case CollectionViewScrollPosition::CenteredHorizontally: o.x = f.midX() - b.width / 2; break;
    case CollectionViewScrollPosition::Right: o.x = f.maxX() - b.width; break;
    case CollectionViewScrollPosition::None:
        scrollRectToVisible(f, animated);
        return;
    }
    // The offset is clamped to the scroll range. Example: Bottom for an item ending at y 100 in a
    // 300-high view gives -200, raised to the minimum offset.
    Point min = minimumContentOffset(), max = maximumContentOffset();
    o.x = std::clamp(o.x, min.x, max.x);
    o.y = std::clamp(o.y, min.y, max.y);
    setContentOffset(o, animated);
}

// --- Touches ---------------------------------------------------------------------------------

void CollectionView::touchesBegan(const TouchSet& touches, const Event& event)
{
    // An empty set goes to ScrollView's handler; otherwise that handler is not called.
    if (touches.empty()) {
        ScrollView::touchesBegan(touches, event);
        return;
    }
    _touched.reset();
    // A touch that stopped a scroll neither highlights nor selects.
    if (!_allowsSelection || touchStoppedScrolling())
        return;
    _touched = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (_touched)
        if (auto cell = cellForItemAtIndexPath(*_touched))
            cell->setHighlighted(true);
}

void CollectionView::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (touches.empty()) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    if (!_touched)
        return;
    IndexPath path = *_touched;
    _touched.reset();
    if (auto cell = cellForItemAtIndexPath(path))
        cell->setHighlighted(false);
    // Selection happens only when the touch ends on the item it began on.
    if (indexPathForItemAtPoint(touches.front()->locationInView(this)) != path)
        return;
    // The strong reference keeps this view alive if a delegate call releases it.
    auto keep = shared_from_this();
    auto del = collectionDelegate();
    // In multiple selection, tapping a selected item deselects it without asking shouldSelect.
    if (_allowsMultipleSelection && _selected.contains(path)) {
        setSelectedInternal(path, false);
        if (del)
            del->collectionViewDidDeselectItemAtIndexPath(*this, path);
        return;
    }
    // A refusal leaves the selection unchanged.
    if (del && !del->collectionViewShouldSelectItemAtIndexPath(*this, path))
        return;
    // Single selection deselects the others first, telling the delegate about each one.
    if (!_allowsMultipleSelection) {
        auto old = _selected;
        for (auto& p : old)
            if (p != path) {
                setSelectedInternal(p, false);
                if (del)
                    del->collectionViewDidDeselectItemAtIndexPath(*this, p);
            }
    }
    setSelectedInternal(path, true);
    if (del)
        del->collectionViewDidSelectItemAtIndexPath(*this, path);
}

void CollectionView::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (touches.empty()) {
        ScrollView::touchesCancelled(touches, event);
        return;
    }
    // A cancelled touch only clears the highlight; nothing is selected.
    if (_touched)
        if (auto cell = cellForItemAtIndexPath(*_touched))
            cell->setHighlighted(false);
    _touched.reset();
}
