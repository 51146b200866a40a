#pragma once
// Small helpers for the list and text tests: a visible window and finger movements fed through
// the window's real dispatch, with virtual time between the moves.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace lists {

inline std::shared_ptr<Window> makeWindow()
{
    auto window = Window::create(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    return window;
}

// A finger from `from` to `to` in `steps` moves, `stepSeconds` apart. With `pauseBeforeRelease`
// the finger rests before lifting, so the release has no speed.
inline void drag(Window& window, Point from, Point to, int steps = 10, double stepSeconds = 1.0 / 60,
                 bool pauseBeforeRelease = false)
{
    window.sendTouch(1, TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        RunLoop::main().advance(stepSeconds);
        double t = double(i) / steps;
        window.sendTouch(1, TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    if (pauseBeforeRelease) {
        for (int i = 0; i < 6; ++i) {
            RunLoop::main().advance(0.05);
            window.sendTouch(1, TouchPhase::Moved, to);
        }
    }
    window.sendTouch(1, TouchPhase::Ended, to);
}

// Two fingers spreading from `startSpread` to `endSpread` apart around `center`.
inline void pinch(Window& window, Point center, double startSpread, double endSpread, int steps = 10)
{
    auto at = [&](double spread) {
        return std::vector<TouchInput>{{1, TouchPhase::Moved, {center.x - spread / 2, center.y}},
                                       {2, TouchPhase::Moved, {center.x + spread / 2, center.y}}};
    };
    auto began = at(startSpread);
    for (auto& t : began)
        t.phase = TouchPhase::Began;
    window.sendTouches(began);
    for (int i = 1; i <= steps; ++i) {
        RunLoop::main().advance(1.0 / 60);
        window.sendTouches(at(startSpread + (endSpread - startSpread) * double(i) / steps));
    }
    auto ended = at(endSpread);
    for (auto& t : ended)
        t.phase = TouchPhase::Ended;
    window.sendTouches(ended);
}

inline void tapAt(Window& window, Point p)
{
    window.sendTouch(7, TouchPhase::Began, p);
    RunLoop::main().advance(0.05);
    window.sendTouch(7, TouchPhase::Ended, p);
}

// Every list test starts with no focused input and a lowered keyboard.
class ListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (Responder* r = Responder::firstResponder())
            r->resignFirstResponder();
        Keyboard::shared().reset();
        window = makeWindow();
    }
    void TearDown() override
    {
        if (Responder* r = Responder::firstResponder())
            r->resignFirstResponder();
        Keyboard::shared().reset();
        RunLoop::main().advance(2);
    }
    std::shared_ptr<Window> window;
};

} // namespace lists
