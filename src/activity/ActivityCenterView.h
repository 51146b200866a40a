#pragma once
// One card of the activity centre: the category (or a notice's title), the days left, the
// takers so far, the picture, the activity's title and its description in a scroll area, a main
// button whose text and state follow the join type and the user's join record, and "查看详情"
// for the detail page. A notice card shows the notice instead, with "查看详情" as its main
// button (none when the notice has no link). The card does no server work: both buttons call the
// centre back, which tells the card the new state after a receive or a join.
#include "models/ActivityModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

class ActivityCenterViewDelegate {
public:
    virtual ~ActivityCenterViewDelegate() = default;
    virtual void openWebview(const std::shared_ptr<ActivityModel>& activity) {}
    virtual void receive(const std::shared_ptr<ActivityModel>& activity, const std::shared_ptr<Button>& button) {}
};

class ActivityCenterView : public View {
public:
    static std::shared_ptr<ActivityCenterView> create(const Rect& frame, std::int32_t viewType,
                                                      const std::shared_ptr<ActivityListModel>& list,
                                                      const std::shared_ptr<UserJoinActivityModel>& join, bool isNotify);
    ActivityCenterView(const Rect& frame, std::int32_t viewType, std::shared_ptr<ActivityListModel> list,
                       std::shared_ptr<UserJoinActivityModel> join, bool isNotify);

    void setActivityDelegate(std::weak_ptr<ActivityCenterViewDelegate> d) { _activityDelegate = std::move(d); }
    void setData(const std::shared_ptr<ActivityModel>& activity);
    // Lays the card out again for its new frame (after each turn of the stack).
    void refreshFrame();
    // The state after a successful receive (0) or join (2, 3).
    void refreshData(std::int32_t joinType);
    void onButtonCheck();
    void onButtonReceive();

    std::int32_t viewType() const { return _viewType; }
    const std::shared_ptr<ActivityModel>& activity() const { return _aModel; }
    const std::shared_ptr<Label>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<Label>& labelEndDate() const { return labelEndDate_; }
    const std::shared_ptr<Label>& labelReceive() const { return labelReceive_; }
    const std::shared_ptr<Label>& labelTime() const { return labelTime_; }
    const std::shared_ptr<Label>& labelContent() const { return _labelContent; }
    const std::shared_ptr<ImageView>& imageActivity() const { return imageActivity_; }
    const std::shared_ptr<ScrollView>& scrollViewContent() const { return _scrollViewContent; }
    const std::shared_ptr<Button>& buttonCheck() const { return buttonCheck_; }
    const std::shared_ptr<Button>& buttonReceive() const { return buttonReceive_; }

private:
    void initControl();
    void layoutScrollArea(bool refresh);
    void styleMainButton(bool orange, bool enabled);

    std::shared_ptr<Label> labelTitle_, labelEndDate_, labelReceive_, labelTime_, _labelContent;
    std::shared_ptr<ImageView> imageActivity_;
    std::shared_ptr<ScrollView> _scrollViewContent;
    std::shared_ptr<Button> buttonCheck_, buttonReceive_;
    std::shared_ptr<ActivityModel> _aModel;
    std::shared_ptr<UserJoinActivityModel> _aJoinModel;
    std::shared_ptr<ActivityListModel> _aListModel;
    bool _isNotify = false;
    std::int32_t _viewType = 0;
    std::weak_ptr<ActivityCenterViewDelegate> _activityDelegate;
};
