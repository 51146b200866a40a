#pragma once
// The on-screen keyboard: a 216-point area across the bottom of the screen, drawn by the layer
// in a window of its own above the app's, with a return key whose title follows the focused
// input's return key type. A text input that becomes first responder raises it and one that
// resigns lowers it; both post notifications on the default centre with the begin and end
// frames (screen coordinates), the duration 0.25 s and the animation curve, so screens can
// move their input bars in step. Moving the focus from one input to another posts a new
// will-show (the keyboard may change) but no will-hide.
//
// The keys type into Responder::focusedTextInput(); on the desktop the host's keys and
// input-method events reach the same input directly.
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <memory>
#include <string>

class Window;

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    bool enablesReturnKeyAutomatically = false;
    bool secureTextEntry = false;
};

// Implemented by the text inputs (TextField, TextView) next to TextInputClient.
class TextInputTraitsProvider {
public:
    virtual ~TextInputTraitsProvider() = default;
    virtual TextInputTraits textInputTraits() const = 0;
};

class Keyboard {
public:
    static Keyboard& shared();

    static constexpr const char* WillShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* DidShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* WillHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* DidHideNotification = "KeyboardDidHideNotification";
    // userInfo keys: frames as {"x","y","width","height"}, duration in seconds, curve number.
    static constexpr const char* FrameBeginUserInfoKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char* FrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char* AnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";
    static constexpr const char* AnimationCurveUserInfoKey = "KeyboardAnimationCurveUserInfoKey";

    static constexpr double Height = 216;
    static constexpr double AnimationDuration = 0.25;
    static constexpr int AnimationCurve = 7; // the keyboard's own curve, as the phone reports it

    // Reading a notification's user info.
    static Rect frameBegin(const Notification& n);
    static Rect frameEnd(const Notification& n);
    static double animationDuration(const Notification& n);
    static int animationCurve(const Notification& n);

    bool isVisible() const { return _visible; }
    // Screen coordinates of the raised keyboard (below the screen when lowered).
    Rect frame() const;
    const TextInputTraits& traits() const { return _traits; }

    // The input method's primary language, as text inputs report it ("zh-Hans" by default).
    const std::string& primaryLanguage() const { return _language; }
    void setPrimaryLanguage(const std::string& language) { _language = language; }

    // A tap on the keyboard's return key: "\n" to the focused input when the key is enabled.
    void pressReturnKey();
    bool isReturnKeyEnabled() const;
    // Text typed on the keys (one key's text, or a whole word).
    void typeOnKeys(const std::string& text);
    void pressDeleteKey();

    // The window the keyboard is drawn in (null until first shown).
    std::shared_ptr<Window> window() const { return _window; }

    // Called by text inputs.
    void inputDidBecomeFirstResponder(const TextInputTraits& traits);
    void inputDidResignFirstResponder();
    // The focused input's text changed (the return key may change its look).
    void inputTextDidChange();
    // While a focus hand-over runs, the old input's resign does not lower the keyboard.
    struct HandOver {
        HandOver();
        ~HandOver();
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;
    };
    // Drops the keyboard state (tests start each case with a lowered keyboard).
    void reset();

private:
    Keyboard() = default;
    void ensureWindow();
    void post(const char* name, Rect begin, Rect end);
    Rect shownFrame() const;
    Rect hiddenFrame() const;

    bool _visible = false;
    int _handOver = 0;
    TextInputTraits _traits;
    std::string _language = "zh-Hans";
    std::shared_ptr<Window> _window;
    std::shared_ptr<class KeyboardView> _view;
};
