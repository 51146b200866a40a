/*
 * Maps a wallet item's numeric dataType to the kind the card pack code switches on, and declares
 * the key tables through which ZQModel fills each wallet record. Each fields function registers
 * the struct's members with ZQ_KEY. The explicit instantiation that follows matches the header's
 * extern template.
 */
#include "CardPackModels.h"
#include "models/TicketFieldKeys.h"

CardPackItem::Kind CardPackItem::kindOf(long long dataType)
{
    // For example, dataType 8 returns Coupon and 6 returns RedPacket. Any unlisted value returns
    // Other, including the 0 that NewsCommonListModel::kind passes for a missing dataType.
    switch (dataType) {
    case 1:
        return Kind::TicketOrder;
    case 4:
        return Kind::GoodsOrder;
    case 2:
    case 3:
    case 8:
        return Kind::Coupon;
    case 5:
    case 6:
    case 7:
        return Kind::RedPacket;
    default:
        return Kind::Other;
    }
}

// The mapping tables.

void NewsOrderInfoModel::fields(ZQFields<NewsOrderInfoModel>& f)
{
    using S = NewsOrderInfoModel;
    ZQ_KEY(orderId);
    ZQ_KEY(subOrderId);
    ZQ_KEY(cinemaName);
    ZQ_KEY(movieTitle);
    ZQ_KEY(startPlayTime);
    ZQ_KEY(quantity);
    ZQ_KEY(orderType);
    ZQ_KEY(createTime);
    ZQ_KEY(orderStatus);
    ZQ_KEY(subOrderStatus);
    ZQ_KEY(payStatus);
    ZQ_KEY(refundStatus);
}
// Emitted once here, matching the header's extern template declaration.
template class ZQModel<NewsOrderInfoModel>;

void NotPayModel::fields(ZQFields<NotPayModel>& f)
{
    using S = NotPayModel;
    ZQ_KEY(orderId);
    ZQ_KEY(subOrderId);
    ZQ_KEY(cinemaName);
    ZQ_KEY(movieTitle);
    ZQ_KEY(startPlayTime);
    ZQ_KEY(quantity);
    ZQ_KEY(orderType);
    ZQ_KEY(createTime);
    ZQ_KEY(orderStatus);
    ZQ_KEY(payStatus);
    ZQ_KEY(refundStatus);
    // payEndTime and the three price keys are what NotPayModel registers beyond the order keys;
    // subOrderStatus, which NewsOrderInfoModel has, is not among them.
    ZQ_KEY(payEndTime);
    ZQ_KEY(totalPrice);
    ZQ_KEY(notDiscountTotalPrice);
    ZQ_KEY(discountPrice);
}
template class ZQModel<NotPayModel>;

void GoodsInfoModel::fields(ZQFields<GoodsInfoModel>& f)
{
    using S = GoodsInfoModel;
    ZQ_KEY(goodsOrderId);
    ZQ_KEY(goodsName);
    ZQ_KEY(cinemaName);
    ZQ_KEY(validEndTime);
    ZQ_KEY(sellCount);
    ZQ_KEY(unit);
    ZQ_KEY(servicePrice);
    ZQ_KEY(totalPrice);
    ZQ_KEY(cinemaId);
    ZQ_KEY(useStatus);
    ZQ_KEY(exchangeTime);
}
template class ZQModel<GoodsInfoModel>;

void NewsCouponInfoModel::fields(ZQFields<NewsCouponInfoModel>& f)
{
    using S = NewsCouponInfoModel;
    ZQ_KEY(couponId);
    ZQ_KEY(couponName);
    ZQ_KEY(quantity);
    ZQ_KEY(validStartDate);
    ZQ_KEY(validEndDate);
    ZQ_KEY(common);
    ZQ_KEY(worth);
    ZQ_KEY(movieLimitCount);
    ZQ_KEY(couponStatus);
    ZQ_KEY(useDate);
    ZQ_KEY(exchangeType);
    ZQ_KEY(exchangeDesc);
    ZQ_KEY(couponDesc);
    ZQ_KEY(cinemaName);
    ZQ_KEY(cinemaAddress);
    ZQ_KEY(unit);
    ZQ_KEY(totalPrice);
    ZQ_KEY(servicePrice);
    ZQ_KEY(status);
    ZQ_KEY(couponImgUrl);
    ZQ_KEY(useTip);
    ZQ_KEY(uniqueId);
}
template class ZQModel<NewsCouponInfoModel>;

void NewsCommonListModel::fields(ZQFields<NewsCommonListModel>& f)
{
    using S = NewsCommonListModel;
    ZQ_KEY(dataType);
    // All three bodies are registered; kind() chooses from dataType which one applies.
    ZQ_KEY(orderInfo);
    ZQ_KEY(goodsInfo);
    ZQ_KEY(couponInfo);
}
template class ZQModel<NewsCommonListModel>;

void NewsOrderListModel::fields(ZQFields<NewsOrderListModel>& f)
{
    using S = NewsOrderListModel;
    ZQ_KEY(commonList);
    // nextSeq feeds hasNextPage, which treats a missing or empty value as the last page.
    ZQ_KEY(nextSeq);
    ZQ_KEY(notPayOrder);
    ZQ_KEY(refundOrders);
    ZQ_KEY(orderType);
    ZQ_KEY(seq);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<NewsOrderListModel>;
