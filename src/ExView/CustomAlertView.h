#pragma once
// A centred two-button alert (title band, message band, button band) over a full-screen
// backdrop picture, added to the application's first window at creation. Only the confirm
// (right) button is reported; taps elsewhere do nothing, so one of the buttons must be used.
#include "platform/ui/View.h"

#include <memory>
#include <string>

class RippleButton;
class Label;

class CustomAlertViewDelegate {
public:
    virtual ~CustomAlertViewDelegate() = default;
    virtual void tapRightButton() = 0;
};

class CustomAlertView : public View {
public:
    static std::shared_ptr<CustomAlertView> create(const std::string& title, const std::string& message,
                                                   const std::string& cancelButtonTitle,
                                                   const std::string& certainButtonTitle);
    explicit CustomAlertView(const Rect& frame);

    void show();
    void close();
    void onButtonLeft();
    void onButtonRight();

    std::shared_ptr<CustomAlertViewDelegate> alertDelegate() const { return _alertDelegate.lock(); }
    void setAlertDelegate(std::weak_ptr<CustomAlertViewDelegate> d) { _alertDelegate = std::move(d); }

    // For screens and tests that look at the layout.
    const std::shared_ptr<View>& panel() const { return _panel; }
    const std::shared_ptr<Label>& messageLabel() const { return _messageLabel; }
    const std::shared_ptr<RippleButton>& leftButton() const { return _leftButton; }
    const std::shared_ptr<RippleButton>& rightButton() const { return _rightButton; }

private:
    std::weak_ptr<CustomAlertViewDelegate> _alertDelegate;
    std::shared_ptr<View> _panel;
    std::shared_ptr<Label> _messageLabel;
    std::shared_ptr<RippleButton> _leftButton;
    std::shared_ptr<RippleButton> _rightButton;
};
