#pragma once
// A multi-line text area on a scroll view: wraps its text to its width inside the text
// container inset, scrolls when the text is taller than the view, and, when editable, takes
// keyboard text like TextField (one should-change call per typed, deleted or pasted piece; a
// return key press arrives as "\n"; an input method's composition is held as marked text).
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextFieldEditor.h"

#include <memory>
#include <optional>
#include <string>

class TextView;
class QTextLayout;

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView& textView) { return true; }
    virtual bool textViewShouldEndEditing(TextView& textView) { return true; }
    virtual void textViewDidBeginEditing(TextView& textView) {}
    virtual void textViewDidEndEditing(TextView& textView) {}
    // `range` in UTF-16 units of the current text; `replacement` empty for a deletion.
    virtual bool textViewShouldChangeTextInRange(TextView& textView, TextRange range, const std::string& replacement)
    {
        return true;
    }
    // After every change the user makes (typing, deleting, pasting, each composition step).
    virtual void textViewDidChange(TextView& textView) {}
    virtual void textViewDidChangeSelection(TextView& textView) {}
};

class TextView : public ScrollView, public TextInputClient, public TextInputTraitsProvider {
public:
    static std::shared_ptr<TextView> create(const Rect& frame = {}) { return std::make_shared<TextView>(frame); }
    explicit TextView(const Rect& frame = {});
    ~TextView() override;

    std::shared_ptr<TextViewDelegate> textDelegate() const { return _textDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);

    std::string text() const { return _editor.text(); }
    // A programmatic change: no delegate call.
    void setText(const std::string& text);
    long length() const { return _editor.length(); }
    const Font& font() const { return _font; }
    void setFont(const Font& font);
    const Color& textColor() const { return _textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment a);
    bool isEditable() const { return _editable; }
    void setEditable(bool on);
    bool isSelectable() const { return _selectable; }
    void setSelectable(bool on) { _selectable = on; }
    // Space between the bounds and the text (default 8 top and bottom).
    EdgeInsets textContainerInset() const { return _inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    // Extra space at both ends of every line (default 5).
    double lineFragmentPadding() const { return _padding; }
    void setLineFragmentPadding(double p);

    // --- Keyboard traits ------------------------------------------------------------------
    KeyboardType keyboardType() const { return _traits.keyboardType; }
    void setKeyboardType(KeyboardType t) { _traits.keyboardType = t; }
    ReturnKeyType returnKeyType() const { return _traits.returnKeyType; }
    void setReturnKeyType(ReturnKeyType t) { _traits.returnKeyType = t; }
    bool enablesReturnKeyAutomatically() const { return _traits.enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool on) { _traits.enablesReturnKeyAutomatically = on; }
    TextInputTraits textInputTraits() const override { return _traits; }
    bool isReturnKeyEnabled() const { return !_traits.enablesReturnKeyAutomatically || hasText(); }

    // --- Editing state --------------------------------------------------------------------
    bool isEditing() const { return _editing; }
    TextRange selectedRange() const { return _editor.selectedRange(); }
    void setSelectedRange(TextRange range);
    std::optional<TextRange> markedTextRange() const { return _editor.markedRange(); }
    std::string textInputPrimaryLanguage() const { return Keyboard::shared().primaryLanguage(); }
    void scrollRangeToVisible(TextRange range);

    // --- Measuring ------------------------------------------------------------------------
    // The height the text needs at the view's width, insets included.
    Size sizeThatFits(Size size) const override;
    // The text's used rectangle inside the text container (no insets).
    Rect usedRect() const;
    Rect caretRectForIndex(long index) const;
    long indexAtPoint(Point p) const; // content coordinates

    // --- Responder ------------------------------------------------------------------------
    bool canBecomeFirstResponder() const override { return _editable && !isHidden(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    TextInputClient* textInputClient() override { return this; }

    // --- TextInputClient ------------------------------------------------------------------
    bool hasText() const override { return _editor.length() > 0; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& text, long selectedLocation) override;
    void unmarkText() override;
    std::optional<std::string> markedText() const override { return _editor.markedText(); }
    void paste(const std::string& text) override;

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

    // For the text's drawing view.
    void _drawText(Canvas& canvas) const;

protected:
    void boundsSizeDidChange(Size oldSize) override;

private:
    void attachParts();
    TextEditor::Hooks hooks();
    void textDidChangeByUser();
    void invalidateLayout();
    void ensureLayout() const;
    double wrapWidth(double boundsWidth) const;
    void updateContent();

    std::weak_ptr<TextViewDelegate> _textDelegate;
    TextEditor _editor;
    Font _font = Font::systemFont(12);
    Color _textColor = Color::black();
    TextAlignment _alignment = TextAlignment::Left;
    bool _editable = true;
    bool _selectable = true;
    EdgeInsets _inset{8, 0, 8, 0};
    double _padding = 5;
    TextInputTraits _traits;
    bool _editing = false;

    std::shared_ptr<View> _textLayer;
    mutable std::unique_ptr<QTextLayout> _layout;
    mutable double _layoutWidth = -1;
    mutable double _layoutHeight = 0;
    mutable double _layoutUsedWidth = 0;
};
