/*
 * Builds, shows and closes the platform alert. create only fills fields. show ends touches in
 * every application window, opens a full-screen window at alert level, lays out the content and
 * adds the alert to a static list, which is what keeps it alive while on screen. build draws a
 * dimmed backdrop and a centred box of labels and buttons, and setMessage re-runs it while the
 * alert is visible. Each button holds a weak reference and calls dismissWithButton, which removes
 * the alert before running the callback.
 */
#include "SystemAlert.h"

#include "Application.h"
#include "Button.h"
#include "Label.h"
#include "Screen.h"

namespace {

// Function-local static list of strong references. A shown alert stays alive with no other owner
// until dismiss erases it, and entries keep the order in which show was called.
std::vector<std::shared_ptr<SystemAlert>>& visible()
{
    static std::vector<std::shared_ptr<SystemAlert>> alerts;
    return alerts;
}

constexpr double boxWidth = 270;
constexpr double buttonHeight = 44;

} // namespace

std::shared_ptr<SystemAlert> SystemAlert::create(std::string title, std::string message,
                                                 std::vector<std::string> buttonTitles, Callback callback)
{
    // Built with new because the constructor is private, which std::make_shared cannot reach.
    auto a = std::shared_ptr<SystemAlert>(new SystemAlert());
    a->_title = std::move(title);
    a->_message = std::move(message);
    a->_buttons = std::move(buttonTitles);
    a->_callback = std::move(callback);
    return a;
}

void SystemAlert::setMessage(const std::string& m)
{
    _message = m;
    if (_window)
        build();
}

// Returns a copy, so a caller can dismiss alerts while looping over the result.
std::vector<std::shared_ptr<SystemAlert>> SystemAlert::visibleAlerts() { return visible(); }

void SystemAlert::show()
{
    // A second show while visible does nothing, so the alert is never listed twice.
    if (_window)
        return;
    // Touches in progress elsewhere end when the alert comes up.
    for (auto& w : Application::shared().windows())
        w->cancelAllTouches();
    _window = Window::create(Screen::main().bounds());
    _window->setWindowLevel(WindowLevelAlert);
    build();
    _window->setHidden(false);
    visible().push_back(shared_from_this());
}

void SystemAlert::build()
{
    // Clearing first lets setMessage rebuild without stacking a second box over the old one.
    _window->removeAllSubviews();
    Rect screen = _window->bounds();
    auto dim = View::create(screen);
    dim->setBackgroundColor(Color::white(0, 0.4));
    _window->addSubview(dim);

    auto box = View::create({0, 0, boxWidth, 100});
    box->setBackgroundColor(Color::white(0.97, 1));
    box->setCornerRadius(12);
    box->setClipsToBounds(true);
    // Running top edge inside the box. It starts at a 20-point margin and, once labels and buttons
    // are added, becomes the box height.
    double y = 20;
    auto addLabel = [&](const std::string& text, const Font& font) {
        if (text.empty())
            return;
        // The label starts with zero height and is then resized to the height sizeThatFits returns
        // at the fixed width, with unlimited lines.
        auto l = Label::create({16, y, boxWidth - 32, 0});
        l->setFont(font);
        l->setNumberOfLines(0);
        l->setTextAlignment(TextAlignment::Center);
        l->setText(text);
        Size s = l->sizeThatFits({boxWidth - 32, 0});
        l->setFrame({16, y, boxWidth - 32, s.height});
        box->addSubview(l);
        y += s.height + 4;
    };
    addLabel(_title, Font::boldSystemFont(17));
    addLabel(_message, Font::systemFont(13));
    y += 16;
    // A weak capture, because a strong one would form a cycle: alert → window → box → button →
    // closure → alert.
    std::weak_ptr<SystemAlert> weak = weak_from_this();
    auto makeButton = [&](long index, const Rect& frame) {
        auto b = Button::create(frame);
        b->setTitle(_buttons[size_t(index)]);
        b->setTitleColor(Color::rgb(0, 122, 255));
        b->setFont(index == 0 && _buttons.size() == 2 ? Font::systemFont(17) : Font::systemFont(17));
        b->setTag(index);
        b->addTarget(ControlEvent::TouchUpInside, [weak, index](Control&) {
            if (auto a = weak.lock())
                a->dismissWithButton(index);
        });
        box->addSubview(b);
        // A hairline along the top edge of each button separates it from what lies above.
        auto line = View::create({frame.x(), frame.y(), frame.width(), 0.5});
        line->setBackgroundColor(Color::white(0.8, 1));
        box->addSubview(line);
    };
    // Exactly two buttons sit side by side, 135 points each within the 270-point box. Any other
    // count is stacked full width, 44 points per button.
    if (_buttons.size() == 2) {
        makeButton(0, {0, y, boxWidth / 2, buttonHeight});
        makeButton(1, {boxWidth / 2, y, boxWidth / 2, buttonHeight});
        auto sep = View::create({boxWidth / 2, y, 0.5, buttonHeight});
        sep->setBackgroundColor(Color::white(0.8, 1));
        box->addSubview(sep);
        y += buttonHeight;
    } else {
        for (size_t i = 0; i < _buttons.size(); ++i) {
            makeButton(long(i), {0, y, boxWidth, buttonHeight});
            y += buttonHeight;
        }
    }
    // Centres the box on the screen. For example, a screen 568 points tall and a box 150 points
    // tall put the box's top at 209.
    box->setFrame({(screen.width() - boxWidth) / 2, (screen.height() - y) / 2, boxWidth, y});
    _window->addSubview(box);
}

void SystemAlert::dismiss()
{
    if (!_window)
        return;
    // Erasing the list entry may drop the last owner, so this local keeps the object alive until
    // the method returns.
    auto keep = shared_from_this();
    _window->setHidden(true);
    _window.reset();
    auto& v = visible();
    v.erase(std::remove(v.begin(), v.end(), keep), v.end());
}

void SystemAlert::dismissWithButton(long index)
{
    if (!_window)
        return;
    // Keeps the alert alive after dismiss drops the list's reference, so the callback still gets a
    // valid object.
    auto keep = shared_from_this();
    // The alert is dismissed before the callback runs, so the callback sees it as no longer
    // visible and can show another one.
    dismiss();
    if (_callback)
        _callback(*this, index);
}
