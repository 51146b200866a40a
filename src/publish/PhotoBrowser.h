#pragma once
// A full-screen viewer of one picture with a back button, on the key window. The picture shows
// at its own size, centred on black (a larger one shows its middle).
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <memory>

class PhotoBrowser : public View {
public:
    static std::shared_ptr<PhotoBrowser> create(const Rect& frame);
    explicit PhotoBrowser(const Rect& frame);

    void set_image(const Image& image) { _image = image; }
    const Image& image() const { return _image; }
    // Animated: the picture is put in and the viewer zooms in over 0.3 s. Not animated: the
    // viewer only joins the key window.
    void show(bool animated);
    // Zooms out over 0.3 s and leaves the window.
    void hide();
    // The back button.
    void closePhotoBrower() { hide(); }

    const std::shared_ptr<ImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<Button>& backButton() const { return _backButton; }

private:
    void build();
    Image _image;
    std::shared_ptr<ImageView> _imageView;
    std::shared_ptr<Button> _backButton;
};
