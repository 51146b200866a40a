/*
 * Supplies the coupon-specific parts of the shared ReceiveItemView pop-up for one exchange coupon:
 * the title, the rows, the starting state, each row's contents and the two redemption requests.
 * The tapped list item's kind picks the title and rows. The coupon model supplies the row contents
 * and the ids sent to the server. On success, markTaken rewrites that model so the result row
 * reads as taken.
 */
#include "ReceiveCouponView.h"

#include "CardPackFields.h"
#include "services/ServicesOrder.h"

std::shared_ptr<ReceiveCouponView> ReceiveCouponView::create(const Rect& frame,
                                                             const std::shared_ptr<NavigationController>& navigation,
                                                             const std::shared_ptr<NewsCouponInfoModel>& coupon,
                                                             const std::shared_ptr<NewsCommonListModel>& item, int type,
                                                             int orderType)
{
    // Construction and build() are separate steps, so views made here are built with the
    // navigation controller already set.
    auto view = std::make_shared<ReceiveCouponView>(frame, coupon, item, type, orderType);
    view->setNavigationController(navigation);
    view->build();
    return view;
}

ReceiveCouponView::ReceiveCouponView(const Rect& frame, std::shared_ptr<NewsCouponInfoModel> coupon,
                                     std::shared_ptr<NewsCommonListModel> item, int type, int orderType)
    : ReceiveItemView(frame, orderType), _couponModel(std::move(coupon)), _orderModel(std::move(item)), _couponType(type)
{
}

long long ReceiveCouponView::itemDataType() const
{
    // Reads 0 when the item or its field is absent, and 0 lands in the default branches below: an
    // empty title and five Empty rows.
    return _orderModel && _orderModel->dataType ? _orderModel->dataType->longLongValue() : 0;
}

std::int64_t ReceiveCouponView::couponId() const
{
    // Reads 0 when the coupon or its id is absent, and that 0 is then what both redemption
    // requests send.
    return _couponModel && _couponModel->couponId ? _couponModel->couponId->longLongValue() : 0;
}

std::string ReceiveCouponView::titleText() const
{
    if (!_couponModel)
        return "";
    switch (itemDataType()) {
    case 2:
    case 3:
        return cardpack::text(_couponModel->cinemaName);
    case 8:
        return cardpack::text(_couponModel->couponName);
    default:
        return "";
    }
}

std::vector<ReceiveItemView::Row> ReceiveCouponView::rows() const
{
    // Kinds 2 and 3 get the cinema row and kind 8 does not. Any other kind gets five Empty rows,
    // matching its empty title.
    switch (itemDataType()) {
    case 2:
    case 3:
        return { Row::Top, Row::Item, Row::Cinema, Row::CusCenter };
    case 8:
        return { Row::Top, Row::Item, Row::CusCenter };
    default:
        return std::vector<Row>(5, Row::Empty);
    }
}

bool ReceiveCouponView::startsInResult() const
{
    // Only a status of exactly 2 makes this false for a present coupon. A coupon with no status
    // counts as true, and no coupon at all as false.
    return _couponModel && !(_couponModel->couponStatus && _couponModel->couponStatus->longLongValue() == 2);
}

long ReceiveCouponView::exchangeType() const
{
    return _couponModel && _couponModel->exchangeType ? _couponModel->exchangeType->longLongValue() : 0;
}

std::string ReceiveCouponView::exchangeDesc() const { return _couponModel ? cardpack::text(_couponModel->exchangeDesc) : ""; }

void ReceiveCouponView::fillResult(ReceiveGoodsTableViewCell& cell) const
{
    cell.setCouponSuccessTopCellFrameSuccess(_couponModel);
}

void ReceiveCouponView::fillRow(ReceiveGoodsTableViewCell& cell, Row row) const
{
    switch (row) {
    case Row::Item:
        cell.setCouponCellFrame(_couponModel);
        break;
    case Row::Cinema:
        cell.setCouponCinemaCellFrame(_couponModel);
        break;
    case Row::CusCenter:
        cell.setCouponCusCenterCellFrame();
        break;
    default:
        break;
    }
}

void ReceiveCouponView::sendCode(const std::string& code, Done done, Failed failed)
{
    // The request's result is dropped, so done learns only that the call succeeded. The staff code
    // goes along with the coupon id and type.
    ServicesOrder::userCouponNew(couponId(), _couponType, code, [done](std::shared_ptr<RequestResult>) { done(); }, failed);
}

void ReceiveCouponView::sendButton(Done done, Failed failed)
{
    ServicesOrder::userCoupon(couponId(), _couponType, [done](std::shared_ptr<RequestResult>) { done(); }, failed);
}

void ReceiveCouponView::markTaken(std::int64_t epochMillis)
{
    if (!_couponModel)
        return;
    // Status 1 with this use time makes setCouponSuccessTopCellFrameSuccess show 已成功领取 with the
    // time line.
    _couponModel->couponStatus = Number(1);
    _couponModel->useDate = Number(static_cast<long long>(epochMillis));
}
