#include "Compositor.h"

#include "Application.h"
#include "Button.h"
#include "Canvas.h"
#include "ImageView.h"
#include "PixelBuffer.h"
#include "RecentPictures.h"
#include "Screen.h"
#include "View.h"
#include "VisualEffectView.h"
#include "Window.h"

#include <QPainterPath>
#include <cmath>
#include <list>
#include <unordered_map>

bool viewAnimationsRunning();

namespace {

QRect deviceRect(const Transform& m, const Rect& r)
{
    Rect d = m.apply(r);
    int x0 = int(std::floor(d.minX())), y0 = int(std::floor(d.minY()));
    int x1 = int(std::ceil(d.maxX())), y1 = int(std::ceil(d.maxY()));
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

bool touches(const QRegion* clip, const QRect& r)
{
    if (r.isEmpty())
        return false;
    return !clip || clip->intersects(r);
}

// The device rectangle of `r` when `m` only scales and moves and the result falls on whole pixels.
std::optional<QRect> alignedDeviceRect(const Transform& m, const Rect& r)
{
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0)
        return std::nullopt;
    double x0 = m.a * r.x() + m.tx, y0 = m.d * r.y() + m.ty;
    double x1 = x0 + m.a * r.width(), y1 = y0 + m.d * r.height();
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1))
        return std::nullopt;
    int ix = int(std::lround(x0)), iy = int(std::lround(y0));
    return QRect(ix, iy, int(std::lround(x1)) - ix, int(std::lround(y1)) - iy);
}

// Set while a tree is painted without the views' drawing caches (main thread only).
bool gDrawDirect = false;

// Set while a frame is painted over a view whose opaque pixels hide everything painted before
// it (a pushed full-screen page over the home): the views from its window down to it, and the
// index of the next one painting reaches. Cleared when painting reaches the view itself.
const std::vector<const View*>* gCover = nullptr;
std::size_t gCoverNext = 0;

} // namespace

Compositor& Compositor::shared()
{
    static Compositor c;
    return c;
}

// Whether the view's own drawing (its background and content, not its subviews) leaves every
// pixel of `device`, the device rectangle of its bounds, opaque.
bool Compositor::paintsOpaque(const View& v, const QRect& device)
{
    if (v._cornerRadius > 0 || device.isEmpty())
        return false;
    Color bg = v.presentationBackgroundColor();
    if (!bg.isClear() && !bg.isPattern() && bg.alpha() >= 1)
        return true;
    auto* iv = dynamic_cast<const ImageView*>(&v);
    if (!iv || !v._drawsContent)
        return false;
    Image img = iv->currentImage();
    if (img.isNull() || (img.isResizable() && !img.capInsets().isZero()))
        return false;
    // Content modes that stretch or crop the picture over the whole bounds.
    ContentMode mode = v.contentMode();
    if (mode != ContentMode::ScaleToFill && mode != ContentMode::Redraw && mode != ContentMode::ScaleAspectFill)
        return false;
    return !img.qimage().hasAlphaChannel();
}

// Looks for the frontmost view, at `v` or in its subtree, that paints `target` opaquely;
// `path` ends with it when found. `clip` is what the views above let show, in device pixels.
bool Compositor::findCover(const View& v, const Transform& m, const QRect& clip, const QRect& target,
               std::vector<const View*>& path)
{
    if (v._hidden || v.presentationAlpha() < 0.999)
        return false; // see-through: a group blends it over what lies beneath
    path.push_back(&v);
    auto aligned = alignedDeviceRect(m, v.presentationBounds());
    QRect inner = clip;
    if (v._clipsToBounds)
        inner = aligned && v._cornerRadius <= 0 ? clip & *aligned : QRect();
    if (inner.contains(target))
        for (auto it = v._subviews.rbegin(); it != v._subviews.rend(); ++it)
            if (findCover(**it, (*it)->presentationToSuperview().concat(m), inner, target, path))
                return true;
    if (aligned && (*aligned & clip).contains(target) && paintsOpaque(v, *aligned))
        return true;
    path.pop_back();
    return false;
}

// Whether a view's drawing is kept between frames. A button draws its background picture
// alone (its title and image are subviews): drawn straight onto the frame it costs one scaled
// draw, where a kept copy costs an extra picture and a second resampling. Only the darkened
// picture of a held button is worth keeping.
bool keepsDrawing(const View& v)
{
    auto* button = dynamic_cast<const Button*>(&v);
    return !button || (button->isHighlighted() && button->adjustsImageWhenHighlighted());
}

// The picture of an image view that falls one picture pixel on one device pixel, and where:
// the picture is then its own kept drawing, copied straight onto the frame (a kept copy would
// cost a second full-size picture for the same pixels).
std::optional<std::pair<QPoint, QImage>> pictureBlit(const View& v, const Rect& area, const Transform& m)
{
    auto* iv = dynamic_cast<const ImageView*>(&v);
    if (!iv || (v.contentMode() != ContentMode::ScaleToFill && v.contentMode() != ContentMode::Redraw) ||
        (v.clipsToBounds() && v.cornerRadius() > 0) || area != v.bounds())
        return std::nullopt;
    Image img = iv->currentImage();
    if (img.isNull() || img.orientation() != ImageOrientation::Up || (img.isResizable() && !img.capInsets().isZero()))
        return std::nullopt;
    auto d = alignedDeviceRect(m, area);
    Size px = img.pixelSize();
    if (!d || d->width() != int(px.width) || d->height() != int(px.height))
        return std::nullopt;
    return std::pair{d->topLeft(), img.qimage()};
}

double cacheScaleFor(const Transform& m)
{
    double s = std::max(m.scaleX(), m.scaleY());
    s = std::round(s * 4) / 4;
    return std::clamp(s, 0.25, 8.0);
}

// Blurred shadow pictures shared by views of the same shape (list cells).
RecentPictures<std::string>& shadowCache()
{
    static RecentPictures<std::string> cache(64);
    return cache;
}

void Compositor::reset()
{
    _screen = QImage();
    _windowSignature.clear();
    _statusBarSignature = -1;
}

void Compositor::_registerEffectView(VisualEffectView* v) { _effects.push_back(v); }
void Compositor::_unregisterEffectView(VisualEffectView* v)
{
    _effects.erase(std::remove(_effects.begin(), _effects.end(), v), _effects.end());
}

void Compositor::paintShadow(const View& v, QPainter& p, const Transform& m, double opacity)
{
    Rect b = v.presentationBounds();
    QPainterPath shape;
    if (v._shadowPath)
        shape = v._shadowPath->qt();
    else
        shape = Path::roundedRect(b, v._cornerRadius).qt();
    double scale = cacheScaleFor(m);
    double blur = v._shadowRadius * scale / 2; // standard deviation in pixels
    int pad = int(std::ceil(blur * 3)) + 1;
    QRectF sb = shape.boundingRect();
    std::string key = std::to_string(sb.x()) + "," + std::to_string(sb.y()) + "," + std::to_string(sb.width()) + "," +
                      std::to_string(sb.height()) + "," + std::to_string(v._cornerRadius) + "," +
                      std::to_string(blur) + "," + std::to_string(scale) + "," +
                      v._shadowColor.toQt().name(QColor::HexArgb).toStdString() + (v._shadowPath ? "p" : "");
    QImage* img = shadowCache().find(key);
    if (!img) {
        QImage pic(int(std::ceil(sb.width() * scale)) + 2 * pad, int(std::ceil(sb.height() * scale)) + 2 * pad,
                   QImage::Format_ARGB32_Premultiplied);
        pic.fill(Qt::transparent);
        {
            QPainter sp(&pic);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.translate(pad, pad);
            sp.scale(scale, scale);
            sp.translate(-sb.x(), -sb.y());
            QColor c = v._shadowColor.toQt();
            sp.fillPath(shape, c);
        }
        Image blurred = Image(pic, 1).darkBlurred(blur, 0);
        img = &shadowCache().put(key, blurred.qimage());
    }
    p.save();
    p.setTransform(Transform::makeTranslation(v._shadowOffset.width, v._shadowOffset.height).concat(m).toQt());
    p.setOpacity(opacity * std::clamp(v._shadowOpacity, 0.0, 1.0));
    QRectF target(sb.x() - pad / scale, sb.y() - pad / scale, img->width() / scale, img->height() / scale);
    p.drawImage(target, *img);
    p.restore();
}

void Compositor::paintView(const View& v, QPainter& p, const Transform& m, double opacity, const QRegion* clip)
{
    if (v._hidden)
        return;
    double alpha = v.presentationAlpha();
    if (alpha <= 0.001)
        return;
    bool group = alpha < 0.999 && !v._subviews.empty();
    if (!group)
        return paintContents(v, p, m, opacity * alpha, clip);
    // An opacity group: the subtree is drawn opaque into a layer, then blended once.
    QRect extent = deviceRect(m, Rect{}) ;
    {
        // The subtree's extent in device pixels.
        Rect r = v.presentationBounds().united(v.contentDrawingRect());
        extent = deviceRect(m, r);
        if (!v._clipsToBounds) {
            std::function<void(const View&, const Transform&)> walk = [&](const View& s, const Transform& sm) {
                for (auto& c : s._subviews) {
                    if (c->_hidden)
                        continue;
                    Transform cm = c->presentationToSuperview().concat(sm);
                    extent |= deviceRect(cm, c->presentationBounds().united(c->contentDrawingRect()));
                    if (!c->_clipsToBounds)
                        walk(*c, cm);
                }
            };
            walk(v, m);
        }
        if (v._shadowOpacity > 0)
            extent = extent.adjusted(-int(v._shadowRadius * 4) - 4, -int(v._shadowRadius * 4) - 4,
                                     int(v._shadowRadius * 4) + 4, int(v._shadowRadius * 4) + 4)
                         .translated(int(v._shadowOffset.width * m.scaleX()), int(v._shadowOffset.height * m.scaleY()))
                         .united(extent);
    }
    if (clip)
        extent &= clip->boundingRect();
    if (auto* dev = p.device())
        extent &= QRect(0, 0, dev->width(), dev->height());
    if (extent.isEmpty())
        return;
    QImage layer(extent.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        Transform lm = m.concat(Transform::makeTranslation(-extent.x(), -extent.y()));
        QRegion local = clip ? clip->translated(-extent.x(), -extent.y()) : QRegion(layer.rect());
        paintContents(v, lp, lm, 1.0, &local);
    }
    p.save();
    p.resetTransform();
    p.setOpacity(opacity * alpha);
    p.drawImage(extent.topLeft(), layer);
    p.restore();
}

void Compositor::paintContents(const View& v, QPainter& p, const Transform& m, double opacity, const QRegion* clip)
{
    Rect b = v.presentationBounds();
    QRect own = deviceRect(m, b.united(v.contentDrawingRect()));
    bool ownVisible = touches(clip, own) || (v._shadowOpacity > 0 && clip);
    if (v._clipsToBounds && !ownVisible)
        return;
    Compositor::shared()._countPaint();
    // Above the cover's ancestors only the path down to it and what follows it are painted.
    bool coverAncestor = gCover && (*gCover)[gCoverNext] == &v;
    if (coverAncestor && gCoverNext + 1 == gCover->size()) {
        gCover = nullptr; // the cover itself: it and all after it paint as usual
        coverAncestor = false;
    }

    if (ownVisible && !coverAncestor) {
        if (v._shadowOpacity > 0 && v._shadowColor.alpha() > 0)
            paintShadow(v, p, m, opacity);
        p.setTransform(m.toQt());
        p.setOpacity(opacity);
        if (auto* effect = dynamic_cast<const VisualEffectView*>(&v)) {
            auto* self = const_cast<VisualEffectView*>(effect);
            if (self->_wantsBackdrop()) {
                if (auto* img = dynamic_cast<QImage*>(p.device())) {
                    QRect r = deviceRect(m, b) & img->rect();
                    if (!r.isEmpty())
                        self->_updateBackdrop(img->copy(r), cacheScaleFor(m));
                }
            }
            if (!effect->backdrop().isNull()) {
                p.save();
                if (v._cornerRadius > 0)
                    p.setClipPath(Path::roundedRect(b, v._cornerRadius).qt(), Qt::IntersectClip);
                p.drawImage(b.toQt(), effect->backdrop().qimage());
                p.restore();
            }
        }
        Color bg = v.presentationBackgroundColor();
        if (!bg.isClear()) {
            if (v._cornerRadius > 0 || bg.isPattern()) {
                Canvas c(p);
                if (v._cornerRadius > 0)
                    c.fillRoundedRect(b, v._cornerRadius, bg);
                else
                    c.fillRect(b, bg);
            } else if (auto d = alignedDeviceRect(m, b)) {
                // Whole device pixels: a plain fill, no rasterising.
                p.resetTransform();
                p.fillRect(*d, bg.toQt());
                p.setTransform(m.toQt());
            } else {
                p.fillRect(b.toQt(), bg.toQt());
            }
        }
        auto blit = v._drawsContent && !gDrawDirect ? pictureBlit(v, v.contentDrawingRect(), m) : std::nullopt;
        if (blit) {
            p.resetTransform();
            p.drawImage(blit->first, blit->second);
            p.setTransform(m.toQt());
            if (!v._contentCache.isNull())
                const_cast<View&>(v)._contentCache = QImage();
        } else if (v._drawsContent && (gDrawDirect || !keepsDrawing(v))) {
            p.save();
            if (v._clipsToBounds)
                p.setClipRect(b.toQt(), Qt::IntersectClip);
            Canvas canvas(p);
            const_cast<View&>(v).draw(canvas, v.contentDrawingRect());
            p.restore();
            if (!gDrawDirect && !v._contentCache.isNull())
                const_cast<View&>(v)._contentCache = QImage(); // kept from before it stopped caching
        } else if (v._drawsContent) {
            Rect area = v.contentDrawingRect();
            double scale = cacheScaleFor(m);
            auto& self = const_cast<View&>(v);
            if (self._cacheVersion != v._contentVersion || self._cacheSize != area.size || self._cacheScale != scale ||
                self._contentCache.isNull()) {
                int w = std::max(1, int(std::ceil(area.width() * scale - 1e-6)));
                int h = std::max(1, int(std::ceil(area.height() * scale - 1e-6)));
                if (area.width() <= 0 || area.height() <= 0) {
                    self._contentCache = QImage();
                } else {
                    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
                    img.fill(Qt::transparent);
                    {
                        QPainter cp(&img);
                        cp.scale(scale, scale);
                        cp.translate(-area.x(), -area.y());
                        Canvas canvas(cp);
                        self.draw(canvas, area);
                    }
                    self._contentCache = std::move(img);
                    Compositor::shared()._countDraw();
                }
                self._cacheVersion = v._contentVersion;
                self._cacheSize = area.size;
                self._cacheScale = scale;
            }
            if (!v._contentCache.isNull()) {
                if (v._clipsToBounds) {
                    p.save();
                    if (v._cornerRadius > 0)
                        p.setClipPath(Path::roundedRect(b, v._cornerRadius).qt(), Qt::IntersectClip);
                    else
                        p.setClipRect(b.toQt(), Qt::IntersectClip);
                    p.drawImage(area.toQt(), v._contentCache);
                    p.restore();
                } else if (auto d = alignedDeviceRect(m, area);
                           d && d->width() == v._contentCache.width() && d->height() == v._contentCache.height()) {
                    // One cache pixel per device pixel: a straight blit instead of a scaled draw.
                    p.resetTransform();
                    p.drawImage(d->topLeft(), v._contentCache);
                    p.setTransform(m.toQt());
                } else {
                    p.drawImage(area.toQt(), v._contentCache);
                }
            }
        }
    }

    if (!v._subviews.empty()) {
        bool clipped = v._clipsToBounds;
        if (clipped) {
            p.save();
            p.setTransform(m.toQt());
            if (v._cornerRadius > 0)
                p.setClipPath(Path::roundedRect(b, v._cornerRadius).qt(), Qt::IntersectClip);
            else
                p.setClipRect(b.toQt(), Qt::IntersectClip);
        }
        // Subviews outside a clipping view cannot show: narrowing the area they are tested
        // against skips them (a large map's off-screen seats) without touching their pixels.
        QRegion narrowed;
        const QRegion* inner = clip;
        if (clipped) {
            narrowed = clip ? *clip & deviceRect(m, b) : QRegion(deviceRect(m, b));
            inner = &narrowed;
        }
        for (const auto& s : v._subviews) {
            if (coverAncestor && gCover) {
                if (s.get() != (*gCover)[gCoverNext + 1])
                    continue; // beneath the cover
                ++gCoverNext;
            }
            paintView(*s, p, s->presentationToSuperview().concat(m), opacity, inner);
        }
        if (clipped)
            p.restore();
    }

    if (ownVisible && v._borderWidth > 0 && v._borderColor.alpha() > 0) {
        p.setTransform(m.toQt());
        p.setOpacity(opacity);
        Canvas c(p);
        c.setLineWidth(v._borderWidth);
        double h = v._borderWidth / 2;
        c.strokeRoundedRect(b.insetBy(h, h), std::max(0.0, v._cornerRadius - h), v._borderColor);
    }
}

void Compositor::paintTree(const View& view, QPainter& painter, const Transform& toDevice, const QRect& deviceClip,
                           bool useCaches)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool wasDirect = gDrawDirect;
    gDrawDirect = !useCaches;
    auto* wasCover = gCover;
    gCover = nullptr;
    if (deviceClip.isEmpty()) {
        paintView(view, painter, toDevice, 1.0, nullptr);
    } else {
        QRegion r(deviceClip);
        paintView(view, painter, toDevice, 1.0, &r);
    }
    gDrawDirect = wasDirect;
    gCover = wasCover;
}

void Compositor::paintStatusBar(QPainter& p, double scale)
{
    auto& app = Application::shared();
    Rect bar = app.statusBarFrame();
    p.save();
    p.resetTransform();
    p.scale(scale, scale);
    p.setOpacity(1);
    Canvas c(p);
    Color fg = app.statusBarStyle() == StatusBarStyle::LightContent ? Color::white() : Color::black();
    Font f = Font::boldSystemFont(12);
    c.drawText("9:41", Rect{0, bar.y() + (bar.height() - f.lineHeight()) / 2, bar.width(), f.lineHeight()}, f, fg,
               TextAlignment::Center, LineBreakMode::Clip, 1);
    // Signal dots and the battery.
    for (int i = 0; i < 5; ++i)
        c.fillEllipse(Rect{6.0 + i * 7, bar.midY() - 3, 5.5, 5.5}, fg);
    Rect battery{bar.maxX() - 32, bar.midY() - 5, 24, 10};
    c.setLineWidth(1);
    c.strokeRoundedRect(battery.insetBy(0.5, 0.5), 2.5, fg);
    c.fillRoundedRect(battery.insetBy(2, 2), 1.5, fg);
    c.fillRect(Rect{battery.maxX() + 1, battery.midY() - 2, 1.5, 4}, fg);
    p.restore();
}

const QImage& Compositor::renderFull()
{
    _screen = QImage();
    return render();
}

const QImage& Compositor::render()
{
    auto& app = Application::shared();
    Rect screen = Screen::main().bounds();
    double scale = Screen::main().scale();
    QSize px(int(std::lround(screen.width() * scale)), int(std::lround(screen.height() * scale)));
    bool full = false;
    if (_screen.size() != px || _screen.isNull()) {
        _screen = PixelBuffer::image(px, QImage::Format_ARGB32_Premultiplied);
        full = true;
    }
    auto windows = app.visibleWindowsByLevel();
    for (auto& w : windows)
        w->layoutIfNeeded();
    // Layout may have shown or hidden windows.
    windows = app.visibleWindowsByLevel();

    std::vector<std::pair<const void*, double>> signature;
    for (auto& w : windows)
        signature.push_back({w.get(), w->windowLevel()});
    if (signature != _windowSignature) {
        full = true;
        _windowSignature = signature;
    }
    bool barHidden = app.isStatusBarHidden();
    int barSig = barHidden ? 0 : 1 + int(app.statusBarStyle());
    QRegion region;
    Transform toDevice = Transform::makeScale(scale, scale);
    if (barSig != _statusBarSignature) {
        region += deviceRect(toDevice, app.statusBarFrame().insetBy(0, -1));
        _statusBarSignature = barSig;
    }
    bool animating = viewAnimationsRunning();
    if (animating || _wasAnimating)
        full = true;
    _wasAnimating = animating;

    for (auto& w : app.windows()) {
        bool all = false;
        auto rects = w->takeDirtyRects(all);
        bool visible = std::find(windows.begin(), windows.end(), w) != windows.end();
        if (!visible)
            continue;
        if (all) {
            full = true;
            continue;
        }
        Transform wm = w->transformToSuperview().concat(toDevice);
        for (auto& r : rects)
            region += deviceRect(wm, r).adjusted(-1, -1, 1, 1);
    }
    _drawCount = 0;
    _paintedCount = 0;
    _lastFull = full;
    if (!full && region.isEmpty())
        return _screen;
    if (full)
        region = QRegion(_screen.rect());
    region &= QRegion(_screen.rect());

    // A live blur shows what lies beneath it: any change under it redraws all of it.
    for (auto* e : _effects) {
        if (!e->window() || !e->isLive() || std::find(windows.begin(), windows.end(), e->windowPtr()) == windows.end())
            continue;
        Rect r = e->convertRectTo(e->bounds(), nullptr);
        QRect d = deviceRect(e->window()->transformToSuperview().concat(toDevice), r);
        if (region.intersects(d.adjusted(-int(e->blurRadius() * 3), -int(e->blurRadius() * 3), int(e->blurRadius() * 3),
                                         int(e->blurRadius() * 3))))
            region += d;
    }

    // The frontmost view that paints the whole region opaquely hides all drawn before it: the
    // views beneath a full-screen page are neither drawn nor given drawing caches.
    std::vector<const View*> cover;
    std::size_t firstWindow = 0;
    for (std::size_t i = windows.size(); i-- > 0;)
        if (findCover(*windows[i], windows[i]->presentationToSuperview().concat(toDevice), _screen.rect(),
                      region.boundingRect(), cover)) {
            firstWindow = i;
            break;
        }

    QPainter p(&_screen);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // A full frame needs no clipping (clipping slows every fill down).
    if (!full)
        p.setClipRegion(region);
    if (cover.empty())
        p.fillRect(_screen.rect(), Qt::black);
    gCover = cover.empty() ? nullptr : &cover;
    gCoverNext = 0;
    // The region also limits a full frame's work to what lies on the screen.
    for (std::size_t i = firstWindow; i < windows.size(); ++i)
        paintView(*windows[i], p, windows[i]->presentationToSuperview().concat(toDevice), 1.0, &region);
    gCover = nullptr;
    if (!barHidden) {
        if (!full)
            p.setClipRegion(region);
        paintStatusBar(p, scale);
    }
    return _screen;
}
