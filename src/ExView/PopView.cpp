/*
 * Shows one toast at a time: create builds a sized window centred on the main screen,
 * showWithImageName puts it in the shared slot and fades it in, and a 2 s timer later calls
 * animationHide. animationHide fades out the slot's toast and empties the slot only if no newer
 * toast took it meanwhile.
 */
#include "PopView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {
std::shared_ptr<PopView>& slot()
{
    // The toast now shown; reset once its fade-out ends.
    static std::shared_ptr<PopView> toast;
    return toast;
}
} // namespace

PopView::PopView(const Rect& frame) : Window(frame) {}

std::shared_ptr<PopView> PopView::current() { return slot(); }

std::shared_ptr<PopView> PopView::create(const std::optional<std::string>& imageName, const std::string& message)
{
    auto toast = std::make_shared<PopView>(Rect(0, 0, 10, 10));
    // One level above the status bar, so it draws over it.
    toast->setWindowLevel(WindowLevelStatusBar + 1);
    toast->setBackgroundColor(Color::rgb(23, 23, 23, 0.9));
    toast->setCornerRadius(4);
    toast->setClipsToBounds(true);
    toast->setAlpha(1);

    // With no name the image is null and takes no space in the layout.
    Image image = imageName ? Image::named(*imageName) : Image();
    toast->_imageView = ImageView::create(image);
    toast->_imageView->setBackgroundColor(Color::clear());
    toast->_label = Label::create();
    toast->_label->setFont(Font::systemFont(14));
    toast->_label->setBackgroundColor(Color::clear());
    toast->_label->setTextColor(Color::white());
    toast->_label->setTextAlignment(TextAlignment::Center);
    toast->_label->setNumberOfLines(0);
    toast->_label->setText(message);
    toast->_label->sizeToFit();
    toast->addSubview(toast->_imageView);
    toast->addSubview(toast->_label);

    const bool hasImage = !image.isNull();
    const double imageW = hasImage ? toast->_imageView->width() : 0;
    const double imageH = hasImage ? toast->_imageView->height() : 0;
    // Box size: 10-point margins around the label alone, or 15 above the image, 10 between and 15
    // below the label. A 100×17 label without an image gives a 120×37 box.
    const double w = std::max(imageW, toast->_label->width()) + 20;
    const double h = hasImage ? toast->_label->height() + imageH + 40 : toast->_label->height() + 20;
    const Rect screen = Screen::main().bounds();
    toast->setFrame(Rect((screen.width() - w) / 2, (screen.height() - h) / 2, w, h));
    if (hasImage) {
        toast->_imageView->setCenterX(w / 2);
        toast->_imageView->setTop(15);
        toast->_label->setCenterX(w / 2);
        toast->_label->setTop(toast->_imageView->bottom() + 10);
    } else {
        toast->_label->setCenterX(w / 2);
        toast->_label->setTop(10);
    }
    toast->setHidden(false);
    return toast;
}

void PopView::showWithImageName(const std::optional<std::string>& imageName, const std::string& message)
{
    auto toast = create(imageName, message);
    slot() = toast;
    toast->setAlpha(0);
    View::animate(0.3, [toast] { toast->setAlpha(1); });
    // The hide acts on whatever toast is shown when it fires.
    RunLoop::main().after(2.0, [] { animationHide(); });
}

void PopView::animationHide()
{
    auto toast = slot();
    if (!toast)
        return;
    View::animate(
        0.3, [toast] { toast->setAlpha(0); },
        [toast](bool) {
            // A toast shown during this fade-out has taken the slot, so it is kept.
            if (slot() == toast)
                slot().reset();
        });
}
