#pragma once
// Text in runs, each with its own font, colour and strike-through, plus one paragraph style
// (line spacing, alignment, line break). Ranges count UTF-16 code units, as the platform does.
#include "Color.h"
#include "Font.h"

#include <optional>
#include <string>
#include <vector>

struct TextRange {
    long location = 0;
    long length = 0;
    bool operator==(const TextRange&) const = default;
};

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    bool strikethrough = false;
    std::optional<Color> strikethroughColor; // the text colour when absent
    bool underline = false;
    std::optional<Color> backgroundColor;
};

struct ParagraphStyle {
    double lineSpacing = 0; // extra space between lines, in points
    std::optional<TextAlignment> alignment;
    std::optional<LineBreakMode> lineBreakMode;
};

class AttributedString {
public:
    struct Run {
        std::string text;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(const std::string& text, TextAttributes attributes = {});

    void append(const std::string& text, TextAttributes attributes = {});
    void append(const AttributedString& other);

    // Apply attributes over a UTF-16 range (clamped to the text).
    void setFont(const Font& font, TextRange range);
    void setColor(const Color& color, TextRange range);
    void setStrikethrough(bool on, TextRange range, std::optional<Color> color = {});
    void setUnderline(bool on, TextRange range);
    void setAttributes(const TextAttributes& attributes, TextRange range); // replaces the given ones
    // Whole text.
    void setFont(const Font& font) { setFont(font, {0, length()}); }
    void setColor(const Color& color) { setColor(color, {0, length()}); }

    void setParagraphStyle(const ParagraphStyle& style) { _paragraph = style; }
    const ParagraphStyle& paragraphStyle() const { return _paragraph; }
    void setLineSpacing(double spacing) { _paragraph.lineSpacing = spacing; }
    double lineSpacing() const { return _paragraph.lineSpacing; }

    std::string string() const;
    long length() const; // UTF-16 units
    bool empty() const { return length() == 0; }
    const std::vector<Run>& runs() const { return _runs; }
    // The attributes at a UTF-16 index (defaults outside the text).
    TextAttributes attributesAt(long index) const;

    // The rectangle the text needs when wrapped to `constraint.width`; runs without a font use
    // `defaultFont`.
    Rect boundingRect(Size constraint, const Font& defaultFont = Font::systemFont(17)) const;

    bool operator==(const AttributedString& o) const;

private:
    void apply(TextRange range, const std::function<void(TextAttributes&)>& change);
    std::vector<Run> _runs;
    ParagraphStyle _paragraph;
};
