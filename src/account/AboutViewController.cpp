/*
 * Lays out the about screen once its view has loaded and routes the agreement button to the
 * contract overlay. initCtrl places the centred icon, two centred white text lines and the
 * underlined button. A tap goes through contractViewShow, whose callback passes the agreement text
 * on to createContractView. Closing comes back through closeContractView, which this controller
 * overrides as the overlay's delegate.
 */
#include "AboutViewController.h"

#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

void AboutViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    initCtrl();
}

void AboutViewController::initCtrl()
{
    const double W = Device::current().screenWidth();
    const double H = Device::current().screenHeight();

    // Horizontal centring: on a 375-point-wide screen the 81-point icon starts at x = 147.
    auto icon = ImageView::create(Rect((W - 81) / 2, 96, 81, 81));
    icon->setImage(Image::named("AboutIcon.png"));
    view()->addSubview(icon);

    auto line = [&](double y, double height, const std::string& text, double size) {
        auto label = Label::create(Rect(0, y, W, height));
        label->setText(text);
        label->setFont(Font::systemFont(size));
        label->setTextColor(Color::white());
        label->setTextAlignment(TextAlignment::Center);
        view()->addSubview(label);
    };
    line(206, 17, "来看 来玩 来遇见", 17);
    line(239, 14, "当前版本：" + Tool::getAppVersion(), 14);

    auto agreement = Button::create(Rect((W - 130) / 2, H - 140, 130, 40));
    agreement->setTitle("使用协议");
    agreement->setFont(Font::systemFont(14));
    agreement->setTitleColor(Color::white());
    agreement->setTitleColor(Color::white(1, 0.6), ControlState::Highlighted);
    auto underline = View::create(Rect(0, 32, 130, 0.6));
    underline->setBackgroundColor(Color::rgb(231, 224, 217, 0.1));
    underline->setUserInteractionEnabled(false);
    agreement->addSubview(underline);
    // The button belongs to the controller's view, so its handler holds the controller weakly
    // rather than keeping it alive.
    std::weak_ptr<AboutViewController> weak = self<AboutViewController>();
    agreement->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->contractViewShow();
    });
    view()->addSubview(agreement);
}

void AboutViewController::contractViewShow()
{
    // Opening and closing the agreement each record their own analytics event.
    Analytics::event("loginEvent17");
    std::weak_ptr<AboutViewController> weak = self<AboutViewController>();
    _contract.show(view(), [weak](const std::string& text) {
        if (auto s = weak.lock())
            s->createContractView(text);
    });
}

void AboutViewController::createContractView(const std::string& text)
{
    // The controller passes itself as the overlay's delegate, since it is a ContractViewDelegate.
    _contract.create(view(), text, self<AboutViewController>());
}

void AboutViewController::closeContractView()
{
    Analytics::event("loginEvent31");
    _contract.close();
}
