/*
 * A paged list of card pack items: ticket orders, coupons, goods orders and red packets. create
 * builds a transparent table and a load-more footer. loadNewData appends the page after
 * _strNextSeq, and reloadData replaces the content, bumping _generation so that answers to older
 * page requests are dropped. A row tap needs both _isTouch, set by the owner through refreshTable,
 * and _isCanTouch, which is cleared while a detail request runs. The tap fetches the detail that
 * fits the item's kind and opens its pop-up. A delete goes from the alert to confirmDelete, then
 * to the service, then to deleteAnswered, and the list is reloaded a second later.
 */
#include "UserCardTableView.h"

#include "CardDetailView.h"
#include "ReceiveCouponView.h"
#include "ReceiveGoodsView.h"
#include "ReceiveRedPacketView.h"
#include "ExView/HudOverlayView.h"
#include "net/ErrorCodeTip.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"
#include "platform/ui/Window.h"
#include "services/ServicesOrder.h"
#include "services/ServicesRedPacket.h"

#include <algorithm>

namespace {

// The same wallet item, also as a refresh brought it again: kind and id.
bool sameItem(const std::shared_ptr<NewsCommonListModel>& a, const std::shared_ptr<NewsCommonListModel>& b)
{
    // Two entries are the same if they are the same pointer. Otherwise both need a type and equal
    // types, and then the first kind of record they both carry decides: ticket orders compare the
    // sub-order and order ids, goods compare the goods order id, and coupons compare the coupon
    // id. Sharing none of these means different.
    if (a == b)
        return true;
    if (!a || !b || !(a->dataType == b->dataType))
        return false;
    if (a->orderInfo && b->orderInfo)
        return a->orderInfo->subOrderId == b->orderInfo->subOrderId && a->orderInfo->orderId == b->orderInfo->orderId;
    if (a->goodsInfo && b->goodsInfo)
        return a->goodsInfo->goodsOrderId == b->goodsInfo->goodsOrderId;
    if (a->couponInfo && b->couponInfo)
        return a->couponInfo->couponId == b->couponInfo->couponId;
    return false;
}

} // namespace

std::shared_ptr<UserCardTableView> UserCardTableView::create(const Rect& frame, long orderType, const std::string& nextSeq,
                                                             const Items& tableData,
                                                             const std::shared_ptr<NavigationController>& navigation,
                                                             const std::shared_ptr<View>& windowView)
{
    auto list = std::make_shared<UserCardTableView>(frame, orderType);
    list->_navigation = navigation;
    list->_windowView = windowView;
    list->_strNextSeq = nextSeq;
    list->_dataArray = tableData;
    list->setBackgroundColor(Color::clear());

    auto table = TableView::create(Rect(0, 0, frame.width(), frame.height()));
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(Color::clear());
    table->setDelaysContentTouches(false);
    table->setDataSource(list);
    table->setDelegate(list);
    list->_table = table;
    list->addSubview(table);

    // The footer's closure holds the list weakly, so the footer does not keep the list alive.
    std::weak_ptr<UserCardTableView> weak = list;
    list->_footer = LoadMoreFooter::attach(table, [weak] {
        if (auto l = weak.lock())
            l->loadNewData();
    });
    // Only the valid list (1) and the past list (2) get their own end-of-list text; other types
    // keep the footer's defaults.
    if (orderType == 1 || orderType == 2) {
        list->_footer->setTitle(orderType == 1 ? "还等什么，快去购买影票吧~" : "全部看完啦~", LoadMoreState::NoMoreData);
        list->_footer->setFont(Font::boldSystemFont(14), LoadMoreState::NoMoreData);
        list->_footer->setTextColor(Color::white(0, 0.6), LoadMoreState::NoMoreData);
    }
    // An empty first page or an empty cursor marks the end right away, so pulling up sends no
    // request.
    if (tableData.empty() || nextSeq.empty())
        list->_footer->endRefreshingWithNoMoreData();
    return list;
}

UserCardTableView::UserCardTableView(const Rect& frame, long orderType) : View(frame), _orderType(orderType) {}

// ---- Paging --------------------------------------------------------------------------------

void UserCardTableView::loadNewData()
{
    // An empty cursor means the last page was already loaded.
    if (_strNextSeq.empty()) {
        _footer->endRefreshingWithNoMoreData();
        return;
    }
    std::weak_ptr<UserCardTableView> weak = self<UserCardTableView>();
    // reloadData increments _generation. An answer whose request began before a reload is
    // discarded; for example, a request at generation 3 is ignored after a reload moves the list
    // to 4. That reload has already set the footer.
    const unsigned generation = _generation;
    ServicesOrder::getOrderList_News(
        _orderType, _strNextSeq, true,
        [weak, generation](std::shared_ptr<NewsOrderListModel> page) {
            auto l = weak.lock();
            if (!l || generation != l->_generation || !page)
                return;
            // A page without a next cursor is the last one.
            l->_strNextSeq = page->nextSeq.value_or("");
            // New entries are appended with no duplicate check.
            l->_dataArray.insert(l->_dataArray.end(), page->commonList.begin(), page->commonList.end());
            l->_table->reloadData();
            if (l->_strNextSeq.empty())
                l->_footer->endRefreshingWithNoMoreData();
            else
                l->_footer->endRefreshing();
        },
        [weak, generation](const Error&) {
            // The footer stops spinning, and the cursor is kept, so the next pull asks for the
            // same page again.
            auto l = weak.lock();
            if (l && generation == l->_generation)
                l->_footer->endRefreshing();
        });
}

void UserCardTableView::reloadData(const Items& items, const std::string& nextSeq)
{
    ++_generation;
    _dataArray = items;
    _strNextSeq = nextSeq;
    _table->reloadData();
    if (items.empty() || nextSeq.empty())
        _footer->endRefreshingWithNoMoreData();
    else
        _footer->endRefreshing();
}

void UserCardTableView::refreshTable(const Rect& frame, bool isCanTouch)
{
    // The scroll is skipped when there are no rows, since row 0 would not exist.
    if (!isCanTouch && !_dataArray.empty())
        _table->scrollToRowAtIndexPath(IndexPath(0, 0), TableViewScrollPosition::Top, true);
    // The table is kept at the origin and sized to the new frame.
    _table->setFrame(Rect(0, 0, frame.width(), frame.height()));
    _isTouch = isCanTouch;
}

void UserCardTableView::refreshTableData()
{
    // The loading box goes without animation before the rows are rebuilt.
    if (auto window = windowPtr())
        HudOverlayView::hideAlertFromView(window, false);
    _table->reloadData();
}

// ---- Rows ----------------------------------------------------------------------------------

long UserCardTableView::tableViewNumberOfRowsInSection(TableView&, long) { return static_cast<long>(_dataArray.size()); }

std::shared_ptr<TableViewCell> UserCardTableView::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto cell = UserCardTableViewCell::create();
    cell->setDelegate(self<UserCardTableView>());
    const auto row = static_cast<size_t>(indexPath.row);
    // Each row gets a new cell with this list as its delegate. An index outside the data passes a
    // null item.
    cell->setValueData(row < _dataArray.size() ? _dataArray[row] : nullptr, _orderType, indexPath, _orderType == 2 ? 3 : 1);
    return cell;
}

// ---- Item taps -----------------------------------------------------------------------------

void UserCardTableView::hideBackViewSoon()
{
    std::weak_ptr<UserCardTableView> weak = self<UserCardTableView>();
    // Holds the list weakly; if the list is gone when the 0.5 s ends, nothing happens.
    RunLoop::main().after(0.5, [weak] {
        if (auto l = weak.lock())
            l->_isCanTouch = true;
    });
}

void UserCardTableView::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    if (!_isTouch || !_isCanTouch)
        return;
    const auto row = static_cast<size_t>(indexPath.row);
    // Entries of kind Other, null entries and out-of-range rows are ignored before the loading box
    // appears or taps are blocked.
    if (row >= _dataArray.size() || !_dataArray[row] || _dataArray[row]->kind() == CardPackItem::Kind::Other)
        return;
    // Taps are blocked before the request is sent, so a quick second tap cannot open a second
    // pop-up.
    _isCanTouch = false;
    if (auto window = windowPtr())
        HudOverlayView::showDefaultLoadingAlertOnView(window, "加载中...", false, false);
    openDetail(_dataArray[row], indexPath.row);
}

void UserCardTableView::openDetail(const std::shared_ptr<NewsCommonListModel>& item, long row)
{
    std::weak_ptr<UserCardTableView> weak = self<UserCardTableView>();
    // Taps come back 0.5 s later, and the error tip appears even if the list has gone.
    auto failure = [weak](const Error& error) {
        if (auto l = weak.lock())
            l->hideBackViewSoon();
        ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2);
    };
    // The detail has arrived: the loading box goes, and taps come back 0.5 s later.
    auto arrived = [weak]() -> std::shared_ptr<UserCardTableView> {
        auto l = weak.lock();
        if (!l)
            return nullptr;
        if (auto window = l->windowPtr())
            HudOverlayView::hideAlertFromView(window, true);
        l->hideBackViewSoon();
        return l;
    };
    // An entry without a type sends 0 to the coupon and goods requests.
    const long long dataType = item->dataType ? item->dataType->longLongValue() : 0;
    switch (item->kind()) {
    case CardPackItem::Kind::TicketOrder:
        ServicesOrder::getOrderDetial(
            item->orderInfo ? item->orderInfo->orderId.value_or("") : std::string(),
            [arrived, row](std::shared_ptr<OrderInfoModel> order) {
                auto l = arrived();
                if (!l || !order)
                    return;
                const int type = l->_orderType == 2 ? CardDetailDisplayType::forPastOrder(*order) : CardDetailDisplayType::Valid;
                if (auto cell = std::dynamic_pointer_cast<UserCardTableViewCell>(l->_table->cellForRowAtIndexPath(IndexPath(0, row))))
                    cell->setCardType(type);
                auto popup = CardDetailView::create(Screen::main().bounds(), l->navigation(), type, order);
                popup->showOn(l->windowView());
            },
            failure);
        break;
    case CardPackItem::Kind::Coupon:
        ServicesOrder::getCouponInfoNew(
            item->couponInfo && item->couponInfo->couponId ? item->couponInfo->couponId->longLongValue() : 0, dataType,
            [arrived, item, dataType](std::shared_ptr<NewsCouponInfoModel> coupon) {
                auto l = arrived();
                if (!l || !coupon)
                    return;
                ReceiveCouponView::create(Screen::main().bounds(), l->navigation(), coupon, item, static_cast<int>(dataType),
                                          static_cast<int>(l->_orderType))
                    ->showOn(l->windowView());
            },
            failure);
        break;
    case CardPackItem::Kind::GoodsOrder:
        ServicesOrder::getGoodsDetial(
            item->goodsInfo ? item->goodsInfo->goodsOrderId.value_or("") : std::string(),
            [arrived, dataType](std::shared_ptr<GoodsListDetialModel> goods) {
                auto l = arrived();
                if (!l || !goods)
                    return;
                ReceiveGoodsView::create(Screen::main().bounds(), l->navigation(), goods, static_cast<int>(dataType),
                                         static_cast<int>(l->_orderType))
                    ->showOn(l->windowView());
            },
            failure);
        break;
    case CardPackItem::Kind::RedPacket: {
        // The quantity comes from the list entry before the request is sent, and it replaces
        // whatever quantity the fetched packet carries.
        const auto quantity = item->couponInfo ? item->couponInfo->quantity : std::nullopt;
        ServicesRedPacket::getRedPacketDetail(
            item->couponInfo ? item->couponInfo->couponId : std::nullopt,
            [arrived, quantity](std::shared_ptr<RedPacketModel> packet) {
                auto l = arrived();
                if (!l || !packet)
                    return;
                packet->quantity = quantity;
                ReceiveRedPacketView::create(Screen::main().bounds(), l->navigation(), packet, static_cast<int>(l->_orderType))
                    ->showOn(l->windowView());
            },
            failure);
        break;
    }
    // Other entries are filtered out when the row is tapped.
    case CardPackItem::Kind::Other:
        break;
    }
}

// ---- Delete --------------------------------------------------------------------------------

void UserCardTableView::deleteCell(const IndexPath& indexPath)
{
    // A second delete while the alert is on screen is ignored.
    if (_deleteAlert && _deleteAlert->isVisible())
        return;
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= _dataArray.size())
        return;
    // The item and the cell are taken now: a refresh while the alert shows must not move the
    // delete to another item.
    auto item = _dataArray[row];
    // The cell is held weakly because it can leave the table while the alert is open.
    std::weak_ptr<UserCardTableViewCell> cell =
        std::dynamic_pointer_cast<UserCardTableViewCell>(_table->cellForRowAtIndexPath(indexPath));
    std::weak_ptr<UserCardTableView> weak = self<UserCardTableView>();
    _deleteAlert = SystemAlert::create("删除订单", "删除订单后，将不能恢复\n确认删除此订单？", { "取消", "确定" },
                                       [weak, item, cell](SystemAlert&, long index) {
                                           if (auto l = weak.lock())
                                               l->confirmDelete(item, cell, index);
                                       });
    _deleteAlert->show();
}

void UserCardTableView::confirmDelete(const std::shared_ptr<NewsCommonListModel>& item,
                                      std::weak_ptr<UserCardTableViewCell> cell, long buttonIndex)
{
    // Any button other than index 1 ("确定") cancels the delete and restores the cell.
    if (buttonIndex != 1) {
        if (auto c = cell.lock())
            c->deleteCellCancel();
        return;
    }
    std::weak_ptr<UserCardTableView> weak = self<UserCardTableView>();
    auto success = [weak, item](std::shared_ptr<DeleteSubOrderModel>) {
        if (auto l = weak.lock())
            l->deleteAnswered(item, true, "删除成功");
    };
    auto failure = [weak, item](const Error& error) {
        if (auto l = weak.lock())
            l->deleteAnswered(item, false, error.message());
    };
    // The record present picks the request: a ticket sends its sub-order id with 1, goods send
    // their goods order id with 4, and a coupon sends its id and the entry's type, with 0 for
    // either one if it is missing. An entry with none of the three sends nothing.
    if (item->orderInfo)
        ServicesOrder::orderDelete(item->orderInfo->subOrderId.value_or(""), 1, success, failure);
    else if (item->goodsInfo)
        ServicesOrder::orderDelete(item->goodsInfo->goodsOrderId.value_or(""), 4, success, failure);
    else if (item->couponInfo)
        ServicesOrder::couponDelete(item->couponInfo->couponId ? item->couponInfo->couponId->longLongValue() : 0,
                                    item->dataType ? item->dataType->longLongValue() : 0, success, failure);
    // The cell is marked deleted as soon as the request is sent, before any answer comes back.
    if (auto c = cell.lock())
        c->deleteCellOK();
}

// Success removes every entry that sameItem matches, not just the captured pointer, so the item
// also goes if a refresh replaced or repeated it. On success or failure, the loading box goes and
// the table is rebuilt one second after the message shows.
void UserCardTableView::deleteAnswered(const std::shared_ptr<NewsCommonListModel>& item, bool ok, const std::string& message)
{
    auto window = windowPtr();
    if (window)
        HudOverlayView::showDefaultDoneAlertOnView(window, message, false, !ok);
    if (ok)
        _dataArray.erase(std::remove_if(_dataArray.begin(), _dataArray.end(),
                                        [&item](const auto& other) { return sameItem(item, other); }),
                         _dataArray.end());
    std::weak_ptr<UserCardTableView> weak = self<UserCardTableView>();
    RunLoop::main().after(1.0, [weak] {
        if (auto l = weak.lock())
            l->refreshTableData();
    });
}
