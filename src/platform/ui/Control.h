#pragma once
// A view that tracks touches and sends actions: states (normal, highlighted, selected,
// disabled) and target-action per event.
//
// Target-action: `addTarget(ControlEvent::TouchUpInside, [](Control& sender) { ... })` returns an
// id for removeTarget; handlers run in the order added. A handler that captures the owning
// screen should capture it weakly (the control owns the handler).
#include "View.h"

#include <functional>

// Events as a bit mask: ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside.
enum class ControlEvent : unsigned {
    TouchDown = 1 << 0,
    TouchDownRepeat = 1 << 1,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchDragEnter = 1 << 4,
    TouchDragExit = 1 << 5,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
    EditingDidBegin = 1 << 16,
    EditingChanged = 1 << 17,
    EditingDidEnd = 1 << 18,
    EditingDidEndOnExit = 1 << 19,
    AllTouchEvents = 0x0fff,
    AllEditingEvents = 0xf0000,
    AllEvents = 0xffffffff,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) { return ControlEvent(unsigned(a) | unsigned(b)); }
constexpr bool operator&(ControlEvent a, ControlEvent b) { return (unsigned(a) & unsigned(b)) != 0; }

// States as a bit mask; Normal is 0. Per-state values of a button fall back to Normal.
enum class ControlState : unsigned {
    Normal = 0,
    Highlighted = 1 << 0,
    Disabled = 1 << 1,
    Selected = 1 << 2,
};
constexpr ControlState operator|(ControlState a, ControlState b) { return ControlState(unsigned(a) | unsigned(b)); }
constexpr bool operator&(ControlState a, ControlState b) { return (unsigned(a) & unsigned(b)) != 0; }

enum class ControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ControlContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    static std::shared_ptr<Control> create(const Rect& frame = {}) { return std::make_shared<Control>(frame); }
    explicit Control(const Rect& frame = {});

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool on);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool on);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool on);
    // Normal, or the combination of highlighted / disabled / selected bits.
    ControlState state() const;
    bool isTracking() const { return _tracking; }
    bool isTouchInside() const { return _touchInside; }

    ControlContentHorizontalAlignment contentHorizontalAlignment() const { return _hAlign; }
    void setContentHorizontalAlignment(ControlContentHorizontalAlignment a);
    ControlContentVerticalAlignment contentVerticalAlignment() const { return _vAlign; }
    void setContentVerticalAlignment(ControlContentVerticalAlignment a);

    // Target-action. `events` is a mask of ControlEvent values.
    int addTarget(ControlEvent events, Action action);
    void removeTarget(int id);
    void removeTargets(ControlEvent events = ControlEvent::AllEvents);
    bool hasTargets(ControlEvent events) const;
    // Sends the actions of the events now (e.g. value changed after a programmatic change).
    void sendActions(ControlEvent events);

    // Tracking hooks (return false to stop tracking).
    virtual bool beginTracking(const Touch& touch, const Event& event) { return true; }
    virtual bool continueTracking(const Touch& touch, const Event& event) { return true; }
    virtual void endTracking(const Touch* touch, const Event* event) {}
    virtual void cancelTracking(const Event* event) {}

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    std::shared_ptr<View> hitTest(Point p, const Event* event) override;
    // A single tap recogniser on a superview does not take a tap that lands on an enabled control.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    struct Target {
        int id;
        ControlEvent events;
        Action action;
    };
    std::vector<Target> _targets;
    int _nextTargetId = 1;
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _tracking = false;
    bool _touchInside = false;
    ControlContentHorizontalAlignment _hAlign = ControlContentHorizontalAlignment::Center;
    ControlContentVerticalAlignment _vAlign = ControlContentVerticalAlignment::Center;
};
