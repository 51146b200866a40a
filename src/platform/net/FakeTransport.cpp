/*
 * Implements the test transport. start records each request, then on a later run-loop turn picks
 * the handler for the request's exact path, or the fallback, or a built-in 404 HTML page. It turns
 * that FakeReply into a TransportResult and schedules the completion after the reply's delay.
 * _pending maps each request id to the run-loop token of its step still waiting: the entry is
 * replaced when the answer is scheduled and erased as each step runs, so cancel and the destructor
 * stop whichever step remains.
 */
#include "FakeTransport.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cctype>

FakeReply FakeReply::json(const Json& value, int status)
{
    FakeReply r;
    r.status = status;
    r.body = json::dump(value);
    return r;
}

FakeReply FakeReply::error(long code)
{
    FakeReply r;
    r.errorCode = code;
    return r;
}

void FakeTransport::on(const std::string& path, Handler handler) { _handlers[path] = std::move(handler); }

void FakeTransport::remove(const std::string& path) { _handlers.erase(path); }

void FakeTransport::setFallback(Handler handler) { _fallback = std::move(handler); }

std::vector<HttpRequest> FakeTransport::requestsTo(const std::string& path) const
{
    std::vector<HttpRequest> out;
    for (const auto& r : _requests)
        if (r.path() == path)
            out.push_back(r);
    return out;
}

FakeTransport::~FakeTransport()
{
    for (auto& [id, token] : _pending)
        RunLoop::main().cancel(token);
}

std::uint64_t FakeTransport::start(const HttpRequest& request, Completion completion)
{
    // Ids start at 1 and only grow, so none is reused within one transport.
    auto id = _nextId++;
    _requests.push_back(request);

    // The handler runs on a later turn, as a server would, so nobody sees an answer inside send().
    _pending[id] = RunLoop::main().after(0, [this, id, request, completion = std::move(completion)]() mutable {
        _pending.erase(id);
        Handler handler;
        // The handler is looked up when the turn runs, so one registered or removed after start
        // but before then still decides the answer.
        if (auto it = _handlers.find(request.path()); it != _handlers.end())
            handler = it->second;
        else
            handler = _fallback;
        FakeReply reply;
        if (handler) {
            reply = handler(request);
        } else {
            reply.status = 404;
            reply.headers = { { "content-type", "text/html" } };
            reply.body = "<html><body>Not Found</body></html>";
        }
        // A dropped reply leaves no pending entry and never calls the completion.
        if (reply.drop)
            return; // the client's time-out answers
        TransportResult result;
        result.errorCode = reply.errorCode;
        // With an error code, the status, headers and body are not copied.
        if (!reply.errorCode) {
            result.response.status = reply.status;
            for (auto& [k, v] : reply.headers) {
                std::string key;
                // Header names are lower-cased, so a handler's "Content-Type" is found under
                // "content-type".
                for (char c : k)
                    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                result.response.headers[key] = v;
            }
            result.response.body = std::move(reply.body);
        }
        // A negative delay is treated as zero.
        _pending[id] = RunLoop::main().after(std::max(0.0, reply.delay),
                                             [this, id, completion = std::move(completion), result]() mutable {
                                                 _pending.erase(id);
                                                 completion(std::move(result));
                                             });
    });
    return id;
}

void FakeTransport::cancel(std::uint64_t id)
{
    auto it = _pending.find(id);
    if (it == _pending.end())
        return;
    // The waiting step is cancelled and forgotten, so the completion never runs.
    RunLoop::main().cancel(it->second);
    _pending.erase(it);
}
