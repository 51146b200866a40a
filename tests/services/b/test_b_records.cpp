// Records mapped from realistic ticketing replies, with the vocabularies the screens read.
#include "models/ActivityModels.h"
#include "models/CardPackModels.h"
#include "models/CinemaModels.h"
#include "models/GoodsModels.h"
#include "models/GrowthModels.h"
#include "models/MemberModels.h"
#include "models/OrderModels.h"
#include "models/PayModels.h"
#include "models/RedPacketModels.h"
#include "models/SeatModels.h"
#include "models/ShowTimeModels.h"

#include <gtest/gtest.h>

namespace {

// Parses the text and maps it into T, reporting parse or map failure as a test failure. It still
// returns the possibly null record, so callers assert it before use. A parse failure maps an empty
// Json.
template <class T>
std::shared_ptr<T> mapped(const char* text)
{
    auto parsed = json::parse(text);
    EXPECT_TRUE(parsed) << text;
    Error error;
    auto record = T::map(parsed.value_or(Json()), &error);
    EXPECT_TRUE(record) << error.localizedDescription;
    return record;
}

// An absent number reads as -999, so it never equals any value a test expects.
long long num(const std::optional<Number>& n) { return n ? n->longLongValue() : -999; }

constexpr std::int64_t kNow = 1797134400000LL; // the reply's "currSysTime"
// Times in these replies are milliseconds, so an hour is 3,600,000.
constexpr std::int64_t kHour = 3600LL * 1000;

TEST(BRecords, MemberCardsHeldAndValidAgainstTheServerTime)
{
    auto model = mapped<MemberModel>(R"({
        "respStatus": 1, "respMsg": "成功", "currSysTime": 1797134400000,
        "cinema": {"cinemaId": 3, "cinemaName": "星光影城"},
        "cinemaCardList": [
          {"cinemaCardId": 11, "cinemaCardName": "金卡", "cardType": 0, "cardValidEndTime": 1797411600000,
           "canContinuCard": false,
           "cinemaCardItemList": [{"id": 501, "cinemaCardItemId": 9501, "price": 19900, "discountPrice": 0,
                                   "validDayCount": 365, "cinemaId": 3, "cardName": "金卡",
                                   "activityDescList": [{"activityId": 1, "activityDesc": "送2张券"}]}]},
          {"cinemaCardId": 12, "cinemaCardName": "次卡", "cardType": 1, "cardValidEndTime": 1797134399999,
           "canContinuCard": true, "totalUseCount": 10, "remainUseCount": 4},
          {"cinemaCardId": 13, "cinemaCardName": "套票", "cardType": 2,
           "cinemaCardItemList": [{"id": 503, "price": 9900, "discountPrice": 8800, "exchangeTicketCount": 3}]},
          {"cinemaCardId": 14, "cinemaCardName": "日卡", "cardType": 4, "cardValidEndTime": 1797152400000,
           "canContinuCard": 1}
        ]})");
    // The four cards below differ in type, end time and renewal flag, one at a time where
    // possible.
    ASSERT_TRUE(model);
    EXPECT_EQ(model->cinema->cinemaName.value_or(""), "星光影城");
    ASSERT_EQ(model->cinemaCardList.size(), 4u);

    struct Case {
        std::size_t index;
        bool held, valid;
        long long days;
        bool offersActive;
    };
    // 3 days and 5 hours left; ended a millisecond ago; never held; 5 hours left ("今日结束").
    for (auto c : { Case { 0, true, true, 3, false }, Case { 1, true, false, 0, true }, Case { 2, false, false, 0, true },
                    Case { 3, true, true, 0, true } }) {
        // Worked example for card 0: 1797411600000 - 1797134400000 = 277,200,000 ms = 77 hours, so
        // remainingDays is 3 and the extra 5 hours are dropped. Card 3 has 18,000,000 ms (5 hours)
        // left, giving 0 days while still valid. Card 1, ended 1 ms ago, gives 0 rather than a
        // negative count.
        const auto& card = *model->cinemaCardList[c.index];
        EXPECT_EQ(card.isHeld(), c.held) << c.index;
        EXPECT_EQ(card.isValid(kNow), c.valid) << c.index;
        EXPECT_EQ(card.remainingDays(kNow), c.days) << c.index;
        // offersActive is false only for card 0, the one with canContinuCard false. Card 3 has a
        // numeric 1 there and card 2 has no flag, and both report true.
        EXPECT_EQ(card.offersActive(kNow), c.offersActive) << c.index;
    }
    // The same shared record is returned, not a copy, so pointer equality holds.
    EXPECT_EQ(model->firstValidCard(), model->cinemaCardList[0]);

    auto& gold = *model->cinemaCardList[0];
    // itemAt checks its index against the item list, so index 1 on a one-item list and index -1
    // both give null.
    ASSERT_TRUE(gold.itemAt(0));
    EXPECT_FALSE(gold.itemAt(1)) << "a button index beyond the offers reads nothing";
    EXPECT_FALSE(gold.itemAt(-1));
    EXPECT_EQ(gold.itemAt(0)->payPrice(), 19900) << "discountPrice 0 buys at price";
    EXPECT_EQ(num(gold.itemAt(0)->cinemaCardItemId), 9501);
    EXPECT_EQ(gold.itemAt(0)->activityDescList.at(0)->activityDesc.value_or(""), "送2张券");
    // A nonzero discountPrice (8800 against a price of 9900) is what payPrice returns.
    EXPECT_EQ(model->cinemaCardList[2]->itemAt(0)->payPrice(), 8800);
    EXPECT_EQ(num(model->cinemaCardList[1]->remainUseCount), 4);
}

TEST(BRecords, OrderWithTicketsCardAndGoods)
{
    auto order = mapped<OrderInfoModel>(R"({
        "respStatus": 1, "respMsg": "成功", "orderId": "201612131200000012", "orderStatus": 30, "payStatus": 1,
        "payEndTime": 1797135300000, "totalPrice": 7350, "notDiscountTotalPrice": 8350, "discountPrice": 1000,
        "createTime": 1797134400000,
        "onlineTickets": {
          "subOrderId": "S9", "subOrderStatus": 30, "refundStatus": 1,
          "ticketKey": "取票码:12345678|验证码:9876", "exchangeInfo": "请到自助机取票",
          "seateNames": ["5排7座", "5排8座"], "totalPrice": 7000, "serviceFee": 300,
          "movie": {"movieId": 88, "movieTitle": "远方", "movieLogoUrl": "http://img/x!388"},
          "showtime": {"showtimeId": 4001, "startPlayTime": 1797163200000, "language": "国语", "versionDesc": "3D"},
          "hall": {"hallName": "3号厅", "hallFeatureCode": "IMAX"},
          "cinema": {"cinemaId": 3, "cinemaName": "星光影城", "cinemaAddress": "长安街1号"}},
        "cardOrder": {"cinemaCardId": 0},
        "goodsOrderList": [{"goodsOrderId": "G5", "goodsName": "爆米花", "unit": "份", "sellCount": 2,
                            "totalPrice": 3000, "servicePrice": 0, "useStatus": 0, "validEndTime": 1797220800000}]})");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->orderId.value_or(""), "201612131200000012");
    // orderStatus 30 is OrderStatus::Issued and payStatus 1 is PayStatus::Paid in this vocabulary.
    EXPECT_EQ(num(order->orderStatus), OrderStatus::Issued);
    EXPECT_EQ(num(order->payStatus), PayStatus::Paid);
    EXPECT_EQ(num(order->discountPrice), 1000);
    ASSERT_TRUE(order->onlineTickets);
    auto& tickets = *order->onlineTickets;
    // refundStatus 1 is RefundStatus::UnderWay.
    EXPECT_EQ(num(tickets.refundStatus), RefundStatus::UnderWay);
    EXPECT_EQ(tickets.seateNames.size(), 2u);
    EXPECT_EQ(num(tickets.showtime->showtimeId), 4001);
    EXPECT_EQ(tickets.hall->hallFeatureCode.value_or(""), "IMAX");
    EXPECT_EQ(tickets.cinema->cinemaAddress.value_or(""), "长安街1号");
    EXPECT_EQ(order->goodsOrderList.at(0)->sellCount->intValue(), 2);
    // useStatus 0 is UseStatus::NotCollected.
    EXPECT_EQ(num(order->goodsOrderList.at(0)->useStatus), UseStatus::NotCollected);
    // A cardOrder holding only cinemaCardId 0 is still mapped as present, not treated as missing.
    EXPECT_EQ(num(order->cardOrder->cinemaCardId), 0);

    // Without its parts the order still maps, with those parts empty.
    auto bare = mapped<OrderInfoModel>(R"({"respStatus": 1, "orderId": "O2", "orderStatus": 10})");
    ASSERT_TRUE(bare);
    // Missing sub-objects map to null and missing lists map to empty, so the parent record still
    // maps.
    EXPECT_FALSE(bare->onlineTickets);
    EXPECT_TRUE(bare->goodsOrderList.empty());
}

// pickUpCodes splits ticketKey on | into name:value rows.
TEST(BRecords, PickUpCodes)
{
    struct Case {
        std::optional<std::string> key;
        std::vector<PickUpCode> rows;
    };
    // An empty or absent key gives no rows, and so does a key with three segments. A trailing
    // colon gives a row with an empty value.
    std::vector<Case> cases = {
        { "取票码:12345678", { { "取票码", "12345678" } } },
        { "取票码:12345678|验证码:9876", { { "取票码", "12345678" }, { "验证码", "9876" } } },
        { "", {} },
        { std::nullopt, {} },
        { "a:1|b:2|c:3", {} },
        // Too short to hold a name and a separator: shown as it is rather than cut.
        { "AB", { { "", "AB" } } },
        { "取票码:", { { "取票码", "" } } },
    };
    for (const auto& c : cases) {
        OnlineTicketsModel tickets;
        tickets.ticketKey = c.key;
        EXPECT_EQ(tickets.pickUpCodes(), c.rows) << c.key.value_or("(none)");
    }
}

TEST(BRecords, StatusVocabulary)
{
    // Order statuses 20, 40, 100 and 110 count as failures; 10 and 30 do not.
    for (long long s : { 20, 40, 100, 110 })
        EXPECT_TRUE(OrderStatus::isFailure(s)) << s;
    for (long long s : { 10, 30 })
        EXPECT_FALSE(OrderStatus::isFailure(s)) << s;
    // Refund statuses 3, 4, 5 and 9 count as failed; 0, 1 and 2 do not.
    for (long long s : { 3, 5, 4, 9 })
        EXPECT_TRUE(RefundStatus::isFailed(s)) << s;
    for (long long s : { 0, 1, 2 })
        EXPECT_FALSE(RefundStatus::isFailed(s)) << s;

    auto list = mapped<OrderValidListModel>(R"({"respStatus": 1, "nextSeq": "", "orderType": 1,
        "commonOrders": [{"orderId": "O1", "quantity": 2, "orderStatus": 30, "refundStatus": 0, "subOrderStatus": 30}],
        "notPayOrder": {"orderId": "O9", "payEndTime": 1797135300000, "orderStatus": 10, "payStatus": 0}})");
    ASSERT_TRUE(list && list->notPayOrder);
    EXPECT_EQ(list->notPayOrder->orderId.value_or(""), "O9");
    // orderStatus 10 is OrderStatus::SeatsLocked.
    EXPECT_EQ(num(list->notPayOrder->orderStatus), OrderStatus::SeatsLocked);

    auto cancel = mapped<CancelOrderModel>(R"({"respStatus": 1, "seatNumbers": "12,13"})");
    // seatNumbers is one comma-separated string that is split into separate seat numbers.
    EXPECT_EQ(cancel->seatNumberList(), (std::vector<std::string> { "12", "13" }));
}

TEST(BRecords, CardPackPage)
{
    auto page = mapped<NewsOrderListModel>(R"({"respStatus": 1, "orderType": 1, "nextSeq": "",
        "notPayOrder": {"orderId": "O9", "payEndTime": 1797135300000, "totalPrice": 7350},
        "refundOrders": [],
        "commonList": [
          {"dataType": 1, "orderInfo": {"orderId": "O1", "subOrderId": "S1", "movieTitle": "远方", "quantity": 2}},
          {"dataType": 4, "goodsInfo": {"goodsOrderId": "G1", "goodsName": "可乐", "sellCount": 1, "unit": "杯"}},
          {"dataType": 8, "couponInfo": {"couponId": 9007199254740993, "couponName": "兑换券", "couponStatus": 2,
                                         "exchangeType": 1, "common": false}},
          {"dataType": 6, "couponInfo": {"couponId": 61, "couponName": "红包", "quantity": 3, "common": true,
                                         "worth": 500}},
          {"dataType": 9, "couponInfo": {"couponId": 62}}]})");
    ASSERT_TRUE(page);
    // An empty nextSeq means there is no further page.
    EXPECT_FALSE(page->hasNextPage());
    EXPECT_EQ(num(page->notPayOrder->totalPrice), 7350);
    using K = CardPackItem::Kind;
    std::vector<K> kinds;
    for (auto& item : page->commonList)
        kinds.push_back(item->kind());
    // dataType 1 is a ticket order, 4 a goods order, 8 a coupon and 6 a red packet. A type outside
    // the known groups, such as 9, falls to Other, so no list entry is lost.
    EXPECT_EQ(kinds, (std::vector<K> { K::TicketOrder, K::GoodsOrder, K::Coupon, K::RedPacket, K::Other }));
    EXPECT_EQ(kinds.size(), page->commonList.size());
    // kindOf groups several dataType values under one kind.
    for (long long t : { 2, 3, 8 })
        EXPECT_EQ(CardPackItem::kindOf(t), K::Coupon);
    for (long long t : { 5, 6, 7 })
        EXPECT_EQ(CardPackItem::kindOf(t), K::RedPacket);

    auto& coupon = *page->commonList[2]->couponInfo;
    // 9007199254740993 is just above 2^53, where a double can no longer hold every integer, so
    // reading it back exactly shows the id was not passed through a double.
    EXPECT_EQ(coupon.couponId->longLongValue(), 9007199254740993LL) << "ids stay 64-bit";
    // couponStatus 2 is CouponStatus::Valid.
    EXPECT_EQ(num(coupon.couponStatus), CouponStatus::Valid);
    EXPECT_FALSE(coupon.common->boolValue());
    EXPECT_TRUE(page->commonList[3]->couponInfo->common->boolValue());
}

TEST(BRecords, ShowtimesAndSeatMap)
{
    auto showtimes = mapped<ShowTimeModel>(R"({"respStatus": 1,
        "cinema": {"cinemaId": 3, "cinemaName": "星光影城"},
        "movie": {"movieId": 88, "movieTitle": "远方", "duration": "118分钟", "rate": "8.6"},
        "showDates": [1797091200000, 1797177600000],
        "showtimes": [{"showDate": "12-13", "showtimes": [
            {"showtimeId": 4001, "startPlayTime": 1797163200000, "endPlayTime": 0, "language": "国语", "versionDesc": "",
             "hall": {"hallName": "3号厅", "hallSizeDesc": "大"},
             "displayPriceList": [{"priceBasic": 3500, "priceService": 200, "cinemaCardId": 11, "cinemaCardName": "金卡"},
                                  {"priceBasic": 4500, "priceService": 300, "cinemaCardId": -1, "cinemaCardName": ""}]}]},
          {"showDate": "12-14", "showtimes": []}],
        "ad": {"needShow": 1, "adText": "开卡立减"}})");
    ASSERT_TRUE(showtimes);
    // Every show date has a day group, including the second day's empty one.
    EXPECT_EQ(showtimes->showDates.size(), showtimes->showtimes.size());
    auto& first = *showtimes->showtimes[0]->showtimes.at(0);
    // A card id of -1 with an empty card name is kept as it came.
    EXPECT_EQ(num(first.displayPriceList.at(1)->cinemaCardId), -1);
    // Worked example: priceBasic 3500 plus priceService 200 gives 3700.
    EXPECT_EQ(num(first.displayPriceList.at(0)->priceBasic) + num(first.displayPriceList.at(0)->priceService), 3700);
    // A numeric needShow of 1 reads as true.
    EXPECT_TRUE(showtimes->ad->needShow->boolValue());

    auto seats = mapped<ShowTimeDetialModel>(R"({"respStatus": 1, "orderId": "", "remainSeat": 120,
        "showtime": {"showtimeId": 4001, "language": "国语", "version": "3D",
                     "priceList": {"showtimeId": 4001, "priceBasic": 4500, "priceService": 300,
                                   "memberPriceList": [{"id": 31, "cinemaCardId": 11, "cardType": 0, "memberPrice": 3500,
                                                        "servicePrice": 200}]}},
        "seats": [{"seatId": 1, "x": 0, "y": 0, "status": 2, "seatType": 2, "seatNumber": "1", "areaId": "A"},
                  {"seatId": 2, "x": 1, "y": 0, "status": 2, "seatType": 3, "seatNumber": "2", "areaId": "A"},
                  {"seatId": 0, "x": 0, "y": 1, "status": 4, "seatType": 0},
                  {"seatId": 4, "x": 1, "y": 1, "status": 3, "seatType": 0, "seatNumber": "4", "areaId": "A"}],
        "areaList": [{"areaId": "A", "areaName": "中区"}],
        "rowList": [{"rowId": 0, "rowName": "1"}, {"rowId": 1, "rowName": "2"}],
        "specialSeatImage": {"commonSelectSeatImageList": ["http://s/1.png", "http://s/2.png"]}})");
    ASSERT_TRUE(seats);
    EXPECT_EQ(seats->seats.size(), 4u);
    // The third seat has seatId 0 and no seatNumber or areaId, yet it maps with its status kept.
    EXPECT_EQ(num(seats->seats[2]->status), 4);
    EXPECT_EQ(seats->specialSeatImage->commonSelectSeatImageList.size(), 2u);
    EXPECT_EQ(num(seats->showtime->priceList->memberPriceList.at(0)->memberPrice), 3500);
    // An empty orderId string is present but empty, which is distinct from absent.
    EXPECT_TRUE(seats->orderId && seats->orderId->empty());
}

TEST(BRecords, CinemasFilmsAndFlags)
{
    auto cinema = mapped<CinemaModel>(R"({"cinemaId": 3, "cinemaName": "星光影城", "distance": 999, "joinCount": 0,
        "max": 1, "phoneNumberList": ["010-1234"], "featureList": [{"featureName": "IMAX", "featureDesc": "巨幕"}],
        "logoUrl": "http://img/logo.png", "defaultBackgroundImgUrl": ""})");
    ASSERT_TRUE(cinema);
    EXPECT_EQ(cinema->featureList.at(0)->featureDesc.value_or(""), "巨幕");
    // The "x" fallback shows the empty background url is kept as present rather than dropped.
    EXPECT_EQ(cinema->defaultBackgroundImgUrl.value_or("x"), "");

    // A film reply with no title still maps, leaving title unset.
    auto film = mapped<MovieModel>(R"({"respStatus": 1, "respMsg": "成功", "createdAt": "2016-12-01 10:00:00"})");
    ASSERT_TRUE(film);
    EXPECT_FALSE(film->title);
    EXPECT_TRUE(film->createdAt);

    struct Case {
        const char* reply;
        bool maps;
        bool follow;
    };
    // FollowMovieModel maps only when both respStatus and follow are present; dropping either one
    // gives null.
    for (auto c : { Case { R"({"respStatus": 1, "follow": true})", true, true },
                    Case { R"({"respStatus": 1, "follow": false})", true, false },
                    Case { R"({"respStatus": 1})", false, false },
                    Case { R"({"follow": true})", false, false } }) {
        auto record = FollowMovieModel::map(*json::parse(c.reply));
        EXPECT_EQ(bool(record), c.maps) << c.reply;
        if (record) {
            EXPECT_EQ(record->follow, c.follow) << c.reply;
        }
    }
}

TEST(BRecords, PaymentStartData)
{
    // The sixteen fields the payment start data requires, each with a distinct value so the order
    // can be checked.
    Json apple = {
        { "v_mid", "M" },       { "v_oid", "O" },         { "v_rcvname", "N" },   { "v_rcvaddr", "A" },
        { "v_rcvtel", "T" },    { "v_rcvpost", "P" },     { "v_amount", "73.5" }, { "v_ymd", "20161213" },
        { "v_orderstatus", "1" }, { "v_ordername", "电影票" }, { "v_moneytype", "0" }, { "v_url", "http://u" },
        { "v_md5info", "H" },   { "v_ordip", "127.0.0.1" }, { "v_pmode", "PM" },  { "v_transtype", "TT" },
    };
    ThirdPayModel pay;
    // formXml carries JSON text here; applePayData parses it from this string.
    pay.formXml = apple.dump();
    auto start = pay.applePayData();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->v_amount.value_or(""), "73.5") << "the server's text, untouched";
    // The fields go in a fixed order with the token inserted as v_paymentinfo between v_md5info
    // and v_ordip. Values appear raw, with no escaping of the url or the non-ASCII order name.
    EXPECT_EQ(start->gatewayRequest("TOKEN"),
              "v_mid=M&v_oid=O&v_rcvname=N&v_rcvaddr=A&v_rcvtel=T&v_rcvpost=P&v_amount=73.5&v_ymd=20161213"
              "&v_orderstatus=1&v_ordername=电影票&v_moneytype=0&v_url=http://u&v_md5info=H&v_paymentinfo=TOKEN"
              "&v_ordip=127.0.0.1&v_pmode=PM&v_transtype=TT");

    // Every one of the sixteen is required.
    for (auto it = apple.begin(); it != apple.end(); ++it) {
        // Each pass removes one field from a copy, so exactly one field is missing. The error text
        // must name that field.
        Json without = apple;
        without.erase(it.key());
        pay.formXml = without.dump();
        Error error;
        EXPECT_FALSE(pay.applePayData(&error)) << it.key();
        EXPECT_NE(error.localizedDescription.find(it.key()), std::string::npos) << error.localizedDescription;
    }

    pay.formXml = R"({"appid": "wx1", "partnerid": "P", "prepayid": "PP", "package": "Sign=WXPay", "noncestr": "n",
                      "timestamp": 1481600000, "sign": "S"})";
    auto wx = pay.weixinPayData();
    ASSERT_TRUE(wx);
    EXPECT_EQ(wx->timestamp->longLongValue(), 1481600000);
    // Empty text, text that is not JSON and a JSON array are all rejected by both readers.
    for (const char* bad : { "", "not json", "[1,2]" }) {
        pay.formXml = bad;
        EXPECT_FALSE(pay.weixinPayData()) << bad;
        EXPECT_FALSE(pay.applePayData()) << bad;
    }
    // With formXml absent, nothing is read.
    pay.formXml.reset();
    EXPECT_FALSE(pay.weixinPayData());

    auto types = mapped<PayModelList>(R"({"respStatus": 1, "payEndTime": 1797135300000, "notNeedPay": false,
        "list": [{"payTypeId": 3, "payTypeCode": "ALIPAYCASH", "payTypeName": "支付宝"},
                 {"payTypeId": 5, "payTypeCode": "SXAPPLEPAY", "payTypeName": "Apple Pay"}]})");
    ASSERT_TRUE(types);
    EXPECT_FALSE(types->notNeedPay->boolValue());
    EXPECT_EQ(types->list.at(1)->payTypeCode.value_or(""), "SXAPPLEPAY");

    ZhifubaoModel alipay;
    // resultStatus "9000" counts as paid; "6001" does not.
    alipay.resultStatus = "9000";
    EXPECT_TRUE(alipay.isPaid());
    alipay.resultStatus = "6001";
    EXPECT_FALSE(alipay.isPaid());
}

TEST(BRecords, RedPacketsAndGrowth)
{
    auto packet = mapped<RedPacketModel>(R"({"redPacketId": 61, "redPacketName": "观影红包", "useStatus": "2",
        "redPacketType": 0, "useLimit": 2, "hasUseLimit": true, "otherUseLimitList": ["远方"], "common": true,
        "isExpired": false, "movieLimitCount": 0, "cinemaNameList": ["星光影城"]})");
    ASSERT_TRUE(packet);
    // useStatus arrives as the string "2" and useStatusValue reads it as the number 2.
    EXPECT_EQ(packet->useStatusValue(), 2);
    // redPacketType 0 is RedPacketKind::Ticket and useLimit 2 is RedPacketUseLimit::OnePerOrder.
    EXPECT_EQ(num(packet->redPacketType), RedPacketKind::Ticket);
    EXPECT_EQ(num(packet->useLimit), RedPacketUseLimit::OnePerOrder);

    auto kind = mapped<RedPacketListModel>(R"({"redPacketType": 4, "worth": 500, "useMaxCount": 2, "totalCount": 3,
        "combineRedPackIdList": [6000000001, 6000000002, 6000000003], "common": 0})");
    ASSERT_TRUE(kind);
    // idForNth counts from 1: 1 gives the first held id and 3 the third. Both 0 and 4 fall outside
    // the three ids and give nothing.
    EXPECT_EQ(kind->idForNth(1), 6000000001LL);
    EXPECT_EQ(kind->idForNth(3), 6000000003LL);
    EXPECT_EQ(kind->idForNth(4), std::nullopt) << "beyond the held ids nothing is read";
    EXPECT_EQ(kind->idForNth(0), std::nullopt);
    // redPacketsCombine is true when either argument is true.
    EXPECT_TRUE(redPacketsCombine(true, false));
    EXPECT_TRUE(redPacketsCombine(false, true));
    EXPECT_FALSE(redPacketsCombine(false, false));

    struct Case {
        const char* reply;
        bool steps;
        long degrees;
    };
    // Worked examples: growType 1 with step 3 of 12 gives 3/12 × 360 = 90 degrees, and growType 4
    // with 1 of 3 gives 120. growType 2 does not count steps and gives 0. With no growType and
    // finishedStep 0, steps are counted and the ring reads 0.
    for (auto c : { Case { R"({"growType": 1, "currGrowStep": 3, "finishedStep": 12})", true, 90 },
                    Case { R"({"growType": 2, "currGrowStepNew": 1500, "finishedStepNew": 5000})", false, 0 },
                    Case { R"({"growType": 4, "currGrowStep": 1, "finishedStep": 3})", true, 120 },
                    Case { R"({"currGrowStep": 2, "finishedStep": 0})", true, 0 } }) {
        auto growth = GrowthValueModel::map(*json::parse(c.reply));
        ASSERT_TRUE(growth) << c.reply;
        EXPECT_EQ(growth->countsSteps(), c.steps) << c.reply;
        EXPECT_EQ(growth->ringDegrees(), c.degrees) << c.reply;
    }
}

TEST(BRecords, AwardsAndActivities)
{
    auto award = mapped<ActivityAwardModel>(R"({"grantSuccess": 1, "hasActivityGrant": 1,
        "activityGrantList": [{"activity": {"activityTitle": "开卡有礼", "canJoin": 1},
                               "grantList": [{"name": "VIP", "grantCount": 1, "grantType": 2},
                                             {"name": "券", "grantCount": 2, "grantType": 4},
                                             {"name": "周边", "grantCount": 1, "grantType": 5},
                                             {"name": "无类型", "grantCount": 1}]}]})");
    ASSERT_TRUE(award);
    auto& rows = award->activityGrantList.at(0)->grantList;
    std::vector<std::string> icons;
    // grantType 2 maps to image_vip.png, 4 to image_icon1.png and 5 to image_icon2.png. A row with
    // no grantType also gets image_icon1.png.
    for (auto& row : rows)
        icons.push_back(row->iconName());
    EXPECT_EQ(icons, (std::vector<std::string> { "image_vip.png", "image_icon1.png", "image_icon2.png", "image_icon1.png" }));
    EXPECT_EQ(award->activityGrantList[0]->activity->activityTitle.value_or(""), "开卡有礼");

    auto list = mapped<ActivityListModel>(R"({"respStatus": 1, "currSysTime": 1797134400000,
        "activityList": [{"activityId": 5, "activityCategory": 4, "joinType": 0, "receiveCount": 120,
                          "endValidTime": 1797242400000, "detailUrl": "http://act/5"}]})");
    ASSERT_TRUE(list);
    // A joinType of 0 is read as the number 0, not as absent.
    EXPECT_EQ(num(list->activityList.at(0)->joinType), 0);
}

} // namespace
