#pragma once
// A one-line text input. It becomes first responder on a tap (raising the keyboard) and takes
// keyboard text through TextInputClient: typed, deleted and pasted text each reach the
// delegate as one should-change call; an input method's composition is held as marked text,
// reported through the editing-changed event at every step and at its commit. Caps and filters
// are the app's own rules: the field itself never holds back or cuts text.
//
// Events (Control): EditingDidBegin, EditingChanged, EditingDidEnd, EditingDidEndOnExit (the
// return key).
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextFieldEditor.h"

#include <optional>
#include <string>

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& textField) { return true; }
    virtual void textFieldDidBeginEditing(TextField& textField) {}
    virtual bool textFieldShouldEndEditing(TextField& textField) { return true; }
    virtual void textFieldDidEndEditing(TextField& textField) {}
    // `range` in UTF-16 units of the current text; `replacement` empty for a deletion.
    virtual bool textFieldShouldChangeCharactersInRange(TextField& textField, TextRange range,
                                                        const std::string& replacement)
    {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& textField) { return true; }
    virtual bool textFieldShouldReturn(TextField& textField) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

class TextField : public Control, public TextInputClient, public TextInputTraitsProvider {
public:
    static std::shared_ptr<TextField> create(const Rect& frame = {}) { return std::make_shared<TextField>(frame); }
    explicit TextField(const Rect& frame = {});
    ~TextField() override;

    std::shared_ptr<TextFieldDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { _delegate = std::move(delegate); }

    // --- Content and look -----------------------------------------------------------------
    std::string text() const { return _editor.text(); }
    // A programmatic change: no delegate call and no editing event.
    void setText(const std::string& text);
    long length() const { return _editor.length(); }
    const std::string& placeholder() const { return _placeholder; }
    void setPlaceholder(const std::string& placeholder);
    Color placeholderColor() const { return _placeholderColor; }
    void setPlaceholderColor(const Color& color);
    std::optional<Font> placeholderFont() const { return _placeholderFont; }
    void setPlaceholderFont(std::optional<Font> font);
    const Font& font() const { return _font; }
    void setFont(const Font& font);
    const Color& textColor() const { return _textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment a);
    TextBorderStyle borderStyle() const { return _borderStyle; }
    void setBorderStyle(TextBorderStyle s);
    bool clearsOnBeginEditing() const { return _clearsOnBeginEditing; }
    void setClearsOnBeginEditing(bool on) { _clearsOnBeginEditing = on; }

    // --- Keyboard traits ------------------------------------------------------------------
    bool isSecureTextEntry() const { return _traits.secureTextEntry; }
    void setSecureTextEntry(bool on);
    KeyboardType keyboardType() const { return _traits.keyboardType; }
    void setKeyboardType(KeyboardType t) { _traits.keyboardType = t; }
    ReturnKeyType returnKeyType() const { return _traits.returnKeyType; }
    void setReturnKeyType(ReturnKeyType t) { _traits.returnKeyType = t; }
    // The return key is enabled only while the field holds text.
    bool enablesReturnKeyAutomatically() const { return _traits.enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool on) { _traits.enablesReturnKeyAutomatically = on; }
    TextInputTraits textInputTraits() const override { return _traits; }
    bool isReturnKeyEnabled() const { return !_traits.enablesReturnKeyAutomatically || hasText(); }

    // --- Editing state --------------------------------------------------------------------
    bool isEditing() const { return _editing; }
    TextRange selectedRange() const { return _editor.selectedRange(); }
    void setSelectedRange(TextRange range);
    // The composition in progress, or none.
    std::optional<TextRange> markedTextRange() const { return _editor.markedRange(); }
    // The input method's primary language ("zh-Hans").
    std::string textInputPrimaryLanguage() const { return Keyboard::shared().primaryLanguage(); }

    // --- Responder ------------------------------------------------------------------------
    bool canBecomeFirstResponder() const override { return isEnabled() && !isHidden(); }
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

    // --- Drawing and touches --------------------------------------------------------------
    void draw(Canvas& canvas, const Rect& dirtyRect) override;
    Size sizeThatFits(Size size) const override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    // The text area inside the bounds (borders and padding excluded).
    Rect textRect() const;
    // The UTF-16 index nearest a point in the field.
    long indexAtPoint(Point p) const;
    // The caret's rectangle, in the field's coordinates.
    Rect caretRect() const;

private:
    TextEditor::Hooks hooks();
    void textDidChangeByUser();
    std::string displayText() const;
    double textOriginX(double textWidth) const;

    std::weak_ptr<TextFieldDelegate> _delegate;
    TextEditor _editor;
    std::string _placeholder;
    Color _placeholderColor = Color::rgb(199, 199, 205);
    std::optional<Font> _placeholderFont;
    Font _font = Font::systemFont(17);
    Color _textColor = Color::black();
    TextAlignment _alignment = TextAlignment::Left;
    TextBorderStyle _borderStyle = TextBorderStyle::None;
    bool _clearsOnBeginEditing = false;
    TextInputTraits _traits;
    bool _editing = false;
};
