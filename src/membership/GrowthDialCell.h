#pragma once
// What the two growth cells share: the hand over the cartoon that turns, in 10-degree steps of
// 0.11 s each, through one whole turn plus the user's progress, and rests there.
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class GrowthDialCell : public TableViewCell {
public:
    explicit GrowthDialCell(const std::string& reuseIdentifier);

    // One step: turns the hand to `angle`, then, 10 degrees on, the next step while that stays
    // within `fPercentage` + 360.
    void startAnimation();
    // Starts the hand at 0 toward `targetDegrees` of progress.
    void startDial(long targetDegrees);
    bool isTurning() const { return _turning; }

    // The hand's current step in degrees and the progress in degrees.
    double angle = 0;
    float fPercentage = 0;

protected:
    std::shared_ptr<ImageView> _dialHand;

private:
    bool _turning = false;
};
