/*
 * Adds what the order records need beyond key mapping: sorting status codes into outcomes,
 * splitting the pick-up code text and the freed-seat text, and a key table for every order reply.
 * Both text methods use one local split helper that keeps empty pieces. pickUpCodes keeps those
 * pieces as rows, while seatNumberList drops them. After each fields table, an explicit
 * instantiation of ZQModel produces that type's code here, matching the extern declaration in the
 * header.
 */
#include "OrderModels.h"
#include "models/TicketFieldKeys.h"

#include "platform/foundation/Text.h"

// Only these four codes count as failure, so 10 (seats locked), 30 (issued) and any unlisted code
// return false.
bool OrderStatus::isFailure(long long s) { return s == LockFailed || s == FailedAfterPayment || s == Failed || s == Failed2; }

// Every value other than 0, 1 and 2 is failed: 3 and 5, but also a negative or unknown code such
// as 9.
bool RefundStatus::isFailed(long long s) { return s != None && s != UnderWay && s != Refunded; }

namespace {
// Always returns at least one piece. An empty text gives one empty piece, and "a,,b," split at ','
// gives "a", "", "b" and "".
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto at = text.find(separator, start);
        // With no separator left, the rest of the text is the last piece; otherwise the piece ends
        // just before the separator.
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return parts;
}
} // namespace

std::vector<PickUpCode> OnlineTicketsModel::pickUpCodes() const
{
    std::vector<PickUpCode> rows;
    if (!ticketKey || ticketKey->empty())
        return rows;
    auto parts = split(*ticketKey, '|');
    // With three parts or more, no row is returned at all rather than a partial list.
    if (parts.size() > 2)
        return rows;
    for (const auto& part : parts) {
        // "取票码:1234567": a three-character name, one separator, then the code.
        if (ns::length(part) < 4) {
            // A short part still gives a row with an empty name, even the empty part that a
            // trailing "|" produces.
            rows.push_back({ {}, part });
            continue;
        }
        // For "取票码:1234567" the name is characters 0 to 2, "取票码", the separator at index 3 is
        // dropped, and the code is "1234567". Positions are those counted by ns::length and
        // ns::substring.
        rows.push_back({ ns::substring(part, 0, 3), ns::substringFrom(part, 4) });
    }
    return rows;
}

std::vector<std::string> CancelOrderModel::seatNumberList() const
{
    std::vector<std::string> out;
    if (!seatNumbers)
        return out;
    // For "A1,,B2," the empty pieces are dropped, leaving "A1" and "B2".
    for (auto& piece : split(*seatNumbers, ','))
        if (!piece.empty())
            out.push_back(std::move(piece));
    return out;
}

// The mapping tables.

void CreateOrderModel::fields(ZQFields<CreateOrderModel>& f)
{
    using S = CreateOrderModel;
    ZQ_KEY(orderId);
    ZQ_KEY(subOrderId);
    ZQ_KEY(orderStatus);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<CreateOrderModel>;

void OShowTimesModel::fields(ZQFields<OShowTimesModel>& f)
{
    using S = OShowTimesModel;
    ZQ_KEY(showtimeId);
    ZQ_KEY(startPlayTime);
    ZQ_KEY(language);
    ZQ_KEY(versionDesc);
    ZQ_KEY(isTicket);
}
template class ZQModel<OShowTimesModel>;

void OnlineTicketsModel::fields(ZQFields<OnlineTicketsModel>& f)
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
template class ZQModel<OnlineTicketsModel>;

void GoodsListCardPackModel::fields(ZQFields<GoodsListCardPackModel>& f)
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
template class ZQModel<GoodsListCardPackModel>;

void OrderInfoModel::fields(ZQFields<OrderInfoModel>& f)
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
template class ZQModel<OrderInfoModel>;

void OrderWhileModel::fields(ZQFields<OrderWhileModel>& f)
{
    using S = OrderWhileModel;
    ZQ_KEY(orderId);
    ZQ_KEY(orderStatus);
    ZQ_KEY(payStatus);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<OrderWhileModel>;

void CancelOrderModel::fields(ZQFields<CancelOrderModel>& f)
{
    using S = CancelOrderModel;
    ZQ_KEY(seatNumbers);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<CancelOrderModel>;

void DeleteSubOrderModel::fields(ZQFields<DeleteSubOrderModel>& f)
{
    using S = DeleteSubOrderModel;
    ZQ_KEY(isSuccess);
    ZQ_KEY(seq);
    ZQ_KEY(status);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<DeleteSubOrderModel>;

void OrderListInfoModel::fields(ZQFields<OrderListInfoModel>& f)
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
template class ZQModel<OrderListInfoModel>;

void NotPayOrderModel::fields(ZQFields<NotPayOrderModel>& f)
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
template class ZQModel<NotPayOrderModel>;

void OrderValidListModel::fields(ZQFields<OrderValidListModel>& f)
{
    using S = OrderValidListModel;
    // notPayOrder is a single record beside the commonOrders list; the past-order table below has
    // the refundOrders list in its place.
    ZQ_KEY(commonOrders);
    ZQ_KEY(notPayOrder);
    ZQ_KEY(nextSeq);
    ZQ_KEY(orderType);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<OrderValidListModel>;

void OrderPastListModel::fields(ZQFields<OrderPastListModel>& f)
{
    using S = OrderPastListModel;
    ZQ_KEY(commonOrders);
    ZQ_KEY(refundOrders);
    ZQ_KEY(nextSeq);
    ZQ_KEY(orderType);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<OrderPastListModel>;
