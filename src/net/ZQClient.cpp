#include "ZQClient.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace zqclient {

TicketHead ticketHead(const Json& reply)
{
    TicketHead head;
    if (auto result = RequestResult::map(reply)) { // a reply that does not map counts as status 0
        head.status = result->respStatus;
        head.message = result->respMsg.value_or("");
    }
    return head;
}

TicketHead directTicketHead(const Json& reply)
{
    TicketHead head;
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
    if (!h)
        return head;
    if (auto model = ResponseHeadModel::map(*h)) {
        head.status = model->status ? model->status->longLongValue() : 0;
        head.message = model->message.value_or("");
    }
    return head;
}

bool isSuccess(long long status, const ZQReplyOptions& options, long long defaultStatus)
{
    if (options.successStatuses.empty())
        return status == defaultStatus;
    return std::find(options.successStatuses.begin(), options.successStatuses.end(), status)
        != options.successStatuses.end();
}

void logReply(const Json& reply) { Log::json("", reply); }

void logMappingError(const Error& error) { Log::line(error.localizedDescription); }

const Json& payload(const Json& reply, const std::string& member)
{
    static const Json null;
    if (member.empty())
        return reply;
    const Json* v = json::find(reply, member);
    return v ? *v : null;
}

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
    e.domain = head.message;
    e.code = static_cast<long>(head.status);
    return e;
}

Error transportError(const Error& error)
{
    Error e;
    e.domain = error.message();
    e.code = error.code;
    return e;
}

} // namespace zqclient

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
    if (!isSuccess(head.status, options, 1))
        return call(failure, task, statusError(head));
    if (!result && options.objectTest && !reply.is_object())
        return call(failure, task, Error {});
    call(success, std::move(result));
}
