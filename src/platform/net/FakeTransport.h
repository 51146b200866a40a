#pragma once
// An in-process transport for tests: handlers per path (or one fallback, such as the dev
// server's backend), answers delivered asynchronously through the run loop like real ones.
#include "HttpClient.h"
#include <deque>
#include <functional>
#include <map>
#include <mutex>

struct FakeReply {
    long errorCode = 0;             // a transport error instead of a response (-1001, -1004, ...)
    int status = 200;
    std::map<std::string, std::string> headers { { "content-type", "application/json" } };
    std::string body;
    double delay = 0;               // seconds of run-loop time before the answer
    bool drop = false;              // never answer (the client's time-out then fires)

    static FakeReply json(const Json& value, int status = 200);
    static FakeReply error(long code);
};

class FakeTransport : public HttpTransport {
public:
    using Handler = std::function<FakeReply(const HttpRequest&)>;
    ~FakeTransport() override;

    // Exact path match ("/api/order/CreateOrder"); later registrations replace earlier ones.
    void on(const std::string& path, Handler handler);
    void on(const std::string& path, const Json& reply) { on(path, [reply](const HttpRequest&) { return FakeReply::json(reply); }); }
    void remove(const std::string& path);
    void setFallback(Handler handler);   // for paths without a handler; default: 404

    const std::vector<HttpRequest>& requests() const { return _requests; }
    std::vector<HttpRequest> requestsTo(const std::string& path) const;
    void clearRequests() { _requests.clear(); }

    std::uint64_t start(const HttpRequest& request, Completion completion) override;
    void cancel(std::uint64_t id) override;

private:
    std::map<std::string, Handler> _handlers;
    Handler _fallback;
    std::vector<HttpRequest> _requests;
    std::map<std::uint64_t, std::uint64_t> _pending; // id -> run-loop token
    std::uint64_t _nextId = 1;
};
