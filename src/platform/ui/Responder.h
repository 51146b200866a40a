#pragma once
// Touches, events, the responder chain and the text-input hook.
//
// A touch goes to the view found by hit-testing; what a view does not handle goes up its
// responder chain: view → superview → ... → the view controller whose view it is → that view's
// superview → ... → window → Application. The default touch handlers forward to nextResponder().
#include "Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    // Location in `view`'s coordinates (window coordinates when null).
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point locationInView(const std::shared_ptr<View>& view) const { return locationInView(view.get()); }
    Point previousLocationInView(const std::shared_ptr<View>& view) const { return previousLocationInView(view.get()); }
    TouchPhase phase() const { return _phase; }
    int tapCount() const { return _tapCount; }
    double timestamp() const { return _timestamp; }
    // The hit-tested view the touch began in (it keeps it while it moves).
    std::shared_ptr<View> view() const { return _view.lock(); }
    Window* window() const { return _window; }

    // Filled by the window's dispatch.
    Point _location;     // window coordinates
    Point _previous;
    TouchPhase _phase = TouchPhase::Began;
    int _tapCount = 1;
    double _timestamp = 0;
    std::weak_ptr<View> _view;
    Window* _window = nullptr;
    int _id = 0;
    std::vector<std::weak_ptr<GestureRecognizer>> _recognizers;
    bool _deliverToView = true;
    bool _held = false;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

// One touch point as the host or a test helper feeds it.
struct TouchInput {
    int id = 0;            // stable per finger within a sequence
    TouchPhase phase = TouchPhase::Began;
    Point location;        // window coordinates
};


class Event {
public:
    explicit Event(TouchSet touches = {}, double timestamp = 0) : _touches(std::move(touches)), _timestamp(timestamp) {}
    const TouchSet& allTouches() const { return _touches; }
    double timestamp() const { return _timestamp; }

private:
    TouchSet _touches;
    double _timestamp;
};

// Keyboard text for the focused text input (the first responder that answers
// textInputClient()). The desktop host and the test helpers feed it.
class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    virtual bool hasText() const = 0;
    // Typed or committed text; "\n" is the return key.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // Input-method composition (pinyin before a candidate is chosen): replaces the marked text
    // with `text` (empty clears it), caret at `selectedLocation` inside it (UTF-16).
    virtual void setMarkedText(const std::string& text, long selectedLocation) = 0;
    // Ends composition, keeping the marked text as typed.
    virtual void unmarkText() = 0;
    virtual std::optional<std::string> markedText() const { return std::nullopt; }
    // A paste arrives as one insertion (delegates see one change of the whole text).
    virtual void paste(const std::string& text) { insertText(text); }
};

class Responder {
public:
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Wheel scrolling (desktop host) at a window location; delta in points. Scroll views take it.
    virtual void scrollWheel(Point delta, Point windowLocation);

    // First responder (one for the whole application).
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static Responder* firstResponder();
    // The text input of the current first responder, or null.
    static TextInputClient* focusedTextInput();

    // What keyboard text goes to when this is the first responder (null: none).
    virtual TextInputClient* textInputClient() { return nullptr; }

protected:
    // A strong reference to this responder (views and controllers are held by shared_ptr).
    virtual std::shared_ptr<Responder> sharedResponder() { return nullptr; }
};
