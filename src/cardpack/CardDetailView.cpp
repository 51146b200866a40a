/*
 * Shows one order as a full-screen pop-up. It has a blurred header with the cinema name, an
 * optional status band and a table of CardDetailTableViewCell rows. An unpaid order also gets
 * buttons to continue paying or to cancel. The display type decides the band, the rows and the
 * buttons. Each row's cell is built once and cached. Payment, cancellation, notifications and the
 * count-down all end by closing the pop-up, then telling the seat page through the delegate,
 * posting notifition_refreshCancelOrder, or both.
 */
#include "CardDetailView.h"

#include "CardPackViews.h"
#include "SaveImageToAlbum.h"
#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "order/PayViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"
#include "services/ServicesOrder.h"

#include <cstdio>

namespace {

// These are the heights of the header, the status band and the bottom button bar; the table fills
// the space between them.
constexpr double kCardHeaderHeight = 68;
constexpr double kBandHeight = 45;
constexpr double kButtonsHeight = 45;
// Posted with no payload when a cancellation, a failure or the end of the count-down closes the
// pop-up.
const char* const kRefreshCancelOrder = "notifition_refreshCancelOrder";

} // namespace

int CardDetailDisplayType::forPastOrder(const OrderInfoModel& order)
{
    // A missing ticket block or refund status counts as 0. Any refund status other than None takes
    // precedence over the order status, and one that is neither UnderWay nor Refunded is reported
    // as RefundFailed.
    const long long refund = order.onlineTickets && order.onlineTickets->refundStatus
        ? order.onlineTickets->refundStatus->longLongValue()
        : 0;
    if (refund != RefundStatus::None) {
        if (refund == RefundStatus::UnderWay)
            return Refunding;
        if (refund == RefundStatus::Refunded)
            return Refunded;
        return RefundFailed;
    }
    // Without a refund, only FailedAfterPayment gives IssueFailed. Every other order status,
    // including a missing one, gives Completed.
    if (order.orderStatus && order.orderStatus->longLongValue() == OrderStatus::FailedAfterPayment)
        return IssueFailed;
    return Completed;
}

// A type with a text gets the status band and the count-down. Any other type returns nullopt,
// which means no band, the pick-up code layout and the save button.
std::optional<std::string> CardDetailDisplayType::statusText(int dataType)
{
    switch (dataType) {
    case IssueFailed:
        return "出票失败";
    case Completed:
        return "已完成";
    case AwaitingPayment:
        return "待付款";
    case Refunding:
        return "退款中";
    case Refunded:
        return "退款成功";
    case RefundFailed:
        return "退款失败";
    default:
        return std::nullopt;
    }
}

std::shared_ptr<CardDetailView> CardDetailView::create(const Rect& frame,
                                                       const std::shared_ptr<NavigationController>& navigation,
                                                       int dataType, const std::shared_ptr<OrderInfoModel>& order)
{
    // These steps must run in order. The view must already be owned by a shared_ptr before
    // initCtrl hands self() to the table and the handlers. isHaveVipCard must set _vipCount before
    // the table asks for rows. setCtrlText needs the header label that initCtrl creates.
    auto view = std::make_shared<CardDetailView>(frame, dataType, order);
    view->initWithFrame();
    view->setBackgroundColor(Color::lightGray());
    view->_navigation = navigation;
    view->isHaveVipCard();
    view->initCtrl();
    view->setCtrlText();
    std::weak_ptr<CardDetailView> weak = view;
    auto& center = NotificationCenter::defaultCenter();
    // The observers hold the view weakly, so the notification centre never keeps a closed pop-up
    // alive; the destructor unregisters them.
    center.addObserver(view, "notifition_cancelOrderSuccess", [weak](const Notification& n) {
        if (auto v = weak.lock())
            v->cancelOrderSuccess(n.userInfo);
    });
    center.addObserver(view, "notifition_cancelOrderFailed", [weak](const Notification&) {
        if (auto v = weak.lock())
            v->cancelOrderFailed();
    });
    return view;
}

CardDetailView::CardDetailView(const Rect& frame, int dataType, std::shared_ptr<OrderInfoModel> order)
    : BaseAnimationView(frame), _dataType(dataType), _orderModel(std::move(order))
{
}

CardDetailView::~CardDetailView()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void CardDetailView::isHaveVipCard()
{
    auto card = _orderModel ? _orderModel->cardOrder : nullptr;
    const bool hasCard = card && card->cinemaCardId && card->cinemaCardId->doubleValue() > 0;
    // The member card row appears only for an awaiting-payment order whose card has a positive
    // cinemaCardId, so _vipCount is 0 or 1.
    _vipCount = hasCard && _dataType == CardDetailDisplayType::AwaitingPayment ? 1 : 0;
}

std::shared_ptr<Button> CardDetailView::makeOrderButton(const Rect& frame, const std::string& title)
{
    auto b = Button::create(frame);
    b->setTitle(title);
    b->setTitleColor(Color::white());
    b->setFont(Font::systemFont(14));
    // The button is gray normally and green while pressed, and it is added to this view rather
    // than to the table.
    b->setBackgroundImage(UIImageColor::imageWithColor(Color::gray()));
    b->setBackgroundImage(UIImageColor::imageWithColor(Color::rgb(147, 214, 41)), ControlState::Highlighted);
    addSubview(b);
    return b;
}

void CardDetailView::initCtrl()
{
    const Rect screen = Screen::main().bounds();
    const double W = screen.width(), H = screen.height();
    _isHaveHeader = CardDetailDisplayType::statusText(_dataType).has_value();
    const bool unpaid = _dataType == CardDetailDisplayType::AwaitingPayment;

    auto header = cardpack::blurredHeader();
    _headerImage = header.image;
    _cinemaLabel = header.title;
    addSubview(_headerImage);

    // The table starts under the header, 45 pt lower when the band is shown. An unpaid order also
    // gives up 45 pt at the bottom for the buttons.
    double tableTop = kCardHeaderHeight;
    if (_isHaveHeader) {
        auto band = View::create(Rect(0, kCardHeaderHeight, W, kBandHeight));
        band->setBackgroundColor(Color::white());
        _statusLabel = Label::create(Rect(15, 0, W / 2, kBandHeight));
        _statusLabel->setFont(Font::systemFont(14));
        _statusLabel->setText(*CardDetailDisplayType::statusText(_dataType));
        band->addSubview(_statusLabel);
        _countDownLabel = Label::create(Rect(W - 15 - 200, 0, 200, kBandHeight));
        _countDownLabel->setFont(Font::systemFont(14));
        _countDownLabel->setTextAlignment(TextAlignment::Right);
        band->addSubview(_countDownLabel);
        addSubview(band);
        tableTop += kBandHeight;
    }

    _tableView = TableView::create(Rect(0, tableTop, W, H - tableTop - (unpaid ? kButtonsHeight : 0)));
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setBackgroundColor(Color::lightGray());
    _tableView->setAllowsSelection(false);
    _tableView->setDataSource(self<CardDetailView>());
    _tableView->setDelegate(self<CardDetailView>());
    addSubview(_tableView);

    std::weak_ptr<CardDetailView> weak = self<CardDetailView>();
    if (unpaid) {
        // Each button is half the width less 0.5 pt, which leaves a 1 pt gap. For W = 375,
        // continue-buying spans 0–187 and cancel spans 188–375.
        const double half = W / 2 - 0.5;
        _btnBuy = makeOrderButton(Rect(0, H - kButtonsHeight, half, kButtonsHeight), "继续购买");
        _btnBuy->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto v = weak.lock())
                v->buyPay();
        });
        _btnCancel = makeOrderButton(Rect(W - half, H - kButtonsHeight, half, kButtonsHeight), "取消订单");
        _btnCancel->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto v = weak.lock())
                v->cancelOrder();
        });
        // An unpaid order is left by paying or cancelling: the close button stays underneath.
        sendSubviewToBack(btnClose());
    } else {
        bringSubviewToFront(btnClose());
    }

    // The save button sits 30 pt to the right of the close button and is shown only when there is
    // no band.
    _btnSave = Button::create(Rect(btnClose()->right() + 30, btnClose()->top(), 53, 53));
    _btnSave->setImage(Image::named("btn_savePhoto.png"));
    _btnSave->setImage(Image::named("btn_savePhotoSelected.png"), ControlState::Highlighted);
    _btnSave->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto v = weak.lock())
            v->onButtonSavePhoto();
    });
    _btnSave->setHidden(_isHaveHeader);
    addSubview(_btnSave);
}

void CardDetailView::setCtrlText()
{
    auto tickets = _orderModel ? _orderModel->onlineTickets : nullptr;
    _cinemaLabel->setText(tickets && tickets->cinema ? tickets->cinema->cinemaName.value_or("") : std::string());
}

// ---- Rows ----------------------------------------------------------------------------------

long CardDetailView::tableViewNumberOfRowsInSection(TableView&, long)
{
    // Without the band there are two rows, the pick-up codes and the ticket with the footer. With
    // the band there is the ticket row plus one row per concession. _vipCount adds the member card
    // row in front. An unpaid order with a card and two concessions therefore has four rows: card,
    // ticket, goods 0 and goods 1.
    if (!_isHaveHeader)
        return 2 + _vipCount;
    const long goods = _orderModel ? static_cast<long>(_orderModel->goodsOrderList.size()) : 0;
    return goods + 1 + _vipCount;
}

std::shared_ptr<CardDetailTableViewCell> CardDetailView::cellForRow(long row)
{
    // The table's height request and cell request both come through here, so the height it reports
    // is that of the cell it shows. Each row gets its own reuse identifier.
    if (auto it = _cells.find(row); it != _cells.end())
        return it->second;
    auto cell = CardDetailTableViewCell::create("CardDetailTableViewCell" + std::to_string(row));
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Color::clear());
    if (row == 0 && _vipCount == 1) {
        cell->setMemberCellText(_orderModel ? _orderModel->cardOrder : nullptr);
        cell->layoutMemberCard();
    } else if (!_isHaveHeader) {
        // The ticket row passes its row number as the index. Row 1 therefore gets index 1 and the
        // separator picture instead of the top cap.
        if (row == _vipCount) {
            cell->setTicketOrderCodeData(_orderModel);
            cell->setTicketOrderCodeFrame();
        } else {
            cell->setTicketData(_orderModel, true, true, row, _dataType);
            cell->setTicketFrame(_orderModel, true);
        }
    } else if (row == _vipCount) {
        const bool noGoods = !_orderModel || _orderModel->goodsOrderList.empty();
        cell->setTicketData(_orderModel, noGoods, true, row, _dataType);
        cell->setTicketFrame(_orderModel, true);
    } else {
        const long rows = tableViewNumberOfRowsInSection(*_tableView, 0);
        // Concession rows skip the member card and the ticket row to reach their goodsOrderList
        // index; with a card, row 2 is goods 0. Only the final row carries the footer.
        cell->setTicketData(_orderModel, row == rows - 1, false, row - _vipCount - 1, _dataType);
        cell->setTicketFrame(_orderModel, false);
    }
    _cells[row] = cell;
    return cell;
}

std::shared_ptr<TableViewCell> CardDetailView::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    return cellForRow(indexPath.row);
}

double CardDetailView::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    return cellForRow(indexPath.row)->contentHeight();
}

// ---- Continue payment ----------------------------------------------------------------------

void CardDetailView::buyPay()
{
    // The order is fetched again before paying, so an order already issued or failed after payment
    // is not sent to payment again. The captured shared_ptr keeps the view alive until the reply
    // arrives.
    HudOverlayView::showDefaultLoadingAlertOnView(self(), "加载中...", false, false);
    auto me = self<CardDetailView>();
    ServicesOrder::getOrderDetial(
        _orderModel ? _orderModel->orderId.value_or("") : std::string(),
        [me](std::shared_ptr<OrderInfoModel> fresh) {
            HudOverlayView::hideAlertFromView(me, true);
            const long long status = fresh && fresh->orderStatus ? fresh->orderStatus->longLongValue() : 0;
            // A missing reply or status counts as 0 and goes on to payment.
            if (status == OrderStatus::Issued || status == OrderStatus::FailedAfterPayment) {
                Tool::showWarningTip("订单已支付", 2);
                RunLoop::main().after(2, [me] { me->refreshCur(); });
                return;
            }
            me->buyPayOrder();
        },
        [me](const Error& error) {
            Tool::showWarningTip(error.message(), 2);
            // A failed fetch shows the message and closes the pop-up 2 s later.
            RunLoop::main().after(2, [me] { me->refreshCur(); });
        });
}

void CardDetailView::buyPayOrder()
{
    // The payment page takes the amount as a text of fen and shows it in yuan.
    char amount[64];
    // The amount is totalPrice printed with two decimals, or 0.00 when missing; for example 3500
    // becomes "3500.00".
    std::snprintf(amount, sizeof amount, "%.2f", _orderModel && _orderModel->totalPrice ? _orderModel->totalPrice->doubleValue() : 0.0);
    // If secondsUntil reports 0 or less before the payment deadline, the pop-up closes instead of
    // opening payment.
    if (cardpack::secondsUntil(_orderModel ? _orderModel->payEndTime : std::nullopt) <= 0) {
        Tool::showWarningTip("订单已支付超时", 2);
        auto me = self<CardDetailView>();
        RunLoop::main().after(2, [me] { me->overTimeTip(); });
        return;
    }
    auto draft = BuildOrderModel::create();
    draft->strTotalPrice = amount;
    draft->strAllPrice = amount;
    const auto& tickets = _orderModel ? _orderModel->onlineTickets : nullptr;
    draft->strCinema = tickets && tickets->cinema ? tickets->cinema->cinemaName.value_or("") : std::string();
    auto pay = PayViewController::create();
    pay->set_orderId(_orderModel ? _orderModel->orderId.value_or("") : std::string());
    pay->set_orderModel(draft);
    // The payment page is told which page it came from. Without a navigation controller nothing is
    // pushed.
    pay->set_viewName(std::string(_isFromChooseSeat ? "ChooseSeatView" : "CardDetailView"));
    if (auto nav = navigationController())
        nav->pushViewController(pay, true);
}

// ---- Cancel --------------------------------------------------------------------------------

void CardDetailView::cancelOrder()
{
    // Only when the pop-up was opened from the seat page does a loading HUD go on the seat page
    // itself; willMoveToSuperview hides it again.
    if (_isFromChooseSeat)
        HudOverlayView::showDefaultLoadingAlertOnView(superview(), "加载座位信息", false, false);
    auto me = self<CardDetailView>();
    const std::string orderId = _orderModel ? _orderModel->orderId.value_or("") : std::string();
    ServicesOrder::orderCancel(
        orderId,
        [me, orderId](std::shared_ptr<CancelOrderModel> reply) {
            // The released seats are stored before overTimeTip runs, because overTimeTip hands
            // them to the seat page. Posting it defers the close until after this callback.
            me->_releasedSeats = reply ? reply->seatNumberList() : std::vector<std::string>{};
            RunLoop::main().post([me] { me->overTimeTip(); });
            Log::line("订单号：" + orderId + "--已取消");
            Tool::showSuccessTip("订单已取消", 1);
            NotificationCenter::defaultCenter().post(kRefreshCancelOrder);
        },
        [me](const Error& error) {
            ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2);
            // On failure the pop-up closes after 2 s and the refresh notification is posted,
            // without telling the seat page.
            RunLoop::main().after(2, [me] { me->toCardpageView(); });
        });
}

// ---- Closing -------------------------------------------------------------------------------

void CardDetailView::tellSeatPage()
{
    // The delegate is held weakly, so if none was set or it is gone, nothing is told.
    if (auto delegate = _delegate.lock())
        delegate->reloadSeat(_orderModel, _releasedSeats);
}

// refreshCur closes the pop-up and then either informs the seat page or posts the refresh
// notification. overTimeTip only informs the seat page. toCardpageView always posts and never
// informs the seat page.
void CardDetailView::refreshCur()
{
    onButtonClose();
    if (_isFromChooseSeat)
        tellSeatPage();
    else
        NotificationCenter::defaultCenter().post(kRefreshCancelOrder);
}

void CardDetailView::overTimeTip()
{
    onButtonClose();
    if (_isFromChooseSeat)
        tellSeatPage();
}

void CardDetailView::toCardpageView()
{
    onButtonClose();
    NotificationCenter::defaultCenter().post(kRefreshCancelOrder);
}

void CardDetailView::cancelOrderSuccess(const Json& userInfo)
{
    onButtonClose();
    // seatArray is used only when it is a string; anything else leaves the released seat list
    // empty.
    const Json seats = userInfo.is_object() ? userInfo.value("seatArray", Json()) : Json();
    CancelOrderModel released; // the same "," list as the cancel reply's
    if (seats.is_string())
        released.seatNumbers = seats.get<std::string>();
    _releasedSeats = released.seatNumberList();
    auto me = self<CardDetailView>();
    // overTimeTip runs after this returns and, when opened from the seat page, passes on the seats
    // just parsed.
    RunLoop::main().post([me] { me->overTimeTip(); });
    Log::line("订单号：" + (_orderModel ? _orderModel->orderId.value_or("") : std::string()) + "--已取消");
    NotificationCenter::defaultCenter().post(kRefreshCancelOrder);
}

void CardDetailView::cancelOrderFailed()
{
    onButtonClose();
    NotificationCenter::defaultCenter().post(kRefreshCancelOrder);
}

void CardDetailView::willMoveToSuperview(View* newSuperview)
{
    // Only removal is handled. Stopping the count-down keeps its end handler from running later,
    // and the seat page's loading HUD from cancelOrder is hidden.
    if (newSuperview)
        return;
    _countDown.stop();
    if (_isFromChooseSeat)
        if (auto seatPage = superview())
            HudOverlayView::hideAlertFromView(seatPage, true);
}

// ---- Count-down ----------------------------------------------------------------------------

void CardDetailView::setCountDownTime(long seconds)
{
    auto label = _countDownLabel;
    // Without the status band there is no count-down label, so no timer starts.
    if (!label)
        return;
    std::weak_ptr<CardDetailView> weak = self<CardDetailView>();
    _countDown.start(
        seconds, [label](const std::string& text) { label->setText(text); },
        [weak] {
            if (auto v = weak.lock())
                v->toCardpageView();
        });
}

// ---- Save picture --------------------------------------------------------------------------

void CardDetailView::onButtonSavePhoto()
{
    // The poster may take a while: taps until the picture is saved make no second one.
    if (_isMakingPicture)
        return;
    // The flag is cleared only in the completion. If the view is gone by then, nothing is saved.
    _isMakingPicture = true;
    std::weak_ptr<CardDetailView> weak = self<CardDetailView>();
    SaveImageToAlbum::makeImage(_orderModel, [weak](const Image& picture) {
        auto v = weak.lock();
        if (!v)
            return;
        v->_isMakingPicture = false;
        v->saveImageToPhotos(picture);
    });
}

void CardDetailView::saveImageToPhotos(const Image& image)
{
    auto me = self<CardDetailView>();
    writeImageToSavedPhotosAlbum(image, [me](const std::optional<Error>& error) {
        // Any save error is answered with the alert asking to allow photo access in the settings.
        if (error) {
            SystemAlert::create("", "请在“设置-隐私-照片”选项中，允许Orvandel访问您的照片。", { "确定" })->show();
            return;
        }
        Tool::showSuccessTip("保存图片成功", 1);
    });
}
