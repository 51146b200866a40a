#pragma once
// Closes what a screen presented, such as a photo picker: the screen itself hosts the
// presentation, or its navigation controller does when the screen sits inside one. Without a
// presentation the completion runs at once.
#include "platform/ui/NavigationController.h"

#include <functional>
#include <memory>

inline void dismissPresented(ViewController& screen, std::function<void()> completion = {})
{
    std::shared_ptr<ViewController> presenter;
    if (screen.presentedViewController())
        presenter = screen.shared_from_this();
    else if (auto nav = screen.navigationController(); nav && nav->presentedViewController())
        presenter = nav;
    if (presenter)
        presenter->dismissViewController(true, std::move(completion));
    else if (completion)
        completion();
}
