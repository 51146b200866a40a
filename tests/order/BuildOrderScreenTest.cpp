// The ticket order confirmation in the app over the dev server's backend, with scripted replies
// where a case needs a particular card list, red-packet list, creation or status answer.
#include "../seats/SeatScreenTest.h"
#include "cardpack/UserCardViewController.h"
#include "order/BuildOrderViewController.h"
#include "order/PayViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/SystemAlert.h"

namespace {

// Paths the screen calls: card list and red-packet list when it opens, then creation, status
// polling and pay types after the next button.
const char* kCards = "/api/cinemaCard/getOrderCanUseCinemaCardList";
const char* kPackets = "/api/activity/getValidCombineRedPacket";
const char* kCreate = "/api/order/CreateOrder";
const char* kStatus = "/api/order/GetOrderStatus";
const char* kPayTypes = "/api/pay/OnlineTicketPayTypeList";

// Sets respStatus 1 and an empty respMsg on any body, overwriting those keys if the body already
// has them.
Json buildOk(Json body = Json::object())
{
    body["respStatus"] = 1;
    body["respMsg"] = "";
    return body;
}
// A reply whose respStatus and respMsg carry the given failure.
FakeReply fail(long status, const char* text) { return FakeReply::json({ { "respStatus", status }, { "respMsg", text } }); }

// canUse becomes canUseMaxCount. The ZeroAmount test relies on 4 for card 602 to cover both seats,
// and the package-card case on 1.
Json card(long id, long cardId, long type, const char* name, long canUse = 1)
{
    return { { "id", id }, { "cardId", cardId }, { "cardType", type }, { "cardItemName", name }, { "canUseMaxCount", canUse },
             { "leftUseCount", 5 }, { "currMovieCanUseMaxCount", -1 }, { "validEndTime", 1893427200000LL } };
}
// One red-packet kind holding the given packet ids. totalCount is their number, type 0 gets one
// name and any other type the other, and common is sent as 1 or 0.
Json kind(long type, long worth, std::vector<long> ids, bool common = true)
{
    Json list = Json::array();
    for (auto id : ids)
        list.push_back(id);
    return { { "redPacketName", type == 0 ? "观影红包" : "卖品红包" }, { "redPacketType", type }, { "worth", worth },
             { "useLimit", 0 }, { "common", common ? 1 : 0 }, { "totalCount", ids.size() }, { "useMaxCount", 9 },
             { "combineRedPackIdList", list }, { "validEndTime", 1893427200000LL } };
}

class BuildOrder : public seattest::SeatScreenTest {
public:
    using SeatScreenTest::app;

    // Scripts the two loads the screen makes on opening. It must be called before openScreen,
    // since either reply failing closes the screen (see LoadFailures).
    void script(std::vector<Json> cards, std::vector<Json> kinds)
    {
        app.transport->on(kCards, buildOk({ { "cinemaCardItemList", cards } }));
        app.transport->on(kPackets, buildOk({ { "redPacketList", kinds } }));
    }
    // Two seats at 3500 + 300; the member card 2001 at 3000 + 300, the count card 3001 at 0 + 300.
    void openScreen(bool withGoods = false, long cardId = 0)
    {
        // below1 and below2 sit under the screen so that each test can tell how many screens a
        // path goes back.
        below1 = ViewController::create();
        below2 = ViewController::create();
        app.navigation()->pushViewController(below1, false);
        app.navigation()->pushViewController(below2, false);
        draft = BuildOrderModel::create();
        draft->showtimeId = 77;
        draft->strCinemaId = Number(101);
        // cardId 0 means no member card; 2001 opens with the first member price entry in effect.
        draft->strCardId = Number(cardId);
        draft->strFilmName = "流浪星球";
        draft->arrSeats = { "5排6座", "5排7座" };
        draft->arrSeatIds = { "5006", "5007" };
        draft->strFilmPrice = "7600.0";
        draft->strAllPrice = "7600.0";
        draft->strServicePrice = "300";
        screen2 = BuildOrderViewController::create();
        screen2->set_orderModel(draft);
        screen2->setPriceListModel(PriceListModel::map(Json {
            { "showtimeId", 77 }, { "priceBasic", 3500 }, { "priceService", 300 },
            { "memberPriceList", Json::array({ { { "id", 11 }, { "cinemaCardId", 2001 }, { "cinemaCardName", "金卡" }, { "cardType", 2 }, { "memberPrice", 3000 }, { "servicePrice", 300 } },
                                               { { "id", 12 }, { "cinemaCardId", 3001 }, { "cinemaCardName", "观影次卡" }, { "cardType", 1 }, { "memberPrice", 0 }, { "servicePrice", 300 } } }) } }));
        if (withGoods) {
            // One goods item at 1200 + 300 with a row count of 2. The string "1-2" is what the
            // creation body's goodsIdAndCountList carries for it.
            auto item = GoodsListModel::map(Json { { "goodsId", 1 }, { "goodsName", "爆米花" }, { "unit", "份" },
                                                   { "priceData", { { "priceBasic", 1200 }, { "priceService", 300 } } } });
            auto row = SmallSaleModel::make(*item, cardId);
            row->_count = 2;
            screen2->setIsHaveSale(true);
            screen2->setArrGoodsList({ item });
            screen2->set_arrGoods({ row });
            screen2->set_arrayGoods({ "1-2" });
            screen2->setSmallSaleCount(2);
        }
        app.navigation()->pushViewController(screen2, false);
        // settle() lets the opening loads answer before any assertion.
        settle();
    }
    std::shared_ptr<BuildOrderTableViewCell> cell(long row)
    {
        return std::dynamic_pointer_cast<BuildOrderTableViewCell>(
            screen2->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // Returns the "b" of the last creation request, or a null Json when none was sent.
    Json createBody()
    {
        auto sent = app.transport->requestsTo(kCreate);
        return sent.empty() ? Json() : sent.back().json["b"];
    }
    // The alert shown last, or nullptr when none is visible.
    std::shared_ptr<SystemAlert> alert()
    {
        auto shown = SystemAlert::visibleAlerts();
        return shown.empty() ? nullptr : shown.back();
    }
    void TearDown() override
    {
        // Alerts left open would stay visible into the next test, so they are dismissed before the
        // base TearDown.
        for (const auto& a : SystemAlert::visibleAlerts())
            a->dismiss();
        seattest::SeatScreenTest::TearDown();
    }

    std::shared_ptr<ViewController> below1, below2;
    std::shared_ptr<BuildOrderModel> draft;
    std::shared_ptr<BuildOrderViewController> screen2;
};

TEST_F(BuildOrder, LoadFailuresShowTheTextAndGoBackThreeOrOpenTheCardPack)
{
    struct Case {
        const char* path;
        long status;
        bool cardPack;
    } cases[] = { { kCards, -5, false }, { kPackets, -5, false }, { kCards, -37, true }, { kPackets, -37, true } };
    // Status -5 shows the server text and returns to below1. Status -37 shows the text and opens
    // the card pack. Either load can cause either outcome.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
        script({}, {});
        app.transport->on(c.path, [c](const HttpRequest&) { return fail(c.status, "服务繁忙"); });
        tips->shown.clear();
        openScreen();
        // advance(3) runs the clock far enough for the tip and the navigation that follows it.
        app.advance(3);
        EXPECT_EQ(tips->shown, std::vector<std::string> { "服务繁忙" });
        auto top = app.navigation()->topViewController();
        if (c.cardPack)
            EXPECT_TRUE(std::dynamic_pointer_cast<UserCardViewController>(top));
        else
            EXPECT_EQ(top, below1);
        // Once the screen has been left, it holds no table view.
        EXPECT_FALSE(screen2->tableView());
        // Each case starts again from the root screen.
        app.navigation()->popToRootViewController(false);
        app.advance(1);
    }
}

TEST_F(BuildOrder, TwoRowsUntilMoreCardChoiceResetsRedPacketsAndBackRestoresTheDraft)
{
    // Three cards and two red-packet kinds, opened with member card 2001 and goods.
    script({ card(501, 3001, 1, "观影次卡"), card(601, 5001, 2, "双人套票", 2), card(602, 5002, 2, "家庭套票", 4) },
           { kind(0, 1000, { 71, 72 }), kind(4, 500, { 81 }) });
    openScreen(true, 2001);
    // Card rows first, two of them, the second with the button; film, goods, tip.
    EXPECT_EQ(screen2->tableView()->numberOfRowsInSection(0), 2 + 1 + 1 + 1);
    // The film price becomes 2 × (3000 + 300) = 6600. labelAllPrice adds the goods, 2 × (1200 +
    // 300) = 3000, which gives 9600 shown as ¥96.
    EXPECT_EQ(draft->strServicePrice, "300.0");
    EXPECT_EQ(draft->strFilmPrice, "6600.0");
    EXPECT_EQ(screen2->labelAllPrice()->text(), "¥96元");
    EXPECT_FALSE(screen2->imageDikou()->isHidden());
    EXPECT_EQ(screen2->btnNext()->currentTitle(), "下一步");
    // Rows 2 and 4 are asserted at their own heights, 250 and 130, unlike the others.
    EXPECT_EQ(screen2->tableViewHeightForRowAtIndexPath(*screen2->tableView(), IndexPath::forRow(2, 0)), 250);
    EXPECT_EQ(screen2->tableViewHeightForRowAtIndexPath(*screen2->tableView(), IndexPath::forRow(4, 0)), 130);
    // The tap reveals all three scripted cards and both red-packet kinds, 3 + 2 rows, ahead of
    // film, goods and tip, and the tapped text goes away.
    ASSERT_TRUE(app.tapText("查看更多优惠"));
    settle();
    EXPECT_EQ(screen2->tableView()->numberOfRowsInSection(0), 3 + 2 + 1 + 1 + 1);
    EXPECT_FALSE(app.showsText("查看更多优惠"));

    // A ticket red packet, then the count card: the red packet is given back.
    screen2->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(3, 0), TableViewScrollPosition::Top, false);
    // The layout pass after the scroll places the cell before its button is tapped.
    zqtest::layout();
    // Row 3 is the first red-packet kind, the 1000 ticket packet, after the three card rows. The
    // deduction shows ¥-10 and the pay total 9600 − 1000 = 8600, shown as ¥86.
    ASSERT_TRUE(zqtest::tap(cell(3)->_btnPlus));
    settle();
    EXPECT_EQ(screen2->labelDikou()->text(), "¥-10");
    EXPECT_EQ(screen2->labelRealPay()->text(), "¥86元");
    screen2->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, 0), TableViewScrollPosition::Top, false);
    zqtest::layout();
    // Row 0 is card 501, the count card 3001. Choosing it sets the film to 2 × (0 + 300) = 600 and
    // gives the red packet back, so the total is 600 + 3000 = 3600, shown as ¥36.
    ASSERT_TRUE(zqtest::tap(cell(0)->_btnCard));
    settle();
    EXPECT_EQ(screen2->labelDikou()->text(), "¥0");
    EXPECT_TRUE(screen2->pricing._arrRedPackIds.empty());
    EXPECT_EQ(draft->strFilmPrice, "600.0");
    EXPECT_EQ(screen2->labelRealPay()->text(), "¥36元");

    // The assertions below expect this point to hit the screen's return control: below2 on top,
    // the draft's prices back at their opening values and the return-button event recorded.
    zqtest::tap(Point { 36.5, 667 - 36.5 });
    settle();
    EXPECT_EQ(app.navigation()->topViewController(), below2);
    EXPECT_EQ(draft->strFilmPrice, "7600.0");
    EXPECT_EQ(draft->strTotalPrice, "7600.0");
    EXPECT_EQ(draft->strServicePrice, "300.0");
    // The goods row price goes back to the no-card 1200 + 300 = 1500.
    EXPECT_EQ(screen2->pricing.goodsRows[0]->_price, 1500);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).back(), "orderConfirmationEventClickReturnBtn");
}

TEST_F(BuildOrder, CreationBodies)
{
    // Expected totals: plain is 2 × 3800 = 7600. Count card: 12 is card 3001's price entry, and 2
    // × (0 + 300) = 600. Package card: 2001 with its entry 11, taopiaoItemId is card row 601 and
    // the ticket count is 1. 3300 equals one seat at 3000 + 300.
    struct Case {
        const char* name;
        bool goods;
        long cardId;
        std::vector<Json> cards, kinds;
        std::function<void(BuildOrder&)> act;
        Json expected; // keys checked
    } cases[] = {
        { "plain", false, 0, {}, {}, {},
          { { "cinemaCardId", 0 }, { "cikaOrCardItemId", 0 }, { "clientCalculationTotalPrice", 7600 }, { "taopiaoItemId", 0 },
            { "useTaopiaoTicketCount", 0 }, { "seatIds", "5006,5007" } } },
        { "red packets and goods", true, 0, {}, { kind(0, 1000, { 71, 72 }), kind(4, 500, { 81 }) },
          [](BuildOrder& t) {
              // Packets are chosen in the order index 1, then 0, and the body lists 81 before 71.
              // The total is 7600 + 3000 − 1000 − 500 = 9100.
              t.screen2->isUsePacket(true, 1, t.screen2->pricing._packetArr[1], t.screen2->pricing.arrayRedPacketModel[1]);
              t.screen2->isUsePacket(true, 0, t.screen2->pricing._packetArr[0], t.screen2->pricing.arrayRedPacketModel[0]);
          },
          { { "redPacketIds", Json::array({ 81, 71 }) }, { "goodsIdAndCountList", Json::array({ "1-2" }) },
            { "clientCalculationTotalPrice", 7600 + 3000 - 1500 } } },
        { "count card", false, 0, { card(501, 3001, 1, "观影次卡") }, {},
          [](BuildOrder& t) { t.screen2->isUseCard(true, t.screen2->pricing._arrUsedCardState[0]); },
          { { "cikaOrCardItemId", 12 }, { "clientCalculationTotalPrice", 600 } } },
        { "package card", false, 2001, { card(601, 5001, 2, "双人套票", 1) }, {},
          [](BuildOrder& t) { t.screen2->isUseCard(true, t.screen2->pricing._arrUsedCardState[0]); },
          { { "cinemaCardId", 2001 }, { "cikaOrCardItemId", 11 }, { "taopiaoItemId", 601 }, { "useTaopiaoTicketCount", 1 },
            { "clientCalculationTotalPrice", 3300 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script(c.cards, c.kinds);
        // Creation and status are scripted for every case so the next button gets through to
        // locking.
        app.transport->on(kCreate, buildOk({ { "orderId", "T1" } }));
        app.transport->on(kStatus, buildOk({ { "orderId", "T1" }, { "orderStatus", 0 } }));
        openScreen(c.goods, c.cardId);
        if (c.act)
            c.act(*this);
        // Clearing first makes createBody read only the request sent by this tap.
        app.transport->clearRequests();
        ASSERT_TRUE(app.tapText("下一步"));
        app.runUntilIdle();
        Json body = createBody();
        for (const auto& [key, value] : c.expected.items())
            EXPECT_EQ(body[key], value) << key;
        // goodsIdAndCountList is present exactly when the screen was opened with goods.
        EXPECT_EQ(body.contains("goodsIdAndCountList"), c.goods);
        EXPECT_TRUE(app.showsText("正在锁座，请稍后"));
        app.navigation()->popToRootViewController(false);
        app.advance(1);
        // Leaving the screen must stop its status polling.
        EXPECT_FALSE(screen2->polling());
    }
}

TEST_F(BuildOrder, ZeroAmountAsksFirst)
{
    // Card 602 may be used four times and so covers both seats. The amount drops to 0 and the next
    // button takes the pay title.
    script({ card(602, 5002, 2, "家庭套票", 4) }, {});
    openScreen();
    screen2->isUseCard(true, screen2->pricing._arrUsedCardState[0]);
    EXPECT_EQ(screen2->btnNext()->currentTitle(), "支付");
    app.transport->on(kCreate, buildOk({ { "orderId", "T1" } }));
    app.transport->clearRequests();
    ASSERT_TRUE(zqtest::tap(screen2->btnNext()));
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "支付金额：0元");
    // Button 0 cancels: no creation request is sent and the button is enabled again.
    alert()->dismissWithButton(0);
    EXPECT_TRUE(screen2->btnNext()->isEnabled());
    EXPECT_TRUE(app.transport->requestsTo(kCreate).empty());
    ASSERT_TRUE(zqtest::tap(screen2->btnNext()));
    // Button 1 goes ahead and creates the order with total 0 and the package card's row id.
    alert()->dismissWithButton(1);
    app.runUntilIdle();
    EXPECT_EQ(createBody()["clientCalculationTotalPrice"], 0);
    EXPECT_EQ(createBody()["taopiaoItemId"], 602);
}

TEST_F(BuildOrder, GoodsFailuresOfferToChooseAgainOrPayTheTicketsAlone)
{
    script({}, { kind(0, 1000, { 71 }), kind(4, 500, { 81 }) });
    openScreen(true);
    // Both kinds are chosen: the 1000 ticket packet 71 and the 500 goods packet 81.
    screen2->isUsePacket(true, 0, screen2->pricing._packetArr[0], screen2->pricing.arrayRedPacketModel[0]);
    screen2->isUsePacket(true, 1, screen2->pricing._packetArr[1], screen2->pricing.arrayRedPacketModel[1]);
    app.transport->on(kCreate, [](const HttpRequest&) { return fail(-600, "卖品已下架，请重新选择"); });
    ASSERT_TRUE(app.tapText("下一步"));
    app.runUntilIdle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "当前卖品购买失败，是否购买其他卖品");
    // Tag 0 marks the alert for a failure of the goods.
    EXPECT_EQ(alert()->tag(), 0);
    // "支付影票": the tickets with their red packet, their amount.
    app.transport->on(kCreate, buildOk({ { "orderId", "T2" } }));
    app.transport->on(kStatus, buildOk({ { "orderId", "T2" }, { "orderStatus", 10 } }));
    app.transport->on(kPayTypes, buildOk({ { "list", Json::array() }, { "notNeedPay", 0 } }));
    // Button 1 retries with the tickets alone. Goods and the goods packet 81 are dropped, and the
    // total is 7600 − 1000 = 6600.
    alert()->dismissWithButton(1);
    app.runUntilIdle();
    Json body = createBody();
    EXPECT_FALSE(body.contains("goodsIdAndCountList"));
    EXPECT_EQ(body["redPacketIds"], Json::array({ 71 }));
    EXPECT_EQ(body["clientCalculationTotalPrice"], 6600);
    // 1.5 seconds lets status 10 from the first poll open the payment page.
    app.advance(1.5);
    auto pay = std::dynamic_pointer_cast<PayViewController>(app.navigation()->topViewController());
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->orderModel()->strAllPrice, "6600.0");
    EXPECT_TRUE(pay->haveSale());
    EXPECT_FALSE(screen2->polling());

    // -601: "取消订单" goes back two screens without a call; -600's "重选卖品" one, telling the page.
    for (long status : { -601L, -600L }) {
        SCOPED_TRACE(status);
        app.navigation()->popToRootViewController(false);
        openScreen(true);
        app.transport->on(kCreate, [status](const HttpRequest&) { return fail(status, "影院暂停卖品销售"); });
        bool told = false;
        auto observer = std::make_shared<int>(0);
        NotificationCenter::defaultCenter().addObserver(observer, "notifition_refreshSmallSale",
                                                        [&told](const Notification&) { told = true; });
        ASSERT_TRUE(app.tapText("下一步"));
        app.runUntilIdle();
        ASSERT_TRUE(alert());
        app.transport->clearRequests();
        // Button 0 is used for both statuses. Neither sends a new creation request: -601 returns
        // to below1, while -600 returns to below2 and posts notifition_refreshSmallSale.
        alert()->dismissWithButton(0);
        settle();
        EXPECT_TRUE(app.transport->requestsTo(kCreate).empty());
        EXPECT_EQ(app.navigation()->topViewController(), status == -601 ? below1 : below2);
        EXPECT_EQ(told, status == -600);
        // The observer is removed so the next status's run does not set told through this lambda.
        NotificationCenter::defaultCenter().removeObserver(observer.get());
    }
}

TEST_F(BuildOrder, PollOutcomes)
{
    struct Case {
        const char* name;
        std::vector<long> statuses; // one per poll, the last repeated
        bool notNeedPay;
        double wait;
        const char* tip;
        std::function<bool(BuildOrder&)> landed;
    } cases[] = {
        { "locked, to pay, one payment page", { 0, 10, 10 }, false, 5, nullptr,
          [](BuildOrder& t) {
              // A stack of 5 is root, below1, below2, this screen and a single payment page, so
              // repeated status 10 pushes only one page.
              return std::dynamic_pointer_cast<PayViewController>(t.app.navigation()->topViewController())
                  && t.app.navigation()->viewControllers().size() == 5;
          } },
        { "nothing to pay, then issued", { 10, 10, 30 }, true, 6, "出票成功！",
          [](BuildOrder& t) { return bool(std::dynamic_pointer_cast<UserCardViewController>(t.app.navigation()->topViewController())); } },
        { "lock failed", { 20 }, false, 3, "锁座失败", [](BuildOrder& t) { return t.app.navigation()->topViewController() == t.below1; } },
        { "purchase failed", { 40 }, false, 3, nullptr,
          [](BuildOrder& t) { return t.screen2->payFaildView() && !t.screen2->payFaildView()->isHidden(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.navigation()->popToRootViewController(false);
        script({}, {});
        tips->shown.clear();
        // polls is shared with the reply lambda, so each case counts its own status requests from
        // zero.
        auto polls = std::make_shared<size_t>(0);
        app.transport->on(kCreate, buildOk({ { "orderId", "T9" } }));
        app.transport->on(kStatus, [polls, s = c.statuses](const HttpRequest&) {
            // With {0, 10, 10} the first poll gets 0 and every later one 10. With {20}, min keeps
            // the index at 0, so every poll gets 20.
            long status = s[std::min(*polls, s.size() - 1)];
            ++*polls;
            return FakeReply::json(buildOk({ { "orderId", "T9" }, { "orderStatus", status } }));
        });
        app.transport->on(kPayTypes, buildOk({ { "list", Json::array() }, { "notNeedPay", c.notNeedPay ? 1 : 0 } }));
        openScreen();
        ASSERT_TRUE(app.tapText("下一步"));
        app.runUntilIdle();
        // wait gives the polls of each case time to reach their final status.
        app.advance(c.wait);
        EXPECT_TRUE(c.landed(*this));
        if (c.tip)
            EXPECT_EQ(tips->shown.back(), c.tip);
        EXPECT_FALSE(screen2->polling());
        if (c.tip) // the payment page and the overlay lie over it
            EXPECT_FALSE(screen2->view()->viewWithTag(HudOverlayView::kOverlayTag));
    }
}

TEST_F(BuildOrder, PollLimitNetworkLossAndMissingOrderId)
{
    script({}, {});
    app.transport->on(kCreate, buildOk({ { "orderId", "T9" } }));
    app.transport->on(kStatus, buildOk({ { "orderId", "T9" }, { "orderStatus", 0 } }));
    openScreen();
    ASSERT_TRUE(app.tapText("下一步"));
    // At 59.5 seconds polling is still running with no alert. One more second ends it with the tag
    // 3 alert.
    app.advance(59.5);
    EXPECT_TRUE(screen2->polling());
    EXPECT_FALSE(alert());
    app.advance(1);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->tag(), 3);
    EXPECT_EQ(alert()->message(), "当前网络环境不佳，您可稍后在卡包中查看购票结果。如有疑问，请致电\n400-820-5178");
    EXPECT_FALSE(screen2->polling());
    alert()->dismissWithButton(0);
    settle();
    // Dismissing with button 0 leaves only the root screen.
    EXPECT_EQ(app.navigation()->viewControllers().size(), 1u);

    openScreen();
    // When a status poll fails in the transport with -1009, the tip is shown, polling stops and
    // the next button stays disabled.
    app.transport->on(kStatus, [](const HttpRequest&) { return FakeReply::error(-1009); });
    ASSERT_TRUE(app.tapText("下一步"));
    app.advance(1.5);
    EXPECT_EQ(tips->shown.back(), "网络中断！");
    EXPECT_FALSE(screen2->polling());
    EXPECT_FALSE(screen2->btnNext()->isEnabled());

    app.navigation()->popToRootViewController(false);
    openScreen();
    // A creation reply without orderId leads straight to the tag 3 alert, and polling never
    // starts.
    app.transport->on(kCreate, buildOk({ { "orderStatus", 10 } }));
    ASSERT_TRUE(app.tapText("下一步"));
    app.runUntilIdle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->tag(), 3);
    EXPECT_FALSE(screen2->polling());
}

} // namespace
