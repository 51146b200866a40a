/*
 * Runs the payment page for one order. It loads the order's pay types into a table, counts down to
 * the payment deadline, and hands the chosen type to WeChat Pay, Alipay or Apple Pay. When a
 * provider reports success, a one-second timer (_orderTimer) asks the server for the order status
 * until it reads paid, then opens the order or member-card result page. _verification numbers each
 * status run so that replies from an earlier run are ignored. Cancelling, going back and paying
 * again first pass through whenSurelyUnpaid. A deadline that expires during a status run is held
 * in _timedOutDuringVerification and handled when the run ends.
 */
#include "order/PayViewController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "ExView/SmallViews.h"
#include "cardpack/CardPackViews.h"
#include "cardpack/UserCardViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "membership/BuyCardSuccessViewController.h"
#include "net/ErrorCodeTip.h"
#include "order/BuildOrderPricing.h"
#include "order/OrderFinishViewController.h"
#include "order/ZQPayManager.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/WeChat.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesOrder.h"
#include "services/ServicesPay.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>

namespace {
// The payStatus value that counts as paid, both in the status runs and in the single check of
// whenSurelyUnpaid.
constexpr long kPaidPayStatus = 1;
constexpr int kVerificationTicks = 59; // an answer after the 59th tick ends the wait
} // namespace

// Both repeating timers are stopped here, and the observer added in viewDidLoad is removed.
PayViewController::~PayViewController()
{
    if (_countTimer)
        _countTimer->invalidate();
    if (_orderTimer)
        _orderTimer->invalidate();
    NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- Screen --------------------------------------------------------------------------------

void PayViewController::viewDidLoad()
{
    // Selection 0 means no pay type is chosen, because row 0 of the table is a zero-height leading
    // row.
    _nSelectPayWay = 0;
    _paySuccessCountTime = 0;
    _isContinueRequstPayReturnAPI = true;
    _newOrderId.clear();
    isSkipCardpage = true;
    _arrayPayWay.clear();
    view()->setBackgroundColor(kit::kPageBackground);
    initViewCtrl();
    loadPayWay();
    // WeChat Pay reports success through this notification: the hand-off in getWeixinPayInfo takes
    // no callback. The observer holds the page only weakly.
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    NotificationCenter::defaultCenter().addObserver(self<PayViewController>(), "notifition_weixinpaysuccess",
                                                    [weak](const Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->weiXinPaySuccess();
                                                    });
    // Submits the Apple Pay token and tracks whether a submission is still in progress (isPaying).
    _applePayRVC = ApplePayGatewayRequest::create();
}

void PayViewController::viewWillAppear(bool)
{
    Analytics::beginLogPageView("进入支付选择页");
    // With the swipe-back gesture off, leaving the page goes through the back button and its
    // cancel check.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void PayViewController::viewDidDisappear(bool)
{
    Analytics::endLogPageView("退出支付选择页");
    // Leaving the page stops both the countdown and any running status run.
    stopTimer();
    killTimer();
}

void PayViewController::initViewCtrl()
{
    const double W = Device::current().screenWidth(), H = Device::current().screenHeight();
    imageViewHead = ImageView::create(Rect { 0, 0, W, 70 });
    imageViewHead->setBackgroundColor(Color::black());
    imageViewHead->setContentMode(ContentMode::ScaleAspectFill);
    imageViewHead->setClipsToBounds(true);
    GaussAmbiguityImage::setImageToBlur(imageViewHead, Config::getHeadUrl().value_or(""));
    view()->addSubview(imageViewHead);

    auto cinema = Label::create(Rect { 15, 20, W - 70, 40 });
    cinema->setTextColor(Color::white());
    cinema->setFont(Font::systemFont(15));
    cinema->setShadow(Color::white(0, 0.4), Size { 1, 1 });
    cinema->setText(Config::getCinemaName().value_or(""));
    imageViewHead->addSubview(cinema);

    _lableTime = Label::create(Rect { 10, 20, W - 25, 40 });
    _lableTime->setTextAlignment(TextAlignment::Right);
    _lableTime->setFont(Font::boldSystemFont(14));
    _lableTime->setTextColor(Color::white());
    _lableTime->setShadow(Color::white(0, 0.4), Size { 1, 1 });
    // Shows the session date until the pay list arrives and setCountdown replaces it. It is hidden
    // for member-card purchases.
    _lableTime->setText(_orderModel ? _orderModel->strDate : std::string());
    _lableTime->setHidden(isVip());
    imageViewHead->addSubview(_lableTime);

    _labelTotalPrice = Label::create(Rect { 15, 87, W - 30, 14 });
    _labelTotalPrice->setFont(Font::systemFont(14));
    // With no order model, the total is computed from 0 fen.
    const auto fen = _orderModel ? fenOfText(_orderModel->strAllPrice) : 0;
    _labelTotalPrice->setText(fmt::format("合计：￥{} 元", Tool::yuanOfFen(fen)));
    view()->addSubview(_labelTotalPrice);

    _tablePay = TableView::create(Rect { 0, 105, W, H - 105 });
    _tablePay->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tablePay->setBackgroundColor(kit::kPageBackground);
    _tablePay->setDataSource(self<PayViewController>());
    _tablePay->setDelegate(self<PayViewController>());
    view()->addSubview(_tablePay);

    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    _btnPay = Button::create(Rect { W - 120, H - 43, 105, 28 });
    _btnPay->setBackgroundColor(Color::rgb(72, 72, 72));
    _btnPay->setCornerRadius(3);
    _btnPay->setFont(Font::systemFont(14));
    _btnPay->setTitleColor(Color::white());
    _btnPay->setTitle(std::string("支付"));
    _btnPay->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonPay();
    });
    view()->addSubview(_btnPay);

    auto back = Button::create(Rect { 10, H - 63, 53, 53 });
    back->setImage(Image::named("btn_toback.png"));
    back->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    back->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonReSelectSeat();
    });
    view()->addSubview(back);
}

// Tells whether this page is still in its navigation stack. Asynchronous replies check it, so that
// a late answer does not push, pop or alert after the user has left.
bool PayViewController::onStack() const
{
    auto nav = navigationController();
    if (!nav)
        return false;
    const auto& stack = nav->viewControllers();
    return std::find(stack.begin(), stack.end(), shared_from_this()) != stack.end();
}

// Pops back `places` levels, counted from this page's 1-based depth. If the page is not found, the
// depth is the stack size. Example: with this page at index 5 (depth 6) and places 4, the target
// is 2, so stack[2] ends on top. A target of 0 or less pops to the root.
void PayViewController::popToPosition(long places)
{
    auto nav = navigationController();
    if (!nav)
        return;
    const auto& stack = nav->viewControllers();
    auto at = std::find(stack.begin(), stack.end(), shared_from_this());
    const long count = (at == stack.end() ? long(stack.size()) : long(at - stack.begin()) + 1);
    const long target = count - places;
    if (target <= 0)
        nav->popToRootViewController(true);
    else
        nav->popToViewController(stack[size_t(target)], true);
}

// ---- Pay types -----------------------------------------------------------------------------

void PayViewController::loadPayWay()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载支付方式", false, false);
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    ServicesPay::getPayWayList(
        _orderId,
        [weak](std::shared_ptr<PayModelList> list) {
            auto self = weak.lock();
            if (!self || !list)
                return;
            self->_payModelList = list;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->_arrayPayWay.clear();
            // Null entries are skipped, so later code can dereference any entry of _arrayPayWay.
            for (const auto& type : list->list)
                if (type)
                    self->_arrayPayWay.push_back(type);
            // Apple Pay is dropped before the reload on a device that cannot use it.
            self->isShowApplePayIcon();
            self->_tablePay->reloadData();
            // The countdown starts from the list's payEndTime.
            self->setCountdown(static_cast<long>(Tool::calcTimeLength(list->payEndTime ? list->payEndTime->toJson() : Json())));
        },
        [weak](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), false);
            // For member-card purchases the error is shown for 3 s, then the page returns to the
            // root if it is still shown. Other purchases get the error-code tip.
            if (self->isVip()) {
                Tool::showWarningTipForView(error.message(), 3, self->view());
                RunLoop::main().after(3, [weak] {
                    if (auto self = weak.lock(); self && self->onStack())
                        self->backVipViewController();
                });
                return;
            }
            ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2);
        });
}

// Only when the device cannot use Apple Pay, the first SXAPPLEPAY entry is removed, so its row
// never appears.
void PayViewController::isShowApplePayIcon()
{
    if (isSupportApplePay())
        return;
    auto apple = std::find_if(_arrayPayWay.begin(), _arrayPayWay.end(),
                              [](const auto& t) { return t->payTypeCode.value_or("") == "SXAPPLEPAY"; });
    if (apple != _arrayPayWay.end())
        _arrayPayWay.erase(apple);
}

// One row per pay type, plus the leading row 0. Row r shows _arrayPayWay[r − 1]: with 3 types
// there are 4 rows, and rows 1 to 3 are filled.
long PayViewController::tableViewNumberOfRowsInSection(TableView&, long) { return long(_arrayPayWay.size()) + 1; }

double PayViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    return indexPath.row == 0 ? 0 : 50;
}

std::shared_ptr<TableViewCell> PayViewController::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const long row = indexPath.row;
    // A new cell is built for every request.
    auto cell = PayTableViewCell::create("UITableViewCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    // Row 0, and any row past the list, comes back as an empty cell.
    if (row == 0 || row > long(_arrayPayWay.size()))
        return cell;
    cell->setCellData(_arrayPayWay[size_t(row - 1)]);
    // The separator is hidden on the last pay type.
    cell->_labelLine->setHidden(row == long(_arrayPayWay.size()));
    // Every row gets its check button, made the first time the row shows; the choice is the
    // page's, so a row built again shows the same mark.
    auto& button = btnCheck[row];
    if (!button) {
        button = Button::create(Rect { Device::current().screenWidth() - 210, 5, 200, 40 });
        // Buttons are stored by row in btnCheck, so the row number stays tied to its button even
        // after the cell is rebuilt.
        button->setTag(row);
        std::weak_ptr<PayViewController> weak = self<PayViewController>();
        button->addTarget(ControlEvent::TouchUpInside, [weak, row](Control&) {
            if (auto self = weak.lock())
                self->onButtonCheck(row);
        });
    }
    button->setBackgroundImage(Image::named(row == _nSelectPayWay ? "image_buycheck.png" : "image_buynocheck.png"));
    // A view has one superview, so the kept button is taken from its old cell before joining the
    // new one.
    button->removeFromSuperview();
    cell->contentView()->addSubview(button);
    return cell;
}

void PayViewController::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) { selectCell(indexPath.row); }

void PayViewController::selectCell(long row) { checkImageStatus(row); }

void PayViewController::onButtonCheck(long row) { checkImageStatus(row); }

// Any row outside 1 to the list size is ignored, so a tap on row 0 keeps the current choice. Every
// check button made so far is redrawn.
void PayViewController::checkImageStatus(long row)
{
    if (row < 1 || row > long(_arrayPayWay.size()))
        return;
    _nSelectPayWay = row;
    for (const auto& [r, button] : btnCheck)
        button->setBackgroundImage(Image::named(r == row ? "image_buycheck.png" : "image_buynocheck.png"));
}

// Gives null for a row that has never been shown.
std::shared_ptr<Button> PayViewController::checkButton(long row) const
{
    auto it = btnCheck.find(row);
    return it == btnCheck.end() ? nullptr : it->second;
}

// ---- Count-down ----------------------------------------------------------------------------

void PayViewController::setCountdown(long seconds)
{
    _serviceTime = seconds;
    _lableTime->setText(Tool::convertTime(seconds));
    if (seconds < 1) {
        _lableTime->setText("00:00");
        return;
    }
    // Any earlier countdown is stopped first, so a reload never leaves two timers running.
    killTimer();
    _serviceTime = seconds;
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    _countTimer = Timer::scheduled(1.0, true, [weak](Timer&) {
        if (auto self = weak.lock())
            self->timeAction();
    });
}

void PayViewController::timeAction()
{
    // The remaining time is shown before it is lowered. With 3 s: setCountdown shows 3; tick 1
    // shows 3 (2 left), tick 2 shows 2, tick 3 shows 1 (0 left), and tick 4 shows 00:00 and goes
    // on to the time-out.
    const long r = _serviceTime;
    if (r >= 1) {
        _serviceTime = r - 1;
        _lableTime->setText(Tool::convertTime(r));
        return;
    }
    _lableTime->setText("00:00");
    killTimer();
    // A running verification is not cut: the time-out follows if it ends without "paid".
    if (_orderTimer) {
        // Read when the status run ends: by stopVerification and by the error handlers of the
        // status and payReturn requests.
        _timedOutDuringVerification = true;
        return;
    }
    timeOut();
}

void PayViewController::timeOut()
{
    // Cleared first, so a deferred time-out is handled only once.
    _timedOutDuringVerification = false;
    if (paymentUnconfirmed()) {
        // Not "timed out" for an order that may be paid: the user is told where to look.
        showMayHavePaid();
        return;
    }
    Tool::showWarningTip("订单支付超时", 2);
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    // The pop waits 2.1 s, just past the 2 s tip, and only happens if the page is still shown.
    RunLoop::main().after(2.1, [weak] {
        if (auto self = weak.lock(); self && self->onStack())
            self->backView();
    });
}

// One more level is popped when isHaveSale is set.
void PayViewController::backView() { popToPosition(isHaveSale ? 5 : 4); }

void PayViewController::backVipViewController()
{
    if (auto nav = navigationController())
        nav->popToRootViewController(true);
}

// killTimer stops the deadline countdown, and stopTimer stops the status run. A null _orderTimer
// is what onButtonPay, orderIsSuccess and the reply handlers read as "no status run".
void PayViewController::killTimer()
{
    if (_countTimer)
        _countTimer->invalidate();
    _countTimer = nullptr;
}

void PayViewController::stopTimer()
{
    if (_orderTimer)
        _orderTimer->invalidate();
    _orderTimer = nullptr;
}

// ---- Pay button and cancel -----------------------------------------------------------------

void PayViewController::onButtonPay()
{
    // One payment at a time: nothing while pay data loads or a verification runs.
    if (_loadingPayData || _orderTimer || _confirmingStatus)
        return;
    // The retry runs only if whenSurelyUnpaid reaches its unpaid branch. A paid answer leads to
    // the result page instead.
    if (paymentUnconfirmed()) {
        // A second payment only once the server says the first did not arrive.
        std::weak_ptr<PayViewController> weak = self<PayViewController>();
        whenSurelyUnpaid([weak] {
            if (auto self = weak.lock())
                self->onButtonPay();
        });
        return;
    }
    Analytics::event("paySelectEventClickPayBtn");
    // A zero-amount order skips the providers. The non-empty payment-order id lets
    // mainOrderFaild's payReturn condition hold.
    if (_payModelList && _payModelList->notNeedPay && _payModelList->notNeedPay->boolValue()) {
        _newOrderId = "1";
        notPayRunPayStatus();
        return;
    }
    // Catches no choice (0) as well as a stale row.
    if (_nSelectPayWay < 1 || _nSelectPayWay > long(_arrayPayWay.size())) {
        Tool::showWarningTip("请选择支付方式", 1);
        return;
    }
    const auto& type = _arrayPayWay[size_t(_nSelectPayWay - 1)];
    // The id is sent to getPayDetial and the code picks the hand-off. Any other code does nothing.
    _nPayWay = type->payTypeId ? type->payTypeId->intValue() : 0;
    _payType = type->payTypeCode.value_or("");
    if (_payType == "WX_APP")
        getWeixinPayInfo();
    else if (_payType == "ALIPAYCASH")
        zhifubaoPay();
    else if (_payType == "SXAPPLEPAY")
        getApplePayInfo();
}

void PayViewController::onButtonReSelectSeat()
{
    // Back is ignored while a status check is in flight.
    if (_confirmingStatus)
        return;
    Analytics::event("paySelectEventClickReturnBtn");
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    whenSurelyUnpaid([weak] {
        if (auto self = weak.lock())
            self->askToCancel();
    });
}

void PayViewController::askToCancel()
{
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    // Button index 1 is the second button, the one that confirms; alertViewClickedButtonAtIndex
    // acts only on it.
    _cancelAlert = SystemAlert::create("是否取消订单", "", { "否", "是" }, [weak](SystemAlert& alert, long index) {
        if (auto self = weak.lock())
            self->alertViewClickedButtonAtIndex(alert, index);
    });
    _cancelAlert->show();
}

// Runs `unpaid` at once unless paymentUnconfirmed holds. Otherwise one status request decides:
// paid goes to orderPaid, not paid runs `unpaid` if the page is still shown, and a null reply or
// an error shows the may-have-paid alert and drops the action. _confirmingStatus blocks the pay
// and back buttons meanwhile.
void PayViewController::whenSurelyUnpaid(std::function<void()> unpaid)
{
    if (!paymentUnconfirmed()) {
        unpaid();
        return;
    }
    _confirmingStatus = true;
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "验证支付状态，请稍后", false, false);
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    ServicesPay::orderCycle(
        _orderId,
        [weak, unpaid](std::shared_ptr<OrderWhileModel> status) {
            auto self = weak.lock();
            if (!self)
                return;
            self->_confirmingStatus = false;
            if (!status) {
                HudOverlayView::hideAlertFromView(self->view(), false);
                self->showMayHavePaid();
                return;
            }
            // Records that the server answered. successEntry clears this again.
            self->_statusRead = true;
            if (status->payStatus && status->payStatus->longLongValue() == kPaidPayStatus) {
                self->orderPaid();
                return;
            }
            HudOverlayView::hideAlertFromView(self->view(), false);
            if (self->onStack())
                unpaid();
        },
        [weak](const Error&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->_confirmingStatus = false;
            HudOverlayView::hideAlertFromView(self->view(), false);
            self->showMayHavePaid();
        });
}

void PayViewController::showMayHavePaid()
{
    // Only one such alert at a time, and none once the page has left the stack.
    if (!onStack() || (_mayHavePaidAlert && _mayHavePaidAlert->isVisible()))
        return;
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    _mayHavePaidAlert = SystemAlert::create(kMayHavePaidTitle, kMayHavePaidMessage, { kMayHavePaidStay, kMayHavePaidCardPack },
                                            [weak](SystemAlert&, long index) {
                                                auto self = weak.lock();
                                                if (!self)
                                                    return;
                                                // Cleared so a later call can show the alert again.
                                                // Button index 1 opens the card pack.
                                                self->_mayHavePaidAlert = nullptr;
                                                if (index != 1 || !self->onStack())
                                                    return;
                                                if (auto nav = self->navigationController())
                                                    nav->pushViewController(UserCardViewController::create(), true);
                                            });
    _mayHavePaidAlert->show();
}

void PayViewController::alertViewClickedButtonAtIndex(SystemAlert&, long index)
{
    // Any answer clears the alert; only index 1 cancels the order.
    _cancelAlert = nullptr;
    if (index != 1)
        return;
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    ServicesOrder::orderCancel(
        _orderId,
        [weak](std::shared_ptr<CancelOrderModel> reply) {
            if (auto self = weak.lock())
                self->cancelFinished(true, reply, nullptr);
        },
        [weak](const Error& error) {
            if (auto self = weak.lock())
                self->cancelFinished(false, nullptr, &error);
        });
}

// Handles both outcomes of the cancel request. The countdown is stopped either way. The
// card-detail and seat-choice pages are told the result, with the released seat numbers on
// success. Then member-card purchases go back to the root, those two pages pop one level, and the
// rest pop 4, or 5 with isHaveSale.
void PayViewController::cancelFinished(bool ok, const std::shared_ptr<CancelOrderModel>& reply, const Error* error)
{
    HudOverlayView::hideAlertFromView(view(), true);
    killTimer();
    if (!ok && error)
        ErrorCodeTip::showErrorCodeTip(error->code, error->message(), 2);
    const bool fromDetail = _viewName && (*_viewName == "CardDetailView" || *_viewName == "ChooseSeatView");
    if (fromDetail) {
        if (ok)
            NotificationCenter::defaultCenter().post("notifition_cancelOrderSuccess", {},
                                                     Json { { "seatArray", reply ? reply->seatNumbers.value_or("") : "" } });
        else
            NotificationCenter::defaultCenter().post("notifition_cancelOrderFailed");
    }
    if (!onStack())
        return;
    if (isVip()) {
        _lableTime->setHidden(true);
        backVipViewController();
    } else if (fromDetail) {
        if (auto nav = navigationController())
            nav->popViewController(true);
    } else {
        popToPosition(isHaveSale ? 4 : 3);
    }
}

// ---- Hand-offs -----------------------------------------------------------------------------

void PayViewController::loadPayData(std::function<void(const std::shared_ptr<ThirdPayModel>&)> step)
{
    // The pay button stays blocked until either reply arrives. The pay type is captured because
    // the error handler reads the type that was requested.
    _loadingPayData = true;
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    const std::string type = _payType;
    ServicesPay::getPayDetial(
        _orderId, _nPayWay,
        [weak, step](std::shared_ptr<ThirdPayModel> data) {
            auto self = weak.lock();
            if (!self)
                return;
            self->_loadingPayData = false;
            HudOverlayView::hideAlertFromView(self->view(), true);
            if (!self->onStack() || !data)
                return;
            // Kept for mainOrderFaild, which needs it to call payReturn.
            self->_newOrderId = data->payOrderId.value_or("");
            step(data);
        },
        [weak, type](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->_loadingPayData = false;
            HudOverlayView::hideAlertFromView(self->view(), type != "WX_APP");
            if (type == "WX_APP" && error.code == -37) {
                // The server holds the order as paid already.
                self->weiXinPaySuccess();
                return;
            }
            // Any other error goes to backViewControllor with 4.
            if (self->onStack())
                self->backViewControllor(error, 4);
        });
}

void PayViewController::zhifubaoPay()
{
    Analytics::event("paySelectEventClickAlipayBtn");
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载支付信息", false, false);
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    loadPayData([weak](const std::shared_ptr<ThirdPayModel>& data) {
        ZQPayManager::zhifubaoPay(data->formXml.value_or(""), [weak](std::shared_ptr<ZhifubaoModel> result) {
            auto self = weak.lock();
            if (!self || !self->onStack())
                return;
            // Only result status 9000 counts as success. Any other result, including a non-numeric
            // one, which atoi reads as 0, leaves the page as it was.
            if (result && std::atoi(result->resultStatus.value_or("").c_str()) == 9000)
                self->successEntry();
        });
    });
}

bool PayViewController::isSupportWXPay()
{
    // The install check comes before the API check, and each has its own tip.
    if (!WeChatApi::isWXAppInstalled()) {
        Tool::showWarningTip("没有安装微信", 1);
        return false;
    }
    if (!WeChatApi::isWXAppSupportApi()) {
        Tool::showWarningTip("微信版本不支持", 1);
        return false;
    }
    return true;
}

void PayViewController::getWeixinPayInfo()
{
    Analytics::event("paySelectEventClickWeChatBtn");
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载支付信息", false, false);
    // The loading HUD is shown first and taken down again when WeChat cannot be used.
    if (!isSupportWXPay()) {
        HudOverlayView::hideAlertFromView(view(), false);
        return;
    }
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    loadPayData([weak](const std::shared_ptr<ThirdPayModel>& data) {
        Error error;
        auto model = data->weixinPayData(&error);
        // Pay data that does not parse is logged and ends with the environment alert.
        if (!model) {
            Log::line("PayViewController: the WeChat Pay data does not read: " + error.message());
            if (auto self = weak.lock())
                self->payEnvironmentMissing();
            return;
        }
        // The outcome comes back through the "notifition_weixinpaysuccess" observer added in
        // viewDidLoad.
        ZQPayManager::weixinPay(*model);
    });
}

bool PayViewController::isSupportApplePay()
{
    // atof reads the leading number: "9.1.2" gives 9.1, which is below 9.2 and so fails; "10.3"
    // gives 10.3. Next the listed screen modes are excluded, then the device must be able to pay
    // over China UnionPay.
    const double version = std::atof(Device::current().systemVersion().c_str());
    if (version < 9.2)
        return false;
    if (cardpack::screenModeIs({ { 320, 640 }, { 640, 960 }, { 640, 1136 } }))
        return false;
    return PKPaymentAuthorizationViewController::canMakePaymentsUsingNetworks({ PKPaymentNetworkChinaUnionPay });
}

void PayViewController::getApplePayInfo()
{
    Analytics::event("paySelectEventClickApplePayBtn");
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载支付信息", false, false);
    if (!isSupportApplePay()) {
        HudOverlayView::hideAlertFromView(view(), true);
        return;
    }
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    loadPayData([weak](const std::shared_ptr<ThirdPayModel>& data) {
        auto self = weak.lock();
        if (!self)
            return;
        Error error;
        auto model = data->applePayData(&error);
        if (!model) {
            Log::line("PayViewController: the Apple Pay data does not read: " + error.message());
            self->payEnvironmentMissing();
            return;
        }
        self->applePay(model);
    });
}

void PayViewController::payEnvironmentMissing()
{
    // Pay data the provider cannot take ends here with a word, so the pay button never looks dead.
    SystemAlert::create("提示", "授权页面对象创建失败,支付环境不满足", { "确定" })->show();
}

void PayViewController::applePay(const std::shared_ptr<ApplePayModel>& model)
{
    _applePayModel = model;
    _request = PKPaymentRequest::create();
    const std::string label = AppKeys::applePayMerchantName();
    const std::string amount = model ? model->v_amount.value_or("") : std::string();
    // A single summary item, with the merchant name and the amount. The delegate callbacks below
    // return the same items, so the sheet's total never changes.
    SummaryItems = { PKPaymentSummaryItem { label, amount } };
    _request->paymentSummaryItems = SummaryItems;
    const std::string name = model ? model->v_ordername.value_or("") : std::string();
    _expressShipping = PKShippingMethod { label, amount, name, name };
    _request->shippingMethods = { _expressShipping };
    _request->countryCode = "CN";
    _request->currencyCode = "CNY";
    _request->supportedNetworks = { PKPaymentNetworkChinaUnionPay };
    _request->merchantIdentifier = AppKeys::applePayMerchantId();
    _request->merchantCapabilities = PKMerchantCapability3DS | PKMerchantCapabilityEMV;
    // No billing or shipping address is asked for.
    _request->requiredBillingAddressFields = 0;
    _request->requiredShippingAddressFields = 0;
    _request->shippingType = PKShippingType::Delivery;

    _sheet = PKPaymentAuthorizationViewController::create(_request);
    // A sheet that cannot be created ends with the environment alert.
    if (!_sheet) {
        payEnvironmentMissing();
        return;
    }
    _sheet->setDelegate(std::static_pointer_cast<PKPaymentAuthorizationViewControllerDelegate>(self<PayViewController>()));
    presentViewController(_sheet, true);
}

void PayViewController::paymentAuthorizationViewControllerDidSelectShippingMethod(
    PKPaymentAuthorizationViewController&, const PKShippingMethod&,
    std::function<void(PKPaymentAuthorizationStatus, std::vector<PKPaymentSummaryItem>)> completion)
{
    // Changing the shipping method keeps the same totals.
    completion(PKPaymentAuthorizationStatus::Success, SummaryItems);
}

void PayViewController::paymentAuthorizationViewControllerDidSelectShippingContact(
    PKPaymentAuthorizationViewController&, const PKContact&,
    std::function<void(PKPaymentAuthorizationStatus, std::vector<PKShippingMethod>, std::vector<PKPaymentSummaryItem>)> completion)
{
    // A new contact keeps the single shipping method and the same totals.
    completion(PKPaymentAuthorizationStatus::Success, { _expressShipping }, SummaryItems);
}

void PayViewController::paymentAuthorizationViewControllerDidSelectPaymentMethod(
    PKPaymentAuthorizationViewController&, const PKPaymentMethod& method,
    std::function<void(std::vector<PKPaymentSummaryItem>)> completion)
{
    // The chosen card's type is passed to the submitter before the totals are confirmed.
    _applePayRVC->setCardType(method.type);
    completion(SummaryItems);
}

void PayViewController::paymentAuthorizationViewControllerDidAuthorizePayment(
    PKPaymentAuthorizationViewController&, const PKPayment& payment, std::function<void(PKPaymentAuthorizationStatus)> completion)
{
    // The form is built from the payment token and the stored Apple Pay data. It is empty when no
    // data is stored.
    const std::string form = _applePayModel ? ZQPayManager::PayNormaWith(payment.token.paymentData, *_applePayModel) : std::string();
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    _applePayRVC->submit(form, [weak, completion](long code, const std::string& message) {
        // Code 0 closes the sheet with success, and codes 1 to 3 with failure. Any other code
        // leaves the sheet's completion uncalled.
        if (code == 0)
            completion(PKPaymentAuthorizationStatus::Success);
        else if (code >= 1 && code <= 3)
            completion(PKPaymentAuthorizationStatus::Failure);
        auto self = weak.lock();
        if (!self)
            return;
        // Closes the "payment in progress" alert shown after the sheet went away, before the
        // result is handled.
        if (self->_alertVC) {
            self->_alertVC->dismiss();
            self->_alertVC = nullptr;
        }
        self->applePaySuccess(code, message);
    });
}

void PayViewController::paymentAuthorizationViewControllerDidFinish(PKPaymentAuthorizationViewController& controller)
{
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    controller.dismissViewController(true, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->_sheet = nullptr;
        // If the submission is still running when the sheet closes, the in-progress alert is shown
        // once. The submit reply closes it.
        if (self->_applePayRVC->isPaying() && !self->_alertVC) {
            self->_alertVC = SystemAlert::create("提示", "支付正在进行中，请等待支付结果");
            self->_alertVC->show();
        }
    });
}

void PayViewController::applePaySuccess(long code, const std::string& desc)
{
    if (!onStack())
        return;
    // A non-zero code shows its message for 3 s and starts no status run.
    if (code != 0) {
        Tool::showWarningTip(desc, 3);
        return;
    }
    successEntry();
}

// ---- Verification --------------------------------------------------------------------------

void PayViewController::successEntry()
{
    // Marks that the provider reported success and that the server has not answered yet. Member
    // cards go straight to the card result page; tickets start a status run.
    _providerReportedSuccess = true;
    _statusRead = false;
    if (isVip())
        buyMemberCardSuccess();
    else
        orderIsSuccess();
}

void PayViewController::weiXinPaySuccess()
{
    if (onStack())
        successEntry();
}

void PayViewController::notPayRunPayStatus() { successEntry(); }

void PayViewController::orderIsSuccess()
{
    // One verification at a time; each gets its own ticks and its own reports.
    if (_orderTimer || !onStack())
        return;
    _paySuccessCountTime = 0;
    _isContinueRequstPayReturnAPI = true;
    // The new run number makes replies from any earlier run compare unequal, so they are dropped.
    ++_verification;
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "验证支付状态，请稍后", false, false);
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    _orderTimer = Timer::scheduled(1.0, true, [weak](Timer&) {
        if (auto self = weak.lock())
            self->runOrderStatus();
    });
}

void PayViewController::runOrderStatus()
{
    // The tick count rises before the request, so the first reply is read with a count of 1.
    ++_paySuccessCountTime;
    // Asked by the order id even before a payment-order id exists (WeChat's "already paid").
    std::weak_ptr<PayViewController> weak = self<PayViewController>();
    const int run = _verification;
    ServicesPay::orderCycle(
        _orderId,
        [weak, run](std::shared_ptr<OrderWhileModel> status) {
            auto self = weak.lock();
            if (!self || !status)
                return;
            self->_statusRead = true;
            // A paid reply is honoured even from an earlier run. A not-paid reply counts only for
            // the current run while its timer exists.
            if (status->payStatus && status->payStatus->longLongValue() == kPaidPayStatus) {
                self->orderPaid();
                return;
            }
            if (run == self->_verification && self->_orderTimer)
                self->mainOrderFaild(status);
        },
        [weak, run](const Error& error) {
            auto self = weak.lock();
            // A failed request of the current run ends both the run and the countdown, then
            // handles any deferred time-out.
            if (!self || run != self->_verification || !self->_orderTimer)
                return;
            self->_statusRead = false;
            self->killTimer();
            self->stopTimer();
            HudOverlayView::hideAlertFromView(self->view(), false);
            ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2);
            if (self->_timedOutDuringVerification)
                self->timeOut();
        });
}

void PayViewController::orderPaid()
{
    // Both timers stop, and a deferred time-out is dropped, since the order is paid.
    killTimer();
    stopTimer();
    _timedOutDuringVerification = false;
    HudOverlayView::hideAlertFromView(view(), true);
    // isSkipCardpage lets the result page be pushed only once, even when several paid replies
    // arrive.
    if (!isSkipCardpage || !onStack())
        return;
    if (isVip()) {
        // The card purchase result confirms the card itself.
        buyMemberCardSuccess();
        return;
    }
    isSkipCardpage = false;
    auto finish = OrderFinishViewController::create();
    finish->set_viewName(_viewName);
    finish->set_orderId(_orderId);
    finish->set_strPayWay(_payType);
    // The price passed on is the order model's total, formatted in yuan.
    const auto fen = _orderModel ? fenOfText(_orderModel->strAllPrice) : 0;
    finish->set_payPrice(Tool::yuanOfFen(fen));
    navigationController()->pushViewController(finish, true);
}

void PayViewController::mainOrderFaild(const std::shared_ptr<OrderWhileModel>&)
{
    // The tick count read when the reply arrives: from 3 on, payReturn is told the count, as long
    // as the server allows it and a payment-order id exists. Example: counts 1 and 2 send nothing,
    // and count 3 sends "3". A reply with canContinue 0 stops the reports, and the next not-paid
    // reply ends the run; so does any count of 60 or more.
    const int n = _paySuccessCountTime;
    if (n >= 3 && _isContinueRequstPayReturnAPI && !_newOrderId.empty()) {
        std::weak_ptr<PayViewController> weak = self<PayViewController>();
        const int run = _verification;
        ServicesPay::payReturn(
            std::to_string(n), _newOrderId,
            [weak, run](std::shared_ptr<PayReturnModel> reply) {
                auto self = weak.lock();
                if (self && run == self->_verification && reply && reply->canContinue && reply->canContinue->intValue() == 0)
                    self->_isContinueRequstPayReturnAPI = false;
            },
            [weak, run](const Error& error) {
                auto self = weak.lock();
                if (!self || run != self->_verification || !self->_orderTimer)
                    return;
                self->stopTimer();
                HudOverlayView::hideAlertFromView(self->view(), false);
                ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2);
                if (self->_timedOutDuringVerification)
                    self->timeOut();
            });
    }
    if (n > kVerificationTicks || !_isContinueRequstPayReturnAPI)
        stopVerification(true);
}

void PayViewController::stopVerification(bool failedTip)
{
    // Ends the run, optionally with the failure tip, then handles a deadline that expired during
    // it.
    stopTimer();
    HudOverlayView::hideAlertFromView(view(), false);
    if (failedTip)
        Tool::showWarningTip("支付失败,请重试.", 2);
    if (_timedOutDuringVerification)
        timeOut();
}

void PayViewController::buyMemberCardSuccess()
{
    if (!onStack())
        return;
    auto result = BuyCardSuccessViewController::create();
    result->set_orderId(_orderId);
    result->set_title(_orderModel ? _orderModel->strCinema : std::string());
    // The page becomes the result page's payMemberDelegate.
    result->setPayDelegate(std::static_pointer_cast<payMemberDelegate>(self<PayViewController>()));
    if (auto nav = navigationController())
        nav->pushViewController(result, true);
}

void PayViewController::payLoadMember()
{
    // Nothing happens once the outer delegate is gone.
    if (auto d = _Delegate.lock())
        d->getMemberCard();
}
