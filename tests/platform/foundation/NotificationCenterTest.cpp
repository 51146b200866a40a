/*
 * Checks the shared notification center, whose handlers run inside post in the order they were
 * added. Observers are registered through a shared_ptr owner, and an optional sender limits which
 * posts a handler hears. Removal works by owner, by owner and name, or by the id that addObserver
 * returns. Every test uses the one defaultCenter and removes its observers at the end, so the next
 * test starts with no leftover handlers. The last tests fix what a handler may add, remove or
 * destroy while a post is still running.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {
// An observer object: tests own it through a shared_ptr and record in heard what its handlers
// received.
struct Screen {
    std::vector<std::string> heard;
};
} // namespace

TEST(NotificationCenter, DeliversInRegistrationOrderWithObjectAndUserInfo)
{
    auto& center = NotificationCenter::defaultCenter();
    auto first = std::make_shared<Screen>(), second = std::make_shared<Screen>();
    std::vector<std::string> order;
    center.addObserver(first, "notifition_loginSuccess", [&](const Notification& n) {
        order.push_back("first");
        EXPECT_EQ(std::any_cast<std::string>(n.object), "payload");
        // userInfo is the Json passed to post, so the handler reads the same userId key back.
        EXPECT_EQ(n.userInfo["userId"], 7);
    });
    center.addObserver(second, "notifition_loginSuccess", [&](const Notification&) { order.push_back("second"); });
    // This one is registered under another name, so the post of notifition_loginSuccess must skip
    // it and "other" never appears in the order.
    center.addObserver(second, "other", [&](const Notification&) { order.push_back("other"); });
    center.post("notifition_loginSuccess", std::string("payload"), Json { { "userId", 7 } });
    EXPECT_EQ(order, (std::vector<std::string> { "first", "second" }));
    // Removing by raw pointer takes every registration of that owner, whatever its name.
    center.removeObserver(first.get());
    center.removeObserver(second.get());
}

TEST(NotificationCenter, SenderFilterAndRemovalByObserverIdOrName)
{
    auto& center = NotificationCenter::defaultCenter();
    auto screen = std::make_shared<Screen>();
    int senderA = 0, senderB = 0;
    center.addObserver(screen, "n", [&](const Notification&) { screen->heard.push_back("any"); });
    center.addObserver(screen, "n", [&](const Notification&) { screen->heard.push_back("from A"); }, &senderA);
    auto id = center.addObserver(screen, "m", [&](const Notification&) { screen->heard.push_back("m"); });
    // senderB matches only the unfiltered handler, and senderA matches both, which gives "any",
    // "any", "from A".
    center.post("n", {}, nullptr, &senderB);
    center.post("n", {}, nullptr, &senderA);
    EXPECT_EQ(screen->heard, (std::vector<std::string> { "any", "any", "from A" }));

    screen->heard.clear();
    // Removing by id drops only the "m" handler; removing by owner and name then drops both "n"
    // handlers, the sender-filtered one included.
    center.removeObserver(id);
    center.post("m");
    center.removeObserver(screen.get(), "n");
    center.post("n", {}, nullptr, &senderA);
    EXPECT_TRUE(screen->heard.empty());
}

TEST(NotificationCenter, ADestroyedObserverIsNeverCalled)
{
    auto& center = NotificationCenter::defaultCenter();
    int calls = 0;
    auto screen = std::make_shared<Screen>();
    center.addObserver(screen, "refresh", [&, raw = screen.get()](const Notification&) {
        ++calls;
        raw->heard.push_back("refresh"); // would touch freed memory after the screen is gone
    });
    center.post("refresh");
    EXPECT_EQ(calls, 1);
    // Dropping the last shared_ptr must stop delivery before the handler can touch the freed
    // Screen, and observerCount no longer counts the registration.
    screen.reset();
    center.post("refresh");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount("refresh"), 0u);
}

TEST(NotificationCenter, ObserversChangedDuringDeliveryFollowTheSnapshotRules)
{
    auto& center = NotificationCenter::defaultCenter();
    auto a = std::make_shared<Screen>(), b = std::make_shared<Screen>(), c = std::make_shared<Screen>();
    std::vector<std::string> order;
    // a removes b and destroys c; it also adds a late observer, which waits for the next post.
    center.addObserver(a, "x", [&](const Notification&) {
        order.push_back("a");
        center.removeObserver(b.get());
        c.reset();
        center.addObserver(a, "x", [&](const Notification&) { order.push_back("late"); });
    });
    center.addObserver(b, "x", [&](const Notification&) { order.push_back("b"); });
    center.addObserver(c, "x", [&](const Notification&) { order.push_back("c"); });
    center.post("x");
    // b was removed and c destroyed before their turn came, so the post skips both although they
    // were registered when it began.
    EXPECT_EQ(order, std::vector<std::string> { "a" });
    // This also removes the late handler that was added under a during the post.
    center.removeObserver(a.get());
}

TEST(NotificationCenter, ARemovedObserverCanPostWithinItsOwnHandler)
{
    auto& center = NotificationCenter::defaultCenter();
    auto a = std::make_shared<Screen>();
    int inner = 0;
    center.addObserver(a, "outer", [&](const Notification&) {
        center.removeObserver(a.get(), "outer");
        center.post("inner");
    });
    center.addObserver(a, "inner", [&](const Notification&) { ++inner; });
    // The first post removes the outer handler and then posts inner, which still reaches a. The
    // second post finds no outer handler, so inner ends at 1.
    center.post("outer");
    center.post("outer");
    EXPECT_EQ(inner, 1);
    center.removeObserver(a.get());
}
