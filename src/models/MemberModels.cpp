#include "MemberModels.h"

namespace {
std::int64_t value(const std::optional<Number>& n) { return n ? n->longLongValue() : 0; }
constexpr std::int64_t kDayMillis = 86400LL * 1000;
} // namespace

std::int64_t MemberCardDetialModel::payPrice() const
{
    auto discount = value(discountPrice);
    return discount != 0 ? discount : value(price);
}

bool CardListModel::isHeld() const { return value(cardValidEndTime) > 0; }

bool CardListModel::isValid(std::int64_t currSysTime) const
{
    return isHeld() && currSysTime < value(cardValidEndTime);
}

long long CardListModel::remainingDays(std::int64_t currSysTime) const
{
    if (!isValid(currSysTime))
        return 0;
    return (value(cardValidEndTime) - currSysTime) / kDayMillis;
}

bool CardListModel::offersActive(std::int64_t currSysTime) const
{
    if (!isValid(currSysTime))
        return true;
    return canContinuCard && canContinuCard->boolValue();
}

std::shared_ptr<MemberCardDetialModel> CardListModel::itemAt(long index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= cinemaCardItemList.size())
        return nullptr;
    return cinemaCardItemList[static_cast<std::size_t>(index)];
}

std::shared_ptr<CardListModel> MemberModel::firstValidCard() const
{
    auto now = value(currSysTime);
    for (const auto& card : cinemaCardList)
        if (card && card->isValid(now))
            return card;
    return nullptr;
}
