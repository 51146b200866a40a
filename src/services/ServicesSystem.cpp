/*
 * App-level calls, three of which read their replies directly instead of through ZQClient's record
 * helpers. The version check reads "b" then "available", the license reads the message of head
 * "h", and the system config reads the top-level array "configList". Each of the three logs the
 * raw reply first. Each passes transport errors through zqclient::transportError before the
 * failure callback.
 */
#include "ServicesSystem.h"

#include "net/ZQClient.h"
#include "core/Tool.h"
#include "platform/foundation/Log.h"

void ServicesSystem::getVersionInfo(std::function<void(std::shared_ptr<VersionUpdateModel>)> success,
                                    Failure failure)
{
    // The check posts a null body, with no parameters.
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/version/check"), nullptr,
        [success, failure](const std::shared_ptr<HttpTask>&, const Json& reply) {
            zqclient::logReply(reply);
            // A reply that is not an object reaches failure with a default Error.
            if (!reply.is_object()) {
                // Nothing to read, but the caller must not wait for ever.
                if (failure)
                    failure(Error {});
                return;
            }
            std::shared_ptr<VersionUpdateModel> record;
            // When "b" or "available" is missing, or mapping fails, record stays null and success
            // is still called with null. A mapping error is only logged.
            if (const Json* b = json::find(reply, "b")) {
                if (const Json* available = json::find(*b, "available")) {
                    Error error;
                    record = VersionUpdateModel::map(*available, &error);
                    if (!record)
                        zqclient::logMappingError(error);
                }
            }
            if (success)
                success(std::move(record));
        },
        [failure](const std::shared_ptr<HttpTask>&, const Error& error) {
            if (failure)
                failure(zqclient::transportError(error));
        });
}

void ServicesSystem::getProtocolContent(std::function<void(std::string)> success, Failure failure)
{
    // A GET rather than a POST, sent with a JSON content-type header.
    HttpClient::shared().get(
        ZQServer::contentUrl("/user/license"),
        [success, failure](const std::shared_ptr<HttpTask>&, const HttpResponse& response) {
            const Json& reply = response.json;
            zqclient::logReply(reply);
            const Json* h = json::find(reply, "h");
            auto head = h ? ResponseHeadModel::map(*h) : nullptr;
            // Only a head whose status is present and not 200 fails, e.g. status 500 with message
            // "x" gives Error {"x", 500}. A missing head or status falls through to success.
            if (head && head->status && head->status->longLongValue() != 200) {
                if (failure)
                    failure(Error { head->message.value_or(""), head->status->longValue(), {} });
                return;
            }
            // The license text is the head's message, or "" when there is no head.
            if (success)
                success(head ? head->message.value_or("") : std::string());
        },
        [failure](const std::shared_ptr<HttpTask>&, const Error& error) {
            if (failure)
                failure(zqclient::transportError(error));
        },
        { { "Content-Type", "application/json" } });
}

void ServicesSystem::getSystemConfig(const Text& deviceToken, const Text& clientId,
                                     std::function<void(std::vector<std::shared_ptr<SystemConfigModel>>)> success,
                                     Failure failure)
{
    Json body = { { "deviceToken", Tool::urlIsNull(deviceToken) }, { "getuiClientId", Tool::urlIsNull(clientId) } };
    // The reply handler captures only success, so a malformed reply never reaches failure; only
    // transport errors do.
    ZQNetWorkRequest::POST(
        ZQServer::ticketUrl("/home/systemConfig"), body,
        [success](const std::shared_ptr<HttpTask>&, const Json& reply) {
            zqclient::logReply(reply);
            std::vector<std::shared_ptr<SystemConfigModel>> list;
            // A missing or non-array "configList" leaves the list empty. Entries that fail to map
            // are logged and skipped, so the list can be shorter than the reply's.
            const Json* items = json::find(reply, "configList");
            if (items && items->is_array()) {
                for (const auto& element : *items) {
                    Error error;
                    if (auto entry = SystemConfigModel::map(element, &error))
                        list.push_back(std::move(entry));
                    else
                        zqclient::logMappingError(error);
                }
            }
            if (success)
                success(std::move(list));
        },
        [failure](const std::shared_ptr<HttpTask>&, const Error& error) {
            if (failure)
                failure(zqclient::transportError(error));
        });
}

void ServicesSystem::firstStartApp(const Text& clientId, std::function<void(std::shared_ptr<RequestResult>)> success,
                                   Failure failure)
{
    // An absent client id still yields a "getuiClientId" key through Tool::urlIsNull.
    // ZQClient::status maps the reply into a RequestResult.
    ZQClient::status(ZQServer::ticketUrl("/home/firstStartUp"), Json { { "getuiClientId", Tool::urlIsNull(clientId) } },
                     std::move(success), std::move(failure));
}
