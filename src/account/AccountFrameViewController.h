#pragma once
// The frame that password reset, password change and mobile change share: the dark base
// screen, the two background layers, the input panel with its hairlines, the wide confirm
// button and a back button added last at the bottom left. Touches outside the fields hide the
// keyboard; the return key does nothing here.
#include "AccountForm.h"
#include "app/BaseViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AccountFrameViewController : public BaseViewController {
public:
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void HideKeyboard() { _form->HideKeyboard(); }

protected:
    struct FrameLayout {
        std::string configKey;
        bool translucent = false;  // the view at alpha 0.9 instead of opaque
        bool loadingBox = false;   // "加载中..." until the configuration has answered
        double panelTop = 178;
        double panelHeight = 123;
        double hairline = 0.8;
        std::vector<double> lines;
    };
    // Runs the base screen's set-up, builds the background and the panel, and returns the panel.
    std::shared_ptr<View> buildFrame(const FrameLayout& frame);
    std::shared_ptr<RippleButton> addConfirmButton(const std::string& title, double y, const Color& background,
                                                   std::function<void()> action);
    void addBackButton(std::function<void()> action);
    // Adds a control to the screen, beneath the loading box while that is up.
    void addUnderLoadingBox(const std::shared_ptr<View>& control);
    // Adds a field to the panel and to the form's rules.
    std::shared_ptr<ExUITextView> addField(const std::shared_ptr<View>& panel, const Rect& frame,
                                           const std::string& placeholder, KeyboardType keyboard, bool secure,
                                           long cap, const std::string& capTip);
    // The code request of reset and mobile change: a number of 11 characters accepted by
    // Tool::validateTel (else a 2 s tip), then an SMS for `reason`; a sent code starts the
    // button's count-down, a refusal or failure shows its text for 1 s.
    static void sendSmsCode(const std::string& mobile, const std::string& reason,
                            const std::shared_ptr<CountdownButton>& button);
    // A weakly held action of this screen for a control.
    template <class T>
    std::function<void()> weakAction(void (T::*fn)())
    {
        std::weak_ptr<T> weak = self<T>();
        return [weak, fn] {
            if (auto s = weak.lock())
                ((*s).*fn)();
        };
    }

    std::shared_ptr<account::AccountFormRules> _form = account::AccountFormRules::create();
};
