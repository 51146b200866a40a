#include "ActivityModels.h"

std::shared_ptr<ActivityModel> ActivityModel::fromNotice(const NotifyListModel& notice)
{
    auto card = std::make_shared<ActivityModel>();
    card->endValidTime = notice.activityEndTime;
    card->activityImageUrl = notice.notifyImageUrl;
    card->activityDescription = notice.notifyContent;
    card->joinType = notice.notifyType;
    card->joinStatus = notice.jumpType;
    card->activityTitle = notice.title;
    card->buttonLink = notice.jumpUrl;
    card->detailUrl = notice.jumpUrl;
    return card;
}

std::shared_ptr<ActivityListModel> ActivityListModel::fromNotice(const NotifyListModel& notice)
{
    auto list = std::make_shared<ActivityListModel>();
    list->activityList.push_back(ActivityModel::fromNotice(notice));
    list->currSysTime = notice.currSysTime;
    return list;
}

std::string grantListModel::iconName() const
{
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
