/*
 * Animates a ripple with a self-rescheduling run-loop timer: rippleFrom records the centre and
 * start time, and step, about 60 times a second, turns elapsed time into _progress (0 to 1, -1
 * when idle) and asks for a redraw. draw paints the button, then an eased, fading circle, clipped
 * to the bounds.
 */
#include "platform/ui/extras/RippleButton.h"

#include "platform/ui/Canvas.h"

#include <cmath>

RippleButton::RippleButton(const Rect& frame) : Button(frame)
{
    setDrawsContent(true);
    setClipsToBounds(true);
}

RippleButton::~RippleButton()
{
    if (_token)
        RunLoop::main().cancel(_token);
}

double RippleButton::fullRadius() const
{
    Rect b = bounds();
    if (_diameter > 0)
        return _diameter / 2;
    // Far enough from the touch to reach every corner.
    double dx = std::max(_center.x, b.width() - _center.x);
    double dy = std::max(_center.y, b.height() - _center.y);
    // E.g. a 100x40 button touched at (30, 10): dx 70, dy 30, radius about 76.
    return std::hypot(dx, dy);
}

double RippleButton::rippleRadius() const
{
    if (_progress < 0)
        return 0;
    // Ease-out reaching full size at progress 1/1.4, about 0.71: at progress 0.25 the radius is 1
    // - 0.65² ≈ 0.58 of full.
    double eased = 1 - std::pow(1 - std::min(1.0, _progress * 1.4), 2);
    return fullRadius() * eased;
}

void RippleButton::rippleFrom(Point p)
{
    _center = p;
    _progress = 0;
    _started = RunLoop::main().now();
    setNeedsDisplay();
    if (_token)
        RunLoop::main().cancel(_token);
    std::weak_ptr<RippleButton> weak = std::static_pointer_cast<RippleButton>(shared_from_this());
    _token = RunLoop::main().after(1.0 / 60, [weak] {
        if (auto b = weak.lock())
            b->step();
    });
}

void RippleButton::step()
{
    _token = 0;
    // Progress comes from elapsed time, so late frames do not slow the ripple; the duration is
    // floored at 1 ms to avoid dividing by zero.
    _progress = (RunLoop::main().now() - _started) / std::max(_duration, 1e-3);
    if (_progress >= 1)
        _progress = -1;
    // The last redraw, with progress -1, clears the circle.
    setNeedsDisplay();
    if (_progress < 0)
        return;
    std::weak_ptr<RippleButton> weak = std::static_pointer_cast<RippleButton>(shared_from_this());
    _token = RunLoop::main().after(1.0 / 60, [weak] {
        if (auto b = weak.lock())
            b->step();
    });
}

void RippleButton::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (!touches.empty() && isEnabled())
        rippleFrom(touches.front()->locationInView(this));
    Button::touchesBegan(touches, event);
}

void RippleButton::draw(Canvas& canvas, const Rect& dirtyRect)
{
    Button::draw(canvas, dirtyRect);
    if (_progress < 0)
        return;
    double r = rippleRadius();
    // Full colour until 0.6, then a linear fade to 0 at 1: progress 0.8 gives half the alpha.
    double fade = _progress < 0.6 ? 1 : std::max(0.0, 1 - (_progress - 0.6) / 0.4);
    Color c = _rippleColor.withAlpha(_rippleColor.alpha() * fade);
    canvas.fillEllipse({_center.x - r, _center.y - r, 2 * r, 2 * r}, c);
}
