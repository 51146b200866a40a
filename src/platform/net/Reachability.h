#pragma once
// The network state: 0 none, 1 mobile data, 2 Wi-Fi (on Linux any online state counts as 2).
#include <functional>
#include <memory>

class Reachability {
public:
    enum State { None = 0, MobileData = 1, WiFi = 2 };
    using Callback = std::function<void(int state)>;

    static Reachability& shared();

    int currentState() const;
    // Called once soon after subscribing (on the run loop), then on every change, until the
    // returned subscription is released.
    std::shared_ptr<void> subscribe(Callback callback);

    void setStateForTesting(int state); // tests; also stops watching the system

private:
    Reachability();
    struct Impl;
    std::shared_ptr<Impl> _impl;
};
