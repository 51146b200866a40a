#include "OrderModels.h"

#include "platform/foundation/Text.h"

bool OrderStatus::isFailure(long long s) { return s == LockFailed || s == FailedAfterPayment || s == Failed || s == Failed2; }

bool RefundStatus::isFailed(long long s) { return s != None && s != UnderWay && s != Refunded; }

namespace {
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto at = text.find(separator, start);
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
    if (parts.size() > 2)
        return rows;
    for (const auto& part : parts) {
        // "取票码:1234567": a three-character name, one separator, then the code.
        if (ns::length(part) < 4) {
            rows.push_back({ {}, part });
            continue;
        }
        rows.push_back({ ns::substring(part, 0, 3), ns::substringFrom(part, 4) });
    }
    return rows;
}

std::vector<std::string> CancelOrderModel::seatNumberList() const
{
    std::vector<std::string> out;
    if (!seatNumbers)
        return out;
    for (auto& piece : split(*seatNumbers, ','))
        if (!piece.empty())
            out.push_back(std::move(piece));
    return out;
}
