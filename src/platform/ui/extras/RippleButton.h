#pragma once
// A flat button whose touch sends a ripple out from the finger: a circle of the ripple colour
// that grows (to the given diameter, or until it covers the whole button when the diameter is
// 0 or less) and fades, drawn under the title.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"

class RippleButton : public Button {
public:
    static std::shared_ptr<RippleButton> create(const Rect& frame = {}) { return std::make_shared<RippleButton>(frame); }
    explicit RippleButton(const Rect& frame = {});
    ~RippleButton() override;

    Color rippleColor() const { return _rippleColor; }
    void setRippleColor(const Color& c) { _rippleColor = c; }
    double rippleDiameter() const { return _diameter; }
    void setRippleDiameter(double d) { _diameter = d; }
    double rippleDuration() const { return _duration; }
    void setRippleDuration(double s) { _duration = s; }

    bool isRippling() const { return _progress >= 0; }
    // The ripple now: centre and radius in the button's coordinates (radius 0 when none).
    Point rippleCenter() const { return _center; }
    double rippleRadius() const;

    // Starts a ripple at a point (touch-down does this at the finger).
    void rippleFrom(Point p);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void draw(Canvas& canvas, const Rect& dirtyRect) override;

private:
    double fullRadius() const;
    void step();
    Color _rippleColor = Color::white(1, 0.4);
    double _diameter = -1;
    double _duration = 0.5;
    Point _center;
    double _progress = -1; // 0–1 while rippling
    double _started = 0;
    RunLoop::Token _token = 0;
};
