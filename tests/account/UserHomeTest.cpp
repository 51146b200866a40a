// A user's home page: own and other pages, follow and unfollow, a signed-out follow, the home
// button by the page counter, and the way back when the first load fails.
#include "ProfileTestSupport.h"
#include "account/LoginViewController.h"
#include "account/UserHomeViewController.h"

using profiletest::ProfileTest;

namespace {

// Tests UserHomeViewController on the profile fixture: which path loads a page, following and
// unfollowing, a follow while signed out, the home button and a failed first load. SetUp calls
// Tool::countPlusPlus with "0", the same call the home-button test makes before adding "+" once
// per stacked page, so each test starts from that count. openPage creates the page for a user id,
// opens it and settles 1.1 s, so checks run after the loading box is hidden. Checks read requests
// from the fake transport, button alphas and titles, and the navigation depth.
class UserHome : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        Tool::countPlusPlus("0");
    }
    std::shared_ptr<UserHomeViewController> openPage(std::int64_t userId)
    {
        auto page = UserHomeViewController::create(userId);
        open(page);
        settle(1.1); // the feed hid the loading box
        return page;
    }
};

} // namespace

// Id 0 and the signed-in id 10001 load the own page from /user/info/get, with no follow button and
// the avatar at y 50. Any other id asks /user/card with its user_id, gets a follow button, and has
// the avatar at 26. order() restricted to the two paths must hold just one entry, so exactly one
// is asked.
TEST_F(UserHome, OwnAndOtherPagesAskTheirOwnPaths)
{
    struct Case {
        std::int64_t userId;
        std::string path;
        bool followButton;
        double avatarTop;
    };
    const std::vector<Case> cases = {
        { 0, "/user/info/get", false, 50 },
        { 10001, "/user/info/get", false, 50 }, // the signed-in id
        { 10002, "/user/card", true, 26 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userId);
        // Cleared per case so order() sees only this page's requests.
        app.transport->clearRequests();
        auto page = openPage(c.userId);
        EXPECT_EQ(order({ "/user/info/get", "/user/card" }), std::vector<std::string>({ c.path }));
        if (c.path == "/user/card")
            EXPECT_EQ(bodies("/user/card").at(0).value("user_id", 0), c.userId);
        EXPECT_EQ(page->attentionBtn() != nullptr, c.followButton);
        ASSERT_TRUE(page->userHeadImg());
        EXPECT_EQ(page->userHeadImg()->frame().minY(), c.avatarTop);
        EXPECT_EQ(page->view()->viewWithTag(HudOverlayView::kOverlayTag), nullptr);
        app.navigation()->popToRootViewController(false);
    }
}

// is_follow is sent as the strings "true" and "false", not as booleans. The title switches with
// its leading spaces kept, and each tip is gone after 0.9 s.
TEST_F(UserHome, FollowAndUnfollowSendTheirBodiesAndTips)
{
    auto page = openPage(10004); // the demo user does not follow her
    ASSERT_TRUE(page->attentionBtn());
    EXPECT_EQ(page->attentionBtn()->titleForState(ControlState::Normal).value_or(""), "      关注好友");
    struct Step {
        std::string sent, title, tip;
    };
    for (const auto& s : std::vector<Step> { { "true", "      取消关注", "关注好友成功" },
                                             { "false", "      关注好友", "取消关注好友成功" } }) {
        SCOPED_TRACE(s.sent);
        app.transport->clearRequests();
        ASSERT_TRUE(zqtest::tap(page->attentionBtn()));
        app.runUntilIdle();
        auto body = bodies("/user/follow");
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(body[0], Json({ { "user_id", 10004 }, { "is_follow", s.sent } }));
        EXPECT_EQ(page->attentionBtn()->titleForState(ControlState::Normal).value_or(""), s.title);
        EXPECT_TRUE(shows(s.tip));
        app.advance(0.9);
        EXPECT_FALSE(shows(s.tip));
    }
    // A refused follow keeps the button as it was, silently.
    script("/user/follow", { { "h", { { "s", 500 }, { "m", "失败" } } } });
    ASSERT_TRUE(zqtest::tap(page->attentionBtn()));
    app.runUntilIdle();
    EXPECT_EQ(page->attentionBtn()->titleForState(ControlState::Normal).value_or(""), "      关注好友");
    EXPECT_FALSE(shows("失败"));
}

// The user is removed after the page has loaded, so the follow button exists. Tapping it opens the
// login screen with its back button hidden and sends no follow.
TEST_F(UserHome, ASignedOutFollowOpensTheLoginAndSendsNothing)
{
    auto page = openPage(10002);
    Config::delUser();
    ASSERT_TRUE(zqtest::tap(page->attentionBtn()));
    settle(0.5);
    EXPECT_EQ(sent("/user/follow"), 0u);
    auto login = std::dynamic_pointer_cast<LoginViewController>(top());
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isBtnBackHidden);
}

// The page itself adds one to the stacked count. 3 + 1 = 4 keeps the home button at alpha 0, and 4
// + 1 = 5 shows it at 1. Scrolling down 120 hides the back button; scrolling up 60 brings it back,
// while the home button follows the same five-page rule.
TEST_F(UserHome, TheHomeButtonShowsFromTheFifthStackedPage)
{
    for (int stacked : { 3, 4 }) {
        SCOPED_TRACE(stacked);
        Tool::countPlusPlus("0");
        for (int i = 0; i < stacked; ++i)
            Tool::countPlusPlus("+");
        auto page = openPage(10002); // one more
        EXPECT_EQ(page->homeButton()->alpha(), stacked + 1 >= 5 ? 1.0 : 0.0);
        // Scrolling on hides both; back toward the top shows the home button only from five.
        page->scrollTable(false, 120);
        app.advance(0.4);
        EXPECT_EQ(page->backButton()->alpha(), 0.0);
        page->scrollTable(true, 60);
        app.advance(0.4);
        EXPECT_EQ(page->backButton()->alpha(), 1.0);
        EXPECT_EQ(page->homeButton()->alpha(), stacked + 1 >= 5 ? 1.0 : 0.0);
        app.navigation()->popToRootViewController(false);
    }
    // Returning to the page rebuilds it once: one back and one home button.
    auto page = openPage(10002);
    // A second viewWillAppear simulates returning to the page. Buttons at x 10 and 53 wide are
    // counted to prove the back button was not added twice.
    page->viewWillAppear(false);
    settle(1.1);
    int backs = 0;
    for (const auto& v : page->view()->subviews())
        if (auto b = std::dynamic_pointer_cast<Button>(v); b && b->frame().minX() == 10 && b->frame().width() == 53)
            ++backs;
    EXPECT_EQ(backs, 1);
    ASSERT_TRUE(zqtest::tap(page->backButton()));
    settle(0.5);
    EXPECT_EQ(depth(), 1u);
}

TEST_F(UserHome, AFailedFirstLoadLeavesAWayBack)
{
    // The card request fails with no reply body, so the no-network text shows. After 2.5 s a back
    // button is there and leads to the root, with the view count back at 0.
    script("/user/card", nullptr, -1004);
    auto page = openPage(10002);
    EXPECT_TRUE(shows("世界上最遥远的距离就是没网"));
    settle(2.5);
    ASSERT_TRUE(page->backButton());
    ASSERT_TRUE(zqtest::tap(page->backButton()));
    settle(0.5);
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(Tool::getViewCount(), 0);

    // A refusal shows the server's message and leaves by itself.
    script("/user/card", { { "h", { { "s", 404 }, { "m", "用户不存在" } } } });
    open(UserHomeViewController::create(10099));
    app.runUntilIdle();
    EXPECT_TRUE(shows("用户不存在"));
    settle(1.5);
    EXPECT_EQ(depth(), 1u);
}
