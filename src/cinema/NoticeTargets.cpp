/*
 * Routes a cinema notice's jump to one of the screens it can lead to, and loads and shows the
 * membership view. Every opener takes the navigation controller, and those that need a host view
 * use the view of its last controller, found through topView. The two records loadMembership
 * delivers are what hasMembershipData tests and what showVipView hands to the view it builds.
 * showVipView refers to that view only through the caller's weak slot, which lets a later call
 * reuse a view still on screen.
 */
#include "NoticeTargets.h"

#include "activity/ActivityCenterViewController.h"
#include "activity/ActivityCenterWebViewController.h"
#include "activity/WebViewActivityCenterVC.h"
#include "cardpack/UserCardViewController.h"
#include "core/Tool.h"
#include "core/Config.h"
#include "membership/UserVIPView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Null when the navigation has no last controller, so every caller must cope with a missing host
// view.
std::shared_ptr<View> topView(const std::shared_ptr<NavigationController>& nav)
{
    auto top = Tool::getLastViewController(nav);
    return top ? top->view() : nullptr;
}

} // namespace

namespace NoticeTargets {

long long integerValue(const Json& field)
{
    // A JSON boolean counts as no number and gives 0, not 1.
    if (auto n = Number::fromJson(field))
        return n->isBool() ? 0 : n->longLongValue();
    if (field.is_string())
        return integerValue(std::optional<std::string>(field.get<std::string>()));
    return 0;
}

long long integerValue(const std::optional<std::string>& field)
{
    if (!field)
        return 0;
    // strtoll sets errno only on failure, so errno is cleared first. Parsing stops at the first
    // non-digit, so "12ab" gives 12 and "ab" gives 0. An out-of-range text such as
    // "99999999999999999999" gives 0 rather than the clamped limit.
    errno = 0;
    long long v = std::strtoll(field->c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : v;
}

bool hasCredential()
{
    auto credential = Config::getUserCredential();
    return credential && !credential->empty();
}

std::string currentCinemaId() { return Config::getCinemaId().value_or(""); }

void openActivityCenter(const std::shared_ptr<NavigationController>& nav, bool startHidden)
{
    ActivityCenterViewController::open(topView(nav), nav, nullptr, {}, startHidden);
}

void openActivityCard(const std::shared_ptr<NotifyListModel>& notice, const std::shared_ptr<NavigationController>& nav)
{
    if (notice)
        ActivityCenterViewController::open(topView(nav), nav, notice, {}, true);
}

void openActivityWebPage(const std::shared_ptr<NotifyListModel>& notice, const std::shared_ptr<NavigationController>& nav)
{
    // The page is built even without a navigation; it is then simply not shown.
    auto page = ActivityCenterWebViewController::create();
    page->set_notifyModel(notice);
    page->set_viewName("BroadcastView");
    if (nav)
        nav->pushViewController(page, true);
}

void openNoticeWebPage(const std::shared_ptr<NotifyListModel>& notice, const std::shared_ptr<NavigationController>& nav)
{
    auto page = WebViewActivityCenterVC::create();
    page->set_notifyModel(notice);
    if (nav)
        nav->pushViewController(page, true);
}

void presentCardPack(const std::shared_ptr<NavigationController>& nav)
{
    UserCardViewController::presentModally(nav);
}

void loadMembership(std::function<void(std::shared_ptr<MemberModel>)> member,
                    std::function<void(std::shared_ptr<GrowthValueModel>)> growth)
{
    // With no cinema id, the growth request gets "" and the card request gets 0. The two requests
    // run side by side, so the callbacks may arrive in either order. A failure calls its callback
    // with null instead of passing the error on.
    const std::string cinema = currentCinemaId();
    ServicesGrowth::getUserGrowthValue(cinema, growth, [growth](const Error&) { growth(nullptr); });
    ServicesMember::getCinemaUserCardList(integerValue(std::optional<std::string>(cinema)), member,
                                          [member](const Error&) { member(nullptr); });
}

bool hasMembershipData(const std::shared_ptr<MemberModel>& member, const std::shared_ptr<GrowthValueModel>& growth)
{
    return (member && !member->cinemaCardList.empty()) || (growth && !growth->giftDesc.empty());
}

void showVipView(std::weak_ptr<View>& slot, long page, const std::shared_ptr<NavigationController>& nav,
                 const std::shared_ptr<MemberModel>& member, const std::shared_ptr<GrowthValueModel>& growth,
                 const std::shared_ptr<View>& host, const std::optional<std::string>& tag)
{
    auto view = slot.lock();
    // A view in the slot that has left its superview is dropped, so a new one is built instead of
    // animating a detached view.
    if (view && !view->superview())
        view.reset();
    if (!view) {
        auto under = host ? host : topView(nav);
        if (!under)
            return;
        // Full-screen view that starts hidden, transparent and scaled to 1.3, so the animation
        // below shrinks it to normal size as it fades in.
        auto vip = UserVIPView::create(Rect(0, 0, Screen::main().bounds().width(), Screen::main().bounds().height()), nav,
                                       member, growth, page);
        if (tag)
            vip->set_isFromView(tag);
        vip->setHidden(true);
        vip->setAlpha(0);
        vip->setTransform(Transform::makeScale(1.3, 1.3));
        under->addSubview(vip);
        view = vip;
        // Stored weakly, so the slot never keeps the view alive on its own.
        slot = view;
    }
    // Runs for a new and a reused view alike; over 0.3 s it restores the scale and makes the view
    // fully visible.
    View::animate(0.3, [view] {
        view->setTransform(Transform::identity());
        view->setHidden(false);
        view->setAlpha(1);
    });
}

} // namespace NoticeTargets
