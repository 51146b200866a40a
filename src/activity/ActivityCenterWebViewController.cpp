#include "ActivityCenterWebViewController.h"

#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QUrl>

namespace {
// Reads one string member of a JSON object. A non-object, a missing key or a non-string value all
// give an empty string, which the share code treats as "not handed over": {"url": 5} gives "".
std::string textOf(const Json& data, const char* key)
{
    const Json* v = data.is_object() ? json::find(data, key) : nullptr;
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

} // namespace

ActivityCenterWebViewController::~ActivityCenterWebViewController()
{
    // Drops the two application observers that viewDidLoad registered with this controller as
    // owner.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ActivityCenterWebViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::black());
    initCtrl();
    loadWebView();
    // The observer lambdas hold only a weak pointer, so they neither keep the controller alive nor
    // act once it is gone.
    std::weak_ptr<ActivityCenterWebViewController> weak = self<ActivityCenterWebViewController>();
    auto& center = NotificationCenter::defaultCenter();
    // Resigning active tears the web view down and entering the foreground builds a new one from
    // startAddress, so the page restarts from its first address each time.
    center.addObserver(self<ActivityCenterWebViewController>(), Application::WillResignActiveNotification,
                       [weak](const Notification&) {
                           if (auto self = weak.lock())
                               self->applicationWillResignActive();
                       });
    center.addObserver(self<ActivityCenterWebViewController>(), Application::WillEnterForegroundNotification,
                       [weak](const Notification&) {
                           if (auto self = weak.lock())
                               self->applicationWillEnterForeground();
                       });
}

void ActivityCenterWebViewController::initCtrl()
{
    const double W = Screen::width();
    // The title sits in a 180-point strip centred on the screen: on a 375-point-wide screen x is
    // 375/2 − 90 = 97.5.
    _labelTitle = Label::create(Rect { W / 2 - 90, 40, 180, 16 });
    _labelTitle->setBackgroundColor(Color::clear());
    _labelTitle->setTextAlignment(TextAlignment::Center);
    _labelTitle->setFont(Font::boldSystemFont(16));
    _labelTitle->setTextColor(Color::white());
    view()->addSubview(_labelTitle);

    std::weak_ptr<ActivityCenterWebViewController> weak = self<ActivityCenterWebViewController>();
    // The button carries only the arrow image. The word "返回" is a separate label added after it
    // and overlapping it, with interaction off, so taps on the word still reach the button
    // underneath.
    _btnReturn = Button::create(Rect { 5, 36, 52, 23 });
    _btnReturn->setImage(Image::named("button_return ClearLong.png"));
    _btnReturn->setTitleColor(Color::white());
    _btnReturn->setFont(Font::systemFont(14));
    _btnReturn->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonReturn();
    });
    view()->addSubview(_btnReturn);
    auto back = Label::create(Rect { 20, 40, 31, 14 });
    back->setText("返回");
    back->setTextAlignment(TextAlignment::Right);
    back->setFont(Font::boldSystemFont(14));
    back->setTextColor(Color::white());
    back->setBackgroundColor(Color::clear());
    back->setUserInteractionEnabled(false);
    view()->addSubview(back);

    // A 53-point square touch area with 10-point image insets; at x = W − 51 it runs 2 points past
    // the right edge.
    _btnShare = Button::create(Rect { W - 51, 21, 53, 53 });
    _btnShare->setImage(Image::named("button_white_share.png"));
    _btnShare->setImageEdgeInsets(EdgeInsets { 10, 10, 10, 10 });
    _btnShare->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->touchUpShareRecommendImage();
    });
    view()->addSubview(_btnShare);
}

std::string ActivityCenterWebViewController::startAddress() const
{
    // Notice pages start from the notice's jumpUrl, which is empty without a notice or without a
    // URL. Every other view name uses _url as the opener set it.
    if (_viewName == "BroadcastView")
        return _notifyModel ? _notifyModel->jumpUrl.value_or("") : std::string();
    return _url;
}

void ActivityCenterWebViewController::loadWebView()
{
    // The web view fills the screen below the 75-point bar. Each call creates a fresh web view and
    // adds it on top; applicationWillEnterForeground calls it again.
    _webView = WebView::create(Rect { 0, 75, Screen::width(), Screen::height() - 75 });
    // The controller is its own delegate. applicationWillResignActive clears this before dropping
    // the view.
    _webView->setDelegate(std::static_pointer_cast<WebViewDelegate>(self<ActivityCenterWebViewController>()));
    _webView->setClipsToBounds(true);
    _webView->setScalesPageToFit(true);
    view()->addSubview(_webView);
    _webView->loadRequest(startAddress());
}

// ---- Loading ----

void ActivityCenterWebViewController::webViewDidStartLoad(WebView& webView)
{
    // The HUD shown at every load start is hidden on both finish and failure. The bridge script is
    // run at each start only when the resource exists.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, true);
    if (auto script = Resources::text("JSBridge", "js"))
        webView.stringByEvaluatingJavaScriptFromString(*script);
}

void ActivityCenterWebViewController::webViewDidFinishLoad(WebView& webView)
{
    HudOverlayView::hideAlertFromView(view(), true);
    // After each finished load the bar shows the page's document.title, which is also the share
    // title's fallback.
    _labelTitle->setText(webView.stringByEvaluatingJavaScriptFromString("document.title"));
}

void ActivityCenterWebViewController::webViewDidFailLoadWithError(WebView&, const Error&)
{
    HudOverlayView::hideAlertFromView(view(), true);
}

bool ActivityCenterWebViewController::webViewShouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                                                        WebViewNavigationType type)
{
    // Any scheme other than jsbridge loads normally; link clicks and form submissions are only
    // logged.
    const QUrl url(QString::fromStdString(request.url));
    if (url.scheme().toLower() != "jsbridge") {
        if (type == WebViewNavigationType::LinkClicked)
            Log::line("clicked");
        else if (type == WebViewNavigationType::FormSubmitted)
            Log::line("submitted");
        return true;
    }
    // A command: never loaded, and obeyed only from our own pages.
    if (!Tool::isOwnHost(webView.currentURL())) {
        // The check uses the page currently shown, not the jsbridge link, because the link's host
        // is the command name.
        Log::url("jsbridge from a foreign page ignored: ", webView.currentURL());
        return false;
    }
    // Hosts are case-insensitive (the parsed one comes in lower case).
    if (url.host().compare("weixinShare", Qt::CaseInsensitive) == 0)
        weixinShare(url.query(QUrl::FullyEncoded).toStdString());
    // Every jsbridge link is refused. Hosts other than weixinShare are dropped without effect.
    return false;
}

void ActivityCenterWebViewController::weixinShare(const std::string& query)
{
    // The query arrives still percent-encoded and is decoded exactly once here, then parsed. For
    // example, "%7B%22title%22%3A%22A%22%7D" becomes {"title":"A"}. A malformed or non-object
    // payload resets _dicShare to null, so a bad handover clears earlier share data.
    const std::string decoded = QUrl::fromPercentEncoding(QByteArray::fromStdString(query)).toStdString();
    auto parsed = Tool::dictionaryWithJsonString(decoded);
    _dicShare = parsed && parsed->is_object() ? *parsed : Json();
}

// ---- Sharing ----

void ActivityCenterWebViewController::touchUpShareRecommendImage()
{
    // Each field falls back on its own, so a page that sent only "title" still shares the opener's
    // address. Notices fall back to the notice's jumpUrl, and other pages to _shareUrlStr rather
    // than the signed _url.
    std::string url = textOf(_dicShare, "url");
    if (url.empty())
        url = _viewName == "BroadcastView" ? (_notifyModel ? _notifyModel->jumpUrl.value_or("") : std::string()) : _shareUrlStr;
    // The fallback title is the bar label, i.e. the document.title of the last finished load.
    std::string title = textOf(_dicShare, "title");
    if (title.empty())
        title = _labelTitle->text();
    const std::string desc = textOf(_dicShare, "desc");
    const std::string img = textOf(_dicShare, "img");
    // hostShare stores the shared panel in the member shareView, attaches it to this view and runs
    // the fill lambda before it returns, so the by-reference captures are used while these locals
    // still exist.
    ShareView::hostShare(shareView, view(), std::static_pointer_cast<ShareDelegate>(self<ActivityCenterWebViewController>()),
                         [&](ShareView& panel) {
                             // Content type 0 shares a web page at shareUrl; type 1 would share
                             // the panel's picture instead.
                             panel.shareContentType = 0;
                             // An activity page has no object id of its own to count under.
                             panel.shareObjectType = 2;
                             panel.shareObjectId = 0;
                             panel.shareUrl = url;
                             panel.shareTitle = title;
                             panel.shareDescription = desc;
                             panel.shareImgUrl = img;
                             // imageType "game" makes the panel swap title and description for
                             // WeChat Timeline; the panel clears it again when it closes.
                             panel.imageType = "game";
                         });
}

void ActivityCenterWebViewController::touchUpCloseShare()
{
    // shareView stays null until the first share tap, so a close callback before any share does
    // nothing.
    if (shareView)
        shareView->closeFromHost();
}

// ---- Return and background ----

void ActivityCenterWebViewController::onButtonReturn()
{
    // Only pages opened with the "WebViewActivityCenterVC" tag post the pop-to-main notice. The
    // pop itself happens whenever the page sits in a navigation controller.
    if (_isFromView == "WebViewActivityCenterVC")
        NotificationCenter::defaultCenter().post("notifition_webViewActivityCenterVCPopToMain");
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ActivityCenterWebViewController::applicationWillResignActive()
{
    Log::line("ResignActive");
    if (_webView) {
        // The delegate is detached first, then the view is stopped, removed and released. _webView
        // stays null until the foreground handler rebuilds it.
        _webView->setDelegate(std::weak_ptr<WebViewDelegate>());
        _webView->stopLoading();
        _webView->removeFromSuperview();
        _webView.reset();
    }
    // Hides, without animation, any loading HUD left by the interrupted load.
    HudOverlayView::hideAlertFromView(view(), false);
}

void ActivityCenterWebViewController::applicationWillEnterForeground()
{
    Log::line("enterFor");
    // Removes any surviving web view. loadWebView then makes a new one and reloads startAddress,
    // while _dicShare keeps the last handed-over share data.
    if (_webView)
        _webView->removeFromSuperview();
    loadWebView();
}
