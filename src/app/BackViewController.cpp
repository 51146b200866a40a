#include "BackViewController.h"

#include "cardpack/UserCardViewController.h"
#include "net/ErrorCodeTip.h"
#include "platform/ui/NavigationController.h"

void BackViewController::backViewControllor(const Error& error, long index)
{
    ErrorCodeTip::showErrorCodeTip(error.code, error.message(), 2.0);
    auto nav = navigationController();
    if (!nav)
        return;
    if (error.code == -37) {
        nav->pushViewController(UserCardViewController::create(), true);
        return;
    }
    if (index <= 1)
        return;
    const auto& stack = nav->viewControllers();
    const long n = static_cast<long>(stack.size());
    // With 5 screens on the stack and an index of 2, the target is 3, so the stack is popped back
    // to its fourth screen; an index of 6 gives -1 and the root.
    const long target = n - index;
    if (target <= 0)
        nav->popToRootViewController(true);
    else
        nav->popToViewController(stack[static_cast<size_t>(target)], true);
}
