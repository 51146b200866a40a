#pragma once
// Fonts and plain-text measuring. The system font is Noto Sans CJK SC; a size is a pixel size
// in point space (size 12 is 12 points tall on our screen, whatever the display's dpi), so
// text measures the same everywhere.
#include "Geometry.h"

#include <QFont>
#include <string>

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode {
    WordWrap,       // wrap at word boundaries (any character between CJK characters)
    CharWrap,       // wrap at any character
    Clip,           // one line per paragraph, cut at the edge
    TruncateHead,   // "…end"
    TruncateTail,   // "start…"
    TruncateMiddle, // "sta…end"
};

class Font {
public:
    Font() = default;
    Font(std::string family, double size, bool bold = false);

    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    // A named face: names containing "Bold" or "Medium" give the bold system font, the rest the
    // system font (we ship one family).
    static Font named(const std::string& name, double size);

    const std::string& family() const { return _family; }
    double pointSize() const { return _size; }
    double size() const { return _size; }
    bool isBold() const { return _bold; }
    Font withSize(double size) const { return Font(_family, size, _bold); }

    // Metrics in points.
    double ascender() const;
    double descender() const; // positive distance below the baseline
    double lineHeight() const;
    double capHeight() const;

    // Width of `text` on one line (no wrapping), in points.
    double widthOf(const std::string& text) const;
    // One line: width and line height.
    Size sizeOf(const std::string& text) const;
    // The rectangle the text needs when wrapped to `constraint.width` (0 or less: no limit),
    // cut after the lines that fit in `constraint.height` (0 or less: no limit). Origin is 0,0;
    // the size is not rounded (callers round up, as on the phone).
    Rect boundingRect(const std::string& text, Size constraint, LineBreakMode mode = LineBreakMode::WordWrap,
                      double lineSpacing = 0) const;

    QFont toQt() const;
    bool operator==(const Font& o) const { return _family == o._family && _size == o._size && _bold == o._bold; }

private:
    std::string _family = "Noto Sans CJK SC";
    double _size = 17;
    bool _bold = false;
};
