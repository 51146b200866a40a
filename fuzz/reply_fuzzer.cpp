// Random replies through the mapper and every reply handling: nothing may crash, leak or
// leave a call without its callback, and a mapped record must map again from its own JSON.
#include "models/NotifictionModel.h"
#include "models/UserModel.h"
#include "net/ZQClient.h"
#include "platform/foundation/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A map failure must carry a reason. A success must produce JSON that maps again into a record
// with equal JSON.
template <class T>
void roundTrip(const Json& value)
{
    Error error;
    auto record = T::map(value, &error);
    if (!record) {
        // Aborting makes the fuzzer record the input as a crash.
        if (error.localizedDescription.empty())
            std::abort(); // a failure must say why
        return;
    }
    // The second JSON is compared with this one, not with the input, because the input may hold
    // keys or forms the record drops.
    Json back = record->toJson();
    auto again = T::map(back);
    if (!again || again->toJson() != back)
        std::abort();
}

// Runs every reply handler under three option sets. Each call must reach at least one callback,
// success or failure.
template <class T>
void handlings(const Json& reply)
{
    auto task = std::make_shared<HttpTask>();
    int calls = 0;
    // The failure callback must receive the same task it was handed.
    ZQTaskFailure failure = [&](const std::shared_ptr<HttpTask>& t, const Error&) {
        if (t != task)
            std::abort();
        ++calls;
    };
    ZQClient::RecordSuccess<T> record = [&](std::shared_ptr<T>) { ++calls; };
    ZQClient::ListSuccess<T> list = [&](std::vector<std::shared_ptr<T>>) { ++calls; };
    ZQClient::RecordSuccess<RequestResult> status = [&](std::shared_ptr<RequestResult>) { ++calls; };

    // Resets the count after each check, so each handler is judged on its own calls.
    auto expectCalled = [&] {
        if (calls == 0)
            std::abort(); // no request may leave its caller waiting
        calls = 0;
    };
    // The three option sets are: the defaults; member "b" with success statuses 0, 1 and 200; and
    // one with the object test and the body requirement off and failures reported per element.
    for (const ZQReplyOptions& options : { ZQReplyOptions {}, ZQReplyOptions { .member = "b", .successStatuses = { 0, 1, 200 } },
                                           ZQReplyOptions { .objectTest = false, .requireBody = false, .failurePerElement = true } }) {
        ZQClient::handleStatus(task, reply, options, status, failure);
        expectCalled();
        // The same record handler runs with each combination of its extra flags.
        ZQClient::handleRecord<T>(task, reply, options, record, failure, false);
        expectCalled();
        ZQClient::handleRecord<T>(task, reply, options, record, failure, true);
        expectCalled();
        ZQClient::handleRecord<T>(task, reply, options, record, failure, false, true);
        expectCalled();
        ZQClient::handleList<T>(task, reply, options, list, failure);
        expectCalled();
        ZQClient::handleContent<T>(task, reply, options, record, failure);
        expectCalled();
        ZQClient::handleContentList<T>(task, reply, options, list, failure);
        expectCalled();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initializer runs only for the first input. It fixes the time zone and silences
    // logging.
    static bool once = [] {
        ::setenv("TZ", "Asia/Shanghai", 1);
        // An empty sink keeps the handlers' log lines from flooding the fuzzer's output.
        Log::setSink([](const std::string&) { });
        return true;
    }();
    (void)once;
    auto reply = json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Bytes that are not JSON have nothing to map, so the input counts as passed.
    if (!reply)
        return 0;
    roundTrip<RequestResult>(*reply);
    roundTrip<ResponseHeadModel>(*reply);
    roundTrip<UserModel>(*reply);
    roundTrip<UserListModel>(*reply);
    roundTrip<SendSmsModel>(*reply);
    roundTrip<NotifictionModel>(*reply);
    // When the reply has a "b" member, its value is also round-tripped as a user list.
    if (const Json* b = json::find(*reply, "b"))
        roundTrip<UserListModel>(*b);
    handlings<UserListModel>(*reply);
    handlings<NotifyListModel>(*reply);
    return 0;
}
