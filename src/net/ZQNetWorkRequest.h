#pragma once
// The single entry point of both server endpoints: a JSON POST of {"h": header, "b": body}.
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

#include <functional>
#include <memory>
#include <string>

// The two endpoints. Hosts are deployment settings (ZENTIQ_TICKET_HOST, ZENTIQ_CONTENT_HOST,
// default 127.0.0.1); scheme, port and the ticketing "/api" are fixed.
namespace ZQServer {
std::string ticketBase();   // "http://<host>:10080/api"
std::string contentBase();  // "http://<host>:10080"
inline std::string ticketUrl(const std::string& path) { return ticketBase() + path; }
inline std::string contentUrl(const std::string& path) { return contentBase() + path; }
} // namespace ZQServer

// The request header "h": eight texts, built afresh for every request.
class ZQPackJson {
public:
    static Json getRequestHeader();
};

class ZQNetWorkRequest {
public:
    using Success = std::function<void(const std::shared_ptr<HttpTask>&, const Json& reply)>;
    using Failure = std::function<void(const std::shared_ptr<HttpTask>&, const Error& transportError)>;

    // Posts {"h": header, "b": body} to the full URL; a null body sends {"h": header} only.
    // The success callback gets the parsed reply as it came (no status test); the failure
    // callback gets transport errors only. Either callback may be empty. Returns the handle.
    static std::shared_ptr<HttpTask> POST(const std::string& url, const Json& body, Success success, Failure failure);

    // The envelope as posted (exposed for tests and the fuzz target).
    static Json envelope(const Json& body);
};
