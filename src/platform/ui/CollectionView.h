/*
 * Declares the data source that supplies section and item counts and builds cells, and the
 * delegate that reports selection and display and may override the flow layout's sizes and
 * spacings per item or section. It also declares the collection view that ties both to one
 * CollectionViewFlowLayout. The view holds both collaborators weakly and keeps a maker and a pool
 * of spare views per reuse identifier. It tracks the cells and supplementary views on screen by
 * index path, and the selected items as a set. numberOfSections and numberOfItemsInSection read
 * the layout's last prepared result rather than asking the data source.
 */
#pragma once
// A grid or strip of items placed by a flow layout on a scroll view. Cells and supplementary
// views (headers, footers) are registered by reuse identifier and handed out again from pools;
// only the items on screen are built.
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    // Defaults to a single section, so a data source with one section only has to answer the item
    // count.
    virtual long numberOfSectionsInCollectionView(CollectionView& collectionView) { return 1; }
    virtual long collectionViewNumberOfItemsInSection(CollectionView& collectionView, long section) = 0;
    // Required; dequeueReusableCell hands out a pooled or newly made cell to return here.
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                                     const IndexPath& indexPath) = 0;
    // Not pure: a data source without headers or footers can skip it, and the default answers
    // null.
    virtual std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
        CollectionView& collectionView, const std::string& kind, const IndexPath& indexPath)
    {
        return nullptr;
    }
};

// Also the flow layout's delegate: answers left empty fall back to the layout's properties.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // Defaults to true, so every item can be selected unless a delegate says otherwise.
    virtual bool collectionViewShouldSelectItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath)
    {
        return true;
    }
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath) {}
    virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath) {}
    virtual void collectionViewWillDisplayCell(CollectionView& cv, CollectionViewCell& cell, const IndexPath& indexPath) {}

    // Each of these layout questions answers std::nullopt by default, which leaves the matching
    // layout property in force (itemSize, sectionInset, the two spacings, the header and footer
    // reference sizes). A value overrides it for that one item or section only.
    virtual std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView& cv,
                                                                           CollectionViewFlowLayout& layout,
                                                                           const IndexPath& indexPath)
    {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView& cv,
                                                                                 CollectionViewFlowLayout& layout,
                                                                                 long section)
    {
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
        CollectionView& cv, CollectionViewFlowLayout& layout, long section)
    {
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
        CollectionView& cv, CollectionViewFlowLayout& layout, long section)
    {
        return std::nullopt;
    }
    virtual std::optional<Size> collectionViewLayoutReferenceSizeForHeaderInSection(CollectionView& cv,
                                                                                    CollectionViewFlowLayout& layout,
                                                                                    long section)
    {
        return std::nullopt;
    }
    virtual std::optional<Size> collectionViewLayoutReferenceSizeForFooterInSection(CollectionView& cv,
                                                                                    CollectionViewFlowLayout& layout,
                                                                                    long section)
    {
        return std::nullopt;
    }
};

// Top, CenteredVertically and Bottom place the item on the vertical axis; Left,
// CenteredHorizontally and Right place it on the horizontal one.
enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

class CollectionView : public ScrollView {
public:
    // The kind strings for section headers and footers, passed as the kind argument when
    // registering and dequeuing supplementary views.
    static constexpr const char* ElementKindSectionHeader = "CollectionElementKindSectionHeader";
    static constexpr const char* ElementKindSectionFooter = "CollectionElementKindSectionFooter";

    using CellMaker = std::function<std::shared_ptr<CollectionViewCell>(const Rect& frame)>;
    using ViewMaker = std::function<std::shared_ptr<CollectionReusableView>(const Rect& frame)>;

    // Builds the view owned by a shared_ptr, so weak_from_this is valid on it once construction
    // ends.
    static std::shared_ptr<CollectionView> create(const Rect& frame,
                                                  std::shared_ptr<CollectionViewFlowLayout> layout)
    {
        return std::make_shared<CollectionView>(frame, std::move(layout));
    }
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    ~CollectionView() override;

    std::shared_ptr<CollectionViewFlowLayout> collectionViewLayout() const { return _layout; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

    // Held weakly: once its owner releases the data source, lock yields null.
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return _dataSource.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return _collectionDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    // --- Registration and reuse -----------------------------------------------------------
    void registerCell(const std::string& identifier, CellMaker maker);
    // T must be constructible from a Rect and derive from CollectionViewCell; the maker builds it
    // with the frame it is given.
    template <typename T>
    void registerCellClass(const std::string& identifier)
    {
        registerCell(identifier, [](const Rect& f) { return std::make_shared<T>(f); });
    }
    // Makers are stored under kind plus a newline plus identifier, so the same identifier can be
    // registered separately for headers and for footers.
    void registerSupplementaryView(const std::string& kind, const std::string& identifier, ViewMaker maker);
    template <typename T>
    void registerSupplementaryViewClass(const std::string& kind, const std::string& identifier)
    {
        registerSupplementaryView(kind, identifier, [](const Rect& f) { return std::make_shared<T>(f); });
    }
    // A pooled cell (prepared for reuse) or a new one from the registered maker; never null.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                              const IndexPath& indexPath);
    // dynamic_pointer_cast yields null when the cell made for identifier is not a T, even though
    // the untyped dequeue never returns null.
    template <typename T>
    std::shared_ptr<T> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath)
    {
        return std::dynamic_pointer_cast<T>(dequeueReusableCellWithReuseIdentifier(identifier, indexPath));
    }
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                  const std::string& identifier,
                                                                                  const IndexPath& indexPath);

    // --- Data -----------------------------------------------------------------------------
    void reloadData();
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    // Both counts come from the layout's last prepare, not from the data source, so they reflect
    // data changes only after the layout is prepared again. Without a layout, or for a section out
    // of range, they are 0.
    long numberOfSections() const { return _layout ? _layout->numberOfSections() : 0; }
    long numberOfItemsInSection(long section) const { return _layout ? _layout->numberOfItems(section) : 0; }

    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& path);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell);
    std::optional<IndexPath> indexPathForItemAtPoint(Point p);
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path);

    // --- Selection and scrolling ----------------------------------------------------------
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool on) { _allowsSelection = on; }
    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool on) { _allowsMultipleSelection = on; }
    void selectItemAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                               CollectionViewScrollPosition position = CollectionViewScrollPosition::None);
    void deselectItemAtIndexPath(const IndexPath& path, bool animated);
    // Returned in the set's IndexPath order, not in the order the items were selected; each path
    // appears once.
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {_selected.begin(), _selected.end()}; }
    void scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition position, bool animated);

    long cellsRequested() const { return _cellsRequested; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void contentOffsetDidChange(Point oldOffset) override;
    void boundsSizeDidChange(Size oldSize) override;

private:
    // Key for supplementary views on screen. The defaulted comparison orders by kind first, then
    // by path, so a header and a footer of the same section get separate entries.
    struct SupplementaryKey {
        std::string kind;
        IndexPath path;
        auto operator<=>(const SupplementaryKey&) const = default;
    };
    void ensureLoaded();
    void prepareLayout();
    void tile();
    void enqueueCell(const std::shared_ptr<CollectionViewCell>& cell);
    void enqueueView(const std::string& kind, const std::shared_ptr<CollectionReusableView>& view);
    void setSelectedInternal(const IndexPath& path, bool selected);

    std::shared_ptr<CollectionViewFlowLayout> _layout;
    std::weak_ptr<CollectionViewDataSource> _dataSource;
    std::weak_ptr<CollectionViewDelegate> _collectionDelegate;
    std::map<std::string, CellMaker> _cellMakers;
    std::map<std::string, ViewMaker> _viewMakers; // key: kind + "\n" + identifier
    // Spare cells per reuse identifier, waiting to be dequeued.
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> _cellPool;
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> _viewPool;
    // Cells on screen by index path; the map allows at most one cell per path.
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> _visible;
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> _visibleViews;
    // Selected paths; the set holds each path at most once.
    std::set<IndexPath> _selected;
    bool _loaded = false;
    bool _tiling = false;
    bool _allowsSelection = true;
    bool _allowsMultipleSelection = false;
    long _cellsRequested = 0;
    std::optional<IndexPath> _touched;
};
