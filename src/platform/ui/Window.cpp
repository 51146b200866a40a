/*
 * Runs a top-level view: it registers with the Application, starts hidden, keeps a root
 * controller's view below any directly added subviews, collects dirty regions for redrawing, and
 * routes raw touches. sendTouches turns TouchInput records into lasting Touch objects keyed by id.
 * For a new finger it hit-tests and attaches the gesture recognisers of the hit view and its
 * ancestors. dispatch then hands each phase first to recognisers and then to views through
 * deliverToView, which can hold a touch back while a delaying recogniser decides. Finished touches
 * are removed, and recognisers reset once no finger remains.
 */
#include "Window.h"

#include "Application.h"
#include "GestureRecognizer.h"
#include "Screen.h"
#include "ViewController.h"

#include "platform/foundation/RunLoop.h"

#include <set>

namespace {
// Each window takes the next value of this counter at construction, so serials are distinct and
// increasing.
unsigned long long nextSerial = 1;
// Example: after a tap with count 1 ends at (100,100), a touch that begins 0.2 s later at
// (110,100) is 10 points away and gets tap count 2.
constexpr double multiTapInterval = 0.35;
constexpr double multiTapDistance = 25;
} // namespace

std::shared_ptr<Window> Window::create(const Rect& frame)
{
    return std::make_shared<Window>(frame);
}

std::shared_ptr<Window> Window::create() { return create(Screen::main().bounds()); }

Window::Window(const Rect& frame) : View(frame), _serial(nextSerial++)
{
    _window = this;
    // Windows start hidden until made visible, as on the phone.
    View::setHidden(true);
    // Registered with a raw pointer; the destructor unregisters the same pointer.
    Application::shared()._registerWindow(this);
}

Window::~Window() { Application::shared()._unregisterWindow(this); }

void Window::setRootViewController(std::shared_ptr<ViewController> vc)
{
    // Setting the same controller again does nothing, so appearance callbacks never fire twice for
    // it.
    if (vc == _root)
        return;
    auto old = _root;
    bool visible = !isHidden();
    // The old view is removed only if it is loaded and still a direct subview. Appearance calls
    // are sent only while the window is visible.
    if (old && old->isViewLoaded() && old->view()->superview().get() == this) {
        if (visible)
            old->beginAppearanceTransition(false, false);
        old->view()->removeFromSuperview();
        if (visible)
            old->endAppearanceTransition();
    }
    // A null controller just clears the root.
    _root = vc;
    if (!vc)
        return;
    auto& v = vc->view();
    v->setFrame(bounds());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (visible)
        vc->beginAppearanceTransition(true, false);
    // Views added to the window directly stay above the new root's view.
    insertSubview(v, 0);
    if (visible) {
        // Layout runs before endAppearanceTransition, so the controller's view already has its
        // final size when it hears that it appeared.
        layoutIfNeeded();
        vc->endAppearanceTransition();
    }
    invalidateAll();
}

void Window::makeKeyAndVisible()
{
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow()
{
    Application::shared()._setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setWindowLevel(double level)
{
    _level = level;
    invalidateAll();
}

void Window::setHidden(bool hidden)
{
    // A call with the current state does nothing, which keeps appearance transitions balanced.
    if (hidden == isHidden())
        return;
    if (hidden) {
        // Touches are cancelled while the window is still shown, so views and recognisers see
        // their sequences end.
        cancelAllTouches();
        View::setHidden(true);
        if (_root && _root->isViewLoaded()) {
            _root->beginAppearanceTransition(false, false);
            _root->endAppearanceTransition();
        }
        // The key role passes to the next visible window.
        if (isKeyWindow()) {
            auto windows = Application::shared().visibleWindowsByLevel();
            std::shared_ptr<Window> next;
            // The last visible normal-level window other than this one becomes key; the order of
            // visibleWindowsByLevel decides which one is last.
            for (auto& w : windows)
                if (w.get() != this && w->windowLevel() == WindowLevelNormal)
                    next = w;
            // Failing that, the last window of any level takes the key role, unless it is this
            // window, in which case no window is key.
            if (!next && !windows.empty())
                next = windows.back().get() == this ? nullptr : windows.back();
            Application::shared()._setKeyWindow(next);
        }
    } else {
        View::setHidden(false);
        if (_root) {
            auto& v = _root->view();
            // Puts the root view back at the bottom, sized to the window, if it is no longer a
            // direct subview.
            if (v->superview().get() != this) {
                v->setFrame(bounds());
                insertSubview(v, 0);
            }
            _root->beginAppearanceTransition(true, false);
            layoutIfNeeded();
            _root->endAppearanceTransition();
        }
    }
    invalidateAll();
}

// Any frame change marks the whole window for repainting.
void Window::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    invalidateAll();
}

std::shared_ptr<ViewController> Window::topViewController() const
{
    // Walks down to the controller on screen. At each step a presented controller wins over the
    // status-bar child, and the walk stops at a controller that has neither.
    auto vc = _root;
    while (vc) {
        if (auto p = vc->presentedViewController()) {
            vc = p;
            continue;
        }
        if (auto c = vc->childForStatusBar()) {
            vc = c;
            continue;
        }
        break;
    }
    return vc;
}

void Window::invalidateRect(const Rect& r)
{
    // Empty rects add nothing, and once the whole window is dirty there is no point in storing
    // single rects.
    if (_allDirty || r.isEmpty())
        return;
    // Caps the list: up to 65 rects are stored, and the 66th call turns them into one full
    // repaint.
    if (_dirty.size() > 64) {
        _allDirty = true;
        _dirty.clear();
        return;
    }
    _dirty.push_back(r);
}

void Window::invalidateAll()
{
    _allDirty = true;
    _dirty.clear();
}

std::vector<Rect> Window::takeDirtyRects(bool& all)
{
    // Hands the pending damage over and resets it, so each region is reported once; all says
    // whether a full repaint is due.
    all = _allDirty;
    _allDirty = false;
    auto out = std::move(_dirty);
    // A moved-from vector is in an unspecified state, so it is cleared explicitly.
    _dirty.clear();
    return out;
}

// Events that nothing in the window handles go on to the application.
Responder* Window::nextResponder() const { return &Application::shared(); }

// --- Touch dispatch --------------------------------------------------------------------------

namespace {

// Touches hold recognisers weakly, and destroyed recognisers are skipped.
std::vector<std::shared_ptr<GestureRecognizer>> recognizersOf(const std::shared_ptr<Touch>& t)
{
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (auto& w : t->_recognizers)
        if (auto g = w.lock())
            out.push_back(g);
    return out;
}

// A recogniser in one of these states gets no further touch callbacks from dispatch.
bool terminal(GestureRecognizerState s)
{
    return s == GestureRecognizerState::Failed || s == GestureRecognizerState::Cancelled ||
           s == GestureRecognizerState::Ended;
}

} // namespace

void Window::sendTouches(const std::vector<TouchInput>& inputs)
{
    // Keeps the window alive while views and recognisers react, since they may remove it.
    auto keep = shared_from_this();
    double now = RunLoop::main().now();
    std::map<TouchPhase, std::vector<std::shared_ptr<Touch>>> byPhase;
    for (const auto& in : inputs) {
        if (in.phase == TouchPhase::Began) {
            if (_touches.count(in.id) || Application::shared().isIgnoringInteractionEvents())
                continue; // a finger already down, or no new touches now
            auto t = std::make_shared<Touch>();
            t->_id = in.id;
            t->_window = this;
            t->_location = t->_previous = in.location;
            t->_phase = TouchPhase::Began;
            t->_timestamp = now;
            // Taps in quick succession at one place count up.
            if (_lastTapTime >= 0 && now - _lastTapTime <= multiTapInterval &&
                in.location.distanceTo(_lastTapPoint) <= multiTapDistance)
                t->_tapCount = _lastTapCount + 1;
            // The hit test uses a probe event holding just the new touch, at a point converted
            // into the window's own coordinates.
            Event probe({t}, now);
            auto hit = hitTest(convertPointFrom(in.location, nullptr), &probe);
            t->_view = hit;
            if (hit) {
                // Recognisers of the touched view and its ancestors, nearest first.
                for (View* v = hit.get(); v; v = v->superview().get())
                    for (auto& g : v->gestureRecognizers()) {
                        // A disabled recogniser, or one whose delegate declines the touch, is not
                        // attached to this touch at all.
                        if (!g->isEnabled())
                            continue;
                        auto d = g->delegate();
                        if (d && !d->gestureRecognizerShouldReceiveTouch(*g, *t))
                            continue;
                        t->_recognizers.push_back(g);
                    }
                // A view without multiple touch takes only its first finger.
                if (!hit->isMultipleTouchEnabled())
                    for (auto& [id, other] : _touches)
                        if (other->view() == hit)
                            t->_deliverToView = false;
                // An exclusive-touch view and other views never take touches at the same time.
                auto exclusive = [](const std::shared_ptr<View>& v) {
                    for (View* p = v.get(); p; p = p->superview().get())
                        if (p->isExclusiveTouch())
                            return true;
                    return false;
                };
                // If the new touch or any delivered touch on another view lies under an
                // exclusive-touch view, the new touch goes neither to its view nor to any
                // recogniser.
                for (auto& [id, other] : _touches) {
                    auto ov = other->view();
                    if (ov && ov != hit && other->_deliverToView && (exclusive(hit) || exclusive(ov))) {
                        t->_deliverToView = false;
                        t->_recognizers.clear();
                    }
                }
            }
            // The touch is stored even when it hit nothing, so its later phases are still matched
            // by id.
            _touches[in.id] = t;
            byPhase[TouchPhase::Began].push_back(t);
        } else {
            auto it = _touches.find(in.id);
            // Updates for unknown ids, such as fingers refused at Began, are dropped.
            if (it == _touches.end())
                continue;
            auto& t = it->second;
            t->_previous = t->_location;
            t->_location = in.location;
            t->_timestamp = now;
            // Stationary fingers are reported as Moved.
            t->_phase = in.phase == TouchPhase::Stationary ? TouchPhase::Moved : in.phase;
            byPhase[t->_phase].push_back(t);
        }
    }
    // Phases go out in a fixed order, so within one batch new fingers are seen before moves and
    // ends.
    for (TouchPhase ph : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
        auto it = byPhase.find(ph);
        if (it != byPhase.end() && !it->second.empty())
            dispatch(it->second, ph);
    }
    // Finished touches leave; at the end of a sequence the recognisers start afresh.
    std::set<GestureRecognizer*> seen;
    std::vector<std::shared_ptr<GestureRecognizer>> finished;
    for (auto ph : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        auto it = byPhase.find(ph);
        if (it == byPhase.end())
            continue;
        for (auto& t : it->second) {
            // Only ended touches update the multi-tap memory; a cancelled touch leaves it
            // unchanged.
            if (ph == TouchPhase::Ended) {
                _lastTapTime = now;
                _lastTapPoint = t->_location;
                _lastTapCount = t->_tapCount;
            }
            // A recogniser shared by several finished touches is collected once.
            for (auto& g : recognizersOf(t))
                if (seen.insert(g.get()).second)
                    finished.push_back(g);
            _touches.erase(t->_id);
        }
    }
    // Recognisers are reset only when no finger is left. A recogniser whose touch ends while
    // another finger stays down is not reset by this call.
    if (_touches.empty())
        for (auto& g : finished)
            g->_finishSequence();
}

void Window::dispatch(const std::vector<std::shared_ptr<Touch>>& changed, TouchPhase phase)
{
    // The event carries every active touch, while each receiver is given only the changed touches
    // it follows.
    std::vector<std::shared_ptr<Touch>> all;
    for (auto& [id, t] : _touches)
        all.push_back(t);
    Event event(all, RunLoop::main().now());

    // Recognisers first, each with the touches it follows.
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    for (auto& t : changed)
        for (auto& g : recognizersOf(t))
            if (std::find(recognizers.begin(), recognizers.end(), g) == recognizers.end())
                recognizers.push_back(g);
    for (auto& g : recognizers) {
        TouchSet mine;
        for (auto& t : changed) {
            auto rs = recognizersOf(t);
            if (std::find(rs.begin(), rs.end(), g) != rs.end())
                mine.push_back(t);
        }
        if (mine.empty() || !g->isEnabled())
            continue;
        // Touches are tracked on Began even by recognisers that then skip touchesBegan because
        // they already ended or failed.
        if (phase == TouchPhase::Began) {
            for (auto& t : mine)
                g->_trackTouch(t);
        }
        // Recognisers in a terminal state, and possible ones with a pending recognition, get no
        // callbacks.
        if (terminal(g->state()) || (g->state() == GestureRecognizerState::Possible && g->_hasPendingRecognition()))
            continue;
        switch (phase) {
        case TouchPhase::Began: g->touchesBegan(mine, event); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: g->touchesMoved(mine, event); break;
        case TouchPhase::Ended: g->touchesEnded(mine, event); break;
        case TouchPhase::Cancelled: g->touchesCancelled(mine, event); break;
        }
    }

    // Then the touched views (unless a recogniser took the touches away).
    for (auto& t : changed)
        deliverToView(t, phase, event);
}

void Window::deliverToView(const std::shared_ptr<Touch>& t, TouchPhase phase, const Event& event)
{
    // Touches whose delivery was turned off, whether at Began by the multiple-touch or
    // exclusive-touch rules or later, never reach the view.
    if (!t->_deliverToView)
        return;
    auto view = t->view();
    if (!view)
        return;
    // A view that has left this window mid-touch is told the touch is over and hears no more of
    // it: its page has gone, so releasing the finger must not act there (nor anywhere else).
    if (view->window() != this) {
        t->_deliverToView = false;
        // A held touch never began on the view, so there is nothing to cancel.
        if (!t->_held)
            view->touchesCancelled({t}, event);
        return;
    }
    // A recogniser that delays touches-began holds the view back while it may still recognise.
    auto delaying = [&] {
        for (auto& g : recognizersOf(t))
            if (g->delaysTouchesBegan() && g->state() == GestureRecognizerState::Possible && g->isEnabled())
                return true;
        return false;
    };
    TouchSet one{t};
    // The view's touchesBegan is put off and the touch is marked as held.
    if (phase == TouchPhase::Began && delaying()) {
        t->_held = true;
        return;
    }
    if (t->_held) {
        // On a move, or on an end while a delaying recogniser is still possible, the view hears
        // nothing. Otherwise the deferred touchesBegan goes first; for example, an end after the
        // recogniser failed gives the view began and then ended in one call.
        if (phase == TouchPhase::Moved || (phase != TouchPhase::Cancelled && delaying()))
            return;
        t->_held = false;
        if (phase == TouchPhase::Cancelled)
            return; // the view never saw it begin
        view->touchesBegan(one, event);
        // The view's touchesBegan may have turned delivery off, and then the current phase is not
        // sent.
        if (!t->_deliverToView)
            return;
    }
    switch (phase) {
    case TouchPhase::Began: view->touchesBegan(one, event); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: view->touchesMoved(one, event); break;
    case TouchPhase::Ended: view->touchesEnded(one, event); break;
    case TouchPhase::Cancelled: view->touchesCancelled(one, event); break;
    }
}

// Sends the deferred touchesBegan to the view for each held, deliverable touch whose delaying
// recognisers are all disabled or out of the possible state. The event carries all active touches.
void Window::_releaseHeldTouches()
{
    for (auto& [id, t] : _touches) {
        if (!t->_held || !t->_deliverToView)
            continue;
        bool still = false;
        for (auto& g : recognizersOf(t))
            if (g->delaysTouchesBegan() && g->state() == GestureRecognizerState::Possible && g->isEnabled())
                still = true;
        if (still)
            continue;
        t->_held = false;
        if (auto view = t->view()) {
            std::vector<std::shared_ptr<Touch>> all;
            for (auto& [i, x] : _touches)
                all.push_back(x);
            view->touchesBegan({t}, Event(all, RunLoop::main().now()));
        }
    }
}

void Window::cancelAllTouches()
{
    // Cancelling goes through sendTouches, so recognisers and views are told, and the touches are
    // removed just as real cancellations would be.
    if (_touches.empty())
        return;
    std::vector<TouchInput> cancel;
    for (auto& [id, t] : _touches)
        cancel.push_back({id, TouchPhase::Cancelled, t->_location});
    sendTouches(cancel);
}

void Window::sendScrollWheel(Point delta, Point location)
{
    // Scroll-wheel input goes only to the hit view, with no event and no recognisers, and the
    // location is passed on unconverted.
    auto hit = hitTest(convertPointFrom(location, nullptr), nullptr);
    if (hit)
        hit->scrollWheel(delta, location);
}
