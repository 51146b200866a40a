/*
 * Registers, for each notice record, which JSON key fills which member, and every key is spelled
 * exactly like its member. The ZQFields object passed in gets one call per key, with the key text
 * and a member pointer. The explicit instantiation after each table produces that type's ZQModel
 * code in this file, matching the extern declaration in the header.
 */
#include "NotifictionModel.h"

#include "models/ZQFields.h"

void NotifyListModel::fields(ZQFields<NotifyListModel>& f)
{
    f("notifyId", &NotifyListModel::notifyId);
    f("cinemaId", &NotifyListModel::cinemaId);
    f("title", &NotifyListModel::title);
    f("notifyContent", &NotifyListModel::notifyContent);
    f("notifyImageUrl", &NotifyListModel::notifyImageUrl);
    f("notifyType", &NotifyListModel::notifyType);
    f("jumpType", &NotifyListModel::jumpType);
    f("jumpUrl", &NotifyListModel::jumpUrl);
    f("imageJumpUrlType", &NotifyListModel::imageJumpUrlType);
    f("validStartTime", &NotifyListModel::validStartTime);
    f("validEndTime", &NotifyListModel::validEndTime);
    f("activityEndTime", &NotifyListModel::activityEndTime);
    f("lastUpdateTime", &NotifyListModel::lastUpdateTime);
    f("status", &NotifyListModel::status);
    f("actionType", &NotifyListModel::actionType);
    f("conditionId", &NotifyListModel::conditionId);
    f("frequencyType", &NotifyListModel::frequencyType);
    f("showHide", &NotifyListModel::showHide);
    f("currSysTime", &NotifyListModel::currSysTime);
}
template class ZQModel<NotifyListModel>;

void ConditionListModel::fields(ZQFields<ConditionListModel>& f)
{
    f("notifyId", &ConditionListModel::notifyId);
    f("actionType", &ConditionListModel::actionType);
    f("conditionId", &ConditionListModel::conditionId);
    f("frequencyType", &ConditionListModel::frequencyType);
    f("validStartTime", &ConditionListModel::validStartTime);
    f("validEndTime", &ConditionListModel::validEndTime);
}
template class ZQModel<ConditionListModel>;

void NotifictionModel::fields(ZQFields<NotifictionModel>& f)
{
    f("notifyList", &NotifictionModel::notifyList);
    // The two lists are registered under separate keys, and nothing in this table links a
    // condition to its notice.
    f("conditionList", &NotifictionModel::conditionList);
    f("currSysTime", &NotifictionModel::currSysTime);
    f("respStatus", &NotifictionModel::respStatus);
    f("respMsg", &NotifictionModel::respMsg);
    // seq is a raw Json member, so no particular JSON type is required of its value.
    f("seq", &NotifictionModel::seq);
}
template class ZQModel<NotifictionModel>;

void CinemaPullModel::fields(ZQFields<CinemaPullModel>& f)
{
    f("cinemaId", &CinemaPullModel::cinemaId);
    f("pullTime", &CinemaPullModel::pullTime);
}
template class ZQModel<CinemaPullModel>;
