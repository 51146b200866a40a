/*
 * Pull-to-refresh for a scroll view: a header above the content and a footer below it, built by
 * name from a registry of factories and driven through RefreshViewDelegate calls. The control
 * watches the content size to re-place its views and the offset to tell a view it may engage, or
 * to engage once the offset passes the inset and the finger is lifted (at once with auto-refresh).
 * Engaging sets _refreshingDirection, which silences the offset watcher and tells the delegate;
 * finishRefreshingDirection clears it 0.3 s later.
 */
#include "RefreshControl.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {
const Color kRefreshBackground = Color::rgb(237, 237, 237, 237.0 / 255.0);

// Rotation is absolute, so 0 returns the arrow upright whatever its angle; animated over 0.25 s,
// and a null arrow is ignored.
void rotateArrow(const std::shared_ptr<View>& arrow, double radians)
{
    if (!arrow)
        return;
    View::animate(0.25, [arrow, radians] { arrow->setTransform(Transform::makeRotation(radians)); });
}
} // namespace

// ---- Registry ----

std::map<std::string, RefreshControl::ViewFactory>& RefreshControl::factories()
{
    // Built once on first use; only the two built-in names are registered.
    static std::map<std::string, ViewFactory> map = [] {
        std::map<std::string, ViewFactory> m;
        m["RefreshTopView"] = [](const Rect& f) { return std::static_pointer_cast<View>(std::make_shared<RefreshTopView>(f)); };
        m["RefreshBottomView"] = [](const Rect& f) {
            return std::static_pointer_cast<View>(std::make_shared<RefreshBottomView>(f));
        };
        return m;
    }();
    return map;
}

bool RefreshControl::isRegisteredViewClass(const std::string& name) { return factories().count(name) > 0; }

std::shared_ptr<View> RefreshControl::makeView(const std::string& className, const Rect& frame)
{
    auto it = factories().find(className);
    // Unknown names give null, and then no view is added.
    if (it == factories().end())
        return nullptr;
    return it->second(frame);
}

// ---- Control ----

RefreshControl::RefreshControl(std::shared_ptr<ScrollView> scrollView, std::weak_ptr<RefreshControlDelegate> delegate)
    : _scrollView(std::move(scrollView)), _delegate(std::move(delegate))
{
    _lastrefreshTime = RunLoop::main().wallClockMillis();
}

std::shared_ptr<RefreshControl> RefreshControl::create(const std::shared_ptr<ScrollView>& scrollView,
                                                       std::weak_ptr<RefreshControlDelegate> delegate)
{
    auto control = std::make_shared<RefreshControl>(scrollView, std::move(delegate));
    // Without a scroll view no observers are attached and the control does nothing.
    if (!scrollView)
        return control;
    std::weak_ptr<RefreshControl> weak = control;
    // Observers capture a weak pointer, so they do not keep the control alive and do nothing once
    // it is gone.
    control->_sizeObserver = scrollView->addContentSizeObserver([weak](ScrollView&, Size, Size) {
        if (auto c = weak.lock())
            c->observeSize();
    });
    control->_offsetObserver = scrollView->addContentOffsetObserver([weak](ScrollView&, const ScrollOffsetChange& change) {
        // Prior-change notifications are skipped; only those after the offset changed are handled.
        if (change.prior)
            return;
        if (auto c = weak.lock())
            c->observeOffset();
    });
    return control;
}

RefreshControl::~RefreshControl()
{
    if (_scrollView) {
        _scrollView->removeObserver(_sizeObserver);
        _scrollView->removeObserver(_offsetObserver);
    }
}

void RefreshControl::registerClassForTopView(const std::string& className)
{
    // An unregistered name falls back to the built-in view rather than leaving no view.
    _topClass = isRegisteredViewClass(className) ? className : "RefreshTopView";
}

void RefreshControl::registerClassForBottomView(const std::string& className)
{
    _bottomClass = isRegisteredViewClass(className) ? className : "RefreshBottomView";
}

void RefreshControl::setTopEnabled(bool enabled)
{
    _topEnabled = enabled;
    if (enabled) {
        // Created lazily; disabling removes the view from the scroll view and drops it, so
        // enabling again builds a fresh one.
        if (!_topView)
            initTopView();
    } else if (_topView) {
        _topView->removeFromSuperview();
        _topView.reset();
    }
}

void RefreshControl::setBottomEnabled(bool enabled)
{
    _bottomEnabled = enabled;
    if (enabled) {
        if (!_bottomView)
            initBottonView();
    } else if (_bottomView) {
        _bottomView->removeFromSuperview();
        _bottomView.reset();
    }
}

void RefreshControl::initTopView()
{
    // An empty frame would give a zero-width header, so creation waits for a later call from the
    // size observer or from re-enabling.
    if (!_scrollView || _scrollView->frame().isEmpty())
        return;
    const double t = enableInsetTop;
    // The header sits just above the content with its bottom edge at y 0: with enableInsetTop 65
    // the frame is at y −110 with height 110.
    const Rect frame(0, -(t + 45), _scrollView->frame().width(), t + 45);
    if (_topView) {
        _topView->setFrame(frame);
        if (auto r = std::dynamic_pointer_cast<RefreshViewDelegate>(_topView))
            r->resetLayoutSubViews();
    } else {
        _topView = makeView(_topClass, frame);
        if (_topView)
            _scrollView->addSubview(_topView);
    }
}

void RefreshControl::initBottonView()
{
    if (!_scrollView)
        return;
    // The footer starts below the content, or at the bottom of the visible area when the content
    // is shorter: content 400 and bounds 600 give y 600.
    const double y = std::max(_scrollView->bounds().height(), _scrollView->contentSize().height);
    const Rect frame(0, y, _scrollView->frame().width(), enableInsetBottom + 150);
    if (_bottomView) {
        _bottomView->setFrame(frame);
        if (auto r = std::dynamic_pointer_cast<RefreshViewDelegate>(_bottomView))
            r->resetLayoutSubViews();
    } else {
        _bottomView = makeView(_bottomClass, frame);
        if (_bottomView)
            _scrollView->addSubview(_bottomView);
    }
}

void RefreshControl::observeSize()
{
    if (_topEnabled)
        initTopView();
    if (_bottomEnabled)
        initBottonView();
}

void RefreshControl::observeOffset()
{
    // While a refresh is engaged the offset is ignored, so one pull engages only once.
    if (_refreshingDirection != 0 || !_scrollView)
        return;
    const double y = _scrollView->contentOffset().y;
    // The finger is lifted when the scroll view is decelerating and no longer dragged.
    const bool released = _scrollView->isDecelerating() && !_scrollView->isDragging();
    if (_topEnabled && y < 0) {
        auto view = std::dynamic_pointer_cast<RefreshViewDelegate>(_topView);
        // The top engages past −enableInsetTop: with inset 65, y −70 engages on release, while y
        // −40 only disengages.
        if (y < -enableInsetTop) {
            if (autoRefreshTop || released)
                engage(RefreshDirectionTop);
            else if (view)
                view->canEngageRefresh();
        } else if (view) {
            view->didDisengageRefresh();
        }
    }
    // If the top has just engaged, the bottom is not checked in the same pass.
    if (_refreshingDirection != 0)
        return;
    if (_bottomEnabled && y > 0) {
        auto view = std::dynamic_pointer_cast<RefreshViewDelegate>(_bottomView);
        // The bottom threshold is the offset that shows enableInsetBottom beyond the content's
        // end: content 1000, inset 50 and bounds 600 give 450.
        const double limit = _scrollView->contentSize().height + enableInsetBottom - _scrollView->bounds().height();
        if (y > limit) {
            if (autoRefreshBottom || released)
                engage(RefreshDirectionBottom);
            else if (view)
                view->canEngageRefresh();
        } else if (view) {
            view->didDisengageRefresh();
        }
    }
}

void RefreshControl::engage(RefreshDirection direction)
{
    auto me = shared_from_this(); // the delegate may let go of the control
    // 1 for top, 2 for bottom; any nonzero value blocks observeOffset until
    // finishRefreshingDirection clears it.
    _refreshingDirection = direction == RefreshDirectionTop ? 1 : 2;
    auto view = std::dynamic_pointer_cast<RefreshViewDelegate>(direction == RefreshDirectionTop ? _topView : _bottomView);
    if (view)
        view->startRefreshing();
    if (auto d = delegate())
        if (d->refreshControlDidEngageRefreshDirection)
            d->refreshControlDidEngageRefreshDirection(*this, direction);
}

void RefreshControl::startRefreshingDirection(RefreshDirection direction)
{
    if (!_scrollView || (direction != RefreshDirectionTop && direction != RefreshDirectionBottom))
        return;
    if (direction == RefreshDirectionTop) {
        // Scrolls, animated, at least 45 points past the edge so the view shows. For the bottom,
        // content 1000, frame and bounds 600 and inset 30 give 45 + 1000 − 600 = 445.
        _scrollView->setContentOffset(Point(0, -std::max<double>(45, enableInsetTop)), true);
    } else {
        const double y = std::max<double>(45, enableInsetBottom) +
                         std::max(_scrollView->contentSize().height, _scrollView->frame().height()) -
                         _scrollView->bounds().height();
        _scrollView->setContentOffset(Point(0, y), true);
    }
    std::weak_ptr<RefreshControl> weak = shared_from_this();
    // Engages after the 0.25 s scroll, and the weak pointer skips it if the control is gone by
    // then. shared_from_this needs the control to be owned by a shared_ptr, as create ensures.
    RunLoop::main().after(0.25, [weak, direction] {
        if (auto c = weak.lock())
            c->engage(direction);
    });
}

void RefreshControl::finishRefreshingDirection(RefreshDirection direction, double positionY)
{
    if (direction != RefreshDirectionTop && direction != RefreshDirectionBottom)
        return;
    // The footer, when it exists, is moved to positionY whichever direction finished.
    if (auto footer = _bottomView) {
        const Rect f(0, positionY, footer->frame().width(), enableInsetBottom + 150);
        View::animate(0.3, [footer, f] { footer->setFrame(f); });
    }
    auto view = std::dynamic_pointer_cast<RefreshViewDelegate>(direction == RefreshDirectionTop ? _topView : _bottomView);
    if (view)
        view->finishRefreshing();
    std::weak_ptr<RefreshControl> weak = shared_from_this();
    // Cleared after the 0.3 s animations, so offset changes while the views settle cannot engage
    // again meanwhile.
    RunLoop::main().after(0.3, [weak] {
        if (auto c = weak.lock())
            c->_refreshingDirection = 0;
    });
}

void RefreshControl::changBackgroundColor(const Color& color)
{
    if (_bottomView)
        _bottomView->setBackgroundColor(color);
}

void RefreshControl::initCountInfo(std::int64_t current, std::int64_t total)
{
    if (!_bottomView)
        return;
    // Counter labels are found by tag, 1 for current and 2 for total, as RefreshBottomView tags
    // them; a footer without them only gets a relayout.
    if (auto label = std::dynamic_pointer_cast<Label>(_bottomView->viewWithTag(1)))
        label->setText(fmt::format("{}", current));
    if (auto label = std::dynamic_pointer_cast<Label>(_bottomView->viewWithTag(2)))
        label->setText(fmt::format("{}", total));
    _bottomView->setNeedsLayout();
}

void RefreshControl::changCurrentIndex(std::int64_t current)
{
    if (!_bottomView)
        return;
    // Relayout only when the label exists, since the right-aligned counter's width may change.
    if (auto label = std::dynamic_pointer_cast<Label>(_bottomView->viewWithTag(1))) {
        label->setText(fmt::format("{}", current));
        _bottomView->setNeedsLayout();
    }
}

void RefreshControl::setBottomViewDisplay(bool hidden)
{
    if (_bottomView)
        _bottomView->setHidden(hidden);
}

void RefreshControl::removeBottomView()
{
    setBottomEnabled(false);
    if (_bottomView) {
        _bottomView->removeFromSuperview();
        _bottomView.reset();
    }
}

// ---- Header ----

RefreshTopView::RefreshTopView(const Rect& frame) : View(frame)
{
    // Starts in the pull state through resetViews; the spinner hides itself when stopped.
    setBackgroundColor(kRefreshBackground);
    activityIndicatorView = ActivityIndicatorView::create(ActivityIndicatorStyle::White);
    activityIndicatorView->setColor(Color::orange());
    activityIndicatorView->setHidesWhenStopped(true);
    imageView = ImageView::create(Image::named("pull_refresh@2x.png"));
    promptLabel = Label::create();
    promptLabel->setBackgroundColor(Color::clear());
    promptLabel->setFont(Font::systemFont(13));
    addSubview(activityIndicatorView);
    addSubview(imageView);
    addSubview(promptLabel);
    resetViews();
}

void RefreshTopView::layoutSubviews()
{
    const double W = bounds().width();
    const double H = bounds().height();
    const double cx = W / 2;
    // Contents are anchored to the header's bottom edge, so a taller header keeps them next to the
    // content: width 320 and height 110 put the spinner and the arrow at (120, 65) and the prompt
    // from x 160 at y 65.
    activityIndicatorView->setFrame(Rect(cx - 5 - 35, H - 10 - 35, 35, 35));
    imageView->setFrame(Rect(cx - 8 - 32, H - 13 - 32, 32, 32));
    promptLabel->setFrame(Rect(cx, H - 13 - 32, W - cx, 32));
}

void RefreshTopView::resetLayoutSubViews() { setNeedsLayout(); }

void RefreshTopView::resetViews()
{
    imageView->setHidden(false);
    rotateArrow(imageView, 0);
    if (activityIndicatorView->isAnimating())
        activityIndicatorView->stopAnimating();
    promptLabel->setText("下拉刷新");
}

void RefreshTopView::canEngageRefresh()
{
    promptLabel->setText("松开刷新");
    // A half turn flips the arrow to show that release will refresh.
    rotateArrow(imageView, M_PI);
}

void RefreshTopView::startRefreshing()
{
    imageView->setHidden(true);
    // The rotation is reset while hidden, so the arrow is upright when resetViews shows it again.
    rotateArrow(imageView, 0);
    activityIndicatorView->startAnimating();
    promptLabel->setText("正在加载...");
}

// ---- Footer ----

RefreshBottomView::RefreshBottomView(const Rect& frame) : View(frame)
{
    setBackgroundColor(kRefreshBackground);
    imageView = ImageView::create(Image::named("image_arrow_up.png"));
    // The counter labels share one style; their tags let RefreshControl find current (1) and total
    // (2), and the separator gets 0.
    auto counterLabel = [](long tag) {
        auto label = Label::create();
        label->setBackgroundColor(Color::clear());
        label->setTextColor(Color::white());
        label->setFont(Font::systemFont(20));
        label->setTag(tag);
        return label;
    };
    currentIndexLabel = counterLabel(1);
    totalIndexLabel = counterLabel(2);
    sepLabel = counterLabel(0);
    addSubview(imageView);
    addSubview(currentIndexLabel);
    addSubview(totalIndexLabel);
    addSubview(sepLabel);
    resetViews();
}

void RefreshBottomView::layoutSubviews()
{
    const double W = bounds().width();
    imageView->setFrame(Rect(10, 10, 15, 22));
    auto place = [](const std::shared_ptr<Label>& label, double right) {
        // Width is the fitted text width rounded up, and labels are chained right to left: total
        // ends 15 points from the right edge, the separator 1 point before it, current 2 points
        // before that. Width 320 and a 23-point total put the total at x 282.
        const double w = std::ceil(label->sizeThatFits(Size(0, 0)).width);
        label->setFrame(Rect(right - w, 5, w, 32));
    };
    place(totalIndexLabel, W - 15);
    place(sepLabel, totalIndexLabel->left() - 1);
    place(currentIndexLabel, sepLabel->left() - 2);
}

void RefreshBottomView::resetViews()
{
    sepLabel->setHidden(false);
    sepLabel->setText("/");
    rotateArrow(imageView, 0);
    setNeedsLayout();
}

void RefreshBottomView::canEngageRefresh() { rotateArrow(imageView, M_PI); }

void RefreshBottomView::changeCurrentIndex(std::int64_t current)
{
    currentIndexLabel->setText(fmt::format("{}", current));
    // Relayout because a longer number widens the label and shifts it left.
    setNeedsLayout();
}
