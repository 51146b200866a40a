/*
 * Shows at most one HUD overlay per host view: a full-screen view tagged kOverlayTag holding an
 * optional blur, a dimming layer and a centred box with a label and an icon, faded in over 0.2 s.
 * The one-per-view check and every hide path find the overlay again by its tag. A process-wide
 * weak slot remembers the last host shown on, and each hide path clears it. The tip presenter
 * routes tip calls to the done and warning HUDs, and uses the key window when it is given no view.
 */
#include "HudOverlayView.h"

#include "core/TipPresenter.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

// Held weakly: the slot only answers currentView, it must not keep a closed screen alive.
std::weak_ptr<View>& currentSlot()
{
    static std::weak_ptr<View> slot;
    return slot;
}

Rect screenBounds() { return Screen::main().bounds(); }

} // namespace

std::shared_ptr<View> HudOverlayView::currentView() { return currentSlot().lock(); }

void HudOverlayView::showAlertOnView(const std::shared_ptr<View>& view, const std::string& title,
                                     const Color& titleColor, double width, double height, bool blur,
                                     const Image& backgroundImage, const Color& backgroundColor, double cornerRadius,
                                     double shadowAlpha, double alpha, const std::shared_ptr<View>& contentView,
                                     int type, bool allowTap)
{
    if (!view)
        return;
    // A host that already answers viewWithTag for the overlay tag refuses the call and logs it,
    // rather than stacking a second overlay.
    if (view->viewWithTag(kOverlayTag)) {
        Log::line("Can't add two HudOverlayViews on the same view. Hide the current view first.");
        return;
    }
    // The overlay, its layers and the box's centring all follow the main screen's bounds, not the
    // host's.
    const Rect screen = screenBounds();

    auto overlay = View::create(Rect(0, 0, screen.width(), screen.height()));
    overlay->setTag(kOverlayTag);
    // The overlay starts at alpha 0 so that fadeInView can bring it up to 1.
    overlay->setAlpha(0);
    if (blur)
        overlay->addSubview(VisualEffectView::create(BlurEffectStyle::Dark, Rect(0, 0, screen.width(), screen.height())));
    auto shadow = View::create(Rect(0, 0, screen.width(), screen.height()));
    shadow->setBackgroundColor(Color::black());
    shadow->setAlpha(shadowAlpha);
    overlay->addSubview(shadow);

    auto box = View::create();
    box->setTag(kBoxTag);
    // When a background image is given, it takes precedence over the colour and is used as a
    // pattern.
    box->setBackgroundColor(backgroundImage ? Color::pattern(backgroundImage) : backgroundColor);
    box->setCornerRadius(cornerRadius);
    box->setAlpha(alpha);

    auto label = Label::create();
    label->setText(title);
    label->setTextAlignment(TextAlignment::Left);
    label->setTextColor(titleColor);
    label->setFont(Font::systemFont(12));
    label->sizeToFit();
    double w = label->frame().width();
    double boxW = width;
    double boxH = height;
    // Worked for the 115-wide done box: a title up to 75 points wide is centred in the given
    // width; a title up to 165 points widens the box to w + 40, so a 120-point title gives a
    // 160-point box with the label at x = 20; anything wider goes to the wrapping branch.
    if (w <= width - 40) {
        label->setFrame(Rect((width - w) / 2, 60, w, 12));
    } else if (w + 40 <= 205) {
        boxW = w + 40;
        label->setFrame(Rect(20, 60, w, 12));
    } else {
        // Wider than 165 points: wrap in a fixed 205 × 110 box with 5 points between lines.
        label->setNumberOfLines(0);
        Size measured = label->sizeThatFits(Size(165, 95));
        // The label height is the fitted height capped at 95, with 7 added.
        label->setFrame(Rect(20, 60, 165, std::min(measured.height, 95.0) + 7));
        TextAttributes attributes;
        attributes.font = Font::systemFont(12);
        attributes.color = titleColor;
        AttributedString text(title, attributes);
        text.setLineSpacing(5);
        label->setAttributedText(text);
        boxW = 205;
        // 110 holds two lines; a longer title would spill out of the box, so the box then
        // grows to keep the margin two lines leave below the label.
        boxH = std::max(110.0, label->frame().maxY() + 8);
    }

    // Custom uses the caller's view as it is, and other types build their own icon; an unknown
    // type or a null custom view leaves the box with no icon.
    std::shared_ptr<View> icon = type == Custom ? contentView : contentViewFromType(type);
    if (icon) {
        Rect f = icon->frame();
        // The icon is centred across the final box width at y = 15, and the loading spinner is
        // moved down to y = 25.
        icon->setFrame(Rect(boxW / 2 - f.width() / 2, 15, f.width(), f.height()));
        if (type == Loading)
            icon->setTop(25);
    }

    box->addSubview(label);
    if (icon)
        box->addSubview(icon);
    // The box is centred once its final size is known; a 115 × 95 box on a 375 × 667 screen sits
    // at (130, 286).
    box->setFrame(Rect(screen.width() / 2 - boxW / 2, screen.height() / 2 - boxH / 2, boxW, boxH));
    overlay->addSubview(box);

    if (allowTap) {
        // The handler works only from the recognizer's view, so the gesture keeps no reference to
        // the host.
        auto tap = TapGestureRecognizer::create([](GestureRecognizer& r) { hideAlertByTap(r); });
        tap->setNumberOfTapsRequired(1);
        overlay->addGestureRecognizer(tap);
    }

    view->addSubview(overlay);
    fadeInView(overlay);
    // The slot is set only after the overlay is added, so a refused call leaves it unchanged.
    currentSlot() = view;
}

void HudOverlayView::showDefaultLoadingAlertOnView(const std::shared_ptr<View>& view, const std::string& title,
                                                   bool blur, bool allowTap)
{
    // The loading preset uses a 100 × 100 box and a lighter shade (0.1) than the other presets
    // (0.3).
    showAlertOnView(view, title, Color::white(), 100, 100, blur, {}, Color::black(), 3, 0.1, 0.8, nullptr, Loading,
                    allowTap);
}

void HudOverlayView::showDefaultDoneAlertOnView(const std::shared_ptr<View>& view, const std::string& title,
                                                bool blur, bool allowTap)
{
    // Done, error and warning share a 115 × 95 box and differ only in their icon.
    showAlertOnView(view, title, Color::white(), 115, 95, blur, {}, Color::black(), 3, 0.3, 0.8, nullptr, Done,
                    allowTap);
}

void HudOverlayView::showDefaultErrorAlertOnView(const std::shared_ptr<View>& view, const std::string& title,
                                                 bool blur, bool allowTap)
{
    showAlertOnView(view, title, Color::white(), 115, 95, blur, {}, Color::black(), 3, 0.3, 0.8, nullptr, Failure,
                    allowTap);
}

void HudOverlayView::showDefaultWarningAlertOnView(const std::shared_ptr<View>& view, const std::string& title,
                                                   bool blur, bool allowTap)
{
    showAlertOnView(view, title, Color::white(), 115, 95, blur, {}, Color::black(), 3, 0.3, 0.8, nullptr, Warning,
                    allowTap);
}

std::vector<Image> HudOverlayView::setupCustomActivityIndicator()
{
    std::vector<Image> frames;
    // The spinner plays these nine frames, loading_1 to loading_9, over 1.3 s.
    for (int i = 1; i <= 9; ++i)
        frames.push_back(Image::named(fmt::format("loading_{}.png", i)));
    return frames;
}

std::shared_ptr<ImageView> HudOverlayView::contentViewFromType(int type)
{
    switch (type) {
    case Loading: {
        auto spinner = ImageView::create(Rect(0, 25, 26, 26));
        spinner->setAnimationImages(setupCustomActivityIndicator());
        spinner->setAnimationDuration(1.3);
        spinner->setAnimationRepeatCount(0);
        spinner->startAnimating();
        return spinner;
    }
    case Done:
    case Failure:
    case Warning: {
        const char* name = type == Done ? "success.png" : type == Failure ? "error.png" : "warning_0.png";
        auto icon = ImageView::create(Rect(0, 15, 30, 30));
        icon->setImage(Image::named(name));
        return icon;
    }
    // Any other type value gives no built-in icon.
    default:
        return nullptr;
    }
}

void HudOverlayView::fadeInView(const std::shared_ptr<View>& view, std::function<void()> completion)
{
    if (!view)
        return;
    // Fade-in has no delay, eases in over 0.2 s, and runs the completion whether or not the
    // animation finished.
    View::animate(0.2, 0, AnimationOptions::easeIn(), [view] { view->setAlpha(1); },
                  [completion](bool) {
                      if (completion)
                          completion();
                  });
}

void HudOverlayView::fadeOutView(const std::shared_ptr<View>& view, std::function<void()> completion)
{
    if (!view)
        return;
    // Fade-out is slower, 0.5 s with ease-out.
    View::animate(0.5, 0, AnimationOptions::easeOut(), [view] { view->setAlpha(0); },
                  [completion](bool) {
                      if (completion)
                          completion();
                  });
}

void HudOverlayView::hideAlertFromView(const std::shared_ptr<View>& view, bool fading)
{
    if (view) {
        if (fading) {
            std::weak_ptr<View> weakView = view;
            // The host is captured weakly and the overlay is looked up again when the fade ends,
            // so the fade does not keep a closed host alive. With no overlay, fadeOutView returns
            // at once and this completion never runs.
            fadeOutView(view->viewWithTag(kOverlayTag), [weakView] {
                if (auto v = weakView.lock())
                    if (auto overlay = v->viewWithTag(kOverlayTag))
                        overlay->removeFromSuperview();
            });
        } else if (auto overlay = view->viewWithTag(kOverlayTag)) {
            overlay->removeFromSuperview();
        }
    }
    // The slot is cleared at once, while any fade is still running and even for a null view; the
    // tip presenter's dismiss relies on that null case.
    currentSlot().reset();
}

void HudOverlayView::hideAlertByTap(GestureRecognizer& recognizer)
{
    // The recognizer is attached to the overlay itself, so its view is the overlay.
    auto overlay = recognizer.view();
    if (!overlay)
        return;
    std::weak_ptr<View> weakOverlay = overlay;
    fadeOutView(overlay, [weakOverlay] {
        if (auto o = weakOverlay.lock())
            if (auto tagged = o->viewWithTag(kOverlayTag))
                tagged->removeFromSuperview();
        // Unlike hideAlertFromView, the slot is cleared only after the fade, and whichever host is
        // current then loses it.
        currentSlot().reset();
    });
}

// ---- Tips ----

namespace {

class HudTipPresenter : public TipPresenter {
public:
    std::shared_ptr<View> show(Kind kind, const std::string& text, const std::shared_ptr<View>& view) override
    {
        // When no view is given, the key window hosts the tip.
        auto target = resolve(view);
        if (!target)
            return nullptr;
        // Only the warning kind gets its own HUD; every other kind shows the done HUD. Both use no
        // blur and close on a tap.
        if (kind == Kind::Warning)
            HudOverlayView::showDefaultWarningAlertOnView(target, text, false, true);
        else
            HudOverlayView::showDefaultDoneAlertOnView(target, text, false, true);
        // A shown HUD is the view's topmost subview; a refused one leaves none of ours there.
        const auto& subviews = target->subviews();
        if (subviews.empty() || subviews.back()->tag() != HudOverlayView::kOverlayTag)
            return nullptr;
        return subviews.back();
    }
    // Takes away this one overlay, whatever else its view holds; the current-view slot is
    // cleared only when this tip was the latest HUD shown there.
    void dismiss(const std::shared_ptr<View>& box) override
    {
        // A box that is not in any view has nothing to remove.
        auto host = box ? box->superview() : nullptr;
        if (!host)
            return;
        // The slot holds the host, not the overlay, so it is compared with the superview before
        // the box is removed.
        const bool latest = HudOverlayView::currentView() == host;
        box->removeFromSuperview();
        if (latest)
            HudOverlayView::hideAlertFromView(nullptr, false); // clears the slot only
    }
    void hide(const std::shared_ptr<View>& view) override
    {
        // This removes whatever overlay the resolved view holds, not one particular tip, and does
        // so without fading.
        if (auto target = resolve(view))
            HudOverlayView::hideAlertFromView(target, false);
    }

private:
    static std::shared_ptr<View> resolve(const std::shared_ptr<View>& view)
    {
        if (view)
            return view;
        return Application::shared().keyWindow();
    }
};

} // namespace

// Each call hands a new presenter instance to TipPresenter::install.
void ExViewKit::installTipPresenter() { TipPresenter::install(std::make_shared<HudTipPresenter>()); }
