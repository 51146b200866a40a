/*
 * Prices concessions and turns them into order rows. offeredGoods keeps the items that have a
 * price for the order's member card, SmallSaleModel::make builds a row from an item through
 * goodsUnitPrice, and goodsIdAndCountList and goodsSubtotal read the rows back once counts are
 * set. reprice reruns the unit-price lookup when the card changes. The rest binds the goods
 * records' JSON keys to their members.
 */
#include "GoodsModels.h"
#include "models/TicketFieldKeys.h"

#include "platform/foundation/Date.h"

#include <fmt/format.h>

long long GoodsListDetialModel::exchangeTypeValue() const
{
    if (!exchangeType)
        return 0;
    // "1" gives 1; an unparseable text gives 0, the same as a missing one.
    auto n = Number::fromString(*exchangeType);
    return n ? n->longLongValue() : 0;
}

GoodsUnitPrice goodsUnitPrice(const priceDataModel* prices, std::int64_t cardId)
{
    GoodsUnitPrice out;
    if (!prices)
        return out;
    bool matched = false;
    for (const auto& entry : prices->memberPriceList) {
        // An entry without cinemaCardId reads as 0, so card id 0 matches such entries. The loop
        // never breaks, so the last matching entry sets both the price and the name.
        if (!entry || Number::valueOrZero(entry->cinemaCardId) != cardId)
            continue;
        matched = true;
        out.price = Number::valueOrZero(entry->memberPrice) + Number::valueOrZero(entry->servicePrice);
        out.cardName = entry->cinemaCardName.value_or("");
    }
    // Example: card 7 with memberPrice 1500 and servicePrice 200 gives 1700. If both are 0, the
    // price falls back to priceBasic 2000 + priceService 100 = 2100, while cardName keeps the
    // card's name.
    if (!matched || out.price == 0)
        out.price = Number::valueOrZero(prices->priceBasic) + Number::valueOrZero(prices->priceService);
    return out;
}

bool goodsHasPrice(const GoodsListModel& goods, std::int64_t cardId)
{
    const auto& prices = goods.priceData;
    if (!prices)
        return false;
    // Only presence is tested, so a priceBasic of 0 still counts as a price.
    if (prices->priceBasic)
        return true;
    for (const auto& entry : prices->memberPriceList)
        if (entry && entry->memberPrice && Number::valueOrZero(entry->cinemaCardId) == cardId)
            return true;
    return false;
}

std::vector<std::shared_ptr<GoodsListModel>> offeredGoods(const std::vector<std::shared_ptr<GoodsListModel>>& list,
                                                          std::int64_t cardId)
{
    std::vector<std::shared_ptr<GoodsListModel>> out;
    for (const auto& goods : list)
        if (goods && goodsHasPrice(*goods, cardId))
            out.push_back(goods);
    return out;
}

std::shared_ptr<SmallSaleModel> SmallSaleModel::make(const GoodsListModel& goods, std::int64_t cardId)
{
    auto row = std::make_shared<SmallSaleModel>();
    row->_strImageLogo = goods.goodsLogoUrl.value_or("");
    row->_strSaleName = goods.goodsName.value_or("");
    row->_strSaleType = goods.cinemaName.value_or("");
    row->_strSaleDetail = goods.goodsDesc.value_or("");
    row->_strEndTime = "截止至" + Date::format(Number::valueOrZero(goods.validEndTime), "YYYY年MM月dd日");
    row->_maxCount = static_cast<int>(Number::valueOrZero(goods.maxSelectCount));
    row->_goodsId = Number::valueOrZero(goods.goodsId);
    row->_unit = goods.unit.value_or("");
    row->reprice(goods, cardId);
    auto original = goods.priceData ? Number::valueOrZero(goods.priceData->originalPrice) : 0;
    // Example: _price 1700 with originalPrice 2500 keeps 2500 as the struck price; an
    // originalPrice of 1500, or a missing one, gives 0. reprice does not touch _secondPrice, so
    // only make sets it.
    row->_secondPrice = row->_price < original ? original : 0;
    return row;
}

void SmallSaleModel::reprice(const GoodsListModel& goods, std::int64_t cardId)
{
    auto unit = goodsUnitPrice(goods.priceData.get(), cardId);
    _price = unit.price;
    _strCardName = unit.cardName;
}

// Example: goods 12 with count 3 gives "12-3".
std::string SmallSaleModel::goodsText() const { return fmt::format("{}-{}", _goodsId, _count); }

std::vector<std::string> goodsIdAndCountList(const std::vector<std::shared_ptr<SmallSaleModel>>& rows)
{
    std::vector<std::string> out;
    for (const auto& row : rows)
        if (row && row->_count > 0)
            out.push_back(row->goodsText());
    return out;
}

std::int64_t goodsSubtotal(const std::vector<std::shared_ptr<SmallSaleModel>>& rows)
{
    std::int64_t sum = 0;
    for (const auto& row : rows)
        if (row && row->_count > 0)
            sum += row->_price * row->_count;
    return sum;
}

// The mapping tables.

void memberPriceListModel::fields(ZQFields<memberPriceListModel>& f)
{
    using S = memberPriceListModel;
    ZQ_KEY(cinemaCardId);
    ZQ_KEY(cinemaCardName);
    ZQ_KEY(memberPrice);
    ZQ_KEY(servicePrice);
}
template class ZQModel<memberPriceListModel>;

void priceDataModel::fields(ZQFields<priceDataModel>& f)
{
    using S = priceDataModel;
    ZQ_KEY(goodsId);
    ZQ_KEY(priceBasic);
    ZQ_KEY(priceService);
    ZQ_KEY(originalPrice);
    ZQ_KEY(memberPriceList);
}
template class ZQModel<priceDataModel>;

void GoodsListModel::fields(ZQFields<GoodsListModel>& f)
{
    using S = GoodsListModel;
    ZQ_KEY(goodsId);
    ZQ_KEY(goodsName);
    ZQ_KEY(goodsDesc);
    ZQ_KEY(goodsLogoUrl);
    ZQ_KEY(cinemaId);
    ZQ_KEY(cinemaName);
    ZQ_KEY(maxSelectCount);
    ZQ_KEY(validEndTime);
    ZQ_KEY(unit);
    ZQ_KEY(priceData);
}
template class ZQModel<GoodsListModel>;

void GoodsListDetialModel::fields(ZQFields<GoodsListDetialModel>& f)
{
    using S = GoodsListDetialModel;
    ZQ_KEY(goodsOrderId);
    ZQ_KEY(goodsName);
    ZQ_KEY(goodsDesc);
    ZQ_KEY(goodsLogoUrl);
    ZQ_KEY(sellCount);
    ZQ_KEY(unit);
    ZQ_KEY(totalPrice);
    ZQ_KEY(servicePrice);
    ZQ_KEY(validEndTime);
    ZQ_KEY(exchangeTime);
    ZQ_KEY(useStatus);
    ZQ_KEY(subOrderStatus);
    ZQ_KEY(refundStatus);
    // Kept as text; exchangeTypeValue parses it.
    ZQ_KEY(exchangeType);
    ZQ_KEY(exchangeDesc);
    ZQ_KEY(cinemaId);
    ZQ_KEY(cinemaName);
    ZQ_KEY(cinemaAddress);
}
template class ZQModel<GoodsListDetialModel>;
