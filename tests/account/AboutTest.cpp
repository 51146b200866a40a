// The about screen and its agreement overlay.
#include "AccountTestSupport.h"
#include "account/AboutViewController.h"
#include "platform/sdk/Analytics.h"

using accounttest::AccountTest;

// Opening the agreement twice must fetch it twice rather than reuse the first reply. Each opening
// logs two of the events and one page begin, and the third event is never logged.
TEST_F(AccountTest, AboutShowsTheVersionAndFetchesTheAgreementAtEveryOpening)
{
    auto about = open(AboutViewController::create());
    EXPECT_TRUE(shows("来看 来玩 来遇见"));
    EXPECT_TRUE(shows("当前版本：" + Tool::getAppVersion()));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(zqtest::tapText("使用协议"));
        EXPECT_TRUE(shows("加载中..."));
        // runUntilIdle delivers the reply, and the 0.6 s lets the overlay appear. The 0.4 s after
        // closeView lets it go before the next pass.
        app.runUntilIdle();
        app.advance(0.6);
        ASSERT_TRUE(about->contract().overlay());
        EXPECT_NE(about->contract().overlay()->textLabel()->text().find("使用协议"), std::string::npos);
        about->contract().overlay()->closeView();
        app.advance(0.4);
        EXPECT_FALSE(about->contract().overlay());
    }
    EXPECT_EQ(app.transport->requestsTo("/user/license").size(), 2u);
    auto events = Analytics::names(AnalyticsRecord::Kind::Event);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loginEvent17"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loginEvent31"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loginEvent30"), 0);
    auto pages = Analytics::names(AnalyticsRecord::Kind::PageBegin);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "进入使用协议页"), 2);
}
