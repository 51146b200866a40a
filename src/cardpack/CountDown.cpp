#include "CountDown.h"

#include "core/Tool.h"

void CountDown::start(long seconds, Show show, std::function<void()> finished)
{
    stop();
    _show = std::move(show);
    _finished = std::move(finished);
    _show(seconds < 1 ? "00:00" : Tool::convertTime(seconds));
    if (seconds < 1)
        return;
    _left = seconds;
    // The timer lives no longer than this object (stopped in the destructor).
    _timer = Timer::scheduled(1.0, true, [this](Timer&) { tick(); });
}

void CountDown::stop()
{
    if (auto timer = std::move(_timer))
        timer->invalidate();
}

void CountDown::tick()
{
    if (_left > 0) {
        _show(Tool::convertTime(_left));
        --_left;
        return;
    }
    _show("00:00");
    stop();
    // The owner may go away in its reaction: nothing of this object is used afterwards.
    if (auto finished = _finished)
        finished();
}
