#pragma once
// The platform's own alert box: a title, a message and zero or more buttons in a dimmed window
// above everything. Tapping a button closes it and calls the callback with the button's index
// (0-based, in the order given). One without buttons stays until dismissed by code.
#include "Window.h"

#include <functional>
#include <string>
#include <vector>

class SystemAlert : public std::enable_shared_from_this<SystemAlert> {
public:
    using Callback = std::function<void(SystemAlert& alert, long buttonIndex)>;

    static std::shared_ptr<SystemAlert> create(std::string title, std::string message,
                                               std::vector<std::string> buttonTitles = {}, Callback callback = {});

    const std::string& title() const { return _title; }
    const std::string& message() const { return _message; }
    void setMessage(const std::string& m);
    const std::vector<std::string>& buttonTitles() const { return _buttons; }
    long tag() const { return _tag; }
    void setTag(long tag) { _tag = tag; }

    // Shows it (kept alive while visible).
    void show();
    // Closes without calling back.
    void dismiss();
    // Closes as if the button were tapped.
    void dismissWithButton(long index);
    bool isVisible() const { return static_cast<bool>(_window); }
    const std::shared_ptr<Window>& window() const { return _window; }

    // Alerts on screen now, oldest first.
    static std::vector<std::shared_ptr<SystemAlert>> visibleAlerts();

private:
    SystemAlert() = default;
    void build();
    std::string _title, _message;
    std::vector<std::string> _buttons;
    Callback _callback;
    long _tag = 0;
    std::shared_ptr<Window> _window;
};
