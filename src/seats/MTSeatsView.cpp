/*
 * Builds and runs a zoomable seat map: seat buttons in a scrolled, zoomed seat view, an 18-point
 * row ruler on the right that copies the seat scroll's zoom and vertical offset, and a mini map
 * shown while the user scrolls or zooms. create sizes everything from the seat manager's grid;
 * setRowNameList and then drawSeat put the buttons, the centre line and a new mini map in place,
 * and drawSeat can run again to rebuild them. A tap asks the delegate whether the choice changed,
 * then refreshSeatsBtnState flips only the buttons whose seats entered or left the manager's
 * selection, handing out selected-seat pictures from a pool.
 */
#include "seats/MTSeatsView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRulerWidth = 18;
// The seat scroll, the ruler and the mini map all start this far down, under a 1-point line.
constexpr double kTopBar = 50;
constexpr double kSeatsTop = 21;
constexpr const char* kMiniHiddenKey = "miniSeatsHidden";
constexpr const char* kMiniRecaptureKey = "refreshMinSeatsView";

// The dashed centre line of the hall: 1 × 5 dashes every 8 points.
class CenterLineView : public View {
public:
    explicit CenterLineView(const Rect& frame) : View(frame)
    {
        setDrawsContent(true);
        setUserInteractionEnabled(false); // drawn over the seats; taps go to them
    }
    void draw(Canvas& canvas, const Rect&) override
    {
        const double height = bounds().height();
        const Color grey = Color::white(0.8, 1);
        for (int k = 0; k < height / 8; ++k)
            canvas.fillRect(Rect(0, 8.0 * k, 1, 5), grey);
    }
};

// Zoom scales are compared with this tolerance rather than with ==.
bool same(double a, double b) { return std::abs(a - b) < 1e-9; }

std::string urlOf(const std::shared_ptr<SpecialSeatImageModel>& model,
                  std::optional<std::string> SpecialSeatImageModel::*field)
{
    // Reads one optional URL field through a member pointer; a null model or an unset field gives
    // an empty string.
    return model ? (*model.*field).value_or("") : "";
}

} // namespace

MTSeatsView::MTSeatsView(const Rect& frame) : View(frame) { }

std::shared_ptr<MTSeatsView> MTSeatsView::create(const Rect& frame, std::shared_ptr<ChooseSeatManager> seatManager,
                                                 std::shared_ptr<SpecialSeatImageModel> specialModel)
{
    // The view is made shared first so the delegate pointer and the weak captures below can refer
    // to it.
    auto view = std::make_shared<MTSeatsView>(frame);
    auto& v = *view;
    const double W = frame.width(), H = frame.height();
    v._defaultFrame = frame;
    // A null manager is replaced by a new one, so every later call may use _seatManager without a
    // check.
    v._seatManager = seatManager ? std::move(seatManager) : ChooseSeatManager::create();
    // Both scroll views get this view as delegate; the delegate methods tell them apart by
    // identity.
    auto asDelegate = std::static_pointer_cast<ScrollViewDelegate>(view);

    auto line = View::create(Rect(0, kTopBar, W, 1));
    line->setBackgroundColor(Color::white(229.0 / 255.0, 1));
    v.addSubview(line);

    v._seatsScrollView = ScrollView::create(Rect(0, kTopBar, W, H - kTopBar));
    auto& seats = *v._seatsScrollView;
    seats.setShowsHorizontalScrollIndicator(false);
    seats.setShowsVerticalScrollIndicator(false);
    seats.setBounces(true);
    seats.setBackgroundColor(Color::clear());
    seats.setMaximumZoomScale(kMaximumZoom);
    seats.setDelegate(asDelegate);
    v.addSubview(v._seatsScrollView);
    Rect seatsFrame = seats.bounds();
    // The seat view sits 21 points down inside the scroll content, leaving a gap above grid row 0.
    seatsFrame.origin.y += kSeatsTop;
    v._seatsView = View::create(seatsFrame);
    v._seatsView->setBackgroundColor(Color::clear());
    seats.addSubview(v._seatsView);

    // The ruler covers the right 18 points over the seat scroll; it takes no touches and only
    // follows the seat scroll's zoom and offset.
    v._scaleScrollView = ScrollView::create(Rect(W - kRulerWidth, kTopBar, kRulerWidth, H - kTopBar));
    auto& ruler = *v._scaleScrollView;
    ruler.setShowsHorizontalScrollIndicator(false);
    ruler.setShowsVerticalScrollIndicator(false);
    ruler.setMaximumZoomScale(kMaximumZoom);
    ruler.setDelegate(asDelegate);
    ruler.setBounces(false);
    ruler.setUserInteractionEnabled(false);
    ruler.setClipsToBounds(true);
    ruler.setBackgroundColor(Color::clear());
    v.addSubview(v._scaleScrollView);
    v._scaleView = MTScaleView::create();
    v._scaleView->setClipsToBounds(true);
    v._scaleView->setBackgroundColor(Color::clear());
    ruler.addSubview(v._scaleView);
    // A 20% black strip laid over the ruler and brought to the front so it stays above it.
    auto strip = View::create(Rect(W - kRulerWidth, kTopBar, kRulerWidth, H - kTopBar));
    strip->setBackgroundColor(Color::fromFloats(0, 0, 0, 0.2));
    v.addSubview(strip);
    v.bringSubviewToFront(strip);

    const long columns = v._seatManager->columnCount(), rows = v._seatManager->rowCount();
    const int cellW = v._seatWidth + v._margin_x, cellH = v._seatHeigth + v._margin_y;
    v._width = double(cellW) * double(columns);
    // The grid height adds one seat height below the last row.
    v._height = double(cellH) * double(rows) + v._seatHeigth;
    // The content adds the ruler's width on the right and the 21-point gap on top.
    const Size content(v._width + kRulerWidth, v._height + kSeatsTop);
    seats.setContentSize(content);
    const Size scroll = seats.frame().size;
    // Narrow grid: the seats are centred by _seatSpace and the first scale fills the width left of
    // the ruler; example W 375 and a grid 300 wide give a space of 37.5 and a scale of 357 / 300 ≈
    // 1.19.
    if (W > v._width) {
        v._seatSpace = (scroll.width - v._width) * 0.5;
        v._firstZoomScale = (W - kRulerWidth) / v._width;
        v._seatsView->setSize(Size(scroll.width, content.height));
        // Zooming scales the content with the seat view, which is as wide as the scroll view
        // here: anything narrower would cut off the right-hand seats once zoomed in.
        seats.setContentSize(v._seatsView->bounds().size);
    } else {
        v._seatSpace = 0;
        // Wide grid: the scale that fits the whole grid both ways; a grid 600 × 500 in a 375 × 400
        // scroll view gives min(0.8, 0.625) = 0.625.
        v._firstZoomScale = std::min(scroll.height / v._height, scroll.width / v._width);
        v._seatsView->setSize(content);
    }
    // Both scroll views share one minimum kept between 0.6 and 1: 1.19 becomes 1, 0.625 stays.
    const double minimum = std::clamp(v._firstZoomScale, 0.6, 1.0);
    seats.setMinimumZoomScale(minimum);
    ruler.setMinimumZoomScale(minimum);
    // At minimum zoom a ruler 18 / minimum wide shows as 18 points; with a minimum of 0.6 it is 30
    // wide.
    ruler.setContentSize(Size(kRulerWidth / minimum, v._height + 70));
    v._scaleView->setFrame(Rect(0, kSeatsTop, std::max(kRulerWidth / minimum, kRulerWidth), v._height));
    // Both start at that minimum, unanimated, so their scales match from the start.
    seats.setZoomScale(minimum, false);
    ruler.setZoomScale(minimum, false);

    std::weak_ptr<MTSeatsView> weak = view;
    // Captured weakly: the ruler's content view holds this callback and this view holds the ruler,
    // so a strong capture would keep both alive.
    v._scaleView->getScaleViewRowWidth = [weak] {
        auto self = weak.lock();
        // The label width matches the ruler content's unzoomed width, 18 / minimum.
        return self ? kRulerWidth / self->_seatsScrollView->minimumZoomScale() : 0.0;
    };

    // Capacity only; the snapshot of chosen seats may still grow beyond four.
    v._beforeBtns.reserve(4);
    v._specialSeatImageModel = std::move(specialModel);
    // Each URL of the special model enters the pool of selected-seat pictures, all unused.
    if (v._specialSeatImageModel)
        for (const auto& url : v._specialSeatImageModel->commonSelectSeatImageList)
            v._selectSeatImageList.push_back({ url, false });
    return view;
}

void MTSeatsView::setRowNameList(std::vector<std::shared_ptr<RowNameListModel>> rows)
{
    _rowNameList = std::move(rows);
    // Row tops use the same cell height as drawSeat's buttons, so row id n lines up with grid row
    // y = n; the ruler draws no names until drawSeat passes them on.
    const long rowHeight = _seatHeigth + _margin_y;
    _scaleView->getOriginY = [rowHeight](long rowId) { return rowId * rowHeight; };
}

std::shared_ptr<SeatUIButton> MTSeatsView::buttonForKey(const std::string& key) const
{
    auto it = _dicAllBtns.find(key);
    return it == _dicAllBtns.end() ? nullptr : it->second;
}

// --- Drawing --------------------------------------------------------------------------------

void MTSeatsView::drawSeat()
{
    // Drawing again starts from an empty seat view and key map, so the old buttons and their
    // targets go.
    _seatsView->removeAllSubviews();
    _dicAllBtns.clear();
    // The ruler gets the names from setRowNameList, so that must be called first.
    _scaleView->setRowNameList(_rowNameList);
    // Buttons capture the view weakly because the view owns them.
    std::weak_ptr<MTSeatsView> weak = self<MTSeatsView>();
    const int cellW = _seatWidth + _margin_x, cellH = _seatHeigth + _margin_y;
    // The pictures of the two kinds of seat, looked up once for all seats.
    const SeatPictures normal = seatPictures(0), couple = seatPictures(2);
    for (const auto& seat : _seatManager->allSeats()) {
        // Seats with status 4 get no button; of the rest only type 0 (one seat wide) and type 2
        // (two seats plus the gap between) are drawn.
        if (!seat || seat->status == 4)
            continue;
        double width;
        if (seat->type == 0)
            width = _seatWidth;
        else if (seat->type == 2)
            width = _margin_x + 2 * _seatWidth;
        else
            continue;
        // x is shifted by the centring space; y has no shift because the seat view already sits 21
        // points down.
        auto button = SeatUIButton::create(Rect(std::floor(_seatSpace) + double(cellW * seat->x),
                                                std::floor(double(cellH * seat->y)), width, _seatHeigth));
        const std::string key = ChooseSeatManager::getSeatInfoKey(*seat);
        // The tag packs the position: seat y 5, x 12 gives 5012.
        button->setTag(long(seat->y * 1000 + seat->x));
        setButtonImage(*button, seat->type == 0 ? normal : couple, seat->status);
        button->seatInfo = seat;
        button->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
            if (auto self = weak.lock())
                self->seatsClicked(static_cast<SeatUIButton&>(sender));
        });
        // Taps and state refreshes find the buttons by the manager's seat key.
        _dicAllBtns[key] = button;
        _seatsView->addSubview(button);
    }
    // The centre line runs down through all rows without the extra seat height, at the middle of
    // the grid less half a gap, shifted by the centring space.
    const double lineHeight = std::max(0.0, _height - _seatHeigth);
    _seatsView->addSubview(std::make_shared<CenterLineView>(
        Rect(_seatSpace + (_width - _margin_x) * 0.5, 0, 1, lineHeight)));
    // The mini map is rebuilt after the buttons are in place.
    drawMiniSeatsView();
}

MTSeatsView::SeatPictures MTSeatsView::seatPictures(int seatType) const
{
    const auto& m = _specialSeatImageModel;
    // Every type but 0 gets the couple pictures.
    if (seatType == 0)
        return { urlOf(m, &SpecialSeatImageModel::commonSaleSeatImage), Image::named("button_seat_unselected"),
                 Image::named("button_seat_selected"), urlOf(m, &SpecialSeatImageModel::commonSoldSeatImage),
                 Image::named("button_seat_cannot_select") };
    return { urlOf(m, &SpecialSeatImageModel::loveSaleSeatImage), Image::named("button_lover_seat_unselected"),
             Image::named("button_lover_seat_selected"), urlOf(m, &SpecialSeatImageModel::loveSoldSeatImage),
             Image::named("button_lover_seat_cannot_select") };
}

void MTSeatsView::setButtonImage(SeatUIButton& button, const SeatPictures& pictures, int status)
{
    // Normal and disabled states take the special model's URL with a bundled image passed
    // alongside; selected takes only the bundled image here, and refreshSeatsBtnState sets
    // per-seat pictures later.
    button.setBackgroundImageWithURL(pictures.saleUrl, ControlState::Normal, pictures.sale);
    button.setBackgroundImage(pictures.selected, ControlState::Selected);
    button.setBackgroundImageWithURL(pictures.soldUrl, ControlState::Disabled, pictures.sold);
    // Status 1 starts selected, 2 free, 3 sold and disabled; any other value leaves the button's
    // state as created.
    if (status == 1) {
        button.setEnabled(true);
        button.setSelected(true);
    } else if (status == 2) {
        button.setEnabled(true);
        button.setSelected(false);
    } else if (status == 3) {
        button.setEnabled(false);
        button.setSelected(false);
    }
}

// --- Taps -----------------------------------------------------------------------------------

void MTSeatsView::seatsClicked(SeatUIButton& button)
{
    auto delegate = _delegate.lock();
    // Without a delegate or a seat record the tap changes nothing.
    if (!delegate || !button.seatInfo)
        return;
    // keep holds the view alive until the delayed recapture runs.
    auto keep = self<MTSeatsView>();
    // The delegate gets the seat's grid x and y and returns whether the selection changed; only
    // then are the buttons refreshed.
    if (delegate->seatsViewSeatClickedx(*this, long(button.seatInfo->x), long(button.seatInfo->y)))
        refreshSeatsBtnState();
    // The mini map's picture follows the choice once the taps pause.
    RunLoop::main().afterKeyed(this, kMiniRecaptureKey, 0.3, [keep] {
        if (keep->_miniSeatsView)
            keep->_miniSeatsView->reCaptureScreenAndUpateView();
    });
}

void MTSeatsView::refreshSeatsBtnState()
{
    // The manager's selection is compared with the last snapshot by pointer, which works because
    // buttons and manager hold the same seat records.
    const SeatInfoList chosen = _seatManager->getAllSelectedSeats();
    auto missingFrom = [](const SeatInfoList& from, const SeatInfoList& in) {
        SeatInfoList out;
        for (const auto& seat : from)
            if (std::find(in.begin(), in.end(), seat) == in.end())
                out.push_back(seat);
        return out;
    };
    // A tap adds or removes seats, so the longer list's extra members are the changed ones:
    // snapshot {A}, now {A, B} gives {B}; snapshot {A, B}, now {A} also gives {B}.
    const SeatInfoList changed = _beforeBtns.size() < chosen.size() ? missingFrom(chosen, _beforeBtns)
                                                                      : missingFrom(_beforeBtns, chosen);
    // The snapshot moves on before the buttons change, so the next diff starts from this
    // selection.
    _beforeBtns = chosen;
    for (const auto& seat : changed) {
        if (!seat)
            continue;
        auto button = buttonForKey(ChooseSeatManager::getSeatInfoKey(*seat));
        if (!button)
            continue; // the right half of a couple seat shares its left half's button
        if (seat->type == 0) {
            // A button still selected here is about to be deselected, so its picture goes back to
            // the pool; otherwise the seat takes the next free picture and keeps it so deselecting
            // can return it.
            if (button->isSelected()) {
                changeSpecialSeatState(seat->seatImageName);
            } else {
                seat->seatImageName = getSpecialSeatImage();
                button->setBackgroundImageWithURL(seat->seatImageName, ControlState::Selected,
                                                  Image::named("button_seat_selected"));
            }
        } else if (seat->type == 2 && !button->isSelected()) {
            // Couple seats take the love picture only when becoming selected; they use no pool.
            button->setBackgroundImageWithURL(urlOf(_specialSeatImageModel, &SpecialSeatImageModel::loveSelectSeatImage),
                                              ControlState::Selected, Image::named("button_lover_seat_selected"));
        }
        // Every changed button flips, so its state must still be the opposite of the manager's
        // before this call.
        button->setSelected(!button->isSelected());
    }
}

std::string MTSeatsView::getSpecialSeatImage()
{
    // Hands out the first unused picture and marks it used; an empty or fully used pool gives an
    // empty URL.
    for (auto& entry : _selectSeatImageList)
        if (!entry.isUsed) {
            entry.isUsed = true;
            return entry.seatImageName;
        }
    return {};
}

void MTSeatsView::changeSpecialSeatState(const std::string& url)
{
    // Frees every entry with this URL, so repeated URLs in the pool are freed together.
    for (auto& entry : _selectSeatImageList)
        if (entry.seatImageName == url)
            entry.isUsed = false;
}

// --- Zoom -----------------------------------------------------------------------------------

void MTSeatsView::zoomSeatsView(Button& button)
{
    // A selected zoom button means zoomed out: tapping zooms both views in to their maximum and
    // clears it; otherwise both zoom out to the minimum and it becomes selected.
    if (button.isSelected()) {
        _seatsScrollView->setZoomScale(_seatsScrollView->maximumZoomScale(), true);
        _scaleScrollView->setZoomScale(_scaleScrollView->maximumZoomScale(), true);
        button.setSelected(false);
    } else {
        const double minimum = _seatsScrollView->minimumZoomScale();
        _seatsScrollView->setZoomScale(minimum, true);
        _scaleScrollView->setZoomScale(minimum, true);
        button.setSelected(true);
    }
    // Shows the mini map now and hides it again after one second.
    setMiniSeatsParentViewHidden(false);
    setMiniSeatsParentViewHidden(true, 1.0);
}

void MTSeatsView::setSeatZoom(double zoom, long seatX, long seatY)
{
    // No automatic zoom once the seat scroll is at the maximum.
    if (same(_seatsScrollView->zoomScale(), kMaximumZoom))
        return;
    const double px = _seatSpace + double(_seatWidth * seatX) + double(_margin_x * (seatX - 1));
    const double py = double(_seatHeigth * seatY) + double(_margin_y * (seatY - 1));
    auto keep = self<MTSeatsView>();
    // A one-second animation; keep holds the view until it runs.
    View::animate(1.0, [keep, zoom, px, py] {
        auto& seats = *keep->_seatsScrollView;
        seats.setZoomScale(zoom, false);
        keep->_scaleScrollView->setZoomScale(zoom, false);
        const double maxX = seats.contentSize().width - seats.frame().width();
        const double maxY = seats.contentSize().height - seats.frame().height();
        Point target;
        // At zoom 1 the view centres horizontally at the top; at any other zoom it aims to centre
        // the seat, its position scaled by 1.5, in the area below the top bar.
        if (same(zoom, 1)) {
            target = { maxX * 0.5, 0 };
        } else {
            target = { px * 1.5 - keep->_defaultFrame.width() * 0.5,
                       py * 1.5 - (keep->_defaultFrame.height() - kTopBar) * 0.5 };
        }
        // Inside the content, also where it is smaller than the view.
        target.x = std::clamp(target.x, 0.0, std::max(0.0, maxX));
        // std::clamp needs its lower bound not above its upper one, hence max(0, …) where the
        // content is smaller than the view.
        target.y = std::clamp(target.y, 0.0, std::max(0.0, maxY));
        seats.setContentOffset(target, false);
    });
}

// --- Scroll and zoom events -----------------------------------------------------------------

void MTSeatsView::followSeatsWithRuler()
{
    // The ruler keeps its own x and copies only the seat scroll's y, so the row names stay level
    // with their rows.
    _scaleScrollView->setContentOffset(
        Point(_scaleScrollView->contentOffset().x, _seatsScrollView->contentOffset().y), false);
}

void MTSeatsView::hideZoomTipOnceScrolled()
{
    // The zoom tip is hidden only after a scroll has cleared _isZoomOnOpenPage.
    if (!_isZoomOnOpenPage)
        if (auto d = delegate())
            d->animateZoomTipViewToHide();
}

void MTSeatsView::scrollViewDidScroll(ScrollView& scrollView)
{
    // The ruler shares this delegate and is moved from here; its own events are ignored so they
    // cannot feed back.
    if (&scrollView != _seatsScrollView.get())
        return;
    _isZoomOnOpenPage = false;
    followSeatsWithRuler();
    // Each scroll shows the mini map and restarts its one-second hide.
    setMiniSeatsParentViewHidden(false);
    setMiniSeatsParentViewHidden(true, 1.0);
    if (_miniSeatsView)
        _miniSeatsView->scrollViewDidScroll(scrollView);
}

void MTSeatsView::scrollViewDidZoom(ScrollView& scrollView)
{
    if (&scrollView != _seatsScrollView.get())
        return;
    // The ruler takes the same zoom, then the same y offset, so the names stay on their rows.
    _scaleScrollView->setZoomScale(scrollView.zoomScale(), false);
    followSeatsWithRuler();
    if (_miniSeatsView)
        _miniSeatsView->scrollViewDidZoom(scrollView);
}

void MTSeatsView::scrollViewDidEndZooming(ScrollView& scrollView, View* view, double scale)
{
    if (&scrollView != _seatsScrollView.get())
        return;
    if (auto d = delegate()) {
        // Only a scale exactly at either end tells the delegate to switch the zoom button's
        // picture; scales in between change nothing.
        if (same(scale, scrollView.maximumZoomScale()))
            d->changeButtonImgForScaleView(true);
        else if (same(scale, scrollView.minimumZoomScale()))
            d->changeButtonImgForScaleView(false);
    }
    if (_miniSeatsView)
        _miniSeatsView->scrollViewDidEndZooming(scrollView, view, scale);
    setMiniSeatsParentViewHidden(true, 1.0);
    hideZoomTipOnceScrolled();
}

void MTSeatsView::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate)
{
    if (&scrollView != _seatsScrollView.get())
        return;
    if (_miniSeatsView)
        _miniSeatsView->scrollViewDidEndDragging(scrollView, willDecelerate);
    setMiniSeatsParentViewHidden(true, 1.0);
    hideZoomTipOnceScrolled();
}

void MTSeatsView::scrollViewWillBeginDragging(ScrollView& scrollView)
{
    // These only pass the seat scroll's events on to the mini map, when one exists.
    if (&scrollView == _seatsScrollView.get() && _miniSeatsView)
        _miniSeatsView->scrollViewWillBeginDragging(scrollView);
}

void MTSeatsView::scrollViewWillBeginDecelerating(ScrollView& scrollView)
{
    if (&scrollView == _seatsScrollView.get() && _miniSeatsView)
        _miniSeatsView->scrollViewWillBeginDecelerating(scrollView);
}

void MTSeatsView::scrollViewDidEndDecelerating(ScrollView& scrollView)
{
    if (&scrollView == _seatsScrollView.get() && _miniSeatsView)
        _miniSeatsView->scrollViewDidEndDecelerating(scrollView);
}

std::shared_ptr<View> MTSeatsView::viewForZoomingInScrollView(ScrollView& scrollView)
{
    // Each scroll view zooms its own content view; any other scroll view gets none.
    if (&scrollView == _seatsScrollView.get())
        return _seatsView;
    if (&scrollView == _scaleScrollView.get())
        return _scaleView;
    return nullptr;
}

// --- Mini map -------------------------------------------------------------------------------

void MTSeatsView::drawMiniSeatsView()
{
    // Drawing again replaces the old mini map instead of adding a second one.
    if (_miniSeatsParentView)
        _miniSeatsParentView->removeFromSuperview();
    const Size content = _seatsScrollView->contentSize();
    const double w = content.width, h = content.height;
    // The longer content side maps to 100 points: content 600 × 300 gives a frame 100 × 50.
    Rect frame = h >= w ? Rect(0, kTopBar, 100 * w / h, 100) : Rect(0, kTopBar, 100, 100 * h / w);
    _miniSeatsParentView = View::create(frame);
    _miniSeatsParentView->setBackgroundColor(Color::white(0.2, 1));
    _miniSeatsParentView->setCornerRadius(2);
    _miniSeatsParentView->setClipsToBounds(true);
    // The mini map follows the seat scroll and seat view it is given, inset 5 points on the left,
    // top and right.
    _miniSeatsView = MiniSeatsView::create(_seatsScrollView, _seatsView,
                                           Rect(5, 5, frame.width() - 10, frame.height() - 5));
    _miniSeatsView->setBackgroundColor(Color::white(0.2, 1));
    _miniSeatsParentView->addSubview(_miniSeatsView);
    // It starts hidden; scrolls, zooms and the zoom button show it.
    _miniSeatsParentView->setHidden(true);
    addSubview(_miniSeatsParentView);
}

void MTSeatsView::setMiniSeatsParentViewHidden(bool hidden)
{
    if (_miniSeatsParentView)
        _miniSeatsParentView->setHidden(hidden);
}

void MTSeatsView::setMiniSeatsParentViewHidden(bool hidden, double delay)
{
    // A delay of zero or less shows or hides at once.
    if (delay <= 0) {
        setMiniSeatsParentViewHidden(hidden);
        return;
    }
    auto keep = self<MTSeatsView>();
    // The delayed change is keyed by this view and kind; keep holds the view until it runs.
    RunLoop::main().afterKeyed(this, kMiniHiddenKey, delay, [keep, hidden] { keep->setMiniSeatsParentViewHidden(hidden); });
}
