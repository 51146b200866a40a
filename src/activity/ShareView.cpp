/*
 * Provides one process-wide share panel with up to six targets (WeChat, Timeline, Weibo, QQ,
 * Qzone, copy link), plus platform sign-in and share counting on the server. getShareInstance
 * builds and lays out the panel once. Hosts fill its public share fields and show it through
 * hostShare, and the delegate set there receives close and sign-in outcomes. A target tap builds
 * the platform request, first downloading the thumbnail under a cut-off timer when an image
 * address is set. The panel closes itself a second after sending. A share is counted when the
 * platform reports success or, for some targets, when a fallback timer fires first; any response
 * cancels that timer.
 */
#include "ShareView.h"

#include "ExView/HudOverlayView.h"
#include "core/ImageOperation.h"
#include "core/Tool.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Uuid.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"
#include "platform/ui/VisualEffectView.h"

#include <QUrl>

namespace {

// The bundled thumbnail used whenever no image address is set.
constexpr const char* kDefaultThumb = "image_share_weichat_defaut.png";
constexpr const char* kFailedTip = "分享失败，请重试";
constexpr const char* kAppName = "Orvandel";

// Never destroyed: the panel lives until the process ends, past the globals it uses.
std::shared_ptr<ShareView>& instanceSlot()
{
    // Only resetForTesting clears what this holds, which makes the next getShareInstance build a
    // new panel.
    static auto* instance = new std::shared_ptr<ShareView>();
    return *instance;
}

// Maps the scene recorded in _currScence to the server's target name. Any other value gives "",
// which addShareCount logs but still sends.
std::string targetName(std::int64_t scene)
{
    switch (scene) {
    case ShareView::kSceneSession: return "WXSceneSession";
    case ShareView::kSceneTimeline: return "WXSceneTimeline";
    case ShareView::kSceneWeibo: return "weibo";
    case ShareView::kSceneQQ: return "qq";
    case ShareView::kSceneQzone: return "qq.qzone";
    default: return {};
    }
}

// The first `n` UTF-16 units followed by "...".
std::string cutWithEllipsis(const std::string& text, std::size_t n) { return ns::substringTo(text, n) + "..."; }

// Builds "k=v&k=v", percent-encoding the values only; keys are used as given. For example,
// {{"code","a b"}} gives "code=a%20b".
std::string query(const std::vector<std::pair<std::string, std::string>>& items)
{
    std::string out;
    for (const auto& [k, v] : items)
        out += (out.empty() ? "" : "&") + k + "=" + QUrl::toPercentEncoding(QString::fromStdString(v)).toStdString();
    return out;
}

} // namespace

// ---- Instance and layout ----

std::shared_ptr<ShareView> ShareView::getShareInstance()
{
    // The panel is created on first use with the main screen's bounds and laid out once. Later
    // calls return the same panel, so its share fields carry over between hosts until a host
    // overwrites them.
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_shared<ShareView>(Screen::main().bounds());
        slot->initShareCtrl();
    }
    return slot;
}

void ShareView::resetForTesting()
{
    // Stops both timers and detaches the panel before dropping it, so nothing scheduled acts on
    // the old panel.
    if (auto& slot = instanceSlot()) {
        slot->killTimer();
        slot->endShareConfirm();
        slot->removeFromSuperview();
        slot.reset();
    }
}

ShareView::ShareView(const Rect& frame) : View(frame) {}

ShareView::~ShareView()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // Cancels the pending cut-off, the fallback count and the thumbnail download that belong to
    // this panel.
    if (_cutOffToken)
        RunLoop::main().cancel(_cutOffToken);
    if (_shareConfirmToken)
        RunLoop::main().cancel(_shareConfirmToken);
    if (_download)
        ImageFetcher::shared().cancel(*_download);
}

// Each target calls its member function through a weak pointer, so the buttons do not keep the
// panel alive.
std::shared_ptr<Button> ShareView::makeTarget(const std::string& picture, void (ShareView::*action)())
{
    auto button = Button::create();
    button->setImage(Image::named(picture));
    button->setBackgroundColor(Color::clear());
    button->imageView()->setContentMode(ContentMode::ScaleAspectFit);
    std::weak_ptr<ShareView> weak = self<ShareView>();
    button->addTarget(ControlEvent::TouchUpInside, [weak, action](Control&) {
        if (auto self = weak.lock())
            ((*self).*action)();
    });
    addSubview(button);
    return button;
}

std::shared_ptr<Label> ShareView::makeLabel(const std::string& text)
{
    auto label = Label::create();
    label->setText(text);
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Font::systemFont(13));
    label->setTextColor(Color::white());
    addSubview(label);
    return label;
}

void ShareView::initShareCtrl()
{
    Analytics::beginLogPageView("进入文章分享页");
    const double W = bounds().width(), H = bounds().height();
    // Computes six grid slots, numbered 1–6, three to a row: i = 5 is column 1, row 1. Slot 0 is
    // not computed here; refreshFrame parks the targets of missing apps there. The two gaps share
    // whatever width is left after the 30-point margins and three logos.
    for (long i = 1; i <= 6; ++i) {
        const long c = (i - 1) % 3, r = (i - 1) / 3;
        const double gap = (W - 60 - 3 * logoWidth) / 2;
        const double x = 30 + c * (logoWidth + gap);
        // The first row's top is one logo, gap and label height plus 14 points above the vertical
        // middle. The second row lies one full row pitch lower.
        const double y = H / 2 - (labelHeight + logoToLabelHeight + logoHeight) - 14
            + r * (logoHeight + logoToLabelHeight + labelHeight + logoToLogoHeight);
        _btnFrame[i] = Rect { x, y, logoWidth, logoHeight };
        _labelFrame[i] = Rect { x, y + logoHeight + logoToLabelHeight, logoWidth, labelHeight };
    }

    // The blur is 10 points taller than the panel and static.
    auto blur = VisualEffectView::create(BlurEffectStyle::Dark, Rect { 0, 0, W, H + 10 });
    blur->setLive(false);
    _blur = blur;
    addSubview(_blur);

    _buttonWeiChat = makeTarget("button_share_weichat.png", &ShareView::touchUpShareToWeiChat);
    _labelWeiChat = makeLabel("微信");
    _buttonWeiChatFriend = makeTarget("button_share_weichat_friend.png", &ShareView::touchUpShareToFriend);
    _labelWeiChatFriend = makeLabel("朋友圈");
    _buttonWeiBo = makeTarget("button_share_weibo.png", &ShareView::touchUpShareToWeibo);
    _labelWeiBo = makeLabel("新浪微博");
    _buttonQQ = makeTarget("button_share_qq_friend.png", &ShareView::touchUpShareToQQ);
    _labelQQ = makeLabel("QQ");
    _buttonQQZone = makeTarget("button_share_qzone.png", &ShareView::touchUpShareToQQZone);
    _labelQQZone = makeLabel("QQ空间");
    _buttonCopy = makeTarget("button_share_copy.png", &ShareView::touchUpCopy);
    _labelCopy = makeLabel("复制链接");
    refreshFrame();

    _buttonClose = Button::create(Rect { 10, H - 63, 53, 53 });
    _buttonClose->setImage(Image::named("btn_close.png"));
    _buttonClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    _buttonClose->setBackgroundColor(Color::clear());
    std::weak_ptr<ShareView> weak = self<ShareView>();
    _buttonClose->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->toucheUpClose();
    });
    addSubview(_buttonClose);

    // Whenever this notice is posted, the install checks are re-run and the grid is laid out
    // again.
    NotificationCenter::defaultCenter().addObserver(self<ShareView>(), "notifition_backgroundToshare",
                                                    [weak](const Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->refreshFrame();
                                                    });
}

void ShareView::place(const std::shared_ptr<Button>& button, const std::shared_ptr<Label>& label, long slot)
{
    // The tag records the slot the button occupies, 0 for a parked button.
    button->setFrame(_btnFrame[std::size_t(slot)]);
    label->setFrame(_labelFrame[std::size_t(slot)]);
    button->setTag(slot);
}

void ShareView::refreshFrame()
{
    // Only installed apps take slots, in a fixed order, and copy always takes the next free one.
    // For example, with WeChat absent and Weibo and QQ present: Weibo goes to 1, QQ to 2, Qzone to
    // 3 and copy to 4.
    long n = 1;
    if (WeChatApi::isWXAppInstalled()) {
        place(_buttonWeiChat, _labelWeiChat, 1);
        place(_buttonWeiChatFriend, _labelWeiChatFriend, 2);
        n = 3;
    } else {
        place(_buttonWeiChat, _labelWeiChat, 0);
        place(_buttonWeiChatFriend, _labelWeiChatFriend, 0);
    }
    // After each group the tag fields record the last slot used. In the example above,
    // _tagBtnWeiChatFriend is 0, _tagBtnWeiBo 1 and _tagBtnQQZone 3.
    _tagBtnWeiChatFriend = n - 1;
    if (WeiboSDK::isWeiboAppInstalled()) {
        place(_buttonWeiBo, _labelWeiBo, n);
        ++n;
    } else {
        place(_buttonWeiBo, _labelWeiBo, 0);
    }
    _tagBtnWeiBo = n - 1;
    if (TencentOAuth::iphoneQQInstalled()) {
        place(_buttonQQ, _labelQQ, n);
        place(_buttonQQZone, _labelQQZone, n + 1);
        n += 2;
    } else {
        place(_buttonQQ, _labelQQ, 0);
        place(_buttonQQZone, _labelQQZone, 0);
    }
    _tagBtnQQZone = n - 1;
    place(_buttonCopy, _labelCopy, n);
}

// ---- Hosts ----

std::shared_ptr<ShareView> ShareView::hostShare(std::shared_ptr<ShareView>& hostField, const std::shared_ptr<View>& hostView,
                                                std::weak_ptr<ShareDelegate> delegate,
                                                const std::function<void(ShareView&)>& fill)
{
    // hostField is the host's own member, so each host sets up the hidden, transparent, 1.2-scaled
    // start state only on its first call, even though the panel itself is shared.
    if (!hostField) {
        hostField = getShareInstance();
        hostField->setBackgroundColor(Color::clear());
        hostField->setHidden(true);
        hostField->setAlpha(0);
        hostField->setTransform(Transform::makeScale(1.2, 1.2));
    }
    auto panel = hostField;
    // The delegate is replaced on every host call, so close and sign-in callbacks go to the latest
    // host.
    panel->setShareDelegate(std::move(delegate));
    if (hostView)
        hostView->addSubview(panel);
    // The fields are filled before the animation starts, so the panel appears with the new
    // content.
    if (fill)
        fill(*panel);
    View::animate(0.2, [panel] {
        panel->setTransform(Transform::identity());
        panel->setHidden(false);
        panel->setAlpha(1);
    });
    return panel;
}

void ShareView::closeFromHost()
{
    // The panel leaves its host at once. The animation then sets scale 1.3 and alpha 0, and the
    // completion hides it: this is the state hostShare animates back from. The lambdas hold a
    // strong pointer to the panel.
    auto panel = self<ShareView>();
    removeFromSuperview();
    View::animate(
        0.3,
        [panel] {
            panel->setTransform(Transform::makeScale(1.3, 1.3));
            panel->setAlpha(0);
        },
        [panel](bool) { panel->setHidden(true); });
}

void ShareView::toucheUpClose()
{
    // Only the activity page asks for the swap, for its own share.
    imageType.clear();
    // The host removes the panel itself, for example through closeFromHost. Closing also ends the
    // analytics page view that initShareCtrl began once per panel.
    if (auto d = shareDelegate())
        d->touchUpCloseShare();
    Analytics::endLogPageView("退出文章分享页");
    Analytics::event("contentEvent2");
}

void ShareView::autoCloseView()
{
    std::weak_ptr<ShareView> weak = self<ShareView>();
    // Closes one second after a request has been handed to a platform. The weak capture means a
    // dropped panel is not closed.
    RunLoop::main().after(1.0, [weak] {
        if (auto self = weak.lock())
            self->toucheUpClose();
    });
}

// ---- Target taps ----

void ShareView::touchUpShareToWeiChat()
{
    if (!WeChatApi::isWXAppInstalled())
        return;
    // The button is disabled and re-enabled within this one call, around a send that may only
    // start a download.
    _buttonWeiChat->setEnabled(false);
    _currScence = kSceneSession;
    // shareContentType 1 shares shareImage as a picture; any other value shares a web page at
    // shareUrl.
    shareContentType == 1 ? sendShareToWeiChatOfImage(wechat::SceneSession) : sendShareToWeiChatOfNew(wechat::SceneSession);
    _buttonWeiChat->setEnabled(true);
    Analytics::event("contentEvent1");
}

void ShareView::touchUpShareToFriend()
{
    if (!WeChatApi::isWXAppInstalled())
        return;
    _buttonWeiChatFriend->setEnabled(false);
    _currScence = kSceneTimeline;
    shareContentType == 1 ? sendShareToWeiChatOfImage(wechat::SceneTimeline) : sendShareToWeiChatOfNew(wechat::SceneTimeline);
    _buttonWeiChatFriend->setEnabled(true);
    Analytics::event("sharePageToFriend");
}

void ShareView::touchUpShareToWeibo()
{
    if (!WeiboSDK::isWeiboAppInstalled())
        return;
    _buttonWeiBo->setEnabled(false);
    _currScence = kSceneWeibo;
    shareToWeibo();
    _buttonWeiBo->setEnabled(true);
}

void ShareView::touchUpShareToQQ()
{
    if (!TencentOAuth::iphoneQQInstalled())
        return;
    _buttonQQ->setEnabled(false);
    _currScence = kSceneQQ;
    shareContentType == 1 ? sendShareToQQOfImage(kSceneQQ) : sendShareToQQOfNew(kSceneQQ);
    _buttonQQ->setEnabled(true);
}

void ShareView::touchUpShareToQQZone()
{
    if (!TencentOAuth::iphoneQQInstalled())
        return;
    _buttonQQZone->setEnabled(false);
    _currScence = kSceneQzone;
    shareContentType == 1 ? sendShareToQQOfImage(kSceneQzone) : sendShareToQQOfNew(kSceneQzone);
    _buttonQQZone->setEnabled(true);
}

void ShareView::touchUpCopy()
{
    Tool::showSuccessTip("复制成功", 2);
    // Copies shareUrl as it stands, even when empty, and closes at once.
    Pasteboard::general().setString(shareUrl);
    toucheUpClose();
    Analytics::event("sharePageToCopy");
}

// ---- Thumbnail download with its cut-off ----

void ShareView::addTimer()
{
    // Only one cut-off runs at a time, since each download restarts it. If kCutOffSeconds pass
    // before the download answers, cancelLoading hides the panel's HUD, warns, and cancels only
    // the panel's own download.
    killTimer();
    std::weak_ptr<ShareView> weak = self<ShareView>();
    _cutOffToken = RunLoop::main().after(kCutOffSeconds, [weak] {
        if (auto self = weak.lock()) {
            // The token is zeroed first, so that killTimer inside cancelLoading does not cancel
            // the timer that is already firing.
            self->_cutOffToken = 0;
            self->cancelLoading();
        }
    });
}

void ShareView::killTimer()
{
    if (_cutOffToken)
        RunLoop::main().cancel(_cutOffToken);
    _cutOffToken = 0;
}

void ShareView::cancelLoading()
{
    HudOverlayView::hideAlertFromView(self<ShareView>(), false);
    Tool::showWarningTip(kFailedTip, 1);
    // Only the panel's own download: other screens' pictures keep loading.
    if (_download)
        ImageFetcher::shared().cancel(*_download);
    _download.reset();
    killTimer();
}

void ShareView::download(const std::string& url, const std::string& hudTitle, const std::shared_ptr<View>& hudView,
                         std::function<void(const Image&)> done)
{
    // Only one download is in flight at a time: starting another cancels the previous one.
    if (_download)
        ImageFetcher::shared().cancel(*_download);
    addTimer();
    HudOverlayView::showDefaultLoadingAlertOnView(hudView, hudTitle, false, false);
    std::weak_ptr<ShareView> weak = self<ShareView>();
    std::weak_ptr<View> weakHud = hudView;
    _download = ImageFetcher::shared().fetch(url, [weak, weakHud, done](const QImage& image, const std::string&,
                                                                         const Error* error) {
        auto self = weak.lock();
        if (!self)
            return;
        // Any answer clears the download and the cut-off. An error or an empty image warns and
        // skips done, so nothing is sent to the platform.
        self->_download.reset();
        self->killTimer();
        if (error || image.isNull()) {
            if (auto hud = weakHud.lock())
                HudOverlayView::hideAlertFromView(hud, false);
            Tool::showWarningTip(kFailedTip, 1);
            return;
        }
        if (auto hud = weakHud.lock())
            HudOverlayView::hideAlertFromView(hud, true);
        done(Image(image));
    });
}

// ---- WeChat ----

void ShareView::sendShareToWeiChatOfNew(int scene)
{
    auto request = std::make_shared<wechat::SendMessageReq>();
    request->scene = scene;
    // For "game" content shared to Timeline, title and description swap: title "Spring draw" with
    // description "Win tickets" is sent titled "Win tickets".
    const bool swap = imageType == "game" && scene == wechat::SceneTimeline;
    request->message.title = swap ? shareDescription : shareTitle;
    request->message.description = swap ? shareTitle : shareDescription;
    // Without an image address the page is sent at once with the bundled thumbnail. Otherwise the
    // image is downloaded, resized to 180×180 and sent from the callback.
    if (shareImgUrl.empty()) {
        sendWeChatPage(request, Image::named(kDefaultThumb), scene);
        return;
    }
    std::weak_ptr<ShareView> weak = self<ShareView>();
    download(shareImgUrl, scene == wechat::SceneSession ? "打开微信中" : "正在分享朋友圈", self<ShareView>(),
             [weak, request, scene](const Image& image) {
                 if (auto self = weak.lock())
                     self->sendWeChatPage(request, ImageOperation::changeImageSize(image, Size { 180, 180 }), scene);
             });
}

void ShareView::sendWeChatPage(const std::shared_ptr<wechat::SendMessageReq>& request, const Image& thumb, int scene)
{
    request->message.thumbImage = thumb;
    request->message.webpage = std::make_shared<wechat::WebpageObject>(wechat::WebpageObject { shareUrl });
    request->bText = false;
    WeChatApi::sendReq(request);
    // Only a WeChat session share starts the fallback count; a Timeline share is counted only
    // through onResponse.
    if (scene == wechat::SceneSession)
        startShareConfim();
    autoCloseView();
}

void ShareView::sendShareToWeiChatOfImage(int scene)
{
    // Scales the thumbnail to 200 wide, keeping its ratio: 400×600 becomes 200×300. A zero width
    // leaves it as it is.
    if (!thumbImage.isNull()) {
        const Size px = thumbImage.pixelSize();
        if (px.width > 0)
            thumbImage = ImageOperation::changeImageSize(thumbImage, Size { 200, 200 * px.height / px.width });
    }
    auto request = std::make_shared<wechat::SendMessageReq>();
    // kAppName stands in when imageTitle is empty.
    request->message.title = imageTitle.empty() ? kAppName : imageTitle;
    request->message.thumbImage = thumbImage;
    request->message.image = std::make_shared<wechat::ImageObject>(wechat::ImageObject { shareImage.jpegData(1.0) });
    request->bText = false;
    request->scene = scene;
    WeChatApi::sendReq(request);
    if (scene == wechat::SceneSession)
        startShareConfim();
    autoCloseView();
}

// ---- Weibo ----

std::string ShareView::weiboText(const std::string& title, const std::string& description, const std::string& url)
{
    // The text is 「title」 followed by the description, or whichever of the two is present, or
    // empty when neither is.
    std::string text;
    if (!title.empty() && !description.empty())
        text = "「" + title + "」" + description;
    else if (!title.empty())
        text = "「" + title + "」";
    else if (!description.empty())
        text = description;
    // When Tool::convertToInt rates the text above 60, it is cut to its first 60 UTF-16 units plus
    // "...". The address is appended after the cut, so it is never shortened, and the attribution
    // always ends the text.
    if (Tool::convertToInt(text) > 60)
        text = cutWithEllipsis(text, 60);
    if (!url.empty())
        text = text + " 戳：" + url + " ";
    return text + "(来自@" + kAppName + "官微)";
}

std::string ShareView::shortenedDescription(const std::string& description)
{
    // Spaces and newlines are removed before the 50-unit check.
    std::string d = Tool::clearSpaceAndNewline(description);
    return Tool::convertToInt(d) > 50 ? cutWithEllipsis(d, 50) : d;
}

void ShareView::shareToWeibo()
{
    // The fields are cleaned in place, so later shares from the same panel use the cleaned text.
    shareTitle = Tool::clearSpaceAndNewline(shareTitle);
    shareDescription = Tool::clearSpaceAndNewline(shareDescription);
    weibo::Message message;
    message.text = weiboText(shareTitle, shareDescription, shareUrl);
    // A picture share sends shareImage as PNG without any download. A page share without an image
    // address sends text only.
    if (shareContentType == 1) {
        message.imageData = shareImage.pngData();
        handOverWeibo(std::move(message));
        return;
    }
    if (shareImgUrl.empty()) {
        handOverWeibo(std::move(message));
        return;
    }
    std::weak_ptr<ShareView> weak = self<ShareView>();
    // The HUD goes on the window when the panel is in one, otherwise on the panel.
    std::shared_ptr<View> hudView = window() ? window()->shared_from_this() : shared_from_this();
    // The message is copied into the mutable lambda, which adds the JPEG data. It is sent only if
    // the panel still exists.
    download(shareImgUrl, "打开新浪微博中", hudView, [weak, message](const Image& image) mutable {
        message.imageData = image.jpegData(1.0);
        if (auto self = weak.lock())
            self->handOverWeibo(std::move(message));
    });
}

void ShareView::handOverWeibo(weibo::Message message)
{
    // Every Weibo share carries an authorize request with scope "all" alongside the message.
    auto auth = std::make_shared<weibo::AuthorizeRequest>();
    auth->redirectURI = WeiboSDK::redirectURI();
    auth->scope = "all";
    auto request = std::make_shared<weibo::SendMessageRequest>();
    request->message = std::move(message);
    request->authRequest = auth;
    WeiboSDK::sendRequest(request);
    autoCloseView();
    _buttonWeiBo->setEnabled(true);
}

// ---- QQ and Qzone ----

void ShareView::sendShareToQQOfNew(std::int64_t scene)
{
    // The description is shortened to 50 units in place, which changes it for later shares too.
    shareDescription = shortenedDescription(shareDescription);
    auto news = std::make_shared<QQNewsObject>();
    news->url = shareUrl;
    // An empty title is sent as a single space.
    news->title = shareTitle.empty() ? " " : shareTitle;
    if (!shareDescription.empty())
        news->description = shareDescription;
    // The preview uses the remote image address when one is set, otherwise the bundled thumbnail
    // as PNG.
    if (!shareImgUrl.empty())
        news->previewImageURL = shareImgUrl;
    else
        news->previewImageData = Image::named(kDefaultThumb).pngData();
    QQShareRequest request;
    request.news = news;
    const QQSendResult result = scene == kSceneQQ ? QQApiInterface::sendReq(request) : QQApiInterface::SendReqToQZone(request);
    // The fallback count starts for every QQ share, but for Qzone only when there is no image
    // address.
    if (scene == kSceneQQ || shareImgUrl.empty())
        startShareConfim();
    autoCloseView();
    // The result is checked after the close has been scheduled, so an error alert appears while
    // the panel closes.
    handleSendResult(result);
}

void ShareView::sendShareToQQOfImage(std::int64_t scene)
{
    shareDescription = shortenedDescription(shareDescription);
    const std::string title = imageTitle.empty() ? kAppName : imageTitle;
    const std::string data = shareImage.jpegData(1.0);
    QQShareRequest request;
    if (scene == kSceneQQ) {
        // QQ gets an image object with the JPEG as both full image and preview. Qzone gets a news
        // object at shareUrl with the picture as its preview.
        request.image = std::make_shared<QQImageObject>(QQImageObject { data, data, title, shareDescription });
    } else {
        auto news = std::make_shared<QQNewsObject>();
        news->url = shareUrl;
        news->title = title;
        news->previewImageData = data;
        request.news = news;
    }
    const QQSendResult result = scene == kSceneQQ ? QQApiInterface::sendReq(request) : QQApiInterface::SendReqToQZone(request);
    startShareConfim();
    autoCloseView();
    handleSendResult(result);
}

void ShareView::handleSendResult(QQSendResult result)
{
    std::string message;
    // Only the listed failures raise an alert; any other result returns silently.
    switch (result) {
    case QQSendFailed: message = "发送失败"; break;
    case QQApiUnsupported: message = "API接口不支持"; break;
    case QQMessageTypeInvalid:
    case QQMessageContentEmpty:
    case QQMessageContentInvalid: message = "发送参数错误"; break;
    case QQAppNotRegistered: message = "App未注册"; break;
    default: return;
    }
    SystemAlert::create("Error", message, { "取消" })->show();
}

// ---- Counting ----

void ShareView::startShareConfim()
{
    // Restarting keeps at most one fallback pending. If no platform response arrives within
    // kFallbackSeconds, the share is counted anyway.
    endShareConfirm();
    std::weak_ptr<ShareView> weak = self<ShareView>();
    _shareConfirmToken = RunLoop::main().after(kFallbackSeconds, [weak] {
        auto self = weak.lock();
        // A zero token means endShareConfirm has already run, so the share is not counted a second
        // time.
        if (!self || !self->_shareConfirmToken)
            return;
        self->_shareConfirmToken = 0;
        self->addShareCount();
    });
}

void ShareView::endShareConfirm()
{
    if (_shareConfirmToken)
        RunLoop::main().cancel(_shareConfirmToken);
    _shareConfirmToken = 0;
}

void ShareView::addShareCount()
{
    static const char* kTypes[] = { "article", "activity", "topic" };
    // shareObjectType 0–2 selects "article", "activity" or "topic"; any other value sends an empty
    // type.
    const std::string type = shareObjectType >= 0 && shareObjectType <= 2 ? kTypes[shareObjectType] : "";
    std::string target = targetName(_currScence);
    if (target.empty())
        Log::line("无法找到share target");
    const Json body = { { "content_type", type }, { "id", shareObjectId }, { "target", target } };
    ZQNetWorkRequest::POST(
        ZQServer::contentUrl("/content/share"), body,
        [](const std::shared_ptr<HttpTask>&, const Json& reply) {
            const Json* h = json::find(reply, "h");
            const Json* s = h ? json::find(*h, "s") : nullptr;
            // Success means reply.h.s equals 200; either way the outcome is only logged.
            Log::line(s && s->is_number() && s->get<long long>() == 200 ? "分型次数增加成功" : "分享次数失败");
        },
        nullptr);
}

// ---- Library responses ----

void ShareView::onResponse(const std::shared_ptr<wechat::BaseResp>& response)
{
    if (!response)
        return;
    if (auto auth = std::dynamic_pointer_cast<wechat::SendAuthResp>(response)) {
        // Only the answer to our own latest request: WeChat echoes the state back.
        const bool ours = !_wechatState.empty() && auth->state == _wechatState;
        _wechatState.clear();
        if (auth->code.empty() || !ours) {
            if (auto d = shareDelegate())
                d->thirdLoginFailed();
            return;
        }
        getAccess_token(auth->code);
        return;
    }
    // A message response cancels the fallback so that the share is never counted twice; only
    // errCode 0 counts it.
    if (std::dynamic_pointer_cast<wechat::SendMessageResp>(response)) {
        endShareConfirm();
        if (response->errCode == 0)
            addShareCount();
        else
            Log::line("分享取消了：code:" + std::to_string(response->errCode));
    }
}

void ShareView::onResp(const QQShareResponse& response)
{
    endShareConfirm();
    // Only the result "0" counts the share; anything else is logged as a cancel.
    if (response.result == "0")
        addShareCount();
    else
        Log::line("分享取消了：code:" + response.errorDescription);
}

void ShareView::didReceiveWeiboResponse(const std::shared_ptr<weibo::BaseResponse>& response)
{
    if (!response)
        return;
    // A sign-in answer is dropped when there is no delegate. Status 0 signs in with login type 2.
    if (auto auth = std::dynamic_pointer_cast<weibo::AuthorizeResponse>(response)) {
        auto d = shareDelegate();
        if (!d)
            return;
        if (auth->statusCode == 0)
            d->thirdLoginSucceed(auth->accessToken, auth->userID, 2, 1);
        else
            d->thirdLoginFailed();
        return;
    }
    // For a share answer, status 0 counts the share. User data is redacted before it is logged.
    if (response->statusCode == 0)
        addShareCount();
    else if (response->statusCode == weibo::UserCancel)
        Log::line("用户取消了分享");
    else
        Log::line("响应状态: " + std::to_string(response->statusCode) + "\n响应UserInfo数据: " + json::dump(Log::redact(response->userInfo))
                  + "\n原请求UserInfo数据: " + json::dump(Log::redact(response->requestUserInfo)));
}

// ---- Platform sign-in ----

void ShareView::weixinLogin() { getShareInstance()->authorizeWeixinAcount(); }
// These static entry points go through the shared panel, so platform answers reach the single
// instance and its current delegate.
void ShareView::weiboThirdLogin() { getShareInstance()->authorizeWeiboAccount(); }
void ShareView::QQLogin() { getShareInstance()->authorizeQQAcount(); }

void ShareView::authorizeWeixinAcount()
{
    auto request = std::make_shared<wechat::SendAuthReq>();
    request->scope = "snsapi_userinfo";
    // Each request gets a fresh UUID as its state, which onResponse checks.
    _wechatState = Uuid::make();
    request->state = _wechatState;
    WeChatApi::sendReq(request);
}

void ShareView::getAccess_token(const std::string& code)
{
    // Exchanges the authorization code for an access token, using the app's id and secret.
    const std::string url = WeChatApi::openApiBase() + "/sns/oauth2/access_token?"
        + query({ { "appid", AppKeys::wechatAppId() }, { "secret", AppKeys::wechatAppSecret() }, { "code", code },
                  { "grant_type", "authorization_code" } });
    std::weak_ptr<ShareView> weak = self<ShareView>();
    HttpClient::shared().get(
        url,
        [weak](const std::shared_ptr<HttpTask>&, const HttpResponse& response) {
            auto self = weak.lock();
            if (!self)
                return;
            auto d = self->shareDelegate();
            const Json& reply = response.json;
            const std::string token = json::string(reply, "access_token");
            if (token.empty()) {
                // WeChat's error reply ({"errcode", "errmsg"}) signs nobody in.
                Log::json("微信登录失败：", reply);
                if (d)
                    d->thirdLoginFailed();
                return;
            }
            // A string unionid is used as it is, any other JSON type as its dumped text, and a
            // missing one as "". The delegate is told of a login of type 1.
            const Json* unionId = json::find(reply, "unionid");
            const std::string unionText = !unionId ? "" : unionId->is_string() ? unionId->get<std::string>() : json::dump(*unionId);
            if (d)
                d->thirdLoginSucceed(token, unionText, 1, 1);
            // The user-info request is made only after sign-in has been reported, and its reply is
            // only logged.
            const std::string info = WeChatApi::openApiBase() + "/sns/userinfo?"
                + query({ { "access_token", token }, { "openid", json::string(reply, "openid") } });
            HttpClient::shared().get(
                info, [](const std::shared_ptr<HttpTask>&, const HttpResponse& r) { Log::json("微信用户信息：", r.json); },
                nullptr);
        },
        [weak](const std::shared_ptr<HttpTask>&, const Error&) {
            // A transport failure of the token request reports a failed sign-in.
            if (auto self = weak.lock())
                if (auto d = self->shareDelegate())
                    d->thirdLoginFailed();
        });
}

void ShareView::authorizeWeiboAccount()
{
    auto request = std::make_shared<weibo::AuthorizeRequest>();
    request->redirectURI = WeiboSDK::redirectURI();
    request->scope = "all";
    WeiboSDK::sendRequest(request);
}

void ShareView::authorizeQQAcount()
{
    // Each sign-in creates a new OAuth object, replacing any earlier one; tencentDidLogin reads
    // the token from it.
    _tencentOAuth = TencentOAuth::create(AppKeys::qqAppId(), std::static_pointer_cast<TencentSessionDelegate>(self<ShareView>()));
    _tencentOAuth->authorize({ "get_user_info", "get_simple_userinfo", "get_info" }, false);
}

void ShareView::tencentDidLogin()
{
    auto d = shareDelegate();
    if (!d)
        return;
    // An empty token counts as a failure. Otherwise the login is reported as type 3 with the
    // openId.
    if (_tencentOAuth && !_tencentOAuth->accessToken().empty())
        d->thirdLoginSucceed(_tencentOAuth->accessToken(), _tencentOAuth->openId(), 3, 1);
    else
        d->thirdLoginFailed();
}

void ShareView::tencentDidNotLogin(bool)
{
    // The cancel flag is ignored: this and the no-network callback both report a failed sign-in.
    if (auto d = shareDelegate())
        d->thirdLoginFailed();
}

void ShareView::tencentDidNotNetWork()
{
    if (auto d = shareDelegate())
        d->thirdLoginFailed();
}
