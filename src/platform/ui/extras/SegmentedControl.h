#pragma once
// A horizontally scrolling row of titled segments, each as wide as its title plus a side inset,
// with a stripe under the selected one. A tap selects a segment and sends ValueChanged;
// setting the index in code does not. Title colours (and fonts) may differ per title and per
// selected state through `setTitleStyle`.
#include "platform/ui/Control.h"
#include "platform/ui/DrawsText.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <string>
#include <vector>

class SegmentedControl : public Control, public DrawsText {
public:
    struct TitleStyle {
        Font font = Font::systemFont(14);
        Color color = Color::rgb(136, 136, 136);
    };
    using TitleStyler = std::function<TitleStyle(long index, bool selected)>;

    static std::shared_ptr<SegmentedControl> create(const Rect& frame, std::vector<std::string> titles)
    {
        return std::make_shared<SegmentedControl>(frame, std::move(titles));
    }
    SegmentedControl(const Rect& frame, std::vector<std::string> titles);

    const std::vector<std::string>& titles() const { return _titles; }
    void setTitles(std::vector<std::string> titles);

    long selectedSegmentIndex() const { return _selected; }
    void setSelectedSegmentIndex(long index, bool animated = false);

    // Space left and right of each title inside its segment (default 15).
    double segmentEdgeInset() const { return _inset; }
    void setSegmentEdgeInset(double inset);
    void setTitleStyle(TitleStyler styler);
    // Default look, used when no styler is set.
    void setTitleFont(const Font& font);
    void setTitleColor(const Color& normal, const Color& selected);

    Color selectionIndicatorColor() const { return _indicatorColor; }
    void setSelectionIndicatorColor(const Color& c);
    double selectionIndicatorHeight() const { return _indicatorHeight; }
    void setSelectionIndicatorHeight(double h);

    // Geometry of segment i, in the scrolling content's coordinates.
    Rect segmentRect(long index) const;
    std::shared_ptr<ScrollView> scrollView() const
    {
        const_cast<SegmentedControl*>(this)->attachParts();
        return _scroll;
    }
    TitleStyle titleStyle(long index, bool selected) const;

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    // Each segment's title over its segment, where the strip is scrolled now; the selected one
    // marked.
    std::vector<DrawnText> drawnTexts() const override;
    // For the drawing content.
    void _drawSegments(Canvas& canvas) const;
    void _tapAt(Point contentPoint);

private:
    void attachParts();
    void relayout();
    void scrollSelectedIntoView(bool animated);

    std::vector<std::string> _titles;
    std::vector<Rect> _rects;
    long _selected = 0;
    double _inset = 15;
    TitleStyler _styler;
    Font _font = Font::systemFont(14);
    Color _normalColor = Color::rgb(136, 136, 136);
    Color _selectedColor = Color::rgb(51, 51, 51);
    Color _indicatorColor = Color::rgb(147, 214, 41);
    double _indicatorHeight = 2;
    std::shared_ptr<ScrollView> _scroll;
    std::shared_ptr<View> _content;
};
