/*
 * Keeps the text as UTF-16 and counts every range, caret and length in UTF-16 units. Keyboard
 * edits (insert, deleteBackward, setMarked) work on the marked range while a composition exists
 * and on the selection otherwise. Each edit offers that range and the new UTF-8 text to
 * `shouldChange` once, replaces it, moves the caret and then calls `changed`. setText,
 * setSelectedRange and unmark never ask `shouldChange`, and out-of-range input is clamped rather
 * than rejected.
 */
#include "platform/ui/TextFieldEditor.h"

#include "platform/foundation/Text.h"

#include <QChar>

std::string TextEditor::text() const
{
    // Converts back to UTF-8 on every call, so callers that loop should keep the result.
    return ns::fromUtf16(_text);
}

void TextEditor::setText(const std::string& text)
{
    _text = ns::toUtf16(text);
    _marked.reset();
    // The caret goes after the last UTF-16 unit: "ab" followed by one emoji is 4 units, giving {4,
    // 0}.
    _selection = {long(_text.size()), 0};
}

TextRange TextEditor::clamp(TextRange r) const
{
    // Location is pulled into [0, n] and length into what remains after it: with n = 5, {3, 10}
    // becomes {3, 2} and {-2, 1} becomes {0, 1}.
    long n = long(_text.size());
    long loc = std::clamp(r.location, 0L, n);
    long len = std::clamp(r.length, 0L, n - loc);
    return {loc, len};
}

void TextEditor::setSelectedRange(TextRange range)
{
    _selection = clamp(range);
}

std::optional<std::string> TextEditor::markedText() const
{
    if (!_marked)
        return std::nullopt;
    return ns::fromUtf16(_text.substr(std::size_t(_marked->location), std::size_t(_marked->length)));
}

void TextEditor::replace(TextRange range, const std::u16string& with)
{
    range = clamp(range);
    // Clamping first keeps the position within the string, so std::u16string::replace cannot throw
    // out_of_range here.
    _text.replace(std::size_t(range.location), std::size_t(range.length), with);
}

bool TextEditor::insert(const std::string& text, const Hooks& hooks)
{
    // A composition in progress takes priority over the selection, so committing replaces exactly
    // the marked text.
    TextRange range = _marked ? *_marked : _selection;
    std::u16string with = ns::toUtf16(text);
    if (hooks.shouldChange && !hooks.shouldChange(range, text)) {
        if (_marked) {
            // A refused commit drops the composition rather than leaving its pinyin behind.
            replace(*_marked, {});
            // The caret returns to where the composition started; `_marked` is still set here, so
            // its location is still valid.
            _selection = {_marked->location, 0};
            _marked.reset();
            if (hooks.changed)
                hooks.changed();
        }
        return false;
    }
    replace(range, with);
    _marked.reset();
    // The caret lands after the inserted units: selection {2, 3} with "xy" inserted gives caret
    // {4, 0}.
    _selection = {range.location + long(with.size()), 0};
    if (hooks.changed)
        hooks.changed();
    return true;
}

bool TextEditor::deleteBackward(const Hooks& hooks)
{
    if (_marked) {
        std::u16string marked = _text.substr(std::size_t(_marked->location), std::size_t(_marked->length));
        if (!marked.empty()) {
            // Removes one UTF-16 unit, or two when the composition ends in a low surrogate, so a
            // surrogate pair is never split.
            std::size_t cut = marked.size() >= 2 && QChar::isLowSurrogate(marked.back()) ? 2 : 1;
            marked.resize(marked.size() - cut);
        }
        // Shrinking a composition is itself a composition step, so it is offered to `shouldChange`
        // as a replacement of the whole marked range; when it becomes empty, setMarked drops the
        // mark.
        return setMarked(ns::fromUtf16(marked), long(marked.size()), hooks);
    }
    TextRange range = _selection;
    // A collapsed caret deletes the character before it; at index 0 nothing happens and no hook is
    // called.
    if (range.length == 0) {
        if (range.location == 0)
            return false;
        long n = 1;
        // For "a" followed by a surrogate pair with the caret at 3, the range becomes {1, 2}.
        if (range.location >= 2 && QChar::isLowSurrogate(_text[std::size_t(range.location - 1)]) &&
            QChar::isHighSurrogate(_text[std::size_t(range.location - 2)]))
            n = 2;
        range = {range.location - n, n};
    }
    if (hooks.shouldChange && !hooks.shouldChange(range, ""))
        return false;
    replace(range, {});
    _selection = {range.location, 0};
    if (hooks.changed)
        hooks.changed();
    return true;
}

bool TextEditor::setMarked(const std::string& text, long selectedLocation, const Hooks& hooks)
{
    TextRange range = _marked ? *_marked : _selection;
    std::u16string with = ns::toUtf16(text);
    if (hooks.shouldChange && !hooks.shouldChange(range, text))
        return false;
    replace(range, with);
    if (with.empty())
        _marked.reset();
    else
        _marked = TextRange{range.location, long(with.size())};
    // `selectedLocation` counts from the composition start and is clamped to its length: at
    // location 5 with 3 units and selectedLocation 10, the caret is 8.
    _selection = {range.location + std::clamp(selectedLocation, 0L, long(with.size())), 0};
    if (hooks.changed)
        hooks.changed();
    return true;
}

void TextEditor::unmark(const Hooks& hooks)
{
    if (!_marked)
        return;
    // The composed text stays in place and the caret moves to its end; nothing is offered to
    // `shouldChange`.
    _selection = {_marked->location + _marked->length, 0};
    _marked.reset();
    if (hooks.changed)
        hooks.changed();
}

TextRange TextEditor::wordRangeAt(long index) const
{
    long n = long(_text.size());
    if (n == 0)
        return {0, 0};
    // Indexes past the end fall back to the last unit.
    index = std::clamp(index, 0L, n - 1);
    // Han characters do not count as word characters, so each becomes its own one-unit range, as
    // any other non-word character does.
    auto isWord = [](char16_t c) { return QChar(c).isLetterOrNumber() && QChar(c).script() != QChar::Script_Han; };
    if (!isWord(_text[std::size_t(index)]))
        return {index, 1};
    long a = index, b = index + 1;
    while (a > 0 && isWord(_text[std::size_t(a - 1)]))
        --a;
    while (b < n && isWord(_text[std::size_t(b)]))
        ++b;
    // For "ab cd" at index 4, `a` stops at 3 (the space is at 2) and `b` stops at 5, giving {3,
    // 2}.
    return {a, b - a};
}
