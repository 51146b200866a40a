#pragma once
// A label whose text appears character by character: `shine` fades every character in, each
// starting at its own moment within the first half of the duration; `fadeOut` does the
// reverse. The text is drawn through per-character colours of an attributed text.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"

#include <functional>
#include <vector>

class ShiningLabel : public Label {
public:
    static std::shared_ptr<ShiningLabel> create(const Rect& frame = {}) { return std::make_shared<ShiningLabel>(frame); }
    explicit ShiningLabel(const Rect& frame = {});
    ~ShiningLabel() override;

    double shineDuration() const { return _shineDuration; }
    void setShineDuration(double s) { _shineDuration = s; }
    double fadeoutDuration() const { return _fadeDuration; }
    void setFadeoutDuration(double s) { _fadeDuration = s; }

    void shine(std::function<void()> completion = {});
    void fadeOut(std::function<void()> completion = {});
    bool isShining() const { return _token != 0; }
    // Whether the text shows (after a shine, or before any).
    bool isVisible() const { return _visible; }
    // The alpha of character i now (1 when not animating and visible).
    double characterAlpha(std::size_t index) const;

private:
    void start(bool in, double duration, std::function<void()> completion);
    void step();
    void applyAlphas();

    double _shineDuration = 2.5;
    double _fadeDuration = 2.5;
    bool _visible = true;
    bool _fadingIn = true;
    double _started = 0;
    double _duration = 0;
    std::vector<double> _delays;
    std::vector<double> _alphas;
    std::string _plain;
    RunLoop::Token _token = 0;
    std::function<void()> _completion;
};
