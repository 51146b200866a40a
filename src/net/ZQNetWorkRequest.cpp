/*
 * Builds the two server base URLs from environment variables and wraps each request body in an
 * envelope whose "h" part is a freshly built device and user header. POST sends that envelope as
 * JSON through the shared HTTP client and hands the parsed reply or the transport error to
 * optional callbacks.
 */
#include "ZQNetWorkRequest.h"

#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Device.h"

#include <cstdlib>

namespace ZQServer {

namespace {
std::string hostFrom(const char* variable)
{
    const char* v = std::getenv(variable);
    return (v && *v) ? std::string(v) : std::string("127.0.0.1");
}
} // namespace

std::string ticketBase() { return "http://" + hostFrom("ZENTIQ_TICKET_HOST") + ":10080/api"; }
std::string contentBase() { return "http://" + hostFrom("ZENTIQ_CONTENT_HOST") + ":10080"; }

} // namespace ZQServer

// Rebuilt on each call, so a credential saved after login appears in the next request; an absent
// credential or device name is sent as an empty text.
Json ZQPackJson::getRequestHeader()
{
    auto& device = Device::current();
    Json h = Json::object();
    h["v"] = "1.0";
    h["a"] = AppKeys::analyticsAppKey();
    h["av"] = device.appVersion();
    h["c"] = Config::getUserCredential().value_or("");
    h["d"] = device.identifierForVendor();
    h["clientType"] = "80";
    h["clientSystemVersion"] = device.systemVersion();
    h["clientBrand"] = Tool::getDeviceName().value_or("");
    return h;
}

Json ZQNetWorkRequest::envelope(const Json& body)
{
    Json e = Json::object();
    e["h"] = ZQPackJson::getRequestHeader();
    if (!body.is_null())
        e["b"] = body;
    return e;
}

std::shared_ptr<HttpTask> ZQNetWorkRequest::POST(const std::string& url, const Json& body, Success success,
                                                 Failure failure)
{
    return HttpClient::shared().postJson(
        url, envelope(body),
        [success = std::move(success)](const std::shared_ptr<HttpTask>& task, const HttpResponse& response) {
            if (success)
                success(task, response.json);
        },
        [failure = std::move(failure)](const std::shared_ptr<HttpTask>& task, const Error& error) {
            if (failure)
                failure(task, error);
        },
        { { "Content-Type", "application/json" } });
}
