/*
 * Implements the screen controller: lazy loading of the root view, parent and child containment,
 * appearance callbacks, and modal presentation. view() builds the view once through loadView and
 * then viewDidLoad. beginAppearanceTransition and endAppearanceTransition step a four-state
 * machine kept in _appearState, and pass the same calls down to loaded children whose views lie
 * inside this view. Presentation state lives on the root of a container chain: the host's
 * _presented owns the shown controller, which points back weakly through _presenting.
 */
#include "ViewController.h"

#include "Application.h"
#include "NavigationController.h"
#include "Screen.h"
#include "Window.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace {
constexpr double modalDuration = 0.35;
} // namespace

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view()
{
    // _loadingView stops a call to view() from inside loadView from starting a second load; such
    // an inner call returns whatever _view holds at that moment.
    if (!_view && !_loadingView) {
        _loadingView = true;
        loadView();
        // An override of loadView that sets no view still gets a screen-sized plain view, so the
        // result is non-null after the first load.
        if (!_view)
            _view = View::create(Screen::main().bounds());
        // The view is attached here because setView skips attaching while _loadingView is set.
        // viewDidLoad runs after the flag is cleared, so a view it sets is attached at once.
        _view->_setViewController(shared_from_this());
        _loadingView = false;
        viewDidLoad();
    }
    return _view;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    // The outgoing view is detached; setting the same view again keeps its link.
    if (_view && _view != view)
        _view->_setViewController(nullptr);
    _view = std::move(view);
    if (_view && !_loadingView)
        _view->_setViewController(shared_from_this());
}

void ViewController::loadView() { _view = View::create(Screen::main().bounds()); }

void ViewController::setTitle(const std::string& title)
{
    _title = title;
    if (_navigationItem)
        _navigationItem->setTitle(title);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem()
{
    // The item is made on first request and seeded with the current title; setTitle forwards later
    // titles only once the item exists.
    if (!_navigationItem) {
        _navigationItem = std::make_shared<NavigationItem>();
        _navigationItem->setTitle(_title);
    }
    return _navigationItem;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p))
            return nav;
    return nullptr;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    // Adding null, itself, or a child it already has does nothing; in particular willMove is not
    // called twice.
    if (!child || child.get() == this)
        return;
    if (child->parentViewController().get() == this)
        return;
    // A controller has one parent, so it leaves its previous parent before this one announces
    // itself.
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    _children.push_back(child);
    child->_parent = weak_from_this();
}

void ViewController::removeFromParentViewController()
{
    auto parent = parentViewController();
    if (!parent)
        return;
    // This controller is held while the parent's strong pointer is erased, so the erase cannot
    // destroy it in the middle of this call.
    auto keep = shared_from_this();
    auto& c = parent->_children;
    c.erase(std::remove(c.begin(), c.end(), keep), c.end());
    _parent.reset();
    didMoveToParentViewController(nullptr);
}

Responder* ViewController::nextResponder() const
{
    if (_view)
        if (auto s = _view->superview())
            return s.get();
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // A second appear while appearing or appeared is ignored, as is a disappear while gone or
        // already disappearing, so nested containers can call this twice without doubling
        // callbacks.
        if (_appearState == 1 || _appearState == 2)
            return;
        _appearState = 1;
        _pendingAnimated = animated;
        // The view is loaded before viewWillAppear so the callback can touch it.
        view();
        viewWillAppear(animated);
    } else {
        if (_appearState == 0 || _appearState == 3)
            return;
        _appearState = 3;
        _pendingAnimated = animated;
        viewWillDisappear(animated);
    }
    // The loop iterates a copy, so a callback that adds or removes children does not disturb it.
    if (shouldAutomaticallyForwardAppearanceMethods())
        for (auto& c : std::vector(_children))
            if (c->isViewLoaded() && _view && c->_view->isDescendantOf(_view.get()))
                c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    bool animated = _pendingAnimated;
    if (_appearState == 1) {
        _appearState = 2;
        viewDidAppear(animated);
    } else if (_appearState == 3) {
        _appearState = 0;
        viewDidDisappear(animated);
    } else {
        // Without a pending transition nothing is called and nothing is forwarded.
        return;
    }
    if (shouldAutomaticallyForwardAppearanceMethods())
        for (auto& c : std::vector(_children))
            if (c->isViewLoaded() && _view && c->_view->isDescendantOf(_view.get()))
                c->endAppearanceTransition();
}

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    NotificationCenter::defaultCenter().post(Application::StatusBarDidChangeNotification);
}

namespace {

std::shared_ptr<ViewController> rootOf(std::shared_ptr<ViewController> vc)
{
    // Climbs weak parent links; a controller without a parent is its own root.
    while (vc && vc->parentViewController())
        vc = vc->parentViewController();
    return vc;
}

} // namespace

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    // The presenter is recorded only on the root of the presented chain, so a child inside a
    // presented container answers through its root.
    auto root = rootOf(std::const_pointer_cast<ViewController>(shared_from_this()));
    return root ? root->_presenting.lock() : nullptr;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           std::function<void()> completion)
{
    if (!vc)
        return;
    // The presentation belongs to the root of this controller's container chain.
    auto host = rootOf(shared_from_this());
    // Each refusal leaves all state untouched and never runs completion.
    if (host->_presented) {
        Log::line("ViewController: already presenting; the new presentation is refused");
        return;
    }
    if (vc->_presenting.lock() || vc->parentViewController()) {
        Log::line("ViewController: the controller is already shown elsewhere; the presentation is refused");
        return;
    }
    Window* window = host->isViewLoaded() ? host->_view->window() : nullptr;
    if (!window) {
        Log::line("ViewController: presenting from a controller whose view is not in a window is refused");
        return;
    }
    // Keeps the window alive until finish runs.
    auto keepWindow = std::static_pointer_cast<Window>(window->shared_from_this());
    host->_presented = vc;
    vc->_presenting = host;
    vc->_beingPresented = true;
    // Loading here puts viewDidLoad before any appearance call.
    auto& v = vc->view();
    Rect screen = window->bounds();
    bool cover = vc->_modalStyle == ModalPresentationStyle::FullScreen;
    // Only FullScreen hides the presenter; with OverFullScreen the host stays appeared and gets no
    // disappearance calls.
    if (cover)
        host->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    v->setFrame(screen);
    window->addSubview(v);
    v->layoutIfNeeded();
    // The end calls run the presented controller first and the covered host second, giving
    // B.viewDidAppear before A.viewDidDisappear.
    auto finish = [host, vc, cover, completion, keepWindow](bool) {
        vc->_beingPresented = false;
        vc->endAppearanceTransition();
        if (cover) {
            host->endAppearanceTransition();
            // The covered screen leaves the window until the dismissal.
            if (host->_view && host->_presented == vc)
                host->_view->removeFromSuperview();
        }
        if (completion)
            completion();
    };
    if (animated) {
        // Places the view's top at the window's bottom edge without animating, so the slide starts
        // off screen: on a 667-high window the top goes from 667 to screen.y().
        View::performWithoutAnimation([&] { v->setTop(screen.height()); });
        // No new touches while the screen slides up (see the dismissal).
        View::animate(modalDuration, 0, AnimationOptions::easeOut(), [v, screen] { v->setTop(screen.y()); },
                      [finish, ignoring = Application::shared().ignoreInteractionEventsWhileHeld()](bool done) mutable {
                          // The hold on touches is released only after finish, so completion still
                          // runs with touches blocked.
                          finish(done);
                          ignoring.reset();
                      });
    } else {
        finish(true);
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // What this controller (or a container above it) presents, else this screen itself.
    std::shared_ptr<ViewController> host;
    // Walks up from this controller to the first container that presents something; that container
    // dismisses its presented screen.
    for (auto v = shared_from_this(); v; v = v->parentViewController())
        if (v->_presented) {
            host = v;
            break;
        }
    if (!host) {
        // Otherwise this controller's root is itself presented, and its presenter dismisses it.
        host = presentingViewController();
        if (!host) {
            // With nothing to dismiss, completion still runs, on a later pass of the main run
            // loop.
            if (completion)
                RunLoop::main().post(completion);
            return;
        }
    }
    auto vc = host->_presented;
    // A second dismissal while the first is still sliding is ignored.
    if (!vc || vc->_beingDismissed)
        return;
    // Whatever the presented screen presents goes first, without animation.
    if (vc->_presented)
        vc->dismissViewController(false);
    Window* window = vc->isViewLoaded() ? vc->_view->window() : nullptr;
    bool cover = vc->_modalStyle == ModalPresentationStyle::FullScreen;
    vc->_beingDismissed = true;
    vc->beginAppearanceTransition(false, animated);
    if (cover)
        host->beginAppearanceTransition(true, animated);
    // A FullScreen host's view left the window when the presentation finished. It is put back
    // under the presented view so it shows while that view slides away.
    if (window && host->_view && cover && !host->_view->superview()) {
        host->_view->setFrame(window->bounds());
        window->insertSubviewBelow(host->_view, vc->_view);
        host->_view->layoutIfNeeded();
    }
    auto v = vc->_view;
    // The links are cleared only here, after the slide, so presentedViewController and
    // isBeingDismissed hold through the animation.
    auto finish = [host, vc, cover, completion, v](bool) {
        if (v)
            v->removeFromSuperview();
        host->_presented.reset();
        vc->_presenting.reset();
        vc->_beingDismissed = false;
        if (cover)
            host->endAppearanceTransition();
        vc->endAppearanceTransition();
        if (completion)
            completion();
    };
    // Without a loaded view or a window there is nothing to slide, so the dismissal finishes at
    // once.
    if (animated && v && window) {
        double h = window->bounds().height();
        // No new touches while the screen slides away: it is still seen where a touch would
        // already reach the screen beneath.
        View::animate(modalDuration, 0, AnimationOptions::easeIn(), [v, h] { v->setTop(h); },
                      [finish, ignoring = Application::shared().ignoreInteractionEventsWhileHeld()](bool done) mutable {
                          finish(done);
                          ignoring.reset();
                      });
    } else {
        finish(true);
    }
}
