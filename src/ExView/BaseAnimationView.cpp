/*
 * Pop-up panel base with a bottom-left close button and 0.3-second scale-and-fade transitions.
 * create() builds the view with make_shared before initWithFrame, which takes a weak reference to
 * the view for the button's action. showOn adds the panel to a host and grows it in from scale
 * 1.3. The close button's tap runs onButtonCloseGrowth, which grows the panel out and removes it
 * once the animation completes.
 */
#include "BaseAnimationView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

BaseAnimationView::BaseAnimationView(const Rect& frame) : View(frame) {}

std::shared_ptr<BaseAnimationView> BaseAnimationView::create(const Rect& frame)
{
    auto view = std::make_shared<BaseAnimationView>(frame);
    view->initWithFrame();
    return view;
}

void BaseAnimationView::initWithFrame()
{
    // The button sits 63 points above the screen's bottom, so its 53-point height leaves a
    // 10-point margin.
    const double H = Screen::main().bounds().height();
    _btnClose = Button::create(Rect(10, H - 63, 53, 53));
    _btnClose->setImage(Image::named("btn_close.png"));
    _btnClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    // A weak capture keeps the button's closure from holding the panel alive.
    std::weak_ptr<BaseAnimationView> weak = self<BaseAnimationView>();
    _btnClose->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto v = weak.lock())
            v->onButtonCloseGrowth();
    });
    addSubview(_btnClose);
}

void BaseAnimationView::onButtonCloseGrowth()
{
    Application::shared().setStatusBarHidden(false);
    // Both blocks hold the panel strongly until the completion block has removed it.
    auto me = self();
    View::animate(
        0.3,
        [me] {
            me->setTransform(Transform::makeScale(1.3, 1.3));
            me->setAlpha(0);
        },
        [me](bool) {
            me->setHidden(true);
            me->removeFromSuperview();
        });
}

void BaseAnimationView::onButtonClose()
{
    auto me = self(); // keep alive while leaving the superview
    setHidden(true);
    removeFromSuperview();
}

void BaseAnimationView::showOn(const std::shared_ptr<View>& host)
{
    if (!host)
        return;
    // Start state for the entrance: hidden, transparent and enlarged. The animation block returns
    // it to identity, visible and opaque.
    setHidden(true);
    setAlpha(0);
    setTransform(Transform::makeScale(1.3, 1.3));
    host->addSubview(self());
    auto me = self();
    View::animate(0.3, [me] {
        me->setTransform(Transform::identity());
        me->setHidden(false);
        me->setAlpha(1);
    });
}
