#pragma once
// The screen, as the foundation's Device describes it.
#include "Geometry.h"

#include <optional>

class Screen {
public:
    static Screen& main();
    Rect bounds() const;                   // points, origin 0,0
    double scale() const;                  // pixels per point
    std::optional<Size> currentMode() const; // pixels, or none
    Rect applicationFrame() const { return bounds(); }
    // The main screen's size in points, as layouts read it.
    static double width() { return main().bounds().width(); }
    static double height() { return main().bounds().height(); }
};
