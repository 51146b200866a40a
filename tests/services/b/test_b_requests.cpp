// Every operation of the ticketing clients against the fake transport: the path it posts to and
// the exact body ("b") it sends, or no "b" at all.
#include "../ServiceFixture.h"

#include "services/ServiceActivity.h"
#include "services/ServicesCinema.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"
#include "services/ServicesOrder.h"
#include "services/ServicesPay.h"
#include "services/ServicesRedPacket.h"
#include "services/ServicesShowTime.h"

#include "platform/foundation/Device.h"

#include <functional>

namespace {
// One row of a request table: the client call to make, and the path and body it must post; the
// calls pass null callbacks because only the outgoing request is checked.
struct BRequestCase {
    const char* name;
    std::function<void()> call;
    const char* path;
    Json body; // null: the envelope carries no "b"
};

// Runs each row against a fresh request log and checks the method, the path, the envelope and the
// body.
class BRequests : public servicetest::ServiceTest {
protected:
    void check(const std::vector<BRequestCase>& cases)
    {
        // Every request is answered with status 1 so each call can finish; replies are not
        // examined here.
        answerAll({ { "respStatus", 1 } });
        for (const auto& tc : cases) {
            // The log is cleared per row so requests()[0] is this row's request, and the size
            // check proves each operation posts exactly once.
            fake->clearRequests();
            tc.call();
            // The call's request reaches the fake only when the main run loop drains.
            RunLoop::main().runUntilIdle();
            ASSERT_EQ(fake->requests().size(), 1u) << tc.name;
            const auto& sent = fake->requests()[0];
            EXPECT_EQ(sent.method, "POST") << tc.name;
            // Paths in the table leave out the /api prefix that every operation adds.
            EXPECT_EQ(sent.path(), std::string("/api") + tc.path) << tc.name;
            // The envelope is always a JSON object with an "h" member, whatever the body.
            ASSERT_TRUE(sent.json.is_object()) << tc.name;
            EXPECT_TRUE(sent.json.contains("h")) << tc.name;
            // A null expected body demands that the "b" key be absent, so sending "b" as null or
            // as an empty object also fails the row.
            if (tc.body.is_null()) {
                EXPECT_FALSE(sent.json.contains("b")) << tc.name << ": " << sent.json.dump();
            } else {
                // ASSERT ends the row before the comparison reads a missing member.
                ASSERT_TRUE(sent.json.contains("b")) << tc.name;
                // Compared as JSON values: a text "1" and the number 1 differ, so do 1 and 1.0.
                EXPECT_EQ(sent.json["b"], tc.body) << tc.name << "\n sent: " << sent.json["b"].dump()
                                                    << "\n want: " << tc.body.dump();
            }
        }
    }
};

// Cinema and showtime calls, including the width fields derived from the default screen.
TEST_F(BRequests, CinemaAndShowtimeClients)
{
    // Both objects are passed through as the whole body, so the coordinates stay text exactly as
    // given.
    Json position = { { "longitude", "161" }, { "latitude", "41" } };
    Json byIds = { { "cinemaIds", Json::array({ 3 }) }, { "longitude", "116.412004" }, { "latitude", "39.947044" } };
    // 9007199254740993 is 2^53 + 1, one past the largest integer a double holds exactly, so "set
    // default" only passes if the id stays a 64-bit integer from the argument to the JSON. The
    // follow and unfollow rows expect the id vector as a JSON array. deviceWidth 750 in the film,
    // showtime and seat-map rows is the 375-point default doubled.
    check({
        { "followed cinemas", [&] { ServicesCinema::getUserCinema(position, nullptr, nullptr); },
          "/user/getUserFollowCinemaList", position },
        { "search", [] { ServicesCinema::getCinemaList({ { "cinemaName", "星光" } }, nullptr, nullptr); },
          "/cinema/searchCinemas", { { "cinemaName", "星光" } } },
        { "by ids", [&] { ServicesCinema::getCinemaListForId(byIds, nullptr, nullptr); }, "/cinema/getCinemaList",
          byIds },
        { "default cinema", [] { ServicesCinema::getDefaultCinema(nullptr, nullptr); }, "/cinema/getDefaultCinema",
          nullptr },
        { "set default", [] { ServicesCinema::setDefaultCinema(9007199254740993LL, nullptr, nullptr); },
          "/cinema/setDefaultCinema", { { "cinemaId", 9007199254740993LL } } },
        { "unfollow", [] { ServicesCinema::deleteFollowCinema({ 12 }, nullptr, nullptr); },
          "/cinema/removeFollowCinema", { { "cinemaIds", Json::array({ 12 }) } } },
        { "follow", [] { ServicesCinema::addFollowCinema({ 12, 13 }, nullptr, nullptr); }, "/cinema/addFollowCinema",
          { { "cinemaIds", { 12, 13 } } } },
        // A fixed 640, not the screen.
        { "film page", [] { ServicesCinema::getMovieDetial("88", nullptr, nullptr); }, "/movie/getMovie",
          { { "movieId", "88" }, { "width", 640 } } },
        // Twice the 375-point screen.
        { "films of a cinema", [] { ServicesCinema::getHotMoviesByCinemaId(3, nullptr, nullptr); },
          "/cinema/HotMoviesByCinemaId", { { "cinemaId", 3 }, { "deviceWidth", 750 } } },
        { "sync", [] { ServicesCinema::synchroCinemaData({ { "defaultCinemaId", 5 } }, nullptr, nullptr); },
          "/user/synchronizeUserData", { { "defaultCinemaId", 5 } } },
        // A JSON boolean, not 0/1.
        { "want to see", [] { ServicesCinema::addOrCancelFollowMovie(88, true, nullptr, nullptr); },
          "/user/addOrCancelFollowMovie", { { "movieId", 88 }, { "isFollow", true } } },
        { "no longer want to see", [] { ServicesCinema::addOrCancelFollowMovie(88, false, nullptr, nullptr); },
          "/user/addOrCancelFollowMovie", { { "movieId", 88 }, { "isFollow", false } } },
        { "showtimes", [] { ServicesShowTime::getCinemaMovieShowTime(88, 3, nullptr, nullptr); },
          "/showtime/ShowtimesByCinemaIdAndMovieId", { { "movieId", 88 }, { "cinemaId", 3 }, { "deviceWidth", 750 } } },
        { "seat map", [] { ServicesShowTime::getMovieShowTimeDetial(4001, nullptr, nullptr); },
          "/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", 4001 }, { "deviceWidth", 750 } } },
    });
}

// Widths come from the current screen at call time, except the film page's fixed 640.
TEST_F(BRequests, WidthsFollowTheScreen)
{
    // With a 414-point screen, the doubled deviceWidth becomes 828, while the order detail sends
    // the 414 points undoubled.
    Device::current().setScreenSize(414, 736);
    check({
        { "films of a cinema", [] { ServicesCinema::getHotMoviesByCinemaId(3, nullptr, nullptr); },
          "/cinema/HotMoviesByCinemaId", { { "cinemaId", 3 }, { "deviceWidth", 828 } } },
        { "film page", [] { ServicesCinema::getMovieDetial("88", nullptr, nullptr); }, "/movie/getMovie",
          { { "movieId", "88" }, { "width", 640 } } },
        // "deviceWith" (sic) is the width in points.
        { "order detail", [] { ServicesOrder::getOrderDetial("O1", nullptr, nullptr); }, "/order/GetOrderInfo",
          { { "orderId", "O1" }, { "deviceWith", 414 } } },
    });
}

// Order creation always sends nine fields and adds the goods and red-packet lists only when they
// are non-empty.
TEST_F(BRequests, OrderCreationBodies)
{
    std::vector<std::string> seats { "11", "12", "13", "14" };
    // Each row gets its own nullary call that captures its arguments by value, so they stay alive
    // until check runs it.
    auto create = [&](std::vector<std::string> seatIds, std::vector<std::string> goods, std::vector<std::int64_t> packets) {
        return [=] {
            ServicesOrder::createOrder(4001, seatIds, 7, 0, goods, packets, 0, 0, 31, 7350, nullptr, nullptr);
        };
    };
    // The base body: showtime 4001, and 7 and 31 from the call reappear as cinemaCardId and
    // cikaOrCardItemId. supplierId is the fixed text "1", and the 7350 total appears as 7350.0.
    Json nine = {
        { "showtimeId", 4001 },  { "seatIds", "11,12,13,14" },       { "supplierId", "1" },
        { "cinemaCardId", 7 },   { "cinemaCardItemId", 0 },          { "taopiaoItemId", 0 },
        { "useTaopiaoTicketCount", 0 }, { "cikaOrCardItemId", 31 }, { "clientCalculationTotalPrice", 7350.0 },
    };
    // The variants are copies of the base, each changing or adding only the members its row
    // exercises.
    Json withGoods = nine;
    // Goods entries go out as the given texts, in order.
    withGoods["goodsIdAndCountList"] = { "12-3", "15-1" };
    Json withPackets = nine;
    // Red-packet ids above 32 bits go out as whole numbers in a JSON array.
    withPackets["redPacketIds"] = { 6000000001LL, 6000000002LL };
    Json withBoth = withGoods;
    withBoth["redPacketIds"] = { 6000000001LL, 6000000002LL };
    // Seat ids join with commas, so one seat is "11" with no separator and four give
    // "11,12,13,14"; the five-seat row expects the empty text instead.
    Json oneSeat = nine;
    oneSeat["seatIds"] = "11";
    Json fiveSeats = nine;
    fiveSeats["seatIds"] = "";
    check({
        { "no goods, no red packets", create(seats, {}, {}), "/order/CreateOrder", nine },
        { "goods only", create(seats, { "12-3", "15-1" }, {}), "/order/CreateOrder", withGoods },
        { "red packets only", create(seats, {}, { 6000000001LL, 6000000002LL }), "/order/CreateOrder", withPackets },
        { "both", create(seats, { "12-3", "15-1" }, { 6000000001LL, 6000000002LL }), "/order/CreateOrder", withBoth },
        { "one seat", create({ "11" }, {}, {}), "/order/CreateOrder", oneSeat },
        { "five seats go as the empty text", create({ "1", "2", "3", "4", "5" }, {}, {}), "/order/CreateOrder",
          fiveSeats },
    });
    // The amount stays whole fen inside; only its JSON form is floating.
    EXPECT_TRUE(fake->requests().back().json["b"]["clientCalculationTotalPrice"].is_number_float());
}

TEST_F(BRequests, OrderAndCardPackClient)
{
    // Valid and past orders share one path and differ in orderType, sent as the text "1" or "2".
    // The coupon id 4294967301 is 2^32 + 5, so a 32-bit truncation would send 5 and fail the row.
    // Absent optionals become empty text: no next page gives nextSeq "", no staff code gives
    // userCode "", and no cinema gives cinemaId "". The -1 card id passes through as a number.
    check({
        { "valid orders", [] { ServicesOrder::getValidOrderList("", nullptr, nullptr); }, "/order/OnlineTicketList",
          { { "nextSeq", "" }, { "orderType", "1" } } },
        { "past orders", [] { ServicesOrder::getPastOrderList("S2", nullptr, nullptr); }, "/order/OnlineTicketList",
          { { "nextSeq", "S2" }, { "orderType", "2" } } },
        { "cancel", [] { ServicesOrder::orderCancel("O1", nullptr, nullptr); }, "/order/CancelOrder",
          { { "orderId", "O1" } } },
        { "delete ticket sub-order", [] { ServicesOrder::orderDelete("SO1", 1, nullptr, nullptr); },
          "/order/DeleteSubOrderById", { { "subOrderId", "SO1" }, { "subOrderType", 1 } } },
        { "delete goods order", [] { ServicesOrder::orderDelete("G1", 4, nullptr, nullptr); },
          "/order/DeleteSubOrderById", { { "subOrderId", "G1" }, { "subOrderType", 4 } } },
        // Numbers, and a coupon id beyond 32 bits stays whole.
        { "delete coupon", [] { ServicesOrder::couponDelete(4294967301LL, 8, nullptr, nullptr); },
          "/cardPack/deleteCoupon", { { "couponId", 4294967301LL }, { "couponType", 8 } } },
        { "offline coupon", [] { ServicesOrder::getCouponInfo(77, nullptr, nullptr); }, "/cardPack/getOfflineCouponInfo",
          { { "couponId", 77 } } },
        { "coupon detail", [] { ServicesOrder::getCouponInfoNew(77, 8, nullptr, nullptr); }, "/cardPack/getCouponInfo",
          { { "couponId", 77 }, { "couponType", 8 } } },
        { "first card-pack page", [] { ServicesOrder::getOrderList_News(1, std::nullopt, true, nullptr, nullptr); },
          "/cardPack/getCardPackList",
          { { "orderType", 1 }, { "nextSeq", "" }, { "includeGift", true }, { "includeGoods", true } } },
        { "next card-pack page", [] { ServicesOrder::getOrderList_News(2, "N9", true, nullptr, nullptr); },
          "/cardPack/getCardPackList",
          { { "orderType", 2 }, { "nextSeq", "N9" }, { "includeGift", true }, { "includeGoods", true } } },
        { "redeem coupon", [] { ServicesOrder::userCoupon(77, 2, nullptr, nullptr); }, "/cardPack/useCoupon",
          { { "couponId", 77 }, { "couponType", 2 } } },
        { "redeem coupon by staff code", [] { ServicesOrder::userCouponNew(77, 2, "4821", nullptr, nullptr); },
          "/cardPack/useCoupon", { { "couponId", 77 }, { "couponType", 2 }, { "userCode", "4821" } } },
        { "redeem coupon, no code", [] { ServicesOrder::userCouponNew(77, 2, std::nullopt, nullptr, nullptr); },
          "/cardPack/useCoupon", { { "couponId", 77 }, { "couponType", 2 }, { "userCode", "" } } },
        { "goods on sale", [] { ServicesOrder::getGoodsList("3", 7, 4001, nullptr, nullptr); },
          "/goods/getValidGoodsListByCinemaId", { { "cinemaId", "3" }, { "cinemaCardId", 7 }, { "showtimeId", 4001 } } },
        { "goods on sale, no cinema", [] { ServicesOrder::getGoodsList(std::nullopt, -1, 4001, nullptr, nullptr); },
          "/goods/getValidGoodsListByCinemaId", { { "cinemaId", "" }, { "cinemaCardId", -1 }, { "showtimeId", 4001 } } },
        { "goods order", [] { ServicesOrder::getGoodsDetial("G1", nullptr, nullptr); }, "/cardPack/getGoodsOrderInfo",
          { { "subGoodsOrderId", "G1" } } },
        { "collect goods", [] { ServicesOrder::exchangeGoods("G1", "1234", nullptr, nullptr); },
          "/cardPack/exchangeGoods", { { "subGoodsOrderId", "G1" }, { "userCode", "1234" } } },
        { "collect goods, button", [] { ServicesOrder::exchangeGoods("G1", "", nullptr, nullptr); },
          "/cardPack/exchangeGoods", { { "subGoodsOrderId", "G1" }, { "userCode", "" } } },
    });
}

// Payment, red-packet, member, growth and activity calls, several of which turn missing or numeric
// arguments into text.
TEST_F(BRequests, PayRedPacketMemberGrowthAndActivityClients)
{
    // The payTypeId 3 goes out as the text "3", and supplierId is the number 1 here, unlike the
    // text "1" of order creation. Red-packet ids are added to the card order only when given. The
    // red packet id Number(4294967301) goes out as the decimal text "4294967301", and a missing
    // one as "". The combinable-packet query leaves out goodsIdAndCountList when the goods list is
    // empty. An empty std::string and nullopt both give cinemaId "" in the growth rows.
    check({
        { "pay types", [] { ServicesPay::getPayWayList("O1", nullptr, nullptr); }, "/pay/OnlineTicketPayTypeList",
          { { "orderId", "O1" } } },
        { "pay types, no order", [] { ServicesPay::getPayWayList(std::nullopt, nullptr, nullptr); },
          "/pay/OnlineTicketPayTypeList", { { "orderId", "" } } },
        { "payment report", [] { ServicesPay::payReturn("3", "P1", nullptr, nullptr); },
          "/pay/PayReturnNotification", { { "requestTime", "3" }, { "payOrderId", "P1" } } },
        { "status poll", [] { ServicesPay::orderCycle("O1", nullptr, nullptr); }, "/order/GetOrderStatus",
          { { "orderId", "O1" } } },
        // Decimal text.
        { "pay data", [] { ServicesPay::getPayDetial("O1", 3, nullptr, nullptr); }, "/pay/GetThirdPartyPayData",
          { { "orderId", "O1" }, { "payTypeId", "3" } } },
        // "supplierId" is the number 1 here.
        { "card order", [] { ServicesPay::buyMemberCard(3, 501, {}, nullptr, nullptr); }, "/order/createCinemaCardOrder",
          { { "cinemaId", 3 }, { "cinemaCardItemId", 501 }, { "supplierId", 1 } } },
        { "card order with red packets", [] { ServicesPay::buyMemberCard(3, 501, { 61, 62 }, nullptr, nullptr); },
          "/order/createCinemaCardOrder",
          { { "cinemaId", 3 }, { "cinemaCardItemId", 501 }, { "supplierId", 1 }, { "redPacketIds", { 61, 62 } } } },
        { "red packet", [] { ServicesRedPacket::getRedPacketDetail(Number(4294967301LL), nullptr, nullptr); },
          "/cardPack/getRedPacketInfo", { { "redPacketId", "4294967301" } } },
        { "red packet, no id", [] { ServicesRedPacket::getRedPacketDetail(std::nullopt, nullptr, nullptr); },
          "/cardPack/getRedPacketInfo", { { "redPacketId", "" } } },
        { "combinable red packets",
          [] { ServicesRedPacket::getRedPacketList(4001, 3, 0, { "12-3" }, 2, nullptr, nullptr); },
          "/activity/getValidCombineRedPacket",
          { { "showtimeId", 4001 }, { "cinemaId", 3 }, { "cardItemId", 0 }, { "ticketCount", 2 },
            { "goodsIdAndCountList", Json::array({ "12-3" }) } } },
        { "combinable red packets, no goods",
          [] { ServicesRedPacket::getRedPacketList(0, 3, 77, {}, 0, nullptr, nullptr); },
          "/activity/getValidCombineRedPacket",
          { { "showtimeId", 0 }, { "cinemaId", 3 }, { "cardItemId", 77 }, { "ticketCount", 0 } } },
        { "usable card items", [] { ServicesRedPacket::getOrderCanUseCinemaCardList(4001, 2, nullptr, nullptr); },
          "/cinemaCard/getOrderCanUseCinemaCardList", { { "showtimeId", 4001 }, { "ticketCount", 2 } } },
        { "member cards", [] { ServicesMember::getCinemaUserCardList(3, nullptr, nullptr); },
          "/cinemaCard/getCinemaCardCollectionByCinemaId", { { "cinemaId", 3 } } },
        { "growth", [] { ServicesGrowth::getUserGrowthValue("3", nullptr, nullptr); },
          "/growingUp/getNextGrowingUpGiftByCinemaId", { { "cinemaId", "3" } } },
        { "growth, no cinema", [] { ServicesGrowth::getUserGrowthValue(std::string(), nullptr, nullptr); },
          "/growingUp/getNextGrowingUpGiftByCinemaId", { { "cinemaId", "" } } },
        { "growth gifts", [] { ServicesGrowth::getAllOrUnuseCardList("3", "", nullptr, nullptr); },
          "/growingUp/getValidGrowingUpGiftByCinemaId", { { "cinemaId", "3" }, { "nextSeq", "" } } },
        { "growth rewards", [] { ServicesGrowth::getCinemaCardList(std::nullopt, nullptr, nullptr); },
          "/growingUp/getAllCouponByCinemaId", { { "cinemaId", "" } } },
        { "activities", [] { ServiceActivity::getActivityListByCinemaId(std::nullopt, nullptr, nullptr); },
          "/activity/getActivityListByCinemaId", { { "cinemaId", "" } } },
        { "notice", [] { ServiceActivity::getActivityDetial(321, nullptr, nullptr); }, "/notify/getNotifyInfo",
          { { "notifyId", 321 } } },
        { "join states", [] { ServiceActivity::getJoinInfoListByActivityIds("3", { 5, 6 }, nullptr, nullptr); },
          "/activity/getJoinInfoListByActivityIds", { { "cinemaId", "3" }, { "activityIds", { 5, 6 } } } },
        { "join", [] { ServiceActivity::joinActivity("3", 5, nullptr, nullptr); }, "/activity/joinActivity",
          { { "cinemaId", "3" }, { "activityId", 5 } } },
        { "collect", [] { ServiceActivity::receiveActivity("3", 5, nullptr, nullptr); }, "/activity/receiveActivity",
          { { "cinemaId", "3" }, { "activityId", 5 } } },
        { "awards", [] { ServiceActivity::getAwardList("O1", nullptr, nullptr); }, "/order/getOrderActivityGoods",
          { { "orderId", "O1" } } },
    });
}

} // namespace
