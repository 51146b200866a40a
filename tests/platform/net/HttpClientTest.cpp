/*
 * Tests HttpClient against two transports: a Qt Network transport talking to a LoopbackServer on a
 * loopback address, and a FakeTransport with per-path handlers. It also tests how HttpRequest
 * builds a multipart body and how status and transport errors read. Every request records into an
 * Outcome through recordInto, which counts answers so a test can check that each request is
 * answered exactly once. Real-transport tests wait with pumpUntil, which alternates run loop work
 * with Qt event processing. Fake tests only run or advance the main RunLoop, because fake answers
 * come through it. Both fixtures swap the shared client's transport in SetUp, then restore it and
 * call resetForTesting in TearDown.
 */
#include "net/LoopbackServer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// What a request ended with, and how often it was answered.
struct Outcome {
    // Counts both callbacks together, so a request answered twice, or with both success and
    // failure, shows a value above 1.
    int answers = 0;
    std::optional<HttpResponse> response;
    std::optional<Error> error;
};

struct Callbacks {
    HttpClient::Success success;
    HttpClient::Failure failure;
};

// Each lambda captures the shared_ptr by value, so the Outcome lives as long as the client keeps
// either callback.
Callbacks recordInto(const std::shared_ptr<Outcome>& out)
{
    return {
        [out](const std::shared_ptr<HttpTask>&, const HttpResponse& r) {
            ++out->answers;
            out->response = r;
        },
        [out](const std::shared_ptr<HttpTask>&, const Error& e) {
            ++out->answers;
            out->error = e;
        },
    };
}

// Lets Qt Network work and runs what it hands to the run loop, until done() or 10 s pass.
bool pumpUntil(const std::function<bool()>& done)
{
    // Set by the guard timer's timeout, and checked only after each done() test, so a request that
    // completes on the last pass still counts.
    bool expired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { expired = true; });
    guard.start(60000); // generous: a busy machine is slow to answer, a quiet one does not wait
    // Some progress (the server's threads) makes no Qt event: look again every few ms.
    QTimer tick;
    // The timer is connected to nothing: its timer event alone is enough to wake processEvents
    // every 5 ms.
    tick.start(5);
    for (;;) {
        // The run loop runs first, so answers the transport has posted reach their callbacks
        // before done() is checked.
        RunLoop::main().runUntilIdle();
        if (done())
            return true;
        if (expired)
            return false;
        // Blocks until Qt has an event; the 5 ms tick makes sure that happens soon.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Sends requests through Qt Network to a LoopbackServer listening on 127.0.0.23.
class RealTransport : public testing::Test {
protected:
    void SetUp() override
    {
        previous = HttpClient::shared().transport();
        HttpClient::shared().setTransport(makeQtTransport());
    }
    void TearDown() override
    {
        HttpClient::shared().setTransport(previous);
        HttpClient::shared().resetForTesting();
    }
    std::shared_ptr<HttpTransport> previous;
    zqtest::LoopbackServer server { "127.0.0.23" };
};

} // namespace

// JSON bodies with a 2xx status succeed even under text/plain or text/html, and a 204 with an
// empty body yields a null Json. A non-2xx status fails with -1011 and a text built from the
// reason and the status. An application/xml reply, or a JSON reply whose body does not parse,
// fails with -1016 and names the content type.
TEST_F(RealTransport, RepliesOfEveryKindReachTheRightCallback)
{
    using Reply = zqtest::LoopbackServer::Reply;
    struct Case {
        const char* path;
        Reply reply;
        std::optional<Json> json; // success with this body
        long code;                // else failure with this code ...
        const char* text;         // ... and text
    };
    const Case cases[] = {
        { "/object", { 200, "application/json", R"({"respStatus":1,"name":"影城"})" },
          Json { { "respStatus", 1 }, { "name", "影城" } }, 0, "" },
        { "/array", { 200, "application/json; charset=utf-8", "[1,2,3]" }, Json { 1, 2, 3 }, 0, "" },
        { "/text-json", { 200, "text/plain", "\"ok\"" }, Json("ok"), 0, "" },
        { "/number", { 200, "text/html", "42" }, Json(42), 0, "" },
        { "/empty", { 204, "application/json", "" }, Json(), 0, "" },
        { "/boom", { 500, "text/html", "<h1>oops</h1>" }, std::nullopt, -1011,
          "Request failed: internal server error (500)" },
        { "/missing", { 404, "application/json", "{}" }, std::nullopt, -1011, "Request failed: not found (404)" },
        { "/xml", { 200, "application/xml", "<a/>" }, std::nullopt, -1016,
          "Request failed: unacceptable content-type: application/xml" },
        { "/broken", { 200, "application/json", "{\"a\": " }, std::nullopt, -1016,
          "Request failed: unacceptable content-type: application/json" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case registers its own path. The reply is captured by value because c is the loop
        // variable.
        server.on(c.path, [reply = c.reply](const auto&) { return reply; });
        auto out = std::make_shared<Outcome>();
        auto cb = recordInto(out);
        // Every case posts the same body. The end of the test checks it on the first request the
        // server recorded.
        HttpClient::shared().postJson(server.url(c.path), Json { { "b", { { "id", 1 } } } }, cb.success, cb.failure);
        ASSERT_TRUE(pumpUntil([&] { return out->answers > 0; }));
        EXPECT_EQ(out->answers, 1);
        if (c.json) {
            // If a success was expected but a failure came, the failure message is streamed into
            // the assertion output.
            ASSERT_TRUE(out->response) << (out->error ? out->error->message() : "");
            EXPECT_EQ(out->response->json, *c.json);
            EXPECT_EQ(out->response->status, c.reply.status);
        } else {
            ASSERT_TRUE(out->error);
            EXPECT_EQ(out->error->code, c.code);
            EXPECT_EQ(out->error->message(), c.text);
        }
    }
    // The server saw a JSON body with its content type.
    auto seen = server.requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].method, "POST");
    // The header key is looked up in lower case.
    EXPECT_EQ(seen[0].headers["content-type"], "application/json");
    EXPECT_EQ(json::parse(seen[0].body), (Json { { "b", { { "id", 1 } } } }));
}

// Two requests to different paths are in flight at the same time, and one pump waits for both.
TEST_F(RealTransport, MultipartAndGetCarryTheirPartsAndHeaders)
{
    server.on("/upload", [](const auto&) { return zqtest::LoopbackServer::Reply { 200, "application/json", "{}" }; });
    server.on("/user/license", [](const auto&) { return zqtest::LoopbackServer::Reply { 200, "text/html", "\"条款\"" }; });
    auto out = std::make_shared<Outcome>();
    auto cb = recordInto(out);
    HttpClient::shared().postMultipart(server.url("/upload"), { { "title", "标题" }, { "text", "正文" } },
                                       { { "file", "a.png", "image/png", std::string("\x89PNG\0\1", 6) } }, cb.success,
                                       cb.failure, { { "Authorization", "cred" } });
    auto got = std::make_shared<Outcome>();
    auto cb2 = recordInto(got);
    HttpClient::shared().get(server.url("/user/license"), cb2.success, cb2.failure);
    ASSERT_TRUE(pumpUntil([&] { return out->answers && got->answers; }));
    ASSERT_TRUE(out->response);
    ASSERT_TRUE(got->response);
    // A JSON string body served as text/html is still parsed into a Json string.
    EXPECT_EQ(got->response->json, "条款");

    auto seen = server.requests();
    auto upload = std::find_if(seen.begin(), seen.end(), [](auto& r) { return r.path == "/upload"; });
    ASSERT_NE(upload, seen.end());
    EXPECT_EQ(upload->headers["authorization"], "cred");
    // rfind with start position 0 can only match at the start, so this checks that the header
    // begins with the multipart prefix and a boundary.
    EXPECT_EQ(upload->headers["content-type"].rfind("multipart/form-data; boundary=", 0), 0u);
    std::map<std::string, zqtest::LoopbackServer::Request::Part> parts;
    for (auto& p : upload->parts)
        parts[p.name] = p;
    EXPECT_EQ(parts["title"].content, "标题");
    EXPECT_EQ(parts["text"].content, "正文");
    EXPECT_EQ(parts["file"].fileName, "a.png");
    EXPECT_EQ(parts["file"].contentType, "image/png");
    EXPECT_EQ(parts["file"].content, std::string("\x89PNG\0\1", 6));
}

TEST_F(RealTransport, RefusedConnectionGivesMinus1004)
{
    auto out = std::make_shared<Outcome>();
    auto cb = recordInto(out);
    // unusedPort gives a port on another loopback address that nothing listens on, so the
    // connection is refused. That must map to -1004 in NSURLErrorDomain.
    auto url = "http://127.0.0.24:" + std::to_string(zqtest::LoopbackServer::unusedPort("127.0.0.24")) + "/api";
    HttpClient::shared().postJson(url, Json::object(), cb.success, cb.failure);
    ASSERT_TRUE(pumpUntil([&] { return out->answers > 0; }));
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->code, -1004);
    EXPECT_EQ(out->error->message(), "未能连接到服务器。");
    EXPECT_EQ(out->error->domain, "NSURLErrorDomain");
}

TEST_F(RealTransport, TimeOutAndCancelAreToldApartAndAnsweredOnce)
{
    // The trailing true asks the server to hold this reply; releaseHeld lets it go further down.
    server.on("/slow", [](const auto&) { return zqtest::LoopbackServer::Reply { 200, "application/json", "{}", true }; });

    // Each request takes the timeout that is set when it is posted, so the first request gets 0.5
    // s and the second gets 60 s.
    HttpClient::shared().setTimeout(0.5);
    auto timedOut = std::make_shared<Outcome>();
    auto cb = recordInto(timedOut);
    HttpClient::shared().postJson(server.url("/slow"), Json::object(), cb.success, cb.failure);

    HttpClient::shared().setTimeout(60);
    auto cancelled = std::make_shared<Outcome>();
    auto cb2 = recordInto(cancelled);
    auto task = HttpClient::shared().postJson(server.url("/slow"), Json::object(), cb2.success, cb2.failure);

    // The test waits until the server has seen both requests, so the timeout and the cancel act on
    // requests that are really in flight.
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() >= 2; }));
    task->cancel();
    EXPECT_EQ(cancelled->answers, 0) << "a cancel is answered on the run loop, not inside cancel()";
    // Moves the run loop's clock by 0.5 s. That fires the first request's timeout and runs the
    // answer the cancel posted.
    RunLoop::main().advance(0.5);

    ASSERT_TRUE(timedOut->error);
    EXPECT_EQ(timedOut->error->code, -1001);
    EXPECT_EQ(timedOut->error->message(), "请求超时。");
    ASSERT_TRUE(cancelled->error);
    EXPECT_EQ(cancelled->error->code, -999);
    EXPECT_EQ(cancelled->error->message(), "已取消");
    // A task answered by cancellation counts as finished.
    EXPECT_TRUE(task->isFinished());

    // The held replies arriving late change nothing.
    server.releaseHeld();
    // A second cancel on a finished task, plus the replies that arrive late, must add no answers.
    task->cancel();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // 120 s is well past the 60 s timeout of the cancelled request, so this also shows that no
    // timeout answer follows a cancel.
    RunLoop::main().advance(120);
    EXPECT_EQ(timedOut->answers, 1);
    EXPECT_EQ(cancelled->answers, 1);
}

// ---- Fake transport

class Fake : public testing::Test {
protected:
    void SetUp() override
    {
        previous = HttpClient::shared().transport();
        HttpClient::shared().setTransport(fake);
    }
    void TearDown() override
    {
        HttpClient::shared().setTransport(previous);
        HttpClient::shared().resetForTesting();
    }
    std::shared_ptr<HttpTransport> previous;
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
};

// Three ways to answer are shown: a fixed Json per path, a function of the request, and a fallback
// for paths with no handler. The fallback catches "/other?q=1".
TEST_F(Fake, AnswersThroughTheRunLoopFromHandlersPerPath)
{
    fake->on("/api/cinema/list", Json { { "respStatus", 1 } });
    fake->on("/api/echo", [](const HttpRequest& r) { return FakeReply::json(Json { { "got", r.json } }); });
    fake->setFallback([](const HttpRequest&) { return FakeReply::json(Json { { "fallback", true } }); });

    auto a = std::make_shared<Outcome>(), b = std::make_shared<Outcome>(), c = std::make_shared<Outcome>();
    auto ca = recordInto(a), cb = recordInto(b), cc = recordInto(c);
    HttpClient::shared().postJson("http://127.0.0.1:10080/api/cinema/list", Json::object(), ca.success, ca.failure);
    HttpClient::shared().postJson("http://127.0.0.1:10080/api/echo", Json { { "x", 1 } }, cb.success, cb.failure,
                                  { { "k", "v" } });
    HttpClient::shared().get("http://127.0.0.1:10080/other?q=1", cc.success, cc.failure);
    EXPECT_EQ(a->answers + b->answers + c->answers, 0) << "answers never arrive inside the call";

    // A single idle run delivers all three answers.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(a->response->json["respStatus"], 1);
    EXPECT_EQ(b->response->json["got"]["x"], 1);
    EXPECT_EQ(c->response->json["fallback"], true);

    ASSERT_EQ(fake->requestsTo("/api/echo").size(), 1u);
    EXPECT_EQ(fake->requestsTo("/api/echo")[0].headers.at("k"), "v");
    // Requests are recorded in the order they were sent, so index 2 is the GET.
    EXPECT_EQ(fake->requests().size(), 3u);
    EXPECT_EQ(fake->requests()[2].method, "GET");
}

// At 1.9 s the 2 s reply is still pending. The error reply, the cancel and the unregistered path,
// which has no fallback here and reads as a 404, have all been answered. By 2.1 s the late reply
// has come. The dropped reply is answered only by the 30 s timeout, with -1001. The final 100 s
// shows that each request got exactly one answer.
TEST_F(Fake, DelaysErrorsDropsAndCancels)
{
    fake->on("/late", [](const HttpRequest&) {
        auto r = FakeReply::json(Json::object());
        r.delay = 2;
        return r;
    });
    fake->on("/offline", [](const HttpRequest&) { return FakeReply::error(-1009); });
    fake->on("/hang", [](const HttpRequest&) {
        FakeReply r;
        r.drop = true;
        return r;
    });
    HttpClient::shared().setTimeout(30);

    auto late = std::make_shared<Outcome>(), offline = std::make_shared<Outcome>(), hang = std::make_shared<Outcome>(),
         cancelled = std::make_shared<Outcome>(), missing = std::make_shared<Outcome>();
    auto c1 = recordInto(late), c2 = recordInto(offline), c3 = recordInto(hang), c4 = recordInto(cancelled),
         c5 = recordInto(missing);
    HttpClient::shared().postJson("http://h/late", {}, c1.success, c1.failure);
    HttpClient::shared().postJson("http://h/offline", {}, c2.success, c2.failure);
    HttpClient::shared().postJson("http://h/hang", {}, c3.success, c3.failure);
    auto task = HttpClient::shared().postJson("http://h/late", {}, c4.success, c4.failure);
    HttpClient::shared().postJson("http://h/nowhere", {}, c5.success, c5.failure);
    // The cancel comes right after posting, long before the 2 s reply is due, so the task is
    // answered with -999.
    task->cancel();

    RunLoop::main().advance(1.9);
    EXPECT_EQ(late->answers, 0);
    EXPECT_EQ(offline->error->code, -1009);
    EXPECT_EQ(offline->error->message(), "似乎已断开与互联网的连接。");
    EXPECT_EQ(cancelled->error->code, -999);
    EXPECT_EQ(missing->error->code, -1011);
    EXPECT_EQ(missing->error->message(), "Request failed: not found (404)");
    RunLoop::main().advance(0.2);
    EXPECT_TRUE(late->response);
    EXPECT_EQ(hang->answers, 0);
    // The clock now stands 32.1 s after the requests were posted, past the 30 s timeout that ends
    // the dropped request.
    RunLoop::main().advance(30);
    EXPECT_EQ(hang->error->code, -1001);
    RunLoop::main().advance(100);
    for (auto& o : { late, offline, hang, cancelled, missing })
        EXPECT_EQ(o->answers, 1);
}

// By default a JSON body served as text/html is accepted. Once only application/json is accepted,
// the same reply fails, and the error names the content type without its charset parameter.
TEST_F(Fake, AcceptedContentTypesAreSettable)
{
    fake->on("/page", [](const HttpRequest&) {
        FakeReply r;
        r.headers = { { "Content-Type", "text/html; charset=UTF-8" } };
        r.body = "{\"ok\":true}";
        return r;
    });
    auto first = std::make_shared<Outcome>(), second = std::make_shared<Outcome>();
    auto c1 = recordInto(first), c2 = recordInto(second);
    HttpClient::shared().get("http://h/page", c1.success, c1.failure);
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(first->response);

    HttpClient::shared().setAcceptedContentTypes({ "application/json" });
    HttpClient::shared().get("http://h/page", c2.success, c2.failure);
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(second->error);
    EXPECT_EQ(second->error->message(), "Request failed: unacceptable content-type: text/html");
}

// Duplicate field names and an empty field each keep their own part, in the given order, and the
// file part follows the fields. The path and host come from the URL without its query.
TEST(HttpRequest, MultipartBodyKeepsTheFieldOrderAndABoundaryNoPartContains)
{
    HttpRequest r;
    r.url = "http://127.0.0.1:10080/content/article/publish/v1.2?x=1";
    r.contentType = "multipart/form-data";
    r.fields = { { "title", "t" }, { "text", "body" }, { "movie_id", "7" }, { "image_url", "u1" }, { "aside", "" },
                 { "image_url", "u2" } };
    r.files = { { "file", "a.jpg", "image/jpeg", "JPEGDATA" } };
    auto body = r.bodyBytes();
    auto boundary = r.multipartBoundary();
    EXPECT_EQ(r.contentTypeHeader(), "multipart/form-data; boundary=" + boundary);
    EXPECT_EQ(r.path(), "/content/article/publish/v1.2");
    EXPECT_EQ(r.host(), "127.0.0.1");

    std::size_t at = 0;
    for (const char* name : { "\"title\"", "\"text\"", "\"movie_id\"", "\"image_url\"", "\"aside\"", "\"image_url\"",
                              "\"file\"; filename=\"a.jpg\"" }) {
        // Each search starts just past the previous match, so the names must appear in exactly
        // this order, and the repeated image_url must appear twice.
        auto next = body.find(name, at);
        ASSERT_NE(next, std::string::npos) << name;
        at = next + 1;
    }
    EXPECT_NE(body.find("Content-Type: image/jpeg\r\n\r\nJPEGDATA\r\n"), std::string::npos);
    // The last 6 bytes beyond the boundary are two leading dashes, two trailing dashes and CRLF,
    // so the body ends with the closing delimiter.
    EXPECT_EQ(body.substr(body.size() - boundary.size() - 6), "--" + boundary + "--\r\n");

    // A part that happens to contain the boundary forces another one.
    r.fields.push_back({ "evil", "--" + boundary });
    // The body must now open with a delimiter line for the new boundary.
    EXPECT_EQ(r.bodyBytes().find("--" + r.multipartBoundary() + "\r\n"), 0u);
    // The new boundary must not occur inside the field's content, which means it differs from the
    // old one.
    EXPECT_EQ(std::string("--" + boundary).find(r.multipartBoundary()), std::string::npos);
}

// statusError always uses code -1011. Known statuses get their reason phrase; any other 5xx reads
// "server error" and any other 4xx reads "client error".
TEST(HttpClientErrors, StatusReasonsAndTransportTexts)
{
    struct Case {
        int status;
        const char* text;
    };
    const Case statuses[] = {
        { 400, "Request failed: bad request (400)" },       { 401, "Request failed: unauthorized (401)" },
        { 403, "Request failed: forbidden (403)" },         { 502, "Request failed: bad gateway (502)" },
        { 503, "Request failed: service unavailable (503)" }, { 599, "Request failed: server error (599)" },
        { 418, "Request failed: client error (418)" },
    };
    for (const auto& c : statuses) {
        auto e = HttpClient::statusError(c.status);
        EXPECT_EQ(e.code, -1011);
        EXPECT_EQ(e.message(), c.text);
    }
    const std::pair<long, const char*> transport[] = {
        { -1001, "请求超时。" },
        { -1003, "未能找到使用指定主机名的服务器。" },
        { -1004, "未能连接到服务器。" },
        { -1005, "网络连接已中断。" },
        { -1009, "似乎已断开与互联网的连接。" },
        { -999, "已取消" },
    };
    for (const auto& [code, text] : transport) {
        // transportError keeps the code it is given, puts it in NSURLErrorDomain, and gives it the
        // matching localized text.
        auto e = HttpClient::transportError(code);
        EXPECT_EQ(e.code, code);
        EXPECT_EQ(e.message(), text);
        EXPECT_EQ(e.domain, "NSURLErrorDomain");
    }
}
