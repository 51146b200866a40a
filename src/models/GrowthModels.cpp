/*
 * Derives growth progress from the nextGift record: whether it counts steps and how far round the
 * ring it is filled. It also binds the growth records' JSON keys to their members.
 */
#include "GrowthModels.h"
#include "models/TicketFieldKeys.h"

#include <cmath>

bool GrowthValueModel::countsSteps() const
{
    // A missing growType reads as 0, so it counts steps.
    auto type = growType ? growType->longLongValue() : 0;
    return type == 0 || type == 1 || type == 4;
}

long GrowthValueModel::ringDegrees() const
{
    double target = finishedStep ? finishedStep->doubleValue() : 0;
    // A missing, zero or negative target gives 0, which also keeps the division from running on 0.
    if (target <= 0)
        return 0;
    double current = currGrowStep ? currGrowStep->doubleValue() : 0;
    // Example: 3 of 4 gives 270, and 5 of 4 gives 450, since nothing clamps the result. lround
    // rounds halves away from zero.
    return std::lround(current / target * 360.0);
}

// The mapping tables.

void GrowthValueDesModel::fields(ZQFields<GrowthValueDesModel>& f)
{
    using S = GrowthValueDesModel;
    ZQ_KEY(special);
    ZQ_KEY(giftDesc);
}
template class ZQModel<GrowthValueDesModel>;

void GrowthValueModel::fields(ZQFields<GrowthValueModel>& f)
{
    using S = GrowthValueModel;
    ZQ_KEY(growType);
    ZQ_KEY(giftType);
    ZQ_KEY(finishedStep);
    ZQ_KEY(giftName);
    ZQ_KEY(currGrowStep);
    ZQ_KEY(currGrowStepNew);
    ZQ_KEY(finishedStepNew);
    ZQ_KEY(giftDesc);
}
template class ZQModel<GrowthValueModel>;

void GrowthCardDetialModel::fields(ZQFields<GrowthCardDetialModel>& f)
{
    using S = GrowthCardDetialModel;
    ZQ_KEY(giftType);
    ZQ_KEY(giftName);
    ZQ_KEY(giftId);
    ZQ_KEY(validEndTime);
    ZQ_KEY(giftStatus);
}
template class ZQModel<GrowthCardDetialModel>;

void GrowthCardListModel::fields(ZQFields<GrowthCardListModel>& f)
{
    using S = GrowthCardListModel;
    ZQ_KEY(seq);
    ZQ_KEY(respStatus);
    ZQ_KEY(nextSeq);
    ZQ_KEY(respMsg);
    ZQ_KEY(giftList);
}
template class ZQModel<GrowthCardListModel>;
