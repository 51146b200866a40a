/*
 * Posts the cinema id as a number and lets ZQClient::recordReported map the reply into a
 * MemberModel for the callbacks.
 */
#include "ServicesMember.h"

#include "net/ZQClient.h"
void ServicesMember::getCinemaUserCardList(std::int64_t cinemaId,
                                           std::function<void(std::shared_ptr<MemberModel>)> success, Failure failure)
{
    ZQClient::recordReported<MemberModel>(ZQServer::ticketUrl("/cinemaCard/getCinemaCardCollectionByCinemaId"),
                                          { { "cinemaId", cinemaId } }, std::move(success), std::move(failure));
}
