/*
 * Exercises the social SDK wrappers end to end through the fixture below. Each test sends requests
 * through WeChatApi, WeiboSDK, TencentOAuth or QQApiInterface, answers them with apps->approve()
 * or apps->cancel(), and lets settle() deliver the replies. Replies reach the libraries through
 * the URL router that SetUp puts on app->onURL. The libraries then call the fixture's delegate
 * overrides, which append to one vector per library, or the TencentSessionDelegate of a QQLogin
 * object. The tests check the order, type and fields of what was recorded, and the last test
 * detaches the app host to see what happens with no apps present.
 */
#include "../device/DeviceTestSupport.h"

#include "platform/foundation/AppKeys.h"

#include <QUrl>

using namespace devtest;

namespace {

// Routes callback URLs by scheme, as the application delegate does, to the libraries.
class SocialTest : public StandInTest, public wechat::ApiDelegate, public weibo::SdkDelegate,
                   public QQApiInterfaceDelegate {
protected:
    // Runs the base setup first, then marks every app installed so sends can succeed, registers
    // WeChat and Weibo with their app keys, and only then assigns the URL router.
    void SetUp() override
    {
        StandInTest::SetUp();
        apps->installAll();
        WeChatApi::registerApp(AppKeys::wechatAppId(), "zentiq");
        WeiboSDK::enableDebugMode(false);
        WeiboSDK::registerApp(AppKeys::weiboAppKey());
        app->onURL = [this](const std::string& url) {
            // Only the scheme decides the route. For example, a URL whose scheme equals the WeChat
            // app id goes to WeChatApi::handleOpenURL, with this fixture as delegate.
            const std::string scheme = QUrl(QString::fromStdString(url)).scheme().toStdString();
            if (scheme == AppKeys::wechatAppId())
                return WeChatApi::handleOpenURL(url, this);
            if (scheme == AppKeys::weiboScheme())
                return WeiboSDK::handleOpenURL(url, this);
            // QQ sign-in replies and QQ share replies use one scheme, so TencentOAuth is asked
            // first whether the URL is its own; otherwise it is passed on to QQApiInterface as a
            // share reply.
            if (scheme == AppKeys::qqScheme())
                return TencentOAuth::canHandleOpenURL(url) ? TencentOAuth::handleOpenURL(url)
                                                           : QQApiInterface::handleOpenURL(url, this);
            // A URL with any other scheme is reported as handled without reaching any library.
            return true;
        };
    }
    // Each override only appends, so the vectors keep the order in which replies were delivered,
    // and the tests index them by position.
    void onResp(const std::shared_ptr<wechat::BaseResp>& r) override { wechatResponses.push_back(r); }
    void didReceiveWeiboResponse(const std::shared_ptr<weibo::BaseResponse>& r) override { weiboResponses.push_back(r); }
    void onResp(const QQShareResponse& r) override { qqResponses.push_back(r); }

    std::vector<std::shared_ptr<wechat::BaseResp>> wechatResponses;
    std::vector<std::shared_ptr<weibo::BaseResponse>> weiboResponses;
    std::vector<QQShareResponse> qqResponses;
};

// Records each sign-in callback as a word so a test can compare the whole sequence;
// tencentDidNotLogin maps its flag to cancelled or not-login.
struct QQLogin : TencentSessionDelegate {
    void tencentDidLogin() override { events.push_back("login"); }
    void tencentDidNotLogin(bool cancelled) override { events.push_back(cancelled ? "cancelled" : "not-login"); }
    void tencentDidNotNetWork() override { events.push_back("no-network"); }
    std::vector<std::string> events;
};

// Three WeChat requests, answered approve, cancel, cancel, must come back as three responses in
// send order, each of the response type matching its request.
TEST_F(SocialTest, WeChatSignInAndSharesComeBackAsTheirResponses)
{
    auto auth = std::make_shared<wechat::SendAuthReq>();
    auth->scope = "snsapi_userinfo";
    auth->state = "123";
    // The request waits for an answer; approve() gives it, and the response is only checked after
    // settle() below.
    ASSERT_TRUE(WeChatApi::sendReq(auth));
    apps->approve();
    auto share = std::make_shared<wechat::SendMessageReq>();
    share->scene = wechat::SceneTimeline;
    share->message.title = "一篇影评";
    share->message.webpage = std::make_shared<wechat::WebpageObject>(wechat::WebpageObject { "http://www.zentiq.cn/a/1" });
    ASSERT_TRUE(WeChatApi::sendReq(share));
    // The share is still pending here, so its prompt message can be checked before cancel()
    // answers it.
    EXPECT_NE(apps->pendingRequest().message.find("朋友圈"), std::string::npos);
    apps->cancel();
    // This sign-in sets no scope, and its cancellation must come back as a SendAuthResp with an
    // empty code and a non-success errCode.
    auto refused = std::make_shared<wechat::SendAuthReq>();
    refused->state = "123";
    ASSERT_TRUE(WeChatApi::sendReq(refused));
    apps->cancel();
    settle();

    // Index 0 is the approved sign-in, 1 the cancelled share and 2 the refused sign-in.
    ASSERT_EQ(wechatResponses.size(), 3u);
    auto signIn = std::dynamic_pointer_cast<wechat::SendAuthResp>(wechatResponses[0]);
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->errCode, wechat::Success);
    EXPECT_FALSE(signIn->code.empty());
    // The state string sent with the request is echoed back unchanged.
    EXPECT_EQ(signIn->state, "123");
    auto shared = std::dynamic_pointer_cast<wechat::SendMessageResp>(wechatResponses[1]);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->errCode, wechat::ErrUserCancel);
    auto denied = std::dynamic_pointer_cast<wechat::SendAuthResp>(wechatResponses[2]);
    ASSERT_TRUE(denied);
    EXPECT_TRUE(denied->code.empty());
    EXPECT_NE(denied->errCode, wechat::Success);
    // sentRequests counts all three sends, including the two that were cancelled.
    EXPECT_EQ(WeChatApi::sentRequests().size(), 3u);
}

// The Weibo authorisation is approved and the post after it is cancelled; both responses must
// arrive, in that order.
TEST_F(SocialTest, WeiboAuthorizationAndPostReportTheirStatus)
{
    auto auth = std::make_shared<weibo::AuthorizeRequest>();
    auth->redirectURI = WeiboSDK::redirectURI();
    auth->scope = "all";
    ASSERT_TRUE(WeiboSDK::sendRequest(auth));
    apps->approve();
    auto post = std::make_shared<weibo::SendMessageRequest>();
    post->message.text = "「标题」描述 戳：http://x (来自@Orvandel官微)";
    // The post carries the earlier authorisation request and a userInfo object; its response must
    // hand that userInfo back as requestUserInfo.
    post->authRequest = auth;
    post->userInfo = Json { { "ShareMessageFrom", "ShareView" } };
    ASSERT_TRUE(WeiboSDK::sendRequest(post));
    apps->cancel();
    settle();

    ASSERT_EQ(weiboResponses.size(), 2u);
    auto authorized = std::dynamic_pointer_cast<weibo::AuthorizeResponse>(weiboResponses[0]);
    ASSERT_TRUE(authorized);
    EXPECT_EQ(authorized->statusCode, weibo::Success);
    EXPECT_FALSE(authorized->accessToken.empty());
    EXPECT_FALSE(authorized->userID.empty());
    auto posted = std::dynamic_pointer_cast<weibo::SendMessageResponse>(weiboResponses[1]);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->statusCode, weibo::UserCancel);
    EXPECT_EQ(json::string(posted->requestUserInfo, "ShareMessageFrom"), "ShareView");
    // The redirect URI used for authorisation must contain the default OAuth2 path.
    EXPECT_NE(WeiboSDK::redirectURI().find("/oauth2/default.html"), std::string::npos);
}

// Two TencentOAuth objects sign in one after the other; both answers go to the delegate of the
// latest one, b, so first hears nothing and only b gets a token.
TEST_F(SocialTest, QQSignInAnswersTheLatestSignInObject)
{
    auto first = std::make_shared<QQLogin>();
    auto second = std::make_shared<QQLogin>();
    auto a = TencentOAuth::create(AppKeys::qqAppId(), first);
    ASSERT_TRUE(a->authorize({ "get_user_info", "get_simple_userinfo", "get_info" }));
    auto b = TencentOAuth::create(AppKeys::qqAppId(), second);
    ASSERT_TRUE(b->authorize({ "get_user_info" }));
    apps->approve(); // the answer to the first request arrives when the second object is the latest
    apps->approve();
    settle();
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(second->events, (std::vector<std::string> { "login", "login" }));
    EXPECT_FALSE(b->accessToken().empty());
    EXPECT_FALSE(b->openId().empty());
    // The earlier object a never gets a token, because its answer went to b.
    EXPECT_TRUE(a->accessToken().empty());

    auto c = TencentOAuth::create(AppKeys::qqAppId(), first);
    c->authorize({ "get_user_info" });
    apps->cancel();
    settle();
    // first's delegate belongs to the latest object c now, so the cancelled answer reaches it as
    // its only event.
    EXPECT_EQ(first->events, std::vector<std::string> { "cancelled" });

    // Without QQ the sign-in ends at once with did-not-login.
    apps->installed.clear();
    auto missing = std::make_shared<QQLogin>();
    auto d = TencentOAuth::create(AppKeys::qqAppId(), missing);
    // The failure shows in the return value; the delegate's events are only checked after
    // settle().
    EXPECT_FALSE(d->authorize({ "get_user_info" }));
    settle();
    EXPECT_EQ(missing->events, std::vector<std::string> { "not-login" });
}

// Each case sends one share and checks the result returned at once. Only successful sends are
// approved, and their replies must all arrive through the QQ callback after the loop.
TEST_F(SocialTest, QQShareAnswersAtOnceThenThroughTheCallback)
{
    auto news = std::make_shared<QQNewsObject>();
    news->url = "http://www.zentiq.cn/a/1";
    news->title = "标题";
    // One row per share: the request's news and image objects, whether it targets Qzone, whether
    // QQ is installed, and the expected send result.
    struct Case {
        const char* name;
        QQShareRequest request;
        bool qzone;
        bool installed;
        QQSendResult result;
    } cases[] = {
        { "news to QQ", { news, nullptr }, false, true, QQSendSucceeded },
        { "news to Qzone", { news, nullptr }, true, true, QQSendSucceeded },
        { "image to QQ", { nullptr, std::make_shared<QQImageObject>(QQImageObject { "jpeg", "jpeg", "t", "d" }) }, false, true, QQSendSucceeded },
        { "nothing to send", { nullptr, nullptr }, false, true, QQMessageContentEmpty },
        { "news without a link", { std::make_shared<QQNewsObject>(), nullptr }, false, true, QQMessageContentInvalid },
        { "QQ missing", { news, nullptr }, false, false, QQNotInstalled },
    };
    // Counts successful sends so the number of callbacks can be compared with it; with these cases
    // it reaches 3.
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Installation is set on each pass because the last case clears it.
        if (c.installed)
            apps->installAll();
        else
            apps->installed.clear();
        const auto result = c.qzone ? QQApiInterface::SendReqToQZone(c.request) : QQApiInterface::sendReq(c.request);
        EXPECT_EQ(result, c.result);
        if (result == QQSendSucceeded) {
            ++sent;
            apps->approve();
        }
        // A rejected send must leave no prompt behind, and a successful one has just been
        // answered, so nothing is pending either way.
        EXPECT_FALSE(apps->hasPendingRequest());
    }
    settle();
    ASSERT_EQ(qqResponses.size(), static_cast<size_t>(sent));
    // Every approved share must report the result string "0".
    for (const auto& r : qqResponses)
        EXPECT_EQ(r.result, "0");
    // sentRequests pairs each send with a Qzone flag; entry 1 is the second send, the Qzone share.
    EXPECT_TRUE(QQApiInterface::sentRequests()[1].second) << "the second went to Qzone";
}

// Detaches the app host. Unless ZENTIQ_SIMULATE_APPS is exactly "1", no app may report itself
// installed.
TEST_F(SocialTest, NothingIsInstalledOnThePlainDesktop)
{
    ExternalApps::setHost(nullptr);
    if (const char* simulate = std::getenv("ZENTIQ_SIMULATE_APPS"); simulate && std::string(simulate) == "1")
        GTEST_SKIP() << "the environment simulates the apps";
    EXPECT_FALSE(WeChatApi::isWXAppInstalled());
    EXPECT_FALSE(WeiboSDK::isWeiboAppInstalled());
    EXPECT_FALSE(TencentOAuth::iphoneQQInstalled());
    // A question without the sheet is answered as cancelled.
    std::optional<bool> answer;
    // The callback only fires during settle(), so answer stays empty until then, and the ASSERT
    // below would catch a callback that never ran.
    ExternalApps::askApproval({ ExternalApp::Alipay, "支付宝", "确认付款？" }, [&](bool approved) { answer = approved; });
    settle();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

} // namespace
