#pragma once
// Gesture recognisers: attached to a view, they see the touches of that view's subtree before
// the touched view does. When one recognises, the touches still in the view are cancelled
// (cancelsTouchesInView) and other recognisers fail unless a delegate lets them run together.
//
// Actions: `addTarget([](GestureRecognizer& g) { ... })`; discrete gestures (tap, swipe) call it
// once when recognised, continuous ones (long press, pan, pinch) on began, changed and ended.
#include "Geometry.h"
#include "Responder.h"

#include <functional>
#include <memory>
#include <vector>

class View;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class GestureRecognizer;

// Optional delegate hooks; the defaults keep the platform's behaviour.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& g) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& g, const Touch& touch) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& g, GestureRecognizer& other)
    {
        return false;
    }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();

    void addTarget(Action action);
    void removeAllTargets();

    GestureRecognizerState state() const { return _state; }
    std::shared_ptr<View> view() const { return _view.lock(); }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled); // disabling cancels a gesture in progress
    bool cancelsTouchesInView() const { return _cancelsTouchesInView; }
    void setCancelsTouchesInView(bool on) { _cancelsTouchesInView = on; }
    bool delaysTouchesBegan() const { return _delaysTouchesBegan; }
    void setDelaysTouchesBegan(bool on) { _delaysTouchesBegan = on; }
    bool delaysTouchesEnded() const { return _delaysTouchesEnded; }
    void setDelaysTouchesEnded(bool on) { _delaysTouchesEnded = on; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { _delegate = std::move(d); }
    // This recogniser waits until `other` fails (and fails if it recognises).
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // Where the gesture is (centroid of its touches) in `view`'s coordinates (window when null).
    Point locationInView(const View* view) const;
    Point locationInView(const std::shared_ptr<View>& view) const { return locationInView(view.get()); }
    size_t numberOfTouches() const { return _touches.size(); }
    Point locationOfTouch(size_t index, const View* view) const;

    // --- Subclass side ----------------------------------------------------------------------
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    virtual void reset();
    virtual bool isDiscrete() const { return false; }
    // Default: true when either side's delegate allows running together.
    bool canRunWith(GestureRecognizer& other);

    // --- Dispatch (window) ------------------------------------------------------------------
    void _attach(const std::shared_ptr<View>& view) { _view = view; }
    void _setState(GestureRecognizerState s);
    bool _isActive() const;
    bool _hasPendingRecognition() const { return _pendingRecognition; }
    const std::vector<std::shared_ptr<Touch>>& _trackedTouches() const { return _touches; }
    void _trackTouch(const std::shared_ptr<Touch>& t);
    void _untrackTouch(const std::shared_ptr<Touch>& t);
    // Forget touches and state at the end of a sequence.
    void _finishSequence();
    void _failDependentsOrFire();
    // Multi-tap recognisers keep their count across finger lifts.
    virtual bool keepsTouchesBetweenSequences() const { return false; }

protected:
    // Subclasses call these to move through the states.
    void setState(GestureRecognizerState s) { _setState(s); }
    void fail() { _setState(GestureRecognizerState::Failed); }
    // The centroid of the tracked touches in window coordinates.
    Point windowCentroid() const;
    double now() const;

private:
    friend class Window;
    void sendActions();
    void _resetSoon();
    bool dependenciesResolved() const;
    bool dependencyRecognized() const;

    GestureRecognizerState _state = GestureRecognizerState::Possible;
    std::weak_ptr<View> _view;
    std::vector<Action> _actions;
    bool _enabled = true;
    bool _cancelsTouchesInView = true;
    bool _delaysTouchesBegan = false;
    bool _delaysTouchesEnded = true;
    std::weak_ptr<GestureRecognizerDelegate> _delegate;
    std::vector<std::weak_ptr<GestureRecognizer>> _mustFail;
    std::vector<std::weak_ptr<GestureRecognizer>> _waitingOnMe;
    std::vector<std::shared_ptr<Touch>> _touches;
    bool _pendingRecognition = false;
    GestureRecognizerState _pendingState = GestureRecognizerState::Possible;
    bool _inDispatchEnd = false;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create(Action action = {})
    {
        return std::make_shared<TapGestureRecognizer>(std::move(action));
    }
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired() const { return _taps; }
    void setNumberOfTapsRequired(int n) { _taps = n; }
    int numberOfTouchesRequired() const { return _touchesRequired; }
    void setNumberOfTouchesRequired(int n) { _touchesRequired = n; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;
    bool isDiscrete() const override { return true; }
    bool keepsTouchesBetweenSequences() const override;

private:
    int _taps = 1;
    int _touchesRequired = 1;
    int _tapsSeen = 0;
    size_t _maxTouches = 0;
    Point _start;
    unsigned long long _timer = 0;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> create(Action action = {})
    {
        return std::make_shared<LongPressGestureRecognizer>(std::move(action));
    }
    using GestureRecognizer::GestureRecognizer;
    double minimumPressDuration() const { return _duration; }
    void setMinimumPressDuration(double s) { _duration = s; }
    double allowableMovement() const { return _movement; }
    void setAllowableMovement(double m) { _movement = m; }
    int numberOfTouchesRequired() const { return _touchesRequired; }
    void setNumberOfTouchesRequired(int n) { _touchesRequired = n; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double _duration = 0.5;
    double _movement = 10;
    int _touchesRequired = 1;
    Point _start;
    unsigned long long _timer = 0;
};

class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> create(Action action = {})
    {
        return std::make_shared<PanGestureRecognizer>(std::move(action));
    }
    using GestureRecognizer::GestureRecognizer;
    // Movement since the gesture began (or since setTranslation), in `view`'s coordinates.
    Point translationInView(const View* view) const;
    Point translationInView(const std::shared_ptr<View>& view) const { return translationInView(view.get()); }
    void setTranslation(Point translation, const View* view);
    // Points per second over the last moves.
    Point velocityInView(const View* view) const;
    Point velocityInView(const std::shared_ptr<View>& view) const { return velocityInView(view.get()); }
    size_t minimumNumberOfTouches() const { return _minTouches; }
    void setMinimumNumberOfTouches(size_t n) { _minTouches = n; }
    size_t maximumNumberOfTouches() const { return _maxTouches; }
    void setMaximumNumberOfTouches(size_t n) { _maxTouches = n; }
    // Only begin when the first touch starts within this distance of the view's left edge
    // (0: anywhere) — the edge swipe of back navigation.
    void setEdgeWidth(double w) { _edge = w; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

    static constexpr double hysteresis = 10; // points moved before a pan begins

private:
    void sample();
    size_t _minTouches = 1;
    size_t _maxTouches = 1000;
    double _edge = 0;
    Point _origin;      // centroid at start, window coordinates
    Point _offset;      // translation adjustment from setTranslation
    Point _lastPoint;
    double _lastTime = 0;
    Point _velocity;
};

class PinchGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PinchGestureRecognizer> create(Action action = {})
    {
        return std::make_shared<PinchGestureRecognizer>(std::move(action));
    }
    using GestureRecognizer::GestureRecognizer;
    // Distance between the two touches relative to the start (settable, as apps reset it to 1).
    double scale() const { return _scale; }
    void setScale(double s);
    double velocity() const { return _velocity; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double spread() const;
    double _startSpread = 0;
    double _scaleBase = 1;
    double _scale = 1;
    double _velocity = 0;
    double _lastTime = 0;
};

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1 << 0,
    SwipeDirectionLeft = 1 << 1,
    SwipeDirectionUp = 1 << 2,
    SwipeDirectionDown = 1 << 3,
};

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<SwipeGestureRecognizer> create(Action action = {})
    {
        return std::make_shared<SwipeGestureRecognizer>(std::move(action));
    }
    using GestureRecognizer::GestureRecognizer;
    unsigned direction() const { return _direction; }
    void setDirection(unsigned d) { _direction = d; }
    int numberOfTouchesRequired() const { return _touchesRequired; }
    void setNumberOfTouchesRequired(int n) { _touchesRequired = n; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;
    bool isDiscrete() const override { return true; }

    static constexpr double minimumDistance = 30;
    static constexpr double maximumDuration = 0.5;

private:
    unsigned _direction = SwipeDirectionRight;
    int _touchesRequired = 1;
    Point _start;
    double _startTime = 0;
};
