#pragma once
// The Weibo client library: registration with the app key, installed check, authorization
// (access token and user id), a post with text and image (with an authorization request),
// and the responses that return through the callback URL "wb" + app key.
#include "platform/foundation/Json.h"
#include <memory>
#include <string>
#include <vector>

namespace weibo {

// Response status codes.
enum StatusCode { Success = 0, UserCancel = -1, SentFail = -2, AuthDeny = -3, Unsupport = -99 };

struct BaseRequest {
    virtual ~BaseRequest() = default;
    Json userInfo;
};
struct AuthorizeRequest : BaseRequest {
    std::string redirectURI;
    std::string scope;
};
struct Message {
    std::string text;
    std::string imageData; // PNG or JPEG bytes; empty for none
};
struct SendMessageRequest : BaseRequest {
    Message message;
    std::shared_ptr<AuthorizeRequest> authRequest;
    std::string accessToken;
};

struct BaseResponse {
    virtual ~BaseResponse() = default;
    int statusCode = 0;
    Json userInfo;
    Json requestUserInfo;
};
struct AuthorizeResponse : BaseResponse {
    std::string userID;
    std::string accessToken;
};
struct SendMessageResponse : BaseResponse {};

class SdkDelegate {
public:
    virtual ~SdkDelegate() = default;
    virtual void didReceiveWeiboRequest(const std::shared_ptr<BaseRequest>& request) {}
    virtual void didReceiveWeiboResponse(const std::shared_ptr<BaseResponse>& response) = 0;
};

} // namespace weibo

class WeiboSDK {
public:
    static bool registerApp(const std::string& appKey);
    static void enableDebugMode(bool enabled);
    static bool isWeiboAppInstalled();
    static bool sendRequest(const std::shared_ptr<weibo::BaseRequest>& request);
    static bool handleOpenURL(const std::string& url, weibo::SdkDelegate* delegate);
    // The redirect URI the app registers for authorization: "/oauth2/default.html" on the
    // Weibo API host (ZENTIQ_WEIBO_API_HOST, else the ticket host), port 10080.
    static std::string redirectURI();

    static const std::vector<std::shared_ptr<weibo::BaseRequest>>& sentRequests();
    static void resetForTesting();
};
