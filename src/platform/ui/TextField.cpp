/*
 * A one-line editable text control. Text, selection and marked composition live in _editor, and
 * every user edit goes through it with hooks that ask the delegate first and then report the
 * change. Becoming first responder asks the delegate, takes focus, puts the caret at the end and
 * tells the keyboard; resigning commits any composition. textOriginX is shared by drawing,
 * hit-testing and the caret so that all three line up, and secure entry shows one dot per
 * character of the editor's length.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/Text.h"
#include "platform/ui/Canvas.h"

namespace {
constexpr double kRoundedPadding = 7;
constexpr double kCaretWidth = 2;

// Line breaks become spaces, keeping typed, pasted and composed text on one line.
std::string replaceNewlines(std::string s)
{
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return s;
}
} // namespace

TextField::TextField(const Rect& frame) : Control(frame)
{
    setDrawsContent(true);
}

TextField::~TextField() = default;

void TextField::setText(const std::string& text)
{
    _editor.setText(text);
    setNeedsDisplay();
    // A programmatic set skips the hooks, so neither the delegate nor EditingChanged hears of it;
    // the keyboard is told only while focused.
    if (isFirstResponder())
        Keyboard::shared().inputTextDidChange();
}

void TextField::setPlaceholder(const std::string& placeholder)
{
    _placeholder = placeholder;
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(const Color& color)
{
    _placeholderColor = color;
    setNeedsDisplay();
}

void TextField::setPlaceholderFont(std::optional<Font> font)
{
    _placeholderFont = std::move(font);
    setNeedsDisplay();
}

void TextField::setFont(const Font& font)
{
    _font = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color)
{
    _textColor = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment a)
{
    _alignment = a;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle s)
{
    _borderStyle = s;
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool on)
{
    _traits.secureTextEntry = on;
    setNeedsDisplay();
}

void TextField::setSelectedRange(TextRange range)
{
    _editor.setSelectedRange(range);
    setNeedsDisplay();
}

// --- Responder -------------------------------------------------------------------------------

bool TextField::becomeFirstResponder()
{
    // Already focused counts as success without asking the delegate again.
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !window())
        return false;
    // Keeps the field alive while delegate callbacks and actions run, since these may drop other
    // references to it.
    auto keep = shared_from_this();
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this))
        return false;
    {
        Keyboard::HandOver handOver; // the input losing focus leaves the keyboard up
        if (!Control::becomeFirstResponder())
            return false;
    }
    _editing = true;
    // Clearing asks textFieldShouldClear only when there is a delegate, and sets the text
    // directly, so no EditingChanged is sent.
    if (_clearsOnBeginEditing && hasText() && (!d || d->textFieldShouldClear(*this)))
        _editor.setText("");
    // Caret at the end: location equal to the length, nothing selected.
    _editor.setSelectedRange({_editor.length(), 0});
    setNeedsDisplay();
    if (d)
        d->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    // The delegate or an action may already have taken focus away, so the keyboard hears only if
    // the field still has it.
    if (isFirstResponder())
        Keyboard::shared().inputDidBecomeFirstResponder(_traits);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = shared_from_this();
    auto d = delegate();
    // A refusing delegate leaves the field focused and the call returns false.
    if (d && !d->textFieldShouldEndEditing(*this))
        return false;
    _editor.unmark(hooks()); // an open composition is kept as typed
    Control::resignFirstResponder();
    _editing = false;
    setNeedsDisplay();
    if (d)
        d->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    Keyboard::shared().inputDidResignFirstResponder();
    return true;
}

// --- Text input ------------------------------------------------------------------------------

TextEditor::Hooks TextField::hooks()
{
    TextEditor::Hooks h;
    // A weak copy, so the hooks never keep the delegate alive; once it is gone every change is
    // allowed.
    std::weak_ptr<TextFieldDelegate> weakDelegate = _delegate;
    h.shouldChange = [this, weakDelegate](TextRange range, const std::string& replacement) {
        if (auto d = weakDelegate.lock())
            return d->textFieldShouldChangeCharactersInRange(*this, range, replacement);
        return true;
    };
    h.changed = [this] { textDidChangeByUser(); };
    return h;
}

void TextField::textDidChangeByUser()
{
    setNeedsDisplay();
    sendActions(ControlEvent::EditingChanged);
    if (isFirstResponder())
        Keyboard::shared().inputTextDidChange();
}

void TextField::insertText(const std::string& text)
{
    auto keep = shared_from_this();
    // Return is never inserted. It needs the return key enabled, the delegate's yes (yes with no
    // delegate) and at least one EditingDidEndOnExit target before that event is sent and focus is
    // given up; otherwise it is dropped.
    if (text == "\n" || text == "\r") {
        if (!isReturnKeyEnabled())
            return;
        auto d = delegate();
        bool proceed = d ? d->textFieldShouldReturn(*this) : true;
        if (proceed && hasTargets(ControlEvent::EditingDidEndOnExit)) {
            sendActions(ControlEvent::EditingDidEndOnExit);
            resignFirstResponder();
        }
        return;
    }
    _editor.insert(replaceNewlines(text), hooks());
}

void TextField::paste(const std::string& text)
{
    auto keep = shared_from_this();
    // One insertion: the delegate sees the whole pasted text in one call.
    _editor.insert(replaceNewlines(text), hooks());
}

void TextField::deleteBackward()
{
    auto keep = shared_from_this();
    _editor.deleteBackward(hooks());
}

void TextField::setMarkedText(const std::string& text, long selectedLocation)
{
    auto keep = shared_from_this();
    _editor.setMarked(replaceNewlines(text), selectedLocation, hooks());
}

void TextField::unmarkText()
{
    auto keep = shared_from_this();
    _editor.unmark(hooks());
}

// --- Geometry and drawing --------------------------------------------------------------------

Rect TextField::textRect() const
{
    Rect b = bounds();
    // The three bordered styles inset the text 7 points on each side; None uses the whole bounds.
    if (_borderStyle == TextBorderStyle::RoundedRect || _borderStyle == TextBorderStyle::Bezel ||
        _borderStyle == TextBorderStyle::Line)
        return b.insetBy(kRoundedPadding, 0);
    return b;
}

std::string TextField::displayText() const
{
    if (!_traits.secureTextEntry)
        return _editor.text();
    std::string dots;
    for (long i = 0; i < _editor.length(); ++i)
        dots += "•";
    return dots;
}

double TextField::textOriginX(double textWidth) const
{
    Rect r = textRect();
    double x = r.x();
    // Center and Right align within the text rect: 40 wide text in a 100 wide rect at x 7 starts
    // at 37 when centered.
    if (_alignment == TextAlignment::Center)
        x = r.x() + (r.width() - textWidth) / 2;
    else if (_alignment == TextAlignment::Right)
        x = r.maxX() - textWidth;
    // Long text scrolls so that its end (where typing happens) stays in view.
    if (textWidth > r.width() - kCaretWidth)
        x = r.maxX() - kCaretWidth - textWidth;
    return x;
}

long TextField::indexAtPoint(Point p) const
{
    std::string shown = displayText();
    std::u16string shown16 = ns::toUtf16(shown);
    // Tries every boundary from 0 to n in UTF-16 units and keeps the one nearest in x; on a tie
    // the earlier one stays, since only a strictly closer one wins.
    double x0 = textOriginX(_font.widthOf(shown));
    long n = long(shown16.size());
    long best = 0;
    double bestDistance = std::abs(p.x - x0);
    for (long i = 1; i <= n; ++i) {
        if (i < n && (shown16[std::size_t(i)] & 0xFC00) == 0xDC00)
            continue; // never between the halves of a surrogate pair
        double x = x0 + _font.widthOf(ns::fromUtf16(shown16.substr(0, std::size_t(i))));
        double distance = std::abs(p.x - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    // In secure mode the boundary counts dots and is held to the editor's length.
    if (_traits.secureTextEntry)
        return std::min(best, _editor.length());
    return best;
}

Rect TextField::caretRect() const
{
    std::string shown = displayText();
    double x0 = textOriginX(_font.widthOf(shown));
    // The caret sits at the end of the selection.
    long caret = _editor.selectedRange().location + _editor.selectedRange().length;
    // In secure mode the width before the caret is measured on the dots, matching what is drawn.
    std::string before = _traits.secureTextEntry ? ns::substringTo(shown, std::size_t(caret))
                                                 : ns::substringTo(_editor.text(), std::size_t(caret));
    double lh = _font.lineHeight();
    Rect r = textRect();
    return {x0 + _font.widthOf(before), r.midY() - lh / 2, kCaretWidth, lh};
}

Size TextField::sizeThatFits(Size) const
{
    // An empty field is sized by its placeholder; the width adds the text rect's left offset on
    // both sides (14 with a border, 0 without) and the height adds 4 to the line height.
    std::string t = _editor.length() ? displayText() : _placeholder;
    double pad = textRect().x() * 2;
    return {_font.widthOf(t) + pad, _font.lineHeight() + 4};
}

void TextField::draw(Canvas& canvas, const Rect&)
{
    Rect b = bounds();
    switch (_borderStyle) {
    case TextBorderStyle::RoundedRect:
        // The stroke is inset by 0.25 so that its 0.5 line falls inside the bounds; Line and Bezel
        // draw the same 1 point black frame.
        canvas.fillRoundedRect(b, 5, Color::white());
        canvas.setLineWidth(0.5);
        canvas.strokeRoundedRect(b.insetBy(0.25, 0.25), 5, Color::rgb(204, 204, 204));
        break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
        canvas.setLineWidth(1);
        canvas.strokeRect(b.insetBy(0.5, 0.5), Color::black());
        break;
    case TextBorderStyle::None:
        break;
    }
    Rect r = textRect();
    canvas.save();
    // The clip keeps scrolled long text off the border; restore at the end undoes it.
    canvas.clip(r);
    if (_editor.length() == 0) {
        if (!_placeholder.empty()) {
            // The placeholder falls back to the field's font and is cut at the tail to one line.
            const Font& f = _placeholderFont ? *_placeholderFont : _font;
            double lh = f.lineHeight();
            canvas.drawText(_placeholder, {r.x(), r.midY() - lh / 2, r.width(), lh}, f, _placeholderColor, _alignment,
                            LineBreakMode::TruncateTail, 1);
        }
    } else {
        std::string shown = displayText();
        double w = _font.widthOf(shown);
        double x0 = textOriginX(w);
        double lh = _font.lineHeight();
        double y = r.midY() - lh / 2;
        auto xAt = [&](long index) {
            return x0 + _font.widthOf(ns::substringTo(shown, std::size_t(index)));
        };
        TextRange sel = _editor.selectedRange();
        // The selection shows only while editing, and marked text gets a 1 point underline at the
        // bottom of the line.
        if (_editing && sel.length > 0) {
            double a = xAt(sel.location), z = xAt(sel.location + sel.length);
            canvas.fillRect({a, y, z - a, lh}, tintColor().withAlpha(0.25));
        }
        canvas.drawText(shown, Point{x0, y}, _font, _textColor);
        if (auto m = _editor.markedRange()) {
            double a = xAt(m->location), z = xAt(m->location + m->length);
            canvas.fillRect({a, y + lh - 1, z - a, 1}, _textColor);
        }
    }
    // The caret shows only while editing with nothing selected.
    if (_editing && _editor.selectedRange().length == 0)
        canvas.fillRect(caretRect(), tintColor());
    canvas.restore();
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event)
{
    auto keep = shared_from_this();
    // The base class handles the touch first; the field then reacts only to a touch that ends
    // inside its bounds while enabled.
    Control::touchesEnded(touches, event);
    if (touches.empty() || !isEnabled())
        return;
    const Touch& t = *touches.front();
    Point p = t.locationInView(this);
    if (!bounds().contains(p))
        return;
    // If focus is refused, for example by the delegate or for lack of a window, the selection
    // stays as it was.
    if (!isFirstResponder() && !becomeFirstResponder())
        return;
    long index = indexAtPoint(p);
    // A double tap selects the word around the character left of the tap, never below index 0;
    // secure fields just place the caret.
    if (t.tapCount() >= 2 && !_traits.secureTextEntry)
        _editor.setSelectedRange(_editor.wordRangeAt(std::max(0L, index - 1)));
    else
        _editor.setSelectedRange({index, 0});
    setNeedsDisplay();
}
