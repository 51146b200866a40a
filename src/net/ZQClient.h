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

// The handlings work on records as their base: a record type contributes its mapping
// function and the hand-over of the mapped records to its typed callback, nothing more.
using AnyRecord = std::shared_ptr<ZQModelBase>;
using MapRecord = AnyRecord (*)(const Json& value, Error* error);
using RecordDelivery = std::function<void(AnyRecord)>;
using ListDelivery = std::function<void(std::vector<AnyRecord>)>;

template <class T>
AnyRecord mapAs(const Json& value, Error* error)
{
    return T::map(value, error);
}

template <class T>
RecordDelivery deliverRecord(std::function<void(std::shared_ptr<T>)> success)
{
    if (!success)
        return {};
    return [success = std::move(success)](AnyRecord record) { success(std::static_pointer_cast<T>(std::move(record))); };
}

template <class T>
ListDelivery deliverList(std::function<void(std::vector<std::shared_ptr<T>>)> success)
{
    if (!success)
        return {};
    return [success = std::move(success)](std::vector<AnyRecord> records) {
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(records.size());
        for (auto& r : records)
            typed.push_back(std::static_pointer_cast<T>(std::move(r)));
        success(std::move(typed));
    };
}

// A failure callback that does not take the request handle.
ZQTaskFailure errorOnly(std::function<void(const Error&)> f);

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
        return errorOnly(std::function<void(const Error&)>(std::move(f)));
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

void call(const ZQTaskFailure& f, const std::shared_ptr<HttpTask>& task, const Error& e);

template <class A>
void call(const std::function<void(A)>& f, A value)
{
    if (f)
        f(std::move(value));
}

// Posts and hands the reply to `handler`; transport failures reach `failure` as transportError.
std::shared_ptr<HttpTask> post(const std::string& url, const Json& body, ZQNetWorkRequest::Success handler,
                               ZQTaskFailure failure);

// The shapes of reply the handlings read.
enum class Shape { Record, ReportedRecord, DirectStatusRecord, List, Content, ContentList };

// Posts, then hands the reply to the handling of its shape.
std::shared_ptr<HttpTask> postStatus(const std::string& url, const Json& body,
                                     std::function<void(std::shared_ptr<RequestResult>)> success,
                                     ZQTaskFailure failure, ZQReplyOptions options);
std::shared_ptr<HttpTask> postRecord(const std::string& url, const Json& body, Shape shape, MapRecord map,
                                     RecordDelivery success, ZQTaskFailure failure, ZQReplyOptions options);
std::shared_ptr<HttpTask> postList(const std::string& url, const Json& body, Shape shape, MapRecord map,
                                   ListDelivery success, ZQTaskFailure failure, ZQReplyOptions options);

void handleRecord(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                  MapRecord map, const RecordDelivery& success, const ZQTaskFailure& failure, bool reportMapping,
                  bool directStatus);
void handleList(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                MapRecord map, const ListDelivery& success, const ZQTaskFailure& failure);
void handleContent(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                   MapRecord map, const RecordDelivery& success, const ZQTaskFailure& failure);
void handleContentList(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                       MapRecord map, const ListDelivery& success, const ZQTaskFailure& failure);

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
        zqclient::handleRecord(task, reply, options, &zqclient::mapAs<T>, zqclient::deliverRecord<T>(success), failure,
                               reportMapping, directStatus);
    }

    template <class T>
    static void handleList(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                           const ListSuccess<T>& success, const ZQTaskFailure& failure)
    {
        zqclient::handleList(task, reply, options, &zqclient::mapAs<T>, zqclient::deliverList<T>(success), failure);
    }

    template <class T>
    static void handleContent(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                              const RecordSuccess<T>& success, const ZQTaskFailure& failure)
    {
        zqclient::handleContent(task, reply, options, &zqclient::mapAs<T>, zqclient::deliverRecord<T>(success),
                                failure);
    }

    template <class T>
    static void handleContentList(const std::shared_ptr<HttpTask>& task, const Json& reply,
                                  const ZQReplyOptions& options, const ListSuccess<T>& success,
                                  const ZQTaskFailure& failure)
    {
        zqclient::handleContentList(task, reply, options, &zqclient::mapAs<T>, zqclient::deliverList<T>(success),
                                    failure);
    }

    // ---- The operations' calls: post, then handle. ----

    // Status reply: success gets the RequestResult.
    template <class S, class F>
    static std::shared_ptr<HttpTask> status(const std::string& url, const Json& body, S success, F failure,
                                            ZQReplyOptions options = {})
    {
        return zqclient::postStatus(url, body, zqclient::successBlock<std::shared_ptr<RequestResult>>(std::move(success)),
                                    zqclient::taskFailure(std::move(failure)), std::move(options));
    }

    // Record reply: success gets the record mapped from the payload, or nullptr.
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> record(const std::string& url, const Json& body, S success, F failure,
                                            ZQReplyOptions options = {})
    {
        return postRecord<T>(url, body, zqclient::Shape::Record, std::move(success), std::move(failure),
                             std::move(options));
    }

    // Record reply with reported mapping failure: a mapping error goes to the failure callback,
    // then the success callback gets nullptr.
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> recordReported(const std::string& url, const Json& body, S success, F failure,
                                                    ZQReplyOptions options = {})
    {
        return postRecord<T>(url, body, zqclient::Shape::ReportedRecord, std::move(success), std::move(failure),
                             std::move(options));
    }

    // Direct-status record reply: status and message read straight from the reply; the whole
    // reply (or options.member) mapped onto T.
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> directStatusRecord(const std::string& url, const Json& body, S success, F failure,
                                                        ZQReplyOptions options = {})
    {
        return postRecord<T>(url, body, zqclient::Shape::DirectStatusRecord, std::move(success), std::move(failure),
                             std::move(options));
    }

    // List reply: success gets the elements of options.member that map (empty when missing).
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> list(const std::string& url, const Json& body, S success, F failure,
                                          ZQReplyOptions options)
    {
        return postList<T>(url, body, zqclient::Shape::List, std::move(success), std::move(failure), std::move(options));
    }

    // Content reply: success gets "b" mapped onto T (nullptr when missing, empty or unmappable).
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> content(const std::string& url, const Json& body, S success, F failure,
                                             ZQReplyOptions options = {})
    {
        return postRecord<T>(url, body, zqclient::Shape::Content, std::move(success), std::move(failure),
                             std::move(options));
    }

    // Content reply whose "b" is an array: success gets the elements that map (empty list when
    // "b" is missing, empty or not an array).
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> contentList(const std::string& url, const Json& body, S success, F failure,
                                                 ZQReplyOptions options = {})
    {
        return postList<T>(url, body, zqclient::Shape::ContentList, std::move(success), std::move(failure),
                           std::move(options));
    }

private:
    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> postRecord(const std::string& url, const Json& body, zqclient::Shape shape,
                                                S success, F failure, ZQReplyOptions options)
    {
        return zqclient::postRecord(url, body, shape, &zqclient::mapAs<T>,
                                    zqclient::deliverRecord<T>(zqclient::successBlock<std::shared_ptr<T>>(std::move(success))),
                                    zqclient::taskFailure(std::move(failure)), std::move(options));
    }

    template <class T, class S, class F>
    static std::shared_ptr<HttpTask> postList(const std::string& url, const Json& body, zqclient::Shape shape,
                                              S success, F failure, ZQReplyOptions options)
    {
        return zqclient::postList(
            url, body, shape, &zqclient::mapAs<T>,
            zqclient::deliverList<T>(zqclient::successBlock<std::vector<std::shared_ptr<T>>>(std::move(success))),
            zqclient::taskFailure(std::move(failure)), std::move(options));
    }
};
