#pragma once
// A text input that grows with its text from a minimum to a maximum number of lines and then
// scrolls. It answers its inner text view itself and passes the events on to its own delegate,
// telling it the new height before (will change) and after (did change) it resizes. An
// optional maximum length refuses insertions beyond it; a placeholder shows while empty.
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <string>

class GrowingTextView;

class GrowingTextViewDelegate {
public:
    virtual ~GrowingTextViewDelegate() = default;
    virtual bool growingTextViewShouldBeginEditing(GrowingTextView& view) { return true; }
    virtual bool growingTextViewShouldEndEditing(GrowingTextView& view) { return true; }
    virtual void growingTextViewDidBeginEditing(GrowingTextView& view) {}
    virtual void growingTextViewDidEndEditing(GrowingTextView& view) {}
    virtual bool growingTextViewShouldChangeTextInRange(GrowingTextView& view, TextRange range,
                                                        const std::string& replacement)
    {
        return true;
    }
    virtual void growingTextViewDidChange(GrowingTextView& view) {}
    virtual void growingTextViewWillChangeHeight(GrowingTextView& view, double height) {}
    virtual void growingTextViewDidChangeHeight(GrowingTextView& view, double height) {}
};

class GrowingTextView : public View {
public:
    static std::shared_ptr<GrowingTextView> create(const Rect& frame = {})
    {
        return std::make_shared<GrowingTextView>(frame);
    }
    explicit GrowingTextView(const Rect& frame = {});
    ~GrowingTextView() override;

    std::shared_ptr<GrowingTextViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<GrowingTextViewDelegate> d) { _delegate = std::move(d); }

    std::shared_ptr<TextView> internalTextView() const
    {
        const_cast<GrowingTextView*>(this)->attachParts();
        return _textView;
    }
    std::string text() const { return _textView->text(); }
    void setText(const std::string& text); // refreshes the height
    void setFont(const Font& font);
    const Font& font() const { return _textView->font(); }
    void setTextColor(const Color& c) { _textView->setTextColor(c); }
    void setReturnKeyType(ReturnKeyType t) { _textView->setReturnKeyType(t); }
    void setEnablesReturnKeyAutomatically(bool on) { _textView->setEnablesReturnKeyAutomatically(on); }
    void setKeyboardType(KeyboardType t) { _textView->setKeyboardType(t); }

    int minNumberOfLines() const { return _minLines; }
    void setMinNumberOfLines(int n);
    int maxNumberOfLines() const { return _maxLines; }
    void setMaxNumberOfLines(int n);
    double minHeight() const { return _minHeight; }
    double maxHeight() const { return _maxHeight; }
    // 0: no limit (UTF-16 units).
    long maxLength() const { return _maxLength; }
    void setMaxLength(long n) { _maxLength = n; }
    bool animateHeightChange() const { return _animate; }
    void setAnimateHeightChange(bool on) { _animate = on; }
    double animationDuration() const { return _animationDuration; }
    void setAnimationDuration(double s) { _animationDuration = s; }
    bool isScrollable() const { return _scrollable; }
    void setScrollable(bool on);
    // Space between this view and the inner text view.
    EdgeInsets contentInset() const { return _contentInset; }
    void setContentInset(const EdgeInsets& e);

    const std::string& placeholder() const { return _placeholderText; }
    void setPlaceholder(const std::string& text);
    void setPlaceholderColor(const Color& c) { _placeholder->setTextColor(c); }

    // Measures the text and resizes between the minimum and maximum height.
    void refreshHeight();

    bool becomeFirstResponder() override { return _textView->becomeFirstResponder(); }
    bool resignFirstResponder() override { return _textView->resignFirstResponder(); }
    bool isFirstResponder() const { return _textView->isFirstResponder(); }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

    // Called by the inner text view's delegate.
    struct Bridge;

private:
    void attachParts();
    double measureHeight() const;
    double heightForLines(int lines) const;
    void updatePlaceholder();

    std::weak_ptr<GrowingTextViewDelegate> _delegate;
    std::shared_ptr<TextView> _textView;
    std::shared_ptr<Label> _placeholder;
    std::shared_ptr<Bridge> _bridge;
    std::string _placeholderText;
    int _minLines = 1;
    int _maxLines = 3;
    double _minHeight = 0;
    double _maxHeight = 0;
    long _maxLength = 0;
    bool _animate = true;
    double _animationDuration = 0.1;
    bool _scrollable = true;
    EdgeInsets _contentInset;
};
