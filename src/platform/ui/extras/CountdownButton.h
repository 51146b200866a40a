#pragma once
// The SMS count-down button: once started with a number of seconds it is disabled, ticks once
// a second asking its owner for the title with the seconds left, and at zero is enabled again
// and tells its owner (whose answer, when not empty, becomes the title).
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"

#include <functional>
#include <memory>
#include <string>

class CountdownButton : public Button {
public:
    using TickTitle = std::function<std::string(CountdownButton& button, int secondsLeft)>;
    using Finished = std::function<std::string(CountdownButton& button, int totalSeconds)>;

    static std::shared_ptr<CountdownButton> create(const Rect& frame = {})
    {
        return std::make_shared<CountdownButton>(frame);
    }
    explicit CountdownButton(const Rect& frame = {}) : Button(frame) {}
    ~CountdownButton() override;

    void setTickTitle(TickTitle fn) { _tick = std::move(fn); }
    void setFinished(Finished fn) { _finished = std::move(fn); }

    // Ignored while counting.
    void startCountdown(int seconds);
    // Stops without the end report; the button is enabled again.
    void stopCountdown();
    bool isCounting() const { return _timer != nullptr; }
    int secondsLeft() const { return _left; }

private:
    void tick();
    std::shared_ptr<Timer> _timer;
    int _total = 0;
    int _left = 0;
    TickTitle _tick;
    Finished _finished;
};
