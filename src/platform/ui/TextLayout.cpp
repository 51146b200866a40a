/*
 * Turns plain or attributed text into one QTextLayout, with each run converted into a format range
 * over the joined string and explicit line breaks normalised. The layout is then cut into lines at
 * the requested width, limit and spacing, and each line is recorded with its layout, index and
 * geometry. When the line limit hides more text in an ellipsis mode, the last kept line is
 * replaced by its own single-line elided layout. draw later places each recorded line horizontally
 * by the chosen alignment.
 */
#include "TextLayout.h"

#include <QFontMetricsF>
#include <QTextCharFormat>
#include <cmath>

namespace {

QString prepare(QString s)
{
    // Explicit line breaks end a line inside one layout.
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QChar('\n'), QChar::LineSeparator);
    s.replace(QChar('\r'), QChar::LineSeparator);
    return s;
}

QTextCharFormat formatFor(const TextAttributes& a)
{
    QTextCharFormat f;
    if (a.font)
        f.setFont(a.font->toQt(), QTextCharFormat::FontPropertiesAll);
    if (a.color)
        f.setForeground(a.color->toQt());
    if (a.strikethrough)
        f.setFontStrikeOut(true);
    if (a.underline)
        f.setFontUnderline(true);
    if (a.backgroundColor)
        f.setBackground(a.backgroundColor->toQt());
    return f;
}

} // namespace

TextLayout::TextLayout(const AttributedString& text, const Font& defaultFont, const TextLayoutOptions& options)
{
    QString all;
    std::vector<QTextLayout::FormatRange> formats;
    for (const auto& run : text.runs()) {
        QString piece = QString::fromStdString(run.text);
        QTextLayout::FormatRange r;
        // Positions are counted in the joined QString's UTF-16 units, so each range lines up with
        // `all` rather than with the UTF-8 run text.
        r.start = int(all.size());
        r.length = int(piece.size());
        r.format = formatFor(run.attributes);
        // Empty runs add no format range but still contribute nothing to `all`, so offsets stay
        // consistent.
        if (r.length > 0)
            formats.push_back(r);
        all += piece;
    }
    TextLayoutOptions o = options;
    // The paragraph style's spacing applies only when the options leave lineSpacing at 0.
    if (text.paragraphStyle().lineSpacing > 0 && o.lineSpacing == 0)
        o.lineSpacing = text.paragraphStyle().lineSpacing;
    build(prepare(all), formats, defaultFont, o, &text);
}

TextLayout::TextLayout(const std::string& text, const Font& font, const TextLayoutOptions& options)
{
    build(prepare(QString::fromStdString(text)), {}, font, options, nullptr);
}

TextLayout::~TextLayout() = default;

void TextLayout::build(const QString& text, const std::vector<QTextLayout::FormatRange>& formats, const Font& font,
                       const TextLayoutOptions& options, const AttributedString* attributed)
{
    _options = options;
    // Empty text leaves no lines and the default size; draw then returns at once.
    if (text.isEmpty())
        return;
    QFont qfont = font.toQt();
    auto layout = std::make_shared<QTextLayout>(text, qfont);
    QTextOption opt;
    bool wraps = options.width > 0;
    // A width of 0 or less turns wrapping off entirely, so only explicit separators end lines.
    if (!wraps)
        opt.setWrapMode(QTextOption::NoWrap);
    else if (options.mode == LineBreakMode::CharWrap)
        opt.setWrapMode(QTextOption::WrapAnywhere);
    else
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double em = QFontMetricsF(qfont).horizontalAdvance(QChar(0x4E2D));
    // Without an explicit tab width, a tab stop is four times the advance of one fixed character
    // in the base font.
    opt.setTabStopDistance(options.tabWidth > 0 ? options.tabWidth : 4 * em);
    opt.setUseDesignMetrics(true); // fractional metrics: sizes measure the same at every scale
    layout->setTextOption(opt);
    layout->setFormats(QList<QTextLayout::FormatRange>(formats.begin(), formats.end()));
    layout->setCacheEnabled(true);
    _layouts.push_back(layout);

    // Unwrapped lines get a width large enough never to force a break.
    double lineWidth = wraps ? options.width : 1e7;
    double y = 0;
    layout->beginLayout();
    bool more = false;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        // Once maxLines lines exist, any further valid line means more text remains; that line is
        // left unpositioned and `more` is set. With maxLines 2, the third createLine triggers
        // this.
        if (options.maxLines > 0 && int(_lines.size()) == options.maxLines) {
            more = true;
            break;
        }
        line.setLineWidth(lineWidth);
        if (!_lines.empty())
            y += options.lineSpacing;
        line.setPosition(QPointF(0, y));
        Line l;
        l.layout = layout;
        l.index = line.lineNumber();
        l.y = y;
        // The line's natural text width, not the wrap width, is stored, so size and alignment use
        // the ink actually laid out.
        l.width = line.naturalTextWidth();
        l.height = line.ascent() + line.descent(); // height() rounds up to whole pixels
        l.ascent = line.ascent();
        y += l.height;
        _lines.push_back(l);
    }
    layout->endLayout();

    if (more && !_lines.empty()) {
        _truncated = true;
        LineBreakMode m = options.mode;
        bool ellipsis = m == LineBreakMode::TruncateTail || m == LineBreakMode::TruncateHead ||
                        m == LineBreakMode::TruncateMiddle;
        // Only the truncating modes with wrapping rewrite the last line; other modes simply stop
        // at the limit with `_truncated` set.
        if (ellipsis && wraps) {
            Line& last = _lines.back();
            QTextLine ql = layout->lineAt(last.index);
            int start = ql.textStart();
            // The elided text runs from the last kept line's start up to the next explicit line
            // break, if any.
            QString rest = text.mid(start);
            int nl = rest.indexOf(QChar::LineSeparator);
            bool cutAtBreak = nl >= 0;
            if (cutAtBreak)
                rest = rest.left(nl);
            // The font of the first character of the line stands for the truncated line.
            QFont lineFont = qfont;
            QTextCharFormat lineFormat;
            // The last format range covering the line's first character wins; its font replaces
            // the base font only if it sets a family or pixel size.
            for (const auto& f : formats)
                if (start >= f.start && start < f.start + f.length) {
                    lineFormat = f.format;
                    if (f.format.hasProperty(QTextFormat::FontFamilies) || f.format.hasProperty(QTextFormat::FontPixelSize))
                        lineFont = f.format.font();
                }
            QFontMetricsF fm(lineFont);
            Qt::TextElideMode em2 = m == LineBreakMode::TruncateHead     ? Qt::ElideLeft
                                    : m == LineBreakMode::TruncateMiddle ? Qt::ElideMiddle
                                                                         : Qt::ElideRight;
            // More text follows this line, so the tail always shows the ellipsis.
            QString elided = fm.elidedText(rest + (em2 == Qt::ElideRight ? QString(QChar(0x2026)) : QString()),
                                           em2, options.width);
            if (em2 == Qt::ElideRight && elided == rest + QChar(0x2026) && !cutAtBreak)
                elided = fm.elidedText(rest + QChar(0x2026), em2, options.width);
            // The elided line gets its own unwrapped layout placed at the old line's y, so it
            // stands in for index 0 of that layout.
            auto own = std::make_shared<QTextLayout>(elided, lineFont);
            QTextOption o2;
            o2.setWrapMode(QTextOption::NoWrap);
            own->setTextOption(o2);
            QTextLayout::FormatRange fr;
            fr.start = 0;
            fr.length = int(elided.size());
            fr.format = lineFormat;
            own->setFormats({fr});
            own->beginLayout();
            QTextLine nl2 = own->createLine();
            nl2.setLineWidth(1e7);
            nl2.setPosition(QPointF(0, last.y));
            own->endLayout();
            last.layout = own;
            last.index = 0;
            // The width is updated so that size() and aligned drawing use the elided text's width.
            last.width = nl2.naturalTextWidth();
            _layouts.push_back(own);
        }
    }
    double w = 0;
    for (auto& l : _lines)
        w = std::max(w, l.width);
    // `y` ends at the bottom of the last line, which makes it the total height.
    _size = {w, y};
    (void)attributed;
}

void TextLayout::draw(QPainter& painter, Point origin, double boxWidth, const Color& defaultColor) const
{
    if (_lines.empty())
        return;
    painter.save();
    painter.setPen(defaultColor.toQt());
    for (const auto& l : _lines) {
        double x = 0;
        // A box width of 0 or less draws every line at x 0; otherwise a 60-wide line in a 100-wide
        // box is placed at 20 when centred and at 40 when right-aligned.
        if (boxWidth > 0) {
            switch (_options.alignment) {
            case TextAlignment::Center: x = (boxWidth - l.width) / 2; break;
            case TextAlignment::Right: x = boxWidth - l.width; break;
            default: break;
            }
        }
        QTextLine ql = l.layout->lineAt(l.index);
        // The vertical place comes from each line's position set during layout, so only x is
        // shifted here.
        ql.draw(&painter, QPointF(origin.x + x, origin.y));
    }
    painter.restore();
}
