#pragma once
// Lays out attributed text in lines for measuring and drawing: words wrap (CJK characters
// break anywhere), char-wrap breaks anywhere, the last allowed line is truncated or clipped per
// the line-break mode; tabs align to columns. Shared by Label, Canvas and text measuring.
#include "AttributedString.h"

#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <vector>

struct TextLayoutOptions {
    double width = 0;      // 0 or less: no wrapping limit
    int maxLines = 0;      // 0: no limit
    LineBreakMode mode = LineBreakMode::WordWrap;
    TextAlignment alignment = TextAlignment::Left;
    double lineSpacing = 0;
    double tabWidth = 0;   // 0: default (4 em)
};

class TextLayout {
public:
    TextLayout(const AttributedString& text, const Font& defaultFont, const TextLayoutOptions& options);
    TextLayout(const std::string& text, const Font& font, const TextLayoutOptions& options);
    ~TextLayout();

    // Used size: widest line and total height (not rounded).
    Size size() const { return _size; }
    int lineCount() const { return int(_lines.size()); }
    bool truncated() const { return _truncated; }
    // Draws with the top-left of the text box at `origin`; `boxWidth` places aligned lines.
    void draw(QPainter& painter, Point origin, double boxWidth, const Color& defaultColor) const;

private:
    struct Line {
        std::shared_ptr<QTextLayout> layout; // own layout for truncated lines
        int index = 0;                       // line index inside layout
        double y = 0;
        double width = 0;
        double height = 0;
        double ascent = 0;
    };
    void build(const QString& text, const std::vector<QTextLayout::FormatRange>& formats, const Font& font,
               const TextLayoutOptions& options, const AttributedString* attributed);
    std::vector<std::shared_ptr<QTextLayout>> _layouts;
    std::vector<Line> _lines;
    std::vector<std::pair<TextRange, TextAttributes>> _decorations;
    Size _size;
    bool _truncated = false;
    TextLayoutOptions _options;
};
