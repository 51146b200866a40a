// The article page and the linked article page over the dev server: opening from a topic row
// with the row's own record, likes and their outcomes, shares, guests, the swipes over the page,
// tapped links and a reload, the depth counter with swipe-backs, and the linked page's record.
#include "ArticleTestSupport.h"
#include "account/UserHomeViewController.h"
#include "activity/ShareView.h"
#include "content/NewestRecommendViewController.h"
#include "content/WebViewController.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/ui/LaidOutLines.h"

using articletest::ArticleTest;
using articletest::ok;
using articletest::refused;

namespace {

// Like requests go to this path on the dev server.
const char* kLike = "/content/like";
// A linked-page address whose query carries the article id, source topic and action id 3; these
// become the body of the record request.
const std::string kLinked = "http://127.0.0.1:10080/web/article/502.html?id=502&article_id=502&actionSource=topic&actionId=3";

// openFromTopic keeps the topic list and the tapped row's record so tests can compare them with
// the page afterwards.
class ArticlePage : public ArticleTest {
protected:
    // The latest topic's first row, tapped on the home's topic overlay.
    std::shared_ptr<ContentViewController> openFromTopic()
    {
        // The home's topic list is given 1.5 s to load before its first row is taken.
        topic = homeScreen()->recommendView();
        settle(1.5);
        EXPECT_FALSE(topic->displayArticleList().empty());
        row = topic->displayArticleList().at(0);
        topic->tableViewDidSelectRowAtIndexPath(*topic->tableView(), IndexPath { 0, 0 });
        settle(1);
        // Null when the top screen is not an article page; callers ASSERT on it.
        auto page = std::dynamic_pointer_cast<ContentViewController>(top());
        EXPECT_TRUE(page);
        return page;
    }
    // The address is set before the push, so the page loads it as it appears.
    std::shared_ptr<WebViewController> openLinked(const std::string& url)
    {
        auto page = WebViewController::create();
        page->set_url(url);
        return push(page);
    }

    std::shared_ptr<NewestRecommendViewController> topic;
    std::shared_ptr<ArticleInfo> row;
};

} // namespace

TEST_F(ArticlePage, OpensATopicRowWithItsOwnRecordAndTheSignedInAddress)
{
    auto page = openFromTopic();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->itemContent(), row) << "the row's record itself";
    // The page address is the row's url plus isclient=1, the credential, source topic and action
    // id 0. value_or("?") turns a missing credential into a mismatch.
    EXPECT_EQ(page->strUrl(), row->url + "&isclient=1&c=" + Config::getUserCredential().value_or("?") + "&actionSource=topic&actionId=0");
    EXPECT_EQ(page->webView()->currentURL(), page->strUrl());
    EXPECT_TRUE(page->webView()->engine().pageText().find(row->title) != std::string::npos);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageBegin).back(), "进入文章详情页");
    EXPECT_EQ(page->likeBadge()->titleForState(ControlState::Normal).value_or(""), std::to_string(row->likeCount));
    // Under 100 likes the badge is 25 wide, and from 100 on it is 31: 99 gives 25, while 100 gives
    // 31.
    EXPECT_EQ(page->likeBadge()->frame().width(), row->likeCount < 100 ? 25 : 31);
    EXPECT_TRUE(page->homeButton()->isHidden());
    // A bar 60 high at the foot of the 375 by 667 screen, at y = 607.
    EXPECT_EQ(page->bar()->frame(), (Rect { 0, 667 - 60, 375, 60 }));
    EXPECT_EQ(page->backButton()->frame().x(), 15);
    // The comment button sits at 375 − 53 − 15 = 307, and the like button 20 further left at 307 −
    // 53 − 20 = 234.
    EXPECT_EQ(page->commentButton()->frame().x(), 375 - 53 - 15);
    EXPECT_EQ(page->likeButton()->frame().x(), 375 - 53 - 15 - 53 - 20);
    EXPECT_TRUE(nav()->interactivePopGestureRecognizer()->isEnabled()) << "on once the page loaded";
}

TEST_F(ArticlePage, ALikeChangesBadgeButtonRecordAndRowOnlyOn200)
{
    auto page = openFromTopic();
    ASSERT_TRUE(page);
    Analytics::resetForTesting();
    const std::int64_t before = row->likeCount;
    const std::string badge = std::to_string(before);
    struct Case {
        const char* name;
        Json reply;
        long transportError;
        bool login;
    };
    // Four failures: a 500, an empty body, a transport error and a 403. None changes the badge,
    // image, record or row, and the button is enabled again each time.
    for (const Case& c : std::vector<Case> {
             { "server error", refused(500, "服务器忙"), 0, false },
             { "no body", ok(nullptr), 0, false },
             { "transport", Json(), -1001, false },
             { "signed out on the server", refused(403, "请先登录"), 0, true },
         }) {
        SCOPED_TRACE(c.name);
        script(kLike, c.reply, c.transportError);
        ASSERT_TRUE(zqtest::tap(page->likeButton()));
        settle(0.5);
        EXPECT_TRUE(page->likeButton()->isEnabled());
        EXPECT_EQ(page->likeBadge()->titleForState(ControlState::Normal).value_or(""), badge);
        EXPECT_EQ(page->likeButton()->backgroundImageForState(ControlState::Normal), Image::named("btn_like.png"));
        EXPECT_EQ(row->likeCount, before);
        EXPECT_FALSE(row->isLike);
        EXPECT_EQ(loginOnTop() != nullptr, c.login);
        // When sign-in opened, the comma runs the pop and the settle together under the if.
        if (c.login)
            nav()->popViewController(false), settle(0.5);
    }
    // With the script gone, the dev server answers the fifth tap with a like.
    app.transport->remove(kLike);
    std::vector<Json> posted;
    auto observer = std::make_shared<int>();
    NotificationCenter::defaultCenter().addObserver(observer, "notifition_updateArticleLikeCount",
                                                    [&posted](const Notification& n) { posted.push_back(std::any_cast<Json>(n.object)); });
    ASSERT_TRUE(zqtest::tap(page->likeButton()));
    settle(0.5);
    // The body sends the id as a string and is_like as 1.
    EXPECT_EQ(bodies(kLike).back(), (Json { { "id", std::to_string(row->articleId) }, { "content_type", "article" }, { "is_like", 1 } }));
    EXPECT_EQ(page->likeBadge()->titleForState(ControlState::Normal).value_or(""), std::to_string(before + 1));
    EXPECT_EQ(page->likeButton()->backgroundImageForState(ControlState::Normal), Image::named("btn_like_finish_detial.png"));
    EXPECT_TRUE(row->isLike);
    EXPECT_EQ(row->likeCount, before + 1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (Json { { "articleId", std::to_string(row->articleId) }, { "changeLikeCount", "1" } }));
    // One contentEvent71 per tap: the four failed taps and the liked one.
    EXPECT_EQ(events(), (std::vector<std::string> { "contentEvent71", "contentEvent71", "contentEvent71", "contentEvent71",
                                                    "contentEvent71" }));

    // Back on the topic, the row shows the server's count once.
    ASSERT_TRUE(zqtest::tap(page->backButton()));
    settle(1);
    auto cell = std::dynamic_pointer_cast<RecommendCell>(topic->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 }));
    ASSERT_TRUE(cell);
    // The row shows before + 1, not before + 2, although it shares the page's record and the count
    // notification was posted too.
    EXPECT_EQ(cell->labelLike->text(), std::to_string(before + 1));
}

TEST_F(ArticlePage, ALikeWhoseReplyCountDiffersLeavesTheRowWithTheServersCountOnce)
{
    // Others liked the article meanwhile: the reply's count is the one to show, on the page and
    // on the topic's row, whose record is the page's own.
    auto page = openFromTopic();
    ASSERT_TRUE(page);
    const std::int64_t before = row->likeCount;
    struct Step {
        const char* name;
        bool liked;
        std::int64_t count;
    };
    // The reply's count wins over a local step. With 5 likes before, the like shows 12 and the
    // unlike that follows shows 15.
    for (const Step& s : std::vector<Step> {
             { "a like answered with seven more", true, before + 7 },
             { "an unlike answered with three more", false, before + 10 },
         }) {
        SCOPED_TRACE(s.name);
        script(kLike, ok({ { "is_like", s.liked }, { "like_count", s.count } }));
        ASSERT_TRUE(zqtest::tap(page->likeButton()));
        settle(0.5);
        EXPECT_EQ(page->likeBadge()->titleForState(ControlState::Normal).value_or(""), std::to_string(s.count));
        EXPECT_EQ(row->isLike, s.liked);
        EXPECT_EQ(row->likeCount, s.count);
        auto cell = std::dynamic_pointer_cast<RecommendCell>(topic->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 }));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->labelLike->text(), std::to_string(s.count)) << "the row as it is drawn";
    }
    ASSERT_TRUE(zqtest::tap(page->backButton()));
    settle(1);
    auto cell = std::dynamic_pointer_cast<RecommendCell>(topic->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labelLike->text(), std::to_string(before + 10));
    EXPECT_EQ(row->likeCount, before + 10);
}

TEST_F(ArticlePage, GuestsAreSentToSignInWithABackButtonAndTheLeftSwipeStillOpensComments)
{
    auto page = openFromTopic();
    ASSERT_TRUE(page);
    // The user is removed after the page has loaded signed in, so each tap meets a guest.
    Config::delUser();
    for (auto button : { page->likeButton(), page->shareButton(), page->commentButton() }) {
        ASSERT_TRUE(zqtest::tap(button));
        settle(1);
        auto login = loginOnTop();
        ASSERT_TRUE(login);
        // From the article page, sign-in opens with its back button hidden; the linked page's
        // sign-in keeps it.
        EXPECT_TRUE(login->isBtnBackHidden);
        nav()->popViewController(false);
        settle(0.5);
    }
    // No like request is sent for a guest.
    EXPECT_EQ(sent(kLike), 0u);
    EXPECT_FALSE(commentsOnTop());
    // The left swipe still opens comments for the page's article.
    page->swipedLeft();
    settle(0.5);
    auto comments = commentsOnTop();
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->articleId(), page->itemContent()->articleId);
}

TEST_F(ArticlePage, ShareHandsThePageWithTheUserIdToThePanel)
{
    ShareView::resetForTesting();
    auto page = openFromTopic();
    ASSERT_TRUE(page);
    ASSERT_TRUE(zqtest::tap(page->shareButton()));
    settle(0.5);
    auto panel = ShareView::getShareInstance();
    EXPECT_EQ(panel->superview(), page->view());
    EXPECT_EQ(panel->shareDelegate(), page);
    // The shared link uses isclient=0 and the user id, where the page address uses isclient=1 and
    // the credential.
    EXPECT_EQ(panel->shareUrl, row->url + "&isclient=0&user_id=" + std::to_string(Config::getUserId()) + "&actionSource=topic&actionId=0");
    EXPECT_EQ(panel->shareTitle, row->title);
    EXPECT_EQ(panel->shareObjectId, row->articleId);
    EXPECT_EQ(panel->alpha(), 1);
    page->touchUpCloseShare();
    settle(0.5);
    // Closing takes the panel off the page and hides it.
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(ArticlePage, ASwipeUpHidesTheBarOnlyAfterFiftyPointsDown)
{
    auto page = openFromTopic();
    ASSERT_TRUE(page);
    auto& engine = page->webView()->engine();
    struct Step {
        const char* offset;
        bool up;
        double alpha;
    };
    for (const Step& s : std::vector<Step> {
             { "49", true, 1 },  // 49 since the last swipe: the bar stays
             { "99", true, 0 },  // 50 more: hidden
             { "99", true, 1 },  // no move since: shown again
             { "60", false, 1 }, // down shows it
             { "110", true, 0 },
         }) {
        SCOPED_TRACE(s.offset);
        // The page reads its scroll offset through this script answer, so each step sets the
        // offset the page sees.
        engine.setScriptAnswer("window.pageYOffset", s.offset);
        s.up ? page->swipedUp() : page->swipedDown();
        app.advance(0.4);
        EXPECT_EQ(page->bar()->alpha(), s.alpha);
    }
    // A real fling up over the page is recognised together with the page's scrolling.
    engine.setScriptAnswer("window.pageYOffset", "110");
    page->swipedDown();
    app.advance(0.4);
    engine.setScriptAnswer("window.pageYOffset", "400");
    // From 110 to 400 is 290 points, past the 50 needed, so the dragged fling hides the bar.
    zqtest::drag(Point { 187, 500 }, Point { 187, 300 }, 5, 0.1);
    app.advance(0.4);
    EXPECT_EQ(page->bar()->alpha(), 0);
}

TEST_F(ArticlePage, TappedLinksAndOneReload)
{
    auto page = openFromTopic();
    ASSERT_TRUE(page);
    auto& engine = page->webView()->engine();
    struct Case {
        std::string url;
        std::int64_t userId; // a user page, or
        bool linked;         // the linked page, or nothing
        const char* event;
    };
    for (const Case& c : std::vector<Case> {
             { "art://456", 456, false, "contentEvent67" },
             { "art://&123", 123, false, "contentEvent73" },
             { "art://&3000000000", 3000000000LL, false, "contentEvent73" },
             { kLinked, 0, true, "" },
             { "art://", 0, false, "" },
             { "mailto:editor@example.com", 0, false, "" },
         }) {
        SCOPED_TRACE(c.url);
        Analytics::resetForTesting();
        // The bar is faded out first so a linked open can be seen bringing it back to 1.
        page->bar()->setAlpha(0);
        engine.clickLink(c.url);
        settle(0.5); // before an unknown user's page goes back by itself
        if (c.userId) {
            auto user = std::dynamic_pointer_cast<UserHomeViewController>(top());
            ASSERT_TRUE(user);
            EXPECT_EQ(user->userId(), c.userId);
            EXPECT_EQ(events(), (std::vector<std::string> { c.event }));
        } else if (c.linked) {
            auto linked = std::dynamic_pointer_cast<WebViewController>(top());
            ASSERT_TRUE(linked);
            EXPECT_EQ(linked->url(), c.url);
            EXPECT_EQ(page->bar()->alpha(), 1);
        } else {
            EXPECT_EQ(top(), page);
        }
        // Anything pushed is popped back to the article before the next link.
        if (top() != page)
            nav()->popToViewController(page, false);
        settle(1.5);
        EXPECT_EQ(page->webView()->currentURL(), page->strUrl()) << "the article stays";
    }

    // A reload fetches the article's html path from the dev server once more.
    const std::string path = "/web/article/" + std::to_string(row->articleId) + ".html";
    const size_t loads = sent(path);
    page->webView()->reload();
    settle(2);
    EXPECT_EQ(sent(path), loads + 1);
}

TEST_F(ArticlePage, TheDepthCounterAfterSwipeBacksAndTheHomeButton)
{
    auto page = openFromTopic();
    ASSERT_TRUE(page);
    EXPECT_EQ(Tool::getViewCount(), 1);
    // A drag from the left edge, from x 2 to 330 in ten steps over 0.3 s, is the swipe back.
    auto swipeBack = [&] {
        zqtest::drag(Point { 2, 300 }, Point { 330, 300 }, 10, 0.3);
        settle(1);
    };
    // Four more counted pages: the fifth shows the home button.
    std::vector<std::shared_ptr<WebViewController>> linked;
    // The counter reads 2, 3, 4 and 5 after each linked page; only the fourth page, at 5, shows
    // the home button.
    for (int i = 0; i < 4; ++i) {
        linked.push_back(openLinked(kLinked));
        EXPECT_EQ(Tool::getViewCount(), 2 + i);
        ASSERT_TRUE(linked.back()->homeButton());
        EXPECT_EQ(linked.back()->homeButton()->isHidden(), 2 + i < 5);
    }
    // Swiping back from the fourth linked page drops the counter from 5 to 4, and the back button
    // then drops it to 3.
    swipeBack();
    EXPECT_EQ(top(), linked[2]);
    EXPECT_EQ(Tool::getViewCount(), 4);
    ASSERT_TRUE(zqtest::tap(linked[2]->backButton()));
    settle(1);
    EXPECT_EQ(Tool::getViewCount(), 3);
    // Home sets 0 and the pages gone on the way never take it below.
    auto last = openLinked(kLinked);
    // Another page takes the counter to 4; the home button then pops to the root and the counter
    // ends at 0.
    EXPECT_EQ(Tool::getViewCount(), 4);
    last->onButtonHome();
    settle(1);
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(Tool::getViewCount(), 0);
}

TEST_F(ArticlePage, TheLinkedPageAsksForItsRecordAndThenShowsTheBar)
{
    auto page = openLinked(kLinked);
    // The query's article_id stays a string, its source is kept, and action id 3 is sent as a
    // number.
    EXPECT_EQ(bodies("/content/article").back(), (Json { { "article_id", "502" }, { "source", "topic" }, { "action_id", 3 } }));
    ASSERT_TRUE(page->itemContent());
    EXPECT_EQ(page->itemContent()->articleId, 502);
    ASSERT_TRUE(page->bar());
    EXPECT_EQ(page->bar()->alpha(), 1);
    EXPECT_EQ(page->likeBadge()->titleForState(ControlState::Normal).value_or(""),
              std::to_string(page->itemContent()->likeCount));

    // Signed out: the like opens sign-in without a back button; share and comment work.
    Config::delUser();
    ASSERT_TRUE(zqtest::tap(page->likeButton()));
    settle(1);
    auto login = loginOnTop();
    ASSERT_TRUE(login);
    // The linked page's sign-in keeps its back button.
    EXPECT_FALSE(login->isBtnBackHidden);
    nav()->popViewController(false);
    settle(0.5);
    ASSERT_TRUE(zqtest::tap(page->commentButton()));
    settle(0.5);
    auto comments = commentsOnTop();
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->articleId(), page->itemContent()->articleId);
    nav()->popViewController(false);
    settle(0.5);
    ASSERT_TRUE(zqtest::tap(page->shareButton()));
    settle(0.5);
    EXPECT_EQ(ShareView::getShareInstance()->superview(), page->view());
    // Signed out, the share link carries user_id=0.
    EXPECT_NE(ShareView::getShareInstance()->shareUrl.find("&isclient=0&user_id=0&actionSource=topic&actionId=0"),
              std::string::npos);
}

TEST_F(ArticlePage, ALinkedPageWithoutItsRecordStaysWithoutABar)
{
    struct Case {
        Json reply;
        long transportError;
        const char* tip;
    };
    // A 404 and a -1004 transport failure; each shows its tip for about 2 s.
    for (const Case& c : std::vector<Case> { { refused(404, "文章不存在或已删除"), 0, "文章不存在或已删除" },
                                             { Json(), -1004, "世界上最遥远的距离就是没网" } }) {
        SCOPED_TRACE(c.tip);
        script("/content/article", c.reply, c.transportError);
        auto page = WebViewController::create();
        // An address with no query, so the record request sends an empty id, an empty source and
        // action id 0.
        page->set_url("http://127.0.0.1:10080/web/article/502.html");
        app.navigation()->pushViewController(page, false);
        app.runUntilIdle();
        EXPECT_TRUE(shows(c.tip));
        EXPECT_EQ(bodies("/content/article").back(), (Json { { "article_id", "" }, { "source", "" }, { "action_id", 0 } }));
        EXPECT_FALSE(page->bar());
        // Without a record there is no article to comment on, so the swipe opens nothing.
        page->swipedLeft();
        EXPECT_FALSE(commentsOnTop()) << "no article 0";
        app.advance(2.1);
        EXPECT_FALSE(shows(c.tip));
        nav()->popToRootViewController(false);
        settle(0.5);
    }
}

TEST_F(ArticlePage, PicturesFitTheViewAndBlocksAreSpacedByTheirMargins)
{
    // An article with two pictures 750 wide between its paragraphs.
    auto page = openLinked("http://127.0.0.1:10080/web/article/501.html?id=501");
    settle(2);
    std::vector<LaidOutLine> lines;
    // The last LaidOutLines view among the scroll view's subviews supplies the laid-out lines.
    for (const auto& v : page->webView()->scrollView()->subviews())
        if (auto* laidOut = dynamic_cast<const LaidOutLines*>(v.get()))
            lines = laidOut->laidOutLines();
    int pictures = 0;
    for (const auto& line : lines)
        if (line.picture) {
            ++pictures;
            // Pictures end within 375 − 8 = 367 points, with half a point of slack.
            EXPECT_LE(line.frame.maxX(), 375 - 8 + 0.5);
            // Width over height stays 750 / 500 = 1.5 within 0.01, so pictures scale without
            // stretching.
            EXPECT_NEAR(line.frame.width() / line.frame.height(), 750.0 / 500, 0.01);
        }
    EXPECT_EQ(pictures, 2);
    // Paragraph margins are 12 points, headings' at most 18; a line adds its share of line-height.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i].frame.y() - lines[i - 1].frame.maxY(), 18 + 6) << "after line " << i - 1;
}
