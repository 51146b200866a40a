/*
 * Exercises the payment services against the fixture's simulated apps: AlipaySDK payOrder,
 * WeChatApi requests and responses, the PKPaymentAuthorizationViewController sheet, and
 * ApplePayGatewayRequest with and without a backend. A payment is answered by apps->approve() or
 * apps->cancel(), and settle() then lets the result return as a URL opened on the application. The
 * fixture's onURL sends safepay URLs to AlipaySDK and URLs with the WeChat app id scheme to
 * WeChatApi::handleOpenURL. The /dev/pay endpoint records each order id in paidOrders and answers
 * walletReply, which cases reassign to choose the wallet's HTTP status.
 */
#include "../device/DeviceTestSupport.h"

#include "platform/sdk/PassKit.h"

#include <QUrl>

using namespace devtest;

namespace {

class PaymentTest : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        // Installing every simulated app lets payments start; tests clear apps->installed to cover
        // the missing-app paths.
        apps->installAll();
        // The dev server's wallet endpoint: paid for known orders, refused otherwise.
        transport->on("/dev/pay", [this](const HttpRequest& request) {
            paidOrders.push_back(json::string(request.json, "orderId"));
            return walletReply;
        });
        // The application delegate routes callback URLs the way the app's delegate does.
        app->onURL = [this](const std::string& url) {
            const QUrl parsed(QString::fromStdString(url));
            if (parsed.host() == "safepay") {
                // Results that arrive with no pay call waiting go to this callback and are
                // collected in standby. The normal pay cases expect standby to stay empty.
                AlipaySDK::defaultService().processOrderWithPaymentResult(url, [this](const Json& r) { standby.push_back(r); });
                return true;
            }
            // URLs whose scheme equals the WeChat app id go to WeChatApi with the fixture's
            // delegate. Every other URL is accepted and ignored.
            if (parsed.scheme().toStdString() == AppKeys_wechat)
                return WeChatApi::handleOpenURL(url, &wechatDelegate);
            return true;
        };
        // sendReq succeeds only after registration, as WeChatRefusesWhatItCannotDo shows by
        // resetting it.
        WeChatApi::registerApp(AppKeys_wechat, "zentiq");
    }

    struct WeChatDelegate : wechat::ApiDelegate {
        void onResp(const std::shared_ptr<wechat::BaseResp>& response) override { responses.push_back(response); }
        std::vector<std::shared_ptr<wechat::BaseResp>> responses;
    };

    // The WeChat app id, used both to register and as the callback URL scheme.
    const std::string AppKeys_wechat = "wx1bec96d264fe14cd";
    // Read each time /dev/pay is hit, so assigning it before a payment chooses that payment's
    // wallet reply.
    FakeReply walletReply = FakeReply::json(Json { { "respStatus", 1 } });
    std::vector<std::string> paidOrders;
    std::vector<Json> standby;
    WeChatDelegate wechatDelegate;
};

TEST_F(PaymentTest, AlipayResultReturnsThroughTheSafepayCallbackURL)
{
    struct Case {
        const char* name;
        bool approve;
        int walletStatus;
        const char* resultStatus;
        std::vector<std::string> paid;
    } cases[] = {
        { "approved and paid", true, 200, "9000", { "P1001" } },
        { "approved, wallet refused", true, 500, "4000", { "P1001" } },
        { "cancelled", false, 200, "6001", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paidOrders.clear();
        app->urls.clear();
        // A 500 wallet status still records the order in paidOrders, because the handler records
        // before answering, but the result becomes 4000.
        walletReply = FakeReply::json(Json { { "respStatus", 1 } }, c.walletStatus);
        std::vector<Json> results;
        AlipaySDK::defaultService().payOrder("partner=\"2088\"&out_trade_no=\"P1001\"&total_fee=\"35.00\"&sign=\"abc\"",
                                             "zhifubao.zentiq", [&](const Json& r) { results.push_back(r); });
        // payOrder leaves a pending Alipay request until approve or cancel answers it.
        ASSERT_TRUE(apps->hasPendingRequest());
        EXPECT_EQ(apps->pendingRequest().app, ExternalApp::Alipay);
        // A cancel never reaches /dev/pay, so paidOrders stays empty in that case.
        c.approve ? apps->approve() : apps->cancel();
        settle();

        // The result came as the application's open-URL callback, scheme and host as the
        // Alipay app sends them, and reached the pay call's own callback.
        ASSERT_EQ(app->urls.size(), 1u);
        const QUrl url(QString::fromStdString(app->urls[0]));
        EXPECT_EQ(url.scheme(), "zhifubao.zentiq");
        EXPECT_EQ(url.host(), "safepay");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(json::string(results[0], "resultStatus"), c.resultStatus);
        // Every result carries memo and result keys besides resultStatus, whatever the outcome.
        EXPECT_TRUE(results[0].contains("memo"));
        EXPECT_TRUE(results[0].contains("result"));
        EXPECT_EQ(paidOrders, c.paid);
        EXPECT_TRUE(standby.empty());
    }
}

TEST_F(PaymentTest, AlipayWithoutTheAppCannotPayAndALateURLGoesToTheStandbyCallback)
{
    // With no app installed, payOrder answers on its own after settle. The status is not 9000,
    // nothing is pending, the wallet is not called and no URL is opened.
    apps->installed.clear();
    std::vector<Json> results;
    AlipaySDK::defaultService().payOrder("out_trade_no=P1", "zhifubao.zentiq", [&](const Json& r) { results.push_back(r); });
    settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(json::string(results[0], "resultStatus"), "9000");
    EXPECT_FALSE(apps->hasPendingRequest());
    EXPECT_TRUE(paidOrders.empty());
    EXPECT_TRUE(app->urls.empty());

    // A result URL with no pay call waiting (the app restarted meanwhile) goes to the
    // callback given with it; a malformed one reads as not paid.
    Application::shared().openURLFromOtherApp("zhifubao.zentiq://safepay/?result=%7B%22resultStatus%22%3A%229000%22%7D");
    Application::shared().openURLFromOtherApp("zhifubao.zentiq://safepay/?result=garbage");
    // standby[0] reads 9000 from the first URL's result query, and the unparsable second URL reads
    // as 4000.
    ASSERT_EQ(standby.size(), 2u);
    EXPECT_EQ(json::string(standby[0], "resultStatus"), "9000");
    EXPECT_EQ(json::string(standby[1], "resultStatus"), "4000");
    // Neither late URL reaches the earlier pay call's callback, which keeps its single answer.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(PaymentTest, WeChatPaymentResponseReachesTheResponseDelegateWithItsCode)
{
    struct Case {
        const char* name;
        bool approve;
        int walletStatus;
        int errCode;
        std::vector<std::string> paid;
    } cases[] = {
        { "paid", true, 200, wechat::Success, { "wx2016prepay" } },
        { "wallet refused", true, 500, wechat::ErrCommon, { "wx2016prepay" } },
        { "cancelled", false, 200, wechat::ErrUserCancel, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paidOrders.clear();
        wechatDelegate.responses.clear();
        // An empty JSON body with the case's status; on approval, the status alone decides between
        // Success and ErrCommon.
        walletReply = FakeReply::json(Json::object(), c.walletStatus);
        // The request fields are fixed sample values. The test checks only that sendReq accepts
        // them and which response comes back.
        auto pay = std::make_shared<wechat::PayReq>();
        pay->partnerId = "1900000109";
        pay->prepayId = "wx2016prepay";
        pay->package = "Sign=WXPay";
        pay->nonceStr = "5K8264ILTKCH16CQ2502SI8ZNMTM67VS";
        pay->timeStamp = 1412000000;
        pay->sign = "C380BEC2BFD727A4B6845133519F3AD6";
        // sendReq returns true once the request goes out to the simulated app, which then waits
        // for approve or cancel.
        ASSERT_TRUE(WeChatApi::sendReq(pay));
        c.approve ? apps->approve() : apps->cancel();
        settle();
        ASSERT_EQ(wechatDelegate.responses.size(), 1u);
        // The delegate receives BaseResp pointers; the cast checks that this one is a PayResp.
        auto response = std::dynamic_pointer_cast<wechat::PayResp>(wechatDelegate.responses[0]);
        ASSERT_TRUE(response) << "a payment response";
        EXPECT_EQ(response->errCode, c.errCode);
        EXPECT_EQ(paidOrders, c.paid);
        // The last URL opened on the application has the WeChat app id scheme, the route by which
        // the response returned.
        EXPECT_EQ(QUrl(QString::fromStdString(app->urls.back())).scheme().toStdString(), AppKeys_wechat);
    }
}

TEST_F(PaymentTest, WeChatRefusesWhatItCannotDo)
{
    // Not installed: no request goes out.
    apps->installed.clear();
    // Without the app installed, isWXAppInstalled is false and sendReq refuses, leaving nothing
    // pending.
    EXPECT_FALSE(WeChatApi::isWXAppInstalled());
    EXPECT_FALSE(WeChatApi::sendReq(std::make_shared<wechat::PayReq>()));
    EXPECT_FALSE(apps->hasPendingRequest());
    apps->installAll();
    // Not registered: nothing either.
    WeChatApi::resetForTesting();
    EXPECT_FALSE(WeChatApi::sendReq(std::make_shared<wechat::PayReq>()));
    WeChatApi::registerApp(AppKeys_wechat, "zentiq");
    // URLs of other schemes or unknown hosts are not WeChat's answers.
    EXPECT_FALSE(WeChatApi::handleOpenURL("wb3817465920://response/?kind=auth", &wechatDelegate));
    EXPECT_FALSE(WeChatApi::handleOpenURL(AppKeys_wechat + "://unknown/?ret=0", &wechatDelegate));
    EXPECT_TRUE(wechatDelegate.responses.empty());
    // A response without a code is a failure, not a success.
    EXPECT_TRUE(WeChatApi::handleOpenURL(AppKeys_wechat + "://pay/", &wechatDelegate));
    ASSERT_EQ(wechatDelegate.responses.size(), 1u);
    EXPECT_NE(wechatDelegate.responses[0]->errCode, wechat::Success);
}

// Records each delegate call from the sheet: selected method types, each authorized payment's
// token data, and the finish count. Method selection answers at once with one summary item. The
// authorization completion is stored in pending, so the test decides when and how it ends.
class RecordingSheetDelegate : public PKPaymentAuthorizationViewControllerDelegate {
public:
    void paymentAuthorizationViewControllerDidSelectPaymentMethod(PKPaymentAuthorizationViewController&, const PKPaymentMethod& method,
                                                                  std::function<void(std::vector<PKPaymentSummaryItem>)> completion) override
    {
        methods.push_back(method.type);
        completion({ { "zentiq", "35.00" } });
    }
    void paymentAuthorizationViewControllerDidAuthorizePayment(PKPaymentAuthorizationViewController&, const PKPayment& payment,
                                                               std::function<void(PKPaymentAuthorizationStatus)> completion) override
    {
        tokens.push_back(payment.token.paymentData);
        pending = completion;
    }
    void paymentAuthorizationViewControllerDidFinish(PKPaymentAuthorizationViewController&) override { ++finished; }
    std::vector<PKPaymentMethodType> methods;
    std::vector<std::string> tokens;
    std::function<void(PKPaymentAuthorizationStatus)> pending;
    int finished = 0;
};

// Builds a request complete enough for create(): merchant id, CN and CNY, the China UnionPay
// network, 3DS and EMV capabilities, one summary item and delivery shipping. Clearing the summary
// items makes create return null.
std::shared_ptr<PKPaymentRequest> unionPayRequest()
{
    auto request = PKPaymentRequest::create();
    request->merchantIdentifier = "zezedavu.dir.ivedizivuzoroz";
    request->countryCode = "CN";
    request->currencyCode = "CNY";
    request->supportedNetworks = { PKPaymentNetworkChinaUnionPay };
    request->merchantCapabilities = PKMerchantCapability3DS | PKMerchantCapabilityEMV;
    request->paymentSummaryItems = { { "zentiq", "35.00" } };
    request->shippingType = PKShippingType::Delivery;
    return request;
}

TEST_F(PaymentTest, ApplePaySheetRunsMethodAuthorizationAndFinish)
{
    // Only networks the wallet supports pass: China UnionPay is accepted and Visa is refused.
    EXPECT_TRUE(PKPaymentAuthorizationViewController::canMakePaymentsUsingNetworks({ PKPaymentNetworkChinaUnionPay }));
    EXPECT_FALSE(PKPaymentAuthorizationViewController::canMakePaymentsUsingNetworks({ "Visa" }));
    auto sheet = PKPaymentAuthorizationViewController::create(unionPayRequest());
    ASSERT_TRUE(sheet);
    auto delegate = std::make_shared<RecordingSheetDelegate>();
    sheet->setDelegate(delegate);
    // Loading the view and then calling viewDidAppear makes the sheet report an initial payment
    // method to the delegate before any selection.
    sheet->view();
    sheet->viewDidAppear(false);
    ASSERT_EQ(delegate->methods.size(), 1u);
    sheet->selectPaymentMethod(PKPaymentMethodType::Credit);
    EXPECT_EQ(delegate->methods.back(), PKPaymentMethodType::Credit);

    sheet->authorize();
    ASSERT_EQ(delegate->tokens.size(), 1u);
    // paymentData holds text that parses as JSON.
    EXPECT_TRUE(json::parse(delegate->tokens[0]).has_value()) << "the token data is UTF-8 JSON text";
    // While authorizing, neither a second authorization nor a cancel gets through.
    sheet->authorize();
    sheet->cancel();
    EXPECT_EQ(delegate->tokens.size(), 1u);
    EXPECT_EQ(delegate->finished, 0);
    // Completing the stored authorization with Success moves the sheet to Succeeded at once, but
    // the finish callback waits for the run loop.
    delegate->pending(PKPaymentAuthorizationStatus::Success);
    EXPECT_EQ(sheet->phase(), PKPaymentAuthorizationViewController::Phase::Succeeded);
    settle();
    EXPECT_EQ(delegate->finished, 1);

    // An authorization never answered ends the sheet after the wallet's time-out.
    auto unanswered = PKPaymentAuthorizationViewController::create(unionPayRequest());
    auto second = std::make_shared<RecordingSheetDelegate>();
    unanswered->setDelegate(second);
    unanswered->authorize();
    // One unit short of kAuthorizationTimeout the sheet is still open; two more units pass the
    // time-out and finish it.
    settle(PKPaymentAuthorizationViewController::kAuthorizationTimeout - 1);
    EXPECT_EQ(second->finished, 0);
    settle(2);
    EXPECT_EQ(second->finished, 1);
    second->pending(PKPaymentAuthorizationStatus::Success); // too late: ignored
    settle();
    EXPECT_EQ(second->finished, 1);
}

TEST_F(PaymentTest, ApplePaySheetCannotBeCreatedWithoutAWalletOrAValidRequest)
{
    auto incomplete = unionPayRequest();
    incomplete->paymentSummaryItems.clear();
    // create returns null rather than a sheet for a request with no summary items.
    EXPECT_FALSE(PKPaymentAuthorizationViewController::create(incomplete));
    apps->installed.clear();
    // Clearing the installed apps removes the wallet, so both the network check and create fail.
    EXPECT_FALSE(PKPaymentAuthorizationViewController::canMakePaymentsUsingNetworks({ PKPaymentNetworkChinaUnionPay }));
    EXPECT_FALSE(PKPaymentAuthorizationViewController::create(unionPayRequest()));
}

TEST_F(PaymentTest, GatewayReportsItsCodeAndIsPayingUntilThen)
{
    // The test backend answers a submitted gateway request only when answer() is called, so the
    // test can observe isPaying in between.
    auto backend = std::make_shared<TestGatewayBackend>();
    ApplePayGatewayRequest::setBackend(backend);
    auto gateway = ApplePayGatewayRequest::create();
    gateway->setCardType(PKPaymentMethodType::Debit);
    // Each code, including the negative -2, must come back unchanged together with its message.
    for (long code : { 0L, 1L, 5L, -2L }) {
        SCOPED_TRACE(code);
        std::vector<std::pair<long, std::string>> answers;
        EXPECT_FALSE(gateway->isPaying());
        // The completion checks that isPaying is already false, so the flag drops before the
        // completion runs.
        gateway->submit("v_oid=O1&v_paymentinfo=tok", [&](long c, const std::string& m) {
            answers.emplace_back(c, m);
            EXPECT_FALSE(gateway->isPaying()) << "the flag is down when the completion runs";
        });
        EXPECT_TRUE(gateway->isPaying());
        backend->answer(code, "message " + std::to_string(code));
        settle();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, code);
        EXPECT_EQ(answers[0].second, "message " + std::to_string(code));
    }
    // The backend received the Debit card type set before the loop.
    EXPECT_EQ(backend->submitted.back().second, PKPaymentMethodType::Debit);
    ApplePayGatewayRequest::setBackend(nullptr);
}

TEST_F(PaymentTest, DesktopGatewayPaysTheFormsOrderThroughTheWallet)
{
    // With no backend, the gateway pays the order named by v_oid through /dev/pay.
    ApplePayGatewayRequest::setBackend(nullptr);
    struct Case {
        const char* name;
        std::string form;
        int walletStatus;
        long code;
        std::vector<std::string> paid;
    } cases[] = {
        { "paid", "v_mid=1&v_oid=20160101-1&v_amount=35.00&v_md5info=X&v_paymentinfo={\"data\":\"t\"}&v_ordip=1", 200, 0, { "20160101-1" } },
        { "wallet refused", "v_oid=20160101-2&v_paymentinfo=t", 500, 1, { "20160101-2" } },
        { "no order id", "v_mid=1&v_paymentinfo=t", 200, 3, {} },
        { "no token", "v_oid=20160101-3&v_paymentinfo=", 200, 3, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paidOrders.clear();
        walletReply = FakeReply::json(Json::object(), c.walletStatus);
        auto gateway = ApplePayGatewayRequest::create();
        std::optional<long> code;
        gateway->submit(c.form, [&](long k, const std::string&) { code = k; });
        settle();
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, c.code);
        EXPECT_EQ(paidOrders, c.paid);
        EXPECT_FALSE(gateway->isPaying());
    }
    // The first wallet request went to DevWallet::payURL().
    EXPECT_EQ(transport->requestsTo("/dev/pay").front().url, DevWallet::payURL());
}

} // namespace
