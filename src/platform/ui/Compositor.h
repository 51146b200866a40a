#pragma once
// Composes the visible windows (by level) and the status bar into the screen image at the
// screen's scale. Only the areas marked dirty since the last frame are repainted; each view's
// own drawing is cached (View::draw runs again only after setNeedsDisplay or a size change).
// While animations run, whole frames are painted.
#include "Geometry.h"

#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

class View;
class Canvas;
class VisualEffectView;

class Compositor {
public:
    static Compositor& shared();

    // Lays out and paints what changed; returns the screen image (screen size × scale).
    const QImage& render();
    // Paints everything again.
    const QImage& renderFull();
    // The last image rendered (may be stale).
    const QImage& image() const { return _screen; }

    // Paints a view's subtree into `painter`, whose transform maps the view's bounds coordinates
    // to device pixels; `deviceClip` limits the work (empty: everything). Without `useCaches`
    // each view draws straight onto the painter and the caches kept for the screen stay as
    // they are (small pictures of large trees).
    static void paintTree(const View& view, QPainter& painter, const Transform& toDevice, const QRect& deviceClip,
                          bool useCaches = true);

    // Views whose draw() ran in the last render, for benchmarks and tests.
    int lastDrawCount() const { return _drawCount; }
    int lastPaintedViewCount() const { return _paintedCount; }
    bool lastRenderWasFull() const { return _lastFull; }

    void _registerEffectView(VisualEffectView* v);
    void _unregisterEffectView(VisualEffectView* v);
    void _countDraw() { ++_drawCount; }
    void _countPaint() { ++_paintedCount; }
    // Forget the screen image (tests switching screen sizes).
    void reset();

private:
    static void paintView(const View& v, QPainter& p, const Transform& m, double opacity, const QRegion* clip);
    static void paintContents(const View& v, QPainter& p, const Transform& m, double opacity, const QRegion* clip);
    static void paintShadow(const View& v, QPainter& p, const Transform& m, double opacity);
    static bool paintsOpaque(const View& v, const QRect& device);
    static bool findCover(const View& v, const Transform& m, const QRect& clip, const QRect& target,
                          std::vector<const View*>& path);
    void paintStatusBar(QPainter& p, double scale);

    QImage _screen;
    std::vector<VisualEffectView*> _effects;
    int _drawCount = 0;
    int _paintedCount = 0;
    bool _lastFull = false;
    bool _wasAnimating = false;
    std::vector<std::pair<const void*, double>> _windowSignature;
    int _statusBarSignature = -1;
};
