/*
 * Red-packet and card-item requests for an order. The detail call sends one id as text through
 * ZQClient::record. The two list calls pass their bodies to ZQClient::list, which maps the
 * elements of the named member into a vector.
 */
#include "ServicesRedPacket.h"

#include "net/ZQClient.h"
#include "core/Tool.h"

void ServicesRedPacket::getRedPacketDetail(const std::optional<Number>& redPacketId,
                                           std::function<void(std::shared_ptr<RedPacketModel>)> success,
                                           Failure failure)
{
    // id stays empty when no number is given, so Tool::urlIsNull receives an absent value.
    // Otherwise it receives the number's text from stringValue.
    std::optional<std::string> id;
    if (redPacketId)
        id = redPacketId->stringValue();
    ZQClient::record<RedPacketModel>(ZQServer::ticketUrl("/cardPack/getRedPacketInfo"), { { "redPacketId", Tool::urlIsNull(id) } },
                                     std::move(success), std::move(failure),
                                     { .member = "redPacket", .objectTest = false });
}

void ServicesRedPacket::getRedPacketList(std::int64_t showtimeId, std::int64_t cinemaId, std::int64_t cardItemId,
                                         const std::vector<std::string>& goodsIdAndCountList, long long ticketCount,
                                         std::function<void(std::vector<std::shared_ptr<RedPacketListModel>>)> success,
                                         Failure failure)
{
    // The four ids and counts go as numbers, whatever their values.
    Json body = { { "showtimeId", showtimeId },
                  { "cinemaId", cinemaId },
                  { "cardItemId", cardItemId },
                  { "ticketCount", ticketCount } };
    // The concession list is added only when not empty, so an empty list sends no key instead of
    // [].
    if (!goodsIdAndCountList.empty())
        body["goodsIdAndCountList"] = goodsIdAndCountList;
    ZQClient::list<RedPacketListModel>(ZQServer::ticketUrl("/activity/getValidCombineRedPacket"), body, std::move(success),
                                       std::move(failure), { .member = "redPacketList" });
}

void ServicesRedPacket::getOrderCanUseCinemaCardList(
    std::int64_t showtimeId, long long ticketCount,
    std::function<void(std::vector<std::shared_ptr<cinemaCardItemListModel>>)> success, Failure failure)
{
    Json body = { { "showtimeId", showtimeId }, { "ticketCount", ticketCount } };
    // Only the showtime and ticket count are sent. Each element of "cinemaCardItemList" is mapped.
    ZQClient::list<cinemaCardItemListModel>(ZQServer::ticketUrl("/cinemaCard/getOrderCanUseCinemaCardList"), body, std::move(success),
                                            std::move(failure), { .member = "cinemaCardItemList" });
}
