#pragma once
// The small overview of the whole seat map shown while the seats move: a picture of the
// unzoomed seat area and on it a red frame around the part now visible. The seat map forwards
// its scroll and zoom events here and asks for a new picture after taps.
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>

// The viewport frame: a red outline 2 points wide around its bounds.
class MiniMeIndicator : public View {
public:
    static std::shared_ptr<MiniMeIndicator> create(const Rect& frame = {}) { return std::make_shared<MiniMeIndicator>(frame); }
    explicit MiniMeIndicator(const Rect& frame = {});
    void draw(Canvas& canvas, const Rect& dirtyRect) override;
};

class MiniSeatsView : public View {
public:
    // Keeps the scroll view's zoom as the baseline and takes the first picture.
    static std::shared_ptr<MiniSeatsView> create(const std::shared_ptr<ScrollView>& scrollView,
                                                 const std::shared_ptr<View>& seatsView, const Rect& frame);
    explicit MiniSeatsView(const Rect& frame);

    void reCaptureScreenAndUpateView();
    // The view drawn at this map's own size and the screen's scale: the picture shown, without
    // painting the whole seat area at full size first.
    Image captureScreen(const View& view) const;
    void setScaling(const View& seatsView);
    // Indicator = the visible part of the seats divided by the ratio and the zoom relative to the
    // baseline, each side capped at this view's own.
    void refreshMiniMeIndicator();

    // Forwarded by the seat map (this view is not the scroll view's delegate).
    void scrollViewDidScroll(ScrollView&) { refreshMiniMeIndicator(); }
    void scrollViewDidZoom(ScrollView&) { refreshMiniMeIndicator(); }
    void scrollViewDidEndZooming(ScrollView&, View*, double) { refreshMiniMeIndicator(); }
    void scrollViewWillBeginDragging(ScrollView&) {}
    void scrollViewDidEndDragging(ScrollView&, bool) {}
    void scrollViewWillBeginDecelerating(ScrollView&) {}
    void scrollViewDidEndDecelerating(ScrollView&) {}

    const std::shared_ptr<ImageView>& miniSeatsImageView() const { return _miniSeatsImageView; }
    const std::shared_ptr<MiniMeIndicator>& miniMeIndicator() const { return _miniMeIndicator; }
    double ratio() const { return _ratio; }
    double baselineZoomscale() const { return _baselineZoomscale; }

private:
    std::weak_ptr<ScrollView> _scrollView;
    std::weak_ptr<View> _seatsView;
    double _ratio = 1;
    double _baselineZoomscale = 1;
    std::shared_ptr<ImageView> _miniSeatsImageView;
    std::shared_ptr<MiniMeIndicator> _miniMeIndicator;
};
