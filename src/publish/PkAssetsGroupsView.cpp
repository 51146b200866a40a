/*
 * Runs the album drop-down: a table of album rows sized to its content, plus a transparent button
 * filling the rest of the view whose tap reports a cancel to the delegate. Callers hand in the
 * album list and the per-album pick counts, or adjust the counts one pick at a time; each change
 * reloads the table. Each cell looks up its album's persistent id in the counts to decide its
 * check mark. Tapping a row moves the highlight to it, then passes the album to the delegate.
 */
#include "PkAssetsGroupsView.h"

#include "PkAssetsGroupCell.h"

#include <algorithm>

std::shared_ptr<PkAssetsGroupsView> PkAssetsGroupsView::create(const Rect& frame)
{
    auto view = std::make_shared<PkAssetsGroupsView>(frame);
    view->addSubview(view->_tableView);
    // The table's data source and delegate are set here, not in the constructor, because they need
    // a shared pointer to the finished view.
    view->_tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(view));
    view->_tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(view));
    return view;
}

PkAssetsGroupsView::PkAssetsGroupsView(const Rect& frame)
    : View(frame)
{
    // Opaque: the grid under the list must not show through below its last row (with fewer
    // albums than the grid has rows, a tile would hang under the list).
    setBackgroundColor(Color::white());
    _tableView = TableView::create(Rect(0, 0, frame.width(), kMaxTableHeight), TableViewStyle::Plain);
    _tableView->setShowsVerticalScrollIndicator(false);
    _tableView->setShowsHorizontalScrollIndicator(false);
}

void PkAssetsGroupsView::placeTouchButton()
{
    // The area runs from the table's bottom to the view's bottom, clamped at zero; a 600-point
    // view with two albums (172 points of table) gets a 428-point button.
    const Rect below(0, _tableView->bottom(), width(), std::max(0.0, height() - _tableView->bottom()));
    // Created on the first call only; later calls just move it to follow the table's new height.
    if (!_touchButton) {
        _touchButton = Button::create(below);
        _touchButton->setBackgroundColor(Color::clear());
        // A weak reference, so the button's closure does not keep its own superview alive.
        std::weak_ptr<PkAssetsGroupsView> weak = self<PkAssetsGroupsView>();
        _touchButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto me = weak.lock())
                me->cancelAssetsGroupSelect();
        });
        addSubview(_touchButton);
    }
    _touchButton->setFrame(below);
}

void PkAssetsGroupsView::setAssetsGroups(const std::vector<std::shared_ptr<AssetsGroup>>& groups)
{
    // Handing in the same albums again keeps the current highlight and skips the reload.
    if (groups == _assetsGroups)
        return;
    _assetsGroups = groups;
    const double rows = static_cast<double>(groups.size());
    // Three albums give 258 points; four and more all give 344, and rows past the fourth scroll.
    _tableView->setHeight(groups.size() < 5 ? kRowHeight * rows : kMaxTableHeight);
    _selectedIndexPath = IndexPath(0, 0);
    placeTouchButton();
    _tableView->reloadData();
}

void PkAssetsGroupsView::setSelectedAssetCount(const std::map<std::string, long>& counts)
{
    if (counts == _selectedAssetCount)
        return;
    _selectedAssetCount = counts;
    _tableView->reloadData();
}

void PkAssetsGroupsView::addAssetSelected(const PkAssets& asset)
{
    // A missing key starts at zero before the increment; the key must match what the cell looks up
    // through persistentID().
    ++_selectedAssetCount[asset.groupPropertyID];
    _tableView->reloadData();
}

void PkAssetsGroupsView::removeAssetSelected(const PkAssets& asset)
{
    auto it = _selectedAssetCount.find(asset.groupPropertyID);
    if (it != _selectedAssetCount.end()) {
        // A count of one or less is erased, so the map holds only positive counts; an unknown
        // album is left alone but the table still reloads.
        if (it->second <= 1)
            _selectedAssetCount.erase(it);
        else
            --it->second;
    }
    _tableView->reloadData();
}

void PkAssetsGroupsView::cancelAssetsGroupSelect()
{
    if (auto d = _delegate.lock())
        d->assetsGroupsViewDidCancel(*this);
}

long PkAssetsGroupsView::tableViewNumberOfRowsInSection(TableView&, long) { return static_cast<long>(_assetsGroups.size()); }

std::shared_ptr<TableViewCell> PkAssetsGroupsView::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell<PkAssetsGroupCell>(kCellIdentifier);
    // A null dequeue means no cell is free for reuse, so a new one is made under the same
    // identifier.
    if (!cell)
        cell = std::make_shared<PkAssetsGroupCell>(TableViewCellStyle::Default, kCellIdentifier);
    // at() throws for a row past the album list.
    const auto& group = _assetsGroups.at(static_cast<size_t>(indexPath.row));
    cell->setAssetsGroup(group);
    auto count = _selectedAssetCount.find(group->persistentID());
    cell->setIsSelected(count != _selectedAssetCount.end() && count->second > 0);
    // Only the remembered row keeps a visible selection style; every other row shows none.
    cell->setSelectionStyle(indexPath == _selectedIndexPath ? TableViewCellSelectionStyle::Blue
                                                            : TableViewCellSelectionStyle::None);
    return cell;
}

void PkAssetsGroupsView::tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // The row is deselected at once and the reload redraws the highlight from _selectedIndexPath
    // instead.
    tableView.deselectRowAtIndexPath(indexPath, true);
    _selectedIndexPath = indexPath;
    tableView.reloadData();
    // A row outside the album list updates the highlight but reaches no delegate.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= _assetsGroups.size())
        return;
    auto group = _assetsGroups[static_cast<size_t>(indexPath.row)];
    // Holds a strong reference so the view outlives the delegate call even if the delegate drops
    // it.
    auto keep = self<PkAssetsGroupsView>();
    if (auto d = _delegate.lock())
        d->assetsGroupsViewDidSelectAssetsGroup(*this, group);
}
