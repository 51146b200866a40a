// Sending the server calls; the reply handling they hand over to lives in ZQClient.cpp (which the
// reply fuzzer builds without any network).
#include "ZQClient.h"

namespace zqclient {

std::shared_ptr<HttpTask> post(const std::string& url, const Json& body, ZQNetWorkRequest::Success handler,
                               ZQTaskFailure failure)
{
    // Every transport error is rebuilt by transportError before it reaches failure.
    return ZQNetWorkRequest::POST(url, body, std::move(handler),
                                  [failure](const std::shared_ptr<HttpTask>& task, const Error& error) {
                                      // An empty failure callback makes this wrapper do nothing.
                                      call(failure, task, transportError(error));
                                  });
}

std::shared_ptr<HttpTask> postStatus(const std::string& url, const Json& body,
                                     std::function<void(std::shared_ptr<RequestResult>)> success,
                                     ZQTaskFailure failure, ZQReplyOptions options)
{
    // The failure callback is copied into the reply handler and also passed to post, so one
    // callback receives both status and transport failures.
    return post(
        url, body,
        [s = std::move(success), f = failure, options = std::move(options)](const std::shared_ptr<HttpTask>& task,
                                                                              const Json& reply) {
            // options was captured by value, so it still exists when the reply arrives after the
            // caller has returned.
            ZQClient::handleStatus(task, reply, options, s, f);
        },
        failure);
}

std::shared_ptr<HttpTask> postRecord(const std::string& url, const Json& body, Shape shape, MapRecord map,
                                     RecordDelivery success, ZQTaskFailure failure, ZQReplyOptions options)
{
    return post(
        url, body,
        [shape, map, s = std::move(success), f = failure, options = std::move(options)](
            const std::shared_ptr<HttpTask>& task, const Json& reply) {
            // Content goes to handleContent. Every other record shape goes to handleRecord:
            // ReportedRecord turns on mapping reports, DirectStatusRecord turns on the direct head
            // read, and plain Record sets neither.
            if (shape == Shape::Content)
                handleContent(task, reply, options, map, s, f);
            else
                handleRecord(task, reply, options, map, s, f, shape == Shape::ReportedRecord,
                             shape == Shape::DirectStatusRecord);
        },
        failure);
}

// Built like postRecord, but delivers a list of records.
std::shared_ptr<HttpTask> postList(const std::string& url, const Json& body, Shape shape, MapRecord map,
                                   ListDelivery success, ZQTaskFailure failure, ZQReplyOptions options)
{
    return post(
        url, body,
        [shape, map, s = std::move(success), f = failure, options = std::move(options)](
            const std::shared_ptr<HttpTask>& task, const Json& reply) {
            // ContentList reads "b" under the content head; every other list shape uses the
            // ticketing head and options.member.
            if (shape == Shape::ContentList)
                handleContentList(task, reply, options, map, s, f);
            else
                handleList(task, reply, options, map, s, f);
        },
        failure);
}

} // namespace zqclient
