/*
 * Shows a notice page in a rounded web view over a static dark blur, with a close button, and
 * turns page taps and command links into moves to other screens. viewDidLoad builds the controls
 * first and then loads member and growth data in the background; the VIP and growth jumps need
 * that data. Links with the scheme "zentiqjump" name a screen by host, and links with
 * "zentiqhtmlurl" carry a percent-encoded address that opens in an activity page. Closing, going
 * to main and following an address link mark the notice closed through activity::markNoticeClosed.
 */
#include "WebViewActivityCenterVC.h"

#include "ActivityCenterViewController.h"
#include "ActivityCenterWebViewController.h"
#include "ActivityRules.h"
#include "ExView/HudOverlayView.h"
#include "cardpack/UserCardViewController.h"
#include "cinema/NoticeTargets.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ZQNetWorkRequest.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VisualEffectView.h"

#include <QUrl>

namespace {
// Lets the page's own links work under the tap recogniser.
class TogetherDelegate : public GestureRecognizerDelegate {
public:
    // Returning true lets the tap recogniser fire together with the web view's own gestures, so
    // links in the page keep working.
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return true; }
};

// Gives an empty string when there is no notice or no server time; openActivityPage passes the
// result to Tool::stringH5Url.
std::string serverTime(const std::shared_ptr<NotifyListModel>& notice)
{
    return notice && notice->currSysTime ? notice->currSysTime->stringValue() : std::string();
}

} // namespace

WebViewActivityCenterVC::~WebViewActivityCenterVC()
{
    // Removes the pop-to-main observer that initCtrl registered.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void WebViewActivityCenterVC::viewDidLoad()
{
    // Controls come first; the membership data arrives later through callbacks.
    initCtrl();
    loadMemberData();
}

void WebViewActivityCenterVC::initCtrl()
{
    const double W = Screen::width(), H = Screen::height();
    auto blur = VisualEffectView::create(BlurEffectStyle::Dark, Rect { 0, 0, W, H });
    // A blur that is not live is drawn once and does not follow changes behind it.
    blur->setLive(false);
    view()->addSubview(blur);
    _backGroundView = View::create(Rect { 0, 0, W, H });
    view()->addSubview(_backGroundView);

    // The default leaves 55 points on each side; for example, a 375 by 667 screen gives a frame of
    // 55, 100, 265, 432. Smaller screen classes get smaller margins.
    Rect frame { 55, 100, W - 110, H - 235 };
    switch (activity::screenClass()) {
    case activity::ScreenClass::ThreeFive: frame = Rect { 40, 60, W - 80, H - 135 }; break;
    case activity::ScreenClass::Four: frame = Rect { 45, 80, W - 90, H - 185 }; break;
    default: break;
    }
    _webView = WebView::create(frame);
    _webView->setCornerRadius(5);
    _webView->setClipsToBounds(true);
    _webView->setScalesPageToFit(true);
    _webView->setDelegate(std::static_pointer_cast<WebViewDelegate>(self<WebViewActivityCenterVC>()));
    // A notice opened from "BroadcastView" loads its jumpUrl, any other view loads its
    // notifyImageUrl, and no notice loads an empty address.
    const std::string address = _notifyModel
        ? (_viewName == "BroadcastView" ? _notifyModel->jumpUrl : _notifyModel->notifyImageUrl).value_or("")
        : std::string();
    _webView->loadRequest(address);
    if (_notifyModel)
        Log::json("notice page: ", _notifyModel->toJson());
    view()->addSubview(_webView);

    // Each closure holds only a weak reference, so taps, notifications and close presses do
    // nothing once the controller is gone.
    std::weak_ptr<WebViewActivityCenterVC> weak = self<WebViewActivityCenterVC>();
    auto tap = TapGestureRecognizer::create([weak](GestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleWebSingleTap();
    });
    tap->setNumberOfTapsRequired(1);
    // The page still gets the touches the recogniser sees.
    tap->setCancelsTouchesInView(false);
    // All controllers share one delegate object.
    static auto together = std::make_shared<TogetherDelegate>();
    tap->setDelegate(together);
    _webView->addGestureRecognizer(tap);

    // Counts one display each time the view is built.
    activity::countNotice(_notifyModel, "notify_display");

    NotificationCenter::defaultCenter().addObserver(self<WebViewActivityCenterVC>(), "notifition_webViewActivityCenterVCPopToMain",
                                                    [weak](const Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->popToMain();
                                                    });

    // A 53-point square, 10 points from the left and bottom edges, since H minus 63 plus 53 is H
    // minus 10.
    auto close = Button::create(Rect { 10, H - 63, 53, 53 });
    close->setImage(Image::named("btn_close.png"));
    close->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    close->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->closeView();
    });
    view()->addSubview(close);
}

void WebViewActivityCenterVC::loadMemberData()
{
    std::weak_ptr<WebViewActivityCenterVC> weak = self<WebViewActivityCenterVC>();
    // Until both callbacks have run, the VIP and growth jumps fall back to popToMain.
    NoticeTargets::loadMembership(
        [weak](std::shared_ptr<MemberModel> member) {
            if (auto self = weak.lock())
                self->_modelMember = std::move(member);
        },
        [weak](std::shared_ptr<GrowthValueModel> growth) {
            if (auto self = weak.lock())
                self->_modelGrowth = std::move(growth);
        });
}

// ---- Loading and links ----

void WebViewActivityCenterVC::webViewDidStartLoad(WebView&)
{
    // Shown at each load start and hidden on finish or failure.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, true);
}

void WebViewActivityCenterVC::webViewDidFinishLoad(WebView&) { HudOverlayView::hideAlertFromView(view(), true); }

void WebViewActivityCenterVC::webViewDidFailLoadWithError(WebView&, const Error&)
{
    HudOverlayView::hideAlertFromView(view(), true);
}

// Compares against lowercase hosts, so the caller lowercases first; an unknown host yields an
// empty string and no jump.
std::string WebViewActivityCenterVC::jumpTargetOfHost(const std::string& host)
{
    static const std::pair<const char*, const char*> kTargets[] = {
        { "activitycenterview", "ActivityCenterView" }, { "usercardview", "UserCardView" },
        { "uservipview", "UserVIPView" },               { "growthview", "GrowthView" },
        { "mainview", "MainView" },
    };
    for (const auto& [h, target] : kTargets)
        if (host == h)
            return target;
    return {};
}

bool WebViewActivityCenterVC::webViewShouldStartLoadWithRequest(WebView& webView, const WebRequest& request,
                                                                WebViewNavigationType type)
{
    // Only taps on links are inspected; every other navigation loads as usual.
    if (type != WebViewNavigationType::LinkClicked)
        return true;
    const QUrl url(QString::fromStdString(request.url));
    const std::string scheme = url.scheme().toLower().toStdString();
    if (scheme != "zentiqjump" && scheme != "zentiqhtmlurl")
        return true;
    // Commands act only from our own pages; the web view cannot show them either way.
    if (!Tool::isOwnHost(webView.currentURL())) {
        Log::url("command link from a foreign page ignored: ", webView.currentURL());
        return true;
    }
    if (scheme == "zentiqjump") {
        const std::string target = jumpTargetOfHost(url.host(QUrl::FullyDecoded).toLower().toStdString());
        if (!target.empty())
            showJumpView(target);
        return true;
    }
    // The address travels percent-encoded in place of the host.
    QString raw = QString::fromStdString(request.url).mid(QString("zentiqhtmlurl://").size());
    if (raw.endsWith('/'))
        raw.chop(1);
    const std::string address = QUrl::fromPercentEncoding(raw.toUtf8()).toStdString();
    const QUrl target(QString::fromStdString(address));
    const QString targetScheme = target.scheme().toLower();
    // Only absolute http or https addresses with a host open a page; anything else is ignored
    // without a message.
    if (target.isValid() && !target.host().isEmpty() && (targetScheme == "http" || targetScheme == "https")) {
        activity::markNoticeClosed(_notifyModel);
        openActivityPage(address);
    }
    return true;
}

void WebViewActivityCenterVC::openActivityPage(const std::string& address)
{
    // The page loads the address with the notice's server time added, while the plain address is
    // kept as the share address.
    auto page = ActivityCenterWebViewController::create();
    page->set_isFromView("WebViewActivityCenterVC");
    page->set_url(Tool::stringH5Url(address, serverTime(_notifyModel)));
    page->set_shareUrlStr(address);
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void WebViewActivityCenterVC::handleWebSingleTap()
{
    activity::countNotice(_notifyModel, "notify_click");
    // The tap is counted even when nothing follows; only imageJumpUrlType 1 acts, with jumpType 2
    // opening jumpUrl as a page and 3 treating it as a screen name.
    if (!_notifyModel || activity::integer(_notifyModel->imageJumpUrlType) != 1)
        return;
    const long jumpType = activity::integer(_notifyModel->jumpType);
    if (jumpType == 2)
        openActivityPage(_notifyModel->jumpUrl.value_or(""));
    else if (jumpType == 3)
        showJumpView(_notifyModel->jumpUrl.value_or(""));
}

// ---- Jumps ----

void WebViewActivityCenterVC::showJumpView(const std::string& target)
{
    auto nav = navigationController();
    // Each screen is accepted by name, from command links, or by code "1" to "5", from a notice's
    // jumpUrl.
    if (target == "ActivityCenterView" || target == "1") {
        ActivityCenterViewController::open(view(), nav, nullptr, "WebViewActivityCenterVC", true);
    } else if (target == "UserCardView" || target == "2") {
        auto cards = UserCardViewController::create();
        cards->set_isFromView(std::string("WebViewActivityCenterVC"));
        if (nav)
            nav->pushViewController(cards, true);
    } else if (target == "UserVIPView" || target == "3" || target == "GrowthView" || target == "4") {
        // Without member and growth data the VIP screen cannot be filled, so the controller goes
        // back to main instead.
        if (!NoticeTargets::hasMembershipData(_modelMember, _modelGrowth)) {
            popToMain();
            return;
        }
        // The VIP screen opens on page 2 and the growth screen on page 1.
        const long page = target == "UserVIPView" || target == "3" ? 2 : 1;
        NoticeTargets::showVipView(_userVIPView, page, nav, _modelMember, _modelGrowth, nullptr,
                                   std::string("WebViewActivityCenterVC"));
    } else if (target == "MainView" || target == "5") {
        activity::markNoticeClosed(_notifyModel);
        if (nav)
            nav->popToRootViewController(true);
    }
}

void WebViewActivityCenterVC::closeView()
{
    // The notice is marked closed before the controller leaves the stack.
    activity::markNoticeClosed(_notifyModel);
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void WebViewActivityCenterVC::popToMain()
{
    activity::markNoticeClosed(_notifyModel);
    if (auto nav = navigationController())
        nav->popToRootViewController(true);
}
