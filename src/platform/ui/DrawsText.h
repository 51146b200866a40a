#pragma once
// A view that draws text tells what it shows, so the screen can be read and tapped by its texts
// the way a user reads it (the driver and the test helpers), without knowing the view's class.
#include "Geometry.h"

#include <optional>
#include <string>
#include <vector>

class View;

struct DrawnText {
    std::string text;
    // Where it is drawn, in the view's own coordinates (as its bounds).
    Rect frame;
    // Set for a text that is one choice of several (a segment): whether it is the chosen one.
    std::optional<bool> selected;
};

class DrawsText {
public:
    virtual ~DrawsText() = default;
    // The texts drawn now, in reading order.
    virtual std::vector<DrawnText> drawnTexts() const = 0;
    // True for a subview whose text this view already gives (a button's own title label), so
    // the text is read once.
    virtual bool givesTextOf(const View&) const { return false; }
};
