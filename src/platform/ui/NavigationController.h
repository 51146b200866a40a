#pragma once
// A stack of screens with an optional navigation bar: a 44-point bar under the 20-point status
// bar, showing the top screen's navigation item (title or title view, left and right items).
// Pushes and pops slide for 0.35 s when animated; an edge swipe pops (interactive pop, which
// screens can switch off with interactivePopGestureRecognizer()->setEnabled(false)).
#include "Button.h"
#include "GestureRecognizer.h"
#include "Label.h"
#include "ViewController.h"

#include <functional>

// A bar item: a title or image button with an action, or a custom view.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;
    static std::shared_ptr<BarButtonItem> create(const std::string& title, Action action = {});
    static std::shared_ptr<BarButtonItem> create(const Image& image, Action action = {});
    static std::shared_ptr<BarButtonItem> create(std::shared_ptr<View> customView);

    const std::string& title() const { return _title; }
    void setTitle(const std::string& title);
    const Image& image() const { return _image; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    long tag() const { return _tag; }
    void setTag(long tag) { _tag = tag; }
    void setTintColor(std::optional<Color> c);
    // The view shown on the bar (the custom view, or a button made for the title/image).
    std::shared_ptr<View> view();
    const std::shared_ptr<View>& customView() const { return _customView; }
    void trigger(); // runs the action when enabled

private:
    std::string _title;
    Image _image;
    Action _action;
    bool _enabled = true;
    long _tag = 0;
    std::optional<Color> _tint;
    std::shared_ptr<View> _customView;
    std::shared_ptr<Button> _button;
};

class NavigationItem {
public:
    const std::string& title() const { return _title; }
    void setTitle(const std::string& t);
    const std::shared_ptr<View>& titleView() const { return _titleView; }
    void setTitleView(std::shared_ptr<View> v);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return _left.empty() ? nullptr : _left.front(); }
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return _right.empty() ? nullptr : _right.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return _left; }
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return _right; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    bool hidesBackButton() const { return _hidesBack; }
    void setHidesBackButton(bool h);

    std::function<void()> _onChange; // set by the bar showing this item

private:
    void changed()
    {
        if (_onChange)
            _onChange();
    }
    std::string _title;
    std::shared_ptr<View> _titleView;
    std::vector<std::shared_ptr<BarButtonItem>> _left, _right;
    bool _hidesBack = false;
};

class NavigationBar : public View {
public:
    static std::shared_ptr<NavigationBar> create() { return std::make_shared<NavigationBar>(); }
    NavigationBar();

    static constexpr double height = 44;
    static constexpr double statusBarHeight = 20;

    // The background covers the status bar area above the bar as well.
    void setBackgroundImage(const Image& image);
    const Image& backgroundImage() const { return _background; }
    void setBarTintColor(std::optional<Color> c);
    void setTitleTextAttributes(std::optional<Font> font, std::optional<Color> color);
    void setShadowImage(const Image& image); // an empty image hides the hairline
    void setTranslucent(bool) {}

    // The item shown (the top screen's).
    void setItem(const std::shared_ptr<NavigationItem>& item, bool showBack, std::function<void()> back);
    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    std::shared_ptr<View> backButton() const { return _backButton; }

    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& dirtyRect) override;
    Rect contentDrawingRect() const override;
    std::shared_ptr<View> hitTest(Point p, const Event* event) override;

private:
    void rebuild();
    Image _background;
    std::optional<Color> _barTint;
    Font _titleFont = Font::boldSystemFont(17);
    Color _titleColor = Color::black();
    bool _hairline = true;
    std::shared_ptr<NavigationItem> _item;
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<Button> _backButton;
    std::function<void()> _back;
    bool _showBack = false;
    std::vector<std::shared_ptr<View>> _itemViews;
};

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewController(NavigationController&, ViewController&, bool animated) {}
    virtual void navigationControllerDidShowViewController(NavigationController&, ViewController&, bool animated) {}
};

class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr);
    NavigationController();
    ~NavigationController() override;

    static constexpr double transitionDuration = 0.35;

    void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
    // Pops the top screen; refused (null returned, nothing happens) at the root.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& vc,
                                                                     bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return _stack; }
    std::shared_ptr<ViewController> topViewController() const { return _stack.empty() ? nullptr : _stack.back(); }
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;
    bool isTransitioning() const { return _transitioning; }

    const std::shared_ptr<NavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return _barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    const std::shared_ptr<PanGestureRecognizer>& interactivePopGestureRecognizer();

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { _delegate = std::move(d); }

    // The frame of a screen's view inside the navigation view (below the bars when shown).
    Rect contentFrame() const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override;
    StatusBarStyle preferredStatusBarStyle() const override;
    std::shared_ptr<ViewController> childForStatusBar() override { return topViewController(); }
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

private:
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool push, bool animated,
                    std::vector<std::shared_ptr<ViewController>> removed);
    void finishPendingTransition();
    void updateBar();
    void layoutContent();
    void handleEdgePan(PanGestureRecognizer& pan);

    std::vector<std::shared_ptr<ViewController>> _stack;
    std::shared_ptr<NavigationBar> _bar;
    bool _barHidden = false;
    std::shared_ptr<PanGestureRecognizer> _popGesture;
    std::shared_ptr<GestureRecognizerDelegate> _popDelegate;
    unsigned long long _transitionGeneration = 0;
    std::weak_ptr<NavigationControllerDelegate> _delegate;
    bool _transitioning = false;
    std::function<void()> _finishTransition;
    unsigned long long _transitionToken = 0;
    // Interactive pop in progress.
    std::shared_ptr<ViewController> _interactiveFrom, _interactiveTo;
};
