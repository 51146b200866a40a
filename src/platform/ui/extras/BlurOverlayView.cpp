/*
 * Makes a dark blur view when built, but adds it as the bottom subview only later, on moving to a
 * superview or on layout, once shared ownership exists; ended touches call onTap.
 */
#include "platform/ui/extras/BlurOverlayView.h"

BlurOverlayView::BlurOverlayView(const Rect& frame, bool live) : View(frame)
{
    _blur = VisualEffectView::create(BlurEffectStyle::Dark, bounds());
    _blur->setLive(live);
    _blur->setUserInteractionEnabled(false);
}

// The blur joins once the overlay is owned (not while it is being made).
void BlurOverlayView::attachParts()
{
    // weak_from_this is still expired inside the constructor, so insertion has to wait until then.
    if (_blur->superview().get() != this && !weak_from_this().expired())
        insertSubview(_blur, 0);
}

void BlurOverlayView::didMoveToSuperview()
{
    attachParts();
    View::didMoveToSuperview();
}

void BlurOverlayView::layoutSubviews()
{
    attachParts();
    _blur->setFrame(bounds());
}

void BlurOverlayView::touchesEnded(const TouchSet& touches, const Event&)
{
    if (!_tapHandling || touches.empty())
        return;
    auto keep = shared_from_this();
    if (_onTap)
        _onTap(*this);
}
