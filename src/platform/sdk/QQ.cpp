/*
 * Runs the QQ sign-in and share flows through ExternalApps: an approval prompt, then a callback
 * URL with scheme "tencent"+app id that comes back through the handleOpenURL methods. Sign-in
 * callbacks go to gLatest, the sign-in object most recently created or authorized. Shares pass
 * local checks, are recorded in gSent, and report success before the user answers the prompt.
 */
#include "QQ.h"

#include "ExternalApps.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Uuid.h"

#include <QUrl>
#include <QUrlQuery>

namespace {
// Only the newest object is held; an older one that is still alive gets no callbacks.
std::weak_ptr<TencentOAuth> gLatest;
std::vector<std::pair<QQShareRequest, bool>> gSent;

std::string schemeFor(const std::string& appId) { return "tencent" + appId; }

std::string value(const QUrlQuery& query, const char* key) { return query.queryItemValue(key, QUrl::FullyDecoded).toStdString(); }

QQSendResult send(const QQShareRequest& request, bool qzone)
{
    // Checks run in order and the first failure wins: a news item with an empty URL still returns
    // QQNotInstalled when QQ is missing.
    if (!ExternalApps::isInstalled(ExternalApp::QQ))
        return QQNotInstalled;
    if (!request.news && !request.image)
        return QQMessageContentEmpty;
    if (request.news && request.news->url.empty())
        return QQMessageContentInvalid;
    const std::string appId = AppKeys::qqAppId();
    if (appId.empty())
        return QQAppNotRegistered;
    // Recorded before approval, so a share the user later cancels stays in the list.
    gSent.emplace_back(request, qzone);
    // When both are set, the news title is used.
    const std::string title = request.news ? request.news->title : request.image->title;
    ExternalApps::askApproval({ ExternalApp::QQ, qzone ? "QQ空间" : "QQ", (qzone ? "分享到QQ空间：" : "发送给QQ好友：") + title, "发送", "取消" },
                              [appId](bool approved) {
                                  // The outcome travels only in the URL: "0" when approved,
                                  // otherwise "-4" plus an encoded description. The app id is
                                  // captured at send time.
                                  ExternalApps::openInApp(schemeFor(appId) + "://share/?result=" + (approved ? "0" : "-4")
                                                          + (approved ? "" : "&error_description=" + urlEncode("用户取消分享")));
                              });
    return QQSendSucceeded;
}
} // namespace

std::shared_ptr<TencentOAuth> TencentOAuth::create(const std::string& appId, std::weak_ptr<TencentSessionDelegate> delegate)
{
    auto object = std::make_shared<TencentOAuth>(appId, std::move(delegate));
    gLatest = object;
    return object;
}

TencentOAuth::TencentOAuth(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate)
    : _appId(std::move(appId)), _delegate(std::move(delegate))
{
}

bool TencentOAuth::iphoneQQInstalled() { return ExternalApps::isInstalled(ExternalApp::QQ); }

bool TencentOAuth::authorize(const std::vector<std::string>& permissions, bool)
{
    // The permissions are stored, and this object becomes the latest, even when the call then
    // fails; inSafari is ignored.
    _permissions = permissions;
    gLatest = weak_from_this();
    std::weak_ptr<TencentOAuth> weak = weak_from_this();
    if (!iphoneQQInstalled() || _appId.empty()) {
        // The failure is posted, so tencentDidNotLogin(false) arrives after authorize has returned
        // false.
        RunLoop::main().post([weak] {
            if (auto self = weak.lock())
                if (auto d = self->_delegate.lock())
                    d->tencentDidNotLogin(false);
        });
        return false;
    }
    const std::string scheme = schemeFor(_appId);
    ExternalApps::askApproval({ ExternalApp::QQ, "QQ", "允许使用你的QQ账号登录？", "授权", "取消" }, [scheme](bool approved) {
        if (approved)
            ExternalApps::openInApp(scheme + "://auth/?ret=0&access_token=" + urlEncode("qqtoken" + Uuid::make())
                                    + "&openid=" + urlEncode("QQOPENID" + Uuid::make()));
        else
            ExternalApps::openInApp(scheme + "://auth/?ret=-2");
    });
    return true;
}

bool TencentOAuth::canHandleOpenURL(const std::string& url)
{
    auto latest = gLatest.lock();
    const QUrl parsed(QString::fromStdString(url));
    return latest && parsed.scheme().toStdString() == schemeFor(latest->_appId) && parsed.host() == "auth";
}

bool TencentOAuth::handleOpenURL(const std::string& url)
{
    if (!canHandleOpenURL(url))
        return false;
    auto latest = gLatest.lock();
    const QUrlQuery query(QUrl(QString::fromStdString(url)));
    auto delegate = latest->_delegate.lock();
    // Any ret other than "0" counts as a cancellation, and the earlier token and open id are left
    // as they were.
    if (value(query, "ret") == "0") {
        latest->_accessToken = value(query, "access_token");
        latest->_openId = value(query, "openid");
        if (delegate)
            delegate->tencentDidLogin();
    } else if (delegate) {
        delegate->tencentDidNotLogin(true);
    }
    return true;
}

void TencentOAuth::resetForTesting() { gLatest.reset(); }

QQSendResult QQApiInterface::sendReq(const QQShareRequest& request) { return send(request, false); }

QQSendResult QQApiInterface::SendReqToQZone(const QQShareRequest& request) { return send(request, true); }

bool QQApiInterface::handleOpenURL(const std::string& url, QQApiInterfaceDelegate* delegate)
{
    const QUrl parsed(QString::fromStdString(url));
    // Matches against the current AppKeys id, not the one captured when sending. The URL is
    // consumed even when the delegate is null.
    if (parsed.scheme().toStdString() != schemeFor(AppKeys::qqAppId()) || parsed.host() != "share")
        return false;
    const QUrlQuery query(parsed);
    if (delegate)
        delegate->onResp({ value(query, "result"), value(query, "error_description") });
    return true;
}

const std::vector<std::pair<QQShareRequest, bool>>& QQApiInterface::sentRequests() { return gSent; }

void QQApiInterface::resetForTesting() { gSent.clear(); }
