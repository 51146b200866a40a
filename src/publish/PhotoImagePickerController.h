#pragma once
// The feedback screen's photo picker: one album at a time (photos and videos), its name as the
// bar's title; tapping the title slides down the album list to show another. Up to four
// pictures per feedback, including those it already has. The host presents it inside a
// navigation controller of its own and dismisses it; the picker never dismisses itself.
#include "PkAssetsGridController.h"
#include "PkAssetsGroupsView.h"
#include "platform/ui/Label.h"

class PhotoImagePickerController;

class PhotoImagePickerControllerDelegate {
public:
    virtual ~PhotoImagePickerControllerDelegate() = default;
    // Finish: the picked photos in pick order; isSource is always false.
    virtual void imagePickerControllerDidSelectAssets(PhotoImagePickerController& picker,
                                                      const std::vector<std::shared_ptr<PkAssets>>& assets, bool isSource) = 0;
    virtual void imagePickerControllerDidCancel(PhotoImagePickerController& picker) {}
    // Declared for hosts; the picker never sends it.
    virtual void imagePickerControllerDidSelectAsset(PhotoImagePickerController& picker, const std::shared_ptr<PkAssets>& asset,
                                                     bool isSource, const std::string& firslCheck)
    {
    }
};

class PhotoImagePickerController : public PkAssetsGridController, public PkAssetsGroupsViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "kPhotoImagePickerCellIdentifier";
    static constexpr const char* kFooterIdentifier = "kPhotoAssetsFooterViewIdentifier";
    static constexpr unsigned long kFixedLimit = 4;

    static std::shared_ptr<PhotoImagePickerController> create() { return std::make_shared<PhotoImagePickerController>(); }
    PhotoImagePickerController();

    void setDelegate(std::weak_ptr<PhotoImagePickerControllerDelegate> d) { _delegate = std::move(d); }
    unsigned long fixedLimit() const override { return kFixedLimit; }

    // Loads the albums (at start).
    void SelectAlbumAndStills();
    // The title button: shows or hides the album list.
    void assetsGroupDidSelected();
    void showAssetsGroupView();
    void hideAssetsGroupView();
    // Closes the list: the arrow points down again.
    void assetsGroupsDidDeselected();
    void setSelectAssetsGroup(const std::shared_ptr<AssetsGroup>& group);

    void assetsGroupsViewDidCancel(PkAssetsGroupsView& view) override;
    void assetsGroupsViewDidSelectAssetsGroup(PkAssetsGroupsView& view, const std::shared_ptr<AssetsGroup>& group) override;
    void finishPhotoDidSelected() override;
    void cancelEventDidTouched() override;

    bool showsAssetsGroupSelection() const { return _showsAssetsGroupSelection; }
    const std::shared_ptr<PkAssetsGroupsView>& assetsGroupsView();
    const std::shared_ptr<Button>& titleButton();
    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<Button>& arrowImageView() const { return _arrowImageView; }

    void viewDidLoad() override;

private:
    void albumsLoaded(const std::vector<std::shared_ptr<AssetsGroup>>& groups);
    std::weak_ptr<PhotoImagePickerControllerDelegate> _delegate;
    bool _showsAssetsGroupSelection = false;
    std::shared_ptr<PkAssetsGroupsView> _assetsGroupsView;
    std::shared_ptr<Button> _titleButton;
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<Button> _arrowImageView;
};
