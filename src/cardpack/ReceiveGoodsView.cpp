/*
 * Supplies the goods-order details that the shared ReceiveItemView panel asks for: the title, a
 * fixed row list, the starting state, the exchange kind and instruction, and one fill per row
 * kind. Both redemption paths call ServicesOrder::exchangeGoods with the order's goodsOrderId; the
 * button path sends no code. On success, markTaken writes the take onto the shared model, so the
 * reloaded top row shows the result.
 */
#include "ReceiveGoodsView.h"

#include "CardPackFields.h"
#include "services/ServicesOrder.h"

#include <cstdlib>

std::shared_ptr<ReceiveGoodsView> ReceiveGoodsView::create(const Rect& frame,
                                                           const std::shared_ptr<NavigationController>& navigation,
                                                           const std::shared_ptr<GoodsListDetialModel>& goods, int type,
                                                           int orderType)
{
    auto view = std::make_shared<ReceiveGoodsView>(frame, goods, type, orderType);
    view->setNavigationController(navigation);
    // build runs only after navigation is set and the object is owned by a shared_ptr, because it
    // registers the view as the table's data source and delegate through self<ReceiveItemView>().
    view->build();
    return view;
}

// The base keeps orderType (1 valid, 2 past), which decides the top row; _orderType stores the
// separate type argument.
ReceiveGoodsView::ReceiveGoodsView(const Rect& frame, std::shared_ptr<GoodsListDetialModel> goods, int type, int orderType)
    : ReceiveItemView(frame, orderType), _goodsModel(std::move(goods)), _orderType(type)
{
}

std::string ReceiveGoodsView::titleText() const { return _goodsModel ? cardpack::text(_goodsModel->cinemaName) : ""; }

std::vector<ReceiveItemView::Row> ReceiveGoodsView::rows() const
{
    // Every goods pop-up has the same five rows, so Row::Empty never appears here.
    return { Row::Top, Row::Item, Row::Totals, Row::Cinema, Row::CusCenter };
}

bool ReceiveGoodsView::startsInResult() const
{
    // A null model or a missing useStatus leaves the pop-up in the entry state; any non-zero value
    // opens it on the result.
    return _goodsModel && _goodsModel->useStatus && _goodsModel->useStatus->longLongValue() != 0;
}

long ReceiveGoodsView::exchangeType() const
{
    // A text holding an integer; a missing one reads as 0.
    return _goodsModel ? std::strtol(cardpack::text(_goodsModel->exchangeType).c_str(), nullptr, 10) : 0;
}

std::string ReceiveGoodsView::exchangeDesc() const { return _goodsModel ? cardpack::text(_goodsModel->exchangeDesc) : ""; }

void ReceiveGoodsView::fillResult(ReceiveGoodsTableViewCell& cell) const { cell.setTopCellFrameSuccess(_goodsModel); }

void ReceiveGoodsView::fillRow(ReceiveGoodsTableViewCell& cell, Row row) const
{
    // Row::Top is filled by the base through fillResult or the entry path, so it falls to default
    // along with Empty.
    switch (row) {
    case Row::Item:
        cell.setGoodsCellFrame(_goodsModel);
        break;
    case Row::Totals:
        cell.setTotalInfoCellFrame(_goodsModel);
        break;
    case Row::Cinema:
        cell.setCinemaCellFrame(_goodsModel);
        break;
    case Row::CusCenter:
        cell.setCusCenterCellFrame();
        break;
    default:
        break;
    }
}

void ReceiveGoodsView::sendCode(const std::string& code, Done done, Failed failed)
{
    // The request's result is dropped; done takes no argument.
    ServicesOrder::exchangeGoods(_goodsModel ? _goodsModel->goodsOrderId : std::nullopt, code,
                                 [done](std::shared_ptr<RequestResult>) { done(); }, failed);
}

void ReceiveGoodsView::sendButton(Done done, Failed failed)
{
    ServicesOrder::exchangeGoods(_goodsModel ? _goodsModel->goodsOrderId : std::nullopt, std::nullopt,
                                 [done](std::shared_ptr<RequestResult>) { done(); }, failed);
}

void ReceiveGoodsView::markTaken(std::int64_t epochMillis)
{
    if (!_goodsModel)
        return;
    // Sets useStatus to 1 and stamps exchangeTime with the millisecond clock value passed from
    // redeemed, so setTopCellFrameSuccess shows the taken state on reload.
    _goodsModel->useStatus = Number(1);
    _goodsModel->exchangeTime = Number(static_cast<long long>(epochMillis));
}
