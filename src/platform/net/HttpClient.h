#pragma once
// The HTTP client: JSON POST, multipart POST and GET. Every request is answered exactly once
// on the main run loop: success with the status, headers and parsed body, or failure with an
// Error carrying the original platform's codes and texts:
//   -1001 "请求超时。", -1003 "未能找到使用指定主机名的服务器。", -1004 "未能连接到服务器。",
//   -1005 "网络连接已中断。", -1009 "似乎已断开与互联网的连接。", -999 "已取消" (domain "NSURLErrorDomain");
//   non-2xx: -1011 "Request failed: <reason> (<status>)"; an unaccepted or unparseable reply:
//   -1016 "Request failed: unacceptable content-type: <type>".
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct FormField {
    std::string name;
    std::string value;
};

struct FilePart {
    std::string name;        // form field name, e.g. "file"
    std::string fileName;    // e.g. "file.png"
    std::string contentType; // e.g. "image/png"
    std::string data;
};

struct HttpRequest {
    std::string method = "POST";            // "POST" or "GET"
    std::string url;
    std::map<std::string, std::string> headers;
    std::string contentType;                // "application/json", "multipart/form-data", or empty
    Json json;                              // the JSON body when contentType is JSON
    std::vector<FormField> fields;          // multipart text parts, in order
    std::vector<FilePart> files;            // multipart file parts
    double timeout = 60;

    std::string path() const;               // the URL's path ("/api/order/CreateOrder")
    std::string host() const;
    std::string bodyBytes() const;          // the encoded body as sent
    // The Content-Type header as sent ("multipart/form-data; boundary=..." for forms).
    std::string contentTypeHeader() const;
    std::string multipartBoundary() const;  // chosen so that no part contains it
};

struct HttpResponse {
    int status = 0;
    std::map<std::string, std::string> headers; // lower-case names
    std::string body;                             // raw bytes
    Json json;                                    // parsed body (null when not JSON)
};

// What a transport reports: a response, or a transport error code (-1001, -1004, ...).
struct TransportResult {
    long errorCode = 0;          // 0 = a response arrived
    HttpResponse response;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    using Completion = std::function<void(TransportResult)>;
    // Starts the request; completion is called once (on any thread; the client moves it to the
    // main run loop). Returns an id for cancel.
    virtual std::uint64_t start(const HttpRequest& request, Completion completion) = 0;
    virtual void cancel(std::uint64_t id) = 0;
};

// One request in flight. cancel() ends it with -999 (answered on the run loop, once); a task
// stays alive until it is answered, whether or not the caller keeps it.
class HttpTask : public std::enable_shared_from_this<HttpTask> {
public:
    void cancel();
    bool isFinished() const { return _finished; }
    bool isCancelled() const { return _cancelled; }
    const HttpRequest& request() const { return _request; }

private:
    friend class HttpClient;
    void finish(TransportResult result);
    HttpRequest _request;
    std::uint64_t _transportId = 0;
    bool _finished = false;
    bool _cancelled = false;
    std::uint64_t _timeoutToken = 0;
    std::weak_ptr<HttpTransport> _transport;
    std::function<void(const std::shared_ptr<HttpTask>&, const TransportResult&)> _deliver;
};

class HttpClient {
public:
    using Success = std::function<void(const std::shared_ptr<HttpTask>&, const HttpResponse&)>;
    using Failure = std::function<void(const std::shared_ptr<HttpTask>&, const Error&)>;

    static HttpClient& shared();

    std::shared_ptr<HttpTask> postJson(const std::string& url, const Json& body, Success success, Failure failure,
                                       std::map<std::string, std::string> headers = {});
    std::shared_ptr<HttpTask> postMultipart(const std::string& url, std::vector<FormField> fields,
                                            std::vector<FilePart> files, Success success, Failure failure,
                                            std::map<std::string, std::string> headers = {});
    std::shared_ptr<HttpTask> get(const std::string& url, Success success, Failure failure,
                                  std::map<std::string, std::string> headers = {});
    // Sends as given (request.timeout is used as is; the helpers above use timeout()).
    std::shared_ptr<HttpTask> send(HttpRequest request, Success success, Failure failure);

    // Content types accepted as replies (default: application/json, text/json, text/javascript,
    // text/html, text/plain). JSON is parsed for every accepted type; a body that does not parse
    // where JSON is expected fails with -1016.
    void setAcceptedContentTypes(std::set<std::string> types);
    void setTimeout(double seconds) { _timeout = seconds; }
    double timeout() const { return _timeout; }

    void setTransport(std::shared_ptr<HttpTransport> transport); // nullptr: the real transport again
    std::shared_ptr<HttpTransport> transport() const { return _transport; }

    static Error transportError(long code);
    static Error statusError(int status);
    static Error contentTypeError(const std::string& contentType);
    static std::string statusReason(int status); // "internal server error" for 500
    // Tests: the default accepted types and time-out again.
    void resetForTesting();

private:
    HttpClient();
    static void complete(const std::shared_ptr<HttpTask>& task, const TransportResult& result,
                         const std::set<std::string>& accepted, const Success& success, const Failure& failure);
    std::shared_ptr<HttpTransport> _transport;
    std::set<std::string> _accepted;
    double _timeout = 60;
};

// The real transport on Qt Network (one QNetworkAccessManager for the process).
std::shared_ptr<HttpTransport> makeQtTransport();
