#pragma once
// Activities of a cinema (cards of the activity centre), the user's join state of them, and
// the awards an order earned. `activityModel`, `grantListModel` and `activityGrantListModel`
// (lower-case) are the award records, distinct from the activity card `ActivityModel`.
#include "models/NotifictionModel.h"
#include "models/ZQModel.h"

// One activity card.
struct ActivityModel : ZQModel<ActivityModel> {
    std::optional<Number> activityId;
    std::optional<std::string> activityTitle;
    std::optional<std::string> activityDescription;
    std::optional<std::string> activityImageUrl;
    std::optional<Number> activityCategory;        // 1 活动, 2 兑换券, 3 VIP服务, 4 红包, 5 游戏
    std::optional<Number> joinType;                // 0 collect, 1 nothing, 2 join, 3 lottery
    std::optional<Number> joinCount;
    std::optional<Number> receiveCount;
    std::optional<Number> startValidTime;
    std::optional<Number> endValidTime;            // epoch ms
    std::optional<std::string> buttonLink;
    std::optional<std::string> detailUrl;
    std::optional<Number> joinStatus;              // a notice's jump kind on a card made from one

    static void fields(ZQFields<ActivityModel>& f);

    // The card the activity centre shows for a single notice.
    static std::shared_ptr<ActivityModel> fromNotice(const NotifyListModel& notice);
};
extern template class ZQModel<ActivityModel>;

// The reply of "/activity/getActivityListByCinemaId".
struct ActivityListModel : ZQModel<ActivityListModel> {
    std::vector<std::shared_ptr<ActivityModel>> activityList;
    std::optional<Number> currSysTime;             // signs the activity pages
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;
    std::optional<std::string> seq;

    static void fields(ZQFields<ActivityListModel>& f);

    // A list holding the one card made from a notice, with the notice's server time.
    static std::shared_ptr<ActivityListModel> fromNotice(const NotifyListModel& notice);
};
extern template class ZQModel<ActivityListModel>;

// The signed-in user's state of one activity (element of "activityList" of the join-state reply).
struct UserJoinActivityModel : ZQModel<UserJoinActivityModel> {
    std::optional<Number> activityId;
    std::optional<Number> joinStatus;              // 0 none, 1 offer, 2 done, 3 all taken, 4, 5, 6
    std::optional<Number> validUseCount;
    std::optional<Number> joinType;
    std::optional<Number> activityCategory;
    std::optional<Number> joinCount;
    std::optional<Number> receiveCount;
    std::optional<Number> startValidTime;
    std::optional<Number> endValidTime;

    static void fields(ZQFields<UserJoinActivityModel>& f);
};
extern template class ZQModel<UserJoinActivityModel>;

// The activity of an award.
struct activityModel : ZQModel<activityModel> {
    std::optional<std::string> activityTitle;
    std::optional<Number> activityId;
    std::optional<Number> activityCategory;
    std::optional<Number> joinType;
    std::optional<Number> joinCount;
    std::optional<Number> receiveCount;
    std::optional<Number> canJoin;
    std::optional<Number> startValidTime;
    std::optional<Number> endValidTime;

    static void fields(ZQFields<activityModel>& f);
};
extern template class ZQModel<activityModel>;

// One item granted.
struct grantListModel : ZQModel<grantListModel> {
    std::optional<std::string> name;
    std::optional<Number> grantCount;
    std::optional<Number> grantType;               // 2 VIP; 0, 1, 3, 4 icon 1; else icon 2
    std::optional<std::string> unitName;
    std::optional<Number> grantId;

    static void fields(ZQFields<grantListModel>& f);

    // The row's icon: "image_vip.png", "image_icon1.png" or "image_icon2.png".
    std::string iconName() const;
};
extern template class ZQModel<grantListModel>;

// The awards of one activity.
struct activityGrantListModel : ZQModel<activityGrantListModel> {
    std::shared_ptr<activityModel> activity;
    std::vector<std::shared_ptr<grantListModel>> grantList;

    static void fields(ZQFields<activityGrantListModel>& f);
};
extern template class ZQModel<activityGrantListModel>;

// The reply of "/order/getOrderActivityGoods"; the activity centre also makes one around the
// list a collection returned.
struct ActivityAwardModel : ZQModel<ActivityAwardModel> {
    std::optional<Number> grantSuccess;            // boolean: granting finished
    std::optional<Number> hasActivityGrant;        // boolean: at least one award
    std::vector<std::shared_ptr<activityGrantListModel>> activityGrantList;

    static void fields(ZQFields<ActivityAwardModel>& f);
};
extern template class ZQModel<ActivityAwardModel>;
