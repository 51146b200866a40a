#pragma once
// Where the home reaches screens that the app does not have yet: each such call is logged
// and recorded, and does nothing else, until the screen lands and its issue takes the call
// over here or at the call site. Tests read the record.
#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NavigationController;

namespace HomeLinks {

struct Call {
    std::string name; // "Class::operation"
    Json args;
};

// Logs "not in the app yet: <name> <args>" and records the call.
void pending(const std::string& name, Json args = Json::object());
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
