#pragma once
// Orders and the card pack: order creation (with concessions and red packets), an order's
// detail, the ticket-order lists, cancel and delete, the card-pack pages, coupons, the
// concessions on sale for a showtime, and a concession order's detail and redemption.
//
// Statuses callers single out on "/order/CreateOrder": -600 and -601 (the concession part
// failed), -37 (open the card pack). "/order/DeleteSubOrderById" succeeds on status 0 only.
#include "models/CardPackModels.h"
#include "models/GoodsModels.h"
#include "models/OrderModels.h"
#include "net/RequestResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrderFailure {
inline constexpr long GoodsFailedChooseAgain = -600; // offer "重选卖品" or "支付影票"
inline constexpr long GoodsFailedCancel = -601;      // offer "取消订单" or "支付影票"
inline constexpr long AlreadyPaid = -37;             // open the card pack
} // namespace OrderFailure

class ServicesOrder {
public:
    using Failure = std::function<void(const Error&)>;
    using Text = std::optional<std::string>;
    template <class T>
    using Success = std::function<void(std::shared_ptr<T>)>;
    using StatusSuccess = Success<RequestResult>;

    // "/order/CreateOrder". Nine keys always; "goodsIdAndCountList" and "redPacketIds" only
    // when their list is not empty. `clientCalculationTotalPrice` is the amount to pay in fen;
    // the server takes it as a floating-point number.
    static void createOrder(std::int64_t showtimeId, const std::vector<std::string>& seatIds, std::int64_t cinemaCardId,
                            std::int64_t cinemaCardItemId, const std::vector<std::string>& goodsArr,
                            const std::vector<std::int64_t>& redPacketArr, std::int64_t taopiaoItemId,
                            long long useTaopiaoTicketCount, std::int64_t cikaOrCardItemId,
                            std::int64_t clientCalculationTotalPrice, Success<CreateOrderModel> success,
                            Failure failure);
    // "/order/GetOrderInfo": "deviceWith" is the screen width in points.
    static void getOrderDetial(const std::string& orderId, Success<OrderInfoModel> success, Failure failure);
    static void getValidOrderList(const std::string& nextSeq, Success<OrderValidListModel> success, Failure failure);
    static void getPastOrderList(const std::string& nextSeq, Success<OrderPastListModel> success, Failure failure);
    static void orderCancel(const std::string& orderId, Success<CancelOrderModel> success, Failure failure);
    // Type 1 ticket sub-order, 4 goods order. Only a reply whose "respStatus" is present and 0
    // counts as success.
    static void orderDelete(const std::string& subOrderId, int type, Success<DeleteSubOrderModel> success,
                            Failure failure);
    static void couponDelete(std::int64_t couponId, long long type, Success<DeleteSubOrderModel> success,
                             Failure failure);
    static void getCouponInfo(std::int64_t couponId, Success<NewsCouponInfoModel> success, Failure failure);
    static void getCouponInfoNew(std::int64_t couponId, long long couponType, Success<NewsCouponInfoModel> success,
                                 Failure failure);
    // "/cardPack/getCardPackList": "orderType" 1 valid items, 2 past items; a missing cursor
    // asks for the first page; "includeGoods" follows "includeGift".
    static void getOrderList_News(long long orderType, const Text& nextPage, bool includeGift,
                                  Success<NewsOrderListModel> success, Failure failure);
    static void userCoupon(std::int64_t couponId, long long couponType, StatusSuccess success, Failure failure);
    static void userCouponNew(std::int64_t couponId, long long couponType, const Text& userCode,
                              StatusSuccess success, Failure failure);
    static void getGoodsList(const Text& cinemaId, std::int64_t cardId, std::int64_t showTimeId,
                             std::function<void(std::vector<std::shared_ptr<GoodsListModel>>)> success,
                             Failure failure);
    static void getGoodsDetial(const std::string& subGoodsOrderId, Success<GoodsListDetialModel> success,
                               Failure failure);
    static void exchangeGoods(const Text& subGoodsOrderId, const Text& code, StatusSuccess success, Failure failure);

    // The creation body alone (what createOrder posts as "b").
    static Json createOrderBody(std::int64_t showtimeId, const std::vector<std::string>& seatIds,
                                std::int64_t cinemaCardId, std::int64_t cinemaCardItemId,
                                const std::vector<std::string>& goodsArr, const std::vector<std::int64_t>& redPacketArr,
                                std::int64_t taopiaoItemId, long long useTaopiaoTicketCount,
                                std::int64_t cikaOrCardItemId, std::int64_t clientCalculationTotalPrice);
};
