#pragma once
// The scripted driver: `zentiq --drive [--window] [--size WxH]` runs the app (headless unless
// --window) and takes commands on standard input, one JSON object per line, answering each on
// standard output with one JSON line, {"ok": true, ...} or {"ok": false, "error": "..."}.
// Commands run one after another on the run loop, through the same hit-testing and touch
// dispatch as the desktop window:
//
//   {"tap": "购票"}            the centre of the frontmost seen, touchable text: a label's text, a
//                              button's title, a text a control draws (a segment's title), an
//                              input's text or placeholder; {"tap": [x, y]} a screen point
//   {"longPress": "..." | [x, y], "seconds": 0.8}
//   {"drag": [x1, y1, x2, y2, seconds]}
//   {"type": "13800138000"}    into the first responder
//   {"key": "return" | "backspace"}
//   {"wait": seconds}          real time of the running loop
//   {"waitFor": "text", "timeout": seconds}
//   {"screenshot": "path.png"}
//   {"network": "none" | "mobile" | "wifi"}
//   {"app": "background" | "foreground"}   the user leaves the app or comes back
//   {"tree": true}             the view tree of the visible windows; a view that draws several
//                              texts, or choices, lists each with its frame (the chosen one marked)
//   {"texts": true}            the seen texts in reading order
//
// Standard output carries only answers: in this mode everything else written there goes to
// standard error. The end of the input quits with status 0 once earlier commands are answered.
#include "platform/foundation/Json.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

class DriverSession {
public:
    using AnswerSink = std::function<void(const std::string& line)>;
    explicit DriverSession(AnswerSink sink) : _sink(std::move(sink)) {}
    ~DriverSession();

    // One input line; its answer comes once the commands before it are answered.
    void feed(const std::string& line);
    // No more input: `done` runs once every queued command is answered.
    void finish(std::function<void()> done);
    bool isBusy() const { return _busy; }

    // Seconds between checks while waiting for a text; touch steps of a drag.
    static constexpr double kPollInterval = 0.05;
    static constexpr int kDragSteps = 10;
    static constexpr double kDefaultWaitForTimeout = 10.0;
    static constexpr double kDefaultLongPress = 0.6;

    // What the screen shows, as the tree and texts commands answer them.
    static Json tree();
    static Json texts();

private:
    using Reply = std::function<void(Json)>;
    void next();
    void execute(const Json& command, Reply reply);
    void tap(const Json& target, double holdSeconds, Reply reply);
    void drag(const Json& args, Reply reply);
    void waitFor(const std::string& text, double deadline, Reply reply);

    AnswerSink _sink;
    std::deque<std::string> _queue;
    bool _busy = false;
    std::function<void()> _done;
    bool _finished = false;
    // Pending delayed steps are dropped when the session ends.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

namespace Driver {
// True when the arguments ask for the driver.
bool requested(int argc, char** argv);
// Runs the whole process under the driver; returns its exit code (2 for bad arguments).
int run(int argc, char** argv, const std::function<void()>& launch);
} // namespace Driver
