// The road of one ticket purchase at the service level: the app's own client operations, over
// the fake transport, against the dev server's backend, on the virtual run loop.
#include "DevServerClient.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "models/CardPackModels.h"
#include "models/CinemaModels.h"
#include "models/OrderModels.h"
#include "models/PayModels.h"
#include "models/SeatModels.h"
#include "models/ShowTimeModels.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/RunLoop.h"
#include "services/ServicesCinema.h"
#include "services/ServicesOrder.h"
#include "services/ServicesPay.h"
#include "services/ServicesShowTime.h"
#include "services/ServicesUser.h"
#include <gtest/gtest.h>

using devtest::Json;

namespace {

// Swaps the shared HttpClient's transport for a fake one wired to a fresh backend, so the app's
// own service calls reach the dev server in process.
class PurchaseRoad : public testing::Test {
protected:
    void SetUp() override
    {
        // A new backend for each test keeps orders and sign-ins from carrying over between tests.
        backend = devserver::makeTestBackend();
        // Saved before replacement so TearDown can put it back for tests that follow.
        previous = HttpClient::shared().transport();
        transport = std::make_shared<FakeTransport>();
        // The backend is attached before the transport is installed, so the first request already
        // has a handler.
        devserver::attach(*transport, backend);
        HttpClient::shared().setTransport(transport);
    }
    void TearDown() override { HttpClient::shared().setTransport(previous); }

    // Runs the loop until `done` holds; fails the test instead of waiting for ever.
    void until(const std::function<bool()>& done)
    {
        // At most 50 idle runs; done is checked before each run, so a condition that already holds
        // costs none.
        for (int i = 0; i < 50 && !done(); ++i)
            RunLoop::main().runUntilIdle();
        ASSERT_TRUE(done());
    }

    // The login screen's steps: the nonce, the scrambled password, the credential stored.
    bool signIn(const std::string& mobile, const std::string& password)
    {
        // The failed flag lets a transport error end the wait as well as a nonce.
        std::optional<std::string> nonce;
        bool failed = false;
        ServicesUser::requestLogin(mobile, [&](std::optional<std::string> n) { nonce = n; },
                                   [&](const std::shared_ptr<HttpTask>&, const Error&) { failed = true; });
        until([&] { return nonce.has_value() || failed; });
        if (!nonce)
            return false;
        Json reply;
        // The login request is built here because the password must be scrambled with the nonce;
        // xorKey's empty result becomes an empty string. The failure callback is empty, so an
        // error leaves reply null and until fails.
        ZQNetWorkRequest::POST(ZQServer::ticketUrl("/account/login"),
                               { { "mobileno", mobile }, { "passwd", Tool::xorKey(password, *nonce).value_or("") },
                                 { "deviceToken", "" }, { "getuiClientId", "" } },
                               [&](const std::shared_ptr<HttpTask>&, const Json& r) { reply = r; }, {});
        until([&] { return !reply.is_null(); });
        if (reply.value("respStatus", 0) != 1)
            return false;
        // Later service calls in the test send the credential stored here.
        Config::saveUserCredential(reply.value("credential", ""));
        return true;
    }

    std::shared_ptr<devserver::Backend> backend;
    std::shared_ptr<FakeTransport> transport;
    std::shared_ptr<HttpTransport> previous;
};

} // namespace

TEST_F(PurchaseRoad, SignInWithTheScrambledPassword)
{
    // A wrong password must fail and leave no non-empty credential stored.
    EXPECT_FALSE(signIn("13800138000", "12345"));
    EXPECT_FALSE(Config::getUserCredential().has_value() && !Config::getUserCredential()->empty());
    ASSERT_TRUE(signIn("13800138000", "123456"));
    // What went over the wire was the scrambled text, never the password.
    for (const auto& r : transport->requestsTo("/api/account/login")) {
        // Checks every recorded login request, the rejected one included.
        std::string sent = r.json["b"].value("passwd", "");
        EXPECT_FALSE(sent.empty());
        // The scrambled text may hold only uppercase hexadecimal digits.
        EXPECT_EQ(sent.find_first_not_of("0123456789ABCDEF"), std::string::npos) << sent;
        // "12345" begins both passwords tried, so this also shows neither went out in plain text.
        EXPECT_EQ(sent.find("12345"), std::string::npos);
    }
    std::shared_ptr<RequestResult> renewed;
    // Renewing the sign-in must give back a 32-character credential.
    ServicesUser::keepLogin([&](std::shared_ptr<RequestResult> r) { renewed = r; }, {});
    until([&] { return renewed != nullptr; });
    EXPECT_EQ(renewed->credential.value_or("").size(), 32u);
}

TEST_F(PurchaseRoad, OneTicketFromFilmToCardPack)
{
    ASSERT_TRUE(signIn("13800138000", "123456"));
    Error lastError;
    // Keeps the last error so a failed order can print its domain.
    auto failure = [&](const Error& e) { lastError = e; };

    // Films of the cinema.
    std::vector<std::shared_ptr<HotMovieListModel>> films;
    bool filmsDone = false;
    ServicesCinema::getHotMoviesByCinemaId(101, [&](auto list) { films = list; filmsDone = true; }, failure);
    until([&] { return filmsDone; });
    std::int64_t movieId = 0;
    // Picks the first film whose buyTicketStatus is present and non-zero.
    for (const auto& f : films)
        if (f->buyTicketStatus && f->buyTicketStatus->intValue() && !movieId)
            movieId = f->movieId->longLongValue();
    ASSERT_NE(movieId, 0);

    // Showtimes.
    std::shared_ptr<ShowTimeModel> showtimes;
    ServicesShowTime::getCinemaMovieShowTime(movieId, 101, [&](auto m) { showtimes = m; }, failure);
    until([&] { return showtimes != nullptr; });
    ASSERT_FALSE(showtimes->showtimes.empty());
    ASSERT_FALSE(showtimes->showtimes.back()->showtimes.empty());
    std::int64_t showtimeId = showtimes->showtimes.back()->showtimes.front()->showtimeId->longLongValue();

    // Seats: two free normal seats side by side in one row.
    std::shared_ptr<ShowTimeDetialModel> seatMap;
    ServicesShowTime::getMovieShowTimeDetial(showtimeId, [&](auto m) { seatMap = m; }, {});
    until([&] { return seatMap != nullptr; });
    // Collects two consecutive matching seats from one row: a change of y clears the list, so with
    // (y 3, a), (y 4, b), (y 4, c) it keeps a, then clears and ends with b and c.
    std::vector<std::string> seats;
    long row = -1;
    for (const auto& s : seatMap->seats) {
        if (!s->status || s->status->intValue() != 2 || !s->seatType || s->seatType->intValue() != 0)
            continue;
        if (s->y->longValue() != row) {
            row = s->y->longValue();
            seats.clear();
        }
        seats.push_back(s->seatId->stringValue());
        if (seats.size() == 2)
            break;
    }
    ASSERT_EQ(seats.size(), 2u);

    // The order: seats locked, status 10.
    std::shared_ptr<CreateOrderModel> created;
    bool createDone = false;
    const auto& prices = seatMap->showtime->priceList;
    // Two seats at basic plus service each: with priceBasic 3500 and priceService 200 the total is
    // 7400.
    const std::int64_t total = 2 * (prices->priceBasic->longLongValue() + prices->priceService->longLongValue());
    ServicesOrder::createOrder(showtimeId, seats, -1, 0, {}, {}, 0, 0, 0, total,
                               [&](auto m) { created = m; createDone = true; }, failure);
    until([&] { return createDone; });
    ASSERT_TRUE(created && created->orderId) << lastError.domain;
    std::string orderId = *created->orderId;
    // Polls the order once through orderCycle and returns (orderStatus, payStatus).
    auto status = [&] {
        std::shared_ptr<OrderWhileModel> polled;
        ServicesPay::orderCycle(orderId, [&](auto m) { polled = m; }, failure);
        until([&] { return polled != nullptr; });
        return std::make_pair(polled->orderStatus->intValue(), polled->payStatus->intValue());
    };
    EXPECT_EQ(status(), std::make_pair(10, 0));

    // Pay types and the provider's data.
    std::shared_ptr<PayModelList> payTypes;
    ServicesPay::getPayWayList(orderId, [&](auto m) { payTypes = m; }, failure);
    until([&] { return payTypes != nullptr; });
    ASSERT_FALSE(payTypes->list.empty());
    std::shared_ptr<ThirdPayModel> payData;
    // Stays 0 when no pay type has the code "WX_APP".
    long wechat = 0;
    for (const auto& t : payTypes->list)
        if (t->payTypeCode.value_or("") == "WX_APP")
            wechat = t->payTypeId->longValue();
    ServicesPay::getPayDetial(orderId, wechat, [&](auto m) { payData = m; }, failure);
    until([&] { return payData != nullptr; });
    EXPECT_FALSE(payData->formXml.value_or("").empty());

    // The simulated wallet reports the payment; the server moves the order to 30.
    bool walletDone = false;
    // Posted through the shared client, so it also travels over the fake transport; either
    // callback ends the wait, and the status check that follows judges the outcome.
    HttpClient::shared().postJson("http://127.0.0.1:10080/dev/pay", { { "orderId", orderId } },
                                  [&](const std::shared_ptr<HttpTask>&, const HttpResponse&) { walletDone = true; },
                                  [&](const std::shared_ptr<HttpTask>&, const Error&) { walletDone = true; });
    until([&] { return walletDone; });
    EXPECT_EQ(status(), std::make_pair(30, 1));

    // The order in the card pack's valid list.
    bool listed = false;
    std::optional<std::string> next;
    // Follows nextSeq for up to 10 pages, stopping once the order is found or no next page is
    // given.
    for (int page = 0; page < 10 && !listed; ++page) {
        std::shared_ptr<NewsOrderListModel> pack;
        // The first call passes an empty next, asking for the list from its start.
        ServicesOrder::getOrderList_News(1, next, true, [&](auto m) { pack = m; }, failure);
        until([&] { return pack != nullptr; });
        for (const auto& item : pack->commonList)
            listed = listed || (item->orderInfo && item->orderInfo->orderId.value_or("") == orderId);
        next = pack->nextSeq;
        if (next.value_or("").empty())
            break;
    }
    EXPECT_TRUE(listed);
}
