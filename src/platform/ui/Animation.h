#pragma once
// View animation options and key-frame animations. `View::animate` sets model values at once;
// the renderer draws interpolated presentation values until the animation's end, when the
// completion runs on the main run loop with `true` (or `false` when it was removed first).
#include "Geometry.h"

#include <functional>
#include <limits>
#include <vector>

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool beginFromCurrentState = false; // start from what is on screen, not from the model value
    bool allowUserInteraction = false;  // animating views take touches meanwhile
    bool repeat = false;                // repeat forever (completion never runs)
    bool autoreverse = false;

    static AnimationOptions withCurve(AnimationCurve c)
    {
        AnimationOptions o;
        o.curve = c;
        return o;
    }
    static AnimationOptions linear() { return withCurve(AnimationCurve::Linear); }
    static AnimationOptions easeIn() { return withCurve(AnimationCurve::EaseIn); }
    static AnimationOptions easeOut() { return withCurve(AnimationCurve::EaseOut); }
    static AnimationOptions easeInOut() { return withCurve(AnimationCurve::EaseInOut); }
    AnimationOptions fromCurrentState() const
    {
        AnimationOptions o = *this;
        o.beginFromCurrentState = true;
        return o;
    }
    AnimationOptions interactive() const
    {
        AnimationOptions o = *this;
        o.allowUserInteraction = true;
        return o;
    }
};

// Progress 0–1 of a curve at time fraction t (0–1).
double animationCurveValue(AnimationCurve curve, double t);
// A damped spring settling at 1: damping ratio 0–1 (1 = no overshoot), initial velocity in
// distances per second, over `duration`.
double springValue(double t, double duration, double damping, double initialVelocity);

// A transform animation through key frames (the layer's "transform" key-frame animation).
struct KeyframeAnimation {
    std::vector<Transform> values;
    std::vector<double> keyTimes; // 0–1, one per value; empty: evenly spaced
    double duration = 0.25;
    double repeatCount = 1;       // `infinity` repeats forever
    bool autoreverses = false;
    bool fillForwards = false;    // keep the last value after the end (removedOnCompletion NO)
    AnimationCurve curve = AnimationCurve::Linear;
    std::function<void(bool finished)> completion;

    static constexpr double infinity = std::numeric_limits<double>::infinity();
};
