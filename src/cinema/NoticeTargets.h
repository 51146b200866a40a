#pragma once
// The screens a cinema notice can lead to, shared by the notice chooser (ZqPullMessage) and the
// notice box (BroadcastView): the activity centre, the activity and notice web pages, the card
// pack and the membership view.
#include "models/GrowthModels.h"
#include "models/MemberModels.h"
#include "models/NotifictionModel.h"
#include "platform/foundation/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class NavigationController;
class View;

namespace NoticeTargets {

// The integer value of a jump field that may be a number or a text ("3"); 0 otherwise.
long long integerValue(const Json& field);
long long integerValue(const std::optional<std::string>& field);
bool hasCredential();
// The current cinema id as text, "" when none.
std::string currentCinemaId();

// The current cinema's activity centre overlay over the navigation's top screen. A pushed
// notice's jump leaves the overlay's alpha and hidden as they are (`startHidden` false).
void openActivityCenter(const std::shared_ptr<NavigationController>& nav, bool startHidden = true);
// The notice as a single activity card in that overlay.
void openActivityCard(const std::shared_ptr<NotifyListModel>& notice, const std::shared_ptr<NavigationController>& nav);
// The activity web page loading the notice's jumpUrl unchanged (origin "BroadcastView").
void openActivityWebPage(const std::shared_ptr<NotifyListModel>& notice,
                         const std::shared_ptr<NavigationController>& nav);
// The notice web page.
void openNoticeWebPage(const std::shared_ptr<NotifyListModel>& notice, const std::shared_ptr<NavigationController>& nav);
// The card pack presented modally, in a navigation of its own with its close button.
void presentCardPack(const std::shared_ptr<NavigationController>& nav);

// Asks for the current cinema's growth toward its next gift and for its member cards, both at
// once; each callback gets the record, or null when its request failed.
void loadMembership(std::function<void(std::shared_ptr<MemberModel>)> member,
                    std::function<void(std::shared_ptr<GrowthValueModel>)> growth);
// Whether the membership view has anything to show: a member card or a gift description.
bool hasMembershipData(const std::shared_ptr<MemberModel>& member, const std::shared_ptr<GrowthValueModel>& growth);
// Opens the membership view on `page` (2 its VIP page, 1 its growth page) over `host` (the
// view of the navigation's top screen when none), with the origin tag when one is given,
// unless `slot` holds one still on screen, which is animated in again instead; a view that
// removed itself is not reused.
void showVipView(std::weak_ptr<View>& slot, long page, const std::shared_ptr<NavigationController>& nav,
                 const std::shared_ptr<MemberModel>& member, const std::shared_ptr<GrowthValueModel>& growth,
                 const std::shared_ptr<View>& host = nullptr, const std::optional<std::string>& tag = std::nullopt);

} // namespace NoticeTargets
