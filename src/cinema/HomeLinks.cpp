/*
 * Records each sign-in push as a call with its arguments, then builds and pushes the sign-in
 * screen when a navigation controller is given. The record is one list shared by every caller,
 * read through calls and emptied by clearCalls.
 */
#include "HomeLinks.h"

#include "MainViewController.h"
#include "account/LoginViewController.h"
#include "platform/ui/NavigationController.h"

namespace HomeLinks {

namespace {
// A function-local static, built on first use; calls and clearCalls reach it only through here.
std::vector<Call>& record()
{
    static std::vector<Call> calls;
    return calls;
}
} // namespace

const std::vector<Call>& calls() { return record(); }

void clearCalls() { record().clear(); }

void pushLogin(const std::shared_ptr<NavigationController>& nav, const LoginFlags& flags, bool animated)
{
    // Only the flags that are set go into the record.
    Json args = Json::object();
    if (flags.isBtnBackHidden)
        args["isBtnBackHidden"] = *flags.isBtnBackHidden;
    if (flags.isRoot)
        args["isRoot"] = *flags.isRoot;
    if (flags.isShowStatuBar)
        args["isShowStatuBar"] = *flags.isShowStatuBar;
    if (flags.loginType)
        args["loginType"] = *flags.loginType;
    // The record names the delegate by class, not by object.
    if (flags.homeIsDelegate)
        args["delegate"] = "MainViewController";
    args["animated"] = animated;
    record().push_back({"LoginViewController", std::move(args)});
    // The push is recorded before this check, so it appears even without a controller.
    if (!nav)
        return;
    auto login = LoginViewController::create();
    login->isBtnBackHidden = flags.isBtnBackHidden.value_or(false);
    login->isRoot = flags.isRoot.value_or(false);
    login->isShowStatuBar = flags.isShowStatuBar.value_or(false);
    login->loginType = static_cast<std::int32_t>(flags.loginType.value_or(0));
    // Only a MainViewController at the bottom of the stack becomes the delegate; anything else
    // leaves it unset.
    if (flags.homeIsDelegate && !nav->viewControllers().empty())
        if (auto home = std::dynamic_pointer_cast<MainViewController>(nav->viewControllers().front()))
            login->delegate = std::static_pointer_cast<LoginViewControllerDelegate>(home);
    nav->pushViewController(login, animated);
}

} // namespace HomeLinks
