#include "ShareView.h"

#include "platform/foundation/Log.h"

std::shared_ptr<ShareView> ShareView::getShareInstance()
{
    static std::shared_ptr<ShareView> instance = std::make_shared<ShareView>();
    return instance;
}

void ShareView::onResponse(const std::shared_ptr<wechat::BaseResp>& response)
{
    if (response)
        Log::line("share: WeChat response " + std::to_string(response->errCode));
}

void ShareView::didReceiveWeiboResponse(const std::shared_ptr<weibo::BaseResponse>& response)
{
    if (response)
        Log::line("share: Weibo response " + std::to_string(response->statusCode));
}

void ShareView::onResp(const QQShareResponse& response) { Log::line("share: QQ response " + response.result); }

void ShareView::tencentDidLogin() { Log::line("share: QQ sign-in done"); }

void ShareView::tencentDidNotLogin(bool cancelled) { Log::line("share: QQ sign-in not done"); }

void ShareView::signInNotAvailable(const std::string& platform)
{
    Log::line("share: " + platform + " sign-in is not available yet");
    if (auto d = shareDelegate())
        d->thirdLoginFailed();
}

void ShareView::weixinLogin() { getShareInstance()->signInNotAvailable("WeChat"); }

void ShareView::weiboThirdLogin() { getShareInstance()->signInNotAvailable("Weibo"); }

void ShareView::QQLogin() { getShareInstance()->signInNotAvailable("QQ"); }
