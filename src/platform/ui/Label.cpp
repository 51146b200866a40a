/*
 * Label stores its text and look in fields whose setters mostly skip unchanged values and
 * otherwise mark the view for redisplay. content() yields one attributed string for both plain and
 * attributed text, which sizeThatFits, textRect and draw each lay out through TextLayout with the
 * same options. textRect caches its result against the content version and the bounds. draw may
 * shrink the font for a one-line label, picks the colour from the highlight and enabled state, and
 * paints a hard or blurred shadow before the text, while contentDrawingRect widens the redrawn
 * area to cover vertical overflow and the shadow.
 */
#include "Label.h"

#include "Canvas.h"
#include "TextLayout.h"

#include <cmath>

Label::Label(const Rect& frame) : View(frame)
{
    setDrawsContent(true);
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& text)
{
    // The early return also needs no attributed text, so setting the same string while attributed
    // text is shown still drops the attributes and goes back to plain text.
    if (text == _text && !_attributed)
        return;
    _text = text;
    _attributed.reset();
    setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text)
{
    _attributed = std::move(text);
    // The attributed string's plain text is kept in _text, so the emptiness checks in
    // sizeThatFits, textRect and draw work alike for both kinds; nullopt empties the text.
    _text = _attributed ? _attributed->string() : std::string();
    setNeedsDisplay();
}

void Label::setFont(const Font& font)
{
    if (font == _font)
        return;
    _font = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color)
{
    if (color == _textColor)
        return;
    _textColor = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<Color> c)
{
    _highlightedTextColor = c;
    setNeedsDisplay();
}

void Label::setHighlighted(bool on)
{
    if (on == _highlighted)
        return;
    _highlighted = on;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment a)
{
    if (a == _alignment)
        return;
    _alignment = a;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int n)
{
    if (n == _numberOfLines)
        return;
    // Negative counts are stored as 0, which means as many lines as needed.
    _numberOfLines = std::max(0, n);
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode m)
{
    if (m == _lineBreakMode)
        return;
    _lineBreakMode = m;
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool on)
{
    _adjustsFontSize = on;
    setNeedsDisplay();
}

void Label::setEnabled(bool on)
{
    if (on == _enabled)
        return;
    _enabled = on;
    setNeedsDisplay();
}

void Label::setShadow(std::optional<Color> color, Size offset, double blurRadius)
{
    _shadowColor = color;
    _textShadowOffset = offset;
    _shadowBlur = blurRadius;
    setNeedsDisplay();
}

AttributedString Label::content() const
{
    // Plain text is wrapped without attributes, so the layout uses _font for the whole string.
    if (_attributed)
        return *_attributed;
    return AttributedString(_text);
}

namespace {

TextLayoutOptions optionsFor(double width, int lines, LineBreakMode mode, TextAlignment align, double spacing)
{
    TextLayoutOptions o;
    o.width = width;
    o.maxLines = lines;
    o.mode = mode;
    o.alignment = align;
    o.lineSpacing = spacing;
    return o;
}

} // namespace

Size Label::sizeThatFits(Size size) const
{
    if (_text.empty())
        return {0, 0};
    // A zero or negative width becomes 0, which TextLayout is given as no wrapping limit.
    double width = size.width > 0 ? size.width : 0;
    // One-line labels measure their natural width.
    if (_numberOfLines == 1)
        width = 0;
    TextLayout layout(content(), _font, optionsFor(width, _numberOfLines, _lineBreakMode, _alignment, 0));
    Size s = layout.size();
    // Whole points up, as the platform rounds.
    return {std::ceil(s.width), std::ceil(s.height)};
}

Rect Label::textRect() const
{
    Rect b = bounds();
    if (_text.empty())
        return {b.origin, {0, 0}};
    // The cached rectangle is reused while neither the content version nor the bounds have
    // changed; the fields are mutable so this const method can fill them.
    if (_textRectVersion == contentVersion() && _textRectBounds == b)
        return _textRect;
    Font font = _font;
    TextLayoutOptions o = optionsFor(b.width(), _numberOfLines, _lineBreakMode, _alignment, 0);
    TextLayout layout(content(), font, o);
    double h = layout.size().height;
    // Centred vertically; a taller text overflows equally above and below.
    double y = b.y() + (b.height() - h) / 2;
    _textRect = {b.x(), y, b.width(), h};
    _textRectVersion = contentVersion();
    _textRectBounds = b;
    return _textRect;
}

Rect Label::contentDrawingRect() const
{
    Rect b = bounds();
    Rect t = textRect();
    // The union adds the text's vertical band, so text taller than the bounds is redrawn too; with
    // a shadow, the offset copy and a margin of 2 * blur + 1 are added, e.g. blur 3 gives 7 points
    // on each side.
    Rect r = b.united(Rect{b.x(), t.y(), b.width(), t.height()});
    if (_shadowColor) {
        double e = _shadowBlur * 2 + 1;
        r = r.united(r.offsetBy(_textShadowOffset.width, _textShadowOffset.height)).insetBy(-e, -e);
    }
    return r;
}

std::vector<DrawnText> Label::drawnTexts() const
{
    if (_text.empty())
        return {};
    return {{_text, bounds(), std::nullopt}};
}

void Label::draw(Canvas& canvas, const Rect&)
{
    if (_text.empty())
        return;
    Rect b = bounds();
    Font font = _font;
    AttributedString text = content();
    // Only one-line labels with a positive width shrink their font.
    if (_adjustsFontSize && _numberOfLines == 1 && b.width() > 0) {
        double w = TextLayout(text, font, {}).size().width;
        if (w > b.width()) {
            double minSize = _minimumScaleFactor > 0 ? _font.size() * _minimumScaleFactor : 6;
            // Example: font 17, width 100, natural width 150 gives floor(11.33) = 11; with no
            // scale factor the floor is 6, with factor 0.5 it is 8.5, so 11 is used.
            double size = std::max(minSize, std::floor(_font.size() * b.width() / w));
            font = _font.withSize(size);
            if (!_attributed)
                text = AttributedString(_text);
        }
    }
    TextLayoutOptions o = optionsFor(b.width(), _numberOfLines, _lineBreakMode, _alignment, 0);
    TextLayout layout(text, font, o);
    double h = layout.size().height;
    Point origin{b.x(), b.y() + (b.height() - h) / 2};
    // The highlighted colour applies only when the label is highlighted and that colour is set; a
    // disabled label halves the alpha, e.g. 1.0 becomes 0.5.
    Color color = _highlighted && _highlightedTextColor ? *_highlightedTextColor : _textColor;
    if (!_enabled)
        color = color.withAlpha(color.alpha() * 0.5);
    QPainter& p = canvas.painter();
    if (_shadowColor && !_shadowColor->isClear()) {
        // Without blur the shadow is the text laid out again in the shadow colour at the offset
        // origin.
        if (_shadowBlur <= 0) {
            TextLayout shadow(AttributedString(_text), font, o);
            shadow.draw(p, origin + Point{_textShadowOffset.width, _textShadowOffset.height}, b.width(), *_shadowColor);
        } else {
            // A blurred text shadow: draw the text in the shadow colour offscreen and blur it.
            Rect area = contentDrawingRect();
            // The offscreen image uses the painter's horizontal scale, at least 1, so it has
            // device resolution; the blur radius is scaled by the same factor and halved.
            double scale = std::max(1.0, p.worldTransform().m11());
            ImageContext ctx(area.size, false, scale);
            // Shifting by the drawing rect's origin lets the shadow be drawn at the same
            // coordinates as on the canvas.
            ctx.canvas().translate(-area.x(), -area.y());
            TextLayout shadow(AttributedString(_text), font, o);
            shadow.draw(ctx.canvas().painter(), origin + Point{_textShadowOffset.width, _textShadowOffset.height},
                        b.width(), *_shadowColor);
            Image blurred = ctx.image().darkBlurred(_shadowBlur * scale / 2, 0);
            canvas.drawImage(blurred, area);
        }
    }
    // The text is drawn last so it lies over its shadow.
    layout.draw(p, origin, b.width(), color);
}
