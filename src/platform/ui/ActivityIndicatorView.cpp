/*
 * Drives the spinner by rescheduling itself on the main run loop. startAnimating calls tick, and
 * each tick advances the step and schedules the next one. stopAnimating or the destructor cancels
 * the pending tick through the saved token. draw reads the step to decide which spoke is
 * brightest.
 */
#include "ActivityIndicatorView.h"

#include "Canvas.h"

#include "platform/foundation/RunLoop.h"

#include <cmath>
#include <numbers>

namespace {
constexpr int spokes = 12;
constexpr double stepSeconds = 1.0 / 12; // one turn a second
} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : View(), _style(style)
{
    double side = style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    setFrame({0, 0, side, side});
    setDrawsContent(true);
    setUserInteractionEnabled(false);
    // Starts hidden, matching a stopped spinner with hidesWhenStopped on by default.
    View::setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    if (_token)
        RunLoop::main().cancel(_token);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style)
{
    _style = style;
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(std::optional<Color> color)
{
    _color = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool on)
{
    _hidesWhenStopped = on;
    if (!_animating)
        setHidden(on);
}

void ActivityIndicatorView::startAnimating()
{
    if (_animating)
        return;
    _animating = true;
    setHidden(false);
    tick();
}

void ActivityIndicatorView::stopAnimating()
{
    if (!_animating)
        return;
    _animating = false;
    if (_token)
        RunLoop::main().cancel(_token);
    _token = 0;
    if (_hidesWhenStopped)
        setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::tick()
{
    // The callback holds only a weak reference, so a pending step never keeps the view alive. If
    // the view is not owned by a shared_ptr, the lock fails and the spinner never advances.
    std::weak_ptr<View> weak = weak_from_this();
    _token = RunLoop::main().after(stepSeconds, [weak] {
        auto self = std::static_pointer_cast<ActivityIndicatorView>(weak.lock());
        if (!self || !self->_animating)
            return;
        // The step advances even without a window; only the redraw is skipped.
        self->_step = (self->_step + 1) % spokes;
        // Only spin where someone can see it.
        if (self->window())
            self->setNeedsDisplay();
        self->tick();
    });
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    double side = _style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    return {side, side};
}

void ActivityIndicatorView::draw(Canvas& canvas, const Rect&)
{
    Rect b = bounds();
    // An explicit colour wins; otherwise the Gray style draws gray and both white styles draw
    // white.
    Color base = _color ? *_color : (_style == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white());
    double r = std::min(b.width(), b.height()) / 2;
    Point c = b.center();
    // A side of 20 gives r 10 and width 2, and a side of 37 gives r 18.5 and width 3.7; 1.5 is the
    // floor for tiny bounds.
    canvas.setLineWidth(std::max(1.5, r * 0.2));
    canvas.setLineCap(Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        // age counts the steps since spoke i was current. With _step 3, spoke 3 has age 0 and
        // alpha 1, and spoke 4 has age 11 and alpha 0.25; spoke 0 points straight up.
        int age = (_step - i + spokes) % spokes;
        double alpha = 1.0 - 0.75 * age / double(spokes - 1);
        Point a{c.x + std::cos(angle) * r * 0.5, c.y + std::sin(angle) * r * 0.5};
        Point e{c.x + std::cos(angle) * r * 0.9, c.y + std::sin(angle) * r * 0.9};
        canvas.drawLine(a, e, base.withAlpha(base.alpha() * alpha));
    }
}
