#pragma once
// Base of the full-screen pop-up panels: a close button at the bottom left that closes the
// panel by growing it to 1.3 times its size while it fades out.
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <memory>

class BaseAnimationView : public View {
public:
    static std::shared_ptr<BaseAnimationView> create(const Rect& frame);
    explicit BaseAnimationView(const Rect& frame);

    // Builds the close button; subclasses' create() calls it before laying out their content.
    void initWithFrame();

    // Shows the panel over `host`: added hidden at alpha 0 and scale 1.3, then grown in over 0.3 s.
    void showOn(const std::shared_ptr<View>& host);

    // The close button's action: shows the status bar, then grows and fades out in 0.3 s and
    // leaves its superview.
    void onButtonCloseGrowth();
    // Hides the panel and takes it away at once.
    void onButtonClose();

    const std::shared_ptr<Button>& btnClose() const { return _btnClose; }
    void setBtnClose(std::shared_ptr<Button> button) { _btnClose = std::move(button); }

private:
    std::shared_ptr<Button> _btnClose;
};
