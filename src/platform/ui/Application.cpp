/*
 * Keeps the process-wide application state: lifecycle, windows, touch routing, remote-notification
 * registration, status bar and URL opening. Lifecycle, remote-notification and incoming-URL events
 * go to the delegate first and then out as a notification from the application. Windows register
 * themselves as raw pointers and are turned into shared owners on each query. A touch is bound to
 * a window when it begins and follows that window until it ends.
 */
#include "Application.h"

#include "Screen.h"
#include "Window.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QString>
#include <QUrl>

Application& Application::shared()
{
    static Application app;
    return app;
}

void Application::post(const char* name, Json userInfo)
{
    NotificationCenter::defaultCenter().post(name, {}, std::move(userInfo), this);
}

// The app becomes Active even when the delegate returns false; that answer is only passed back,
// and with no delegate the result is true.
bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Json& options)
{
    _delegate = std::move(delegate);
    bool ok = true;
    if (_delegate)
        ok = _delegate->applicationDidFinishLaunchingWithOptions(*this, options);
    post(DidFinishLaunchingNotification, options);
    _state = ApplicationState::Active;
    if (_delegate)
        _delegate->applicationDidBecomeActive(*this);
    post(DidBecomeActiveNotification);
    return ok;
}

void Application::moveToBackground()
{
    // Repeat calls do nothing. From Active or Inactive the state passes through Inactive to
    // Background, with the resign callback and notification before the background ones.
    if (_state == ApplicationState::Background)
        return;
    // The local copy keeps the delegate alive through its own callbacks, even if one of them
    // replaces _delegate.
    auto keep = _delegate;
    // Touches are cancelled first, so no view is left tracking a finger while the app leaves the
    // foreground.
    for (auto& w : windows())
        w->cancelAllTouches();
    _state = ApplicationState::Inactive;
    if (keep)
        keep->applicationWillResignActive(*this);
    post(WillResignActiveNotification);
    _state = ApplicationState::Background;
    if (keep)
        keep->applicationDidEnterBackground(*this);
    post(DidEnterBackgroundNotification);
}

void Application::moveToForeground()
{
    if (_state == ApplicationState::Active)
        return;
    auto keep = _delegate;
    // Only a return from Background has a will-enter-foreground step; from Inactive the app goes
    // straight to Active.
    if (_state == ApplicationState::Background) {
        _state = ApplicationState::Inactive;
        if (keep)
            keep->applicationWillEnterForeground(*this);
        post(WillEnterForegroundNotification);
    }
    _state = ApplicationState::Active;
    if (keep)
        keep->applicationDidBecomeActive(*this);
    post(DidBecomeActiveNotification);
}

void Application::terminate()
{
    if (_delegate)
        _delegate->applicationWillTerminate(*this);
    post(WillTerminateNotification);
}

bool Application::openURLFromOtherApp(const std::string& url, const std::string& sourceApplication, const Json& annotation)
{
    bool handled = false;
    if (auto keep = _delegate)
        handled = keep->applicationOpenURL(*this, url, sourceApplication, annotation);
    // Posted whether or not the delegate handled the URL.
    post(OpenURLNotification, Json{{"url", url}, {"sourceApplication", sourceApplication}});
    return handled;
}

// --- Remote notifications ----------------------------------------------------------------------

void Application::registerForRemoteNotifications()
{
    if (!_registrar) {
        // No push service on this machine: the phone reports the failure the same way.
        RunLoop::main().post([] {
            Application::shared().didFailToRegisterForRemoteNotifications(
                Error{"remote notifications are not supported here", 3010, {}});
        });
        return;
    }
    // The callbacks reach the singleton through shared() rather than capturing this; a success
    // records the token and a failure forwards the error.
    _registrar([](std::string token) { Application::shared().didRegisterForRemoteNotifications(token); },
               [](Error e) { Application::shared().didFailToRegisterForRemoteNotifications(e); });
}

void Application::didRegisterForRemoteNotifications(const std::string& tokenBytes)
{
    _registered = true;
    _deviceToken = tokenBytes;
    if (auto keep = _delegate)
        keep->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*this, tokenBytes);
    // The device token is kept as raw bytes, and observers get it as hex, so bytes 0x0A 0xFF
    // become 0aff.
    post(DidRegisterForRemoteNotifications,
         Json{{"token", QByteArray::fromStdString(tokenBytes).toHex().toStdString()}});
}

void Application::didFailToRegisterForRemoteNotifications(const Error& error)
{
    if (auto keep = _delegate)
        keep->applicationDidFailToRegisterForRemoteNotificationsWithError(*this, error);
    post(DidFailToRegisterForRemoteNotifications, Json{{"error", error.message()}, {"code", error.code}});
}

void Application::receiveRemoteNotification(const Json& userInfo)
{
    if (auto keep = _delegate)
        keep->applicationDidReceiveRemoteNotification(*this, userInfo);
    post(DidReceiveRemoteNotification, userInfo);
}

// --- Windows -----------------------------------------------------------------------------------

void Application::_registerWindow(Window* w) { _windows.push_back(w); }

void Application::_unregisterWindow(Window* w)
{
    // Erase-remove drops every entry equal to w and does nothing for an unknown window.
    _windows.erase(std::remove(_windows.begin(), _windows.end(), w), _windows.end());
}

// The result follows registration order and holds owning pointers, so callers may keep windows
// across callbacks.
std::vector<std::shared_ptr<Window>> Application::windows() const
{
    std::vector<std::shared_ptr<Window>> out;
    for (Window* w : _windows) {
        // A window being destroyed has no owner left.
        auto weak = w->weak_from_this();
        if (auto sp = weak.lock())
            out.push_back(std::static_pointer_cast<Window>(sp));
    }
    return out;
}

std::vector<std::shared_ptr<Window>> Application::visibleWindowsByLevel() const
{
    auto all = windows();
    std::vector<std::shared_ptr<Window>> out;
    for (auto& w : all)
        if (!w->isHidden())
            out.push_back(w);
    // Lowest level first; stable_sort keeps registration order among equal levels, so the back of
    // the list is the frontmost window.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return out;
}

std::shared_ptr<Window> Application::windowAt(Point p) const
{
    auto ws = visibleWindowsByLevel();
    // Searched from the front: the highest level wins, and among equal levels the window
    // registered last wins; the screen point is mapped into window coordinates by inverting the
    // window's transform.
    for (auto it = ws.rbegin(); it != ws.rend(); ++it) {
        Point local = (*it)->transformToSuperview().inverted().apply(p);
        if ((*it)->hitTest(local, nullptr))
            return *it;
    }
    return nullptr;
}

std::shared_ptr<void> Application::ignoreInteractionEventsWhileHeld()
{
    beginIgnoringInteractionEvents();
    // The returned handle owns nothing. Its deleter ends the ignoring when the last copy is
    // released, so each held handle undoes exactly the one begin made here.
    return std::shared_ptr<void>(nullptr, [](void*) { Application::shared().endIgnoringInteractionEvents(); });
}

void Application::sendTouches(const std::vector<TouchInput>& inputs)
{
    // Touches are grouped per window, and order remembers each window's first appearance, since
    // the pointer-keyed map does not. Each window then gets one call with its touches in input
    // order.
    std::map<Window*, std::pair<std::shared_ptr<Window>, std::vector<TouchInput>>> byWindow;
    std::vector<Window*> order;
    for (const auto& in : inputs) {
        std::shared_ptr<Window> w;
        if (in.phase == TouchPhase::Began) {
            // While events are ignored no touch starts; the fingers already down go on to
            // their end, so no view is left waiting for it.
            if (isIgnoringInteractionEvents())
                continue;
            w = windowAt(in.location);
            if (!w)
                continue;
            // A touch stays with the window it began in, even if it later moves over another
            // window.
            _touchWindows[in.id] = w;
        } else {
            auto it = _touchWindows.find(in.id);
            if (it == _touchWindows.end())
                continue;
            w = it->second.lock();
            // The entry is removed at Ended or Cancelled before the window is checked, so a touch
            // whose window died leaves nothing behind; phases for unknown ids are dropped.
            if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled)
                _touchWindows.erase(it);
            if (!w)
                continue;
        }
        TouchInput local = in;
        local.location = w->transformToSuperview().inverted().apply(in.location);
        auto& slot = byWindow[w.get()];
        if (!slot.first) {
            // Holding the shared pointer keeps the window alive until delivery below.
            slot.first = w;
            order.push_back(w.get());
        }
        slot.second.push_back(local);
    }
    for (Window* w : order) {
        auto& slot = byWindow[w];
        slot.first->sendTouches(slot.second);
    }
}

void Application::sendScrollWheel(Point delta, Point screenLocation)
{
    // Scroll events are not tracked: each one goes to the frontmost window under its location.
    if (auto w = windowAt(screenLocation))
        w->sendScrollWheel(delta, w->transformToSuperview().inverted().apply(screenLocation));
}

// --- Status bar --------------------------------------------------------------------------------

bool Application::isStatusBarHidden() const
{
    // An explicit true always hides the bar. Otherwise the key window's top view controller
    // decides, so after setStatusBarHidden(false) that controller can still hide it.
    if (_statusBarHidden)
        return true;
    if (auto w = keyWindow())
        if (auto vc = w->topViewController())
            return vc->prefersStatusBarHidden();
    return false;
}

void Application::setStatusBarHidden(bool hidden, bool)
{
    _statusBarHidden = hidden;
    _statusBarHiddenSet = true;
    post(StatusBarDidChangeNotification);
}

StatusBarStyle Application::statusBarStyle() const
{
    // Once set explicitly, the style overrides the view controller's preference until
    // resetForTesting.
    if (_statusBarStyleSet)
        return _statusBarStyle;
    if (auto w = keyWindow())
        if (auto vc = w->topViewController())
            return vc->preferredStatusBarStyle();
    return _statusBarStyle;
}

void Application::setStatusBarStyle(StatusBarStyle style, bool)
{
    _statusBarStyle = style;
    _statusBarStyleSet = true;
    post(StatusBarDidChangeNotification);
}

Rect Application::statusBarFrame() const
{
    if (isStatusBarHidden())
        return {};
    // Full screen width and 20 points tall; an empty rect while hidden.
    return {0, 0, Screen::main().bounds().width(), 20};
}

// --- URLs --------------------------------------------------------------------------------------

namespace {
std::string schemeOf(const std::string& url)
{
    auto pos = url.find(':');
    if (pos == std::string::npos || pos == 0)
        return {};
    return QString::fromStdString(url.substr(0, pos)).toLower().toStdString();
}
} // namespace

void Application::registerURLHandler(const std::string& scheme, URLHandler handler)
{
    std::string key = QString::fromStdString(scheme).toLower().toStdString();
    // The first registration for a scheme wins, and later ones are ignored until it is
    // unregistered. Keys are lowercased to match schemeOf.
    if (_handlers.count(key))
        return;
    _handlers[key] = std::move(handler);
}

void Application::unregisterURLHandler(const std::string& scheme)
{
    _handlers.erase(QString::fromStdString(scheme).toLower().toStdString());
}

bool Application::canOpenURL(const std::string& url) const
{
    std::string scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    // http and https count as openable even with no handler.
    return _handlers.count(scheme) || scheme == "http" || scheme == "https";
}

bool Application::openURL(const std::string& url)
{
    std::string scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    // A registered handler takes precedence, even for http or https. An empty handler counts as a
    // failure, and only successful opens are recorded in _opened.
    if (auto it = _handlers.find(scheme); it != _handlers.end()) {
        auto handler = it->second;
        bool ok = handler ? handler(url) : false;
        if (ok)
            _opened.push_back(url);
        return ok;
    }
    if (scheme == "http" || scheme == "https") {
        // Web URLs are recorded and reported as opened even when no web opener is set.
        _opened.push_back(url);
        if (_webOpener)
            _webOpener(url);
        return true;
    }
    Log::line("Application: no app opens " + Log::redactUrl(url));
    return false;
}

void Application::resetForTesting()
{
    // Windows are hidden, not unregistered, so they drop out of visibleWindowsByLevel but remain
    // in windows().
    for (auto& w : windows())
        w->setHidden(true);
    _delegate.reset();
    _state = ApplicationState::Inactive;
    _keyWindow.reset();
    _registrar = nullptr;
    _registered = false;
    _deviceToken.clear();
    _badge = 0;
    _statusBarHidden = false;
    _statusBarHiddenSet = false;
    _statusBarStyle = StatusBarStyle::Default;
    _statusBarStyleSet = false;
    _networkActivity = false;
    _ignoring = 0;
    _idleTimerDisabled = false;
    _handlers.clear();
    _webOpener = nullptr;
    _opened.clear();
    _touchWindows.clear();
}
