#pragma once
// The WeChat client library as the app uses it: registration, installed and API checks,
// share (web page or image, to a chat or to Moments), sign-in authorization and payment
// requests, and the responses that come back through the callback URL (scheme = the app id).
// Without the WeChat app (see ExternalApps) requests are refused.
#include "platform/ui/Image.h"
#include <cstdint>
#include <memory>
#include <string>

namespace wechat {

enum Scene { SceneSession = 0, SceneTimeline = 1 };
// Response error codes.
enum ErrCode { Success = 0, ErrCommon = -1, ErrUserCancel = -2, ErrSentFail = -3, ErrAuthDeny = -4, ErrUnsupport = -5 };

struct BaseReq {
    virtual ~BaseReq() = default;
};

struct WebpageObject {
    std::string webpageUrl;
};
struct ImageObject {
    std::string imageData; // JPEG bytes
};

struct MediaMessage {
    std::string title;
    std::string description;
    Image thumbImage;
    std::shared_ptr<WebpageObject> webpage; // one of the two objects, or neither
    std::shared_ptr<ImageObject> image;
};

struct SendMessageReq : BaseReq {
    bool bText = false;
    std::string text;
    MediaMessage message;
    int scene = SceneSession;
};

struct SendAuthReq : BaseReq {
    std::string scope;
    std::string state;
};

struct PayReq : BaseReq {
    std::string partnerId;
    std::string prepayId;
    std::string package;
    std::string nonceStr;
    std::uint32_t timeStamp = 0;
    std::string sign;
};

struct BaseResp {
    virtual ~BaseResp() = default;
    int errCode = 0;
    std::string errStr;
};
struct SendMessageResp : BaseResp {};
struct SendAuthResp : BaseResp {
    std::string code; // empty when the person refused
    std::string state;
};
struct PayResp : BaseResp {
    std::string returnKey;
};

class ApiDelegate {
public:
    virtual ~ApiDelegate() = default;
    virtual void onReq(const std::shared_ptr<BaseReq>& request) {}
    virtual void onResp(const std::shared_ptr<BaseResp>& response) = 0;
};

} // namespace wechat

class WeChatApi {
public:
    static bool registerApp(const std::string& appId, const std::string& description);
    static const std::string& registeredAppId();
    static bool isWXAppInstalled();
    static bool isWXAppSupportApi();
    // Hands the request to WeChat; false when it cannot (not registered, not installed).
    // The outcome comes back later through handleOpenURL.
    static bool sendReq(const std::shared_ptr<wechat::BaseReq>& request);
    // A callback URL from WeChat: builds the response and gives it to the delegate. False for
    // URLs that are not WeChat's answer to this app.
    static bool handleOpenURL(const std::string& url, wechat::ApiDelegate* delegate);

    // The base address of WeChat's open-platform API ("/sns/oauth2/access_token",
    // "/sns/userinfo"): "http://<host>:10080" with the host ZENTIQ_WECHAT_API_HOST, else the
    // ticket host (ZENTIQ_TICKET_HOST, default 127.0.0.1), where the dev server answers.
    static std::string openApiBase();

    // The requests handed to WeChat so far (tests).
    static const std::vector<std::shared_ptr<wechat::BaseReq>>& sentRequests();
    static void resetForTesting();
};
