/*
 * Implements the location service. A LocationManager takes the provider in a process-wide slot
 * when it starts, asks it for a session, and passes its fixes through a distance filter to the
 * delegate, and its errors on to the delegate. The desktop provider answers each start with one
 * fix 0.2 seconds later, read from an environment variable, or with a denial error. The test
 * provider keeps each session's callbacks until a test delivers to them or fails them. Callbacks
 * reach a manager through a raw pointer that is used only while a weak handle to the manager's own
 * flag has not expired.
 */
#include "Location.h"

#include "platform/foundation/RunLoop.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {
std::shared_ptr<LocationProvider>& currentProvider()
{
    // Created on first use; setProvider replaces it, and managers that are already updating keep
    // the provider they started with.
    static std::shared_ptr<LocationProvider> provider = std::make_shared<EnvironmentLocationProvider>();
    return provider;
}

Error locationError(long code)
{
    // The denial code gets its own message; every other code gets the same generic one.
    return Error { kLocationErrorDomain, code,
                   code == LocationErrorDenied ? "定位服务未授权" : "无法获取位置" };
}
} // namespace

// ---- EnvironmentLocationProvider

std::optional<LocationCoordinate> EnvironmentLocationProvider::parse(const std::string& text)
{
    // Only the first comma splits, so "1,2,3" leaves "2,3" for the longitude, which strtod stops
    // at the comma and which is then refused.
    auto comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::string a = text.substr(0, comma), b = text.substr(comma + 1);
    char* end = nullptr;
    double lat = std::strtod(a.c_str(), &end);
    // Each half must be a number with nothing after it: "52.5,13.4" parses, "52.5 ,13.4" is
    // refused for its trailing space. Leading spaces are accepted by strtod.
    if (a.empty() || end == a.c_str() || *end != '\0')
        return std::nullopt;
    double lon = std::strtod(b.c_str(), &end);
    if (b.empty() || end == b.c_str() || *end != '\0')
        return std::nullopt;
    // Refuses NaN, infinities and values out of range, e.g. "91,0" or "0,181".
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
        return std::nullopt;
    return LocationCoordinate { lat, lon };
}

namespace {
std::optional<LocationCoordinate> environmentPosition()
{
    // Read again on every call, so changing the variable changes the authorization and the next
    // fix without a restart.
    const char* value = std::getenv("ZENTIQ_LOCATION");
    if (!value)
        return std::nullopt;
    return EnvironmentLocationProvider::parse(value);
}
} // namespace

bool EnvironmentLocationProvider::servicesEnabled() const { return true; }

LocationAuthorizationStatus EnvironmentLocationProvider::authorizationStatus() const
{
    // A missing or unparsable value reports denied; a valid one reports when-in-use authorization.
    return environmentPosition() ? LocationAuthorizationStatus::AuthorizedWhenInUse : LocationAuthorizationStatus::Denied;
}

std::uint64_t EnvironmentLocationProvider::start(std::function<void(const Location&)> update,
                                                 std::function<void(const Error&)> fail)
{
    // Session ids start at 1 and each start gets a new one.
    const std::uint64_t session = _nextSession++;
    // The position is read at start time, so a change to the variable during the 0.2-second delay
    // does not change this fix.
    auto position = environmentPosition();
    // The fix arrives a moment later, as from a real receiver.
    _tokens[session] = RunLoop::main().after(0.2, [this, session, position, update, fail] {
        // The token is erased before the callbacks run, so a stop() for this session after the fix
        // has arrived finds nothing to cancel.
        _tokens.erase(session);
        if (position)
            update(Location { *position, 5, RunLoop::main().wallClockMillis() });
        else
            fail(locationError(LocationErrorDenied));
    });
    return session;
}

void EnvironmentLocationProvider::stop(std::uint64_t session)
{
    // An unknown session, or one whose fix has already arrived, is ignored.
    if (auto it = _tokens.find(session); it != _tokens.end()) {
        RunLoop::main().cancel(it->second);
        _tokens.erase(it);
    }
}

// ---- TestLocationProvider

void TestLocationProvider::requestWhenInUseAuthorization()
{
    // Every request is counted, but only a not-determined status changes, so a later request
    // cannot undo a denial.
    ++authorizationRequests;
    if (status == LocationAuthorizationStatus::NotDetermined)
        status = answerToRequest;
}

std::uint64_t TestLocationProvider::start(std::function<void(const Location&)> update,
                                          std::function<void(const Error&)> fail)
{
    ++starts;
    const std::uint64_t session = _nextSession++;
    // The callbacks stay until stop() or fail(); a test calls deliver() to use them.
    _sessions[session] = Session { std::move(update), std::move(fail) };
    return session;
}

void TestLocationProvider::stop(std::uint64_t session) { _sessions.erase(session); }

void TestLocationProvider::deliver(double latitude, double longitude)
{
    // A copy: a manager may stop (or another start) while it is told.
    const auto sessions = _sessions;
    // Checking the live map skips sessions that an earlier callback stopped in this round.
    // Sessions started during the round are not in the copy, so they get nothing until the next
    // delivery.
    for (const auto& [id, s] : sessions)
        if (_sessions.count(id) && s.update)
            s.update(Location { { latitude, longitude }, 5, RunLoop::main().wallClockMillis() });
}

void TestLocationProvider::fail(long code)
{
    // A failure ends every session. The map is emptied before the callbacks run, so a manager that
    // starts again from its error callback registers a new session rather than losing it. The
    // clear() leaves the moved-from map in a known state.
    auto sessions = std::move(_sessions);
    _sessions.clear();
    for (const auto& [id, s] : sessions)
        if (s.fail)
            s.fail(locationError(code));
}

// ---- LocationManager

LocationManager::~LocationManager()
{
    *_alive = false;
    // Ends the provider session, so the provider stops calling back to a manager that is being
    // destroyed.
    if (_updating && _provider)
        _provider->stop(_session);
}

bool LocationManager::locationServicesEnabled() { return provider()->servicesEnabled(); }

LocationAuthorizationStatus LocationManager::authorizationStatus() { return provider()->authorizationStatus(); }

void LocationManager::setProvider(std::shared_ptr<LocationProvider> provider)
{
    // A null provider puts back a fresh desktop provider, so provider() never returns null.
    currentProvider() = provider ? std::move(provider) : std::make_shared<EnvironmentLocationProvider>();
}

std::shared_ptr<LocationProvider> LocationManager::provider() { return currentProvider(); }

void LocationManager::requestWhenInUseAuthorization() { provider()->requestWhenInUseAuthorization(); }

void LocationManager::startUpdatingLocation()
{
    // A second start while updating is ignored and keeps the current session.
    if (_updating)
        return;
    _updating = true;
    // A new start reports its first fix whatever the distance filter, as the platform does.
    _lastReported.reset();
    // The provider is kept, so stopUpdatingLocation ends the session on the same provider even if
    // setProvider is called in between.
    _provider = provider();
    std::weak_ptr<bool> alive = _alive;
    LocationManager* self = this;
    // A not-determined status goes on to start the provider; only a disabled service, denied or
    // restricted refuse here.
    auto status = _provider->authorizationStatus();
    if (!_provider->servicesEnabled() || status == LocationAuthorizationStatus::Denied
        || status == LocationAuthorizationStatus::Restricted) {
        // A refused service answers with an error, as the platform does.
        RunLoop::main().post([alive, self] {
            // Posted, so the error arrives after startUpdatingLocation returns. It is dropped if
            // the manager is gone or was stopped before the post ran.
            if (!alive.expired() && self->_updating)
                self->failed(locationError(LocationErrorDenied));
        });
        return;
    }
    _session = _provider->start(
        [alive, self](const Location& location) {
            if (!alive.expired())
                self->deliver(location);
        },
        [alive, self](const Error& error) {
            if (!alive.expired())
                self->failed(error);
        });
}

void LocationManager::stopUpdatingLocation()
{
    if (!_updating)
        return;
    // Cleared first, so deliveries already queued are dropped by deliver's check.
    _updating = false;
    if (_provider)
        _provider->stop(_session);
    _provider.reset();
}

void LocationManager::deliver(const Location& location)
{
    if (!_updating)
        return;
    // A filter of 0 or less reports every fix. For example, with a 100 m filter, a fix at (0,
    // 0.0005) about 55.6 m from a report at (0, 0) is dropped and the report does not move.
    if (_lastReported && _distanceFilter > 0
        && locationDistance(_lastReported->coordinate, location.coordinate) < _distanceFilter)
        return;
    _lastReported = location;
    // Keep this manager alive while its delegate runs (the delegate may drop it).
    auto keep = weak_from_this().lock();
    if (auto d = delegate())
        d->locationManagerDidUpdateLocations(*this, { location });
}

void LocationManager::failed(const Error& error)
{
    // Errors bypass the distance filter, and the manager stays marked as updating.
    auto keep = weak_from_this().lock();
    if (auto d = delegate())
        d->locationManagerDidFailWithError(*this, error);
}

double locationDistance(const LocationCoordinate& a, const LocationCoordinate& b)
{
    constexpr double kEarthRadius = 6371000.0;
    constexpr double kRad = M_PI / 180.0;
    const double dLat = (b.latitude - a.latitude) * kRad;
    const double dLon = (b.longitude - a.longitude) * kRad;
    // Haversine formula. For example (0,0) to (0,1) gives h of about 7.615e-5 and a distance of
    // about 111195 m.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // The min keeps asin's argument at most 1 when rounding pushes sqrt(h) slightly above it.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}
