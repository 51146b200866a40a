/*
 * Finds and shows the cinema notice due at a trigger point, or follows the jump target of a notice
 * it is given. showPushMessage sends a given notice to apnsShowNotice; otherwise
 * getLocalNotifiction stores the server date under the trigger's key, queries the database for the
 * current cinema and reduces the rows to the latest-updated one, which showNotice displays. The
 * membership path chains the growth value and then the member cards into file-wide slots, and
 * openVipView reads those slots rather than its arguments, so it sees whatever the last load
 * stored.
 */
#include "ZqPullMessage.h"

#include "BroadcastView.h"
#include "NoticeTargets.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"

namespace {
// Results of the last membership load, plus a weak handle on the membership view; one instance is
// shared by every call, and each load overwrites growth first and then member.
struct PullSlots {
    std::shared_ptr<GrowthValueModel> growth;
    std::shared_ptr<MemberModel> member;
    std::weak_ptr<View> vipView;
};

PullSlots& pullSlots()
{
    static PullSlots s;
    return s;
}

} // namespace

std::vector<std::shared_ptr<NotifyListModel>> ZqPullMessage::getLocalNotifiction(long triggerType,
                                                                                 const std::string& typeTime)
{
    // The same-day test compares the date of the last server time with the device's date.
    auto serverTime = Config::getServicesTime();
    Config::saveSystemDate(Tool::returnTime(Json(serverTime ? serverTime->longLongValue() : 0LL), "yyyy-MM-dd"),
                           typeTime);
    // The date is written just above, before this read, so the same-day test always compares the
    // date of the current server time; the flag goes to the query, which decides whether notices
    // whose showHide is 2 are held back.
    const bool sameDay = Config::getSystemDate(typeTime).value_or("") == Tool::getSystemDate("yyyy-MM-dd");
    const std::string now = Tool::getSystemDate("yyyy-MM-dd HH:mm:ss");
    auto rows = sqlDatabase::selectNoticeData(triggerType, now, NoticeTargets::currentCinemaId(), sameDay);
    return returnMaxLastUpdateTimeData(rows);
}

std::vector<std::shared_ptr<NotifyListModel>>&
ZqPullMessage::returnMaxLastUpdateTimeData(std::vector<std::shared_ptr<NotifyListModel>>& rows)
{
    auto time = [](const std::shared_ptr<NotifyListModel>& n) {
        return n && n->lastUpdateTime ? n->lastUpdateTime->longLongValue() : 0LL;
    };
    // Pairwise elimination keeps the later of the first two rows until one row is left. Rows that
    // are null or lack a time count as 0, and a tie drops the second row, so the first of equal
    // rows wins. For example, times 5, 9, 9 become 9, 9 and then the first 9. An empty list stays
    // empty.
    while (rows.size() > 1) {
        if (time(rows[0]) < time(rows[1]))
            rows.erase(rows.begin());
        else
            rows.erase(rows.begin() + 1);
    }
    return rows;
}

void ZqPullMessage::showPushMessage(const std::shared_ptr<NavigationController>& nav, long triggerType,
                                    const std::shared_ptr<NotifyListModel>& apnsModel, const std::string& typeTime)
{
    // A given notice always goes to its jump target, and the trigger and key are ignored.
    if (apnsModel) {
        Json jumpType = apnsModel->jumpType ? apnsModel->jumpType->toJson() : Json();
        Json jumpUrl = apnsModel->jumpUrl ? Json(*apnsModel->jumpUrl) : Json();
        apnsShowNotice(jumpUrl, jumpType, apnsModel, nav);
        return;
    }
    auto due = getLocalNotifiction(triggerType, typeTime);
    // The due list holds at most one row, so front is the only candidate.
    if (!due.empty())
        showNotice(due.front(), nav);
}

void ZqPullMessage::apnsShowNotice(const Json& jumpUrl, const Json& jumpType,
                                   const std::shared_ptr<NotifyListModel>& apnsModel,
                                   const std::shared_ptr<NavigationController>& nav)
{
    // The type is checked before the code, so type 2 opens the web page whatever the code is.
    const long long type = NoticeTargets::integerValue(jumpType);
    if (type == 1)
        return;
    if (type == 2) {
        NoticeTargets::openActivityWebPage(apnsModel, nav);
        return;
    }
    const long long code = NoticeTargets::integerValue(jumpUrl);
    if (code == 1) {
        NoticeTargets::openActivityCenter(nav, false);
        return;
    }
    // Code 1 is the only target reached without a credential; unknown codes fall through and do
    // nothing.
    if (!NoticeTargets::hasCredential())
        return;
    if (code == 2)
        NoticeTargets::presentCardPack(nav);
    else if (code == 3)
        loadMemberData(2, nav);
    else if (code == 4)
        loadMemberData(1, nav);
}

void ZqPullMessage::loadMemberData(long pageType, const std::shared_ptr<NavigationController>& nav)
{
    const std::string cinema = NoticeTargets::currentCinemaId();
    std::weak_ptr<NavigationController> weakNav = nav;
    // The member-card call may answer twice (failure, then success without a record) for a
    // reply that does not map: the first answer decides.
    auto cardsDone = std::make_shared<bool>(false);
    auto cards = [pageType, weakNav, cardsDone](std::shared_ptr<MemberModel> member) {
        if (*cardsDone)
            return;
        *cardsDone = true;
        pullSlots().member = std::move(member);
        // If the navigation controller has gone by now, openVipView receives null.
        openVipView(pageType, weakNav.lock());
    };
    // Each failure is mapped to nullptr, so the chain still goes on with an empty slot; the flag
    // keeps a second answer from running the step again.
    auto growthDone = std::make_shared<bool>(false);
    auto afterGrowth = [cinema, cards, growthDone](std::shared_ptr<GrowthValueModel> growth) {
        if (*growthDone)
            return;
        *growthDone = true;
        pullSlots().growth = std::move(growth);
        // Cards are requested only after growth has answered, so the view opens with this load's
        // growth value.
        ServicesMember::getCinemaUserCardList(
            NoticeTargets::integerValue(std::optional<std::string>(cinema)), cards,
            [cards](const Error&) { cards(nullptr); });
    };
    ServicesGrowth::getUserGrowthValue(cinema, afterGrowth, [afterGrowth](const Error&) { afterGrowth(nullptr); });
}

void ZqPullMessage::openVipView(long pageType, const std::shared_ptr<NavigationController>& nav)
{
    auto& s = pullSlots();
    // The view opens only when hasMembershipData accepts the stored values.
    if (!NoticeTargets::hasMembershipData(s.member, s.growth))
        return;
    NoticeTargets::showVipView(s.vipView, pageType, nav, s.member, s.growth);
}

void ZqPullMessage::showNotice(const std::shared_ptr<NotifyListModel>& notice,
                               const std::shared_ptr<NavigationController>& nav)
{
    if (!notice)
        return;
    // A missing notifyType becomes -1 and falls to the default.
    switch (notice->notifyType ? notice->notifyType->longLongValue() : -1) {
    case 4:
        NoticeTargets::openNoticeWebPage(notice, nav);
        break;
    case 1:
        Application::shared().setStatusBarHidden(true);
        BroadcastView::showMessageBoxView(notice, 7, nav);
        break;
    case 0:
        NoticeTargets::openActivityCard(notice, nav);
        break;
    default:
        break;
    }
}
