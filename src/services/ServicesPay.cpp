/*
 * Payment calls posted to the ticket server, most handed to ZQClient::recordReported to map the
 * reply. payReturn widens the accepted statuses to 1 and kPayReturnAlsoSuccess. getPayDetial posts
 * through zqclient::post so it can log the head's message after the reply has been handled.
 */
#include "ServicesPay.h"

#include "net/ZQClient.h"
#include "core/Tool.h"
#include "platform/foundation/Log.h"

void ServicesPay::getPayWayList(const Text& orderId, Success<PayModelList> success, Failure failure)
{
    // An absent order id still yields an "orderId" key through Tool::urlIsNull.
    ZQClient::recordReported<PayModelList>(ZQServer::ticketUrl("/pay/OnlineTicketPayTypeList"), { { "orderId", Tool::urlIsNull(orderId) } },
                                           std::move(success), std::move(failure));
}

void ServicesPay::payReturn(const Text& requestTime, const Text& payOrderId, Success<PayReturnModel> success,
                            Failure failure)
{
    Json body = { { "requestTime", Tool::urlIsNull(requestTime) }, { "payOrderId", Tool::urlIsNull(payOrderId) } };
    // Either status 1 or -119 reaches success, and this reply is not logged.
    ZQClient::recordReported<PayReturnModel>(ZQServer::ticketUrl("/pay/PayReturnNotification"), body, std::move(success),
                                             std::move(failure),
                                             { .successStatuses = { 1, kPayReturnAlsoSuccess }, .log = false });
}

void ServicesPay::orderCycle(const std::string& orderId, Success<OrderWhileModel> success, Failure failure)
{
    ZQClient::recordReported<OrderWhileModel>(ZQServer::ticketUrl("/order/GetOrderStatus"), { { "orderId", orderId } },
                                              std::move(success), std::move(failure));
}

void ServicesPay::getPayDetial(const std::string& orderId, long payType, Success<ThirdPayModel> success,
                               Failure failure)
{
    // The pay type goes as decimal text, e.g. 3 becomes "3".
    Json body = { { "orderId", orderId }, { "payTypeId", std::to_string(payType) } };
    auto s = zqclient::successBlock<std::shared_ptr<ThirdPayModel>>(std::move(success));
    auto f = zqclient::taskFailure(std::move(failure));
    zqclient::post(
        ZQServer::ticketUrl("/pay/GetThirdPartyPayData"), body,
        [s, f](const std::shared_ptr<HttpTask>& task, const Json& reply) {
            // The callbacks run first. The head is then read again from the same reply, and any
            // status other than 1 only writes its message to the log.
            ZQClient::handleRecord<ThirdPayModel>(task, reply, {}, s, f, true);
            auto head = zqclient::ticketHead(reply);
            if (head.status != 1)
                Log::line(head.message);
        },
        f);
}

void ServicesPay::buyMemberCard(std::int64_t cinemaId, std::int64_t cinemaCardItemId,
                                const std::vector<std::int64_t>& redPackets, Success<MemberCardModel> success,
                                Failure failure)
{
    Json body = { { "cinemaId", cinemaId }, { "cinemaCardItemId", cinemaCardItemId }, { "supplierId", 1 } };
    if (!redPackets.empty()) {
        // The array is built element by element, e.g. {5, 9} becomes [5,9]. It is attached only
        // when not empty, so an empty list sends no key.
        Json ids = Json::array();
        for (auto id : redPackets)
            ids.push_back(id);
        body["redPacketIds"] = std::move(ids);
    }
    ZQClient::recordReported<MemberCardModel>(ZQServer::ticketUrl("/order/createCinemaCardOrder"), body, std::move(success),
                                              std::move(failure));
}
