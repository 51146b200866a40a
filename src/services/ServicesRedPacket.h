#pragma once
// Red packets and member-card items for an order: one red packet's detail, the red packets
// that may be combined in the order being confirmed, and the card items usable for its tickets.
#include "models/RedPacketModels.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ServicesRedPacket {
public:
    using Failure = std::function<void(const Error&)>;

    // "/cardPack/getRedPacketInfo": the id's text ("" when absent); member "redPacket".
    static void getRedPacketDetail(const std::optional<Number>& redPacketId,
                                   std::function<void(std::shared_ptr<RedPacketModel>)> success, Failure failure);
    // "/activity/getValidCombineRedPacket": four keys, five with "goodsIdAndCountList" when the
    // concession list is not empty.
    static void getRedPacketList(std::int64_t showtimeId, std::int64_t cinemaId, std::int64_t cardItemId,
                                 const std::vector<std::string>& goodsIdAndCountList, long long ticketCount,
                                 std::function<void(std::vector<std::shared_ptr<RedPacketListModel>>)> success,
                                 Failure failure);
    // "/cinemaCard/getOrderCanUseCinemaCardList".
    static void getOrderCanUseCinemaCardList(
        std::int64_t showtimeId, long long ticketCount,
        std::function<void(std::vector<std::shared_ptr<cinemaCardItemListModel>>)> success, Failure failure);
};
