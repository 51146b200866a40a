/*
 * Brings the app up in a fixed order and then answers the platform and the outside libraries.
 * Launch installs the window and the launch screen first. It then starts analytics, resets the
 * navigation-depth counter and the stored stills, registers the social keys and runs the version
 * check. After that it defers the Wi-Fi outbox subscription to a later main-loop turn and starts
 * push. The device token and push client id end up in Config, and a remote notification's nested
 * JSON content is kept in _apnsDict and posted after kPushPostDelay seconds. Callback URLs go by
 * scheme to WeChat, Weibo, QQ or Alipay, a WeChat payment response becomes a notification, and a
 * return to the foreground posts three notifications.
 */
#include "AppDelegate.h"

#include "AppStartViewController.h"
#include "ExView/HudOverlayView.h"
#include "activity/ShareView.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Weibo.h"
#include "publish/upLoadPublishArt.h"
#include "services/ServicesSystem.h"

#include <QUrl>
#include <cstdio>

namespace {

// Both parse with QUrl; applicationOpenURL and applicationHandleOpenURL pick the receiving library
// by the scheme, and Alipay's kind of result by the host.
std::string schemeOf(const std::string& url) { return QUrl(QString::fromStdString(url)).scheme().toStdString(); }
std::string hostOf(const std::string& url) { return QUrl(QString::fromStdString(url)).host().toStdString(); }

} // namespace

std::shared_ptr<AppDelegate> AppDelegate::shared()
{
    return std::dynamic_pointer_cast<AppDelegate>(Application::shared().delegate());
}

// ---- Launch ----

bool AppDelegate::applicationDidFinishLaunchingWithOptions(Application& app, const Json& options)
{
    // The timed tips draw with the HUD.
    ExViewKit::installTipPresenter();

    // The window must exist and be visible before the launch screen becomes its root, because that
    // screen reads the window from the application delegate when its view loads.
    _window = Window::create();
    _window->makeKeyAndVisible();
    app.setStatusBarStyle(StatusBarStyle::LightContent, false);
    app.setStatusBarHidden(true, false);
    // The window is visible, so the launch screen's view loads now: with a stored credential
    // its keepalive request and HUD come before everything below.
    _window->setRootViewController(AppStartViewController::create());

    umengTrack();
    initPublishArray();
    initShareSdkKey();
    checkVersion();
    Config::saveEveryPull(std::string("YES"));
    // The outbox subscription waits for a later main-loop turn, and goes through a weak reference,
    // so a delegate that is gone by then subscribes nothing.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    RunLoop::main().post([weak] {
        if (auto self = weak.lock())
            self->existNoUploadArt();
    });
    // The push library gets a weak reference to this object as its delegate; the client id arrives
    // later through pushServiceDidRegisterClient.
    PushService::startSdk(AppKeys::pushAppId(), AppKeys::pushAppKey(), AppKeys::pushAppSecret(), weak_from_this());
    registerUserNotification();
    return true;
}

void AppDelegate::umengTrack() { Analytics::startWithAppkey(AppKeys::analyticsAppKey(), 1); }

void AppDelegate::initPublishArray()
{
    // Launch always starts with a depth of zero and no leftover stills or content from an earlier
    // run.
    setNGoHomeCount(0);
    Tool::removeAllStillsAndContent();
}

void AppDelegate::initShareSdkKey()
{
    WeChatApi::registerApp(AppKeys::wechatAppId(), "zentiq");
    WeiboSDK::enableDebugMode(false);
    WeiboSDK::registerApp(AppKeys::weiboAppKey());
    // The QQ login object is kept for the delegate's lifetime, with the shared ShareView as its
    // delegate.
    _tencentOAuth = TencentOAuth::create(AppKeys::qqAppId(), ShareView::getShareInstance());
}

void AppDelegate::checkVersion()
{
    // Refused while the launch screen's keepalive HUD is in the window (one HUD per view
    // tree); the hide below then removes that one.
    HudOverlayView::showDefaultLoadingAlertOnView(_window, "加载中...", false, false);
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Both the success and the error path hide the HUD shown just above, so the window never keeps
    // it after the request ends.
    ServicesSystem::getVersionInfo(
        [weak](std::shared_ptr<VersionUpdateModel> model) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->_window, true);
            const std::string appVersion = Tool::getAppVersion();
            // The dialog shows whenever the server's version is non-empty and merely differs from
            // the running one; a server "2.0" against an app "2.1" still shows it.
            if (model && model->version && !model->version->empty() && *model->version != appVersion)
                self->contractViewShow(model);
            // The stored version differs from the running one after an upgrade, and also when none
            // has been stored yet; saving it afterwards makes the drop happen once per version
            // change.
            if (Config::getVersion() != appVersion) {
                // The cached notices may not fit what the new version shows.
                if (!sqlDatabase::dropTable(sqlDatabase::kNoticeTable))
                    Log::line("删除table_notice失败");
                // Without their pull times the next pulls ask for every notice again, instead of
                // only for those changed since the dropped ones were fetched.
                sqlDatabase::dropTable(sqlDatabase::kPullTable);
            }
            Config::saveVersion(appVersion);
        },
        [weak](const Error&) {
            if (auto self = weak.lock())
                HudOverlayView::hideAlertFromView(self->_window, true);
            Log::line("版本更新数据error！");
        });
}

void AppDelegate::contractViewShow(const std::shared_ptr<VersionUpdateModel>& model)
{
    // _updateView is never cleared, so after the dialog is closed it cannot be shown again in the
    // same launch; without a window nothing is shown.
    if (_updateView || !_window)
        return;
    _updateView = UpdateView::create(_window->bounds(), model);
    _updateView->setDelegate(std::static_pointer_cast<UpdateViewDelegate>(shared_from_this()));
    _updateView->setBackgroundColor(Color::clear());
    _window->addSubview(_updateView);
}

void AppDelegate::existNoUploadArt()
{
    // Subscribed to the reachability monitor itself, so that a screen watching the network
    // state cannot switch the outbox off.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // The returned handle is kept in _reachability, and the callback holds only a weak reference
    // to this object.
    _reachability = Reachability::shared().subscribe([weak](int state) {
        // Only a reported Wi-Fi state sends anything, and each such report sends again; every
        // other state is ignored.
        if (state != Reachability::WiFi)
            return;
        auto self = weak.lock();
        // A sender set through setOutboxSender takes the place of the real upload.
        if (self && self->_outboxSender)
            self->_outboxSender();
        else if (self)
            upLoadPublishArt::upLoadArt();
    });
}

void AppDelegate::registerUserNotification()
{
    auto& app = Application::shared();
    app.registerForRemoteNotifications();
    // The badge is cleared only when it shows a count, here and again on every return to the
    // foreground.
    if (app.applicationIconBadgeNumber() > 0)
        app.setApplicationIconBadgeNumber(0);
}

// ---- Push ----

std::string AppDelegate::describeToken(const std::string& tokenBytes)
{
    std::string out = "<";
    // Each byte becomes two lowercase hex digits, with a blank before every fourth byte: the bytes
    // 01 02 03 04 05 give "<01020304 05>", and no bytes give "<>".
    for (size_t i = 0; i < tokenBytes.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            out += ' ';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(tokenBytes[i]));
        out += hex;
    }
    return out + ">";
}

std::string AppDelegate::tokenText(const std::string& description)
{
    std::string out;
    // Continuing the example, "<01020304 05>" becomes "0102030405"; that text is what push
    // registration and Config receive.
    for (char c : description)
        if (c != '<' && c != '>' && c != ' ')
            out += c;
    return out;
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& token)
{
    const std::string text = tokenText(describeToken(token));
    PushService::registerDeviceToken(text);
    Config::setDeviceToken(text);
    // The system-config report uses the token and client id as stored in Config, so a client id
    // that has not arrived yet goes as whatever Config holds.
    if (!Config::isFirstStartUp())
        ServicesSystem::getSystemConfig(Config::getDeviceToken(), Config::getGeTuiId(), [](auto) {},
                                        [](const Error&) {});
    Log::line("\n>>>[DeviceToken Success]:" + text + "\n\n");
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, const Error& error)
{
    // A failed registration still hands the push library an empty token.
    PushService::registerDeviceToken("");
    Log::line("\n>>>[DeviceToken Error]:" + error.message() + "\n\n");
}

void AppDelegate::pushServiceDidRegisterClient(const std::string& clientId)
{
    // The client id is stored before the reports below, which read it back through
    // Config::getGeTuiId.
    Config::setGeTuiId(clientId);
    if (!Config::isFirstStartUp()) {
        // Marked first: a failed report is not sent again.
        Config::saveIsFirstStartUp(false);
        ServicesSystem::firstStartApp(clientId, [](auto) {},
                                      [](const Error& e) { Log::line("firstStartApp Error: " + e.message()); });
        ServicesSystem::getSystemConfig(Config::getDeviceToken(), Config::getGeTuiId(), [](auto) {},
                                        [](const Error&) {});
    }
    Log::line("push client id: " + clientId);
}

Json AppDelegate::pushContent(const Json& payload)
{
    const Json* aps = json::find(payload, "aps");
    const Json* category = aps ? json::find(*aps, "category") : nullptr;
    if (!category || !category->is_string())
        return nullptr;
    // Two levels of JSON text: a payload {"aps":{"category":"{\"content\":\"{\\\"id\\\":1}\"}"}}
    // gives the object {"id":1}. Inner text that parses to an array or a number gives null.
    auto outer = json::parse(category->get<std::string>());
    const Json* content = outer ? json::find(*outer, "content") : nullptr;
    if (!content || !content->is_string() || content->get<std::string>().empty())
        return nullptr;
    auto inner = json::parse(content->get<std::string>());
    if (!inner || !inner->is_object())
        return nullptr;
    return *inner;
}

void AppDelegate::applicationDidReceiveRemoteNotification(Application&, const Json& userInfo)
{
    Json content = pushContent(userInfo);
    if (content.is_null())
        return;
    // Only the latest content is kept here; postAPNSNotify posts this copy again on request.
    _apnsDict = content;
    // Each delayed post carries its own content: a second notice within the delay does not
    // replace the first one's.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // The content is captured by value, and nothing is posted when the delegate is gone before the
    // delay ends.
    RunLoop::main().after(kPushPostDelay, [weak, content] {
        if (auto self = weak.lock())
            NotificationCenter::defaultCenter().post("notifition_nsNotification", {}, content);
    });
}

void AppDelegate::postAPNSNotify()
{
    // Posts whatever content was stored last, which is null when no notification has come since
    // launch.
    NotificationCenter::defaultCenter().post("notifition_nsNotification", {}, _apnsDict);
}

// ---- Callback URLs ----

bool AppDelegate::applicationOpenURL(Application&, const std::string& url, const std::string&, const Json&)
{
    const std::string scheme = schemeOf(url);
    auto share = ShareView::getShareInstance();
    // WeChat's callbacks come back under a scheme equal to its app id, and this object answers
    // them through onResp.
    if (scheme == AppKeys::wechatAppId())
        return WeChatApi::handleOpenURL(url, this);
    if (scheme == AppKeys::weiboScheme())
        return WeiboSDK::handleOpenURL(url, share.get());
    if (scheme == AppKeys::qqScheme()) {
        // A QQ link is first offered to the login object; only links it cannot take go to the
        // share interface.
        if (TencentOAuth::canHandleOpenURL(url))
            return TencentOAuth::handleOpenURL(url);
        return QQApiInterface::handleOpenURL(url, share.get());
    }
    // Payment results are taken only from the app's own return scheme; the server decides
    // whether an order is paid anyway.
    const std::string host = hostOf(url);
    if (scheme == AppKeys::alipayScheme()) {
        // An Alipay result is only handed to the library and logged; nothing in the app changes
        // here.
        if (host == "safepay") {
            AlipaySDK::defaultService().processOrderWithPaymentResult(
                url, [](const Json& result) { Log::json("result = ", result); });
        } else if (host == "platformapi") {
            AlipaySDK::defaultService().processAuthResult(url,
                                                          [](const Json& result) { Log::json("result = ", result); });
        }
    }
    // Any scheme not matched above is still reported as handled.
    return true;
}

bool AppDelegate::applicationHandleOpenURL(Application&, const std::string& url)
{
    const std::string scheme = schemeOf(url);
    auto share = ShareView::getShareInstance();
    if (scheme == AppKeys::weiboScheme())
        return WeiboSDK::handleOpenURL(url, share.get());
    if (scheme == AppKeys::qqScheme())
        return QQApiInterface::handleOpenURL(url, share.get());
    // Schemes other than Weibo and QQ are reported as handled without any action.
    return true;
}

void AppDelegate::onResp(const std::shared_ptr<wechat::BaseResp>& response)
{
    if (!response)
        return;
    if (std::dynamic_pointer_cast<wechat::PayResp>(response)) {
        // Only code 0 counts as a successful payment and posts the success notification; any other
        // code is logged, and no payment response reaches the share view.
        if (response->errCode == 0) {
            Log::line("支付成功－PaySuccess，retcode = " + std::to_string(response->errCode));
            NotificationCenter::defaultCenter().post("notifition_weixinpaysuccess");
        } else {
            Log::line("错误，retcode = " + std::to_string(response->errCode) + ", retstr = " + response->errStr);
        }
        return;
    }
    // Every response that is not a payment, such as a share result, goes to the shared ShareView.
    ShareView::getShareInstance()->onResponse(response);
}

// ---- Foreground ----

void AppDelegate::applicationWillEnterForeground(Application& app)
{
    auto& center = NotificationCenter::defaultCenter();
    // Three notifications are posted in this order, one after another, to whichever screens
    // listen.
    center.post("notifition_pullmessage");
    center.post("notifition_backgroundToLogin");
    center.post("notifition_backgroundToshare");
    if (app.applicationIconBadgeNumber() > 0)
        app.setApplicationIconBadgeNumber(0);
}
