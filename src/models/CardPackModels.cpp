#include "CardPackModels.h"

CardPackItem::Kind CardPackItem::kindOf(long long dataType)
{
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
