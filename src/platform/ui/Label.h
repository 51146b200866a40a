#pragma once
// Static text: plain or attributed, one or more lines, wrapped or truncated, with an optional
// shadow. The text is centred vertically in the bounds and is not clipped vertically when a
// line is taller than the label.
#include "AttributedString.h"
#include "DrawsText.h"
#include "View.h"

class Label : public View, public DrawsText {
public:
    static std::shared_ptr<Label> create(const Rect& frame = {}) { return std::make_shared<Label>(frame); }
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    // Attributed text replaces the plain text (text() returns its string) until setText.
    const std::optional<AttributedString>& attributedText() const { return _attributed; }
    void setAttributedText(std::optional<AttributedString> text);

    const Font& font() const { return _font; }
    void setFont(const Font& font);
    const Color& textColor() const { return _textColor; }
    void setTextColor(const Color& color);
    std::optional<Color> highlightedTextColor() const { return _highlightedTextColor; }
    void setHighlightedTextColor(std::optional<Color> c);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool on);
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment a);
    // 0 = as many lines as needed.
    int numberOfLines() const { return _numberOfLines; }
    void setNumberOfLines(int n);
    LineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(LineBreakMode m);
    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool on);
    void setMinimumScaleFactor(double f) { _minimumScaleFactor = f; setNeedsDisplay(); }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool on);

    // Text shadow (colour, offset, blur radius).
    void setShadow(std::optional<Color> color, Size offset = {0, -1}, double blurRadius = 0);
    std::optional<Color> shadowColor() const { return _shadowColor; }
    Size shadowOffset() const { return _textShadowOffset; }

    // The size the text needs within `size` (width limits wrapping; 0 = no limit).
    Size sizeThatFits(Size size) const override;
    // Where the text is drawn inside the bounds.
    Rect textRect() const;

    void draw(Canvas& canvas, const Rect& dirtyRect) override;
    Rect contentDrawingRect() const override;
    // Its text, attributed or not, over its bounds.
    std::vector<DrawnText> drawnTexts() const override;

private:
    AttributedString content() const;
    std::string _text;
    std::optional<AttributedString> _attributed;
    Font _font = Font::systemFont(17);
    Color _textColor = Color::black();
    std::optional<Color> _highlightedTextColor;
    bool _highlighted = false;
    TextAlignment _alignment = TextAlignment::Left;
    int _numberOfLines = 1;
    LineBreakMode _lineBreakMode = LineBreakMode::TruncateTail;
    bool _adjustsFontSize = false;
    double _minimumScaleFactor = 0;
    bool _enabled = true;
    std::optional<Color> _shadowColor;
    Size _textShadowOffset{0, -1};
    double _shadowBlur = 0;
    // The text rectangle depends only on the content and the bounds: kept between frames.
    mutable Rect _textRect;
    mutable unsigned long long _textRectVersion = 0;
    mutable Rect _textRectBounds;
};
