/*
 * Bar button items, navigation items, the navigation bar and the stack controller work together
 * here. An item builds its button lazily in view(); a NavigationItem reaches the bar showing it
 * through the _onChange callback the bar installs, and the bar then rebuilds its subviews and lays
 * them out around a centred title. NavigationController keeps the screens in _stack, hands the top
 * screen's item to the bar in updateBar, and moves between screens through transition(), which
 * runs appearance callbacks, an optional slide and a finishing step. Push, pop and set first
 * complete any pending finishing step; an edge pan drives an interactive pop with its own
 * completion.
 */
#include "NavigationController.h"

#include "Application.h"

#include "Canvas.h"
#include "Screen.h"
#include "Window.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

// --- BarButtonItem ---------------------------------------------------------------------------

std::shared_ptr<BarButtonItem> BarButtonItem::create(const std::string& title, Action action)
{
    // Each create variant fills only its own content; title and image items get their button later
    // from view(), custom views are returned as they are.
    auto item = std::make_shared<BarButtonItem>();
    item->_title = title;
    item->_action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::create(const Image& image, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->_image = image;
    item->_action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::create(std::shared_ptr<View> customView)
{
    auto item = std::make_shared<BarButtonItem>();
    item->_customView = std::move(customView);
    return item;
}

void BarButtonItem::setTitle(const std::string& title)
{
    _title = title;
    if (_button) {
        _button->setTitle(title);
        // The live button, when one exists, is resized to the new title.
        _button->sizeToFit();
    }
}

void BarButtonItem::setEnabled(bool enabled)
{
    _enabled = enabled;
    // A custom view follows the enabled state only when it is a Control.
    if (auto c = std::dynamic_pointer_cast<Control>(_customView))
        c->setEnabled(enabled);
    if (_button)
        _button->setEnabled(enabled);
}

void BarButtonItem::setTintColor(std::optional<Color> c)
{
    _tint = c;
    // nullopt goes back to the default blue.
    if (_button)
        _button->setTitleColor(c.value_or(Color::rgb(0, 122, 255)));
}

std::shared_ptr<View> BarButtonItem::view()
{
    if (_customView)
        return _customView;
    // The button is built once and cached, so later calls return the same view.
    if (!_button) {
        _button = Button::create(ButtonType::Custom);
        _button->setFont(Font::systemFont(16));
        _button->setTitle(_title);
        _button->setTitleColor(_tint.value_or(Color::rgb(0, 122, 255)));
        _button->setTitleColor(Color::white(0.6, 1), ControlState::Disabled);
        if (!_image.isNull())
            _button->setImage(_image);
        _button->setEnabled(_enabled);
        // The item owns the button, so the target holds the item weakly rather than forming a
        // cycle.
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        _button->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto self = weak.lock())
                self->trigger();
        });
        _button->sizeToFit();
        // Width gets 8 points of padding and at least 44: a 30-wide title gives 44, a 60-wide one
        // gives 68; height is always 44.
        _button->setWidth(std::max(_button->width() + 8, 44.0));
        _button->setHeight(44);
    }
    return _button;
}

void BarButtonItem::trigger()
{
    // Disabled items and items without an action ignore taps.
    if (!_enabled || !_action)
        return;
    // The extra reference keeps the item alive while its action runs, even if the action drops the
    // last other owner.
    auto keep = shared_from_this();
    _action(*this);
}

// --- NavigationItem --------------------------------------------------------------------------

void NavigationItem::setTitle(const std::string& t)
{
    _title = t;
    // Each setter ends with changed(); the bar showing this item installs _onChange in setItem and
    // rebuilds on it.
    changed();
}
void NavigationItem::setTitleView(std::shared_ptr<View> v)
{
    _titleView = std::move(v);
    changed();
}
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    // The single-item setters replace the whole list; null leaves it empty.
    _left.clear();
    if (item)
        _left.push_back(std::move(item));
    changed();
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    _right.clear();
    if (item)
        _right.push_back(std::move(item));
    changed();
}
void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items)
{
    _left = std::move(items);
    changed();
}
void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items)
{
    _right = std::move(items);
    changed();
}
void NavigationItem::setHidesBackButton(bool h)
{
    _hidesBack = h;
    changed();
}

// --- NavigationBar ---------------------------------------------------------------------------

NavigationBar::NavigationBar() : View(Rect{0, statusBarHeight, Screen::main().bounds().width(), height})
{
    // The bar sits just below the status bar across the screen's width; its title label and back
    // button are created once and reused by each rebuild.
    setDrawsContent(true);
    _titleLabel = Label::create();
    _titleLabel->setFont(_titleFont);
    _titleLabel->setTextColor(_titleColor);
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setLineBreakMode(LineBreakMode::TruncateTail);
    _backButton = Button::create();
    _backButton->setTitle("返回");
    _backButton->setFont(Font::systemFont(16));
    _backButton->setTitleColor(Color::rgb(0, 122, 255));
}

void NavigationBar::setBackgroundImage(const Image& image)
{
    _background = image;
    setNeedsDisplay();
}

void NavigationBar::setBarTintColor(std::optional<Color> c)
{
    _barTint = c;
    setNeedsDisplay();
}

void NavigationBar::setTitleTextAttributes(std::optional<Font> font, std::optional<Color> color)
{
    // Missing values keep the current ones; the label gets both again in either case.
    if (font)
        _titleFont = *font;
    if (color)
        _titleColor = *color;
    _titleLabel->setFont(_titleFont);
    _titleLabel->setTextColor(_titleColor);
    setNeedsLayout();
}

void NavigationBar::setShadowImage(const Image& image)
{
    // Any non-null shadow image only switches the drawn hairline on; the image itself is not
    // drawn.
    _hairline = !image.isNull();
    setNeedsDisplay();
}

void NavigationBar::setItem(const std::shared_ptr<NavigationItem>& item, bool showBack, std::function<void()> back)
{
    // The previous item loses its callback so edits to an item no longer shown leave this bar
    // alone.
    if (_item && _item != item)
        _item->_onChange = nullptr;
    _item = item;
    _showBack = showBack;
    _back = std::move(back);
    if (_item) {
        // Held weakly, so an item does not keep the bar alive.
        std::weak_ptr<View> weak = weak_from_this();
        _item->_onChange = [weak] {
            if (auto bar = std::static_pointer_cast<NavigationBar>(weak.lock()))
                bar->rebuild();
        };
    }
    rebuild();
}

void NavigationBar::rebuild()
{
    // Only views still in this bar are removed; one already moved elsewhere is left there.
    for (auto& v : _itemViews)
        if (v->superview().get() == this)
            v->removeFromSuperview();
    _itemViews.clear();
    if (!_titleLabel->superview())
        addSubview(_titleLabel);
    // Clearing targets on every rebuild keeps back taps from firing several handlers.
    _backButton->removeTargets();
    if (_item) {
        // The back button shows only when the controller asks for it, the item does not hide it
        // and no left items take its place.
        bool back = _showBack && !_item->hidesBackButton() && _item->leftBarButtonItems().empty();
        if (back) {
            std::weak_ptr<View> weak = weak_from_this();
            _backButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
                if (auto bar = std::static_pointer_cast<NavigationBar>(weak.lock()); bar && bar->_back)
                    bar->_back();
            });
            _backButton->sizeToFit();
            // Placed at x = 8, at least 44 wide and as tall as the bar.
            _backButton->setFrame({8, 0, std::max(_backButton->width(), 44.0), height});
            addSubview(_backButton);
            _itemViews.push_back(_backButton);
        }
        for (auto& it : _item->leftBarButtonItems())
            if (auto v = it->view()) {
                addSubview(v);
                _itemViews.push_back(v);
            }
        for (auto& it : _item->rightBarButtonItems())
            if (auto v = it->view()) {
                addSubview(v);
                _itemViews.push_back(v);
            }
        if (auto tv = _item->titleView()) {
            addSubview(tv);
            _itemViews.push_back(tv);
        }
        // A title view replaces the title text, which is emptied.
        _titleLabel->setText(_item->titleView() ? "" : _item->title());
    } else {
        _titleLabel->setText("");
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews()
{
    double w = bounds().width();
    // Items use up the edges from the outside in, with 4-point gaps.
    double left = 8, right = w - 8;
    if (_item) {
        if (_backButton->superview().get() == this)
            left = _backButton->right() + 4;
        for (auto& it : _item->leftBarButtonItems()) {
            auto v = it->view();
            v->setOrigin({left, (height - v->height()) / 2});
            left = v->right() + 4;
        }
        for (auto& it : _item->rightBarButtonItems()) {
            auto v = it->view();
            v->setOrigin({right - v->width(), (height - v->height()) / 2});
            right = v->left() - 4;
        }
        if (auto tv = _item->titleView()) {
            // A title view is centred on the bar whatever the items take, and the label keeps its
            // previous frame.
            tv->setCenter({w / 2, height / 2});
            return;
        }
    }
    // The title is centred on the bar, narrowed to stay clear of the items.
    double half = std::max(0.0, std::min(w / 2 - left, right - w / 2));
    _titleLabel->setFrame({w / 2 - half, 0, half * 2, height});
}

Rect NavigationBar::contentDrawingRect() const
{
    // The bar's background reaches up under the status bar.
    Rect b = bounds();
    // Growing upward by statusBarHeight lets the fill cover the status bar area too.
    return {b.x(), b.y() - statusBarHeight, b.width(), b.height() + statusBarHeight};
}

void NavigationBar::draw(Canvas& canvas, const Rect&)
{
    Rect area = contentDrawingRect();
    // A background image wins over the tint; the hairline is drawn half a point high at the bottom
    // only without one.
    if (!_background.isNull())
        canvas.drawImage(_background, area);
    else
        canvas.fillRect(area, _barTint.value_or(Color::rgb(248, 248, 248)));
    if (_hairline && _background.isNull())
        canvas.fillRect({0, bounds().height() - 0.5, bounds().width(), 0.5}, Color::rgb(178, 178, 178));
}

std::shared_ptr<View> NavigationBar::hitTest(Point p, const Event* event) { return View::hitTest(p, event); }

// --- NavigationController --------------------------------------------------------------------

namespace {

class PopGestureDelegate : public GestureRecognizerDelegate {
public:
    explicit PopGestureDelegate(std::weak_ptr<ViewController> nav) : _nav(std::move(nav)) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override
    {
        auto nav = std::static_pointer_cast<NavigationController>(_nav.lock());
        // The pop gesture starts only with at least two screens, no transition running and nothing
        // presented.
        return nav && nav->viewControllers().size() > 1 && !nav->isTransitioning() && !nav->presentedViewController();
    }

private:
    std::weak_ptr<ViewController> _nav;
};

} // namespace

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root)
{
    auto nav = std::make_shared<NavigationController>();
    if (root)
        nav->setViewControllers({root}, false);
    return nav;
}

NavigationController::NavigationController() = default;
NavigationController::~NavigationController()
{
    if (_transitionToken)
        RunLoop::main().cancel(_transitionToken);
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar()
{
    // Created on first use with the hidden state that may have been set before the bar existed.
    if (!_bar) {
        _bar = NavigationBar::create();
        _bar->setHidden(_barHidden);
    }
    return _bar;
}

const std::shared_ptr<PanGestureRecognizer>& NavigationController::interactivePopGestureRecognizer()
{
    if (!_popGesture) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        // Held weakly because the controller owns the gesture and the gesture owns this handler.
        _popGesture = PanGestureRecognizer::create([weak](GestureRecognizer& g) {
            if (auto nav = std::static_pointer_cast<NavigationController>(weak.lock()))
                nav->handleEdgePan(static_cast<PanGestureRecognizer&>(g));
        });
        // Only pans starting within 30 points of the edge, with one touch, are taken.
        _popGesture->setEdgeWidth(30);
        _popGesture->setMaximumNumberOfTouches(1);
        _popDelegate = std::make_shared<PopGestureDelegate>(weak);
        _popGesture->setDelegate(_popDelegate);
    }
    return _popGesture;
}

void NavigationController::loadView()
{
    auto v = View::create(Screen::main().bounds());
    v->setBackgroundColor(Color::white());
    // Clipping hides the pages while they slide outside the view; the bar goes in first so the top
    // screen's view can be inserted under it.
    v->setClipsToBounds(true);
    setView(v);
    v->addSubview(navigationBar());
    navigationBar()->setWidth(v->width());
    navigationBar()->setAutoresizingMask(AutoresizingFlexibleWidth);
    v->addGestureRecognizer(interactivePopGestureRecognizer());
    if (auto top = topViewController()) {
        auto& tv = top->view();
        tv->setFrame(contentFrame());
        tv->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        v->insertSubviewBelow(tv, _bar);
    }
    updateBar();
}

Rect NavigationController::contentFrame() const
{
    // Before the view loads, the screen bounds stand in; a visible bar takes statusBarHeight +
    // height off the top.
    Rect b = isViewLoaded() ? _view->bounds() : Screen::main().bounds();
    if (_barHidden)
        return {0, 0, b.width(), b.height()};
    double top = NavigationBar::statusBarHeight + NavigationBar::height;
    return {0, top, b.width(), b.height() - top};
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (hidden == _barHidden)
        return;
    _barHidden = hidden;
    navigationBar()->setHidden(hidden);
    if (!isViewLoaded())
        return;
    // Only the top screen's frame moves, over 0.2 s when animated; the bar's hidden state changes
    // at once.
    auto apply = [this] {
        if (auto top = topViewController(); top && top->isViewLoaded())
            top->view()->setFrame(contentFrame());
    };
    if (animated)
        View::animate(0.2, apply);
    else
        apply();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    auto top = topViewController();
    if (!top)
        return nullptr;
    // A screen presented by the navigation controller itself wins; otherwise the deepest screen
    // presented from the top one, or the top one itself.
    for (auto p = top->presentedViewController(); p; p = p->presentedViewController())
        top = p;
    if (auto p = presentedViewController())
        return p;
    return top;
}

void NavigationController::updateBar()
{
    if (!_bar)
        return;
    auto top = topViewController();
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The back button is offered only when more than one screen is stacked, and it pops with
    // animation.
    _bar->setItem(top ? top->navigationItem() : nullptr, _stack.size() > 1, [weak] {
        if (auto nav = std::static_pointer_cast<NavigationController>(weak.lock()))
            nav->popViewController(true);
    });
    // Raising the bar keeps pages inserted later beneath it.
    _bar->superview() ? _bar->superview()->bringSubviewToFront(_bar) : void();
}

void NavigationController::viewWillAppear(bool animated)
{
    // Appearance events go only to the top screen.
    if (auto top = topViewController())
        top->beginAppearanceTransition(true, animated);
}
void NavigationController::viewDidAppear(bool animated)
{
    if (auto top = topViewController())
        top->endAppearanceTransition();
}
void NavigationController::viewWillDisappear(bool animated)
{
    if (auto top = topViewController())
        top->beginAppearanceTransition(false, animated);
}
void NavigationController::viewDidDisappear(bool animated)
{
    if (auto top = topViewController())
        top->endAppearanceTransition();
}

bool NavigationController::prefersStatusBarHidden() const
{
    auto top = topViewController();
    return top ? top->prefersStatusBarHidden() : false;
}

StatusBarStyle NavigationController::preferredStatusBarStyle() const
{
    auto top = topViewController();
    return top ? top->preferredStatusBarStyle() : StatusBarStyle::Default;
}

void NavigationController::finishPendingTransition()
{
    // The step is moved out before it runs, so a re-entrant call finds nothing and the step runs
    // once.
    if (_finishTransition) {
        auto f = std::move(_finishTransition);
        _finishTransition = nullptr;
        f();
    }
}

void NavigationController::transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                      bool push, bool animated, std::vector<std::shared_ptr<ViewController>> removed)
{
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    // Appearance callbacks and the slide happen only when the view is loaded, in a window and
    // appearing.
    bool onScreen = isViewLoaded() && _view->window() && isAppearing();
    if (!isViewLoaded()) {
        // Without a loaded view only the removed screens other than the new top lose their parent;
        // no views or bar are touched.
        for (auto& r : removed)
            if (r != to)
                r->_parent.reset();
        return;
    }
    auto container = _view;
    if (auto d = delegate(); d && to)
        d->navigationControllerWillShowViewController(*this, *to, animated && onScreen);
    if (to) {
        auto& tv = to->view();
        tv->setFrame(contentFrame());
        tv->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    }
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    if (to) {
        // A push, or a pop without a usable outgoing view, puts the new page just under the bar;
        // otherwise it goes under the outgoing page, which slides off over it.
        if (push || !from || !from->isViewLoaded() || from->view()->superview() != container)
            container->insertSubviewBelow(to->view(), _bar);
        else
            container->insertSubviewBelow(to->view(), from->view());
        to->view()->layoutIfNeeded();
    }
    updateBar();
    // Each transition gets a new generation so a stale animation completion can be recognised.
    unsigned long long generation = ++_transitionGeneration;
    auto finish = [self, from, to, removed, onScreen, animated, generation] {
        // The step is skipped only when a newer transition has started and no finishing step is
        // pending.
        if (generation != self->_transitionGeneration && !self->_finishTransition)
            return;
        self->_finishTransition = nullptr;
        self->_transitioning = false;
        // The outgoing view is taken out only while it is still in the container and differs from
        // the incoming one; its frame is reset without animation for its next showing.
        if (from && from != to && from->isViewLoaded() && from->view()->superview() == self->_view) {
            View::performWithoutAnimation([&] { from->view()->setFrame(self->contentFrame()); });
            from->view()->removeAllAnimations();
            from->view()->removeFromSuperview();
        }
        if (to && to->isViewLoaded()) {
            to->view()->removeAllAnimations();
            View::performWithoutAnimation([&] { to->view()->setFrame(self->contentFrame()); });
        }
        if (onScreen) {
            if (from)
                from->endAppearanceTransition();
            if (to)
                to->endAppearanceTransition();
        }
        // A removed screen keeps its parent if it has been put back into the stack meanwhile.
        for (auto& r : removed)
            if (r != to && std::find(self->_stack.begin(), self->_stack.end(), r) == self->_stack.end())
                r->_parent.reset();
        if (auto d = self->delegate(); d && to)
            d->navigationControllerDidShowViewController(*self, *to, animated && onScreen);
    };
    // The slide needs animation, an on-screen controller and two different screens; anything else
    // finishes at once.
    if (animated && onScreen && from && to && from != to) {
        _transitioning = true;
        double w = container->bounds().width();
        Rect target = contentFrame();
        auto fv = from->view(), tv = to->view();
        View::performWithoutAnimation([&] {
            // Start positions for w = 320: a push starts the new page at x = 320, a pop starts it
            // at x = -96.
            tv->setFrame(target.offsetBy(push ? w : -w * 0.3, 0));
        });
        // No new touches while the pages slide, until the finishing step has run.
        _finishTransition = [finish, ignoring = Application::shared().ignoreInteractionEventsWhileHeld()] { finish(); };
        View::animate(transitionDuration, 0, AnimationOptions::easeInOut(),
                      [fv, tv, target, w, push] {
                          tv->setFrame(target);
                          // The outgoing page moves 30% left on a push, or a full width right on a
                          // pop.
                          fv->setFrame(target.offsetBy(push ? -w * 0.3 : w, 0));
                      },
                      [self, generation](bool) {
                          // Only the latest transition, not yet finished early by another call,
                          // runs its step here.
                          if (generation == self->_transitionGeneration && self->_finishTransition)
                              self->finishPendingTransition();
                      });
    } else {
        finish();
    }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated)
{
    if (!vc)
        return;
    // A screen already on the stack is refused and logged.
    if (std::find(_stack.begin(), _stack.end(), vc) != _stack.end()) {
        Log::line("NavigationController: pushing a screen that is already in the stack is refused");
        return;
    }
    // Any earlier transition is settled before the new top is read.
    finishPendingTransition();
    // The screen is detached from any previous parent before this controller adopts it.
    vc->removeFromParentViewController();
    auto from = topViewController();
    _stack.push_back(vc);
    vc->_parent = weak_from_this();
    transition(from, vc, true, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    finishPendingTransition();
    // With one screen or none, nothing is popped and null is returned.
    if (_stack.size() <= 1)
        return nullptr; // the root stays
    auto from = _stack.back();
    _stack.pop_back();
    transition(from, topViewController(), false, animated, {from});
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated)
{
    finishPendingTransition();
    auto it = std::find(_stack.begin(), _stack.end(), vc);
    // A screen not on the stack, or already on top, changes nothing and returns an empty list.
    if (it == _stack.end() || it + 1 == _stack.end())
        return {};
    // The screens above vc are returned bottom to top.
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, _stack.end());
    auto from = _stack.back();
    _stack.erase(it + 1, _stack.end());
    transition(from, vc, false, animated, removed);
    return removed;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    // An empty stack returns an empty list; otherwise this pops to the first screen.
    if (_stack.empty())
        return {};
    return popToViewController(_stack.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated)
{
    finishPendingTransition();
    // Null entries are dropped.
    vcs.erase(std::remove(vcs.begin(), vcs.end(), nullptr), vcs.end());
    auto from = topViewController();
    auto old = _stack;
    for (auto& vc : vcs)
        if (vc->parentViewController().get() != this)
            vc->removeFromParentViewController();
    _stack = vcs;
    for (auto& vc : _stack)
        vc->_parent = weak_from_this();
    auto to = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& o : old)
        if (std::find(_stack.begin(), _stack.end(), o) == _stack.end())
            removed.push_back(o);
    // With an unchanged top no transition runs; removed screens just lose their parent and the bar
    // is refreshed, e.g. for the back button.
    if (from == to) {
        for (auto& r : removed)
            r->_parent.reset();
        updateBar();
        return;
    }
    // Example: old [A, B] and new [A, C] is a push; new [A] is a pop.
    bool push = std::find(old.begin(), old.end(), to) == old.end();
    transition(from, to, push, animated, removed);
}

void NavigationController::handleEdgePan(PanGestureRecognizer& pan)
{
    if (!isViewLoaded())
        return;
    double w = _view->bounds().width();
    Rect target = contentFrame();
    switch (pan.state()) {
    case GestureRecognizerState::Began: {
        // With fewer than two screens nothing starts, and the later states return early since
        // _interactiveFrom stays empty.
        if (_stack.size() < 2)
            return;
        _interactiveFrom = _stack.back();
        _interactiveTo = _stack[_stack.size() - 2];
        auto& tv = _interactiveTo->view();
        // The previous page waits 30% of the width to the left, under the top page.
        tv->setFrame(target.offsetBy(-w * 0.3, 0));
        _view->insertSubviewBelow(tv, _interactiveFrom->view());
        _interactiveFrom->beginAppearanceTransition(false, true);
        _interactiveTo->beginAppearanceTransition(true, true);
        _transitioning = true;
        break;
    }
    case GestureRecognizerState::Changed: {
        if (!_interactiveFrom)
            return;
        // Translation is clamped to 0..w and the page below moves at 30% of the rate: w = 320, tx
        // = 160 gives x = 160 and x = -48.
        double tx = std::clamp(pan.translationInView(_view.get()).x, 0.0, w);
        _interactiveFrom->view()->setFrame(target.offsetBy(tx, 0));
        _interactiveTo->view()->setFrame(target.offsetBy(-w * 0.3 + 0.3 * tx, 0));
        break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
        if (!_interactiveFrom)
            return;
        auto from = _interactiveFrom, to = _interactiveTo;
        _interactiveFrom.reset();
        _interactiveTo.reset();
        double tx = std::clamp(pan.translationInView(_view.get()).x, 0.0, w);
        // Completion needs an Ended pan past half the width or moving right faster than 500.
        bool complete = pan.state() == GestureRecognizerState::Ended &&
                        (tx > w / 2 || pan.velocityInView(_view.get()).x > 500);
        auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
        // The time left follows the distance left: w = 320, tx = 240 and completing gives a
        // quarter of transitionDuration.
        double remaining = transitionDuration * (complete ? (w - tx) / w : tx / w);
        auto fv = from->view(), tv = to->view();
        if (complete) {
            View::animate(remaining, 0, AnimationOptions::easeOut(),
                          [fv, tv, target, w] {
                              fv->setFrame(target.offsetBy(w, 0));
                              tv->setFrame(target);
                          },
                          [self, from, to, target](bool) {
                              self->_transitioning = false;
                              // The stack loses from and everything above it, and only if from is
                              // still there.
                              auto it = std::find(self->_stack.begin(), self->_stack.end(), from);
                              if (it != self->_stack.end())
                                  self->_stack.erase(it, self->_stack.end());
                              from->view()->removeFromSuperview();
                              View::performWithoutAnimation([&] { from->view()->setFrame(target); });
                              from->endAppearanceTransition();
                              to->endAppearanceTransition();
                              from->_parent.reset();
                              self->updateBar();
                              if (auto d = self->delegate())
                                  d->navigationControllerDidShowViewController(*self, *to, true);
                          });
        } else {
            // Cancelled: the top screen appears again.
            to->beginAppearanceTransition(false, true);
            from->beginAppearanceTransition(true, true);
            View::animate(remaining, 0, AnimationOptions::easeOut(),
                          [fv, tv, target, w] {
                              fv->setFrame(target);
                              tv->setFrame(target.offsetBy(-w * 0.3, 0));
                          },
                          [self, from, to, target](bool) {
                              self->_transitioning = false;
                              // The lower screen's view leaves the container and its frame is
                              // reset for its next showing.
                              to->view()->removeFromSuperview();
                              View::performWithoutAnimation([&] { to->view()->setFrame(target); });
                              to->endAppearanceTransition();
                              from->endAppearanceTransition();
                          });
        }
        break;
    }
    default: break;
    }
}
