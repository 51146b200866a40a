/*
 * Keeps text as a list of runs, each with its own attributes, and counts lengths and ranges in
 * UTF-16 code units through QString, so indexes match QString sizes rather than UTF-8 byte counts.
 * Every attribute setter goes through apply, which splits runs at the edges of the clamped range
 * and changes only the pieces inside it, leaving the text and the run order unchanged.
 * boundingRect gives the whole string to TextLayout with the paragraph's spacing and wrap mode,
 * and equality compares the text, line spacing and each run's font, colour, strike-through and
 * underline.
 */
#include "AttributedString.h"
#include "TextLayout.h"

#include <QString>

namespace {
// A character outside the Basic Multilingual Plane becomes a surrogate pair here, so it counts as
// 2.
long utf16Length(const std::string& s) { return long(QString::fromStdString(s).size()); }
} // namespace

AttributedString::AttributedString(const std::string& text, TextAttributes attributes)
{
    append(text, std::move(attributes));
}

void AttributedString::append(const std::string& text, TextAttributes attributes)
{
    // No empty run is ever stored, so every run covers at least one code unit.
    if (text.empty())
        return;
    _runs.push_back({text, std::move(attributes)});
}

void AttributedString::append(const AttributedString& other)
{
    for (const auto& r : other._runs)
        _runs.push_back(r);
}

std::string AttributedString::string() const
{
    std::string s;
    for (const auto& r : _runs)
        s += r.text;
    return s;
}

long AttributedString::length() const
{
    long n = 0;
    for (const auto& r : _runs)
        n += utf16Length(r.text);
    return n;
}

void AttributedString::apply(TextRange range, const std::function<void(TextAttributes&)>& change)
{
    long total = length();
    // Worked case with total 10: {8,5} gives from 8 and to 10; {-3,5} gives from 0 and to 2,
    // because the end is taken from the unclamped location; a negative length makes to equal from,
    // and nothing changes.
    long from = std::clamp(range.location, 0L, total);
    long to = std::clamp(range.location + std::max(0L, range.length), from, total);
    if (from >= to)
        return;
    std::vector<Run> out;
    long pos = 0;
    for (const auto& r : _runs) {
        QString q = QString::fromStdString(r.text);
        long len = q.size();
        // The range in this run's own coordinates. For a run at pos 4 with len 6 and a range of
        // 6..8, a=2 and b=4, so the run splits into three runs of 2 units each.
        long a = std::clamp(from - pos, 0L, len), b = std::clamp(to - pos, 0L, len);
        if (a >= b) {
            out.push_back(r);
        } else {
            if (a > 0)
                out.push_back({q.left(a).toStdString(), r.attributes});
            Run mid{q.mid(a, b - a).toStdString(), r.attributes};
            // Only the middle piece is changed, so the text on either side keeps its attributes;
            // runs left with equal attributes are not merged.
            change(mid.attributes);
            out.push_back(mid);
            if (b < len)
                out.push_back({q.mid(b).toStdString(), r.attributes});
        }
        pos += len;
    }
    _runs = std::move(out);
}

void AttributedString::setFont(const Font& font, TextRange range)
{
    apply(range, [&](TextAttributes& a) { a.font = font; });
}

void AttributedString::setColor(const Color& color, TextRange range)
{
    apply(range, [&](TextAttributes& a) { a.color = color; });
}

void AttributedString::setStrikethrough(bool on, TextRange range, std::optional<Color> color)
{
    apply(range, [&](TextAttributes& a) {
        a.strikethrough = on;
        a.strikethroughColor = color;
    });
}

void AttributedString::setUnderline(bool on, TextRange range)
{
    apply(range, [&](TextAttributes& a) { a.underline = on; });
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range)
{
    apply(range, [&](TextAttributes& a) {
        // Only present optionals and true flags are copied; a false strikethrough or underline
        // does not clear one already set.
        if (attributes.font)
            a.font = attributes.font;
        if (attributes.color)
            a.color = attributes.color;
        if (attributes.strikethrough)
            a.strikethrough = true;
        if (attributes.strikethroughColor)
            a.strikethroughColor = attributes.strikethroughColor;
        if (attributes.underline)
            a.underline = true;
        if (attributes.backgroundColor)
            a.backgroundColor = attributes.backgroundColor;
    });
}

TextAttributes AttributedString::attributesAt(long index) const
{
    long pos = 0;
    for (const auto& r : _runs) {
        long len = utf16Length(r.text);
        // A linear scan; an index that is negative or at or past the end matches no run and falls
        // through to default attributes.
        if (index >= pos && index < pos + len)
            return r.attributes;
        pos += len;
    }
    return {};
}

Rect AttributedString::boundingRect(Size constraint, const Font& defaultFont) const
{
    TextLayoutOptions o;
    o.width = constraint.width;
    o.lineSpacing = _paragraph.lineSpacing;
    // Any mode other than CharWrap leaves the layout options' own default mode.
    if (_paragraph.lineBreakMode == LineBreakMode::CharWrap)
        o.mode = LineBreakMode::CharWrap;
    TextLayout layout(*this, defaultFont, o);
    return {0, 0, layout.size().width, layout.size().height};
}

bool AttributedString::operator==(const AttributedString& o) const
{
    // The cheap checks on the whole string, the spacing and the run count come first; alignment,
    // strike-through colour and background colour are never compared.
    if (string() != o.string() || _paragraph.lineSpacing != o._paragraph.lineSpacing || _runs.size() != o._runs.size())
        return false;
    for (size_t i = 0; i < _runs.size(); ++i) {
        const auto &a = _runs[i].attributes, &b = o._runs[i].attributes;
        if (_runs[i].text != o._runs[i].text || !(a.font == b.font) || !(a.color == b.color) ||
            a.strikethrough != b.strikethrough || a.underline != b.underline)
            return false;
    }
    return true;
}
