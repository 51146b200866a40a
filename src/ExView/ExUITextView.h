#pragma once
// A text field with a clear button at its right end. The view neither clears the text nor
// hides the button itself: the screen's delegate does both when the button is tapped, and the
// screen shows or hides the button as the text becomes non-empty or empty.
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

class ExUITextView;

class ExUITextViewDelegate {
public:
    virtual ~ExUITextViewDelegate() = default;
    virtual void showHide(ExUITextView& view) = 0;
};

class ExUITextView : public View {
public:
    static std::shared_ptr<ExUITextView> create(const Rect& frame);
    explicit ExUITextView(const Rect& frame);

    void onButtonDelete();

    const std::shared_ptr<TextField>& myTextField() const { return _myTextField; }
    void setMyTextField(std::shared_ptr<TextField> field) { _myTextField = std::move(field); }
    const std::shared_ptr<Button>& btnDelete() const { return _btnDelete; }
    void setBtnDelete(std::shared_ptr<Button> button) { _btnDelete = std::move(button); }
    std::shared_ptr<ExUITextViewDelegate> tfDelegate() const { return _tfDelegate.lock(); }
    void setTfDelegate(std::weak_ptr<ExUITextViewDelegate> d) { _tfDelegate = std::move(d); }

private:
    std::shared_ptr<TextField> _myTextField;
    std::shared_ptr<Button> _btnDelete;
    std::weak_ptr<ExUITextViewDelegate> _tfDelegate;
};
