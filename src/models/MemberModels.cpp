/*
 * Reads a member card's state from the server reply and registers the JSON keys of each card,
 * offer and order record. MemberModel carries the reply time currSysTime, and firstValidCard
 * passes it to CardListModel::isValid. isValid builds on isHeld, and remainingDays and
 * offersActive build on isValid. Prices, times and flags are read through Number::valueOrZero, so
 * every check compares plain integers. Each fields table is followed by an explicit instantiation
 * of ZQModel for the same type, which matches the extern declaration in the header.
 */
#include "MemberModels.h"
#include "models/TicketFieldKeys.h"

#include "core/Tool.h"

std::int64_t MemberCardDetialModel::payPrice() const
{
    // A discount that reads as 0 means there is none and price is paid. For example, discountPrice
    // 0 with price 3000 gives 3000, and discountPrice 2500 gives 2500.
    auto discount = Number::valueOrZero(discountPrice);
    return discount != 0 ? discount : Number::valueOrZero(price);
}

bool CardListModel::isHeld() const { return Number::valueOrZero(cardValidEndTime) > 0; }

bool CardListModel::isValid(std::int64_t currSysTime) const
{
    // The comparison is strict, so a currSysTime equal to the end time already counts as ended.
    return isHeld() && currSysTime < Number::valueOrZero(cardValidEndTime);
}

long long CardListModel::remainingDays(std::int64_t currSysTime) const
{
    if (!isValid(currSysTime))
        return 0;
    // Both times count in whole seconds (as their texts show them) before the days are cut.
    const double seconds = Tool::calcSysTimeLength(Json(Number::valueOrZero(cardValidEndTime)), Json(currSysTime));
    // The cast truncates toward zero. So 129600 seconds (a day and a half) gives 1, and anything
    // under 86400 gives 0.
    return static_cast<long long>(seconds / 86400);
}

bool CardListModel::offersActive(std::int64_t currSysTime) const
{
    // A card that is not held or has already ended always offers its items, so it can be bought
    // anew.
    if (!isValid(currSysTime))
        return true;
    // For a valid card, an absent canContinuCard counts as false.
    return canContinuCard && canContinuCard->boolValue();
}

std::shared_ptr<MemberCardDetialModel> CardListModel::itemAt(long index) const
{
    // The negative check comes first so that the cast to size_t cannot turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= cinemaCardItemList.size())
        return nullptr;
    return cinemaCardItemList[static_cast<std::size_t>(index)];
}

std::shared_ptr<CardListModel> MemberModel::firstValidCard() const
{
    auto now = Number::valueOrZero(currSysTime);
    // Cards are tried in list order and null entries are skipped, so the earliest valid card in
    // the reply wins.
    for (const auto& card : cinemaCardList)
        if (card && card->isValid(now))
            return card;
    return nullptr;
}

// The mapping tables.

void activityDescListModel::fields(ZQFields<activityDescListModel>& f)
{
    using S = activityDescListModel;
    ZQ_KEY(activityId);
    ZQ_KEY(activityDesc);
}
template class ZQModel<activityDescListModel>;

void MemberCardDetialModel::fields(ZQFields<MemberCardDetialModel>& f)
{
    using S = MemberCardDetialModel;
    ZQ_KEY(id);
    ZQ_KEY(cardValidEndTme);
    ZQ_KEY(cinemaCardItemId);
    ZQ_KEY(validDayCountDesc);
    ZQ_KEY(memo);
    ZQ_KEY(validDayCount);
    ZQ_KEY(price);
    ZQ_KEY(discountPrice);
    ZQ_KEY(cardId);
    ZQ_KEY(continuedCardsPrice);
    ZQ_KEY(cinemaId);
    ZQ_KEY(cardName);
    ZQ_KEY(cinemaName);
    ZQ_KEY(activityDescList);
    ZQ_KEY(orderUseCount);
    ZQ_KEY(exchangeTicketCount);
}
template class ZQModel<MemberCardDetialModel>;

void CardListModel::fields(ZQFields<CardListModel>& f)
{
    using S = CardListModel;
    ZQ_KEY(cinemaCardId);
    ZQ_KEY(cinemaCardName);
    ZQ_KEY(cardDesc);
    ZQ_KEY(cardValidEndTime);
    ZQ_KEY(canContinuCard);
    ZQ_KEY(cardType);
    ZQ_KEY(totalUseCount);
    ZQ_KEY(remainUseCount);
    ZQ_KEY(cinemaCardItemList);
}
template class ZQModel<CardListModel>;

void MemberCinemaModel::fields(ZQFields<MemberCinemaModel>& f)
{
    using S = MemberCinemaModel;
    ZQ_KEY(cinemaId);
    ZQ_KEY(cinemaName);
}
template class ZQModel<MemberCinemaModel>;

void MemberModel::fields(ZQFields<MemberModel>& f)
{
    using S = MemberModel;
    ZQ_KEY(respMsg);
    ZQ_KEY(respStatus);
    ZQ_KEY(cinemaCardList);
    ZQ_KEY(cinema);
    ZQ_KEY(currSysTime);
}
template class ZQModel<MemberModel>;

void MemberCardModel::fields(ZQFields<MemberCardModel>& f)
{
    using S = MemberCardModel;
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
    ZQ_KEY(orderId);
    ZQ_KEY(subCinemaCardOrderId);
}
template class ZQModel<MemberCardModel>;

void CardOrderModle::fields(ZQFields<CardOrderModle>& f)
{
    using S = CardOrderModle;
    ZQ_KEY(cinemaId);
    ZQ_KEY(cinemaName);
    ZQ_KEY(cardItemId);
    ZQ_KEY(cinemaCardId);
    ZQ_KEY(cardName);
    ZQ_KEY(activeTime);
    ZQ_KEY(cardDesc);
    ZQ_KEY(totalPrice);
    ZQ_KEY(cardType);
    ZQ_KEY(orderUseCount);
    ZQ_KEY(exchangeTicketCount);
}
template class ZQModel<CardOrderModle>;
