#pragma once
// The one share panel: a full-screen view over a static blur with up to six targets in a grid
// of two rows (WeChat chat, Moments, Weibo, QQ, Qzone, copy link) and a close button. A target
// whose app is missing is not laid out. The panel hands a page or an image to the WeChat, Weibo
// or QQ library, closes itself a second later and counts successful shares on the content
// endpoint ("/content/share").
//
// The same object is the delegate of the three client libraries: the application delegate
// routes their responses here, and it runs the platform sign-ins of the sign-in screen, whose
// results go to `shareDelegate`.
//
// Hosts show it through `hostShare` and close it through `closeFromHost` (see there); the
// properties keep their values between shares, except `imageType`, which is cleared whenever
// the panel closes so that only the activity page's Moments shares swap title and description.
#include "platform/foundation/RunLoop.h"
#include "platform/net/ImageFetcher.h"
#include "platform/sdk/QQ.h"
#include "platform/sdk/WeChat.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    // Target codes of `currScence`.
    static constexpr std::int64_t kSceneSession = 0;
    static constexpr std::int64_t kSceneTimeline = 1;
    static constexpr std::int64_t kSceneWeibo = 1000;
    static constexpr std::int64_t kSceneQQ = 1001;
    static constexpr std::int64_t kSceneQzone = 1002;
    static constexpr double kCutOffSeconds = 5.0;
    static constexpr double kFallbackSeconds = 120.0;

    static std::shared_ptr<ShareView> getShareInstance();
    // Tests: the next getShareInstance makes a new panel.
    static void resetForTesting();

    explicit ShareView(const Rect& frame);
    ~ShareView() override;

    // What a host gives the panel before showing it.
    int shareContentType = 0; // 0 a web page, 1 an image
    std::string shareUrl;
    std::string shareTitle;
    std::string shareDescription;
    std::string shareImgUrl;
    std::string imageTitle;
    Image shareImage;
    Image thumbImage;
    int shareObjectType = 0; // 0 article, 1 activity, 2 topic
    std::int64_t shareObjectId = 0;
    std::string imageType; // "game": a Moments page share swaps title and description

    std::shared_ptr<ShareDelegate> shareDelegate() const { return _shareDelegate.lock(); }
    void setShareDelegate(std::weak_ptr<ShareDelegate> delegate) { _shareDelegate = std::move(delegate); }

    // The host contract, in one place. `hostField` is the host's own reference to the panel:
    // empty on the host's first share, when the panel is first made clear, hidden, transparent
    // and scaled 1.2. Then: the host becomes the delegate, the panel moves into `hostView`,
    // `fill` sets the content, and the panel animates in (0.2 s).
    static std::shared_ptr<ShareView> hostShare(std::shared_ptr<ShareView>& hostField, const std::shared_ptr<View>& hostView,
                                                std::weak_ptr<ShareDelegate> delegate,
                                                const std::function<void(ShareView&)>& fill);
    // The host's answer to touchUpCloseShare: off its view, then out (0.3 s to scale 1.3 and
    // alpha 0) and hidden.
    void closeFromHost();

    // Lays the targets out again by the apps installed now (also on "notifition_backgroundToshare").
    void refreshFrame();
    // Slot frames: 0 is the zero rectangle, 1 to 6 the grid.
    const std::array<Rect, 7>& buttonSlots() const { return _btnFrame; }

    // Target taps.
    void touchUpShareToWeiChat();
    void touchUpShareToFriend();
    void touchUpShareToWeibo();
    void touchUpShareToQQ();
    void touchUpShareToQQZone();
    void touchUpCopy();
    // Close (the close button and the auto close): tells the delegate.
    void toucheUpClose();

    std::int64_t currScence() const { return _currScence; }
    bool fallbackPending() const { return _shareConfirmToken != 0; }

    const std::shared_ptr<Button>& buttonWeiChat() const { return _buttonWeiChat; }
    const std::shared_ptr<Button>& buttonWeiChatFriend() const { return _buttonWeiChatFriend; }
    const std::shared_ptr<Button>& buttonWeiBo() const { return _buttonWeiBo; }
    const std::shared_ptr<Button>& buttonQQ() const { return _buttonQQ; }
    const std::shared_ptr<Button>& buttonQQZone() const { return _buttonQQZone; }
    const std::shared_ptr<Button>& buttonCopy() const { return _buttonCopy; }
    const std::shared_ptr<Button>& buttonClose() const { return _buttonClose; }

    // Platform sign-ins through the shared instance; the result goes to its shareDelegate.
    static void weixinLogin();
    static void weiboThirdLogin();
    static void QQLogin();
    void authorizeWeixinAcount();
    void authorizeWeiboAccount();
    void authorizeQQAcount();
    // The QQ sign-in object of the latest QQ sign-in.
    const std::shared_ptr<TencentOAuth>& tencentOAuth() const { return _tencentOAuth; }

    // Library callbacks, routed by the application delegate.
    void onResponse(const std::shared_ptr<wechat::BaseResp>& response);
    void didReceiveWeiboResponse(const std::shared_ptr<weibo::BaseResponse>& response) override;
    void onResp(const QQShareResponse& response) override;
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void tencentDidNotNetWork() override;

    // The Weibo text and the QQ description as the panel builds them (title and description
    // already trimmed).
    static std::string weiboText(const std::string& title, const std::string& description, const std::string& url);
    static std::string shortenedDescription(const std::string& description);

private:
    void initShareCtrl();
    std::shared_ptr<Button> makeTarget(const std::string& picture, void (ShareView::*action)());
    std::shared_ptr<Label> makeLabel(const std::string& text);
    void place(const std::shared_ptr<Button>& button, const std::shared_ptr<Label>& label, long slot);

    void sendShareToWeiChatOfNew(int scene);
    void sendShareToWeiChatOfImage(int scene);
    void sendWeChatPage(const std::shared_ptr<wechat::SendMessageReq>& request, const Image& thumb, int scene);
    void shareToWeibo();
    void handOverWeibo(weibo::Message message);
    void sendShareToQQOfNew(std::int64_t scene);
    void sendShareToQQOfImage(std::int64_t scene);
    void handleSendResult(QQSendResult result);
    // The thumbnail download under the cut-off; `done` gets the picture, or nothing when the
    // download failed (then the tip is shown and nothing is sent).
    void download(const std::string& url, const std::string& hudTitle, const std::shared_ptr<View>& hudView,
                  std::function<void(const Image&)> done);
    void addTimer();
    void killTimer();
    void cancelLoading();
    void autoCloseView();
    void startShareConfim();
    void endShareConfirm();
    void addShareCount();
    void getAccess_token(const std::string& code);

    std::weak_ptr<ShareDelegate> _shareDelegate;
    std::int64_t _currScence = 0;
    std::array<Rect, 7> _btnFrame {};
    std::array<Rect, 7> _labelFrame {};
    long _tagBtnWeiChatFriend = 0;
    long _tagBtnWeiBo = 0;
    long _tagBtnQQZone = 0;
    double logoWidth = 60;
    double logoHeight = 45;
    double labelHeight = 15;
    double logoToLabelHeight = 14;
    double logoToLogoHeight = 28;

    std::shared_ptr<View> _blur;
    std::shared_ptr<Button> _buttonWeiChat, _buttonWeiChatFriend, _buttonWeiBo, _buttonQQ, _buttonQQZone, _buttonCopy;
    std::shared_ptr<Label> _labelWeiChat, _labelWeiChatFriend, _labelWeiBo, _labelQQ, _labelQQZone, _labelCopy;
    std::shared_ptr<Button> _buttonClose;

    RunLoop::Token _cutOffToken = 0;
    std::optional<ImageFetcher::Token> _download;
    RunLoop::Token _shareConfirmToken = 0;
    std::shared_ptr<TencentOAuth> _tencentOAuth;
    std::string _wechatState;
};
