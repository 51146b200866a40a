#pragma once
// Pushes the sign-in screen with the flags its caller gives it. Each push is recorded (the
// flags and whether it was animated) for the tests to read.
#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NavigationController;

namespace HomeLinks {

struct Call {
    std::string name; // the pushed screen: "LoginViewController"
    Json args;
};

// The sign-in pushes since the last clearCalls, oldest first.
const std::vector<Call>& calls();
void clearCalls();

// The properties a caller gives the sign-in screen before pushing it; unset ones stay at the
// screen's defaults.
struct LoginFlags {
    std::optional<bool> isBtnBackHidden;
    std::optional<bool> isRoot;
    std::optional<bool> isShowStatuBar;
    std::optional<long> loginType;
    bool homeIsDelegate = false;
};

// Pushes a new sign-in screen with the flags on `nav` (the home, its root, as the delegate when
// asked). The push is recorded among the calls too, as "LoginViewController" with its flags.
void pushLogin(const std::shared_ptr<NavigationController>& nav, const LoginFlags& flags, bool animated);

} // namespace HomeLinks
