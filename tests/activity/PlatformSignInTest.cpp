// Sign-in through WeChat, Weibo and QQ as the share panel runs it for the sign-in screen: the
// panel asks the library, the other app answers through a callback URL, and the panel tells
// its delegate the token and id, or that the sign-in failed.
#include "ActivityTestSupport.h"
#include "platform/foundation/AppKeys.h"
#include "platform/sdk/ExternalApps.h"

#include <QUrl>
#include <QUrlQuery>

using activitytest::ActivityTest;
using activitytest::RecordingDelegate;

namespace {

// Each test starts with every other app installed and the shared panel reporting to this fixture's
// own delegate, whose counts start at zero.
class PlatformSignIn : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        app.apps->installAll();
        ShareView::getShareInstance()->setShareDelegate(delegate);
    }
    // Returns an empty string when the last request sent to WeChat is not a sign-in request.
    std::string lastWeChatState() const
    {
        auto auth = std::dynamic_pointer_cast<wechat::SendAuthReq>(WeChatApi::sentRequests().back());
        return auth ? auth->state : "";
    }
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST_F(PlatformSignIn, WeChatReportsTheTokenReplyOrFails)
{
    struct Case {
        const char* what;
        // "{state}" in the query is replaced by the state of the real request before the callback
        // URL is opened.
        std::string callback; // "" approve in the app; else this query on the oauth callback
        Json tokenReply;      // null: the dev server answers
        bool succeeds;
        size_t tokenFetches;
    };
    // Refusal, an empty code or a foreign state fail before any token fetch (0). An error reply or
    // an empty token fail after one fetch.
    const std::vector<Case> cases = {
        { "approved", "", nullptr, true, 1 },
        { "refused: no code", "ret=-4&state={state}", nullptr, false, 0 },
        { "an empty code", "ret=0&code=&state={state}", nullptr, false, 0 },
        { "another sign-in's state", "ret=0&code=c1&state=123", nullptr, false, 0 },
        { "WeChat's error reply", "", Json { { "errcode", 40029 }, { "errmsg", "invalid code" } }, false, 1 },
        { "an empty token", "", Json { { "access_token", "" }, { "unionid", "u" } }, false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delegate->successes.clear();
        delegate->failures = 0;
        app.transport->clearRequests();
        // A null reply removes any scripted handler, so the dev server answers the fetch.
        if (c.tokenReply.is_null())
            app.transport->remove("/sns/oauth2/access_token");
        else
            script("/sns/oauth2/access_token", c.tokenReply);
        ShareView::weixinLogin();
        const std::string state = lastWeChatState();
        EXPECT_FALSE(state.empty());
        // The state must differ from "123", so the case that uses it really carries another
        // sign-in's state.
        EXPECT_NE(state, "123");
        if (c.callback.empty()) {
            app.apps->approve();
        } else {
            // Our own answer arrives while WeChat's question is still open.
            std::string q = c.callback;
            // 7 is the length of "{state}", so only the placeholder is replaced.
            if (auto at = q.find("{state}"); at != std::string::npos)
                q.replace(at, 7, state);
            Application::shared().openURLFromOtherApp(AppKeys::wechatAppId() + "://oauth/?" + q);
        }
        app.runUntilIdle();
        EXPECT_EQ(sent("/sns/oauth2/access_token"), c.tokenFetches);
        ASSERT_EQ(delegate->successes.size(), c.succeeds ? 1u : 0u);
        EXPECT_EQ(delegate->failures, c.succeeds ? 0 : 1);
        if (c.succeeds) {
            const auto& s = delegate->successes[0];
            // rfind at position 0 checks only whether the token starts with "AT".
            EXPECT_EQ(s.token.rfind("AT", 0), 0u);
            EXPECT_FALSE(s.id.empty());
            EXPECT_EQ(s.type, 1);
            EXPECT_EQ(s.status, 1);
            // The fetch carries the app's keys; the user info follows the token.
            const auto fetch = app.transport->requestsTo("/sns/oauth2/access_token")[0];
            // Parses the query of the first token fetch's URL to check the keys it sent.
            const QUrlQuery query(QUrl(QString::fromStdString(fetch.url)));
            EXPECT_EQ(query.queryItemValue("appid").toStdString(), AppKeys::wechatAppId());
            EXPECT_EQ(query.queryItemValue("secret").toStdString(), AppKeys::wechatAppSecret());
            EXPECT_EQ(query.queryItemValue("grant_type").toStdString(), "authorization_code");
            EXPECT_EQ(sent("/sns/userinfo"), 1u);
        }
        // An own-callback case leaves WeChat's question open, and cancelling it keeps the next
        // case from finding a request still waiting.
        if (app.apps->hasPendingRequest()) {
            app.apps->cancel();
            app.runUntilIdle();
        }
    }
    // The secret never reaches the log.
    for (const auto& line : logLines)
        EXPECT_EQ(line.find(AppKeys::wechatAppSecret()), std::string::npos) << line;
}

TEST_F(PlatformSignIn, WeiboReportsTokenAndUserIdOrFails)
{
    for (bool approve : { true, false }) {
        SCOPED_TRACE(approve);
        delegate->successes.clear();
        delegate->failures = 0;
        ShareView::weiboThirdLogin();
        // The last request sent to Weibo must be the authorize request, with scope "all" and the
        // SDK's redirect URI.
        auto auth = std::dynamic_pointer_cast<weibo::AuthorizeRequest>(WeiboSDK::sentRequests().back());
        ASSERT_TRUE(auth);
        EXPECT_EQ(auth->scope, "all");
        EXPECT_EQ(auth->redirectURI, WeiboSDK::redirectURI());
        app.apps->answer(approve);
        app.runUntilIdle();
        ASSERT_EQ(delegate->successes.size(), approve ? 1u : 0u);
        EXPECT_EQ(delegate->failures, approve ? 0 : 1);
        if (approve) {
            // Weibo reports type 2, where WeChat reports 1 and QQ reports 3.
            EXPECT_EQ(delegate->successes[0].type, 2);
            EXPECT_EQ(delegate->successes[0].token.rfind("wbtoken", 0), 0u);
            EXPECT_FALSE(delegate->successes[0].id.empty());
        }
    }
}

TEST_F(PlatformSignIn, QQReadsTheLatestSignInObject)
{
    auto panel = ShareView::getShareInstance();
    ShareView::QQLogin();
    auto first = panel->tencentOAuth();
    // The second sign-in builds a new object, and approval fills only that one. The first object's
    // token stays empty.
    ShareView::QQLogin();
    auto second = panel->tencentOAuth();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->permissions(), (std::vector<std::string> { "get_user_info", "get_simple_userinfo", "get_info" }));
    app.apps->approve();
    app.runUntilIdle();
    ASSERT_EQ(delegate->successes.size(), 1u);
    EXPECT_EQ(delegate->successes[0].token, second->accessToken());
    EXPECT_EQ(delegate->successes[0].id, second->openId());
    EXPECT_EQ(delegate->successes[0].type, 3);
    EXPECT_TRUE(first->accessToken().empty());

    // The cancel counts as one failure, and a network failure adds a second.
    app.apps->cancel();
    app.runUntilIdle();
    EXPECT_EQ(delegate->failures, 1);
    panel->tencentDidNotNetWork();
    EXPECT_EQ(delegate->failures, 2);
}

TEST_F(PlatformSignIn, TheSignInScreenGetsTheResultAndChecksItWithTheServer)
{
    auto login = push(LoginViewController::create());
    login->authorizeQQLogin();
    // The sign-in screen makes itself the panel's delegate before asking QQ.
    EXPECT_EQ(ShareView::getShareInstance()->shareDelegate(), login);
    app.apps->approve();
    app.runUntilIdle();
    const auto checks = bodies("/api/thirdPartyLogin/checkThirdLoginData");
    ASSERT_EQ(checks.size(), 1u);
    // dump gives "3" only for the number 3. A string "3" would dump with quotes.
    EXPECT_EQ(checks[0].value("loginType", Json()).dump(), "3");
}
