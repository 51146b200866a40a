/*
 * Animates a label's text character by character. start snapshots the text, gives each character a
 * fixed delay below 0.5, and schedules step on the main run loop every thirtieth of a second. step
 * turns elapsed time into per-character alphas and reschedules itself until the duration has
 * passed, then calls the completion. applyAlphas rebuilds the attributed text from the snapshot,
 * multiplying each character's alpha into the text colour's alpha. A nonzero token marks a pending
 * frame; a new start or the destructor cancels it.
 */
#include "platform/ui/extras/ShiningLabel.h"

#include "platform/foundation/Text.h"

namespace {
constexpr double kShineFrame = 1.0 / 30;
}

ShiningLabel::ShiningLabel(const Rect& frame) : Label(frame) {}

ShiningLabel::~ShiningLabel()
{
    if (_token)
        RunLoop::main().cancel(_token);
}

// Past the end of the alphas, or before any animation, this falls back to the resting state: 1
// while visible, 0 after a finished fade-out.
double ShiningLabel::characterAlpha(std::size_t index) const
{
    if (index < _alphas.size())
        return _alphas[index];
    return _visible ? 1 : 0;
}

void ShiningLabel::shine(std::function<void()> completion)
{
    start(true, _shineDuration, std::move(completion));
}

void ShiningLabel::fadeOut(std::function<void()> completion)
{
    start(false, _fadeDuration, std::move(completion));
}

void ShiningLabel::start(bool in, double duration, std::function<void()> completion)
{
    if (_token)
        RunLoop::main().cancel(_token);
    // A new start replaces any running animation, so an earlier completion that was not yet called
    // is dropped here.
    _token = 0;
    _plain = text();
    std::size_t n = ns::length(_plain);
    // A fixed pseudo-random order, so a run looks (and tests behave) the same every time.
    _delays.assign(n, 0);
    std::uint32_t seed = 2463534242u;
    // An xorshift step per character from a constant seed: the same text always gets the same
    // delays.
    for (auto& d : _delays) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // seed % 1000 is 0 to 999, so a delay is 0 to 0.4995. A character with delay 0.3 fades
        // while t runs from 0.3 to 0.8.
        d = double(seed % 1000) / 1000.0 * 0.5;
    }
    _alphas.assign(n, in ? 0 : 1);
    _fadingIn = in;
    // The floor keeps the division in step finite for a zero or negative duration.
    _duration = std::max(duration, 1e-3);
    _started = RunLoop::main().now();
    _completion = std::move(completion);
    applyAlphas();
    // The frame holds only a weak pointer, so a pending frame does not keep the label alive.
    // shared_from_this needs the label to be owned by a shared_ptr, as create makes it.
    std::weak_ptr<ShiningLabel> weak = std::static_pointer_cast<ShiningLabel>(shared_from_this());
    _token = RunLoop::main().after(kShineFrame, [weak] {
        if (auto l = weak.lock())
            l->step();
    });
}

void ShiningLabel::step()
{
    _token = 0;
    // For example, a duration of 2.5 with 1.0 s elapsed gives t = 0.4. With a delay of 0.1, p is
    // (0.4 − 0.1) / 0.5 = 0.6, which gives alpha 0.6 fading in or 0.4 fading out.
    double t = (RunLoop::main().now() - _started) / _duration; // 0–1
    bool done = t >= 1;
    for (std::size_t i = 0; i < _alphas.size(); ++i) {
        // Each character fades over half the duration, starting at its own delay.
        double p = std::clamp((t - _delays[i]) / 0.5, 0.0, 1.0);
        _alphas[i] = _fadingIn ? p : 1 - p;
    }
    if (done)
        for (auto& a : _alphas)
            a = _fadingIn ? 1 : 0;
    applyAlphas();
    if (done) {
        _visible = _fadingIn;
        // The completion is taken out and cleared before the call, so a completion that starts a
        // new shine keeps the one that shine installs.
        auto completion = std::move(_completion);
        _completion = {};
        if (completion)
            completion();
        return;
    }
    std::weak_ptr<ShiningLabel> weak = std::static_pointer_cast<ShiningLabel>(shared_from_this());
    _token = RunLoop::main().after(kShineFrame, [weak] {
        if (auto l = weak.lock())
            l->step();
    });
}

void ShiningLabel::applyAlphas()
{
    AttributedString s;
    std::u16string all = ns::toUtf16(_plain);
    Color base = textColor();
    std::size_t index = 0;
    for (std::size_t i = 0; i < all.size(); ++index) {
        // A unit with (u & 0xFC00) == 0xD800 is a high surrogate; it and the following unit form
        // one character and share one alpha.
        std::size_t len = (i + 1 < all.size() && (all[i] & 0xFC00) == 0xD800) ? 2 : 1;
        TextAttributes a;
        // Characters beyond the alpha list draw at the text colour's full alpha.
        a.color = base.withAlpha(base.alpha() * (index < _alphas.size() ? _alphas[index] : 1));
        a.font = font();
        s.append(ns::fromUtf16(all.substr(i, len)), a);
        i += len;
    }
    // Alignment and line breaking are copied so the attributed text lays out like the plain label.
    ParagraphStyle p;
    p.alignment = textAlignment();
    p.lineBreakMode = lineBreakMode();
    s.setParagraphStyle(p);
    setAttributedText(s);
}
