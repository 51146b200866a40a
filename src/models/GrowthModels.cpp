#include "GrowthModels.h"

#include <cmath>

bool GrowthValueModel::countsSteps() const
{
    auto type = growType ? growType->longLongValue() : 0;
    return type == 0 || type == 1 || type == 4;
}

long GrowthValueModel::ringDegrees() const
{
    double target = finishedStep ? finishedStep->doubleValue() : 0;
    if (target <= 0)
        return 0;
    double current = currGrowStep ? currGrowStep->doubleValue() : 0;
    return std::lround(current / target * 360.0);
}
