#pragma once
// A window: the root of a view tree, with a root view controller, a level, and the touch
// dispatch (hit-testing, gesture recognisers, then the touched view and its responder chain).
// Windows are composed on screen by level (then creation order).
#include "View.h"

#include <map>

class ViewController;

constexpr double WindowLevelNormal = 0;
constexpr double WindowLevelStatusBar = 1000;
constexpr double WindowLevelAlert = 2000;

class Window : public View {
public:
    static std::shared_ptr<Window> create(const Rect& frame);
    static std::shared_ptr<Window> create(); // the screen's bounds
    explicit Window(const Rect& frame);
    ~Window() override;

    // Setting the root on a visible window loads the controller's view at once and puts it
    // below views added to the window directly.
    std::shared_ptr<ViewController> rootViewController() const { return _root; }
    void setRootViewController(std::shared_ptr<ViewController> vc);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    double windowLevel() const { return _level; }
    void setWindowLevel(double level);
    void setHidden(bool hidden) override;
    void setFrame(const Rect& frame) override;

    // Touch input (window coordinates). All points of one moment in one call.
    void sendTouches(const std::vector<TouchInput>& inputs);
    void sendTouch(int id, TouchPhase phase, Point location) { sendTouches({{id, phase, location}}); }
    // Cancels every touch in progress (e.g. when an alert appears or the app resigns).
    void cancelAllTouches();
    bool hasActiveTouches() const { return !_touches.empty(); }
    void sendScrollWheel(Point delta, Point location);
    // Delivers touches a delaying recogniser held back once none still delays them.
    void _releaseHeldTouches();

    // The screen wishes of the top controller.
    std::shared_ptr<ViewController> topViewController() const;

    // Dirty area in window coordinates, collected for the compositor.
    void invalidateRect(const Rect& r);
    void invalidateAll();
    bool hasDirtyArea() const { return _allDirty || !_dirty.empty(); }
    bool isAllDirty() const { return _allDirty; }
    std::vector<Rect> takeDirtyRects(bool& all);

    Responder* nextResponder() const override;

    // Creation order, for composition ties.
    unsigned long long serial() const { return _serial; }

private:
    void dispatch(const std::vector<std::shared_ptr<Touch>>& changed, TouchPhase phase);
    void deliverToView(const std::shared_ptr<Touch>& touch, TouchPhase phase, const Event& event);
    std::shared_ptr<ViewController> _root;
    double _level = WindowLevelNormal;
    std::map<int, std::shared_ptr<Touch>> _touches;
    std::vector<Rect> _dirty;
    bool _allDirty = true;
    unsigned long long _serial = 0;
    double _lastTapTime = -1;
    Point _lastTapPoint;
    int _lastTapCount = 0;
};
