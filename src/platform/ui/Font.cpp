/*
 * Builds Qt fonts from the platform's family, size and bold flag and measures text with Qt font
 * metrics and TextLayout. Each metric call builds a fresh QFont through toQt, so a Font needs no
 * cached state, and boundingRect wraps text through TextLayout, then cuts it to the whole lines
 * that fit.
 */
#include "Font.h"
#include "TextLayout.h"

#include <QFontMetricsF>
#include <cmath>

Font::Font(std::string family, double size, bool bold) : _family(std::move(family)), _size(size), _bold(bold) {}

Font Font::systemFont(double size) { return Font("Noto Sans CJK SC", size, false); }

Font Font::boldSystemFont(double size) { return Font("Noto Sans CJK SC", size, true); }

Font Font::named(const std::string& name, double size)
{
    // The match is case-sensitive, so "Semibold" needs its own test because it does not contain
    // "Bold".
    bool bold = name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos ||
                name.find("Semibold") != std::string::npos;
    return bold ? boldSystemFont(size) : systemFont(size);
}

QFont Font::toQt() const
{
    QFont f(QString::fromStdString(_family));
    // A pixel size in point space: the painter's scale turns it into device pixels.
    f.setPixelSize(std::max(1, int(std::lround(_size))));
    f.setBold(_bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
    return f;
}

double Font::ascender() const { return QFontMetricsF(toQt()).ascent(); }
double Font::descender() const { return QFontMetricsF(toQt()).descent(); }
double Font::lineHeight() const { return QFontMetricsF(toQt()).height(); }
double Font::capHeight() const { return QFontMetricsF(toQt()).capHeight(); }

double Font::widthOf(const std::string& text) const
{
    return QFontMetricsF(toQt()).horizontalAdvance(QString::fromStdString(text));
}

Size Font::sizeOf(const std::string& text) const { return {widthOf(text), lineHeight()}; }

Rect Font::boundingRect(const std::string& text, Size constraint, LineBreakMode mode, double lineSpacing) const
{
    TextLayoutOptions o;
    o.width = constraint.width;
    // Only CharWrap is kept; Clip and the truncating modes are measured as word wrap.
    o.mode = mode == LineBreakMode::CharWrap ? LineBreakMode::CharWrap : LineBreakMode::WordWrap;
    o.lineSpacing = lineSpacing;
    TextLayout layout(text, *this, o);
    Size s = layout.size();
    if (constraint.height > 0 && s.height > constraint.height) {
        // Keep only whole lines that fit, as the platform's size-constrained measuring does.
        TextLayoutOptions cut = o;
        double lh = lineHeight();
        // Whole lines with spacing only between them: height 50, line height 20, spacing 5 gives
        // int(55 / 25) = 2 lines, and never fewer than one.
        cut.maxLines = std::max(1, int((constraint.height + lineSpacing) / (lh + lineSpacing)));
        s = TextLayout(text, *this, cut).size();
    }
    return {0, 0, s.width, s.height};
}
