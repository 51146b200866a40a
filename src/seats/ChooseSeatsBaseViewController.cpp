/*
 * Runs the seat-choosing screen for one showtime. It builds a blurred header with the movie and
 * showtime details, a hall strip with the screen label, and a footer holding the chosen-seat
 * strip, the price, and the back and next buttons. It loads the showtime detail, then draws a seat
 * map backed by a fresh ChooseSeatManager. A tap goes to the manager; on success the controller
 * copies the manager's choice into _selectedSeats and rebuilds the strip and price. The next
 * button fetches goods and opens either the goods page or the order page. An order named in the
 * reply shows an awaiting-payment popup, and reloadSeat rebuilds the grid while keeping the
 * current choice.
 */
#include "seats/ChooseSeatsBaseViewController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/SmallViews.h"
#include "cardpack/CardPackFields.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "seats/ChooseSeatsTexts.h"
#include "seats/OrderHandOver.h"
#include "seats/SmallSaleViewController.h"
#include "services/ServicesOrder.h"
#include "services/ServicesShowTime.h"

#include <fmt/format.h>
#include <set>

namespace {
// The header, hall strip, map and footer stack down the screen: the hall strip starts at 125 and
// the map runs from 165 to 150 points above the bottom.
constexpr double kSeatsHeaderHeight = 125;
constexpr double kHallHeaderHeight = 40;
constexpr double kFooterHeight = 150;
// Posting this name makes the screen call continuePay; the observer is added in viewDidLoad and
// removed in the destructor.
const char* const kContinuePay = "notifition_continuePay";

// Returns a white label with a faint shadow, already added to `on`; the caller sets its frame and
// text.
std::shared_ptr<Label> headerLabel(const std::shared_ptr<View>& on, double fontSize)
{
    auto label = Label::create();
    label->setTextColor(Color::white());
    label->setFont(Font::systemFont(fontSize));
    label->setShadow(Color::white(0, 0.4), Size { 1, 1 });
    on->addSubview(label);
    return label;
}

} // namespace

// The observer block holds only a weak pointer, so this removal is what stops later posts from
// reaching a dead screen.
ChooseSeatsBaseViewController::~ChooseSeatsBaseViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<MTSeatsView> ChooseSeatsBaseViewController::seatsView() const { return _seatsView; }

// The popup is held weakly, so this returns null once nothing else keeps it.
std::shared_ptr<CardDetailView> ChooseSeatsBaseViewController::cardDetailView() const { return _cardDetailView.lock(); }

// ---- Set-up --------------------------------------------------------------------------------

void ChooseSeatsBaseViewController::viewDidLoad()
{
    // The hall strip must exist before drawSeats runs, because the map's top is read from
    // _hallHeader's bottom; loadSeatData draws only after its reply arrives.
    view()->setBackgroundColor(Color::rgb(245, 240, 237));
    buildHeader();
    buildHallHeader();
    buildFooter();
    loadSeatData();

    // The notification block captures a weak pointer, so the notification center does not keep the
    // screen alive.
    std::weak_ptr<ChooseSeatsBaseViewController> weak = self<ChooseSeatsBaseViewController>();
    NotificationCenter::defaultCenter().addObserver(self<ChooseSeatsBaseViewController>(), kContinuePay,
                                                    [weak](const Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->continuePay();
                                                    });
}

void ChooseSeatsBaseViewController::viewWillAppear(bool)
{
    // The edge-swipe back gesture is turned off each time the screen appears, so leaving goes
    // through the back button.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

std::string ChooseSeatsBaseViewController::dayText() const
{
    // Gives the month and day of the start time, or empty text when there is no showtime or no
    // start time.
    return showTModel && showTModel->startPlayTime ? Tool::returnTime(showTModel->startPlayTime->toJson(), "MM月dd日")
                                                   : std::string();
}

void ChooseSeatsBaseViewController::buildHeader()
{
    const double W = Screen::width();
    auto header = View::create(Rect { 0, 0, W, kSeatsHeaderHeight });
    _imageViewHead = ImageView::create(header->bounds());
    _imageViewHead->setContentMode(ContentMode::ScaleAspectFill);
    _imageViewHead->setClipsToBounds(true);
    _imageViewHead->setBackgroundColor(Color::black());
    // The header background is the blurred image behind the configured head URL, with an empty URL
    // when none is set.
    GaussAmbiguityImage::setImageToBlur(_imageViewHead, Config::getHeadUrl().value_or(""));
    header->addSubview(_imageViewHead);

    // An empty movie model stands in when none is given, so the labels below get empty text rather
    // than reading through null.
    auto movie = dataModel && dataModel->movie ? dataModel->movie : std::make_shared<MovieInfoModel>();
    _imagePoster = ImageView::create(Rect { 15, 46, 33, 33 });
    // A radius of half the 33-point side makes the poster round.
    _imagePoster->setCornerRadius(16.5);
    _imagePoster->setClipsToBounds(true);
    _imagePoster->setImageWithURL(movie->movieLogoUrl.value_or(""), Image::named("image_movie_logo_default.png"));
    header->addSubview(_imagePoster);

    _labelTitle = headerLabel(header, 14);
    _labelRate = headerLabel(header, 13);
    _labelLanguage = headerLabel(header, 13);
    _labelDay = headerLabel(header, 13);
    _labelTime = headerLabel(header, 13);
    // Day and time share a right-aligned column 100 points wide that starts 115 points from the
    // right edge.
    for (const auto& label : { _labelDay, _labelTime })
        label->setTextAlignment(TextAlignment::Right);

    const std::string title = movie->movieTitle.value_or("");
    _labelTitle->setText(title);
    const double titleX = _imagePoster->right() + 15;
    // The title is measured as one line up to 1000 points wide; titleWidth turns that width, the
    // label's x and the screen width into the final label width.
    const double textWidth = Tool::boundingRectWithSize(title, _labelTitle->font(), Size { 1000, 15 }).width;
    _labelTitle->setFrame(Rect { titleX, _imagePoster->top(), ChooseSeatsTexts::titleWidth(textWidth, titleX, W), 15 });
    _labelRate->setText(fmt::format("{} 分", movie->rate.value_or("")));
    // The rate follows the title with a 10-point gap, 2 points lower, so a long title pushes it
    // right.
    _labelRate->setFrame(Rect { _labelTitle->right() + 10, _labelTitle->top() + 2, 45, 13 });
    const std::string language = showTModel ? showTModel->language.value_or("") : "";
    const std::string version = showTModel ? showTModel->versionDesc.value_or("") : "";
    _labelLanguage->setText(ChooseSeatsTexts::languageLine(language, version));
    // Leaves 130 points on the right for the day and time column: with W = 375 and titleX = 63,
    // the line is 182 wide.
    _labelLanguage->setFrame(Rect { titleX, _labelTitle->bottom() + 10, W - titleX - 130, 13 });
    _labelDay->setText(dayText());
    _labelDay->setFrame(Rect { W - 115, _labelTitle->top(), 100, 15 });
    _labelTime->setText(showTModel && showTModel->startPlayTime
                            ? Tool::returnTime(showTModel->startPlayTime->toJson(), "HH : mm")
                            : std::string());
    _labelTime->setFrame(Rect { W - 115, _labelLanguage->top(), 100, 13 });
    view()->addSubview(header);
}

void ChooseSeatsBaseViewController::buildHallHeader()
{
    const double W = Screen::width();
    // The hall strip sits directly under the 125-point header and is 40 points high.
    _hallHeader = View::create(Rect { 0, kSeatsHeaderHeight, W, kHallHeaderHeight });
    _hallHeader->setBackgroundColor(Color::white());
    auto hall = showTModel ? showTModel->hall : nullptr;
    _labelHall = Label::create(Rect { 15, 0, W / 2 - 40, kHallHeaderHeight });
    _labelHall->setFont(Font::systemFont(14));
    _labelHall->setTextColor(Color::black());
    // Passes null when the showtime has no hall.
    _labelHall->setText(ChooseSeatsTexts::hallTitle(hall.get()));
    _hallHeader->addSubview(_labelHall);
    auto screenLabel = Label::create(Rect { 0, 0, W, kHallHeaderHeight });
    screenLabel->setFont(Font::systemFont(14));
    screenLabel->setTextColor(Color::black());
    screenLabel->setTextAlignment(TextAlignment::Center);
    // The screen label is centred across the full width, over the same row as the hall name on the
    // left.
    screenLabel->setText("银幕");
    _hallHeader->addSubview(screenLabel);
    // The IMAX badge appears only for the exact code "IMAX". Its picture is drawn at half its
    // image size, centred vertically, with its right edge 15 points in from the screen edge.
    if (hall && hall->hallFeatureCode == "IMAX") {
        const Image imax = Image::named("image_showtime_imax.png");
        const Size s { imax.size().width / 2, imax.size().height / 2 };
        _imageHallFeature = ImageView::create(Rect { W - 15 - s.width, (kHallHeaderHeight - s.height) / 2, s.width, s.height });
        _imageHallFeature->setImage(imax);
        _hallHeader->addSubview(_imageHallFeature);
    }
    view()->addSubview(_hallHeader);
}

void ChooseSeatsBaseViewController::buildFooter()
{
    const double W = Screen::width(), H = Screen::height();
    _footer = View::create(Rect { 0, H - kFooterHeight, W, kFooterHeight });
    _footer->setBackgroundColor(Color::rgb(51, 51, 51));
    // The strip is inset 15 points on a 320-wide screen and 20 points otherwise.
    _selectedSeatsView = View::create(W == 320 ? Rect { 15, 20, W - 30, 15 } : Rect { 20, 20, W - 40, 15 });
    _footer->addSubview(_selectedSeatsView);
    view()->addSubview(_footer);

    std::weak_ptr<ChooseSeatsBaseViewController> weak = self<ChooseSeatsBaseViewController>();
    // The back button is 53 points square at the bottom left, 10 points above the screen bottom.
    _btnBack = Button::create(Rect { 15, H - 63, 53, 53 });
    _btnBack->setImage(Image::named("btn_toback.png"));
    _btnBack->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    // Button handlers capture a weak pointer, so the buttons do not keep the controller alive.
    _btnBack->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonBack();
    });
    view()->addSubview(_btnBack);

    _btnNext = Button::create(Rect { W - 120, H - 47, 105, 28 });
    _btnNext->setBackgroundColor(Color::rgb(72, 72, 72));
    _btnNext->setCornerRadius(3);
    _btnNext->setTitle("下一步");
    _btnNext->setTitleColor(Color::white());
    _btnNext->setFont(Font::systemFont(14));
    _btnNext->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonNext();
    });
    view()->addSubview(_btnNext);

    // The cinema name sits 87 points above the bottom and stops 200 points short of the right
    // edge, where the price label goes.
    _labelCinema = Label::create(Rect { 15, H - 87, W - 30 - 200, 15 });
    _labelCinema->setFont(Font::systemFont(13));
    _labelCinema->setTextColor(Color::rgb(164, 164, 164));
    _labelCinema->setText(dataModel && dataModel->cinema ? dataModel->cinema->cinemaName.value_or("") : "");
    view()->addSubview(_labelCinema);

    // The price font size depends on the device's screen mode, and the label height is set equal
    // to it.
    const double priceFont = ChooseSeatsTexts::priceFontSize(Device::current().currentMode());
    _labelPrice = Label::create(Rect { W - 15 - 200, H - 87, 200, priceFont });
    _labelPrice->setFont(Font::systemFont(priceFont));
    _labelPrice->setTextColor(Color::white());
    _labelPrice->setBackgroundColor(Color::clear());
    _labelPrice->setTextAlignment(TextAlignment::Right);
    view()->addSubview(_labelPrice);
}

// ---- Loading -------------------------------------------------------------------------------

void ChooseSeatsBaseViewController::loadSeatData()
{
    // The loading HUD goes up before the request and comes down only on the success path.
    HudOverlayView::showDefaultLoadingAlertOnView(view(), kLoadingTitle, false, false);
    std::weak_ptr<ChooseSeatsBaseViewController> weak = self<ChooseSeatsBaseViewController>();
    ServicesShowTime::getMovieShowTimeDetial(
        showtimeId,
        [weak](std::shared_ptr<ShowTimeDetialModel> reply) {
            auto self = weak.lock();
            if (!self)
                return;
            // A null reply becomes an empty model, so the map is still drawn, with no seats.
            if (!reply)
                reply = std::make_shared<ShowTimeDetialModel>();
            // When the reply names an order, its details are fetched separately and shown as a
            // popup over the map.
            if (reply->orderId && !reply->orderId->empty())
                self->loadOrderDetial(*reply->orderId);
            // _STModel must be set before drawSeats, which reads the special seat images and the
            // row names from it.
            self->_STModel = reply;
            self->_arrSeats = seatInfosFromReply(*reply);
            self->drawSeats(self->_arrSeats);
            HudOverlayView::hideAlertFromView(self->view(), true);
        },
        [weak](const std::shared_ptr<HttpTask>&, const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            // On failure a tip shows for 1.5 s. After the same delay the list is told to refresh
            // and the screen pops; the delayed block holds `self` strongly until then.
            Tool::showWarningTip(error.message(), 1.5);
            // The HUD stays up until the screen has gone back to the list, which reloads.
            RunLoop::main().after(1.5, [self] {
                NotificationCenter::defaultCenter().post("notifition_refreshShowTime");
                if (auto nav = self->navigationController())
                    nav->popViewController(true);
            });
        });
}

void ChooseSeatsBaseViewController::loadOrderDetial(const std::string& orderId)
{
    std::weak_ptr<ChooseSeatsBaseViewController> weak = self<ChooseSeatsBaseViewController>();
    ServicesOrder::getOrderDetial(
        orderId,
        [weak](std::shared_ptr<OrderInfoModel> order) {
            auto self = weak.lock();
            // A missing order or a closed screen shows nothing.
            if (!self || !order)
                return;
            self->_orderDetial = order;
            auto popup = CardDetailView::create(Screen::main().bounds(), self->navigationController(),
                                                CardDetailDisplayType::AwaitingPayment, order);
            popup->setCardDetailDelegate(std::static_pointer_cast<CardDetailViewDelegate>(self));
            popup->setIsFromChooseSeat(true);
            // The popup counts down the seconds left until the order's payEndTime.
            popup->setCountDownTime(cardpack::secondsUntil(order->payEndTime));
            popup->showOn(self->view());
            // Stored weakly, so cardDetailView() returns null once the popup is gone.
            self->_cardDetailView = popup;
        },
        [](const Error& error) { ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2.0); });
}

// ---- Drawing -------------------------------------------------------------------------------

void ChooseSeatsBaseViewController::drawSeats(const SeatInfoList& seats)
{
    const double W = Screen::width(), H = Screen::height();
    // The zoom button and the legend sit on the map and go with it.
    if (_seatsView)
        _seatsView->removeFromSuperview();

    // Each draw makes a new manager, so its pair memory starts empty. Any earlier choice is
    // installed into it as the same shared records.
    _seatManager = ChooseSeatManager::create();
    // Seats are capped at kSeatLimit, and the grid is sized from the highest x and y among the
    // records.
    _seatManager->initSeatsWithSeatsData(seats, kSeatLimit);
    if (!_selectedSeats.empty()) {
        _seatManager->setSelectedSeats(_selectedSeats);
        // A new grid knows no area yet: without this the next tap could join another area.
        _seatManager->setLastAreaName(_selectedSeats.front()->areaName);
    }

    const double top = _hallHeader->bottom();
    auto map = MTSeatsView::create(Rect { 0, top, W, H - top - kFooterHeight }, _seatManager,
                                   _STModel ? _STModel->specialSeatImage : nullptr);
    // The map is given the earlier choice as well, so the manager and the map start from the same
    // seats.
    if (!_selectedSeats.empty())
        map->setBeforeBtns(_selectedSeats);
    map->setRowNameList(_STModel ? _STModel->rowList : std::vector<std::shared_ptr<RowNameListModel>> {});
    map->setDelegate(std::static_pointer_cast<MTSeatsViewProtocol>(self<ChooseSeatsBaseViewController>()));
    map->setTag(kSeatsViewTag);
    view()->addSubview(map);
    // Seats are drawn after the map joins the view, and then the zoom is reset to 1.0 at the
    // origin.
    map->drawSeat();
    map->setSeatZoom(1.0, 0, 0);
    map->setBackgroundColor(Color::white());
    _seatsView = map;

    const Image shrink = Image::named("button_seat_shrink.png");
    const double w = shrink.size().width, h = shrink.size().height;
    // The frame is half the picture size plus 10, so its right edge is always 10 points from the
    // screen's right edge.
    _btnZoom = Button::create(Rect { W - 20 - w / 2, 13, w / 2 + 10, h / 2 + 10 });
    _btnZoom->setImage(shrink);
    _btnZoom->setImage(Image::named("button_seat_enlarge.png"), ControlState::Selected);
    // The pictures are drawn at half their size inside the 5-point margin.
    _btnZoom->setContentHorizontalAlignment(ControlContentHorizontalAlignment::Fill);
    _btnZoom->setImageEdgeInsets(EdgeInsets { 5, 5, 5, 5 });
    std::weak_ptr<ChooseSeatsBaseViewController> weak = self<ChooseSeatsBaseViewController>();
    _btnZoom->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->zoomSeatsView();
    });
    map->addSubview(_btnZoom);

    buildLegend(*map);

    // The shadow from any earlier draw is removed first so draws do not stack them. The new one
    // sits above the map and takes no touches, so taps under it reach the map.
    if (_hallShadow)
        _hallShadow->removeFromSuperview();
    auto shadow = ImageView::create(Rect { 0, top, W, 15 });
    shadow->setImage(Image::named("image_seat_hallheader_bg.png"));
    shadow->setContentMode(ContentMode::ScaleToFill);
    shadow->setUserInteractionEnabled(false);
    view()->insertSubviewAbove(shadow, map);
    _hallShadow = shadow;
}

void ChooseSeatsBaseViewController::buildLegend(MTSeatsView& map)
{
    const double W = Screen::width();
    // The legend spans W - 95 points from x = 15, so it ends 80 points from the right edge, before
    // the zoom button.
    const double L = W - 95;
    const bool narrow = W <= 320;
    _viewChooseExplain = View::create(Rect { 15, 20, L, 15 });
    _viewChooseExplain->setUserInteractionEnabled(false);
    auto special = _STModel ? _STModel->specialSeatImage : nullptr;
    struct Entry {
        const char* label;
        std::string url;
        const char* local;
    };
    // Each entry uses the showtime's special image URL when there is one, and otherwise its local
    // picture; the chosen-seat entry takes the first URL in its list.
    const Entry entries[] = {
        { "已选", special && !special->commonSelectSeatImageList.empty() ? special->commonSelectSeatImageList.front() : "",
          "buttonSeat01.png" },
        { "可选", special ? special->commonSaleSeatImage.value_or("") : "", "buttonSeat02.png" },
        { "不可选", special ? special->commonSoldSeatImage.value_or("") : "", "buttonSeat03.png" },
        { "情侣", special ? special->loveSaleSeatImage.value_or("") : "", "buttonSeat04.png" },
    };
    // The first three entries step by a quarter of L: with W = 375, L = 280, so they sit at 0, 70
    // and 140. The couple entry gets a fixed place with a wider 42-point picture: 215 and 260
    // here, or 180 and 225 when W ≤ 320.
    for (int i = 0; i < 4; ++i) {
        const double x = i * L / 4;
        Rect picture { x, 0, 17, 17 };
        Rect text { x + 20, 0, 50, 17 };
        if (i == 3) {
            picture = Rect { narrow ? L - 45 : L - 65, 0, 42, 17 };
            text = Rect { narrow ? L : L - 20, 0, 30, 17 };
        }
        auto image = ImageView::create(picture);
        image->setImageWithURL(entries[i].url, Image::named(entries[i].local));
        _viewChooseExplain->addSubview(image);
        auto label = Label::create(text);
        label->setFont(Font::systemFont(14));
        label->setTextColor(Color::rgb(170, 170, 170));
        label->setText(entries[i].label);
        _viewChooseExplain->addSubview(label);
    }
    map.addSubview(_viewChooseExplain);
}

void ChooseSeatsBaseViewController::zoomSeatsView()
{
    // The analytics event is sent even when there is no map to zoom yet.
    Analytics::event("chooseSeatEventClickChangeBtnSize");
    if (_seatsView && _btnZoom)
        _seatsView->zoomSeatsView(*_btnZoom);
}

void ChooseSeatsBaseViewController::changeButtonImgForScaleView(bool atLargest)
{
    // The button shows the enlarge picture, its Selected state, whenever the map is not at its
    // largest zoom.
    if (_btnZoom)
        _btnZoom->setSelected(!atLargest);
}

// ---- Taps, the strip and the price ---------------------------------------------------------

bool ChooseSeatsBaseViewController::seatsViewSeatClickedx(MTSeatsView& seatsView, long x, long y)
{
    Analytics::event("chooseSeatEventClickChooseSeat");
    // Each tap zooms to 1.5, centred on the tapped cell given one-based.
    seatsView.setSeatZoom(1.5, x + 1, y + 1);
    // With nothing chosen, the area is cleared so this tap may start a choice in any area.
    if (_selectedSeats.empty())
        _seatManager->setLastAreaName(nullptr);
    const long result = _seatManager->chooseSeat(x, y);
    // A refused tap shows the code's text, or empty text for an unknown code, and reports false to
    // the map.
    if (result != ChooseSeatManager::Done) {
        Tool::showWarningTip(_seatManager->chooseSeatResultFromEnum(result).value_or(""), 1.5);
        return false;
    }
    // The whole list is copied because the manager may choose or release a neighbour along with
    // the tapped seat.
    _selectedSeats = _seatManager->getAllSelectedSeats();
    refreshSelectedSeatName();
    // Releasing the last seat also clears the area, so the next choice may start anywhere.
    if (_selectedSeats.empty())
        _seatManager->setLastAreaName(nullptr);
    return true;
}

void ChooseSeatsBaseViewController::refreshSelectedSeatName()
{
    // The strip is rebuilt from scratch on every change.
    _selectedSeatsView->removeAllSubviews();
    const double S = _selectedSeatsView->width();
    const Font font = Font::systemFont(14);
    for (size_t i = 0; i < _selectedSeats.size(); ++i) {
        if (!_selectedSeats[i])
            continue;
        // Each chip's label is measured on one line, and stripX places chip i from its index, the
        // strip width and its own width.
        const std::string name = ChooseSeatsTexts::stripName(*_selectedSeats[i]);
        const double w = Tool::boundingRectWithSize(name, font, Size { 1000, 15 }).width;
        const Rect frame { ChooseSeatsTexts::stripX(long(i), S, w), 0, w, 15 };
        // The dark chip extends 5 points around the label on every side.
        auto chip = View::create(frame.inset(EdgeInsets { -5, -5, -5, -5 }));
        chip->setBackgroundColor(Color::rgb(72, 72, 72));
        chip->setCornerRadius(3);
        _selectedSeatsView->addSubview(chip);
        auto label = Label::create(frame);
        label->setFont(font);
        label->setTextColor(Color::white());
        label->setTextAlignment(TextAlignment::Center);
        label->setText(name);
        _selectedSeatsView->addSubview(label);
    }
    // The per-seat totalPrice is multiplied by the seat count: 3 seats at 4500 give 13500.
    _allPrice = totalPrice * std::int64_t(_selectedSeats.size());
    _labelPrice->setText(ChooseSeatsTexts::priceLine(strPriceName, _allPrice));
}

// ---- Next ----------------------------------------------------------------------------------

std::shared_ptr<PriceListModel> ChooseSeatsBaseViewController::priceList() const
{
    // Null when there is no reply yet or it has no showtime.
    return _STModel && _STModel->showtime ? _STModel->showtime->priceList : nullptr;
}

void ChooseSeatsBaseViewController::onButtonNext()
{
    Analytics::event("chooseSeatEventClickNextBtn");
    // With no seats chosen, only a tip shows and nothing is requested.
    if (_selectedSeats.empty()) {
        Tool::showWarningTip("请选定座位.", 1.0);
        return;
    }
    ChooseSeatsTexts::DraftInputs in;
    in.showtimeId = showtimeId;
    in.cardId = cardId;
    in.totalPrice = totalPrice;
    in.servicePrice = servicePrice;
    in.dayText = _labelDay->text();
    in.startPlayTime = showTModel ? showTModel->startPlayTime : std::nullopt;
    // The draft is built before the request, from the choice at this moment.
    auto draft = ChooseSeatsTexts::makeDraft(_STModel.get(), _selectedSeats, in);

    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<ChooseSeatsBaseViewController> weak = self<ChooseSeatsBaseViewController>();
    // The card id is copied into the callback so it is not read through the controller later.
    const std::int64_t card = cardId;
    ServicesOrder::getGoodsList(
        Config::getCinemaId(), cardId, showtimeId,
        [weak, draft, card](std::vector<std::shared_ptr<GoodsListModel>> goods) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // Only the goods that offeredGoods keeps for this card are passed on.
            self->openGoodsOrOrder(draft, offeredGoods(goods, card));
        },
        [weak, draft](const Error&) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->openGoodsOrOrder(draft, {});
        });
}

void ChooseSeatsBaseViewController::openGoodsOrOrder(const std::shared_ptr<BuildOrderModel>& draft,
                                                     const std::vector<std::shared_ptr<GoodsListModel>>& goods)
{
    auto nav = navigationController();
    // With no goods, the order page opens directly with isHaveSale false; otherwise the goods page
    // gets the draft, prices, goods and showtime.
    if (goods.empty()) {
        OrderHandOver handOver;
        handOver.orderModel = draft;
        handOver.priceListModel = priceList();
        handOver.isHaveSale = false;
        OrderHandOver::pushBuildOrder(nav, handOver);
        return;
    }
    auto page = SmallSaleViewController::create();
    page->set_orderModel(draft);
    page->setPriceListModel(priceList());
    page->set_arrList(goods);
    page->set_showTimeId(showtimeId);
    if (nav)
        nav->pushViewController(page, true);
}

void ChooseSeatsBaseViewController::onButtonBack()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ChooseSeatsBaseViewController::continuePay()
{
    // An empty id is passed when no order detail has been loaded.
    OrderHandOver::pushPay(navigationController(), _orderDetial ? _orderDetial->orderId.value_or("") : std::string());
}

// ---- Rebuild after the unpaid order released seats -----------------------------------------

void ChooseSeatsBaseViewController::reloadSeat(const std::shared_ptr<OrderInfoModel>& order,
                                               const std::optional<std::vector<std::string>>& seatNumbers)
{
    HudOverlayView::hideAlertFromView(view(), true);
    // The grid is rebuilt only when the order belongs to this showtime and a reply is loaded;
    // otherwise only the HUD is hidden.
    const bool thisShowtime = order && order->onlineTickets && order->onlineTickets->showtime
                              && order->onlineTickets->showtime->showtimeId
                              && order->onlineTickets->showtime->showtimeId->longLongValue() == showtimeId;
    if (thisShowtime && _STModel) {
        std::set<std::int64_t> released;
        // Seat numbers that do not parse as integers are skipped.
        for (const auto& text : seatNumbers.value_or(std::vector<std::string> {}))
            if (auto n = Number::fromString(text); n && n->isInteger())
                released.insert(n->longLongValue());
        // The areas stay, so the one-area rule keeps holding after the rebuild.
        SeatInfoList seats = seatInfosFromReply(*_STModel);
        for (const auto& seat : seats)
            if (seat->seatNumber != 0 && released.count(seat->seatNumber))
                seat->status = 2;
        // The choice carries over onto the new records, so the grid, the buttons and the strip
        // keep sharing one record per seat.
        SeatInfoList chosen;
        // Each earlier seat is matched by position, the first record at the same x and y, and
        // carries over status 1 and its picture name.
        for (const auto& old : _selectedSeats) {
            if (!old)
                continue;
            for (const auto& seat : seats)
                if (seat->x == old->x && seat->y == old->y) {
                    seat->status = 1;
                    seat->seatImageName = old->seatImageName;
                    chosen.push_back(seat);
                    break;
                }
        }
        // If an earlier seat has no record in the rebuilt list, the strip and price are rebuilt;
        // drawSeats itself leaves them as they were.
        const bool lost = chosen.size() != _selectedSeats.size();
        _selectedSeats = std::move(chosen);
        _arrSeats = std::move(seats);
        drawSeats(_arrSeats);
        if (lost)
            refreshSelectedSeatName();
    }
    // The HUD is hidden again at the end, after any rebuild.
    HudOverlayView::hideAlertFromView(view(), true);
}
