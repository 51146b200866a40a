/*
 * Turns a received reply into one outcome, success or failure. Each handling may log the reply,
 * then reads a status head: a ticketing head through RequestResult or straight from the reply, or
 * a content head from "h". It checks that status against the success statuses, then maps the
 * payload and hands the result to the delivery callback. Record types enter only as a mapping
 * function pointer and a delivery wrapper, so these functions are not templates. Every callback
 * goes through call, which skips empty ones.
 */
#include "ZQClient.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace zqclient {

TicketHead ticketHead(const Json& reply)
{
    TicketHead head;
    if (auto result = RequestResult::map(reply)) { // a reply that does not map counts as status 0
        head.status = result->respStatus;
        // A missing message becomes the empty string, which statusError then uses as the domain.
        head.message = result->respMsg.value_or("");
    }
    return head;
}

TicketHead directTicketHead(const Json& reply)
{
    TicketHead head;
    // Each member is read on its own, so a malformed respStatus leaves the status at 0 and respMsg
    // is still kept.
    if (const Json* s = json::find(reply, "respStatus")) {
        std::optional<Number> n;
        if (zqmodel::readNumber(*s, n))
            head.status = n->longLongValue();
    }
    if (const Json* m = json::find(reply, "respMsg")) {
        std::optional<std::string> text;
        if (zqmodel::readText(*m, text))
            head.message = *text;
    }
    return head;
}

TicketHead contentHead(const Json& reply)
{
    TicketHead head;
    const Json* h = json::find(reply, "h");
    // A reply without "h" keeps status 0, which fails unless 0 is listed as a success status.
    if (!h)
        return head;
    if (auto model = ResponseHeadModel::map(*h)) {
        // A missing "s" also counts as status 0.
        head.status = model->status ? model->status->longLongValue() : 0;
        head.message = model->message.value_or("");
    }
    return head;
}

bool isSuccess(long long status, const ZQReplyOptions& options, long long defaultStatus)
{
    // With no listed statuses only the default succeeds (1 for ticketing, 200 for content). With
    // {1, 2} listed, 2 succeeds and the default is ignored, so 1 must be listed as well if it
    // should still count.
    if (options.successStatuses.empty())
        return status == defaultStatus;
    return std::find(options.successStatuses.begin(), options.successStatuses.end(), status)
        != options.successStatuses.end();
}

void logReply(const Json& reply) { Log::json("", reply); }

void logMappingError(const Error& error) { Log::line(error.localizedDescription); }

const Json& payload(const Json& reply, const std::string& member)
{
    // The static null gives a reference that outlives the call when the member is missing. An
    // empty member name means the whole reply.
    static const Json null;
    if (member.empty())
        return reply;
    const Json* v = json::find(reply, member);
    return v ? *v : null;
}

// Null, and empty objects, arrays and strings, count as empty. Numbers and booleans never do, so a
// body of 0 or false is still mapped.
bool isEmptyValue(const Json& value)
{
    if (value.is_null())
        return true;
    if (value.is_object() || value.is_array() || value.is_string())
        return value.empty() || (value.is_string() && value.get_ref<const std::string&>().empty());
    return false;
}

Error statusError(const TicketHead& head)
{
    Error e;
    // The server's message becomes the domain and the status becomes the code, e.g. a head with
    // status 3 gives an Error with code 3.
    e.domain = head.message;
    e.code = static_cast<long>(head.status);
    return e;
}

Error transportError(const Error& error)
{
    Error e;
    // Puts the transport's localized text in domain, so transport errors have the same shape as
    // status errors.
    e.domain = error.message();
    e.code = error.code;
    return e;
}

ZQTaskFailure errorOnly(std::function<void(const Error&)> f)
{
    // Drops the request handle so that a one-argument callback fits the two-argument failure type.
    return [f = std::move(f)](const std::shared_ptr<HttpTask>&, const Error& e) { f(e); };
}

void call(const ZQTaskFailure& f, const std::shared_ptr<HttpTask>& task, const Error& e)
{
    if (f)
        f(task, e);
}

namespace {

void mapRecord(const std::shared_ptr<HttpTask>& task, const Json& reply, const Json& value,
               const ZQReplyOptions& options, MapRecord map, const RecordDelivery& success,
               const ZQTaskFailure& failure, bool reportMapping)
{
    if (options.objectTest && !reply.is_object()) {
        // A success status on a reply that is no object: never leave the caller waiting.
        return call(failure, task, Error {});
    }
    Error error;
    // Only the payload is mapped, not the whole reply; when the member is missing, the static null
    // is passed to map as it is.
    auto record = map(value, &error);
    if (!record) {
        logMappingError(error);
        if (reportMapping)
            call(failure, task, error);
    }
    // Success runs even when mapping failed, receiving nullptr after the optional failure report,
    // so reportMapping callers see failure first and then success.
    call(success, std::move(record));
}

std::vector<AnyRecord> mapElements(const std::shared_ptr<HttpTask>& task, const Json& items,
                                   const ZQReplyOptions& options, MapRecord map, const ZQTaskFailure& failure)
{
    std::vector<AnyRecord> out;
    // A payload that is not an array gives an empty list, not a failure.
    if (!items.is_array())
        return out;
    out.reserve(items.size());
    for (const auto& element : items) {
        Error error;
        // Failing elements are skipped rather than ending the loop, so the list keeps the mapped
        // records in their original order.
        if (auto record = map(element, &error)) {
            out.push_back(std::move(record));
        } else {
            logMappingError(error);
            if (options.failurePerElement)
                call(failure, task, error);
        }
    }
    return out;
}

} // namespace

void handleRecord(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                  MapRecord map, const RecordDelivery& success, const ZQTaskFailure& failure, bool reportMapping,
                  bool directStatus)
{
    // Ticketing replies are logged unless options.log is explicitly false.
    if (options.log.value_or(true))
        logReply(reply);
    // directStatus reads the head member by member instead of mapping the whole reply onto
    // RequestResult.
    TicketHead head = directStatus ? directTicketHead(reply) : ticketHead(reply);
    if (!isSuccess(head.status, options, 1))
        return call(failure, task, statusError(head));
    mapRecord(task, reply, payload(reply, options.member), options, map, success, failure, reportMapping);
}

void handleList(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                MapRecord map, const ListDelivery& success, const ZQTaskFailure& failure)
{
    if (options.log.value_or(true))
        logReply(reply);
    TicketHead head = ticketHead(reply);
    if (!isSuccess(head.status, options, 1))
        return call(failure, task, statusError(head));
    // payload already returns the whole reply for an empty member, so both branches yield the same
    // value.
    const Json& items = options.member.empty() ? reply : payload(reply, options.member);
    call(success, mapElements(task, items, options, map, failure));
}

void handleContent(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                   MapRecord map, const RecordDelivery& success, const ZQTaskFailure& failure)
{
    // Content replies are logged only when options.log is explicitly true.
    if (options.log.value_or(false))
        logReply(reply);
    TicketHead head = contentHead(reply);
    if (!isSuccess(head.status, options, 200))
        return call(failure, task, statusError(head));
    const Json& b = payload(reply, "b");
    // This applies only to an object reply: a missing "b", or an empty one while requireBody is
    // set, ends in success with nullptr. A non-object reply falls through to mapRecord, where the
    // object test can turn it into a failure.
    if (reply.is_object() && (b.is_null() || (options.requireBody && isEmptyValue(b))))
        return call(success, AnyRecord()); // nothing to map: the caller's "no record" path
    // Content mapping errors are only logged, never handed to the failure callback.
    mapRecord(task, reply, b, options, map, success, failure, false);
}

void handleContentList(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                       MapRecord map, const ListDelivery& success, const ZQTaskFailure& failure)
{
    if (options.log.value_or(false))
        logReply(reply);
    TicketHead head = contentHead(reply);
    if (!isSuccess(head.status, options, 200))
        return call(failure, task, statusError(head));
    // A missing or non-array "b" reaches mapElements and yields an empty list.
    call(success, mapElements(task, payload(reply, "b"), options, map, failure));
}

} // namespace zqclient

// Maps the whole reply once and uses that one result both for the head and as the delivered
// record.
void ZQClient::handleStatus(const std::shared_ptr<HttpTask>& task, const Json& reply, const ZQReplyOptions& options,
                            const RecordSuccess<RequestResult>& success, const ZQTaskFailure& failure)
{
    using namespace zqclient;
    if (options.log.value_or(true))
        logReply(reply);
    auto result = RequestResult::map(reply);
    TicketHead head;
    if (result) {
        head.status = result->respStatus;
        head.message = result->respMsg.value_or("");
    }
    // A reply that does not map has status 0 and fails unless 0 is listed as a success status.
    if (!isSuccess(head.status, options, 1))
        return call(failure, task, statusError(head));
    // This is reached only when 0 counts as success and the reply did not map; a non-object reply
    // then fails instead of delivering nullptr.
    if (!result && options.objectTest && !reply.is_object())
        return call(failure, task, Error {});
    // result may be nullptr here, when the reply did not map but 0 was listed as a success status.
    call(success, std::move(result));
}
