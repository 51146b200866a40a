#pragma once
// The activity centre: a full-screen overlay (a view, despite its name) over the host screen
// with the current cinema's activities as a stack of cards, swiped left or right one at a time
// (the stack is endless: the card swiped off goes to the back), a counter "n/N", a static blur
// and a close button. Cards lie in slots: slot i is 10 points higher and 10 narrower on each side
// than slot i − 1; only the three front cards show. An empty list shows "noActivity.png".
//
// In notice mode (`set_notifyListModel` before `initUI`) it shows the one notice as a card whose
// button follows the notice's link: a web page (the overlay goes at once), the activity list
// (a second centre over this one, tagged "self"), the card pack or the membership view. A notice
// overlay closes when "notifition_getAwardData" arrives after its button was tapped, which the
// screens it opened post when they are left.
//
// Closing posts "notifition_getAwardData" for the origin tag "self" and
// "notifition_webViewActivityCenterVCPopToMain" for "WebViewActivityCenterVC".
#include "ActivityCenterView.h"
#include "models/ActivityModels.h"
#include "models/GrowthModels.h"
#include "models/MemberModels.h"
#include "models/NotifictionModel.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class NavigationController;

class ActivityCenterViewController : public View, public ActivityCenterViewDelegate {
public:
    static std::shared_ptr<ActivityCenterViewController> create(const Rect& frame,
                                                                const std::shared_ptr<NavigationController>& nav);
    ActivityCenterViewController(const Rect& frame, std::weak_ptr<NavigationController> nav);
    ~ActivityCenterViewController() override;

    // The opening every opener does: a new overlay from just below the screen (no height) into
    // `host`, with the notice (notice mode) and the origin tag when given, animated in 0.4 s to
    // full screen and then `initUI`. `startHidden` false leaves alpha and hidden as they are
    // (the pushed-notice jump).
    static std::shared_ptr<ActivityCenterViewController> open(const std::shared_ptr<View>& host,
                                                              const std::shared_ptr<NavigationController>& nav,
                                                              const std::shared_ptr<NotifyListModel>& notice,
                                                              const std::string& isFromView, bool startHidden);

    void set_notifyListModel(std::shared_ptr<NotifyListModel> notice) { _notifyListModel = std::move(notice); }
    void set_isFromView(std::string tag) { _isFromView = std::move(tag); }
    const std::shared_ptr<NotifyListModel>& notifyListModel() const { return _notifyListModel; }
    const std::string& isFromView() const { return _isFromView; }

    void initUI();
    void loadMemberData();
    void initData();
    void initControl();
    void closeView();
    void getAwardData() { closeView(); }

    // ActivityCenterViewDelegate
    void openWebview(const std::shared_ptr<ActivityModel>& activity) override;
    void receive(const std::shared_ptr<ActivityModel>& activity, const std::shared_ptr<Button>& button) override;

    // The pan's action; and turning the stack: 0 back to the slot, 1 off left, 2 off right.
    void handleSwipeFrom(PanGestureRecognizer& pan);
    void cardViewDirectionAnimation(int direction, const std::shared_ptr<ActivityCenterView>& card, bool isAutomatic);

    // The slot frames of the current screen class.
    static Rect slotFrame(long i);

    bool isNotify() const { return isNotify_; }
    int currentPage() const { return _currentPage; }
    const std::vector<std::shared_ptr<ActivityCenterView>>& cards() const { return aView; }
    std::shared_ptr<ActivityCenterView> frontCard() const;
    const std::shared_ptr<Label>& pageLabel() const { return _labelPageNumber; }
    const std::shared_ptr<PanGestureRecognizer>& panGesture() const { return panGesture_; }
    const std::shared_ptr<Button>& closeButton() const { return _btnClose; }
    static bool dragLocked();

private:
    void receiveActivity(const std::shared_ptr<ActivityModel>& activity, const std::shared_ptr<Button>& button);
    void joinActivity(const std::shared_ptr<ActivityModel>& activity, std::int32_t joinType);
    void receiveNotice(const std::shared_ptr<ActivityModel>& activity);
    void showError(const Error& error);
    void showPage();
    std::shared_ptr<ActivityCenterView> cardOf(const std::shared_ptr<ActivityModel>& activity) const;
    std::string serverTime() const;

    double _cardCenterX = 0, _cardCenterY = 0;
    std::int64_t _moveSlope = 1;
    std::vector<std::shared_ptr<ActivityCenterView>> aView;
    std::vector<std::shared_ptr<ActivityModel>> arrModel;
    std::vector<std::shared_ptr<UserJoinActivityModel>> arrActivityJoinList;
    std::shared_ptr<ActivityListModel> _aListModel;
    std::shared_ptr<PanGestureRecognizer> panGesture_;
    std::shared_ptr<View> viewBlue;
    bool isNotify_ = false;
    bool _observingAward = false;
    std::weak_ptr<View> _userVIPView;
    std::shared_ptr<GrowthValueModel> _modelGrowth;
    std::shared_ptr<MemberModel> _modelMember;
    std::weak_ptr<NavigationController> _navgation;
    std::shared_ptr<Label> _labelPageNumber;
    std::shared_ptr<Button> _btnClose;
    int _currentPage = 1;
    std::shared_ptr<NotifyListModel> _notifyListModel;
    std::string _isFromView;
};
