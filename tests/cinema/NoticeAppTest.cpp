// The notices in the running app, signed in as the demo user against the dev server's sample
// notices: the home's pull at start, the box of trigger 1 once the intro has closed, its
// frequency, and the box of trigger 2 on return to the foreground.
#include "../support/app/AppHarness.h"
#include "core/Config.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

using zqtest::AppHarness;

namespace {

std::vector<Json> counts(const AppHarness& app)
{
    std::vector<Json> out;
    for (const auto& r : app.transport->requestsTo("/api/counter/addCount"))
        out.push_back(r.json.value("b", Json()));
    return out;
}

} // namespace

TEST(NoticesInTheApp, WelcomeAfterTheIntroAndWelcomeBackOnReturn)
{
    AppHarness app;
    app.signInDemoUser();
    app.launch();
    EXPECT_EQ(app.countRequests("/api/notify/getNotifyList"), 1u);
    EXPECT_FALSE(app.showsText("欢迎来到星光影城"));

    // The intro counts down from 3 and closes: trigger 1 shows the welcome for 7 s.
    app.advance(4);
    ASSERT_TRUE(app.showsText("欢迎来到星光影城"));
    EXPECT_TRUE(app.showsText("关注影城，第一时间获取排期与优惠。"));
    const Json display = { { "sourceType", "notify_display" }, { "countObjectId", 1 } };
    auto sent = counts(app);
    EXPECT_NE(std::find(sent.begin(), sent.end(), display), sent.end());
    app.advance(7.5);
    EXPECT_FALSE(app.showsText("欢迎来到星光影城"));

    // Frequency 1: never again, not even at the next launch's trigger 1.
    NotificationCenter::defaultCenter().post("notifition_showMainViewMessage");
    app.advance(1);
    EXPECT_FALSE(app.showsText("欢迎来到星光影城"));

    // Back in the foreground: trigger 2.
    Application::shared().moveToBackground();
    Application::shared().moveToForeground();
    app.advance(1);
    EXPECT_TRUE(app.showsText("欢迎回来"));
    app.advance(8);
    EXPECT_FALSE(app.showsText("欢迎回来"));
}
