/*
 * Drives the main RunLoop on virtual time. post queues a call for the current turn, and after and
 * afterKeyed queue calls at a delay in seconds from now(). runUntilIdle runs what is due without
 * moving the clock, while advance moves the clock and runs each call as it falls due, ordered by
 * time and then by posting order. Timers, background jobs and the wall clock all hang off the same
 * loop. The exact orders expected below hold only when the loop starts a test with nothing queued.
 */
#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(RunLoop, RunsCallsInTimeOrderThenPostingOrder)
{
    auto& loop = RunLoop::main();
    std::vector<std::string> order;
    // Posted first but due last: calls run by due time, not by the order they were scheduled.
    loop.after(2, [&] { order.push_back("2s"); });
    loop.after(1, [&] { order.push_back("1s-a"); });
    loop.post([&] { order.push_back("now-a"); });
    // This is due at 1s, like 1s-a, and runs after it because ties keep posting order. What it
    // posts and schedules counts from the moment it runs, so "1.5s" falls at 1 + 0.5.
    loop.after(1, [&] {
        order.push_back("1s-b");
        loop.post([&] { order.push_back("posted by 1s-b"); });
        loop.after(0.5, [&] { order.push_back("1.5s"); });
    });
    // A negative delay is treated as now, so this runs in runUntilIdle right after the plain post
    // that was queued before it.
    loop.after(-3, [&] { order.push_back("negative is now"); });
    auto cancelled = loop.after(1, [&] { order.push_back("cancelled"); });
    loop.cancel(cancelled);
    EXPECT_FALSE(loop.isPending(cancelled));

    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string> { "now-a", "negative is now" }));
    // 0.999 stops just short of the calls due at 1s, so nothing new runs.
    loop.advance(0.999);
    EXPECT_EQ(order.size(), 2u);
    // now() reaches 0.999 + 5 = 5.999. The call posted by 1s-b is due at 1s, so it runs before the
    // one due at 1.5s.
    loop.advance(5);
    EXPECT_EQ(order, (std::vector<std::string> { "now-a", "negative is now", "1s-a", "1s-b", "posted by 1s-b",
                                                 "1.5s", "2s" }));
    EXPECT_DOUBLE_EQ(loop.now(), 5.999);
}

TEST(RunLoop, KeyedCallsCancelThePreviousOneOfTheSamePairOnly)
{
    auto& loop = RunLoop::main();
    int ownerA = 0, ownerB = 0;
    std::vector<std::string> ran;
    loop.afterKeyed(&ownerA, "refresh", 1, [&] { ran.push_back("A refresh 1"); });
    // Same owner and same key: the first call is dropped unrun, and the new one takes its place in
    // the queue.
    loop.afterKeyed(&ownerA, "refresh", 1, [&] { ran.push_back("A refresh 2"); }); // replaces the first
    loop.afterKeyed(&ownerA, "hide", 1, [&] { ran.push_back("A hide"); });
    loop.afterKeyed(&ownerB, "refresh", 1, [&] { ran.push_back("B refresh"); });
    loop.advance(2);
    // All three are due at the same time, so they run in posting order; the surviving refresh was
    // posted before hide.
    EXPECT_EQ(ran, (std::vector<std::string> { "A refresh 2", "A hide", "B refresh" }));

    // After a keyed call ran, scheduling the pair again works; cancelKeyed by owner takes all.
    ran.clear();
    loop.afterKeyed(&ownerA, "refresh", 1, [&] { ran.push_back("A refresh 3"); });
    loop.afterKeyed(&ownerA, "hide", 1, [&] { ran.push_back("A hide 2"); });
    loop.afterKeyed(&ownerB, "hide", 1, [&] { ran.push_back("B hide"); });
    loop.cancelKeyed(&ownerA, "hide");
    loop.advance(0.5);
    // Rescheduling half a second in replaces B's first call. Its due time moves from 1.0 to 1.5
    // after the point where it was first scheduled, so nothing of B runs within the next 0.9.
    loop.afterKeyed(&ownerB, "hide", 1, [&] { ran.push_back("B hide later"); }); // pushes B's call back
    // Cancelling by owner alone drops A refresh 3; A hide 2 was already cancelled by name.
    loop.cancelKeyed(&ownerA);
    loop.advance(0.9); // B's first call was due here
    EXPECT_TRUE(ran.empty());
    loop.advance(1);
    EXPECT_EQ(ran, (std::vector<std::string> { "B hide later" }));
}

TEST(RunLoop, RepeatingTimersFireOnTimeAndStopWhenInvalidated)
{
    auto& loop = RunLoop::main();
    std::vector<double> ticks;
    std::weak_ptr<Timer> weak;
    {
        // The expected ticks are absolute now() values, so they assume the clock starts this test
        // at zero, with a tick every second.
        auto timer = Timer::scheduled(1, true, [&](Timer& t) {
            ticks.push_back(loop.now());
            if (ticks.size() == 3)
                t.invalidate(); // from inside its own callback
        });
        weak = timer;
    } // the run loop keeps a scheduled timer alive
    loop.advance(10);
    EXPECT_EQ(ticks, (std::vector<double> { 1, 2, 3 }));
    // The weak pointer is checked after a further turn of the loop, which gives the loop the
    // chance to let go of the invalidated timer.
    loop.runUntilIdle();
    EXPECT_TRUE(weak.expired()) << "an invalidated timer is released";

    int once = 0;
    auto oneShot = Timer::scheduled(0.5, false, [&](Timer&) { ++once; });
    loop.advance(3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(oneShot->isValid());

    int stopped = 0;
    auto outside = Timer::scheduled(1, true, [&](Timer&) { ++stopped; });
    // Ticks at 1 and 2; invalidating it at 2.5 stops it before 3, so stopped stays 2 through the
    // next 5 seconds.
    loop.advance(2.5);
    outside->invalidate();
    loop.advance(5);
    EXPECT_EQ(stopped, 2);

    int fired = 0;
    auto early = Timer::scheduled(10, false, [&](Timer&) { ++fired; });
    // Firing by hand uses up the one shot, so the scheduled firing at 10s must not follow.
    early->fire();
    loop.advance(20);
    EXPECT_EQ(fired, 1) << "a one-shot timer fired by hand does not fire again";
}

TEST(RunLoop, BackgroundResultsArriveOnTheMainThreadUnderRunUntilIdle)
{
    auto& loop = RunLoop::main();
    auto mainThread = std::this_thread::get_id();
    std::vector<int> results;
    bool doneOnMain = true;
    // Five jobs whose completions come back on the main loop in queue order, so results read 0 to
    // 4 once the loop runs.
    for (int i = 0; i < 5; ++i)
        loop.runInBackground([] { volatile int work = 0; for (int k = 0; k < 10000; ++k) work = work + k; },
                             [&, i] {
                                 results.push_back(i);
                                 doneOnMain = doneOnMain && std::this_thread::get_id() == mainThread;
                             });
    std::thread::id jobThread;
    // A job with no completion. Its post from the worker thread lands on the main queue after the
    // five completions, hence 99 last.
    loop.runInBackground([&] {
        jobThread = std::this_thread::get_id();
        // Posting from the worker is safe and lands on the main loop.
        loop.post([&] { results.push_back(99); });
    });
    // Nothing arrives before the loop turns, even if the worker has already finished.
    EXPECT_TRUE(results.empty());
    loop.runUntilIdle();
    EXPECT_EQ(results, (std::vector<int> { 0, 1, 2, 3, 4, 99 }));
    EXPECT_TRUE(doneOnMain);
    EXPECT_NE(jobThread, mainThread);

    // advance() also lets background work finish before time moves on.
    std::vector<std::string> order;
    loop.runInBackground([] {}, [&] { order.push_back("background"); });
    loop.after(1, [&] { order.push_back("timer"); });
    // advance waits for the background completion before moving time, so "background" lands ahead
    // of the timer due at 1s.
    loop.advance(1);
    EXPECT_EQ(order, (std::vector<std::string> { "background", "timer" }));
}

TEST(RunLoop, StoppingTheWorkerWaitsForItsJobAndDropsTheQueuedOnes)
{
    auto& loop = RunLoop::main();
    std::atomic<bool> started { false }, finished { false };
    int later = 0, results = 0;
    loop.runInBackground([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    // Queued behind the sleeping job. Stopping the worker drops it, so neither the job nor its
    // completion runs.
    loop.runInBackground([&] { ++later; }, [&] { ++results; });
    // Spin until the first job is running, so that stopBackground meets a job in progress rather
    // than an idle worker.
    while (!started)
        std::this_thread::yield();
    loop.stopBackground();
    EXPECT_TRUE(finished) << "the running job was cut off";
    loop.runUntilIdle();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(results, 0);
    // Later work starts the worker again.
    bool again = false;
    // The worker starts again on demand after stopBackground.
    loop.runInBackground([&] { again = true; });
    loop.runUntilIdle();
    EXPECT_TRUE(again);
}

TEST(RunLoop, WallClockIsSettableAndMovesWithVirtualTime)
{
    auto& loop = RunLoop::main();
    loop.setWallClockMillis(1700000000000);
    loop.advance(2.25);
    // 1700000000000 + 2.25 s × 1000 = 1700000002250: the wall clock moves in step with virtual
    // time.
    EXPECT_EQ(loop.wallClockMillis(), 1700000002250);
    EXPECT_DOUBLE_EQ(loop.now(), 2.25);
}
