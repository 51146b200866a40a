#pragma once
// The motion of a scroll view's content, one axis at a time, free of views so it can be
// stepped and tested alone: deceleration after a fling, rubber-banding past the edges, the
// spring back to an edge, and timed moves to a target (paging, animated offsets).
#include <cmath>

namespace scrollphysics {

// How far the content follows a finger that has pulled it `overflow` points past an edge of a
// view `dimension` points long: less and less, never more than the dimension.
inline double rubberBand(double overflow, double dimension)
{
    if (dimension <= 0)
        return 0;
    constexpr double c = 0.55;
    double sign = overflow < 0 ? -1 : 1;
    double x = std::abs(overflow);
    return sign * (1.0 - 1.0 / (x * c / dimension + 1.0)) * dimension;
}

// Velocity decays by this factor per millisecond (the phone's normal deceleration).
inline constexpr double kDecelerationRate = 0.998;
// Below this speed (points per second) a fling has come to rest.
inline constexpr double kRestSpeed = 8.0;
// Flings slower than this (points per second) do not turn a page.
inline constexpr double kPagingFlingSpeed = 150.0;

// One axis in motion. `step(dt)` advances by dt seconds and says whether it still moves.
class Axis {
public:
    enum class Mode { Idle, Decelerating, Spring, Timed };

    void setBounds(double min, double max, bool bounces)
    {
        _min = min;
        _max = std::max(min, max);
        _bounces = bounces;
    }
    double min() const { return _min; }
    double max() const { return _max; }

    // Free motion from `position` at `velocity` (points per second).
    void decelerate(double position, double velocity)
    {
        _pos = position;
        _vel = velocity;
        _mode = Mode::Decelerating;
        if (outside() && !_bounces)
            _pos = clamp(_pos);
        if (outside())
            startSpring();
        else if (std::abs(_vel) < kRestSpeed)
            _mode = Mode::Idle;
    }

    // A move to `target` over `duration` seconds with an ease-out curve; ends exactly on target.
    void moveTo(double position, double target, double duration, bool easeInOut = false)
    {
        _pos = position;
        _from = position;
        _target = target;
        _elapsed = 0;
        _duration = std::max(duration, 1e-6);
        _easeInOut = easeInOut;
        _mode = Mode::Timed;
        if (position == target)
            _mode = Mode::Idle;
    }

    void stop() { _mode = Mode::Idle; }
    void setPosition(double p) { _pos = p; }
    bool isMoving() const { return _mode != Mode::Idle; }
    Mode mode() const { return _mode; }
    double position() const { return _pos; }
    double velocity() const { return _vel; }

    // Advance by dt seconds; false once at rest.
    bool step(double dt)
    {
        switch (_mode) {
        case Mode::Idle:
            return false;
        case Mode::Timed: {
            _elapsed += dt;
            double t = std::min(1.0, _elapsed / _duration);
            double e = _easeInOut ? (t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2)
                                  : 1 - std::pow(1 - t, 3);
            _pos = t >= 1 ? _target : _from + (_target - _from) * e;
            if (t >= 1)
                _mode = Mode::Idle;
            return _mode != Mode::Idle;
        }
        case Mode::Decelerating: {
            double ms = dt * 1000.0;
            double decay = std::pow(kDecelerationRate, ms);
            // Exact integral of v·rate^t over the step.
            _pos += _vel / 1000.0 * (decay - 1.0) / std::log(kDecelerationRate);
            _vel *= decay;
            if (outside()) {
                if (!_bounces) {
                    _pos = clamp(_pos);
                    _mode = Mode::Idle;
                    return false;
                }
                startSpring();
                return true;
            }
            if (std::abs(_vel) < kRestSpeed)
                _mode = Mode::Idle;
            return _mode != Mode::Idle;
        }
        case Mode::Spring: {
            // Critically damped spring toward the edge: x(t) = (A + B·t)·e^(−ωt).
            _springT += dt;
            double w = kSpringOmega;
            double e = std::exp(-w * _springT);
            double x = (_springA + _springB * _springT) * e;
            _vel = (_springB - w * (_springA + _springB * _springT)) * e;
            _pos = _edge + x;
            if (std::abs(x) < 0.25 && std::abs(_vel) < 10) {
                _pos = _edge;
                _vel = 0;
                _mode = Mode::Idle;
            }
            return _mode != Mode::Idle;
        }
        }
        return false;
    }

    double clamp(double p) const { return std::min(std::max(p, _min), _max); }
    bool outside() const { return _pos < _min - 1e-9 || _pos > _max + 1e-9; }

private:
    static constexpr double kSpringOmega = 14.0;
    void startSpring()
    {
        _edge = clamp(_pos);
        _springA = _pos - _edge;
        _springB = _vel + kSpringOmega * _springA;
        _springT = 0;
        _mode = Mode::Spring;
    }

    Mode _mode = Mode::Idle;
    double _min = 0, _max = 0;
    bool _bounces = true;
    double _pos = 0, _vel = 0;
    // Timed move.
    double _from = 0, _target = 0, _elapsed = 0, _duration = 0;
    bool _easeInOut = false;
    // Spring.
    double _edge = 0, _springA = 0, _springB = 0, _springT = 0;
};

// The page a paging scroll view settles on after a release at `position` with `velocity`
// (pages `pageLength` long, `pageCount` of them).
inline long targetPage(double position, double velocity, double pageLength, long pageCount)
{
    if (pageLength <= 0 || pageCount <= 0)
        return 0;
    double exact = position / pageLength;
    long page;
    if (velocity > kPagingFlingSpeed)
        page = long(std::floor(exact)) + 1;
    else if (velocity < -kPagingFlingSpeed)
        page = long(std::ceil(exact)) - 1;
    else
        page = long(std::lround(exact));
    // A fling turns at most one page from where the drag started to show.
    if (page < 0)
        page = 0;
    if (page > pageCount - 1)
        page = pageCount - 1;
    return page;
}

} // namespace scrollphysics
