// The article list of a film: paging, the footer's texts and the scroll hand-back to the page.
#include "../support/app/AppHarness.h"
#include "content/MovieActivity.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// Tests drive the film article list against a fake transport. Each test installs a handler for the
// by-movie path, builds the list with make(), runs the app's loop, then checks rows, footer state,
// page index and the requests sent. page() builds the replies, pagesAsked() reads back the page
// numbers that were asked, and CountingDelegate counts the hand-backs to the page. The handler
// must be in place before make(), because creating the list asks for page 1 while make() runs the
// loop to idle.
const char* kActivityArticlesPath = "/content/by_movie";

// Builds a status-200 reply for one page. Row ids are pageNo*100+i, so rows of different pages
// never share an id; for example, page 2 row 0 is id 200.
Json page(int pageNo, int totalPages, int rows)
{
    Json list = Json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({ { "content_type", "article" },
                         { "article", { { "id", pageNo * 100 + i }, { "title", "第" + std::to_string(pageNo) + "页文章" } } } });
    return { { "h", { { "s", 200 }, { "m", "" } } },
             { "b", { { "total_page", totalPages }, { "page_no", pageNo }, { "content_list", list } } } };
}

// Only goTop is counted. Enabling and disabling scroll do nothing here, so tests read the scroll
// state from the table itself.
struct CountingDelegate : MovieActivityDelegate {
    void enableScrollView() override { }
    void disableScrollView() override { }
    void goTop() override { ++goTops; }
    int goTops = 0;
};

struct FilmArticles : ::testing::Test {
    // runUntilIdle lets the first page request finish before layout, so page 1's rows are counted
    // as soon as make() returns.
    void make()
    {
        window = zqtest::showWindow();
        list = MovieActivity::create(Rect { 0, 0, 375, 667 }, 1);
        list->setDelegate(delegate);
        window->addSubview(list);
        app.runUntilIdle();
        zqtest::layout();
    }
    // Returns the page_no of every request to the articles path, in send order. Tests use it to
    // prove a page was asked again, or not asked at all.
    std::vector<long> pagesAsked() const
    {
        std::vector<long> pages;
        for (const auto& r : app.transport->requestsTo(kActivityArticlesPath))
            pages.push_back(r.json["b"]["page_no"].get<long>());
        return pages;
    }

    zqtest::AppHarness app;
    std::shared_ptr<Window> window;
    std::shared_ptr<MovieActivity> list;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
};

} // namespace

TEST_F(FilmArticles, PagesUntilAllAreLoaded)
{
    app.transport->on(kActivityArticlesPath, [](const HttpRequest& r) {
        int n = r.json["b"]["page_no"].get<int>();
        // There are two pages: page 1 has 10 rows and page 2 has 3. Because total_page is 2, the
        // footer reaches NoMoreData after page 2.
        return FakeReply::json(page(n, 2, n == 1 ? 10 : 3));
    });
    make();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 10);
    list->footer()->beginRefreshing();
    app.runUntilIdle();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 13);
    EXPECT_EQ(list->footer()->state(), LoadMoreState::NoMoreData);
    EXPECT_EQ(list->footer()->title(LoadMoreState::NoMoreData), "已经全部加载完毕");
    // Page 2 of 2 is loaded, so this call sends nothing and the request list stays {1, 2}.
    list->loadArticleList();   // nothing more to ask
    app.runUntilIdle();
    EXPECT_EQ(pagesAsked(), (std::vector<long> { 1, 2 }));
}

TEST_F(FilmArticles, AFailedPageIsAskedAgainAtTheNextPull)
{
    int calls = 0;
    app.transport->on(kActivityArticlesPath, [&calls](const HttpRequest& r) {
        // The first call fails with -1001. Every later call succeeds, with 3 pages of 10 rows.
        if (++calls == 1)
            return FakeReply::error(-1001);
        return FakeReply::json(page(r.json["b"]["page_no"].get<int>(), 3, 10));
    });
    make();
    EXPECT_EQ(list->pageIndex(), 0);
    EXPECT_EQ(list->footer()->state(), LoadMoreState::Idle);
    list->footer()->beginRefreshing();
    app.runUntilIdle();
    // The failed first load left pageIndex at 0 and the footer Idle, so the pull asks page 1 again
    // rather than page 2.
    EXPECT_EQ(pagesAsked(), (std::vector<long> { 1, 1 }));
    EXPECT_EQ(list->pageIndex(), 1);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 10);
}

TEST_F(FilmArticles, ReloadingEmptiesTheTableAtOnce)
{
    app.transport->on(kActivityArticlesPath, [](const HttpRequest& r) { return FakeReply::json(page(1, 1, 4)); });
    make();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 4);
    app.transport->on(kActivityArticlesPath, [](const HttpRequest&) {
        FakeReply r;
        // A dropped reply brings no rows, so the zero counts below come from initData alone, at
        // the moment it is called.
        r.drop = true;
        return r;
    });
    list->initData();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(list->tableView()->visibleCells().empty());
}

TEST_F(FilmArticles, PullingPastTheTopHandsBackAtMinus70OncePerDrag)
{
    app.transport->on(kActivityArticlesPath, [](const HttpRequest&) { return FakeReply::json(page(1, 1, 30)); });
    make();
    auto table = list->tableView();
    // With a top inset of 70, enabling scroll brings the offset to -70 after one second.
    list->setTableViewContentInset(EdgeInsets { 70, 0, 60, 0 });
    list->enableTableViewScroll();
    app.advance(1);
    EXPECT_EQ(table->contentOffset().y, -70);

    table->setContentOffset(Point { 0, 300 });
    // The drag starts from 300. Reaching -69 does nothing, and -70 hands back exactly once. After
    // that, scroll is off, a deeper pull to -90 does not count again, and the top inset falls to 0
    // a second later.
    list->scrollViewWillBeginDragging(*table);
    table->setContentOffset(Point { 0, -69 });
    EXPECT_EQ(delegate->goTops, 0);
    table->setContentOffset(Point { 0, -70 });
    EXPECT_EQ(delegate->goTops, 1);
    EXPECT_FALSE(table->isScrollEnabled());
    table->setContentOffset(Point { 0, -90 });
    EXPECT_EQ(delegate->goTops, 1);
    app.advance(1);
    EXPECT_EQ(table->contentInset().top, 0);

    // A new drag may hand back again.
    table->setContentOffset(Point { 0, 0 });
    // Beginning a new drag arms the hand-back again, so reaching -75 counts a second time.
    list->scrollViewWillBeginDragging(*table);
    table->setContentOffset(Point { 0, -75 });
    EXPECT_EQ(delegate->goTops, 2);
}
