// The `devserver` executable answers a real HTTP client on its own loopback address: the same
// backend as the fake transport, over cpp-httplib.
#include "backend/Backend.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include "../support/DevServerProcess.h"

using devserver::Json;

namespace {

// A fixture that launches the devserver executable for each test and talks to it over real HTTP;
// SetUp fills host, and send and api read host, credential and network.
class FrontDoor : public testing::Test {
protected:
    void SetUp() override
    {
        // Turning off the proxy sends loopback requests straight to the server instead of through
        // any proxy set in the environment.
        network.setProxy(QNetworkProxy::NoProxy);
        // The path is resolved from the test binary's own directory, so the test depends on the
        // build tree placing tools/devserver beside the tests' directory.
        QString program = QCoreApplication::applicationDirPath() + "/../tools/devserver/devserver";
        // A fatal failure in SetUp stops gtest from running the test body, and the message shows
        // which path was looked for.
        ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
        std::string why;
        ASSERT_TRUE(server.start(program, { "--quiet" }, &why)) << why;
        // host comes from the running process; it builds every URL and is what the test expects
        // back inside image addresses.
        host = server.host();
    }

    // The reply as the test sees it; json() parses with exceptions off, so a body that is not JSON
    // gives a discarded value instead of throwing.
    struct Answer {
        int status = 0;
        std::string contentType;
        std::string body;
        Json json() const { return Json::parse(body, nullptr, false); }
    };

    // Blocks until the reply finishes; any method other than "GET" is sent as a POST carrying
    // body.
    Answer send(const std::string& method, const std::string& path, const std::string& body = {})
    {
        QNetworkRequest request(QUrl(QString::fromStdString("http://" + host + ":10080" + path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = method == "GET" ? network.get(request) : network.post(request, QByteArray::fromStdString(body));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The signal is connected before this check, so no finish is missed, and a reply that has
        // already finished never enters a loop nobody would quit.
        if (!reply->isFinished())
            loop.exec();
        Answer a;
        // With no HTTP status, such as on a failed connection, the invalid attribute converts to
        // 0.
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString().toStdString();
        a.body = reply->readAll().toStdString();
        // The manager owns the reply, so it is deleted later rather than at once.
        reply->deleteLater();
        return a;
    }

    // Wraps b in the app's envelope with the current credential in h; a null b sends the header
    // alone.
    Json api(const std::string& path, const Json& b = nullptr)
    {
        Json envelope = { { "h", { { "v", "1.0" }, { "a", "a14f8e848e40ac35d3598189" }, { "av", "3.2.0" }, { "c", credential },
                                   { "d", "6F9619FF-8B86-D011-B42D-00C04FC964FF" }, { "clientType", "80" },
                                   { "clientSystemVersion", "9.3" }, { "clientBrand", "iPhone 6" } } } };
        if (!b.is_null())
            envelope["b"] = b;
        return send("POST", path, envelope.dump()).json();
    }

    std::string host;
    std::string credential;
    zqtest::DevServerProcess server;
    // Declared last, so it is destroyed first, before the server process member.
    QNetworkAccessManager network;
};

} // namespace

// One walk through films, sign-in, seats, an order and its payment, then the content, image,
// unknown-path and license routes.
TEST_F(FrontDoor, AnswersTheRoadOfAPurchaseOverHttp)
{
    Json films = api("/api/cinema/HotMoviesByCinemaId", { { "cinemaId", 101 }, { "deviceWidth", 750 } });
    ASSERT_EQ(films.value("respStatus", 0), 1);
    ASSERT_FALSE(films["movies"].empty());
    // Addresses carry the host the client asked for.
    EXPECT_EQ(films["movies"][0].value("logoUrl", "").rfind("http://" + host + ":10080/img/poster/", 0), 0u);

    // The nonce must be fetched first; the password is scrambled with it before login.
    std::string nonce = api("/api/account/require", { { "mobileno", "13800138000" } }).value("nonce", "");
    Json login = api("/api/account/login", { { "mobileno", "13800138000" }, { "passwd", devserver::scramble("123456", nonce) },
                                             { "deviceToken", "" }, { "getuiClientId", "" } });
    ASSERT_EQ(login.value("respStatus", 0), 1);
    credential = login.value("credential", "");

    Json times = api("/api/showtime/ShowtimesByCinemaIdAndMovieId", { { "movieId", 1 }, { "cinemaId", 101 }, { "deviceWidth", 750 } });
    // Takes the first showtime of the last listed day.
    std::int64_t showtimeId = times["showtimes"].back()["showtimes"][0]["showtimeId"];
    Json map = api("/api/showtime/OnlineSeatsByShowtimeId", { { "showtimeId", showtimeId }, { "deviceWidth", 750 } });
    // One seat is bought, so the client's total is one basic price plus one service charge.
    const int unit = map["showtime"]["priceList"].value("priceBasic", 0) + map["showtime"]["priceList"].value("priceService", 0);
    std::string seat;
    // Keeps the first seat with status 2 and seatType 0; the seat.empty() test stops later matches
    // from replacing it.
    for (const auto& s : map["seats"])
        if (s["status"] == 2 && s["seatType"] == 0 && seat.empty())
            seat = std::to_string(s["seatId"].get<int>());
    Json order = api("/api/order/CreateOrder", { { "showtimeId", showtimeId }, { "seatIds", seat }, { "supplierId", "1" },
                                                 { "cinemaCardId", -1 }, { "cinemaCardItemId", 0 }, { "taopiaoItemId", 0 },
                                                 { "useTaopiaoTicketCount", 0 }, { "cikaOrCardItemId", 0 },
                                                 { "clientCalculationTotalPrice", double(unit) } });
    ASSERT_EQ(order.value("respStatus", 0), 1) << order.dump();
    std::string orderId = order.value("orderId", "");
    EXPECT_EQ(api("/api/order/GetOrderStatus", { { "orderId", orderId } }).value("orderStatus", 0), 10);
    // The payment report is posted to /dev/pay as plain JSON, outside the app envelope.
    Answer paid = send("POST", "/dev/pay", Json { { "orderId", orderId } }.dump());
    EXPECT_EQ(paid.status, 200);
    Json status = api("/api/order/GetOrderStatus", { { "orderId", orderId } });
    EXPECT_EQ(status.value("orderStatus", 0), 30);
    EXPECT_EQ(status.value("payStatus", 0), 1);

    // Content routes sit outside /api and report their status in h.s rather than respStatus.
    Json topic = api("/content/topic", { { "id", "0" }, { "width", 750 } });
    EXPECT_EQ(topic["h"].value("s", 0), 200);
    Answer picture = send("GET", "/img/poster/1.png!388");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    // Bytes one to three of a PNG file's signature spell "PNG".
    EXPECT_EQ(picture.body.substr(1, 3), "PNG");
    EXPECT_EQ(send("POST", "/api/no/such/path", "{}").status, 404);
    Answer license = send("GET", "/user/license");
    // The license reply is checked only for a non-empty h.m.
    EXPECT_FALSE(license.json()["h"].value("m", "").empty());
}
