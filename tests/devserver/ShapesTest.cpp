// Every path the app calls answers in the shape the app's records map: each reply is mapped with
// the app's own mapper onto the record its client operation uses.
#include "DevServerClient.h"
#include "models/ActivityModels.h"
#include "models/CardPackModels.h"
#include "models/CinemaModels.h"
#include "models/ContentModels.h"
#include "models/GoodsModels.h"
#include "models/GrowthModels.h"
#include "models/MemberModels.h"
#include "models/NotifictionModel.h"
#include "models/OrderModels.h"
#include "models/PayModels.h"
#include "models/RedPacketModels.h"
#include "models/SeatModels.h"
#include "models/ShowTimeModels.h"
#include "models/SystemModels.h"
#include "models/UploadModels.h"
#include "models/UserModel.h"
#include "net/RequestResult.h"
#include "services/ServicesUpload.h"
#include <gtest/gtest.h>

using devtest::Client;
using devtest::Json;

namespace {

using Check = std::function<std::string(const Json& reply)>;

// Maps a payload with the record's own static map and turns the outcome into text: an empty string
// means it mapped, anything else is the failure reported by the test. Every Check below follows
// this convention, so an empty result always means a pass.
template <class T>
std::string mapped(const Json& payload)
{
    // Filled by the mapper on failure; its message becomes the reason the check gives.
    Error error;
    if (!T::map(payload, &error))
        return "does not map: " + error.message();
    return {};
}

// Maps the whole reply as the record, for operations whose record spans the top-level members of
// the reply.
template <class T>
Check whole() { return [](const Json& r) { return mapped<T>(r); }; }

// Maps only the named member. A reply without that member fails with "no member" plus the key
// instead of mapping a null.
template <class T>
Check member(const char* key)
{
    return [key](const Json& r) { return r.contains(key) ? mapped<T>(r[key]) : std::string("no member ") + key; };
}

// Every element of a non-empty array member maps (the list replies map element by element).
template <class T>
Check each(const char* key)
{
    // An absent member, a member that is not an array and an empty array all fail alike, so a list
    // reply must carry at least one element. Otherwise the first element that does not map stops
    // the check with its error.
    return [key](const Json& r) -> std::string {
        if (!r.contains(key) || !r[key].is_array() || r[key].empty())
            return std::string("no elements in ") + key;
        for (const auto& e : r[key])
            if (std::string err = mapped<T>(e); !err.empty())
                return err;
        return {};
    };
}

// Maps the content endpoint's "b" member, where that endpoint puts the payload.
template <class T>
Check body() { return [](const Json& r) { return mapped<T>(r["b"]); }; }

// Passes when every listed key is present, at the top level or, with inB set, inside "b". With an
// empty key list it always passes, which leaves only the envelope checks of run.
Check has(std::vector<const char*> keys, bool inB = false)
{
    // The keys are captured by value, so the literal lists given in the shape table outlive the
    // call that built the check.
    return [keys, inB](const Json& r) -> std::string {
        const Json& p = inB ? r["b"] : r;
        for (const char* k : keys)
            if (!p.contains(k))
                return std::string("no member ") + k;
        return {};
    };
}

// Runs the second check only when the first passes and reports the first failure, so a nested both
// reads left to right.
Check both(Check a, Check b)
{
    return [a, b](const Json& r) { std::string e = a(r); return e.empty() ? b(r) : e; };
}

// One call and its expectation: path and request body, the check on the reply, and the respStatus
// a ticketing path must answer with.
struct Shape {
    std::string path;
    Json body;
    Check check;
    // Two ticketing shapes override this default: DeleteSubOrderById expects 0 and
    // PayReturnNotification expects -119.
    int status = 1; // the success status of the ticketing path
};

// Runs one shape: the success status, a non-empty "b" on the content endpoint, then the check.
void run(Client& c, const Shape& s)
{
    Json reply = s.path.rfind("/api/", 0) == 0 ? c.post(s.path, s.body) : c.post(s.path, s.body);
    // The "/api/" prefix tells the two envelopes apart. Ticketing replies carry respStatus at the
    // top level and map as RequestResult. Content replies carry a header "h" whose "s" must be 200
    // and map as ResponseHeadModel, with a non-empty "b".
    if (s.path.rfind("/api/", 0) == 0) {
        // -999 is the fallback when respStatus is absent, so a reply without a status fails
        // instead of matching a default.
        EXPECT_EQ(reply.value("respStatus", -999), s.status) << s.path << " " << reply.dump().substr(0, 300);
        Error error;
        EXPECT_TRUE(RequestResult::map(reply, &error)) << s.path;
    } else {
        EXPECT_EQ(reply["h"].value("s", 0), 200) << s.path << " " << reply.dump().substr(0, 300);
        Error error;
        EXPECT_TRUE(ResponseHeadModel::map(reply["h"], &error)) << s.path;
        EXPECT_TRUE(reply.contains("b") && !reply["b"].empty()) << s.path;
    }
    // The shape's own check runs last, after the envelope expectations, and any non-empty text it
    // returns is the failure.
    EXPECT_EQ(s.check(reply), "") << s.path;
}

} // namespace

// One test walks every path in a fixed order, because later calls depend on orders, coupons and
// credentials that earlier calls create.
TEST(DevServerShapes, EveryPathAnswersInItsRecordsShape)
{
    Client c;
    // Signs in the default demo user, whose orders and card pack the rest of the test uses.
    ASSERT_TRUE(c.login());
    Client editor; // the author of seeded articles, sharing the same server
    // Both clients point at one backend, so the editor sees the articles and comments the default
    // user's session sees.
    editor.backend = c.backend;
    // Signs the editor in as a second account, the one that later removes an article and a
    // comment.
    ASSERT_TRUE(editor.login("13900000002", "movie2016"));

    // What the later paths need: a showtime and its seats, a paid card order, a paid ticket
    // order, an unpaid one and the card pack's items.
    Json times = c.api("/showtime/ShowtimesByCinemaIdAndMovieId", { { "movieId", 1 }, { "cinemaId", 101 }, { "deviceWidth", 750 } });
    // Takes the first showtime of the second entry in the reply's showtimes list. The seat map,
    // goods, card and red packet shapes all reuse this id.
    std::int64_t showtimeId = times["showtimes"][1]["showtimes"][0]["showtimeId"];
    // This seat map supplies both the free seats and the price list that the order total is built
    // from.
    Json seatMap = c.api("/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", showtimeId }, { "deviceWidth", 750 } });
    std::vector<std::string> free;
    // Seats with status 2 and seatType 0 are the ones ordered. Their ids are turned into text
    // because the order body carries seatIds as a string.
    for (const auto& s : seatMap["seats"])
        if (s["status"] == 2 && s["seatType"] == 0)
            free.push_back(std::to_string(s["seatId"].get<int>()));
    // Three seats are used: one paid order, one unpaid order, and the order created near the end
    // of the test.
    ASSERT_GE(free.size(), 3u);
    const Json& prices = seatMap["showtime"]["priceList"];
    // For example, with priceBasic 3500 and priceService 300 the total is 3500 + 300 + 6400 =
    // 10200. The 6400 covers the "10101-2" entry in the order body.
    const int total = prices.value("priceBasic", 0) + prices.value("priceService", 0) + 2 * 3200; // a ticket, two popcorns
    // Every order differs only in its seat. The client's total goes as a double, and the goods
    // list asks for two of item 10101.
    auto orderBody = [&](const std::string& seat) {
        return Json { { "showtimeId", showtimeId }, { "seatIds", seat }, { "supplierId", "1" }, { "cinemaCardId", 1011 },
                      { "cinemaCardItemId", 0 }, { "taopiaoItemId", 0 }, { "useTaopiaoTicketCount", 0 },
                      { "cikaOrCardItemId", 0 }, { "clientCalculationTotalPrice", double(total) }, { "goodsIdAndCountList", { "10101-2" } } };
    };
    // The card order is paid directly through the backend, not through a pay flow, so GetOrderInfo
    // can later answer for a paid card order.
    Json cardOrder = c.api("/order/createCinemaCardOrder", { { "cinemaId", 101 }, { "cinemaCardItemId", 10121 }, { "supplierId", 1 } });
    // An empty orderId from a failed creation would reach markPaid here; the assertion stops the
    // test in that case.
    ASSERT_TRUE(c.backend->markPaid(cardOrder.value("orderId", "")));
    // The paid ticket order is later read by GetOrderInfo and getOrderActivityGoods.
    std::string paid = c.api("/order/CreateOrder", orderBody(free[0])).value("orderId", "");
    ASSERT_TRUE(c.backend->markPaid(paid));
    // The unpaid order stays unpaid for GetOrderStatus, the pay type list and the pay data shapes.
    // It is cancelled only near the end.
    std::string unpaid = c.api("/order/CreateOrder", orderBody(free[1])).value("orderId", "");
    ASSERT_FALSE(unpaid.empty());
    // The formXml texts for pay types 2 and 3 are kept and parsed as JSON at the end, where they
    // map as WeinxinPayModel and ApplePayModel.
    std::string payOrderWx = c.api("/pay/GetThirdPartyPayData", { { "orderId", unpaid }, { "payTypeId", "2" } }).value("formXml", "");
    std::string payOrderAp = c.api("/pay/GetThirdPartyPayData", { { "orderId", unpaid }, { "payTypeId", "3" } }).value("formXml", "");
    // Pay type 1 yields the payOrderId that the PayReturnNotification shape reports back.
    std::string payOrderId = c.api("/pay/GetThirdPartyPayData", { { "orderId", unpaid }, { "payTypeId", "1" } }).value("payOrderId", "");
    // The past order list gives a sub-order that DeleteSubOrderById can remove.
    Json pastOrders = c.api("/order/OnlineTicketList", { { "nextSeq", "" }, { "orderType", "2" } });
    // If there is no past order, the value is empty and the assertion below stops the test.
    std::string pastSub = pastOrders["commonOrders"][0].value("subOrderId", "");
    // Every page of the valid list: the demo user's items fill more than one.
    Json pack = { { "commonList", Json::array() } };
    // Pages are gathered until nextSeq comes back empty or 200 items are collected. The limit is
    // checked before each request, so the last page may push the count past 200.
    for (std::string next, seq = ""; pack["commonList"].size() < 200; seq = next) {
        // Each request passes the previous page's nextSeq. The first request passes an empty one.
        Json page = c.api("/cardPack/getCardPackList", { { "orderType", 1 }, { "nextSeq", seq }, { "includeGift", true }, { "includeGoods", true } });
        for (const auto& i : page.value("commonList", Json::array()))
            pack["commonList"].push_back(i);
        next = page.value("nextSeq", "");
        if (next.empty())
            break;
    }
    // The past card pack is read once, without paging, for an expired coupon.
    Json pastPack = c.api("/cardPack/getCardPackList", { { "orderType", 2 }, { "nextSeq", "" }, { "includeGift", true }, { "includeGoods", true } });
    std::int64_t couponId = 0, redPacketId = 0, expiredCoupon = 0;
    std::string goodsOrderId;
    // The first item of each kind wins. A coupon is dataType 2, a red packet is any dataType from
    // 5 to 7, and a goods order is dataType 4.
    for (const auto& i : pack["commonList"]) {
        int t = i["dataType"];
        // Zero means "not found yet", which is why the check for each kind reads !couponId or
        // !redPacketId.
        if (t == 2 && !couponId) couponId = i["couponInfo"]["couponId"];
        if (t >= 5 && t <= 7 && !redPacketId) redPacketId = i["couponInfo"]["couponId"];
        if (t == 4 && goodsOrderId.empty()) goodsOrderId = i["goodsInfo"]["goodsOrderId"];
    }
    // Unlike the loop above, this one keeps overwriting, so the last dataType 8 item in the past
    // pack is the one deleted.
    for (const auto& i : pastPack["commonList"])
        if (i["dataType"] == 8)
            expiredCoupon = i["couponInfo"]["couponId"];
    // Every id the shape table relies on must be found. Otherwise the test stops before sending
    // requests with zero or empty ids.
    ASSERT_TRUE(couponId && redPacketId && expiredCoupon && !goodsOrderId.empty() && !pastSub.empty());
    // The upload grant is requested now because its first image parameter supplies the policy and
    // signature for the storage upload at the end.
    Json grantReply = c.post("/content/upload/require", { { "count", "2" }, { "format", "png" }, { "type", "user" } });
    // Asks for a registration code for the number that the register shape below signs up.
    c.api("/account/sendSms", { { "mobile_no", "13712345678" }, { "reason", "REG" }, { "unionId", "" } });

    // The table runs in order, and several entries rely on the ones before them. The follow cinema
    // is added before it is removed, the coupon and goods order are read before they are used, and
    // the pay data is fetched before its return is notified.
    std::vector<Shape> shapes = {
        // Ticketing endpoint: accounts.
        { "/api/account/require", { { "mobileno", "13800138000" } }, has({ "nonce" }) },
        { "/api/account/sendSms", { { "mobile_no", "13712345678" }, { "reason", "REG" }, { "unionId", "" } }, whole<SendSmsModel>() },
        { "/api/account/register", { { "mobileno", "13712345678" }, { "sms_code", "1234" },
                                     { "passwd", devserver::scramble("abc123", "1234") }, { "unionId", "" } }, whole<RegisterModel>() },
        { "/api/account/passwordRequireCode", nullptr, both(whole<PwdRequireModel>(), has({ "nonce" })) },
        { "/api/thirdPartyLogin/checkThirdLoginData", { { "loginType", 1 }, { "authorizeStatus", 1 }, { "accessToken", "AT1" },
                                                        { "unionId", "oUnionDemo0001" } }, whole<ThirdLoginDataModel>() },
        { "/api/user/getDefaultHeadImgList", nullptr, each<HeadImgListModel>("headImgList") },
        { "/api/user/synchronizeUserData", { { "defaultCinemaId", 101 }, { "followCinemaIds", { 101 } } }, whole<RequestResult>() },
        { "/api/user/getUserFollowCinemaList", { { "longitude", "116.40" }, { "latitude", "39.90" } }, each<CinemaModel>("cinemas") },
        { "/api/user/addOrCancelFollowMovie", { { "movieId", 12 }, { "isFollow", true } }, whole<FollowMovieModel>() },
        { "/api/home/systemConfig", { { "deviceToken", "" }, { "getuiClientId", "" } }, each<SystemConfigModel>("configList") },
        { "/api/home/firstStartUp", { { "getuiClientId", "" } }, whole<RequestResult>() },
        // Cinemas and films.
        { "/api/cinema/searchCinemas", { { "cinemaName", "星光" }, { "longitude", "116.40" }, { "latitude", "39.90" } }, each<CinemaModel>("cinemas") },
        { "/api/cinema/getCinemaList", { { "cinemaIds", { 101, 201 } } }, each<CinemaModel>("cinemas") },
        { "/api/cinema/getDefaultCinema", nullptr, member<CinemaModel>("cinema") },
        { "/api/cinema/setDefaultCinema", { { "cinemaId", 101 } }, whole<RequestResult>() },
        { "/api/cinema/addFollowCinema", { { "cinemaIds", { 102 } } }, whole<RequestResult>() },
        { "/api/cinema/removeFollowCinema", { { "cinemaIds", { 102 } } }, whole<RequestResult>() },
        { "/api/cinema/HotMoviesByCinemaId", { { "cinemaId", 101 }, { "deviceWidth", 750 } }, each<HotMovieListModel>("movies") },
        { "/api/movie/getMovie", { { "movieId", "1" }, { "width", 640 } }, whole<MovieModel>() },
        // The purchase.
        { "/api/showtime/ShowtimesByCinemaIdAndMovieId", { { "movieId", 1 }, { "cinemaId", 101 }, { "deviceWidth", 750 } }, whole<ShowTimeModel>() },
        { "/api/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", showtimeId }, { "deviceWidth", 750 } }, whole<ShowTimeDetialModel>() },
        { "/api/goods/getValidGoodsListByCinemaId", { { "cinemaId", "101" }, { "cinemaCardId", 1011 }, { "showtimeId", showtimeId } },
          each<GoodsListModel>("goodsList") },
        { "/api/cinemaCard/getOrderCanUseCinemaCardList", { { "showtimeId", showtimeId }, { "ticketCount", 2 } },
          each<cinemaCardItemListModel>("cinemaCardItemList") },
        { "/api/activity/getValidCombineRedPacket", { { "showtimeId", showtimeId }, { "cinemaId", "101" }, { "cardItemId", 0 },
                                                       { "ticketCount", 2 }, { "goodsIdAndCountList", { "10101-1" } } },
          each<RedPacketListModel>("redPacketList") },
        { "/api/order/GetOrderStatus", { { "orderId", unpaid } }, whole<OrderWhileModel>() },
        { "/api/order/GetOrderInfo", { { "orderId", paid }, { "deviceWith", 375 } }, both(whole<OrderInfoModel>(), has({ "onlineTickets" })) },
        { "/api/order/GetOrderInfo", { { "orderId", cardOrder.value("orderId", "") }, { "deviceWith", 375 } },
          both(whole<OrderInfoModel>(), has({ "cardOrder" })) },
        { "/api/order/OnlineTicketList", { { "nextSeq", "" }, { "orderType", "1" } }, both(whole<OrderValidListModel>(), has({ "notPayOrder" })) },
        { "/api/order/OnlineTicketList", { { "nextSeq", "" }, { "orderType", "2" } }, whole<OrderPastListModel>() },
        { "/api/order/DeleteSubOrderById", { { "subOrderId", pastSub }, { "subOrderType", 1 } }, whole<DeleteSubOrderModel>(), 0 },
        { "/api/order/getOrderActivityGoods", { { "orderId", paid } }, both(whole<ActivityAwardModel>(), has({ "activityGrantList" })) },
        { "/api/pay/OnlineTicketPayTypeList", { { "orderId", unpaid } }, both(whole<PayModelList>(), each<PayTypeModle>("list")) },
        { "/api/pay/GetThirdPartyPayData", { { "orderId", unpaid }, { "payTypeId", "1" } }, whole<ThirdPayModel>() },
        { "/api/pay/PayReturnNotification", { { "requestTime", "3" }, { "payOrderId", payOrderId } }, whole<PayReturnModel>(), -119 },
        { "/api/cinemaCard/getCinemaCardCollectionByCinemaId", { { "cinemaId", 101 } }, both(whole<MemberModel>(), each<CardListModel>("cinemaCardList")) },
        { "/api/growingUp/getNextGrowingUpGiftByCinemaId", { { "cinemaId", "101" } }, member<GrowthValueModel>("nextGift") },
        { "/api/growingUp/getValidGrowingUpGiftByCinemaId", { { "cinemaId", "101" }, { "nextSeq", "" } }, whole<GrowthCardListModel>() },
        { "/api/growingUp/getAllCouponByCinemaId", { { "cinemaId", "101" } }, whole<NewsOrderListModel>() },
        // The card pack.
        { "/api/cardPack/getCardPackList", { { "orderType", 1 }, { "nextSeq", "" }, { "includeGift", true }, { "includeGoods", true } },
          both(whole<NewsOrderListModel>(), each<NewsCommonListModel>("commonList")) },
        { "/api/cardPack/getCardPackList", { { "orderType", 2 }, { "nextSeq", "" }, { "includeGift", true }, { "includeGoods", true } },
          both(whole<NewsOrderListModel>(), each<NewsOrderInfoModel>("refundOrders")) },
        { "/api/cardPack/getCouponInfo", { { "couponId", couponId }, { "couponType", 2 } }, member<NewsCouponInfoModel>("couponInfo") },
        { "/api/cardPack/getOfflineCouponInfo", { { "couponId", couponId } }, member<NewsCouponInfoModel>("couponInfo") },
        { "/api/cardPack/getRedPacketInfo", { { "redPacketId", std::to_string(redPacketId) } }, member<RedPacketModel>("redPacket") },
        { "/api/cardPack/getGoodsOrderInfo", { { "subGoodsOrderId", goodsOrderId } }, member<GoodsListDetialModel>("goodsOrder") },
        { "/api/cardPack/exchangeGoods", { { "subGoodsOrderId", goodsOrderId }, { "userCode", "1234" } }, whole<RequestResult>() },
        { "/api/cardPack/useCoupon", { { "couponId", couponId }, { "couponType", 2 }, { "userCode", "1234" } }, whole<RequestResult>() },
        { "/api/cardPack/deleteCoupon", { { "couponId", expiredCoupon }, { "couponType", 8 } }, whole<DeleteSubOrderModel>() },
        // Activities, notices, counters.
        { "/api/activity/getActivityListByCinemaId", { { "cinemaId", "101" } }, both(whole<ActivityListModel>(), each<ActivityModel>("activityList")) },
        { "/api/activity/getJoinInfoListByActivityIds", { { "cinemaId", "101" }, { "activityIds", { 10101, 10102, 10104 } } },
          each<UserJoinActivityModel>("activityList") },
        { "/api/activity/receiveActivity", { { "cinemaId", "101" }, { "activityId", 10101 } }, each<activityGrantListModel>("activityGrantList") },
        { "/api/activity/joinActivity", { { "cinemaId", "101" }, { "activityId", 10102 } }, whole<RequestResult>() },
        { "/api/notify/getNotifyList", { { "cinemaId", "101" }, { "lastPullTime", 0 } },
          both(whole<NotifictionModel>(), both(each<NotifyListModel>("notifyList"), each<ConditionListModel>("conditionList"))) },
        { "/api/notify/getNotifyInfo", { { "notifyId", 2 } }, member<NotifyListModel>("notify") },
        { "/api/counter/addCount", { { "sourceType", "notify_display" }, { "countObjectId", "2" } }, whole<RequestResult>() },
        { "/api/feedback/addFeedback", { { "feedbackType", "1" }, { "feedbackContent", "选座很方便" }, { "email", "a@b.cn" },
                                        { "imageList", Json::array() }, { "clientVersion", "9.3" }, { "deviceName", "iPhone 6" } },
          whole<RequestResult>() },
        // Content endpoint.
        { "/version/check", nullptr, [](const Json& r) { return mapped<VersionUpdateModel>(r["b"]["available"]); } },
        { "/user/info/get", { { "width", 750 } }, body<UserModel>() },
        { "/user/card", { { "user_id", 10002 }, { "width", 750 } }, body<UserModel>() },
        { "/user/info/set", { { "mobileno", "13800138000" }, { "nickname", "小张" }, { "gender", "1" },
                              { "birthday", "1990-05-01 00:00:00" }, { "name", "" }, { "signature", "爱看电影" } }, body<UserModel>() },
        { "/user/portrait/set/v1.2", { { "portrait_url", "http://127.0.0.1:10080/img/head/head-1.png!200" } }, has({ "portrait_url" }, true) },
        { "/user/follow", { { "user_id", 10004 }, { "is_follow", "true" } }, has({ "is_follow" }, true) },
        { "/user/follower/list", { { "page_no", 1 } }, both(body<UserListModel>(), [](const Json& r) {
              // The follower list must be non-empty. An empty user_list fails with "no followers"
              // even when the record maps.
              return r["b"]["user_list"].empty() ? std::string("no followers") : std::string(); }) },
        { "/user/feed", { { "page_no", 1 }, { "user_id", 10002 }, { "width", 750 } }, body<AttentionFilmModel>() },
        { "/user/friends/feed", { { "page_no", 1 }, { "width", 750 } }, body<AttentionFilmModel>() },
        { "/user/movie/feed", { { "page_no", 1 }, { "width", 750 } }, body<AttentionFilmModel>() },
        { "/content/topic/past/v1.2", { { "page_no", "1" }, { "width", 750 } }, body<MorningEveningDrumListModel>() },
        { "/content/topic", { { "id", "0" }, { "width", 750 } }, body<ContentBlockModel>() },
        { "/content/by_cinema", { { "cinema_id", 101 }, { "page_no", 1 }, { "width", 750 } }, body<FilmCinemaModel>() },
        { "/content/by_movie", { { "movie_id", 3 }, { "page_no", 1 }, { "width", 750 } }, body<FilmCinemaModel>() },
        { "/content/article", { { "article_id", 503 }, { "source", "topic" }, { "action_id", 0 } }, body<ContentDetialModel>() },
        { "/content/viewer/list", { { "id", "12" }, { "page_no", "1" }, { "content_type", "movie" }, { "width", 750 } }, body<UserListModel>() },
        { "/content/comment/list", { { "article_id", 501 }, { "page_no", 1 } }, body<NewCommentModel>() },
        { "/content/comment/publish", { { "article_id", 503 }, { "comment_id", 7010 }, { "emotion", 1 }, { "content", "同感" } },
          has({ "comment_id", "publish_at", "published_by" }, true) },
        { "/content/like", { { "id", 7009 }, { "content_type", "comment" }, { "is_like", 1 } }, has({ "is_like", "like_count" }, true) },
        { "/content/like", { { "id", 301 }, { "content_type", "topic" }, { "is_like", 1 } }, has({ "is_like", "like_count" }, true) },
        { "/content/report", { { "content_id", "7002" }, { "content_type", "comment" }, { "reason", { { "name", "广告或垃圾信息" } } } }, has({}) },
        { "/content/share", { { "content_type", "article" }, { "id", 501 }, { "target", "wechat" } }, has({}) },
        { "/content/upload/require", { { "count", "3" }, { "format", "png" }, { "type", "article" } }, [](const Json& r) {
              // Asks the app's upload service to read the grant. The request's count of "3" must
              // come back as three items, and the first must carry a non-empty upload_url and
              // path.
              auto items = ServicesUpload::getUploadYpaiParam(r);
              return items.size() == 3 && items[0] && !items[0]->upload_url.value_or("").empty() && !items[0]->path.value_or("").empty()
                         ? std::string() : std::string("grant items incomplete");
          } },
        { "/movie/still", { { "movie_id", 1 }, { "width", "750" } }, [](const Json& r) {
              // Each still must map as StillsModel before its URLs are compared.
              for (const auto& e : r["b"]) {
                  if (std::string err = mapped<StillsModel>(e); !err.empty())
                      return err;
                  // The pickers find a still's small URL from its large one by the last three characters.
                  const std::string small = e.value("url_small", ""), large = e.value("url", "");
                  // The two URLs must have equal length and may differ only in their last three
                  // characters, with the small one ending in "h80". For example, "a/1!h80" beside
                  // "a/1!750" passes, while "a/1!h80" beside "a/1!w750" fails on length.
                  if (small.size() < 3 || small.substr(small.size() - 3) != "h80" || small.size() != large.size()
                      || small.substr(0, small.size() - 3) != large.substr(0, large.size() - 3))
                      return "still URLs differ in more than their ending: " + small + " / " + large;
              }
              // Reached only when every element passed. An empty array passes here.
              return r["b"].is_array() ? std::string() : std::string("stills are not an array");
          } },
        { "/account/passwd/require", nullptr, has({ "nonce" }, true) },
    };
    // Every shape runs with the default user's session as it stands after the setup calls above.
    for (const auto& s : shapes)
        run(c, s);

    // The remaining calls change the session, are made by another user or are not enveloped.
    std::string nonceText = c.api("/account/require", { { "mobileno", "13800138000" } }).value("nonce", "");
    Json login = c.api("/account/login", { { "mobileno", "13800138000" }, { "passwd", devserver::scramble("123456", nonceText) },
                                           { "deviceToken", "" }, { "getuiClientId", "" } });
    // The login reply is checked twice: as a whole against RequestResult, and its "b" as the user.
    EXPECT_EQ(mapped<RequestResult>(login), "");
    EXPECT_EQ(mapped<UserModel>(login["b"]), ""); // the screens read the user id from "b"
    // From here the client uses the credential this login returned.
    c.credential = login.value("credential", "");
    // Keepalive must answer with a new credential of 32 characters, which then replaces the old
    // one.
    Json renewed = c.api("/account/keepalive");
    EXPECT_EQ(mapped<RequestResult>(renewed), "");
    EXPECT_EQ(renewed.value("credential", "").size(), 32u);
    c.credential = renewed.value("credential", "");
    // The removals run as the editor through run, so they go through the same envelope checks as
    // the shape table.
    run(editor, { "/content/article/remove", { { "article_id", "515" } }, has({}) }); // no topic features it
    run(editor, { "/content/comment/remove", { { "comment_id", "7005" } }, has({}) });
    // The password change takes its nonce from the content endpoint's "b", not from the top level.
    Json nonce = c.post("/account/passwd/require");
    std::string key = nonce["b"].value("nonce", "");
    // The old and new passwords are both scrambled with the same nonce.
    run(c, { "/account/passwd/change", { { "old_passwd", devserver::scramble("123456", key) }, { "passwd", devserver::scramble("654321", key) } }, has({}) });
    // Signing in with the new password shows that the change took effect.
    EXPECT_TRUE(c.login("13800138000", "654321"));
    // The mobile change sends the password scrambled with this nonce and also sends the nonce
    // itself as passwordRandomCode.
    std::string mobileNonce = c.api("/account/passwordRequireCode").value("nonce", "");
    // A code is requested for the new number with reason CHANGEMOBILENO before the change is made.
    c.api("/account/sendSms", { { "mobile_no", "13811112222" }, { "reason", "CHANGEMOBILENO" }, { "unionId", "" } });
    run(c, { "/api/account/changeMobileNumber", { { "newMobileNumber", "13811112222" }, { "password", devserver::scramble("654321", mobileNonce) },
                                                  { "smsCode", "1234" }, { "passwordRandomCode", mobileNonce } }, whole<RequestResult>() });
    // The reset is done on the number just moved to, with a RESETPASSWD code. Its password is
    // scrambled with the SMS code "1234", not with a nonce.
    c.api("/account/sendSms", { { "mobile_no", "13811112222" }, { "reason", "RESETPASSWD" }, { "unionId", "" } });
    run(c, { "/api/account/resetPassword", { { "mobileno", "13811112222" }, { "password", devserver::scramble("123456", "1234") },
                                             { "smsCode", "1234" } }, whole<RequestResult>() });
    // Signing in with the new number and the reset password confirms that both changes took
    // effect.
    EXPECT_TRUE(c.login("13811112222", "123456"));
    // The unpaid order is cancelled only now, after every shape that reads it has run.
    run(c, { "/api/order/CancelOrder", { { "orderId", unpaid } }, whole<CancelOrderModel>() });
    // The third free seat gives a new order that maps as CreateOrderModel.
    run(c, { "/api/order/CreateOrder", orderBody(free[2]), whole<CreateOrderModel>() });
    // Logout comes last among the session calls because it ends the session.
    run(c, { "/api/account/accountLogout", { { "deviceToken", "" }, { "getuiClientId", "" } }, whole<RequestResult>() });
    // The formXml texts saved during setup are parsed as JSON and mapped with the app's pay
    // records.
    EXPECT_EQ(mapped<WeinxinPayModel>(Json::parse(payOrderWx)), "");
    EXPECT_EQ(mapped<ApplePayModel>(Json::parse(payOrderAp)), "");

    // The license page is fetched with a plain GET outside the envelope, and only its header
    // message must be non-empty.
    Json license = c.raw("/user/license", "", "GET").json();
    EXPECT_FALSE(license["h"].value("m", "").empty());
    // The first image parameter of the grant requested during setup.
    Json grant = grantReply["b"]["image_params"][0];
    devserver::Request upload;
    upload.path = "/storage/upload";
    upload.multipart = true;
    // The policy and signature are the first two form_data values of the grant. The file bytes are
    // a head image fetched from the same server.
    upload.parts = { { "policy", "", "", grant["form_data"][0].value("value", "") },
                     { "signature", "", "", grant["form_data"][1].value("value", "") },
                     { "file", "file.png", "multipart/form-data", c.raw("/img/head/head-1.png!200", "", "GET").body } };
    // The upload goes straight to the backend's handler as a multipart request, and its reply maps
    // as UpLoadModel.
    EXPECT_EQ(mapped<UpLoadModel>(c.backend->handle(upload).json()), "");
    // The token exchange must return the unionid that checkThirdLoginData was sent earlier.
    Json token = c.raw("/sns/oauth2/access_token?appid=wx&secret=s&code=demo&grant_type=authorization_code", "", "GET").json();
    EXPECT_EQ(token.value("unionid", ""), "oUnionDemo0001");
    // The user info request is built from the token reply's access_token and openid, and must
    // return the same unionid.
    Json info = c.raw("/sns/userinfo?access_token=" + token.value("access_token", "") + "&openid=" + token.value("openid", ""), "", "GET").json();
    EXPECT_EQ(info.value("unionid", ""), "oUnionDemo0001");

    // The web pages that records point at answer.
    Json topic = c.post("/content/topic", { { "id", "0" }, { "width", 750 } });
    // Takes the article URL of the second entry in the topic's content list.
    std::string articleUrl = topic["b"]["content_list"][1]["article"].value("article_url", "");
    // The URL must start with the server's base address, which the next line strips off.
    ASSERT_EQ(articleUrl.rfind("http://127.0.0.1:10080/", 0), 0u);
    devserver::Reply article = c.raw(articleUrl.substr(22) + "&isclient=1&c=&actionSource=topic&actionId=0", "", "GET");
    EXPECT_EQ(article.status, 200);
    EXPECT_NE(article.body.find("art://"), std::string::npos);
    Json notice = c.api("/notify/getNotifyInfo", { { "notifyId", 2 } });
    // The notice's jumpUrl is stripped of the same 22-character base and fetched the same way.
    EXPECT_EQ(c.raw(notice["notify"].value("jumpUrl", "").substr(22), "", "GET").status, 200);
    Json config = c.api("/home/systemConfig", { { "deviceToken", "" }, { "getuiClientId", "" } });
    // Every h5BaseHost entry must point at the dev server. A list without one makes no expectation
    // here.
    for (const auto& e : config["configList"]) {
        if (e["key"] == "h5BaseHost") {
            EXPECT_EQ(e.value("value", ""), "http://127.0.0.1:10080/");
        }
    }
}
