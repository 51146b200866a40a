/*
 * Answers Weibo requests inside the app in the same way. sendRequest records a request, asks the
 * person through ExternalApps, and opens a URL wb<appKey>://response/?kind=... back into the app.
 * handleOpenURL turns that URL into a response for the delegate. The request's userInfo travels
 * through the URL as JSON in request_info and comes back as requestUserInfo. Without a registered
 * app key, both sides refuse.
 */
#include "Weibo.h"

#include "ExternalApps.h"
#include "platform/foundation/Uuid.h"

#include <QUrl>
#include <QUrlQuery>
#include <cstdlib>

namespace {
std::string gAppKey;
bool gDebug = false;
std::vector<std::shared_ptr<weibo::BaseRequest>> gWeiboSent;

// App key 123 gives the scheme wb123; with no key it is just wb, which handleOpenURL guards
// against by checking the key first.
std::string scheme() { return "wb" + gAppKey; }
std::string queryValue(const QUrlQuery& q, const char* key) { return q.queryItemValue(key, QUrl::FullyDecoded).toStdString(); }
} // namespace

bool WeiboSDK::registerApp(const std::string& appKey)
{
    gAppKey = appKey;
    return !appKey.empty();
}

void WeiboSDK::enableDebugMode(bool enabled) { gDebug = enabled; }

bool WeiboSDK::isWeiboAppInstalled() { return ExternalApps::isInstalled(ExternalApp::Weibo); }

bool WeiboSDK::sendRequest(const std::shared_ptr<weibo::BaseRequest>& request)
{
    if (!request || gAppKey.empty() || !isWeiboAppInstalled())
        return false;
    gWeiboSent.push_back(request);
    // Serialized now so the answer URL can echo it; a null userInfo is sent as {}.
    const std::string requestInfo = json::dump(request->userInfo.is_null() ? Json::object() : request->userInfo);
    if (auto auth = std::dynamic_pointer_cast<weibo::AuthorizeRequest>(request)) {
        ExternalApps::askApproval({ ExternalApp::Weibo, "新浪微博", "允许使用你的微博账号登录？", "授权", "取消" }, [requestInfo](bool approved) {
            // status is 0 on approval and -1 (UserCancel) on refusal; only an approval carries uid
            // and access_token.
            std::string url = scheme() + "://response/?kind=auth&status=" + (approved ? "0" : "-1");
            if (approved)
                url += "&uid=" + urlEncode(std::to_string(1000000000 + (std::hash<std::string>{}(Uuid::make()) % 900000000)))
                    + "&access_token=" + urlEncode("wbtoken" + Uuid::make());
            ExternalApps::openInApp(url + "&request_info=" + urlEncode(requestInfo));
        });
        return true;
    }
    if (auto send = std::dynamic_pointer_cast<weibo::SendMessageRequest>(request)) {
        ExternalApps::askApproval({ ExternalApp::Weibo, "新浪微博", "发布微博：" + send->message.text, "发送", "取消" }, [requestInfo](bool approved) {
            ExternalApps::openInApp(scheme() + "://response/?kind=share&status=" + (approved ? "0" : "-1")
                                    + "&request_info=" + urlEncode(requestInfo));
        });
        return true;
    }
    return false;
}

bool WeiboSDK::handleOpenURL(const std::string& url, weibo::SdkDelegate* delegate)
{
    const QUrl parsed(QString::fromStdString(url));
    // All three must hold: a registered key, the wb scheme built from it, and the host response.
    if (gAppKey.empty() || parsed.scheme().toStdString() != scheme() || parsed.host() != "response")
        return false;
    const QUrlQuery query(parsed);
    std::shared_ptr<weibo::BaseResponse> response;
    const std::string kind = queryValue(query, "kind");
    if (kind == "auth") {
        auto auth = std::make_shared<weibo::AuthorizeResponse>();
        auth->userID = queryValue(query, "uid");
        auth->accessToken = queryValue(query, "access_token");
        response = auth;
    } else if (kind == "share") {
        response = std::make_shared<weibo::SendMessageResponse>();
    } else {
        return false;
    }
    bool ok = false;
    // A missing or non-numeric status becomes SentFail (-2).
    response->statusCode = QString::fromStdString(queryValue(query, "status")).toInt(&ok);
    if (!ok)
        response->statusCode = weibo::SentFail;
    response->userInfo = Json::object();
    // A missing or unparseable request_info yields {} instead of failing the URL.
    auto info = json::parse(queryValue(query, "request_info"));
    response->requestUserInfo = info ? *info : Json::object();
    // With no delegate the response is dropped, but true is still returned.
    if (delegate)
        delegate->didReceiveWeiboResponse(response);
    return true;
}

std::string WeiboSDK::redirectURI()
{
    const char* host = std::getenv("ZENTIQ_WEIBO_API_HOST");
    if (!host || !*host)
        host = std::getenv("ZENTIQ_TICKET_HOST");
    return std::string("http://") + (host && *host ? host : "127.0.0.1") + ":10080/oauth2/default.html";
}

const std::vector<std::shared_ptr<weibo::BaseRequest>>& WeiboSDK::sentRequests() { return gWeiboSent; }

void WeiboSDK::resetForTesting()
{
    // After this both sendRequest and handleOpenURL refuse until registerApp is called again.
    gAppKey.clear();
    gDebug = false;
    gWeiboSent.clear();
}
