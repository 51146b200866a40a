/*
 * Shows the orders under refund as a list of fixed 80-point rows inside a transparent table that
 * fills the view. create copies the orders and keeps the navigation controller and the card pack
 * screen's view weakly. A tap blocks further taps, shows a loading box and asks for the order's
 * detail. When the answer comes, the detail is shown as under refund on the screen's view, and
 * taps come back 0.5 s later whether the request succeeded or failed.
 */
#include "UserCardRefundTableView.h"

#include "CardDetailView.h"
#include "ExView/HudOverlayView.h"
#include "core/Tool.h"
#include "net/ErrorCodeTip.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "services/ServicesOrder.h"

namespace {

// A 14-point black label on a clear background; rows align left unless told otherwise.
std::shared_ptr<Label> rowLabel(const Rect& frame, const std::string& text, TextAlignment alignment = TextAlignment::Left)
{
    auto l = Label::create(frame);
    l->setFont(Font::systemFont(14));
    l->setTextColor(Color::black());
    l->setBackgroundColor(Color::clear());
    l->setTextAlignment(alignment);
    l->setText(text);
    return l;
}

} // namespace

std::shared_ptr<UserCardRefundTableView> UserCardRefundTableView::create(
    const Rect& frame, const Orders& arrayRefunds, const std::shared_ptr<NavigationController>& navigation,
    const std::shared_ptr<View>& windowView)
{
    auto list = std::make_shared<UserCardRefundTableView>(frame);
    list->_arrList = arrayRefunds;
    list->_nav = navigation;
    list->_windowView = windowView;
    auto table = TableView::create(Rect(0, 0, frame.width(), frame.height()));
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(Color::clear());
    table->setDataSource(list);
    table->setDelegate(list);
    list->_table = table;
    list->addSubview(table);
    return list;
}

long UserCardRefundTableView::tableViewNumberOfRowsInSection(TableView&, long) { return static_cast<long>(_arrList.size()); }

std::shared_ptr<TableViewCell> UserCardRefundTableView::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    auto cell = TableViewCell::create(TableViewCellStyle::Default, "Cell");
    cell->setBackgroundColor(Color::clear());
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    const auto row = static_cast<size_t>(indexPath.row);
    // An index outside the list, or a null entry, gives an empty transparent cell.
    auto order = row < _arrList.size() ? _arrList[row] : nullptr;
    if (!order)
        return cell;
    const double w = bounds().width();
    auto content = cell->contentView();
    // The white card is 75 points high inside an 80-point row, which leaves a 5-point gap between
    // cards.
    auto card = View::create(Rect(0, 0, w, 75));
    card->setBackgroundColor(Color::white());
    content->addSubview(card);
    content->addSubview(rowLabel(Rect(15, 20, 200, 14), order->cinemaName.value_or("")));
    content->addSubview(rowLabel(Rect(15, 44, w - 30, 14), order->movieTitle.value_or("")));
    // The show time is right-aligned in a 200-point label that starts 215 from the right edge, so
    // it ends 15 points from the edge, matching the left inset.
    if (order->startPlayTime)
        content->addSubview(rowLabel(Rect(w - 215, 44, 200, 14),
                                     Tool::returnTime(order->startPlayTime->toJson(), "MM月dd日     HH:mm"), TextAlignment::Right));
    return cell;
}

void UserCardRefundTableView::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    const auto row = static_cast<size_t>(indexPath.row);
    // _isCanTouch stays false until 0.5 s after the detail answer, so repeated taps while the
    // request runs open nothing. Out-of-range rows and null orders are ignored before the flag is
    // touched.
    if (!_isCanTouch || row >= _arrList.size() || !_arrList[row])
        return;
    _isCanTouch = false;
    if (auto window = windowPtr())
        HudOverlayView::showDefaultLoadingAlertOnView(window, "加载中...", false, false);
    std::weak_ptr<UserCardRefundTableView> weak = self<UserCardRefundTableView>();
    // Both closures capture this weak reference, so a pending request does not keep the list
    // alive. If the list is gone, re-enabling does nothing.
    auto hideBackView = [weak] {
        RunLoop::main().after(0.5, [weak] {
            if (auto l = weak.lock())
                l->_isCanTouch = true;
        });
    };
    ServicesOrder::getOrderDetial(
        _arrList[row]->orderId.value_or(""),
        [weak, hideBackView](std::shared_ptr<OrderInfoModel> order) {
            auto l = weak.lock();
            if (!l)
                return;
            if (auto window = l->windowPtr())
                HudOverlayView::hideAlertFromView(window, true);
            // A null order opens no detail, but taps still come back.
            if (order) {
                auto popup = CardDetailView::create(Screen::main().bounds(), l->_nav.lock(), CardDetailDisplayType::Refunding, order);
                popup->showOn(l->_windowView.lock());
            }
            hideBackView();
        },
        [hideBackView](const Error& error) {
            hideBackView();
            // The error tip appears even after the list has gone.
            ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2);
        });
}
