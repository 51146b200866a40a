#pragma once
// A label whose text casts a soft shadow: colour, offset and blur set one at a time.
#include "platform/ui/Label.h"

class ShadowLabel : public Label {
public:
    static std::shared_ptr<ShadowLabel> create(const Rect& frame = {}) { return std::make_shared<ShadowLabel>(frame); }
    explicit ShadowLabel(const Rect& frame = {}) : Label(frame) { apply(); }

    Color textShadowColor() const { return _color; }
    void setTextShadowColor(const Color& c) { _color = c; apply(); }
    Size textShadowOffset() const { return _offset; }
    void setTextShadowOffset(Size s) { _offset = s; apply(); }
    double textShadowBlur() const { return _blur; }
    void setTextShadowBlur(double b) { _blur = b; apply(); }

private:
    void apply() { setShadow(_color, _offset, _blur); }
    Color _color = Color::black();
    Size _offset{0.5, 1};
    double _blur = 2;
};
