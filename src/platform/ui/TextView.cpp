/*
 * Provides a multi-line editable text view on top of ScrollView. The text is drawn by a separate
 * layer view that serves as the scrolled content, while the text, selection and composition live
 * in a TextEditor. A single cached QTextLayout, rebuilt when the wrap width changes or
 * invalidateLayout runs, gives the content size, caret rectangles and hit testing. Keyboard input
 * flows through the editor's hooks: the delegate may refuse a change, and accepted changes
 * relayout, scroll to the caret, notify the delegate and then the keyboard.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Canvas.h"

#include <QTextLayout>

namespace {
constexpr double kTextViewCaretWidth = 2;

// Draws the owner's text; it is the scroll view's content, so it moves with the offset.
class TextViewTextLayer : public View {
public:
    // The layer keeps a plain pointer back to its owner; the owner's destructor clears it through
    // detach, after which draw does nothing.
    explicit TextViewTextLayer(const TextView* owner) : _owner(owner)
    {
        setDrawsContent(true);
        setUserInteractionEnabled(false); // taps go to the text view itself
    }
    void draw(Canvas& canvas, const Rect&) override
    {
        if (_owner)
            _owner->_drawText(canvas);
    }
    void detach() { _owner = nullptr; }

private:
    const TextView* _owner;
};

QString layoutText(const std::u16string& text)
{
    QString s = QString::fromStdU16String(text);
    // Same length, so UTF-16 indexes stay valid: line feeds become line separators.
    s.replace(QChar('\n'), QChar::LineSeparator);
    return s;
}
} // namespace

TextView::TextView(const Rect& frame) : ScrollView(frame)
{
    setBackgroundColor(Color::white());
    setShowsHorizontalScrollIndicator(false);
    // The layer is created here but inserted later by attachParts, once the view is owned by a
    // shared_ptr.
    _textLayer = std::make_shared<TextViewTextLayer>(this);
    updateContent();
}

void TextView::attachParts()
{
    // Insertion is skipped while weak_from_this is expired (for example, during construction) and
    // when the layer is already attached, so repeated calls are harmless.
    if (_textLayer->superview().get() != this && !weak_from_this().expired())
        insertSubview(_textLayer, 0);
}

void TextView::didMoveToSuperview()
{
    attachParts();
    ScrollView::didMoveToSuperview();
}

TextView::~TextView()
{
    // Clears the layer's back pointer so that a layer outliving this view never draws through it.
    static_cast<TextViewTextLayer*>(_textLayer.get())->detach();
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate)
{
    _textDelegate = delegate;
    // The same delegate object also receives the scroll view's callbacks; with no live delegate,
    // an empty pointer clears the scroll delegate too.
    std::weak_ptr<ScrollViewDelegate> scroll;
    if (auto d = delegate.lock())
        scroll = std::static_pointer_cast<ScrollViewDelegate>(d);
    ScrollView::setDelegate(scroll);
}

void TextView::setText(const std::string& text)
{
    _editor.setText(text);
    invalidateLayout();
    // A programmatic change calls no hooks or delegate; the keyboard is told only while this view
    // is first responder.
    if (isFirstResponder())
        Keyboard::shared().inputTextDidChange();
}

void TextView::setFont(const Font& font)
{
    _font = font;
    invalidateLayout();
}

void TextView::setTextColor(const Color& color)
{
    _textColor = color;
    // A colour change needs only a redraw, not a new layout.
    _textLayer->setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment a)
{
    _alignment = a;
    invalidateLayout();
}

void TextView::setEditable(bool on)
{
    _editable = on;
    // Turning editing off while editing ends the session, which still goes through the delegate's
    // should-end check.
    if (!on && isFirstResponder())
        resignFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    _inset = inset;
    invalidateLayout();
}

void TextView::setLineFragmentPadding(double p)
{
    _padding = p;
    invalidateLayout();
}

void TextView::setSelectedRange(TextRange range)
{
    _editor.setSelectedRange(range);
    _textLayer->setNeedsDisplay();
    if (auto d = textDelegate())
        d->textViewDidChangeSelection(*this);
}

// --- Layout ----------------------------------------------------------------------------------

double TextView::wrapWidth(double boundsWidth) const
{
    // With width 320, insets of 8 on each side and padding 5, lines wrap at 294; the floor of 1
    // keeps the layout width positive.
    return std::max(1.0, boundsWidth - _inset.left - _inset.right - 2 * _padding);
}

void TextView::invalidateLayout()
{
    // -1 can never equal a real wrap width (always at least 1), so the next ensureLayout rebuilds.
    _layoutWidth = -1;
    updateContent();
}

void TextView::ensureLayout() const
{
    double width = wrapWidth(bounds().width());
    // Only the width is checked here, so text, font, alignment, inset and padding changes must go
    // through invalidateLayout.
    if (_layout && _layoutWidth == width)
        return;
    _layout = std::make_unique<QTextLayout>(layoutText(_editor.text16()), _font.toQt());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Qt::Alignment align = Qt::AlignLeft;
    if (_alignment == TextAlignment::Center)
        align = Qt::AlignHCenter;
    else if (_alignment == TextAlignment::Right)
        align = Qt::AlignRight;
    option.setAlignment(align);
    _layout->setTextOption(option);
    _layout->setCacheEnabled(true);
    double y = 0, used = 0;
    _layout->beginLayout();
    for (;;) {
        QTextLine line = _layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        used = std::max(used, double(line.naturalTextWidth()));
    }
    _layout->endLayout();
    // Empty text produces no lines, so one font line height is used to keep the caret and content
    // visible.
    if (y <= 0)
        y = _font.lineHeight();
    _layoutWidth = width;
    _layoutHeight = y;
    _layoutUsedWidth = used;
}

void TextView::updateContent()
{
    ensureLayout();
    double w = bounds().width();
    double h = _inset.top + _layoutHeight + _inset.bottom;
    // The layer is at least as tall as the bounds so it covers the view when the text is short,
    // while the content size follows the text alone.
    _textLayer->setFrame({0, 0, w, std::max(h, bounds().height())});
    _textLayer->setNeedsDisplay();
    setContentSize({w, h});
}

void TextView::layoutSubviews()
{
    attachParts();
    ScrollView::layoutSubviews();
    ensureLayout();
    updateContent();
}

void TextView::boundsSizeDidChange(Size oldSize)
{
    ScrollView::boundsSizeDidChange(oldSize);
    // Only a width change affects wrapping; a height change just resizes the layer and content.
    if (oldSize.width != bounds().width())
        _layoutWidth = -1;
    updateContent();
}

Size TextView::sizeThatFits(Size size) const
{
    // Measures with a temporary layout so the cached one is untouched; a width of 0 or less
    // measures at the current bounds width.
    double width = size.width > 0 ? size.width : bounds().width();
    QTextLayout layout(layoutText(_editor.text16()), _font.toQt());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wrapWidth(width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (y <= 0)
        y = _font.lineHeight();
    return {width, _inset.top + y + _inset.bottom};
}

Rect TextView::usedRect() const
{
    ensureLayout();
    // The used width adds the padding on both sides to the widest line.
    return {0, 0, _layoutUsedWidth + 2 * _padding, _layoutHeight};
}

Rect TextView::caretRectForIndex(long index) const
{
    ensureLayout();
    index = std::clamp(index, 0L, _editor.length());
    QTextLine line = _layout->lineForTextPosition(int(index));
    // When no line holds the index, the caret sits on the last line.
    if (!line.isValid() && _layout->lineCount() > 0)
        line = _layout->lineAt(_layout->lineCount() - 1);
    // With no lines at all, the caret is at the text origin with one font line height.
    double x = 0, y = 0, h = _font.lineHeight();
    if (line.isValid()) {
        x = line.cursorToX(int(index));
        y = line.y();
        h = line.height();
    }
    return {_inset.left + _padding + x, _inset.top + y, kTextViewCaretWidth, h};
}

long TextView::indexAtPoint(Point p) const
{
    ensureLayout();
    int count = _layout->lineCount();
    if (count == 0)
        return 0;
    double y = p.y - _inset.top;
    int chosen = count - 1;
    for (int i = 0; i < count; ++i) {
        QTextLine line = _layout->lineAt(i);
        if (y < line.y() + line.height()) {
            chosen = i;
            break;
        }
    }
    QTextLine line = _layout->lineAt(chosen);
    // The point is shifted into layout coordinates, and the result is clamped to the text length.
    long index = line.xToCursor(p.x - _inset.left - _padding);
    return std::clamp(index, 0L, _editor.length());
}

void TextView::scrollRangeToVisible(TextRange range)
{
    Rect caret = caretRectForIndex(range.location + range.length);
    // The caret rectangle is extended by the bottom inset so that scrolling also reveals the inset
    // below the caret.
    scrollRectToVisible({caret.x(), caret.y(), caret.width(), caret.height() + _inset.bottom}, false);
}

void TextView::_drawText(Canvas& canvas) const
{
    ensureLayout();
    QPainter& p = canvas.painter();
    QPointF origin(_inset.left + _padding, _inset.top);
    QVector<QTextLayout::FormatRange> formats;
    TextRange sel = _editor.selectedRange();
    // The selection is highlighted only while editing and only when it is non-empty; the marked
    // range is underlined in every case.
    if (_editing && sel.length > 0) {
        QTextLayout::FormatRange f;
        f.start = int(sel.location);
        f.length = int(sel.length);
        f.format.setBackground(tintColor().withAlpha(0.25).toQt());
        formats.push_back(f);
    }
    if (auto m = _editor.markedRange()) {
        QTextLayout::FormatRange f;
        f.start = int(m->location);
        f.length = int(m->length);
        f.format.setFontUnderline(true);
        formats.push_back(f);
    }
    p.save();
    p.setPen(_textColor.toQt());
    _layout->draw(&p, origin, formats);
    p.restore();
    // The caret is drawn only while editing with a collapsed selection, so it replaces the
    // highlight rather than joining it.
    if (_editing && sel.length == 0)
        canvas.fillRect(caretRectForIndex(sel.location), tintColor());
}

// --- Responder -------------------------------------------------------------------------------

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !window())
        return false;
    // Holds a strong reference so that delegate callbacks which drop the view cannot destroy it
    // mid-call.
    auto keep = shared_from_this();
    auto d = textDelegate();
    if (d && !d->textViewShouldBeginEditing(*this))
        return false;
    {
        Keyboard::HandOver handOver;
        if (!ScrollView::becomeFirstResponder())
            return false;
    }
    _editing = true;
    _textLayer->setNeedsDisplay();
    if (d)
        d->textViewDidBeginEditing(*this);
    // Checked again because the delegate's did-begin callback may already have ended editing.
    if (isFirstResponder())
        Keyboard::shared().inputDidBecomeFirstResponder(_traits);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto keep = shared_from_this();
    auto d = textDelegate();
    if (d && !d->textViewShouldEndEditing(*this))
        return false;
    // Any composition is committed as typed before editing ends, and it is reported through the
    // change hooks.
    _editor.unmark(hooks());
    ScrollView::resignFirstResponder();
    _editing = false;
    _textLayer->setNeedsDisplay();
    if (d)
        d->textViewDidEndEditing(*this);
    Keyboard::shared().inputDidResignFirstResponder();
    return true;
}

// --- Text input ------------------------------------------------------------------------------

TextEditor::Hooks TextView::hooks()
{
    TextEditor::Hooks h;
    std::weak_ptr<TextViewDelegate> weakDelegate = _textDelegate;
    // Without a live delegate, every change is allowed.
    h.shouldChange = [this, weakDelegate](TextRange range, const std::string& replacement) {
        if (auto d = weakDelegate.lock())
            return d->textViewShouldChangeTextInRange(*this, range, replacement);
        return true;
    };
    h.changed = [this] { textDidChangeByUser(); };
    return h;
}

void TextView::textDidChangeByUser()
{
    // After each accepted change the layout is rebuilt, the caret scrolled into view, the delegate
    // told and finally the keyboard.
    invalidateLayout();
    scrollRangeToVisible(_editor.selectedRange());
    if (auto d = textDelegate())
        d->textViewDidChange(*this);
    if (isFirstResponder())
        Keyboard::shared().inputTextDidChange();
}

void TextView::insertText(const std::string& text)
{
    if (!_editable)
        return;
    auto keep = shared_from_this();
    // A return character is dropped while the return key is disabled; otherwise "\r" is stored as
    // "\n".
    if ((text == "\n" || text == "\r") && !isReturnKeyEnabled())
        return;
    _editor.insert(text == "\r" ? "\n" : text, hooks());
}

void TextView::paste(const std::string& text)
{
    if (!_editable)
        return;
    auto keep = shared_from_this();
    _editor.insert(text, hooks());
}

void TextView::deleteBackward()
{
    if (!_editable)
        return;
    auto keep = shared_from_this();
    _editor.deleteBackward(hooks());
}

void TextView::setMarkedText(const std::string& text, long selectedLocation)
{
    if (!_editable)
        return;
    auto keep = shared_from_this();
    _editor.setMarked(text, selectedLocation, hooks());
}

void TextView::unmarkText()
{
    // Unlike the other input calls, committing a composition is not gated by `_editable`.
    auto keep = shared_from_this();
    _editor.unmark(hooks());
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (touches.empty()) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    auto keep = shared_from_this();
    const Touch& t = *touches.front();
    Point p = t.locationInView(this);
    // A non-editable view passes the touch on to the scroll view and never takes focus.
    if (!_editable) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    // The first tap makes the view first responder; if that is refused, the selection stays as it
    // was.
    if (!isFirstResponder() && !becomeFirstResponder())
        return;
    long index = indexAtPoint(p);
    // A double tap selects the word under the touch, using the editor's word rules.
    if (t.tapCount() >= 2)
        _editor.setSelectedRange(_editor.wordRangeAt(index));
    else
        _editor.setSelectedRange({index, 0});
    _textLayer->setNeedsDisplay();
    if (auto d = textDelegate())
        d->textViewDidChangeSelection(*this);
}
