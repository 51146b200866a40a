#include "HomeLinks.h"

#include "platform/foundation/Log.h"

namespace HomeLinks {

namespace {
std::vector<Call>& record()
{
    static std::vector<Call> calls;
    return calls;
}
} // namespace

void pending(const std::string& name, Json args)
{
    Log::json("not in the app yet: " + name + " ", args);
    record().push_back({name, std::move(args)});
}

const std::vector<Call>& calls() { return record(); }

void clearCalls() { record().clear(); }

void pushLogin(const std::shared_ptr<NavigationController>& nav, const LoginFlags& flags, bool animated)
{
    Json args = Json::object();
    if (flags.isBtnBackHidden)
        args["isBtnBackHidden"] = *flags.isBtnBackHidden;
    if (flags.isRoot)
        args["isRoot"] = *flags.isRoot;
    if (flags.isShowStatuBar)
        args["isShowStatuBar"] = *flags.isShowStatuBar;
    if (flags.loginType)
        args["loginType"] = *flags.loginType;
    if (flags.homeIsDelegate)
        args["delegate"] = "MainViewController";
    args["animated"] = animated;
    pending("LoginViewController", std::move(args));
}

} // namespace HomeLinks
