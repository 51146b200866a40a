#pragma once
// A square of the photo pickers' grid: a film still (by its small URL), an album photo (by its
// thumbnail) or, with neither, the camera cell. The check box reports taps to the delegate; the
// picker, not the cell, decides whether it turns on.
#include "platform/device/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <string>

class AlbumViewCell;

class AlbumViewCellDelegate {
public:
    virtual ~AlbumViewCellDelegate() = default;
    virtual void startPhotoAssetsViewCell(AlbumViewCell& cell) {}     // the camera button
    virtual void didSelectItemAssetsViewCell(AlbumViewCell& cell) {}  // check box tapped while off
    virtual void didDeselectItemAssetsViewCell(AlbumViewCell& cell) {}// check box tapped while on
};

class AlbumViewCell : public CollectionViewCell {
public:
    explicit AlbumViewCell(const Rect& frame);

    void setDelegate(std::weak_ptr<AlbumViewCellDelegate> d) { _delegate = std::move(d); }
    // An album photo, or none for the camera cell.
    void setAsset(const std::shared_ptr<Asset>& asset);
    const std::shared_ptr<Asset>& asset() const { return _asset; }
    // A still's small URL, or none for the camera cell.
    void setimage(const std::optional<std::string>& url);
    const std::string& imageUrl() const { return _imageUrl; }
    // The check box's state (the grid's own selection is not used).
    void setIsSelected(bool selected);
    bool isSelected() const { return _isSelected; }
    void setIsStills(bool stills) { _isStills = stills; }
    bool isStills() const { return _isStills; }

    const std::shared_ptr<ImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<Button>& photoButton() const { return _photoButton; }
    const std::shared_ptr<Button>& checkButton() const { return _checkButton; }

    void layoutSubviews() override;

private:
    void build();
    void showCamera();
    std::weak_ptr<AlbumViewCellDelegate> _delegate;
    std::shared_ptr<Asset> _asset;
    bool _isSelected = false;
    bool _isStills = false;
    std::string _imageUrl;
    std::shared_ptr<ImageView> _imageView;
    std::shared_ptr<Button> _photoButton;
    std::shared_ptr<Button> _checkButton;
};
