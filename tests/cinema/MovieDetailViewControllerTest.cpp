// The film page: its header, the want-to-see button, buying, the way back, and the page's one
// scroll with the synopsis panel and the hand-over to the article list.
#include "HomeTest.h"
#include "ExView/HudOverlayView.h"
#include "cinema/MovieDetailViewController.h"
#include "account/LoginViewController.h"
#include "publish/PublishViewController.h"
#include "cinema/ShowtimesController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Paths the fake transport answers for the detail, the want-to-see change and the article list,
// and that the tests count requests to.
const char* kMoviePath = "/api/movie/getMovie";
const char* kFollowPath = "/api/user/addOrCancelFollowMovie";
const char* kArticlesPath = "/content/by_movie";

// Detail reply whose title, version and follow state can be varied; followCount 12870 is the count
// the want-to-see tests step up and back down from.
Json movie(const std::string& title = "流浪星河", const std::string& version = "IMAX 3D", bool followed = false)
{
    return { { "respStatus", 1 }, { "respMsg", "" }, { "id", 1 }, { "title", title }, { "rate", "8.7" },
             { "version", version }, { "director", "郭远航" }, { "star", "吴志坚 / 李晓雪" },
             { "releaseDate", "2026-12-01" }, { "emotion", "科幻 / 冒险" }, { "origin", "中国大陆" },
             { "duration", "138分钟" }, { "movieDes", "人类带着地球踏上流浪之旅。" },
             { "logoLandscapeUrl", "http://127.0.0.1:10080/img/poster/1-h.png" }, { "followCount", 12870 },
             { "userIsFollow", followed ? 1 : 0 } };
}

struct FilmPage : ::testing::Test {
    void SetUp() override
    {
        HomeLinks::clearCalls();
        // Every log line goes into `log` for logged(); the sink captures this, so TearDown resets
        // it before the fixture goes away.
        Log::setSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { Log::resetSink(); }

    void launch(bool signedIn = true)
    {
        if (signedIn)
            app.signInDemoUser();
        // No notice page over the film page: notices have tests of their own.
        app.transport->on("/api/notify/getNotifyList",
                          Json { { "respStatus", 1 }, { "notifyList", Json::array() }, { "conditionList", Json::array() } });
        app.launch();
        // Clears the calls made during launch, so later checks see only those the page makes.
        HomeLinks::clearCalls();
    }
    void script(const Json& body)
    {
        // Every detail request gets the same body.
        app.transport->on(kMoviePath, [body](const HttpRequest&) { return FakeReply::json(body); });
    }
    void open(std::int64_t buyTicketStatus = 1, std::int64_t cinemaId = 101)
    {
        page = MovieDetailViewController::create();
        // btnTag 3 comes back as buttonTag in the notification posted on leaving; advance(1.5)
        // lets the push and the first loads finish before the test reads the page.
        page->btnTag = 3;
        page->movieId = 1;
        page->cinemaId = cinemaId;
        page->buyTicketStatus = buyTicketStatus;
        app.navigation()->pushViewController(page, false);
        app.runUntilIdle();
        app.advance(1.5);
        zqtest::layout();
    }
    bool logged(const std::string& text) const
    {
        for (const auto& l : log)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Moves the page as a drag would, through the page's own scroll callbacks.
    void dragPageTo(double y)
    {
        // Wraps the offset change in the will-begin and did-end callbacks, with decelerate false,
        // so the page's own release logic decides whether it springs back or opens a panel.
        auto scroll = page->contentScrollView();
        page->scrollViewWillBeginDragging(*scroll);
        scroll->setContentOffset(Point { 0, y });
        page->scrollViewDidEndDragging(*scroll, false);
    }

    zqtest::AppHarness app;
    std::shared_ptr<MovieDetailViewController> page;
    std::vector<std::string> log;
};

} // namespace

TEST_F(FilmPage, HeaderWithAndWithoutBooking)
{
    launch();
    const double w = Device::current().screenWidth();
    struct Case {
        std::int64_t buyTicketStatus;
        double wantWidth;
        bool buyShown;
    };
    // With booking the want button is half of w minus 24 wide, e.g. w = 375 gives 175.5; without
    // booking it spans w minus 16 and both buy buttons are hidden.
    for (const auto& c : { Case { 1, (w - 24) / 2, true }, Case { 0, w - 16, false } }) {
        SCOPED_TRACE(c.buyTicketStatus);
        open(c.buyTicketStatus);
        EXPECT_EQ(page->attentionBtn()->frame(), (Rect { 8, 190, c.wantWidth, 34 }));
        EXPECT_EQ(!page->buyButton()->isHidden(), c.buyShown);
        EXPECT_EQ(!page->smallBuyButton()->isHidden(), c.buyShown);
        EXPECT_EQ(page->buyButton()->currentTitle(), "购票");
        EXPECT_EQ(page->smallBuyButton()->currentTitle(), "购");
        EXPECT_EQ(page->rateLabel()->text(), "8.7分");
        app.navigation()->popToRootViewController(false);
    }
}

TEST_F(FilmPage, TitleIsCutSoThatRatingAndVersionFit)
{
    launch();
    const double w = Device::current().screenWidth();
    const std::string longTitle = "一部名字非常非常非常非常长的电影：漫长的告别与重逢";
    script(movie(longTitle, ""));
    open();
    // An empty version creates no version label.
    EXPECT_FALSE(page->versionLabel());
    // The title gets w minus 15, 35, 25 and 10, e.g. 290 on a 375 screen, and the rating starts 25
    // after the title's width.
    EXPECT_EQ(page->titleLabel()->width(), w - 15 - 35 - 25 - 10);
    EXPECT_EQ(page->rateLabel()->left(), page->titleLabel()->width() + 25);
    app.navigation()->popToRootViewController(false);

    script(movie(longTitle, "IMAX 3D"));
    open();
    auto version = page->versionLabel();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->right(), w - 10);
    EXPECT_EQ(version->height(), 16);
    // A version label also takes its own width from the title; it sits right-aligned at w minus
    // 10.
    EXPECT_EQ(page->titleLabel()->width(), w - 15 - 35 - version->width() - 25 - 10);
    EXPECT_LE(page->rateLabel()->right(), version->left());
}

TEST_F(FilmPage, MarkAndUnmarkWithATapInFlight)
{
    launch();
    script(movie());
    // Echoes the isFollow sent under "b" after a delay of 0.5 s, so the second tap lands while the
    // first is still pending.
    app.transport->on(kFollowPath, [](const HttpRequest& r) {
        FakeReply reply = FakeReply::json({ { "respStatus", 1 }, { "follow", r.json["b"].value("isFollow", false) } });
        reply.delay = 0.5;
        return reply;
    });
    open();
    EXPECT_EQ(page->wantLookLabel()->text(), "想看");
    EXPECT_EQ(page->wantLookNumberLabel()->text(), "12870人");
    ASSERT_TRUE(zqtest::tapText("想看"));
    ASSERT_TRUE(zqtest::tapText("想看"));   // before the answer: ignored
    app.advance(1);
    EXPECT_EQ(app.transport->requestsTo(kFollowPath).size(), 1u);
    // A successful follow raises the count from 12870 to 12871.
    EXPECT_EQ(page->wantLookLabel()->text(), "已想看");
    EXPECT_EQ(page->wantLookNumberLabel()->text(), "12871人");
    EXPECT_TRUE(page->isFollow);

    // The next tap sends isFollow false and brings the count back to 12870; contentEvent7 is
    // recorded once for each of the two successful changes.
    ASSERT_TRUE(zqtest::tap(page->attentionBtn()));
    app.advance(1);
    auto sent = app.transport->requestsTo(kFollowPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].json["b"]["isFollow"], false);
    EXPECT_EQ(page->wantLookLabel()->text(), "想看");
    EXPECT_EQ(page->wantLookNumber(), 12870);
    auto events = Analytics::names(AnalyticsRecord::Kind::Event);
    EXPECT_EQ(std::count(events.begin(), events.end(), "contentEvent7"), 2);

    // A failed change leaves everything as it was.
    app.transport->on(kFollowPath, [](const HttpRequest&) { return FakeReply::error(-1001); });
    ASSERT_TRUE(zqtest::tap(page->attentionBtn()));
    app.advance(1);
    EXPECT_EQ(page->wantLookLabel()->text(), "想看");
    EXPECT_EQ(page->wantLookNumber(), 12870);
    EXPECT_TRUE(logged("userMovieFollow Error"));
}

TEST_F(FilmPage, LeavingReportsTheWantToSeeStateEvenWhenUntouched)
{
    launch();
    script(movie("流浪星河", "IMAX 3D", true));
    std::vector<Json> posted;
    // The observer stays registered for as long as owner is alive, i.e. for the whole test.
    auto owner = std::make_shared<int>();
    NotificationCenter::defaultCenter().addObserver(owner, "notifition_changeWantButtonState",
                                                    [&](const Notification& n) { posted.push_back(n.userInfo); });
    open();
    // Tag 1001 is the back control: the tap posts the follow state, the count and the button tag
    // even though nothing was changed, then pops the page, and contentEvent18 is the last event.
    ASSERT_TRUE(zqtest::tap(page->view()->viewWithTag(1001)));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (Json { { "isFollow", true }, { "count", 12870 }, { "buttonTag", 3 } }));
    app.advance(1);
    EXPECT_EQ(app.navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).back(), "contentEvent18");
}

TEST_F(FilmPage, SignedOutNothingIsSent)
{
    launch(false);
    script(movie());
    open();
    // Each tap asks a guest to sign in; going back from the sign-in screen leads to the page.
    const std::vector<std::function<bool()>> taps = {
        [&] { return zqtest::tap(page->attentionBtn()); },
        [&] { return zqtest::tapText("购票"); },
        [&] { return zqtest::tap(page->view()->viewWithTag(100)); },
    };
    // Each tap pushes the sign-in screen; popping back to the page readies it for the next tap.
    for (const auto& tap : taps) {
        ASSERT_TRUE(tap());
        app.advance(1);
        EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(app.navigation()->topViewController()));
        app.navigation()->popToViewController(page, false);
        zqtest::layout();
    }
    EXPECT_EQ(app.transport->requestsTo(kFollowPath).size(), 0u);
    // Following and publishing (tag 100) queue the same sign-in parameters, while buying adds
    // isRoot false and loginType 10.
    auto logins = hometest::pending("LoginViewController");
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[0], (Json { { "isBtnBackHidden", true }, { "animated", true } }));
    EXPECT_EQ(logins[1], (Json { { "isBtnBackHidden", true }, { "isRoot", false }, { "loginType", 10 }, { "animated", true } }));
    EXPECT_EQ(logins[2], logins[0]);
    EXPECT_TRUE(hometest::pending("PublishViewController").empty());
    EXPECT_EQ(app.navigation()->topViewController(), page);
}

TEST_F(FilmPage, PublishingOpensTheComposerForThisFilm)
{
    launch();
    open();
    // Tag 100 opens the composer for the page's film.
    ASSERT_TRUE(zqtest::tap(page->view()->viewWithTag(100)));
    app.runUntilIdle();
    auto composer = std::dynamic_pointer_cast<PublishViewController>(app.navigation()->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->movieId(), 1);
    app.advance(1);
}

TEST_F(FilmPage, BuyingOpensTheShowtimesOfThisFilmAndCinema)
{
    launch();
    open();
    // Buying opens the showtimes for the film and cinema the page was opened with.
    ASSERT_TRUE(zqtest::tapText("购票"));
    app.runUntilIdle();
    auto list = std::dynamic_pointer_cast<ShowtimesController>(app.navigation()->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->movieId(), 1);
    EXPECT_EQ(list->cinemaId(), 101);
    app.advance(1);
}

TEST_F(FilmPage, ADetailThatFailsShowsTheTipAndTheWayBack)
{
    launch();
    // When the detail fails, the no-network tip shows and there is neither a scroll view nor an
    // overlay; the back tap still pops the page but posts no want-to-see state.
    app.transport->on(kMoviePath, [](const HttpRequest&) { return FakeReply::error(-1001); });
    std::vector<Json> posted;
    auto owner = std::make_shared<int>();
    NotificationCenter::defaultCenter().addObserver(owner, "notifition_changeWantButtonState",
                                                    [&](const Notification& n) { posted.push_back(n.userInfo); });
    open();
    EXPECT_TRUE(app.showsText(MovieDetailViewController::kNoNetwork));
    EXPECT_FALSE(page->contentScrollView());
    EXPECT_FALSE(page->view()->viewWithTag(HudOverlayView::kOverlayTag));
    app.advance(2);
    ASSERT_TRUE(zqtest::tap(page->view()->viewWithTag(1001)));
    app.advance(1);
    EXPECT_EQ(app.navigation()->viewControllers().size(), 1u);
    EXPECT_TRUE(posted.empty());
}

TEST_F(FilmPage, APublishedArticleReloadsTheListFromItsFirstPage)
{
    launch();
    open();
    // The articles are requested at least once on open; publishing adds exactly one more request,
    // for page 1, and does not reload the detail.
    const size_t before = app.transport->requestsTo(kArticlesPath).size();
    EXPECT_GE(before, 1u);
    NotificationCenter::defaultCenter().post("notifition_publishFinish");
    app.advance(1);
    auto sent = app.transport->requestsTo(kArticlesPath);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().json["b"]["page_no"], 1);
    EXPECT_EQ(app.transport->requestsTo(kMoviePath).size(), 1u);
}

TEST(FilmSynopsis, TextWithAndWithoutDirectorAndCast)
{
    // Common tail of the synopsis. The director and cast lines appear only when their values are
    // non-empty, and the blank line after them only when at least one of them is present.
    const std::string rest = "2026-12-01上映\n剧情：科幻\n国家：中国大陆\n片长：138分钟\n\n剧情：故事。";
    struct Case {
        std::optional<std::string> director, star;
        std::string text;
    };
    const std::vector<Case> cases = {
        { "郭远航", "吴志坚", "导演：郭远航\n主演：吴志坚\n\n" + rest },
        { "郭远航", "", "导演：郭远航\n\n" + rest },
        { std::nullopt, "吴志坚", "主演：吴志坚\n\n" + rest },
        { "", std::nullopt, rest },
    };
    for (const auto& c : cases) {
        MovieModel m;
        m.director = c.director;
        m.star = c.star;
        m.releaseDate = "2026-12-01";
        m.emotion = "科幻";
        m.origin = "中国大陆";
        m.duration = "138分钟";
        m.movieDes = "故事。";
        EXPECT_EQ(MovieDetailViewController::synopsisText(m), c.text);
    }
}

// The opening threshold is a pull of 30: at 29 the page springs back to 0 and the panel stays
// transparent.
TEST_F(FilmPage, APullOf29SpringsBackAndOf30OpensTheSynopsis)
{
    launch();
    open();
    dragPageTo(-29);
    app.advance(1);
    EXPECT_EQ(page->contentScrollView()->contentOffset().y, 0);
    EXPECT_EQ(page->movieDetailView()->alpha(), 0);

    dragPageTo(-30);
    app.advance(1);
    const double h = Device::current().screenHeight();
    EXPECT_EQ(page->movieDetailView()->alpha(), 1);
    EXPECT_TRUE(page->movieInfoBtn()->isHidden());
    // While the panel is open, the article view drops to the screen's bottom, the user header
    // moves to 231 and the page stops scrolling; closing restores 256 and 193.
    EXPECT_EQ(page->actView()->top(), h);
    EXPECT_EQ(page->userHeadView()->top(), 231);
    EXPECT_FALSE(page->contentScrollView()->isScrollEnabled());
    ASSERT_TRUE(page->synopsisLabel());
    EXPECT_NE(page->synopsisLabel()->text().find("导演：郭远航"), std::string::npos);

    // The panel's arrow closes it and the page scrolls again.
    page->onBtnCloseMovieDetail();
    app.advance(1);
    EXPECT_EQ(page->movieDetailView()->alpha(), 0);
    EXPECT_EQ(page->actView()->top(), 256);
    EXPECT_EQ(page->userHeadView()->top(), 193);
    EXPECT_TRUE(page->contentScrollView()->isScrollEnabled());
    // Closing the panel records contentEvent22.
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).back(), "contentEvent22");
}

TEST_F(FilmPage, AnUpwardDragHandsThePageToTheListUnderTheBar)
{
    launch();
    open();
    auto scroll = page->contentScrollView();
    // A 60-point upward drag hands the page over: the page settles at 256 (the article view's
    // closed top), the bar grows to 70, and the table's top inset of 70 and offset of -70 keep its
    // first row under the bar.
    zqtest::drag(Point { 187, 500 }, Point { 187, 440 });
    app.advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 256);
    EXPECT_FALSE(scroll->isScrollEnabled());
    EXPECT_EQ(page->statusBarBg()->height(), 70);
    auto table = page->actView()->tableView();
    EXPECT_EQ(table->contentInset().top, 70);
    EXPECT_EQ(table->contentInset().bottom, 60);
    EXPECT_EQ(table->contentOffset().y, -70);
    EXPECT_TRUE(table->isScrollEnabled());

    // Pulling the list past its top brings the header back, even a list shorter than the screen.
    zqtest::drag(Point { 187, 200 }, Point { 187, 420 });
    app.advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_EQ(page->statusBarBg()->height(), 20);
    EXPECT_FALSE(table->isScrollEnabled());
}

TEST_F(FilmPage, TheBarShowsFromOffset214)
{
    launch();
    open();
    auto scroll = page->contentScrollView();
    page->scrollViewWillBeginDragging(*scroll);
    scroll->setContentOffset(Point { 0, 1 });     // starts the hand-over, which runs for 0.3 s
    scroll->setContentOffset(Point { 0, 213 });
    EXPECT_EQ(page->statusBarBg()->height(), 20);
    // The bar switches at 214: at 213 it is still 20 high, and at 214 it is 70 and the table takes
    // over scrolling.
    scroll->setContentOffset(Point { 0, 214 });
    EXPECT_EQ(page->statusBarBg()->height(), 70);
    EXPECT_TRUE(page->actView()->tableView()->isScrollEnabled());
}

TEST_F(FilmPage, AFilmWithoutArticlesOpensItsSynopsis)
{
    launch();
    // An empty first page with total_page 0 sets the footer to no-more with its own text, opens
    // the synopsis by itself with page scrolling off, and records contentEvent10.
    app.transport->on(kArticlesPath, [](const HttpRequest&) {
        return FakeReply::json({ { "h", { { "s", 200 }, { "m", "" } } },
                                 { "b", { { "total_page", 0 }, { "page_no", 1 }, { "content_list", Json::array() } } } });
    });
    open();
    EXPECT_EQ(page->actView()->footer()->title(LoadMoreState::NoMoreData), "第一发都是从右下角开始的 ~");
    EXPECT_EQ(page->actView()->footer()->state(), LoadMoreState::NoMoreData);
    EXPECT_EQ(page->movieDetailView()->alpha(), 1);
    EXPECT_FALSE(page->contentScrollView()->isScrollEnabled());
    auto events = Analytics::names(AnalyticsRecord::Kind::Event);
    EXPECT_NE(std::find(events.begin(), events.end(), "contentEvent10"), events.end());
}
