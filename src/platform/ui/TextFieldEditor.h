#pragma once
// The editing model shared by TextField and TextView: UTF-16 text (as the platform counts it),
// a selection, and the marked range of an input method's composition. Every change made by the
// keyboard is first offered to `shouldChange` (one call per typed, deleted or pasted piece and
// per composition step) and then reported through `changed`.
#include "platform/ui/AttributedString.h"

#include <functional>
#include <optional>
#include <string>

class TextEditor {
public:
    struct Hooks {
        std::function<bool(TextRange range, const std::string& replacement)> shouldChange;
        std::function<void()> changed;
    };

    std::string text() const;
    const std::u16string& text16() const { return _text; }
    long length() const { return long(_text.size()); }
    // A programmatic change: no hooks, caret at the end, composition dropped.
    void setText(const std::string& text);

    TextRange selectedRange() const { return _selection; }
    void setSelectedRange(TextRange range);
    std::optional<TextRange> markedRange() const { return _marked; }
    std::optional<std::string> markedText() const;

    // Typed, pasted or committed text (replaces the composition when there is one).
    bool insert(const std::string& text, const Hooks& hooks);
    bool deleteBackward(const Hooks& hooks);
    bool setMarked(const std::string& text, long selectedLocation, const Hooks& hooks);
    // Keeps the composition as typed.
    void unmark(const Hooks& hooks);

    // The word (run of letters and digits, or of one CJK character) around a UTF-16 index.
    TextRange wordRangeAt(long index) const;

private:
    void replace(TextRange range, const std::u16string& with);
    TextRange clamp(TextRange r) const;

    std::u16string _text;
    TextRange _selection;
    std::optional<TextRange> _marked;
};
