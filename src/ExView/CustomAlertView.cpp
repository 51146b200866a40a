/*
 * Builds the whole alert in create: a full-screen view holds a backdrop picture and a panel of
 * three stacked black bands, sized from the measured message, and is added to the application's
 * first window at once. show and close only animate alpha and scale, and close removes the view
 * when its animation ends. The buttons reach the alert through weak captures. The left button only
 * closes; the right one closes and then tells the alert delegate.
 */
#include "CustomAlertView.h"

#include "core/Tool.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/extras/RippleButton.h"

CustomAlertView::CustomAlertView(const Rect& frame) : View(frame) {}

std::shared_ptr<CustomAlertView> CustomAlertView::create(const std::string& title, const std::string& message,
                                                         const std::string& cancelButtonTitle,
                                                         const std::string& certainButtonTitle)
{
    // The alert spans the main screen's bounds, and the panel is inset 30 points on each side, so
    // it is W − 60 wide; on a 375-wide screen that is 315.
    const Rect screen = Screen::main().bounds();
    const double W = screen.width();
    const double H = screen.height();
    auto alert = std::make_shared<CustomAlertView>(Rect(0, 0, W, H));

    auto backdrop = ImageView::create(Rect(0, 0, W, H));
    backdrop->setImage(Image::named("image_toastBack.png"));
    alert->addSubview(backdrop);

    const double pw = W - 60;
    auto panel = View::create();
    panel->setBackgroundColor(Color::clear());
    panel->setCornerRadius(3);
    panel->setClipsToBounds(true);

    auto titleBand = View::create(Rect(0, 0, pw, 68));
    titleBand->setBackgroundColor(Color::black());
    auto titleLabel = Label::create(Rect(0, 27, pw, 14));
    titleLabel->setText(title);
    titleLabel->setFont(Font::systemFont(14));
    titleLabel->setTextColor(Color::white());
    titleLabel->setTextAlignment(TextAlignment::Center);
    titleBand->addSubview(titleLabel);
    panel->addSubview(titleBand);

    const Font messageFont = Font::systemFont(14);
    // The message is measured at W − 90, 30 points narrower than the panel, and its label is
    // centred on the measured width, so a message within that limit keeps at least 15 points on
    // each side.
    const Size measured = Tool::CalcString(message, messageFont, W - 90);
    const double mw = measured.width;
    const double m = measured.height;
    // The bands sit half a point apart, so the clear panel shows through as thin lines between
    // them; the message band puts 33 points above the text and 33 below it.
    auto messageBand = View::create(Rect(0, 68.5, pw, m + 66));
    messageBand->setBackgroundColor(Color::black());
    auto messageLabel = Label::create(Rect((pw - mw) / 2, 33, mw, m));
    messageLabel->setText(message);
    messageLabel->setFont(messageFont);
    messageLabel->setTextColor(Color::white());
    messageLabel->setTextAlignment(TextAlignment::Left);
    messageLabel->setLineBreakMode(LineBreakMode::CharWrap);
    messageLabel->setNumberOfLines(0);
    messageBand->addSubview(messageLabel);
    panel->addSubview(messageBand);

    // Worked example: a 40-point-high message puts the button band at 68.5 + 40 + 66 + 0.5 = 175,
    // and the panel is 230 tall, which is m + 190.
    const double buttonTop = 68.5 + m + 66 + 0.5;
    auto buttonBand = View::create(Rect(0, buttonTop, pw, 55));
    buttonBand->setBackgroundColor(Color::black());
    // The two buttons are equal in width, with 5 points at each edge and 15 between them: the left
    // starts at 5, the right at b + 20, and the right ends at 2b + 20 = pw − 5.
    const double b = (pw - 25) / 2;
    // The handlers capture a weak pointer because the alert holds its buttons, and a strong
    // capture would close a cycle through their targets.
    std::weak_ptr<CustomAlertView> weak = alert;
    // The lambda captures b and buttonBand by reference, so it is only called here inside create.
    auto makeButton = [&](double x, const std::string& text) {
        auto button = RippleButton::create(Rect(x, 13.5, b, 30));
        button->setTitle(text);
        button->setTitleColor(Color::white());
        button->setFont(Font::systemFont(14));
        button->setBackgroundColor(Color::rgb(28, 29, 28));
        button->setBorderColor(Color::white());
        button->setBorderWidth(1);
        button->setCornerRadius(14);
        button->setClipsToBounds(true);
        button->setRippleColor(Color::rgb(147, 214, 41));
        buttonBand->addSubview(button);
        return button;
    };
    alert->_leftButton = makeButton(5, cancelButtonTitle);
    alert->_rightButton = makeButton(b + 20, certainButtonTitle);
    alert->_leftButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto a = weak.lock())
            a->onButtonLeft();
    });
    alert->_rightButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto a = weak.lock())
            a->onButtonRight();
    });
    panel->addSubview(buttonBand);

    const double P = buttonTop + 55; // = m + 190
    // The panel is centred vertically, with its top at (H − P) / 2.
    panel->setFrame(Rect(30, (H - P) / 2, pw, P));
    alert->addSubview(panel);
    alert->_panel = panel;
    alert->_messageLabel = messageLabel;

    // With no window, the alert is returned without a superview, and show then animates a view
    // that is not on screen.
    auto windows = Application::shared().windows();
    if (!windows.empty())
        windows.front()->addSubview(alert);
    return alert;
}

void CustomAlertView::show()
{
    // The animation block works on me rather than this, so the block holds the view it animates.
    auto me = self();
    // The alert starts half transparent at 1.3× and settles to full opacity and normal size in 0.2
    // s.
    setAlpha(0.5);
    setTransform(Transform::makeScale(1.3, 1.3));
    View::animate(0.2, [me] {
        me->setAlpha(1);
        me->setTransform(Transform::identity());
    });
}

void CustomAlertView::close()
{
    auto me = self();
    // The alert is reset to the shown state first, then shrinks to 0.6× while fading. Subviews and
    // the alert itself are removed only in the completion, so it stays in its window for the 0.2
    // s.
    setTransform(Transform::identity());
    setAlpha(1);
    View::animate(
        0.2,
        [me] {
            me->setTransform(Transform::makeScale(0.6, 0.6));
            me->setAlpha(0);
        },
        [me](bool) {
            me->removeAllSubviews();
            me->removeFromSuperview();
        });
}

// Cancel only closes the alert, and no delegate hears of it.
void CustomAlertView::onButtonLeft() { close(); }

void CustomAlertView::onButtonRight()
{
    // close starts before the delegate is told, so the delegate sees an alert already fading. The
    // delegate is held weakly, and when it is gone the tap goes unreported.
    close();
    if (auto d = alertDelegate())
        d->tapRightButton();
}
