/*
 * Order and card-pack calls, each posted to a ticket-server path. Most methods build a small JSON
 * body and pass it, with the callbacks, to ZQClient::recordReported, ZQClient::status or
 * ZQClient::list. createOrderBody can build the creation body without sending it, and createOrder
 * posts exactly what it returns. orderDelete instead posts through zqclient::post. It checks
 * "respStatus" itself before handing the reply to ZQClient::handleRecord. Optional text goes
 * through orEmpty or Tool::urlIsNull, so those keys are present even when the value is absent.
 */
#include "ServicesOrder.h"

#include "net/ZQClient.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"

namespace {
// An absent value becomes an empty string, so the key is still sent; used for cursors and user
// codes.
std::string orEmpty(const std::optional<std::string>& text) { return text.value_or(""); }
} // namespace

// Depends only on its arguments. The two list keys are added after the initializer, so an empty
// list omits the key instead of sending [].
Json ServicesOrder::createOrderBody(std::int64_t showtimeId, const std::vector<std::string>& seatIds,
                                   std::int64_t cinemaCardId, std::int64_t cinemaCardItemId,
                                   const std::vector<std::string>& goodsArr,
                                   const std::vector<std::int64_t>& redPacketArr, std::int64_t taopiaoItemId,
                                   long long useTaopiaoTicketCount, std::int64_t cikaOrCardItemId,
                                   std::int64_t clientCalculationTotalPrice)
{
    // "supplierId" is the string "1" here, while ServicesPay::buyMemberCard sends the number 1. A
    // double holds every whole fen amount up to 2^53 exactly.
    Json body = {
        { "showtimeId", showtimeId },
        // One to four seats joined by ","; anything else goes as "" and the server refuses it.
        { "seatIds", Tool::returnStringPlus(seatIds) },
        { "supplierId", "1" },
        { "cinemaCardId", cinemaCardId },
        { "cinemaCardItemId", cinemaCardItemId },
        { "taopiaoItemId", taopiaoItemId },
        { "useTaopiaoTicketCount", useTaopiaoTicketCount },
        { "cikaOrCardItemId", cikaOrCardItemId },
        // Money stays whole fen in the app; only this key travels as a floating-point number.
        { "clientCalculationTotalPrice", static_cast<double>(clientCalculationTotalPrice) },
    };
    // The goods entries go as a JSON array of the strings exactly as the caller formatted them.
    if (!goodsArr.empty())
        body["goodsIdAndCountList"] = goodsArr;
    // Sent as an array of integers, e.g. {12, 34} becomes [12,34].
    if (!redPacketArr.empty())
        body["redPacketIds"] = Json(redPacketArr);
    return body;
}

void ServicesOrder::createOrder(std::int64_t showtimeId, const std::vector<std::string>& seatIds,
                                std::int64_t cinemaCardId, std::int64_t cinemaCardItemId,
                                const std::vector<std::string>& goodsArr, const std::vector<std::int64_t>& redPacketArr,
                                std::int64_t taopiaoItemId, long long useTaopiaoTicketCount,
                                std::int64_t cikaOrCardItemId, std::int64_t clientCalculationTotalPrice,
                                Success<CreateOrderModel> success, Failure failure)
{
    // No options object is passed, so recordReported's default success statuses apply here.
    ZQClient::recordReported<CreateOrderModel>(
        ZQServer::ticketUrl("/order/CreateOrder"),
        createOrderBody(showtimeId, seatIds, cinemaCardId, cinemaCardItemId, goodsArr, redPacketArr, taopiaoItemId,
                        useTaopiaoTicketCount, cikaOrCardItemId, clientCalculationTotalPrice),
        std::move(success), std::move(failure));
}

void ServicesOrder::getOrderDetial(const std::string& orderId, Success<OrderInfoModel> success, Failure failure)
{
    // "deviceWith" (sic) is the width in points, unlike "deviceWidth" elsewhere.
    Json body = { { "orderId", orderId }, { "deviceWith", static_cast<long>(Device::current().screenWidth()) } };
    // The cast to long drops any fractional part of the width.
    ZQClient::recordReported<OrderInfoModel>(ZQServer::ticketUrl("/order/GetOrderInfo"), body, std::move(success), std::move(failure));
}

void ServicesOrder::getValidOrderList(const std::string& nextSeq, Success<OrderValidListModel> success,
                                      Failure failure)
{
    // Valid and past lists share one path; the text "1" in "orderType" selects the valid list.
    ZQClient::recordReported<OrderValidListModel>(ZQServer::ticketUrl("/order/OnlineTicketList"),
                                                  { { "nextSeq", nextSeq }, { "orderType", "1" } },
                                                  std::move(success), std::move(failure));
}

void ServicesOrder::getPastOrderList(const std::string& nextSeq, Success<OrderPastListModel> success, Failure failure)
{
    // Same path as getValidOrderList, with "orderType" "2" and a different model.
    ZQClient::recordReported<OrderPastListModel>(ZQServer::ticketUrl("/order/OnlineTicketList"),
                                                 { { "nextSeq", nextSeq }, { "orderType", "2" } }, std::move(success),
                                                 std::move(failure));
}

void ServicesOrder::orderCancel(const std::string& orderId, Success<CancelOrderModel> success, Failure failure)
{
    ZQClient::recordReported<CancelOrderModel>(ZQServer::ticketUrl("/order/CancelOrder"), { { "orderId", orderId } },
                                               std::move(success), std::move(failure));
}

void ServicesOrder::orderDelete(const std::string& subOrderId, int type, Success<DeleteSubOrderModel> success,
                                Failure failure)
{
    // "subOrderType" carries the caller's int unchanged.
    Json body = { { "subOrderId", subOrderId }, { "subOrderType", type } };
    // s and f are captured by value in the reply handler. f is also the transport failure, so one
    // failure callback serves both the network error and the status error.
    auto s = zqclient::successBlock<std::shared_ptr<DeleteSubOrderModel>>(std::move(success));
    auto f = zqclient::taskFailure(std::move(failure));
    zqclient::post(
        ZQServer::ticketUrl("/order/DeleteSubOrderById"), body,
        [s, f](const std::shared_ptr<HttpTask>& task, const Json& reply) {
            // This call's success status is 0, so a reply without a status must not pass for one.
            const Json* status = json::find(reply, "respStatus");
            // Stays empty when the key holds null or readNumber cannot read it.
            std::optional<Number> value;
            // Four cases fail: no key, an unreadable value, an empty number, or any value but 0.
            // For example {"respStatus":1} or {"respStatus":"x"} go to failure, and
            // {"respStatus":0} goes on.
            if (!status || !zqmodel::readNumber(*status, value) || !value || value->longLongValue() != 0) {
                // The error is built from the reply's head. The return keeps handleRecord from
                // also running and calling back a second time.
                zqclient::call(f, task, zqclient::statusError(zqclient::directTicketHead(reply)));
                return;
            }
            // Success is limited to status 0 here as well, and logging is off for this reply.
            ZQClient::handleRecord<DeleteSubOrderModel>(task, reply, { .successStatuses = { 0 }, .log = false }, s, f,
                                                        true);
        },
        f);
}

void ServicesOrder::couponDelete(std::int64_t couponId, long long type, Success<DeleteSubOrderModel> success,
                                 Failure failure)
{
    // Logging is turned off for this reply.
    Json body = { { "couponId", couponId }, { "couponType", type } };
    ZQClient::recordReported<DeleteSubOrderModel>(ZQServer::ticketUrl("/cardPack/deleteCoupon"), body, std::move(success),
                                                  std::move(failure), { .log = false });
}

void ServicesOrder::getCouponInfo(std::int64_t couponId, Success<NewsCouponInfoModel> success, Failure failure)
{
    // Maps member "couponInfo"; getCouponInfoNew maps the same model from the same member but also
    // sends "couponType".
    ZQClient::recordReported<NewsCouponInfoModel>(ZQServer::ticketUrl("/cardPack/getOfflineCouponInfo"), { { "couponId", couponId } },
                                                  std::move(success), std::move(failure), { .member = "couponInfo" });
}

void ServicesOrder::getCouponInfoNew(std::int64_t couponId, long long couponType, Success<NewsCouponInfoModel> success,
                                     Failure failure)
{
    Json body = { { "couponId", couponId }, { "couponType", couponType } };
    ZQClient::recordReported<NewsCouponInfoModel>(ZQServer::ticketUrl("/cardPack/getCouponInfo"), body, std::move(success),
                                                  std::move(failure), { .member = "couponInfo" });
}

void ServicesOrder::getOrderList_News(long long orderType, const Text& nextPage, bool includeGift,
                                      Success<NewsOrderListModel> success, Failure failure)
{
    // Both include flags come from the single includeGift argument, so no call can ask for gifts
    // without goods or the reverse.
    Json body = { { "orderType", orderType },
                  { "nextSeq", orEmpty(nextPage) },
                  { "includeGift", includeGift },
                  { "includeGoods", includeGift } };
    ZQClient::recordReported<NewsOrderListModel>(ZQServer::ticketUrl("/cardPack/getCardPackList"), body, std::move(success),
                                                 std::move(failure), { .objectTest = false });
}

void ServicesOrder::userCoupon(std::int64_t couponId, long long couponType, StatusSuccess success, Failure failure)
{
    Json body = { { "couponId", couponId }, { "couponType", couponType } };
    // Shares its path with userCouponNew but sends no "userCode" key at all.
    ZQClient::status(ZQServer::ticketUrl("/cardPack/useCoupon"), body, std::move(success), std::move(failure));
}

void ServicesOrder::userCouponNew(std::int64_t couponId, long long couponType, const Text& userCode,
                                  StatusSuccess success, Failure failure)
{
    // An absent user code is sent as "", so this body always has three keys.
    Json body = { { "couponId", couponId }, { "couponType", couponType }, { "userCode", orEmpty(userCode) } };
    ZQClient::status(ZQServer::ticketUrl("/cardPack/useCoupon"), body, std::move(success), std::move(failure));
}

void ServicesOrder::getGoodsList(const Text& cinemaId, std::int64_t cardId, std::int64_t showTimeId,
                                 std::function<void(std::vector<std::shared_ptr<GoodsListModel>>)> success,
                                 Failure failure)
{
    // The ids are sent as numbers, except the cinema id. ZQClient::list maps each element of the
    // "goodsList" member into the vector.
    Json body = { { "cinemaId", Tool::urlIsNull(cinemaId) }, { "cinemaCardId", cardId }, { "showtimeId", showTimeId } };
    ZQClient::list<GoodsListModel>(ZQServer::ticketUrl("/goods/getValidGoodsListByCinemaId"), body, std::move(success),
                                   std::move(failure), { .member = "goodsList" });
}

void ServicesOrder::getGoodsDetial(const std::string& subGoodsOrderId, Success<GoodsListDetialModel> success,
                                   Failure failure)
{
    // The record is read from the "goodsOrder" member.
    ZQClient::recordReported<GoodsListDetialModel>(ZQServer::ticketUrl("/cardPack/getGoodsOrderInfo"),
                                                   { { "subGoodsOrderId", subGoodsOrderId } }, std::move(success),
                                                   std::move(failure), { .member = "goodsOrder", .objectTest = false });
}

void ServicesOrder::exchangeGoods(const Text& subGoodsOrderId, const Text& code, StatusSuccess success,
                                  Failure failure)
{
    // Either absent field is sent as "" rather than left out.
    Json body = { { "subGoodsOrderId", orEmpty(subGoodsOrderId) }, { "userCode", orEmpty(code) } };
    ZQClient::status(ZQServer::ticketUrl("/cardPack/exchangeGoods"), body, std::move(success), std::move(failure));
}
