/*
 * Builds the shared frame of the secondary account screens and keeps their controls beneath the
 * loading box. A subclass calls buildFrame from its own set-up and adds fields to the returned
 * panel with addField. It then adds the confirm and back buttons, each going through
 * addUnderLoadingBox. The loading box, when asked for, is shown before the background is built and
 * brought back to the front after it; the configuration's answer hides it. sendSmsCode checks the
 * number and drives the count-down button from the server's reply.
 */
#include "AccountFrameViewController.h"

#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "services/ServicesUser.h"

void AccountFrameViewController::touchesEnded(const TouchSet&, const Event&) { HideKeyboard(); }

std::shared_ptr<View> AccountFrameViewController::buildFrame(const FrameLayout& frame)
{
    BaseViewController::viewDidLoad();
    const double W = Device::current().screenWidth();
    if (frame.translucent)
        view()->setBackgroundColor(Color::rgb(26, 29, 36, 0.9));
    std::function<void()> answered;
    if (frame.loadingBox) {
        HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
        std::weak_ptr<View> weak = view();
        // Hides the box with animation once the configuration has answered or failed; held weakly,
        // so a closed screen is not kept alive by the pending request.
        answered = [weak] {
            if (auto v = weak.lock())
                HudOverlayView::hideAlertFromView(v, true);
        };
    }
    account::addBackground(view(), frame.configKey, answered);
    // The background must not cover the HUD shown before it.
    if (auto hud = view()->viewWithTag(HudOverlayView::kOverlayTag))
        view()->bringSubviewToFront(hud);

    // On a 375-point screen the panel is 345 wide from x = 15; each y in `lines` gets a full-width
    // hairline `hairline` points tall.
    auto panel = View::create(Rect(15, frame.panelTop, W - 30, frame.panelHeight));
    panel->setCornerRadius(2.5);
    panel->setBackgroundColor(Color::clear());
    for (double y : frame.lines)
        panel->addSubview(account::makeHairline(Rect(0, y, W - 30, frame.hairline)));
    addUnderLoadingBox(panel);
    return panel;
}

void AccountFrameViewController::addUnderLoadingBox(const std::shared_ptr<View>& control)
{
    // The loading box covers the form until the configuration has answered: what the screen
    // adds meanwhile goes beneath it, out of reach of taps and typing.
    auto hud = view()->viewWithTag(HudOverlayView::kOverlayTag);
    // Only a box that is a direct subview can serve as the sibling for insertSubviewBelow;
    // otherwise, or with no box at all, the control goes on top.
    if (hud && hud->superview() == view())
        view()->insertSubviewBelow(control, hud);
    else
        view()->addSubview(control);
}

std::shared_ptr<RippleButton> AccountFrameViewController::addConfirmButton(const std::string& title, double y,
                                                                           const Color& background,
                                                                           std::function<void()> action)
{
    const double W = Device::current().screenWidth();
    auto button = account::makeFormButton(Rect(15, y, W - 30, 40), title, background);
    // The action is stored by value and called on each tap; weakAction gives one that does not
    // keep the screen alive.
    button->addTarget(ControlEvent::TouchUpInside, [action](Control&) { action(); });
    addUnderLoadingBox(button);
    return button;
}

void AccountFrameViewController::addBackButton(std::function<void()> action)
{
    const double H = Device::current().screenHeight();
    // A 53-point square, 10 points in from the left and 10 above the bottom edge.
    auto back = Button::create(Rect(10, H - 63, 53, 53));
    back->setImage(Image::named("btn_toback.png"));
    back->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    back->addTarget(ControlEvent::TouchUpInside, [action](Control&) { action(); });
    addUnderLoadingBox(back);
}

std::shared_ptr<ExUITextView> AccountFrameViewController::addField(const std::shared_ptr<View>& panel,
                                                                   const Rect& frame, const std::string& placeholder,
                                                                   KeyboardType keyboard, bool secure, long cap,
                                                                   const std::string& capTip)
{
    auto field = account::AccountFormRules::makeField(frame, placeholder, keyboard, secure);
    panel->addSubview(field);
    // Passing false leaves the rules out of the text field's delegate, so the return key does not
    // hide the keyboard on these screens.
    _form->addField(field, cap, capTip, false);
    return field;
}

void AccountFrameViewController::sendSmsCode(const std::string& mobile, const std::string& reason,
                                             const std::shared_ptr<CountdownButton>& button)
{
    // The length is checked first: a 10-character number gets the 2 s tip and no request is sent.
    if (ns::length(mobile) != 11 || !Tool::validateTel(mobile)) {
        Tool::showWarningTip("请输入正确的手机号", 2);
        return;
    }
    std::weak_ptr<CountdownButton> weak = button;
    ServicesUser::sendSms(
        mobile, reason, "",
        [weak](std::shared_ptr<SendSmsModel> reply) {
            if (!reply)
                return;
            if (reply->respStatus != 1) {
                Tool::showWarningTip(reply->respMsg.value_or(""), 1);
                return;
            }
            // The button is held weakly: if it is gone by the time the code is sent, no count-down
            // starts.
            if (auto b = weak.lock())
                account::startCountdown(*b);
        },
        [](const std::shared_ptr<HttpTask>&, const Error& error) { Tool::showWarningTip(error.message(), 1); });
}
