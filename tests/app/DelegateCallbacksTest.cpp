// What the application delegate receives after launch: remote notifications, callback URLs from
// other apps, WeChat's responses and the return to the foreground.
#include "../support/app/AppHarness.h"
#include "AppTestSupport.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Alipay.h"
#include "net/ZQNetWorkState.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/ExternalApps.h"

#include <gtest/gtest.h>

using apptest::NotificationLog;
using zqtest::AppHarness;

namespace {

// Puts category under aps unchanged, so a test can pass a number or other non-string.
Json payloadWithCategory(const Json& category) { return { { "aps", { { "alert", "新活动" }, { "category", category } } } }; }

// Two levels of JSON carried as strings: content "nid=42" becomes the category text
// {"content":"nid=42"}.
Json payloadWithContent(const Json& content)
{
    return payloadWithCategory(json::dump(Json{ { "content", content } }));
}

} // namespace

// pushContent reads content only when aps is an object, category is a string holding a JSON
// object, and its content is a string holding a JSON object. Each case breaks one of these steps.
// A content holding the JSON text "42" is rejected because it is not an object.
TEST(AppPush, ContentIsReadOnlyFromWellFormedPayloads)
{
    const Json good = { { "nid", 42 }, { "ju", "http://127.0.0.1:10080/notice/42" }, { "jt", 1 } };
    struct Case {
        const char* what;
        Json payload;
        Json expected; // null: nothing posted
    };
    const std::vector<Case> cases = {
        { "no aps", Json{ { "other", 1 } }, nullptr },
        { "aps not an object", Json{ { "aps", "x" } }, nullptr },
        { "no category", Json{ { "aps", { { "alert", "hi" } } } }, nullptr },
        { "category a number", payloadWithCategory(7), nullptr },
        { "category not JSON", payloadWithCategory("{nid"), nullptr },
        { "category JSON array", payloadWithCategory("[1,2]"), nullptr },
        { "no content", payloadWithCategory("{\"x\":1}"), nullptr },
        { "content a number", payloadWithCategory("{\"content\":5}"), nullptr },
        { "content empty", payloadWithContent(""), nullptr },
        { "content not JSON", payloadWithContent("nid=42"), nullptr },
        { "content a JSON text", payloadWithContent("\"42\""), nullptr },
        { "payload null", Json(), nullptr },
        { "valid", payloadWithContent(json::dump(good)), good },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AppDelegate::pushContent(c.payload), c.expected);
    }

    // Through the delegate: only the valid one posts, 3.0 s later, with the parsed content.
    AppHarness app;
    app.launch();
    NotificationLog log({ "notifition_nsNotification" });
    for (const auto& c : cases)
        Application::shared().receiveRemoteNotification(c.payload);
    app.advance(2.9);
    EXPECT_TRUE(log.posted.empty());
    app.advance(0.1);
    ASSERT_EQ(log.posted.size(), 1u);
    EXPECT_EQ(log.posted[0].userInfo, good);
    EXPECT_EQ(app.delegate()->apnsDict(), good);
}

// Two notices 1 s apart. apnsDict switches to the second at once, but each still posts its own
// content: the first at 3 s, the second at 4 s.
TEST(AppPush, TwoNoticesWithinTheDelayEachPostTheirOwnContent)
{
    AppHarness app;
    app.launch();
    NotificationLog log({ "notifition_nsNotification" });
    const Json first = { { "nid", 1 } };
    const Json second = { { "nid", 2 }, { "jt", 3 }, { "ju", "5" } };
    Application::shared().receiveRemoteNotification(payloadWithContent(json::dump(first)));
    app.advance(1);
    Application::shared().receiveRemoteNotification(payloadWithContent(json::dump(second)));
    EXPECT_EQ(app.delegate()->apnsDict(), second);
    app.advance(2);
    ASSERT_EQ(log.posted.size(), 1u);
    EXPECT_EQ(log.posted[0].userInfo, first);
    app.advance(1);
    ASSERT_EQ(log.posted.size(), 2u);
    EXPECT_EQ(log.posted[1].userInfo, second);
}

TEST(AppCallbackUrl, RoutedBySchemeThenHost)
{
    AppHarness app;
    app.apps->installed.insert(ExternalApp::Alipay);
    app.launch();
    const std::string wx = AppKeys::wechatAppId();
    const std::string wb = AppKeys::weiboScheme();
    const std::string qq = AppKeys::qqScheme();
    const std::string ali = AppKeys::alipayScheme();
    // Checks the scheme these cases are built from.
    ASSERT_EQ(ali, "zhifubao.zentiq");
    // A percent-encoded result with resultStatus 9000, which the payment callback below reads as
    // paid.
    const std::string alipayResult = "?result=" + urlEncode(R"({"resultStatus":"9000","memo":"","result":"ok"})");

    struct Case {
        std::string url;
        bool answer;        // what the delegate answers
        bool alipayPending; // a pending Alipay payment receives the result
    };
    const std::vector<Case> cases = {
        // The libraries answer for their own schemes: false for what they do not understand.
        { wx + "://share?ret=0", true, false },
        { wx + "://unknown?ret=0", false, false },
        { wb + "://response?kind=share&status=0", true, false },
        { wb + "://other", false, false },
        { qq + "://share?result=0", true, false },
        { qq + "://auth?ret=0&access_token=t&openid=o", true, false },
        { qq + "://nothing", false, false },
        // Alipay results only through the app's own return scheme.
        { ali + "://safepay/" + alipayResult, true, true },
        { ali + "://platformapi/" + alipayResult, true, false },
        { "evil://safepay/" + alipayResult, true, false },
        { "http://safepay/" + alipayResult, true, false },
        { "zentiqjump://mainview", true, false },
        { "not a url", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        bool paid = false;
        AlipaySDK::defaultService().resetForTesting();
        AlipaySDK::defaultService().payOrder("out_trade_no=\"T1\"", ali, [&](const Json& r) {
            paid = json::string(r, "resultStatus") == "9000";
        });
        EXPECT_EQ(Application::shared().openURLFromOtherApp(c.url, "com.other.app"), c.answer);
        EXPECT_EQ(paid, c.alipayPending);
    }
}

// The older entry point answers for Weibo and QQ URLs, false for what they do not understand, so a
// QQ auth URL is refused here, unlike the newer entry point. A URL on the WeChat scheme, even an
// unknown one, answers true.
TEST(AppCallbackUrl, OlderFormRoutesOnlyWeiboAndQQ)
{
    AppHarness app;
    app.launch();
    auto d = app.delegate();
    auto& a = Application::shared();
    EXPECT_TRUE(d->applicationHandleOpenURL(a, AppKeys::weiboScheme() + "://response?kind=share&status=0"));
    EXPECT_FALSE(d->applicationHandleOpenURL(a, AppKeys::weiboScheme() + "://other"));
    EXPECT_TRUE(d->applicationHandleOpenURL(a, AppKeys::qqScheme() + "://share?result=0"));
    EXPECT_FALSE(d->applicationHandleOpenURL(a, AppKeys::qqScheme() + "://auth?ret=0"));
    EXPECT_TRUE(d->applicationHandleOpenURL(a, AppKeys::wechatAppId() + "://unknown"));
}

// Only a pay URL with ret=0 posts the payment success. Cancel (-2), failure (-1), share and oauth
// post nothing, yet every URL is answered true.
TEST(AppCallbackUrl, WeChatPaymentSuccessIsPostedOnlyForCodeZero)
{
    AppHarness app;
    app.launch();
    NotificationLog log({ "notifition_weixinpaysuccess" });
    const std::string wx = AppKeys::wechatAppId();
    const std::vector<std::pair<std::string, size_t>> cases = {
        { wx + "://pay?ret=-2&errStr=cancel", 0 },
        { wx + "://pay?ret=-1", 0 },
        { wx + "://share?ret=0", 0 }, // not a payment: to the share panel
        { wx + "://oauth?ret=0&code=c", 0 },
        { wx + "://pay?ret=0&returnKey=k", 1 },
    };
    for (const auto& [url, total] : cases) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(Application::shared().openURLFromOtherApp(url));
        EXPECT_EQ(log.posted.size(), total);
    }
}

// With a badge of 3 and of 0, each in a fresh harness: going to the background posts nothing, and
// the return to the foreground posts the three notifications in order and leaves the badge at 0.
TEST(AppForeground, PostsThreeNotificationsInOrderAndClearsTheBadge)
{
    for (long badge : { 3L, 0L }) {
        SCOPED_TRACE(badge);
        AppHarness app;
        app.launch();
        Application::shared().setApplicationIconBadgeNumber(badge);
        NotificationLog log({ "notifition_pullmessage", "notifition_backgroundToLogin", "notifition_backgroundToshare" });
        Application::shared().moveToBackground();
        EXPECT_TRUE(log.posted.empty());
        Application::shared().moveToForeground();
        EXPECT_EQ(log.names(), (std::vector<std::string>{ "notifition_pullmessage", "notifition_backgroundToLogin",
                                                          "notifition_backgroundToshare" }));
        EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
    }
}

// The outbox sender is installed after the launch while on mobile data, so it has not run. Each
// change to WiFi runs it once: None then WiFi makes a second send.
TEST(AppOutbox, SentWheneverTheNetworkBecomesWiFi)
{
    AppHarness app;
    Reachability::shared().setStateForTesting(Reachability::MobileData);
    int sent = 0;
    app.launch(false);
    app.delegate()->setOutboxSender([&] { ++sent; });
    app.runUntilIdle();
    EXPECT_EQ(sent, 0); // installed after the launch, on mobile data
    Reachability::shared().setStateForTesting(Reachability::WiFi);
    app.runUntilIdle();
    EXPECT_EQ(sent, 1);
    Reachability::shared().setStateForTesting(Reachability::None);
    app.runUntilIdle();
    Reachability::shared().setStateForTesting(Reachability::WiFi);
    app.runUntilIdle();
    EXPECT_EQ(sent, 2);
    // A screen watching the network state does not switch the outbox off.
    ZQNetWorkState::getNetWorkState([](int) {});
    Reachability::shared().setStateForTesting(Reachability::MobileData);
    app.runUntilIdle();
    Reachability::shared().setStateForTesting(Reachability::WiFi);
    app.runUntilIdle();
    EXPECT_EQ(sent, 3);
}
