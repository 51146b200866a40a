/*
 * Computes the member-card red-packet state. start filters the arriving packets to the member-card
 * kind and shows the first two. cellVO builds row view objects lazily and caches them by row, and
 * each plus or minus tap goes through changeredPacketValue. That method updates the row,
 * recomputes which rows are dimmed, then recalculates the price. The cached view objects are
 * shared with the table rows, so the flags set here are what the rows show on their next refresh.
 * _arrRedPackIds collects the chosen packet ids in tap order, and priceDetail holds the discount,
 * the sum and the amount to pay.
 */
#include "order/MemberOrderPricing.h"

#include "core/Tool.h"
#include "order/BuildOrderPricing.h"

#include <algorithm>

std::int64_t memberCardPrice(const std::optional<Number>& discountPrice, const std::optional<Number>& price)
{
    // A missing or zero discount price both fall through to the normal price: discount 0 with
    // price 5000 gives 5000, discount 4500 gives 4500, and both missing give 0.
    const auto discount = discountPrice ? discountPrice->longLongValue() : 0;
    return discount != 0 ? discount : (price ? price->longLongValue() : 0);
}

void MemberOrderPricing::start(const std::vector<std::shared_ptr<RedPacketListModel>>& list, std::int64_t cardPrice)
{
    // Rebuilds everything from scratch, so a second call discards the earlier selection, the
    // chosen ids and the cached rows.
    _packetArr.clear();
    for (const auto& p : list)
        if (p && fenOf(p->redPacketType) == RedPacketKind::MemberCard)
            _packetArr.push_back(p);
    // At most two packets are shown at first; for example, five member-card packets give two rows,
    // and each of their view objects records three not yet shown.
    arrayPacket.assign(_packetArr.begin(), _packetArr.begin() + long(std::min<size_t>(2, _packetArr.size())));
    arrCacheData.clear();
    _arrRedPackIds.clear();
    price = cardPrice;
    // Nothing is chosen yet: the discount is 0, the sum and the amount to pay both equal the card
    // price, and the tip flag is set.
    priceDetail = { 0, price, price, true };
}

std::shared_ptr<RedPacketCellVO> MemberOrderPricing::cellVO(size_t row)
{
    // Builds the missing view objects in row order up to the requested row, but never past the
    // shown packets, so a row beyond them returns null.
    while (arrCacheData.size() <= row && arrCacheData.size() < arrayPacket.size()) {
        const auto& p = *arrayPacket[arrCacheData.size()];
        auto vo = std::make_shared<RedPacketCellVO>();
        vo->redPacketName = p.redPacketName.value_or("");
        vo->redPacketDetails = Tool::getRedPacketDetail(p.redPacketType ? p.redPacketType->toJson() : Json(),
                                                        p.useLimit ? p.useLimit->toJson() : Json(),
                                                        p.common && p.common->boolValue());
        vo->validEndTime = "有效期至" + Tool::returnTime(p.validEndTime ? p.validEndTime->toJson() : Json(), "yyyy年MM月dd日");
        vo->worth = fenOf(p.worth);
        vo->useMaxCount = fenOf(p.useMaxCount);
        vo->useLimit = fenOf(p.useLimit);
        // The number of hidden packets at build time; rows built after addMorePacket get 0.
        vo->count = long(_packetArr.size() - arrayPacket.size());
        vo->redPacketLeftCount = long(fenOf(p.totalCount));
        // These ids are the individual packets that successive plus taps take, in order.
        for (const auto& id : p.combineRedPackIdList)
            vo->currentRedPacketIDs.push_back(id.longLongValue());
        vo->isCurrency = p.common && p.common->boolValue();
        // A kind with at least two packets and a positive per-order limit offers plus and minus.
        vo->isPlusMinus = fenOf(p.totalCount) >= 2 && vo->useMaxCount > 0;
        arrCacheData.push_back(vo);
    }
    return row < arrCacheData.size() ? arrCacheData[row] : nullptr;
}

bool MemberOrderPricing::changeredPacketValue(RedPacketCellVO& vo, bool isMinus)
{
    if (isMinus) {
        // Minus on a row with nothing in use is refused and changes nothing.
        if (vo.currentCount <= 0)
            return false;
        // Removes the id the last plus added; the guard keeps a count beyond the id list from
        // indexing past it.
        if (size_t(vo.currentCount) <= vo.currentRedPacketIDs.size())
            std::erase(_arrRedPackIds, vo.currentRedPacketIDs[size_t(vo.currentCount - 1)]);
        --vo.currentCount;
        vo.isSelected = vo.currentCount != 0;
        ++vo.redPacketLeftCount;
    } else {
        // Plus is refused at the per-order limit or once every id of the kind is taken; with three
        // ids and a limit of 2, the third tap returns false.
        if (vo.currentCount == vo.useMaxCount || size_t(vo.currentCount) >= vo.currentRedPacketIDs.size())
            return false;
        _arrRedPackIds.push_back(vo.currentRedPacketIDs[size_t(vo.currentCount)]);
        ++vo.currentCount;
        vo.isSelected = true;
        --vo.redPacketLeftCount;
    }
    // Dimming has to be decided before the price. getCountResultDatas predicts coverage from the
    // old discount plus or minus this worth, and countPrice then overwrites that discount.
    filterCachedDatas(vo, isMinus);
    countPrice(getCountResultDatas(vo, isMinus));
    return true;
}

void MemberOrderPricing::filterCachedDatas(const RedPacketCellVO& vo, bool isCancel)
{
    // Choosing a common packet leaves dimming as it is. Choosing a non-common one dims every other
    // non-common row and leaves common rows and this row undimmed.
    if (!isCancel) {
        if (vo.isCurrency)
            return;
        for (const auto& o : arrCacheData)
            o->isViewAlphaHidden = o->isCurrency || o.get() == &vo;
        return;
    }
    // Cancelling a non-common packet undims every row.
    if (!vo.isCurrency) {
        for (const auto& o : arrCacheData)
            o->isViewAlphaHidden = true;
        return;
    }
    // Cancelling a common packet undims all rows when no non-common packet is still chosen.
    // Otherwise unchosen common rows are undimmed, unchosen non-common rows are dimmed, and chosen
    // rows keep their state.
    const bool nonCommonChosen = std::any_of(arrCacheData.begin(), arrCacheData.end(),
                                             [](const auto& o) { return !o->isCurrency && o->isSelected; });
    for (const auto& o : arrCacheData)
        if (!nonCommonChosen)
            o->isViewAlphaHidden = true;
        else if (!o->isSelected)
            o->isViewAlphaHidden = o->isCurrency;
}

std::vector<std::shared_ptr<RedPacketCellVO>> MemberOrderPricing::getCountResultDatas(const RedPacketCellVO& vo,
                                                                                        bool isCancel)
{
    // For example, with price 3000, a 2000 packet already counted and a 1500 one added, 3500 ≥
    // 3000, so every unchosen row is dimmed and only the chosen rows stay clear.
    const std::int64_t expected = priceDetail.dicountPrice + (isCancel ? -vo.worth : vo.worth);
    const bool covered = expected >= priceDetail.sumPrice;
    std::vector<std::shared_ptr<RedPacketCellVO>> chosen;
    for (const auto& o : arrCacheData) {
        if (covered)
            o->isViewAlphaHidden = o->isSelected;
        // Plus is offered only on rows with nothing in use, and minus only on rows with something
        // in use.
        o->isCanTouchPlus = o->currentCount == 0;
        o->isCanTouchMinus = o->currentCount != 0;
        if (o->isSelected)
            chosen.push_back(o);
    }
    return chosen;
}

void MemberOrderPricing::countPrice(const std::vector<std::shared_ptr<RedPacketCellVO>>& chosen)
{
    priceDetail.sumPrice = price;
    if (chosen.empty()) {
        // With nothing chosen, the full price is due.
        priceDetail.dicountPrice = 0;
        priceDetail.realPrice = price;
        priceDetail.isShowLableTip = true;
        return;
    }
    std::int64_t discount = 0;
    for (const auto& o : chosen)
        discount += o->currentCount * o->worth;
    priceDetail.dicountPrice = discount;
    // A covered price still leaves one fen to pay and hides the tip; 3000 against 3500 gives 1,
    // while 3000 against 2000 gives 1000.
    if (price <= discount) {
        priceDetail.realPrice = 1;
        priceDetail.isShowLableTip = false;
    } else {
        priceDetail.realPrice = price - discount;
        priceDetail.isShowLableTip = true;
    }
}

void MemberOrderPricing::addMorePacket()
{
    // Shows every member-card packet and builds the rows that were hidden, so they get their
    // dimming state below.
    arrayPacket = _packetArr;
    cellVO(arrayPacket.empty() ? 0 : arrayPacket.size() - 1);
    // Iterates a copy of the rows. Subtracting the worth first cancels the worth that
    // getCountResultDatas adds back, so coverage is judged on the current discount; countPrice
    // then recomputes the discount from the counts.
    for (const auto& o : std::vector(arrCacheData))
        if (o->isSelected) {
            priceDetail.dicountPrice -= o->worth;
            filterCachedDatas(*o, false);
            countPrice(getCountResultDatas(*o, false));
        }
}

std::string MemberOrderPricing::allPriceText() const
{
    // A zero card price yields the text "1.0"; otherwise the text is the amount to pay in fen as a
    // plain integer.
    return price == 0 ? std::string("1.0") : std::to_string(priceDetail.realPrice);
}
