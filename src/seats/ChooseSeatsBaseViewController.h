#pragma once
// The seat-choice screen of one showtime: the film and showtime header, the hall header with
// the screen's side, the zoomable seat map with its legend, and a footer with the chosen seats,
// their price and "下一步". It loads the seat map, draws it with a new seat grid (limit 4)
// each time, shows the card pack's unpaid-order pop-up when the user still has an order for
// this showtime, and rebuilds the map when that pop-up released seats. "下一步" fills a new
// order draft and opens the concession page when the showtime has goods on sale, else order
// confirmation.
//
// The grid, the seat buttons, the chosen-seats strip and the price all hold the same seat
// records, also after a rebuild.
#include "app/BackViewController.h"
#include "cardpack/CardDetailView.h"
#include "models/GoodsModels.h"
#include "models/OrderModels.h"
#include "models/SeatModels.h"
#include "models/ShowTimeModels.h"
#include "order/BuildOrderModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "seats/MTSeatsView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ChooseSeatsBaseViewController : public BackViewController,
                                      public MTSeatsViewProtocol,
                                      public CardDetailViewDelegate {
public:
    static constexpr long kSeatLimit = 4;
    static constexpr long kSeatsViewTag = 100;
    static constexpr const char* kLoadingTitle = "加载座位信息";

    ~ChooseSeatsBaseViewController() override;

    // Set by the showtime list before the push.
    std::int64_t showtimeId = 0;
    std::int64_t cardId = 0;
    std::int64_t totalPrice = 0;   // one ticket with its fee, fen
    std::int64_t servicePrice = 0; // fen
    std::string strPriceName;      // the card's name, or "非会员"
    std::shared_ptr<ShowTimeModel> dataModel;
    std::shared_ptr<ShowTimesModel> showTModel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void loadSeatData();
    // Replaces the seat map, its grid, zoom button, legend and shadow; zooms to the top left.
    void drawSeats(const SeatInfoList& seats);
    void zoomSeatsView();
    // Rebuilds the strip and the price line from the chosen seats.
    void refreshSelectedSeatName();
    void onButtonNext();
    void onButtonBack();
    void continuePay();

    // MTSeatsViewProtocol
    bool seatsViewSeatClickedx(MTSeatsView& seatsView, long x, long y) override;
    void changeButtonImgForScaleView(bool atLargest) override;
    void animateZoomTipViewToHide() override {}

    // CardDetailViewDelegate: the unpaid order's pop-up released `seatNumbers`.
    void reloadSeat(const std::shared_ptr<OrderInfoModel>& order,
                    const std::optional<std::vector<std::string>>& seatNumbers) override;

    // What tests and the next screens read.
    const SeatInfoList& selectedSeats() const { return _selectedSeats; }
    const SeatInfoList& arrSeats() const { return _arrSeats; }
    std::int64_t allPrice() const { return _allPrice; }
    std::shared_ptr<MTSeatsView> seatsView() const;
    const std::shared_ptr<ShowTimeDetialModel>& STModel() const { return _STModel; }
    std::shared_ptr<CardDetailView> cardDetailView() const;
    const std::shared_ptr<ImageView>& imageViewHead() const { return _imageViewHead; }
    const std::shared_ptr<Button>& btnZoom() const { return _btnZoom; }
    const std::shared_ptr<Button>& btnNext() const { return _btnNext; }
    const std::shared_ptr<View>& selectedSeatsView() const { return _selectedSeatsView; }
    const std::shared_ptr<View>& viewChooseExplain() const { return _viewChooseExplain; }
    const std::shared_ptr<Label>& titleLabel() const { return _labelTitle; }
    const std::shared_ptr<Label>& priceLabel() const { return _labelPrice; }
    const std::shared_ptr<Label>& hallLabel() const { return _labelHall; }
    const std::shared_ptr<ImageView>& hallFeatureView() const { return _imageHallFeature; }
    const std::shared_ptr<View>& hallHeader() const { return _hallHeader; }
    const std::shared_ptr<View>& hallShadow() const { return _hallShadow; }

private:
    void buildHeader();
    void buildHallHeader();
    void buildFooter();
    void buildLegend(MTSeatsView& map);
    void loadOrderDetial(const std::string& orderId);
    void openGoodsOrOrder(const std::shared_ptr<BuildOrderModel>& draft,
                          const std::vector<std::shared_ptr<GoodsListModel>>& goods);
    std::shared_ptr<PriceListModel> priceList() const;
    std::string dayText() const;

    SeatInfoList _arrSeats;
    SeatInfoList _selectedSeats;
    std::int64_t _allPrice = 0;
    std::shared_ptr<ShowTimeDetialModel> _STModel;
    std::shared_ptr<ChooseSeatManager> _seatManager;
    std::shared_ptr<OrderInfoModel> _orderDetial;
    // Held weakly: once closed, the pop-up must not outlive its place on screen.
    std::weak_ptr<CardDetailView> _cardDetailView;
    std::shared_ptr<MTSeatsView> _seatsView;

    std::shared_ptr<ImageView> _imageViewHead;
    std::shared_ptr<ImageView> _imagePoster;
    std::shared_ptr<Label> _labelTitle;
    std::shared_ptr<Label> _labelRate;
    std::shared_ptr<Label> _labelLanguage;
    std::shared_ptr<Label> _labelDay;
    std::shared_ptr<Label> _labelTime;
    std::shared_ptr<View> _hallHeader;
    std::shared_ptr<Label> _labelHall;
    std::shared_ptr<ImageView> _imageHallFeature;
    std::shared_ptr<View> _footer;
    std::shared_ptr<View> _selectedSeatsView;
    std::shared_ptr<Button> _btnBack;
    std::shared_ptr<Button> _btnNext;
    std::shared_ptr<Label> _labelCinema;
    std::shared_ptr<Label> _labelPrice;
    std::shared_ptr<Button> _btnZoom;
    std::shared_ptr<View> _viewChooseExplain;
    std::shared_ptr<View> _hallShadow;
};
