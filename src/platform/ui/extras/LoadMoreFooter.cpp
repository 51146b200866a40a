/*
 * Runs the load-more footer as a three-state machine (Idle, Loading, NoMoreData) whose per-state
 * title, font and colour live in maps that setState applies to the label. attachTo registers
 * offset and content-size observers on the list that hold the footer weakly: size changes re-place
 * it just below the content, and offset changes may call beginRefreshing, which switches to
 * Loading and runs the action. The list's bottom inset gets the footer's height at most once,
 * tracked by _insetApplied, and loses it on detach or hiding. Label and spinner become subviews
 * only once a shared_ptr owns the footer.
 */
#include "platform/ui/extras/LoadMoreFooter.h"

std::shared_ptr<LoadMoreFooter> LoadMoreFooter::attach(const std::shared_ptr<ScrollView>& scrollView,
                                                       std::function<void()> action)
{
    auto footer = std::make_shared<LoadMoreFooter>();
    footer->_action = std::move(action);
    // A null list gives an unattached footer, which can still load through beginRefreshing.
    if (scrollView)
        footer->attachTo(scrollView);
    return footer;
}

// The width of 320 holds only until place() takes the list's width.
LoadMoreFooter::LoadMoreFooter() : View(Rect{0, 0, 320, Height})
{
    _titles = {{LoadMoreState::Idle, "上拉加载更多"},
               {LoadMoreState::Loading, "正在加载..."},
               {LoadMoreState::NoMoreData, "没有更多数据了"}};
    for (auto s : {LoadMoreState::Idle, LoadMoreState::Loading, LoadMoreState::NoMoreData}) {
        _fonts[s] = Font::boldSystemFont(14);
        _colors[s] = Color::rgb(90, 90, 90);
    }
    _label = Label::create();
    _label->setTextAlignment(TextAlignment::Center);
    _spinner = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    _spinner->setHidesWhenStopped(true);
    setState(LoadMoreState::Idle);
}

// The label and spinner join once the footer is owned (not while it is being made).
void LoadMoreFooter::attachParts()
{
    if (weak_from_this().expired() || _label->superview().get() == this)
        return;
    addSubview(_label);
    addSubview(_spinner);
}

void LoadMoreFooter::didMoveToSuperview()
{
    attachParts();
    View::didMoveToSuperview();
}

LoadMoreFooter::~LoadMoreFooter()
{
    if (auto s = _scrollView.lock()) {
        s->removeObserver(_offsetObserver);
        s->removeObserver(_sizeObserver);
    }
}

void LoadMoreFooter::attachTo(const std::shared_ptr<ScrollView>& scrollView)
{
    _scrollView = scrollView;
    // Needs the footer already owned by a shared_ptr, as attach() arranges.
    std::weak_ptr<LoadMoreFooter> weak = std::static_pointer_cast<LoadMoreFooter>(shared_from_this());
    _offsetObserver = scrollView->addContentOffsetObserver([weak](ScrollView& s, const ScrollOffsetChange& c) {
        if (auto f = weak.lock(); f && !c.prior)
            f->offsetChanged(s);
    });
    _sizeObserver = scrollView->addContentSizeObserver([weak](ScrollView&, Size, Size) {
        if (auto f = weak.lock())
            f->place();
    });
    attachParts();
    scrollView->addSubview(shared_from_this());
    // A visible footer adds its height to the list's bottom inset right away.
    applyInset(!isHidden());
    place();
}

void LoadMoreFooter::detach()
{
    auto s = _scrollView.lock();
    if (s) {
        s->removeObserver(_offsetObserver);
        s->removeObserver(_sizeObserver);
        applyInset(false);
    }
    _scrollView.reset();
    removeFromSuperview();
}

void LoadMoreFooter::applyInset(bool on)
{
    auto s = _scrollView.lock();
    // Repeated calls with the same value do nothing, so hiding twice subtracts Height only once
    // and the inset never drifts.
    if (!s || on == _insetApplied)
        return;
    EdgeInsets inset = s->contentInset();
    // E.g. a bottom inset of 10 becomes 54 when on and returns to 10 when off.
    inset.bottom += on ? Height : -Height;
    _insetApplied = on;
    s->setContentInset(inset);
}

void LoadMoreFooter::setHidden(bool hidden)
{
    View::setHidden(hidden);
    applyInset(!hidden);
}

void LoadMoreFooter::place()
{
    auto s = _scrollView.lock();
    if (!s)
        return;
    // Sits right below the content: content 800 tall puts the footer at y 800, as wide as the
    // list.
    setFrame({0, s->contentSize().height, s->bounds().width(), Height});
}

void LoadMoreFooter::offsetChanged(ScrollView& s)
{
    // Only an idle, visible footer starts loading; Loading and NoMoreData ignore scrolling.
    if (_state != LoadMoreState::Idle || isHidden())
        return;
    if (!s.isDragging() && !s.isDecelerating())
        return; // only the user's own pull loads more
    // An empty list never triggers loading.
    if (s.contentSize().height <= 0)
        return;
    double insetWithoutFooter = s.contentInset().bottom - (_insetApplied ? Height : 0);
    // E.g. offset 500, list height 600, bottom inset 64 of which 44 is the footer's: visible
    // bottom 500 + 600 - 20 = 1080; with content 1036 the threshold is 1036 + 44 - 0.5 = 1079.5,
    // so loading starts.
    double visibleBottom = s.contentOffset().y + s.bounds().height() - insetWithoutFooter;
    if (visibleBottom >= s.contentSize().height + Height - 0.5)
        beginRefreshing();
}

void LoadMoreFooter::beginRefreshing()
{
    // Already loading: the action never runs twice for one load.
    if (_state == LoadMoreState::Loading)
        return;
    setState(LoadMoreState::Loading);
    // Keeps the footer alive in case the action detaches or drops it.
    auto keep = shared_from_this();
    if (_action)
        _action();
}

void LoadMoreFooter::endRefreshing()
{
    setState(LoadMoreState::Idle);
}

void LoadMoreFooter::endRefreshingWithNoMoreData()
{
    setState(LoadMoreState::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData()
{
    setState(LoadMoreState::Idle);
}

void LoadMoreFooter::setState(LoadMoreState state)
{
    _state = state;
    // The constructor gives all three states an entry in each map, so these lookups find them.
    _label->setText(_titles[state]);
    _label->setFont(_fonts[state]);
    _label->setTextColor(_colors[state]);
    if (state == LoadMoreState::Loading)
        _spinner->startAnimating();
    else
        _spinner->stopAnimating();
    setNeedsLayout();
}

void LoadMoreFooter::setTitle(const std::string& title, LoadMoreState state)
{
    _titles[state] = title;
    // Only the current state's change must reach the label now; other states show it when entered.
    if (state == _state)
        setState(_state);
}

std::string LoadMoreFooter::title(LoadMoreState state) const
{
    auto it = _titles.find(state);
    return it == _titles.end() ? std::string() : it->second;
}

void LoadMoreFooter::setFont(const Font& font, LoadMoreState state)
{
    _fonts[state] = font;
    if (state == _state)
        setState(_state);
}

void LoadMoreFooter::setFont(const Font& font)
{
    for (auto& [s, f] : _fonts)
        f = font;
    setState(_state);
}

void LoadMoreFooter::setTextColor(const Color& color, LoadMoreState state)
{
    _colors[state] = color;
    if (state == _state)
        setState(_state);
}

void LoadMoreFooter::setTextColor(const Color& color)
{
    for (auto& [s, c] : _colors)
        c = color;
    setState(_state);
}

void LoadMoreFooter::layoutSubviews()
{
    attachParts();
    Rect b = bounds();
    _label->setFrame(b);
    double textWidth = _label->font().widthOf(_label->text());
    // The 20x20 spinner sits 30 left of the centred text's middle minus half its width and is
    // centred vertically: width 320 and text 100 wide give x = 160 - 50 - 30 = 80.
    _spinner->setFrame({b.midX() - textWidth / 2 - 30, (b.height() - 20) / 2, 20, 20});
}

void LoadMoreFooter::touchesEnded(const TouchSet& touches, const Event& event)
{
    // A tap loads only from Idle; after NoMoreData it needs resetNoMoreData first.
    if (_state == LoadMoreState::Idle)
        beginRefreshing();
}
