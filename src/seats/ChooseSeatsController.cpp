/*
 * Reports the seat screen's page view: begin on appearing; back event and end on disappearing.
 */
#include "seats/ChooseSeatsController.h"

#include "platform/sdk/Analytics.h"

void ChooseSeatsController::viewWillAppear(bool) { Analytics::beginLogPageView("进入选座页"); }

void ChooseSeatsController::viewDidDisappear(bool)
{
    Analytics::event("chooseSeatEventClickReturnBtn");
    Analytics::endLogPageView("退出选座页");
}
