// The topic page over the dev server's backend: loading and its retry, the reveal one article a
// pull, the end footer, row taps, likes and their outcomes, the count notifications, sign-in
// for guests, the calendar and a past topic's screen.
#include "../support/app/AppHarness.h"
#include "ExView/HudOverlayView.h"
#include "account/LoginViewController.h"
#include "account/UserHomeViewController.h"
#include "activity/ShareView.h"
#include "cinema/HomeLinks.h"
#include "content/CommentViewController.h"
#include "content/NewestRecommendViewController.h"
#include "content/OldRecommendViewController.h"
#include "core/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ImageFetcher.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace {

// Tests drive the newest topic page and the past-issue screen over a fake transport and a virtual
// clock. Each test installs handlers for the topic, past-topic and like paths, make() puts the
// page on a host screen in a navigation stack, and app.advance moves time so that timers,
// animations and delayed replies fire. topicReply builds topic 42 with n articles from article(),
// loaded() waits out the one-second start delay, and pull() fakes the bottom refresh that reveals
// the next article. Handlers must be set before time advances, because the first request goes out
// one second after creation.
const char* kTopic = "/content/topic";
const char* kPast = "/content/topic/past/v1.2";
const char* kTopicLike = "/content/like";

// Wraps a body in the status-200 header that the page takes as success.
Json topicOk(const Json& b) { return { { "h", { { "s", 200 }, { "m", "" } } }, { "b", b } }; }

// By default each article is unliked, with 5 likes and 2 comments, and its publisher is user
// 70+id. So article 1's publisher is 71, the user id that the avatar test expects.
Json article(int id, bool liked = false, int likes = 5)
{
    return { { "content_type", "article" },
             { "article",
               { { "id", id }, { "title", "文章" + std::to_string(id) }, { "abstract", "摘要" }, { "is_like", liked ? 1 : 0 },
                 { "like_count", likes }, { "comment_count", 2 }, { "published_by", { { "id", 70 + id } } } } } };
}

// The label and date feed the read-through footer: "暮鼓" with "2016-3-7" gives "2016.3.7的暮鼓已经看完".
Json topicReply(int articles, const char* label = "暮鼓", const char* date = "2016-3-7")
{
    Json list = Json::array();
    for (int i = 1; i <= articles; ++i)
        list.push_back(article(i));
    return topicOk({ { "id", 42 }, { "label", label }, { "content", "今晚看什么" }, { "name", "今日暮鼓" }, { "date", date },
                { "bandage_desc1", "灯光熄灭之后" }, { "bandage_desc2", "故事才刚刚开始" }, { "like_count", 10 },
                { "is_like", 0 }, { "content_list", list } });
}

struct TopicPage : ::testing::Test {
    // The page over a host screen in a navigation stack, as the home holds it.
    void make(std::int64_t id = 0)
    {
        host = std::make_shared<ViewController>();
        nav = NavigationController::create(host);
        nav->setNavigationBarHidden(true); // as the app's root stack
        window = zqtest::showWindow(nav);
        page = NewestRecommendViewController::create(Rect { 0, 0, 375, 667 }, id);
        host->view()->addSubview(page);
        // The shared int is only an identity for the observer. Every article push posted by a row
        // tap is collected in pushed.
        NotificationCenter::defaultCenter().addObserver(observer, "notifition_pushContentview",
                                                        [this](const Notification& n) { pushed.push_back(n); });
    }
    void loaded(int articles = 3)
    {
        // The one-second advance passes the start delay, and runUntilIdle then delivers the reply.
        app.transport->on(kTopic, topicReply(articles));
        make();
        app.advance(1.0);
        app.runUntilIdle();
        ASSERT_TRUE(page->recommendInfo());
        zqtest::layout();
    }
    void pull()
    {
        auto control = page->refreshControl();
        // Calls the refresh delegate directly instead of dragging. The 0.4 s advance lets the
        // reveal finish before layout.
        control->delegate()->refreshControlDidEngageRefreshDirection(*control, RefreshDirectionBottom);
        app.advance(0.4);
        zqtest::layout();
    }
    std::shared_ptr<RecommendCell> cell(long row)
    {
        return std::dynamic_pointer_cast<RecommendCell>(page->tableView()->cellForRowAtIndexPath(IndexPath { 0, row }));
    }
    bool loginOnTop() const { return std::dynamic_pointer_cast<LoginViewController>(nav->topViewController()) != nullptr; }
    // Reads the labels tagged 1 and 2 in the bottom view. Three articles read 3/4 at first and 4/4
    // after one pull; no articles reads 1/1.
    std::string counter() const
    {
        auto bottom = page->refreshControl()->bottomView();
        auto current = std::dynamic_pointer_cast<Label>(bottom->viewWithTag(1));
        auto total = std::dynamic_pointer_cast<Label>(bottom->viewWithTag(2));
        return current->text() + "/" + total->text();
    }

    zqtest::AppHarness app;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> host;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<NewestRecommendViewController> page;
    std::shared_ptr<int> observer = std::make_shared<int>();
    std::vector<Notification> pushed;
};

} // namespace

TEST_F(TopicPage, LoadsOneSecondAfterCreationAndRetriesEverySecondWithTheErrorBox)
{
    int asked = 0;
    app.transport->on(kTopic, [&](const HttpRequest& r) {
        ++asked;
        // The newest issue is asked with id as the string "0".
        EXPECT_EQ(r.json["b"]["id"], "0");
        if (asked <= 2)
            return FakeReply::error(-1004);
        FakeReply reply = FakeReply::json(topicReply(2));
        reply.delay = 2.5; // slower than the retry
        return reply;
    });
    make();
    app.advance(0.9);
    // Nothing is asked before the first second has passed.
    EXPECT_EQ(asked, 0);
    app.advance(0.1);
    EXPECT_EQ(asked, 1);
    app.runUntilIdle();
    EXPECT_TRUE(app.showsText(RecommendViewController::kNoNetwork));
    app.advance(1.0);
    EXPECT_EQ(asked, 2);
    app.advance(1.0);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(app.showsText("加载中..."));
    // The third request went out at 3.0 s and is answered at 5.5 s. The ticks at 4 s and 5 s fall
    // while it is pending, so the count stays 3.
    app.advance(2.0); // ticks while the third request is under way ask nothing
    EXPECT_EQ(asked, 3);
    app.advance(1.0);
    EXPECT_EQ(page->currRecommendId(), 42);
    // Only the first article is shown until the page is pulled.
    EXPECT_EQ(page->displayArticleList().size(), 1u);
    EXPECT_FALSE(page->isRetrying());
    app.advance(3.0);
    EXPECT_EQ(asked, 3);
    // The default label "暮鼓" gives the night logo placeholder.
    EXPECT_EQ(page->recommendLogoPlaceholderImageUrl(), "image_recommend_night_logo_default.png");
    // Seen topic ids are stored as a comma-terminated list, even for a guest.
    EXPECT_EQ(Config::getSeenRecommendIds(), "42,") << "a guest's seen topics";
}

TEST_F(TopicPage, ASuccessWithoutATopicIsAFailure)
{
    int asked = 0;
    app.transport->on(kTopic, [&](const HttpRequest&) {
        // The first reply is status 200 with an empty body. It shows the no-network box, and the
        // next one-second tick asks again.
        return FakeReply::json(++asked == 1 ? topicOk(Json::object()) : topicReply(1));
    });
    make();
    app.advance(1.0);
    app.runUntilIdle();
    EXPECT_TRUE(app.showsText(RecommendViewController::kNoNetwork));
    app.advance(1.0);
    app.runUntilIdle();
    EXPECT_TRUE(page->recommendInfo());
}

TEST_F(TopicPage, RevealsOneArticleAPullThenTheFooter)
{
    loaded(3);
    // A load shows 1 row and each pull adds one. With 3 articles, the third row brings the end
    // tip.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(counter(), "3/4");
    pull();
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(counter(), "4/4");
    EXPECT_FALSE(page->endTipIsShow());
    pull();
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(page->endTipIsShow());
    // Displayed entries are the same shared pointers as the topic's article list.
    EXPECT_EQ(page->displayArticleList()[2], page->recommendInfo()->articleList[2]);
    EXPECT_TRUE(page->tableView()->isScrollEnabled());
    // The footer: read-through line, "-:-" until the countdown ticks, then hh:mm:ss.
    auto countdown = std::dynamic_pointer_cast<Label>(page->viewWithTag(RecommendViewController::kCountdownTag));
    ASSERT_TRUE(countdown);
    EXPECT_EQ(countdown->text(), "-:-");
    auto readThrough = std::dynamic_pointer_cast<Label>(page->tableView()->tableFooterView()->subviews().at(0));
    EXPECT_EQ(readThrough->text(), "2016.3.7的暮鼓已经看完");
    app.advance(1.0);
    // Once the countdown has ticked, it reads hh:mm:ss, which is 8 characters.
    EXPECT_EQ(countdown->text().size(), 8u);

    // Signing in drops the footer; nothing is asked again.
    const auto asked = app.transport->requestsTo(kTopic).size();
    // The sign-in reload notification.
    NotificationCenter::defaultCenter().post("notifition_reloadRecommendView");
    EXPECT_FALSE(page->tableView()->tableFooterView());
    EXPECT_FALSE(page->endTipIsShow());
    EXPECT_EQ(app.transport->requestsTo(kTopic).size(), asked);
}

TEST_F(TopicPage, ATopicWithoutArticlesCountsOneOfOneAndEndsAtTheFirstPull)
{
    loaded(0);
    EXPECT_EQ(counter(), "1/1");
    pull();
    EXPECT_TRUE(page->endTipIsShow());
    // After the end tip, the bottom view with the counter is removed.
    EXPECT_FALSE(page->refreshControl()->bottomView());
}

TEST_F(TopicPage, ARowTapPostsTheSharedRecord)
{
    loaded(2);
    ASSERT_TRUE(zqtest::tapText("文章1"));
    ASSERT_EQ(pushed.size(), 1u);
    // The notification carries the row's shared record. actionSource is "topic" and actionId is 0
    // for the newest issue.
    auto posted = std::any_cast<std::shared_ptr<ArticleInfo>>(pushed[0].object);
    EXPECT_EQ(posted, page->recommendInfo()->articleList[0]) << "the row's own record, not a copy";
    EXPECT_EQ(posted->actionSource, "topic");
    EXPECT_EQ(posted->actionId, 0);
    EXPECT_TRUE(posted->isView);
    // The tap records the article as seen and greys its summary to 141, 141, 141.
    EXPECT_EQ(Config::getSeenArticleIds(), "1,");
    EXPECT_EQ(cell(0)->labelSummary->textColor(), Color::rgb(141, 141, 141));
}

TEST_F(TopicPage, ArticleLikeOutcomes)
{
    // Each case gives the like reply and the expected end state: the record's isLike, the label
    // count, and whether sign-in is pushed.
    struct Case {
        const char* name;
        std::function<FakeReply(const HttpRequest&)> reply;
        bool liked;
        std::string count;
        bool login;
    };
    const Case cases[] = {
        { "taken", [](const HttpRequest&) { return FakeReply::json(topicOk({ { "is_like", true }, { "like_count", 9 } })); }, true, "9", false },
        { "refused", [](const HttpRequest&) { return FakeReply::json({ { "h", { { "s", 500 } } } }); }, false, "5", false },
        { "signed out at the server", [](const HttpRequest&) { return FakeReply::json({ { "h", { { "s", 403 } } } }); }, false, "5", true },
        { "no network", [](const HttpRequest&) { return FakeReply::error(-1004); }, false, "5", false },
    };
    // A signed-in user, so that the like tap reaches the server instead of opening sign-in.
    app.signInDemoUser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh page with 2 articles, so every case starts from 5 unliked
        // likes.
        loaded(2);
        app.transport->on(kTopicLike, c.reply);
        auto row = cell(0);
        ASSERT_TRUE(zqtest::tap(row->buttonLike));
        // The tap is drawn at once: 5 becomes 6 and the heart turns red before any reply.
        EXPECT_EQ(row->labelLike->text(), "6") << "drawn at the tap";
        EXPECT_EQ(row->buttonLike->currentImage().loadedName(), "button_heart_red.png");
        app.runUntilIdle();
        const auto& record = *page->displayArticleList()[0];
        EXPECT_EQ(record.isLike, c.liked);
        // Only "taken" keeps the like and shows the server's count of 9. Every other case rolls
        // back to 5 with a gray heart, and only 403 also pushes sign-in.
        EXPECT_EQ(row->labelLike->text(), c.count);
        EXPECT_EQ(row->buttonLike->currentImage().loadedName(),
                  c.liked ? "button_heart_red.png" : "button_heart_gray.png");
        EXPECT_EQ(loginOnTop(), c.login);
        const auto body = app.transport->requestsTo(kTopicLike).back().json["b"];
        // For an article, the body sends the id as a string, with content_type "article" and
        // is_like 1.
        EXPECT_EQ(body, (Json { { "id", "1" }, { "content_type", "article" }, { "is_like", 1 } }));
    }
}

TEST_F(TopicPage, OneArticleLikeAtATimeAcrossRows)
{
    app.signInDemoUser();
    loaded(2);
    // The pull reveals the second row, so that cell(1) exists.
    pull();
    FakeReply slow = FakeReply::json(topicOk({ { "is_like", true }, { "like_count", 6 } }));
    slow.delay = 1;
    app.transport->on(kTopicLike, [slow](const HttpRequest&) { return slow; });
    // The rows' like buttons, as their taps send them.
    page->touchUpLikeArticle(cell(0)->buttonLike);
    page->touchUpLikeArticle(cell(1)->buttonLike);
    // While the first like is pending, a like on another row is dropped entirely. After 1.1 s a
    // new like can be sent, which makes 2 requests in all.
    EXPECT_EQ(cell(1)->labelLike->text(), "5") << "the second tap is ignored";
    app.advance(1.1);
    page->touchUpLikeArticle(cell(1)->buttonLike);
    EXPECT_EQ(app.transport->requestsTo(kTopicLike).size(), 2u);
}

TEST_F(TopicPage, TopicLikeFollowsTheServer)
{
    app.signInDemoUser();
    loaded(1);
    // A 403 on the topic like: the count goes 10 to 11 at the tap, then back to 10 after the
    // reply.
    app.transport->on(kTopicLike, [](const HttpRequest&) { return FakeReply::json({ { "h", { { "s", 403 } } } }); });
    ASSERT_TRUE(zqtest::tap(page->likeButton()));
    EXPECT_EQ(page->likeCountLabel()->text(), "11");
    app.runUntilIdle();
    EXPECT_EQ(page->likeCountLabel()->text(), "10");
    EXPECT_FALSE(loginOnTop()) << "a topic like never opens sign-in";
    // is_like given as the string "1" still sets the topic as liked.
    app.transport->on(kTopicLike, [](const HttpRequest&) { return FakeReply::json(topicOk({ { "is_like", "1" }, { "like_count", 11 } })); });
    ASSERT_TRUE(zqtest::tap(page->likeButton()));
    app.runUntilIdle();
    EXPECT_TRUE(page->recommendInfo()->isLike);
    EXPECT_EQ(page->likeButton()->currentImage().loadedName(), "button_heart_red.png");
    // For a topic, the body sends the id as the integer 42, whereas an article's id is sent as a
    // string.
    EXPECT_EQ(app.transport->requestsTo(kTopicLike).back().json["b"],
              (Json { { "id", 42 }, { "content_type", "topic" }, { "is_like", 1 } }));
}

TEST_F(TopicPage, OnlyRevealedRowsFollowTheCountNotifications)
{
    loaded(2);
    auto& center = NotificationCenter::defaultCenter();
    const auto& articles = page->recommendInfo()->articleList;
    // After loading, only article 1 is revealed, so a count change for article 2 is ignored.
    center.post("notifition_updateArticleLikeCount", Json { { "articleId", 2 }, { "changeLikeCount", 1 } });
    EXPECT_EQ(articles[1]->likeCount, 5) << "not revealed yet";
    center.post("notifition_updateArticleLikeCount", Json { { "articleId", 1 }, { "changeLikeCount", 1 } });
    // A +1 for a revealed row raises 5 to 6 and marks the record liked.
    EXPECT_EQ(articles[0]->likeCount, 6);
    EXPECT_TRUE(articles[0]->isLike);
    // The article page already changed the shared record: the row is redrawn, not counted again.
    center.post("notifition_updateArticleLikeCount", Json { { "articleId", 1 }, { "changeLikeCount", 1 } });
    EXPECT_EQ(articles[0]->likeCount, 6);
    zqtest::layout();
    EXPECT_EQ(cell(0)->labelLike->text(), "6");
    // The comment count notification raises 2 to 3 on the revealed row.
    center.post("notifition_updateArticleCommentCountInTopic", Json { { "articleId", 1 }, { "changeCommentCount", 1 } });
    EXPECT_EQ(articles[0]->commentCount, 3);
}

TEST_F(TopicPage, GuestsAreSentToSignInAndOpenPagesAreLogged)
{
    loaded(1);
    HomeLinks::clearCalls();
    // Each guest tap on like, comment, share and the topic like must push sign-in. The stack is
    // popped back to the root before the next tap, and no like request is ever sent.
    for (auto button : { cell(0)->buttonLike, cell(0)->buttonComment, cell(0)->buttonShare, page->likeButton() }) {
        ASSERT_TRUE(zqtest::tap(button));
        app.runUntilIdle();
        EXPECT_TRUE(loginOnTop());
        nav->popToRootViewController(false);
        app.runUntilIdle();
    }
    EXPECT_TRUE(app.transport->requestsTo(kTopicLike).empty());
    // The avatar works for guests and opens the home of publisher 71.
    ASSERT_TRUE(zqtest::tap(cell(0)->imageViewUserLogo));
    app.runUntilIdle();
    auto user = std::dynamic_pointer_cast<UserHomeViewController>(nav->topViewController());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId(), 71);
}

TEST_F(TopicPage, CalendarChoiceCloseAndARetriedPage)
{
    loaded(1);
    int asked = 0;
    // page_no arrives as a string. The second call to this path fails with -1001.
    app.transport->on(kPast, [&](const HttpRequest& r) {
        ++asked;
        const int pageNo = std::stoi(r.json["b"]["page_no"].get<std::string>());
        if (asked == 2)
            return FakeReply::error(-1001);
        // Page 1 holds today's morning issue 41 and yesterday's evening issue 40. Page 2 holds a
        // single issue, 39.
        Json list = pageNo == 1
                        ? Json { { { "id", 41 }, { "label", "晨钟" }, { "date", "2016-03-07" }, { "name", "今日晨钟" }, { "is_view", "0" } },
                                 { { "id", 40 }, { "label", "暮鼓" }, { "date", "2016-03-06" }, { "name", "昨日暮鼓" }, { "is_view", "1" } } }
                        : Json { { { "id", 39 }, { "label", "晨钟" }, { "date", "2016-03-06" }, { "name", "昨日晨钟" }, { "is_view", "1" } } };
        return FakeReply::json(topicOk({ { "page_no", pageNo }, { "total_page", 2 }, { "topic_list", list } }));
    });
    Analytics::resetForTesting();
    ASSERT_TRUE(zqtest::tap(page->calendarButton()));
    app.runUntilIdle();
    auto calendar = page->recommendListView();
    ASSERT_TRUE(calendar);
    // Opening the calendar logs one page-begin event.
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageBegin), (std::vector<std::string> { "进入主题日历页" }));
    ASSERT_EQ(calendar->rows().size(), 2u);
    EXPECT_TRUE(calendar->isShowCur());
    // The first row's evening slot is the record of the topic on screen. Its publishDate then
    // reads "2016-03-07", though the topic reply gave "2016-3-7".
    EXPECT_EQ(calendar->rows()[0]->nightRecommend, page->recommendInfo());
    EXPECT_EQ(page->recommendInfo()->publishDate, "2016-03-07");
    zqtest::layout();
    // A row's title joins the morning and evening names.
    EXPECT_TRUE(app.showsText("今日晨钟 & 今日暮鼓"));

    // Page 2 fails once, then the same page is asked again.
    calendar->footer()->beginRefreshing();
    // The failed page 2 leaves pageIndex at 1. The alert is hidden before the next pull, which
    // asks page 2 again, so the pages asked are "1", "2", "2".
    app.runUntilIdle();
    EXPECT_EQ(calendar->pageIndex(), 1);
    HudOverlayView::hideAlertFromView(calendar, false);
    calendar->footer()->beginRefreshing();
    app.runUntilIdle();
    EXPECT_EQ(calendar->pageIndex(), 2);
    ASSERT_EQ(calendar->rows().size(), 3u);
    EXPECT_EQ(calendar->footer()->state(), LoadMoreState::NoMoreData);
    EXPECT_EQ(calendar->footer()->title(LoadMoreState::NoMoreData), "已经全部加载完毕");
    std::vector<std::string> pages;
    for (const auto& r : app.transport->requestsTo(kPast))
        pages.push_back(r.json["b"]["page_no"].get<std::string>());
    EXPECT_EQ(pages, (std::vector<std::string> { "1", "2", "2" }));

    // The evening slot of the first row is the issue on screen: it closes the calendar.
    auto first = std::dynamic_pointer_cast<RecommendListCell>(calendar->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 }));
    ASSERT_TRUE(first);
    // The current issue's slot closes the calendar after its 0.4 s animation and pushes nothing.
    ASSERT_TRUE(zqtest::tap(first->imageViewNightLogo));
    app.advance(0.4);
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // Another issue opens its own screen above.
    ASSERT_TRUE(zqtest::tap(page->calendarButton()));
    app.runUntilIdle();
    app.advance(0.4);
    zqtest::layout();
    first = std::dynamic_pointer_cast<RecommendListCell>(calendar->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 }));
    // Issue 41's morning slot pushes a past-issue screen for that id.
    ASSERT_TRUE(zqtest::tap(first->imageViewMorningLogo));
    app.advance(0.5);
    auto past = std::dynamic_pointer_cast<OldRecommendViewController>(nav->topViewController());
    ASSERT_TRUE(past);
    EXPECT_EQ(past->recommentId(), 41);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageEnd),
              (std::vector<std::string> { "退出主题日历页", "退出主题日历页", "退出主题日历页" }));
}

TEST_F(TopicPage, APastTopicsBackButtonAndItsLeaving)
{
    // The label "晨钟" for the issue the past screen loads.
    app.transport->on(kTopic, topicReply(2, "晨钟"));
    make();
    auto past = OldRecommendViewController::create();
    past->setRecommentId(41);
    nav->pushViewController(past, false);
    // The pushed past screen makes its own first request after one second, through the same topic
    // handler.
    app.advance(1.0);
    app.runUntilIdle();
    zqtest::layout();
    auto view = past->recommendView();
    ASSERT_TRUE(view->recommendInfo());
    EXPECT_TRUE(view->summaryLabel()->isShining()) << "shone once the header existed";

    // Past issues have no countdown: the footer holds the read-through line only, at 140.
    auto control = view->refreshControl();
    control->delegate()->refreshControlDidEngageRefreshDirection(*control, RefreshDirectionBottom);
    app.advance(0.4);
    ASSERT_TRUE(view->endTipIsShow());
    EXPECT_FALSE(view->viewWithTag(RecommendViewController::kCountdownTag));
    EXPECT_FALSE(view->isCountingDown());
    // With no countdown, the read-through line sits at y 140.
    EXPECT_EQ(view->tableView()->tableFooterView()->subviews().at(0)->frame().y(), 140);
    zqtest::layout();

    auto back = past->backButton();
    auto table = view->tableView();
    // Back at the top, moving up: the button shows.
    view->scrollViewWillBeginDragging(*table);
    table->setContentOffset(Point { 0, 0 });
    app.advance(0.4);
    ASSERT_EQ(back->alpha(), 1);
    view->scrollViewWillBeginDragging(*table);
    table->setContentOffset(Point { 0, 30 });
    app.advance(0.1);
    past->showGoBackButton(); // an animation under way is left to finish
    app.advance(0.3);
    EXPECT_EQ(back->alpha(), 0);
    view->scrollViewWillBeginDragging(*table);
    table->setContentOffset(Point { 0, 10 });
    app.advance(0.4);
    EXPECT_EQ(back->alpha(), 1);

    // Leaving removes exactly one like-count observer, the past view's, and ends its retrying.
    const auto listening = NotificationCenter::defaultCenter().observerCount("notifition_updateArticleLikeCount");
    back->sendActions(ControlEvent::TouchUpInside);
    app.advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("notifition_updateArticleLikeCount"), listening - 1);
    EXPECT_FALSE(view->isRetrying());
}

TEST_F(TopicPage, APastTopicsSharePanelHidesTheBackButtonAndItsCloseButtonCloses)
{
    // The back button sits where the panel's close button is: while the panel is open it must
    // be out of the way, and back once the panel is closed. Both shares of the page.
    ShareView::resetForTesting();
    app.signInDemoUser();
    app.transport->on(kTopic, topicReply(1));
    make();
    auto past = OldRecommendViewController::create();
    past->setRecommentId(41);
    nav->pushViewController(past, false);
    app.advance(1.0);
    app.runUntilIdle();
    auto view = past->recommendView();
    ASSERT_TRUE(view->recommendInfo());
    auto control = view->refreshControl();
    control->delegate()->refreshControlDidEngageRefreshDirection(*control, RefreshDirectionBottom);
    app.advance(0.4);
    view->tableView()->setContentOffset(Point { 0, 0 });
    app.advance(0.4);
    zqtest::layout();
    auto back = past->backButton();
    ASSERT_EQ(back->alpha(), 1);

    struct Share {
        const char* name;
        double offset; // the first row's share sits under the back button until scrolled up a little
        std::function<std::shared_ptr<View>()> button;
    };
    const Share shares[] = {
        { "an article row's share", 120, [&] {
             auto row = std::dynamic_pointer_cast<RecommendCell>(view->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 }));
             return row ? std::shared_ptr<View>(row->buttonShare) : nullptr;
         } },
        { "the topic's picture share", 0, [&] { return std::shared_ptr<View>(view->shareButton()); } },
    };
    for (const auto& share : shares) {
        SCOPED_TRACE(share.name);
        view->tableView()->setContentOffset(Point { 0, share.offset });
        zqtest::layout();
        ASSERT_TRUE(zqtest::tap(share.button()));
        app.runUntilIdle();
        app.advance(0.4);
        auto panel = ShareView::getShareInstance();
        // The panel is added to the recommend view, not to the window.
        ASSERT_EQ(panel->superview(), view);
        EXPECT_EQ(panel->alpha(), 1);
        EXPECT_EQ(back->alpha(), 0) << "hidden while the panel is open";

        ASSERT_TRUE(zqtest::tap(panel->buttonClose())) << "the close button takes the tap";
        app.advance(0.4);
        EXPECT_EQ(panel->superview(), nullptr);
        EXPECT_EQ(nav->topViewController(), past) << "the past issue stays";
        EXPECT_EQ(back->alpha(), 1) << "back once the panel is closed";
    }
}

TEST_F(TopicPage, ThePictureShareWaitsForTheHeaderPicture)
{
    // A share tapped while the header picture still loads: the panel opens once the load ends
    // and the picture it sends is the header picture, not the loading placeholder. A picture
    // that fails still shares what the header then shows.
    const std::string red = Image::filled(Size { 40, 40 }, QColor(255, 0, 0), 1).pngData();
    // Each case gives the header picture's answer and whether the shared image must be the red
    // header.
    struct Case {
        const char* name;
        FakeReply answer;
        bool headerPicture;
    };
    // A red PNG held back for 3 s, which is longer than the wait before the share tap.
    FakeReply picture;
    picture.headers = { { "content-type", "image/png" } };
    picture.body = red;
    picture.delay = 3;
    // The 404 is also held for 3 s, so in both cases the tap lands while the picture is still
    // loading.
    FakeReply missing = FakeReply::json(Json::object(), 404);
    missing.delay = 3;
    for (const Case& c : { Case { "arrives", picture, true }, Case { "fails", missing, false } }) {
        SCOPED_TRACE(c.name);
        ShareView::resetForTesting();
        // Both caches are cleared so that each case fetches the picture anew.
        ImageFetcher::shared().clearMemoryCache();
        ImageFetcher::shared().clearDiskCache();
        const FakeReply answer = c.answer;
        app.transport->on("/pictures/header.png", [answer](const HttpRequest&) { return answer; });
        Json reply = topicReply(1);
        reply["b"]["bandage_url"] = "http://127.0.0.44.1/pictures/header.png";
        app.transport->on(kTopic, reply);
        make();
        app.advance(1.0);
        app.runUntilIdle();
        zqtest::layout();
        ASSERT_TRUE(page->recommendInfo());
        ASSERT_TRUE(zqtest::tap(page->shareButton()));
        app.runUntilIdle();
        auto panel = ShareView::getShareInstance();
        EXPECT_EQ(panel->superview(), nullptr) << "not before the picture";
        // Both answers arrive at about 3 s, so by 3.5 s the panel must be on the page.
        app.advance(3.5);
        ASSERT_EQ(panel->superview(), page);
        EXPECT_EQ(panel->shareContentType, 1);
        ASSERT_FALSE(panel->shareImage.isNull());
        // The corner pixel at (2, 2) is red only when the header picture arrived.
        const QColor corner = panel->shareImage.qimage().pixelColor(2, 2);
        EXPECT_EQ(corner == QColor(255, 0, 0), c.headerPicture) << corner.name().toStdString();
        page->touchUpCloseShare();
        app.advance(0.5);
        // The page is removed and released so that the next case's make() builds a new one.
        page->removeFromSuperview();
        page.reset();
    }
}

TEST_F(TopicPage, APoppedPastTopicAsksNoMore)
{
    // Every topic request fails, so both screens keep retrying once a second.
    app.transport->on(kTopic, [](const HttpRequest&) { return FakeReply::error(-1004); });
    make();
    auto past = OldRecommendViewController::create();
    past->setRecommentId(41);
    nav->pushViewController(past, false);
    app.advance(2.0);
    // Pop after 2 s of retries, then drop the last reference to the past screen.
    nav->popViewController(false);
    app.runUntilIdle();
    auto view = past->recommendView();
    past.reset();
    const auto asked = app.transport->requestsTo(kTopic).size();
    app.advance(3.0);
    // Over 3 s, one more request per second still goes out, while the popped view stops retrying.
    EXPECT_EQ(app.transport->requestsTo(kTopic).size(), asked + 3) << "the overlay alone keeps asking";
    EXPECT_FALSE(view->isRetrying());
}

TEST_F(TopicPage, ARowsCommentButtonOpensTheCommentPageOfItsArticle)
{
    app.signInDemoUser();
    loaded(2);
    ASSERT_TRUE(cell(0));
    // For a signed-in user, the row's comment button pushes the comment page for article 1.
    ASSERT_TRUE(zqtest::tap(cell(0)->buttonComment));
    app.runUntilIdle();
    auto comments = std::dynamic_pointer_cast<CommentViewController>(nav->topViewController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->articleId(), 1);
}
