/*
 * Runs the page shown after a payment, which tracks the ticket order until it settles. viewDidLoad
 * lays out the page, loads the order detail for the rows and starts a one-second repeating poll of
 * the order status. The poll ends on a success code, on a failure code or after 60 ticks. Success
 * moves on after 3 seconds, failure shows a full-screen overlay, and the limit shows an alert that
 * returns to the root. A non-null `_orderTimer` marks a live poll, and late answers check it.
 * onButtonOK is the one way forward and runs at most once, guarded by `isSkipCardpage`.
 */
#include "order/OrderFinishViewController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "ExView/SmallViews.h"
#include "cardpack/UserCardViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "order/PurchaseSucceededLoadData.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesOrder.h"
#include "services/ServicesPay.h"

#include <algorithm>
#include <fmt/format.h>

namespace {
// One tick per second, so the poll gives up after about 60 seconds whether or not the requests
// have answered.
constexpr int kPollTicks = 60;
// An order status equal to any of these values ends the poll with the failure overlay.
bool isFailedStatus(long status) { return status == 20 || status == 40 || status == 100 || status == 110; }
} // namespace

OrderFinishViewController::~OrderFinishViewController()
{
    if (_orderTimer)
        _orderTimer->invalidate();
    // Observers were added in viewDidLoad under this object, so they are removed here along with
    // the timer.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void OrderFinishViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::kPageBackground);
    _orderModle = std::make_shared<OrderWhileModel>();
    // Arms onButtonOK; it sets this back to false the first time it runs.
    isSkipCardpage = true;
    std::weak_ptr<OrderFinishViewController> weak = self<OrderFinishViewController>();
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(self<OrderFinishViewController>(), "notfictionCloseFliadView", [weak](const Notification& n) {
        auto self = weak.lock();
        if (!self || !self->_payFaildView)
            return;
        // Only this page's own overlay.
        auto overlay = n.object.type() == typeid(std::shared_ptr<PayFaildVIew>) ? std::any_cast<std::shared_ptr<PayFaildVIew>>(n.object) : nullptr;
        // A notification carrying a different overlay is ignored, but one with no overlay object,
        // or an object of another type, still closes this page's overlay.
        if (overlay && overlay != self->_payFaildView)
            return;
        self->closeFaildView();
    });
    center.addObserver(self<OrderFinishViewController>(), "notifition_getAwardData", [weak](const Notification&) {
        if (auto self = weak.lock())
            self->getAwardData();
    });
    _paySuccessCountTime = 0;

    const double W = Device::current().screenWidth(), H = Device::current().screenHeight();
    initViewHead();
    double tableTop = _imageViewHead->bottom();
    // With Apple Pay, a 118-high white band sits under the header and the table moves down 128,
    // which leaves a 10-point gap.
    if (isApplePay()) {
        auto band = View::create(Rect { 0, _imageViewHead->bottom(), W, 118 });
        band->setBackgroundColor(Color::white());
        auto ok = ImageView::create(Rect { (W - 39) / 2, 18, 39, 38 });
        ok->setImage(Image::named("orderSuccess.png"));
        band->addSubview(ok);
        auto amount = Label::create();
        amount->setFont(Font::systemFont(14));
        amount->setTextColor(Color::gray());
        amount->setText(fmt::format("支付金额：{}元", _payPrice));
        amount->sizeToFit();
        const double textWidth = amount->frame().width();
        // The icons, their gaps and the amount text are centred as one group. For a text 100 wide
        // on a 375-wide screen, the group is 175 wide and starts at x=100.
        const double groupWidth = 30 + 7 + 30 + 8 + textWidth;
        const double x = (W - groupWidth) / 2;
        auto union_ = ImageView::create(Rect { x, 71, 30, 30 });
        union_->setImage(Image::named("image_unionpay.png"));
        band->addSubview(union_);
        auto quick = ImageView::create(Rect { union_->right() + 7, 71, 30, 30 });
        quick->setImage(Image::named("image_quickpass.png"));
        band->addSubview(quick);
        amount->setFrame(Rect { quick->right() + 8, 79, textWidth, 14 });
        band->addSubview(amount);
        view()->addSubview(band);
        tableTop += 128;
    }
    // The table ends 123 points above the bottom, leaving room for the note and the OK button.
    _tableOrderList = TableView::create(Rect { 0, tableTop, W, H - 123 - tableTop });
    _tableOrderList->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableOrderList->setBackgroundColor(kit::kPageBackground);
    _tableOrderList->setDataSource(self<OrderFinishViewController>());
    _tableOrderList->setDelegate(self<OrderFinishViewController>());
    view()->addSubview(_tableOrderList);

    auto okButton = Button::create(Rect { 10, H - 63, 53, 53 });
    okButton->setImage(Image::named("btn_ok.png"));
    okButton->setImage(Image::named("btn_ok_selected.png"), ControlState::Highlighted);
    okButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonOK();
    });
    view()->addSubview(okButton);

    auto note = Label::create(Rect { 0, H - 100, W, 20 });
    note->setTextAlignment(TextAlignment::Center);
    note->setFont(Font::systemFont(12));
    note->setNumberOfLines(0);
    note->setText("友情提醒：凭卡包内商品到影院现场兑换");
    view()->addSubview(note);

    // The detail load and the status poll run side by side; the rows fill in whenever the detail
    // arrives.
    loadOrderDetial();
    getOrderStatus();
}

void OrderFinishViewController::initViewHead()
{
    const double W = Device::current().screenWidth();
    _imageViewHead = ImageView::create(Rect { 0, 0, W, 70 });
    _imageViewHead->setBackgroundColor(Color::black());
    _imageViewHead->setContentMode(ContentMode::ScaleAspectFill);
    _imageViewHead->setClipsToBounds(true);
    GaussAmbiguityImage::setImageToBlur(_imageViewHead, Config::getHeadUrl().value_or(""));
    view()->addSubview(_imageViewHead);
    // Sits inside the header image and gets the cinema name once the order detail loads.
    _lableCinema = Label::create(Rect { 15, 20, W - 70, 40 });
    _lableCinema->setTextColor(Color::white());
    _lableCinema->setFont(Font::systemFont(14));
    _imageViewHead->addSubview(_lableCinema);
}

void OrderFinishViewController::viewWillAppear(bool)
{
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

// Leaving the page, including when another page is pushed over it, ends the poll. Any answer still
// in flight then finds `_orderTimer` null and is dropped.
void OrderFinishViewController::viewDidDisappear(bool) { stopTimer(); }

// True only when this controller is in its navigation controller's stack; onButtonOK relies on it.
bool OrderFinishViewController::onStack() const
{
    auto nav = navigationController();
    if (!nav)
        return false;
    const auto& stack = nav->viewControllers();
    return std::find(stack.begin(), stack.end(), shared_from_this()) != stack.end();
}

void OrderFinishViewController::loadOrderDetial()
{
    std::weak_ptr<OrderFinishViewController> weak = self<OrderFinishViewController>();
    ServicesOrder::getOrderDetial(
        _orderId,
        [weak](std::shared_ptr<OrderInfoModel> info) {
            auto self = weak.lock();
            // A null detail leaves the single placeholder row; a failed load shows the error tip
            // for 2 seconds and changes nothing else.
            if (!self || !info)
                return;
            const auto& tickets = info->onlineTickets;
            self->_lableCinema->setText(tickets && tickets->cinema ? tickets->cinema->cinemaName.value_or("") : std::string());
            self->_orderInfoModel = info;
            self->_tableOrderList->reloadData();
        },
        [](const Error& error) { ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2); });
}

// ---- Ticket poll ---------------------------------------------------------------------------

void OrderFinishViewController::getOrderStatus()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "正在出票，请稍后", false, false);
    std::weak_ptr<OrderFinishViewController> weak = self<OrderFinishViewController>();
    // The first status request goes out one second after this call, not at once.
    _orderTimer = Timer::scheduled(1.0, true, [weak](Timer&) {
        if (auto self = weak.lock())
            self->runOrderStatus();
    });
}

void OrderFinishViewController::runOrderStatus()
{
    // Counts ticks, not answers, so slow requests still use up the 60-second limit.
    ++_paySuccessCountTime;
    // Without an order id nothing is requested; the page only waits until tick 60 and then shows
    // the alert.
    if (_orderId.empty()) {
        if (_paySuccessCountTime >= kPollTicks)
            finishPoll();
        return;
    }
    std::weak_ptr<OrderFinishViewController> weak = self<OrderFinishViewController>();
    ServicesPay::orderCycle(
        _orderId,
        [weak](std::shared_ptr<OrderWhileModel> status) {
            auto self = weak.lock();
            // Answers after the poll ended (a final status, the limit, the page gone) change nothing.
            if (!self || !status || !self->_orderTimer)
                return;
            const long code = status->orderStatus ? status->orderStatus->longValue() : 0;
            Log::line("OrderFinishViewController: order status " + std::to_string(code));
            self->_orderModle = status;
            // The timer is stopped before anything else, so other answers still in flight are
            // ignored. The award timer starts, and the page moves on by itself 3 seconds later.
            if (code == 30) {
                self->stopTimer();
                HudOverlayView::hideAlertFromView(self->view(), false);
                Tool::showSuccessTip("购买成功", 1);
                PurchaseSucceededLoadData::startAwardTimer(self->navigationController(), self->_orderId);
                RunLoop::main().after(3, [weak] {
                    if (auto self = weak.lock())
                        self->onButtonOK();
                });
            } else if (isFailedStatus(code)) {
                // Resets the tick count and stops the poll before showing the overlay with this
                // status.
                self->_paySuccessCountTime = 0;
                self->stopTimer();
                HudOverlayView::hideAlertFromView(self->view(), true);
                self->showOrderFaildView(self->_orderModle);
            } else if (self->_paySuccessCountTime >= kPollTicks) {
                self->finishPoll();
            }
        },
        [weak](const Error& error) {
            auto self = weak.lock();
            if (!self || !self->_orderTimer)
                return;
            Log::line("OrderFinishViewController: the status request failed: " + error.message());
            // A failed request only logs; the poll keeps going until a later answer settles the
            // order or the limit is reached.
            if (self->_paySuccessCountTime >= kPollTicks)
                self->finishPoll();
        });
}

void OrderFinishViewController::finishPoll()
{
    stopTimer();
    HudOverlayView::hideAlertFromView(view(), true);
    std::weak_ptr<OrderFinishViewController> weak = self<OrderFinishViewController>();
    // The alert is kept in `_alert` until its only button is tapped; that tap pops straight to the
    // root, without animation.
    _alert = SystemAlert::create("提示",
                                 "当前网络环境不佳，您可稍后在卡包中查看购票结果。如有疑问，请致电\n" + AppKeys::customerServiceTel(),
                                 { "返回影院首页" }, [weak](SystemAlert& alert, long index) {
                                     if (auto self = weak.lock())
                                         self->alertViewClickedButtonAtIndex(alert, index);
                                 });
    _alert->show();
}

void OrderFinishViewController::alertViewClickedButtonAtIndex(SystemAlert&, long)
{
    _alert = nullptr;
    if (auto nav = navigationController())
        nav->popToRootViewController(false);
}

// Can be called more than once; setting the timer to null is what marks the poll as over.
void OrderFinishViewController::stopTimer()
{
    if (_orderTimer)
        _orderTimer->invalidate();
    _orderTimer = nullptr;
}

// ---- Failure overlay -----------------------------------------------------------------------

void OrderFinishViewController::showOrderFaildView(const std::shared_ptr<OrderWhileModel>& status)
{
    // The overlay is built only once, with the first status passed in, and starts hidden,
    // transparent and scaled to 1.3. Later calls reuse it and only play the 0.3-second grow-in.
    if (!_payFaildView) {
        _payFaildView = PayFaildVIew::create(Rect { 0, 0, Device::current().screenWidth(), Device::current().screenHeight() }, status);
        _payFaildView->setHidden(true);
        _payFaildView->setAlpha(0);
        _payFaildView->setTransform(Transform::makeScale(1.3, 1.3));
        view()->addSubview(_payFaildView);
    }
    auto overlay = _payFaildView;
    View::animate(0.3, [overlay] {
        overlay->setTransform(Transform::makeScale(1, 1));
        overlay->setHidden(false);
        overlay->setAlpha(1);
    });
}

void OrderFinishViewController::closeFaildView()
{
    // Set before onButtonOK runs below, so that method takes its failure branch.
    isPayFailed = true;
    auto overlay = _payFaildView;
    if (overlay) {
        std::weak_ptr<OrderFinishViewController> weak = self<OrderFinishViewController>();
        View::animate(
            0.3,
            [overlay] {
                overlay->setTransform(Transform::makeScale(1.3, 1.3));
                overlay->setAlpha(0);
            },
            [overlay, weak](bool) {
                overlay->removeFromSuperview();
                // Clears the pointer only if no newer overlay replaced this one during the
                // animation.
                if (auto self = weak.lock(); self && self->_payFaildView == overlay)
                    self->_payFaildView = nullptr;
            });
    }
    // Runs at once, without waiting for the closing animation to finish.
    onButtonOK();
}

void OrderFinishViewController::getAwardData()
{
    std::weak_ptr<OrderFinishViewController> weak = self<OrderFinishViewController>();
    // Moves on 3 seconds after the notification. The guard in onButtonOK makes this a no-op if the
    // page has already moved on.
    RunLoop::main().after(3, [weak] {
        if (auto self = weak.lock())
            self->onButtonOK();
    });
}

// ---- Moving on -----------------------------------------------------------------------------

void OrderFinishViewController::onButtonOK()
{
    // Once only, and only while this page is on its stack.
    if (!isSkipCardpage || !onStack())
        return;
    // Taken only after onStack() has confirmed that a navigation controller exists.
    auto nav = navigationController();
    isSkipCardpage = false;
    stopTimer();
    if (_viewName && *_viewName == "CardDetailView") {
        NotificationCenter::defaultCenter().post(isPayFailed ? "notifition_showInvalidTable" : "notifition_cancelOrderFailed");
        const auto& stack = nav->viewControllers();
        auto at = std::find(stack.begin(), stack.end(), shared_from_this());
        // The target index is two below this page's index. For the stack root, A, B, this page
        // (index 3), the target is 1, so the pop lands on A. An index of 2 or less pops to the
        // root.
        const long target = long(at - stack.begin()) + 1 - 3;
        if (target <= 0)
            nav->popToRootViewController(true);
        else
            nav->popToViewController(stack[size_t(target)], true);
        return;
    }
    auto card = UserCardViewController::create();
    // After a failure, the card page is told so with the flag value "100".
    if (isPayFailed)
        card->setIsFromFailView(std::string("100"));
    nav->pushViewController(card, true);
}

// ---- Rows ----------------------------------------------------------------------------------

long OrderFinishViewController::tableViewNumberOfRowsInSection(TableView&, long)
{
    // Before the detail arrives, the table shows only the ticket row, which is empty.
    if (!_orderInfoModel)
        return 1;
    // The card row is counted only when the card order has a non-empty name.
    const bool card = _orderInfoModel->cardOrder && !_orderInfoModel->cardOrder->cardName.value_or("").empty();
    return 1 + long(_orderInfoModel->goodsOrderList.size()) + (card ? 1 : 0);
}

double OrderFinishViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // Row 0 is 80 with Apple Pay, where the card has no top offset, and 102 otherwise (22 plus
    // 80). The other rows are 10 plus 80.
    if (indexPath.row == 0)
        return isApplePay() ? 80 : 102;
    return 90;
}

std::shared_ptr<TableViewCell> OrderFinishViewController::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto cell = OrderFinishViewCell::create();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    const long row = indexPath.row;
    // Row 0 is always the ticket order; the offset here matches the height chosen for that row
    // above.
    if (row == 0) {
        cell->setLayuotForMovieTickets(isApplePay() ? 0 : 22);
        cell->setOrderCellData(_orderInfoModel);
        return cell;
    }
    cell->setLayuotForMemberCard();
    const long goods = _orderInfoModel ? long(_orderInfoModel->goodsOrderList.size()) : 0;
    // Rows 1 to the goods count show the goods entries in order, and the row after them is the
    // card order. For example, with two goods and a card, rows 1 and 2 are goods and row 3 is the
    // card.
    if (row <= goods)
        cell->setGoodsCtrlText(_orderInfoModel->goodsOrderList[size_t(row - 1)]);
    else if (_orderInfoModel)
        cell->setMemberCardCtrlText(_orderInfoModel->cardOrder);
    return cell;
}
