#pragma once
// A row of the album list: the thumbnail stack, the album's name and its number of photos, and a
// check mark on the stack when the album holds a pick.
#include "PkAssetsThumbnailView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class PkAssetsGroupCell : public TableViewCell {
public:
    PkAssetsGroupCell(TableViewCellStyle style, const std::string& reuseIdentifier);

    void setAssetsGroup(const std::shared_ptr<AssetsGroup>& group);
    const std::shared_ptr<AssetsGroup>& assetsGroup() const { return _assetsGroup; }
    void setIsSelected(bool selected);
    bool isSelected() const { return _isSelected; }

    const std::shared_ptr<PkAssetsThumbnailView>& thumbnailView() const { return _thumbnailView; }
    const std::shared_ptr<Label>& assetsNameLabel() const { return _assetsNameLabel; }
    const std::shared_ptr<Label>& assetsCountLabel() const { return _assetsCountLabel; }
    const std::shared_ptr<ImageView>& checkImageView() const { return _checkImageView; }

private:
    std::shared_ptr<AssetsGroup> _assetsGroup;
    std::shared_ptr<PkAssetsThumbnailView> _thumbnailView;
    std::shared_ptr<Label> _assetsNameLabel;
    std::shared_ptr<Label> _assetsCountLabel;
    std::shared_ptr<ImageView> _checkImageView;
    bool _isSelected = false;
};
