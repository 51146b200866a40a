/*
 * Builds the red packet pop-up. create makes the view, keeps the navigation controller weakly and
 * calls initCtrl, which lays out the blurred header, the use-state label for the past list and a
 * two-row table; the title is set last. The order type alone picks the layout: 1 gives a table
 * under a 68-point header, 2 adds the state label and moves the table to 98, and any other value
 * leaves only the header and the close button. The table's height and cell callbacks each build a
 * new cell through makeCell, so a row's height always comes from the same content it shows.
 */
#include "ReceiveRedPacketView.h"

#include "CardPackViews.h"

namespace {
// Table top for the valid list. The past list uses 98 instead, which clears the state label at y
// 83 with height 14 (83 + 14 = 97).
constexpr double kRedPacketHeaderHeight = 68;

// Any status other than 1, 2 or 3 gives an empty label, including the 0 passed when there is no
// packet.
const char* useStateText(long long useStatus)
{
    switch (useStatus) {
    case 1:
        return "已使用";
    case 2:
        return "未使用";
    case 3:
        return "已过期";
    default:
        return "";
    }
}

} // namespace

std::shared_ptr<ReceiveRedPacketView> ReceiveRedPacketView::create(const Rect& frame,
                                                                   const std::shared_ptr<NavigationController>& navigation,
                                                                   const std::shared_ptr<RedPacketModel>& packet,
                                                                   int orderType)
{
    auto view = std::make_shared<ReceiveRedPacketView>(frame, packet, orderType);
    view->initWithFrame();
    view->_navigation = navigation;
    view->setBackgroundColor(cardpack::kPanelBackground);
    view->initCtrl();
    // _lableCinema is only assigned inside initCtrl, so the title has to be set after it runs. A
    // null packet gives an empty title.
    view->_lableCinema->setText(packet ? cardpack::text(packet->redPacketName) : "");
    return view;
}

ReceiveRedPacketView::ReceiveRedPacketView(const Rect& frame, std::shared_ptr<RedPacketModel> packet, int orderType)
    : BaseAnimationView(frame), _myOrderType(orderType), _redPacketModel(std::move(packet))
{
}

void ReceiveRedPacketView::initCtrl()
{
    const double W = cardpack::screenWidth(), H = Screen::main().bounds().height();
    auto header = cardpack::blurredHeader();
    _imageViewHead = header.image;
    _lableCinema = header.title;
    addSubview(_imageViewHead);

    double tableTop = 0;
    // tableTop stays 0 for any other order type, so no table is made and _tableView stays null.
    if (_myOrderType == 1) {
        tableTop = kRedPacketHeaderHeight;
    } else if (_myOrderType == 2) {
        _statusLabel = cardpack::label(Font::systemFont(14));
        _statusLabel->setFrame(Rect(15, 83, 100, 14));
        _statusLabel->setText(useStateText(_redPacketModel ? _redPacketModel->useStatusValue() : 0));
        addSubview(_statusLabel);
        tableTop = 98;
    }
    if (tableTop > 0) {
        // The table fills the rest of the screen height; for example, with H = 667 and order type
        // 1 it is 667 − 68 = 599 high.
        _tableView = TableView::create(Rect(0, tableTop, W, H - tableTop));
        _tableView->setBackgroundColor(cardpack::kPanelBackground);
        _tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        _tableView->setAllowsSelection(false);
        _tableView->setDataSource(self<ReceiveRedPacketView>());
        _tableView->setDelegate(self<ReceiveRedPacketView>());
        addSubview(_tableView);
    }
    // This runs after the header and the table are added, so neither of them covers the close
    // button.
    bringSubviewToFront(btnClose());
}

// No cell is reused; each call builds and fills a new one. Row 0 is the packet itself, with a
// background inset 15 points on each side and 150 high; every other row gets the totals and usage
// notes.
std::shared_ptr<ReceiveGoodsTableViewCell> ReceiveRedPacketView::makeCell(long row) const
{
    auto cell = ReceiveGoodsTableViewCell::create("ReceiveGoodsTableViewCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    if (row == 0) {
        cell->_labelBg->setFrame(Rect(15, 20, cardpack::screenWidth() - 30, 150));
        cell->setRedPacketCellFrame(_redPacketModel);
    } else {
        cell->setRedPacketTotalInfoCellFrame(_redPacketModel);
    }
    return cell;
}

double ReceiveRedPacketView::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    // The height is measured on a cell built just for this call. Row 0 gets 5 extra points, so a
    // content height of 170 gives 175.
    const double height = makeCell(indexPath.row)->contentHeight();
    return indexPath.row == 0 ? height + 5 : height;
}

std::shared_ptr<TableViewCell> ReceiveRedPacketView::tableViewCellForRowAtIndexPath(TableView&, const IndexPath& indexPath)
{
    return makeCell(indexPath.row);
}
