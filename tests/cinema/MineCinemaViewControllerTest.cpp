// "我常去的影院": loading signed in and out, the default sync, switching (with the unpaid-order
// clean-up), deleting with the held-card warning, edit mode, the OK rules and the push types.
#include "CinemaScreens.h"
#include "cinema/MineCinemaViewController.h"
#include "cinema/SearchResultViewController.h"
#include "services/ServicesCinema.h"
#include "services/ServicesOrder.h"
#include "services/ServicesShowTime.h"

using namespace cinematest;

namespace {

class MineCinemas : public CinemaScreens {
protected:
    // Creates a fresh controller and sets the push type before pushing, so the screen's first
    // appearance already sees it; by default it also delivers a location fix and settles, so the
    // list request has been sent and answered before the test reads any rows.
    std::shared_ptr<MineCinemaViewController> open(int pushType, bool located = true)
    {
        mine = MineCinemaViewController::create();
        mine->setPushType(pushType);
        push(mine);
        if (located) {
            // This fix reappears in the signed-in list request, written to six decimals: 39.94276
            // is sent as "39.942760" and 116.43478 as "116.434780".
            location->deliver(39.94276, 116.43478);
            settle();
        }
        return mine;
    }
    std::shared_ptr<MineCinemaTableViewCell> row(long index)
    {
        // Layout runs first so the table's cells match the current data; the cast yields null if
        // the cell at that row is of another class.
        zqtest::layout();
        return std::dynamic_pointer_cast<MineCinemaTableViewCell>(
            mine->tableView()->cellForRowAtIndexPath(IndexPath(0, index)));
    }
    // Returns the position of the given cinema in the controller's data, scanning in order and
    // skipping entries with no cinemaId; -1 means the cinema is not listed, so callers that index
    // with the result check it first.
    long rowOf(int cinemaId) const
    {
        const auto& list = mine->dataArray();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->cinemaId && list[i]->cinemaId->intValue() == cinemaId)
                return long(i);
        return -1;
    }
    // Seats of the first showtime of cinema 101 locked in an unpaid order; its id.
    std::string seedUnpaidOrder()
    {
        std::shared_ptr<ShowTimeModel> showtimes;
        // Asks the fake backend for the showtimes of film 1 at cinema 101 with an empty failure
        // callback; runUntilIdle lets the reply arrive so the callback has filled showtimes before
        // it is read.
        ServicesShowTime::getCinemaMovieShowTime(1, 101, [&](auto m) { showtimes = m; }, {});
        zqtest::runUntilIdle();
        // An empty id tells the caller that no order could be made; the test that seeds an order
        // asserts the id is non-empty.
        if (!showtimes || showtimes->showtimes.empty() || showtimes->showtimes.back()->showtimes.empty())
            return {};
        // Takes the first showtime of the last entry in the list.
        const auto showtimeId = showtimes->showtimes.back()->showtimes.front()->showtimeId->longLongValue();
        std::shared_ptr<ShowTimeDetialModel> seatMap;
        ServicesShowTime::getMovieShowTimeDetial(showtimeId, [&](auto m) { seatMap = m; }, {});
        zqtest::runUntilIdle();
        std::vector<std::string> seats;
        // Keeps at most one seat: the first with status 2 and seatType 0, because the empty()
        // check fails once a seat has been added; when seatMap is null the loop runs over an empty
        // list.
        for (const auto& s : seatMap ? seatMap->seats : decltype(seatMap->seats) {})
            if (seats.empty() && s->status && s->status->intValue() == 2 && s->seatType && s->seatType->intValue() == 0)
                seats.push_back(s->seatId->stringValue());
        std::string orderId;
        const auto& prices = seatMap->showtime->priceList;
        // The amount sent with the order is the sum of the two price fields, e.g. 3500 and 200
        // give 3700.
        const std::int64_t total = prices->priceBasic->longLongValue() + prices->priceService->longLongValue();
        ServicesOrder::createOrder(showtimeId, seats, -1, 0, {}, {}, 0, 0, 0, total,
                                   [&](auto m) { orderId = m && m->orderId ? *m->orderId : ""; }, {});
        zqtest::runUntilIdle();
        return orderId;
    }
    // Replaced by each open() and read by row() and rowOf().
    std::shared_ptr<MineCinemaViewController> mine;
};

} // namespace

TEST_F(MineCinemas, SignedInListWithTheCurrentCinemaFirstClass)
{
    app.signInDemoUser();
    Config::saveUserCinemaId(101);
    open(1);
    // Holds the bodies sent to that path in order; the last one is the load that followed the fix.
    const auto bodies = bodiesTo("/user/getUserFollowCinemaList");
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.back(), (Json { { "longitude", "116.434780" }, { "latitude", "39.942760" } }));
    ASSERT_EQ(mine->dataArray().size(), 2u);
    const long current = rowOf(101);
    ASSERT_GE(current, 0);
    // The current cinema's row is twice the height of the others: 140 against 70.
    EXPECT_EQ(mine->tableViewHeightForRowAtIndexPath(*mine->tableView(), IndexPath(0, current)), 140);
    EXPECT_EQ(mine->tableViewHeightForRowAtIndexPath(*mine->tableView(), IndexPath(0, rowOf(201))), 70);
    EXPECT_EQ(row(current)->labelDefault()->text(), "[当前]");
    EXPECT_EQ(row(current)->labelArrowPeople()->text(), "周围有 2316 人常去这个影院");
    // The current cinema has no switch button, while every other row offers "切换".
    EXPECT_TRUE(row(current)->btnChangeCinema()->isHidden());
    EXPECT_EQ(row(rowOf(201))->btnChangeCinema()->titleForState(ControlState::Normal), "切换");
    EXPECT_TRUE(shows("星光影城（徐家汇店）"));
    EXPECT_FALSE(mine->editButton()->isHidden());
    EXPECT_FALSE(mine->isChange()); // the stored cinema is already the server's default
}

TEST_F(MineCinemas, NoBodyBeforeAPositionAndTheFallbackAfterAnError)
{
    app.signInDemoUser();
    // With location off and no fix delivered, the list is still requested once, but with a null
    // body.
    location->enabled = false;
    open(1, false);
    auto bodies = bodiesTo("/user/getUserFollowCinemaList");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(bodies[0].is_null());

    location->enabled = true;
    // Starts a new lookup; its manager is kept so a later lookup can be shown to create a
    // different one.
    mine->getLocalCoordinate();
    auto first = mine->locationMgr();
    // A failed lookup drops the manager and reloads with fixed fallback coordinates, sent as the
    // whole-number strings "161" and "41" rather than six-decimal values.
    location->fail();
    settle();
    EXPECT_EQ(mine->locationMgr(), nullptr);
    bodies = bodiesTo("/user/getUserFollowCinemaList");
    EXPECT_EQ(bodies.back(), (Json { { "longitude", "161" }, { "latitude", "41" } }));
    EXPECT_TRUE(row(0)->labelDistance()->isHidden()); // the server answers 0 for the fallback
    // The next lookup creates a new manager instead of reusing the one that failed.
    mine->getLocalCoordinate();
    ASSERT_TRUE(mine->locationMgr());
    EXPECT_NE(mine->locationMgr(), first);
}

TEST_F(MineCinemas, ServerDefaultDifferentFromTheStoredOneIsTakenOver)
{
    app.signInDemoUser();
    Config::saveUserCinemaId(201);
    // Records, in posting order, which of the listed notification names were posted while the
    // lambda ran.
    auto seen = notificationsDuring({ "notifition_closecountdownview", "notifition_closeUserProfleview" },
                                    [&] { open(1); });
    EXPECT_EQ(seen, (std::vector<std::string> { "notifition_closecountdownview", "notifition_closeUserProfleview" }));
    // The stored 201 differs from the server's default 101, so opening the screen stores 101,
    // posts both close notifications and marks the screen as changed.
    EXPECT_EQ(Config::getCinemaId(), "101");
    EXPECT_TRUE(mine->isChange());
}

TEST_F(MineCinemas, SwitchMakesTheCinemaCurrentAndCancelsTheUnpaidOrder)
{
    app.signInDemoUser();
    Config::saveUserCinemaId(101);
    // The member flag is stored as "NO" and reads true after the switch.
    Config::saveMemberFlag("NO");
    // The unpaid order is made before the screen opens, so the switch has an order to cancel.
    const std::string orderId = seedUnpaidOrder();
    ASSERT_FALSE(orderId.empty());
    open(1);
    const long other = rowOf(201);
    std::vector<std::string> seen = notificationsDuring(
        { "notifition_closecountdownview", "notifition_closeUserProfleview" }, [&] {
            ASSERT_TRUE(zqtest::tap(row(other)->btnChangeCinema()));
            settle();
        });
    EXPECT_EQ(seen, (std::vector<std::string> { "notifition_closecountdownview", "notifition_closeUserProfleview" }));
    // The switch sends the numeric id to setDefaultCinema, and the stored cinema then reads as the
    // string "201".
    EXPECT_EQ(bodiesTo("/cinema/setDefaultCinema").back(), (Json { { "cinemaId", 201 } }));
    EXPECT_EQ(Config::getCinemaId(), "201");
    EXPECT_TRUE(Config::getMemberFlag());
    EXPECT_TRUE(mine->isChange());
    // The cancel request carries the seeded order's id; the backend record must then show it
    // cancelled or with an orderStatus other than 10.
    EXPECT_EQ(bodiesTo("/order/CancelOrder").back().value("orderId", ""), orderId);
    EXPECT_TRUE(app.backend->orderInfo(orderId).value("cancelled", false)
                || app.backend->orderInfo(orderId).value("orderStatus", 0) != 10);
    // The list came back with the new current cinema.
    EXPECT_EQ(mine->tableViewHeightForRowAtIndexPath(*mine->tableView(), IndexPath(0, rowOf(201))), 140);
}

TEST_F(MineCinemas, DeleteAsksWhenAValidCardIsHeld)
{
    // Card validity is judged against currSysTime from the reply, not the device clock: a card
    // ending exactly at now counts as expired, and one ending at now + 1000 counts as valid.
    const std::int64_t now = 1765000000000;
    // Builds a successful card-list reply that carries the fixed server time.
    auto cards = [&](Json list) { return okReply({ { "currSysTime", now }, { "cinemaCardList", list } }); };
    auto card = [](const std::string& name, std::int64_t end) {
        return Json { { "cinemaCardId", 1 }, { "cinemaCardName", name }, { "cardValidEndTime", end } };
    };
    // For each case: the card-lookup reply, the expected alert text, whether a removal is sent,
    // and the tip that must show.
    struct Case {
        const char* name;
        Json reply;
        std::string warning; // empty: no question
        bool removed;
        std::string tip;
    };
    // In the first case the card ending at 0 is already expired, so the warning names "黄金卡", the
    // first valid card, and not the later "白金卡".
    const std::vector<Case> cases = {
        { "two valid cards: the first is named",
          cards({ card("未持有", 0), card("黄金卡", now + 1000), card("白金卡", now + 2000) }),
          "您在该影院还有“黄金卡”没过期哟，超值优惠不要离开~", true, "删除成功" },
        { "expired card", cards({ card("过期卡", now) }), "", true, "删除成功" },
        { "card check fails", failReply(-9, "查询会员卡失败"), "", false, "查询会员卡失败" },
    };
    app.signInDemoUser();
    Config::saveUserCinemaId(101);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The card reply is replaced for each case, and requests are cleared so that bodiesTo sees
        // only this case's traffic.
        app.transport->on("/api/cinemaCard/getCinemaCardCollectionByCinemaId", c.reply);
        app.transport->clearRequests();
        open(1);
        // Edit mode renames the button to "完成", turns the other row's button into a red "删除" and
        // shows its check image.
        ASSERT_TRUE(zqtest::tap(mine->editButton()));
        EXPECT_EQ(mine->editButton()->titleForState(ControlState::Normal), "完成");
        const long other = rowOf(201);
        EXPECT_EQ(row(other)->btnChangeCinema()->titleForState(ControlState::Normal), "删除");
        EXPECT_EQ(row(other)->btnChangeCinema()->titleColorForState(ControlState::Normal), Color::rgb(220, 83, 83));
        EXPECT_FALSE(row(other)->imageViewCheck()->isHidden());
        ASSERT_TRUE(zqtest::tap(row(other)->btnChangeCinema()));
        zqtest::runUntilIdle();
        const auto alerts = SystemAlert::visibleAlerts();
        if (!c.warning.empty()) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->message(), c.warning);
            EXPECT_TRUE(bodiesTo("/cinema/removeFollowCinema").empty());
            // Button 1 goes ahead with the removal: in this case the removal request is sent after
            // the alert is dismissed.
            alerts[0]->dismissWithButton(1);
            zqtest::runUntilIdle();
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        EXPECT_TRUE(shows(c.tip));
        const auto removals = bodiesTo("/cinema/removeFollowCinema");
        // When the card check fails, no removal is sent and the server's own message is shown as
        // the tip.
        EXPECT_EQ(removals.size(), c.removed ? 1u : 0u);
        if (c.removed)
            EXPECT_EQ(removals[0], (Json { { "cinemaIds", { 201 } } }));
        // Lets the tip disappear, pops back, resets the backend and signs in again, so every case
        // starts from the same state.
        settle(3);
        nav->popToRootViewController(false);
        app.backend->reset();
        app.signInDemoUser();
    }
}

TEST_F(MineCinemas, FailedUnfollowSaysSo)
{
    app.signInDemoUser();
    Config::saveUserCinemaId(101);
    // With no cards there is no question; the failed unfollow then shows the fixed text "删除失败"
    // instead of the server's message.
    app.transport->on("/api/cinemaCard/getCinemaCardCollectionByCinemaId", okReply({ { "cinemaCardList", Json::array() } }));
    app.transport->on("/api/cinema/removeFollowCinema", failReply(-1, "服务器繁忙"));
    open(1);
    ASSERT_TRUE(zqtest::tap(mine->editButton()));
    ASSERT_TRUE(zqtest::tap(row(rowOf(201))->btnChangeCinema()));
    zqtest::runUntilIdle();
    EXPECT_TRUE(shows("删除失败")) << testing::PrintToString(zqtest::visibleTexts());
    // The current cinema's row has no button and ignores a tap on the row.
    app.transport->clearRequests();
    // Selecting the current cinema's row directly sends no request at all.
    mine->tableViewDidSelectRowAtIndexPath(*mine->tableView(), IndexPath(0, rowOf(101)));
    zqtest::runUntilIdle();
    EXPECT_TRUE(app.transport->requests().empty());
    settle(2); // the tip goes
    // Leaving edit mode restores "编辑" and the other row's "切换".
    ASSERT_TRUE(zqtest::tap(mine->editButton()));
    EXPECT_EQ(mine->editButton()->titleForState(ControlState::Normal), "编辑");
    EXPECT_EQ(row(rowOf(201))->btnChangeCinema()->titleForState(ControlState::Normal), "切换");
}

TEST_F(MineCinemas, SignedOutListFromTheStoredCinema)
{
    // Signed out, the list comes from getCinemaList, with the stored id sent as a one-element
    // array.
    Config::saveNotLoginCinemaId("102");
    Config::saveUserCinemaId(102);
    open(1);
    auto bodies = bodiesTo("/cinema/getCinemaList");
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.back()["cinemaIds"], Json::array({ 102 }));
    ASSERT_EQ(mine->dataArray().size(), 1u);
    EXPECT_EQ(row(0)->labelDefault()->text(), "[当前]");
    EXPECT_TRUE(mine->editButton()->isHidden()); // a list of one

    struct Case {
        Json reply;
        std::string tip;
    };
    // Each round moves latitude 0.1 further, to 39.9 and then 40.0, so every new fix is reported.
    double latitude = 39.8;
    // Code -140 empties the list without showing a tip; any other failure shows the server's
    // message.
    for (const auto& c : std::vector<Case> { { failReply(-140, "影院不存在"), "" }, { failReply(-2, "系统错误"), "系统错误" } }) {
        app.transport->on("/api/cinema/getCinemaList", c.reply);
        mine->getLocalCoordinate();
        location->deliver(latitude += 0.1, 116.4); // far enough from the last fix to be reported
        zqtest::runUntilIdle();
        if (c.tip.empty()) {
            EXPECT_TRUE(mine->dataArray().empty());
            EXPECT_FALSE(shows("影院不存在"));
        } else {
            EXPECT_TRUE(shows(c.tip)) << testing::PrintToString(zqtest::visibleTexts());
        }
        // Lets the tip disappear before the next round.
        settle(2);
    }
}

TEST_F(MineCinemas, OkRules)
{
    // Names where an OK tap leads: a pop to the middle screen, a pop to the root, or one of three
    // notification sequences.
    enum Outcome { Pops, PopsToRoot, CountDown, FirstAdd, SignedOutChosen };
    struct Case {
        const char* name;
        bool signedIn;
        Json list; // reply of the list load
        std::function<void(MineCinemaViewController&)> before;
        Outcome outcome;
    };
    const Json one = okReply({ { "cinemas", { cinemaJson(101, "星光影城（东直门店）", { { "defaultCinema", 1 } }) } } });
    const Json two = okReply({ { "cinemas", { cinemaJson(101, "星光影城（东直门店）", { { "defaultCinema", 1 } }),
                                             cinemaJson(201, "星光影城（徐家汇店）") } } });
    const Json empty = okReply({ { "cinemas", Json::array() } });
    // Posting notifition_changeTrue marks the screen as changed before OK is tapped.
    auto changed = [](MineCinemaViewController&) {
        NotificationCenter::defaultCenter().post("notifition_changeTrue");
    };
    const std::vector<Case> cases = {
        { "empty list signed in", true, empty, {}, Pops },
        { "signed in, changed", true, two, changed, CountDown },
        { "signed in, first add", true, empty, [&](MineCinemaViewController& m) {
              app.transport->on("/api/user/getUserFollowCinemaList", two);
              m.getLocalCoordinate();
              location->deliver(39.9, 116.4);
              zqtest::runUntilIdle();
          }, FirstAdd },
        { "signed in, nothing changed", true, two, {}, Pops },
        { "signed out, chosen on the search", false, one, changed, SignedOutChosen },
        { "signed out, nothing chosen", false, one, {}, PopsToRoot },
        { "empty list signed out", false, failReply(-140, "影院不存在"), {}, Pops },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts signed out with 101 stored for both the user and the guest, and signs
        // in only if the case asks for it.
        Config::delUser();
        Config::saveUserCinemaId(101);
        Config::saveNotLoginCinemaId("101");
        if (c.signedIn)
            app.signInDemoUser();
        // Both list endpoints get the same reply, so the case's list applies whichever path the
        // sign-in state uses.
        app.transport->on("/api/user/getUserFollowCinemaList", c.list);
        app.transport->on("/api/cinema/getCinemaList", c.list);
        // A screen between the root and the controller lets a plain pop (back to middle) be told
        // apart from a pop to root.
        auto middle = ViewController::create();
        nav->pushViewController(middle, false);
        open(1);
        if (c.before)
            c.before(*mine);
        std::vector<std::string> seen;
        seen = notificationsDuring({ "notifition_hideRightbutton", "notifition_closeUserProfleview",
                                     "notifition_closecountdownview", "notifition_showCountDownView" },
                                   [&] {
                                       ASSERT_TRUE(zqtest::tap(mine->okButton()));
                                       settle();
                                   });
        // After any tap, OK is disabled.
        EXPECT_FALSE(mine->okButton()->isEnabled());
        switch (c.outcome) {
        case Pops:
            EXPECT_EQ(nav->topViewController(), middle);
            EXPECT_TRUE(seen.empty());
            break;
        case PopsToRoot:
            EXPECT_EQ(nav->topViewController(), root);
            break;
        case CountDown:
            EXPECT_EQ(seen, (std::vector<std::string> { "notifition_hideRightbutton", "notifition_showCountDownView" }));
            break;
        case FirstAdd:
            EXPECT_EQ(seen, (std::vector<std::string> { "notifition_hideRightbutton", "notifition_closeUserProfleview",
                                                        "notifition_showCountDownView" }));
            break;
        case SignedOutChosen:
            EXPECT_EQ(seen, (std::vector<std::string> { "notifition_hideRightbutton", "notifition_closecountdownview",
                                                        "notifition_showCountDownView" }));
            break;
        }
        if (c.outcome == CountDown || c.outcome == FirstAdd || c.outcome == SignedOutChosen)
            EXPECT_EQ(nav->topViewController(), mine); // the home returns the navigation itself
        nav->popToRootViewController(false);
        settle();
    }
}

TEST_F(MineCinemas, PushTypes)
{
    struct Case {
        int pushType;
        bool searchAtOnce;
        int searchType;
        size_t loadsAfterReturn; // list loads after coming back from the search
    };
    app.signInDemoUser();
    Config::saveUserCinemaId(101);
    // Types 0 and 1 open on the list and reach the search through its button; types 10 and 20 push
    // the search at once; each search's searchType equals the push type.
    for (const auto& c : std::vector<Case> { { 0, false, 0, 1 }, { 1, false, 1, 1 }, { 10, true, 10, 1 }, { 20, true, 20, 1 } }) {
        SCOPED_TRACE(c.pushType);
        app.transport->clearRequests();
        open(c.pushType, false);
        auto search = std::dynamic_pointer_cast<SearchResultViewController>(nav->topViewController());
        EXPECT_EQ(search != nullptr, c.searchAtOnce);
        if (!search) {
            ASSERT_TRUE(zqtest::tap(mine->searchButton()));
            settle();
            search = std::dynamic_pointer_cast<SearchResultViewController>(nav->topViewController());
            ASSERT_TRUE(search);
        }
        EXPECT_EQ(search->searchType(), c.searchType);
        // Once used, the push type reads 0, so coming back from the search does not open it again.
        EXPECT_EQ(mine->pushType(), 0);
        location->deliver(39.9, 116.4); // the search's own lookup
        settle();
        // Requests are cleared before popping, so the count below covers only the reload after
        // returning.
        app.transport->clearRequests();
        nav->popViewController(false);
        settle();
        // Back on the screen: from now on every appearance looks up the position and reloads.
        location->deliver(39.95, 116.45);
        settle();
        EXPECT_EQ(bodiesTo("/user/getUserFollowCinemaList").size(), c.loadsAfterReturn);
        nav->popToRootViewController(false);
        settle();
    }
}
