/*
 * Runs the membership screen's loading chain: viewDidLoad shows a loading overlay and asks for the
 * growth record, and that reply starts the member-card request. The card reply hides the overlay
 * and builds the membership view. Each step's one-shot flag lets only the first of its two
 * callbacks act. A weak reference skips the step if the screen is already gone.
 */
#include "UserVipViewController.h"

#include "ExView/HudOverlayView.h"
#include "core/Config.h"
#include "membership/MembershipRules.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"

void UserVipViewController::viewDidLoad()
{
    view()->setBackgroundColor(membership::kBackground);
    HudOverlayView::showDefaultLoadingAlertOnView(view(), "加载中...", false, false);
    std::weak_ptr<UserVipViewController> weak = self<UserVipViewController>();
    // A reply that does not map reaches both callbacks, failure first: the first one decides.
    auto answered = std::make_shared<bool>(false);
    auto done = [weak, answered](std::shared_ptr<GrowthValueModel> growth) {
        if (*answered)
            return;
        *answered = true;
        if (auto s = weak.lock()) {
            s->_modelGrowth = std::move(growth);
            s->loadMemberCards();
        }
    };
    // A failure goes through the same callback with a null record, so the card list still loads.
    ServicesGrowth::getUserGrowthValue(Config::getCinemaId(), done, [done](const Error&) { done(nullptr); });
}

void UserVipViewController::loadMemberCards()
{
    std::weak_ptr<UserVipViewController> weak = self<UserVipViewController>();
    auto answered = std::make_shared<bool>(false);
    auto done = [weak, answered](std::shared_ptr<MemberModel> member) {
        if (*answered)
            return;
        *answered = true;
        if (auto s = weak.lock()) {
            HudOverlayView::hideAlertFromView(s->view(), true);
            s->_modelMember = std::move(member);
            s->addVipView();
        }
    };
    ServicesMember::getCinemaUserCardList(membership::currentCinemaNumber(), done, [done](const Error&) { done(nullptr); });
}

void UserVipViewController::addVipView()
{
    // Built only after both replies, so the view receives whichever records arrived, with null for
    // a failed one.
    _vipView = UserVIPView::create(view()->bounds(), navigationController(), _modelMember, _modelGrowth, 2);
    _vipView->set_isFromView(std::string("UserVipViewController"));
    view()->addSubview(_vipView);
}
