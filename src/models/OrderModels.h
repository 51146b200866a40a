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

    static void fields(ZQFields<CreateOrderModel>& f)
    {
        using S = CreateOrderModel;
        ZQ_KEY(orderId);
        ZQ_KEY(subOrderId);
        ZQ_KEY(orderStatus);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }
};

struct OShowTimesModel : ZQModel<OShowTimesModel> {
    std::optional<Number> showtimeId;
    std::optional<Number> startPlayTime;
    std::optional<std::string> language;
    std::optional<std::string> versionDesc;
    std::optional<Number> isTicket;

    static void fields(ZQFields<OShowTimesModel>& f)
    {
        using S = OShowTimesModel;
        ZQ_KEY(showtimeId);
        ZQ_KEY(startPlayTime);
        ZQ_KEY(language);
        ZQ_KEY(versionDesc);
        ZQ_KEY(isTicket);
    }
};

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

    static void fields(ZQFields<OnlineTicketsModel>& f)
    {
        using S = OnlineTicketsModel;
        ZQ_KEY(movie);
        ZQ_KEY(showtime);
        ZQ_KEY(hall);
        ZQ_KEY(cinema);
        ZQ_KEY(subOrderId);
        ZQ_KEY(subOrderStatus);
        ZQ_KEY(refundStatus);
        ZQ_KEY(ticketKey);
        ZQ_KEY(exchangeInfo);
        ZQ_KEY(seateNames);
        ZQ_KEY(totalPrice);
        ZQ_KEY(serviceFee);
    }

    // The code rows of "ticketKey": one or two parts give one or two rows (none for an empty
    // text or three parts and more). In a part the first three characters name the code and
    // the characters from the fifth on are the code; a part too short for that is the code as it is.
    std::vector<PickUpCode> pickUpCodes() const;
};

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

    static void fields(ZQFields<GoodsListCardPackModel>& f)
    {
        using S = GoodsListCardPackModel;
        ZQ_KEY(goodsOrderId);
        ZQ_KEY(goodsName);
        ZQ_KEY(goodsDesc);
        ZQ_KEY(goodsLogoUrl);
        ZQ_KEY(unit);
        ZQ_KEY(sellCount);
        ZQ_KEY(totalPrice);
        ZQ_KEY(servicePrice);
        ZQ_KEY(useStatus);
        ZQ_KEY(validEndTime);
        ZQ_KEY(exchangeTime);
        ZQ_KEY(cinemaId);
        ZQ_KEY(cinemaName);
        ZQ_KEY(cinemaAddress);
    }
};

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

    static void fields(ZQFields<OrderInfoModel>& f)
    {
        using S = OrderInfoModel;
        ZQ_KEY(onlineTickets);
        ZQ_KEY(cardOrder);
        ZQ_KEY(goodsOrderList);
        ZQ_KEY(orderId);
        ZQ_KEY(payStatus);
        ZQ_KEY(payEndTime);
        ZQ_KEY(totalPrice);
        ZQ_KEY(notDiscountTotalPrice);
        ZQ_KEY(discountPrice);
        ZQ_KEY(createTime);
        ZQ_KEY(orderStatus);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }
};

// The reply of "/order/GetOrderStatus".
struct OrderWhileModel : ZQModel<OrderWhileModel> {
    std::optional<std::string> orderId;
    std::optional<Number> orderStatus;
    std::optional<Number> payStatus;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<OrderWhileModel>& f)
    {
        using S = OrderWhileModel;
        ZQ_KEY(orderId);
        ZQ_KEY(orderStatus);
        ZQ_KEY(payStatus);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }
};

// The reply of "/order/CancelOrder".
struct CancelOrderModel : ZQModel<CancelOrderModel> {
    std::optional<std::string> seatNumbers;        // freed seats joined by ","
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<CancelOrderModel>& f)
    {
        using S = CancelOrderModel;
        ZQ_KEY(seatNumbers);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }

    // "seatNumbers" split at ","; empty pieces left out.
    std::vector<std::string> seatNumberList() const;
};

// The reply of "/order/DeleteSubOrderById" and "/cardPack/deleteCoupon".
struct DeleteSubOrderModel : ZQModel<DeleteSubOrderModel> {
    std::optional<Number> isSuccess;
    std::optional<std::string> seq;
    std::optional<Number> status;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<DeleteSubOrderModel>& f)
    {
        using S = DeleteSubOrderModel;
        ZQ_KEY(isSuccess);
        ZQ_KEY(seq);
        ZQ_KEY(status);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }
};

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

    static void fields(ZQFields<OrderListInfoModel>& f)
    {
        using S = OrderListInfoModel;
        ZQ_KEY(orderId);
        ZQ_KEY(subOrderId);
        ZQ_KEY(orderType);
        ZQ_KEY(cinemaName);
        ZQ_KEY(movieTitle);
        ZQ_KEY(quantity);
        ZQ_KEY(startPlayTime);
        ZQ_KEY(createTime);
        ZQ_KEY(orderStatus);
        ZQ_KEY(payStatus);
        ZQ_KEY(refundStatus);
        ZQ_KEY(subOrderStatus);
    }
};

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

    static void fields(ZQFields<NotPayOrderModel>& f)
    {
        using S = NotPayOrderModel;
        ZQ_KEY(orderId);
        ZQ_KEY(subOrderId);
        ZQ_KEY(orderType);
        ZQ_KEY(cinemaName);
        ZQ_KEY(movieTitle);
        ZQ_KEY(quantity);
        ZQ_KEY(startPlayTime);
        ZQ_KEY(createTime);
        ZQ_KEY(orderStatus);
        ZQ_KEY(payStatus);
        ZQ_KEY(refundStatus);
        ZQ_KEY(payEndTime);
    }
};

// "/order/OnlineTicketList" with "orderType" "1".
struct OrderValidListModel : ZQModel<OrderValidListModel> {
    std::vector<std::shared_ptr<OrderListInfoModel>> commonOrders;
    std::shared_ptr<NotPayOrderModel> notPayOrder;
    std::optional<std::string> nextSeq;
    std::optional<Number> orderType;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<OrderValidListModel>& f)
    {
        using S = OrderValidListModel;
        ZQ_KEY(commonOrders);
        ZQ_KEY(notPayOrder);
        ZQ_KEY(nextSeq);
        ZQ_KEY(orderType);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }
};

// "/order/OnlineTicketList" with "orderType" "2".
struct OrderPastListModel : ZQModel<OrderPastListModel> {
    std::vector<std::shared_ptr<OrderListInfoModel>> commonOrders;
    std::vector<std::shared_ptr<OrderListInfoModel>> refundOrders;
    std::optional<std::string> nextSeq;
    std::optional<Number> orderType;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<OrderPastListModel>& f)
    {
        using S = OrderPastListModel;
        ZQ_KEY(commonOrders);
        ZQ_KEY(refundOrders);
        ZQ_KEY(nextSeq);
        ZQ_KEY(orderType);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }
};
