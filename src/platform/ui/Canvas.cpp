/*
 * Builds paths and drawing calls on QPainterPath and QPainter, in points. Canvas keeps one pen
 * whose width, dash, cap and join come from its setters; each stroke copies it with the given
 * colour. Each fill goes through brushFor, which turns a pattern colour into an image brush.
 * drawImage stretches a picture, cuts a resizable one into nine parts, or, while a RepeatedImages
 * guard lives, copies a small picture from a cache of pre-scaled stamps. ImageContext owns a
 * bitmap, a painter scaled to its scale and a Canvas on that painter, and image() ends the painter
 * before wrapping the bitmap.
 */
#include "Canvas.h"
#include "RecentPictures.h"
#include "TextLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A pattern colour with a usable image becomes a textured brush. The brush is scaled by 1/scale so
// the texture tiles at its size in points: at scale 2, an image 40 pixels wide repeats every 20
// points. Any other colour gives a solid brush.
QBrush brushFor(const Color& c)
{
    if (auto img = c.patternImage(); img && !img->isNull()) {
        QBrush b(img->uprightImage());
        b.setTransform(QTransform::fromScale(1 / img->scale(), 1 / img->scale()));
        return b;
    }
    return QBrush(c.toQt());
}

} // namespace

// --- Path --------------------------------------------------------------------------------

Path Path::rect(const Rect& r)
{
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double radius)
{
    Path p;
    p.addRoundedRect(r, radius);
    return p;
}

Path Path::ellipse(const Rect& r)
{
    Path p;
    p.addEllipse(r);
    return p;
}

void Path::moveTo(Point p) { _path.moveTo(p.toQt()); }
void Path::lineTo(Point p) { _path.lineTo(p.toQt()); }
void Path::quadTo(Point c, Point to) { _path.quadTo(c.toQt(), to.toQt()); }
void Path::curveTo(Point c1, Point c2, Point to) { _path.cubicTo(c1.toQt(), c2.toQt(), to.toQt()); }

// Sweeps are normalised into one turn in the asked direction. Clockwise from 0 to -π/2 gives -π/2
// + 2π = 3π/2; counter-clockwise from 0 to π/2 gives π/2 - 2π = -3π/2. Equal angles give a sweep
// of 0, not a full circle.
void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    // With y down, the platform's "clockwise" runs with growing angles; Qt counts degrees
    // counter-clockwise on screen, so the sign flips.
    double sweep = endAngle - startAngle;
    const double twoPi = 2 * std::numbers::pi;
    if (clockwise) {
        while (sweep < 0)
            sweep += twoPi;
        if (sweep > twoPi)
            sweep = std::fmod(sweep, twoPi);
    } else {
        while (sweep > 0)
            sweep -= twoPi;
        if (sweep < -twoPi)
            sweep = std::fmod(sweep, twoPi);
    }
    QRectF box(center.x - radius, center.y - radius, 2 * radius, 2 * radius);
    // Example: startAngle π/2, straight down on screen, becomes -90 degrees, which Qt also places
    // at the bottom of the box.
    double startDeg = -startAngle * 180 / std::numbers::pi;
    double sweepDeg = -sweep * 180 / std::numbers::pi;
    Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    // The start point is added first so the arc begins there. On an empty path it opens a subpath;
    // otherwise the arc is joined to the existing path by a straight line.
    if (_path.elementCount() == 0)
        _path.moveTo(start.toQt());
    else
        _path.lineTo(start.toQt());
    _path.arcTo(box, startDeg, sweepDeg);
}

void Path::addRect(const Rect& r) { _path.addRect(r.toQt()); }
void Path::addRoundedRect(const Rect& r, double radius)
{
    // The radius is clamped to half the shorter side: for a 20×10 rect with radius 8 it becomes 5,
    // a capsule. A zero or negative result (no radius, or an empty rect) draws square corners.
    double rr = std::min({radius, r.width() / 2, r.height() / 2});
    if (rr <= 0)
        _path.addRect(r.toQt());
    else
        _path.addRoundedRect(r.toQt(), rr, rr);
}
void Path::addEllipse(const Rect& r) { _path.addEllipse(r.toQt()); }
void Path::close() { _path.closeSubpath(); }

// --- Canvas ------------------------------------------------------------------------------

Canvas::Canvas(QPainter& painter) : _p(painter)
{
    // Only the pen's width, dash, cap and join carry over; strokes replace the black colour with
    // their own.
    _pen = QPen(Qt::black, 1);
    _pen.setCapStyle(Qt::FlatCap);
    _pen.setJoinStyle(Qt::MiterJoin);
    _p.setRenderHint(QPainter::Antialiasing, true);
    _p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    _p.setRenderHint(QPainter::TextAntialiasing, true);
}

void Canvas::save() { _p.save(); }
void Canvas::restore() { _p.restore(); }
void Canvas::translate(double dx, double dy) { _p.translate(dx, dy); }
void Canvas::scale(double sx, double sy) { _p.scale(sx, sy); }
void Canvas::rotate(double radians) { _p.rotate(radians * 180 / std::numbers::pi); }
void Canvas::concat(const Transform& t) { _p.setWorldTransform(t.toQt(), true); }
// Alpha is clamped first, so 2 leaves opacity unchanged. Two calls with 0.5 leave 0.25 until a
// restore.
void Canvas::setOpacity(double alpha) { _p.setOpacity(_p.opacity() * std::clamp(alpha, 0.0, 1.0)); }
double Canvas::opacity() const { return _p.opacity(); }
void Canvas::clip(const Rect& r) { _p.setClipRect(r.toQt(), Qt::IntersectClip); }
void Canvas::clip(const Path& p) { _p.setClipPath(p.qt(), Qt::IntersectClip); }
void Canvas::clipRoundedRect(const Rect& r, double radius) { clip(Path::roundedRect(r, radius)); }

void Canvas::setLineWidth(double width) { _pen.setWidthF(width); }
void Canvas::setLineDash(std::vector<double> lengths, double phase)
{
    if (lengths.empty()) {
        _pen.setStyle(Qt::SolidLine);
        return;
    }
    // Qt counts dashes in pen widths.
    double w = _pen.widthF() > 0 ? _pen.widthF() : 1;
    QList<qreal> pattern;
    for (double l : lengths)
        pattern << l / w;
    // Qt needs pairs, so an odd count repeats its last entry: {6, 2, 3} becomes {6, 2, 3, 3}.
    if (pattern.size() % 2)
        pattern << pattern.back();
    _pen.setDashPattern(pattern);
    _pen.setDashOffset(phase / w);
}
void Canvas::setLineCap(Qt::PenCapStyle cap) { _pen.setCapStyle(cap); }
void Canvas::setLineJoin(Qt::PenJoinStyle join) { _pen.setJoinStyle(join); }

void Canvas::fillRect(const Rect& r, const Color& c)
{
    // A clear colour draws nothing, so it never erases; clear() does that.
    if (c.isClear())
        return;
    _p.fillRect(r.toQt(), brushFor(c));
}

void Canvas::strokeRect(const Rect& r, const Color& c) { strokePath(Path::rect(r), c); }

void Canvas::fillRoundedRect(const Rect& r, double radius, const Color& c)
{
    if (radius <= 0)
        return fillRect(r, c);
    fillPath(Path::roundedRect(r, radius), c);
}

void Canvas::strokeRoundedRect(const Rect& r, double radius, const Color& c) { strokePath(Path::roundedRect(r, radius), c); }
void Canvas::fillEllipse(const Rect& r, const Color& c) { fillPath(Path::ellipse(r), c); }
void Canvas::strokeEllipse(const Rect& r, const Color& c) { strokePath(Path::ellipse(r), c); }

void Canvas::fillPath(const Path& p, const Color& c)
{
    if (c.isClear())
        return;
    _p.fillPath(p.qt(), brushFor(c));
}

void Canvas::strokePath(const Path& p, const Color& c)
{
    // A zero width is skipped, since Qt would draw a width-0 pen as a one-pixel line.
    if (c.isClear() || _pen.widthF() <= 0)
        return;
    QPen pen = _pen;
    pen.setColor(c.toQt());
    _p.strokePath(p.qt(), pen);
}

void Canvas::drawLine(Point from, Point to, const Color& c)
{
    QPen pen = _pen;
    pen.setColor(c.toQt());
    // Save and restore keep the painter's own pen unchanged after the line.
    _p.save();
    _p.setPen(pen);
    _p.drawLine(from.toQt(), to.toQt());
    _p.restore();
}

void Canvas::clear(const Rect& r)
{
    _p.save();
    // Clear mode sets the pixels in r to transparent whatever was there; restore puts the previous
    // mode back.
    _p.setCompositionMode(QPainter::CompositionMode_Clear);
    _p.fillRect(r.toQt(), Qt::transparent);
    _p.restore();
}

namespace {

// True while at least one RepeatedImages guard is alive; it is not atomic.
bool gRepeatedImages = false;

// Scaled copies by picture, device size and sub-pixel phase, each drawn as the painter
// would have drawn the picture itself.
struct StampKey {
    // The QImage cache key, so different pixels never share a stamp.
    qint64 picture;
    int width, height;  // device pixels × 64
    int phaseX;         // quarters of a pixel
    int phaseY;         // 64ths of a pixel: a row of seats keeps its own
    // The painter's render hints, so stamps smoothed differently stay apart.
    int hints;
    bool operator==(const StampKey&) const = default;
};

RecentPictures<StampKey>& stamps()
{
    static RecentPictures<StampKey> s(64); // a few kinds of seat at a few phases in a row
    return s;
}

const QImage& stampOf(const StampKey& key, const QImage& px, const QTransform& toStamp, const QRectF& r)
{
    if (auto* kept = stamps().find(key))
        return *kept;
    // Two spare pixels each way leave room for a phase of up to one whole pixel plus the edge
    // pixels of the scaled picture. Example: width 20.3 device pixels gives key 1299, and 1299/64
    // + 2 = 22 pixels.
    QImage stamp(key.width / 64 + 2, key.height / 64 + 2, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    {
        // The painter is scoped so it ends before the stamp is moved into the cache.
        QPainter sp(&stamp);
        sp.setRenderHints(QPainter::RenderHints(key.hints));
        sp.setWorldTransform(toStamp);
        sp.drawImage(r, px);
    }
    return stamps().put(key, std::move(stamp));
}

} // namespace

// The previous flag is kept so guards can nest; only the outermost one, on its end, clears the
// stamps.
Canvas::RepeatedImages::RepeatedImages() : _was(gRepeatedImages) { gRepeatedImages = true; }
Canvas::RepeatedImages::~RepeatedImages()
{
    gRepeatedImages = _was;
    if (!_was)
        stamps().clear();
}

bool Canvas::drawRepeatedImage(const QImage& px, const Rect& r)
{
    // Stamps are composited over transparent pixels and copied axis-aligned. So any rotation,
    // shear, mirror or composition mode other than source-over declines, and the caller draws
    // normally.
    const QTransform& m = _p.worldTransform();
    if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0 ||
        _p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QRectF d = m.mapRect(r.toQt());
    if (d.width() > 64 || d.height() > 64)
        return false; // only small pictures repeat in numbers worth it
    // x0 and y0 are the whole device pixel where the stamp is placed. Example: d.x 10.37 gives x0
    // 10 and qx lround(1.48) = 1; d.y 5.3 gives qy lround(19.2) = 19.
    const double x0 = std::floor(d.x()), y0 = std::floor(d.y());
    // Across, a quarter of a pixel is close enough; down, the thin lines of a seat picture
    // would catch another row of its pixels, so every row of seats keeps its own phase.
    const int qx = int(std::lround((d.x() - x0) * 4)), qy = int(std::lround((d.y() - y0) * 64));
    const StampKey key { px.cacheKey(), int(std::lround(d.width() * 64)), int(std::lround(d.height() * 64)), qx, qy,
                         int(_p.renderHints()) };
    // The painter's own transform moved so that the picture lands at the kept phase
    // inside the stamp.
    QTransform toStamp = m * QTransform::fromTranslate(qx / 4.0 - d.x(), qy / 64.0 - d.y());
    const QImage& stamp = stampOf(key, px, toStamp, r.toQt());
    const QTransform kept = m;
    // With an identity transform the stamp is copied pixel for pixel at (x0, y0); the caller's
    // transform is then put back.
    _p.setWorldTransform(QTransform());
    _p.drawImage(QPointF(x0, y0), stamp);
    _p.setWorldTransform(kept);
    return true;
}

void Canvas::drawImage(const Image& image, const Rect& r)
{
    if (image.isNull() || r.isEmpty())
        return;
    // A picture in any orientation other than Up is drawn from its upright copy; only Up pictures
    // may use stamps.
    const QImage& px = image.orientation() == ImageOrientation::Up ? image.qimage() : image.uprightImage();
    if (!image.isResizable() || image.capInsets().isZero()) {
        if (gRepeatedImages && image.orientation() == ImageOrientation::Up && drawRepeatedImage(px, r))
            return;
        _p.drawImage(r.toQt(), px);
        return;
    }
    // Nine parts: corners keep their size, edges stretch one way, the middle both.
    EdgeInsets c = image.capInsets();
    Size s = image.size();
    double sc = image.scale();
    // Caps are clamped to half the destination, but sources keep the full caps. Example:
    // destination 12 wide with 10-point caps gives dx {0, 6, 6, 12}; the corners shrink and the
    // middle column is empty.
    double l = std::min(c.left, r.width() / 2), rt = std::min(c.right, r.width() / 2);
    double t = std::min(c.top, r.height() / 2), b = std::min(c.bottom, r.height() / 2);
    double sx[4] = {0, c.left, s.width - c.right, s.width};
    double sy[4] = {0, c.top, s.height - c.bottom, s.height};
    double dx[4] = {r.x(), r.x() + l, r.maxX() - rt, r.maxX()};
    double dy[4] = {r.y(), r.y() + t, r.maxY() - b, r.maxY()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Source rects are in pixels, caps times scale; destination rects stay in points.
            QRectF src(sx[i] * sc, sy[j] * sc, (sx[i + 1] - sx[i]) * sc, (sy[j + 1] - sy[j]) * sc);
            QRectF dst(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
            // Empty cells of the grid occur when caps fill the picture or the destination.
            if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0)
                continue;
            _p.drawImage(dst, px, src);
        }
}

void Canvas::drawImage(const Image& image, Point topLeft) { drawImage(image, Rect{topLeft, image.size()}); }

void Canvas::drawImage(const Image& image, const Rect& r, ContentMode mode)
{
    if (image.isNull() || r.isEmpty())
        return;
    Size s = image.size();
    if (s.isEmpty())
        return;
    Rect dst = r;
    bool clipNeeded = false;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: break;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Fit uses the smaller factor, fill the larger. Example: 100×50 into 40×40 fits at 0.4 as
        // 40×20, 10 down. It fills at 0.8 as 80×40, 20 to the left, clipped.
        double k = mode == ContentMode::ScaleAspectFit ? std::min(r.width() / s.width, r.height() / s.height)
                                                       : std::max(r.width() / s.width, r.height() / s.height);
        Size d{s.width * k, s.height * k};
        dst = {r.midX() - d.width / 2, r.midY() - d.height / 2, d.width, d.height};
        clipNeeded = mode == ContentMode::ScaleAspectFill;
        break;
    }
    default: {
        // Other modes keep the picture's own size, centred on any axis their edges don't name.
        // They clip only when the picture reaches outside r.
        double x = r.midX() - s.width / 2, y = r.midY() - s.height / 2;
        if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft)
            x = r.x();
        if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight)
            x = r.maxX() - s.width;
        if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight)
            y = r.y();
        if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight)
            y = r.maxY() - s.height;
        dst = {x, y, s.width, s.height};
        clipNeeded = !r.contains(dst);
    }
    }
    if (clipNeeded) {
        _p.save();
        _p.setClipRect(r.toQt(), Qt::IntersectClip);
        drawImage(image, dst);
        _p.restore();
    } else {
        drawImage(image, dst);
    }
}

// The brush's texture is anchored at the brush origin, not at r's corner.
void Canvas::tileImage(const Image& image, const Rect& r)
{
    if (image.isNull())
        return;
    fillRect(r, Color::pattern(image));
}

double Canvas::drawText(const std::string& text, const Rect& r, const Font& font, const Color& color,
                        TextAlignment alignment, LineBreakMode mode, int numberOfLines, double lineSpacing,
                        double tabWidth)
{
    // Only r's width limits the layout; its height is not passed on. The returned height can
    // exceed it.
    TextLayoutOptions o;
    o.width = r.width();
    o.maxLines = numberOfLines;
    o.mode = mode;
    o.alignment = alignment;
    o.lineSpacing = lineSpacing;
    o.tabWidth = tabWidth;
    TextLayout layout(text, font, o);
    layout.draw(_p, r.origin, r.width(), color);
    return layout.size().height;
}

double Canvas::drawText(const AttributedString& text, const Rect& r, const Font& defaultFont, const Color& defaultColor,
                        TextAlignment alignment, LineBreakMode mode, int numberOfLines)
{
    TextLayoutOptions o;
    o.width = r.width();
    o.maxLines = numberOfLines;
    o.mode = mode;
    o.alignment = alignment;
    TextLayout layout(text, defaultFont, o);
    layout.draw(_p, r.origin, r.width(), defaultColor);
    return layout.size().height;
}

void Canvas::drawText(const std::string& text, Point topLeft, const Font& font, const Color& color)
{
    TextLayout layout(text, font, {});
    layout.draw(_p, topLeft, 0, color);
}

// --- ImageContext ------------------------------------------------------------------------

ImageContext::ImageContext(Size size, bool opaque, double scale) : _scale(scale > 0 ? scale : 1)
{
    // Pixel sizes round up, but the 1e-6 keeps float noise such as 21.0000001 from adding a pixel.
    // Sizes of zero still give a 1×1 bitmap.
    int w = std::max(1, int(std::ceil(size.width * _scale - 1e-6)));
    int h = std::max(1, int(std::ceil(size.height * _scale - 1e-6)));
    _pixels = QImage(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    _pixels.fill(opaque ? Qt::white : Qt::transparent);
    _painter = std::make_unique<QPainter>(&_pixels);
    // The scale lets every Canvas call work in points.
    _painter->scale(_scale, _scale);
    _canvas = std::make_unique<Canvas>(*_painter);
}

ImageContext::~ImageContext()
{
    // The canvas refers to the painter, and the painter paints on the pixels, so they go in this
    // order.
    _canvas.reset();
    _painter.reset();
}

Image ImageContext::image()
{
    if (!_done) {
        // Ending the painter completes the drawing before the pixels are wrapped. From then on
        // canvas() has no Canvas and must not be called.
        _canvas.reset();
        _painter.reset();
        _done = Image(_pixels, _scale);
    }
    return *_done;
}
