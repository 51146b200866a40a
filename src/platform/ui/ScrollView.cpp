/*
 * Implements scrolling, paging, zooming and scroll indicators. Touches reach the view through two
 * private recognisers: ScrollPan drives beginDrag, continueDrag and endDrag, and ScrollPinch
 * drives beginPinch, continuePinch and endPinch; installGestures adds both lazily once the view
 * has a shared_ptr owner. The content offset is the bounds origin, so drags, ticks, the wheel and
 * setters all move it through setOffsetInternal and setBounds, which notify offset observers, the
 * delegate and the indicators. Flings, paging, animated scrolls and zoom animations advance in
 * tick, scheduled one frame ahead by startTicking while an axis or zoom still moves.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/GestureRecognizer.h"

#include <cmath>

namespace {
// One display frame; each tick is scheduled this far after the previous one.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kAnimatedScrollDuration = 0.3;
constexpr double kPagingDuration = 0.3;
// Seconds the indicators stay after a showIndicators call before the hide check runs.
constexpr double kIndicatorLinger = 0.5;
constexpr double kIndicatorThickness = 2.5;

// The scroll view's own pan: it marks the scroll view as tracked while a finger is down, stops
// a running fling at the first touch, and gives way (fails) when the finger moves along an
// axis the content cannot scroll, so an enclosing scroll view can take the drag.
class ScrollPan : public PanGestureRecognizer {
public:
    explicit ScrollPan(std::weak_ptr<ScrollView> owner) : _owner(std::move(owner)) {}
    void touchesBegan(const TouchSet& touches, const Event& event) override
    {
        // An empty touch set is the signal that ScrollView::touchesBegan reads as coming from this
        // pan rather than from hit-testing.
        if (auto s = _owner.lock())
            s->touchesBegan({}, event); // tracking starts even when a subview takes the touch
        PanGestureRecognizer::touchesBegan(touches, event);
        // Start point in window coordinates, for the axis check in touchesMoved.
        _start = locationInView(nullptr);
    }
    void touchesMoved(const TouchSet& touches, const Event& event) override
    {
        // The axis test runs only before recognition: once the pan has begun it keeps the drag
        // whatever the direction.
        if (state() == GestureRecognizerState::Possible) {
            auto s = _owner.lock();
            Point d = locationInView(nullptr) - _start;
            if (s && std::hypot(d.x, d.y) >= hysteresis) {
                // Ties count as vertical: a move of (8, 8) past the hysteresis fails when the
                // content cannot scroll vertically.
                bool horizontal = std::abs(d.x) > std::abs(d.y);
                if ((horizontal && !s->_canScrollHorizontally()) || (!horizontal && !s->_canScrollVertically())) {
                    fail();
                    return;
                }
            }
        }
        PanGestureRecognizer::touchesMoved(touches, event);
    }
    void touchesEnded(const TouchSet& touches, const Event& event) override
    {
        PanGestureRecognizer::touchesEnded(touches, event);
        if (auto s = _owner.lock())
            s->touchesEnded({}, event);
    }
    void touchesCancelled(const TouchSet& touches, const Event& event) override
    {
        PanGestureRecognizer::touchesCancelled(touches, event);
        if (auto s = _owner.lock())
            s->touchesCancelled({}, event);
    }

private:
    std::weak_ptr<ScrollView> _owner;
    Point _start;
};

// Pinching only zooms a scroll view that has a view to zoom and room between its limits.
class ScrollPinch : public PinchGestureRecognizer {
public:
    ScrollPinch(std::weak_ptr<ScrollView> owner, Action action)
        : PinchGestureRecognizer(std::move(action)), _owner(std::move(owner))
    {
    }
    void touchesBegan(const TouchSet& touches, const Event& event) override
    {
        auto s = _owner.lock();
        // Fails at once when the owner is gone, has no zooming view, or its maximum zoom does not
        // exceed its minimum.
        if (!s || !s->_canZoom()) {
            fail();
            return;
        }
        PinchGestureRecognizer::touchesBegan(touches, event);
    }

private:
    std::weak_ptr<ScrollView> _owner;
};
} // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame)
{
    // Scrolled-away content lies outside the bounds and is clipped.
    setClipsToBounds(true);
}

ScrollView::~ScrollView()
{
    // Cancels the pending indicator hide, keyed by this pointer, and any scheduled tick.
    RunLoop::main().cancelKeyed(this);
    if (_tickToken)
        RunLoop::main().cancel(_tickToken);
}

void ScrollView::installGestures()
{
    // Views cannot hand out references to themselves while being made; the gestures come
    // with the first change after that.
    if (_pan || weak_from_this().expired())
        return;
    // The recognisers and their actions hold the scroll view weakly, so they form no cycle with
    // the view that owns them; each action returns when the view is gone.
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    _pan = std::make_shared<ScrollPan>(weak);
    _pan->addTarget([weak](GestureRecognizer& g) {
        auto s = weak.lock();
        if (!s)
            return;
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        // Pan states map onto the drag calls; Began both starts the drag and applies the
        // translation already made while the recogniser was deciding.
        switch (g.state()) {
        case GestureRecognizerState::Began:
            s->beginDrag(pan.locationInView(s.get()));
            s->continueDrag(pan.translationInView(s.get()));
            break;
        case GestureRecognizerState::Changed:
            s->continueDrag(pan.translationInView(s.get()));
            break;
        case GestureRecognizerState::Ended: {
            // The finger's velocity is negated because the offset moves opposite to it: a swipe
            // upward (negative y) flings the offset toward larger y.
            Point v = pan.velocityInView(s.get());
            s->endDrag({-v.x, -v.y});
            break;
        }
        case GestureRecognizerState::Cancelled:
        // A failed or cancelled pan ends the drag as a release with no velocity.
        case GestureRecognizerState::Failed:
            s->cancelDrag();
            break;
        default:
            break;
        }
    });
    // The new recogniser takes the settings made before it existed.
    _pan->setEnabled(_scrollEnabled);
    _pan->setCancelsTouchesInView(_canCancelContentTouches);
    addGestureRecognizer(_pan);

    _pinch = std::make_shared<ScrollPinch>(weak, [weak](GestureRecognizer& g) {
        auto s = weak.lock();
        if (!s)
            return;
        auto& pinch = static_cast<PinchGestureRecognizer&>(g);
        switch (g.state()) {
        case GestureRecognizerState::Began:
            // Began applies the scale already reached, as the pan does with its translation.
            s->beginPinch(pinch.locationInView(s.get()));
            s->continuePinch(pinch.scale(), pinch.locationInView(s.get()));
            break;
        case GestureRecognizerState::Changed:
            s->continuePinch(pinch.scale(), pinch.locationInView(s.get()));
            break;
        case GestureRecognizerState::Ended:
        // Cancelled also goes through endPinch, so a zoom left beyond the limits still springs
        // back.
        case GestureRecognizerState::Cancelled:
            s->endPinch();
            break;
        default:
            break;
        }
    });
    addGestureRecognizer(_pinch);
}

// --- Content -------------------------------------------------------------------------------

void ScrollView::setContentSize(Size size)
{
    // Each setter installs the gestures, since it may be the first call after the view gained its
    // shared_ptr owner.
    installGestures();
    if (size == _contentSize)
        return;
    Size old = _contentSize;
    _contentSize = size;
    // Observers are copied before the loop so one that adds or removes observers does not disturb
    // the iteration.
    auto observers = _observers;
    for (auto& o : observers)
        if (o->size)
            o->size(*this, old, size);
    // Equal sizes return earlier, so observers and layout hear only real changes.
    setNeedsLayout();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    installGestures();
    _contentInset = inset;
    setNeedsLayout();
}

Point ScrollView::minimumContentOffset() const
{
    // The inset lets the content go past its edge: a top inset of 64 makes the minimum y offset
    // -64.
    return {-_contentInset.left, -_contentInset.top};
}

Point ScrollView::maximumContentOffset() const
{
    Size b = bounds().size;
    Point min = minimumContentOffset();
    // Example: content height 1000, bottom inset 20 and bounds height 500 give a maximum y of 520;
    // content shorter than the bounds gives the minimum, leaving no range.
    return {std::max(min.x, _contentSize.width + _contentInset.right - b.width),
            std::max(min.y, _contentSize.height + _contentInset.bottom - b.height)};
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    installGestures();
    bool wasDecelerating = _decelerating;
    // A fling cut off here ends without scrollViewDidEndDecelerating being sent.
    stopMotion();
    if (wasDecelerating) {
        _decelerating = false;
    }
    if (!animated) {
        // A finger still down keeps moving the content from where it now is (endless wheels
        // put the offset back while they are dragged).
        if (_dragging) {
            // Shifting the drag start by the same jump keeps its distance to the offset, so the
            // drag carries on from the new place.
            Point now = contentOffset();
            _dragStartOffset.x += offset.x - now.x;
            _dragStartOffset.y += offset.y - now.y;
        }
        setOffsetInternal(offset);
        return;
    }
    Point from = contentOffset();
    if (from == offset)
        return; // nothing moves, nothing ends
    // tick runs the ease; scrollViewDidEndScrollingAnimation comes when both axes stop.
    _scrollAnimating = true;
    _ax.moveTo(from.x, offset.x, kAnimatedScrollDuration, true);
    _ay.moveTo(from.y, offset.y, kAnimatedScrollDuration, true);
    startTicking();
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    Point o = contentOffset();
    Size b = bounds().size;
    Point target = o;
    // Moves by the least amount that brings the rect in; when the rect is larger than the bounds
    // its top or left edge wins, being checked last. Example: offset y 0, height 500, rect y 600
    // to 700 gives target y 200.
    if (rect.maxX() > o.x + b.width)
        target.x = rect.maxX() - b.width;
    if (rect.minX() < target.x)
        target.x = rect.minX();
    if (rect.maxY() > o.y + b.height)
        target.y = rect.maxY() - b.height;
    if (rect.minY() < target.y)
        target.y = rect.minY();
    Point min = minimumContentOffset(), max = maximumContentOffset();
    // Clamped so this never scrolls past the edges, even with bouncing on.
    target.x = std::clamp(target.x, min.x, max.x);
    target.y = std::clamp(target.y, min.y, max.y);
    if (target != o)
        setContentOffset(target, animated);
}

void ScrollView::setScrollEnabled(bool enabled)
{
    installGestures();
    _scrollEnabled = enabled;
    // Without an owner there is still no pan; installGestures copies _scrollEnabled onto it later.
    if (_pan)
        _pan->setEnabled(enabled);
}

void ScrollView::setCanCancelContentTouches(bool on)
{
    installGestures();
    _canCancelContentTouches = on;
    if (_pan)
        _pan->setCancelsTouchesInView(on);
}

void ScrollView::flashScrollIndicators()
{
    showIndicators();
}

// The indicators are small bars over the content while it moves, gone half a second after.
void ScrollView::showIndicators()
{
    // Needs a shared_ptr owner for the weak pointer captured by the hide timer below.
    if (weak_from_this().expired())
        return;
    Rect b = bounds();
    auto place = [&](std::shared_ptr<View>& bar, bool vertical) {
        // A bar is shown only when its axis is enabled and scrollable; otherwise it is taken off
        // the view.
        bool wanted = vertical ? (_showsVertical && canScrollVertically()) : (_showsHorizontal && canScrollHorizontally());
        if (!wanted) {
            if (bar)
                bar->removeFromSuperview();
            return;
        }
        if (!bar) {
            bar = View::create();
            bar->setBackgroundColor(Color::black().withAlpha(0.35));
            bar->setCornerRadius(kIndicatorThickness / 2);
            bar->setUserInteractionEnabled(false);
        }
        double content = vertical ? _contentSize.height + _contentInset.top + _contentInset.bottom
                                  : _contentSize.width + _contentInset.left + _contentInset.right;
        double track = (vertical ? b.height() - _indicatorInsets.top - _indicatorInsets.bottom
                                 : b.width() - _indicatorInsets.left - _indicatorInsets.right) - 6;
        if (content <= 0 || track <= 0)
            return;
        // The bar's length is the visible share of the track, at least 36 points. Example: content
        // 1000, bounds 500, no insets: track 494, length 247.
        double length = std::clamp(track * (vertical ? b.height() : b.width()) / content, 36.0, track);
        double start = vertical ? b.minY() + _contentInset.top : b.minX() + _contentInset.left;
        double range = content - (vertical ? b.height() : b.width());
        // Position along the track, 0 at the top or left and 1 at the far end; in the example
        // above at offset 250 the fraction is 0.5 and along is 3 + 0.5 × 247 = 126.5.
        double fraction = range > 0 ? std::clamp(start / range, 0.0, 1.0) : 0;
        double along = 3 + fraction * (track - length);
        // The frame is in bounds coordinates, so the bar follows the offset and sits 1 point in
        // from the visible edge.
        if (vertical)
            bar->setFrame({b.maxX() - kIndicatorThickness - 1, b.minY() + _indicatorInsets.top + along,
                           kIndicatorThickness, length});
        else
            bar->setFrame({b.minX() + _indicatorInsets.left + along, b.maxY() - kIndicatorThickness - 1, length,
                           kIndicatorThickness});
        // Kept in front of the content so later subviews do not cover it.
        if (bar->superview().get() != this)
            addSubview(bar);
        else if (subviews().back() != bar)
            bringSubviewToFront(bar);
    };
    place(_verticalIndicator, true);
    place(_horizontalIndicator, false);
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    RunLoop::main().afterKeyed(this, "scroll indicators", kIndicatorLinger, [weak] {
        auto s = weak.lock();
        if (!s)
            return;
        // While the view still moves or zooms the bars are shown again, which schedules another
        // check, instead of being hidden.
        if (s->_dragging || s->_decelerating || s->_scrollAnimating || s->_zooming) {
            s->showIndicators();
            return;
        }
        if (s->_verticalIndicator)
            s->_verticalIndicator->removeFromSuperview();
        if (s->_horizontalIndicator)
            s->_horizontalIndicator->removeFromSuperview();
    });
}

// --- Offsets and observers -------------------------------------------------------------------

void ScrollView::setBounds(const Rect& b)
{
    Rect old = bounds();
    // A size-only change, or a nested call made while the outer one applies the bounds, is applied
    // without observer or delegate calls.
    if (b.origin == old.origin || _inSetBounds) {
        View::setBounds(b);
        if (b.size != old.size)
            setNeedsLayout();
        return;
    }
    installGestures();
    _inSetBounds = true;
    auto observers = _observers;
    for (auto& o : observers)
        if (o->offset && o->prior)
            o->offset(*this, {old.origin, old.origin, true});
    View::setBounds(b);
    _inSetBounds = false;
    // The base hook runs before observers and the delegate see the new offset.
    contentOffsetDidChange(old.origin);
    for (auto& o : observers)
        if (o->offset)
            o->offset(*this, {old.origin, b.origin, false});
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
    // Indicators appear only during motion; a setter call with nothing moving does not flash them.
    if ((_showsVertical || _showsHorizontal) && (_dragging || _decelerating || _scrollAnimating))
        showIndicators();
}

void ScrollView::setOffsetInternal(Point offset)
{
    Rect b = bounds();
    // Only the origin changes; the size is kept.
    b.origin = offset;
    setBounds(b);
}

void ScrollView::notifyDidScroll()
{
    // Reports the current offset as both old and new, for a change of state such as a release,
    // where nothing moves.
    Point o = contentOffset();
    auto observers = _observers;
    for (auto& o2 : observers)
        if (o2->offset) {
            if (o2->prior)
                o2->offset(*this, {o, o, true});
            o2->offset(*this, {o, o, false});
        }
}

ScrollView::ObserverId ScrollView::addContentOffsetObserver(OffsetObserver observer, bool wantsPrior)
{
    auto o = std::make_shared<Observer>();
    // One counter numbers both kinds of observer, so removeObserver takes either id.
    o->id = _nextObserverId++;
    o->offset = std::move(observer);
    o->prior = wantsPrior;
    _observers.push_back(o);
    return o->id;
}

ScrollView::ObserverId ScrollView::addContentSizeObserver(SizeObserver observer)
{
    auto o = std::make_shared<Observer>();
    o->id = _nextObserverId++;
    o->size = std::move(observer);
    _observers.push_back(o);
    return o->id;
}

void ScrollView::removeObserver(ObserverId id)
{
    // An unknown id removes nothing.
    std::erase_if(_observers, [id](const auto& o) { return o->id == id; });
}

// --- Dragging --------------------------------------------------------------------------------

bool ScrollView::canScrollHorizontally() const
{
    double room = _contentSize.width + _contentInset.left + _contentInset.right;
    // Half a point of slack keeps rounding from making content scrollable; alwaysBounce lets
    // content that fits be dragged, but only with bouncing on.
    return room > bounds().width() + 0.5 || (_bounces && _alwaysBounceHorizontal);
}

bool ScrollView::canScrollVertically() const
{
    double room = _contentSize.height + _contentInset.top + _contentInset.bottom;
    return room > bounds().height() + 0.5 || (_bounces && _alwaysBounceVertical);
}

Point ScrollView::rubberBanded(Point raw) const
{
    Point min = minimumContentOffset(), max = maximumContentOffset();
    Size b = bounds().size;
    auto one = [&](double v, double lo, double hi, double dim) {
        // Past an edge the excess goes through scrollphysics::rubberBand with the bounds length on
        // that axis; without bouncing the offset is pinned at the limit.
        if (v < lo)
            return _bounces ? lo + scrollphysics::rubberBand(v - lo, dim) : lo;
        if (v > hi)
            return _bounces ? hi + scrollphysics::rubberBand(v - hi, dim) : hi;
        return v;
    };
    return {one(raw.x, min.x, max.x, b.width), one(raw.y, min.y, max.y, b.height)};
}

void ScrollView::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (touches.empty()) {
        // From our pan: a finger came down somewhere inside.
        _tracking = true;
        // Recorded before the motion is stopped, so it tells whether this touch caught a moving
        // list.
        _touchStoppedMotion = _decelerating || _scrollAnimating;
        if (_decelerating || _scrollAnimating) {
            // A touch catches a moving list where it is.
            stopMotion();
            _decelerating = false;
            _scrollAnimating = false;
        }
        return;
    }
    // A non-empty touch set comes from hit-testing and takes the usual path.
    View::touchesBegan(touches, event);
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (touches.empty()) {
        _tracking = false;
        // A touch that stopped a fling past an edge must still let the content spring back.
        if (!_dragging && !_decelerating) {
            Point o = contentOffset();
            Point min = minimumContentOffset(), max = maximumContentOffset();
            if (o.x < min.x || o.x > max.x || o.y < min.y || o.y > max.y) {
                _ax.setBounds(min.x, max.x, _bounces);
                _ay.setBounds(min.y, max.y, _bounces);
                _ax.decelerate(o.x, 0);
                _ay.decelerate(o.y, 0);
                // Marked as decelerating so tick sends scrollViewDidEndDecelerating when the
                // settle stops.
                _decelerating = true;
                startTicking();
            }
        }
        return;
    }
    View::touchesEnded(touches, event);
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (touches.empty()) {
        // A cancelled touch starts no spring-back, unlike touchesEnded.
        _tracking = false;
        return;
    }
    View::touchesCancelled(touches, event);
}

void ScrollView::beginDrag(Point location)
{
    // A drag takes over from any fling or animation without sending their end callbacks.
    stopMotion();
    _decelerating = false;
    _scrollAnimating = false;
    _tracking = true;
    _dragging = true;
    _lockedAxis = 0;
    // _dragRaw is the unbanded position the finger alone gives; _dragShown is what was last
    // applied after rubber banding.
    _dragStartOffset = contentOffset();
    _dragRaw = _dragStartOffset;
    _dragShown = _dragStartOffset;
    _dragTranslation = {0, 0};
    if (auto d = delegate())
        d->scrollViewWillBeginDragging(*this);
}

void ScrollView::continueDrag(Point translation)
{
    if (!_dragging)
        return;
    bool h = canScrollHorizontally(), v = canScrollVertically();
    // The lock is chosen once, when the translation first passes 5 points on either axis: 1 keeps
    // the horizontal axis only, 2 the vertical only.
    if (_directionalLock && _lockedAxis == 0 && (std::abs(translation.x) > 5 || std::abs(translation.y) > 5))
        _lockedAxis = std::abs(translation.x) > std::abs(translation.y) ? 1 : 2;
    if (_lockedAxis == 1)
        v = false;
    if (_lockedAxis == 2)
        h = false;
    // The finger moves the content by what it moved since the last step, from where the content
    // is now: a delegate that puts the offset back (a cyclic wheel) is not undone by the drag.
    Point delta = translation - _dragTranslation;
    _dragTranslation = translation;
    // If something else moved the offset since the last step, the raw position restarts from it,
    // dropping any rubber-band excess.
    if (contentOffset() != _dragShown)
        _dragRaw = contentOffset();
    if (h)
        _dragRaw.x -= delta.x;
    if (v)
        _dragRaw.y -= delta.y;
    // Example: with bouncing, dragging 100 points past the top gives minimum + rubberBand(-100,
    // height) rather than the full 100 points.
    _dragShown = rubberBanded(_dragRaw);
    setOffsetInternal(_dragShown);
}

void ScrollView::endDrag(Point velocity)
{
    if (!_dragging)
        return;
    Point o = contentOffset();
    Point min = minimumContentOffset(), max = maximumContentOffset();
    // Velocity is dropped on axes that cannot scroll or are locked out, so the fling follows the
    // drag's axis.
    if (!canScrollHorizontally() || _lockedAxis == 2)
        velocity.x = 0;
    if (!canScrollVertically() || _lockedAxis == 1)
        velocity.y = 0;
    _ax.setBounds(min.x, max.x, _bounces);
    _ay.setBounds(min.y, max.y, _bounces);
    if (_pagingEnabled) {
        Size b = bounds().size;
        auto settle = [&](scrollphysics::Axis& axis, double pos, double vel, double start, double dim, double lo,
                          double hi, double content) {
            if (dim <= 0) {
                axis.stop();
                return;
            }
            // Example: content 960 wide in bounds 320 gives ceil(959.5 / 320) = 3 pages; the half
            // point keeps 960.2 from counting a fourth, and empty content still counts one page.
            long count = std::max(1L, long(std::ceil((content - 0.5) / dim)));
            long startPage = long(std::lround(start / dim));
            long page = scrollphysics::targetPage(pos, vel, dim, count);
            // A fling moves at most one page from where the drag began, whatever its speed.
            page = std::clamp(page, startPage - 1, startPage + 1);
            // Clamped to the offset limits, so the last page stops at the maximum offset when the
            // content is not a whole number of pages.
            double target = std::clamp(page * dim, lo, hi);
            axis.moveTo(pos, target, kPagingDuration);
        };
        settle(_ax, o.x, velocity.x, _dragStartOffset.x, b.width, min.x, max.x, _contentSize.width);
        settle(_ay, o.y, velocity.y, _dragStartOffset.y, b.height, min.y, max.y, _contentSize.height);
    } else {
        _ax.decelerate(o.x, velocity.x);
        _ay.decelerate(o.y, velocity.y);
    }
    // Whether either axis still moves decides what the delegate is told and whether tick runs.
    bool willDecelerate = _ax.isMoving() || _ay.isMoving();
    _dragging = false;
    _decelerating = willDecelerate;
    // Observers see the release itself: not dragging, decelerating when it will.
    notifyDidScroll();
    if (auto d = delegate())
        d->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate)
        return;
    if (!_decelerating)
        return; // the delegate stopped it
    if (auto d = delegate())
        d->scrollViewWillBeginDecelerating(*this);
    // scrollViewWillBeginDecelerating may stop the motion too, so the flag is checked again.
    if (_decelerating)
        startTicking();
}

void ScrollView::cancelDrag()
{
    if (!_dragging)
        return;
    // A cancelled drag is handled as a release without velocity, so paging still snaps to a page.
    endDrag({0, 0});
}

// --- Motion ----------------------------------------------------------------------------------

void ScrollView::startTicking()
{
    // One tick at a time: a pending one is left in place.
    if (_tickToken && RunLoop::main().isPending(_tickToken))
        return;
    // The next tick's dt is measured from here, so a pause between motions is not counted as one
    // long frame.
    _lastTick = RunLoop::main().now();
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    _tickToken = RunLoop::main().after(kFrame, [weak] {
        if (auto s = weak.lock())
            s->tick();
    });
}

void ScrollView::stopMotion()
{
    if (_tickToken)
        RunLoop::main().cancel(_tickToken);
    _tickToken = 0;
    _ax.stop();
    _ay.stop();
    // Stopping also ends a zoom animation without scrollViewDidEndZooming.
    _zoomAnimating = false;
}

void ScrollView::tick()
{
    _tickToken = 0;
    double now = RunLoop::main().now();
    // dt is at least 0.1 ms so a tick at the same timestamp still advances.
    double dt = std::max(1e-4, now - _lastTick);
    _lastTick = now;
    auto keep = shared_from_this(); // delegates may drop the last reference meanwhile

    if (_zoomAnimating) {
        _zoomElapsed += dt;
        // Example: 0.1 s into a 0.3 s zoom t is one third and the scale follows the ease-in-out
        // curve; once t reaches 1 it lands exactly on the target.
        double t = std::min(1.0, _zoomElapsed / std::max(_zoomDuration, 1e-6));
        double e = animationCurveValue(AnimationCurve::EaseInOut, t);
        double scale = t >= 1 ? _zoomTo : _zoomFrom + (_zoomTo - _zoomFrom) * e;
        Rect b = bounds();
        // Animated zooms keep the centre of the visible area fixed.
        applyZoom(scale, {b.origin.x + b.width() / 2, b.origin.y + b.height() / 2});
        if (t >= 1) {
            _zoomAnimating = false;
            _zoomBouncing = false;
            if (auto d = delegate())
                d->scrollViewDidEndZooming(*this, zoomingView().get(), _zoom);
        }
    }

    bool moving = false;
    if (_ax.isMoving() || _ay.isMoving()) {
        Point o = contentOffset();
        bool mx = _ax.isMoving() && _ax.step(dt);
        bool my = _ay.isMoving() && _ay.step(dt);
        Point n = o;
        // An axis's position is applied while it runs, or when it just moved or differs from the
        // offset, so an axis that stops this step still lands on its last position.
        if (_ax.mode() != scrollphysics::Axis::Mode::Idle || mx || _ax.position() != o.x)
            n.x = _ax.position();
        if (_ay.mode() != scrollphysics::Axis::Mode::Idle || my || _ay.position() != o.y)
            n.y = _ay.position();
        if (n != o)
            setOffsetInternal(n);
        moving = _ax.isMoving() || _ay.isMoving();
        if (!moving) {
            // When both axes stop, an animated scroll and a fling each send their own end
            // callback; a paging settle from endDrag counts as a fling because _decelerating is
            // set.
            if (_scrollAnimating) {
                _scrollAnimating = false;
                if (auto d = delegate())
                    d->scrollViewDidEndScrollingAnimation(*this);
            } else if (_decelerating) {
                finishDeceleration();
            }
        }
    }
    // Ticking continues while anything moves; the last frame schedules nothing.
    if (moving || _zoomAnimating)
        startTicking();
}

void ScrollView::finishDeceleration()
{
    _decelerating = false;
    if (auto d = delegate())
        d->scrollViewDidEndDecelerating(*this);
}

bool ScrollView::_canZoom()
{
    // Zooming needs a delegate-supplied view and a maximum above the minimum.
    return _maxZoom > _minZoom && zoomingView() != nullptr;
}

void ScrollView::didMoveToSuperview()
{
    // Installs the gestures for a view that gets no setter call after gaining an owner.
    installGestures();
    View::didMoveToSuperview();
}

// --- Zoom ------------------------------------------------------------------------------------

std::shared_ptr<View> ScrollView::zoomingView()
{
    // The delegate is asked for the zoomed view on every call; without a delegate nothing zooms.
    if (auto d = delegate())
        return d->viewForZoomingInScrollView(*this);
    return nullptr;
}

void ScrollView::setMinimumZoomScale(double s)
{
    installGestures();
    // Stored as given; setZoomScale and pinches treat a maximum below the minimum as the minimum.
    _minZoom = s;
}

void ScrollView::setMaximumZoomScale(double s)
{
    installGestures();
    _maxZoom = s;
}

void ScrollView::applyZoom(double scale, Point anchor)
{
    auto view = zoomingView();
    if (!view || scale <= 0) {
        return;
    }
    // ratio is relative to the current zoom; the view's unscaled origin is its frame origin
    // divided by the current zoom.
    double ratio = scale / _zoom;
    // The whole content scales: the view's position, its size and the content size.
    Rect f = view->frame();
    Point baseOrigin{f.origin.x / _zoom, f.origin.y / _zoom};
    Size base = view->bounds().size;
    view->setTransform(Transform::makeScale(scale, scale));
    // The centre is placed so the view's top-left stays at the scaled base origin.
    view->setCenter({baseOrigin.x * scale + base.width * scale / 2, baseOrigin.y * scale + base.height * scale / 2});
    Point o = contentOffset();
    _zoom = scale;
    // The content size scales by the same ratio, which notifies size observers.
    setContentSize({_contentSize.width * ratio, _contentSize.height * ratio});
    // The anchor keeps its place on screen. Example: zoom 1 to 2, anchor x 100, offset 0: the
    // point at 100 moves to 200 and the new offset is 100, still 100 points from the left edge.
    Point n{anchor.x * ratio - (anchor.x - o.x), anchor.y * ratio - (anchor.y - o.y)};
    Point min = minimumContentOffset(), max = maximumContentOffset();
    n.x = std::clamp(n.x, min.x, max.x);
    n.y = std::clamp(n.y, min.y, max.y);
    setOffsetInternal(n);
    if (auto d = delegate())
        d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    installGestures();
    // Clamped before the zooming-view check; a maximum below the minimum gives the minimum.
    scale = std::clamp(scale, _minZoom, std::max(_minZoom, _maxZoom));
    if (!zoomingView()) {
        return;
    }
    Rect b = bounds();
    if (!animated) {
        _zoomAnimating = false;
        // An unchanged scale sends no scrollViewDidZoom.
        if (scale != _zoom)
            applyZoom(scale, {b.origin.x + b.width() / 2, b.origin.y + b.height() / 2});
        return;
    }
    // tick animates from the current zoom over 0.3 s around the visible centre, then sends
    // scrollViewDidEndZooming.
    _zoomFrom = _zoom;
    _zoomTo = scale;
    _zoomElapsed = 0;
    _zoomDuration = kAnimatedScrollDuration;
    _zoomAnimating = true;
    startTicking();
}

void ScrollView::beginPinch(Point center)
{
    stopMotion();
    _decelerating = false;
    _zooming = true;
    // Pinch scales multiply the zoom at the start of the pinch, not the current one.
    _pinchStartZoom = _zoom;
    if (auto d = delegate())
        d->scrollViewWillBeginZooming(*this, zoomingView().get());
}

void ScrollView::continuePinch(double scale, Point center)
{
    if (!_zooming)
        return;
    double target = _pinchStartZoom * scale;
    double hi = std::max(_minZoom, _maxZoom);
    // Past a limit with bouncesZoom the excess is softened by a power of 0.35: a maximum of 2 and
    // a target of 4 give about 2.55.
    if (target > hi)
        target = _bouncesZoom ? hi * std::pow(target / hi, 0.35) : hi;
    else if (target < _minZoom)
        target = _bouncesZoom ? _minZoom * std::pow(target / _minZoom, 0.35) : _minZoom;
    applyZoom(target, center);
}

void ScrollView::endPinch()
{
    if (!_zooming)
        return;
    _zooming = false;
    double hi = std::max(_minZoom, _maxZoom);
    double limit = std::clamp(_zoom, _minZoom, hi);
    // A zoom left past a limit springs back in 0.25 s; otherwise the pinch ends at once with
    // scrollViewDidEndZooming.
    if (std::abs(limit - _zoom) > 1e-9) {
        // Spring back to the limit; the end of that reports the zoom.
        _zoomBouncing = true;
        _zoomFrom = _zoom;
        _zoomTo = limit;
        _zoomElapsed = 0;
        _zoomDuration = 0.25;
        _zoomAnimating = true;
        startTicking();
        return;
    }
    if (auto d = delegate())
        d->scrollViewDidEndZooming(*this, zoomingView().get(), _zoom);
}

// --- Wheel and drawing -----------------------------------------------------------------------

void ScrollView::scrollWheel(Point delta, Point windowLocation)
{
    // A disabled or unscrollable view passes the wheel on through View::scrollWheel, so an
    // enclosing view can take it.
    if (!_scrollEnabled || (!canScrollHorizontally() && !canScrollVertically())) {
        View::scrollWheel(delta, windowLocation);
        return;
    }
    // The wheel stops any motion and moves the offset directly, clamped to the limits, with no
    // rubber band or fling.
    stopMotion();
    _decelerating = false;
    _scrollAnimating = false;
    Point o = contentOffset();
    Point min = minimumContentOffset(), max = maximumContentOffset();
    Point n = o;
    if (canScrollHorizontally())
        n.x = std::clamp(o.x + delta.x, min.x, max.x);
    if (canScrollVertically())
        n.y = std::clamp(o.y + delta.y, min.y, max.y);
    if (n != o)
        setOffsetInternal(n);
}

