#pragma once
// The base of the account screens: the dark background and a square back button at the
// bottom left that pops one screen.
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <memory>

class BaseViewController : public ViewController {
public:
    void viewDidLoad() override;
    // Hides the back button when true, shows it when false.
    void showHideButton(bool hide);
    virtual void onButtonBack();

    const std::shared_ptr<Button>& _btnBack() const { return _back; }
    void set_btnBack(std::shared_ptr<Button> b) { _back = std::move(b); }

private:
    std::shared_ptr<Button> _back;
};
