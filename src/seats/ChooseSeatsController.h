#pragma once
// The seat-choice screen as the showtime list pushes it: the base screen with its page reports.
// It reports the page begin instead of turning swipe-back off (the showtime list has already),
// and every disappearance, also under the next screen, as the back event and the page end.
#include "seats/ChooseSeatsBaseViewController.h"

class ChooseSeatsController : public ChooseSeatsBaseViewController {
public:
    static std::shared_ptr<ChooseSeatsController> create() { return std::make_shared<ChooseSeatsController>(); }

    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
};
