/*
 * Puts a view on the key window and takes it off, each with a 0.3 s scale-and-fade animation.
 */
#include "KeyWindowPresentation.h"

#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace KeyWindowPresentation {

void show(const std::shared_ptr<View>& view, bool animated)
{
    // The start state is set before the view joins the window, so it never appears at full size
    // first.
    if (animated) {
        view->setHidden(true);
        view->setAlpha(0);
        view->setTransform(Transform::makeScale(1.3, 1.3));
    }
    // With no key window the view is not added, but the animation below still runs.
    if (auto window = Application::shared().keyWindow())
        window->addSubview(view);
    if (!animated)
        return;
    View::animate(0.3, [view] {
        view->setTransform(Transform::identity());
        view->setHidden(false);
        view->setAlpha(1);
    });
}

void hide(const std::shared_ptr<View>& view)
{
    View::animate(
        0.3,
        [view] {
            view->setTransform(Transform::makeScale(1.3, 1.3));
            view->setAlpha(0);
        },
        [view](bool) {
            view->setHidden(true);
            view->removeFromSuperview();
        });
}

} // namespace KeyWindowPresentation
