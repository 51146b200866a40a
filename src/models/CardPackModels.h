#pragma once
// Records of the card pack (the user's wallet): one page of items with its unpaid order and
// refunds, and the bodies of a ticket order, a goods order and a coupon or red packet.
//
// Item kinds ("dataType"): 1 ticket order, 4 goods order, 2, 3 and 8 coupons, 5, 6 and 7 red
// packets. Coupon states ("couponStatus"): 1 used, 2 valid and not yet used, 3 expired.
#include "models/ZQModel.h"

namespace CardPackItem {
enum class Kind { TicketOrder, GoodsOrder, Coupon, RedPacket, Other };
Kind kindOf(long long dataType);
} // namespace CardPackItem

namespace CouponStatus {
inline constexpr long long Used = 1;
inline constexpr long long Valid = 2;
inline constexpr long long Expired = 3;
} // namespace CouponStatus

struct NewsOrderInfoModel : ZQModel<NewsOrderInfoModel> {
    std::optional<std::string> orderId;
    std::optional<std::string> subOrderId;
    std::optional<std::string> cinemaName;
    std::optional<std::string> movieTitle;
    std::optional<Number> startPlayTime;
    std::optional<Number> quantity;
    std::optional<Number> orderType;
    std::optional<Number> createTime;
    std::optional<Number> orderStatus;
    std::optional<Number> subOrderStatus;
    std::optional<Number> payStatus;
    std::optional<Number> refundStatus;

    static void fields(ZQFields<NewsOrderInfoModel>& f);
};
extern template class ZQModel<NewsOrderInfoModel>;

struct NotPayModel : ZQModel<NotPayModel> {
    std::optional<std::string> orderId;
    std::optional<std::string> subOrderId;
    std::optional<std::string> cinemaName;
    std::optional<std::string> movieTitle;
    std::optional<Number> startPlayTime;
    std::optional<Number> quantity;
    std::optional<Number> orderType;
    std::optional<Number> createTime;
    std::optional<Number> orderStatus;
    std::optional<Number> payStatus;
    std::optional<Number> refundStatus;
    std::optional<Number> payEndTime;              // epoch ms: the tip counts down to it
    std::optional<Number> totalPrice;              // fen
    std::optional<Number> notDiscountTotalPrice;
    std::optional<Number> discountPrice;

    static void fields(ZQFields<NotPayModel>& f);
};
extern template class ZQModel<NotPayModel>;

struct GoodsInfoModel : ZQModel<GoodsInfoModel> {
    std::optional<std::string> goodsOrderId;
    std::optional<std::string> goodsName;
    std::optional<std::string> cinemaName;
    std::optional<Number> validEndTime;
    std::optional<Number> sellCount;
    std::optional<std::string> unit;
    std::optional<Number> servicePrice;
    std::optional<Number> totalPrice;
    std::optional<Number> cinemaId;
    std::optional<Number> useStatus;
    std::optional<Number> exchangeTime;

    static void fields(ZQFields<GoodsInfoModel>& f);
};
extern template class ZQModel<GoodsInfoModel>;

// A coupon or red packet, as a wallet item and as the coupon detail ("couponInfo").
struct NewsCouponInfoModel : ZQModel<NewsCouponInfoModel> {
    std::optional<Number> couponId;
    std::optional<std::string> couponName;
    std::optional<Number> quantity;
    std::optional<Number> validStartDate;
    std::optional<Number> validEndDate;
    std::optional<Number> common;                  // boolean: a general-purpose red packet
    std::optional<Number> worth;                   // fen
    std::optional<Number> movieLimitCount;
    std::optional<Number> couponStatus;
    std::optional<Number> useDate;
    std::optional<Number> exchangeType;            // 1 staff code, 0 button
    std::optional<std::string> exchangeDesc;
    std::optional<std::string> couponDesc;
    std::optional<std::string> cinemaName;
    std::optional<std::string> cinemaAddress;
    std::optional<std::string> unit;
    std::optional<Number> totalPrice;
    std::optional<Number> servicePrice;
    std::optional<Number> status;
    std::optional<std::string> couponImgUrl;
    std::optional<std::string> useTip;
    std::optional<std::string> uniqueId;

    static void fields(ZQFields<NewsCouponInfoModel>& f);
};
extern template class ZQModel<NewsCouponInfoModel>;

// One wallet item: its kind and one body.
struct NewsCommonListModel : ZQModel<NewsCommonListModel> {
    std::optional<Number> dataType;
    std::shared_ptr<NewsOrderInfoModel> orderInfo;
    std::shared_ptr<GoodsInfoModel> goodsInfo;
    std::shared_ptr<NewsCouponInfoModel> couponInfo;

    static void fields(ZQFields<NewsCommonListModel>& f);

    CardPackItem::Kind kind() const { return CardPackItem::kindOf(dataType ? dataType->longLongValue() : 0); }
};
extern template class ZQModel<NewsCommonListModel>;

// One page of the wallet ("/cardPack/getCardPackList"; also the growth rewards of a cinema).
struct NewsOrderListModel : ZQModel<NewsOrderListModel> {
    std::vector<std::shared_ptr<NewsCommonListModel>> commonList;
    std::optional<std::string> nextSeq;            // empty: no further page
    std::shared_ptr<NotPayModel> notPayOrder;
    std::vector<std::shared_ptr<NewsOrderInfoModel>> refundOrders;
    std::optional<Number> orderType;
    std::optional<std::string> seq;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<NewsOrderListModel>& f);

    bool hasNextPage() const { return nextSeq && !nextSeq->empty(); }
};
extern template class ZQModel<NewsOrderListModel>;
