/*
 * Growth calls, each posted to a ticket-server path through ZQClient::record together with both
 * callbacks. Every body's cinema id passes through Tool::urlIsNull first, so an absent id still
 * yields a "cinemaId" key.
 */
#include "ServicesGrowth.h"

#include "net/ZQClient.h"
#include "core/Tool.h"

void ServicesGrowth::getUserGrowthValue(const Text& cinemaId,
                                        std::function<void(std::shared_ptr<GrowthValueModel>)> success,
                                        Failure failure)
{
    // The record is read from the reply's "nextGift" member rather than from the reply as a whole.
    ZQClient::record<GrowthValueModel>(ZQServer::ticketUrl("/growingUp/getNextGrowingUpGiftByCinemaId"),
                                       { { "cinemaId", Tool::urlIsNull(cinemaId) } }, std::move(success),
                                       std::move(failure), { .member = "nextGift" });
}

void ServicesGrowth::getAllOrUnuseCardList(const Text& cinemaId, const std::string& nextSeq,
                                           std::function<void(std::shared_ptr<GrowthCardListModel>)> success,
                                           Failure failure)
{
    // Only this call builds its body before posting, because it adds the paging cursor "nextSeq"
    // as given.
    Json body = { { "cinemaId", Tool::urlIsNull(cinemaId) }, { "nextSeq", nextSeq } };
    ZQClient::record<GrowthCardListModel>(ZQServer::ticketUrl("/growingUp/getValidGrowingUpGiftByCinemaId"), body, std::move(success),
                                          std::move(failure));
}

void ServicesGrowth::getCinemaCardList(const Text& cinemaId,
                                       std::function<void(std::shared_ptr<NewsOrderListModel>)> success,
                                       Failure failure)
{
    // No options object is passed, so the NewsOrderListModel is mapped with ZQClient::record's
    // defaults.
    ZQClient::record<NewsOrderListModel>(ZQServer::ticketUrl("/growingUp/getAllCouponByCinemaId"),
                                         { { "cinemaId", Tool::urlIsNull(cinemaId) } }, std::move(success),
                                         std::move(failure));
}
