/*
 * Builds a full-screen black picture viewer sized to the device screen, shown and removed through
 * KeyWindowPresentation. create makes the view, builds its subviews, then wires the back button to
 * hide it.
 */
#include "PhotoBrowser.h"

#include "KeyWindowPresentation.h"
#include "platform/foundation/Device.h"

std::shared_ptr<PhotoBrowser> PhotoBrowser::create(const Rect& frame)
{
    auto browser = std::make_shared<PhotoBrowser>(frame);
    browser->build();
    std::weak_ptr<PhotoBrowser> weak = browser;
    // The handler holds the viewer weakly, avoiding a cycle from viewer to button to handler and
    // back.
    browser->_backButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto me = weak.lock())
            me->closePhotoBrower();
    });
    return browser;
}

PhotoBrowser::PhotoBrowser(const Rect& frame)
    : View(frame)
{
}

// Subviews join once the viewer is shared, so that they know their superview.
void PhotoBrowser::build()
{
    // The subviews are sized from the screen, not the frame. Autoresizing then keeps the image
    // filling the view and the button at the bottom left.
    const double w = Device::current().screenWidth(), h = Device::current().screenHeight();
    setBackgroundColor(Color::black());
    setAutoresizesSubviews(true);
    _imageView = ImageView::create({ 0, 0, w, h });
    _imageView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(_imageView);
    // On a 568-point-high screen the button's top is at 511, leaving 7 points below it.
    _backButton = Button::create({ 10, h - 57, 50, 50 });
    _backButton->setBackgroundImage(Image::named("btn_toback.png"));
    _backButton->setBackgroundImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    _backButton->setAutoresizingMask(AutoresizingFlexibleTopMargin | AutoresizingFlexibleRightMargin);
    addSubview(_backButton);
}

void PhotoBrowser::show(bool animated)
{
    // set_image only stores the picture; it reaches the image view here, unscaled and centred.
    if (animated) {
        _imageView->setContentMode(ContentMode::Center);
        _imageView->setImage(_image);
    }
    KeyWindowPresentation::show(self<PhotoBrowser>(), animated);
}

void PhotoBrowser::hide() { KeyWindowPresentation::hide(self<PhotoBrowser>()); }
