#pragma once
// Records of the order replies: order creation, the whole order with its ticket, member-card
// and concession parts, the status poll, cancel and delete, and the two ticket-order lists.
#include "models/MemberModels.h"
#include "models/ShowTimeModels.h"

// The status codes every order, sub-order and concession record carries.
namespace OrderStatus {
inline constexpr long long SeatsLocked = 10;       // waiting for payment
inline constexpr long long LockFailed = 20;        // "锁座失败"
inline constexpr long long Issued = 30;            // tickets issued / card bought
inline constexpr long long FailedAfterPayment = 40;
inline constexpr long long Failed = 100;
inline constexpr long long Failed2 = 110;
// 20, 40, 100 and 110 end the order without tickets.
bool isFailure(long long orderStatus);
} // namespace OrderStatus

namespace PayStatus {
inline constexpr long long Paid = 1;
} // namespace PayStatus

namespace RefundStatus {
inline constexpr long long None = 0;
inline constexpr long long UnderWay = 1;           // "退款中"
inline constexpr long long Refunded = 2;           // "退款成功"
// 3 and 5 failed ("退款失败"); any other non-zero value is treated as failed too.
bool isFailed(long long refundStatus);
} // namespace RefundStatus

namespace SubOrderStatus {
inline constexpr long long Bought = 30;
inline constexpr long long Failed = 40;            // "很遗憾,购买失败"
} // namespace SubOrderStatus

namespace UseStatus {
inline constexpr long long NotCollected = 0;
inline constexpr long long Collected = 1;          // "已成功领取"
inline constexpr long long Expired = 2;            // "很遗憾,已过期"
} // namespace UseStatus

struct CreateOrderModel : ZQModel<CreateOrderModel> {
    std::optional<std::string> orderId;
    std::optional<std::string> subOrderId;
    std::optional<Number> orderStatus;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<CreateOrderModel>& f);
};
extern template class ZQModel<CreateOrderModel>;

struct OShowTimesModel : ZQModel<OShowTimesModel> {
    std::optional<Number> showtimeId;
    std::optional<Number> startPlayTime;
    std::optional<std::string> language;
    std::optional<std::string> versionDesc;
    std::optional<Number> isTicket;

    static void fields(ZQFields<OShowTimesModel>& f);
};
extern template class ZQModel<OShowTimesModel>;

// One pick-up code of an order: its name (e.g. "取票码") and the code itself.
struct PickUpCode {
    std::string name;
    std::string code;
    bool operator==(const PickUpCode&) const = default;
};

struct OnlineTicketsModel : ZQModel<OnlineTicketsModel> {
    std::shared_ptr<MovieInfoModel> movie;
    std::shared_ptr<OShowTimesModel> showtime;
    std::shared_ptr<HallModel> hall;
    std::shared_ptr<CinemaInfoModle> cinema;
    std::optional<std::string> subOrderId;
    std::optional<Number> subOrderStatus;
    std::optional<Number> refundStatus;
    std::optional<std::string> ticketKey;          // one or two codes joined by "|"
    std::optional<std::string> exchangeInfo;
    std::vector<std::string> seateNames;           // one per ticket
    std::optional<Number> totalPrice;              // fen
    std::optional<Number> serviceFee;              // fen per ticket

    static void fields(ZQFields<OnlineTicketsModel>& f);

    // The code rows of "ticketKey": one or two parts give one or two rows (none for an empty
    // text or three parts and more). In a part the first three characters name the code and
    // the characters from the fifth on are the code; a part too short for that is the code as it is.
    std::vector<PickUpCode> pickUpCodes() const;
};
extern template class ZQModel<OnlineTicketsModel>;

struct GoodsListCardPackModel : ZQModel<GoodsListCardPackModel> {
    std::optional<std::string> goodsOrderId;
    std::optional<std::string> goodsName;
    std::optional<std::string> goodsDesc;
    std::optional<std::string> goodsLogoUrl;
    std::optional<std::string> unit;
    std::optional<Number> sellCount;
    std::optional<Number> totalPrice;              // fen
    std::optional<Number> servicePrice;            // fen
    std::optional<Number> useStatus;
    std::optional<Number> validEndTime;
    std::optional<Number> exchangeTime;
    std::optional<Number> cinemaId;
    std::optional<std::string> cinemaName;
    std::optional<std::string> cinemaAddress;

    static void fields(ZQFields<GoodsListCardPackModel>& f);
};
extern template class ZQModel<GoodsListCardPackModel>;

// The reply of "/order/GetOrderInfo", one whole order.
struct OrderInfoModel : ZQModel<OrderInfoModel> {
    std::shared_ptr<OnlineTicketsModel> onlineTickets;
    std::shared_ptr<CardOrderModle> cardOrder;
    std::vector<std::shared_ptr<GoodsListCardPackModel>> goodsOrderList;
    std::optional<std::string> orderId;
    std::optional<Number> payStatus;
    std::optional<Number> payEndTime;              // epoch ms
    std::optional<Number> totalPrice;              // fen
    std::optional<Number> notDiscountTotalPrice;   // fen
    std::optional<Number> discountPrice;           // fen
    std::optional<Number> createTime;
    std::optional<Number> orderStatus;
    std::optional<Number> respStatus;
    // Not read (the message comes from the reply head); kept raw so that the server's text
    // message can never fail the whole order.
    Json respMsg;

    static void fields(ZQFields<OrderInfoModel>& f);
};
extern template class ZQModel<OrderInfoModel>;

// The reply of "/order/GetOrderStatus".
struct OrderWhileModel : ZQModel<OrderWhileModel> {
    std::optional<std::string> orderId;
    std::optional<Number> orderStatus;
    std::optional<Number> payStatus;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<OrderWhileModel>& f);
};
extern template class ZQModel<OrderWhileModel>;

// The reply of "/order/CancelOrder".
struct CancelOrderModel : ZQModel<CancelOrderModel> {
    std::optional<std::string> seatNumbers;        // freed seats joined by ","
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<CancelOrderModel>& f);

    // "seatNumbers" split at ","; empty pieces left out.
    std::vector<std::string> seatNumberList() const;
};
extern template class ZQModel<CancelOrderModel>;

// The reply of "/order/DeleteSubOrderById" and "/cardPack/deleteCoupon".
struct DeleteSubOrderModel : ZQModel<DeleteSubOrderModel> {
    std::optional<Number> isSuccess;
    std::optional<std::string> seq;
    std::optional<Number> status;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<DeleteSubOrderModel>& f);
};
extern template class ZQModel<DeleteSubOrderModel>;

// One ticket order of the lists; the unpaid order adds its payment deadline.
struct OrderListInfoModel : ZQModel<OrderListInfoModel> {
    std::optional<std::string> orderId;
    std::optional<std::string> subOrderId;
    std::optional<Number> orderType;
    std::optional<std::string> cinemaName;
    std::optional<std::string> movieTitle;
    std::optional<Number> quantity;
    std::optional<Number> startPlayTime;
    std::optional<Number> createTime;
    std::optional<Number> orderStatus;
    std::optional<Number> payStatus;
    std::optional<Number> refundStatus;
    std::optional<Number> subOrderStatus;

    static void fields(ZQFields<OrderListInfoModel>& f);
};
extern template class ZQModel<OrderListInfoModel>;

struct NotPayOrderModel : ZQModel<NotPayOrderModel> {
    std::optional<std::string> orderId;
    std::optional<std::string> subOrderId;
    std::optional<Number> orderType;
    std::optional<std::string> cinemaName;
    std::optional<std::string> movieTitle;
    std::optional<Number> quantity;
    std::optional<Number> startPlayTime;
    std::optional<Number> createTime;
    std::optional<Number> orderStatus;
    std::optional<Number> payStatus;
    std::optional<Number> refundStatus;
    std::optional<Number> payEndTime;              // epoch ms

    static void fields(ZQFields<NotPayOrderModel>& f);
};
extern template class ZQModel<NotPayOrderModel>;

// "/order/OnlineTicketList" with "orderType" "1".
struct OrderValidListModel : ZQModel<OrderValidListModel> {
    std::vector<std::shared_ptr<OrderListInfoModel>> commonOrders;
    std::shared_ptr<NotPayOrderModel> notPayOrder;
    std::optional<std::string> nextSeq;
    std::optional<Number> orderType;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<OrderValidListModel>& f);
};
extern template class ZQModel<OrderValidListModel>;

// "/order/OnlineTicketList" with "orderType" "2".
struct OrderPastListModel : ZQModel<OrderPastListModel> {
    std::vector<std::shared_ptr<OrderListInfoModel>> commonOrders;
    std::vector<std::shared_ptr<OrderListInfoModel>> refundOrders;
    std::optional<std::string> nextSeq;
    std::optional<Number> orderType;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<OrderPastListModel>& f);
};
extern template class ZQModel<OrderPastListModel>;
