#pragma once
// Shared by the payment tests: the app over the dev server signed in as the demo user, an
// unpaid order of the demo user made by the server, the payment page pushed on a stack of plain
// screens as each origin pushes it, the wallet apps and the Apple Pay gateway under the test's
// control, and the notifications of the purchase screens recorded.
#include "../seats/SeatScreenTest.h"
#include "../support/app/PostedNotifications.h"
#include "order/OrderFinishViewController.h"
#include "order/PayViewController.h"
#include "order/PurchaseSucceededLoadData.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/PassKit.h"
#include "platform/sdk/WeChat.h"
#include "platform/ui/SystemAlert.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace paytest {

inline const char* kPayTypes = "/api/pay/OnlineTicketPayTypeList";
inline const char* kPayData = "/api/pay/GetThirdPartyPayData";
inline const char* kStatus = "/api/order/GetOrderStatus";
inline const char* kReport = "/api/pay/PayReturnNotification";
inline const char* kCancel = "/api/order/CancelOrder";
inline const char* kInfo = "/api/order/GetOrderInfo";
inline const char* kAwards = "/api/order/getOrderActivityGoods";

inline Json ok(Json body = Json::object())
{
    body["respStatus"] = 1;
    if (!body.contains("respMsg"))
        body["respMsg"] = "";
    return body;
}
inline FakeReply fail(long status, const char* text) { return FakeReply::json({ { "respStatus", status }, { "respMsg", text } }); }

// The purchase screens' notifications, in the order posted, with their user info.
struct PurchasePosted : zqtest::PostedNotifications {
    PurchasePosted()
        : PostedNotifications({ "notifition_cancelOrderSuccess", "notifition_cancelOrderFailed", "notfictionCloseFliadView",
                                "notifition_getAwardData", "notifition_showInvalidTable" })
    {
    }
};

class PayTest : public seattest::SeatScreenTest {
protected:
    void SetUp() override
    {
        // No cinema notices over the screens.
        app.transport->on("/api/notify/getNotifyList", Json { { "respStatus", 1 }, { "notifyList", Json::array() },
                                                               { "conditionList", Json::array() } });
        seattest::SeatScreenTest::SetUp();
        gateway = std::make_shared<TestGatewayBackend>();
        ApplePayGatewayRequest::setBackend(gateway);
        AlipaySDK::defaultService().resetForTesting();
    }
    void TearDown() override
    {
        PurchaseSucceededLoadData::stopTimer();
        for (const auto& a : SystemAlert::visibleAlerts())
            a->dismiss();
        app.navigation()->popToRootViewController(false);
        ApplePayGatewayRequest::setBackend(nullptr);
        Device::current().resetForTesting();
        seattest::SeatScreenTest::TearDown();
    }

    // An unpaid ticket order of the demo user, payable for `seconds`.
    std::string unpaidOrder(long seconds = 900)
    {
        devserver::Request r;
        r.path = "/dev/unpaid";
        r.body = Json { { "seconds", seconds } }.dump();
        return app.backend->handle(r).json().value("orderId", "");
    }
    Json devCall(const std::string& path, const Json& body)
    {
        devserver::Request r;
        r.path = path;
        r.body = body.dump();
        return app.backend->handle(r).json();
    }
    Json serverOrder(const std::string& id) { return app.backend->orderInfo(id); }

    // `below` plain screens (the root counts as the first), then the payment page for `orderId`.
    std::shared_ptr<PayViewController> openPay(const std::string& orderId, std::optional<std::string> origin = std::nullopt,
                                               size_t below = 4, bool haveSale = false, const std::string& fen = "3500.0")
    {
        app.navigation()->popToRootViewController(false);
        stack = { app.navigation()->topViewController() };
        for (size_t i = 1; i < below; ++i) {
            stack.push_back(ViewController::create());
            app.navigation()->pushViewController(stack.back(), false);
        }
        draft = BuildOrderModel::create();
        draft->strAllPrice = fen;
        draft->strDate = "12月14日";
        draft->strCinema = "星光影城";
        page = PayViewController::create();
        page->set_orderId(orderId);
        page->set_orderModel(draft);
        page->set_viewName(origin);
        page->setIsHaveSale(haveSale);
        app.navigation()->pushViewController(page, false);
        stack.push_back(page);
        app.runUntilIdle();
        app.advance(0.6);
        zqtest::layout();
        return page;
    }
    std::shared_ptr<ViewController> top() const { return app.navigation()->topViewController(); }
    long topIndex() const
    {
        auto at = std::find(stack.begin(), stack.end(), top());
        return at == stack.end() ? -1 : long(at - stack.begin());
    }
    std::shared_ptr<OrderFinishViewController> finishPage() const
    {
        return std::dynamic_pointer_cast<OrderFinishViewController>(top());
    }
    // Taps a pay-type row's check button, then "支付".
    bool pay(long row)
    {
        page->tablePay()->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableViewScrollPosition::Top, false);
        zqtest::layout();
        auto check = page->checkButton(row);
        if (check && zqtest::tap(check) && zqtest::tap(page->btnPay()))
            return true;
        ADD_FAILURE() << "cannot pay with row " << row << "; on screen: " << testing::PrintToString(app.visibleTexts());
        return false;
    }
    // The row of a pay type by its code (0 when not offered).
    long rowOf(const std::string& code) const
    {
        const auto& ways = page->payWays();
        for (size_t i = 0; i < ways.size(); ++i)
            if (ways[i]->payTypeCode.value_or("") == code)
                return long(i) + 1;
        return 0;
    }
    std::shared_ptr<SystemAlert> alert() const
    {
        auto shown = SystemAlert::visibleAlerts();
        return shown.empty() ? nullptr : shown.back();
    }
    bool hud() const { return page->view()->viewWithTag(HudOverlayView::kOverlayTag) != nullptr; }
    std::vector<Json> bodies(const char* path) const
    {
        std::vector<Json> out;
        for (const auto& r : app.transport->requestsTo(path))
            out.push_back(r.json["b"]);
        return out;
    }

    std::shared_ptr<TestGatewayBackend> gateway;
    std::vector<std::shared_ptr<ViewController>> stack;
    std::shared_ptr<BuildOrderModel> draft;
    std::shared_ptr<PayViewController> page;
};

} // namespace paytest
