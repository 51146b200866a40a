/*
 * Decides where a launch goes. With a stored credential it renews the login and shows a HUD, and
 * any failure logs the user out. Either way the window then gets a new home screen inside a
 * bar-less navigation controller. The hand-over is delayed until viewDidAppear when asked for
 * while the window is still installing this screen.
 */
#include "AppStartViewController.h"

#include "ExView/HudOverlayView.h"
#include "cinema/MainViewController.h"
#include "core/Config.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesUser.h"

void AppStartViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::rgb(26, 29, 36));
    // The window comes from the application delegate; without one the hand-over does nothing and
    // the launch screen stays.
    if (auto delegate = Application::shared().delegate())
        _window = delegate->window();
    if (_window)
        _window->makeKeyAndVisible();
    // Without a credential the hand-over is asked for at once and, during view loading, is
    // deferred to viewDidAppear.
    if (Config::getUserCredential())
        accountKeepalive();
    else
        setWindowRootViewController();
}

void AppStartViewController::viewDidAppear(bool animated)
{
    // The flag is cleared first, so the hand-over runs only once.
    if (_handOverPending) {
        _handOverPending = false;
        setWindowRootViewController();
    }
}

void AppStartViewController::accountKeepalive()
{
    if (!Config::getUserCredential())
        return;
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, true);
    std::weak_ptr<AppStartViewController> weak = self<AppStartViewController>();
    ServicesUser::keepLogin(
        [weak](std::shared_ptr<RequestResult> result) {
            // An absent credential removes the key: that launch ends logged out.
            Config::saveUserCredential(result ? result->credential : std::nullopt);
            auto self = weak.lock();
            if (!self)
                return;
            self->setWindowRootViewController();
            HudOverlayView::hideAlertFromView(self->view(), true);
        },
        [weak](const Error&) {
            auto self = weak.lock();
            if (self)
                HudOverlayView::hideAlertFromView(self->view(), true);
            // The user is removed whether or not this screen still exists; the hand-over needs the
            // screen.
            Config::delUser();
            if (self)
                self->setWindowRootViewController();
        });
}

void AppStartViewController::setWindowRootViewController()
{
    if (!_window)
        return;
    // Asked from viewDidLoad while the window is still installing this screen: the window would
    // put this screen back over the home screen when it finishes, so wait until it has.
    if (_window->rootViewController().get() == this && view()->superview().get() != _window.get()) {
        _handOverPending = true;
        return;
    }
    auto main = MainViewController::create();
    auto nav = NavigationController::create(main);
    nav->setNavigationBarHidden(true);
    _window->setRootViewController(nav);
}
