/*
 * Shows one past topic issue: OldRecommendViewController fills the screen with an OldRecommendView
 * and lays a back button over its lower left corner. The view reports scrolling, the share panel
 * opening and closing, and list taps through the weak pageViewDeletage. The controller turns these
 * reports into fades of the back button or into a pop. Fades go through fadeBackButton, which
 * starts only from a resting alpha and ignores requests while a fade runs. Leaving, by the button,
 * a list tap or any other pop, clears the view's notifications and stops its timers.
 */
#include "OldRecommendViewController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

std::shared_ptr<OldRecommendView> OldRecommendView::create(const Rect& frame, std::int64_t recommendId)
{
    auto view = std::make_shared<OldRecommendView>(frame);
    view->setUp(recommendId);
    return view;
}

// The calendar flag is ignored: any tap on the list leaves this screen through the controller.
void OldRecommendView::onTapRecommendList(bool)
{
    if (auto delegate = pageViewDeletage.lock())
        delegate->onTapRecommendList();
}

void OldRecommendView::scrollTable(bool show, const ScrollView& scrollView)
{
    if (auto delegate = pageViewDeletage.lock())
        delegate->scrollTable(show, scrollView.contentOffset().y);
}

void OldRecommendView::scrollViewDidScroll(ScrollView& scrollView)
{
    const double y = scrollView.contentOffset().y;
    const bool inView = footerInView(scrollView);
    auto showAndWhiten = [&] {
        scrollTable(true, scrollView);
        if (scrollView.backgroundColor() != Color::white())
            scrollView.setBackgroundColor(Color::white());
    };
    // Moving up shows the back button and whitens the background; moving down hides it unless the
    // footer is on screen. Equal offsets change nothing here.
    if (y < _lastContentOffset)
        showAndWhiten();
    else if (y > _lastContentOffset && !inView)
        scrollTable(false, scrollView);
    // The bottom is reached.
    if (scrollView.frame().height() > scrollView.contentSize().height - y)
        showAndWhiten();
    // This is set after the whitening above, so at the end of a fully loaded list the green
    // background is what remains and the button shows.
    if (allArticlesShown() && inView) {
        scrollView.setBackgroundColor(Color::rgb(141, 214, 65));
        scrollTable(true, scrollView);
    }
}

void OldRecommendView::touchUpShare(const std::shared_ptr<View>& sender)
{
    RecommendViewController::touchUpShare(sender);
    if (auto delegate = pageViewDeletage.lock())
        delegate->hideGoBackButton();
}

void OldRecommendView::touchUpShareRecommendImage()
{
    RecommendViewController::touchUpShareRecommendImage();
    if (auto delegate = pageViewDeletage.lock())
        delegate->hideGoBackButton();
}

void OldRecommendView::touchUpCloseShare()
{
    RecommendViewController::touchUpCloseShare();
    if (auto delegate = pageViewDeletage.lock())
        delegate->showGoBackButton();
}

void OldRecommendView::initFootView()
{
    RecommendViewController::initFootView();
    stopUpdateNextTime();
}

void OldRecommendViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const double w = Device::current().screenWidth();
    const double h = Device::current().screenHeight();
    _recommendView = OldRecommendView::create(Rect { 0, 0, w, h }, _recommentId);
    _recommendView->pageViewDeletage = std::static_pointer_cast<OldRecommendViewDelegate>(self<OldRecommendViewController>());
    view()->addSubview(_recommendView);

    // A 53-point button whose bottom sits 10 points above the screen's bottom (h − 63 + 53).
    _btnBack = Button::create(Rect { 10, h - 63, 53, 53 });
    _btnBack->setImage(Image::named("btn_toback.png"));
    _btnBack->setImage(Image::named("btn_toback_selected.png"), ControlState::Highlighted);
    std::weak_ptr<OldRecommendViewController> weak = self<OldRecommendViewController>();
    _btnBack->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->goBack();
    });
    view()->addSubview(_btnBack);
}

void OldRecommendViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (_recommendView)
        _recommendView->shineHeaderSummary();
}

void OldRecommendViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Popped by any way (an edge swipe, a pop to the home): the page stops with the screen.
    auto nav = navigationController();
    // With no navigation controller the screen counts as off the stack, so it also leaves.
    const bool onStack = nav && std::find(nav->viewControllers().begin(), nav->viewControllers().end(),
                                          self<OldRecommendViewController>())
                                    != nav->viewControllers().end();
    if (!onStack)
        leave();
}

void OldRecommendViewController::leave()
{
    if (!_recommendView)
        return;
    _recommendView->clearNotification();
    _recommendView->stopTimers();
}

void OldRecommendViewController::goBack()
{
    leave();
    // Timers and observers stop before the notification is posted and the screen is popped.
    NotificationCenter::defaultCenter().post("notifition_hideRecommendButton",
                                             std::shared_ptr<ViewController>(self<OldRecommendViewController>()));
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void OldRecommendViewController::onTapRecommendList()
{
    leave();
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void OldRecommendViewController::scrollTable(bool show, double)
{
    if (show)
        showGoBackButton();
    else
        hideGoBackButton();
}

void OldRecommendViewController::fadeBackButton(double from, double to)
{
    // Only from rest: a fade under way is left to finish.
    if (!_btnBack || _backFading || _btnBack->alpha() != from)
        return;
    // Example: hideGoBackButton at alpha 1 fades to 0 in 0.3 s; a showGoBackButton during that
    // fade finds _backFading set and is dropped, so a later scroll must ask again.
    _backFading = true;
    auto button = _btnBack;
    std::weak_ptr<OldRecommendViewController> weak = self<OldRecommendViewController>();
    // The animation holds the button; the flag is cleared only if the controller still exists.
    View::animate(
        0.3, [button, to] { button->setAlpha(to); },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_backFading = false;
        });
}

void OldRecommendViewController::showGoBackButton() { fadeBackButton(0, 1); }

void OldRecommendViewController::hideGoBackButton() { fadeBackButton(1, 0); }
