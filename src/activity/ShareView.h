#pragma once
// The one share panel instance, also the receiver of the social libraries' results: the QQ
// sign-in object's delegate, and the receiver of WeChat share and sign-in responses, Weibo
// responses and QQ share responses. For now it only notes what arrives, and the platform
// sign-ins answer "failed" at once until the panel performs them.
#include "platform/sdk/QQ.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

// Receiver of the share panel's close and of platform sign-in results.
class ShareDelegate {
public:
    virtual ~ShareDelegate() = default;
    virtual void touchUpCloseShare() {}
    // loginType 1 WeChat, 2 Weibo, 3 QQ; authorizeStatus 1.
    virtual void thirdLoginSucceed(const std::string& accessToken, const std::string& unionId, std::int64_t loginType,
                                   std::int64_t authorizeStatus)
    {
    }
    virtual void thirdLoginFailed() {}
};

class ShareView : public View,
                  public TencentSessionDelegate,
                  public weibo::SdkDelegate,
                  public QQApiInterfaceDelegate {
public:
    static std::shared_ptr<ShareView> getShareInstance();

    std::shared_ptr<ShareDelegate> shareDelegate() const { return _shareDelegate.lock(); }
    void setShareDelegate(std::weak_ptr<ShareDelegate> delegate) { _shareDelegate = std::move(delegate); }

    // Platform sign-ins through the shared instance; the result goes to its shareDelegate.
    static void weixinLogin();
    static void weiboThirdLogin();
    static void QQLogin();

    // A WeChat response that is not a payment's.
    void onResponse(const std::shared_ptr<wechat::BaseResp>& response);

    void didReceiveWeiboResponse(const std::shared_ptr<weibo::BaseResponse>& response) override;
    void onResp(const QQShareResponse& response) override;
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;

private:
    void signInNotAvailable(const std::string& platform);
    std::weak_ptr<ShareDelegate> _shareDelegate;
};
