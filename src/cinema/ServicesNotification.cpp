/*
 * Pulls one cinema's changed notices from the server and files them in the local store under the
 * cinema that was current when the pull began. getMessageNotfication reads the pull time through
 * getCinemaTime and posts it. It then maps the reply and saves the server time, and runs
 * traverseNotice, deleteInvalidNotice and the store insert in that order. Only after that does
 * updateCinemaPullTime move the pull time. addNoticeCount is a separate status call, and
 * countLogged wraps it so that only a log line comes back.
 */
#include "ServicesNotification.h"

#include "net/ZQClient.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"

namespace {

// The error a failed store hands to the caller; the pull time has not moved, so the next pull
// asks for the same notices again.
Error storeError() { return Error { "通知保存失败", -1, {} }; }

// An absent number becomes a default Json, so a pull time of nullopt hands the store an empty
// value rather than a time.
Json numberJson(const std::optional<Number>& n) { return n ? n->toJson() : Json(); }

} // namespace

std::int64_t ServicesNotification::getCinemaTime(const std::string& cinemaId)
{
    // A row whose pull time is missing or does not parse as a number reads as 0, the same as a
    // first pull.
    if (auto row = sqlDatabase::selectCinemaTime(cinemaId)) {
        auto time = Number::fromString(row->pullTime.value_or(""));
        return time ? time->longLongValue() : 0;
    }
    // Because 0 is answered while the epoch seconds are stored, this pull still sends lastPullTime
    // 0.
    sqlDatabase::insertPullTime(Date::nowMillis() / 1000, cinemaId);
    return 0;
}

bool ServicesNotification::updateCinemaPullTime(const std::optional<Number>& time, const std::string& cinemaId)
{
    return sqlDatabase::updateTablePull(numberJson(time), cinemaId);
}

std::vector<std::shared_ptr<NotifyListModel>> ServicesNotification::traverseNotice(const NotifictionModel& reply,
                                                                                  const std::string& cinemaId)
{
    std::vector<std::shared_ptr<NotifyListModel>> joined;
    // Notices with no id cannot be joined or given a local id, so they are skipped.
    for (const auto& notice : reply.notifyList) {
        if (!notice || !notice->notifyId)
            continue;
        const long long id = notice->notifyId->longLongValue();
        std::shared_ptr<ConditionListModel> condition;
        // Linear scan over the conditions for each notice: the first condition with a matching id
        // wins and later duplicates are ignored.
        for (const auto& c : reply.conditionList) {
            if (c && c->notifyId && c->notifyId->longLongValue() == id) {
                condition = c;
                break;
            }
        }
        if (!condition)
            continue;
        // The local id is built from the server id and the cinema id. When it cannot be made, the
        // notice is logged and left out rather than stored under a wrong id.
        auto local = Tool::localNotifyId(Json(id), Json(cinemaId));
        if (!local) {
            Log::line("notice " + std::to_string(id) + " of cinema " + cinemaId + " has no local id; left out");
            continue;
        }
        // The model is the one held by reply.notifyList, so the server id is overwritten there
        // too; from here on notifyId is the local id.
        notice->notifyId = Number(static_cast<long long>(*local));
        notice->actionType = condition->actionType;
        notice->conditionId = condition->conditionId;
        notice->frequencyType = condition->frequencyType;
        notice->currSysTime = reply.currSysTime;
        joined.push_back(notice);
    }
    return joined;
}

void ServicesNotification::deleteInvalidNotice(const std::vector<std::shared_ptr<NotifyListModel>>& notices,
                                               const std::string& cinemaId)
{
    // A notice with no status counts as not 1, so its row is deleted. The deletes use the local
    // ids that traverseNotice set.
    for (const auto& n : notices)
        if (n && n->notifyId && !(n->status && n->status->longLongValue() == 1))
            sqlDatabase::deleteNotice(n->notifyId->longLongValue(), cinemaId);
}

void ServicesNotification::getMessageNotfication(const std::optional<std::string>& cinemaId,
                                                 std::function<void()> success, Failure failure)
{
    // The cinema the pull is for: a reply that arrives after a switch is still filed under it.
    const std::string cinema = Config::getCinemaId().value_or("");
    // The body's cinemaId comes from the argument, while the pull time is read for the current
    // cinema; the two need not be the same cinema.
    Json body = { { "cinemaId", Tool::urlIsNull(cinemaId) }, { "lastPullTime", getCinemaTime(cinema) } };
    ZQNetWorkRequest::POST(
        ZQServer::ticketUrl("/notify/getNotifyList"), body,
        [cinema, success, failure](const std::shared_ptr<HttpTask>&, const Json& reply) {
            zqclient::logReply(reply);
            Error error;
            auto model = NotifictionModel::map(reply, &error);
            // An unmappable reply clears both the stored pull time and the saved server time
            // before failure runs.
            if (!model) {
                zqclient::logMappingError(error);
                updateCinemaPullTime(std::nullopt, cinema);
                Config::saveServicesTime(nullptr);
                if (failure)
                    failure(error);
                return;
            }
            // The server time is saved before storing, so it is kept even when the store then
            // fails.
            Config::saveServicesTime(numberJson(model->currSysTime));
            auto joined = traverseNotice(*model, cinema);
            bool stored = true;
            // An empty join stores nothing but counts as stored, so the pull time still moves to
            // currSysTime.
            if (!joined.empty()) {
                deleteInvalidNotice(joined, cinema);
                stored = sqlDatabase::insertNoticeData(joined, cinema);
            }
            if (!stored) {
                if (failure)
                    failure(storeError());
                return;
            }
            // The pull time moves only here, after a successful store, so a failed store asks for
            // the same notices on the next pull.
            updateCinemaPullTime(model->currSysTime, cinema);
            if (success)
                success();
        },
        [failure](const std::shared_ptr<HttpTask>&, const Error& transport) {
            // A transport failure touches neither the pull time nor the server time.
            if (failure)
                failure(zqclient::transportError(transport));
        });
}

void ServicesNotification::addNoticeCount(const std::string& sourceType, const Json& countObjectId,
                                          std::function<void(std::shared_ptr<RequestResult>)> result,
                                          Failure failure)
{
    Json body = { { "sourceType", sourceType }, { "countObjectId", countObjectId } };
    ZQClient::status(ZQServer::ticketUrl("/counter/addCount"), body, std::move(result), std::move(failure));
}

void ServicesNotification::countLogged(const std::string& sourceType, const Json& countObjectId)
{
    // Fire and forget: the caller gets nothing back, and both outcomes are only logged.
    addNoticeCount(
        sourceType, countObjectId, [sourceType](std::shared_ptr<RequestResult>) { Log::line(sourceType + "＋1"); },
        [sourceType](const Error&) { Log::line(sourceType + " failed"); });
}
