/*
 * Runs gesture recognition as a state machine fed with touches, plus tap, long-press, pan, pinch
 * and swipe recognisers built on it. Subclasses update their own measurements in the touch
 * callbacks and move the state; _setState then applies the vetoes of delegate and views, defers
 * recognition until required recognisers have failed, fails competitors sharing the touches,
 * cancels the touches to views and sends the actions. Each recogniser keeps weak links both ways
 * to the recognisers it waits on, so a failure can wake the waiting ones. Once all fingers are up
 * and the gesture has ended or failed, a reset is posted to the main run loop, and subclass
 * reset() clears per-sequence data.
 */
#include "GestureRecognizer.h"

#include "View.h"
#include "Window.h"

#include "platform/foundation/RunLoop.h"

#include <cmath>

namespace {

// Ended counts as recognised, so a recogniser that must wait for another's failure will not fire
// after that one has completed.
bool recognizing(GestureRecognizerState s)
{
    return s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed ||
           s == GestureRecognizerState::Ended;
}

} // namespace

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        _actions.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Action action)
{
    if (action)
        _actions.push_back(std::move(action));
}

void GestureRecognizer::removeAllTargets() { _actions.clear(); }

// Disabling cancels an active gesture (sending its actions) and then resets at once; re-enabling
// only sets the flag.
void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    if (!enabled) {
        if (_state == GestureRecognizerState::Began || _state == GestureRecognizerState::Changed)
            _setState(GestureRecognizerState::Cancelled);
        _enabled = false;
        _finishSequence();
        return;
    }
    _enabled = true;
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other)
{
    // A null recogniser or the recogniser itself is ignored.
    if (!other || other.get() == this)
        return;
    _mustFail.push_back(other);
    // The reverse link lets the other recogniser fail or release this one when its own state
    // settles.
    other->_waitingOnMe.push_back(weak_from_this());
}

Point GestureRecognizer::windowCentroid() const
{
    // With no touches this is the zero point; otherwise it is the mean, so touches at (0,0) and
    // (10,20) give (5,10).
    if (_touches.empty())
        return {};
    Point sum;
    for (auto& t : _touches)
        sum = sum + t->_location;
    return sum * (1.0 / double(_touches.size()));
}

Point GestureRecognizer::locationInView(const View* view) const
{
    Point p = windowCentroid();
    if (!view)
        return p;
    // The centroid is kept in window coordinates; a null view returns it as is.
    return view->convertPointFrom(p, nullptr);
}

Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const
{
    // An out-of-range index gives the zero point.
    if (index >= _touches.size())
        return {};
    return _touches[index]->locationInView(view);
}

double GestureRecognizer::now() const { return RunLoop::main().now(); }

void GestureRecognizer::touchesBegan(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesEnded(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    // An active gesture is cancelled and a pending one fails; a gesture that has already ended or
    // failed is left as it is.
    if (_state == GestureRecognizerState::Began || _state == GestureRecognizerState::Changed)
        _setState(GestureRecognizerState::Cancelled);
    else if (_state == GestureRecognizerState::Possible)
        _setState(GestureRecognizerState::Failed);
}

void GestureRecognizer::reset() {}

bool GestureRecognizer::canRunWith(GestureRecognizer& other)
{
    // Either side's delegate may allow both to run; each is asked with itself as the first
    // argument.
    if (auto d = delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(*this, other))
        return true;
    if (auto d = other.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(other, *this))
        return true;
    return false;
}

bool GestureRecognizer::_isActive() const
{
    return _state == GestureRecognizerState::Began || _state == GestureRecognizerState::Changed;
}

void GestureRecognizer::_trackTouch(const std::shared_ptr<Touch>& t)
{
    // Fingers lifted in an earlier sequence (a multi-tap's first tap) no longer count.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [](const auto& x) {
                                      // Pruning happens only when a new touch is added, so the
                                      // lifted fingers stay counted until the next sequence
                                      // starts.
                                      return x->_phase == TouchPhase::Ended || x->_phase == TouchPhase::Cancelled;
                                  }),
                   _touches.end());
    if (std::find(_touches.begin(), _touches.end(), t) == _touches.end())
        _touches.push_back(t);
}

void GestureRecognizer::_untrackTouch(const std::shared_ptr<Touch>& t)
{
    _touches.erase(std::remove(_touches.begin(), _touches.end(), t), _touches.end());
}

bool GestureRecognizer::dependenciesResolved() const
{
    // A recogniser this one waits on blocks it unless it has been destroyed, is disabled, or has
    // failed or been cancelled; one still Possible or already Ended blocks.
    for (auto& w : _mustFail)
        if (auto g = w.lock(); g && g->isEnabled() && g->_state != GestureRecognizerState::Failed &&
                               g->_state != GestureRecognizerState::Cancelled)
            return false;
    return true;
}

bool GestureRecognizer::dependencyRecognized() const
{
    for (auto& w : _mustFail)
        if (auto g = w.lock(); g && recognizing(g->_state))
            return true;
    return false;
}

void GestureRecognizer::sendActions()
{
    // Holding a strong reference and iterating a copy lets an action remove targets or drop the
    // last outside reference without invalidating the loop.
    auto keep = shared_from_this();
    auto actions = _actions;
    for (auto& a : actions)
        a(*this);
}

void GestureRecognizer::_setState(GestureRecognizerState s)
{
    auto keep = shared_from_this();
    GestureRecognizerState old = _state;
    // Starting means leaving Possible by recognition: Began for continuous gestures, Ended
    // directly for discrete ones such as a tap.
    bool starting = old == GestureRecognizerState::Possible &&
                    (s == GestureRecognizerState::Began || s == GestureRecognizerState::Ended);
    if (starting) {
        bool allowed = true;
        // Vetoes are checked in order: delegate, the recogniser's own view, then each touched view
        // other than its own (an enabled control refuses a tap), and any refusal turns the change
        // into Failed.
        if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this))
            allowed = false;
        if (allowed)
            if (auto v = view(); v && !v->gestureRecognizerShouldBegin(*this))
                allowed = false;
        // The touched view may keep its own gesture (a control's tap).
        if (allowed)
            for (auto& t : _touches)
                if (auto hit = t->view(); hit && hit != view() && !hit->gestureRecognizerShouldBegin(*this))
                    allowed = false;
        // A required recogniser that has already recognised means this one can never go ahead.
        if (allowed && dependencyRecognized())
            allowed = false;
        if (!allowed) {
            s = GestureRecognizerState::Failed;
            starting = false;
        } else if (!dependenciesResolved()) {
            // Wait for the recognisers that must fail first.
            _pendingRecognition = true;
            _pendingState = s;
            return;
        }
    }
    // From here the change is applied, whether it is a fresh transition, a vetoed Failed or a
    // deferred recognition being replayed.
    _pendingRecognition = false;
    _state = s;

    if (starting) {
        // Others sharing these touches fail unless allowed to run together.
        for (auto& t : _touches)
            for (auto& w : t->_recognizers) {
                auto other = w.lock();
                if (!other || other.get() == this)
                    continue;
                // Only recognisers still Possible are failed; one already running keeps running,
                // and this can cascade through their own _setState.
                if (other->_state == GestureRecognizerState::Possible && !canRunWith(*other))
                    other->_setState(GestureRecognizerState::Failed);
            }
        if (_cancelsTouchesInView)
            for (auto& t : _touches) {
                // Each touch is cancelled to its view at most once, because the flag is cleared
                // before delivery.
                if (!t->_deliverToView)
                    continue;
                t->_deliverToView = false;
                if (t->_held) {
                    t->_held = false;
                    // A touch held back from its view is dropped instead, so the view never gets a
                    // cancel without a began.
                    continue; // the view never saw it
                }
                if (auto v = t->view())
                    v->touchesCancelled({t}, Event({t}, now()));
            }
        // Recognisers waiting for this one to fail, including ones with a deferred recognition,
        // fail now that it has begun.
        for (auto& w : _waitingOnMe)
            if (auto dep = w.lock(); dep && dep->_state == GestureRecognizerState::Possible)
                dep->_setState(GestureRecognizerState::Failed);
    }

    if (s == GestureRecognizerState::Failed) {
        // Those waiting for this one may now go ahead.
        for (auto& w : _waitingOnMe)
            if (auto dep = w.lock(); dep && dep->_pendingRecognition && dep->dependenciesResolved())
                dep->_setState(dep->_pendingState);
    }

    // Actions go out on Began and Changed, on Ended unless it came straight from Failed, and on
    // Cancelled only from an active gesture, so a vetoed or failed gesture sends nothing.
    if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed ||
        (s == GestureRecognizerState::Ended && old != GestureRecognizerState::Failed) ||
        (s == GestureRecognizerState::Cancelled && (old == GestureRecognizerState::Began || old == GestureRecognizerState::Changed)))
        sendActions();

    // Let held touches through once nothing delays them.
    for (auto& t : _touches)
        if (t->_window)
            t->_window->_releaseHeldTouches();

    // Recognised after the fingers left (a tap waiting for another to fail): start afresh.
    if ((s == GestureRecognizerState::Ended || s == GestureRecognizerState::Failed ||
         s == GestureRecognizerState::Cancelled)) {
        bool anyDown = false;
        for (auto& t : _touches)
            if (t->_phase != TouchPhase::Ended && t->_phase != TouchPhase::Cancelled)
                anyDown = true;
        // With fingers still down the reset waits for touch handling to finish the sequence;
        // during the end-of-touches delivery it is left to that code.
        if (!anyDown && !_inDispatchEnd)
            _resetSoon();
    }
}

void GestureRecognizer::_resetSoon()
{
    // After the current delivery, so the window still sees the final state.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    RunLoop::main().post([weak] {
        // By the time the post runs, another path may already have reset the recogniser to
        // Possible, and it is then left alone.
        if (auto g = weak.lock(); g && g->_state != GestureRecognizerState::Possible)
            g->_finishSequence();
    });
}

void GestureRecognizer::_finishSequence()
{
    // A recogniser waiting for others to fail keeps its touches and deferred state.
    if (_state == GestureRecognizerState::Possible && _pendingRecognition)
        return; // still waiting on another recogniser
    if (_state == GestureRecognizerState::Possible && !_touches.empty()) {
        bool anyDown = false;
        for (auto& t : _touches)
            if (t->_phase != TouchPhase::Ended && t->_phase != TouchPhase::Cancelled)
                anyDown = true;
        // A multi-tap between taps keeps its count and touches instead of resetting.
        if (!anyDown && keepsTouchesBetweenSequences())
            return;
    }
    if (_state == GestureRecognizerState::Began || _state == GestureRecognizerState::Changed) {
        // Fingers gone but never ended: cancel.
        _state = GestureRecognizerState::Cancelled;
        sendActions();
    }
    _state = GestureRecognizerState::Possible;
    _pendingRecognition = false;
    _touches.clear();
    reset();
}

void GestureRecognizer::_failDependentsOrFire() {}

// --- Tap -------------------------------------------------------------------------------------

namespace {
// Movement limit for the first tap; later taps of a multi-tap may land up to three times this far
// from the first.
constexpr double tapMovement = 10;      // points a finger may move and still tap
constexpr double tapGap = 0.35;         // seconds between taps of a multi-tap
} // namespace

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    // A new tap arrived inside the gap, so the timeout that would fail the multi-tap is stopped.
    if (_timer) {
        RunLoop::main().cancel(_timer);
        _timer = 0;
    }
    // The start point is taken only at the first finger of the first tap, so a second finger or a
    // later tap is measured against it.
    if (_tapsSeen == 0 && _maxTouches == 0)
        _start = windowCentroid();
    else if (windowCentroid().distanceTo(_start) > tapMovement * 3)
        return fail();
    // Counts fingers still down across the tracked touches; the peak over one tap must not exceed
    // the required count.
    size_t down = 0;
    for (auto& t : _trackedTouches())
        if (t->_phase == TouchPhase::Began || t->_phase == TouchPhase::Moved)
            ++down;
    _maxTouches = std::max(_maxTouches, down);
    if (int(_maxTouches) > _touchesRequired)
        fail();
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    // Effective limit is 10 points on the first tap and 30 on later ones: a finger 12 points away
    // fails a first tap but not a second.
    for (auto& t : touches)
        if (t->_location.distanceTo(_start) > tapMovement * (_tapsSeen > 0 ? 3 : 1) &&
            t->_location.distanceTo(t->_previous) >= 0 && t->_location.distanceTo(_start) > tapMovement)
            return fail();
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    bool anyDown = false;
    for (auto& t : _trackedTouches())
        if (t->_phase == TouchPhase::Began || t->_phase == TouchPhase::Moved)
            anyDown = true;
    // Nothing is judged until the last finger lifts.
    if (anyDown)
        return;
    // The peak finger count must equal the required count, so one finger fails a two-finger tap.
    if (int(_maxTouches) != _touchesRequired)
        return fail();
    ++_tapsSeen;
    _maxTouches = 0;
    if (_tapsSeen >= _taps) {
        setState(GestureRecognizerState::Ended);
        return;
    }
    // Wait for the next tap.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    // If no next tap begins within 0.35 s, the recogniser fails; touchesBegan cancels this timer.
    _timer = RunLoop::main().after(tapGap, [weak] {
        if (auto g = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) {
            g->_timer = 0;
            if (g->state() == GestureRecognizerState::Possible)
                g->_setState(GestureRecognizerState::Failed);
        }
    });
}

void TapGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& e)
{
    GestureRecognizer::touchesCancelled(touches, e);
}

void TapGestureRecognizer::reset()
{
    if (_timer)
        RunLoop::main().cancel(_timer);
    _timer = 0;
    _tapsSeen = 0;
    _maxTouches = 0;
}

// True only between taps of a multi-tap while the gap timer runs, which keeps _finishSequence from
// clearing the taps seen.
bool TapGestureRecognizer::keepsTouchesBetweenSequences() const { return _taps > 1 && _tapsSeen > 0 && _timer != 0; }

// --- Long press ------------------------------------------------------------------------------

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&)
{
    // The start is reset with each new finger, so movement is measured from the centroid at the
    // latest finger down.
    _start = windowCentroid();
    if (int(_trackedTouches().size()) != _touchesRequired) {
        // Too many fingers fail; too few just wait for more without starting the timer.
        if (int(_trackedTouches().size()) > _touchesRequired)
            fail();
        return;
    }
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    if (_timer)
        RunLoop::main().cancel(_timer);
    // The timer restarts whenever the required count is reached; when it fires and the recogniser
    // is still Possible, the press begins and its actions are sent.
    _timer = RunLoop::main().after(_duration, [weak] {
        if (auto g = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock())) {
            g->_timer = 0;
            if (g->state() == GestureRecognizerState::Possible)
                g->_setState(GestureRecognizerState::Began);
        }
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&)
{
    if (state() == GestureRecognizerState::Possible) {
        // Before the timer fires, moving the centroid farther than the allowed movement fails the
        // press.
        if (windowCentroid().distanceTo(_start) > _movement)
            fail();
        return;
    }
    if (_isActive())
        setState(GestureRecognizerState::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&)
{
    // Lifting a finger ends an active press; lifting before the timer fires fails it.
    if (_isActive())
        setState(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        fail();
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet& t, const Event& e)
{
    GestureRecognizer::touchesCancelled(t, e);
}

void LongPressGestureRecognizer::reset()
{
    if (_timer)
        RunLoop::main().cancel(_timer);
    _timer = 0;
}

// --- Pan -------------------------------------------------------------------------------------

Point PanGestureRecognizer::translationInView(const View* view) const
{
    Point c = windowCentroid();
    // After all fingers lift, the last sampled point stands in for the centroid, so the
    // translation stays at its final value.
    if (_trackedTouches().empty())
        c = _lastPoint;
    Point d = c - _origin;
    if (view) {
        // Directions in the view's coordinates (ignoring its translation).
        Point a = view->convertPointFrom(Point{0, 0}, nullptr), b = view->convertPointFrom(d, nullptr);
        d = b - a;
    }
    // The offset holds the value set by setTranslation, added to movement since then.
    return d + _offset;
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    // Rebases on the current point, so the next translation is the given value plus any later
    // movement: setTranslation({0,0}) makes later calls report movement since this call.
    _origin = _trackedTouches().empty() ? _lastPoint : windowCentroid();
    _offset = translation;
    (void)view;
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    Point v = _velocity;
    if (view) {
        Point a = view->convertPointFrom(Point{0, 0}, nullptr), b = view->convertPointFrom(v, nullptr);
        v = b - a;
    }
    return v;
}

void PanGestureRecognizer::sample()
{
    Point c = windowCentroid();
    double t = now();
    double dt = t - _lastTime;
    // Samples closer than a microsecond are skipped to avoid dividing by zero time.
    if (dt > 1e-6) {
        Point inst = (c - _lastPoint) * (1.0 / dt);
        // Smooth over the last moves.
        _velocity = _velocity * 0.2 + inst * 0.8;
    }
    _lastPoint = c;
    _lastTime = t;
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    // Extra fingers fail a pan that has not begun; during an active pan they are ignored.
    if (_trackedTouches().size() > _maxTouches) {
        if (state() == GestureRecognizerState::Possible)
            fail();
        return;
    }
    if (state() == GestureRecognizerState::Possible && _trackedTouches().size() == touches.size()) {
        // For an edge pan, the first fingers must land within _edge points of the view's left
        // side.
        if (_edge > 0) {
            auto v = view();
            Point p = v ? v->convertPointFrom(windowCentroid(), nullptr) : windowCentroid();
            if (p.x > _edge)
                return fail();
        }
    }
    // A new finger moves the centroid: keep the translation continuous.
    Point before = _lastPoint;
    // When fingers join, the origin moves by the jump of the centroid: centroid 100 with origin
    // 50, then 120 after a second finger, gives origin 70, so the translation stays 50.
    _origin = _origin + (windowCentroid() - (_trackedTouches().size() == touches.size() ? windowCentroid() : before));
    if (_trackedTouches().size() == touches.size())
        _origin = windowCentroid();
    _lastPoint = windowCentroid();
    _lastTime = now();
    _velocity = {};
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event&)
{
    // Sampled on every move, even before the pan begins, so the velocity is current when it
    // starts.
    sample();
    if (state() == GestureRecognizerState::Possible) {
        // Recognition needs at least the minimum finger count and a move of hysteresis points from
        // the origin.
        if (_trackedTouches().size() < _minTouches)
            return;
        Point d = windowCentroid() - _origin;
        if (std::hypot(d.x, d.y) < hysteresis)
            return;
        setState(GestureRecognizerState::Began);
        return;
    }
    if (_isActive())
        setState(GestureRecognizerState::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    bool anyDown = false;
    for (auto& t : _trackedTouches())
        if (t->_phase == TouchPhase::Began || t->_phase == TouchPhase::Moved)
            anyDown = true;
    // Lifting some fingers keeps the pan going; it ends or fails only when the last finger lifts.
    if (anyDown)
        return;
    _lastPoint = windowCentroid();
    if (_isActive())
        setState(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        fail();
}

void PanGestureRecognizer::touchesCancelled(const TouchSet& t, const Event& e) { GestureRecognizer::touchesCancelled(t, e); }

void PanGestureRecognizer::reset()
{
    // Origin and last point are not cleared; touchesBegan sets them again for the next sequence.
    _offset = {};
    _velocity = {};
}

// --- Pinch -----------------------------------------------------------------------------------

double PinchGestureRecognizer::spread() const
{
    // Uses only the first two tracked touches; with fewer than two the spread is 0.
    const auto& ts = _trackedTouches();
    if (ts.size() < 2)
        return 0;
    return ts[0]->_location.distanceTo(ts[1]->_location);
}

void PinchGestureRecognizer::setScale(double s)
{
    // Apps reset the scale to 1 after applying it: later moves are relative to now.
    _scale = s;
    // Rebases scale and spread so later moves multiply from the current fingers: setScale(1) at
    // spread 100 makes a spread of 150 give 1.5.
    _scaleBase = s;
    _startSpread = spread();
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event&)
{
    // The baseline is taken when the second finger lands, from the scale the gesture has now.
    if (_trackedTouches().size() == 2) {
        _startSpread = spread();
        _scaleBase = _scale;
        _lastTime = now();
    } else if (_trackedTouches().size() > 2 && state() == GestureRecognizerState::Possible) {
        fail();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event&)
{
    // A zero start spread (fewer than two fingers when it was taken) would divide by zero, so such
    // moves are ignored.
    if (_trackedTouches().size() < 2 || _startSpread <= 0)
        return;
    // Scale is proportional to spread: base 1, start 80 and now 120 give 1.5.
    double s = _scaleBase * spread() / _startSpread;
    double t = now();
    if (t - _lastTime > 1e-6)
        _velocity = (s - _scale) / (t - _lastTime);
    _lastTime = t;
    if (state() == GestureRecognizerState::Possible) {
        // A small change of spread before it counts as a pinch.
        if (std::abs(spread() - _startSpread) < 3)
            return;
        _scale = s;
        setState(GestureRecognizerState::Began);
        return;
    }
    _scale = s;
    if (_isActive())
        setState(GestureRecognizerState::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const Event&)
{
    // Lifting either finger ends an active pinch; before it begins, it fails only once every
    // finger is up.
    if (_isActive())
        setState(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible) {
        bool anyDown = false;
        for (auto& t : _trackedTouches())
            if (t->_phase == TouchPhase::Began || t->_phase == TouchPhase::Moved)
                anyDown = true;
        if (!anyDown)
            fail();
    }
}

void PinchGestureRecognizer::touchesCancelled(const TouchSet& t, const Event& e) { GestureRecognizer::touchesCancelled(t, e); }

void PinchGestureRecognizer::reset()
{
    _scale = 1;
    _scaleBase = 1;
    _startSpread = 0;
    _velocity = 0;
}

// --- Swipe -----------------------------------------------------------------------------------

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event&)
{
    if (int(_trackedTouches().size()) > _touchesRequired)
        return fail();
    _start = windowCentroid();
    _startTime = now();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event&)
{
    // A swipe must be recognised within the maximum duration from its start.
    if (now() - _startTime > maximumDuration)
        return fail();
    Point d = windowCentroid() - _start;
    double ax = std::abs(d.x), ay = std::abs(d.y);
    unsigned dir = 0;
    // One axis must reach the minimum distance and be more than twice the other: a move of (60,
    // 20) counts as rightward, while (60, 40) gives no direction yet.
    if (ax >= minimumDistance && ax > ay * 2)
        dir = d.x > 0 ? SwipeDirectionRight : SwipeDirectionLeft;
    else if (ay >= minimumDistance && ay > ax * 2)
        dir = d.y > 0 ? SwipeDirectionDown : SwipeDirectionUp;
    if (!dir)
        return;
    // Ends on the move itself without waiting for the lift; a direction outside the allowed mask,
    // or the wrong finger count, fails.
    if ((dir & _direction) && int(_trackedTouches().size()) == _touchesRequired)
        setState(GestureRecognizerState::Ended);
    else
        fail();
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event&)
{
    // Lifting before a direction is found fails the swipe.
    if (state() == GestureRecognizerState::Possible)
        fail();
}

void SwipeGestureRecognizer::touchesCancelled(const TouchSet& t, const Event& e) { GestureRecognizer::touchesCancelled(t, e); }

void SwipeGestureRecognizer::reset() { _startTime = 0; }
