/*
 * Lays titles out in a row of segments inside a horizontally scrolling strip, all drawn by one
 * content view whose draw calls back into _drawSegments. relayout recomputes each segment's rect
 * from the title styles and inset and sizes the content and scroll range; selecting repaints and
 * scrolls the chosen segment toward the centre. A tap recognizer on the content maps the point to
 * a segment in _tapAt, which sends ValueChanged only for a new selection on an enabled control.
 * The strip becomes a subview only once a shared_ptr owns the control.
 */
#include "platform/ui/extras/SegmentedControl.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/GestureRecognizer.h"

namespace {
class SegmentsView : public View {
public:
    explicit SegmentsView(SegmentedControl* owner) : _owner(owner) { setDrawsContent(true); }
    void draw(Canvas& canvas, const Rect&) override
    {
        if (_owner)
            _owner->_drawSegments(canvas);
    }
    SegmentedControl* _owner;
};
} // namespace

SegmentedControl::SegmentedControl(const Rect& frame, std::vector<std::string> titles)
    : Control(frame), _titles(std::move(titles))
{
    setBackgroundColor(Color::white());
    _scroll = ScrollView::create(bounds());
    _scroll->setShowsHorizontalScrollIndicator(false);
    _scroll->setShowsVerticalScrollIndicator(false);
    _scroll->setScrollsToTop(false);
    _content = std::make_shared<SegmentsView>(this);
    _scroll->addSubview(_content);
    auto tap = TapGestureRecognizer::create([this](GestureRecognizer& g) {
        _tapAt(g.locationInView(_content.get()));
    });
    _content->addGestureRecognizer(tap);
    // Segments are measured now so segmentRect and drawnTexts work before the first layout.
    relayout();
}

// The strip joins the control once the control is owned (not while it is being made).
void SegmentedControl::attachParts()
{
    if (_scroll->superview().get() != this && !weak_from_this().expired())
        addSubview(_scroll);
}

void SegmentedControl::didMoveToSuperview()
{
    attachParts();
    Control::didMoveToSuperview();
}

void SegmentedControl::setTitles(std::vector<std::string> titles)
{
    _titles = std::move(titles);
    // A selection past the new end falls back to the first segment without sending ValueChanged.
    if (_selected >= long(_titles.size()))
        _selected = 0;
    relayout();
}

void SegmentedControl::setSelectedSegmentIndex(long index, bool animated)
{
    // Out-of-range indexes leave the selection as it is.
    if (index < 0 || index >= long(_titles.size()))
        return;
    _selected = index;
    _content->setNeedsDisplay();
    scrollSelectedIntoView(animated);
}

void SegmentedControl::setSegmentEdgeInset(double inset)
{
    _inset = inset;
    relayout();
}

void SegmentedControl::setTitleStyle(TitleStyler styler)
{
    _styler = std::move(styler);
    relayout();
}

void SegmentedControl::setTitleFont(const Font& font)
{
    _font = font;
    relayout();
}

void SegmentedControl::setTitleColor(const Color& normal, const Color& selected)
{
    _normalColor = normal;
    _selectedColor = selected;
    _content->setNeedsDisplay();
}

void SegmentedControl::setSelectionIndicatorColor(const Color& c)
{
    _indicatorColor = c;
    _content->setNeedsDisplay();
}

void SegmentedControl::setSelectionIndicatorHeight(double h)
{
    _indicatorHeight = h;
    _content->setNeedsDisplay();
}

SegmentedControl::TitleStyle SegmentedControl::titleStyle(long index, bool selected) const
{
    if (_styler)
        return _styler(index, selected);
    return {_font, selected ? _selectedColor : _normalColor};
}

Rect SegmentedControl::segmentRect(long index) const
{
    if (index < 0 || index >= long(_rects.size()))
        return {};
    return _rects[std::size_t(index)];
}

void SegmentedControl::relayout()
{
    _rects.clear();
    double x = 0, h = bounds().height();
    for (long i = 0; i < long(_titles.size()); ++i) {
        // As wide as the widest of the title's looks, so selecting does not move the others.
        double w = std::max(titleStyle(i, false).font.widthOf(_titles[std::size_t(i)]),
                            titleStyle(i, true).font.widthOf(_titles[std::size_t(i)]));
        _rects.push_back({x, 0, w + 2 * _inset, h});
        x += w + 2 * _inset;
    }
    _scroll->setFrame(bounds());
    // The content is at least as wide as the control so drawing and taps cover the whole bounds,
    // while the scroll range uses the true total, so a short row does not scroll.
    _content->setFrame({0, 0, std::max(x, bounds().width()), h});
    _scroll->setContentSize({x, h});
    _content->setNeedsDisplay();
}

void SegmentedControl::layoutSubviews()
{
    attachParts();
    relayout();
}

void SegmentedControl::scrollSelectedIntoView(bool animated)
{
    Rect r = segmentRect(_selected);
    if (r.isEmpty())
        return;
    // Centre the selected segment as far as the content allows.
    double x = r.midX() - bounds().width() / 2;
    // E.g. control 320 wide, content 800, selected midX 700: 700 - 160 = 540, clamped to 480, the
    // furthest scroll.
    x = std::clamp(x, 0.0, std::max(0.0, _scroll->contentSize().width - bounds().width()));
    _scroll->setContentOffset({x, 0}, animated);
}

void SegmentedControl::_drawSegments(Canvas& canvas) const
{
    for (long i = 0; i < long(_rects.size()); ++i) {
        bool selected = i == _selected;
        TitleStyle style = titleStyle(i, selected);
        Rect r = _rects[std::size_t(i)];
        double lh = style.font.lineHeight();
        // Each title is one line, centred vertically in its segment and clipped to it.
        canvas.drawText(_titles[std::size_t(i)], {r.x(), r.midY() - lh / 2, r.width(), lh}, style.font, style.color,
                        TextAlignment::Center, LineBreakMode::Clip, 1);
        if (selected)
            canvas.fillRect({r.x(), r.maxY() - _indicatorHeight, r.width(), _indicatorHeight}, _indicatorColor);
    }
}

std::vector<DrawnText> SegmentedControl::drawnTexts() const
{
    std::vector<DrawnText> out;
    for (long i = 0; i < long(_rects.size()); ++i)
        out.push_back({_titles[std::size_t(i)], _content->convertRectTo(_rects[std::size_t(i)], this), i == _selected});
    return out;
}

void SegmentedControl::_tapAt(Point p)
{
    if (!isEnabled())
        return;
    for (long i = 0; i < long(_rects.size()); ++i)
        if (_rects[std::size_t(i)].contains({p.x, std::clamp(p.y, 0.0, bounds().height() - 0.01)})) {
            // Tapping the selected segment sends nothing.
            if (i == _selected)
                return;
            // Keeps the control alive while its action targets run.
            auto keep = shared_from_this();
            setSelectedSegmentIndex(i, true);
            sendActions(ControlEvent::ValueChanged);
            return;
        }
}
