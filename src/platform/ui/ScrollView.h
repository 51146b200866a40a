#pragma once
// A view whose bounds origin is the scroll position over a larger content. Dragging pans the
// content, a release flings it (deceleration, rubber-banding past the edges, paging), a pinch
// zooms the view given by the delegate; everything moves on the main run loop frame by frame,
// so tests drive it with RunLoop::main().advance().
//
// One delegate (held weakly) gets the scroll and zoom events; any number of observers may
// watch the content offset and content size, as the pull-to-refresh and load-more views do on
// a list they do not own.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollViewPhysics.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ScrollView;
class PanGestureRecognizer;
class PinchGestureRecognizer;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // Every change of the content offset, whoever makes it.
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewDidZoom(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
    // The end of setContentOffset(…, true) and of scrolls to a row or item.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
    // The view that zooms; none (the default) means the scroll view does not zoom.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView& scrollView) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView& scrollView, View* view) {}
    virtual void scrollViewDidEndZooming(ScrollView& scrollView, View* view, double scale) {}
};

// A content-offset change as observers see it: prior notifications come before the change
// (newValue equals oldValue then).
struct ScrollOffsetChange {
    Point oldValue;
    Point newValue;
    bool prior = false;
};

class ScrollView : public View {
public:
    using ObserverId = std::uint64_t;
    using OffsetObserver = std::function<void(ScrollView&, const ScrollOffsetChange&)>;
    using SizeObserver = std::function<void(ScrollView&, Size oldSize, Size newSize)>;

    static std::shared_ptr<ScrollView> create(const Rect& frame = {}) { return std::make_shared<ScrollView>(frame); }
    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { _delegate = std::move(delegate); }

    // --- Content --------------------------------------------------------------------------
    Size contentSize() const { return _contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Sets the offset at once (animated false) or over 0.3 s frame by frame; both call
    // scrollViewDidScroll at every change, the animated form ends with
    // scrollViewDidEndScrollingAnimation. A drag or a new call stops a running animation.
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return _contentInset; }
    void setContentInset(const EdgeInsets& inset);
    EdgeInsets scrollIndicatorInsets() const { return _indicatorInsets; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { _indicatorInsets = insets; }
    // The reachable offsets (without bouncing).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    // --- Behaviour ------------------------------------------------------------------------
    bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }
    // Bounce on an axis even when the content fits (otherwise such an axis does not move).
    bool alwaysBounceVertical() const { return _alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { _alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return _alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { _alwaysBounceHorizontal = on; }
    // Releases settle on multiples of the bounds size.
    bool isPagingEnabled() const { return _pagingEnabled; }
    void setPagingEnabled(bool on) { _pagingEnabled = on; }
    bool directionalLockEnabled() const { return _directionalLock; }
    void setDirectionalLockEnabled(bool on) { _directionalLock = on; }
    bool showsVerticalScrollIndicator() const { return _showsVertical; }
    void setShowsVerticalScrollIndicator(bool on) { _showsVertical = on; }
    bool showsHorizontalScrollIndicator() const { return _showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool on) { _showsHorizontal = on; }
    // Whether touches inside wait briefly to see if they become a scroll (default true), and
    // whether a drag may take touches back from the content (default true).
    bool delaysContentTouches() const { return _delaysContentTouches; }
    void setDelaysContentTouches(bool on) { _delaysContentTouches = on; }
    bool canCancelContentTouches() const { return _canCancelContentTouches; }
    void setCanCancelContentTouches(bool on);
    bool scrollsToTop() const { return _scrollsToTop; }
    void setScrollsToTop(bool on) { _scrollsToTop = on; }
    // Makes the indicators show for a moment (they show while the content moves, as subviews
    // on top, and go half a second after it stops).
    void flashScrollIndicators();

    // --- State, readable at any time -------------------------------------------------------
    bool isTracking() const { return _tracking; }
    bool isDragging() const { return _dragging; }
    bool isDecelerating() const { return _decelerating; }
    bool isZooming() const { return _zooming; }
    bool isZoomBouncing() const { return _zoomBouncing; }
    bool isScrollAnimating() const { return _scrollAnimating; }
    // Whether the finger now down landed on moving content (and only stopped it).
    bool touchStoppedScrolling() const { return _touchStoppedMotion; }

    // --- Zoom -----------------------------------------------------------------------------
    double minimumZoomScale() const { return _minZoom; }
    void setMinimumZoomScale(double s);
    double maximumZoomScale() const { return _maxZoom; }
    void setMaximumZoomScale(double s);
    double zoomScale() const { return _zoom; }
    // Zooms about the middle of the visible area (clamped to the limits). Animated zooms run
    // frame by frame and end with scrollViewDidEndZooming.
    void setZoomScale(double scale, bool animated = false);
    bool bouncesZoom() const { return _bouncesZoom; }
    void setBouncesZoom(bool on) { _bouncesZoom = on; }

    // --- Observers ------------------------------------------------------------------------
    ObserverId addContentOffsetObserver(OffsetObserver observer, bool wantsPrior = false);
    ObserverId addContentSizeObserver(SizeObserver observer);
    void removeObserver(ObserverId id);

    // --- Gestures -------------------------------------------------------------------------
    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer() const { return _pan; }
    std::shared_ptr<PinchGestureRecognizer> pinchGestureRecognizer() const { return _pinch; }

    // Desktop wheel: scrolls by delta (points), clamped, as a short drag would.
    void scrollWheel(Point delta, Point windowLocation) override;

    void setBounds(const Rect& bounds) override;

    // For subclasses and the gesture handlers: the drag steps, in this view's coordinates.
    void beginDrag(Point location);
    void continueDrag(Point translation);
    void endDrag(Point velocity);
    void cancelDrag();
    void beginPinch(Point center);
    void continuePinch(double scale, Point center);
    void endPinch();

    // The touch that started on the scroll view (or inside it) and may become a drag.
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    void didMoveToSuperview() override;
    // For the scroll view's own recognisers.
    bool _canScrollHorizontally() const { return _scrollEnabled && canScrollHorizontally(); }
    bool _canScrollVertically() const { return _scrollEnabled && canScrollVertically(); }
    bool _canZoom();

protected:
    // Subclasses lay out what is visible here; called after every offset or size change.
    virtual void contentOffsetDidChange(Point oldOffset) {}
    // Called after every frame of motion (and with the final offset).
    void notifyDidScroll();
    std::shared_ptr<View> zoomingView();

private:
    void installGestures();
    void setOffsetInternal(Point offset);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point rubberBanded(Point raw) const;
    void showIndicators();
    void startTicking();
    void tick();
    void stopMotion();
    void finishDeceleration();
    void applyZoom(double scale, Point anchorInBounds);
    void zoomStep();

    std::weak_ptr<ScrollViewDelegate> _delegate;
    Size _contentSize;
    EdgeInsets _contentInset;
    EdgeInsets _indicatorInsets;
    bool _scrollEnabled = true;
    bool _bounces = true;
    bool _alwaysBounceVertical = false;
    bool _alwaysBounceHorizontal = false;
    bool _pagingEnabled = false;
    bool _directionalLock = false;
    bool _showsVertical = true;
    bool _showsHorizontal = true;
    bool _delaysContentTouches = true;
    bool _canCancelContentTouches = true;
    bool _scrollsToTop = true;

    bool _tracking = false;
    bool _dragging = false;
    bool _decelerating = false;
    bool _zooming = false;
    bool _zoomBouncing = false;
    bool _scrollAnimating = false;
    bool _touchStoppedMotion = false;

    // Drag.
    Point _dragStartOffset;
    Point _dragRaw;         // where the finger puts the content, before rubber-banding
    Point _dragShown;       // the offset the drag last set
    Point _dragTranslation; // the pan's translation at the last step
    int _lockedAxis = 0; // 0 none, 1 horizontal, 2 vertical

    // Motion.
    scrollphysics::Axis _ax, _ay;
    RunLoop::Token _tickToken = 0;
    double _lastTick = 0;
    std::shared_ptr<View> _verticalIndicator;
    std::shared_ptr<View> _horizontalIndicator;

    // Zoom.
    double _minZoom = 1, _maxZoom = 1, _zoom = 1;
    bool _bouncesZoom = true;
    double _pinchStartZoom = 1;
    double _zoomFrom = 1, _zoomTo = 1, _zoomElapsed = 0, _zoomDuration = 0;
    bool _zoomAnimating = false;
    Point _zoomAnchor;
    std::weak_ptr<View> _zoomView;
    Point _zoomBaseOrigin; // the zooming view's frame origin at scale 1
    bool _zoomBaseKnown = false;

    struct Observer {
        ObserverId id;
        OffsetObserver offset;
        SizeObserver size;
        bool prior = false;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
    ObserverId _nextObserverId = 1;
    bool _inSetBounds = false;

    std::shared_ptr<PanGestureRecognizer> _pan;
    std::shared_ptr<PinchGestureRecognizer> _pinch;
};
