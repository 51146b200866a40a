#include "MemberModels.h"

#include "core/Tool.h"

namespace {
std::int64_t value(const std::optional<Number>& n) { return n ? n->longLongValue() : 0; }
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
    // Both times count in whole seconds (as their texts show them) before the days are cut.
    const double seconds = Tool::calcSysTimeLength(Json(value(cardValidEndTime)), Json(currSysTime));
    return static_cast<long long>(seconds / 86400);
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
