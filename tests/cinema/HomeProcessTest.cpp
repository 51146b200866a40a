// The home's main road in the built app, driven through `zentiq --drive` as a child process
// against the dev server on a loopback address of its own: the demo user signed in by the
// server, the cinema intro counting down, the home of the default cinema with "购票", a swipe
// back to a film not yet on sale and a want-to-see mark the server counts.
#include "AppProcess.h"

namespace {

class HomeProcess : public apptest::AppProcess {};

using apptest::contains;

} // namespace

TEST_F(HomeProcess, SignedInIntroHomeCarouselAndWantToSee)
{
    seedSignedIn();
    startApp();

    // The intro of the default cinema, counting down.
    Json a = ask({{"waitFor", "周围已有 2316 会员加入"}, {"timeout", 20}});
    ASSERT_EQ(a["ok"], true) << a;
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "星光影城（东直门店）")) << seen;
    EXPECT_TRUE(contains(seen, "09:00—24:00")) << seen;

    // Then the home: the cinema's title over its first film with "购票".
    a = ask({{"waitFor", "购票  "}, {"timeout", 10}});
    ASSERT_EQ(a["ok"], true) << a;
    a = ask({{"wait", 1}});
    seen = texts();
    EXPECT_TRUE(contains(seen, "星光影城（东直门店）")) << seen;
    EXPECT_TRUE(contains(seen, "流浪星河")) << seen;
    EXPECT_FALSE(contains(seen, "周围已有 2316 会员加入")) << seen;

    // Back past the first film: the last one, not on sale, counted 99 (no count shown).
    ask({{"drag", {80, 300, 330, 300, 0.2}}});
    a = ask({{"waitFor", "小城之春"}, {"timeout", 5}});
    ASSERT_EQ(a["ok"], true) << a;
    ask({{"wait", 1.5}});
    seen = texts();
    EXPECT_TRUE(contains(seen, "想看")) << seen;
    EXPECT_FALSE(contains(seen, "99人")) << seen;

    // One more: a film counted 9120, marked by a tap and counted by the server.
    ask({{"drag", {80, 300, 330, 300, 0.2}}});
    a = ask({{"waitFor", "满江红"}, {"timeout", 5}});
    ASSERT_EQ(a["ok"], true) << a;
    ask({{"wait", 1.5}});
    a = ask({{"waitFor", "9120人"}, {"timeout", 5}});
    ASSERT_EQ(a["ok"], true) << a;
    a = ask({{"tap", "想看"}});
    ASSERT_EQ(a["ok"], true) << a;
    a = ask({{"waitFor", "9121人"}, {"timeout", 5}});
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_TRUE(contains(texts(), "已想看"));

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
