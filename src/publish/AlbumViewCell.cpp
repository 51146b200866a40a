/*
 * Builds a grid cell with an image view filling the content, a 40-point check button in the image
 * view's bottom-right corner, and a camera button covering the content. setAsset and setimage show
 * a picture and hide the camera button; with no value they show the camera instead. Each setter
 * clears the other's source, so the cell holds an asset or a URL but not both. Taps go to a weakly
 * held delegate, and the check button reports select or deselect from its selected state at the
 * time of the tap.
 */
#include "AlbumViewCell.h"

AlbumViewCell::AlbumViewCell(const Rect& frame)
    : CollectionViewCell(frame)
{
    setBackgroundColor(Color::clear());
    build();
}

void AlbumViewCell::build()
{
    auto content = contentView();
    _imageView = ImageView::create(content->bounds());
    _imageView->setContentMode(ContentMode::ScaleAspectFill);
    _imageView->setClipsToBounds(true);
    _imageView->setUserInteractionEnabled(true);
    content->addSubview(_imageView);

    _checkButton = Button::create(Rect(0, 0, 40, 40));
    _checkButton->setBackgroundImage(Image::named("album_defult.png"));
    _checkButton->setBackgroundImage(Image::named("checkBox_selected.png"), ControlState::Selected);
    _checkButton->setExclusiveTouch(true);
    _checkButton->addTarget(ControlEvent::TouchUpInside, [this](Control&) {
        // Holds a strong reference to the cell while the delegate runs, since the handler captures
        // only the raw this.
        auto keep = self<AlbumViewCell>();
        if (auto d = _delegate.lock()) {
            if (_checkButton->isSelected())
                d->didDeselectItemAssetsViewCell(*this);
            else
                d->didSelectItemAssetsViewCell(*this);
        }
    });
    // The check button sits inside the image view, so hiding the image view for the camera cell
    // hides the check box too.
    _imageView->addSubview(_checkButton);

    _photoButton = Button::create(content->bounds());
    _photoButton->setBackgroundImage(Image::named("compose_photograph_background"));
    _photoButton->setImage(Image::named("compose_photograph"));
    _photoButton->setImage(Image::named("compose_photograph_highlighted"), ControlState::Highlighted);
    _photoButton->setExclusiveTouch(true);
    _photoButton->addTarget(ControlEvent::TouchUpInside, [this](Control&) {
        auto keep = self<AlbumViewCell>();
        if (auto d = _delegate.lock())
            d->startPhotoAssetsViewCell(*this);
    });
    content->addSubview(_photoButton);
}

void AlbumViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const Rect b = contentView()->bounds();
    _imageView->setFrame(b);
    _photoButton->setFrame(b);
    // Pinned to the bottom-right corner: a 100 × 100 cell puts the button at (60, 60, 40, 40).
    _checkButton->setFrame(Rect(b.width() - 40, b.height() - 40, 40, 40));
}

void AlbumViewCell::showCamera()
{
    _photoButton->setHidden(false);
    _imageView->setHidden(true);
}

void AlbumViewCell::setAsset(const std::shared_ptr<Asset>& asset)
{
    if (!asset) {
        // A still's load may have been cancelled: the URL is loaded afresh next time.
        _asset = nullptr;
        _imageUrl.clear();
        showCamera();
        return;
    }
    _imageView->setHidden(false);
    _photoButton->setHidden(true);
    // The same asset again keeps the shown image, so a reload of the grid does not reset it. A
    // null thumbnail shows the placeholder.
    if (asset != _asset) {
        _asset = asset;
        _imageUrl.clear();
        Image thumbnail = asset->thumbnail();
        _imageView->setImage(thumbnail.isNull() ? Image::named("assets_placeholder_picture") : thumbnail);
    }
}

void AlbumViewCell::setimage(const std::optional<std::string>& url)
{
    if (!url) {
        _imageUrl.clear();
        showCamera();
        return;
    }
    _imageView->setHidden(false);
    _photoButton->setHidden(true);
    // A different URL starts a new load and drops any asset. The same URL leaves the current load
    // or image alone.
    if (*url != _imageUrl) {
        _imageUrl = *url;
        _asset = nullptr;
        _imageView->setImageWithURL(*url);
    }
}

void AlbumViewCell::setIsSelected(bool selected)
{
    _isSelected = selected;
    // The button's selected state switches its background to the checked image.
    _checkButton->setSelected(selected);
}
