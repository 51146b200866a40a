// The showtime list of one film in one cinema, in the app against the dev server's backend;
// scripted replies where the sample data lacks a case.
#include "HomeTest.h"
#include "ExView/HudOverlayView.h"
#include "cardpack/UserCardViewController.h"
#include "cinema/ShowtimesController.h"
#include "core/Tool.h"
#include "seats/ChooseSeatsController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"

#include <gtest/gtest.h>

namespace {

const char* kShowtimePath = "/api/showtime/ShowtimesByCinemaIdAndMovieId";
const char* kCardPath = "/api/cinemaCard/getCinemaCardCollectionByCinemaId";

long long at(const std::string& day, const std::string& hhmm)
{
    return Tool::returnTimestamp(day + " " + hhmm + ":00") * 1000;
}

// A row ends 7200000 ms, two hours, after its start. By default it has one list-price entry of
// 3800 + 300 fen with card -1.
Json row(long long start, long id, Json prices = Json::array({ { { "priceBasic", 3800 }, { "priceService", 300 },
                                                                  { "cinemaCardId", -1 }, { "cinemaCardName", "" } } }))
{
    return { { "showtimeId", id }, { "startPlayTime", start }, { "endPlayTime", start + 7200000 },
             { "language", "国语" }, { "versionDesc", "2D" }, { "hall", { { "hallName", "1号厅" } } },
             { "displayPriceList", prices } };
}

// A reply with one tab per day (2026-06-11 Thursday to the day given) and the groups given.
Json reply(const std::vector<std::string>& days, Json groups, bool ad = false)
{
    // Each day becomes a tab, sent as noon of that day. Groups pair with tabs by index, so tabs
    // past the last group have none.
    Json dates = Json::array();
    for (const auto& d : days)
        dates.push_back(at(d, "12:00"));
    return { { "respStatus", 1 }, { "respMsg", "" },
             { "movie", { { "movieId", 1 }, { "movieTitle", "流浪星河" }, { "rate", "8.7" }, { "duration", "138分钟" },
                          { "movieHorizontalLogoUrl", "http://127.0.0.1:10080/img/poster/1-h.png" } } },
             { "showDates", dates }, { "showtimes", groups },
             { "ad", { { "needShow", ad ? 1 : 0 }, { "adText", "开通金卡，购票享8折优惠" } } } };
}

Json group(Json rows) { return { { "showtimes", rows } }; }

struct ShowtimeList : ::testing::Test {
    void SetUp() override
    {
        app.signInDemoUser();
        app.launch();
        HomeLinks::clearCalls();
    }

    // The body is captured by value, so later edits to the caller's Json change nothing until
    // script is called again.
    void script(const Json& body)
    {
        app.transport->on(kShowtimePath, [body](const HttpRequest&) { return FakeReply::json(body); });
    }
    void open()
    {
        screen = ShowtimesController::create();
        screen->setMovieId(1);
        screen->setCinemaId(101);
        app.navigation()->pushViewController(screen, false);
        settle();
    }
    // Runs pending work, advances one second for timed steps, then builds the visible cells.
    void settle()
    {
        app.runUntilIdle();
        app.advance(1);
        zqtest::layout();
    }
    // Taps the segment's middle so the control's own tap handling changes the selection.
    void pickTab(long index)
    {
        auto control = screen->segmentedControl();
        Rect r = control->segmentRect(index);
        control->_tapAt(Point { r.midX(), r.midY() });
        zqtest::layout();
    }
    // The HUD counts as shown while a view with its tag is inside the screen's view.
    bool hud() const { return screen->view()->viewWithTag(HudOverlayView::kOverlayTag) != nullptr; }

    zqtest::AppHarness app;
    std::shared_ptr<ShowtimesController> screen;
};

} // namespace

TEST_F(ShowtimeList, WeekendTabsCarryTheirWeekdayInRed)
{
    script(reply({ "2026-06-11", "2026-06-12", "2026-06-13", "2026-06-14", "2026-06-15" },
                 { group({ row(at("2026-06-11", "10:00"), 1) }) }));
    open();
    auto control = screen->segmentedControl();
    ASSERT_TRUE(control);
    // The first tab has no weekday although it is a Thursday. The following tabs add it, and the
    // Monday tab drops it again.
    EXPECT_EQ(control->titles(), (std::vector<std::string> { "06月11日", "06月12日 周五", "06月13日 周六",
                                                             "06月14日 周日", "06月15日" }));
    const Color red = Color::rgb(255, 0, 0);
    // The Saturday tab is red at 14 points in both states. Tab 0 selected is dark gray and tab 4
    // unselected light gray.
    for (bool selected : { true, false }) {
        EXPECT_EQ(control->titleStyle(2, selected).color, red);
        EXPECT_EQ(control->titleStyle(2, selected).font.pointSize(), 14);
    }
    EXPECT_EQ(control->titleStyle(0, true).color, Color::rgb(51, 51, 51));
    EXPECT_EQ(control->titleStyle(4, false).color, Color::rgb(136, 136, 136));
    EXPECT_EQ(control->selectionIndicatorColor(), Color::rgb(147, 214, 41));
    EXPECT_FALSE(hud());
}

TEST_F(ShowtimeList, TabsBeyondTheGroupsShowNoShowtimesAndTheTableComesBackAtTheTop)
{
    // Twelve rows half an hour apart, all in the one group, so only tab 0 has showtimes.
    Json rows = Json::array();
    for (int i = 0; i < 12; ++i)
        rows.push_back(row(at("2026-06-11", "10:00") + i * 1800000LL, 100 + i));
    script(reply({ "2026-06-11", "2026-06-12", "2026-06-13" }, { group(rows) }));
    open();
    auto table = screen->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 12);
    // Scrolling down first makes the later return to the top visible. Tab 2 has no group, so the
    // table is hidden and the no-showtime label shows.
    table->setContentOffset(Point { 0, 300 });
    pickTab(2);
    EXPECT_TRUE(table->isHidden());
    ASSERT_TRUE(screen->noShowtimeLabel());
    EXPECT_FALSE(screen->noShowtimeLabel()->isHidden());
    EXPECT_TRUE(app.showsText("暂无排期"));
    pickTab(0);
    EXPECT_FALSE(table->isHidden());
    EXPECT_TRUE(screen->noShowtimeLabel()->isHidden());
    // Back on tab 0, the offset is the negative top inset, which is the table's top. The date tap
    // also logs its event.
    EXPECT_EQ(table->contentOffset().y, -table->contentInset().top);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).back(), "showTimeListEventClickShowTimeDate");
}

TEST_F(ShowtimeList, ARefreshKeepsTheTabAndDropsABannerItNoLongerAsksFor)
{
    auto first = reply({ "2026-06-11", "2026-06-12" },
                       { group({ row(at("2026-06-11", "10:00"), 1) }),
                         group({ row(at("2026-06-12", "10:00"), 2), row(at("2026-06-12", "13:00"), 3) }) },
                       true);
    script(first);
    open();
    ASSERT_TRUE(screen->adView());
    EXPECT_TRUE(app.showsText("开通金卡，购票享8折优惠"));
    // With the banner the table starts at 220, without it at 170, so the banner takes 50 points.
    EXPECT_EQ(screen->tableView()->top(), 125 + 35 + 10 + 40 + 10);
    pickTab(1);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);

    auto second = first;
    second["ad"]["needShow"] = 0;
    script(second);
    NotificationCenter::defaultCenter().post("notifition_refreshShowTime");
    settle();
    // The selected tab survives the reload and shows its two rows again, after exactly two list
    // requests.
    EXPECT_EQ(screen->dateSelectedIndex(), 1);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(screen->adView());
    EXPECT_FALSE(app.showsText("开通金卡，购票享8折优惠"));
    EXPECT_EQ(screen->tableView()->top(), 125 + 35 + 10);
    EXPECT_EQ(app.transport->requestsTo(kShowtimePath).size(), 2u);
}

TEST_F(ShowtimeList, OneNextDayBandPerDateAndRowHeights)
{
    // The first start before six is the next-day row; a second one gets no band.
    script(reply({ "2026-06-11", "2026-06-12" },
                 { group({ row(at("2026-06-11", "22:50"), 1), row(at("2026-06-12", "00:30"), 2),
                           row(at("2026-06-12", "02:10"), 3) }),
                   group({ row(at("2026-06-12", "10:00"), 4), row(at("2026-06-13", "01:00"), 5) }) }));
    open();
    auto table = screen->tableView();
    auto heights = [&] {
        std::vector<double> h;
        for (long r = 0; r < table->numberOfRowsInSection(0); ++r)
            h.push_back(table->rectForRowAtIndexPath(IndexPath::forRow(r, 0)).height());
        return h;
    };
    // A plain row is 80 points, the list's last row is 70, and the next-day band adds 15. In tab
    // 0, 00:30 is 80 + 15 = 95; in tab 1, the last row 01:00 is 70 + 15 = 85.
    EXPECT_EQ(heights(), (std::vector<double> { 80, 95, 70 }));
    std::vector<bool> bands;
    for (long r = 0; r < 3; ++r) {
        auto cell = std::dynamic_pointer_cast<ShowtimeCell>(table->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
        ASSERT_TRUE(cell);
        bands.push_back(!cell->_nextDayBand->isHidden());
    }
    EXPECT_EQ(bands, (std::vector<bool> { false, true, false }));
    // The view holding "次日" is the 15-point band.
    EXPECT_EQ(zqtest::findText("次日")->superview()->frame().height(), 15);
    pickTab(1);
    EXPECT_EQ(heights(), (std::vector<double> { 80, 85 }));
}

TEST_F(ShowtimeList, ARowTapHandsItsPricesOnAndARowWithoutPriceDoesNothing)
{
    // Card 3000 + 250 reads "¥32.5" and the list price 3800 + 250 reads "原价 ¥40.5", struck. The
    // second row has no prices.
    Json card = Json::array({ { { "priceBasic", 3000 }, { "priceService", 250 }, { "cinemaCardId", 12 },
                                { "cinemaCardName", "金卡" } },
                              { { "priceBasic", 3800 }, { "priceService", 250 }, { "cinemaCardId", -1 },
                                { "cinemaCardName", "" } } });
    script(reply({ "2026-06-11" }, { group({ row(at("2026-06-11", "10:00"), 77, card),
                                             row(at("2026-06-11", "13:00"), 78, Json::array()) }) }));
    open();
    EXPECT_TRUE(app.showsText("原价 ¥40.5"));
    auto table = screen->tableView();
    // Selecting the row without prices leaves the screen on top.
    screen->tableViewDidSelectRowAtIndexPath(*table, IndexPath::forRow(1, 0));
    EXPECT_EQ(app.navigation()->topViewController(), screen);
    // Tapping the card price opens seats with the first entry: total 3250, service 250, card 12
    // and its name, plus the shared model and the tapped showtime.
    ASSERT_TRUE(zqtest::tapText("¥32.5"));
    auto seats = std::dynamic_pointer_cast<ChooseSeatsController>(app.navigation()->topViewController());
    ASSERT_TRUE(seats);
    EXPECT_EQ(seats->showtimeId, 77);
    EXPECT_EQ(seats->cardId, 12);
    EXPECT_EQ(seats->totalPrice, 3250);
    EXPECT_EQ(seats->servicePrice, 250);
    EXPECT_EQ(seats->strPriceName, "金卡");
    EXPECT_EQ(seats->dataModel, screen->showtimeModel());
    ASSERT_TRUE(seats->showTModel);
    EXPECT_EQ(seats->showTModel->showtimeId->longLongValue(), 77);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).back(), "showTimeListEventClickShowTime");
    app.advance(2); // the dev server has no such showtime: the seat page goes back
}

TEST_F(ShowtimeList, AFailedCardCallStillShowsTheShowtimes)
{
    script(reply({ "2026-06-11" }, { group({ row(at("2026-06-11", "10:00"), 1) }) }));
    // A transport error on the card call still lets the showtimes load, and no HUD is left.
    app.transport->on(kCardPath, [](const HttpRequest&) { return FakeReply::error(-1001); });
    open();
    EXPECT_FALSE(hud());
    ASSERT_TRUE(screen->segmentedControl());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(app.showsText("10 : 00"));
}

TEST_F(ShowtimeList, AFailedLoadShowsItsTextThenGoesBackOrToTheCardPack)
{
    struct Case {
        const char* name;
        FakeReply answer;
        std::string tip;
        bool cardPack;
    };
    // Each failure shows its text. Status -37 opens the card pack; the others go back so only the
    // root is left.
    const std::vector<Case> cases = {
        { "no connection", FakeReply::error(-1004), "世界上最遥远的距离就是没网", false },
        { "card pack", FakeReply::json({ { "respStatus", -37 }, { "respMsg", "您有未完成的订单" } }), "您有未完成的订单", true },
        { "server refusal", FakeReply::json({ { "respStatus", -20 }, { "respMsg", "影片不存在" } }), "影片不存在", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is captured by value because `c` refers into the loop's vector.
        app.transport->on(kShowtimePath, [answer = c.answer](const HttpRequest&) { return answer; });
        open();
        EXPECT_TRUE(app.showsText(c.tip));
        auto top = app.navigation()->topViewController();
        if (c.cardPack) {
            EXPECT_TRUE(std::dynamic_pointer_cast<UserCardViewController>(top));
            app.navigation()->popToRootViewController(false);
        } else {
            EXPECT_EQ(app.navigation()->viewControllers().size(), 1u);
        }
        app.advance(3);
    }
}

TEST_F(ShowtimeList, ASecondLoadReplacesTheFirstOnesGuard)
{
    // Replies are dropped, so neither load answers and only the guard can hide the HUD.
    app.transport->on(kShowtimePath, [](const HttpRequest&) {
        FakeReply r;
        r.drop = true;
        return r;
    });
    screen = ShowtimesController::create();
    screen->setMovieId(1);
    screen->setCinemaId(101);
    app.navigation()->pushViewController(screen, false);
    app.runUntilIdle();
    EXPECT_TRUE(hud());
    app.advance(10);
    // The refresh at 10 seconds starts a second load. At 16 seconds the HUD still shows, so only
    // the latest load's guard hides it, which it does 16 seconds after that load.
    NotificationCenter::defaultCenter().post("notifition_refreshShowTime");
    app.advance(6);   // 16 s after the first load, 6 s after the second
    EXPECT_TRUE(hud());
    app.advance(10);  // 16 s after the second
    EXPECT_FALSE(hud());
}

TEST_F(ShowtimeList, AReloadChangesTheRowsOnlyWithTheirDataWhileTheBannerGoesOrTheUserScrolls)
{
    // Tab 1 of the first reply holds twelve rows under a banner; the reload drops the banner and
    // its card call answers late, so the table moves and is scrolled before the list is rebuilt.
    Json twelve = Json::array();
    // Hourly rows from 09:00, so "15 : 00" is the seventh row, below the first screenful.
    for (int i = 0; i < 12; ++i)
        twelve.push_back(row(at("2026-06-12", "09:00") + i * 3600000LL, 200 + i));
    const Json first = reply({ "2026-06-11", "2026-06-12" }, { group({ row(at("2026-06-11", "10:00"), 1) }), group(twelve) },
                             true);
    struct Case {
        const char* name;
        Json groups;
        bool scrollMeanwhile;
        long rowsAfter;
        const char* shownAfter; // a time the rebuilt list shows ("" none)
    };
    const Json fewerGroups = Json::array({ group({ row(at("2026-06-11", "10:00"), 1) }) });
    const Json shorterGroup = Json::array({ group({ row(at("2026-06-11", "10:00"), 1) }),
                                            group({ row(at("2026-06-12", "11:30"), 300), row(at("2026-06-12", "13:30"), 301) }) });
    const std::vector<Case> cases = {
        { "fewer groups, the banner goes", fewerGroups, false, 0, "" },
        { "a shorter group, the banner goes", shorterGroup, false, 2, "13 : 30" },
        { "fewer groups, scrolled after the guard hid the HUD", fewerGroups, true, 0, "" },
        { "a shorter group, scrolled after the guard hid the HUD", shorterGroup, true, 2, "13 : 30" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the script sends the first open's card call to the dev server.
        app.transport->remove(kCardPath);
        script(first);
        open();
        pickTab(1);
        auto table = screen->tableView();
        ASSERT_EQ(table->numberOfRowsInSection(0), 12);
        ASSERT_TRUE(screen->adView());

        // The reload drops the banner, and its card call answers only after 20 seconds.
        script(reply({ "2026-06-11", "2026-06-12" }, c.groups, false));
        app.transport->on(kCardPath, [](const HttpRequest&) {
            FakeReply late = FakeReply::json({ { "respStatus", 1 }, { "respMsg", "" } });
            late.delay = 20;
            return late;
        });
        NotificationCenter::defaultCenter().post("notifition_refreshShowTime");
        app.runUntilIdle();
        zqtest::layout();
        if (c.scrollMeanwhile) {
            // Past the load guard the HUD is gone. The drag scrolls over 100 points while the rows
            // still come from the first reply.
            app.advance(ShowtimesController::kLoadGuardSeconds + 1);
            EXPECT_FALSE(hud());
            zqtest::dragView(table, 0, -400);
            app.advance(2);
            zqtest::layout();
            // Until the list is rebuilt the rows are the first reply's, read from it.
            EXPECT_GT(table->contentOffset().y, 100);
            EXPECT_EQ(table->numberOfRowsInSection(0), 12);
            EXPECT_TRUE(app.showsText("15 : 00"));
        }
        // 25 seconds covers the late card reply. The banner is gone, the table is at 170, and tab
        // 1 has no rows with one group or two with the shorter group.
        app.advance(25);
        zqtest::layout();
        EXPECT_FALSE(screen->adView());
        EXPECT_EQ(table->top(), 125 + 35 + 10);
        EXPECT_EQ(table->numberOfRowsInSection(0), c.rowsAfter);
        EXPECT_FALSE(app.showsText("15 : 00"));
        if (c.scrollMeanwhile) {
            // The user goes back up to the rebuilt rows.
            table->setContentOffset(Point { 0, -table->contentInset().top });
            zqtest::layout();
        }
        if (*c.shownAfter)
            EXPECT_TRUE(app.showsText(c.shownAfter));
        // Pops and advances so the next case opens a new screen on a clean stack.
        app.navigation()->popToRootViewController(false);
        app.advance(1);
    }
}
