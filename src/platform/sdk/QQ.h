#pragma once
// The QQ client libraries: the sign-in object (app id, delegate; authorize with permissions,
// then access token and open id) and sharing of a news item or an image to QQ or Qzone.
// Callbacks come back through URLs with the scheme "tencent" + app id: host "auth" for a
// sign-in, host "share" for a share response.
#include "platform/foundation/Json.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TencentSessionDelegate {
public:
    virtual ~TencentSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool cancelled) {}
    virtual void tencentDidNotNetWork() {}
};

class TencentOAuth : public std::enable_shared_from_this<TencentOAuth> {
public:
    static std::shared_ptr<TencentOAuth> create(const std::string& appId, std::weak_ptr<TencentSessionDelegate> delegate);
    TencentOAuth(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate);

    // Starts a sign-in in the QQ app; false (and a did-not-login call) when QQ is missing.
    bool authorize(const std::vector<std::string>& permissions, bool inSafari = false);
    const std::string& accessToken() const { return _accessToken; }
    const std::string& openId() const { return _openId; }
    const std::string& appId() const { return _appId; }
    const std::vector<std::string>& permissions() const { return _permissions; }

    static bool iphoneQQInstalled();
    // Sign-in callback URLs (host "auth") go to the latest sign-in object.
    static bool canHandleOpenURL(const std::string& url);
    static bool handleOpenURL(const std::string& url);
    static void resetForTesting();

private:
    std::string _appId;
    std::weak_ptr<TencentSessionDelegate> _delegate;
    std::string _accessToken;
    std::string _openId;
    std::vector<std::string> _permissions;
};

// Share objects.
struct QQNewsObject {
    std::string url;
    std::string title;
    std::optional<std::string> description;
    std::string previewImageURL;   // or
    std::string previewImageData;  // PNG or JPEG bytes
};
struct QQImageObject {
    std::string data;              // JPEG bytes
    std::string previewImageData;
    std::string title;
    std::string description;
};
struct QQShareRequest {
    std::shared_ptr<QQNewsObject> news;   // one of the two
    std::shared_ptr<QQImageObject> image;
};

// What a send answers at once.
enum QQSendResult : int {
    QQSendSucceeded = 0,
    QQNotInstalled = 1,
    QQApiUnsupported = 2,
    QQMessageTypeInvalid = 3,
    QQMessageContentEmpty = 4,
    QQMessageContentInvalid = 5,
    QQAppNotRegistered = 6,
    QQSendFailed = -1,
};

struct QQShareResponse {
    std::string result;            // "0" shared, "-4" cancelled
    std::string errorDescription;
};

class QQApiInterfaceDelegate {
public:
    virtual ~QQApiInterfaceDelegate() = default;
    virtual void onReq(const Json& request) {}
    virtual void onResp(const QQShareResponse& response) = 0;
    virtual void isOnlineResponse(const Json& response) {}
};

class QQApiInterface {
public:
    static QQSendResult sendReq(const QQShareRequest& request);        // to QQ
    static QQSendResult SendReqToQZone(const QQShareRequest& request); // to Qzone
    static bool handleOpenURL(const std::string& url, QQApiInterfaceDelegate* delegate);
    // Every request handed over, with true for Qzone (tests).
    static const std::vector<std::pair<QQShareRequest, bool>>& sentRequests();
    static void resetForTesting();
};
