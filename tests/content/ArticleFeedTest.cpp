// The article feeds over the dev server: each feed's request and empty text, a failed page asked
// again, deleting own articles, the feed screens' bar; the film's articles with their row
// actions; and the followers list.
#include "ArticleTestSupport.h"
#include "account/UserHomeViewController.h"
#include "activity/ShareView.h"
#include "content/ArticleListTableView.h"
#include "content/ArticleRules.h"
#include "content/FeedScreens.h"
#include "content/FriendListViewController.h"
#include "content/MovieActivity.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemAlert.h"

using articletest::ArticleTest;
using articletest::ok;
using articletest::refused;

namespace {

// Answers the row's delete question with "删除".
template <class T>
void confirmDelete(T& test)
{
    // The last visible alert is the newest, and button 1 is the "删除" answer; 0.1 s lets the delete
    // reply arrive. A failed ASSERT here ends only this helper, not the calling test.
    const auto alerts = SystemAlert::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    alerts.back()->dismissWithButton(1);
    test.settle(0.1);
}

// A successful empty first page with total_page 0, so the feed's footer settles on NoMoreData and
// shows its empty text.
Json emptyFeed() { return ok({ { "feed", Json::array() }, { "page_no", 1 }, { "total_page", 0 } }); }

// Helpers shared by the feed tests: the own feed under a plain screen, a row's cell, a row found
// by article id, and a confirmed delete.
class Feeds : public ArticleTest {
protected:
    // The signed-in user's own feed under a plain host screen.
    std::shared_ptr<ArticleListTableView> ownFeed()
    {
        auto host = push(std::make_shared<ViewController>());
        // User id 0 asks for the signed-in user's own feed: its request carries no user_id, and
        // userId() then reports Config::getUserId().
        auto list = ArticleListTableView::create(Rect { 0, 0, 375, 667 }, std::int64_t(0));
        // The list gets the navigation controller so its rows can push the pages they open.
        list->setNavigationController(nav());
        host->view()->addSubview(list);
        // 1.5 s lets the first page's reply arrive before the list is handed back.
        settle(1.5);
        return list;
    }
    // Lays out, scrolls the row to the top without animation and lays out again so the table holds
    // a cell for that row. The result is null when that cell is not a RecommendCell.
    std::shared_ptr<RecommendCell> cell(const std::shared_ptr<TableView>& table, long row)
    {
        zqtest::layout();
        table->scrollToRowAtIndexPath(IndexPath { 0, row }, TableViewScrollPosition::Top, false);
        zqtest::layout();
        return std::dynamic_pointer_cast<RecommendCell>(table->cellForRowAtIndexPath(IndexPath { 0, row }));
    }
    // Returns the index of the row with that article id, or -1 when no row has it; the delete test
    // uses the -1 to see a row vanish.
    long rowOf(const std::vector<std::shared_ptr<ArticleInfo>>& rows, std::int64_t id)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->articleId == id)
                return long(i);
        return -1;
    }
    // Taps the row's delete button and confirms.
    void deleteRow(const std::shared_ptr<RecommendCell>& c)
    {
        ASSERT_TRUE(c);
        ASSERT_TRUE(zqtest::tap(c->buttonDelete));
        // Half a second lets the delete question appear before it is answered.
        settle(0.5);
        confirmDelete(*this);
    }
};

} // namespace

TEST_F(Feeds, EachFeedAsksItsPathAndShowsItsEmptyText)
{
    // pageType 0 is the friends feed, 1 the own feed and 2 the followed-films feed; the same
    // number picks the empty text.
    struct Case {
        int pageType;
        const char* path;
        Json body;
    };
    for (const Case& c : std::vector<Case> {
             { 0, "/user/friends/feed", { { "page_no", 1 }, { "width", 750 } } },
             { 1, "/user/feed", { { "page_no", 1 }, { "width", 750 } } },
             { 2, "/user/movie/feed", { { "page_no", 1 }, { "width", 750 } } },
         }) {
        SCOPED_TRACE(c.path);
        // Scripted before the list is built, so its first request gets the empty page.
        script(c.path, emptyFeed());
        std::shared_ptr<ArticleListTableView> list;
        // The own feed has no screen of its own and goes through ownFeed; the other two are full
        // feed screens with a bar.
        if (c.pageType == 1) {
            list = ownFeed();
        } else {
            std::shared_ptr<FeedScreen> screen;
            if (c.pageType == 0)
                screen = FriendDynamicsViewController::create();
            else
                screen = MovieDynamicsViewController::create();
            push(screen);
            list = screen->articleTable();
            EXPECT_TRUE(shows(c.pageType == 0 ? "好友动态" : "影片动态"));
            EXPECT_FALSE(shows("加载中...")) << "the first reply hid the loading box";
            // The table starts 60 points down, under the screen's bar.
            EXPECT_EQ(list->tableView()->contentInset().top, 60);
        }
        EXPECT_EQ(bodies(c.path), std::vector<Json> { c.body });
        ASSERT_TRUE(list->footer());
        EXPECT_EQ(list->footer()->state(), LoadMoreState::NoMoreData);
        EXPECT_EQ(list->footer()->title(LoadMoreState::NoMoreData), ArticleListTableView::emptyText(c.pageType));
        EXPECT_EQ(list->userId(), c.pageType == 1 ? Config::getUserId() : 0);
        // The script is dropped and the stack popped to its root, so the next case starts from the
        // dev server's replies and a bare stack.
        app.transport->remove(c.path);
        nav()->popToRootViewController(false);
        settle(0.5);
    }
    // Another user's feed names the user.
    auto host = push(std::make_shared<ViewController>());
    auto other = ArticleListTableView::create(Rect { 0, 0, 375, 667 }, std::int64_t(10002));
    host->view()->addSubview(other);
    settle(1.5);
    // With every script removed the dev server answers. A user id other than 0 is sent as user_id,
    // and its reply is not empty.
    EXPECT_EQ(bodies("/user/feed").back(), (Json { { "page_no", 1 }, { "user_id", 10002 }, { "width", 750 } }));
    EXPECT_FALSE(other->articleList().empty());
}

TEST_F(Feeds, AFailedPageIsAskedAgainByTheNextPull)
{
    int asked = 0;
    // The first request fails at the transport with -1001. Every later one is handed to the dev
    // server backend, and its reply is turned back into a fake reply.
    app.transport->on("/user/friends/feed", [&](const HttpRequest& r) {
        if (++asked == 1)
            return FakeReply::error(-1001);
        return devserver::toFakeReply(app.backend->handle(devserver::toBackendRequest(r)), r);
    });
    auto screen = push(FriendDynamicsViewController::create());
    auto list = screen->articleTable();
    EXPECT_TRUE(shows(ArticleListTableView::kNoNetwork));
    // The failed first page leaves pageIndex at 0, so the next load asks for page 1 again instead
    // of moving on to 2.
    EXPECT_EQ(list->pageIndex(), 0);
    // loadData stands in for the user's pull.
    list->loadData();
    settle(1);
    EXPECT_EQ(bodies("/user/friends/feed").size(), 2u);
    EXPECT_EQ(bodies("/user/friends/feed").back()["page_no"], 1);
    EXPECT_EQ(list->pageIndex(), 1);
    EXPECT_FALSE(list->articleList().empty());
    for (const auto& a : list->articleList())
        EXPECT_EQ(a->actionSource, "") << "set only when opened";
}

TEST_F(Feeds, OwnArticlesCanBeDeletedUnlessATopicFeaturesThem)
{
    auto list = ownFeed();
    // Article 524 is the demo user's own article featured in a topic, and 525 is an own article in
    // none; both must be on the first page.
    const long inTopic = rowOf(list->articleList(), 524);
    const long free = rowOf(list->articleList(), 525);
    ASSERT_GE(inTopic, 0);
    ASSERT_GE(free, 0);
    deleteRow(cell(list->tableView(), inTopic));
    EXPECT_TRUE(shows("该文章不能被删除"));
    EXPECT_GE(rowOf(list->articleList(), 524), 0);
    // 2.1 s lets the refusal toast leave, so the next shows() sees only the next message.
    settle(2.1);
    // The row of 525 is looked up again from the current list rather than reusing the earlier
    // index.
    deleteRow(cell(list->tableView(), rowOf(list->articleList(), 525)));
    EXPECT_TRUE(shows("删除成功"));
    EXPECT_EQ(rowOf(list->articleList(), 525), -1);
    // The removal body carries the article id as a string.
    EXPECT_EQ(bodies("/content/article/remove").back(), (Json { { "article_id", "525" } }));
    settle(2.1);
    // Another author's row has no delete button.
    auto feed = push(FriendDynamicsViewController::create())->articleTable();
    ASSERT_FALSE(feed->articleList().empty());
    auto c = cell(feed->tableView(), 0);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->buttonDelete->isHidden());
}

TEST_F(Feeds, OpeningLikingAndSharingARowOfTheFriendsFeed)
{
    // Resetting the share singleton makes getShareInstance return the panel this test opens.
    ShareView::resetForTesting();
    auto screen = push(FriendDynamicsViewController::create());
    auto list = screen->articleTable();
    ASSERT_FALSE(list->articleList().empty());
    auto first = list->articleList()[0];
    auto c = cell(list->tableView(), 0);
    ASSERT_TRUE(c);
    // The friends feed's time and type lines are built by article::feedTimeText and
    // article::feedTypeLine with page type 0.
    EXPECT_EQ(c->labelPublishTime->text(), article::feedTimeText(0, *first));
    EXPECT_EQ(c->labelType->text(), article::feedTypeLine(0, *first));

    // A like answered 403 goes to sign-in; the record stays.
    script("/content/like", refused(403, "请先登录"));
    const std::int64_t likes = first->likeCount;
    ASSERT_TRUE(zqtest::tap(c->buttonLike));
    settle(1);
    ASSERT_TRUE(loginOnTop());
    EXPECT_EQ(first->likeCount, likes);
    // The cell is fetched again so its label is redrawn from the record, which kept its count
    // after the refused like.
    EXPECT_EQ(cell(list->tableView(), 0)->labelLike->text(), std::to_string(likes)) << "drawn again from the record";
    nav()->popViewController(false);
    settle(0.5);
    // Later like requests go to the dev server again.
    app.transport->remove("/content/like");

    c = cell(list->tableView(), 0);
    ASSERT_TRUE(zqtest::tap(c->buttonShare));
    settle(0.5);
    auto panel = ShareView::getShareInstance();
    // The panel lies on the feed screen's view, and its link names userfriendsfeed as the source.
    EXPECT_EQ(panel->superview(), screen->view());
    EXPECT_NE(panel->shareUrl.find("&actionSource=userfriendsfeed&actionId="), std::string::npos);
    list->touchUpCloseShare();
    settle(0.5);

    // The table delegate is called directly in place of a tap on the row.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), IndexPath { 0, 0 });
    settle(1);
    auto page = std::dynamic_pointer_cast<ContentViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->itemContent(), first);
    // Opening writes the source into the record and adds it, with the record's actionId, to the
    // page address. It also marks the record seen and appends "id," to the stored seen ids.
    EXPECT_EQ(first->actionSource, "userfriendsfeed");
    EXPECT_NE(page->strUrl().find("&actionSource=userfriendsfeed&actionId=" + std::to_string(first->actionId)),
              std::string::npos);
    EXPECT_TRUE(first->isView);
    EXPECT_NE(Config::getSeenArticleIds().value_or("").find(std::to_string(first->articleId) + ","), std::string::npos);
}

TEST_F(Feeds, TheFeedScreensBarFadesAndTheirBackButtons)
{
    auto friends = push(FriendDynamicsViewController::create());
    friends->scrollTable(false, 100);
    // 0.4 s lets the fade finish before the alphas are read.
    app.advance(0.4);
    EXPECT_EQ(friends->titleView()->alpha(), 0);
    EXPECT_EQ(friends->backButton()->alpha(), 0);
    friends->scrollTable(true, 50);
    app.advance(0.4);
    EXPECT_EQ(friends->titleView()->alpha(), 1);
    EXPECT_EQ(friends->backButton()->alpha(), 1);
    // The friends screen's back button pops on a full tap, leaving only the root.
    ASSERT_TRUE(zqtest::tap(friends->backButton()));
    settle(1);
    EXPECT_EQ(depth(), 1u);

    // The followed-films screen goes back on the touch-down already.
    auto films = push(MovieDynamicsViewController::create());
    const Rect f = films->backButton()->frame();
    // The back button's centre, moved out of its superview's space, is the point pressed.
    const Point p = films->backButton()->superview()->convertPointTo(Point { f.x() + f.width() / 2, f.y() + f.height() / 2 }, nullptr);
    zqtest::touchDown(p);
    settle(1);
    // The stack is already back at its root before the touch is lifted.
    EXPECT_EQ(depth(), 1u);
    // Lifting only ends the touch; nothing more is checked after it.
    zqtest::touchUp(p);
}

// Builds the film's article list inside a scroll view on a plain host; each test calls make before
// touching host or list.
class FilmArticleRows : public ArticleTest {
protected:
    void make()
    {
        host = push(std::make_shared<ViewController>());
        auto scroll = ScrollView::create(Rect { 0, 0, 375, 667 });
        host->view()->addSubview(scroll);
        list = MovieActivity::create(Rect { 0, 0, 375, 667 }, 1);
        list->setNavigation(nav());
        scroll->addSubview(list);
        // The list is as high as its own movieActivityViewHeight, so all its rows lie inside the
        // scroll view.
        list->setFrame(Rect { 0, 0, 375, list->movieActivityViewHeight() });
        settle(1);
    }
    std::shared_ptr<RecommendCell> cell(long row)
    {
        zqtest::layout();
        list->tableView()->scrollToRowAtIndexPath(IndexPath { 0, row }, TableViewScrollPosition::Top, false);
        zqtest::layout();
        return std::dynamic_pointer_cast<RecommendCell>(list->tableView()->cellForRowAtIndexPath(IndexPath { 0, row }));
    }
    // Searches the live list on every call, so it follows rows added or removed; returns -1 when
    // the id is absent.
    long rowOf(std::int64_t id) const
    {
        for (size_t i = 0; i < list->articleList().size(); ++i)
            if (list->articleList()[i]->articleId == id)
                return long(i);
        return -1;
    }
    std::shared_ptr<ViewController> host;
    std::shared_ptr<MovieActivity> list;
};

TEST_F(FilmArticleRows, RowsOpenWithTheFilmSourceAndTheirActions)
{
    make();
    ASSERT_FALSE(list->articleList().empty());
    auto first = list->articleList()[0];
    auto c = cell(0);
    ASSERT_TRUE(c);
    // Film rows show "发布了" plus the article type, and the raw publishTime, rather than the feed
    // helpers' texts.
    EXPECT_EQ(c->labelType->text(), "发布了" + first->articleType);
    EXPECT_EQ(c->labelPublishTime->text(), first->publishTime);

    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), IndexPath { 0, 0 });
    settle(1);
    auto page = std::dynamic_pointer_cast<ContentViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->itemContent(), first);
    // Opened from the film page, the source is movie and actionId is 0, and contentEvent16 is
    // logged.
    EXPECT_NE(page->strUrl().find("&actionSource=movie&actionId=0"), std::string::npos);
    const auto opened = events();
    EXPECT_NE(std::find(opened.begin(), opened.end(), "contentEvent16"), opened.end());
    nav()->popViewController(false);
    settle(1);

    // A like answered 403 opens sign-in.
    script("/content/like", refused(403, "请先登录"));
    c = cell(0);
    ASSERT_TRUE(zqtest::tap(c->buttonLike));
    settle(1);
    ASSERT_TRUE(loginOnTop());
    nav()->popViewController(false);
    settle(0.5);

    // The demo user's own article in a topic stays; its text names content.
    const long own = rowOf(524);
    ASSERT_GE(own, 0);
    c = cell(own);
    ASSERT_TRUE(c);
    ASSERT_FALSE(c->buttonDelete->isHidden());
    ASSERT_TRUE(zqtest::tap(c->buttonDelete));
    settle(0.5);
    confirmDelete(*this);
    // The film rows say "该内容" where the own feed says "该文章".
    EXPECT_TRUE(shows("该内容不能被删除"));
    settle(2.1);

    // Guests are sent to sign-in by share and comment, with no event.
    Config::delUser();
    // Clearing the log before the guest taps lets the final check see that neither tap logged an
    // event.
    Analytics::resetForTesting();
    c = cell(0);
    for (auto button : { c->buttonShare, c->buttonComment }) {
        ASSERT_TRUE(zqtest::tap(button));
        settle(1);
        ASSERT_TRUE(loginOnTop());
        nav()->popViewController(false);
        settle(0.5);
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(FilmArticleRows, TheShareGoesOverTheFilmPageWithTheStatusBarHidden)
{
    ShareView::resetForTesting();
    make();
    std::vector<std::string> posted;
    // The shared int serves only as the observer's identity and lives until the test ends.
    auto observer = std::make_shared<int>();
    for (const char* name : { "notifition_hideMovieDetailPageButton", "notifition_showMovieDetailPageButton" })
        NotificationCenter::defaultCenter().addObserver(observer, name, [&posted, name](const Notification&) { posted.push_back(name); });
    auto c = cell(0);
    ASSERT_TRUE(zqtest::tap(c->buttonShare));
    settle(0.5);
    auto panel = ShareView::getShareInstance();
    // The panel is added three levels above the list, past the scroll view and the host's view,
    // rather than onto the list itself.
    EXPECT_EQ(panel->superview(), list->superview()->superview()->superview());
    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    EXPECT_NE(panel->shareUrl.find("&actionSource=movie&actionId=0"), std::string::npos);
    list->touchUpCloseShare();
    settle(0.5);
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
    // Opening the panel posts the hide notification and closing it posts the show one, once each
    // and in that order.
    EXPECT_EQ(posted, (std::vector<std::string> { "notifition_hideMovieDetailPageButton", "notifition_showMovieDetailPageButton" }));
}

TEST_F(FilmArticleRows, ALikeOnTheArticlePageReachesTheRow)
{
    make();
    auto first = list->articleList()[0];
    const std::int64_t likes = first->likeCount;
    // The id and the change travel as strings. The checks follow the post with no settling, so the
    // row's record changes inside the post.
    NotificationCenter::defaultCenter().post("notifition_updateArticleLikeCount",
                                             Json { { "articleId", std::to_string(first->articleId) }, { "changeLikeCount", "1" } });
    EXPECT_EQ(first->likeCount, likes + 1);
    EXPECT_TRUE(first->isLike);
    // An id that matches no row, here 999999, leaves every count as it was.
    NotificationCenter::defaultCenter().post("notifition_updateArticleLikeCount",
                                             Json { { "articleId", "999999" }, { "changeLikeCount", "1" } });
    EXPECT_EQ(first->likeCount, likes + 1);
}

class Followers : public ArticleTest {
protected:
    // User id and name are set before the push, so the first request and the title use them.
    std::shared_ptr<FriendListViewController> open(std::int64_t userId, const std::string& name)
    {
        auto list = FriendListViewController::create();
        list->setUserId(userId);
        list->setUserName(name);
        return push(list);
    }
};

TEST_F(Followers, TitleCountAndEmptyText)
{
    auto list = open(10002, "电影菌");
    // The title is "关注", then the name, then "的人".
    EXPECT_TRUE(shows("关注电影菌的人"));
    EXPECT_EQ(bodies("/user/follower/list").back(), (Json { { "user_id", 10002 }, { "page_no", 1 } }));
    const long rows = list->dataTable()->numberOfRowsInSection(0);
    ASSERT_GT(rows, 0);
    // The footer counts the rows, so 3 rows give "3个人"; one pushed list leaves the depth counter
    // at 1.
    EXPECT_EQ(list->footer()->title(LoadMoreState::NoMoreData), std::to_string(rows) + "个人");
    EXPECT_EQ(list->footer()->state(), LoadMoreState::NoMoreData);
    EXPECT_EQ(Tool::getViewCount(), 1);

    script("/user/follower/list", ok({ { "user_list", Json::array() }, { "page_no", 1 }, { "total_page", 1 } }));
    auto own = open(0, "影迷小张");
    // User id 0 sends no user_id, and an empty own list shows "暂无好友".
    EXPECT_EQ(bodies("/user/follower/list").back(), (Json { { "page_no", 1 } }));
    EXPECT_EQ(own->footer()->title(LoadMoreState::NoMoreData), "暂无好友");

    // A transport failure with -1004 shows the no-network text.
    script("/user/follower/list", Json(), -1004);
    open(10003, "x");
    EXPECT_TRUE(shows("世界上最遥远的距离就是没网"));
}

TEST_F(Followers, ARowOpensThatUsersPageAndTheOwnRowTheOwnPage)
{
    // The second row carries the signed-in user's own id.
    script("/user/follower/list",
           ok({ { "user_list", { { { "id", 10003 }, { "nickname", "老王" } }, { { "id", Config::getUserId() }, { "nickname", "我" } } } },
                { "page_no", 1 },
                { "total_page", 1 } }));
    auto list = open(10002, "电影菌");
    EXPECT_TRUE(shows("老王"));
    list->tableViewDidSelectRowAtIndexPath(*list->dataTable(), IndexPath { 0, 0 });
    settle(1);
    auto user = std::dynamic_pointer_cast<UserHomeViewController>(top());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId(), 10003);
    nav()->popViewController(false);
    settle(1);
    list->tableViewDidSelectRowAtIndexPath(*list->dataTable(), IndexPath { 0, 1 });
    settle(1);
    user = std::dynamic_pointer_cast<UserHomeViewController>(top());
    ASSERT_TRUE(user);
    // The own row opens a UserHomeViewController with user id 0, not the own id.
    EXPECT_EQ(user->userId(), 0);
}

TEST_F(Followers, TheHomeButtonFromFiveDeepClosesThePersonalCentre)
{
    // The counter is three counts plus one per pushed list. The first list is four deep with the
    // home button hidden; the second is five deep with it shown.
    for (int i = 0; i < 3; ++i)
        Tool::countPlusPlus("+");
    EXPECT_TRUE(open(10002, "a")->homeButton()->isHidden()) << "four deep";
    auto list = open(10002, "b");
    ASSERT_FALSE(list->homeButton()->isHidden());
    int closes = 0;
    auto observer = std::make_shared<int>();
    NotificationCenter::defaultCenter().addObserver(observer, "notifition_closeUserCenter", [&closes](const Notification&) { ++closes; });
    ASSERT_TRUE(zqtest::tap(list->homeButton()));
    settle(1);
    // One tap posts "notifition_closeUserCenter" once, pops to the root and sets the counter back
    // to 0.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(Tool::getViewCount(), 0);
}
