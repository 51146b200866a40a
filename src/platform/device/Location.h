#pragma once
// The device position. A LocationManager reports positions to its delegate on the main run
// loop; where the position comes from is a LocationProvider: on the desktop the setting
// ZENTIQ_LOCATION ("lat,lon"; without it location is denied), in tests a TestLocationProvider.
#include "platform/foundation/Error.h"
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class LocationAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, AuthorizedAlways = 3, AuthorizedWhenInUse = 4 };

struct LocationCoordinate {
    double latitude = 0;
    double longitude = 0;
};

struct Location {
    LocationCoordinate coordinate;
    double horizontalAccuracy = 5;
    std::int64_t timestampMillis = 0;
};

// Error codes of the location service's domain, as the platform reports them.
inline constexpr const char* kLocationErrorDomain = "kCLErrorDomain";
enum LocationErrorCode : long { LocationErrorUnknown = 0, LocationErrorDenied = 1 };

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {}
    virtual void locationManagerDidFailWithError(LocationManager& manager, const Error& error) {}
};

// Where positions come from. Implementations answer on the main thread.
class LocationProvider {
public:
    virtual ~LocationProvider() = default;
    virtual bool servicesEnabled() const = 0;
    virtual LocationAuthorizationStatus authorizationStatus() const = 0;
    virtual void requestWhenInUseAuthorization() {}
    // Start delivering to one manager; `update` may be called any number of times until
    // stop() with the returned session. A failure ends that delivery. Several managers may be
    // updating at once, each with its own session.
    virtual std::uint64_t start(std::function<void(const Location&)> update, std::function<void(const Error&)> fail) = 0;
    virtual void stop(std::uint64_t session) = 0;
};

// The desktop provider: reads ZENTIQ_LOCATION ("lat,lon") when started. Without a valid
// value the service reports denied.
class EnvironmentLocationProvider : public LocationProvider {
public:
    bool servicesEnabled() const override;
    LocationAuthorizationStatus authorizationStatus() const override;
    std::uint64_t start(std::function<void(const Location&)> update, std::function<void(const Error&)> fail) override;
    void stop(std::uint64_t session) override;
    static std::optional<LocationCoordinate> parse(const std::string& text);

private:
    std::map<std::uint64_t, std::uint64_t> _tokens; // session -> pending fix
    std::uint64_t _nextSession = 1;
};

// A provider tests drive: set the state, then deliver positions or failures.
class TestLocationProvider : public LocationProvider {
public:
    bool servicesEnabled() const override { return enabled; }
    LocationAuthorizationStatus authorizationStatus() const override { return status; }
    void requestWhenInUseAuthorization() override;
    std::uint64_t start(std::function<void(const Location&)> update, std::function<void(const Error&)> fail) override;
    void stop(std::uint64_t session) override;

    bool isUpdating() const { return !_sessions.empty(); }
    // Deliver to every manager that is updating; does nothing when none is.
    void deliver(double latitude, double longitude);
    void fail(long code = LocationErrorUnknown);

    bool enabled = true;
    LocationAuthorizationStatus status = LocationAuthorizationStatus::AuthorizedWhenInUse;
    // What a when-in-use request turns a not-determined status into.
    LocationAuthorizationStatus answerToRequest = LocationAuthorizationStatus::AuthorizedWhenInUse;
    int authorizationRequests = 0;
    int starts = 0;

private:
    struct Session {
        std::function<void(const Location&)> update;
        std::function<void(const Error&)> fail;
    };
    std::map<std::uint64_t, Session> _sessions;
    std::uint64_t _nextSession = 1;
};

class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static std::shared_ptr<LocationManager> create() { return std::make_shared<LocationManager>(); }
    ~LocationManager();

    static bool locationServicesEnabled();
    static LocationAuthorizationStatus authorizationStatus();
    // The provider every manager uses (desktop by default).
    static void setProvider(std::shared_ptr<LocationProvider> provider);
    static std::shared_ptr<LocationProvider> provider();

    static constexpr double kDesiredAccuracyBest = -1;

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { _delegate = std::move(delegate); }
    std::shared_ptr<LocationManagerDelegate> delegate() const { return _delegate.lock(); }
    void setDesiredAccuracy(double meters) { _desiredAccuracy = meters; }
    double desiredAccuracy() const { return _desiredAccuracy; }
    // Updates closer than this many metres to the last reported one are not reported.
    void setDistanceFilter(double meters) { _distanceFilter = meters; }
    double distanceFilter() const { return _distanceFilter; }

    void requestWhenInUseAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return _updating; }

private:
    void deliver(const Location& location);
    void failed(const Error& error);

    std::weak_ptr<LocationManagerDelegate> _delegate;
    double _desiredAccuracy = 100;
    double _distanceFilter = 0;
    bool _updating = false;
    std::optional<Location> _lastReported;
    std::shared_ptr<LocationProvider> _provider;
    std::uint64_t _session = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Great-circle distance in metres.
double locationDistance(const LocationCoordinate& a, const LocationCoordinate& b);
