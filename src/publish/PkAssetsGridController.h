#pragma once
// What the two photo pickers share: the host's settings and the running count, the grid of
// stills or album photos with the camera cell, the picking rules and their limit messages, the
// album enumeration, the camera, the photo browser and the finish button. The publishing picker
// (PkImagePickerController) adds the stills tab; the feedback picker (PhotoImagePickerController)
// the album list.
//
// The running count holds the pictures the host already has plus every pick made in the grid or
// the browser; no way of picking (grid, browser, camera) takes it past the picker's fixed limit.
#include "AlbumViewCell.h"
#include "PkPhotoBrowser.h"
#include "PkPickItems.h"
#include "platform/device/ImagePickerController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BarButtonItem;

class PkAssetsGridController : public ViewController,
                               public CollectionViewDataSource,
                               public CollectionViewDelegate,
                               public AlbumViewCellDelegate,
                               public ImagePickerControllerDelegate,
                               public PkPhotoBrowserDelegate {
public:
    ~PkAssetsGridController() override;

    // ---- Set by the host before presenting. ----
    void setShowsCancelButton(bool shows);
    bool showsCancelButton() const { return _showsCancelButton; }
    void setAllowsMultipleSelection(bool allows) { _allowsMultipleSelection = allows; }
    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }
    void setMinimumNumberOfSelection(unsigned long n) { _minimumNumberOfSelection = n; }
    unsigned long minimumNumberOfSelection() const { return _minimumNumberOfSelection; }
    // The most picks one list (tab) may hold; shown in the limit message.
    void setMaximumNumberOfSelection(unsigned long n) { _maximumNumberOfSelection = n; }
    unsigned long maximumNumberOfSelection() const { return _maximumNumberOfSelection; }
    // The running count (the browser reads and writes it too).
    void setSelectedImageCount(unsigned long n) { _selectedImageCount = n; }
    unsigned long selectedImageCount() const { return _selectedImageCount; }

    // The most pictures the host may end up with: six for an article, four for a feedback.
    virtual unsigned long fixedLimit() const = 0;
    // The picks of the shown list, in pick order.
    const std::vector<PkPickItem>& selectedAssetArray() const { return _selectedAssetArray; }
    // The shown grid's items: small still URLs or album photos (newest first).
    const std::vector<PkGridItem>& assetsArray() const { return _assetsArray; }
    const std::shared_ptr<AssetsGroup>& selectAssetsGroup() const { return _selectAssetsGroup; }

    bool validateMaximumNumberOfSelections(unsigned long n) const;
    bool validateNumberOfSelections(unsigned long n) const;

    virtual void finishPhotoDidSelected() = 0;
    virtual void cancelEventDidTouched() = 0;

    const std::shared_ptr<CollectionView>& collectionView() const { return _collectionView; }
    const std::shared_ptr<Button>& finishButton() const { return _btnFinish; }
    const std::shared_ptr<Button>& cancelButton() const { return _cancelButton; }
    // The browser opened last (none before the first).
    std::shared_ptr<PkPhotoBrowser> photoBrowser() const { return _photoBrowser.lock(); }

    // ---- Grid cells. ----
    void startPhotoAssetsViewCell(AlbumViewCell& cell) override;
    void didSelectItemAssetsViewCell(AlbumViewCell& cell) override;
    void didDeselectItemAssetsViewCell(AlbumViewCell& cell) override;

    // ---- Photo browser. ----
    void photoBrowserDidSelectAtIndex(PkPhotoBrowser& browser, long index) override;
    void photoBrowserDidDeselectAtIndex(PkPhotoBrowser& browser, long index) override;

    // ---- Camera. ----
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker, const ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController& picker) override;

    // ---- Grid data. ----
    long collectionViewNumberOfItemsInSection(CollectionView& cv, long section) override;
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath) override;
    std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKind(CollectionView& cv, const std::string& kind,
                                                                                           const IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(CollectionView& cv, const IndexPath& indexPath) override;

protected:
    PkAssetsGridController(std::string cellIdentifier, std::string footerIdentifier, AssetsFilter filter);

    // Whether the grid shows the stills (no camera cell) rather than an album.
    virtual bool showsStills() const { return false; }
    virtual std::string footerText() const { return {}; }
    // Called before the first accepted grid pick is added.
    virtual void willAddGridPick() {}

    // The set-up both pickers share: the finish observer, the bar's background, the white view,
    // the album group types and the disabled finish button.
    void setUpPicker();
    void buildGrid();
    void reloadGrid();
    // Empties the grid and makes every load started before this one stale.
    void startNewLoad();
    bool isCurrentLoad(unsigned long generation) const { return generation == _loadGeneration; }
    unsigned long loadGeneration() const { return _loadGeneration; }
    // Enumerates the albums of the group types that hold something under the filter, in type
    // priority; `done` runs once all types have ended, unless a newer load has started. Refused
    // access ends nothing.
    void loadAssetsGroups(std::function<void(std::vector<std::shared_ptr<AssetsGroup>>)> done);
    // The album whose photos the grid shows; a different album object loads its photos.
    void showAssetsGroup(const std::shared_ptr<AssetsGroup>& group);
    // Every photo of the shown album, newest first.
    void loadAllAssetsForGroups();
    void resetFinishFrame();
    void addAssetsObject(const PkPickItem& item);
    void removeAssetsObject(const std::string& url);
    std::shared_ptr<PkAssets> pickFor(const std::shared_ptr<Asset>& asset) const;
    bool isPicked(const std::string& url) const;
    // The album photos among the picks, in pick order.
    std::vector<std::shared_ptr<PkAssets>> albumPicks() const;
    void browerPhotoes(long page);
    void showLimitMessage() const;
    const std::shared_ptr<AssetsLibrary>& assetsLibrary();

    std::vector<PkPickItem> _selectedAssetArray;
    std::vector<std::shared_ptr<PkAssets>> _arrayAlbumSelected;
    std::vector<PkGridItem> _assetsArray;
    std::vector<std::string> _arrayBigImage;
    std::shared_ptr<AssetsGroup> _selectAssetsGroup;
    std::vector<unsigned> _groupTypes;
    AssetsFilter _filterType;

private:
    std::string _cellIdentifier, _footerIdentifier;
    bool _showsCancelButton = false;
    bool _allowsMultipleSelection = false;
    unsigned long _minimumNumberOfSelection = 0;
    unsigned long _maximumNumberOfSelection = 0;
    unsigned long _selectedImageCount = 0;
    unsigned long _loadGeneration = 0;
    std::shared_ptr<AssetsLibrary> _assetsLibrary;
    std::shared_ptr<CollectionView> _collectionView;
    std::shared_ptr<Button> _btnFinish, _cancelButton;
    std::shared_ptr<BarButtonItem> _finishItem;
    std::weak_ptr<PkPhotoBrowser> _photoBrowser;
};
