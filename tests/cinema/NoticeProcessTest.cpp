// The notices' main road in the built app, driven through `zentiq --drive` as a child process
// against the dev server: the demo user signed in by the server; once the intro has closed the
// welcome notice slides in over the home, and it is gone after its 7 seconds.
#include "AppProcess.h"

namespace {

class NoticeProcess : public apptest::AppProcess {};

} // namespace

TEST_F(NoticeProcess, WelcomeBoxOverTheHomeAfterTheIntro)
{
    seedSignedIn();
    startApp();

    Json a = waitFor("欢迎来到星光影城");
    ASSERT_EQ(a["ok"], true) << a;
    Json seen = texts();
    EXPECT_TRUE(apptest::contains(seen, "关注影城，第一时间获取排期与优惠。")) << seen;
    EXPECT_FALSE(apptest::contains(seen, "周围已有 2316 会员加入")) << seen; // the intro has gone

    // It goes by itself (when, the screen tests count on the virtual clock).
    ASSERT_TRUE(waitGone("欢迎来到星光影城"));
    seen = texts();
    EXPECT_TRUE(apptest::contains(seen, "购票  ")) << seen;

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
