#include "WeChat.h"

#include "ExternalApps.h"
#include "platform/foundation/Uuid.h"

#include <QUrl>
#include <QUrlQuery>
#include <cstdlib>

namespace {
std::string gAppId;
// Grows by one for each request sendReq accepts, whatever the person answers, until
// resetForTesting.
std::vector<std::shared_ptr<wechat::BaseReq>> gWeChatSent;

std::string callback(const std::string& host, const std::vector<std::pair<std::string, std::string>>& query)
{
    std::string url = gAppId + "://" + host + "/?";
    bool first = true;
    for (const auto& [k, v] : query) {
        url += (first ? "" : "&") + k + "=" + urlEncode(v);
        first = false;
    }
    return url;
}

// A refusal answers at once with ret -2 (ErrUserCancel). An approval hands the prepay id to
// DevWallet and answers from its callback, with ret 0 and an empty returnKey, or ret -1 and the
// wallet's message.
void answerPay(const std::shared_ptr<wechat::PayReq>& pay, bool approved)
{
    if (!approved) {
        ExternalApps::openInApp(callback("pay", { { "ret", "-2" }, { "errStr", "用户取消" } }));
        return;
    }
    // The prepay id names the payment the server prepared.
    DevWallet::pay(pay->prepayId, [](bool ok, const std::string& message) {
        if (ok)
            ExternalApps::openInApp(callback("pay", { { "ret", "0" }, { "returnKey", "" } }));
        else
            ExternalApps::openInApp(callback("pay", { { "ret", "-1" }, { "errStr", message } }));
    });
}
} // namespace

bool WeChatApi::registerApp(const std::string& appId, const std::string& description)
{
    gAppId = appId;
    // The id is stored even when empty, which clears an earlier registration.
    return !appId.empty();
}

const std::string& WeChatApi::registeredAppId() { return gAppId; }

bool WeChatApi::isWXAppInstalled() { return ExternalApps::isInstalled(ExternalApp::WeChat); }

bool WeChatApi::isWXAppSupportApi() { return isWXAppInstalled(); }

bool WeChatApi::sendReq(const std::shared_ptr<wechat::BaseReq>& request)
{
    if (!request || gAppId.empty() || !isWXAppInstalled())
        return false;
    // The request is recorded before its type is checked, so a request of another type is listed
    // too although sendReq returns false for it.
    gWeChatSent.push_back(request);
    ApprovalRequest ask { ExternalApp::WeChat, "微信", "" };
    if (auto pay = std::dynamic_pointer_cast<wechat::PayReq>(request)) {
        ask.message = "微信支付：确认付款？";
        ask.approveTitle = "支付";
        ExternalApps::askApproval(ask, [pay](bool approved) { answerPay(pay, approved); });
    } else if (auto auth = std::dynamic_pointer_cast<wechat::SendAuthReq>(request)) {
        ask.message = "允许使用你的微信账号登录？";
        ask.approveTitle = "允许";
        // Only the state string is captured. Approved: a fresh code of wxcode plus a UUID, the
        // state and ret 0. Refused: no code and ret -4 (ErrAuthDeny), so the response's code stays
        // empty.
        const std::string state = auth->state;
        ExternalApps::askApproval(ask, [state](bool approved) {
            if (approved)
                ExternalApps::openInApp(callback("oauth", { { "code", "wxcode" + Uuid::make() }, { "state", state }, { "ret", "0" } }));
            else
                ExternalApps::openInApp(callback("oauth", { { "state", state }, { "ret", "-4" } }));
        });
    } else if (auto send = std::dynamic_pointer_cast<wechat::SendMessageReq>(request)) {
        // The prompt previews the text of a text message, otherwise the media title; the first
        // wording is used for SceneTimeline, the second for any other scene.
        ask.message = (send->scene == wechat::SceneTimeline ? "分享到朋友圈：" : "发送给朋友：")
            + (send->bText ? send->text : send->message.title);
        ask.approveTitle = "发送";
        ExternalApps::askApproval(ask, [](bool approved) {
            ExternalApps::openInApp(callback("share", { { "ret", approved ? "0" : "-2" } }));
        });
    } else {
        return false;
    }
    return true;
}

bool WeChatApi::handleOpenURL(const std::string& url, wechat::ApiDelegate* delegate)
{
    const QUrl parsed(QString::fromStdString(url));
    if (gAppId.empty() || parsed.scheme().toStdString() != gAppId)
        return false;
    const QUrlQuery query(parsed);
    const std::string host = parsed.host().toStdString();
    std::shared_ptr<wechat::BaseResp> response;
    if (host == "pay") {
        auto pay = std::make_shared<wechat::PayResp>();
        pay->returnKey = query.queryItemValue("returnKey", QUrl::FullyDecoded).toStdString();
        response = pay;
    } else if (host == "oauth") {
        auto auth = std::make_shared<wechat::SendAuthResp>();
        auth->code = query.queryItemValue("code", QUrl::FullyDecoded).toStdString();
        auth->state = query.queryItemValue("state", QUrl::FullyDecoded).toStdString();
        response = auth;
    } else if (host == "share") {
        response = std::make_shared<wechat::SendMessageResp>();
    } else {
        return false;
    }
    bool ok = false;
    // ret is read without FullyDecoded. A missing or non-numeric ret becomes ErrCommon (-1), so
    // ret=abc gives -1 while ret=-2 gives -2.
    response->errCode = query.queryItemValue("ret").toInt(&ok);
    if (!ok)
        response->errCode = wechat::ErrCommon;
    response->errStr = query.queryItemValue("errStr", QUrl::FullyDecoded).toStdString();
    // Without a delegate the response is dropped, yet the URL still counts as handled.
    if (delegate)
        delegate->onResp(response);
    return true;
}

std::string WeChatApi::openApiBase()
{
    // An unset or empty variable counts as absent, so the ticket host variable and then the
    // loopback default are tried in turn; the port is fixed.
    const char* host = std::getenv("ZENTIQ_WECHAT_API_HOST");
    if (!host || !*host)
        host = std::getenv("ZENTIQ_TICKET_HOST");
    return std::string("http://") + (host && *host ? host : "127.0.0.1") + ":10080";
}

const std::vector<std::shared_ptr<wechat::BaseReq>>& WeChatApi::sentRequests() { return gWeChatSent; }

void WeChatApi::resetForTesting()
{
    gAppId.clear();
    gWeChatSent.clear();
}
