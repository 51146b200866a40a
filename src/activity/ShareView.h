#pragma once
// The one share panel instance, also the receiver of the social libraries' results: the QQ
// sign-in object's delegate, and the receiver of WeChat share and sign-in responses, Weibo
// responses and QQ share responses. For now it only notes what arrives.
#include "platform/sdk/QQ.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/View.h"

#include <memory>

class ShareView : public View,
                  public TencentSessionDelegate,
                  public weibo::SdkDelegate,
                  public QQApiInterfaceDelegate {
public:
    static std::shared_ptr<ShareView> getShareInstance();

    // A WeChat response that is not a payment's.
    void onResponse(const std::shared_ptr<wechat::BaseResp>& response);

    void didReceiveWeiboResponse(const std::shared_ptr<weibo::BaseResponse>& response) override;
    void onResp(const QQShareResponse& response) override;
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
};
