/*
 * Runs every job from one queue ordered by due time and insertion sequence. The queue is drained
 * either by a single-shot QTimer under the Qt event loop or by advance and runUntilIdle under a
 * virtual clock. Tokens map back to queue keys so jobs can be cancelled, and an (owner, name)
 * index lets a keyed call replace its predecessor. Background jobs run one at a time on a worker
 * thread, and each completion returns to the main queue as a job due at that moment.
 */
#include "RunLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {
// The virtual clock's wall time at virtual second 0: 2026-12-13 12:00:00 +08:00.
constexpr std::int64_t kVirtualWallStart = 1797134400000LL;

// The steady clock does not jump when the system time is changed; the Qt driver counts from
// qtStart.
double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t systemMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

struct RunLoop::State {
    struct Entry {
        Token token;
        Job fn;
        const void* keyOwner = nullptr;
        std::string keyName;
        bool keyed = false;
    };
    using Key = std::pair<double, std::uint64_t>; // due time, sequence

    mutable std::recursive_mutex lock;
    // The sequence breaks ties, so jobs due at the same instant run in insertion order: two posts
    // at time 5 get keys (5,0) and (5,1).
    std::multimap<Key, Entry> queue;
    // Finds the queue key for a token; a token present here is still pending.
    std::map<Token, Key> byToken;
    // Keeps only the latest token per pair; removals check the token so an older entry never
    // erases a newer mapping.
    std::map<std::pair<const void*, std::string>, Token> keyed;
    std::uint64_t sequence = 0;
    Token nextToken = 1;

    // Read by the worker thread too.
    std::atomic<bool> isVirtual { false };
    std::atomic<double> virtualNow { 0 };
    // Wall milliseconds at virtual second 0; setWallClockMillis moves it so the wall clock reads a
    // chosen value at the current virtual time.
    std::int64_t virtualWallBase = kVirtualWallStart;
    double qtStart = steadySeconds();

    // Worker.
    std::mutex workerLock;
    std::condition_variable workerWake;
    std::condition_variable idleWake;
    std::deque<std::pair<Job, Job>> workerJobs;
    // Counts jobs queued on or running in the worker; it drops only once the completion is in the
    // main queue, so runUntilIdle always sees one or the other.
    int backgroundInFlight = 0;
    std::thread worker;
    bool workerStop = false;

    // Qt driver.
    QTimer* timer = nullptr;
    bool rescheduleQueued = false;

    ~State()
    {
        {
            std::lock_guard g(workerLock);
            workerStop = true;
        }
        workerWake.notify_all();
        if (worker.joinable())
            worker.join();
    }

    double now() const { return isVirtual ? virtualNow.load() : steadySeconds() - qtStart; }

    Token insert(double due, Job fn, const void* owner = nullptr, const std::string* name = nullptr)
    {
        std::lock_guard g(lock);
        Token t = nextToken++;
        Key k { due, sequence++ };
        Entry e;
        e.token = t;
        e.fn = std::move(fn);
        if (name) {
            e.keyed = true;
            e.keyOwner = owner;
            e.keyName = *name;
            // A newer call for the same pair overwrites the mapping here.
            keyed[{ owner, *name }] = t;
        }
        queue.emplace(k, std::move(e));
        byToken[t] = k;
        return t;
    }

    void removeLocked(Token t)
    {
        auto it = byToken.find(t);
        if (it == byToken.end())
            return;
        auto range = queue.equal_range(it->second);
        for (auto q = range.first; q != range.second; ++q) {
            if (q->second.token == t) {
                if (q->second.keyed) {
                    auto k = keyed.find({ q->second.keyOwner, q->second.keyName });
                    if (k != keyed.end() && k->second == t)
                        keyed.erase(k);
                }
                queue.erase(q);
                break;
            }
        }
        byToken.erase(it);
    }

    // Takes the earliest entry due at or before `limit`.
    std::optional<std::pair<double, Job>> takeDue(double limit)
    {
        std::lock_guard g(lock);
        // The multimap is ordered by (due, sequence), so only its first entry needs checking.
        if (queue.empty() || queue.begin()->first.first > limit)
            return std::nullopt;
        auto it = queue.begin();
        double due = it->first.first;
        // The job is moved out and its entry erased before the caller runs it, so the job may
        // cancel, schedule or post freely.
        Job fn = std::move(it->second.fn);
        Token t = it->second.token;
        if (it->second.keyed) {
            auto k = keyed.find({ it->second.keyOwner, it->second.keyName });
            if (k != keyed.end() && k->second == t)
                keyed.erase(k);
        }
        queue.erase(it);
        byToken.erase(t);
        return std::make_pair(due, std::move(fn));
    }

    void startWorker()
    {
        if (worker.joinable())
            return;
        worker = std::thread([this] {
            for (;;) {
                std::pair<Job, Job> job;
                {
                    std::unique_lock g(workerLock);
                    workerWake.wait(g, [this] { return workerStop || !workerJobs.empty(); });
                    if (workerStop)
                        return;
                    job = std::move(workerJobs.front());
                    workerJobs.pop_front();
                }
                // Runs with no lock held, so the job may post or start more background work.
                job.first();
                Job done = std::move(job.second);
                {
                    std::lock_guard g(workerLock);
                    // The completion becomes a job due now, an empty one when none was given.
                    // Inserting it and decrementing under workerLock means runUntilIdle never sees
                    // zero before it is queued.
                    insert(now(), done ? std::move(done) : Job([] { }));
                    --backgroundInFlight;
                }
                idleWake.notify_all();
                wakeQt();
            }
        });
    }

    // Qt driver: arm the timer for the earliest entry. Safe from any thread.
    void wakeQt()
    {
        if (isVirtual)
            return;
        auto* app = QCoreApplication::instance();
        if (!app)
            return;
        {
            std::lock_guard g(lock);
            if (rescheduleQueued)
                return;
            rescheduleQueued = true;
        }
        // Queued to the application object so rescheduleQt runs on the Qt thread, which owns the
        // timer.
        QMetaObject::invokeMethod(app, [this] { rescheduleQt(); }, Qt::QueuedConnection);
    }

    void rescheduleQt()
    {
        {
            std::lock_guard g(lock);
            rescheduleQueued = false;
        }
        if (!timer) {
            timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer, &QTimer::timeout, [this] { runDueQt(); });
        }
        double next;
        {
            std::lock_guard g(lock);
            if (queue.empty()) {
                timer->stop();
                return;
            }
            next = queue.begin()->first.first;
        }
        // Far-off calls wake the timer once a day instead of overflowing its int milliseconds.
        double ms = std::clamp((next - now()) * 1000.0 + 0.999, 0.0, 86400000.0);
        // The 0.999 added above rounds up, so the timer never fires before the job is due: 2.3 ms
        // left gives 3 ms.
        timer->start(static_cast<int>(ms));
    }

    void runDueQt()
    {
        // Run what is due now; entries added meanwhile for "now" wait for the next turn so
        // that input and painting interleave.
        double limit = now();
        while (auto e = takeDue(limit))
            e->second();
        rescheduleQt();
    }
};

RunLoop::RunLoop() : _state(std::make_shared<State>()) { }

RunLoop::~RunLoop()
{
    // Jobs still queued at exit are dropped. What they hold may cancel other jobs as it goes
    // (a view's timer, say), so they are destroyed here while the state is still whole.
    for (;;) {
        std::multimap<State::Key, State::Entry> pending;
        {
            std::lock_guard g(_state->lock);
            if (_state->queue.empty())
                break;
            // Swapping the queue out under the lock lets the jobs be destroyed unlocked; if their
            // destructors queue more work, the loop runs again.
            pending.swap(_state->queue);
            _state->byToken.clear();
            _state->keyed.clear();
        }
        pending.clear();
    }
}

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::useVirtualDriver()
{
    auto& s = *main()._state;
    std::lock_guard g(s.lock);
    s.queue.clear();
    s.byToken.clear();
    s.keyed.clear();
    s.isVirtual = true;
    s.virtualNow = 0;
    s.virtualWallBase = kVirtualWallStart;
}

void RunLoop::useQtDriver()
{
    auto& s = *main()._state;
    {
        std::lock_guard g(s.lock);
        s.isVirtual = false;
    }
    s.wakeQt();
}

bool RunLoop::isVirtual() const { return _state->isVirtual; }

void RunLoop::post(Job fn)
{
    _state->insert(_state->now(), std::move(fn));
    _state->wakeQt();
}

RunLoop::Token RunLoop::after(double seconds, Job fn)
{
    // Negative delays are clamped to 0, so such a call runs like post.
    auto t = _state->insert(_state->now() + std::max(0.0, seconds), std::move(fn));
    _state->wakeQt();
    return t;
}

void RunLoop::cancel(Token token)
{
    std::lock_guard g(_state->lock);
    _state->removeLocked(token);
}

bool RunLoop::isPending(Token token) const
{
    std::lock_guard g(_state->lock);
    return _state->byToken.count(token) != 0;
}

RunLoop::Token RunLoop::afterKeyed(const void* owner, const std::string& name, double seconds, Job fn)
{
    {
        std::lock_guard g(_state->lock);
        auto it = _state->keyed.find({ owner, name });
        if (it != _state->keyed.end())
            _state->removeLocked(it->second);
    }
    auto t = _state->insert(_state->now() + std::max(0.0, seconds), std::move(fn), owner, &name);
    _state->wakeQt();
    return t;
}

void RunLoop::cancelKeyed(const void* owner, const std::string& name)
{
    std::lock_guard g(_state->lock);
    std::vector<Token> victims;
    // Tokens are gathered first because removeLocked erases from keyed, which would break this
    // loop.
    for (auto& [key, token] : _state->keyed)
        if (key.first == owner && (name.empty() || key.second == name))
            victims.push_back(token);
    for (auto t : victims)
        _state->removeLocked(t);
}

double RunLoop::now() const { return _state->now(); }

std::int64_t RunLoop::wallClockMillis() const
{
    if (_state->isVirtual)
        return _state->virtualWallBase + static_cast<std::int64_t>(_state->virtualNow * 1000.0);
    return systemMillis();
}

void RunLoop::runInBackground(Job job, Job done)
{
    auto& s = *_state;
    {
        std::lock_guard g(s.workerLock);
        s.startWorker();
        // Counted before the job is queued, so runUntilIdle waits for it even before the worker
        // picks it up.
        ++s.backgroundInFlight;
        s.workerJobs.emplace_back(std::move(job), std::move(done));
    }
    s.workerWake.notify_all();
}

void RunLoop::stopBackground()
{
    auto& s = *_state;
    {
        std::lock_guard g(s.workerLock);
        s.workerStop = true;
    }
    s.workerWake.notify_all();
    // The join waits for the running job and its completion insert; completions already on the
    // main queue stay there.
    if (s.worker.joinable())
        s.worker.join();
    {
        std::lock_guard g(s.workerLock);
        // Jobs that never started are taken off the count, and clearing workerStop lets a later
        // runInBackground start a new thread.
        s.backgroundInFlight -= static_cast<int>(s.workerJobs.size());
        s.workerJobs.clear();
        s.workerStop = false;
    }
    s.idleWake.notify_all();
}

void RunLoop::advance(double seconds)
{
    auto& s = *_state;
    double target = s.virtualNow.load() + std::max(0.0, seconds);
    for (;;) {
        // Background jobs take no virtual time: their results arrive at the instant they began,
        // before the clock moves on, so a test sees the same order on every run.
        runUntilIdle();
        auto e = s.takeDue(target);
        if (!e)
            break;
        // max keeps the clock from going back. From virtual 1.0, advance(2) runs a job due at 2.5
        // with now() at 2.5, and the clock ends at 3.0.
        s.virtualNow = std::max(s.virtualNow.load(), e->first);
        e->second();
    }
    s.virtualNow = target;
}

void RunLoop::runUntilIdle()
{
    auto& s = *_state;
    for (;;) {
        if (auto e = s.takeDue(s.virtualNow)) {
            e->second();
            continue;
        }
        std::unique_lock g(s.workerLock);
        // With nothing in flight, the queue is checked again under both locks: a completion
        // inserted after takeDue returned is due now, so the loop goes round.
        if (s.backgroundInFlight == 0) {
            std::lock_guard q(s.lock);
            if (s.queue.empty() || s.queue.begin()->first.first > s.virtualNow)
                return;
            continue;
        }
        // The wait releases workerLock; the worker's decrement followed by idleWake ends it.
        s.idleWake.wait(g, [&] { return s.backgroundInFlight == 0; });
    }
}

void RunLoop::setWallClockMillis(std::int64_t ms)
{
    // At virtualNow 2.0, ms 5000 gives a base of 3000; wallClockMillis then reads 5000, and 6000
    // one virtual second later.
    _state->virtualWallBase = ms - static_cast<std::int64_t>(_state->virtualNow * 1000.0);
}

std::size_t RunLoop::pendingCount() const
{
    std::lock_guard g(_state->lock);
    return _state->queue.size();
}

int RunLoop::exec()
{
    _state->wakeQt();
    return QCoreApplication::exec();
}

void RunLoop::quit(int code) { QCoreApplication::exit(code); }

// ---- Timer

Timer::Timer(double interval, bool repeats, std::function<void(Timer&)> fn)
    : _interval(interval), _repeats(repeats), _fn(std::move(fn))
{
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void(Timer&)> fn)
{
    auto t = std::make_shared<Timer>(interval, repeats, std::move(fn));
    t->schedule();
    return t;
}

void Timer::schedule()
{
    // The pending call holds the timer: the run loop keeps a scheduled timer alive.
    _token = RunLoop::main().after(_interval, [self = shared_from_this()] {
        // The call is no longer pending, so invalidate from inside the callback cancels nothing.
        self->_token = 0;
        if (!self->_valid)
            return;
        // A one-shot timer is invalid before its callback runs, so isValid reads false inside it.
        if (!self->_repeats)
            self->_valid = false;
        // A copy, because the callback may invalidate the timer, which moves _fn away while it is
        // still running.
        auto fn = self->_fn;
        fn(*self);
        // Scheduling after the call counts the next interval from the end of this one;
        // invalidating inside the callback stops repetition.
        if (self->_valid && self->_repeats)
            self->schedule();
        else if (!self->_valid)
            self->_fn = nullptr;
    });
}

void Timer::invalidate()
{
    if (!_valid)
        return;
    _valid = false;
    if (_token)
        RunLoop::main().cancel(_token);
    _token = 0;
    // The callback may own this timer's last holder; release it after this turn.
    auto fn = std::move(_fn);
    RunLoop::main().post([fn = std::move(fn)] { });
}

void Timer::fire()
{
    if (!_valid)
        return;
    // Keeps the timer alive while invalidate releases references and the callback runs.
    auto keep = shared_from_this();
    auto fn = _fn;
    // A repeating timer fired by hand keeps its pending scheduled call; a one-shot is invalidated
    // first.
    if (!_repeats)
        invalidate();
    if (fn)
        fn(*this);
}
