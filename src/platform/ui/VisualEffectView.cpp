/*
 * Blurs the picture a renderer hands over and keeps the result as the view's backdrop, with sharp
 * subviews held in a content view. The view registers with the shared compositor when built and
 * unregisters when destroyed. The setters only change parameters and ask for a redraw;
 * _updateBackdrop does the blurring.
 */
#include "VisualEffectView.h"

#include "Compositor.h"

#include <QCryptographicHash>

VisualEffectView::VisualEffectView(BlurEffectStyle style, const Rect& frame) : View(frame), _style(style)
{
    Compositor::shared()._registerEffectView(this);
}

const std::shared_ptr<View>& VisualEffectView::contentView()
{
    if (!_contentView) {
        // Made on first request at the current bounds and kept at them by layoutSubviews and the
        // autoresizing flags.
        _contentView = View::create(bounds());
        _contentView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        addSubview(_contentView);
    }
    return _contentView;
}

void VisualEffectView::setLive(bool live)
{
    _live = live;
    setNeedsDisplay();
}

void VisualEffectView::setBlurRadius(double r)
{
    _radius = r;
    // The stored key is forgotten so the next picture beneath is blurred with the new radius.
    _beneathKey = 0;
    setNeedsDisplay();
}

void VisualEffectView::captureOnce()
{
    _live = false;
    // An empty backdrop makes _wantsBackdrop true again, so the next render captures once more
    // even when not live.
    _backdrop = Image();
    setNeedsDisplay();
}

void VisualEffectView::layoutSubviews()
{
    if (_contentView)
        _contentView->setFrame(bounds());
}

void VisualEffectView::_updateBackdrop(const QImage& beneath, double scale)
{
    // Blur again only when what lies beneath changed.
    QByteArray bytes(reinterpret_cast<const char*>(beneath.constBits()), qsizetype(beneath.sizeInBytes()));
    // The key folds the pixel hash with the size, so an unchanged picture is not blurred twice.
    unsigned long long key = qHash(bytes) ^ (unsigned long long)(beneath.width() * 31 + beneath.height());
    if (key == _beneathKey && !_backdrop.isNull())
        return;
    _beneathKey = key;
    double veil = _style == BlurEffectStyle::Dark ? 0.45 : 0.0;
    // A live blur is redrawn at every change beneath it: a wide one blurs a quarter-size copy
    // (the blur hides the detail lost) and is scaled back up.
    const int f = _radius * scale >= 8 && beneath.width() >= 8 && beneath.height() >= 8 ? 4 : 1;
    QImage source = f == 1 ? beneath
                           : beneath.scaled(beneath.width() / f, beneath.height() / f, Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
    Image blurred = Image(source, scale / f).darkBlurred(_radius * scale / f, veil);
    if (f > 1)
        blurred = Image(blurred.qimage().scaled(beneath.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), scale);
    if (_style != BlurEffectStyle::Dark) {
        QImage px = blurred.qimage();
        QPainter p(&px);
        // Light and ExtraLight get a white wash of alpha 90 or 160 over the blur; Dark gets its
        // 0.45 veil inside the blur instead.
        p.fillRect(px.rect(), QColor(255, 255, 255, _style == BlurEffectStyle::ExtraLight ? 160 : 90));
        p.end();
        blurred = Image(px, scale);
    }
    _backdrop = blurred;
}

VisualEffectView::~VisualEffectView() { Compositor::shared()._unregisterEffectView(this); }
