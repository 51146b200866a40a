#pragma once
// A backdrop that blurs, darkly, whatever lies beneath it: live (following the content under
// it) or taken once. It swallows touches; with tap handling on, a tap runs `onTap`.
#include "platform/ui/VisualEffectView.h"

#include <functional>

class BlurOverlayView : public View {
public:
    static std::shared_ptr<BlurOverlayView> create(const Rect& frame = {}, bool live = true)
    {
        return std::make_shared<BlurOverlayView>(frame, live);
    }
    explicit BlurOverlayView(const Rect& frame = {}, bool live = true);

    bool isLive() const { return _blur->isLive(); }
    void setLive(bool live) { _blur->setLive(live); }
    // Takes the picture beneath again (for a static overlay whose backdrop changed).
    void refresh() { _blur->captureOnce(); }
    std::shared_ptr<VisualEffectView> effectView() const
    {
        const_cast<BlurOverlayView*>(this)->attachParts();
        return _blur;
    }

    bool isTapHandlingEnabled() const { return _tapHandling; }
    void setTapHandlingEnabled(bool on) { _tapHandling = on; }
    void setOnTap(std::function<void(BlurOverlayView&)> fn) { _onTap = std::move(fn); }

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    void attachParts();
    std::shared_ptr<VisualEffectView> _blur;
    bool _tapHandling = true;
    std::function<void(BlurOverlayView&)> _onTap;
};
