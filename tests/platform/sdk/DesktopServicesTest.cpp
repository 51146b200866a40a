/*
 * Runs the desktop services with ZENTIQ_SIMULATE_APPS=1. A SystemAlert approval sheet decides a
 * simulated Alipay payment, and installDesktopServices provides the system URL handlers and device
 * token. The fixture records each /dev/pay order id in paid and routes safepay callback URLs back
 * into AlipaySDK. A payment's result therefore reaches payOrder's callback through the
 * application's open-URL path.
 */
#include "../device/DeviceTestSupport.h"

#include "platform/sdk/DesktopServices.h"
#include "platform/ui/SystemAlert.h"

#include <QUrl>
#include <cstdlib>

using namespace devtest;

namespace {

// The desktop set-up as a person uses it: ZENTIQ_SIMULATE_APPS=1 and the approval sheet.
class DesktopServicesTest : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        ::setenv("ZENTIQ_SIMULATE_APPS", "1", 1);
        ExternalApps::setHost(nullptr);
        installDesktopServices();
        transport->on("/dev/pay", [this](const HttpRequest& request) {
            paid.push_back(json::string(request.json, "orderId"));
            return FakeReply::json(Json { { "ok", true } });
        });
        app->onURL = [](const std::string& url) {
            if (QUrl(QString::fromStdString(url)).host() == "safepay")
                AlipaySDK::defaultService().processOrderWithPaymentResult(url, {});
            return true;
        };
    }
    void TearDown() override
    {
        // Dismissing every alert still shown keeps a failed case's sheet from reaching the next
        // test.
        for (const auto& alert : SystemAlert::visibleAlerts())
            alert->dismiss();
        ::unsetenv("ZENTIQ_SIMULATE_APPS");
        StandInTest::TearDown();
    }
    std::vector<std::string> paid;
};

TEST_F(DesktopServicesTest, TheApprovalSheetDecidesTheSimulatedPayment)
{
    EXPECT_TRUE(WeChatApi::isWXAppInstalled());
    struct Case {
        const char* name;
        long button;
        const char* status;
        std::vector<std::string> paid;
    } cases[] = {
        { "cancel", 0, "6001", {} },
        { "approve", 1, "9000", { "ZQPAY7" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paid.clear();
        std::vector<Json> results;
        // The order string carries out_trade_no ZQPAY7, which the wallet handler records in paid
        // when the payment is approved.
        AlipaySDK::defaultService().payOrder("out_trade_no=\"ZQPAY7\"&total_fee=\"1.00\"", "zhifubao.zentiq",
                                             [&](const Json& r) { results.push_back(r); });
        auto alerts = SystemAlert::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "支付宝");
        EXPECT_EQ(alerts[0]->buttonTitles(), (std::vector<std::string> { "取消", "付款" }));
        // Button indexes follow buttonTitles: 0 is 取消 and 1 is 付款. Only button 1 sends the order
        // to /dev/pay.
        alerts[0]->dismissWithButton(c.button);
        settle();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(json::string(results[0], "resultStatus"), c.status);
        EXPECT_EQ(paid, c.paid);
    }
}

TEST_F(DesktopServicesTest, SystemHandlersAndTheDeviceTokenAreInstalled)
{
    // Both tel: and prefs: URLs report as openable once desktop services are installed.
    EXPECT_TRUE(Application::shared().canOpenURL("tel:10086"));
    EXPECT_TRUE(Application::shared().canOpenURL("prefs:root=Privacy"));
    Application::shared().registerForRemoteNotifications();
    settle();
    ASSERT_EQ(app->tokens.size(), 1u);
    // The token delivered to the application equals PushService's device token bytes.
    EXPECT_EQ(app->tokens[0], PushService::deviceTokenBytes());
}

} // namespace
