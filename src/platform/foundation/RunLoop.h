#pragma once
// The main run loop owns time. Everything the app does (input, server answers, timers,
// delayed calls, background results) runs on it, one thing at a time.
//
// Two drivers: the Qt driver (production: a QTimer under the Qt event loop) and the virtual
// driver (tests: time moves only by advance(); runUntilIdle() also waits for background jobs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class RunLoop {
public:
    using Token = std::uint64_t;
    using Job = std::function<void()>;

    static RunLoop& main();

    // Switch drivers; the virtual driver starts at monotonic time 0 and a fixed wall clock.
    static void useVirtualDriver();
    static void useQtDriver();
    bool isVirtual() const;

    // Run fn on the main loop after the current event (thread-safe).
    void post(Job fn);
    // Run fn once after `seconds` (>= 0); the token cancels it.
    Token after(double seconds, Job fn);
    void cancel(Token token);
    bool isPending(Token token) const;

    // Keyed delayed calls: scheduling for an (owner, name) pair cancels the pending call of that
    // pair first (the platform's cancel-previous-perform). cancelKeyed with an empty name cancels
    // all of the owner's calls.
    Token afterKeyed(const void* owner, const std::string& name, double seconds, Job fn);
    void cancelKeyed(const void* owner, const std::string& name = {});

    // Monotonic seconds since the loop started.
    double now() const;
    // Wall clock, epoch milliseconds.
    std::int64_t wallClockMillis() const;

    // Background work: job runs on the worker; then, if given, done runs on the main loop.
    void runInBackground(Job job, Job done = {});
    // Waits for the job the worker is running and drops the queued ones (their results never
    // run). The host calls it before the application object goes: a picture still decoding at
    // exit must not outlive what it reports to. Later background work starts the worker again.
    void stopBackground();

    // Virtual driver only.
    // Run everything due up to now + seconds, in time order; background jobs finish (and their
    // results run) before the clock moves past the instant they were started.
    void advance(double seconds);
    void runUntilIdle();                // run everything due now, waiting for background jobs
    void setWallClockMillis(std::int64_t ms);
    std::size_t pendingCount() const;

    // Qt driver: runs QGuiApplication::exec() until quit; returns the exit code.
    int exec();
    void quit(int code = 0);

    // Implementation detail, shared with the drivers.
    struct State;

private:
    RunLoop();
    ~RunLoop();
    std::shared_ptr<State> _state;
};

// A repeating or one-shot timer on the main run loop. The timer keeps its callback (and what
// it captures) alive until it is invalidated or, when one-shot, has fired.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, std::function<void(Timer&)> fn);
    void invalidate();
    bool isValid() const { return _valid; }
    double interval() const { return _interval; }
    // Fire now (the platform's -fire): runs the callback; a one-shot timer is then invalid.
    void fire();

    Timer(double interval, bool repeats, std::function<void(Timer&)> fn);

private:
    void schedule();
    double _interval;
    bool _repeats;
    bool _valid = true;
    RunLoop::Token _token = 0;
    std::function<void(Timer&)> _fn;
};
