/*
 * Fits, crops, stretches and fills pictures into new bitmaps of a requested size.
 * getZoomImagePosyHeight computes the centred aspect-fit rectangle and scaleToSizeImage draws into
 * it. returnResutImage then cuts a band out of that drawn result with cutImage. Each drawing
 * method starts from a fresh scale-1 ImageContext and answers an empty image for a size that
 * drawable rejects.
 */
#include "ImageOperation.h"

#include "platform/ui/Canvas.h"

#include <cmath>

namespace {
// Both sides must be at least 1 and finite; NaN fails the comparisons.
bool drawable(Size size) { return size.width >= 1 && size.height >= 1 && std::isfinite(size.width) && std::isfinite(size.height); }
} // namespace

bool ImageOperation::JudgePictureAnyway(const Image& image)
{
    Size px = image.pixelSize();
    return px.width > px.height;
}

Size ImageOperation::getImageWidthHeight(const Image& image) { return image.pixelSize(); }

Rect ImageOperation::getZoomImagePosyHeight(Size size, const Image& image)
{
    Size px = image.pixelSize();
    if (px.width <= 0 || px.height <= 0)
        return {};
    // Single precision throughout, so that 1000 x 500 in 860 x 860 stands at y 215, not 214.99.
    float rh = float(size.height / px.height);
    float rw = float(size.width / px.width);
    float f = std::min(rh, rw);
    float w = float(px.width) * f, h = float(px.height) * f;
    float x = (float(size.width) - w) / 2, y = (float(size.height) - h) / 2;
    return { std::trunc(double(x)), std::trunc(double(y)), double(w), double(h) };
}

Image ImageOperation::scaleToSizeImage(Size size, const Image& image)
{
    if (!drawable(size))
        return {};
    ImageContext context(size, false, 1);
    if (!image.isNull())
        context.canvas().drawImage(image, getZoomImagePosyHeight(size, image));
    return context.image();
}

Image ImageOperation::cutImage(Rect rect, const Image& image)
{
    if (image.isNull())
        return {};
    QImage pixels = image.qimage();
    // The origin is floored and the size rounded, then the rectangle is clipped to the picture. So
    // 10.6, 0, 99.5, 50 becomes 10, 0, 100, 50 before clipping.
    QRect wanted(int(std::floor(rect.x())), int(std::floor(rect.y())), int(std::lround(rect.width())),
                 int(std::lround(rect.height())));
    QRect part = wanted.intersected(pixels.rect());
    if (part.isEmpty())
        return {};
    return Image(pixels.copy(part), 1.0);
}

Image ImageOperation::returnResutImage(const Image& image, Size size)
{
    Image fitted = scaleToSizeImage(size, image);
    if (fitted.isNull() || image.isNull())
        return fitted;
    Rect fit = getZoomImagePosyHeight(size, image);
    // A wide picture keeps only the band it covers, e.g. 0, 215, 860, 430 for 1000 x 500 in 860 x
    // 860. Otherwise a 531-high band is centred vertically; for a size under 531 high it starts
    // above 0 and cutImage clips it.
    if (JudgePictureAnyway(image))
        return cutImage({ 0, fit.y(), size.width, fit.height() }, fitted);
    return cutImage({ 0, (size.height - 531) / 2, size.width, 531 }, fitted);
}

Image ImageOperation::changeImageSize(const Image& image, Size size)
{
    if (!drawable(size))
        return {};
    ImageContext context(size, false, 1);
    if (!image.isNull())
        context.canvas().drawImage(image, Rect({ 0, 0 }, size));
    return context.image();
}

Image ImageOperation::changeHeadImageSize(const Image& image, Size size)
{
    if (!drawable(size))
        return {};
    ImageContext context(size, false, 1);
    Canvas& canvas = context.canvas();
    canvas.fillRect(Rect({ 0, 0 }, size), Color::black());
    if (!image.isNull()) {
        // Uses size() rather than pixelSize() and compares whole units, so 400.4 x 400 counts as
        // square. Example: 400 x 200 into 100 x 100 draws at y 25, height 50, over the black fill.
        Size s = image.size();
        long w = long(s.width), h = long(s.height);
        if (w == h) {
            canvas.drawImage(image, Rect({ 0, 0 }, size));
        } else if (h < w) {
            double e = s.height / (s.width / size.width);
            canvas.drawImage(image, Rect(0, (size.height - e) / 2, size.width, e));
        } else {
            double g = s.width / (s.height / size.height);
            canvas.drawImage(image, Rect((size.width - g) / 2, 0, g, size.height));
        }
    }
    return context.image();
}

Image ImageOperation::imageWithColor(const Color& color, Size size)
{
    if (!drawable(size))
        return {};
    ImageContext context(size, false, 1);
    context.canvas().fillRect(Rect({ 0, 0 }, size), color);
    return context.image();
}
