#pragma once
// How the timed tips of Tool and ErrorCodeTip reach the screen. The UI kit installs the
// presenter that draws the HUD's warning and done boxes; core only decides what to show and
// when to hide it, so it never depends on the kit.
#include <memory>
#include <string>

class View;

class TipPresenter {
public:
    enum class Kind { Warning, Success };
    virtual ~TipPresenter() = default;
    // Shows one box without blur that a tap dismisses; `view` null = the key window. Tool
    // removes any earlier box first (hide) and schedules the hide itself. Answers the box shown
    // (null when none was), which the timed hide hands to dismiss.
    virtual std::shared_ptr<View> show(Kind kind, const std::string& text, const std::shared_ptr<View>& view) = 0;
    // Removes the box that `view` (null = the key window) shows, at once, without fading.
    virtual void hide(const std::shared_ptr<View>& view) = 0;
    // Removes `box`, one that show answered, at once when it is still shown; any other box on
    // the same view (a screen's loading box shown since) stays.
    virtual void dismiss(const std::shared_ptr<View>& box) = 0;

    static void install(std::shared_ptr<TipPresenter> presenter);
    static TipPresenter* current(); // null until the kit installs one: tips then show nothing
};
