/*
 * Turns a notice into an activity card or a one-card list, picks an award row's icon from its
 * grant type, and declares the key tables the ZQModel mapping reads for each activity and award
 * record. Each fields function registers members with ZQ_KEY. The explicit instantiation after it
 * matches the header's extern template declaration.
 */
#include "ActivityModels.h"
#include "models/TicketFieldKeys.h"

std::shared_ptr<ActivityModel> ActivityModel::fromNotice(const NotifyListModel& notice)
{
    auto card = std::make_shared<ActivityModel>();
    card->endValidTime = notice.activityEndTime;
    card->activityImageUrl = notice.notifyImageUrl;
    card->activityDescription = notice.notifyContent;
    // The notice's type and jump kind go into joinType and joinStatus, so a card built here
    // carries notice values in those fields, not a join state.
    card->joinType = notice.notifyType;
    card->joinStatus = notice.jumpType;
    card->activityTitle = notice.title;
    // The jump URL serves as both the button link and the detail URL.
    card->buttonLink = notice.jumpUrl;
    card->detailUrl = notice.jumpUrl;
    return card;
}

std::shared_ptr<ActivityListModel> ActivityListModel::fromNotice(const NotifyListModel& notice)
{
    auto list = std::make_shared<ActivityListModel>();
    list->activityList.push_back(ActivityModel::fromNotice(notice));
    // The server time is copied so pages signed from this list use the notice's time.
    list->currSysTime = notice.currSysTime;
    return list;
}

std::string grantListModel::iconName() const
{
    // A missing grantType counts as 0 and gets image_icon1.png; for example, grantType 7 falls to
    // default and gets image_icon2.png.
    switch (grantType ? grantType->longLongValue() : 0) {
    case 2:
        return "image_vip.png";
    case 0:
    case 1:
    case 3:
    case 4:
        return "image_icon1.png";
    default:
        return "image_icon2.png";
    }
}

// The mapping tables.

void ActivityModel::fields(ZQFields<ActivityModel>& f)
{
    using S = ActivityModel;
    ZQ_KEY(activityId);
    ZQ_KEY(activityTitle);
    ZQ_KEY(activityDescription);
    ZQ_KEY(activityImageUrl);
    ZQ_KEY(activityCategory);
    ZQ_KEY(joinType);
    ZQ_KEY(joinCount);
    ZQ_KEY(receiveCount);
    ZQ_KEY(startValidTime);
    ZQ_KEY(endValidTime);
    ZQ_KEY(buttonLink);
    ZQ_KEY(detailUrl);
    ZQ_KEY(joinStatus);
}
// Paired with the header's extern declaration, so ZQModel<ActivityModel> code is emitted here
// once.
template class ZQModel<ActivityModel>;

void ActivityListModel::fields(ZQFields<ActivityListModel>& f)
{
    using S = ActivityListModel;
    ZQ_KEY(activityList);
    ZQ_KEY(currSysTime);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
    ZQ_KEY(seq);
}
template class ZQModel<ActivityListModel>;

void UserJoinActivityModel::fields(ZQFields<UserJoinActivityModel>& f)
{
    using S = UserJoinActivityModel;
    ZQ_KEY(activityId);
    ZQ_KEY(joinStatus);
    ZQ_KEY(validUseCount);
    ZQ_KEY(joinType);
    ZQ_KEY(activityCategory);
    ZQ_KEY(joinCount);
    ZQ_KEY(receiveCount);
    ZQ_KEY(startValidTime);
    ZQ_KEY(endValidTime);
}
template class ZQModel<UserJoinActivityModel>;

void activityModel::fields(ZQFields<activityModel>& f)
{
    using S = activityModel;
    ZQ_KEY(activityTitle);
    ZQ_KEY(activityId);
    ZQ_KEY(activityCategory);
    ZQ_KEY(joinType);
    ZQ_KEY(joinCount);
    ZQ_KEY(receiveCount);
    ZQ_KEY(canJoin);
    ZQ_KEY(startValidTime);
    ZQ_KEY(endValidTime);
}
template class ZQModel<activityModel>;

void grantListModel::fields(ZQFields<grantListModel>& f)
{
    using S = grantListModel;
    ZQ_KEY(name);
    ZQ_KEY(grantCount);
    ZQ_KEY(grantType);
    ZQ_KEY(unitName);
    ZQ_KEY(grantId);
}
template class ZQModel<grantListModel>;

void activityGrantListModel::fields(ZQFields<activityGrantListModel>& f)
{
    using S = activityGrantListModel;
    ZQ_KEY(activity);
    ZQ_KEY(grantList);
}
template class ZQModel<activityGrantListModel>;

void ActivityAwardModel::fields(ZQFields<ActivityAwardModel>& f)
{
    using S = ActivityAwardModel;
    ZQ_KEY(grantSuccess);
    ZQ_KEY(hasActivityGrant);
    ZQ_KEY(activityGrantList);
}
template class ZQModel<ActivityAwardModel>;
