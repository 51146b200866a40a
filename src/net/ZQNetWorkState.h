#pragma once
// The network state (0 none, 1 mobile data, 2 Wi-Fi) for one installed callback: called once
// soon after installation and at every change, until a later caller installs its own.
// Nothing essential should hang on it: a later caller silently replaces the callback.
#include <functional>

class ZQNetWorkState {
public:
    static void getNetWorkState(std::function<void(int state)> callback);
    // The state now, answered once on the run loop. Installs nothing: no earlier caller's
    // callback is replaced and a later change of network calls nobody.
    static void getNetWorkStateOnce(std::function<void(int state)> callback);
};
