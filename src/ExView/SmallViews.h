#pragma once
// Small drawn views and image helpers shared by the screens: the plus-sign button, the
// strike-through label, the blurred backdrop loader and one-colour images.
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>
#include <string>

// A button that draws a white plus sign sized for a third of the screen width.
class ExUIButton : public Button {
public:
    static std::shared_ptr<ExUIButton> create(const Rect& frame = {}) { return std::make_shared<ExUIButton>(frame); }
    explicit ExUIButton(const Rect& frame = {}) : Button(frame) { setDrawsContent(true); }
    void draw(Canvas& canvas, const Rect& dirtyRect) override;
};

// A label that strikes its text through with a 1-point line at half its height, the line as
// wide as the text and placed by the text's alignment.
class LPLabel : public Label {
public:
    static std::shared_ptr<LPLabel> create(const Rect& frame = {}) { return std::make_shared<LPLabel>(frame); }
    explicit LPLabel(const Rect& frame = {}) : Label(frame) {}

    bool strikeThroughEnabled() const { return _strikeThroughEnabled; }
    void setStrikeThroughEnabled(bool on);
    const std::optional<Color>& strikeThroughColor() const { return _strikeThroughColor; }
    void setStrikeThroughColor(std::optional<Color> color);

    // Where the line goes for the current text, in the label's coordinates.
    Rect strikeThroughRect() const;
    void draw(Canvas& canvas, const Rect& dirtyRect) override;

private:
    bool _strikeThroughEnabled = true;
    std::optional<Color> _strikeThroughColor; // none: no visible line
};

// The blurred poster backdrop of the purchase screens.
class GaussAmbiguityImage {
public:
    // Fetches the picture (image fetcher, main thread), blurs it with radius 10 on the worker
    // and sets it on the image view if that still exists. A picture that cannot be loaded
    // leaves the view without an image.
    static void setImageToBlur(const std::shared_ptr<ImageView>& imageView, const std::string& url);
};

class UIImageColor {
public:
    // A 1 × 1 image of the colour.
    static Image imageWithColor(const Color& color);
    // The image drawn into a new image of `size` at scale 1.
    static Image imageWithImage(const Image& image, Size size);
};
