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
    Json a = waitFor("周围已有 2316 会员加入");
    ASSERT_EQ(a["ok"], true) << a;
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "星光影城（东直门店）")) << seen;
    EXPECT_TRUE(contains(seen, "09:00—24:00")) << seen;

    // Then the home: the cinema's title over its first film with "购票".
    a = waitFor("购票  ");
    ASSERT_EQ(a["ok"], true) << a;
    ASSERT_TRUE(waitGone("周围已有 2316 会员加入"));
    seen = texts();
    EXPECT_TRUE(contains(seen, "星光影城（东直门店）")) << seen;
    EXPECT_TRUE(contains(seen, "流浪星河")) << seen;
    EXPECT_FALSE(contains(seen, "周围已有 2316 会员加入")) << seen;

    // Back past the first film: the last one, not on sale, counted 99 (no count shown).
    must({{"drag", {80, 300, 330, 300, 0.2}}});
    a = waitFor("小城之春");
    ASSERT_EQ(a["ok"], true) << a;
    a = waitFor("想看");
    ASSERT_EQ(a["ok"], true) << a;
    settle();
    seen = texts();
    EXPECT_FALSE(contains(seen, "99人")) << seen;

    // One more: a film counted 9120, marked by a tap and counted by the server.
    must({{"drag", {80, 300, 330, 300, 0.2}}});
    a = waitFor("满江红");
    ASSERT_EQ(a["ok"], true) << a;
    settle();
    a = waitFor("9120人");
    ASSERT_EQ(a["ok"], true) << a;
    a = must({{"tap", "想看"}});
    ASSERT_EQ(a["ok"], true) << a;
    a = waitFor("9121人");
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_TRUE(contains(texts(), "已想看"));

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
