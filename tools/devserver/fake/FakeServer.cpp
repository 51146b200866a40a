// The adapter between the fake transport's requests and the backend.
#include "FakeServer.h"
#include "platform/foundation/RunLoop.h"
#include <QUrl>
#include <cctype>

namespace devserver {

// Starts from the environment's options and swaps in the main run loop's wall clock, so backend
// time follows the test's run loop; a missing log function becomes a no-op, so o.log is never
// empty.
std::shared_ptr<Backend> makeTestBackend(std::function<void(const std::string&)> log)
{
    Options o = optionsFromEnvironment();
    o.clock = [] { return RunLoop::main().wallClockMillis(); };
    o.log = log ? std::move(log) : [](const std::string&) {};
    return std::make_shared<Backend>(std::move(o));
}

Request toBackendRequest(const HttpRequest& request)
{
    Request r;
    r.method = request.method;
    // The path is fully decoded while the query keeps its percent-encoding: "/a%20b?x=%20" gives
    // path "/a b" and query "x=%20".
    QUrl url(QString::fromStdString(request.url));
    r.path = url.path(QUrl::FullyDecoded).toStdString();
    r.query = url.query(QUrl::FullyEncoded).toStdString();
    // Names are lowercased before insertion, so a later header differing only in case overwrites
    // an earlier one.
    for (const auto& [name, value] : request.headers) {
        std::string lower = name;
        for (auto& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        r.headers[lower] = value;
    }
    std::string host = url.host().toStdString();
    if (!host.empty())
        r.headers["host"] = host + ":" + std::to_string(url.port(80));
    // Multipart is chosen when the content type says so or when any field or file is present;
    // fields come first as parts without file name or type, then files. Only a non-multipart POST
    // gets the JSON as its body, and null JSON leaves the body empty.
    if (request.contentType.rfind("multipart/", 0) == 0 || !request.fields.empty() || !request.files.empty()) {
        r.multipart = true;
        for (const auto& f : request.fields)
            r.parts.push_back({ f.name, "", "", f.value });
        for (const auto& f : request.files)
            r.parts.push_back({ f.name, f.fileName, f.contentType, f.data });
    } else if (request.method == "POST") {
        r.body = request.json.is_null() ? std::string() : request.json.dump();
    }
    return r;
}

FakeReply toFakeReply(const Reply& reply, const HttpRequest& request)
{
    FakeReply f;
    f.status = reply.status;
    f.headers = reply.headers;
    f.headers["content-type"] = reply.contentType;
    f.body = reply.body;
    // Drop marks the reply dropped; Timeout reports -1001 after the request's own time-out; Slow
    // and Lost delay the normal reply by the backend's delay; other faults pass the reply
    // unchanged.
    switch (reply.fault) {
    case Fault::Drop:
        f.drop = true;
        break;
    case Fault::Timeout:
        f.errorCode = -1001;
        f.delay = request.timeout;
        break;
    case Fault::Slow:
    case Fault::Lost:
        f.delay = reply.delay;
        break;
    default:
        break;
    }
    return f;
}

namespace {
// Wraps the body in an "h"/"b" envelope with a fixed client header and the backend's app key,
// hands it to the backend under "/api", and returns the reply parsed as JSON.
Json api(Backend& backend, const std::string& path, const Json& body)
{
    Request r;
    r.path = "/api" + path;
    r.headers["host"] = "127.0.0.1:10080";
    Json header = { { "v", "1.0" }, { "a", backend.options().appKey }, { "av", "3.2.0" }, { "c", "" },
                    { "d", "devserver-seat-map" }, { "clientType", "80" }, { "clientSystemVersion", "9.3" },
                    { "clientBrand", "iPhone 6" } };
    r.body = Json { { "h", header }, { "b", body } }.dump();
    return backend.handle(r).json();
}
} // namespace

// Walks the cinema's movies, then each movie's showtime days, and stops at the first showtime
// whose hall name matches; missing keys read as empty arrays or zero, so such replies simply yield
// no match.
Json showtimeOfHall(Backend& backend, int cinemaId, const std::string& hallName)
{
    Json movies = api(backend, "/cinema/HotMoviesByCinemaId", { { "cinemaId", cinemaId } });
    for (const auto& movie : movies.value("movies", Json::array())) {
        Json list = api(backend, "/showtime/ShowtimesByCinemaIdAndMovieId",
                        { { "cinemaId", cinemaId }, { "movieId", movie.value("movieId", 0) }, { "deviceWidth", 750 } });
        for (const auto& day : list.value("showtimes", Json::array()))
            for (const auto& s : day.value("showtimes", Json::array()))
                if (s.contains("hall") && s["hall"].value("hallName", "") == hallName) {
                    Json seats = api(backend, "/showtime/OnlineSeatsByShowtimeId",
                                     { { "showtimeId", s.value("showtimeId", 0LL) }, { "deviceWidth", 750 } });
                    return { { "list", list }, { "showtime", s }, { "seats", seats } };
                }
    }
    return nullptr;
}

Json seatMapOfHall(Backend& backend, int cinemaId, const std::string& hallName)
{
    Json found = showtimeOfHall(backend, cinemaId, hallName);
    // A null result passes through unchanged.
    return found.is_null() ? found : found["seats"];
}

void attach(FakeTransport& transport, std::shared_ptr<Backend> backend)
{
    // The lambda holds its own copy of the shared pointer, so the backend lives as long as the
    // fallback does.
    transport.setFallback([backend](const HttpRequest& request) {
        return toFakeReply(backend->handle(toBackendRequest(request)), request);
    });
}

} // namespace devserver
