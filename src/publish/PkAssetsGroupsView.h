#pragma once
// The drop-down list of the photo library's albums in which the feedback picker chooses the
// album its grid shows: rows of 86 points, at most four on show (344 points; the rest scroll),
// and below the list a plain white area, covering the grid, whose tap dismisses it.
#include "PkAssets.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PkAssetsGroupsView;

class PkAssetsGroupsViewDelegate {
public:
    virtual ~PkAssetsGroupsViewDelegate() = default;
    virtual void assetsGroupsViewDidCancel(PkAssetsGroupsView& view) {}
    virtual void assetsGroupsViewDidSelectAssetsGroup(PkAssetsGroupsView& view, const std::shared_ptr<AssetsGroup>& group) {}
};

class PkAssetsGroupsView : public View, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr double kRowHeight = 86;
    static constexpr double kMaxTableHeight = 344;
    static constexpr const char* kCellIdentifier = "AssetsGroupCell";

    static std::shared_ptr<PkAssetsGroupsView> create(const Rect& frame);
    explicit PkAssetsGroupsView(const Rect& frame);

    void setDelegate(std::weak_ptr<PkAssetsGroupsViewDelegate> d) { _delegate = std::move(d); }

    void setAssetsGroups(const std::vector<std::shared_ptr<AssetsGroup>>& groups);
    const std::vector<std::shared_ptr<AssetsGroup>>& assetsGroups() const { return _assetsGroups; }
    // Picked photos per album persistent id; albums above zero show a check mark.
    void setSelectedAssetCount(const std::map<std::string, long>& counts);
    const std::map<std::string, long>& selectedAssetCount() const { return _selectedAssetCount; }
    void addAssetSelected(const PkAssets& asset);
    void removeAssetSelected(const PkAssets& asset);
    const IndexPath& selectedIndexPath() const { return _selectedIndexPath; }

    const std::shared_ptr<TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<Button>& touchButton() const { return _touchButton; }
    // The tap below the list.
    void cancelAssetsGroupSelect();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

private:
    void placeTouchButton();
    std::weak_ptr<PkAssetsGroupsViewDelegate> _delegate;
    std::vector<std::shared_ptr<AssetsGroup>> _assetsGroups;
    std::map<std::string, long> _selectedAssetCount;
    IndexPath _selectedIndexPath{ 0, 0 };
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<Button> _touchButton;
};
