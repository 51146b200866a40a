/*
 * Forwards network reachability to callers, either continuously through one shared subscription or
 * once through the main run loop.
 */
#include "ZQNetWorkState.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"

#include <memory>

void ZQNetWorkState::getNetWorkState(std::function<void(int state)> callback)
{
    static std::shared_ptr<void> subscription;
    // Resetting first drops the earlier subscription, so at most one callback is live; an empty
    // callback just ends it.
    subscription.reset(); // the earlier caller's callback is replaced
    if (!callback)
        return;
    subscription = Reachability::shared().subscribe([callback = std::move(callback)](int state) {
        if (state == Reachability::None || state == Reachability::MobileData || state == Reachability::WiFi)
            callback(state);
    });
}

void ZQNetWorkState::getNetWorkStateOnce(std::function<void(int state)> callback)
{
    if (!callback)
        return;
    RunLoop::main().post([callback = std::move(callback)] { callback(Reachability::shared().currentState()); });
}
