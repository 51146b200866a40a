/*
 * Hides the view and draws its snapshot on an overlay just above it, cut into 48 bands whose
 * places come from sliceRect. run steps the progress on the main run loop about sixty times a
 * second: t when folding, 1 − t when growing. At the end it removes the overlay, sets the view's
 * final visibility and calls the completion.
 */
#include "platform/ui/extras/GenieTransition.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace {
constexpr int kSlices = 48;
constexpr double kGenieFrame = 1.0 / 60;

// Smoothstep: clamps to 0–1 and eases both ends, so 0.5 stays 0.5 and 0.25 becomes 0.15625.
double smooth(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Draws the picture of the folding view, slice by slice.
class GenieOverlay : public View {
public:
    GenieOverlay(const Rect& frame, Image picture, Rect from, Rect to, GenieEdge edge)
        : View(frame), _picture(std::move(picture)), _from(from), _to(to), _edge(edge)
    {
        setDrawsContent(true);
        setUserInteractionEnabled(false);
    }
    void setProgress(double t)
    {
        _t = t;
        setNeedsDisplay();
    }
    void draw(Canvas& canvas, const Rect&) override
    {
        if (_picture.isNull())
            return;
        QPainter& p = canvas.painter();
        const QImage& img = _picture.qimage();
        bool vertical = _edge == GenieEdge::Top || _edge == GenieEdge::Bottom;
        double pw = img.width(), ph = img.height();
        Point origin = frame().origin;
        for (int i = 0; i < kSlices; ++i) {
            double s0 = double(i) / kSlices, s1 = double(i + 1) / kSlices;
            // Slice positions along the flow: 0 is the end farthest from the rectangle.
            Rect a = GenieTransition::sliceRect(_from, _to, _edge, s0, _t);
            Rect b = GenieTransition::sliceRect(_from, _to, _edge, s1, _t);
            // The band between two slice lines (each has no thickness of its own).
            double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
            double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
            Rect dest = Rect{x0, y0, x1 - x0, y1 - y0}.offsetBy(-origin.x, -origin.y);
            QRectF src;
            // Picture fraction of the slice: direct when flowing down or right.
            bool direct = _edge == GenieEdge::Top || _edge == GenieEdge::Left;
            // For Bottom or Right the flow runs backwards through the picture: slice 0 of 48 takes
            // picture fraction 47/48 to 1.
            double lo = direct ? s0 : 1 - s1, hi = direct ? s1 : 1 - s0;
            if (vertical)
                src = QRectF(0, lo * ph, pw, (hi - lo) * ph);
            else
                src = QRectF(lo * pw, 0, (hi - lo) * pw, ph);
            p.drawImage(dest.toQt(), img, src);
        }
    }

private:
    Image _picture;
    Rect _from, _to;
    GenieEdge _edge;
    double _t = 0;
};

void run(const std::shared_ptr<View>& view, const Rect& rect, GenieEdge edge, double duration, bool folding,
         std::function<void()> completion)
{
    if (!view)
        return;
    auto parent = view->superview();
    // With no superview there is nowhere to put the overlay, so the end state is applied at once.
    if (!parent || duration <= 0) {
        view->setHidden(folding);
        if (completion)
            completion();
        return;
    }
    Rect from = view->frame();
    Image picture = view->snapshot();
    auto overlay = std::make_shared<GenieOverlay>(from.united(rect), picture, from, rect, edge);
    parent->insertSubviewAbove(overlay, view);
    view->setHidden(true);
    overlay->setProgress(folding ? 0 : 1);
    double start = RunLoop::main().now();
    // The step closure schedules itself again through a shared pointer it captures; that cycle
    // lasts until the last frame clears it.
    auto step = std::make_shared<std::function<void()>>();
    std::weak_ptr<View> weakView = view;
    *step = [overlay, weakView, start, duration, folding, completion, step] {
        // Progress comes from elapsed time, not from counting frames, so late frames skip ahead;
        // the clamp at 1 makes the last frame exact.
        double t = std::min(1.0, (RunLoop::main().now() - start) / duration);
        overlay->setProgress(folding ? t : 1 - t);
        if (t < 1) {
            RunLoop::main().after(kGenieFrame, *step);
            return;
        }
        overlay->removeFromSuperview();
        if (auto v = weakView.lock())
            v->setHidden(folding);
        *step = nullptr; // breaks the self-reference
        if (completion)
            completion();
    };
    RunLoop::main().after(kGenieFrame, *step);
}
} // namespace

namespace GenieTransition {

Rect sliceRect(const Rect& from, const Rect& to, GenieEdge edge, double s, double t)
{
    // s runs from the far end of the view (0) to the end nearest the rectangle (1). The near
    // end narrows first; then the whole view slides into the rectangle.
    double squeeze = smooth(t * 1.6 - (1 - s) * 0.6);
    double slide = smooth((t - 0.3) / 0.7);
    bool vertical = edge == GenieEdge::Top || edge == GenieEdge::Bottom;
    // Flowing in through the rectangle's top edge means moving down, and so on.
    bool forward = edge == GenieEdge::Top || edge == GenieEdge::Left;
    auto lerp = [](double a, double b, double k) { return a + (b - a) * k; };
    if (vertical) {
        // Each slice keeps its fraction s along the flow in both rectangles, measured from the
        // start edge when forward and from the opposite edge otherwise.
        double fromPos = forward ? from.minY() + s * from.height() : from.maxY() - s * from.height();
        double toPos = forward ? to.minY() + s * to.height() : to.maxY() - s * to.height();
        double y = lerp(fromPos, toPos, slide);
        double left = lerp(from.minX(), to.minX(), squeeze), right = lerp(from.maxX(), to.maxX(), squeeze);
        return {left, y, right - left, 0};
    }
    double fromPos = forward ? from.minX() + s * from.width() : from.maxX() - s * from.width();
    double toPos = forward ? to.minX() + s * to.width() : to.maxX() - s * to.width();
    double x = lerp(fromPos, toPos, slide);
    double top = lerp(from.minY(), to.minY(), squeeze), bottom = lerp(from.maxY(), to.maxY(), squeeze);
    return {x, top, 0, bottom - top};
}

void genieIn(const std::shared_ptr<View>& view, const Rect& rect, GenieEdge edge, double duration,
             std::function<void()> completion)
{
    run(view, rect, edge, duration, true, std::move(completion));
}

void genieOut(const std::shared_ptr<View>& view, const Rect& rect, GenieEdge edge, double duration,
              std::function<void()> completion)
{
    run(view, rect, edge, duration, false, std::move(completion));
}

} // namespace GenieTransition
