#pragma once
// A view that lays text and pictures out in lines tells where each line went, so the layout can
// be checked as a reader sees it (a picture's width, the space between blocks).
#include "platform/ui/Geometry.h"

#include <vector>

struct LaidOutLine {
    Rect frame;           // in the view's own coordinates
    bool picture = false; // the line holds a picture
};

class LaidOutLines {
public:
    virtual ~LaidOutLines() = default;
    // Top to bottom.
    virtual std::vector<LaidOutLine> laidOutLines() const = 0;
};
