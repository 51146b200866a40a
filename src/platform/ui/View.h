#pragma once
// The base of everything on screen: a rectangle in its superview's coordinates with a
// background, a border, a shadow, an optional drawing of its own and subviews in z order.
//
// Views are held by std::shared_ptr: make them with `create(...)`; a superview owns its
// subviews, a subview knows its superview weakly. Geometry is kept as the platform does: centre
// (in the superview), bounds (origin = scroll offset) and a transform about the centre; `frame`
// is derived from them.
#include "Animation.h"
#include "Color.h"
#include "Geometry.h"
#include "Image.h"
#include "Responder.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Canvas;
class Path;
class Window;
class ViewController;
class GestureRecognizer;
struct PropertyAnimation;
struct KeyframeRun;

// Which margins and sizes follow the superview when its size changes.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

class View : public Responder, public std::enable_shared_from_this<View> {
public:
    static std::shared_ptr<View> create(const Rect& frame = {}) { return std::make_shared<View>(frame); }
    explicit View(const Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // This view as a shared_ptr of its own class.
    template <typename T = View>
    std::shared_ptr<T> self()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // --- Geometry -------------------------------------------------------------------------
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return _bounds; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return _center; }
    void setCenter(Point center);
    const Transform& transform() const { return _transform; }
    void setTransform(const Transform& t);

    // Frame shortcuts.
    double left() const { return frame().x(); }
    double top() const { return frame().y(); }
    double right() const { return frame().maxX(); }
    double bottom() const { return frame().maxY(); }
    double centerX() const { return _center.x; }
    double centerY() const { return _center.y; }
    double width() const { return frame().width(); }
    double height() const { return frame().height(); }
    Point origin() const { return frame().origin; }
    Size size() const { return frame().size; }
    void setLeft(double x);
    void setTop(double y);
    void setRight(double right);   // moves, keeping the width
    void setBottom(double bottom); // moves, keeping the height
    void setCenterX(double x);
    void setCenterY(double y);
    void setWidth(double w);
    void setHeight(double h);
    void setOrigin(Point p);
    void setSize(Size s);

    // --- Appearance -----------------------------------------------------------------------
    double alpha() const { return _alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return _hidden; }
    virtual void setHidden(bool hidden);
    const Color& backgroundColor() const { return _backgroundColor; }
    virtual void setBackgroundColor(const Color& color);
    bool clipsToBounds() const { return _clipsToBounds; }
    void setClipsToBounds(bool clips);
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    ContentMode contentMode() const { return _contentMode; }
    virtual void setContentMode(ContentMode mode);
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);

    // The layer's corner radius, border and shadow.
    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return _borderWidth; }
    void setBorderWidth(double width);
    const Color& borderColor() const { return _borderColor; }
    void setBorderColor(const Color& color);
    // Shadow: colour, opacity (0 = none), offset and blur radius; an optional shape (default:
    // the rounded bounds when there is a background, else the drawn content).
    void setShadow(const Color& color, double opacity, Size offset, double radius);
    void setShadowColor(const Color& c);
    void setShadowOpacity(double opacity);
    void setShadowOffset(Size offset);
    void setShadowRadius(double radius);
    void setShadowPath(std::optional<Path> path);
    double shadowOpacity() const { return _shadowOpacity; }
    const Color& shadowColor() const { return _shadowColor; }
    Size shadowOffset() const { return _shadowOffset; }
    double shadowRadius() const { return _shadowRadius; }

    // --- Identity and interaction ---------------------------------------------------------
    long tag() const { return _tag; }
    void setTag(long tag) { _tag = tag; }
    // The first view in the subtree (this view first, then depth-first in z order) with the tag.
    std::shared_ptr<View> viewWithTag(long tag);
    bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { _userInteractionEnabled = enabled; }
    bool isExclusiveTouch() const { return _exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { _exclusiveTouch = exclusive; }
    bool isMultipleTouchEnabled() const { return _multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { _multipleTouchEnabled = enabled; }

    // --- Hierarchy ------------------------------------------------------------------------
    std::shared_ptr<View> superview() const { return _superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return _subviews; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, long index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void exchangeSubviews(long index1, long index2);
    void removeFromSuperview();
    void removeAllSubviews();
    bool isDescendantOf(const View* view) const;
    // The window this view is in (null when not in one).
    Window* window() const;
    std::shared_ptr<Window> windowPtr() const;
    // The controller whose root view this is (null for other views).
    std::shared_ptr<ViewController> viewController() const { return _viewController.lock(); }
    // The nearest controller up the superview chain.
    std::shared_ptr<ViewController> owningViewController() const;

    // Hooks.
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}

    // --- Layout ---------------------------------------------------------------------------
    // Runs before the next render (and from layoutIfNeeded) after setNeedsLayout or a size change.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return _needsLayout; }
    virtual Size sizeThatFits(Size size) const { return bounds().size; }
    void sizeToFit();
    unsigned autoresizingMask() const { return _autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { _autoresizingMask = mask; }
    bool autoresizesSubviews() const { return _autoresizesSubviews; }
    void setAutoresizesSubviews(bool on) { _autoresizesSubviews = on; }

    // --- Drawing --------------------------------------------------------------------------
    // Draws the view's own content over its background, in bounds coordinates. Views that
    // override it must say so by calling setDrawsContent(true) (done by Label, ImageView ...).
    // The drawing is cached until setNeedsDisplay or a size change.
    virtual void draw(Canvas& canvas, const Rect& dirtyRect) {}
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& r) { setNeedsDisplay(); }
    // The area draw() may paint, in bounds coordinates (default: the bounds). Views whose
    // drawing overflows (a label's tall line) widen it.
    virtual Rect contentDrawingRect() const { return bounds(); }
    // The view and its subviews as a picture (bounds size, at `scale`, 0 = the screen's).
    Image snapshot(double scale = 0) const;
    // Draws the view's subtree into `canvas` with the view's top-left at the canvas origin.
    // Without `useCaches` the views draw straight onto the canvas and leave the drawings cached
    // for the screen alone: cheaper for a picture much smaller than the views.
    void renderInto(Canvas& canvas, bool useCaches = true) const;

    // --- Coordinates ----------------------------------------------------------------------
    // Between this view's bounds coordinates and another view's (window coordinates when null).
    Point convertPointTo(Point p, const View* to) const;
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRectTo(const Rect& r, const View* to) const;
    Rect convertRectFrom(const Rect& r, const View* from) const;
    Point convertPointTo(Point p, const std::shared_ptr<View>& to) const { return convertPointTo(p, to.get()); }
    Point convertPointFrom(Point p, const std::shared_ptr<View>& from) const { return convertPointFrom(p, from.get()); }
    Rect convertRectTo(const Rect& r, const std::shared_ptr<View>& to) const { return convertRectTo(r, to.get()); }
    Rect convertRectFrom(const Rect& r, const std::shared_ptr<View>& from) const { return convertRectFrom(r, from.get()); }
    // Maps this view's bounds coordinates into its superview's (uses model values).
    Transform transformToSuperview() const;

    // --- Hit-testing ----------------------------------------------------------------------
    // The deepest visible, interactive view containing `p` (bounds coordinates), front first.
    virtual std::shared_ptr<View> hitTest(Point p, const Event* event);
    virtual bool pointInside(Point p, const Event* event) const;

    // --- Gesture recognisers --------------------------------------------------------------
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return _gestureRecognizers; }
    // Asked before a recogniser attached to this view or an ancestor begins for a touch on it.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }

    // --- Responder ------------------------------------------------------------------------
    Responder* nextResponder() const override;
    // Resigns the first responder if it is this view or inside it.
    bool endEditing(bool force);

    // --- Animation ------------------------------------------------------------------------
    static void animate(double duration, std::function<void()> changes, std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
                        std::function<void(bool)> completion = {});
    static void animateWithSpring(double duration, double delay, double damping, double initialVelocity,
                                  AnimationOptions options, std::function<void()> changes,
                                  std::function<void(bool)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    // Cross-fade of a view's content changes (the platform's transition with a dissolve).
    static void transition(const std::shared_ptr<View>& view, double duration, std::function<void()> changes,
                           std::function<void(bool)> completion = {});
    // Layer key-frame animation of the transform under a key (a new one replaces the old).
    void addKeyframeAnimation(const std::string& key, KeyframeAnimation animation);
    void removeAnimation(const std::string& key);
    // Removes every running animation of this view; their completions run with false.
    void removeAllAnimations();
    bool hasAnimations() const;
    std::vector<std::string> animationKeys() const;

    // What is on screen now (model values unless animating).
    Rect presentationFrame() const;
    Rect presentationBounds() const;
    Point presentationCenter() const;
    double presentationAlpha() const;
    Transform presentationTransform() const;
    Color presentationBackgroundColor() const;

    // --- For the renderer and the window (not for screens) --------------------------------
    void setDrawsContent(bool draws) { _drawsContent = draws; }
    bool drawsContent() const { return _drawsContent; }
    void _setViewController(const std::shared_ptr<ViewController>& vc) { _viewController = vc; }
    // Marks this view's area on screen as needing a repaint.
    void invalidateOnScreen();
    // The area this subtree covers in window coordinates (presentation values).
    Rect subtreeRectInWindow() const;
    // Bumped by anything that changes how this view looks.
    unsigned long long contentVersion() const { return _contentVersion; }

protected:
    std::shared_ptr<Responder> sharedResponder() override { return shared_from_this(); }
    // Called when bounds size changed (after autoresizing subviews).
    virtual void boundsSizeDidChange(Size oldSize) {}

private:
    friend class Window;
    friend class Compositor;
    friend struct AnimationEngine;

    void attachSubview(const std::shared_ptr<View>& view, long index);
    void setWindowRecursive(Window* window);
    void resizeSubviews(Size oldSize);
    void layoutTree();
    void beforeGeometryChange();
    void afterGeometryChange(Size oldSize);
    void contentChanged();
    Transform presentationToSuperview() const;

    // Model values.
    Point _center;
    Rect _bounds;
    Transform _transform;
    double _alpha = 1;
    bool _hidden = false;
    Color _backgroundColor = Color::clear();
    bool _clipsToBounds = false;
    bool _opaque = false;
    ContentMode _contentMode = ContentMode::ScaleToFill;
    std::optional<Color> _tintColor;
    double _cornerRadius = 0;
    double _borderWidth = 0;
    Color _borderColor = Color::black();
    Color _shadowColor = Color::black();
    double _shadowOpacity = 0;
    Size _shadowOffset{0, -3};
    double _shadowRadius = 3;
    std::shared_ptr<Path> _shadowPath;
    long _tag = 0;
    bool _userInteractionEnabled = true;
    bool _exclusiveTouch = false;
    bool _multipleTouchEnabled = false;
    unsigned _autoresizingMask = AutoresizingNone;
    bool _autoresizesSubviews = true;

    std::weak_ptr<View> _superview;
    std::vector<std::shared_ptr<View>> _subviews;
    Window* _window = nullptr;
    std::weak_ptr<ViewController> _viewController;
    std::vector<std::shared_ptr<GestureRecognizer>> _gestureRecognizers;

    bool _needsLayout = true;
    bool _drawsContent = false;
    unsigned long long _contentVersion = 1;

    // Render cache of draw(): pixels at a scale, valid for a version and size.
    QImage _contentCache;
    unsigned long long _cacheVersion = 0;
    Size _cacheSize;
    double _cacheScale = 0;

    // Running animations.
    std::vector<std::shared_ptr<PropertyAnimation>> _animations;
    std::vector<std::shared_ptr<KeyframeRun>> _keyframes;
};
