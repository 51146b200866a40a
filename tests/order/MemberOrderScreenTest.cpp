// The member-card purchase confirmation in the app: its rows and prices, the card order's body
// and the payment page it opens, and a failed creation.
#include "../seats/SeatScreenTest.h"
#include "order/MemberOrderViewController.h"
#include "order/PayViewController.h"

#include <QDir>
#include <cstdlib>

namespace {

// Routes the scripted replies: kMemberPackets is the member-card red-packet query the screen sends
// once it opens, and kBuy is the card-order creation whose request body the first test checks.
const char* kMemberPackets = "/api/activity/getValidCombineRedPacket";
const char* kBuy = "/api/order/createCinemaCardOrder";

// Builds one red-packet kind. `worth` is in fen, so 3000 shows as ¥30 off. `totalCount` is the
// number of ids, so memberKind(3, 1000, { 33, 34 }, true) gives a common kind with two packets.
// `common` is sent as 1 or 0.
Json memberKind(long type, long worth, std::vector<long> ids, bool common)
{
    Json list = Json::array();
    for (auto id : ids)
        list.push_back(id);
    return { { "redPacketName", "会员卡红包" }, { "redPacketType", type }, { "worth", worth }, { "useLimit", 2 },
             { "common", common ? 1 : 0 }, { "totalCount", ids.size() }, { "useMaxCount", 1 },
             { "combineRedPackIdList", list }, { "validEndTime", 1893427200000LL } };
}

// Stands in for the order page's mDelegate and counts refreshMemberCard calls. The first test
// expects exactly one after the pay page's delegate is called.
struct Refreshes : refreshMemberDelegate {
    void refreshMemberCard() override { ++count; }
    int count = 0;
};

class MemberOrder : public seattest::SeatScreenTest {
protected:
    // The notice route is registered before the base SetUp runs, so the empty list is in place
    // from the start.
    void SetUp() override
    {
        // No notice box over the screen.
        app.transport->on("/api/notify/getNotifyList",
                          Json { { "respStatus", 1 }, { "notifyList", Json::array() }, { "conditionList", Json::array() } });
        SeatScreenTest::SetUp();
    }
    // Pushes a plain screen first so the order page is never the root; the failure test needs a
    // screen below to go back to. The models and the delegate are set before the push, so the page
    // has them when it loads.
    void openScreen(Json item)
    {
        app.navigation()->pushViewController(ViewController::create(), false);
        page = MemberOrderViewController::create();
        page->set_buyCardModel(MemberCardDetialModel::map(item));
        page->set_cardListModel(CardListModel::map(Json { { "cardType", 0 } }));
        page->set_mDelegate(refreshes);
        app.navigation()->pushViewController(page, false);
        settle();
    }
    // Gives null when the row's cell is not a MemberOrderTableViewCell, so callers assert on it
    // before using members.
    std::shared_ptr<MemberOrderTableViewCell> cell(long row)
    {
        return std::dynamic_pointer_cast<MemberOrderTableViewCell>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // The prices are in fen: discountPrice 8800 shows as "¥88元". The card-order body carries this
    // `id` (10111) as cinemaCardItemId, not the item's own cinemaCardItemId of 1011.
    const Json item { { "id", 10111 }, { "cinemaId", 101 }, { "cinemaCardItemId", 1011 }, { "cardName", "金卡年卡" },
                      { "memo", "全年观影享会员价" }, { "validDayCount", 365 }, { "price", 10000 }, { "discountPrice", 8800 } };
    std::shared_ptr<MemberOrderViewController> page;
    std::shared_ptr<Refreshes> refreshes = std::make_shared<Refreshes>();
};

TEST_F(MemberOrder, RowsPricesAndTheCardOrder)
{
    // Four kinds: one common kind worth 5 yuan, two non-common kinds worth 30 and 20 yuan, and a
    // common 10-yuan kind with two packets. With these the list starts at three rows and offers
    // one more.
    app.transport->on(kMemberPackets, Json { { "respStatus", 1 }, { "respMsg", "" },
                                       { "redPacketList", Json::array({ memberKind(0, 500, { 1 }, true), memberKind(3, 3000, { 31 }, false),
                                                                        memberKind(3, 2000, { 32 }, false), memberKind(3, 1000, { 33, 34 }, true) }) } });
    app.transport->on(kBuy, Json { { "respStatus", 1 }, { "respMsg", "" }, { "orderId", "C1" } });
    openScreen(item);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(app.showsText("还有1个红包可用"));
    EXPECT_TRUE(app.showsText("有效期：365天"));
    EXPECT_EQ(page->lablePriceSum()->text(), "¥88元");
    EXPECT_EQ(page->labelDikou()->text(), "¥0");
    EXPECT_TRUE(app.showsText(" (1个)"));

    // Row 0 is the 30-yuan kind, as the -30 and the sent id 31 show. Worked: 88 − 30 = 58 yuan to
    // pay.
    ASSERT_TRUE(zqtest::tap(cell(0)->_btnPlus));
    settle();
    EXPECT_EQ(page->labelDikou()->text(), "¥-30");
    EXPECT_EQ(page->labelAllPrice()->text(), "¥58元");
    // Choosing one non-common kind shades the other non-common kind's row.
    EXPECT_FALSE(cell(1)->_viewAlpha->isHidden()); // the other non-common kind
    ASSERT_TRUE(app.tapText("还有1个红包可用"));
    settle();
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 4);
    // The picture of docs/order: written when ZENTIQ_ORDER_PICTURES names a folder.
    if (const char* dir = std::getenv("ZENTIQ_ORDER_PICTURES")) {
        QDir().mkpath(dir);
        EXPECT_TRUE(app.screenshot(std::string(dir) + "/member-card-confirmation.png"));
    }

    // Clears earlier traffic so only the creation sent by the next tap is counted.
    app.transport->clearRequests();
    ASSERT_TRUE(app.tapText("下一步"));
    settle();
    auto sent = app.transport->requestsTo(kBuy);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json["b"],
              (Json { { "cinemaId", 101 }, { "cinemaCardItemId", 10111 }, { "supplierId", 1 }, { "redPacketIds", Json::array({ 31 }) } }));
    auto pay = std::dynamic_pointer_cast<PayViewController>(app.navigation()->topViewController());
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->orderId(), "C1");
    EXPECT_EQ(pay->viewName(), "UserVIPView");
    // The payment model keeps the total in fen, "5800", while the page shows 58 yuan.
    EXPECT_EQ(pay->orderModel()->strAllPrice, "5800");
    EXPECT_TRUE(app.showsText("合计：￥58 元"));
    ASSERT_TRUE(pay->delegate());
    // The pay page's delegate call reaches the test's Refreshes through the order page.
    pay->delegate()->getMemberCard();
    EXPECT_EQ(refreshes->count, 1);
    // After a successful creation the order page's button stays disabled, with its title
    // unchanged.
    EXPECT_FALSE(page->btnNext()->isEnabled());
    EXPECT_EQ(page->btnNext()->currentTitle(), "下一步");
}

TEST_F(MemberOrder, FailuresLeaveTheScreen)
{
    // Red packets failing: back one screen.
    app.transport->on(kMemberPackets, Json { { "respStatus", -5 }, { "respMsg", "服务繁忙" } });
    openScreen(item);
    // The three-second wait lets the failure tip show and the page leave.
    app.advance(3);
    EXPECT_NE(app.navigation()->topViewController(), page);
    EXPECT_EQ(tips->shown.back(), "服务繁忙");
    // The card order failing: its text for 2 s, then back.
    app.navigation()->popToRootViewController(false);
    app.transport->on(kMemberPackets, Json { { "respStatus", 1 }, { "respMsg", "" }, { "redPacketList", Json::array() } });
    app.transport->on(kBuy, Json { { "respStatus", -9 }, { "respMsg", "该会员卡已售罄" } });
    // Zero prices and an empty red-packet list: the discount image stays hidden.
    openScreen(Json { { "id", 1 }, { "cinemaId", 101 }, { "price", 0 }, { "discountPrice", 0 } });
    EXPECT_TRUE(page->imageDikou()->isHidden());
    ASSERT_TRUE(app.tapText("下一步"));
    app.runUntilIdle();
    EXPECT_EQ(tips->shown.back(), "该会员卡已售罄");
    // Right after the failed creation the page is still on top. Only after the wait below has it
    // gone.
    EXPECT_EQ(app.navigation()->topViewController(), page);
    app.advance(2.5);
    EXPECT_NE(app.navigation()->topViewController(), page);
}

} // namespace

// Over the dev server's own data: the 19-yuan month card with the 20-yuan opening red packet.
// The app asks one fen, and so does the server.
TEST_F(MemberOrder, CoveredCardCostsOneFenInTheAppAndAtTheServer)
{
    // No routes are scripted here, so both calls go to the dev backend. The card costs 1900 fen
    // and has no discount price.
    openScreen(Json { { "id", 10112 }, { "cinemaId", 101 }, { "cinemaCardItemId", 1011 }, { "cardName", "金卡" },
                      { "memo", "月卡，适合尝鲜" }, { "validDayCount", 30 }, { "price", 1900 }, { "discountPrice", 0 } });
    ASSERT_TRUE(cell(0));
    ASSERT_TRUE(zqtest::tap(cell(0)->_btnPlus));
    settle();
    // The 20-yuan packet covers all 19 yuan, yet the total stops at one fen, not zero.
    EXPECT_EQ(page->labelAllPrice()->text(), "¥0.01元");
    ASSERT_TRUE(app.tapText("下一步"));
    settle();
    auto pay = std::dynamic_pointer_cast<PayViewController>(app.navigation()->topViewController());
    ASSERT_TRUE(pay);
    // The same one fen, kept in fen as "1" in the payment model.
    EXPECT_EQ(pay->orderModel()->strAllPrice, "1");
    EXPECT_EQ(app.backend->orderInfo(pay->orderId()).value("totalPrice", -1), 1) << "the server prices it as the app does";
}
