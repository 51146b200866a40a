#pragma once
// The cinema notice due at a trigger point, and its display: the activity card, the 7-second
// notice box or the notice web page. Also follows a notice's jump target, which is how a notice
// that arrives by push is opened.
//
// Trigger points and their date keys: 1 home after the first intro of a launch ("mainPageTime"),
// 2 back in the foreground ("wakeupApp"), 3 close of an intro with countdown ("cinemaTime"),
// 4 film page ("cinemaPageTime"), 7 card pack ("cardPackageTime"). Callers call only with a
// stored credential.
//
// Class operations only, on the main thread; the class-wide slots (growth, member cards and
// the membership view opened from here) live there.
#include "models/NotifictionModel.h"
#include "platform/foundation/Json.h"

#include <memory>
#include <string>
#include <vector>

class NavigationController;

class ZqPullMessage {
public:
    // The notice of the current cinema due now at the trigger, as a one-element list, or none.
    // A notice whose showHide is 1 never comes again; one whose showHide is 2 not while the
    // last server time ("systemTime") falls on the device's date. The date of that time is
    // stored under the trigger's key first.
    static std::vector<std::shared_ptr<NotifyListModel>> getLocalNotifiction(long triggerType,
                                                                            const std::string& typeTime);
    // The row with the greatest lastUpdateTime; among equal ones the first.
    static std::vector<std::shared_ptr<NotifyListModel>>&
    returnMaxLastUpdateTimeData(std::vector<std::shared_ptr<NotifyListModel>>& rows);
    // Entry of every trigger point and of the push path: a given notice follows its jump
    // target (trigger and key unused); otherwise the due notice, if any, is shown.
    static void showPushMessage(const std::shared_ptr<NavigationController>& nav, long triggerType,
                                const std::shared_ptr<NotifyListModel>& apnsModel, const std::string& typeTime);
    // Jump type 1: nothing; 2: the activity web page of the notice; anything else by code:
    // 1 activity centre, 2 card pack (presented), 3 membership VIP page, 4 growth page; 2 to 4
    // need a credential. Both fields may be numbers or texts.
    static void apnsShowNotice(const Json& jumpUrl, const Json& jumpType, const std::shared_ptr<NotifyListModel>& apnsModel,
                               const std::shared_ptr<NavigationController>& nav);
    // Growth value, then member cards, then the membership view; no HUD, failures leave the
    // slot empty.
    static void loadMemberData(long pageType, const std::shared_ptr<NavigationController>& nav);
    static void openVipView(long pageType, const std::shared_ptr<NavigationController>& nav);
    // By notifyType: 0 activity card, 1 notice box for 7 s, 4 notice web page; else nothing.
    static void showNotice(const std::shared_ptr<NotifyListModel>& notice, const std::shared_ptr<NavigationController>& nav);
};
