/*
 * Turns the dial hand by chaining animations, one per 10-degree step. startDial resets the angle
 * and sets the hand image; each step's completion adds 10 and starts the next step until the angle
 * passes fPercentage + 360.
 */
#include "GrowthDialCell.h"

#include "platform/ui/Animation.h"

#include <numbers>

GrowthDialCell::GrowthDialCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    _dialHand = ImageView::create();
}

void GrowthDialCell::startDial(long targetDegrees)
{
    fPercentage = static_cast<float>(targetDegrees);
    angle = 0;
    _dialHand->setImage(Image::named("image_growthProcess.png"));
    startAnimation();
}

void GrowthDialCell::startAnimation()
{
    _turning = true;
    std::weak_ptr<GrowthDialCell> weak = self<GrowthDialCell>();
    // Degrees become radians, e.g. 90 gives π/2.
    const double radians = angle * std::numbers::pi / 180;
    auto hand = _dialHand;
    View::animate(0.11, 0, AnimationOptions::linear(), [hand, radians] { hand->setTransform(Transform::makeRotation(radians)); },
                  [weak](bool) {
                      auto self = weak.lock();
                      if (!self)
                          return;
                      self->angle += 10;
                      // Example: with a target of 50, steps animate 0, 10, …, 410. That is 42
                      // steps of 0.11 s, about 4.6 s, and the hand rests at 50 degrees.
                      if (self->angle <= self->fPercentage + 360)
                          self->startAnimation();
                      else
                          self->_turning = false;
                  });
}
