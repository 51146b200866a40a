/*
 * Shows one picture in a zooming scroll view. setAsset sends a URL item to an asynchronous load
 * behind a shared placeholder, and sends an album asset's full-screen picture straight to
 * setImage. setImage works out the fit factor, sets the zoom range, and sizes the image view and
 * the content to the fitted picture. centreImage then keeps the picture in the middle, both after
 * setImage and after every zoom, which the delegate reports.
 */
#include "PkPhotoBrowserCell.h"

#include "platform/foundation/Paths.h"

#include <algorithm>

std::shared_ptr<PkPhotoBrowserCell> PkPhotoBrowserCell::create(const Rect& frame)
{
    auto cell = std::make_shared<PkPhotoBrowserCell>(frame);
    // The delegate is set here and not in the constructor, because the cell has no owning
    // shared_ptr until make_shared returns. A cell built by the constructor alone gets no zoom
    // view and no centring.
    cell->_scrollView->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(cell));
    return cell;
}

PkPhotoBrowserCell::PkPhotoBrowserCell(const Rect& frame)
    : CollectionViewCell(frame)
{
    setBackgroundColor(Color::clear());
    // The page is inset by 10 on each side. A 375-wide frame gives a 355-wide scroll view starting
    // at x 10.
    _scrollView = ScrollView::create(Rect(10, 0, frame.width() - 20, frame.height()));
    _scrollView->setAutoresizingMask(AutoresizingFlexibleWidth);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    contentView()->addSubview(_scrollView);
    _imageView = ImageView::create();
    _imageView->setAutoresizingMask(AutoresizingFlexibleWidth);
    _scrollView->addSubview(_imageView);
}

void PkPhotoBrowserCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // A reused cell must not start out magnified.
    _scrollView->setZoomScale(1);
}

void PkPhotoBrowserCell::setAsset(const PkGridItem& item)
{
    // Setting the same item again does nothing, so the page's zoom is kept and the URL is not
    // loaded again.
    if (_asset && *_asset == item)
        return;
    _asset = item;
    if (auto url = std::get_if<std::string>(&item)) {
        // The function-local static decodes the placeholder once for all cells. If the resource is
        // missing, it is a null Image.
        static const Image placeholder = [] {
            auto gif = Resources::data("loading_black_280x180.gif");
            return gif ? Image::animatedFromGifData(*gif) : Image();
        }();
        // The placeholder shows at its own size, in the middle of the page.
        _scrollView->setZoomScale(1);
        _imageView->setFrame(Rect(Point(), placeholder.size()));
        _imageView->setCenter(Point(_scrollView->width() / 2, _scrollView->height() / 2));
        // The pending load holds only a weak reference, so a cell that has been discarded ignores
        // the reply.
        std::weak_ptr<PkPhotoBrowserCell> weak = self<PkPhotoBrowserCell>();
        _imageView->setImageWithURL(*url, placeholder, [weak](const Image&, const Error* error, const std::string&) {
            auto me = weak.lock();
            if (!me)
                return;
            if (error)
                me->_imageView->setImage(Image::named("ImageNull_750x418.png"));
            // Whatever the image view now holds, the loaded picture or the error picture, is
            // fitted through setImage.
            me->setImage(me->_imageView->image());
        });
        return;
    }
    auto asset = std::get<std::shared_ptr<Asset>>(item);
    // Stops any URL load started for an earlier item before showing the album photo.
    _imageView->cancelImageLoad();
    setImage(asset ? asset->fullScreenImage() : Image());
}

void PkPhotoBrowserCell::setImage(const Image& image)
{
    // Only a non-null repeat is skipped. A null image is always laid out again.
    if (image == _image && !_image.isNull())
        return;
    _image = image;
    const Size pageSize = _scrollView->bounds().size;
    const Size imageSize = image.size();
    // For a 355x600 page and a 1000x800 picture, s = min(0.355, 0.75, 1) = 0.355, giving 355x284.
    // A 200x100 picture keeps s = 1. A zero side leaves s at 1.
    double s = 1;
    if (imageSize.width > 0 && imageSize.height > 0)
        s = std::min({ pageSize.width / imageSize.width, pageSize.height / imageSize.height, 1.0 });
    _scrollView->setMinimumZoomScale(s);
    _scrollView->setMaximumZoomScale(kMaximumZoomScale);
    // The zoom goes back to 1 before the frame is set, so the frame and the content size are
    // unzoomed sizes.
    _scrollView->setZoomScale(1);
    const Size fitted(imageSize.width * s, imageSize.height * s);
    _imageView->setFrame(Rect(Point(), fitted));
    _imageView->setImage(image);
    _scrollView->setContentSize(fitted);
    centreImage();
}

void PkPhotoBrowserCell::scrollViewDidZoom(ScrollView&) { centreImage(); }

void PkPhotoBrowserCell::centreImage()
{
    const Size bounds = _scrollView->bounds().size;
    const Size content = _scrollView->contentSize();
    // For bounds 355x600 and content 355x284: dx is 0 and dy is 158, so the centre is (177.5,
    // 300). Once the zoom makes the content larger than the page, both offsets are 0.
    const double dx = std::max(0.0, (bounds.width - content.width) / 2);
    const double dy = std::max(0.0, (bounds.height - content.height) / 2);
    _imageView->setCenter(Point(content.width / 2 + dx, content.height / 2 + dy));
}
