#pragma once
// The reply handlings that every client operation uses: post through ZQNetWorkRequest and
// turn the reply into a success or a failure.
//
// Usage in a service (one class operation per server call):
//
//     void ServicesCinema::getDefaultCinema(std::function<void(std::shared_ptr<CinemaModel>)> success,
//                                           std::function<void(const Error&)> failure)
//     {
//         ZQClient::record<CinemaModel>(ZQServer::ticketUrl("/cinema/getDefaultCinema"), nullptr,
//                                       success, failure, { .member = "cinema" });
//     }
//     ZQClient::status(url, { {"cinemaId", id} }, success, failure);          // RequestResult
//     ZQClient::recordReported<OrderInfoModel>(url, body, success, failure);  // failure, then success
//     ZQClient::list<CinemaModel>(url, body, success, failure, { .member = "cinemas" });
//     ZQClient::directStatusRecord<SendSmsModel>(url, body, success, failure);
//     ZQClient::content<UserModel>(ZQServer::contentUrl("/user/info/get"), body, success, failure,
//                                  { .objectTest = false });
//     ZQClient::contentList<StillsModel>(url, body, success, failure);     // "b" is an array
//
// The body is a Json object; nullptr (a null Json) sends the envelope with "h" only.
// The failure callback may take (const Error&) or, for the operations that pass the request
// handle first, (const std::shared_ptr<HttpTask>&, const Error&); the same handle is passed on
// the status path and the transport path. Empty callbacks are not called.
//
// Outcomes:
// - transport failure: Error{domain = the transport's localized text, code = its code}.
// - a status other than the success statuses: Error{domain = "respMsg" (or "h"."m"), code = status}.
//   Ticketing status: "respStatus" of the reply mapped onto RequestResult (0 when it does not map).
// - a success status on a reply that is not a JSON object (object test on): Error{"", 0}.
// - record handlings: success gets the record, or nullptr when it does not map (the mapping error
//   is logged; recordReported hands it to the failure callback first).
// - content: on 200 with "b" missing (or empty where required), success gets nullptr.
// - list: elements that do not map are logged and left out (failurePerElement: each is also
//   handed to the failure callback before the success callback gets the list).
#include "RequestResult.h"
#include "ZQNetWorkRequest.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

struct ZQReplyOptions {
    // The payload: a member of the reply ("cinema", "cinemas"); empty = the whole reply for
    // the ticketing endpoint. The content endpoint always maps "b".
    std::string member {};
    // Statuses that count as success; empty = 1 (ticketing) or 200 (content).
    std::vector<long long> successStatuses {};
    // Map only when the reply is a JSON object.
    bool objectTest = true;
    // Write the reply to the console (through the redaction filter); default: ticketing yes,
    // content no.
    std::optional<bool> log {};
    // Content: "b" must be non-empty to be mapped.
    bool requireBody = true;
    // List: hand each element's mapping error to the failure callback.
    bool failurePerElement = false;
};

using ZQTaskFailure = std::function<void(const std::shared_ptr<HttpTask>&, const Error&)>;

namespace zqclient {

// The pieces of the handlings that do not depend on the record type.
struct TicketHead {
    long long status = 0;
    std::string message;
};
TicketHead ticketHead(const Json& reply);        // through RequestResult
TicketHead directTicketHead(const Json& reply);  // straight from "respStatus" and "respMsg"
TicketHead contentHead(const Json& reply);       // through ResponseHeadModel of "h"
bool isSuccess(long long status, const ZQReplyOptions& options, long long defaultStatus);
void logReply(const Json& reply);
void logMappingError(const Error& error);
const Json& payload(const Json& reply, const std::string& member);
bool isEmptyValue(const Json& value);
Error statusError(const TicketHead& head);
Error transportError(const Error& error);

template <class F>
bool present(const F& f)
{
    if constexpr (std::is_constructible_v<bool, const F&>)
        return static_cast<bool>(f);
    else
        return true;
}

template <class F>
ZQTaskFailure taskFailure(F f)
{
    if constexpr (std::is_null_pointer_v<F>) {
        return {};
    } else if constexpr (std::is_invocable_v<F&, const std::shared_ptr<HttpTask>&, const Error&>) {
        if (!present(f))
            return {};
        return ZQTaskFailure(std::move(f));
    } else {
        static_assert(std::is_invocable_v<F&, const Error&>, "failure callback takes (Error) or (task, Error)");
        if (!present(f))
            return {};
        return [f = std::move(f)](const std::shared_ptr<HttpTask>&, const Error& e) { f(e); };
    }
}

template <class Arg, class S>
std::function<void(Arg)> successBlock(S s)
{
    if constexpr (std::is_null_pointer_v<S>) {
        return {};
    } else {
        if (!present(s))
            return {};
        return std::function<void(Arg)>(std::move(s));
    }
}

inline void call(const ZQTaskFailure& f, const std::shared_ptr<HttpTask>& task, const Error& e)
{
    if (f)
        f(task, e);
}

template <class A>
void call(const std::function<void(A)>& f, A value)
{
    if (f)
        f(std::move(value));
}

template <class Handler>
std::shared_ptr<HttpTask> post(const std::string& url, const Json& body, Handler handler, ZQTaskFailure failure)
{
    return ZQNetWorkRequest::POST(
        url, body,
        [handler = std::move(handler)](const std::shared_ptr<HttpTask>& task, const Json& reply) { handler(task, reply); },
        [failure](const std::shared_ptr<HttpTask>& task, const Error& error) {
            call(failure, task, transportError(error));
        });
}

} // namespace zqclient

class ZQClient {
public:
    template <class T>
    using RecordSuccess = std::function<void(std::shared_ptr<T>)>;
    template <class T>
    using ListSuccess = std::function<void(std::vector<std::shared_ptr<T>>)>;

    // ---- Handlings of a reply already received (the posting operations below use them). ----

    static void handleStatus(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                             const RecordSuccess<RequestResult>& success, const ZQTaskFailure& failure);

    template <class T>
    static void handleRecord(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                             const RecordSuccess<T>& success, const ZQTaskFailure& failure, bool reportMapping,
                             bool directStatus = false)
    {
        using namespace zqclient;
        if (options.log.value_or(true))
            logReply(reply);
        TicketHead head = directStatus ? directTicketHead(reply) : ticketHead(reply);
        if (!isSuccess(head.status, options, 1))
            return call(failure, task, statusError(head));
        mapRecord<T>(task, reply, payload(reply, options.member), options, success, failure, reportMapping);
    }

    template <class T>
    static void handleList(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                           const ListSuccess<T>& success, const ZQTaskFailure& failure)
    {
        using namespace zqclient;
        if (options.log.value_or(true))
            logReply(reply);
        TicketHead head = ticketHead(reply);
        if (!isSuccess(head.status, options, 1))
            return call(failure, task, statusError(head));
        const Json& items = options.member.empty() ? reply : payload(reply, options.member);
        call(success, mapElements<T>(task, items, options, failure));
    }

    template <class T>
    static void handleContent(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                              const RecordSuccess<T>& success, const ZQTaskFailure& failure)
    {
        using namespace zqclient;
        if (options.log.value_or(false))
            logReply(reply);
        TicketHead head = contentHead(reply);
        if (!isSuccess(head.status, options, 200))
            return call(failure, task, statusError(head));
        const Json& b = payload(reply, "b");
        if (reply.is_object() && (b.is_null() || (options.requireBody && isEmptyValue(b))))
            return call(success, std::shared_ptr<T>()); // nothing to map: the caller's "no record" path
        mapRecord<T>(task, reply, b, options, success, failure, false);
    }

    template <class T>
    static void handleContentList(const std::shared_ptr<HttpTask>& task, const Json& reply,
                                  const ZQReplyOptions& options, const ListSuccess<T>& success,
                                  const ZQTaskFailure& failure)
    {
        using namespace zqclient;
        if (options.log.value_or(false))
            logReply(reply);
        TicketHead head = contentHead(reply);
        if (!isSuccess(head.status, options, 200))
            return call(failure, task, statusError(head));
        call(success, mapElements<T>(task, payload(reply, "b"), options, failure));
    }

    // ---- The operations' calls: post, then handle. ----

    // Status reply: success gets the RequestResult.
    template <class S, class F>
    static std::shared_ptr<HttpTask> status(const std::string& url, const Json& body, S success, F failure,
                                            ZQReplyOptions options = {})
    {
        auto s = zqclient::successBlock<std::shared_ptr<RequestResult>>(std::move(success));
        auto f = zqclient::taskFailure(std::move(failure));
        return zqclient::post(
            url, body,
            [s, f, options](const std::shared_ptr<HttpTask>& task, const Json& reply) {
                handleStatus(task, reply, options, s, f);
            },
            f);
    }

    // Record reply: success gets the record mapped from the payload, or nullptr.
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> record(const std::string& url, const Json& body, S success, F failure,
                                            ZQReplyOptions options = {})
    {
        return postRecord<T>(url, body, std::move(success), std::move(failure), std::move(options), false, false);
    }

    // Record reply with reported mapping failure: a mapping error goes to the failure callback,
    // then the success callback gets nullptr.
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> recordReported(const std::string& url, const Json& body, S success, F failure,
                                                    ZQReplyOptions options = {})
    {
        return postRecord<T>(url, body, std::move(success), std::move(failure), std::move(options), true, false);
    }

    // Direct-status record reply: status and message read straight from the reply; the whole
    // reply (or options.member) mapped onto T.
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> directStatusRecord(const std::string& url, const Json& body, S success, F failure,
                                                        ZQReplyOptions options = {})
    {
        return postRecord<T>(url, body, std::move(success), std::move(failure), std::move(options), false, true);
    }

    // List reply: success gets the elements of options.member that map (empty when missing).
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> list(const std::string& url, const Json& body, S success, F failure,
                                          ZQReplyOptions options)
    {
        auto s = zqclient::successBlock<std::vector<std::shared_ptr<T>>>(std::move(success));
        auto f = zqclient::taskFailure(std::move(failure));
        return zqclient::post(
            url, body,
            [s, f, options](const std::shared_ptr<HttpTask>& task, const Json& reply) {
                handleList<T>(task, reply, options, s, f);
            },
            f);
    }

    // Content reply: success gets "b" mapped onto T (nullptr when missing, empty or unmappable).
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> content(const std::string& url, const Json& body, S success, F failure,
                                             ZQReplyOptions options = {})
    {
        auto s = zqclient::successBlock<std::shared_ptr<T>>(std::move(success));
        auto f = zqclient::taskFailure(std::move(failure));
        return zqclient::post(
            url, body,
            [s, f, options](const std::shared_ptr<HttpTask>& task, const Json& reply) {
                handleContent<T>(task, reply, options, s, f);
            },
            f);
    }

    // Content reply whose "b" is an array: success gets the elements that map (empty list when
    // "b" is missing, empty or not an array).
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> contentList(const std::string& url, const Json& body, S success, F failure,
                                                 ZQReplyOptions options = {})
    {
        auto s = zqclient::successBlock<std::vector<std::shared_ptr<T>>>(std::move(success));
        auto f = zqclient::taskFailure(std::move(failure));
        return zqclient::post(
            url, body,
            [s, f, options](const std::shared_ptr<HttpTask>& task, const Json& reply) {
                handleContentList<T>(task, reply, options, s, f);
            },
            f);
    }

private:
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> postRecord(const std::string& url, const Json& body, S success, F failure,
                                                ZQReplyOptions options, bool reportMapping, bool directStatus)
    {
        auto s = zqclient::successBlock<std::shared_ptr<T>>(std::move(success));
        auto f = zqclient::taskFailure(std::move(failure));
        return zqclient::post(
            url, body,
            [s, f, options, reportMapping, directStatus](const std::shared_ptr<HttpTask>& task, const Json& reply) {
                handleRecord<T>(task, reply, options, s, f, reportMapping, directStatus);
            },
            f);
    }

    template <class T>
    static void mapRecord(const std::shared_ptr<HttpTask>& task, const Json& reply, const Json& value,
                          const ZQReplyOptions& options, const RecordSuccess<T>& success, const ZQTaskFailure& failure,
                          bool reportMapping)
    {
        using namespace zqclient;
        if (options.objectTest && !reply.is_object()) {
            // A success status on a reply that is no object: never leave the caller waiting.
            return call(failure, task, Error {});
        }
        Error error;
        auto record = T::map(value, &error);
        if (!record) {
            logMappingError(error);
            if (reportMapping)
                call(failure, task, error);
        }
        call(success, std::move(record));
    }

    template <class T>
    static std::vector<std::shared_ptr<T>> mapElements(const std::shared_ptr<HttpTask>& task, const Json& items,
                                                       const ZQReplyOptions& options, const ZQTaskFailure& failure)
    {
        using namespace zqclient;
        std::vector<std::shared_ptr<T>> out;
        if (!items.is_array())
            return out;
        out.reserve(items.size());
        for (const auto& element : items) {
            Error error;
            if (auto record = T::map(element, &error)) {
                out.push_back(std::move(record));
            } else {
                logMappingError(error);
                if (options.failurePerElement)
                    call(failure, task, error);
            }
        }
        return out;
    }
};
