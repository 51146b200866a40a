/*
 * Wraps a non-scrolling inner text view and resizes itself to fit its text, clamped between
 * heights measured for the minimum and maximum line counts. A private Bridge object is the inner
 * view's delegate: it enforces the maximum length, and on each edit it updates the placeholder,
 * calls refreshHeight and forwards the event to this view's weakly held delegate. refreshHeight
 * measures the text, clamps the height, turns on inner scrolling only past the maximum, and
 * resizes either at once or animated, telling the delegate before and after. The inner view and
 * placeholder become subviews only once a shared_ptr owns this view, through attachParts.
 */
#include "platform/ui/extras/GrowingTextView.h"

#include "platform/foundation/Text.h"

struct GrowingTextView::Bridge : TextViewDelegate {
    // Raw back-pointer set by the constructor and cleared by the destructor; every callback checks
    // it, so a bridge that outlives the view answers with defaults (allow, or do nothing).
    GrowingTextView* owner = nullptr;

    bool textViewShouldBeginEditing(TextView&) override
    {
        auto d = owner ? owner->delegate() : nullptr;
        return !d || d->growingTextViewShouldBeginEditing(*owner);
    }
    bool textViewShouldEndEditing(TextView&) override
    {
        auto d = owner ? owner->delegate() : nullptr;
        return !d || d->growingTextViewShouldEndEditing(*owner);
    }
    void textViewDidBeginEditing(TextView&) override
    {
        if (auto d = owner ? owner->delegate() : nullptr)
            d->growingTextViewDidBeginEditing(*owner);
    }
    void textViewDidEndEditing(TextView&) override
    {
        if (auto d = owner ? owner->delegate() : nullptr)
            d->growingTextViewDidEndEditing(*owner);
    }
    bool textViewShouldChangeTextInRange(TextView& tv, TextRange range, const std::string& replacement) override
    {
        if (!owner)
            return true;
        // The limit applies only to insertions: a pure deletion (empty replacement) always passes,
        // even when the text is already over the limit.
        if (owner->_maxLength > 0 && !replacement.empty()) {
            // Length after the edit, e.g. text of 10 units with 2 replaced by 3 gives 10 - 2 + 3 =
            // 11, refused when the maximum is 10.
            long after = tv.length() - range.length + long(ns::length(replacement));
            // While marked (composing) text exists the edit is let through, so an input method can
            // finish its composition.
            if (after > owner->_maxLength && !tv.markedTextRange())
                return false;
        }
        auto d = owner->delegate();
        return !d || d->growingTextViewShouldChangeTextInRange(*owner, range, replacement);
    }
    void textViewDidChange(TextView&) override
    {
        if (!owner)
            return;
        // Holds a strong reference so the delegate callback cannot destroy this view in the middle
        // of the refresh.
        auto keep = owner->shared_from_this();
        owner->updatePlaceholder();
        owner->refreshHeight();
        if (auto d = owner->delegate())
            d->growingTextViewDidChange(*owner);
    }
};

GrowingTextView::GrowingTextView(const Rect& frame) : View(frame)
{
    _textView = TextView::create(bounds());
    _textView->setScrollEnabled(false);
    _bridge = std::make_shared<Bridge>();
    _bridge->owner = this;
    _textView->setDelegate(_bridge);
    _placeholder = Label::create();
    _placeholder->setTextColor(Color::lightGray());
    _placeholder->setUserInteractionEnabled(false);
    // Setting the font measures the minimum and maximum heights; until then both are 0 and
    // refreshHeight does nothing.
    setFont(Font::systemFont(13));
}

// The inner views join once this view is owned (not while it is being made).
void GrowingTextView::attachParts()
{
    // Skips when already attached, and while no shared_ptr owns this view (weak_from_this is
    // expired, as during construction).
    if (_textView->superview().get() == this || weak_from_this().expired())
        return;
    addSubview(_textView);
    addSubview(_placeholder);
}

void GrowingTextView::didMoveToSuperview()
{
    attachParts();
    View::didMoveToSuperview();
}

GrowingTextView::~GrowingTextView()
{
    // Detaches the bridge so later callbacks from the inner text view no longer reach this
    // destroyed view.
    _bridge->owner = nullptr;
}

void GrowingTextView::setText(const std::string& text)
{
    _textView->setText(text);
    updatePlaceholder();
    refreshHeight();
}

void GrowingTextView::setFont(const Font& font)
{
    _textView->setFont(font);
    _placeholder->setFont(font);
    // Re-measures both line limits with the new font; the minimum goes first because the maximum
    // is clamped up to it.
    setMinNumberOfLines(_minLines);
    setMaxNumberOfLines(_maxLines);
}

double GrowingTextView::heightForLines(int lines) const
{
    // Probe text of one mark per line: 3 lines gives "|\n|\n|", measured in a throwaway text view
    // with the same font and container inset at the inner view's width, plus the outer content
    // inset.
    std::string probe = "|";
    for (int i = 1; i < lines; ++i)
        probe += "\n|";
    auto measure = TextView::create(_textView->bounds());
    measure->setFont(_textView->font());
    measure->setTextContainerInset(_textView->textContainerInset());
    measure->setText(probe);
    return measure->sizeThatFits({_textView->bounds().width(), 0}).height + _contentInset.top + _contentInset.bottom;
}

void GrowingTextView::setMinNumberOfLines(int n)
{
    // At least one line: 0 becomes 1.
    _minLines = std::max(1, n);
    _minHeight = heightForLines(_minLines);
    refreshHeight();
}

void GrowingTextView::setMaxNumberOfLines(int n)
{
    // Never below the minimum: with a minimum of 2, asking for 1 gives 2.
    _maxLines = std::max(_minLines, n);
    _maxHeight = heightForLines(_maxLines);
    refreshHeight();
}

void GrowingTextView::setScrollable(bool on)
{
    _scrollable = on;
    refreshHeight();
}

void GrowingTextView::setContentInset(const EdgeInsets& e)
{
    _contentInset = e;
    setNeedsLayout();
    // Both limit heights include the content inset, so they are measured again.
    setMinNumberOfLines(_minLines);
    setMaxNumberOfLines(_maxLines);
}

void GrowingTextView::setPlaceholder(const std::string& text)
{
    _placeholderText = text;
    _placeholder->setText(text);
    updatePlaceholder();
}

void GrowingTextView::updatePlaceholder()
{
    // Shown only when there is no text and the placeholder text is not empty.
    _placeholder->setHidden(_textView->hasText() || _placeholderText.empty());
}

double GrowingTextView::measureHeight() const
{
    return _textView->sizeThatFits({_textView->bounds().width(), 0}).height + _contentInset.top +
           _contentInset.bottom;
}

void GrowingTextView::refreshHeight()
{
    if (_minHeight <= 0 || _maxHeight <= 0)
        return;
    double wanted = measureHeight();
    // E.g. minimum 30 and maximum 80: text wanting 120 gets 80, text wanting 20 gets 30.
    double h = std::clamp(wanted, _minHeight, _maxHeight);
    // Beyond the last line the inner view scrolls (when scrolling is allowed at all).
    _textView->setScrollEnabled(_scrollable && wanted > _maxHeight);
    // Within half a point of the current height nothing is resized and the delegate hears nothing;
    // text past the maximum still keeps the selection scrolled into view.
    if (std::abs(h - bounds().height()) < 0.5) {
        if (wanted > _maxHeight)
            _textView->scrollRangeToVisible(_textView->selectedRange());
        return;
    }
    if (weak_from_this().expired()) {
        // Still being made: take the height, nobody to tell yet.
        Rect f = frame();
        f.size.height = h;
        setFrame(f);
        return;
    }
    auto keep = shared_from_this();
    if (auto d = delegate())
        d->growingTextViewWillChangeHeight(*this, h);
    // Both closures hold the view only weakly, so an animation ending after the view is gone does
    // nothing.
    std::weak_ptr<GrowingTextView> weak = std::static_pointer_cast<GrowingTextView>(shared_from_this());
    auto resize = [weak, h] {
        if (auto self = weak.lock()) {
            Rect f = self->frame();
            f.size.height = h;
            self->setFrame(f);
            // Lays out at once so the inner text view and placeholder follow the new height inside
            // the animation.
            self->layoutSubviews();
        }
    };
    auto done = [weak, h](bool) {
        if (auto self = weak.lock())
            if (auto d = self->delegate())
                d->growingTextViewDidChangeHeight(*self, h);
    };
    // With animation off or a zero duration the resize and the did-change call happen
    // synchronously, done receiving true.
    if (_animate && _animationDuration > 0) {
        View::animate(_animationDuration, resize, done);
    } else {
        resize();
        done(true);
    }
}

void GrowingTextView::layoutSubviews()
{
    attachParts();
    // The inner view fills the bounds less the content inset; the placeholder sits where the first
    // line starts, moved by the text container inset and line fragment padding, and is one line
    // tall.
    Rect inner = bounds().inset(_contentInset);
    _textView->setFrame(inner);
    EdgeInsets ti = _textView->textContainerInset();
    double pad = _textView->lineFragmentPadding();
    _placeholder->setFrame({inner.x() + ti.left + pad, inner.y() + ti.top,
                            inner.width() - ti.left - ti.right - 2 * pad, _textView->font().lineHeight()});
}
