/*
 * Builds the usage-agreement overlay and manages it on a host screen. ContractView::create opens
 * the page-view log and lays out the blur, the scrolling text, two shades, the title and a close
 * button; that button calls closeView, which ends the log and tells the delegate.
 * ContractHost::show puts a loading HUD on the host and fetches the text, handing a reply to the
 * caller's function. ContractHost::create builds or reuses the overlay held in a shared slot and
 * animates it in. close animates it out, then removes it and clears the slot if the slot still
 * holds that overlay.
 */
#include "ContractView.h"

#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/ImageView.h"
#include "services/ServicesSystem.h"

// The page-view log begins before layout, so each view made here opens a page that closeView ends.
std::shared_ptr<ContractView> ContractView::create(const Rect& frame, const std::string& text)
{
    auto view = std::make_shared<ContractView>(frame);
    Analytics::beginLogPageView("进入使用协议页");
    // Layout runs after make_shared because initData calls shared_from_this, which needs an owning
    // shared_ptr to exist already.
    view->initData(text);
    return view;
}

void ContractView::initData(const std::string& text)
{
    const double W = bounds().width();
    const double H = bounds().height();

    // Added first, so every later subview draws above the blur.
    _blur = BlurOverlayView::create(bounds());
    _blur->setTapHandlingEnabled(false);
    addSubview(_blur);

    // The text area leaves 90 points above and 70 below; for H = 667 it spans 90 to 597.
    _scroll = ScrollView::create(Rect(0, 90, W, H - 160));
    _text = Label::create(Rect(20, 0, W - 40, 0));
    _text->setFont(Font::systemFont(14));
    _text->setTextColor(Color::white(1, 0.6));
    _text->setNumberOfLines(0);
    _text->setText("\n" + text + "\n");
    Tool::setLabelSpacing(_text, 8, TextAlignment::Left);
    // The label was created 0 high, so this height is whatever Tool::setLabelSpacing left; it
    // sizes both the label and the scroll content.
    Rect fitted = _text->frame();
    _text->setFrame(Rect(20, 0, W - 40, fitted.height()));
    _scroll->addSubview(_text);
    _scroll->setContentSize(Size(W, fitted.height()));
    addSubview(_scroll);

    // The shades are added after the scroll view, so they lie over its ends: the bottom one covers
    // H-110 to H, the top one 0 to 130.
    auto bottom = ImageView::create(Rect(0, H - 110, W, 110));
    bottom->setImage(Image::named("black_bottom_mask.png"));
    addSubview(bottom);
    auto top = ImageView::create(Rect(0, 0, W, 130));
    top->setImage(Image::named("black_top_mask.png"));
    addSubview(top);

    auto title = Label::create(Rect(20, 55, W - 40, 17));
    title->setFont(Font::systemFont(17));
    title->setTextColor(Color::white());
    title->setText("使用协议");
    title->sizeToFit();
    addSubview(title);

    auto close = Button::create(Rect(10, H - 63, 53, 53));
    close->setImage(Image::named("btn_close.png"));
    close->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    // Weak, so the button's handler does not keep its own view alive through the view → button →
    // handler chain.
    std::weak_ptr<ContractView> weak = std::static_pointer_cast<ContractView>(shared_from_this());
    close->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto v = weak.lock())
            v->closeView();
    });
    addSubview(close);
}

void ContractView::closeView()
{
    // The delegate is held weakly; if it is gone, only the page end is logged.
    Analytics::endLogPageView("退出使用协议页");
    if (auto d = delegate())
        d->closeContractView();
}

void ContractHost::show(const std::shared_ptr<View>& hostView, std::function<void(const std::string&)> create)
{
    HudOverlayView::showDefaultLoadingAlertOnView(hostView, "加载中...", false, false);
    std::weak_ptr<View> weak = hostView;
    ServicesSystem::getProtocolContent(
        [weak, create](std::string text) {
            // The HUD is hidden only if the host view still exists, but `create` is called with
            // the text either way.
            if (auto v = weak.lock())
                HudOverlayView::hideAlertFromView(v, true);
            if (create)
                create(text);
        },
        [weak](const Error& error) {
            // The failure tip is shown even when the host view is gone.
            if (auto v = weak.lock())
                HudOverlayView::hideAlertFromView(v, false);
            Tool::showWarningTip(error.message(), 2);
        });
}

void ContractHost::create(const std::shared_ptr<View>& hostView, const std::string& text,
                          std::weak_ptr<ContractViewDelegate> delegate)
{
    // A reference into the shared slot, so assigning `held` fills the slot itself.
    auto& held = *_overlay;
    // A held overlay is reused as is: the new text and delegate are ignored.
    if (!held) {
        held = ContractView::create(Rect(0, 0, hostView->bounds().width(), hostView->bounds().height()), text);
        held->setDelegate(std::move(delegate));
        held->setBackgroundColor(Color::clear());
        // It starts hidden, transparent and at 1.3 scale, so the animation below shrinks it to 1
        // while fading it in.
        held->setHidden(true);
        held->setAlpha(0);
        held->setTransform(Transform::makeScale(1.3, 1.3));
        hostView->addSubview(held);
    }
    auto overlay = held;
    View::animate(0.3, [overlay] {
        overlay->setTransform(Transform::makeScale(1, 1));
        overlay->setHidden(false);
        overlay->setAlpha(1);
    });
}

void ContractHost::close()
{
    // A copy, so the animation blocks keep the overlay alive even if the slot is cleared.
    auto overlay = *_overlay;
    if (!overlay)
        return;
    View::animate(
        0.3,
        [overlay] {
            overlay->setTransform(Transform::makeScale(1.3, 1.3));
            overlay->setAlpha(0);
        },
        [slot = std::weak_ptr<std::shared_ptr<ContractView>>(_overlay), overlay](bool) {
            // The slot is captured weakly because the host may be gone by now. The comparison
            // leaves the slot alone if it holds a different overlay.
            overlay->removeFromSuperview();
            if (auto held = slot.lock(); held && *held == overlay)
                held->reset();
        });
}
