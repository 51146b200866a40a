/*
 * Declares the spinner view. Its style fixes the default size and colour, hidesWhenStopped ties
 * visibility to the animation state, and startAnimating and stopAnimating drive a
 * self-rescheduling timer. Build it through create so a shared_ptr owns it, which the timer needs.
 */
#pragma once
// The spinning "busy" indicator: twelve fading spokes turning while animating.
#include "View.h"

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView> create(ActivityIndicatorStyle style = ActivityIndicatorStyle::White)
    {
        return std::make_shared<ActivityIndicatorView>(style);
    }
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicatorView() override;

    ActivityIndicatorStyle style() const { return _style; }
    void setStyle(ActivityIndicatorStyle style);
    std::optional<Color> color() const { return _color; }
    void setColor(std::optional<Color> color);
    bool hidesWhenStopped() const { return _hidesWhenStopped; }
    void setHidesWhenStopped(bool on);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return _animating; }

    Size sizeThatFits(Size size) const override;
    void draw(Canvas& canvas, const Rect& dirtyRect) override;

private:
    void tick();
    ActivityIndicatorStyle _style;
    std::optional<Color> _color;
    bool _hidesWhenStopped = true;
    bool _animating = false;
    // Index 0–11 of the brightest spoke.
    int _step = 0;
    // Run-loop token of the pending tick, used to cancel it; stopAnimating sets it back to 0.
    unsigned long long _token = 0;
};
