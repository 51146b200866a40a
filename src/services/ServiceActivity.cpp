/*
 * Builds the activity requests for the ticketing endpoint and hands each one to a ZQClient helper
 * chosen by the shape of its reply: a single record, a list read from a named member, or a bare
 * status. Cinema ids pass through Tool::urlIsNull before they go into a body. The four calls that
 * build a body variable pass it through logged, so it reaches the console before the post. No
 * state is kept between calls, and each reply goes straight to the caller's callbacks.
 */
#include "ServiceActivity.h"

#include "net/ZQClient.h"
#include "core/Tool.h"
#include "platform/foundation/Log.h"

namespace {
// These calls write their request body to the console before posting.
const Json& logged(const Json& body)
{
    // Logs the body with an empty label and returns the same reference, so the call can sit inline
    // as the body argument of a post.
    Log::json("", body);
    return body;
}
} // namespace

// The body is built inline and is not passed through logged, so this request does not reach the
// console.
void ServiceActivity::getActivityListByCinemaId(const Text& cinemaId,
                                                std::function<void(std::shared_ptr<ActivityListModel>)> success,
                                                Failure failure)
{
    ZQClient::recordReported<ActivityListModel>(ZQServer::ticketUrl("/activity/getActivityListByCinemaId"),
                                                { { "cinemaId", Tool::urlIsNull(cinemaId) } }, std::move(success),
                                                std::move(failure));
}

void ServiceActivity::getActivityDetial(const Json& notifyId,
                                        std::function<void(std::shared_ptr<NotifyListModel>)> success,
                                        Failure failure)
{
    // The notice id is forwarded as the caller's Json, so whether it goes as a number or as text
    // is up to the caller.
    ZQClient::recordReported<NotifyListModel>(ZQServer::ticketUrl("/notify/getNotifyInfo"), { { "notifyId", notifyId } },
                                              std::move(success), std::move(failure), { .member = "notify" });
}

void ServiceActivity::getJoinInfoListByActivityIds(
    const Text& cinemaId, const std::vector<std::int64_t>& activityIds,
    std::function<void(std::vector<std::shared_ptr<UserJoinActivityModel>>)> success, Failure failure)
{
    // The ids are copied one by one into a JSON array; an empty vector still sends "activityIds"
    // as an empty array rather than leaving the key out.
    Json ids = Json::array();
    for (auto id : activityIds)
        ids.push_back(id);
    Json body = { { "cinemaId", Tool::urlIsNull(cinemaId) }, { "activityIds", std::move(ids) } };
    // Only this call asks ZQClient for failurePerElement, and it reads the list from the
    // "activityList" member.
    ZQClient::list<UserJoinActivityModel>(ZQServer::ticketUrl("/activity/getJoinInfoListByActivityIds"), logged(body),
                                          std::move(success), std::move(failure),
                                          { .member = "activityList", .failurePerElement = true });
}

void ServiceActivity::joinActivity(const Text& cinemaId, std::int64_t activityId,
                                   std::function<void(std::shared_ptr<RequestResult>)> success, Failure failure)
{
    Json body = { { "cinemaId", Tool::urlIsNull(cinemaId) }, { "activityId", activityId } };
    // Only the status of the reply is used, and success gets the RequestResult.
    ZQClient::status(ZQServer::ticketUrl("/activity/joinActivity"), logged(body), std::move(success), std::move(failure));
}

void ServiceActivity::receiveActivity(const Text& cinemaId, std::int64_t activityId,
                                      std::function<void(std::vector<std::shared_ptr<activityGrantListModel>>)> success,
                                      Failure failure)
{
    Json body = { { "cinemaId", Tool::urlIsNull(cinemaId) }, { "activityId", activityId } };
    ZQClient::list<activityGrantListModel>(ZQServer::ticketUrl("/activity/receiveActivity"), logged(body), std::move(success),
                                           std::move(failure), { .member = "activityGrantList" });
}

void ServiceActivity::getAwardList(const std::string& orderId,
                                   std::function<void(std::shared_ptr<ActivityAwardModel>)> success, Failure failure)
{
    Json body = { { "orderId", orderId } };
    // Only this call turns objectTest off; the order id goes as text, while the activity ids above
    // go as numbers.
    ZQClient::record<ActivityAwardModel>(ZQServer::ticketUrl("/order/getOrderActivityGoods"), logged(body), std::move(success),
                                         std::move(failure), { .objectTest = false });
}
