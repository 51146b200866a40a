#pragma once
// The award check after a purchase: once a second it asks which awards an order earned, and
// at the first answer stops and either slides the award pop-up onto the top screen of the
// caller's stack or, with nothing earned, posts "notifition_getAwardData". A failed request
// only stops it. One check runs at a time: a new start replaces the running one, and only a
// start's first answer counts (a late one pops nothing and posts nothing).
#include <memory>
#include <string>

class NavigationController;

class PurchaseSucceededLoadData {
public:
    static void startAwardTimer(const std::shared_ptr<NavigationController>& nav, const std::string& orderId);
    static void loadData();
    static void runOrderStatus();
    static void stopTimer();

    // Read by tests.
    static bool isRunning();
    static int tickCount();
};
