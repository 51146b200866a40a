/*
 * Tracks a control's enabled, selected and highlighted flags and turns touches into control events
 * delivered to registered actions. A touch highlights the control and sends TouchDown, moves send
 * drag events as it crosses the bounds, and lifting it sends TouchUpInside or TouchUpOutside, with
 * the tracking hooks called alongside. The setters call stateDidChange only when a flag actually
 * changes.
 */
#include "Control.h"

#include "GestureRecognizer.h"

Control::Control(const Rect& frame) : View(frame) {}

void Control::setEnabled(bool on)
{
    if (on == _enabled)
        return;
    _enabled = on;
    // Disabling mid-touch drops the highlight and the tracking, so a later touchesEnded or
    // touchesCancelled falls through to the superclass because nothing is held.
    if (!on) {
        _highlighted = false;
        _tracking = false;
    }
    stateDidChange();
}

void Control::setSelected(bool on)
{
    if (on == _selected)
        return;
    _selected = on;
    stateDidChange();
}

void Control::setHighlighted(bool on)
{
    if (on == _highlighted)
        return;
    _highlighted = on;
    stateDidChange();
}

ControlState Control::state() const
{
    // The flags combine bitwise: a disabled, selected control gives Disabled|Selected, and with no
    // flag set the state is zero.
    unsigned s = 0;
    if (_highlighted)
        s |= unsigned(ControlState::Highlighted);
    if (!_enabled)
        s |= unsigned(ControlState::Disabled);
    if (_selected)
        s |= unsigned(ControlState::Selected);
    return ControlState(s);
}

void Control::setContentHorizontalAlignment(ControlContentHorizontalAlignment a)
{
    _hAlign = a;
    setNeedsLayout();
    setNeedsDisplay();
}

void Control::setContentVerticalAlignment(ControlContentVerticalAlignment a)
{
    _vAlign = a;
    setNeedsLayout();
    setNeedsDisplay();
}

int Control::addTarget(ControlEvent events, Action action)
{
    // Ids increase with each call, so removeTarget by id removes just that registration.
    int id = _nextTargetId++;
    _targets.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeTarget(int id)
{
    _targets.erase(std::remove_if(_targets.begin(), _targets.end(), [id](const Target& t) { return t.id == id; }),
                   _targets.end());
}

void Control::removeTargets(ControlEvent events)
{
    // Clears the given bits from every target, then drops the targets left with no events; a
    // target registered for more events keeps the rest.
    for (auto& t : _targets)
        t.events = ControlEvent(unsigned(t.events) & ~unsigned(events));
    _targets.erase(std::remove_if(_targets.begin(), _targets.end(), [](const Target& t) { return unsigned(t.events) == 0; }),
                   _targets.end());
}

bool Control::hasTargets(ControlEvent events) const
{
    for (auto& t : _targets)
        if (t.events & events)
            return true;
    return false;
}

void Control::sendActions(ControlEvent events)
{
    // The handler may remove targets or release the screen: work on a copy, keep self alive.
    auto keep = shared_from_this();
    auto targets = _targets;
    // Actions run in registration order, each once even if it matches several of the given events.
    for (auto& t : targets)
        if ((t.events & events) && t.action)
            t.action(*this);
}

// A disabled control passes its touches up the responder chain (a cell under it still sees them).
void Control::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (!_enabled)
        return View::touchesBegan(touches, event);
    if (touches.empty())
        return;
    auto& t = *touches.front();
    // Tracking follows beginTracking's answer, while the highlight and TouchDown are sent whatever
    // it returns.
    _tracking = beginTracking(t, event);
    _touchInside = true;
    setHighlighted(true);
    if (t.tapCount() > 1)
        sendActions(ControlEvent::TouchDownRepeat);
    sendActions(ControlEvent::TouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (!_enabled && !_tracking)
        return View::touchesMoved(touches, event);
    if (touches.empty())
        return;
    auto& t = *touches.front();
    // Inside is tested afresh on each move: enter or exit fires only on a change, while the inside
    // or outside drag event fires on every move.
    bool inside = pointInside(t.locationInView(this), &event);
    bool was = _touchInside;
    _touchInside = inside;
    setHighlighted(inside);
    // Once continueTracking returns false, tracking stays off for the rest of the touch.
    if (_tracking)
        _tracking = continueTracking(t, event);
    if (inside != was)
        sendActions(inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
    sendActions(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (touches.empty())
        return;
    if (!_enabled && !_tracking && !_highlighted)
        return View::touchesEnded(touches, event);
    auto& t = *touches.front();
    bool inside = pointInside(t.locationInView(this), &event);
    bool wasTracking = _tracking;
    _tracking = false;
    _touchInside = false;
    setHighlighted(false);
    if (!_enabled)
        return;
    if (wasTracking)
        endTracking(&t, &event);
    sendActions(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (!_enabled && !_tracking && !_highlighted)
        return View::touchesCancelled(touches, event);
    bool wasTracking = _tracking;
    _tracking = false;
    _touchInside = false;
    setHighlighted(false);
    if (wasTracking)
        cancelTracking(&event);
    if (_enabled)
        sendActions(ControlEvent::TouchCancel);
}

std::shared_ptr<View> Control::hitTest(Point p, const Event* event) { return View::hitTest(p, event); }

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    if (recognizer.view().get() == this || !_enabled)
        return true;
    // A one-tap, one-touch recognizer on another view is held back when the control handles
    // TouchUpInside or TouchDown, so the control's own tap wins over it.
    if (auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer))
        return !(tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1 && hasTargets(ControlEvent::TouchUpInside | ControlEvent::TouchDown));
    return true;
}
