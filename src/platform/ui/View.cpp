/*
 * Implements View: geometry kept as center, bounds and transform, the subview tree with its move
 * callbacks, layout passes, repaint invalidation, coordinate conversion, hit-testing, gestures and
 * the responder chain, together with an implicit animation engine. animate and
 * performWithoutAnimation push a Transaction on a static stack and run the change block at once.
 * Each animatable setter calls AnimationEngine::record before storing the new model value, and
 * record copies the innermost transaction's timing into a PropertyAnimation whose start value is
 * read from the view's current presentation value. The presentation getters interpolate the
 * running animations, so drawing, invalidation and snapshots show values in motion while the model
 * already holds the end values. Views with animations are listed in animatingViews, which
 * viewAnimationsRunning polls and prunes; one AnimationGroup per animate call fires the completion
 * from a run-loop timer.
 */
#include "View.h"

#include "Application.h"
#include "Canvas.h"
#include "Compositor.h"
#include "GestureRecognizer.h"
#include "Screen.h"
#include "ViewController.h"
#include "Window.h"

#include "platform/foundation/RunLoop.h"

#include <cmath>

// --- Animation engine ----------------------------------------------------------------------

enum class AnimatedProperty { Center, Bounds, Alpha, Transform, Background };

// Shared by every PropertyAnimation recorded inside one animate call; it owns that call's
// completion and the timer that will report it.
struct AnimationGroup {
    std::function<void(bool)> completion;
    RunLoop::Token token = 0;
    bool done = false;
    // The done flag makes every call after the first a no-op, so whichever comes first, the end
    // timer or a cancellation posted by removeAllAnimations, decides the finished flag the
    // completion sees.
    void finish(bool finished)
    {
        if (done)
            return;
        done = true;
        // When finish is reached some other way, cancelling the still-pending timer keeps it from
        // firing later.
        if (token)
            RunLoop::main().cancel(token);
        if (completion) {
            // The completion is moved out and cleared before it runs, so the group no longer holds
            // it, or anything it captures, once it has been called.
            auto c = std::move(completion);
            completion = nullptr;
            c(finished);
        }
    }
};

// One from/to pair for a single property; only the pair that matches `property` is filled (points
// for Center, rects for Bounds, doubles for Alpha, transforms for Transform, colors for
// Background).
struct PropertyAnimation {
    AnimatedProperty property;
    Point fromP, toP;
    Rect fromR, toR;
    double fromD = 0, toD = 0;
    Transform fromT, toT;
    Color fromC, toC;
    double start = 0;
    double duration = 0;
    AnimationOptions options;
    bool spring = false;
    double damping = 1, velocity = 0;
    std::shared_ptr<AnimationGroup> group;

    // A repeating animation never finishes by time; it stays until a newer one of the same
    // property or removeAllAnimations drops it.
    bool finished(double now) const { return !options.repeat && now >= start + duration; }
    // Progress 0–1 (springs may overshoot).
    double progress(double now) const
    {
        // While a delayed animation waits to start, progress is 0, so the presentation shows the
        // from value.
        if (now <= start)
            return 0;
        if (duration <= 0)
            return 1;
        // With autoreverse the fraction runs over a two-unit cycle and folds back, e.g. t = 1.3
        // gives 0.7 and t = 2.4 gives 0.4; without it, t = 2.4 gives 0.4 by the fmod below.
        double t = (now - start) / duration;
        if (options.repeat) {
            if (options.autoreverse) {
                double cycle = std::fmod(t, 2.0);
                t = cycle > 1 ? 2 - cycle : cycle;
            } else {
                t = std::fmod(t, 1.0);
            }
        } else if (t >= 1) {
            // Past the end, a non-repeating animation returns exactly 1 and skips the curve and
            // the spring, so the final value matches the model value.
            return 1;
        }
        // The spring gets elapsed seconds rather than the fraction, because its stiffness is
        // derived from the duration.
        return spring ? springValue(t * duration, duration, damping, velocity) : animationCurveValue(options.curve, t);
    }
};

// One keyframe transform animation stored under a key; while it is active it overrides the view's
// transform in presentationTransform.
struct KeyframeRun {
    std::string key;
    KeyframeAnimation animation;
    double start = 0;
    RunLoop::Token token = 0;
    bool ended = false;

    // A repeat count of zero or less counts as one pass, and autoreverse doubles each pass:
    // duration 0.5, repeatCount 3, autoreverses gives 0.5 × 3 × 2 = 3 seconds.
    double total() const
    {
        double reps = animation.repeatCount <= 0 ? 1 : animation.repeatCount;
        return animation.duration * reps * (animation.autoreverses ? 2 : 1);
    }
    bool active(double now) const
    {
        // A non-finite repeat count runs until the key is removed.
        if (!std::isfinite(animation.repeatCount))
            return true;
        // fillForwards keeps the run active after its end, so its final value stays on screen.
        return now < start + total() || animation.fillForwards;
    }
    Transform value(double now) const
    {
        const auto& v = animation.values;
        if (v.empty())
            return {};
        // A zero duration is replaced by a tiny value so the division stays finite.
        double d = animation.duration > 0 ? animation.duration : 1e-9;
        double t = std::max(0.0, now - start) / d;
        // After a finite run ends, the value holds at the end of the last pass: the start when
        // autoreversing, the last keyframe otherwise.
        if (std::isfinite(animation.repeatCount) && now >= start + total()) {
            t = animation.autoreverses ? 0 : 1;
        } else if (animation.autoreverses) {
            double c = std::fmod(t, 2.0);
            t = c > 1 ? 2 - c : c;
        } else {
            // For plain repeats only the fractional part counts, so each pass restarts from the
            // first value.
            t = t - std::floor(t);
            if (t == 0 && now > start)
                t = 0;
        }
        // The curve is applied within each pass, after the repeat folding.
        t = animationCurveValue(animation.curve, t);
        size_t n = v.size();
        if (n == 1)
            return v[0];
        auto keyAt = [&](size_t i) {
            // Key times are used only when there is exactly one per value; otherwise values are
            // spaced evenly, e.g. 3 values sit at 0, 0.5 and 1.
            return animation.keyTimes.size() == n ? animation.keyTimes[i] : double(i) / double(n - 1);
        };
        if (t <= keyAt(0))
            return v[0];
        for (size_t i = 1; i < n; ++i) {
            double k1 = keyAt(i);
            if (t <= k1) {
                double k0 = keyAt(i - 1);
                // f is the position within the segment, e.g. t = 0.75 between keys 0.5 and 1 gives
                // f = 0.5; two equal key times jump straight to the later value.
                double f = k1 > k0 ? (t - k0) / (k1 - k0) : 1;
                const Transform &a = v[i - 1], &b = v[i];
                return {a.a + (b.a - a.a) * f, a.b + (b.b - a.b) * f, a.c + (b.c - a.c) * f,
                        a.d + (b.d - a.d) * f, a.tx + (b.tx - a.tx) * f, a.ty + (b.ty - a.ty) * f};
            }
        }
        // Reached when the key times end below t, in which case the last value holds.
        return v.back();
    }
};

namespace {

// The settings of one animate or performWithoutAnimation block, kept on the stack only while that
// block's changes run.
struct Transaction {
    double duration = 0;
    double delay = 0;
    AnimationOptions options;
    bool spring = false;
    double damping = 1, velocity = 0;
    bool disabled = false;
    std::shared_ptr<AnimationGroup> group;
};

// Innermost entry wins, so a nested animate uses its own timing and a nested
// performWithoutAnimation turns recording off for its changes.
std::vector<Transaction>& transactions()
{
    static std::vector<Transaction> stack;
    return stack;
}

// Views with running animations, for the compositor's "anything moving?" question.
std::vector<std::weak_ptr<View>>& animatingViews()
{
    // Appended to on every record and keyframe add, so it can hold duplicates and dead views;
    // anyRunning removes both.
    static std::vector<std::weak_ptr<View>> views;
    return views;
}

double now() { return RunLoop::main().now(); }

// Plain linear interpolation; spring progress above 1 extrapolates past the target, which gives
// the overshoot.
Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Rect lerp(const Rect& a, const Rect& b, double t)
{
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
            a.height() + (b.height() - a.height()) * t};
}
Transform lerp(const Transform& a, const Transform& b, double t)
{
    return {a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t,    a.c + (b.c - a.c) * t,
            a.d + (b.d - a.d) * t, a.tx + (b.tx - a.tx) * t, a.ty + (b.ty - a.ty) * t};
}

} // namespace

// Maps a time fraction to an eased fraction; the input is clamped first, so every curve returns 0
// at or below 0 and 1 at or above 1.
double animationCurveValue(AnimationCurve curve, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Cubic Béziers of the platform's named curves, solved for x = t.
    auto bezier = [t](double x1, double y1, double x2, double y2) {
        auto sample = [](double a1, double a2, double s) {
            return 3 * a1 * s * (1 - s) * (1 - s) + 3 * a2 * s * s * (1 - s) + s * s * s;
        };
        double lo = 0, hi = 1, s = t;
        // Bisection on the curve parameter: 40 halvings narrow s to about 1e-12, relying on x
        // growing with s, which holds for control x values within 0–1.
        for (int i = 0; i < 40; ++i) {
            s = (lo + hi) / 2;
            if (sample(x1, x2, s) < t)
                lo = s;
            else
                hi = s;
        }
        // The eased value is the curve's y at the parameter whose x equals t.
        return sample(y1, y2, s);
    };
    switch (curve) {
    case AnimationCurve::Linear: return t;
    case AnimationCurve::EaseIn: return bezier(0.42, 0, 1, 1);
    case AnimationCurve::EaseOut: return bezier(0, 0, 0.58, 1);
    case AnimationCurve::EaseInOut: return bezier(0.42, 0, 0.58, 1);
    }
    // Reached only for a value outside the listed curves, which then behaves as linear.
    return t;
}

// Position of a spring from 0 toward 1 after t seconds, following a damped oscillator that starts
// one unit short of the target; it can exceed 1 before settling.
double springValue(double t, double duration, double damping, double initialVelocity)
{
    if (duration <= 0 || t >= duration)
        return 1;
    // Damping 1 or more (after clamping, exactly 1) takes the critically damped branch; lower
    // values oscillate.
    damping = std::clamp(damping, 0.01, 1.0);
    // Pick the stiffness so the spring settles (to about 0.1 %) within the duration.
    double settle = 6.9; // ln(1000)
    // The decay envelope is exp(-damping × omega × t), and damping × omega × duration is always
    // 6.9, so the envelope is about 0.001 at the end, e.g. duration 0.5 and damping 1 give omega
    // 13.8.
    double omega = settle / (damping * duration);
    double v0 = -initialVelocity;
    double x0 = -1; // start one unit away from the end
    double x;
    if (damping >= 0.999) {
        // Closed form for critical damping; there is no oscillation, only decay toward the target.
        x = (x0 + (v0 + omega * x0) * t) * std::exp(-omega * t);
    } else {
        // The damped oscillation frequency; it shrinks toward zero as damping approaches 1.
        double wd = omega * std::sqrt(1 - damping * damping);
        x = std::exp(-damping * omega * t) * (x0 * std::cos(wd * t) + (v0 + damping * omega * x0) / wd * std::sin(wd * t));
    }
    // x is the displacement from the target, so adding 1 gives the progress value.
    return 1 + x;
}

// Static helpers that read and edit a view's animation lists directly.
struct AnimationEngine {
    // Returns null outside any block and inside performWithoutAnimation, which is how setters know
    // to change the model without animating.
    static Transaction* current()
    {
        auto& st = transactions();
        if (st.empty() || st.back().disabled)
            return nullptr;
        return &st.back();
    }

    // Searches newest first and ignores finished entries, so the presentation getters fall back to
    // the model value once an animation ends.
    static PropertyAnimation* running(const View& v, AnimatedProperty p)
    {
        double t = now();
        for (auto it = v._animations.rbegin(); it != v._animations.rend(); ++it)
            if ((*it)->property == p && !(*it)->finished(t))
                return it->get();
        return nullptr;
    }

    // Called by setters before the model changes: records an animation from the on-screen value.
    template <typename Fill>
    static void record(View& v, AnimatedProperty p, Fill fill)
    {
        // Outside an animate block this returns at once and the setter simply stores the value.
        Transaction* tx = current();
        if (!tx)
            return;
        auto a = std::make_shared<PropertyAnimation>();
        a->property = p;
        // The transaction's delay shifts the start; progress stays 0 until then.
        a->start = now() + tx->delay;
        a->duration = tx->duration;
        a->options = tx->options;
        a->spring = tx->spring;
        a->damping = tx->damping;
        a->velocity = tx->velocity;
        a->group = tx->group;
        // fill runs before the old animation of the same property is removed, so its presentation
        // reads pick up the in-flight value and the new animation continues from where the old one
        // was on screen.
        fill(*a);
        // The new one takes over from a running one of the same property.
        v._animations.erase(std::remove_if(v._animations.begin(), v._animations.end(),
                                           [p](const auto& x) { return x->property == p; }),
                            v._animations.end());
        v._animations.push_back(a);
        // Added on every record; duplicates are removed later by anyRunning.
        animatingViews().push_back(v.weak_from_this());
    }

    // Answers whether anything is moving and also prunes the list: views are dropped once freed or
    // once every animation on them has ended.
    static bool anyRunning()
    {
        double t = now();
        auto& views = animatingViews();
        bool any = false;
        std::vector<std::weak_ptr<View>> keep;
        for (auto& w : views) {
            auto v = w.lock();
            if (!v)
                continue;
            bool live = false;
            for (auto& a : v->_animations)
                if (!a->finished(t) || t < a->start + a->duration + 1e-9)
                    live = true;
            for (auto& k : v->_keyframes)
                if (!k->ended && (!std::isfinite(k->animation.repeatCount) || t < k->start + k->total()))
                    live = true;
            if (live) {
                any = true;
                // Each live view is kept once, compared by its locked pointer.
                if (std::find_if(keep.begin(), keep.end(), [&](auto& x) { return x.lock() == v; }) == keep.end())
                    keep.push_back(w);
            } else {
                // Ended property animations are cleared so presentationToSuperview can take its
                // fast path; keyframe runs are left to their own timers.
                v->_animations.clear();
            }
        }
        // The rebuilt list holds only views that still have something live.
        views = std::move(keep);
        return any;
    }
};

bool viewAnimationsRunning() { return AnimationEngine::anyRunning(); }

// --- View ------------------------------------------------------------------------------------

View::View(const Rect& frame)
{
    // The bounds origin starts at zero and the frame gives only size and center, e.g. frame (10,
    // 20, 100, 50) gives bounds (0, 0, 100, 50) and center (60, 45).
    _bounds = {0, 0, frame.width(), frame.height()};
    _center = frame.center();
}

View::~View()
{
    // Keyframe timers are cancelled with the view; their callbacks hold only weak references in
    // any case.
    for (auto& k : _keyframes)
        if (k->token)
            RunLoop::main().cancel(k->token);
}

Rect View::frame() const
{
    // The frame is derived from center and bounds size, not stored.
    if (_transform.isIdentity())
        return {_center.x - _bounds.width() / 2, _center.y - _bounds.height() / 2, _bounds.width(), _bounds.height()};
    // With a transform, the frame is the local rectangle around the center after the transform,
    // placed at the center.
    Rect local{-_bounds.width() / 2, -_bounds.height() / 2, _bounds.width(), _bounds.height()};
    return _transform.apply(local).offsetBy(_center.x, _center.y);
}

// Invalidating before the change covers the area the view leaves; afterGeometryChange covers the
// area it moves to.
void View::beforeGeometryChange() { invalidateOnScreen(); }

void View::afterGeometryChange(Size oldSize)
{
    invalidateOnScreen();
    // Only a size change resizes subviews, schedules layout, bumps the content version and calls
    // the subclass hook; a pure move or transform just repaints.
    if (oldSize != _bounds.size) {
        resizeSubviews(oldSize);
        setNeedsLayout();
        ++_contentVersion;
        boundsSizeDidChange(oldSize);
    }
}

void View::setFrame(const Rect& f)
{
    Rect old = frame();
    // With a transform set, the early return is skipped, since frame is then the transformed box
    // and equal frames do not prove equal geometry.
    if (old == f && _transform.isIdentity())
        return;
    Size oldSize = _bounds.size;
    Point newCenter = f.center();
    // The bounds origin (the scroll offset) is kept; only the size comes from the frame.
    Rect newBounds{_bounds.origin, f.size};
    AnimationEngine::record(*this, AnimatedProperty::Center, [&](PropertyAnimation& a) {
        a.fromP = presentationCenter();
        a.toP = newCenter;
    });
    // A bounds animation is recorded only when the size changes, so a moving frame animates the
    // center alone.
    if (newBounds.size != _bounds.size)
        AnimationEngine::record(*this, AnimatedProperty::Bounds, [&](PropertyAnimation& a) {
            a.fromR = presentationBounds();
            a.toR = newBounds;
        });
    beforeGeometryChange();
    _center = newCenter;
    _bounds = newBounds;
    afterGeometryChange(oldSize);
}

void View::setBounds(const Rect& b)
{
    if (b == _bounds)
        return;
    Size oldSize = _bounds.size;
    AnimationEngine::record(*this, AnimatedProperty::Bounds, [&](PropertyAnimation& a) {
        a.fromR = presentationBounds();
        a.toR = b;
    });
    beforeGeometryChange();
    _bounds = b;
    afterGeometryChange(oldSize);
}

void View::setCenter(Point c)
{
    if (c == _center)
        return;
    AnimationEngine::record(*this, AnimatedProperty::Center, [&](PropertyAnimation& a) {
        a.fromP = presentationCenter();
        a.toP = c;
    });
    beforeGeometryChange();
    _center = c;
    // Passing the unchanged size means afterGeometryChange only repaints.
    afterGeometryChange(_bounds.size);
}

void View::setTransform(const Transform& t)
{
    if (t == _transform)
        return;
    AnimationEngine::record(*this, AnimatedProperty::Transform, [&](PropertyAnimation& a) {
        a.fromT = presentationTransform();
        a.toT = t;
    });
    beforeGeometryChange();
    _transform = t;
    afterGeometryChange(_bounds.size);
}

// Each edge and size setter goes through setFrame, so it animates and relayouts like setFrame;
// setRight with right 300 and width 100 sets x to 200.
void View::setLeft(double x)
{
    Rect f = frame();
    f.origin.x = x;
    setFrame(f);
}
void View::setTop(double y)
{
    Rect f = frame();
    f.origin.y = y;
    setFrame(f);
}
void View::setRight(double right)
{
    Rect f = frame();
    f.origin.x = right - f.width();
    setFrame(f);
}
void View::setBottom(double bottom)
{
    Rect f = frame();
    f.origin.y = bottom - f.height();
    setFrame(f);
}
void View::setCenterX(double x) { setCenter({x, _center.y}); }
void View::setCenterY(double y) { setCenter({_center.x, y}); }
void View::setWidth(double w)
{
    Rect f = frame();
    f.size.width = w;
    setFrame(f);
}
void View::setHeight(double h)
{
    Rect f = frame();
    f.size.height = h;
    setFrame(f);
}
void View::setOrigin(Point p)
{
    Rect f = frame();
    f.origin = p;
    setFrame(f);
}
void View::setSize(Size s)
{
    Rect f = frame();
    f.size = s;
    setFrame(f);
}

void View::setAlpha(double alpha)
{
    // Clamping before the comparison makes setting 1.5 on a view already at 1 a no-op.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == _alpha)
        return;
    AnimationEngine::record(*this, AnimatedProperty::Alpha, [&](PropertyAnimation& a) {
        a.fromD = presentationAlpha();
        a.toD = alpha;
    });
    _alpha = alpha;
    // Alpha does not change what the view draws, only how it is composited, so it repaints without
    // bumping the content version.
    invalidateOnScreen();
}

void View::setHidden(bool hidden)
{
    if (hidden == _hidden)
        return;
    // invalidateOnScreen does nothing for hidden views, so the area is invalidated before hiding
    // and again after showing.
    if (hidden)
        invalidateOnScreen();
    _hidden = hidden;
    if (!hidden) {
        // Layout is skipped for hidden subtrees, so showing a view asks for a pass.
        setNeedsLayout();
        invalidateOnScreen();
    }
}

void View::setBackgroundColor(const Color& color)
{
    if (color == _backgroundColor)
        return;
    // Pattern colors cannot be blended, so a change to or from one switches at once.
    if (!color.isPattern() && !_backgroundColor.isPattern())
        AnimationEngine::record(*this, AnimatedProperty::Background, [&](PropertyAnimation& a) {
            a.fromC = presentationBackgroundColor();
            a.toC = color;
        });
    _backgroundColor = color;
    contentChanged();
}

void View::setClipsToBounds(bool clips)
{
    if (clips == _clipsToBounds)
        return;
    invalidateOnScreen();
    _clipsToBounds = clips;
    invalidateOnScreen();
}

void View::setContentMode(ContentMode mode)
{
    if (mode == _contentMode)
        return;
    _contentMode = mode;
    setNeedsDisplay();
}

Color View::tintColor() const
{
    // The nearest explicit tint up the superview chain wins; with none set, a fixed default color
    // is returned.
    for (const View* v = this; v; v = v->_superview.lock().get())
        if (v->_tintColor)
            return *v->_tintColor;
    return Color::rgb(0, 122, 255);
}

void View::setTintColor(std::optional<Color> color)
{
    _tintColor = color;
    setNeedsDisplay();
}

void View::setCornerRadius(double radius)
{
    if (radius == _cornerRadius)
        return;
    _cornerRadius = radius;
    contentChanged();
}

void View::setBorderWidth(double width)
{
    if (width == _borderWidth)
        return;
    _borderWidth = width;
    contentChanged();
}

void View::setBorderColor(const Color& color)
{
    if (color == _borderColor)
        return;
    _borderColor = color;
    contentChanged();
}

void View::setShadow(const Color& color, double opacity, Size offset, double radius)
{
    // Invalidating first repaints where the old shadow was; contentChanged afterwards covers the
    // new extent.
    invalidateOnScreen();
    _shadowColor = color;
    _shadowOpacity = opacity;
    _shadowOffset = offset;
    _shadowRadius = radius;
    contentChanged();
}
// Each single-field setter calls setShadow with the other three current values.
void View::setShadowColor(const Color& c) { setShadow(c, _shadowOpacity, _shadowOffset, _shadowRadius); }
void View::setShadowOpacity(double o) { setShadow(_shadowColor, o, _shadowOffset, _shadowRadius); }
void View::setShadowOffset(Size s) { setShadow(_shadowColor, _shadowOpacity, s, _shadowRadius); }
void View::setShadowRadius(double r) { setShadow(_shadowColor, _shadowOpacity, _shadowOffset, r); }
void View::setShadowPath(std::optional<Path> path)
{
    invalidateOnScreen();
    // The path is copied into shared storage; an empty optional removes it.
    _shadowPath = path ? std::make_shared<Path>(*path) : nullptr;
    contentChanged();
}

std::shared_ptr<View> View::viewWithTag(long tag)
{
    // Depth-first, this view first, then each subview's subtree in order; the first match is
    // returned.
    if (_tag == tag)
        return shared_from_this();
    for (auto& s : _subviews)
        if (auto found = s->viewWithTag(tag))
            return found;
    return nullptr;
}

// --- Hierarchy -------------------------------------------------------------------------------

void View::attachSubview(const std::shared_ptr<View>& view, long index)
{
    // Null and the view itself are ignored.
    if (!view || view.get() == this)
        return;
    // A view cannot contain its own ancestor.
    if (isDescendantOf(view.get()))
        return;
    // Holds the view while it is erased from its old superview's array, which may own the only
    // other reference.
    auto keep = view;
    auto oldSuper = view->superview();
    Window* newWindow = window();
    // Reordering within the same parent sends no move or window callbacks.
    if (oldSuper.get() == this) {
        invalidateOnScreen();
        auto it = std::find(_subviews.begin(), _subviews.end(), view);
        long oldIndex = it - _subviews.begin();
        _subviews.erase(it);
        // Erasing shifted later positions down by one: moving b to index 3 in [a, b, c, d] erases
        // it to get [a, c, d] and inserts at 2, giving [a, c, b, d].
        if (index > oldIndex)
            --index;
        index = std::clamp(index, 0L, long(_subviews.size()));
        _subviews.insert(_subviews.begin() + index, view);
        view->invalidateOnScreen();
        return;
    }
    // Callback order: willMoveToSuperview, willMoveToWindow, removal from the old parent,
    // insertion, window propagation, layout request, didMoveToSuperview, didMoveToWindow, then the
    // new parent's didAddSubview.
    view->willMoveToSuperview(this);
    if (view->_window != newWindow)
        view->willMoveToWindow(newWindow);
    if (oldSuper) {
        view->invalidateOnScreen();
        oldSuper->willRemoveSubview(view.get());
        auto& subs = oldSuper->_subviews;
        subs.erase(std::remove(subs.begin(), subs.end(), view), subs.end());
    }
    index = std::clamp(index, 0L, long(_subviews.size()));
    _subviews.insert(_subviews.begin() + index, view);
    view->_superview = weak_from_this();
    // Read before setWindowRecursive overwrites _window.
    bool windowChanged = view->_window != newWindow;
    view->setWindowRecursive(newWindow);
    view->setNeedsLayout();
    view->invalidateOnScreen();
    view->didMoveToSuperview();
    if (windowChanged)
        view->didMoveToWindow();
    didAddSubview(view.get());
}

// Sets the window on this view and its whole subtree; each descendant gets its own will/did window
// callbacks around its recursion, while the callers send them for this view.
void View::setWindowRecursive(Window* window)
{
    if (_window == window)
        return;
    bool leaving = _window && !window;
    // The first responder resigns when its view leaves a window or moves to another.
    if (_window && _window != window) {
        // Focus stays with the window it was in.
        if (isFirstResponder())
            resignFirstResponder();
    }
    _window = window;
    (void)leaving;
    for (auto& s : _subviews) {
        bool changed = s->_window != window;
        if (changed)
            s->willMoveToWindow(window);
        s->setWindowRecursive(window);
        if (changed)
            s->didMoveToWindow();
    }
}

void View::addSubview(const std::shared_ptr<View>& view)
{
    // Appends at the end; for a view already in this parent, the same-parent path moves it to the
    // end.
    attachSubview(view, long(_subviews.size()) + (view && view->superview().get() == this ? 0 : 0));
    // Makes sure a subview already in this parent ends up frontmost.
    if (view && view->superview().get() == this && _subviews.back() != view)
        bringSubviewToFront(view);
}

void View::insertSubview(const std::shared_ptr<View>& view, long index) { attachSubview(view, index); }

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    auto it = std::find(_subviews.begin(), _subviews.end(), sibling);
    // When the sibling is not a subview, the view is added frontmost instead.
    if (it == _subviews.end())
        return addSubview(view);
    // One past the sibling's index puts the view just above it in drawing order.
    attachSubview(view, long(it - _subviews.begin()) + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    auto it = std::find(_subviews.begin(), _subviews.end(), sibling);
    if (it == _subviews.end())
        return addSubview(view);
    attachSubview(view, long(it - _subviews.begin()));
}

// The last subview is drawn last and hit-tested first, so moving it to the end puts it in front.
void View::bringSubviewToFront(const std::shared_ptr<View>& view)
{
    auto it = std::find(_subviews.begin(), _subviews.end(), view);
    if (it == _subviews.end())
        return;
    _subviews.erase(it);
    _subviews.push_back(view);
    view->invalidateOnScreen();
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view)
{
    auto it = std::find(_subviews.begin(), _subviews.end(), view);
    if (it == _subviews.end())
        return;
    _subviews.erase(it);
    _subviews.insert(_subviews.begin(), view);
    view->invalidateOnScreen();
}

// Any index out of range leaves the order unchanged.
void View::exchangeSubviews(long i, long j)
{
    long n = long(_subviews.size());
    if (i < 0 || j < 0 || i >= n || j >= n)
        return;
    std::swap(_subviews[i], _subviews[j]);
    _subviews[i]->invalidateOnScreen();
    _subviews[j]->invalidateOnScreen();
}

void View::removeFromSuperview()
{
    auto sup = superview();
    if (!sup)
        return;
    // The superview's array may own the only reference; keep holds this view until the method
    // returns.
    auto keep = shared_from_this();
    invalidateOnScreen();
    willMoveToSuperview(nullptr);
    if (_window)
        willMoveToWindow(nullptr);
    sup->willRemoveSubview(this);
    auto& subs = sup->_subviews;
    // Erased before _superview is reset and the window is cleared, so didMoveToSuperview sees the
    // view already detached.
    subs.erase(std::remove(subs.begin(), subs.end(), keep), subs.end());
    _superview.reset();
    bool hadWindow = _window != nullptr;
    // Clears the window throughout the subtree, which also resigns a first responder inside it.
    setWindowRecursive(nullptr);
    didMoveToSuperview();
    if (hadWindow)
        didMoveToWindow();
}

void View::removeAllSubviews()
{
    // Iterates over a copy because each removeFromSuperview erases from _subviews.
    auto copy = _subviews;
    for (auto& s : copy)
        s->removeFromSuperview();
}

// Walks from this view upward, so a view counts as a descendant of itself.
bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->_superview.lock().get())
        if (v == view)
            return true;
    return false;
}

Window* View::window() const { return _window; }

std::shared_ptr<Window> View::windowPtr() const
{
    if (!_window)
        return nullptr;
    // shared_from_this on the window object yields a View pointer, cast back to Window; const_cast
    // is needed because this method is const.
    return std::static_pointer_cast<Window>(const_cast<Window*>(_window)->shared_from_this());
}

std::shared_ptr<ViewController> View::owningViewController() const
{
    // The nearest view up the chain that has a controller supplies it.
    for (const View* v = this; v; v = v->_superview.lock().get())
        if (auto vc = v->_viewController.lock())
            return vc;
    return nullptr;
}

// --- Layout ----------------------------------------------------------------------------------

void View::setNeedsLayout() { _needsLayout = true; }

void View::layoutIfNeeded()
{
    // The platform lays out from the top of the tree down.
    layoutTree();
}

void View::layoutTree()
{
    if (_needsLayout) {
        // The flag is cleared before layoutSubviews so a setNeedsLayout raised during it stays set
        // for a later pass instead of being lost.
        _needsLayout = false;
        auto vc = _viewController.lock();
        if (vc)
            vc->viewWillLayoutSubviews();
        layoutSubviews();
        if (vc)
            vc->viewDidLayoutSubviews();
    }
    // Layout may add or remove views: walk by index, holding each child while it lays out.
    for (size_t i = 0; i < _subviews.size(); ++i) {
        // Hidden subtrees are skipped and keep their pending flags until shown.
        if (_subviews[i]->_hidden)
            continue;
        // Copying the pointer keeps the child alive even if its layout removes it from this view.
        auto child = _subviews[i];
        child->layoutTree();
    }
}

void View::sizeToFit()
{
    // The current size is offered and the origin is kept; only the size changes.
    Size s = sizeThatFits(_bounds.size);
    Rect f = frame();
    f.size = s;
    setFrame(f);
}

void View::resizeSubviews(Size oldSize)
{
    // With autoresizing turned off, subviews keep their frames.
    if (!_autoresizesSubviews)
        return;
    double dw = _bounds.width() - oldSize.width, dh = _bounds.height() - oldSize.height;
    for (auto& s : _subviews) {
        // Each subview's mask says which of its margins and sizes take part in the change.
        unsigned m = s->_autoresizingMask;
        if (m == AutoresizingNone)
            continue;
        Rect f = s->frame();
        auto share = [](double delta, bool a, bool b, bool c, double va, double vb, double vc, double& outA,
                        double& outB, double& outC) {
            // Spreads the parent's size change over the flexible parts in proportion to their
            // current sizes: the parent growing by 60 with x 20, width 100 and only the left
            // margin and width flexible gives 20 / 120 of it (10) to the left margin and 100 / 120
            // of it (50) to the width.
            int flex = int(a) + int(b) + int(c);
            outA = va, outB = vb, outC = vc;
            if (flex == 0)
                return;
            // Proportional to the current sizes, as the platform does (evenly when all zero).
            double total = (a ? va : 0) + (b ? vb : 0) + (c ? vc : 0);
            if (total <= 0) {
                // When the flexible parts add up to zero, the change is split evenly, e.g. 60 over
                // two parts gives 30 each.
                double part = delta / flex;
                if (a)
                    outA += part;
                if (b)
                    outB += part;
                if (c)
                    outC += part;
                return;
            }
            if (a)
                outA += delta * va / total;
            if (b)
                outB += delta * vb / total;
            if (c)
                outC += delta * vc / total;
        };
        double l, w, r;
        share(dw, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth, m & AutoresizingFlexibleRightMargin,
              f.x(), f.width(), oldSize.width - f.maxX(), l, w, r);
        double t, h, b;
        share(dh, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
              m & AutoresizingFlexibleBottomMargin, f.y(), f.height(), oldSize.height - f.maxY(), t, h, b);
        // Only the new left, top, width and height are used; widths and heights are clamped so a
        // shrinking parent cannot make them negative.
        s->setFrame({l, t, std::max(0.0, w), std::max(0.0, h)});
    }
}

// --- Drawing ---------------------------------------------------------------------------------

void View::contentChanged()
{
    // Bumps the content version and repaints the whole subtree's area.
    ++_contentVersion;
    invalidateOnScreen();
}

void View::setNeedsDisplay()
{
    ++_contentVersion;
    // Repaints only this view's own drawing area and bounds, not the area of its subviews.
    if (_window)
        _window->invalidateRect(convertRectTo(contentDrawingRect().united(bounds()), nullptr));
}

void View::invalidateOnScreen()
{
    // Nothing to add once the whole window is to be painted again (a map adding thousands of
    // seats gets there after the first few).
    if (!_window || _hidden || _window->isAllDirty())
        return;
    // The area covers the view and every unclipped descendant, as currently on screen.
    _window->invalidateRect(subtreeRectInWindow());
}

Rect View::subtreeRectInWindow() const
{
    if (_hidden)
        return {};
    // Accumulate the transform to the window using presentation values.
    Transform toWindow = presentationToSuperview();
    // Stops at the window, so the window's own transform is left out and the result is in window
    // coordinates.
    for (auto s = superview(); s && s.get() != static_cast<const View*>(_window); s = s->superview())
        toWindow = toWindow.concat(s->presentationToSuperview());
    if (static_cast<const View*>(_window) == this)
        toWindow = Transform::identity();
    Rect r;
    // Accumulates, in window coordinates, each visible view's drawn area; the transform passed in
    // maps that view's bounds coordinates to the window.
    std::function<void(const View&, const Transform&)> walk = [&](const View& v, const Transform& m) {
        if (v._hidden)
            return;
        // A view's area is its bounds plus anything drawn beyond them.
        Rect own = v.presentationBounds().united(v.contentDrawingRect());
        if (v._shadowOpacity > 0) {
            // The shadow adds twice its blur radius plus one on each side of its offset copy, e.g.
            // radius 4 and offset (0, 3) move the rect down 3 and grow it by 9 each way.
            double e = v._shadowRadius * 2 + 1;
            own = own.united(own.offsetBy(v._shadowOffset.width, v._shadowOffset.height).insetBy(-e, -e));
        }
        // Each view's area is grown by one point on each side before mapping to the window.
        r = r.united(m.apply(own.insetBy(-1, -1)));
        // A clipping view's descendants cannot draw outside it, so they add nothing.
        if (v._clipsToBounds)
            return;
        for (auto& s : v._subviews)
            walk(*s, s->presentationToSuperview().concat(m));
    };
    walk(*this, toWindow);
    return r;
}

Image View::snapshot(double scale) const
{
    // A scale of zero or less means the main screen's scale.
    double s = scale > 0 ? scale : Screen::main().scale();
    Size size = _bounds.size;
    if (size.isEmpty())
        return {};
    // Pending layout runs first so the image matches what would be drawn next.
    const_cast<View*>(this)->layoutTree();
    ImageContext ctx(size, false, s);
    renderInto(ctx.canvas());
    return ctx.image();
}

void View::renderInto(Canvas& canvas, bool useCaches) const
{
    QPainter& p = canvas.painter();
    // Shifts by the bounds origin so the visible part of the content lands at the image's
    // top-left, e.g. bounds origin (0, 200) draws content y 200 at the top.
    Transform device = Transform::makeTranslation(-_bounds.x(), -_bounds.y());
    QTransform qt = p.worldTransform();
    // The painter's current transform is kept as the base, so rendering into an
    // already-transformed canvas composes with it.
    Transform base{qt.m11(), qt.m12(), qt.m21(), qt.m22(), qt.dx(), qt.dy()};
    p.save();
    // Rendered without the view's own transform and position, with its alpha.
    Compositor::paintTree(*this, p, device.concat(base), QRect(), useCaches);
    p.restore();
}

// --- Coordinates -----------------------------------------------------------------------------

Transform View::transformToSuperview() const
{
    // Moves the bounds center to the origin, applies the transform about it, then moves to the
    // center: bounds (0, 0, 100, 50), center (60, 45), identity maps (0, 0) to (-50, -25) and then
    // to (10, 20).
    return Transform::makeTranslation(-(_bounds.x() + _bounds.width() / 2), -(_bounds.y() + _bounds.height() / 2))
        .concat(_transform)
        .concat(Transform::makeTranslation(_center.x, _center.y));
}

Transform View::presentationToSuperview() const
{
    // Without animations, the model transform is the presentation one.
    if (_animations.empty() && _keyframes.empty())
        return transformToSuperview();
    Rect b = presentationBounds();
    Point c = presentationCenter();
    return Transform::makeTranslation(-(b.x() + b.width() / 2), -(b.y() + b.height() / 2))
        .concat(presentationTransform())
        .concat(Transform::makeTranslation(c.x, c.y));
}

namespace {

// From a view's bounds coordinates to its root's bounds coordinates (window coordinates when
// the root is a window); `root` receives the root.
Transform toRoot(const View* v, const View*& root)
{
    Transform m;
    root = v;
    // root ends as the topmost view; its own transform is never added, since the loop breaks
    // before concatenating it.
    for (; v; v = v->superview().get()) {
        root = v;
        if (!v->superview())
            break;
        m = m.concat(v->transformToSuperview());
    }
    return m;
}

} // namespace

Point View::convertPointTo(Point p, const View* to) const
{
    const View* rootA = nullptr;
    Transform a = toRoot(this, rootA);
    Point q = a.apply(p);
    if (!to)
        return q;
    const View* rootB = nullptr;
    Transform b = toRoot(to, rootB);
    // Roots in different trees are bridged by their own model transforms; presentation values are
    // not used here.
    if (rootA != rootB) {
        // Different trees: go through the screen.
        q = rootA->transformToSuperview().apply(q);
        q = rootB->transformToSuperview().inverted().apply(q);
    }
    return b.inverted().apply(q);
}

Point View::convertPointFrom(Point p, const View* from) const
{
    // A null view means the root's coordinates (the window's when the root is a window).
    if (!from) {
        const View* root = nullptr;
        return toRoot(this, root).inverted().apply(p);
    }
    return from->convertPointTo(p, this);
}

Rect View::convertRectTo(const Rect& r, const View* to) const
{
    const View* rootA = nullptr;
    Transform a = toRoot(this, rootA);
    if (!to)
        return a.apply(r);
    const View* rootB = nullptr;
    Transform b = toRoot(to, rootB);
    Transform m = a;
    if (rootA != rootB)
        m = m.concat(rootA->transformToSuperview()).concat(rootB->transformToSuperview().inverted());
    return m.concat(b.inverted()).apply(r);
}

Rect View::convertRectFrom(const Rect& r, const View* from) const
{
    if (!from) {
        const View* root = nullptr;
        return toRoot(this, root).inverted().apply(r);
    }
    return from->convertRectTo(r, this);
}

// --- Hit-testing -----------------------------------------------------------------------------

std::shared_ptr<View> View::hitTest(Point p, const Event* event)
{
    // Hidden views, views with alpha below 0.01 and views with interaction off are not hit, and
    // neither is any of their subviews.
    if (_hidden || _alpha < 0.01 || !_userInteractionEnabled)
        return nullptr;
    // A point outside this view's bounds hits nothing, even a subview that extends outside them.
    if (!pointInside(p, event))
        return nullptr;
    // Frontmost subviews are tried first; the first hit wins.
    for (auto it = _subviews.rbegin(); it != _subviews.rend(); ++it) {
        auto sub = *it;
        // The point moves into the child's bounds coordinates through its inverse model transform.
        Point q = sub->transformToSuperview().inverted().apply(p);
        if (auto hit = sub->hitTest(q, event))
            return hit;
    }
    // No subview took the point, so this view is the hit.
    return shared_from_this();
}

bool View::pointInside(Point p, const Event*) const { return _bounds.contains(p); }

// --- Gestures --------------------------------------------------------------------------------

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    // A recognizer on another view is taken from it first, so it belongs to one view at a time.
    if (auto old = recognizer->view(); old && old.get() != this)
        old->removeGestureRecognizer(recognizer);
    // Never listed twice, though it is attached again either way.
    if (std::find(_gestureRecognizers.begin(), _gestureRecognizers.end(), recognizer) == _gestureRecognizers.end())
        _gestureRecognizers.push_back(recognizer);
    recognizer->_attach(shared_from_this());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    auto it = std::find(_gestureRecognizers.begin(), _gestureRecognizers.end(), recognizer);
    if (it == _gestureRecognizers.end())
        return;
    (*it)->_attach(nullptr);
    _gestureRecognizers.erase(it);
}

// --- Responder -------------------------------------------------------------------------------

Responder* View::nextResponder() const
{
    // A view's controller comes before its superview in the chain.
    if (auto vc = _viewController.lock())
        return vc.get();
    if (auto s = superview())
        return s.get();
    return nullptr;
}

bool View::endEditing(bool force)
{
    // Returns true when there is nothing to resign or the first responder lies outside this
    // subtree.
    Responder* fr = Responder::firstResponder();
    if (!fr)
        return true;
    auto* v = dynamic_cast<View*>(fr);
    if (!v || !v->isDescendantOf(this))
        return true;
    // force resigns without asking canResignFirstResponder; the result is whatever
    // resignFirstResponder returns.
    if (force || fr->canResignFirstResponder())
        return fr->resignFirstResponder();
    return false;
}

// --- Animation -------------------------------------------------------------------------------

namespace {

void runAnimation(Transaction tx, const std::function<void()>& changes, std::function<void(bool)> completion)
{
    // The group is shared with every animation recorded while the changes run.
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    tx.group = group;
    transactions().push_back(tx);
    // The changes run synchronously with the transaction on the stack, so each setter they call
    // records its animation then.
    if (changes)
        changes();
    transactions().pop_back();
    // A repeating block gets no end timer; its completion runs only when removeAllAnimations
    // reports it with false.
    if (tx.options.repeat)
        return; // repeats until removed
    // The completion timer spans delay plus duration, each clamped at zero, and fires whether or
    // not any property was animated.
    double total = std::max(0.0, tx.delay) + std::max(0.0, tx.duration);
    group->token = RunLoop::main().after(total, [group] { group->finish(true); });
}

} // namespace

void View::animate(double duration, std::function<void()> changes, std::function<void(bool)> completion)
{
    // No delay and default options.
    animate(duration, 0, AnimationOptions{}, std::move(changes), std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
                   std::function<void(bool)> completion)
{
    Transaction tx;
    tx.duration = duration;
    tx.delay = delay;
    tx.options = options;
    runAnimation(tx, changes, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double damping, double initialVelocity,
                             AnimationOptions options, std::function<void()> changes,
                             std::function<void(bool)> completion)
{
    Transaction tx;
    tx.duration = duration;
    tx.delay = delay;
    tx.options = options;
    tx.spring = true;
    tx.damping = damping;
    tx.velocity = initialVelocity;
    runAnimation(tx, changes, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes)
{
    Transaction tx;
    // A disabled entry makes current return null even inside an outer animate block.
    tx.disabled = true;
    transactions().push_back(tx);
    if (changes)
        changes();
    transactions().pop_back();
}

void View::transition(const std::shared_ptr<View>& view, double duration, std::function<void()> changes,
                      std::function<void(bool)> completion)
{
    // A dissolve: the content changes at once and fades in over the duration.
    performWithoutAnimation(changes);
    if (view) {
        // The target alpha is read before it is zeroed.
        double alpha = view->alpha();
        // Set to zero without animating, so the fade starts from invisible rather than from the
        // current alpha.
        performWithoutAnimation([&] { view->setAlpha(0); });
        animate(duration, [view, alpha] { view->setAlpha(alpha); }, std::move(completion));
    } else {
        // Without a view, the completion still runs after the duration.
        animate(duration, {}, std::move(completion));
    }
}

void View::addKeyframeAnimation(const std::string& key, KeyframeAnimation animation)
{
    // An existing run under the same key is removed first, and its completion is posted with
    // false.
    removeAnimation(key);
    auto run = std::make_shared<KeyframeRun>();
    run->key = key;
    run->animation = std::move(animation);
    // Keyframe runs start now; they take no delay.
    run->start = now();
    std::weak_ptr<View> weak = weak_from_this();
    // A finite run gets a timer at its end; a non-finite one runs until removed.
    if (std::isfinite(run->animation.repeatCount)) {
        std::weak_ptr<KeyframeRun> weakRun = run;
        // The timer holds only weak references, so it keeps neither the view nor the run alive.
        run->token = RunLoop::main().after(run->total(), [weak, weakRun] {
            auto r = weakRun.lock();
            // A run already removed is marked ended, so a late timer does nothing.
            if (!r || r->ended)
                return;
            r->ended = true;
            r->token = 0;
            if (auto v = weak.lock()) {
                // A fillForwards run stays in the list, holding its final value on screen.
                if (!r->animation.fillForwards) {
                    auto& ks = v->_keyframes;
                    ks.erase(std::remove(ks.begin(), ks.end(), r), ks.end());
                }
                v->invalidateOnScreen();
            }
            // The completion reports true at the end even if the view is gone.
            if (r->animation.completion)
                r->animation.completion(true);
        });
    }
    _keyframes.push_back(run);
    animatingViews().push_back(weak);
    invalidateOnScreen();
}

void View::removeAnimation(const std::string& key)
{
    auto it = std::find_if(_keyframes.begin(), _keyframes.end(), [&](auto& k) { return k->key == key; });
    if (it == _keyframes.end())
        return;
    auto run = *it;
    _keyframes.erase(it);
    invalidateOnScreen();
    // Only a run that had not ended reports false, and the report is posted so it runs after the
    // current call returns.
    bool wasRunning = !run->ended;
    run->ended = true;
    if (run->token)
        RunLoop::main().cancel(run->token);
    if (wasRunning && run->animation.completion) {
        auto c = run->animation.completion;
        RunLoop::main().post([c] { c(false); });
    }
}

void View::removeAllAnimations()
{
    invalidateOnScreen();
    // Property animations are dropped at once, so presentation values jump to the model values.
    auto anims = std::move(_animations);
    _animations.clear();
    double t = now();
    for (auto& a : anims)
        if (a->group && !a->group->done && !a->finished(t)) {
            auto g = a->group;
            if (g->token)
                RunLoop::main().cancel(g->token);
            g->token = 0;
            // Reported after the current event, as the platform does.
            RunLoop::main().post([g] { g->finish(false); });
        }
    // Iterates over a copy because removeAnimation erases from _keyframes.
    auto keys = _keyframes;
    for (auto& k : keys)
        removeAnimation(k->key);
    invalidateOnScreen();
}

bool View::hasAnimations() const
{
    double t = now();
    // Ended property animations still in the list do not count.
    for (auto& a : _animations)
        if (!a->finished(t))
            return true;
    for (auto& k : _keyframes)
        if (k->active(t))
            return true;
    return false;
}

std::vector<std::string> View::animationKeys() const
{
    std::vector<std::string> keys;
    double t = now();
    for (auto& a : _animations)
        if (!a->finished(t)) {
            // Names are indexed by AnimatedProperty's order: Center, Bounds, Alpha, Transform,
            // Background.
            static const char* names[] = {"position", "bounds", "opacity", "transform", "backgroundColor"};
            keys.push_back(names[int(a->property)]);
        }
    for (auto& k : _keyframes)
        if (k->active(t))
            keys.push_back(k->key);
    return keys;
}

Rect View::presentationBounds() const
{
    // With no running bounds animation, the model bounds are returned.
    if (auto* a = AnimationEngine::running(*this, AnimatedProperty::Bounds))
        return lerp(a->fromR, a->toR, a->progress(now()));
    return _bounds;
}

Point View::presentationCenter() const
{
    if (auto* a = AnimationEngine::running(*this, AnimatedProperty::Center))
        return lerp(a->fromP, a->toP, a->progress(now()));
    return _center;
}

double View::presentationAlpha() const
{
    if (auto* a = AnimationEngine::running(*this, AnimatedProperty::Alpha))
        return std::clamp(a->fromD + (a->toD - a->fromD) * a->progress(now()), 0.0, 1.0);
    return _alpha;
}

Transform View::presentationTransform() const
{
    double t = now();
    // The newest active keyframe run overrides any property animation of the transform and the
    // model transform.
    for (auto it = _keyframes.rbegin(); it != _keyframes.rend(); ++it)
        if ((*it)->active(t))
            return (*it)->value(t);
    if (auto* a = AnimationEngine::running(*this, AnimatedProperty::Transform))
        return lerp(a->fromT, a->toT, a->progress(t));
    return _transform;
}

Color View::presentationBackgroundColor() const
{
    if (auto* a = AnimationEngine::running(*this, AnimatedProperty::Background))
        return a->fromC.mix(a->toC, std::clamp(a->progress(now()), 0.0, 1.0));
    return _backgroundColor;
}

Rect View::presentationFrame() const
{
    Rect b = presentationBounds();
    Point c = presentationCenter();
    // Same construction as frame, but from the presentation bounds, center and transform.
    Rect local{-b.width() / 2, -b.height() / 2, b.width(), b.height()};
    return presentationTransform().apply(local).offsetBy(c.x, c.y);
}
