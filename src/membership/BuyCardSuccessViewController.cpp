/*
 * Runs the card purchase result screen. viewDidLoad registers for the award notification, records
 * the navigation stack, builds the header, table and OK button, then starts two jobs side by side:
 * the card order's details fill the table, and a repeating 1-second timer sends a status request
 * on each tick. Replies to that request share _paySuccessCountTime, isPostMessage and _orderTimer.
 * The success branch, a failure, the award notification and the OK button all lead to
 * backMemberCard, which lets only its first successful call pop the stack. The callbacks hold the
 * screen weakly, except for the timer and the status replies.
 */
#include "BuyCardSuccessViewController.h"

#include "ExView/HudOverlayView.h"
#include "cardpack/CardPackViews.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "membership/MembershipRules.h"
#include "net/ErrorCodeTip.h"
#include "order/OrderFinishViewCell.h"
#include "order/PurchaseSucceededLoadData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "services/ServicesOrder.h"
#include "services/ServicesPay.h"

#include <algorithm>

namespace {
// With the 1-second timer, 60 ticks is about a minute of polling before a reply that is not status
// 30 counts as a failure.
constexpr int kMaxTicks = 60;
// Seconds between a failure tip, or the award notification, and the return to the card screen.
constexpr double kReturnDelay = 3;
} // namespace

BuyCardSuccessViewController::~BuyCardSuccessViewController()
{
    // Drops the award observer that viewDidLoad registered under this screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BuyCardSuccessViewController::viewDidLoad()
{
    std::weak_ptr<BuyCardSuccessViewController> weak = self<BuyCardSuccessViewController>();
    // The closure captures only a weak pointer, so the registration does not keep the screen
    // alive. The notification only schedules the delayed return.
    NotificationCenter::defaultCenter().addObserver(self<BuyCardSuccessViewController>(), "notifition_getAwardData",
                                                    [weak](const Notification&) {
                                                        if (auto s = weak.lock())
                                                            s->getAwardData();
                                                    });
    // Called first so that _navigation remembers the stack if the screen is already in one; the
    // award timer and backMemberCard need it after navigationController() stops answering.
    stack();
    _paySuccessCountTime = 0;
    isPostMessage = false;
    _arrayOrderList.clear();
    view()->setBackgroundColor(membership::kBackground);
    initViewHead();
    initCtrl();
    // The detail request and the status poll run independently: the table can fill before, after
    // or without the poll's result.
    loadOrderDetial();
    getOrderStatus();
}

void BuyCardSuccessViewController::initViewHead()
{
    auto header = cardpack::blurredHeader();
    _imageHead = header.image;
    // The header is 70 points high, and the table below starts at y 70.
    _imageHead->setFrame(Rect(0, 0, Screen::main().bounds().width(), 70));
    _labelCinema = header.title;
    _labelCinema->setText(Config::getCinemaName().value_or(""));
    view()->addSubview(_imageHead);
}

void BuyCardSuccessViewController::initCtrl()
{
    const double W = Screen::main().bounds().width(), H = Screen::main().bounds().height();
    _tableView = TableView::create(Rect(0, 70, W, H - 70), TableViewStyle::Plain);
    _tableView->setBackgroundColor(membership::kBackground);
    _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(self<BuyCardSuccessViewController>()));
    _tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(self<BuyCardSuccessViewController>()));
    view()->addSubview(_tableView);

    // A 53-point button with y at H − 63 ends 10 points above the screen's bottom.
    _btnOk = Button::create(Rect(10, H - 63, 53, 53));
    _btnOk->setImage(Image::named("btn_ok.png"));
    _btnOk->setImage(Image::named("btn_ok_selected.png"), ControlState::Highlighted);
    std::weak_ptr<BuyCardSuccessViewController> weak = self<BuyCardSuccessViewController>();
    _btnOk->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto s = weak.lock())
            s->backMemberCard();
    });
    view()->addSubview(_btnOk);
}

void BuyCardSuccessViewController::loadOrderDetial()
{
    _arrayOrderList.clear();
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<BuyCardSuccessViewController> weak = self<BuyCardSuccessViewController>();
    ServicesOrder::getOrderDetial(
        _orderId,
        [weak](std::shared_ptr<OrderInfoModel> order) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->view(), true);
            // Only the card order is listed. A reply without one leaves the table at 0 rows.
            if (order && order->cardOrder)
                s->_arrayOrderList.push_back(order->cardOrder);
            // The reload is posted to the main run loop and takes its own weak capture, so a
            // screen closed in between is skipped.
            RunLoop::main().post([weak] {
                if (auto s = weak.lock())
                    s->_tableView->reloadData();
            });
        },
        [weak](const Error& e) {
            auto s = weak.lock();
            if (!s)
                return;
            HudOverlayView::hideAlertFromView(s->view(), true);
            // A detail failure shows its message for 2 s and leaves the table empty; the status
            // poll carries on.
            Tool::showWarningTip(e.message(), 2);
        });
}

void BuyCardSuccessViewController::getOrderStatus()
{
    // Without an order there is nothing to wait for: the purchase has failed.
    if (_orderId.empty()) {
        failAndReturn(0, "购卡失败");
        return;
    }
    // The timer holds the screen: a user who leaves early leaves the poll running to its end.
    auto me = self<BuyCardSuccessViewController>();
    _orderTimer = Timer::scheduled(1.0, true, [me](Timer&) { me->runOrderStatus(); });
}

void BuyCardSuccessViewController::runOrderStatus()
{
    // The tick is counted when each request is sent, not when its reply comes, so replies compare
    // against the count at the time they arrive.
    ++_paySuccessCountTime;
    auto me = self<BuyCardSuccessViewController>();
    ServicesPay::orderCycle(
        _orderId,
        [me](std::shared_ptr<OrderWhileModel> answer) {
            // A missing answer or status counts as 0, which is neither success nor failure: the
            // poll just waits for the next tick.
            const long status = answer && answer->orderStatus ? answer->orderStatus->longValue() : 0;
            Log::line("model.orderStatus\n" + std::to_string(status));
            // The timer does not wait for replies, so replies can overlap or arrive after the
            // timer stops; isPostMessage lets only the first status 30 act.
            if (status == 30 && !me->isPostMessage) {
                me->isPostMessage = true;
                me->stopTimer();
                Tool::showSuccessTip("购买成功", 1);
                // The award timer gets the remembered stack, because the user may already have
                // left this screen.
                PurchaseSucceededLoadData::startAwardTimer(me->stack(), me->_orderId);
                if (auto d = me->_payDelegate.lock())
                    d->payLoadMember();
            } else if (status == 40 || me->_paySuccessCountTime >= kMaxTicks) {
                // Resetting the count means later replies fail again only on status 40, not on the
                // count alone.
                me->_paySuccessCountTime = 0;
                me->failAndReturn(0, "购卡失败");
            }
        },
        [me](const Error& e) { me->failAndReturn(e.code, e.message()); });
}

void BuyCardSuccessViewController::failAndReturn(long code, const std::string& text)
{
    // The timer is stopped first, so no further ticks send requests during the delay.
    stopTimer();
    ErrorCodeTip::showErrorCodeTip(code, text, 1);
    std::weak_ptr<BuyCardSuccessViewController> weak = self<BuyCardSuccessViewController>();
    // Captured weakly: if the screen is freed within the 3 s, nothing is popped.
    RunLoop::main().after(kReturnDelay, [weak] {
        if (auto s = weak.lock())
            s->backMemberCard();
    });
}

std::shared_ptr<NavigationController> BuyCardSuccessViewController::stack()
{
    // While the screen is on a stack, that stack is remembered. Afterwards, the weak copy answers
    // only as long as the stack itself is alive.
    if (auto nav = navigationController()) {
        _navigation = nav;
        return nav;
    }
    return _navigation.lock();
}

void BuyCardSuccessViewController::stopTimer()
{
    // Invalidating stops the repeating timer. Resetting makes isPolling() false, and a second call
    // does nothing.
    if (_orderTimer)
        _orderTimer->invalidate();
    _orderTimer.reset();
}

// The award notification only schedules the return, kReturnDelay seconds later.
void BuyCardSuccessViewController::getAwardData()
{
    std::weak_ptr<BuyCardSuccessViewController> weak = self<BuyCardSuccessViewController>();
    RunLoop::main().after(kReturnDelay, [weak] {
        if (auto s = weak.lock())
            s->backMemberCard();
    });
}

void BuyCardSuccessViewController::backMemberCard()
{
    // Once at most, and only from the stack this screen is on: a late return must not pop the
    // screens the user has gone on to.
    if (_returned)
        return;
    auto nav = stack();
    if (!nav)
        return;
    const auto& screens = nav->viewControllers();
    auto at = std::find(screens.begin(), screens.end(), self<ViewController>());
    if (at == screens.end())
        return;
    // The flag is set only once the screen is found, so an attempt made while it is on no stack
    // can still succeed later.
    _returned = true;
    // Under the confirmation, the payment page and this screen.
    const long index = std::max(0L, long(at - screens.begin()) - 3);
    nav->popToViewController(screens[size_t(index)], true);
}

// At most one row: loadOrderDetial adds only the single card order.
long BuyCardSuccessViewController::tableViewNumberOfRowsInSection(TableView&, long) { return long(_arrayOrderList.size()); }

std::shared_ptr<TableViewCell> BuyCardSuccessViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                           const IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell<OrderFinishViewCell>("OrderFinishViewCell");
    if (!cell)
        cell = OrderFinishViewCell::create("OrderFinishViewCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setLayuotForMemberCard();
    // A row outside the list keeps the member-card layout without text.
    if (size_t(indexPath.row) < _arrayOrderList.size())
        cell->setMemberCardCtrlText(_arrayOrderList[size_t(indexPath.row)]);
    return cell;
}
