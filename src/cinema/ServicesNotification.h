#pragma once
// The cinema notices: the pull of a cinema's notices changed since its last pull into the local
// store ("table_notice", with the pull time in "table_pull"), and the server's counter of notice
// displays and clicks.
#include "models/NotifictionModel.h"
#include "net/RequestResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ServicesNotification {
public:
    using Failure = std::function<void(const Error&)>;

    // "/notify/getNotifyList": {"cinemaId": the argument ("" when absent), "lastPullTime": the
    // pull time of the current cinema, 0 on its first pull}. Everything the pull stores (pull
    // time, local ids, rows) is filed under the current cinema as it was when the pull started.
    // The reply is mapped whatever its status. success runs once the notices are stored; a
    // reply that does not map, a failed store or a transport failure reach failure. The pull
    // time moves to the reply's "currSysTime" only once its notices are stored.
    static void getMessageNotfication(const std::optional<std::string>& cinemaId, std::function<void()> success,
                                      Failure failure);

    // "/counter/addCount": {"sourceType", "countObjectId"}; status reply.
    static void addNoticeCount(const std::string& sourceType, const Json& countObjectId,
                               std::function<void(std::shared_ptr<RequestResult>)> result, Failure failure);

    // Counts and only logs the outcome: "<sourceType>＋1" or "<sourceType> failed".
    static void countLogged(const std::string& sourceType, const Json& countObjectId);

    // The cinema's last pull time; on its first pull a row with the device's epoch seconds is
    // made and 0 answered.
    static std::int64_t getCinemaTime(const std::string& cinemaId);
    static bool updateCinemaPullTime(const std::optional<Number>& time, const std::string& cinemaId);
    // Each notice joined with the first condition of its id (64-bit ids): the local id, the
    // condition's trigger, condition and frequency, and the reply's time. Notices without a
    // condition, or whose joined digits do not fit a 64-bit id, are left out.
    static std::vector<std::shared_ptr<NotifyListModel>> traverseNotice(const NotifictionModel& reply,
                                                                       const std::string& cinemaId);
    // Deletes the rows of the joined notices whose status is not 1.
    static void deleteInvalidNotice(const std::vector<std::shared_ptr<NotifyListModel>>& notices,
                                    const std::string& cinemaId);
};
