/*
 * A repeating one-second timer drives tick, which counts _left down and sets the owner's title for
 * both normal and disabled states. At zero it drops the timer, enables the button again and
 * applies the finished title.
 */
#include "platform/ui/extras/CountdownButton.h"

CountdownButton::~CountdownButton()
{
    if (_timer)
        _timer->invalidate();
}

void CountdownButton::startCountdown(int seconds)
{
    if (_timer || seconds <= 0)
        return;
    _total = seconds;
    _left = seconds;
    setEnabled(false);
    // The timer holds the button weakly: a closed screen ends its count-down.
    std::weak_ptr<CountdownButton> weak = std::static_pointer_cast<CountdownButton>(shared_from_this());
    // Example: startCountdown(3) shows titles for 2 and then 1, and the third tick finishes the
    // count.
    _timer = Timer::scheduled(1.0, true, [weak](Timer& t) {
        if (auto b = weak.lock())
            b->tick();
        else
            t.invalidate();
    });
}

void CountdownButton::stopCountdown()
{
    if (_timer)
        _timer->invalidate();
    _timer.reset();
    _left = 0;
    setEnabled(true);
}

void CountdownButton::tick()
{
    // Keeps the button alive while the owner's callbacks run, since they may drop the last
    // reference.
    auto keep = shared_from_this();
    --_left;
    if (_left > 0) {
        if (_tick) {
            std::string title = _tick(*this, _left);
            setTitle(title, ControlState::Normal);
            setTitle(title, ControlState::Disabled);
        }
        return;
    }
    if (_timer)
        _timer->invalidate();
    _timer.reset();
    _left = 0;
    setEnabled(true);
    if (_finished) {
        std::string title = _finished(*this, _total);
        if (!title.empty()) {
            setTitle(title, ControlState::Normal);
            setTitle(title, ControlState::Disabled);
        }
    }
}
