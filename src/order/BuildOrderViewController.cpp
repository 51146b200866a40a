/*
 * Drives the order confirmation screen. It first fetches the usable member cards and then the
 * red-packet kinds. It then builds a header, a row table and a bottom price bar, and leaves every
 * amount to the pricing object as the user picks cards and packets through the cell delegate
 * calls. The table shows at most two card-or-packet rows until more are asked for, then the film
 * row, one row per goods line and a closing notice. The next button creates the order, or a
 * ticket-only order after a goods failure, and a repeating one-second timer then polls the order
 * status; the timer pointer being set is what tells each poll reply handler that the poll is still
 * live.
 */
#include "order/BuildOrderViewController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "ExView/SmallViews.h"
#include "cardpack/UserCardViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "order/PayViewController.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "services/ServicesOrder.h"
#include "services/ServicesPay.h"
#include "services/ServicesRedPacket.h"

#include <algorithm>
#include <fmt/format.h>

namespace {
// Makes a 14-point label with a clear background, adds it to the given parent and returns it, so
// the bottom bar can keep the value labels and drop the fixed captions.
std::shared_ptr<Label> barLabel(const std::shared_ptr<View>& on, const Rect& frame, const std::string& text = {},
                                TextAlignment alignment = TextAlignment::Left)
{
    auto l = Label::create(frame);
    l->setFont(Font::systemFont(14));
    l->setBackgroundColor(Color::clear());
    l->setTextAlignment(alignment);
    l->setText(text);
    on->addSubview(l);
    return l;
}
} // namespace

// The timer closure holds only a weak reference, so nothing would fire into a dead screen, but the
// scheduled timer itself would keep running; invalidating it here ends that.
BuildOrderViewController::~BuildOrderViewController()
{
    if (_orderTimer)
        _orderTimer->invalidate();
}

// Seeds the pricing inputs from the incoming draft before any request, because loadMemberInfo
// sends ticketNum with both calls.
void BuildOrderViewController::viewDidLoad()
{
    const double H = Device::current().screenHeight();
    view()->setBackgroundColor(kit::kPageBackground);
    // Ticket count is the number of chosen seats; with no draft it is 0.
    pricing.ticketNum = _orderModel ? static_cast<long long>(_orderModel->arrSeats.size()) : 0;
    // A draft without a card id gives 0 as the member card item id, which is later sent unchanged
    // to createOrder and repriceGoodsFor.
    pricing.memberCardItemId = _orderModel && _orderModel->strCardId ? _orderModel->strCardId->longLongValue() : 0;
    pricing._taopiaoId = 0;
    pricing.isHaveNotCommonTicket = pricing.isHaveNotCommonSale = false;
    _lockSeatTimeCount = 0;

    std::weak_ptr<BuildOrderViewController> weak = self<BuildOrderViewController>();
    // The back button sits 63 points above the bottom, inside the 119-point bar that initCtrl
    // leaves below the table.
    auto back = Button::create(Rect { 10, H - 63, 53, 53 });
    back->setImage(Image::named("btn_toback.png"));
    back->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    back->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonBack();
    });
    view()->addSubview(back);
    // The rest of the screen is built only after both lists arrive, in initCtrl.
    loadMemberInfo();
}

void BuildOrderViewController::viewWillAppear(bool)
{
    Analytics::beginLogPageView("进入订单确认页");
    // With swipe-back turned off, the user's own way back is the back button, whose handler
    // reprices goods and restores the draft.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void BuildOrderViewController::viewWillDisappear(bool)
{
    Analytics::endLogPageView("退出订单确认页");
    // Leaving the screen, also by pushing the pay or card screens, ends any running status poll.
    stopTimer();
}

// Chains two requests: the card list, then the red-packet list, which is sent the goods list and
// ticket count. One failure handler serves both, hiding the loading overlay and handing the error
// to backViewControllor.
void BuildOrderViewController::loadMemberInfo()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<BuildOrderViewController> weak = self<BuildOrderViewController>();
    auto failed = [weak](const Error& e) {
        if (auto self = weak.lock()) {
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->backViewControllor(e, 3);
        }
    };
    ServicesRedPacket::getOrderCanUseCinemaCardList(
        showtimeId(), pricing.ticketNum,
        [weak, failed](std::vector<std::shared_ptr<cinemaCardItemListModel>> cards) {
            auto self = weak.lock();
            if (!self)
                return;
            // Pricing keeps the full card list; the screen keeps a copy trimmed to the first two
            // for display.
            self->pricing.setCards(std::move(cards));
            const auto& all = self->pricing.arrCanUseCard;
            self->arrayCanUseCard.assign(all.begin(), all.begin() + long(std::min<size_t>(2, all.size())));
            const auto cinema = self->_orderModel && self->_orderModel->strCinemaId
                                    ? self->_orderModel->strCinemaId->longLongValue() : 0;
            // The cinema id is read from the draft's text field, falling back to 0 when it is
            // absent.
            ServicesRedPacket::getRedPacketList(
                self->showtimeId(), cinema, 0, self->_arrayGoods, self->pricing.ticketNum,
                [weak](std::vector<std::shared_ptr<RedPacketListModel>> kinds) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    HudOverlayView::hideAlertFromView(self->view(), true);
                    self->pricing.setRedPackets(kinds);
                    const auto& all = self->pricing._packetArr;
                    // Packets fill whatever is left of the two visible rows after the cards.
                    // Example: 1 card and 3 packet kinds gives room 1, so one packet row shows; 2
                    // cards leave room 0 and no packet row shows.
                    const size_t room = 2 - self->arrayCanUseCard.size();
                    self->arrayPacket.assign(all.begin(), all.begin() + long(std::min(room, all.size())));
                    // Runs only when both requests succeeded, so initCtrl always sees both lists
                    // set.
                    self->initCtrl();
                },
                failed);
        },
        failed);
}

void BuildOrderViewController::initCtrl()
{
    const double S = Device::current().screenWidth(), H = Device::current().screenHeight();
    if (_orderModel) {
        // The entry film and service prices are kept in fen so restoreDraft can write them back if
        // the user leaves or picks other goods.
        defaultTotalPrice = fenOfText(_orderModel->strFilmPrice);
        defaultServicePrice = fenOfText(_orderModel->strServicePrice);
    }
    imageViewHead = ImageView::create(Rect { 0, 0, S, 70 });
    imageViewHead->setContentMode(ContentMode::ScaleAspectFill);
    imageViewHead->setClipsToBounds(true);
    imageViewHead->setBackgroundColor(Color::black());
    GaussAmbiguityImage::setImageToBlur(imageViewHead, Config::getHeadUrl().value_or(""));
    view()->addSubview(imageViewHead);
    auto cinema = Label::create(Rect { 15, 20, S - 30, 40 });
    cinema->setTextColor(Color::white());
    cinema->setFont(Font::systemFont(15));
    cinema->setShadow(Color::white(0, 0.4), Size { 1, 1 });
    cinema->setText(Config::getCinemaName().value_or(""));
    view()->addSubview(cinema);

    // The table fills the space between the 70-point header and the 119-point bottom bar.
    _tableOrder = TableView::create(Rect { 0, 70, S, H - 70 - 119 });
    _tableOrder->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableOrder->setBackgroundColor(kit::kPageBackground);
    _tableOrder->setDataSource(self<BuildOrderViewController>());
    _tableOrder->setDelegate(self<BuildOrderViewController>());
    view()->addSubview(_tableOrder);

    // All deductions start at zero; nothing is picked yet.
    pricing.ticketDeduction = pricing.goodsDeduction = pricing.deduction = 0;
    // The deduction icon and label are shown only when at least one red-packet kind came back.
    const bool anyPacket = !pricing._packetArr.empty();
    _imageDikou = ImageView::create(Rect { 73, H - 104, 32, 18 });
    _imageDikou->setImage(Image::named("image_dikouicon.png"));
    _imageDikou->setHidden(!anyPacket);
    view()->addSubview(_imageDikou);
    _labelDikou = barLabel(view(), Rect { 115, H - 104, 100, 18 });
    _labelDikou->setHidden(!anyPacket);
    barLabel(view(), Rect { S - 135, H - 104, 40, 18 }, "合计 :");
    _labelAllPrice = barLabel(view(), Rect { S - 95, H - 104, 80, 18 }, {}, TextAlignment::Right);
    barLabel(view(), Rect { S - 135, H - 75, 40, 18 }, "实付 :");
    _labelRealPay = barLabel(view(), Rect { S - 95, H - 75, 80, 18 }, {}, TextAlignment::Right);
    _labelTip = Label::create(Rect { S - 345, H - 47, 200, 28 });
    _labelTip->setText("为保障支付安全，\n最低支付0.01元。");
    _labelTip->setNumberOfLines(0);
    _labelTip->setTextAlignment(TextAlignment::Right);
    _labelTip->setTextColor(Color::gray());
    _labelTip->setFont(Font::systemFont(11));
    // The minimum-payment tip stays hidden until pricing reports tipShown, checked in showPrices.
    _labelTip->setHidden(true);
    view()->addSubview(_labelTip);
    _btnNext = Button::create(Rect { S - 135, H - 47, 120, 28 });
    _btnNext->setBackgroundColor(Color::rgb(72, 72, 72));
    _btnNext->setCornerRadius(3);
    _btnNext->setFont(Font::systemFont(14));
    _btnNext->setTitleColor(Color::white());
    std::weak_ptr<BuildOrderViewController> weak = self<BuildOrderViewController>();
    _btnNext->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonCreateOrder();
    });
    view()->addSubview(_btnNext);

    // Prices are computed from the draft before the button title and labels read them, and the
    // table is reloaded last so its rows match the trimmed lists.
    pricing.changeOrderPrice(_orderModel.get());
    pricing.refreshRealPayPrice();
    _btnNext->setTitle(pricing.nextTitle());
    showPrices();
    _tableOrder->reloadData();
}

void BuildOrderViewController::showPrices()
{
    // Delegate calls can come before initCtrl has made the labels; then there is nothing to show
    // yet.
    if (!_labelAllPrice)
        return;
    _labelAllPrice->setText(fmt::format("¥{}元", Tool::yuanOfFen(pricing.total)));
    // A zero deduction is shown without the minus sign.
    _labelDikou->setText(pricing.deduction != 0 ? fmt::format("¥-{}", Tool::yuanOfFen(pricing.deduction)) : fmt::format("¥{}", Tool::yuanOfFen(0)));
    _labelRealPay->setText(fmt::format("¥{}元", Tool::yuanOfFen(pricing.realPay)));
    _labelTip->setHidden(!pricing.tipShown);
}

void BuildOrderViewController::isUseCard(bool chosen, const std::shared_ptr<CardStateModel>& state)
{
    // Pricing updates the card state and the amounts; the button title is reread because the
    // chosen card can change it.
    pricing.chooseCard(state, chosen, _orderModel.get());
    _btnNext->setTitle(pricing.nextTitle());
    showPrices();
    _tableOrder->reloadData();
}

void BuildOrderViewController::isUsePacket(bool plus, long, const std::shared_ptr<RedPacketListModel>& packet,
                                           const std::shared_ptr<RedPacketCellModel>& state)
{
    // A packet call without its kind or its state is ignored.
    if (!packet || !state)
        return;
    pricing.usePacket(plus, *packet, *state);
    showPrices();
    _tableOrder->reloadData();
}

void BuildOrderViewController::addMorePacket()
{
    // Copies the full lists over the trimmed ones, so the table shows every card and packet and
    // the more flag turns off, since the visible count then matches the full count.
    arrayCanUseCard = pricing.arrCanUseCard;
    arrayPacket = pricing._packetArr;
    _tableOrder->reloadData();
}

// Writes the entry prices captured in initCtrl back into the shared draft, undoing what pricing
// changed on it; the total and film price both get the entry film price.
void BuildOrderViewController::restoreDraft()
{
    if (!_orderModel)
        return;
    _orderModel->strServicePrice = draftFen(defaultServicePrice);
    _orderModel->strTotalPrice = draftFen(defaultTotalPrice);
    _orderModel->strFilmPrice = draftFen(defaultTotalPrice);
}

void BuildOrderViewController::onButtonBack()
{
    Analytics::event("orderConfirmationEventClickReturnBtn");
    // Goods are repriced for the entry card id before leaving, so the previous screen sees prices
    // for the card it chose.
    pricing.repriceGoodsFor(pricing.memberCardItemId);
    // Only a built screen has taken the entry values.
    if (_labelAllPrice)
        restoreDraft();
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// ---- Order creation and the seat-lock poll. ----

void BuildOrderViewController::onButtonCreateOrder()
{
    Analytics::event("orderConfirmationEventClickNextBtn");
    // Disabled at once so a second tap can't send a second order; in this file it is enabled again
    // only when the zero-amount alert is cancelled.
    _btnNext->setEnabled(false);
    // A zero real payment asks for confirmation first (tag 10) instead of ordering straight away.
    if (pricing.realPay != 0)
        createOrder();
    else
        showAlert(10);
}

// The tag picks the alert and is stored on it, so alertViewClickedButtonAtIndex can tell the
// choices apart: 10 zero amount, 0 and 1 goods failures, any other value the closing alert whose
// only button goes to the root.
void BuildOrderViewController::showAlert(long tag)
{
    std::weak_ptr<BuildOrderViewController> weak = self<BuildOrderViewController>();
    auto callback = [weak](SystemAlert& alert, long index) {
        if (auto self = weak.lock())
            self->alertViewClickedButtonAtIndex(alert, index);
    };
    switch (tag) {
    case 10:
        _alert = SystemAlert::create("", "支付金额：0元", { "取消", "支付" }, callback);
        break;
    case 0:
        _alert = SystemAlert::create("", "当前卖品购买失败，是否购买其他卖品", { "重选卖品", "支付影票" }, callback);
        break;
    case 1:
        _alert = SystemAlert::create("", "当前卖品购买失败，取消或继续支付影票", { "取消订单", "支付影票" }, callback);
        break;
    default:
        _alert = SystemAlert::create("提示",
                                     "当前网络环境不佳，您可稍后在卡包中查看购票结果。如有疑问，请致电\n"
                                         + AppKeys::customerServiceTel(),
                                     { "返回影院首页" }, callback);
        break;
    }
    _alert->setTag(tag);
    _alert->show();
}

// Button index 0 is the first title given in showAlert, index 1 the second.
void BuildOrderViewController::alertViewClickedButtonAtIndex(SystemAlert& alert, long index)
{
    auto nav = navigationController();
    switch (alert.tag()) {
    case 10:
        if (index == 0)
            _btnNext->setEnabled(true);
        else
            createOrder();
        break;
    case 0:
    case 1:
        // For both goods failures, the second button orders the tickets alone.
        if (index == 1) {
            createTicketOnlyOrder();
        } else if (alert.tag() == 0) {
            // Tag 0 with the first button: the draft is restored, the goods screen is told to
            // refresh, and the user goes back one screen to choose goods again.
            restoreDraft();
            NotificationCenter::defaultCenter().post("notifition_refreshSmallSale");
            popBack(1);
        } else {
            // Tag 1 with the first button drops the order and goes back two screens.
            popBack(2);
        }
        break;
    default:
        if (nav)
            nav->popToRootViewController(true);
        break;
    }
}

void BuildOrderViewController::createOrder()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "正在锁座，请稍后", false, false);
    // The value is kept so a later ticket-only order sends the same one.
    _cikaId = pricing.cikaId();
    std::weak_ptr<BuildOrderViewController> weak = self<BuildOrderViewController>();
    // Sends seats, card, goods, red-packet ids, card count and the real payment; the seats are
    // locked on the server side and the result is followed by polling.
    ServicesOrder::createOrder(
        showtimeId(), _orderModel ? _orderModel->arrSeatIds : std::vector<std::string>(), pricing.memberCardItemId, 0,
        _arrayGoods, pricing._arrRedPackIds, pricing._taopiaoId, pricing.currentUseCardNum, _cikaId, pricing.realPay,
        [weak](std::shared_ptr<CreateOrderModel> reply) {
            if (auto self = weak.lock()) {
                // A reply without an order id leaves the id empty, which CreateOrderIsSuccess
                // treats as a failed lock.
                self->_orderId = reply && reply->orderId ? *reply->orderId : std::string();
                self->CreateOrderIsSuccess();
            }
        },
        [weak](const Error& e) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // The two goods failure codes offer a ticket-only retry; any other error leaves
            // through backViewControllor.
            if (e.code == OrderFailure::GoodsFailedChooseAgain)
                self->showAlert(0);
            else if (e.code == OrderFailure::GoodsFailedCancel)
                self->showAlert(1);
            else
                self->backViewControllor(e, 3);
        });
}

void BuildOrderViewController::createTicketOnlyOrder()
{
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "正在锁座，请稍后", false, false);
    // The tickets alone: their red packets and their part of the amount.
    const auto amount = pricing.ticketOnlyAmount();
    // Same request as createOrder, but with no goods, only the red packets taken against tickets,
    // and the ticket-only amount as the payment.
    std::weak_ptr<BuildOrderViewController> weak = self<BuildOrderViewController>();
    ServicesOrder::createOrder(
        showtimeId(), _orderModel ? _orderModel->arrSeatIds : std::vector<std::string>(), pricing.memberCardItemId, 0,
        {}, pricing.ticketRedPackIds(), pricing._taopiaoId, pricing.currentUseCardNum, _cikaId, amount,
        [weak, amount](std::shared_ptr<CreateOrderModel> reply) {
            if (auto self = weak.lock()) {
                // After success the goods part is zeroed and the payment becomes the ticket
                // amount, so the pay screen, which reads realPay, shows only what was ordered.
                self->pricing.goodsSubtotal = 0;
                self->pricing.realPay = amount;
                self->_orderId = reply && reply->orderId ? *reply->orderId : std::string();
                self->CreateOrderIsSuccess();
            }
        },
        [weak](const Error& e) {
            if (auto self = weak.lock()) {
                HudOverlayView::hideAlertFromView(self->view(), true);
                self->backViewControllor(e, 3);
            }
        });
}

void BuildOrderViewController::CreateOrderIsSuccess()
{
    if (_orderId.empty()) {
        // Nothing to poll: end as when the seats never locked.
        HudOverlayView::hideAlertFromView(view(), true);
        showAlert(3);
        return;
    }
    std::weak_ptr<BuildOrderViewController> weak = self<BuildOrderViewController>();
    // Polls once a second; the loading overlay stays up until a final status or the time limit.
    _orderTimer = Timer::scheduled(1.0, true, [weak](Timer&) {
        if (auto self = weak.lock())
            self->runOrderStatus();
    });
}

void BuildOrderViewController::stopTimer()
{
    if (_orderTimer) {
        _orderTimer->invalidate();
        // Resetting the pointer is what the poll callbacks check to drop replies that arrive after
        // the poll has ended.
        _orderTimer.reset();
    }
}

void BuildOrderViewController::runOrderStatus()
{
    // The count rises on every tick, answered or not; at 60 the reply handler gives up, so with a
    // one-second timer the limit is about a minute.
    ++_lockSeatTimeCount;
    if (_orderId.empty())
        return;
    std::weak_ptr<BuildOrderViewController> weak = self<BuildOrderViewController>();
    ServicesPay::orderCycle(
        _orderId,
        [weak](std::shared_ptr<OrderWhileModel> status) {
            auto self = weak.lock();
            if (!self || !self->_orderTimer || !status)
                return; // the poll has ended
            // A missing status reads as 0, which matches no branch, so polling just continues
            // toward the limit.
            const long code = status->orderStatus ? long(status->orderStatus->longLongValue()) : 0;
            // Status 10: ask for the payment ways; if payment is needed, stop polling and open the
            // pay screen once.
            if (code == 10) {
                ServicesPay::getPayWayList(
                    self->_orderId,
                    [weak, status](std::shared_ptr<PayModelList> types) {
                        auto self = weak.lock();
                        if (!self || !self->_orderTimer)
                            return;
                        if (types && types->notNeedPay && types->notNeedPay->boolValue())
                            return; // followed until the tickets are issued
                        // Ticks can overlap while the pay-way request is in flight; this flag
                        // makes sure the pay screen is pushed only once.
                        if (self->isPushPayViewController)
                            return;
                        self->isPushPayViewController = true;
                        self->stopTimer();
                        self->jumpPayWaySelectView(status);
                    },
                    [](const Error& e) { ErrorCodeTip::showErrorCodeTip(e.code, e.message(), 2.0); });
            }
            // Checked after the status-10 request is sent, so a reply at the limit still ends the
            // poll with the closing alert.
            if (self->_lockSeatTimeCount >= 60) {
                HudOverlayView::hideAlertFromView(self->view(), true);
                self->stopTimer();
                self->showAlert(3);
                return;
            }
            // Status 20 is a failed lock: tell the user, then go back two screens after a second.
            if (code == 20) {
                HudOverlayView::hideAlertFromView(self->view(), true);
                self->_lockSeatTimeCount = 0;
                self->stopTimer();
                Tool::showWarningTip("锁座失败", 1.0);
                RunLoop::main().after(1.0, [weak] {
                    if (auto self = weak.lock())
                        self->pop();
                });
            } else if (code == 30) {
                // Status 30 means tickets were issued: show success and open the card screen after
                // two seconds.
                HudOverlayView::hideAlertFromView(self->view(), true);
                self->stopTimer();
                Tool::showSuccessTip("出票成功！", 1.0);
                RunLoop::main().after(2.0, [weak] {
                    if (auto self = weak.lock())
                        self->toUserCardVC();
                });
            } else if (code == 40) {
                // Status 40 ends the poll and shows the failure overlay built from the status.
                self->stopTimer();
                HudOverlayView::hideAlertFromView(self->view(), true);
                self->showOrderFaildView(status);
            }
        },
        [weak](const Error&) {
            // A network error ends the poll but leaves the user on this screen.
            auto self = weak.lock();
            if (!self || !self->_orderTimer)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->stopTimer();
            Tool::showWarningTip("网络中断！", 1.0);
        });
}

void BuildOrderViewController::jumpPayWaySelectView(const std::shared_ptr<OrderWhileModel>& status)
{
    auto pay = PayViewController::create();
    // Prefers the order id from the status reply and falls back to the one from the create reply.
    pay->set_orderId(status && status->orderId ? *status->orderId : _orderId);
    pay->setIsHaveSale(isHaveSale);
    // The pay screen gets the final real payment through the draft's all-price field, in fen text.
    if (_orderModel)
        _orderModel->strAllPrice = draftFen(pricing.realPay);
    pay->set_orderModel(_orderModel);
    if (auto nav = navigationController())
        nav->pushViewController(pay, true);
}

void BuildOrderViewController::toUserCardVC()
{
    if (auto nav = navigationController())
        nav->pushViewController(UserCardViewController::create(), true);
}

// Pops the given number of screens below this one. Example: stack root, A, B, this with places 2
// gives index 3 and target 1, so it pops to A; a target of 0 or less pops to the root.
void BuildOrderViewController::popBack(long places)
{
    auto nav = navigationController();
    if (!nav)
        return;
    const auto& stack = nav->viewControllers();
    auto at = std::find(stack.begin(), stack.end(), shared_from_this());
    // If this screen is not on the stack, the top of the stack is used as its place.
    const long index = at == stack.end() ? long(stack.size()) - 1 : long(at - stack.begin());
    const long target = index - places;
    if (target <= 0)
        nav->popToRootViewController(true);
    else
        nav->popToViewController(stack[size_t(target)], true);
}

void BuildOrderViewController::pop() { popBack(2); }

void BuildOrderViewController::showOrderFaildView(const std::shared_ptr<OrderWhileModel>& status)
{
    // The failure overlay is built once and reused on later failures, with this screen as its
    // delegate.
    if (!_payFaildView) {
        _payFaildView = PayFaildVIew::create(Rect { 0, 0, Device::current().screenWidth(), Device::current().screenHeight() }, status);
        _payFaildView->setHidden(true);
        _payFaildView->setAlpha(0);
        _payFaildView->setPayFaildViewDelegate(std::static_pointer_cast<PayFaildVIewDelegate>(self<BuildOrderViewController>()));
        _payFaildView->setTransform(Transform::makeScale(1.3, 1.3));
        view()->addSubview(_payFaildView);
    }
    auto overlay = _payFaildView;
    // Animates from hidden, transparent and 1.3 scale to full size and opacity.
    View::animate(0.3, [overlay] {
        overlay->setTransform(Transform::makeScale(1, 1));
        overlay->setHidden(false);
        overlay->setAlpha(1);
    });
}

void BuildOrderViewController::payFailedToCard()
{
    auto card = UserCardViewController::create();
    // Opens the card screen with the from-fail-view flag set.
    card->setIsFromFailView(std::string("100"));
    if (auto nav = navigationController())
        nav->pushViewController(card, true);
}

// ---- Table. ----

std::shared_ptr<BuildOrderTableViewCell> BuildOrderViewController::cellForRow(long row)
{
    // A fresh cell is built for each call, with no reuse, and this screen is its delegate for card
    // and packet choices.
    auto cell = BuildOrderTableViewCell::create();
    cell->orderCellDelegate = std::static_pointer_cast<BuildOrderTableViewCellDelegate>(self<BuildOrderViewController>());
    // Row order: C card rows, then P packet rows, the film row at C+P, G goods rows, and the buy
    // notice last. Example: C=1, P=1, G=2 gives card 0, packet 1, film 2, goods 3 and 4, notice 5.
    const long C = long(arrayCanUseCard.size()), P = long(arrayPacket.size()), G = long(pricing.goodsRows.size());
    // The show-more control goes on row 1 only when the two visible card-or-packet rows hide
    // further items. Example: 3 cards and no packets shows two card rows with more on row 1.
    const bool more = C + P == 2 && row == 1 && pricing.arrCanUseCard.size() + pricing._packetArr.size() > size_t(C + P);
    if (row < C) {
        // The card is marked last only when it is the last of the full card list, not of the
        // trimmed one.
        const bool last = !pricing.arrCanUseCard.empty() && row == long(pricing.arrCanUseCard.size()) - 1;
        // The visible card list and the used-card states share the same index.
        cell->setCardData(arrayCanUseCard[size_t(row)], pricing._arrUsedCardState[size_t(row)], last);
        cell->layoutCard(row, more);
    } else if (row < C + P) {
        cell->setPacketData(arrayPacket[size_t(row - C)], pricing.arrayRedPacketModel[size_t(row - C)]);
        cell->layoutPacket(row, more);
    } else if (row == C + P) {
        // The film row is taller when any card or packet row is above it;
        // tableViewHeightForRowAtIndexPath returns the same 250 or 240.
        cell->layoutFilmSeatDetial(C + P > 0 ? 250 : 240, row, true);
        cell->setCellImgFilm(_orderModel, nullptr, pricing._arrUsedCardTicketName);
    } else if (row <= C + P + G) {
        // k is the goods line index; a goods line without a used-card name list gets an empty one.
        const size_t k = size_t(row - C - P - 1);
        cell->layoutFilmSeatDetial(225, row, false);
        cell->setCellImgFilm(nullptr, pricing.goodsRows[k],
                             k < pricing._arrUsedCardSaleName.size() ? pricing._arrUsedCardSaleName[k]
                                                                     : std::vector<std::string>());
    } else {
        cell->layoutBuyTip(130);
    }
    return cell;
}

long BuildOrderViewController::tableViewNumberOfRowsInSection(TableView&, long)
{
    // The two extra rows are the film row and the closing notice.
    return long(arrayCanUseCard.size() + arrayPacket.size() + pricing.goodsRows.size()) + 2;
}

std::shared_ptr<TableViewCell> BuildOrderViewController::tableViewCellForRowAtIndexPath(TableView&,
                                                                                        const IndexPath& indexPath)
{
    return cellForRow(indexPath.row);
}

double BuildOrderViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const long filmRow = long(arrayCanUseCard.size() + arrayPacket.size());
    if (indexPath.row == filmRow)
        return filmRow > 0 ? 250 : 240;
    // The notice row is fixed at 130, the same value its layout is given.
    if (indexPath.row == filmRow + long(pricing.goodsRows.size()) + 1)
        return 130;
    // The other rows are built in full just to read the height their layout gave the content view.
    return cellForRow(indexPath.row)->contentView()->frame().height();
}
