// The whole purchase road in the app over the dev server's backend: two seats, order
// confirmation, creation and seat lock, the payment page, a wallet that approves, verification,
// the result page with "购买成功" and the card pack; once per provider, then with each kind of
// fault at each call on the way. Whatever fails, success shows only for an order the server
// holds as paid, and the order ends paid, or unpaid (the card pack offers it), or cancelled or
// expired with its seats free.
#include "PayTestSupport.h"
#include "cardpack/UserCardViewController.h"
#include "order/BuildOrderViewController.h"

// Inside the helpers' namespace rather than a using-directive, which would reach the
// files compiled after this one in a unity batch.
namespace paytest {

namespace {

class Road : public PayTest {
protected:
    struct Outcome {
        std::string orderId;
        bool reachedPayPage = false;
        bool success = false;  // "购买成功" shown
        bool finished = false; // the result page opened
        std::string stopped;   // where the road stopped early, with what was on screen
    };

    // Drives the road with `code`'s wallet approving; stops where the app stops. `atPayPage`
    // runs once the payment page is up, before paying.
    Outcome drive(const std::string& code, const std::function<void()>& atPayPage = {})
    {
        Outcome out;
        app.apps->installAll();
        app.transport->on("/api/goods/getValidGoodsListByCinemaId", ok({ { "goodsList", Json::array() } }));
        tips->shown.clear();
        // The plain price of the showtime, which the server checks the order against.
        open("2号厅", [this](ChooseSeatsController& s) {
            const Json prices = found["showtime"].value("priceList", Json::object());
            s.servicePrice = prices.value("priceService", 0);
            s.totalPrice = prices.value("priceBasic", 0) + s.servicePrice;
        });
        auto stop = [&](const char* where) {
            out.stopped = std::string(where) + ": " + testing::PrintToString(app.visibleTexts());
            return out;
        };
        long x = -1, y = 0;
        for (; y < 8 && x < 0; ++y)
            x = freeRun(y, 2);
        --y;
        if (x < 0 || !tapSeat(x, y) || !tapSeat(x + 1, y) || !app.tapText("下一步"))
            return stop("seats");
        app.runUntilIdle();
        app.advance(1.5);
        auto order = std::dynamic_pointer_cast<BuildOrderViewController>(top());
        if (!order || !order->btnNext())
            return stop("confirmation");
        zqtest::tap(order->btnNext());
        for (int i = 0; i < 75 && !std::dynamic_pointer_cast<PayViewController>(top()); ++i)
            app.advance(1);
        out.orderId = order->orderId();
        page = std::dynamic_pointer_cast<PayViewController>(top());
        if (page) {
            out.reachedPayPage = true;
            app.advance(1);
            if (atPayPage)
                atPayPage();
            if (long row = rowOf(code); row > 0 && pay(row)) {
                app.runUntilIdle();
                if (auto sheet = page->paymentSheet()) {
                    app.advance(0.5);
                    sheet->authorize();
                } else if (app.apps->hasPendingRequest()) {
                    app.apps->approve();
                }
            }
        }
        app.advance(75);
        out.success = std::find(tips->shown.begin(), tips->shown.end(), "购买成功") != tips->shown.end();
        for (const auto& vc : app.navigation()->viewControllers())
            out.finished = out.finished || std::dynamic_pointer_cast<OrderFinishViewController>(vc);
        for (const auto& a : SystemAlert::visibleAlerts())
            a->dismiss();
        return out;
    }

    void expectNeverLost(const Outcome& o)
    {
        if (o.orderId.empty()) {
            EXPECT_FALSE(o.success || o.finished);
            return;
        }
        const Json order = serverOrder(o.orderId);
        ASSERT_FALSE(order.is_null());
        const long pay = order.value("payStatus", 0L), status = order.value("orderStatus", 0L);
        if (o.success || o.finished) {
            EXPECT_EQ(pay, 1);
        }
        const bool paid = pay == 1, unpaid = status == 10 && pay == 0, ended = status == 100 && pay == 0;
        EXPECT_TRUE(paid || unpaid || ended) << order.dump();
    }
};

TEST_F(Road, EachProviderBuysTheTickets)
{
    for (const char* code : { "ALIPAYCASH", "WX_APP", "SXAPPLEPAY" }) {
        SCOPED_TRACE(code);
        ApplePayGatewayRequest::setBackend(nullptr); // the simulated wallet pays at the server
        devCall("/dev/nextOrder", { { "issueAfterPolls", 2 } });
        auto o = drive(code);
        ASSERT_TRUE(o.reachedPayPage) << o.stopped;
        EXPECT_TRUE(o.finished);
        EXPECT_TRUE(o.success);
        EXPECT_EQ(serverOrder(o.orderId)["orderStatus"], 30);
        // The card pack came after the awards.
        EXPECT_TRUE(std::dynamic_pointer_cast<UserCardViewController>(top()));
        expectNeverLost(o);
    }
}

TEST_F(Road, IssueFailureShowsTheOverlayAndTheMoneyGoesBack)
{
    ApplePayGatewayRequest::setBackend(nullptr);
    devCall("/dev/nextOrder", { { "issue", 40 }, { "issueAfterPolls", 1 } });
    tips->shown.clear();
    auto o = drive("ALIPAYCASH");
    ASSERT_TRUE(o.finished) << o.stopped;
    EXPECT_FALSE(o.success);
    const Json order = serverOrder(o.orderId);
    EXPECT_EQ(order["orderStatus"], 40);
    EXPECT_EQ(order["onlineTickets"]["refundStatus"], 1);
    EXPECT_TRUE(app.showsText("购买失败！"));
}

TEST_F(Road, FaultsAtEachCallNeverShowSuccessForAnUnpaidOrder)
{
    const char* paths[] = { "/api/order/CreateOrder", "/api/order/GetOrderStatus", "/api/pay/OnlineTicketPayTypeList",
                            "/api/pay/GetThirdPartyPayData", "/dev/pay", "/api/pay/PayReturnNotification",
                            "/api/order/GetOrderInfo", "/api/order/getOrderActivityGoods" };
    const devserver::Fault kinds[] = { devserver::Fault::ServerError, devserver::Fault::Drop, devserver::Fault::Timeout,
                                       devserver::Fault::Malformed, devserver::Fault::Slow };
    for (const char* path : paths) {
        for (auto kind : kinds) {
            SCOPED_TRACE(std::string(path) + " " + devserver::faultName(kind));
            // Four status polls before the payment counts, so that reports go out; two more
            // before the tickets.
            devCall("/dev/nextOrder", { { "payAfterPolls", 4 }, { "issueAfterPolls", 2 } });
            const std::string p = path;
            auto inject = [this, p, kind] { app.backend->injectFault(p, kind, p == "/api/order/GetOrderStatus" ? 3 : 1, 5); };
            // The calls before the payment page fail on the way there; the others once paying.
            const bool early = p == "/api/order/CreateOrder" || p == "/api/pay/OnlineTicketPayTypeList";
            if (early)
                inject();
            auto o = drive("ALIPAYCASH", early ? std::function<void()>() : inject);
            expectNeverLost(o);
            app.backend->clearFaults();
            app.navigation()->popToRootViewController(false);
            app.advance(1);
        }
    }
}

} // namespace

} // namespace paytest
