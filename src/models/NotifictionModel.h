#pragma once
// Cinema notices: the reply of the notice pull, one notice with its display condition, and
// the last pull time per cinema (a row of the local store, never read from a reply).
// Every key is optional. Times are epoch milliseconds; a notice read back from the local store
// carries them as texts, which the number fields accept.
#include "ZQModel.h"

// One notice ("/notify/getNotifyInfo", an element of "notifyList", a row of "table_notice").
struct NotifyListModel : ZQModel<NotifyListModel> {
    // The server's id; once cached, the local id (server id's digits then the cinema id's).
    std::optional<Number> notifyId;
    std::optional<Number> cinemaId;
    std::optional<std::string> title;
    std::optional<std::string> notifyContent;
    std::optional<std::string> notifyImageUrl;
    std::optional<Number> notifyType;          // 0 activity card, 1 notice box, 4 web page
    std::optional<Number> jumpType;            // 1 none, 2 web page, 3 in-app target
    std::optional<std::string> jumpUrl;
    std::optional<Number> imageJumpUrlType;
    std::optional<Number> validStartTime;
    std::optional<Number> validEndTime;
    std::optional<Number> activityEndTime;
    std::optional<Number> lastUpdateTime;
    std::optional<Number> status;              // 1 valid
    std::optional<Number> actionType;          // trigger point 1, 2, 3, 4, 7
    std::optional<Number> conditionId;
    std::optional<Number> frequencyType;       // 1 never again, 2 not the same day, else always
    std::optional<Number> showHide;            // local state
    std::optional<Number> currSysTime;

    static void fields(ZQFields<NotifyListModel>& f);
};
extern template class ZQModel<NotifyListModel>;

// The display condition of one notice.
struct ConditionListModel : ZQModel<ConditionListModel> {
    std::optional<Number> notifyId;            // the server id
    std::optional<Number> actionType;
    std::optional<Number> conditionId;
    std::optional<Number> frequencyType;
    std::optional<Number> validStartTime;
    std::optional<Number> validEndTime;

    static void fields(ZQFields<ConditionListModel>& f);
};
extern template class ZQModel<ConditionListModel>;

// The reply of "/notify/getNotifyList".
struct NotifictionModel : ZQModel<NotifictionModel> {
    std::vector<std::shared_ptr<NotifyListModel>> notifyList;
    std::vector<std::shared_ptr<ConditionListModel>> conditionList;
    std::optional<Number> currSysTime;
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;
    Json seq;                                  // not read

    static void fields(ZQFields<NotifictionModel>& f);
};
extern template class ZQModel<NotifictionModel>;

// One row of "table_pull": the last notice pull of a cinema.
struct CinemaPullModel : ZQModel<CinemaPullModel> {
    std::optional<Number> cinemaId;
    std::optional<std::string> pullTime;       // its integer value is sent as "lastPullTime"

    static void fields(ZQFields<CinemaPullModel>& f);
};
extern template class ZQModel<CinemaPullModel>;
