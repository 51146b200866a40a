/*
 * Hands over the cinema chosen while logged out: addOfflineCinemeInfo starts the timer once, and
 * each runSynCinema tick sends the pending cinema only when a credential exists, a cinema is
 * pending and no earlier send is in flight.
 */
#include "synchroCinemaData.h"

#include "ServicesCinema.h"
#include "core/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

std::shared_ptr<synchroCinemaData> synchroCinemaData::create() { return std::make_shared<synchroCinemaData>(); }

void synchroCinemaData::addOfflineCinemeInfo()
{
    // A second call keeps the running timer instead of starting another one.
    if (timer)
        return;
    auto self = shared_from_this();
    timer = Timer::scheduled(kInterval, true, [self](Timer&) { self->runSynCinema(); });
}

void synchroCinemaData::runSynCinema()
{
    auto credential = Config::getUserCredential();
    if (!credential || credential->empty())
        return;
    auto pending = Config::getNotLoginCinemaId();
    if (!pending || pending->empty())
        return;
    // A reply slower than a tick must not make the same cinema go out twice.
    if (_sending)
        return;

    auto parsed = Number::fromString(*pending);
    // A pending id that does not parse as a number is sent as 0.
    long long cinemaId = parsed ? parsed->longLongValue() : 0;
    Json body = { { "defaultCinemaId", cinemaId }, { "followCinemaIds", Json::array({ cinemaId }) } };

    _sending = true;
    auto self = shared_from_this();
    ServicesCinema::synchroCinemaData(
        body,
        [self](std::shared_ptr<RequestResult>) {
            self->_sending = false;
            NotificationCenter::defaultCenter().post("notifition_closeUserProfleview", self, nullptr, self.get());
            // Clearing the pending id stops later ticks from sending; after a failure the id
            // stays, so the next tick tries again.
            Config::saveNotLoginCinemaId(std::string());
        },
        [self](const Error&) {
            self->_sending = false;
            Log::line("同步影院数据失败");
        });
}
