#pragma once
// The application object: windows, the key window, the delegate and its life-cycle callbacks
// (which the hosts produce and which are also posted on the default notification centre), remote
// notification registration, the icon badge, the status bar, and opening URLs through one
// registry of handlers.
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "Responder.h"
#include "ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Application;
class Window;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunchingWithOptions(Application& app, const Json& options) { return true; }
    virtual void applicationWillResignActive(Application& app) {}
    virtual void applicationDidEnterBackground(Application& app) {}
    virtual void applicationWillEnterForeground(Application& app) {}
    virtual void applicationDidBecomeActive(Application& app) {}
    virtual void applicationWillTerminate(Application& app) {}
    // A callback URL from another app; true when handled.
    virtual bool applicationOpenURL(Application& app, const std::string& url, const std::string& sourceApplication,
                                    const Json& annotation)
    {
        return false;
    }
    // `token` is the raw token bytes.
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application& app, const std::string& token) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application& app, const Error& error) {}
    virtual void applicationDidReceiveRemoteNotification(Application& app, const Json& userInfo) {}
    // The delegate's main window, if it keeps one.
    virtual std::shared_ptr<Window> window() { return nullptr; }
};

enum class ApplicationState { Active, Inactive, Background };

class Application : public Responder {
public:
    static Application& shared();

    // Notification names posted on NotificationCenter::defaultCenter() next to the delegate calls.
    // The object is empty; userInfo carries {"url": ..., "sourceApplication": ...}, the remote
    // notification's payload, or {"token": hex} / {"error": text, "code": n} where relevant.
    static constexpr const char* DidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
    static constexpr const char* WillResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char* DidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* WillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* DidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* WillTerminateNotification = "ApplicationWillTerminateNotification";
    static constexpr const char* OpenURLNotification = "ApplicationOpenURLNotification";
    static constexpr const char* DidReceiveRemoteNotification = "ApplicationDidReceiveRemoteNotification";
    static constexpr const char* DidRegisterForRemoteNotifications = "ApplicationDidRegisterForRemoteNotifications";
    static constexpr const char* DidFailToRegisterForRemoteNotifications =
        "ApplicationDidFailToRegisterForRemoteNotifications";
    static constexpr const char* StatusBarDidChangeNotification = "ApplicationStatusBarDidChangeNotification";

    // --- Life cycle (the hosts and tests call these) ---------------------------------------
    // Sets the delegate, calls its launch with the options, then becomes active.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const Json& options = Json::object());
    std::shared_ptr<ApplicationDelegate> delegate() const { return _delegate; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { _delegate = std::move(d); }
    ApplicationState state() const { return _state; }
    void moveToBackground(); // will resign active, did enter background
    void moveToForeground(); // will enter foreground, did become active
    void terminate();
    // A callback URL arriving from another app.
    bool openURLFromOtherApp(const std::string& url, const std::string& sourceApplication = {},
                             const Json& annotation = nullptr);

    // --- Remote notifications --------------------------------------------------------------
    // The push stand-in installs how registration is answered: call `ok(tokenBytes)` or
    // `fail(error)`, at once or later on the run loop.
    using Registrar = std::function<void(std::function<void(std::string)> ok, std::function<void(Error)> fail)>;
    void setRemoteNotificationRegistrar(Registrar r) { _registrar = std::move(r); }
    void registerForRemoteNotifications();
    void didRegisterForRemoteNotifications(const std::string& tokenBytes);
    void didFailToRegisterForRemoteNotifications(const Error& error);
    bool isRegisteredForRemoteNotifications() const { return _registered; }
    const std::string& deviceToken() const { return _deviceToken; }
    // A remote notification arriving (push stand-in, tests).
    void receiveRemoteNotification(const Json& userInfo);

    // --- Windows ---------------------------------------------------------------------------
    // Live windows in creation order.
    std::vector<std::shared_ptr<Window>> windows() const;
    // Visible windows in composition order (lowest level first).
    std::vector<std::shared_ptr<Window>> visibleWindowsByLevel() const;
    std::shared_ptr<Window> keyWindow() const { return _keyWindow.lock(); }
    // Touch input in screen coordinates (hosts, test helpers): a touch goes to the top visible
    // window that takes it at its start and stays with that window.
    void sendTouches(const std::vector<TouchInput>& inputs);
    void sendScrollWheel(Point delta, Point screenLocation);
    // The top visible window with a view that takes a touch at the screen point.
    std::shared_ptr<Window> windowAt(Point screenLocation) const;
    void _registerWindow(Window* w);
    void _unregisterWindow(Window* w);
    void _setKeyWindow(const std::shared_ptr<Window>& w) { _keyWindow = w; }

    // --- Icon, status bar, interaction -----------------------------------------------------
    long applicationIconBadgeNumber() const { return _badge; }
    void setApplicationIconBadgeNumber(long n) { _badge = n; }
    bool isStatusBarHidden() const;
    void setStatusBarHidden(bool hidden, bool animated = false);
    StatusBarStyle statusBarStyle() const;
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    Rect statusBarFrame() const;
    bool isNetworkActivityIndicatorVisible() const { return _networkActivity; }
    void setNetworkActivityIndicatorVisible(bool v) { _networkActivity = v; }
    void beginIgnoringInteractionEvents() { ++_ignoring; }
    void endIgnoringInteractionEvents() { _ignoring = _ignoring > 0 ? _ignoring - 1 : 0; }
    bool isIgnoringInteractionEvents() const { return _ignoring > 0; }
    // Ignores interaction events until the returned token is dropped: while pages slide in or
    // out, a new touch would land where they will be rather than where they are seen.
    std::shared_ptr<void> ignoreInteractionEventsWhileHeld();
    void setIdleTimerDisabled(bool d) { _idleTimerDisabled = d; }
    bool isIdleTimerDisabled() const { return _idleTimerDisabled; }

    // --- Opening URLs ----------------------------------------------------------------------
    // Handlers by scheme ("tel", "baidumap", "prefs", ...); the first registration of a scheme
    // stays until unregistered. A handler returns whether it opened the URL.
    using URLHandler = std::function<bool(const std::string& url)>;
    void registerURLHandler(const std::string& scheme, URLHandler handler);
    void unregisterURLHandler(const std::string& scheme);
    // True when a handler serves the scheme, or for http/https.
    bool canOpenURL(const std::string& url) const;
    // Opens through the scheme's handler; http and https go to the web opener (the desktop's
    // system browser; none headless). Every URL that could be opened is recorded.
    bool openURL(const std::string& url);
    void setWebOpener(URLHandler opener) { _webOpener = std::move(opener); }
    const std::vector<std::string>& openedURLs() const { return _opened; }
    void clearOpenedURLs() { _opened.clear(); }

    // Responder chain end: the delegate (when it is a responder) — nothing by default.
    Responder* nextResponder() const override { return nullptr; }

    // Back to a fresh state (tests): no delegate, no handlers, no records, active.
    void resetForTesting();

private:
    Application() = default;
    void post(const char* name, Json userInfo = nullptr);
    std::shared_ptr<ApplicationDelegate> _delegate;
    ApplicationState _state = ApplicationState::Inactive;
    std::vector<Window*> _windows;
    std::weak_ptr<Window> _keyWindow;
    Registrar _registrar;
    bool _registered = false;
    std::string _deviceToken;
    long _badge = 0;
    bool _statusBarHidden = false;
    bool _statusBarHiddenSet = false;
    StatusBarStyle _statusBarStyle = StatusBarStyle::Default;
    bool _statusBarStyleSet = false;
    bool _networkActivity = false;
    int _ignoring = 0;
    bool _idleTimerDisabled = false;
    std::map<std::string, URLHandler> _handlers;
    std::map<int, std::weak_ptr<Window>> _touchWindows;
    URLHandler _webOpener;
    std::vector<std::string> _opened;
};
