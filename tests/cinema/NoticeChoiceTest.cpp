// The notice due at a trigger point: the reduction to one notice, the frequency rule against
// the last server time, the validity window, the display forms and the jump targets.
#include "NoticeFixture.h"
#include "cardpack/UserCardViewController.h"
#include "cinema/ServicesNotification.h"
#include "cinema/ZqPullMessage.h"
#include "platform/ui/NavigationController.h"
#include "../support/ui/UiTest.h"

using namespace noticetest;

namespace {

// Scripted by the jump and membership tests; whether a request went to this path shows whether a
// membership jump got as far as its first load.
const char* kGrowthPath = "/api/growingUp/getNextGrowingUpGiftByCinemaId";
const char* kCardsPath = "/api/cinemaCard/getCinemaCardCollectionByCinemaId";

// Only the id and lastUpdateTime are set, since those are all the reduction test feeds in and
// reads back.
std::shared_ptr<NotifyListModel> noticeRow(long long id, long long lastUpdate)
{
    auto n = std::make_shared<NotifyListModel>();
    n->notifyId = Number(id);
    n->lastUpdateTime = Number(lastUpdate);
    return n;
}

// Stores one notice of cinema 12 for trigger 1, valid around `now`, and marks it.
void storeNotice(long long localId, int showHide, int notifyType = 1, std::int64_t lastUpdate = 1000,
                 std::int64_t start = noon("2026-03-10") - 3600000, std::int64_t end = noon("2026-03-10") + 3600000)
{
    // The default window is noon ± 1 hour of 2026-03-10, so the fixture's clock at noon lies
    // inside it and a clock moved 2 hours on lies outside; the title "通知<id>" is the text the
    // display checks search for.
    auto n = std::make_shared<NotifyListModel>();
    n->notifyId = Number(localId);
    n->status = Number(1);
    n->actionType = Number(1);
    n->notifyType = Number(notifyType);
    n->frequencyType = Number(1);
    n->jumpType = Number(1);
    n->title = "通知" + std::to_string(localId);
    n->validStartTime = Number(start);
    n->validEndTime = Number(end);
    n->lastUpdateTime = Number(lastUpdate);
    // The id is stored as given, already a local id; updateNotice then writes the frequency mark
    // into showHide, so each stored row starts with the mark the caller chose.
    ASSERT_TRUE(sqlDatabase::insertNoticeData({ n }, "12"));
    ASSERT_TRUE(sqlDatabase::updateNotice(localId, showHide, "12"));
}

// Turns a notice list into its ids so that whole results, order included, compare with one
// EXPECT_EQ.
std::vector<long long> ids(const std::vector<std::shared_ptr<NotifyListModel>>& list)
{
    std::vector<long long> out;
    for (const auto& n : list)
        out.push_back(n->notifyId->longLongValue());
    return out;
}

} // namespace

TEST(NoticeReduction, KeepsTheLatestAndTheFirstOfEqualOnes)
{
    struct Case {
        std::vector<long long> times; // lastUpdateTime of ids 1, 2, 3, ... in query order
        std::vector<long long> kept;
    };
    // Expected kept ids for row ids 1, 2, 3, and so on. In {5,1,2,9} the greatest time, 9, belongs
    // to id 4. In {9,1,9} ids 1 and 3 tie at 9 and the first, id 1, is kept. An empty input gives
    // an empty result.
    const Case cases[] = {
        { { 5, 1, 2, 9 }, { 4 } },
        { { 5, 5 }, { 1 } },
        { { 9, 1, 9 }, { 1 } },
        { { 3 }, { 1 } },
        { {}, {} },
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<NotifyListModel>> rows;
        for (size_t i = 0; i < c.times.size(); ++i)
            rows.push_back(noticeRow(static_cast<long long>(i + 1), c.times[i]));
        // Printing the times labels a failing case by its input.
        EXPECT_EQ(ids(ZqPullMessage::returnMaxLastUpdateTimeData(rows)), c.kept) << testing::PrintToString(c.times);
    }
}

TEST_F(NoticeTest, FrequencyMarkAgainstTheDateOfTheLastServerTime)
{
    struct Case {
        int showHide;
        bool serverTimeToday;
        bool chosen;
    };
    // Per the table, marks 0 and 3 are chosen on either day and mark 1 never is. Mark 2 is chosen
    // only when the last server time lies on the day before the clock's day, 2026-03-10.
    const Case cases[] = {
        { 0, true, true },  { 0, false, true },  { 1, true, false }, { 1, false, false },
        { 2, true, false }, { 2, false, true },  { 3, true, true },  { 3, false, true },
    };
    for (const auto& c : cases) {
        // The table is rebuilt for each case, so the store holds only notice 112 with that case's
        // mark.
        sqlDatabase::dropTable(sqlDatabase::kNoticeTable);
        sqlDatabase::createTable(sqlDatabase::kNoticeTable);
        storeNotice(112, c.showHide);
        const std::int64_t serverTime = noon(c.serverTimeToday ? "2026-03-10" : "2026-03-09");
        Config::saveServicesTime(Json(serverTime));
        auto due = ZqPullMessage::getLocalNotifiction(1, "mainPageTime");
        const std::string label = "showHide " + std::to_string(c.showHide) + (c.serverTimeToday ? " today" : " yesterday");
        EXPECT_EQ(due.size(), c.chosen ? 1u : 0u) << label;
        // Each call, whether a notice is chosen or not, writes the date of the last server time
        // under the key it was given, not the device's date.
        EXPECT_EQ(Config::getSystemDate("mainPageTime").value_or(""), c.serverTimeToday ? "2026-03-10" : "2026-03-09")
            << label;
    }
    // No server time at all counts as 1970: never the device's date.
    sqlDatabase::dropTable(sqlDatabase::kNoticeTable);
    sqlDatabase::createTable(sqlDatabase::kNoticeTable);
    storeNotice(112, 2);
    Config::saveServicesTime(nullptr);
    // This uses a different key than the loop; with the server time removed, mark 2 is chosen.
    EXPECT_EQ(ZqPullMessage::getLocalNotifiction(1, "wakeupApp").size(), 1u);
}

TEST_F(NoticeTest, OnlyTheTriggersNoticesOfTheCurrentCinemaInTheirWindow)
{
    // The notice is stored for trigger 1, so asking for trigger 2 finds nothing even while its
    // window is open.
    storeNotice(112, 0);
    EXPECT_TRUE(ZqPullMessage::getLocalNotifiction(2, "wakeupApp").empty());
    // Cinema 13 does not see cinema 12's notice. The id is set back to 12 before the window check,
    // so only the clock differs there.
    Config::saveUserCinemaId(Json("13"));
    EXPECT_TRUE(ZqPullMessage::getLocalNotifiction(1, "mainPageTime").empty());
    Config::saveUserCinemaId(Json("12"));
    // Two hours after noon is past the stored end of noon plus 1 hour.
    RunLoop::main().setWallClockMillis(noon("2026-03-10") + 2 * 3600000);
    EXPECT_TRUE(ZqPullMessage::getLocalNotifiction(1, "mainPageTime").empty());
    // No table yet (before the first pull): nothing, quietly.
    sqlDatabase::dropTable(sqlDatabase::kNoticeTable);
    // Asked with the table dropped, the call returns an empty list instead of failing the test.
    EXPECT_TRUE(ZqPullMessage::getLocalNotifiction(1, "mainPageTime").empty());
}

TEST_F(NoticeTest, TheWindowIsComparedInTheCalendarYear)
{
    // 29 December 2014 belongs to week-year 2015: a week-year "now" would miss this window.
    RunLoop::main().setWallClockMillis(noon("2014-12-29"));
    // The window spans the whole of that calendar day, so the noon clock falls inside it only when
    // "now" is formatted with the calendar year.
    storeNotice(112, 0, 1, 1000, *Date::parse("2014-12-29 00:00:00", "yyyy-MM-dd HH:mm:ss"),
                *Date::parse("2014-12-29 23:59:59", "yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(ids(ZqPullMessage::getLocalNotifiction(1, "mainPageTime")), (std::vector<long long> { 112 }));
}

TEST_F(NoticeTest, DisplayFormChosenYetShowingNothing)
{
    // The navigation is put into a shown window so that boxes and pushed screens appear for
    // findText and opened.
    auto window = zqtest::showWindow(NavigationController::create(ViewController::create()));
    auto nav = std::dynamic_pointer_cast<NavigationController>(window->rootViewController());
    storeNotice(112, 0, 1, 1000);
    storeNotice(212, 0, 2, 2000); // later: it hides the box notice, and shows nothing itself
    // The reduction keeps 212 because its lastUpdateTime of 2000 beats 1000. Form 2 shows nothing,
    // and 112's box is then never shown.
    EXPECT_EQ(ids(ZqPullMessage::getLocalNotifiction(1, "mainPageTime")), (std::vector<long long> { 212 }));
    ZqPullMessage::showPushMessage(nav, 1, nullptr, "mainPageTime");
    zqtest::advance(1);
    EXPECT_FALSE(zqtest::findText("通知112"));
    EXPECT_FALSE(zqtest::findText("通知212"));
    // Since nothing is shown, no display count is posted either.
    EXPECT_TRUE(transport->requestsTo("/api/counter/addCount").empty());

    // The forms that open screens of other areas say so.
    struct Case {
        int notifyType;
        const char* logLine;
    };
    // Form 0 adds an activity centre over the screen and form 4 pushes a web page; each carries
    // notice 312.
    const Case cases[] = { { 0, R"(ActivityCenterViewController {"notifyListModel":312})" },
                           { 4, R"(WebViewActivityCenterVC {"notifyModel":312})" } };
    for (const auto& c : cases) {
        sqlDatabase::dropTable(sqlDatabase::kNoticeTable);
        sqlDatabase::createTable(sqlDatabase::kNoticeTable);
        storeNotice(312, 0, c.notifyType);
        // Cleared so that opened() reports only this case's screens.
        HomeLinks::clearCalls();
        ZqPullMessage::showPushMessage(nav, 1, nullptr, "mainPageTime");
        EXPECT_EQ(opened(nav), std::vector<std::string> { c.logLine }) << c.notifyType;
        // Popping removes a pushed page and the loop removes an added activity centre, so the next
        // case's opened() starts from a bare root.
        nav->popToRootViewController(false);
        for (const auto& v : nav->topViewController()->view()->subviews())
            if (std::dynamic_pointer_cast<ActivityCenterViewController>(v))
                v->removeFromSuperview();
    }
    // Form 1: the box, with its display counted (the screens above counted their own).
    transport->clearRequests();
    sqlDatabase::dropTable(sqlDatabase::kNoticeTable);
    sqlDatabase::createTable(sqlDatabase::kNoticeTable);
    storeNotice(712, 0, 1);
    ZqPullMessage::showPushMessage(nav, 1, nullptr, "mainPageTime");
    zqtest::advance(1);
    EXPECT_TRUE(zqtest::findText("通知712"));
    // The status bar is hidden while the box shows.
    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    ASSERT_EQ(bodiesTo("/counter/addCount").size(), 1u);
    // The count carries the server id 7, not the local id 712: taking cinema "12" off the end of
    // 712 leaves 7.
    EXPECT_EQ(bodiesTo("/counter/addCount")[0], (Json { { "sourceType", "notify_display" }, { "countObjectId", 7 } }));
}

TEST_F(NoticeTest, JumpTargets)
{
    // No gifts but one card, so a signed-in membership jump has something to show and opens with
    // isShowVipCard 2.
    transport->on(kGrowthPath, Json { { "respStatus", 1 }, { "nextGift", { { "giftDesc", Json::array() } } } });
    transport->on(kCardsPath, Json { { "respStatus", 1 }, { "cinemaCardList", Json::array({ { { "cinemaCardId", 3 } } }) } });
    struct Case {
        const char* name;
        Json jumpType;
        Json jumpUrl;
        bool signedIn;
        const char* opens; // the screen of another area it would open; "" nothing
        bool presentsCardPack = false;
    };
    // jumpType and jumpUrl are accepted as text or number. Type 1 ignores its url, and type 2
    // pushes the url as a BroadcastView web page. Type 5 with code 1 and type "3" with code "1"
    // both open the cinema's activity centre. Type 3 maps codes 2, 3 and 4 to the card pack, VIP
    // page and growth page, each only for a signed-in user. The fresh notice model has no id,
    // hence "notifyModel":null.
    const Case cases[] = {
        { "no link, even with a code", 1, "3", true, "" },
        { "web page", 2, "http://127.0.0.1/web/notice/2.html", true,
          R"(ActivityCenterWebViewController {"notifyModel":null,"viewName":"BroadcastView"})" },
        { "other type, code 1", 5, 1, false, R"(ActivityCenterViewController {"cinemaId":"12"})" },
        { "type as text", "3", "1", false, R"(ActivityCenterViewController {"cinemaId":"12"})" },
        { "card pack", 3, "2", true, "", true },
        { "card pack signed out", 3, "2", false, "" },
        { "VIP page", 3, "3", true, R"(UserVIPView {"isShowVipCard":2})" },
        { "VIP page signed out", 3, "3", false, "" },
        { "growth page", 3, 4, true, R"(UserVIPView {"isShowVipCard":1})" },
        { "growth page signed out", 3, 4, false, "" },
        { "unknown code", 3, "9", true, "" },
    };
    for (const auto& c : cases) {
        // Saved or cleared for each case, since several cases differ only in sign-in.
        Config::saveUserCredential(c.signedIn ? std::optional<std::string>("demo-credential") : std::nullopt);
        HomeLinks::clearCalls();
        transport->clearRequests();
        // A new navigation and window for each case, so screens left by an earlier case are not
        // counted.
        auto nav = NavigationController::create(ViewController::create());
        auto window = zqtest::showWindow(nav);
        ZqPullMessage::apnsShowNotice(c.jumpUrl, c.jumpType, std::make_shared<NotifyListModel>(), nav);
        // Lets the scripted replies to the membership loads arrive before anything is checked.
        RunLoop::main().runUntilIdle();
        // The card pack comes modally, in a navigation of its own, with its close button.
        auto presented = std::dynamic_pointer_cast<NavigationController>(nav->presentedViewController());
        auto cardPack = presented ? std::dynamic_pointer_cast<UserCardViewController>(presented->topViewController()) : nullptr;
        EXPECT_EQ(static_cast<bool>(cardPack), c.presentsCardPack) << c.name;
        if (cardPack) {
            EXPECT_EQ(cardPack->isPresentOrPush(), std::optional<std::string>("present")) << c.name;
        }
        EXPECT_EQ(opened(nav), *c.opens ? std::vector<std::string> { c.opens } : std::vector<std::string> {}) << c.name;
        // rfind at position 0 is a prefix test. The test expects a growth request in exactly the
        // cases that open UserVIPView, so signed-out membership jumps send nothing.
        EXPECT_EQ(transport->requestsTo(kGrowthPath).empty(), std::string(c.opens).rfind("UserVIPView", 0) != 0) << c.name;
    }
}

TEST_F(NoticeTest, MembershipLoadsInSeriesAndOpensOnlyWithSomethingToShow)
{
    struct Case {
        const char* name;
        Json growth;
        Json cards;
        bool opens;
    };
    const Json oneCard = { { "respStatus", 1 }, { "cinemaCardList", Json::array({ { { "cinemaCardId", 3 } } }) } };
    const Json noCards = { { "respStatus", 1 }, { "cinemaCardList", Json::array() } };
    const Json gifts = { { "respStatus", 1 }, { "nextGift", { { "giftDesc", Json::array({ { { "giftDesc", "赠票" } } }) } } } };
    const Json noGifts = { { "respStatus", 1 }, { "nextGift", { { "giftDesc", Json::array() } } } };
    const Json failed = { { "respStatus", -1 }, { "respMsg", "系统繁忙" } };
    // The view opens when the card list or the gift list is non-empty. A failed growth reply still
    // lets one card open it.
    const Case cases[] = {
        { "one card, no growth", failed, oneCard, true },
        { "gifts only", gifts, noCards, true },
        { "both empty", noGifts, noCards, false },
        { "both failing", failed, failed, false },
        // Answered twice (failure, then no record): opened once.
        { "cards that do not map", gifts, Json { { "respStatus", 1 }, { "cinemaCardList", "x" } }, true },
    };
    for (const auto& c : cases) {
        transport->on(kGrowthPath, c.growth);
        transport->on(kCardsPath, c.cards);
        transport->clearRequests();
        HomeLinks::clearCalls();
        auto nav = NavigationController::create(ViewController::create());
        auto window = zqtest::showWindow(nav);
        // Code "3" of type 3 is the VIP page jump, and a null notice model is accepted here.
        ZqPullMessage::apnsShowNotice("3", 3, nullptr, nav);
        // The card request waits for the growth reply.
        ASSERT_EQ(transport->requests().size(), 1u) << c.name;
        EXPECT_EQ(transport->requests()[0].path(), kGrowthPath) << c.name;
        RunLoop::main().runUntilIdle();
        // (An opened membership view then loads its own parts.)
        ASSERT_GE(transport->requests().size(), 2u) << c.name;
        EXPECT_EQ(transport->requests()[1].path(), kCardsPath) << c.name;
        // The saved cinema "12" is sent as the number 12.
        EXPECT_EQ(transport->requests()[1].json["b"], (Json { { "cinemaId", 12 } })) << c.name;
        // Every case that opens shows isShowVipCard 2, the gifts-only case included.
        EXPECT_EQ(opened(nav), c.opens ? std::vector<std::string> { R"(UserVIPView {"isShowVipCard":2})" }
                                    : std::vector<std::string> {})
            << c.name;
    }
}

TEST_F(NoticeTest, TheCardPackShowsItsNoticeWhenSignedIn)
{
    // The sample notices for every cinema, pulled for cinema 12: trigger 7's is a box.
    ServicesNotification::getMessageNotfication(std::string("12"), nullptr, nullptr);
    RunLoop::main().runUntilIdle();
    for (bool signedIn : { false, true }) {
        Config::saveUserCredential(signedIn ? std::optional<std::string>("demo-credential") : std::nullopt);
        auto nav = NavigationController::create(ViewController::create());
        auto window = zqtest::showWindow(nav);
        nav->pushViewController(UserCardViewController::create(), false);
        zqtest::advance(1);
        // The trigger-7 box appears only when signed in, and only then is "cardPackageTime"
        // written. So a signed-out visit does not look up the notice at all.
        EXPECT_EQ(static_cast<bool>(zqtest::findText("卡包上新", window)), signedIn) << signedIn;
        EXPECT_EQ(Config::getSystemDate("cardPackageTime").has_value(), signedIn) << signedIn;
    }
}
