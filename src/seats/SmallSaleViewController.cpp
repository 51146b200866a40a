/*
 * Runs the concession step between seat choice and order confirmation. `viewDidLoad` builds the
 * header, the table and the buttons, sets the total to the ticket subtotal, and loads the goods
 * passed in through `_arrList`. Each goods item becomes a `SmallSaleModel` row in `_arrData`. Plus
 * and minus taps come back through `changeValue`, which moves each row's count and `totalPrice`
 * together. A refresh notification refetches the list and resets both. `onButtonNext` turns the
 * rows with a count into an `OrderHandOver` for order confirmation.
 */
#include "seats/SmallSaleViewController.h"

#include "ExView/HudOverlayView.h"
#include "ExView/PageStyle.h"
#include "ExView/SmallViews.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "seats/OrderHandOver.h"
#include "services/ServicesOrder.h"

#include <cmath>
#include <fmt/format.h>

// Removes the notification observer that `viewDidLoad` registers.
SmallSaleViewController::~SmallSaleViewController() { NotificationCenter::defaultCenter().removeObserver(this); }

// The ticket price from the order, in fen, rounded to a whole number. For example, "7000.4" gives
// 7000. It is 0 when there is no order or the text is not a number.
std::int64_t SmallSaleViewController::ticketSubtotal() const
{
    if (!_orderModel)
        return 0;
    auto n = Number::fromString(_orderModel->strFilmPrice);
    return n ? std::llround(n->doubleValue()) : 0;
}

// 0 when there is no order or it has no card id.
std::int64_t SmallSaleViewController::cardId() const
{
    return _orderModel && _orderModel->strCardId ? _orderModel->strCardId->longLongValue() : 0;
}

void SmallSaleViewController::viewDidLoad()
{
    const double S = Device::current().screenWidth(), H = Device::current().screenHeight();
    view()->setBackgroundColor(kit::kPageBackground);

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
    cinema->setText(_orderModel ? _orderModel->strCinema : std::string());
    view()->addSubview(cinema);

    // The table runs from the 70-point header down to 65 points above the bottom. On a screen 667
    // high it ends at 602, just above the buttons at H - 63 = 604.
    _myTable = TableView::create(Rect { 0, 70, S, H - 65 - 70 });
    _myTable->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    _myTable->setBackgroundColor(kit::kPageBackground);
    _myTable->setDataSource(self<SmallSaleViewController>());
    _myTable->setDelegate(self<SmallSaleViewController>());
    view()->addSubview(_myTable);

    // All handlers capture the screen weakly, so the buttons and the notification center do not
    // keep it alive.
    std::weak_ptr<SmallSaleViewController> weak = self<SmallSaleViewController>();
    auto back = Button::create(Rect { 10, H - 63, 53, 53 });
    back->setImage(Image::named("btn_toback.png"));
    back->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    back->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonBack();
    });
    view()->addSubview(back);
    auto next = Button::create(Rect { S - 63, H - 63, 53, 53 });
    next->setImage(Image::named("btn_forward.png"));
    next->setImage(Image::named("btn_forward_selected.png"), ControlState::Highlighted);
    next->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonNext();
    });
    view()->addSubview(next);

    _lablePriceSum = Label::create(Rect { S - 278, H - 60, 200, 50 });
    _lablePriceSum->setFont(Font::systemFont(17));
    _lablePriceSum->setTextAlignment(TextAlignment::Right);
    view()->addSubview(_lablePriceSum);
    // The total starts at the ticket subtotal; each concession tap then adds or removes that row's
    // price.
    resetTotal();

    // A copy is passed because `loadGoodsData` reassigns `_arrList` while it reads its argument.
    auto given = _arrList;
    loadGoodsData(given);
    NotificationCenter::defaultCenter().addObserver(self<SmallSaleViewController>(), "notifition_refreshSmallSale",
                                                    [weak](const Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->refreshData();
                                                    });
}

void SmallSaleViewController::viewWillAppear(bool)
{
    Analytics::beginLogPageView("进入卖品选择页");
    // The swipe-back gesture is turned off while this page is shown, so leaving happens through
    // the back button. It is not turned back on here.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void SmallSaleViewController::viewDidDisappear(bool) { Analytics::endLogPageView("退出卖品选择页"); }

void SmallSaleViewController::resetTotal()
{
    totalPrice = ticketSubtotal();
    _lablePriceSum->setText(fmt::format("合计：¥{}元", Tool::yuanOfFen(totalPrice)));
}

void SmallSaleViewController::showChangedTotal()
{
    _lablePriceSum->setText(fmt::format("合计 : ¥{}元", Tool::yuanOfFen(totalPrice)));
}

// Keeps only the goods that `offeredGoods` returns for this order's card and appends one row per
// goods item to `_arrData`. It does not clear `_arrData`, which is why `refreshData` empties the
// list before calling it.
void SmallSaleViewController::loadGoodsData(const std::vector<std::shared_ptr<GoodsListModel>>& list)
{
    _arrList = offeredGoods(list, cardId());
    for (const auto& goods : _arrList)
        _arrData.push_back(SmallSaleModel::make(*goods, cardId()));
    _myTable->reloadData();
}

void SmallSaleViewController::refreshData()
{
    // Clearing the rows and resetting the total together keeps `totalPrice` matching the row
    // counts, which all start again from the fetched models. Reloading with no rows keeps the
    // table from reading rows that are gone.
    _arrData.clear();
    resetTotal();
    _myTable->reloadData();
    std::weak_ptr<SmallSaleViewController> weak = self<SmallSaleViewController>();
    ServicesOrder::getGoodsList(
        Config::getCinemaId(), cardId(), _showTimeId,
        [weak](std::vector<std::shared_ptr<GoodsListModel>> list) {
            auto self = weak.lock();
            if (!self)
                return;
            HudOverlayView::hideAlertFromView(self->view(), true);
            self->loadGoodsData(list);
        },
        [weak](const Error&) {
            if (auto self = weak.lock())
                HudOverlayView::hideAlertFromView(self->view(), true);
        });
}

void SmallSaleViewController::changeValue(const std::shared_ptr<SmallSaleModel>& row, bool isPlus)
{
    // Ignores rows that are no longer in `_arrData`, such as a tap from a cell filled before a
    // refresh; otherwise the total would move for a row that is no longer counted.
    if (!row || std::find(_arrData.begin(), _arrData.end(), row) == _arrData.end())
        return;
    if (isPlus) {
        // For example, with `_maxCount` 2 and a count of 2, plus changes nothing and shows a
        // warning for one second. Minus at 0 does nothing.
        if (row->_count < row->_maxCount) {
            ++row->_count;
            totalPrice += row->_price;
            showChangedTotal();
        } else {
            Tool::showWarningTip(fmt::format("超过购买数量，最多购买{}份", row->_maxCount), 1.0);
        }
    } else if (row->_count > 0) {
        --row->_count;
        totalPrice -= row->_price;
        showChangedTotal();
    }
    _myTable->reloadData();
}

void SmallSaleViewController::onButtonNext()
{
    Analytics::event("goodsSelectionEventClickNextBtn");
    // The order's total price is written as fen with one decimal place. For example, a
    // `totalPrice` of 10000 becomes "10000.0".
    if (_orderModel)
        _orderModel->strAllPrice = fmt::format("{:.1f}", double(totalPrice));
    OrderHandOver v;
    for (const auto& row : _arrData)
        if (row->_count > 0) {
            v.arrayGoods.push_back(row->goodsText());
            v.arrGoods.push_back(row);
        }
    // For each chosen row, in row order, every goods item with the same id is added, so
    // `arrGoodsList` follows `arrGoods`.
    for (const auto& row : v.arrGoods)
        for (const auto& goods : _arrList)
            if (goods->goodsId && goods->goodsId->longLongValue() == row->_goodsId)
                v.arrGoodsList.push_back(goods);
    v.orderModel = _orderModel;
    // The goods part of the total. For example, tickets at 7000 and two items at 1500 give a total
    // of 10000 and a goods subtotal of 3000.
    v.smallSalePrice = totalPrice - ticketSubtotal();
    v.arrSmallSale = _arrData;
    v.isHaveSale = true;
    v.arrGoodListModel = _arrList;
    v.priceListModel = priceListModel;
    // The total number of items across all rows, not the number of distinct rows.
    for (const auto& row : _arrData)
        v.smallSaleCount += row->_count;
    OrderHandOver::pushBuildOrder(navigationController(), v);
}

void SmallSaleViewController::onButtonBack()
{
    Analytics::event("goodsSelectionEventClickReturnBtn");
    if (auto nav = navigationController())
        nav->popViewController(true);
}

long SmallSaleViewController::tableViewNumberOfRowsInSection(TableView&, long) { return long(_arrData.size()); }

std::shared_ptr<TableViewCell> SmallSaleViewController::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                       const IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell<SmallSaleTableViewCell>(SmallSaleTableViewCell::kReuseIdentifier);
    if (!cell)
        cell = SmallSaleTableViewCell::create();
    // The delegate is set each time a cell is handed out, because a reused cell may come back from
    // the queue without it.
    cell->saleCellDelegate = std::static_pointer_cast<SmallSaleTableViewCellDelegate>(self<SmallSaleViewController>());
    cell->setCellData(_arrData[size_t(indexPath.row)]);
    cell->setCellFrame();
    return cell;
}

// The height comes from laying out one spare cell with the row's data. `setCellFrame` sets its
// content view to the end time's bottom plus 25, which is the same height the shown cell gets.
double SmallSaleViewController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    if (!_measuringCell)
        _measuringCell = SmallSaleTableViewCell::create();
    _measuringCell->setCellData(_arrData[size_t(indexPath.row)]);
    _measuringCell->setCellFrame();
    return _measuringCell->contentView()->frame().height();
}
