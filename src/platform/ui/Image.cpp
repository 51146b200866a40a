/*
 * Loads, caches, reshapes and exports images for the UI, backed by Qt's image classes. A named
 * picture is found by trying file variants through Resources::pathFor, and the result is cached by
 * name in a process-wide map guarded by cacheMutex, whether or not it was found. PNG and SVG files
 * found that way are only measured at lookup; their Data keeps the path and decodes on the first
 * call to px(). Orientation and scale are plain fields on Image. Crops, scaling, blurs and
 * encoding all work from uprightImage(), so their output has the orientation baked into its
 * pixels.
 */
#include "Image.h"
#include "PixelBuffer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace {
QImage decode(const QByteArray& bytes);
QImage renderSvg(const QString& path, double scale);
} // namespace

struct Image::Data {
    // A named picture file is decoded (a drawing rendered) when its pixels are first wanted
    // (drawn, scaled, blurred), not when it is named: screens name many pictures their first
    // frame never shows (the later frames of an animation, a hidden tip, a closed share sheet).
    QString path;
    QSize fileSize;
    bool drawing = false; // an SVG file, rendered at 2x
    // call_once makes the decode run a single time even when several threads ask for pixels at
    // once; pixels is mutable so the const px() can fill it in.
    mutable std::once_flag decoded;
    mutable QImage pixels;
    std::vector<Image> frames;

    const QImage& px() const
    {
        if (!path.isEmpty())
            std::call_once(decoded, [this] {
                if (drawing) {
                    pixels = renderSvg(path, 2.0);
                    return;
                }
                QFile f(path);
                if (f.open(QIODevice::ReadOnly))
                    pixels = decode(f.readAll());
            });
        return pixels;
    }
    // For a file-backed Data both answers come from the size measured at lookup, so asking whether
    // an image exists or how big it is never triggers a decode.
    bool isNull() const { return path.isEmpty() ? pixels.isNull() : fileSize.isEmpty(); }
    QSize size() const { return path.isEmpty() ? pixels.size() : fileSize; }
};

namespace {

std::mutex cacheMutex;
std::unordered_map<std::string, Image> namedCache;

bool endsWith(const std::string& s, const std::string& suffix)
{
    // Case-insensitive, so "ICON.PNG" matches ".png"; a suffix longer than the string never
    // matches.
    return s.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                                                    [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

QImage decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Auto-transform applies any orientation tag stored in the file, so callers get pixels already
    // turned upright.
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull())
        return {};
    // Pixels are normalised to premultiplied ARGB32 when the file has alpha, otherwise RGB32,
    // which are the 32-bit layouts the blur code reads as QRgb.
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// The pixel size of an SVG drawing rendered at `scale`; empty when the file is not a drawing.
QSize svgPixelSize(const QSvgRenderer& svg, double scale)
{
    if (!svg.isValid())
        return {};
    QSizeF size = svg.defaultSize();
    // Falls back to the viewBox when the drawing declares no size. Sizes are rounded up with a
    // minimum of 1, e.g. 24 x 24.5 at scale 2 gives 48 x 49 pixels.
    if (size.isEmpty())
        size = svg.viewBoxF().size();
    return {std::max(1, int(std::ceil(size.width() * scale))), std::max(1, int(std::ceil(size.height() * scale)))};
}

QImage renderSvg(const QString& path, double scale)
{
    QSvgRenderer svg(path);
    QSize px = svgPixelSize(svg, scale);
    if (px.isEmpty())
        return {};
    QImage img = PixelBuffer::image(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    return img;
}

struct DeferredFile {
    QString path;
    QSize size;
    double scale = 1;
    bool drawing = false;
};

Image loadNamed(const std::string& name, DeferredFile* deferred)
{
    std::string base = name;
    for (const char* ext : {".png", ".jpg", ".jpeg", ".gif", ".svg"})
        if (endsWith(base, ext)) {
            base.resize(base.size() - std::strlen(ext));
            break;
        }
    double suffixScale = 0;
    for (auto [suffix, s] : {std::pair{"@2x", 2.0}, std::pair{"@3x", 3.0}})
        if (endsWith(base, suffix)) {
            base.resize(base.size() - 3);
            suffixScale = s;
        }
    // The exact file first, then the usual variants.
    std::vector<std::pair<std::string, double>> candidates;
    if (name != base)
        candidates.push_back({name, suffixScale ? suffixScale : 1.0});
    candidates.push_back({base + "@2x.png", 2.0});
    candidates.push_back({base + ".png", 1.0});
    candidates.push_back({base + "@3x.png", 3.0});
    candidates.push_back({base + ".svg", 2.0});
    candidates.push_back({base + ".jpg", 1.0});
    candidates.push_back({base + "@2x.jpg", 2.0});
    candidates.push_back({base + ".jpeg", 1.0});
    candidates.push_back({base + ".gif", 1.0});
    candidates.push_back({base + "@2x.gif", 2.0});
    for (const auto& [file, scale] : candidates) {
        auto path = Resources::pathFor(file);
        if (!path)
            continue;
        QString qpath = QString::fromStdString(*path);
        // With a deferred slot the SVG is only measured. The empty Image returned here tells
        // named() to build file-backed Data from the slot instead.
        if (endsWith(file, ".svg") && deferred) {
            // Only parsed now, for its size; rendered on first use.
            QSize px = svgPixelSize(QSvgRenderer(qpath), 2.0);
            if (px.isEmpty())
                continue;
            deferred->path = qpath;
            deferred->size = px;
            deferred->scale = 2.0;
            deferred->drawing = true;
            return {};
        }
        if (endsWith(file, ".svg")) {
            QImage img = renderSvg(qpath, 2.0);
            if (!img.isNull())
                return Image(img, 2.0);
            continue;
        }
        // A PNG whose header gives no usable size skips deferral and falls through to a full read
        // and decode below.
        if (endsWith(file, ".png") && deferred) {
            // Only the header is read now; named() keeps the file to decode on first use.
            QImageReader header(qpath);
            if (header.canRead() && header.size().isValid() && !header.size().isEmpty()) {
                deferred->path = qpath;
                deferred->size = header.size();
                deferred->scale = scale;
                return {};
            }
        }
        QFile f(qpath);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = f.readAll();
        if (endsWith(file, ".gif")) {
            // A GIF counts as animated only with more than one frame; a single-frame GIF is
            // decoded as a still image by the next step.
            Image anim = Image::animatedFromGifData(bytes.toStdString());
            if (anim.isAnimated() && anim.frames().size() > 1)
                return anim;
        }
        QImage img = decode(bytes);
        if (!img.isNull())
            return Image(img, scale);
    }
    return {};
}

} // namespace

// A scale of zero or below becomes 1, and null pixels leave the image without Data, so isNull() is
// true.
Image::Image(QImage pixels, double scale, ImageOrientation orientation) : _scale(scale > 0 ? scale : 1), _orientation(orientation)
{
    if (pixels.isNull())
        return;
    auto d = std::make_shared<Data>();
    d->pixels = std::move(pixels);
    _data = d;
}

std::string Image::loadedName() const
{
    if (!_data)
        return {};
    std::lock_guard lock(cacheMutex);
    // Linear scan over every cached entry, comparing identity() with this image's; it returns the
    // first name whose entry matches.
    for (const auto& [name, img] : namedCache)
        if (img.identity() == identity())
            return name;
    return {};
}

Image Image::named(const std::string& name)
{
    if (name.empty())
        return {};
    {
        std::lock_guard lock(cacheMutex);
        // Misses are cached too, so a missing name is searched for and logged only once; the
        // loading below runs without the lock held.
        auto it = namedCache.find(name);
        if (it != namedCache.end())
            return it->second;
    }
    DeferredFile deferred;
    Image img = loadNamed(name, &deferred);
    // A deferred file becomes Data holding only the path and measured size; px() decodes it later.
    if (!deferred.path.isEmpty()) {
        auto d = std::make_shared<Data>();
        d->path = deferred.path;
        d->fileSize = deferred.size;
        d->drawing = deferred.drawing;
        img._data = d;
        img._scale = deferred.scale;
    }
    if (img.isNull())
        Log::line("Image: no picture named \"" + name + "\"");
    std::lock_guard lock(cacheMutex);
    namedCache[name] = img;
    return img;
}

Image Image::fromData(const std::string& bytes, double scale)
{
    if (bytes.empty())
        return {};
    QImage img = decode(QByteArray::fromStdString(bytes));
    if (img.isNull())
        return {};
    return Image(img, scale);
}

Image Image::fromFile(const std::string& path, double scale)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return fromData(f.readAll().toStdString(), scale);
}

Image Image::animatedFromGifData(const std::string& bytes)
{
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    std::vector<Image> frames;
    double total = 0;
    for (;;) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        int delay = reader.nextImageDelay();
        // Delays come in milliseconds, and zero or negative ones count as 100 ms. For example,
        // delays 50, 0 and 70 add up to 0.22 s.
        total += (delay > 0 ? delay : 100) / 1000.0;
        frames.push_back(Image(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied), 1.0));
        // Stops when the reader has no further frame, so the frame just read is the last one.
        if (!reader.canRead())
            break;
    }
    if (frames.empty())
        return {};
    if (frames.size() == 1)
        return frames.front();
    return animated(std::move(frames), total);
}

Image Image::animated(std::vector<Image> frames, double duration)
{
    // Null frames are dropped before anything else, so an all-null list yields a null image.
    frames.erase(std::remove_if(frames.begin(), frames.end(), [](const Image& i) { return i.isNull(); }), frames.end());
    if (frames.empty())
        return {};
    auto d = std::make_shared<Data>();
    // The first frame's pixels double as the still picture. Calling qimage() here decodes that
    // frame if it was file-backed.
    d->pixels = frames.front().qimage();
    d->frames = frames;
    Image img;
    img._data = d;
    img._scale = frames.front().scale();
    // With no positive duration the animation runs at 30 frames per second, e.g. 12 frames last
    // 0.4 s.
    img._duration = duration > 0 ? duration : frames.size() / 30.0;
    return img;
}

Image Image::animatedNamed(const std::string& prefix, double duration)
{
    std::vector<Image> frames;
    for (int i = 0; i < 1000; ++i) {
        std::string n = prefix + std::to_string(i);
        // Only .png, @2x.png and .svg files are looked for. A missing frame 0 is skipped so
        // numbering may start at 1; after that the first gap ends the sequence, at most 1000
        // frames.
        if (!Resources::pathFor(n + ".png") && !Resources::pathFor(n + "@2x.png") && !Resources::pathFor(n + ".svg")) {
            if (i == 0)
                continue;
            break;
        }
        frames.push_back(named(n));
    }
    return animated(std::move(frames), duration);
}

Image Image::filled(Size size, const QColor& color, double scale)
{
    // Pixel dimensions are rounded, with a minimum of 1, e.g. 10.3 x 5 points at scale 2 gives 21
    // x 10 pixels.
    QImage img(std::max(1, int(std::lround(size.width * scale))), std::max(1, int(std::lround(size.height * scale))),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(color);
    return Image(img, scale);
}

bool Image::isNull() const { return !_data || _data->isNull(); }

Size Image::pixelSize() const
{
    if (isNull())
        return {};
    const QSize s = _data->size();
    return {double(s.width()), double(s.height())};
}

Size Image::size() const
{
    Size px = pixelSize();
    Size s{px.width / _scale, px.height / _scale};
    // Quarter-turn orientations swap width and height: 200 x 100 pixels at scale 2 turned Left
    // report 50 x 100 points.
    switch (_orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored: return {s.height, s.width};
    default: return s;
    }
}

Image Image::withOrientation(ImageOrientation o) const
{
    Image c = *this;
    c._orientation = o;
    return c;
}

Image Image::withScale(double scale) const
{
    Image c = *this;
    c._scale = scale > 0 ? scale : 1;
    return c;
}

Image Image::resizable(EdgeInsets capInsets) const
{
    Image c = *this;
    c._capInsets = capInsets;
    c._resizable = true;
    return c;
}

Image Image::stretchable(double leftCap, double topCap) const
{
    Size s = size();
    // The old form keeps one point in the middle stretching.
    double right = leftCap > 0 ? std::max(0.0, s.width - leftCap - 1) : 0;
    double bottom = topCap > 0 ? std::max(0.0, s.height - topCap - 1) : 0;
    return resizable({topCap, leftCap, bottom, right});
}

const std::vector<Image>& Image::frames() const
{
    static const std::vector<Image> none;
    // Images without Data share a static empty list, so the returned reference stays valid.
    return _data ? _data->frames : none;
}

const QImage& Image::qimage() const
{
    static const QImage none;
    return _data ? _data->px() : none;
}

QImage Image::uprightImage() const
{
    if (isNull())
        return {};
    const QImage& px = _data->px();
    QTransform t;
    bool mirror = false;
    switch (_orientation) {
    // Up returns the stored pixels unchanged. Every other case rotates first, then for the
    // mirrored cases flips horizontally.
    case ImageOrientation::Up: return px;
    case ImageOrientation::Down: t.rotate(180); break;
    case ImageOrientation::Left: t.rotate(-90); break;
    case ImageOrientation::Right: t.rotate(90); break;
    case ImageOrientation::UpMirrored: mirror = true; break;
    case ImageOrientation::DownMirrored: t.rotate(180); mirror = true; break;
    case ImageOrientation::LeftMirrored: t.rotate(-90); mirror = true; break;
    case ImageOrientation::RightMirrored: t.rotate(90); mirror = true; break;
    }
    QImage out = px.transformed(t);
    if (mirror)
        out = out.mirrored(true, false);
    return out;
}

std::string Image::jpegData(double quality) const
{
    if (isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage upright = uprightImage();
    // JPEG has no alpha: transparent parts become white, as on the phone.
    QImage flat(upright.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, upright);
    }
    // Quality is expected in 0..1 and mapped to Qt's 0..100 with clamping, so 0.85 becomes 85.
    flat.save(&buffer, "JPG", std::clamp(int(std::lround(quality * 100)), 0, 100));
    return bytes.toStdString();
}

std::string Image::pngData() const
{
    if (isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    uprightImage().save(&buffer, "PNG");
    return bytes.toStdString();
}

Image Image::scaledTo(Size size, double scale) const
{
    if (isNull() || size.isEmpty())
        return {};
    // A scale of zero or below keeps this image's scale. For example, 30 x 20 points on a scale-2
    // image gives 60 x 40 pixels, aspect ratio not preserved.
    double s = scale > 0 ? scale : _scale;
    QImage out = uprightImage().scaled(std::max(1, int(std::lround(size.width * s))),
                                       std::max(1, int(std::lround(size.height * s))), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    return Image(out, s);
}

Image Image::cropped(Rect r) const
{
    if (isNull())
        return {};
    QImage up = uprightImage();
    // The rectangle is in points of the upright image. It is converted to pixels with this image's
    // scale and clipped to the image, so a rectangle wholly outside gives a null image.
    QRect px(int(std::lround(r.x() * _scale)), int(std::lround(r.y() * _scale)), int(std::lround(r.width() * _scale)),
             int(std::lround(r.height() * _scale)));
    px = px.intersected(up.rect());
    if (px.isEmpty())
        return {};
    return Image(up.copy(px), _scale);
}

namespace {

// One box-blur pass along rows (horizontal) with clamped edges, radius r pixels.
void boxBlurRows(const QImage& src, QImage& dst, int r)
{
    int w = src.width(), h = src.height();
    // A running sum over the window of 2r+1 pixels. Each output is the sum divided by the window,
    // then the sum slides one pixel by adding x+r+1 and dropping x-r. Clamped indices repeat the
    // edge pixel past either end.
    int window = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        long sa = 0, sr = 0, sg = 0, sb = 0;
        auto at = [&](int x) { return in[std::clamp(x, 0, w - 1)]; };
        for (int x = -r; x <= r; ++x) {
            QRgb p = at(x);
            sa += qAlpha(p), sr += qRed(p), sg += qGreen(p), sb += qBlue(p);
        }
        for (int x = 0; x < w; ++x) {
            out[x] = qRgba(int(sr / window), int(sg / window), int(sb / window), int(sa / window));
            QRgb add = at(x + r + 1), sub = at(x - r);
            sa += qAlpha(add) - qAlpha(sub);
            sr += qRed(add) - qRed(sub);
            sg += qGreen(add) - qGreen(sub);
            sb += qBlue(add) - qBlue(sub);
        }
    }
}

QImage transposed(const QImage& img)
{
    // Row y becomes column y, so a row pass run on the transposed image blurs the original
    // columns.
    QImage out(img.height(), img.width(), img.format());
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            reinterpret_cast<QRgb*>(out.scanLine(x))[y] = in[x];
    }
    return out;
}

// Three box passes per axis approximate a Gaussian of standard deviation sigma.
QImage gaussian(QImage img, double sigma)
{
    if (sigma < 0.5)
        return img;
    // Box sizes for three passes (the usual approximation).
    double wIdeal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int wl = int(std::floor(wIdeal));
    if (wl % 2 == 0)
        --wl;
    int wu = wl + 2;
    // The first m passes use width wl and the rest wu. For sigma 2: wIdeal ≈ 4.12, so wl = 3 (made
    // odd) and wu = 5; mIdeal = 1.5 rounds to 2, giving radii 1, 1, 2.
    double mIdeal = (12 * sigma * sigma - 3 * wl * wl - 4 * 3 * wl - 3 * 3) / (-4.0 * wl - 4);
    int m = int(std::lround(mIdeal));
    int radii[3];
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < m ? wl : wu) - 1) / 2;
    QImage tmp(img.size(), img.format());
    // The outer loop runs rows, transposes, runs rows again (the original columns), then
    // transposes back, so the output has the input's orientation. tmp is rebuilt because each
    // transpose swaps its dimensions.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r : radii) {
            boxBlurRows(img, tmp, r);
            std::swap(img, tmp);
        }
        img = transposed(img);
        tmp = QImage(img.size(), img.format());
    }
    return img;
}

} // namespace

Image Image::darkBlurred(double radius, double darken) const
{
    if (isNull())
        return {};
    QImage up = uprightImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sigma = radius; // pixels, as the platform's filter counts them
    // The pad is three sigmas, e.g. radius 4 adds 12 pixels per side. Copies of the edge pixels
    // fill it and the crop below removes it.
    int pad = int(std::ceil(sigma * 3));
    // Extend the edges so the blur does not pull in transparency, then crop back.
    QImage ext(up.width() + 2 * pad, up.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < ext.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(up.constScanLine(std::clamp(y - pad, 0, up.height() - 1)));
        QRgb* out = reinterpret_cast<QRgb*>(ext.scanLine(y));
        for (int x = 0; x < ext.width(); ++x)
            out[x] = in[std::clamp(x - pad, 0, up.width() - 1)];
    }
    QImage blurred = gaussian(ext, sigma).copy(pad, pad, up.width(), up.height());
    if (darken > 0) {
        QPainter p(&blurred);
        // darken is clamped to 0..1 and painted as black at that alpha over the blur; zero or less
        // paints nothing.
        p.fillRect(blurred.rect(), QColor::fromRgbF(0, 0, 0, float(std::clamp(darken, 0.0, 1.0))));
    }
    return Image(blurred, _scale);
}

void Image::darkBlurInBackground(Image source, std::function<void(Image)> done, double radius)
{
    // Both callbacks hold the same shared Image, so the result the background callback writes is
    // what the second callback passes to done. An empty done is skipped.
    auto result = std::make_shared<Image>();
    RunLoop::main().runInBackground([source, result, radius] { *result = source.darkBlurred(radius); },
                                    [result, done = std::move(done)] {
                                        if (done)
                                            done(*result);
                                    });
}
