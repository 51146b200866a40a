#pragma once
// The application delegate: brings the app up (window and launch screen, analytics, the social
// libraries, the version check, the outbox on Wi-Fi, push), and afterwards receives the device
// token and push client id, remote notifications, callback URLs from other apps, WeChat's
// responses and the return to the foreground. It also holds what screens reach through the
// application: the window, the navigation-depth counter and the composer's scratch lists.
#include "UpdateView.h"
#include "core/ZQAppState.h"
#include "models/SystemModels.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/QQ.h"
#include "platform/sdk/WeChat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppDelegate : public ApplicationDelegate,
                    public PushServiceDelegate,
                    public wechat::ApiDelegate,
                    public UpdateViewDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static std::shared_ptr<AppDelegate> create() { return std::make_shared<AppDelegate>(); }
    // The application's delegate when it is this class (null otherwise).
    static std::shared_ptr<AppDelegate> shared();

    // Seconds between a remote notification and the post of its content.
    static constexpr double kPushPostDelay = 3.0;

    // --- Platform callbacks ---------------------------------------------------------------
    bool applicationDidFinishLaunchingWithOptions(Application& app, const Json& options) override;
    void applicationWillEnterForeground(Application& app) override;
    bool applicationOpenURL(Application& app, const std::string& url, const std::string& sourceApplication,
                            const Json& annotation) override;
    // The older single-argument form: Weibo and QQ only.
    bool applicationHandleOpenURL(Application& app, const std::string& url);
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application& app, const std::string& token) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(Application& app, const Error& error) override;
    void applicationDidReceiveRemoteNotification(Application& app, const Json& userInfo) override;
    std::shared_ptr<Window> window() override { return _window; }

    // --- Outside libraries ----------------------------------------------------------------
    void onResp(const std::shared_ptr<wechat::BaseResp>& response) override; // WeChat
    void pushServiceDidRegisterClient(const std::string& clientId) override;
    void pushServiceDidOccurError(const Error& error) override {}

    // --- Launch steps ---------------------------------------------------------------------
    void umengTrack();
    void initPublishArray();
    void initShareSdkKey();
    void checkVersion();
    void existNoUploadArt();
    void registerUserNotification();
    // Shows the new-version dialog, at most once per launch.
    void contractViewShow(const std::shared_ptr<VersionUpdateModel>& model);
    // Posts the parsed push content as "notifition_nsNotification".
    void postAPNSNotify();

    // --- What screens read ----------------------------------------------------------------
    long nGoHomeCount() const { return ZQAppState::shared().nGoHomeCount; }
    void setNGoHomeCount(long n) { ZQAppState::shared().nGoHomeCount = n; }
    std::vector<std::string>& _arrayTitle() { return ZQAppState::shared()._arrayTitle; }
    void set_arrayTitle(std::vector<std::string> v) { ZQAppState::shared()._arrayTitle = std::move(v); }
    std::vector<std::string>& _arrayContent() { return ZQAppState::shared()._arrayContent; }
    void set_arrayContent(std::vector<std::string> v) { ZQAppState::shared()._arrayContent = std::move(v); }
    std::vector<Image>& _arrayImage() { return ZQAppState::shared()._arrayImage; }
    void set_arrayImage(std::vector<Image> v) { ZQAppState::shared()._arrayImage = std::move(v); }
    const Json& apnsDict() const { return _apnsDict; }
    void setApnsDict(Json d) { _apnsDict = std::move(d); }
    const std::shared_ptr<UpdateView>& updateView() const { return _updateView; }
    const std::shared_ptr<TencentOAuth>& tencentOAuth() const { return _tencentOAuth; }

    // --- Pure helpers (tests) -------------------------------------------------------------
    // The platform's description of token bytes: "<" hex groups of four bytes separated by
    // blanks ">".
    static std::string describeToken(const std::string& tokenBytes);
    // The description with "<", ">" and every blank removed.
    static std::string tokenText(const std::string& description);
    // The push content of a remote notification: "aps"."category" holds JSON text whose
    // "content" holds JSON text of an object. Null when any member is missing, of the wrong
    // type, empty or not JSON.
    static Json pushContent(const Json& payload);

    // What the Wi-Fi trigger sends (the outbox); tests replace it.
    void setOutboxSender(std::function<void()> sender) { _outboxSender = std::move(sender); }

private:
    std::shared_ptr<Window> _window;
    std::shared_ptr<UpdateView> _updateView;
    std::shared_ptr<TencentOAuth> _tencentOAuth;
    Json _apnsDict;
    std::shared_ptr<void> _reachability;
    std::function<void()> _outboxSender;
};
