// The activity road in the built app, driven through `zentiq --drive` as a child process
// against the dev server: the demo user on cinema 101 opens the activity centre from the home,
// receives the first activity, closes the award pop-up and opens the activity's detail page,
// which the server serves signed.
#include "../cinema/AppProcess.h"

namespace {

class ActivityProcess : public apptest::AppProcess {};

} // namespace

TEST_F(ActivityProcess, CentreReceiveAndDetailPage)
{
    seedSignedIn({{"userCinema", "101"}});
    startApp();

    Json a = waitFor("活动中心");
    ASSERT_EQ(a["ok"], true) << a;
    // The tap waits until the intro and the welcome notice let it through.
    a = must({{"tap", "活动中心"}});
    ASSERT_EQ(a["ok"], true) << a;
    a = waitFor("1/5");
    ASSERT_EQ(a["ok"], true) << a;
    Json seen = texts();
    EXPECT_TRUE(apptest::contains(seen, "新人领5元观影红包")) << seen;
    EXPECT_TRUE(apptest::contains(seen, "1325人已领取")) << seen;

    a = must({{"tap", "立即领取"}});
    ASSERT_EQ(a["ok"], true) << a;
    // The award pop-up slides in over the centre; "朕知道了" slides it away.
    a = waitFor("领取成功!");
    ASSERT_EQ(a["ok"], true) << a;
    settle();
    a = must({{"tap", "朕知道了"}});
    ASSERT_EQ(a["ok"], true) << a;
    a = waitFor("已领取");
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_TRUE(apptest::contains(texts(), "1326人已领取")) << texts();

    a = must({{"tap", "查看详情"}});
    ASSERT_EQ(a["ok"], true) << a;
    // The page, opened by the signed address, says whom the server took it for.
    a = waitFor("当前用户：影迷小张");
    ASSERT_EQ(a["ok"], true) << a;
    seen = texts();
    EXPECT_TRUE(apptest::contains(seen, "返回")) << seen;
    EXPECT_TRUE(apptest::contains(seen, "新人领5元观影红包")) << seen;

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
