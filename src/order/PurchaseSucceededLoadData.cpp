/*
 * Polls the award list for one order once a second through a repeating timer and acts only on the
 * first answer to the latest start. All state lives in one function-local static State that the
 * static methods share. startAwardTimer cancels any running timer, records the stack and order,
 * bumps the start number and calls loadData, which schedules runOrderStatus each second. Each tick
 * sends a request, and its callbacks check the start number and the answered mark: the first reply
 * stops the timer, and later or stale replies are dropped.
 */
#include "order/PurchaseSucceededLoadData.h"

#include "core/Tool.h"
#include "order/PurchaseSucceededVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "services/ServiceActivity.h"

namespace {
struct State {
    // Weak: a stack that has gone gets no pop-up, and the class keeps no screens alive.
    std::weak_ptr<NavigationController> nav;
    std::string orderId;
    // Non-null exactly while a timer is scheduled; stopTimer clears it and isRunning reads it.
    std::shared_ptr<Timer> timer;
    // Requests sent since the last start; startAwardTimer resets it.
    int ticks = 0;
    int start = 0;     // which start the answers belong to
    int answered = -1; // the start whose first answer came
};
State& state()
{
    static State s;
    return s;
}

void showPopup(const std::shared_ptr<NavigationController>& nav, const std::shared_ptr<ActivityAwardModel>& awards)
{
    // With no top screen on the stack nothing is shown.
    if (auto top = Tool::getLastViewController(nav))
        PurchaseSucceededVC::slideIn(top->view(), nav, awards);
}
} // namespace

void PurchaseSucceededLoadData::startAwardTimer(const std::shared_ptr<NavigationController>& nav, const std::string& orderId)
{
    auto& s = state();
    // Stopping first keeps the old timer from firing again with the new order id once it is
    // stored.
    stopTimer();
    s.ticks = 0;
    s.nav = nav;
    s.orderId = orderId;
    // Replies to the earlier start now fail the start check in runOrderStatus, even if they arrive
    // later.
    ++s.start;
    loadData();
}

void PurchaseSucceededLoadData::loadData()
{
    // Repeats each second until stopTimer invalidates it.
    state().timer = Timer::scheduled(1.0, true, [](Timer&) { runOrderStatus(); });
}

void PurchaseSucceededLoadData::runOrderStatus()
{
    auto& s = state();
    ++s.ticks;
    // Captured by value, so each reply is judged against the start that sent it. Example: start is
    // 3 with three requests in flight; the first reply sets answered to 3 and stops the timer; the
    // other two see answered == 3 and return false; after a restart to 4, every reply for 3 fails
    // s.start != start.
    const int start = s.start;
    auto firstAnswer = [start] {
        auto& s = state();
        if (s.start != start || s.answered == start)
            return false;
        s.answered = start;
        stopTimer();
        return true;
    };
    // A failed request also goes through firstAnswer, so it ends polling with no pop-up and no
    // notification.
    ServiceActivity::getAwardList(
        s.orderId,
        [firstAnswer](std::shared_ptr<ActivityAwardModel> awards) {
            if (!firstAnswer())
                return;
            // A null model or an empty grant list counts as nothing earned, so the notification is
            // posted instead.
            if (awards && !awards->activityGrantList.empty())
                showPopup(state().nav.lock(), awards);
            else
                NotificationCenter::defaultCenter().post("notifition_getAwardData");
        },
        [firstAnswer](const Error&) { firstAnswer(); });
}

void PurchaseSucceededLoadData::stopTimer()
{
    auto& s = state();
    if (s.timer)
        s.timer->invalidate();
    s.timer = nullptr;
}

bool PurchaseSucceededLoadData::isRunning() { return static_cast<bool>(state().timer); }

int PurchaseSucceededLoadData::tickCount() { return state().ticks; }
