#pragma once
// The stack of up to three thumbnails that stands for an album in the album list: the album's
// oldest photo in front, lowest and largest, the next two peeking out above it.
#include "platform/device/PhotoLibrary.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

class PkAssetsThumbnailView : public View {
public:
    explicit PkAssetsThumbnailView(const Rect& frame);

    // Reads the album's first three thumbnails (three blank pictures for an empty album).
    void setAssetsGroup(const std::shared_ptr<AssetsGroup>& group);
    const std::shared_ptr<AssetsGroup>& assetsGroup() const { return _assetsGroup; }
    const std::vector<Image>& thumbnailImages() const { return _thumbnailImages; }

    Size sizeThatFits(Size) const override { return { 70, 74 }; }
    void draw(Canvas& canvas, const Rect& dirtyRect) override;

private:
    const Image& blankImage();
    std::shared_ptr<AssetsGroup> _assetsGroup;
    std::vector<Image> _thumbnailImages;
    Image _blankImage;
};
