#pragma once
// The job that hands a cinema chosen while logged out to the account once a login exists:
// every 2 seconds it checks for a stored credential and a pending logged-out cinema, and sends
// that cinema as the user's default and followed cinema.
//
// The timer holds the job and the job holds the timer: once started, the job lives for the
// rest of the process. A tick does nothing while an earlier request is still in flight.
#include "platform/foundation/RunLoop.h"

#include <memory>

class synchroCinemaData : public std::enable_shared_from_this<synchroCinemaData> {
public:
    static std::shared_ptr<synchroCinemaData> create();

    // Starts the repeating 2-second timer.
    void addOfflineCinemeInfo();
    // One tick.
    void runSynCinema();

    std::shared_ptr<Timer> timer;
    bool isSending() const { return _sending; }

    static constexpr double kInterval = 2.0;

private:
    bool _sending = false;
};
