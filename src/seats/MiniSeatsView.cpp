/*
 * Builds and updates the mini map of the seat area. `create` keeps weak links to the seats' scroll
 * view and seat view, takes the width ratio between the two and the scroll view's current zoom as
 * the baseline, takes the first picture, and places the red indicator. Later,
 * `refreshMiniMeIndicator` moves and resizes only the indicator, on each scroll or zoom the seat
 * map forwards; the picture changes only when `reCaptureScreenAndUpateView` is called again.
 */
#include "seats/MiniSeatsView.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

// Content drawing is turned on so that `draw` runs for this view.
MiniMeIndicator::MiniMeIndicator(const Rect& frame) : View(frame) { setDrawsContent(true); }

void MiniMeIndicator::draw(Canvas& canvas, const Rect&)
{
    Rect b = bounds();
    canvas.setLineWidth(2);
    canvas.strokeRect(Rect(0, 0, b.width(), b.height()), Color::red());
}

MiniSeatsView::MiniSeatsView(const Rect& frame) : View(frame) { }

std::shared_ptr<MiniSeatsView> MiniSeatsView::create(const std::shared_ptr<ScrollView>& scrollView,
                                                     const std::shared_ptr<View>& seatsView, const Rect& frame)
{
    auto mini = std::make_shared<MiniSeatsView>(frame);
    mini->_scrollView = scrollView;
    mini->_seatsView = seatsView;
    // The ratio must be set before the indicator is placed below, because its origin is divided by
    // it.
    if (seatsView)
        mini->setScaling(*seatsView);
    mini->setClipsToBounds(true);
    mini->_baselineZoomscale = scrollView ? scrollView->zoomScale() : 1;
    mini->_miniSeatsImageView = ImageView::create(Rect(0, 0, frame.width(), frame.height()));
    mini->_miniSeatsImageView->setContentMode(ContentMode::ScaleToFill);
    mini->addSubview(mini->_miniSeatsImageView);
    // The picture is taken at creation, when the seat view is expected to hold its buttons.
    mini->reCaptureScreenAndUpateView();
    const double s = 1; // the zoom is the baseline now
    Point offset = scrollView ? scrollView->contentOffset() : Point {};
    // Until the first scroll or zoom event calls `refreshMiniMeIndicator`, the indicator covers
    // the whole mini map, placed at the current offset divided by the ratio.
    mini->_miniMeIndicator = MiniMeIndicator::create(Rect(offset.x / mini->_ratio / s, offset.y / mini->_ratio / s,
                                                          frame.width() / s, frame.height() / s));
    mini->_miniMeIndicator->setBackgroundColor(Color::clear());
    mini->addSubview(mini->_miniMeIndicator);
    return mini;
}

// Seat area width over mini map width. For example, seats 1000 wide and a mini map 100 wide give a
// ratio of 10. A zero or negative result falls back to 1, so later divisions by the ratio stay
// finite.
void MiniSeatsView::setScaling(const View& seatsView)
{
    double own = frame().width();
    _ratio = own > 0 ? seatsView.frame().width() / own : 1;
    if (_ratio <= 0)
        _ratio = 1;
}

// Bounds are used rather than the frame, so the picture shows the unzoomed seat area. For example,
// a 100×60 map of seats 1000×600 draws at a scale of 0.1 on both axes. When either size is empty,
// the result is an empty image.
Image MiniSeatsView::captureScreen(const View& view) const
{
    Size size = bounds().size;
    Size from = view.bounds().size;
    if (size.isEmpty() || from.isEmpty())
        return {};
    ImageContext context(size, false, Screen::main().scale());
    context.canvas().scale(size.width / from.width, size.height / from.height);
    // Every seat of a kind shows one picture: scaled down once, not once per seat.
    Canvas::RepeatedImages repeated;
    view.renderInto(context.canvas(), false);
    return context.image();
}

void MiniSeatsView::reCaptureScreenAndUpateView()
{
    // Returns without doing anything once the seat view or the image view is gone.
    auto seats = _seatsView.lock();
    if (!seats || !_miniSeatsImageView)
        return;
    _miniSeatsImageView->setImage(captureScreen(*seats));
}

void MiniSeatsView::refreshMiniMeIndicator()
{
    auto scroll = _scrollView.lock();
    if (!scroll || !_miniMeIndicator)
        return;
    // `s` is the zoom relative to the baseline. With ratio 10, baseline 1, zoom 1.5 and a scroll
    // view 375 wide, the width is 375 / 10 / 1.5 = 25; a content offset x of 300 puts the
    // indicator at x = 20.
    const double s = _baselineZoomscale > 0 ? scroll->zoomScale() / _baselineZoomscale : 1;
    const Size own = frame().size;
    const Rect sf = scroll->frame();
    double w = sf.width() / _ratio / s;
    double h = sf.height() / _ratio / s;
    if (w >= own.width)
        w = own.width;
    if (h >= own.height)
        h = own.height;
    const Point offset = scroll->contentOffset();
    _miniMeIndicator->setFrame(Rect(offset.x / _ratio / s, offset.y / _ratio / s, w, h));
    _miniMeIndicator->setNeedsDisplay();
}
