/*
 * Builds the member-card purchase confirmation page and keeps its labels in step with the
 * red-packet choices. viewDidLoad fetches the member-card red packets for the configured cinema
 * and the chosen card item. It hands them with the card's price to `pricing`, which owns every
 * count and amount, and only then calls initCtrl to build the header, the table and the bottom
 * bar. Cells report plus, minus and "more" taps through the delegate methods here, and each
 * accepted change runs refreshDikouPrice to redraw the labels and rows. onButtonNext sends the
 * chosen packet ids to create the order and pushes the payment page.
 */
#include "order/MemberOrderViewController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "ExView/SmallViews.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "order/BuildOrderModel.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "services/ServicesPay.h"
#include "services/ServicesRedPacket.h"

#include <fmt/format.h>

namespace {
// Makes a 14-point label with the given frame, text and alignment, and adds it to `on`. It returns
// the label, so callers keep only the ones they update later.
std::shared_ptr<Label> memberBarLabel(const std::shared_ptr<View>& on, const Rect& frame, const std::string& text = {},
                                TextAlignment alignment = TextAlignment::Left)
{
    auto l = Label::create(frame);
    l->setFont(Font::systemFont(14));
    l->setTextAlignment(alignment);
    l->setText(text);
    on->addSubview(l);
    return l;
}
} // namespace

// Requires set_buyCardModel and set_cardListModel to have been called first, because their models
// are copied here and only the copies are read afterwards.
void MemberOrderViewController::viewDidLoad()
{
    const double H = Device::current().screenHeight();
    view()->setBackgroundColor(kit::kPageBackground);
    // Every callback captures this weak pointer, so an answer that arrives after the page is
    // released does nothing.
    std::weak_ptr<MemberOrderViewController> weak = self<MemberOrderViewController>();
    auto back = Button::create(Rect { 10, H - 63, 53, 53 });
    back->setImage(Image::named("btn_toback.png"));
    back->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    back->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonBack();
    });
    view()->addSubview(back);

    _memberDetailModel = _buyCardModel;
    _cinemaCardModel = _cardListModel;
    // Gives the table exactly one card-item row after the packet rows; until this line the count
    // is 0.
    vipCount = 1;
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    // Falls back to item id 0 when there is no model or no item id; the cinema id below falls back
    // to 0 when the config value is missing or does not parse.
    const auto cardItem = _memberDetailModel && _memberDetailModel->cinemaCardItemId
                              ? _memberDetailModel->cinemaCardItemId->longLongValue() : 0;
    ServicesRedPacket::getRedPacketList(
        0, Number::fromString(Config::getCinemaId().value_or("")).value_or(Number(0)).longLongValue(), cardItem, {}, 0,
        [weak](std::vector<std::shared_ptr<RedPacketListModel>> list) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            const auto& item = self->_memberDetailModel;
            // The pricing state is filled before initCtrl runs, because initCtrl reads
            // `_packetArr` and `price` to set up the bottom bar.
            self->pricing.start(list, item ? memberCardPrice(item->discountPrice, item->price) : 0);
            // The bottom-bar labels and the table are created only here, after a successful fetch;
            // on failure none of them exist.
            self->initCtrl();
        },
        [weak](const Error& e) {
            if (auto self = weak.lock()) {
                HudOverlayView::hideAlertFromView(self->view(), true);
                // The request error and the value 2 are passed to the base class.
                self->backViewControllor(e, 2);
            }
        });
}

void MemberOrderViewController::viewWillAppear(bool)
{
    Analytics::beginLogPageView("进入订单确认页");
    // Turns off the edge-swipe back gesture, so the page is left only through its own buttons.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void MemberOrderViewController::viewWillDisappear(bool) { Analytics::endLogPageView("退出订单确认页"); }

void MemberOrderViewController::initCtrl()
{
    const double S = Device::current().screenWidth(), H = Device::current().screenHeight();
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

    // Leaves 70 points for the header and 119 for the bottom bar; on a 667-point screen the table
    // is 478 high.
    _tableOrder = TableView::create(Rect { 0, 70, S, H - 70 - 119 });
    _tableOrder->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _tableOrder->setBackgroundColor(kit::kPageBackground);
    _tableOrder->setDataSource(self<MemberOrderViewController>());
    _tableOrder->setDelegate(self<MemberOrderViewController>());
    view()->addSubview(_tableOrder);

    // The discount icon and label appear only when the fetch returned at least one packet; they
    // stay hidden for the whole visit otherwise.
    const bool anyPacket = !pricing._packetArr.empty();
    _imageDikou = ImageView::create(Rect { 73, H - 104, 32, 18 });
    _imageDikou->setImage(Image::named("image_dikouicon.png"));
    _imageDikou->setHidden(!anyPacket);
    view()->addSubview(_imageDikou);
    _labelDikou = memberBarLabel(view(), Rect { 115, H - 104, 100, 18 }, fmt::format("¥{}", Tool::yuanOfFen(0)));
    _labelDikou->setHidden(!anyPacket);
    memberBarLabel(view(), Rect { S - 135, H - 104, 40, 18 }, "合计 :");
    // The total and the amount to pay both start at `pricing.price`. Later refreshes update only
    // the amount to pay, so the total keeps this first value.
    _lablePriceSum = memberBarLabel(view(), Rect { S - 95, H - 104, 80, 18 }, fmt::format("¥{}元", Tool::yuanOfFen(pricing.price)),
                              TextAlignment::Right);
    memberBarLabel(view(), Rect { S - 135, H - 75, 40, 18 }, "实付 :");
    _labelAllPrice = memberBarLabel(view(), Rect { S - 95, H - 75, 80, 18 }, fmt::format("¥{}元", Tool::yuanOfFen(pricing.price)),
                              TextAlignment::Right);
    labelTip_ = Label::create(Rect { S - 345, H - 47, 200, 28 });
    labelTip_->setText("为保障支付安全，\n最低支付0.01元。");
    labelTip_->setNumberOfLines(2);
    labelTip_->setTextAlignment(TextAlignment::Right);
    labelTip_->setTextColor(Color::gray());
    labelTip_->setFont(Font::systemFont(11));
    // Starts hidden; refreshDikouPrice sets its hidden flag from `priceDetail.isShowLableTip`
    // after every change.
    labelTip_->setHidden(true);
    view()->addSubview(labelTip_);
    _btnNext = Button::create(Rect { S - 135, H - 47, 120, 28 });
    _btnNext->setBackgroundColor(Color::rgb(72, 72, 72));
    _btnNext->setCornerRadius(3);
    _btnNext->setFont(Font::systemFont(14));
    _btnNext->setTitleColor(Color::white());
    _btnNext->setTitle(std::string("下一步"));
    std::weak_ptr<MemberOrderViewController> weak = self<MemberOrderViewController>();
    _btnNext->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonNext();
    });
    view()->addSubview(_btnNext);
    _tableOrder->reloadData();
}

// Redraws the discount, the amount to pay and the tip from `pricing.priceDetail`, then reloads the
// table so the counts in the rows match.
void MemberOrderViewController::refreshDikouPrice()
{
    const auto& d = pricing.priceDetail;
    // A zero `dicountPrice` shows the plain zero amount. Otherwise it shows a minus sign and
    // `shownDiscount()`, which may differ from `dicountPrice` itself.
    _labelDikou->setText(d.dicountPrice != 0 ? fmt::format("¥-{}", Tool::yuanOfFen(pricing.shownDiscount())) : fmt::format("¥{}", Tool::yuanOfFen(0)));
    _labelAllPrice->setText(fmt::format("¥{}元", Tool::yuanOfFen(d.realPrice)));
    labelTip_->setHidden(d.isShowLableTip);
    _tableOrder->reloadData();
}

// Passes the tap to `pricing` and redraws only when it accepts the change. The same answer goes
// back to the cell, so a refused step changes neither the labels nor the cell.
bool MemberOrderViewController::changeredPacketValue(RedPacketCellVO& vo, bool isMinu)
{
    if (!pricing.changeredPacketValue(vo, isMinu))
        return false;
    refreshDikouPrice();
    return true;
}

// Lets `pricing` add more kinds to `arrayPacket`; the reload in refreshDikouPrice then picks up
// the new row count.
void MemberOrderViewController::addMorePacket()
{
    pricing.addMorePacket();
    refreshDikouPrice();
}

// Called by the payment page, which gets this controller as its reload delegate. It forwards the
// call to the page that opened this one, if that page still exists.
void MemberOrderViewController::getMemberCard()
{
    if (auto d = _mDelegate.lock())
        d->refreshMemberCard();
}

void MemberOrderViewController::onButtonBack()
{
    Analytics::event("orderConfirmationEventClickReturnBtn");
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void MemberOrderViewController::onButtonNext()
{
    Analytics::event("orderConfirmationEventClickNextBtn");
    // Disabled before the request to stop a second order from a double tap. Neither answer turns
    // it back on: success pushes the payment page and failure pops this page.
    _btnNext->setEnabled(false);
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    const auto& item = _memberDetailModel;
    std::weak_ptr<MemberOrderViewController> weak = self<MemberOrderViewController>();
    ServicesPay::buyMemberCard(
        item && item->cinemaId ? item->cinemaId->longLongValue() : 0, item && item->id ? item->id->longLongValue() : 0,
        pricing._arrRedPackIds,
        [weak](std::shared_ptr<MemberCardModel> reply) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            // The payment page gets a draft order holding only the price text; the order id comes
            // from the reply, or is empty when the reply has none.
            auto draft = BuildOrderModel::create();
            draft->strAllPrice = self->pricing.allPriceText();
            auto pay = PayViewController::create();
            pay->set_orderId(reply && reply->orderId ? *reply->orderId : std::string());
            pay->set_orderModel(draft);
            pay->set_viewName(std::string("UserVIPView"));
            pay->set_Delegate(std::static_pointer_cast<reLoadMemberDelegate>(self->self<MemberOrderViewController>()));
            if (auto nav = self->navigationController())
                nav->pushViewController(pay, true);
        },
        [weak](const Error& e) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            ErrorCodeTip::showErrorCodeTip(e.code, e.message(), 2.0);
            // Pops the page 2 seconds later, the time the error tip stays up, but only if the page
            // still exists then.
            RunLoop::main().after(2.0, [weak] {
                if (auto self = weak.lock())
                    if (auto nav = self->navigationController())
                        nav->popViewController(true);
            });
        });
}

// Builds a fresh cell on every call, with no reuse. Rows below `arrayPacket.size()` are packet
// kinds and the rest are the card item. This is shared by the cell and height callbacks.
std::shared_ptr<MemberOrderTableViewCell> MemberOrderViewController::cellForRow(long row)
{
    auto cell = MemberOrderTableViewCell::create();
    cell->orderCellDelegate = std::static_pointer_cast<MemberOrderTableViewCellDelegate>(self<MemberOrderViewController>());
    const long P = long(pricing.arrayPacket.size());
    if (row < P) {
        cell->setPacketData(pricing.cellVO(size_t(row)));
        // The show-more button appears only on row 1 when exactly two kinds are shown and
        // `_packetArr` holds more. For example, with four packets and two shown, row 1 carries it,
        // row 0 does not, and row 2 is the card.
        cell->layoutPacket(row, P == 2 && row == 1 && pricing._packetArr.size() > 2);
    } else {
        cell->setMemberCellText(_memberDetailModel, _cinemaCardModel);
        cell->layoutMemberCard(row);
    }
    return cell;
}

long MemberOrderViewController::tableViewNumberOfRowsInSection(TableView&, long)
{
    // Packet rows plus `vipCount`, which is one card row after viewDidLoad.
    return long(pricing.arrayPacket.size()) + vipCount;
}

std::shared_ptr<TableViewCell> MemberOrderViewController::tableViewCellForRowAtIndexPath(TableView&,
                                                                                         const IndexPath& indexPath)
{
    return cellForRow(indexPath.row);
}

double MemberOrderViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // The height is measured by building and laying out the same cell that cellForRow returns, so
    // a row is built twice per reload. A change to the cell's layout methods changes the row
    // height too.
    return cellForRow(indexPath.row)->contentView()->frame().height();
}
