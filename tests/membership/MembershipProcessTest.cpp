// The membership road in the built app, driven through `zentiq --drive` as a child process
// against the dev server: signed in at the demo user's cinema, the home's VIP button opens the
// membership view on its growth page (the progress, the gift description, the awards); the
// "VIP特权" tab shows the held cards with the count card's balance; the gold card's price opens
// the member-card confirmation with that item; back, the view is still there, and its close button
// returns to the home.
#include "../cinema/AppProcess.h"

using apptest::contains;

namespace {

class MembershipRoad : public apptest::AppProcess {
protected:
    bool startsWith(const Json& seen, const std::string& prefix)
    {
        for (const auto& t : seen)
            if (t.is_string() && t.get<std::string>().rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

} // namespace

TEST_F(MembershipRoad, TheViewItsPagesABuyAndClosing)
{
    seedSignedIn({ { "notloginCinemaid", "101" } });
    startApp();
    waitFor("购票  ");
    ASSERT_TRUE(waitGone("欢迎来到星光影城")) << texts();

    // The home's VIP button, top right.
    must({ { "tap", { 333.5, 61.5 } } });
    waitFor("成长任务");
    waitFor("影迷小张");
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "VIP特权")) << seen;
    EXPECT_TRUE(contains(seen, "3/5")) << seen;
    EXPECT_TRUE(contains(seen, "再看2部电影，即可获得成长礼·爆米花券一张，领取后30天内有效")) << seen;
    EXPECT_TRUE(contains(seen, "    有效的成长奖励")) << seen;
    EXPECT_TRUE(startsWith(seen, "成长礼·爆米花券\n有效期至：")) << seen;

    must({ { "tap", "VIP特权" } });
    waitFor("已开通");
    seen = texts();
    EXPECT_TRUE(contains(seen, "金卡")) << seen;
    EXPECT_TRUE(startsWith(seen, "余额：7/")) << seen;
    EXPECT_TRUE(startsWith(seen, "剩余有效期：")) << seen;

    // The gold card can be renewed: its month's price opens the confirmation of that item.
    must({ { "tap", "￥19" } });
    waitFor("下一步");
    EXPECT_TRUE(contains(texts(), "有效期：30天")) << texts();

    // Back: the membership view is still over the home; its close returns there.
    must({ { "tap", { 36.5, 630.5 } } });
    waitFor("VIP特权");
    settle();
    must({ { "tap", { 36.5, 630.5 } } });
    ASSERT_TRUE(waitGone("VIP特权")) << texts();
    EXPECT_TRUE(contains(texts(), "购票  ")) << texts();

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
