#pragma once
// A page of the picked-photo browser: one picture fitted into the page (never enlarged) at zoom
// scale 1; it zooms from its fit factor up to five, and stays centred while smaller than the page.
#include "PkPickItems.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

class PkPhotoBrowserCell : public CollectionViewCell, public ScrollViewDelegate {
public:
    static constexpr double kMaximumZoomScale = 5;
    static std::shared_ptr<PkPhotoBrowserCell> create(const Rect& frame);
    explicit PkPhotoBrowserCell(const Rect& frame);

    void setIsStills(bool stills) { _isStills = stills; }
    // A still's URL (loaded with a placeholder) or an album photo (its full-screen picture).
    void setAsset(const PkGridItem& item);
    void setImage(const Image& image);
    const Image& image() const { return _image; }

    const std::shared_ptr<ScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<ImageView>& imageView() const { return _imageView; }

    void prepareForReuse() override;
    std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return _imageView; }
    void scrollViewDidZoom(ScrollView& scrollView) override;

private:
    void centreImage();
    std::shared_ptr<ScrollView> _scrollView;
    std::shared_ptr<ImageView> _imageView;
    Image _image;
    std::optional<PkGridItem> _asset;
    bool _isStills = false;
};
