#pragma once
// What the account screens (login, registration and binding, password reset, password change,
// mobile change) share about their input: the field look, the clear-button rule, the length
// caps with their short warnings, dismissing the keyboard, the SMS count-down button and the
// background pictures.
#include "ExView/ExUITextView.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/extras/CountdownButton.h"
#include "platform/ui/extras/RippleButton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace account {

// The green of the count-down button and of the ripples: RGB (147, 214, 41).
Color green();
// The 3.5-inch screen class: current mode 320 × 640 or 640 × 960 pixels.
bool isSmallScreen();
bool screenModeIs(int width, int height);

// The wide flat button of the forms: bold 17-pt white title, corner radius 3, no shadow, a
// green ripple covering the whole button.
std::shared_ptr<RippleButton> makeFormButton(const Rect& frame, const std::string& title, const Color& background);

// A 0.5 or 0.8 point hairline, white at alpha 0.1.
std::shared_ptr<View> makeHairline(const Rect& frame);

// The two background layers over the whole view: a picture filled from the system
// configuration's entry `configKey`, under the fixed "imageLoginbackground.png". `answered`
// runs once the configuration has answered or failed (failures are only logged).
void addBackground(const std::shared_ptr<View>& view, const std::string& configKey,
                   std::function<void()> answered = {});

// The count-down button, idle: "获取验证码", white 12-pt title on `idle`, corner radius 2.5.
std::shared_ptr<CountdownButton> makeCountdownButton(const Rect& frame, const Color& idle, bool boldTitle);
// After an SMS code was sent: disabled on (204, 204, 204) with "60秒后重发", then "%d秒后重发"
// every second, and at the end enabled on the green with "获取验证码" again.
void startCountdown(CountdownButton& button);

// The field rules of one form. A screen owns one (shared) and adds its fields; the rules are
// the fields' clear-button delegate and follow their editing events.
class AccountFormRules : public ExUITextViewDelegate,
                         public TextFieldDelegate,
                         public std::enable_shared_from_this<AccountFormRules> {
public:
    struct Field {
        std::shared_ptr<ExUITextView> view;
        long cap = 0;
        std::string capTip;
    };

    // Clear background, no border, white 14-pt text, placeholder at white 0.5, vertically
    // centred; number pad or secure entry as asked; default return key.
    static std::shared_ptr<ExUITextView> makeField(const Rect& frame, const std::string& placeholder,
                                                   KeyboardType keyboard, bool secure);

    static std::shared_ptr<AccountFormRules> create() { return std::make_shared<AccountFormRules>(); }

    // With `returnDismisses` the rules are also the inner field's delegate, so the return key
    // hides the keyboard (login and registration only).
    void addField(const std::shared_ptr<ExUITextView>& field, long cap, const std::string& capTip,
                  bool returnDismisses);

    // A field's clear button shows exactly while that field is being edited and holds text.
    void textFiledDidBegin(TextField& field);
    // Clear buttons, then the edited field's cap: longer text shows its warning for 0.5 s and
    // is cut to the cap; nothing is cut while a "zh-Hans" composition is open.
    void textFiledValueChange(TextField& field);
    void showHide(ExUITextView& view) override;
    void HideKeyboard();
    bool textFieldShouldReturn(TextField& field) override;

    // Called after the rules of a change have run (the login screen counts an 11th digit).
    std::function<void(TextField& field)> onChanged;

    const std::vector<Field>& fields() const { return _fields; }

private:
    void updateClearButtons();
    std::vector<Field> _fields;
};

} // namespace account
