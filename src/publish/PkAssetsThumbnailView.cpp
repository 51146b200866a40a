/*
 * Builds an album's stack of up to three thumbnails from its first assets, putting a placeholder
 * picture in place of any missing thumbnail, and paints them as overlapping squares.
 */
#include "PkAssetsThumbnailView.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

PkAssetsThumbnailView::PkAssetsThumbnailView(const Rect& frame)
    : View(frame)
{
    setDrawsContent(true);
}

const Image& PkAssetsThumbnailView::blankImage()
{
    // The placeholder is loaded on first use and cached in the view.
    if (_blankImage.isNull())
        _blankImage = Image::named("assets_placeholder_picture");
    return _blankImage;
}

void PkAssetsThumbnailView::setAssetsGroup(const std::shared_ptr<AssetsGroup>& group)
{
    if (group == _assetsGroup)
        return;
    _assetsGroup = group;
    _thumbnailImages.clear();
    if (group) {
        auto assets = group->assets();
        for (size_t i = 0; i < std::min<size_t>(assets.size(), 3); ++i) {
            Image thumbnail = assets[i]->thumbnail();
            _thumbnailImages.push_back(thumbnail.isNull() ? blankImage() : thumbnail);
        }
    }
    // A null or empty album still gets three placeholders, so the stack is never blank.
    if (_thumbnailImages.empty())
        _thumbnailImages.assign(3, blankImage());
    setNeedsDisplay();
}

void PkAssetsThumbnailView::draw(Canvas& canvas, const Rect&)
{
    auto layer = [&](const Rect& square, const Image& image) {
        canvas.fillRect(square, Color::white());
        canvas.drawImage(image, square.insetBy(0.5, 0.5));
    };
    const size_t n = _thumbnailImages.size();
    // Painted back to front: the 62-point square at the top, then 66, then the 70-point one lowest
    // and on top; the half-point inset leaves a white edge around each picture.
    if (n >= 3)
        layer(Rect(4, 0, 62, 62), _thumbnailImages[2]);
    if (n >= 2)
        layer(Rect(2, 2, 66, 66), _thumbnailImages[1]);
    if (n >= 1)
        layer(Rect(0, 4, 70, 70), _thumbnailImages[0]);
}
