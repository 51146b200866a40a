#pragma once
// A dark blur of whatever lies beneath the view. Live: redrawn whenever the content under it
// changes; or captured once (`setLive(false)`, or `captureOnce()` again to refresh).
// Subviews added to `contentView()` are drawn sharp on top.
#include "View.h"

enum class BlurEffectStyle { Dark, Light, ExtraLight };

class VisualEffectView : public View {
public:
    static std::shared_ptr<VisualEffectView> create(BlurEffectStyle style = BlurEffectStyle::Dark, const Rect& frame = {})
    {
        return std::make_shared<VisualEffectView>(style, frame);
    }
    explicit VisualEffectView(BlurEffectStyle style = BlurEffectStyle::Dark, const Rect& frame = {});
    ~VisualEffectView() override;

    BlurEffectStyle style() const { return _style; }
    const std::shared_ptr<View>& contentView();
    bool isLive() const { return _live; }
    void setLive(bool live);
    double blurRadius() const { return _radius; }
    void setBlurRadius(double r);
    // Takes the picture under the view now and keeps it (not live).
    void captureOnce();
    // The blurred backdrop last drawn (empty before the first render).
    const Image& backdrop() const { return _backdrop; }

    void layoutSubviews() override;

    // Renderer hook: the window hands over what lies beneath (in this view's bounds).
    void _updateBackdrop(const QImage& beneath, double scale);
    bool _wantsBackdrop() const { return _live || _backdrop.isNull(); }

private:
    BlurEffectStyle _style;
    std::shared_ptr<View> _contentView;
    bool _live = true;
    double _radius = 10;
    Image _backdrop;
    unsigned long long _beneathKey = 0;
};
