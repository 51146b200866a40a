#pragma once
// A toast in a window of its own just above the status bar: a dark rounded box with an
// optional picture and a message, gone by itself about 2.3 s after it shows. It takes no part
// in touch handling and cannot be dismissed early.
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>

class Label;
class ImageView;

class PopView : public Window {
public:
    // Shows a new toast; it replaces (and takes off the screen) one that is still shown.
    static void showWithImageName(const std::optional<std::string>& imageName, const std::string& message);
    static std::shared_ptr<PopView> create(const std::optional<std::string>& imageName, const std::string& message);
    explicit PopView(const Rect& frame);

    // Fades out the toast now shown, then lets it go.
    static void animationHide();
    // The toast now shown, if any.
    static std::shared_ptr<PopView> current();

    const std::shared_ptr<Label>& messageLabel() const { return _label; }

    // Passes touches through to the windows beneath.
    std::shared_ptr<View> hitTest(Point p, const Event* event) override { return nullptr; }

private:
    std::shared_ptr<Label> _label;
    std::shared_ptr<ImageView> _imageView;
};
