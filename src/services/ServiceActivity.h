#pragma once
// The activity calls: a cinema's activity list, one notice by id, the user's join state of a
// set of activities, joining, collecting, and the awards of a paid order.
#include "models/ActivityModels.h"
#include "models/NotifictionModel.h"
#include "net/RequestResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ServiceActivity {
public:
    using Failure = std::function<void(const Error&)>;
    using Text = std::optional<std::string>;

    // A mapping error goes to the failure callback, then the success callback gets no record.
    static void getActivityListByCinemaId(const Text& cinemaId,
                                          std::function<void(std::shared_ptr<ActivityListModel>)> success,
                                          Failure failure);
    // "/notify/getNotifyInfo": the notice of member "notify".
    static void getActivityDetial(const Json& notifyId, std::function<void(std::shared_ptr<NotifyListModel>)> success,
                                  Failure failure);
    // Each element that does not map is also handed to the failure callback.
    static void getJoinInfoListByActivityIds(
        const Text& cinemaId, const std::vector<std::int64_t>& activityIds,
        std::function<void(std::vector<std::shared_ptr<UserJoinActivityModel>>)> success, Failure failure);
    static void joinActivity(const Text& cinemaId, std::int64_t activityId,
                             std::function<void(std::shared_ptr<RequestResult>)> success, Failure failure);
    // An empty list means nothing was left to collect.
    static void receiveActivity(const Text& cinemaId, std::int64_t activityId,
                                std::function<void(std::vector<std::shared_ptr<activityGrantListModel>>)> success,
                                Failure failure);
    static void getAwardList(const std::string& orderId, std::function<void(std::shared_ptr<ActivityAwardModel>)> success,
                             Failure failure);
};
