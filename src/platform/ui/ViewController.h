#pragma once
// A screen: owns its root view (made on first access of view(), by loadView, then viewDidLoad)
// and gets the appearance calls with the animated flag, in the platform's order:
//   push A→B:    B.viewDidLoad, A.viewWillDisappear, B.viewWillAppear, A.viewDidDisappear, B.viewDidAppear
//   pop B→A:     B.viewWillDisappear, A.viewWillAppear, B.viewDidDisappear, A.viewDidAppear
//   present B over A: B.viewDidLoad, A.viewWillDisappear, B.viewWillAppear, B.viewDidAppear, A.viewDidDisappear
//   dismiss B:   B.viewWillDisappear, A.viewWillAppear, A.viewDidAppear, B.viewDidDisappear
// ("Did" calls come after the 0.35 s slide when animated.)
//
// Controllers are held by std::shared_ptr; a navigation controller owns its stack, a presenter
// owns what it presents, a parent its children. Untouched touches on the root view reach the
// controller's touches... handlers (responder chain), then the view's superview.
#include "Responder.h"
#include "View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NavigationController;
class NavigationItem;

enum class StatusBarStyle { Default, LightContent };
enum class ModalPresentationStyle {
    FullScreen,     // covers the screen; the presenter's view leaves the window afterwards
    OverFullScreen, // covers the screen; the presenter stays beneath (transparent parts show it)
};

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    static std::shared_ptr<ViewController> create() { return std::make_shared<ViewController>(); }
    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    template <typename T = ViewController>
    std::shared_ptr<T> self()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // The root view, loaded on first access.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return static_cast<bool>(_view); }
    void setView(std::shared_ptr<View> view);
    // Makes the root view: by default a plain view of the screen's size.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Whether the view is on screen (between viewWillAppear and viewWillDisappear).
    bool isAppearing() const { return _appearState == 1 || _appearState == 2; }

    const std::string& title() const { return _title; }
    void setTitle(const std::string& title);
    const std::shared_ptr<NavigationItem>& navigationItem();

    // Containers.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<ViewController> parentViewController() const { return _parent.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return _children; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}

    // Modal presentation: full screen, sliding up from the bottom in 0.35 s when animated.
    // Presenting from a controller that already presents something is refused (logged).
    void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentingViewController() const;
    std::shared_ptr<ViewController> presentedViewController() const { return _presented; }
    ModalPresentationStyle modalPresentationStyle() const { return _modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle s) { _modalStyle = s; }
    bool isBeingPresented() const { return _beingPresented; }
    bool isBeingDismissed() const { return _beingDismissed; }

    // Status bar wishes, read by the window when this is the top screen.
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    void setNeedsStatusBarAppearanceUpdate();

    // Responder chain: the view's superview comes next.
    Responder* nextResponder() const override;

    // Appearance forwarding (containers call these around transitions).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Containers that manage their children's appearance calls themselves return false.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // The controller that decides the status bar and gets `visible` screens (the deepest
    // presented / top of stack).
    virtual std::shared_ptr<ViewController> childForStatusBar() { return nullptr; }

protected:
    std::shared_ptr<Responder> sharedResponder() override { return shared_from_this(); }

private:
    friend class NavigationController;
    friend class Window;
    void layoutViewIfNeeded();
    std::shared_ptr<View> _view;
    std::string _title;
    std::shared_ptr<NavigationItem> _navigationItem;
    std::weak_ptr<ViewController> _parent;
    std::vector<std::shared_ptr<ViewController>> _children;
    std::shared_ptr<ViewController> _presented;
    std::weak_ptr<ViewController> _presenting;
    ModalPresentationStyle _modalStyle = ModalPresentationStyle::FullScreen;
    bool _beingPresented = false;
    bool _beingDismissed = false;
    int _appearState = 0; // 0 gone, 1 appearing, 2 appeared, 3 disappearing
    bool _pendingAnimated = false;
    bool _loadingView = false;
};
