#pragma once
// The first screen of every launch: renews a stored login with the server ("/account/keepalive")
// and then hands the window to the home screen inside a navigation controller without a bar.
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>

class AppStartViewController : public ViewController {
public:
    static std::shared_ptr<AppStartViewController> create() { return std::make_shared<AppStartViewController>(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    // Renews the stored credential: the new one is saved; any failure logs the user out. The
    // home screen follows either way.
    void accountKeepalive();
    // Makes a new home screen the root of a new navigation controller (bar hidden) and that the
    // window's root.
    void setWindowRootViewController();

    const std::shared_ptr<Window>& window() const { return _window; }
    void setWindow(std::shared_ptr<Window> w) { _window = std::move(w); }

private:
    std::shared_ptr<Window> _window;
    // Set when the hand-over was asked for while the window was still installing this screen:
    // it then runs once this screen has appeared, so that the window ends on the home screen.
    bool _handOverPending = false;
};
