#pragma once
// The one-second count-down of the card pack's unpaid order (tip bar and detail pop-up): it
// shows the time left before lowering it, so the start value shows twice, and reads "00:00" one
// second after reaching 0, when it ends. A start below 1 shows "00:00" and never ends. The
// owner keeps it; it stops when stopped or destroyed.
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>

class CountDown {
public:
    using Show = std::function<void(const std::string& text)>;
    ~CountDown() { stop(); }

    // Shows the start value and, from 1 up, ticks every second until `finished`.
    void start(long seconds, Show show, std::function<void()> finished);
    void stop();
    bool isRunning() const { return static_cast<bool>(_timer); }

private:
    void tick();

    long _left = 0;
    Show _show;
    std::function<void()> _finished;
    std::shared_ptr<Timer> _timer;
};
