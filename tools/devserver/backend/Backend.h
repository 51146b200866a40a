#pragma once
// The dev server's backend: a stand-in of the operator's two endpoints (ticketing under "/api",
// content at the root), its web pages and pictures, with sample data loaded from
// tools/devserver/data. No HTTP in here: the `devserver` executable and the fake transport of
// tests are the two front doors. One lock guards all state, since the HTTP side answers from a
// thread pool; the clock is injected so that tests run it on the virtual run loop's wall clock.
#include <nlohmann/json.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace devserver {

using Json = nlohmann::json;

// One part of a multipart form; text parts have no file name.
struct Part {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;
};

struct Request {
    std::string method = "POST";
    std::string path;                           // "/api/order/CreateOrder", "/content/topic", "/img/..."
    std::string query;                          // raw query text without "?"
    std::map<std::string, std::string> headers; // lower-case names ("host", "authorization", ...)
    std::string body;                           // raw body of a JSON request
    bool multipart = false;
    std::vector<Part> parts;                    // multipart form parts, in order
};

// What a front door should do instead of (or before) answering.
enum class Fault {
    None,
    ServerError, // HTTP 500 with an empty body
    Drop,        // no answer at all
    Timeout,     // the client's time-out (-1001)
    Malformed,   // HTTP 200 with a body that is not JSON
    Slow,        // the normal answer, `delay` seconds late
    Lost,        // the request is carried out, then its answer is lost: HTTP 502 `delay` seconds late
};

struct Reply {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::map<std::string, std::string> headers;
    Fault fault = Fault::None;
    double delay = 0;

    Json json() const; // the body parsed, null when it is not JSON
};

struct Options {
    std::string dataDir;                                  // default: the source tree's data folder
    std::function<std::int64_t()> clock;                  // epoch milliseconds; default: system clock
    std::string publicHost = "127.0.0.1:10080";           // host:port of addresses when a request has no Host header
    std::function<void(const std::string&)> log;          // default: stderr
    bool traceRequests = true;                            // one log line per request (SMS codes and faults always)
    std::string appKey = "a1b2c3d4e5f6071829304a5b";      // the "a" member every request header must carry
    std::string smsCode = "1234";                         // the code every SMS "sends"
    std::string demoPassword = "123456";                  // password of the demo account 13800138000
    std::string uploadSecret = "devserver-upload-secret"; // signs upload grants
};

// Options with the environment's overrides applied: ZENTIQ_DEVSERVER_DATA, ZENTIQ_DEVSERVER_SMS_CODE,
// ZENTIQ_DEVSERVER_DEMO_PASSWORD, ZENTIQ_APP_KEY.
Options optionsFromEnvironment();

class Backend {
public:
    explicit Backend(Options options = optionsFromEnvironment());
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Answers one request of either endpoint, a page, a picture or a dev call.
    Reply handle(const Request& request);

    // Back to the seeded state (data files read again, dates relative to the clock's today).
    void reset();

    // "/version/check" offers no newer version until this names one.
    void setOfferedVersion(const std::string& version, bool forced);

    // The next `times` requests to `path` (exact, e.g. "/api/order/CreateOrder") get the fault.
    void injectFault(const std::string& path, Fault fault, int times = 1, double delay = 0);
    void clearFaults();

    // The simulated wallet: marks the order's payment as arrived. False for an unknown order.
    bool markPaid(const std::string& orderOrPaymentId);

    // Remote notifications queued by "/dev/push", from sequence number `after` on.
    std::vector<Json> pushesAfter(std::int64_t after) const;

    // A copy of an order as "/order/GetOrderInfo" gives it (null when unknown); for tests.
    Json orderInfo(const std::string& orderId) const;

    const Options& options() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

// Helpers shared with the front doors and tests.
std::string md5Upper(const std::string& text);                      // 32 upper-case hex digits
std::string scramble(const std::string& text, const std::string& key); // the app's password scrambling
std::string unscramble(const std::string& hex, const std::string& key);
std::string urlDecode(const std::string& text);
std::map<std::string, std::string> parseQuery(const std::string& query);
std::string faultName(Fault fault);
Fault faultFromName(const std::string& name); // "500", "drop", "timeout", "malformed", "slow"

} // namespace devserver
