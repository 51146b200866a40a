#pragma once
// The home screen, root of the app's one navigation stack. For now it shows the current
// cinema's name from the settings, or a loading line while there is none yet.
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>

class MainViewController : public ViewController {
public:
    static std::shared_ptr<MainViewController> create() { return std::make_shared<MainViewController>(); }

    // The text shown while no cinema is chosen.
    static constexpr const char* kLoadingText = "影院加载中…";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    std::shared_ptr<Window> window;
    // Set by the registration screen after a sign-in with a default cinema; not read here.
    bool isRoot = false;
    void setIsRoot(bool root) { isRoot = root; }
    const std::shared_ptr<Label>& cinemaNameLabel() const { return _cinemaNameLabel; }

private:
    void refreshCinemaName();
    std::shared_ptr<Label> _cinemaNameLabel;
};
