/*
 * Implements the red-packet and card-item helpers and the JSON mapping tables of three records.
 * CardStateModel::make turns a card item plus the showtime's price list into the confirmation
 * screen's choice state. Each table uses ZQ_KEY, so every key is the member's own name, and is
 * followed by the explicit instantiation that the header's extern template declaration relies on.
 */
#include "RedPacketModels.h"
#include "models/TicketFieldKeys.h"

// One general packet on either side is enough: two general, or one general with one not, give
// true; two that are not general give false.
bool redPacketsCombine(bool firstCommon, bool secondCommon) { return firstCommon || secondCommon; }

long long RedPacketModel::useStatusValue() const
{
    if (!useStatus)
        return 0;
    // Text that Number::fromString cannot read gives 0 like a missing value, so "2" yields 2 and
    // "x" yields 0.
    auto n = Number::fromString(*useStatus);
    return n ? n->longLongValue() : 0;
}

std::optional<std::int64_t> RedPacketListModel::idForNth(long n) const
{
    // Counting is from 1: with three ids, n 1 reads index 0, while n 0 or n 4 gives none; n < 1 is
    // tested first so the cast to size_t never sees a negative.
    if (n < 1 || static_cast<std::size_t>(n) > combineRedPackIdList.size())
        return std::nullopt;
    return combineRedPackIdList[static_cast<std::size_t>(n - 1)].longLongValue();
}

std::shared_ptr<CardStateModel> CardStateModel::make(const cinemaCardItemListModel& item, std::int64_t chosenCardId,
                                                     const PriceListModel* prices)
{
    auto state = std::make_shared<CardStateModel>();
    state->cardType = Number::valueOrZero(item.cardType);
    state->cardItemName = item.cardItemName.value_or("");
    state->cardId = Number::valueOrZero(item.cardId);
    state->id = Number::valueOrZero(item.id);
    // Chosen only through a price of the showtime for this card: a card without one (a package)
    // would show as applied while the order prices every ticket in full.
    if (prices) {
        // There is no break, so if several prices carry this card's id the last one wins; a card
        // with no matching price keeps a null price and chooseState false.
        for (const auto& price : prices->memberPriceList) {
            if (price && Number::valueOrZero(price->cinemaCardId) == state->cardId) {
                state->ticketPriceModel = price;
                state->chooseState = state->cardId == chosenCardId;
            }
        }
    }
    // A count card pays one ticket of an order; a package covers as many as it allows.
    state->canUseCount = state->cardType == 1 ? 1 : Number::valueOrZero(item.canUseMaxCount);
    state->usedLeftCount = Number::valueOrZero(item.leftUseCount) - state->canUseCount;
    return state;
}

// The mapping tables.

void RedPacketModel::fields(ZQFields<RedPacketModel>& f)
{
    using S = RedPacketModel;
    ZQ_KEY(unitName);
    ZQ_KEY(redPacketId);
    ZQ_KEY(redPacketName);
    ZQ_KEY(validEndTime);
    ZQ_KEY(validStartTime);
    ZQ_KEY(redPacketDescription);
    ZQ_KEY(useStatus);
    ZQ_KEY(cinemaNameList);
    ZQ_KEY(redPacketType);
    ZQ_KEY(useLimit);
    ZQ_KEY(otherUseLimitList);
    ZQ_KEY(hasUseLimit);
    ZQ_KEY(quantity);
    ZQ_KEY(common);
    ZQ_KEY(isExpired);
    ZQ_KEY(movieLimitCount);
}
template class ZQModel<RedPacketModel>;

void RedPacketListModel::fields(ZQFields<RedPacketListModel>& f)
{
    using S = RedPacketListModel;
    ZQ_KEY(redPacketName);
    ZQ_KEY(validEndTime);
    ZQ_KEY(validStartTime);
    ZQ_KEY(redPacketType);
    ZQ_KEY(redPacketId);
    ZQ_KEY(useStatus);
    ZQ_KEY(useLimit);
    ZQ_KEY(worth);
    ZQ_KEY(useMaxCount);
    ZQ_KEY(movieLimitCount);
    ZQ_KEY(totalCount);
    ZQ_KEY(combineRedPackIdList);
    ZQ_KEY(activityId);
    ZQ_KEY(common);
}
template class ZQModel<RedPacketListModel>;

void cinemaCardItemListModel::fields(ZQFields<cinemaCardItemListModel>& f)
{
    using S = cinemaCardItemListModel;
    ZQ_KEY(id);
    ZQ_KEY(cardType);
    ZQ_KEY(cardItemName);
    ZQ_KEY(cardId);
    ZQ_KEY(canUseMaxCount);
    ZQ_KEY(totalUseCount);
    ZQ_KEY(validEndTime);
    ZQ_KEY(currMovieCanUseMaxCount);
    ZQ_KEY(currMovieUsedCount);
    ZQ_KEY(leftUseCount);
}
template class ZQModel<cinemaCardItemListModel>;
