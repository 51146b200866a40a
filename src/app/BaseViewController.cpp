/*
 * Sets up the account screens' shared look and their back button, which pops one screen off the
 * navigation stack.
 */
#include "BaseViewController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"

void BaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(26, 29, 36));
    const double H = Device::current().screenHeight();
    // The 53-point square sits 10 points from the left edge and 10 points above the bottom edge of
    // the screen.
    _back = Button::create(Rect{10, H - 63, 53, 53});
    _back->setImage(Image::named("btn_toback.png"), ControlState::Normal);
    _back->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    std::weak_ptr<BaseViewController> weak = self<BaseViewController>();
    // The handler holds the screen only weakly, so the button does not keep its screen alive.
    _back->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->onButtonBack();
    });
    view()->addSubview(_back);
}

void BaseViewController::showHideButton(bool hide)
{
    if (_back)
        _back->setHidden(hide);
}

void BaseViewController::onButtonBack()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}
