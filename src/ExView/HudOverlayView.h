#pragma once
// The app's one progress and result HUD: a dimmed overlay over a caller's view with a small
// rounded box holding an icon (spinner, done, error, warning or the caller's own view) and a
// short title. Used through class operations only; a HUD is a tree of plain views found again
// by its tag, so at most one exists per view subtree.
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GestureRecognizer;

class HudOverlayView {
public:
    enum Type { Loading = 0, Done = 1, Failure = 2, Warning = 3, Custom = 4 };
    static constexpr long kOverlayTag = 1337;
    static constexpr long kBoxTag = 1338;

    // The view the latest HUD was shown on (null once hidden or gone).
    static std::shared_ptr<View> currentView();

    // Builds and shows one HUD over `view`; refused (console line) when the view's subtree
    // already holds one, also one still fading out.
    static void showAlertOnView(const std::shared_ptr<View>& view, const std::string& title, const Color& titleColor,
                                double width, double height, bool blur, const Image& backgroundImage,
                                const Color& backgroundColor, double cornerRadius, double shadowAlpha, double alpha,
                                const std::shared_ptr<View>& contentView, int type, bool allowTap);

    static void showDefaultLoadingAlertOnView(const std::shared_ptr<View>& view, const std::string& title, bool blur,
                                              bool allowTap);
    static void showDefaultDoneAlertOnView(const std::shared_ptr<View>& view, const std::string& title, bool blur,
                                           bool allowTap);
    static void showDefaultErrorAlertOnView(const std::shared_ptr<View>& view, const std::string& title, bool blur,
                                            bool allowTap);
    static void showDefaultWarningAlertOnView(const std::shared_ptr<View>& view, const std::string& title, bool blur,
                                              bool allowTap);

    // The nine spinner frames "loading_1.png" … "loading_9.png".
    static std::vector<Image> setupCustomActivityIndicator();
    // A new icon view for type 0–3 (the spinner already animating for 0); null for others.
    static std::shared_ptr<ImageView> contentViewFromType(int type);

    static void fadeInView(const std::shared_ptr<View>& view, std::function<void()> completion = {});
    static void fadeOutView(const std::shared_ptr<View>& view, std::function<void()> completion = {});

    // Removes the HUD anywhere under `view` (after a 0.5 s fade when `fading`); clears the
    // current-view slot at once. Harmless when there is none.
    static void hideAlertFromView(const std::shared_ptr<View>& view, bool fading);
    // The action of the tap recogniser that `allowTap` installs on the overlay.
    static void hideAlertByTap(GestureRecognizer& recognizer);
};

// Shows the timed tips of Tool (warning and done boxes, tap to dismiss) with the HUD.
// The app installs it once at start.
namespace ExViewKit {
void installTipPresenter();
}
