// How the ticketing clients turn replies into callbacks: the statuses with special meanings,
// the success statuses other than 1, list and mapping failures, and transport errors.
#include "../ServiceFixture.h"

#include "services/ServiceActivity.h"
#include "services/ServicesCinema.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"
#include "services/ServicesOrder.h"
#include "services/ServicesPay.h"
#include "services/ServicesRedPacket.h"
#include "services/ServicesShowTime.h"

#include "platform/foundation/Log.h"

#include <functional>

namespace {

using servicetest::Fail;
using servicetest::Got;
using servicetest::got;

// One row of a reply table: the client call, wrapped so it takes the test's two callbacks, the
// JSON the fake transport answers with, and the expected outcome, which the fixture's checkReplies
// compares against what the callbacks saw.
struct BReplyCase {
    const char* name;
    std::function<void(Got, Fail)> call;
    Json reply;
    const char* sequence;   // callbacks in order
    long code = 0;          // of the first failure
    const char* text = "";  // of the first failure
    bool record = false;    // whether the success callback got a record
};

class BReplies : public servicetest::ServiceTest {
protected:
    void check(const std::vector<BReplyCase>& cases) { checkReplies(cases); }
};

// The call wrappers fix every request argument, so rows sharing a wrapper differ only in their
// reply; got<T>(g) adapts the typed success callback, while list clients below report whether the
// list is non-empty instead.
auto createOrder = [](Got g, Fail f) {
    ServicesOrder::createOrder(1, { "1" }, 0, 0, {}, {}, 0, 0, 0, 100, got<CreateOrderModel>(g), f);
};
// Sub-order and coupon deletion map to the same model yet read the status oppositely in the table
// below: a sub-order is deleted on 0 and fails on 1, while a coupon is deleted on 1 and fails on
// 0.
auto deleteSubOrder = [](Got g, Fail f) { ServicesOrder::orderDelete("S1", 1, got<DeleteSubOrderModel>(g), f); };
auto deleteCoupon = [](Got g, Fail f) { ServicesOrder::couponDelete(5, 8, got<DeleteSubOrderModel>(g), f); };
// Payment reports succeed on -119 as well as on 1, so this client must not treat every status
// other than 1 as a failure; -118 still fails.
auto payReturn = [](Got g, Fail f) { ServicesPay::payReturn("3", "P1", got<PayReturnModel>(g), f); };
auto payData = [](Got g, Fail f) { ServicesPay::getPayDetial("O1", 3, got<ThirdPayModel>(g), f); };

// Each operation decides which statuses count as success, so the same number can mean success for
// one client and failure for another.
TEST_F(BReplies, StatusesWithSpecialMeanings)
{
    // A failure row keeps the server's status and respMsg as code and text. When respStatus is
    // missing, the code falls to 0 but the message still comes through. A reply that is not an
    // object fails with code 0 and empty text.
    check({
        { "order created", createOrder, { { "respStatus", 1 }, { "orderId", "O1" }, { "orderStatus", 10 } }, "success",
          0, "", true },
        { "concessions failed, choose again", createOrder, { { "respStatus", -600 }, { "respMsg", "卖品库存不足" } },
          "failure", -600, "卖品库存不足" },
        { "concessions failed, cancel", createOrder, { { "respStatus", -601 }, { "respMsg", "卖品下单失败" } },
          "failure", -601, "卖品下单失败" },
        { "order already paid", createOrder, { { "respStatus", -37 }, { "respMsg", "您有未完成订单" } }, "failure", -37,
          "您有未完成订单" },
        { "pay data: already paid", payData, { { "respStatus", -37 }, { "respMsg", "订单已支付" } }, "failure", -37,
          "订单已支付" },
        { "payment report -119 is success", payReturn, { { "respStatus", -119 }, { "canContinue", 1 } }, "success", 0,
          "", true },
        { "payment report 1", payReturn, { { "respStatus", 1 }, { "canContinue", 0 } }, "success", 0, "", true },
        { "payment report failed", payReturn, { { "respStatus", -118 }, { "respMsg", "X" } }, "failure", -118, "X" },
        // Its declared types do not match what the server sends; that must not cost the record.
        { "payment report with a text status", payReturn, { { "respStatus", -119 }, { "respMsg", "处理中" } },
          "success", 0, "", true },
        { "sub-order deleted on 0", deleteSubOrder, { { "respStatus", 0 }, { "isSuccess", 1 } }, "success", 0, "",
          true },
        { "sub-order: 1 is a failure", deleteSubOrder, { { "respStatus", 1 }, { "respMsg", "删除失败" } }, "failure", 1,
          "删除失败" },
        { "sub-order: no status is a failure", deleteSubOrder, { { "respMsg", "系统繁忙" } }, "failure", 0, "系统繁忙" },
        { "sub-order: not an object", deleteSubOrder, Json::array({ 0 }), "failure", 0, "" },
        { "coupon deleted on 1", deleteCoupon, { { "respStatus", 1 } }, "success", 0, "", true },
        { "coupon: 0 is a failure", deleteCoupon, { { "respStatus", 0 }, { "respMsg", "X" } }, "failure", 0, "X" },
        { "no default cinema", [](Got g, Fail f) { ServicesCinema::getDefaultCinema(got<CinemaModel>(g), f); },
          { { "respStatus", -530 }, { "respMsg", "未设置默认影院" } }, "failure", -530, "未设置默认影院" },
        { "no cinemas",
          [](Got g, Fail f) {
              // This list client hands back a vector, so the wrapper reports a record only when
              // the vector is non-empty; with status -140 the success side must not run at all,
              // and the failure carries -140.
              ServicesCinema::getCinemaListForId({ { "cinemaIds", Json::array({ 1 }) } },
                                                 [g](auto list) { g(!list.empty()); }, f);
          },
          { { "respStatus", -140 }, { "respMsg", "没有影院" } }, "failure", -140, "没有影院" },
        // The film page's status is its record's own.
        { "film taken off", [](Got g, Fail f) { ServicesCinema::getMovieDetial("8", got<MovieModel>(g), f); },
          { { "respStatus", -3 }, { "respMsg", "影片已下架" } }, "failure", -3, "影片已下架" },
        { "film page", [](Got g, Fail f) { ServicesCinema::getMovieDetial("8", got<MovieModel>(g), f); },
          { { "respStatus", 1 }, { "respMsg", "成功" } }, "success", 0, "", true },
    });
}

// A reply with status 1 whose payload does not fit its model either reports the mapping error
// through the failure callback or only logs it, depending on the operation.
TEST_F(BReplies, MappingFailuresAndMissingPayloads)
{
    // A "failure,success" row means the failure callback first receives code 1 with
    // ZQModelErrorDomain as its text, and then success runs without a record. "success" rows with
    // record false show the logging-only path. The coupon detail row reports, although its reply
    // lacks its member just as the three logging-only rows above it do.
    check({
        // Reported mapping failure: the mapper's error first, then success without a record.
        { "activity list that does not map",
          [](Got g, Fail f) { ServiceActivity::getActivityListByCinemaId("3", got<ActivityListModel>(g), f); },
          { { "respStatus", 1 }, { "activityList", "none" } }, "failure,success", 1, ZQModelErrorDomain, false },
        { "member cards that do not map",
          [](Got g, Fail f) { ServicesMember::getCinemaUserCardList(3, got<MemberModel>(g), f); },
          { { "respStatus", 1 }, { "cinemaCardList", { { { "cardType", "kind" } } } } }, "failure,success", 1,
          ZQModelErrorDomain, false },
        { "order detail whose goods are no list",
          [](Got g, Fail f) { ServicesOrder::getOrderDetial("O1", got<OrderInfoModel>(g), f); },
          { { "respStatus", 1 }, { "goodsOrderList", { { "a", 1 } } } }, "failure,success", 1, ZQModelErrorDomain,
          false },
        // Plain record replies log the mapping error only.
        { "want-to-see reply without follow",
          [](Got g, Fail f) { ServicesCinema::addOrCancelFollowMovie(8, true, got<FollowMovieModel>(g), f); },
          { { "respStatus", 1 } }, "success", 0, "", false },
        { "growth without nextGift",
          [](Got g, Fail f) { ServicesGrowth::getUserGrowthValue("3", got<GrowthValueModel>(g), f); },
          { { "respStatus", 1 } }, "success", 0, "", false },
        { "red packet detail without redPacket",
          [](Got g, Fail f) { ServicesRedPacket::getRedPacketDetail(Number(5), got<RedPacketModel>(g), f); },
          { { "respStatus", 1 } }, "success", 0, "", false },
        { "coupon detail without couponInfo",
          [](Got g, Fail f) { ServicesOrder::getCouponInfoNew(5, 8, got<NewsCouponInfoModel>(g), f); },
          { { "respStatus", 1 } }, "failure,success", 1, ZQModelErrorDomain, false },
        { "list without its member",
          [](Got g, Fail f) { ServicesOrder::getGoodsList("3", 0, 1, [g](auto list) { g(!list.empty()); }, f); },
          { { "respStatus", 1 } }, "success", 0, "", false },
        { "collected nothing",
          [](Got g, Fail f) { ServiceActivity::receiveActivity("3", 5, [g](auto list) { g(!list.empty()); }, f); },
          { { "respStatus", 1 }, { "activityGrantList", Json::array() } }, "success", 0, "", false },
        { "status reply without a status", [](Got g, Fail f) { ServicesCinema::setDefaultCinema(3, got<RequestResult>(g), f); },
          { { "respMsg", "?" } }, "failure", 0, "" },
    });
}

// A list of join states maps element by element: each element that fails to map yields its own
// failure callback before the single success.
TEST_F(BReplies, JoinStatesReportEveryElementThatDoesNotMap)
{
    // Elements one and three map; the second has a text activityId and the fourth an array
    // joinStatus, so two failures are expected.
    answerAll({ { "respStatus", 1 },
                { "activityList",
                  { { { "activityId", 5 }, { "joinStatus", 1 } },
                    { { "activityId", "five" } },
                    { { "activityId", 7 }, { "joinStatus", 4 }, { "validUseCount", 2 } },
                    { { "joinStatus", Json::array() } } } } });
    servicetest::Outcome<std::vector<std::shared_ptr<UserJoinActivityModel>>> out;
    ServiceActivity::getJoinInfoListByActivityIds("3", { 5, 6, 7, 8 }, out.success(), out.failure());
    // Replies and callbacks are delivered through the main run loop, so nothing is recorded until
    // it drains.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(out.sequence(), "failure,failure,success");
    ASSERT_EQ(out.values.size(), 1u);
    // Two elements, not four: unmapped elements are left out of the list rather than kept as null
    // entries, and the survivors keep their reply order, id 5 first and then the one with
    // validUseCount 2.
    ASSERT_EQ(out.values[0].size(), 2u);
    EXPECT_EQ(out.values[0][0]->activityId->longLongValue(), 5);
    EXPECT_EQ(out.values[0][1]->validUseCount->intValue(), 2);
}

// The seat map client's failure callback also receives the request's HttpTask, and it must be
// non-null for a server failure and a transport failure alike.
TEST_F(BReplies, SeatMapFailuresCarryTheRequestHandle)
{
    struct Case {
        const char* name;
        FakeReply reply;
        long code;
    };
    // A server status of -2 and a transport error of -1004 must both reach the same callback with
    // their code passed through unchanged.
    std::vector<Case> cases = {
        { "server status", FakeReply::json({ { "respStatus", -2 }, { "respMsg", "场次已停售" } }), -2 },
        { "transport", FakeReply::error(-1004), -1004 },
    };
    for (auto& tc : cases) {
        // Every request in this case gets the case's reply; the lambda holds its own copy, so it
        // stays valid whichever loop iteration is current.
        fake->setFallback([r = tc.reply](const HttpRequest&) { return r; });
        std::vector<std::shared_ptr<HttpTask>> handles;
        std::vector<Error> errors;
        int successes = 0;
        ServicesShowTime::getMovieShowTimeDetial(
            4001, [&](std::shared_ptr<ShowTimeDetialModel>) { ++successes; },
            [&](const std::shared_ptr<HttpTask>& task, const Error& e) {
                handles.push_back(task);
                errors.push_back(e);
            });
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(successes, 0) << tc.name;
        ASSERT_EQ(errors.size(), 1u) << tc.name;
        EXPECT_TRUE(handles[0]) << tc.name;
        EXPECT_EQ(errors[0].code, tc.code) << tc.name;
        // Both failure kinds must fill the domain, not only the transport one.
        EXPECT_FALSE(errors[0].domain.empty()) << tc.name;
    }
}

TEST_F(BReplies, TransportFailuresReachTheFailureCallback)
{
    fake->setFallback([](const HttpRequest&) { return FakeReply::error(-1004); });
    servicetest::Outcome<std::shared_ptr<OrderWhileModel>> out;
    ServicesPay::orderCycle("O1", out.success(), out.failure());
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(out.sequence(), "failure");
    EXPECT_EQ(out.errors[0].code, -1004);
    // The domain here carries the user-facing message for this code, compared as the exact text.
    EXPECT_EQ(out.errors[0].domain, "未能连接到服务器。");
}

// Null success and failure callbacks are accepted: each client still posts its request and skips
// calling the missing function.
TEST_F(BReplies, AbsentCallbacksAreNotCalled)
{
    // All three calls get one status -5 reply, so each takes whatever path its client picks for
    // that status with both callbacks null.
    answerAll({ { "respStatus", -5 }, { "respMsg", "X" } });
    ServicesOrder::orderDelete("S1", 1, nullptr, nullptr);
    ServicesPay::payReturn("1", "P", nullptr, nullptr);
    ServicesOrder::createOrder(1, {}, 0, 0, {}, {}, 0, 0, 0, 0, nullptr, nullptr);
    RunLoop::main().runUntilIdle();
    // Three requests show that every call reached the transport, and the test completing shows
    // that no null callback was invoked.
    EXPECT_EQ(fake->requests().size(), 3u);
}

// The records keep pick-up codes and payment fields intact, while no log line shows them.
TEST_F(BReplies, LoggedRepliesHidePickUpCodesAndPaymentData)
{
    std::vector<std::string> lines;
    // The sink captures every log line while the two calls run; it is reset before the assertions
    // so it stops appending to this local vector once the test ends.
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    answer("/order/GetOrderInfo",
           { { "respStatus", 1 }, { "orderId", "O1" },
             { "onlineTickets", { { "ticketKey", "取票码:80417763|验证码:5521" }, { "exchangeInfo", "自助机取票" } } } });
    // formXml is JSON inside a string, so its fields must be hidden even though they never appear
    // as reply members.
    answer("/pay/GetThirdPartyPayData",
           { { "respStatus", 1 }, { "payOrderId", "P1" },
             { "formXml", R"({"prepayid":"wx2016121312","sign":"C0FFEE99","noncestr":"n"})" } });
    std::shared_ptr<OrderInfoModel> order;
    std::shared_ptr<ThirdPayModel> pay;
    ServicesOrder::getOrderDetial("O1", [&](auto r) { order = r; }, nullptr);
    ServicesPay::getPayDetial("O1", 3, [&](auto r) { pay = r; }, nullptr);
    RunLoop::main().runUntilIdle();
    Log::resetSink();

    ASSERT_TRUE(order && pay);
    // Hiding applies to logging only: the mapped record still yields the first pick-up code.
    EXPECT_EQ(order->onlineTickets->pickUpCodes().at(0).code, "80417763") << "the record keeps the codes";
    // Guards against passing vacuously when nothing was logged.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        for (const char* secret : { "80417763", "5521", "wx2016121312", "C0FFEE99" })
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

} // namespace
