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

    // Whether the servers the app talks to are on this machine (the default: they listen on
    // 127.0.0.1); then a machine whose only way out is loopback is online.
    void setServersOnLoopback(bool onLoopback);

    // How a state is judged (pure, for tests): the network information backend's verdict when it
    // has one (Qt's QNetworkInformation::Reachability as int; -1 without a backend), else the
    // interfaces that are up. On Linux any online state counts as Wi-Fi.
    static int judge(int backendReachability, bool otherInterfaceUp, bool loopbackUp, bool serversOnLoopback);

private:
    Reachability();
    struct Impl;
    std::shared_ptr<Impl> _impl;
};
