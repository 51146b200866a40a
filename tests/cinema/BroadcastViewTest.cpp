// The notice box: its bar as laid out, the hide by timer, close button and link with the mark
// each writes, the link's targets, a box over a box, and the status bar.
#include "NoticeFixture.h"
#include "cardpack/UserCardViewController.h"
#include "platform/ui/NavigationController.h"
#include "../support/ui/UiTest.h"

using namespace noticetest;

namespace {

// Fixture for the notice box: a navigation controller with an empty root is shown in a window, and
// the two member-data endpoints get fixed successful replies, so a box shown here never waits on
// the network for them.
class NoticeBoxTest : public NoticeTest {
protected:
    void SetUp() override
    {
        NoticeTest::SetUp();
        // The root stays at index 0 of the stack, so a link that pushes shows up as a stack of 2
        // and one that only lays a view over the screen leaves it at 1.
        nav = NavigationController::create(ViewController::create());
        window = zqtest::showWindow(nav);
        transport->on("/api/growingUp/getNextGrowingUpGiftByCinemaId",
                      Json { { "respStatus", 1 }, { "nextGift", { { "giftDesc", Json::array() } } } });
        // One card with id 3 in the collection; the gift reply above carries an empty description
        // list.
        transport->on("/api/cinemaCard/getCinemaCardCollectionByCinemaId",
                      Json { { "respStatus", 1 }, { "cinemaCardList", Json::array({ { { "cinemaCardId", 3 } } }) } });
    }

    // Stores notice `id` of cinema 12 and reads it back as the chooser would hand it over.
    std::shared_ptr<NotifyListModel> stored(long long id, const std::string& title, int jumpType = 1,
                                            const std::string& jumpUrl = "", int frequency = 2)
    {
        // The database id is id * 100 + 12, so notice 7 of cinema 12 is 712 and notice 1 is 112,
        // the numbers the tests later pass to updateNotice.
        auto n = std::make_shared<NotifyListModel>();
        n->notifyId = Number(id * 100 + 12);
        n->status = Number(1);
        n->actionType = Number(1);
        n->notifyType = Number(1);
        n->frequencyType = Number(frequency);
        n->jumpType = Number(jumpType);
        n->jumpUrl = jumpUrl;
        n->title = title;
        n->notifyContent = title + "的内容";
        // Valid from an hour before to an hour after noon of the fixed day, so the select below,
        // made at the test's system time, still finds it.
        n->validStartTime = Number(noon("2026-03-10") - 3600000);
        n->validEndTime = Number(noon("2026-03-10") + 3600000);
        EXPECT_TRUE(sqlDatabase::insertNoticeData({ n }, "12"));
        // Returns the row as read back from the database, not the model built above. When no row
        // matches, a failure is recorded and the built model is returned so the test can go on.
        for (const auto& row : sqlDatabase::selectNoticeData(1, Tool::getSystemDate("yyyy-MM-dd HH:mm:ss"), "12", false))
            if (row->notifyId->longLongValue() == id * 100 + 12)
                return row;
        ADD_FAILURE() << "not stored: " << id;
        return n;
    }

    // The showHide mark of notice `id` as stored: 0 until the box writes one. In every test here
    // the mark written equals the notice's frequencyType (2, 3 or 1).
    static int showHide(long long id)
    {
        for (const auto& row : sqlDatabase::selectNoticeData(1, Tool::getSystemDate("yyyy-MM-dd HH:mm:ss"), "12", false))
            if (row->notifyId->longLongValue() == id * 100 + 12)
                return row->showHide->intValue();
        return 1; // left out: marked "never again"
    }

    // The bar is the title label's parent view; null once the title is off screen, which is how
    // the tests see that a box has gone.
    std::shared_ptr<View> bar(const std::string& title) const
    {
        auto label = zqtest::findText(title, window);
        return label ? label->superview() : nullptr;
    }

    // Each addCount request body as "sourceType:countObjectId". The object id is the short id
    // given to stored() and is sent as a JSON number (notice 4 counts as "notify_display:4", not
    // 412).
    std::vector<std::string> countBodies() const
    {
        std::vector<std::string> out;
        for (const auto& b : bodiesTo("/counter/addCount"))
            out.push_back(b.value("sourceType", "") + ":" + b["countObjectId"].dump());
        return out;
    }

    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<Window> window;
};

} // namespace

TEST_F(NoticeBoxTest, BarAsLaidOutHidesAfterItsTimeAndMarksTheNotice)
{
    auto notice = stored(7, "欢迎来到星光影城", 1, "", 2);
    // The second argument is how many seconds the box stays up: here the mark comes at 7 s.
    BroadcastView::showMessageBoxView(notice, 7, nav);
    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    auto b = bar("欢迎来到星光影城");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->superview(), window);
    EXPECT_EQ(b->frame(), (Rect { 0, 0, 375, 45 })); // model value at once; slides in from y -45
    EXPECT_EQ(b->backgroundColor(), Color::rgb(0, 0, 0));
    ASSERT_TRUE(zqtest::findText("欢迎来到星光影城的内容", window));
    EXPECT_EQ(zqtest::findText("欢迎来到星光影城", window)->frame(), (Rect { 50, 7, 275, 14 }));
    EXPECT_EQ(zqtest::findText("欢迎来到星光影城的内容", window)->frame(), (Rect { 50, 25, 275, 13 }));
    auto close = b->viewWithTag(BroadcastView::kCloseButtonTag);
    ASSERT_TRUE(close);
    // The close button is the bar's right-hand 45 × 45 square: 375 − 45 = 330.
    EXPECT_EQ(close->frame(), (Rect { 330, 0, 45, 45 }));
    EXPECT_EQ(countBodies(), (std::vector<std::string> { "notify_display:7" }));

    // At 6.9 s nothing is marked yet and the bar is up. At exactly 7 s the mark is written, and
    // 0.2 s later the bar is off and the status bar shows again.
    zqtest::advance(6.9);
    EXPECT_EQ(showHide(7), 0);
    EXPECT_TRUE(bar("欢迎来到星光影城"));
    zqtest::advance(0.1);
    EXPECT_EQ(showHide(7), 2);
    zqtest::advance(0.2);
    EXPECT_FALSE(bar("欢迎来到星光影城"));
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
    EXPECT_TRUE(logged("notify_display＋1"));
}

TEST_F(NoticeBoxTest, CloseButtonMarksAtOnceAndTheTimerMarksAgain)
{
    // Frequency 3, so the mark the close button writes is 3.
    auto notice = stored(7, "欢迎来到星光影城", 1, "", 3);
    BroadcastView::showMessageBoxView(notice, 7, nav);
    zqtest::advance(1);
    ASSERT_TRUE(zqtest::tap(bar("欢迎来到星光影城")->viewWithTag(BroadcastView::kCloseButtonTag)));
    EXPECT_EQ(showHide(7), 3);
    zqtest::advance(0.2);
    EXPECT_FALSE(bar("欢迎来到星光影城"));
    EXPECT_FALSE(Application::shared().isStatusBarHidden());

    // Clearing the mark shows whether the box's timer still runs after a close. At 1 + 0.2 + 5.8 =
    // 7 s after showing, it writes 3 again although the bar has long gone.
    ASSERT_TRUE(sqlDatabase::updateNotice(712, 0, "12"));
    zqtest::advance(5.8);
    EXPECT_EQ(showHide(7), 3);
    EXPECT_EQ(countBodies(), (std::vector<std::string> { "notify_display:7" })); // closing is no click
}

TEST_F(NoticeBoxTest, TimeZeroStaysUp)
{
    // A time of 0 starts no hide timer: two minutes on, the bar is up and the notice unmarked.
    BroadcastView::showMessageBoxView(stored(7, "欢迎回来"), 0, nav);
    zqtest::advance(120);
    EXPECT_TRUE(bar("欢迎回来"));
    EXPECT_EQ(showHide(7), 0);
    // The strip between the link and the close button does nothing.
    zqtest::tap(Point { 320, 22 });
    EXPECT_TRUE(bar("欢迎回来"));
    // The only count is the display, so the tap counted no click.
    EXPECT_EQ(countBodies().size(), 1u);
}

TEST_F(NoticeBoxTest, LinkCountsHidesThenOpens)
{
    // Jump type 3 with code "2" opens the card pack. Frequency 1, so the link writes mark 1.
    auto notice = stored(4, "卡包上新", 3, "2", 1);
    BroadcastView::showMessageBoxView(notice, 7, nav);
    zqtest::advance(1);
    ASSERT_TRUE(zqtest::tapText(window, "卡包上新"));
    EXPECT_EQ(countBodies(), (std::vector<std::string> { "notify_display:4", "notify_click:4" }));
    EXPECT_EQ(showHide(4), 1);
    zqtest::advance(1);
    EXPECT_FALSE(bar("卡包上新"));
    // Pushed, not presented.
    EXPECT_TRUE(std::dynamic_pointer_cast<UserCardViewController>(nav->topViewController()));
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_TRUE(logged("notify_click＋1"));
}

TEST_F(NoticeBoxTest, LinkTargetsByJumpType)
{
    struct Case {
        const char* name;
        int jumpType;
        const char* jumpUrl;
        bool signedIn;
        const char* opens; // the screen it would open; "" nothing
    };
    const Case cases[] = {
        { "web page", 2, "http://127.0.0.1:10080/web/notice/6.html", true,
          R"(ActivityCenterWebViewController {"notifyModel":%ID%,"viewName":"BroadcastView"})" },
        { "activity centre", 3, "1", false, R"(ActivityCenterViewController {"cinemaId":"12"})" },
        { "VIP page", 3, "3", true, R"(UserVIPView {"isShowVipCard":2})" },
        { "growth page", 3, "4", true, R"(UserVIPView {"isShowVipCard":1})" },
        { "VIP page signed out", 3, "3", false, "" },
        { "card pack signed out", 3, "2", false, "" },
        { "no link", 1, "2", true, "" },
        { "type 4 with a code", 4, "2", true, "" },
        { "type 5 with a code", 5, "1", true, "" },
    };
    // Each case gets a fresh id, from 11 up, so stored rows and count bodies of earlier cases
    // never match a later one.
    long long id = 10;
    for (const auto& c : cases) {
        // A null credential is the signed-out state. Some targets open nothing without a
        // credential.
        Config::saveUserCredential(c.signedIn ? std::optional<std::string>("demo-credential") : std::nullopt);
        const std::string title = std::string("通知") + c.name;
        BroadcastView::showMessageBoxView(stored(++id, title, c.jumpType, c.jumpUrl), 7, nav);
        zqtest::advance(1); // the member data has arrived
        // Cleared after the box's first second, so the display count and member requests are
        // dropped and only what the tap sends is compared.
        HomeLinks::clearCalls();
        transport->clearRequests();
        ASSERT_TRUE(zqtest::tapText(window, title)) << c.name;
        zqtest::advance(1);
        EXPECT_FALSE(bar(title)) << c.name;
        EXPECT_EQ(countBodies(), (std::vector<std::string> { "notify_click:" + std::to_string(id) })) << c.name;
        std::string opens = c.opens;
        // The web page case expects the database id in its model: the first case has id 11, so
        // %ID% becomes 1112.
        if (auto at = opens.find("%ID%"); at != std::string::npos)
            opens.replace(at, 4, std::to_string(id * 100 + 12));
        EXPECT_EQ(opened(nav), opens.empty() ? std::vector<std::string> {} : std::vector<std::string> { opens }) << c.name;
        // Only the web page is pushed; the activity centre lies over the screen.
        EXPECT_EQ(nav->viewControllers().size(), c.jumpType == 2 ? 2u : 1u) << c.name;
        // Back to a bare root for the next case: pops what was pushed and removes any activity
        // centre or VIP view laid over the root's view.
        nav->popToRootViewController(false);
        for (const auto& v : nav->topViewController()->view()->subviews())
            if (std::dynamic_pointer_cast<ActivityCenterViewController>(v) || std::dynamic_pointer_cast<UserVIPView>(v))
                v->removeFromSuperview();
    }
}

TEST_F(NoticeBoxTest, ABoxOverABox)
{
    // Both boxes are shown for 7 s. The first has frequency 2 and the second frequency 3, so their
    // marks can be told apart.
    BroadcastView::showMessageBoxView(stored(1, "第一条", 1, "", 2), 7, nav);
    zqtest::advance(2);
    BroadcastView::showMessageBoxView(stored(2, "第二条", 1, "", 3), 7, nav);
    // The first bar is gone at once and marked as a hide would.
    EXPECT_FALSE(bar("第一条"));
    EXPECT_EQ(showHide(1), 2);
    EXPECT_TRUE(bar("第二条"));

    // The first box's timer (7 s) marks the first notice again and leaves the second alone.
    ASSERT_TRUE(sqlDatabase::updateNotice(112, 0, "12"));
    zqtest::advance(5.5);
    EXPECT_EQ(showHide(1), 2);
    EXPECT_EQ(showHide(2), 0);
    EXPECT_TRUE(bar("第二条"));
    EXPECT_TRUE(Application::shared().isStatusBarHidden());

    // Now 7.5 s after the second box showed: its own timer has written 3 and taken it down. Only
    // then does the status bar come back.
    zqtest::advance(2); // the second box's own 7 s
    EXPECT_EQ(showHide(2), 3);
    EXPECT_FALSE(bar("第二条"));
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
    // Each box counted its display once; no clicks.
    EXPECT_EQ(countBodies(), (std::vector<std::string> { "notify_display:1", "notify_display:2" }));
}
