/*
 * Builds HTTP requests, sends them through a replaceable transport and turns the answers into
 * success or failure callbacks on the main run loop. send creates an HttpTask, starts the
 * transport, reposts its answer onto the main run loop and arms its own time-out. Every outcome,
 * whether answer, cancel or time-out, reaches HttpTask::finish, which lets only the first one
 * through and then runs complete. complete checks the transport error code, then the 2xx status,
 * then the content type against the accepted set, then that a non-blank body parses as JSON, and
 * calls success or failure.
 */
#include "HttpClient.h"

#include "platform/foundation/RunLoop.h"

#include <QCryptographicHash>
#include <QUrl>
#include <algorithm>
#include <cctype>

namespace {

const char* const kTransportDomain = "NSURLErrorDomain";

const std::set<std::string>& defaultAccepted()
{
    // The types accepted until the client is given others; they are compared lower-cased.
    static const std::set<std::string> types { "application/json", "text/json", "text/javascript", "text/html",
                                               "text/plain" };
    return types;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "application/json; charset=utf-8" -> "application/json"
std::string mimeType(const std::string& header)
{
    // Parameters after ';' are dropped, and spaces and tabs are trimmed: " Application/JSON ;
    // charset=utf-8" gives "application/json", and a blank type gives an empty string.
    auto semi = header.find(';');
    auto type = header.substr(0, semi);
    auto b = type.find_first_not_of(" \t");
    auto e = type.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : lower(type.substr(b, e - b + 1));
}

bool isBlank(const std::string& body)
{
    // An empty body counts as blank too.
    return std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

// ---- HttpRequest

std::string HttpRequest::path() const { return QUrl(QString::fromStdString(url)).path().toStdString(); }

std::string HttpRequest::host() const { return QUrl(QString::fromStdString(url)).host().toStdString(); }

std::string HttpRequest::multipartBoundary() const
{
    // Derived from the content, so the same form is encoded the same way every time; salted
    // again in the unlikely case a part contains it.
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Names, values and file data all feed the hash, so a change in any of them gives another
    // boundary.
    for (const auto& f : fields) {
        hash.addData(QByteArrayView(f.name.data(), static_cast<qsizetype>(f.name.size())));
        hash.addData(QByteArrayView(f.value.data(), static_cast<qsizetype>(f.value.size())));
    }
    for (const auto& f : files)
        hash.addData(QByteArrayView(f.data.data(), static_cast<qsizetype>(f.data.size())));
    for (int salt = 0;; ++salt) {
        // The boundary is the first 16 upper-case hex digits of the hash; each clash adds "-1",
        // "-2" and so on until no value or file data contains it.
        auto boundary = "Boundary+" + hash.result().toHex().toUpper().left(16).toStdString()
                      + (salt ? "-" + std::to_string(salt) : std::string());
        bool clash = false;
        for (const auto& f : fields)
            clash = clash || f.value.find(boundary) != std::string::npos;
        for (const auto& f : files)
            clash = clash || f.data.find(boundary) != std::string::npos;
        if (!clash)
            return boundary;
    }
}

std::string HttpRequest::contentTypeHeader() const
{
    // The header's boundary matches the one bodyBytes writes, because both derive it from the same
    // content.
    if (contentType == "multipart/form-data")
        return "multipart/form-data; boundary=" + multipartBoundary();
    return contentType;
}

std::string HttpRequest::bodyBytes() const
{
    // A GET never has a body, whatever fields or JSON are set.
    if (method == "GET")
        return {};
    if (contentType == "multipart/form-data") {
        auto boundary = multipartBoundary();
        // Quotes and line breaks in names would end the header early.
        auto quoted = [](std::string s) {
            std::string out;
            for (char c : s) {
                if (c == '"')
                    out += "%22";
                else if (c == '\r')
                    out += "%0D";
                else if (c == '\n')
                    out += "%0A";
                else
                    out += c;
            }
            return out;
        };
        std::string body;
        for (const auto& f : fields) {
            body += "--" + boundary + "\r\n";
            body += "Content-Disposition: form-data; name=\"" + quoted(f.name) + "\"\r\n\r\n";
            body += f.value + "\r\n";
        }
        for (const auto& f : files) {
            body += "--" + boundary + "\r\n";
            body += "Content-Disposition: form-data; name=\"" + quoted(f.name) + "\"; filename=\""
                  + quoted(f.fileName) + "\"\r\n";
            body += "Content-Type: " + quoted(f.contentType.empty() ? "application/octet-stream" : f.contentType)
                  + "\r\n\r\n";
            body += f.data + "\r\n";
        }
        // The closing delimiter follows all fields and then all files.
        body += "--" + boundary + "--\r\n";
        return body;
    }
    // JSON is sent when the content type says so or when any JSON value is set.
    if (contentType == "application/json" || !json.is_null())
        return json::dump(json);
    return {};
}

// ---- HttpTask

void HttpTask::cancel()
{
    // Cancelling a task that has already finished does nothing.
    if (_finished)
        return;
    // Set before the transport is cancelled, so any answer still in flight is refused by finish.
    _cancelled = true;
    if (auto t = _transport.lock())
        t->cancel(_transportId);
    // Answered on the run loop like every other outcome, never inside the caller's cancel().
    RunLoop::main().post([self = shared_from_this()] {
        // -999 is the one code finish still lets through after cancel.
        TransportResult r;
        r.errorCode = -999;
        self->finish(std::move(r));
    });
}

void HttpTask::finish(TransportResult result)
{
    if (_finished)
        return;
    // After cancel() only the cancellation itself may answer.
    if (_cancelled && result.errorCode != -999)
        return;
    _finished = true;
    // The time-out of a finished task can no longer fire.
    if (_timeoutToken)
        RunLoop::main().cancel(_timeoutToken);
    _timeoutToken = 0;
    // Taken out before the call, so a callback that reaches finish again finds _finished set and
    // nothing to deliver.
    auto deliver = std::move(_deliver);
    _deliver = nullptr; // releases what the callbacks hold
    if (deliver)
        deliver(shared_from_this(), result);
}

// ---- HttpClient

HttpClient::HttpClient() : _transport(makeQtTransport()), _accepted(defaultAccepted()) { }

HttpClient& HttpClient::shared()
{
    // One client for the process, built on first use.
    static HttpClient client;
    return client;
}

void HttpClient::setAcceptedContentTypes(std::set<std::string> types)
{
    // Types are stored lower-cased to match mimeType's output; an empty set accepts any type.
    _accepted.clear();
    for (auto& t : types)
        _accepted.insert(lower(t));
}

// nullptr puts the real transport back, so transport() always has one to offer.
void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport)
{
    _transport = transport ? std::move(transport) : makeQtTransport();
}

// Restores the default content types and the 60-second time-out; the transport is left as it is.
void HttpClient::resetForTesting()
{
    _accepted = defaultAccepted();
    _timeout = 60;
}

std::shared_ptr<HttpTask> HttpClient::postJson(const std::string& url, const Json& body, Success success,
                                               Failure failure, std::map<std::string, std::string> headers)
{
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.headers = std::move(headers);
    r.contentType = "application/json";
    r.json = body;
    // Each request takes the client's time-out as it is when the request is built.
    r.timeout = _timeout;
    return send(std::move(r), std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::postMultipart(const std::string& url, std::vector<FormField> fields,
                                                    std::vector<FilePart> files, Success success, Failure failure,
                                                    std::map<std::string, std::string> headers)
{
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.headers = std::move(headers);
    r.contentType = "multipart/form-data";
    r.fields = std::move(fields);
    r.files = std::move(files);
    r.timeout = _timeout;
    return send(std::move(r), std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::get(const std::string& url, Success success, Failure failure,
                                          std::map<std::string, std::string> headers)
{
    HttpRequest r;
    r.method = "GET";
    r.url = url;
    r.headers = std::move(headers);
    r.timeout = _timeout;
    return send(std::move(r), std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::send(HttpRequest request, Success success, Failure failure)
{
    // The constructor and setTransport always set one, so this only guards a null transport.
    if (!_transport)
        _transport = makeQtTransport();
    auto task = std::make_shared<HttpTask>();
    task->_request = std::move(request);
    task->_transport = _transport;
    // The accepted types are copied now, so a later setAcceptedContentTypes leaves requests
    // already sent unchanged.
    task->_deliver = [accepted = _accepted, success = std::move(success), failure = std::move(failure)](
                         const std::shared_ptr<HttpTask>& t, const TransportResult& r) {
        complete(t, r, accepted, success, failure);
    };

    // The transport may answer on any thread; the answer is handed to the main run loop.
    task->_transportId = _transport->start(task->_request, [task](TransportResult result) {
        // The completion holds the task until the transport answers, and finish then runs on the
        // main run loop.
        RunLoop::main().post([task, result = std::move(result)]() mutable { task->finish(std::move(result)); });
    });

    // The time-out is ours: the transport cannot tell a time-out from a cancel.
    if (task->_request.timeout > 0 && !task->_finished) {
        // Holds the task: a request nobody keeps and no transport answers still times out.
        task->_timeoutToken = RunLoop::main().after(task->_request.timeout, [t = task] {
            // An answer or a cancel has already finished the task.
            if (t->_finished)
                return;
            // Cleared first, so finish does not cancel the token that is running now.
            t->_timeoutToken = 0;
            if (auto tr = t->_transport.lock())
                tr->cancel(t->_transportId);
            TransportResult r;
            // The same code transportError words as a time-out.
            r.errorCode = -1001;
            t->finish(std::move(r));
        });
    }
    // Callbacks reach the caller only through the main run loop, never from inside send.
    return task;
}

void HttpClient::complete(const std::shared_ptr<HttpTask>& task, const TransportResult& result,
                          const std::set<std::string>& accepted, const Success& success, const Failure& failure)
{
    auto fail = [&](const Error& e) {
        if (failure)
            failure(task, e);
    };
    // A transport error wins over any response.
    if (result.errorCode != 0)
        return fail(transportError(result.errorCode));

    HttpResponse response = result.response;
    // Any status outside 200–299 fails, redirects included: 304 gives "Request failed: not
    // modified (304)".
    if (response.status < 200 || response.status > 299)
        return fail(statusError(response.status));

    std::string type;
    if (auto it = response.headers.find("content-type"); it != response.headers.end())
        type = mimeType(it->second);
    // A blank body skips both the type check and parsing, so a 204, or a body of only whitespace,
    // succeeds without JSON being parsed.
    if (!isBlank(response.body)) {
        if (!accepted.empty() && !accepted.count(type))
            return fail(contentTypeError(type));
        auto parsed = json::parse(response.body);
        // A body of an accepted type that is not valid JSON fails with the content-type error too.
        if (!parsed)
            return fail(contentTypeError(type));
        response.json = std::move(*parsed);
    }
    if (success)
        success(task, response);
}

Error HttpClient::transportError(long code)
{
    // Codes with no case below get the generic text.
    const char* text = "未能完成操作。";
    switch (code) {
    case -999: text = "已取消"; break;
    case -1001: text = "请求超时。"; break;
    case -1002: text = "不支持的URL"; break;
    case -1003: text = "未能找到使用指定主机名的服务器。"; break;
    case -1004: text = "未能连接到服务器。"; break;
    case -1005: text = "网络连接已中断。"; break;
    case -1009: text = "似乎已断开与互联网的连接。"; break;
    case -1200: text = "发生了SSL错误，无法建立与该服务器的安全连接。"; break;
    }
    return Error { kTransportDomain, code, text };
}

std::string HttpClient::statusReason(int status)
{
    switch (status) {
    case 100: return "continue";
    case 101: return "switching protocols";
    case 200: return "no error";
    case 201: return "created";
    case 202: return "accepted";
    case 203: return "non-authoritative information";
    case 204: return "no content";
    case 205: return "reset content";
    case 206: return "partial content";
    case 300: return "multiple choices";
    case 301: return "moved permanently";
    case 302: return "found";
    case 303: return "see other";
    case 304: return "not modified";
    case 305: return "needs proxy";
    case 307: return "temporarily redirected";
    case 400: return "bad request";
    case 401: return "unauthorized";
    case 402: return "payment required";
    case 403: return "forbidden";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 406: return "unacceptable";
    case 407: return "proxy authentication required";
    case 408: return "request timed out";
    case 409: return "conflict";
    case 410: return "no longer exists";
    case 411: return "length required";
    case 412: return "precondition failed";
    case 413: return "request too large";
    case 414: return "requested URL too long";
    case 415: return "unsupported media type";
    case 416: return "requested range not satisfiable";
    case 417: return "expectation failed";
    case 429: return "too many requests";
    case 500: return "internal server error";
    case 501: return "unimplemented";
    case 502: return "bad gateway";
    case 503: return "service unavailable";
    case 504: return "gateway timed out";
    case 505: return "unsupported version";
    }
    // Unlisted statuses fall back by range: 418 gives "client error" and 599 "server error".
    if (status >= 500)
        return "server error";
    if (status >= 400)
        return "client error";
    if (status >= 300)
        return "redirected";
    if (status >= 200)
        return "success";
    return "informational";
}

Error HttpClient::statusError(int status)
{
    // Every bad status uses -1011 and carries the status only in the text: 404 gives "Request
    // failed: not found (404)".
    return Error { kTransportDomain, -1011,
                   "Request failed: " + statusReason(status) + " (" + std::to_string(status) + ")" };
}

Error HttpClient::contentTypeError(const std::string& contentType)
{
    // The type is the parsed mime type, empty when the response had no content-type header.
    return Error { kTransportDomain, -1016, "Request failed: unacceptable content-type: " + contentType };
}
