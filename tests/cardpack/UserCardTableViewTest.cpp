// A card-pack list with scripted server pages: paging by cursor, the detail call of each item
// kind, the display type of a past order, and deleting after a long press.
#include "CardPackTestSupport.h"
#include "ExView/HudOverlayView.h"
#include "cardpack/CardDetailView.h"
#include "cardpack/ReceiveCouponView.h"
#include "cardpack/ReceiveGoodsView.h"
#include "cardpack/ReceiveRedPacketView.h"
#include "cardpack/UserCardTableView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"

#include <gtest/gtest.h>


namespace {

// Drives a UserCardTableView built from JSON items against a fake transport. The helper builders
// make ticket, goods and coupon entries. The CardPackList fixture creates the list inside the root
// view and reads its cells and order ids. Each test scripts replies on a path, then acts through
// taps, long presses or direct calls. Server pages carry a nextSeq cursor that the list sends back
// in the request body's "b" object, and an empty cursor means no further page. Tests that make
// several lists remove each one first, because make replaces list_ and cell() reads only the
// latest list.
const std::string kListPath = "/api/cardPack/getCardPackList";

// Builds a dataType 1 entry whose orderInfo holds the id and a subOrderId of "SUB-" plus the id.
// extra is merge-patched over these fields, so any key in extra replaces the default and a null
// value removes it.
Json ticket(const std::string& id, const Json& extra = Json::object())
{
    Json info = { { "orderId", id }, { "subOrderId", "SUB-" + id }, { "cinemaName", "星光影城（东直门店）" },
                  { "movieTitle", "流浪星河" }, { "quantity", 2 }, { "startPlayTime", 1781589600000LL } };
    info.merge_patch(extra);
    return { { "dataType", 1 }, { "orderInfo", info } };
}
// A dataType 4 entry. The delete test expects its goodsOrderId to be sent as subOrderId with
// subOrderType 4.
Json goods(const std::string& id)
{
    return { { "dataType", 4 }, { "goodsInfo", { { "goodsOrderId", id }, { "goodsName", "爆米花套餐" }, { "cinemaName", "星光影城" },
                                                 { "unit", "份" }, { "sellCount", 1 }, { "validEndTime", 1781589600000LL } } } };
}
// One couponInfo shape serves every coupon-like dataType. The detail test routes 2, 3 and 8 to the
// coupon call and 5, 6 and 7 to the red packet call; quantity defaults to 1.
Json coupon(long long id, int dataType, int quantity = 1)
{
    return { { "dataType", dataType }, { "couponInfo", { { "couponId", id }, { "couponName", "兑换券" }, { "cinemaName", "星光影城" },
                                                          { "quantity", quantity }, { "validEndDate", 1781589600000LL } } } };
}

// Maps each JSON entry through NewsCommonListModel::map, keeping the order, into the Items form
// that create and reloadData take.
UserCardTableView::Items items(const Json& list)
{
    UserCardTableView::Items out;
    for (const auto& j : list)
        out.push_back(NewsCommonListModel::map(j));
    return out;
}

// A successful list reply: respStatus 1, the entries in commonList, and nextSeq as the cursor for
// the following page, where "" ends paging.
Json page(const Json& list, const std::string& nextSeq)
{
    return { { "respStatus", 1 }, { "respMsg", "" }, { "commonList", list }, { "nextSeq", nextSeq } };
}

class CardPackList : public cardpacktest::ScreenTest {
protected:
    // Creates the list of the given type with its first page already in hand (cursor and items).
    // It spans the screen width from y 48, is added to the root view and laid out, so cells exist
    // before any tap.
    std::shared_ptr<UserCardTableView> make(long type, const std::string& cursor, const Json& list)
    {
        const Rect bounds = Screen::main().bounds();
        list_ = UserCardTableView::create(Rect(0, 48, bounds.width(), bounds.height() - 153), type, cursor, items(list),
                                          nullptr, root->view());
        root->view()->addSubview(list_);
        zqtest::layout();
        return list_;
    }

    // Lays out first so the row's cell is current. The cast yields null if the table gives no
    // UserCardTableViewCell for that row.
    std::shared_ptr<UserCardTableViewCell> cell(long row)
    {
        zqtest::layout();
        return std::dynamic_pointer_cast<UserCardTableViewCell>(list_->_dataTable()->cellForRowAtIndexPath(IndexPath(0, row)));
    }

    // A long press on the row, "删除", then the alert's button.
    void deleteRow(long row, const std::string& answer)
    {
        auto c = cell(row);
        ASSERT_TRUE(c);
        // The cell's bounds in window coordinates, so the press lands on the row's centre wherever
        // the table has scrolled.
        const Rect r = c->convertRectTo(c->bounds(), nullptr);
        zqtest::longPress(Point{ r.midX(), r.midY() }, 1.1);
        // The extra half second lets the delete button show before it is tapped.
        zqtest::advance(0.5);
        ASSERT_TRUE(zqtest::tap(c->_deleteBtn));
        ASSERT_EQ(SystemAlert::visibleAlerts().size(), 1u);
        EXPECT_EQ(SystemAlert::visibleAlerts().front()->message(), "删除订单后，将不能恢复\n确认删除此订单？");
        // An empty answer leaves the confirmation open, so the caller can act while it still
        // shows.
        if (!answer.empty()) {
            ASSERT_TRUE(zqtest::tapText(answer));
        }
    }

    // Order ids of the list's data, in order. An item without orderInfo appears as "?", and one
    // with no orderId set appears as an empty string.
    std::vector<std::string> ids()
    {
        std::vector<std::string> out;
        for (const auto& i : list_->dataArray())
            out.push_back(i->orderInfo ? i->orderInfo->orderId.value_or("") : "?");
        return out;
    }

    std::shared_ptr<UserCardTableView> list_;
};

} // namespace

TEST_F(CardPackList, PagingFollowsTheCursorUntilItIsEmpty)
{
    struct Case {
        long type;
        std::string endText;
    };
    // The valid list (type 1) and the past list (type 2) differ here only in the text their footer
    // shows at the end.
    for (const auto& c : std::vector<Case>{ { 1, "还等什么，快去购买影票吧~" }, { 2, "全部看完啦~" } }) {
        SCOPED_TRACE(c.type);
        // The first page alone: the end shows at once, with or without items, and a pull asks nothing.
        for (const auto& [cursor, list] : std::vector<std::pair<std::string, Json>>{ { "", Json::array({ ticket("A") }) },
                                                                                     { "10", Json::array() } }) {
            auto l = make(c.type, cursor, list);
            EXPECT_EQ(l->footer()->state(), LoadMoreState::NoMoreData);
            EXPECT_EQ(l->footer()->stateLabel()->text(), c.endText);
            EXPECT_EQ(l->footer()->stateLabel()->font(), Font::boldSystemFont(14));
            // Only the empty-cursor list is refreshed. The refresh must send no request and leave
            // the footer at its end state.
            if (cursor.empty()) {
                app.transport->clearRequests();
                l->loadNewData();
                zqtest::runUntilIdle();
                EXPECT_TRUE(app.transport->requestsTo(kListPath).empty());
                EXPECT_EQ(l->footer()->state(), LoadMoreState::NoMoreData);
            }
            l->removeFromSuperview();
        }

        // Cursor "10" is answered with B and a next cursor "20"; any other cursor gets C with an
        // empty cursor. Two pulls therefore go from A to A,B to A,B,C and then stop.
        app.transport->on(kListPath, [](const HttpRequest& r) {
            const std::string seq = r.json["b"].value("nextSeq", "");
            return FakeReply::json(seq == "10" ? page(Json::array({ ticket("B") }), "20") : page(Json::array({ ticket("C") }), ""));
        });
        app.transport->clearRequests();
        auto l = make(c.type, "10", Json::array({ ticket("A") }));
        // A non-empty first cursor leaves the footer idle, ready for a pull.
        EXPECT_EQ(l->footer()->state(), LoadMoreState::Idle);
        l->footer()->beginRefreshing();
        zqtest::runUntilIdle();
        EXPECT_EQ(ids(), (std::vector<std::string>{ "A", "B" }));
        EXPECT_EQ(l->footer()->state(), LoadMoreState::Idle);
        l->footer()->beginRefreshing();
        zqtest::runUntilIdle();
        EXPECT_EQ(ids(), (std::vector<std::string>{ "A", "B", "C" }));
        EXPECT_EQ(l->footer()->state(), LoadMoreState::NoMoreData);
        auto asked = app.transport->requestsTo(kListPath);
        ASSERT_EQ(asked.size(), 2u);
        // The first body holds exactly four keys: the list type, the cursor given to make, and
        // both include flags set to true.
        EXPECT_EQ(asked[0].json["b"], (Json{ { "orderType", c.type }, { "nextSeq", "10" }, { "includeGift", true }, { "includeGoods", true } }));
        EXPECT_EQ(asked[1].json["b"].value("nextSeq", ""), "20");
        // The table's row count follows the data array after both appends.
        EXPECT_EQ(l->_dataTable()->numberOfRowsInSection(0), 3);
        l->removeFromSuperview();
        // Removing the handler lets the next case register its own handler on the same path.
        app.transport->remove(kListPath);
    }
}

TEST_F(CardPackList, AFailedPageLeavesTheFooterIdleAndTheNextPullAsksAgain)
{
    int calls = 0;
    app.transport->on(kListPath, [&](const HttpRequest&) {
        // The first call fails at the transport. Every later call returns B with an empty cursor.
        return ++calls == 1 ? FakeReply::error(-1001) : FakeReply::json(page(Json::array({ ticket("B") }), ""));
    });
    auto l = make(2, "10", Json::array({ ticket("A") }));
    l->footer()->beginRefreshing();
    zqtest::runUntilIdle();
    // A failed page keeps the cursor as it was, so the retry asks for the same page, and it shows
    // no tip text.
    EXPECT_EQ(l->footer()->state(), LoadMoreState::Idle);
    EXPECT_EQ(l->nextSeq(), "10");
    EXPECT_EQ(ids(), std::vector<std::string>{ "A" });
    EXPECT_TRUE(tips->shown.empty());
    l->footer()->beginRefreshing();
    zqtest::runUntilIdle();
    auto asked = app.transport->requestsTo(kListPath);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].json["b"].value("nextSeq", ""), "10");
    EXPECT_EQ(ids(), (std::vector<std::string>{ "A", "B" }));
}

TEST_F(CardPackList, ARefreshRestartsPagingAndDropsAPageStillOnItsWay)
{
    app.transport->on(kListPath, [](const HttpRequest& r) {
        // Each reply is a ticket named "old-" plus the cursor it was asked with, and arrives after
        // one second. This lets a reload land while a page is still pending.
        FakeReply reply = FakeReply::json(page(Json::array({ ticket("old-" + r.json["b"].value("nextSeq", "")) }), "20"));
        reply.delay = 1;
        return reply;
    });
    auto l = make(1, "10", Json::array({ ticket("A") }));
    l->footer()->beginRefreshing();
    // The reload comes before the delayed page for cursor "10" arrives, so that page must not be
    // appended to X and Y.
    l->reloadData(items(Json::array({ ticket("X"), ticket("Y") })), "5");
    zqtest::advance(2);
    EXPECT_EQ(ids(), (std::vector<std::string>{ "X", "Y" }));
    EXPECT_EQ(l->nextSeq(), "5");
    EXPECT_EQ(l->footer()->state(), LoadMoreState::Idle);
    l->footer()->beginRefreshing();
    // The next pull uses the cursor the reload brought, so its answer old-5 is appended.
    zqtest::advance(2);
    EXPECT_EQ(app.transport->requestsTo(kListPath).back().json["b"].value("nextSeq", ""), "5");
    EXPECT_EQ(ids(), (std::vector<std::string>{ "X", "Y", "old-5" }));

    // A refreshed first page with an empty cursor ends paging.
    l->reloadData(items(Json::array({ ticket("Z") })), "");
    EXPECT_EQ(l->footer()->state(), LoadMoreState::NoMoreData);
}

TEST_F(CardPackList, ATapLoadsTheDetailOfTheItemsKindOnceAtATime)
{
    using Opens = std::function<bool(const std::shared_ptr<View>&)>;
    // Returns a predicate that checks whether a view has the pointee type of kind. The null
    // pointer argument only carries the type.
    auto is = [](auto* kind) -> Opens {
        using P = std::remove_pointer_t<decltype(kind)>;
        return [](const std::shared_ptr<View>& v) { return std::dynamic_pointer_cast<P>(v) != nullptr; };
    };
    struct Case {
        Json item;
        std::string path; // empty: nothing is asked
        Json body;
        Opens opens; // the pop-up it opens
    };
    const Opens ticketPopup = is((CardDetailView*)nullptr), couponPopup = is((ReceiveCouponView*)nullptr),
                goodsPopup = is((ReceiveGoodsView*)nullptr), packetPopup = is((ReceiveRedPacketView*)nullptr);
    // Each dataType maps to one detail call and body. 1 asks for the order by orderId; 2, 3 and 8
    // ask for the coupon with its couponType; 4 asks for the goods order; 5, 6 and 7 ask for the
    // red packet with its id as a string; 9 sends nothing.
    const std::vector<Case> cases = {
        { ticket("T1"), "/api/order/GetOrderInfo", { { "orderId", "T1" }, { "deviceWith", 375 } }, ticketPopup },
        { coupon(21, 2), "/api/cardPack/getCouponInfo", { { "couponId", 21 }, { "couponType", 2 } }, couponPopup },
        { coupon(31, 3), "/api/cardPack/getCouponInfo", { { "couponId", 31 }, { "couponType", 3 } }, couponPopup },
        { coupon(81, 8), "/api/cardPack/getCouponInfo", { { "couponId", 81 }, { "couponType", 8 } }, couponPopup },
        { goods("G1"), "/api/cardPack/getGoodsOrderInfo", { { "subGoodsOrderId", "G1" } }, goodsPopup },
        { coupon(51, 5), "/api/cardPack/getRedPacketInfo", { { "redPacketId", "51" } }, packetPopup },
        { coupon(61, 6), "/api/cardPack/getRedPacketInfo", { { "redPacketId", "61" } }, packetPopup },
        { coupon(71, 7), "/api/cardPack/getRedPacketInfo", { { "redPacketId", "71" } }, packetPopup },
        { { { "dataType", 9 } }, "", nullptr, nullptr },
    };
    // Every detail path answers with success, so each case ends with its pop-up open.
    app.transport->on("/api/order/GetOrderInfo", cardpacktest::orderJson({ { "respStatus", 1 } }));
    app.transport->on("/api/cardPack/getCouponInfo", Json{ { "respStatus", 1 }, { "couponInfo", { { "couponId", 1 } } } });
    app.transport->on("/api/cardPack/getGoodsOrderInfo", Json{ { "respStatus", 1 }, { "goodsOrder", { { "goodsName", "可乐" } } } });
    app.transport->on("/api/cardPack/getRedPacketInfo", Json{ { "respStatus", 1 }, { "redPacket", { { "redPacketName", "红包" } } } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.dump());
        // Two copies of the same item, so the second tap hits a different row of the same kind.
        auto l = make(1, "", Json::array({ c.item, c.item }));
        app.transport->clearRequests();
        ASSERT_TRUE(zqtest::tap(cell(0)));
        // While the first detail is on its way: the loading box takes the tap, and the list
        // would not take it either.
        zqtest::tap(cell(1));
        l->tableViewDidSelectRowAtIndexPath(*l->_dataTable(), IndexPath(0, 1));
        zqtest::runUntilIdle();
        const auto& sent = app.transport->requests();
        if (c.path.empty()) {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(l->isCanTouch());
        } else {
            // A single request shows that both later taps were ignored.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent.front().path(), c.path);
            EXPECT_EQ(sent.front().json["b"], c.body);
            // Touches stay blocked after the answer and are back within 0.6 seconds.
            EXPECT_FALSE(l->isCanTouch());
            zqtest::advance(0.6);
            EXPECT_TRUE(l->isCanTouch());
        }
        // No loading overlay is left in the window in either branch.
        EXPECT_FALSE(window->viewWithTag(HudOverlayView::kOverlayTag));
        const auto shown = root->view()->subviews();
        if (!c.path.empty()) {
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& v) { return c.opens(v); }));
        }
        for (const auto& v : shown) {
            if (auto p = std::dynamic_pointer_cast<ReceiveRedPacketView>(v)) { // the count is the list's
                EXPECT_EQ(p->redPacketModel()->quantity, Number(1));
            }
        }
        // Every pop-up is closed before the next case, so the any_of check never sees a view from
        // an earlier case.
        for (const auto& v : shown)
            if (auto p = std::dynamic_pointer_cast<BaseAnimationView>(v))
                p->onButtonClose();
        l->removeFromSuperview();
    }
}

TEST_F(CardPackList, AFailedDetailShowsItsTextAndFreesTapsHalfASecondLater)
{
    // A non-success status with a message. The message is shown as a tip, and touches still unlock
    // after the delay.
    app.transport->on("/api/order/GetOrderInfo", Json{ { "respStatus", -21 }, { "respMsg", "订单不存在" } });
    auto l = make(1, "", Json::array({ ticket("T1") }));
    ASSERT_TRUE(zqtest::tap(cell(0)));
    zqtest::runUntilIdle();
    EXPECT_EQ(tips->shown, std::vector<std::string>{ "订单不存在" });
    EXPECT_FALSE(l->isCanTouch());
    zqtest::advance(0.6);
    EXPECT_TRUE(l->isCanTouch());
}

TEST_F(CardPackList, PastOrdersOpenByRefundThenOrderStatus)
{
    struct Case {
        int refundStatus;
        int orderStatus;
        int type;
    };
    // Refund status decides first: 1 is refunding, 2 is refunded, and 3, 5 and 7 are refund failed
    // whatever the order status. With refund status 0, order status 40 gives issue failed, and 30
    // or 20 gives completed.
    const std::vector<Case> cases = {
        { 1, 30, CardDetailDisplayType::Refunding },  { 2, 40, CardDetailDisplayType::Refunded },
        { 3, 30, CardDetailDisplayType::RefundFailed }, { 5, 40, CardDetailDisplayType::RefundFailed },
        { 7, 30, CardDetailDisplayType::RefundFailed }, { 0, 40, CardDetailDisplayType::IssueFailed },
        { 0, 30, CardDetailDisplayType::Completed },   { 0, 20, CardDetailDisplayType::Completed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refundStatus << "/" << c.orderStatus);
        auto o = cardpacktest::order({ { "orderStatus", c.orderStatus }, { "onlineTickets", { { "refundStatus", c.refundStatus } } } });
        EXPECT_EQ(CardDetailDisplayType::forPastOrder(*o), c.type);
    }

    // Through the lists: the past list applies the rule, the valid list always opens type 1.
    app.transport->on("/api/order/GetOrderInfo",
                      cardpacktest::orderJson({ { "respStatus", 1 }, { "onlineTickets", { { "refundStatus", 3 } } } }));
    // With this order's refund status 3, the past list (type 2) must give 9 and the valid list 1.
    // The tapped cell's card type must match the pop-up's.
    for (const auto& [type, expected] : std::vector<std::pair<long, int>>{ { 2, 9 }, { 1, 1 } }) {
        auto l = make(type, "", Json::array({ ticket("T1") }));
        auto c = cell(0);
        ASSERT_TRUE(zqtest::tap(c));
        zqtest::runUntilIdle();
        std::shared_ptr<CardDetailView> shown;
        for (const auto& v : root->view()->subviews())
            if (auto p = std::dynamic_pointer_cast<CardDetailView>(v))
                shown = p;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->dataType(), expected);
        EXPECT_EQ(c->cardType(), expected);
        shown->onButtonClose();
        l->removeFromSuperview();
        zqtest::advance(1);
    }
}

TEST_F(CardPackList, TapsAreIgnoredWhileTheRefundListIsOpen)
{
    auto l = make(2, "", Json::array({ ticket("T1") }));
    // refreshTable with false turns off isTouch, so the later tap must send nothing.
    l->refreshTable(l->frame(), false);
    EXPECT_FALSE(l->isTouch());
    zqtest::advance(1);
    app.transport->clearRequests();
    zqtest::tap(cell(0));
    zqtest::runUntilIdle();
    EXPECT_TRUE(app.transport->requests().empty());
}

TEST_F(CardPackList, DeleteSendsTheCallOfTheItemsKindAndRemovesItOnSuccess)
{
    struct Case {
        Json item;
        std::string path;
        Json body;
    };
    // Tickets and goods use the sub-order delete, with their subOrderId and their dataType as
    // subOrderType. A dataType 8 coupon uses the coupon delete. dataType 9 sends nothing and stays
    // in the list.
    const std::vector<Case> cases = {
        { ticket("T1"), "/api/order/DeleteSubOrderById", { { "subOrderId", "SUB-T1" }, { "subOrderType", 1 } } },
        { goods("G1"), "/api/order/DeleteSubOrderById", { { "subOrderId", "G1" }, { "subOrderType", 4 } } },
        { coupon(88, 8), "/api/cardPack/deleteCoupon", { { "couponId", 88 }, { "couponType", 8 } } },
        { { { "dataType", 9 } }, "", nullptr },
    };
    // The two delete calls count success differently: status 0 for the sub-order call and 1 for
    // the coupon call.
    app.transport->on("/api/order/DeleteSubOrderById", Json{ { "respStatus", 0 }, { "respMsg", "删除成功" } });
    app.transport->on("/api/cardPack/deleteCoupon", Json{ { "respStatus", 1 }, { "respMsg", "" } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.dump());
        // KEEP sits at row 0, so the item under test is row 1 and one item remains after a delete.
        auto l = make(2, "", Json::array({ ticket("KEEP"), c.item }));
        app.transport->clearRequests();
        deleteRow(1, "确定");
        zqtest::runUntilIdle();
        const auto& sent = app.transport->requests();
        if (c.path.empty()) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(l->dataArray().size(), 2u);
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent.front().path(), c.path);
            EXPECT_EQ(sent.front().json["b"], c.body);
            // The success text shows for both calls, even though the coupon reply's respMsg is
            // empty. The item leaves the data at once, and the text is gone 1.1 seconds later.
            EXPECT_TRUE(zqtest::findText("删除成功"));
            EXPECT_EQ(l->dataArray().size(), 1u);
            zqtest::advance(1.1);
            EXPECT_FALSE(zqtest::findText("删除成功"));
            EXPECT_EQ(l->_dataTable()->numberOfRowsInSection(0), 1);
        }
        l->removeFromSuperview();
        zqtest::advance(1);
    }
}

TEST_F(CardPackList, ARefreshWhileTheAlertShowsDeletesTheItemThatWasShown)
{
    app.transport->on("/api/order/DeleteSubOrderById", Json{ { "respStatus", 0 } });
    auto l = make(2, "", Json::array({ ticket("A"), ticket("B"), ticket("C") }));
    // The confirmation is left open for row 1, which holds B.
    deleteRow(1, "");
    // A second "删除" while the confirmation shows asks nothing more.
    l->deleteCell(IndexPath(0, 2));
    EXPECT_EQ(SystemAlert::visibleAlerts().size(), 1u);
    // The reload reorders the rows to C, A, B while the alert shows. Confirming must still delete
    // B, the item that was on row 1, not whatever sits there now.
    l->reloadData(items(Json::array({ ticket("C"), ticket("A"), ticket("B") })), "");
    ASSERT_TRUE(zqtest::tapText("确定"));
    zqtest::runUntilIdle();
    auto sent = app.transport->requestsTo("/api/order/DeleteSubOrderById");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json["b"].value("subOrderId", ""), "SUB-B");
    EXPECT_EQ(ids(), (std::vector<std::string>{ "C", "A" }));
}

TEST_F(CardPackList, AFailedOrCancelledDeleteKeepsTheItem)
{
    // This call succeeds only with status 0: the usual 1 is a failure here.
    app.transport->on("/api/order/DeleteSubOrderById", Json{ { "respStatus", 1 }, { "respMsg", "订单尚未完成，不能删除" } });
    auto l = make(2, "", Json::array({ ticket("A") }));
    // The failed call shows its message and keeps A.
    deleteRow(0, "确定");
    zqtest::runUntilIdle();
    EXPECT_EQ(ids(), std::vector<std::string>{ "A" });
    EXPECT_TRUE(zqtest::findText("订单尚未完成，不能删除"));
    zqtest::advance(1.1);

    app.transport->clearRequests();
    // Cancelling sends nothing, hides the delete button again and keeps the item.
    deleteRow(0, "取消");
    zqtest::advance(0.5);
    EXPECT_TRUE(app.transport->requests().empty());
    EXPECT_TRUE(cell(0)->_deleteBtn->isHidden());
    EXPECT_EQ(ids(), std::vector<std::string>{ "A" });
}
