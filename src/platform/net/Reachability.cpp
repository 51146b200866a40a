/*
 * Tracks whether the machine can reach its servers and tells subscribers when that changes. Impl
 * holds the current state, the subscribers (weak callbacks) and the watching flags. The first
 * currentState or subscribe call starts watching: it hooks the Qt network information backend when
 * one loads, and also polls on the main run loop every kPollSeconds. Each measurement feeds the
 * backend verdict and the interfaces to the pure judge, and update notifies only when the state
 * changes. On the virtual clock the system is never read, and setStateForTesting pins the state
 * and stops watching.
 */
#include "Reachability.h"

#include "platform/foundation/RunLoop.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QObject>
#include <map>
#include <optional>

namespace {
// Without a backend nothing tells us of changes: look at the interfaces now and then.
constexpr double kPollSeconds = 5;

// Gives the backend's QNetworkInformation::Reachability as an int, or -1 when no backend is
// loaded; judge sends -1 down its default branch.
int backendVerdict()
{
    auto* info = QNetworkInformation::instance();
    if (!info)
        return -1;
    return static_cast<int>(info->reachability());
}

// An interface counts only when it is up, running and has at least one address. Both outputs are
// reset first, so a machine with no such interface yields false, false.
void readInterfaces(bool& otherUp, bool& loopbackUp)
{
    otherUp = loopbackUp = false;
    for (const auto& i : QNetworkInterface::allInterfaces()) {
        auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || i.addressEntries().isEmpty())
            continue;
        if (f & QNetworkInterface::IsLoopBack)
            loopbackUp = true;
        else
            otherUp = true;
    }
}
} // namespace

struct Reachability::Impl : std::enable_shared_from_this<Impl> {
    // Starts as WiFi, which is what currentState reports before the first measurement and on the
    // virtual clock.
    int state = WiFi;
    bool serversOnLoopback = true;
    bool watching = false;
    // Set by setStateForTesting. Once true, startWatching returns at once and a poll that still
    // fires neither measures nor reschedules.
    bool forced = false;
    // Entries are weak, so the shared_ptr handed back by subscribe owns the callback; expired
    // entries are pruned at the end of update.
    std::map<std::uint64_t, std::weak_ptr<Callback>> subscribers;
    std::uint64_t nextId = 1;
    // Zero means no poll is scheduled; stopWatching cancels only a nonzero token.
    RunLoop::Token pollToken = 0;
    QMetaObject::Connection backendConnection;

    int measure() const
    {
        bool other = false, loopback = false;
        readInterfaces(other, loopback);
        return judge(backendVerdict(), other, loopback, serversOnLoopback);
    }

    void startWatching()
    {
        if (watching || forced)
            return;
        // Set before the virtual-clock check, so on the virtual clock later calls also return
        // early and the state stays where tests put it.
        watching = true;
        // Tests run on the virtual clock with a network of their choosing: Wi-Fi unless set.
        if (RunLoop::main().isVirtual())
            return;
        if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance()) {
            // The connection holds a weak pointer, so a signal that arrives after Impl is gone
            // does nothing.
            std::weak_ptr<Impl> weak = weak_from_this();
            backendConnection = QObject::connect(QNetworkInformation::instance(),
                                                 &QNetworkInformation::reachabilityChanged, [weak] {
                                                     if (auto self = weak.lock())
                                                         self->update(self->measure());
                                                 });
        }
        // Assigned directly rather than through update, so no subscriber is called for the first
        // measurement; subscribe posts its own first call.
        state = measure();
        schedulePoll();
    }

    void schedulePoll()
    {
        std::weak_ptr<Impl> weak = weak_from_this();
        // Each run schedules the next and overwrites pollToken, so stopWatching always cancels the
        // latest poll.
        pollToken = RunLoop::main().after(kPollSeconds, [weak] {
            auto self = weak.lock();
            if (!self || self->forced)
                return;
            self->update(self->measure());
            self->schedulePoll();
        });
    }

    void stopWatching()
    {
        if (pollToken)
            RunLoop::main().cancel(pollToken);
        pollToken = 0;
        if (backendConnection)
            QObject::disconnect(backendConnection);
    }

    void update(int newState)
    {
        // An unchanged state notifies no one, so most polls are silent.
        if (newState == state)
            return;
        state = newState;
        // Snapshot: a callback may subscribe or unsubscribe.
        std::vector<std::shared_ptr<Callback>> targets;
        for (auto& [id, weak] : subscribers)
            if (auto cb = weak.lock())
                targets.push_back(cb);
        for (auto& cb : targets)
            (*cb)(newState);
        std::erase_if(subscribers, [](auto& p) { return p.second.expired(); });
    }
};

Reachability::Reachability() : _impl(std::make_shared<Impl>()) { }

Reachability& Reachability::shared()
{
    static Reachability r;
    return r;
}

// Online or Site always gives WiFi. Disconnected or Local gives WiFi only when the servers are
// local. Example: backend -1, no other interface, loopback up, serversOnLoopback true:
// localServers is true, so WiFi; with serversOnLoopback false, None. MobileData is never returned.
int Reachability::judge(int backendReachability, bool otherInterfaceUp, bool loopbackUp, bool serversOnLoopback)
{
    using R = QNetworkInformation::Reachability;
    bool localServers = serversOnLoopback && loopbackUp;
    switch (backendReachability) {
    case static_cast<int>(R::Online):
    case static_cast<int>(R::Site):
        return WiFi;
    case static_cast<int>(R::Disconnected):
    case static_cast<int>(R::Local):
        return localServers ? WiFi : None;
    default: // no backend, or one that does not know: the interfaces decide
        return otherInterfaceUp || localServers ? WiFi : None;
    }
}

void Reachability::setServersOnLoopback(bool onLoopback)
{
    _impl->serversOnLoopback = onLoopback;
    // Measures again only when watching has already begun on the real system; otherwise the
    // setting takes effect at the first measurement.
    if (_impl->watching && !_impl->forced && !RunLoop::main().isVirtual())
        _impl->update(_impl->measure());
}

int Reachability::currentState() const
{
    // The first call starts watching, so on the real system the value returned is measured rather
    // than the initial WiFi.
    _impl->startWatching();
    return _impl->state;
}

std::shared_ptr<void> Reachability::subscribe(Callback callback)
{
    _impl->startWatching();
    auto cb = std::make_shared<Callback>(std::move(callback));
    auto id = _impl->nextId++;
    _impl->subscribers[id] = cb;
    std::weak_ptr<Callback> weakCb = cb;
    std::weak_ptr<Impl> weakImpl = _impl;
    // Posted, so the callback never runs inside subscribe. It reads the state when the task runs,
    // and nothing is called if the subscription was released before then.
    RunLoop::main().post([weakCb, weakImpl] {
        auto c = weakCb.lock();
        auto impl = weakImpl.lock();
        if (c && impl)
            (*c)(impl->state);
    });
    // Releasing the subscription ends the calls; the entry itself goes on the next change.
    return cb;
}

void Reachability::setStateForTesting(int state)
{
    // forced and watching are set before stopping, so neither a later currentState or subscribe
    // nor a poll that still fires reads the system again; update then notifies only if the state
    // differs.
    _impl->forced = true;
    _impl->watching = true;
    _impl->stopWatching();
    _impl->update(state);
}
