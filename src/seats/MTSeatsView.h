#pragma once
// The zoomable seat map of one showtime: one button per seat of the grid, drawn with the
// showtime's seat pictures (local ones while they load or when the server gives none), a row
// ruler on the right edge that follows the seats' zoom and vertical scrolling, and a mini map
// of the hall in the top left corner while the seats move. Taps go to the delegate, which runs
// the seat rules; when it reports a change, only the buttons whose selection changed are
// redrawn.
#include "models/SeatModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "seats/ChooseSeatManager.h"
#include "seats/MTScaleView.h"
#include "seats/MiniSeatsView.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class MTSeatsView;

// The seat-choice screen's side of the map.
class MTSeatsViewProtocol {
public:
    virtual ~MTSeatsViewProtocol() = default;
    // Runs the seat rules for the tapped seat; true when the choice changed.
    virtual bool seatsViewSeatClickedx(MTSeatsView& seatsView, long x, long y) = 0;
    // A zoom gesture ended at the largest (true) or the smallest (false) zoom.
    virtual void changeButtonImgForScaleView(bool atLargest) {}
    // The seats were scrolled and a zoom or drag ended.
    virtual void animateZoomTipViewToHide() {}
};

// One picture of the pool for chosen normal seats.
struct SpecialSeatModel {
    std::string seatImageName; // URL
    bool isUsed = false;
};

// A seat's button: it carries its seat; its tag is the seat key as a number.
class SeatUIButton : public Button {
public:
    static std::shared_ptr<SeatUIButton> create(const Rect& frame = {}) { return std::make_shared<SeatUIButton>(frame); }
    explicit SeatUIButton(const Rect& frame = {}) : Button(frame) { }
    std::shared_ptr<SeatInfo> seatInfo;
};

class MTSeatsView : public View, public ScrollViewDelegate {
public:
    static constexpr double kMaximumZoom = 1.5;

    // Builds the sub-views, the grid's size and zoom limits, and the picture pool.
    static std::shared_ptr<MTSeatsView> create(const Rect& frame, std::shared_ptr<ChooseSeatManager> seatManager,
                                               std::shared_ptr<SpecialSeatImageModel> specialModel);
    explicit MTSeatsView(const Rect& frame);

    // The choice the buttons show when the map is rebuilt, so the next refresh starts from it.
    void setBeforeBtns(SeatInfoList seats) { _beforeBtns = std::move(seats); }
    void setRowNameList(std::vector<std::shared_ptr<RowNameListModel>> rows);
    std::shared_ptr<MTSeatsViewProtocol> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<MTSeatsViewProtocol> delegate) { _delegate = std::move(delegate); }

    // (Re)creates the seat buttons, the centre line and the mini map.
    void drawSeat();
    // Zooms to `zoom` over 1 s and brings the point (column, row) to the middle; nothing at the
    // largest zoom. Zoom 1 scrolls to the horizontal middle instead. Offsets stay inside the
    // content.
    void setSeatZoom(double zoom, long seatX, long seatY);
    // The zoom button: selected zooms in to the largest zoom, otherwise out to the smallest.
    void zoomSeatsView(Button& button);

    void setMiniSeatsParentViewHidden(bool hidden);
    // Cancels any pending delayed hide or show first.
    void setMiniSeatsParentViewHidden(bool hidden, double delay);

    // ScrollViewDelegate: only the seats' scroll view counts.
    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewDidZoom(ScrollView& scrollView) override;
    void scrollViewDidEndZooming(ScrollView& scrollView, View* view, double scale) override;
    void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDragging(ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;
    std::shared_ptr<View> viewForZoomingInScrollView(ScrollView& scrollView) override;

    // What the screen and the tests look at.
    const std::shared_ptr<ScrollView>& seatsScrollView() const { return _seatsScrollView; }
    const std::shared_ptr<View>& seatsView() const { return _seatsView; }
    const std::shared_ptr<ScrollView>& scaleScrollView() const { return _scaleScrollView; }
    const std::shared_ptr<MTScaleView>& scaleView() const { return _scaleView; }
    const std::shared_ptr<View>& miniSeatsParentView() const { return _miniSeatsParentView; }
    const std::shared_ptr<MiniSeatsView>& miniSeatsView() const { return _miniSeatsView; }
    const std::shared_ptr<ChooseSeatManager>& seatManager() const { return _seatManager; }
    const SeatInfoList& beforeBtns() const { return _beforeBtns; }
    const std::vector<SpecialSeatModel>& selectSeatImageList() const { return _selectSeatImageList; }
    std::shared_ptr<SeatUIButton> buttonForKey(const std::string& key) const;
    std::size_t buttonCount() const { return _dicAllBtns.size(); }
    double seatSpace() const { return _seatSpace; }
    double firstZoomScale() const { return _firstZoomScale; }
    double gridWidth() const { return _width; }
    double gridHeight() const { return _height; }

private:
    // A kind of seat's pictures: the server's for free and for taken seats, each with its local
    // stand-in, and the local one for a chosen seat.
    struct SeatPictures {
        std::string saleUrl;
        Image sale, selected;
        std::string soldUrl;
        Image sold;
    };
    SeatPictures seatPictures(int seatType) const;
    void setButtonImage(SeatUIButton& button, const SeatPictures& pictures, int status);
    void seatsClicked(SeatUIButton& button);
    void refreshSeatsBtnState();
    std::string getSpecialSeatImage();
    void changeSpecialSeatState(const std::string& url);
    void drawMiniSeatsView();
    void followSeatsWithRuler();
    void hideZoomTipOnceScrolled();

    std::shared_ptr<ScrollView> _seatsScrollView;
    std::shared_ptr<View> _seatsView;
    std::shared_ptr<ScrollView> _scaleScrollView;
    std::shared_ptr<MTScaleView> _scaleView;
    std::shared_ptr<ChooseSeatManager> _seatManager;
    std::weak_ptr<MTSeatsViewProtocol> _delegate;
    SeatInfoList _beforeBtns;
    std::unordered_map<std::string, std::shared_ptr<SeatUIButton>> _dicAllBtns;
    int _seatWidth = 21, _seatHeigth = 21;
    int _margin_x = 10, _margin_y = 10;
    double _width = 0, _height = 0;
    double _seatSpace = 0;
    double _firstZoomScale = 1;
    Rect _defaultFrame;
    bool _isZoomOnOpenPage = true;
    std::shared_ptr<View> _miniSeatsParentView;
    std::shared_ptr<MiniSeatsView> _miniSeatsView;
    std::vector<std::shared_ptr<RowNameListModel>> _rowNameList;
    std::shared_ptr<SpecialSeatImageModel> _specialSeatImageModel;
    std::vector<SpecialSeatModel> _selectSeatImageList;
};
