/*
 * Tests location reporting and a few system services. A LocationManager takes fixes from the
 * fixture's shared `location` source, filters them by distance and passes them to a recording
 * delegate. Errors reach that delegate when services are off, access is refused or a fix fails,
 * and a delegate may release its manager while one of those errors is being reported. The
 * system-service tests cover tel URLs, which raise a two-button alert before a number is recorded,
 * settings pages, map directions and the pasteboard. Assertions made straight after `deliver` and
 * `fail` rely on the callbacks having arrived before those calls return.
 */
#include "DeviceTestSupport.h"

#include "platform/ui/SystemAlert.h"

using namespace devtest;

namespace {

// Records every reported coordinate and error in arrival order, so the tests can count callbacks
// and inspect their contents.
class RecordingLocationDelegate : public LocationManagerDelegate {
public:
    void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) override
    {
        // One callback may carry several locations, and each is recorded, so positions.size()
        // counts fixes rather than callbacks.
        for (const auto& l : locations)
            positions.push_back(l.coordinate);
        if (stopOnFirst)
            manager.stopUpdatingLocation();
    }
    void locationManagerDidFailWithError(LocationManager&, const Error& error) override { errors.push_back(error); }
    // When set, the delegate stops its manager from inside the update callback.
    bool stopOnFirst = false;
    std::vector<LocationCoordinate> positions;
    std::vector<Error> errors;
};

using LocationTest = StandInTest;

// Only "lat,lon" with two fully numeric parts is accepted, with latitude within ±90 and longitude
// within ±180. A missing part, trailing characters, empty parts or an empty string give no value,
// and so do "91,10" (past the latitude limit) and "10,181" (past the longitude limit).
TEST_F(LocationTest, TheDesktopPositionSettingIsReadStrictly)
{
    struct Case {
        const char* text;
        bool valid;
        double lat, lon;
    } cases[] = {
        { "39.915,116.404", true, 39.915, 116.404 },
        { "-33.86,151.2", true, -33.86, 151.2 },
        { "39.915", false, 0, 0 },
        { "abc,116", false, 0, 0 },
        { "39.9,116.4x", false, 0, 0 },
        { ",", false, 0, 0 },
        { "91,10", false, 0, 0 },
        { "10,181", false, 0, 0 },
        { "", false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = EnvironmentLocationProvider::parse(c.text);
        // ASSERT inside the loop ends the whole test at the first wrong validity, and SCOPED_TRACE
        // names the text that caused it.
        ASSERT_EQ(p.has_value(), c.valid);
        if (p) {
            EXPECT_DOUBLE_EQ(p->latitude, c.lat);
            EXPECT_DOUBLE_EQ(p->longitude, c.lon);
        }
    }
}

// One degree of latitude is about 111 km, so a step of 0.0003° is about 33 m and falls under the
// 100 m filter, while a step of 0.0020° is about 222 m and is reported. The first fix after start
// always passes.
TEST_F(LocationTest, ManagerReportsPositionsThroughItsDistanceFilter)
{
    auto delegate = std::make_shared<RecordingLocationDelegate>();
    auto manager = LocationManager::create();
    manager->setDelegate(delegate);
    manager->setDesiredAccuracy(LocationManager::kDesiredAccuracyBest);
    manager->setDistanceFilter(100);
    manager->startUpdatingLocation();
    // The test expects starting a manager to switch the shared source on and stopping it to switch
    // the source off.
    ASSERT_TRUE(location->isUpdating());

    location->deliver(39.9000, 116.4000);
    location->deliver(39.9003, 116.4000);  // about 33 m: filtered
    location->deliver(39.9020, 116.4000);  // about 222 m from the last reported: reported
    ASSERT_EQ(delegate->positions.size(), 2u);
    EXPECT_DOUBLE_EQ(delegate->positions[1].latitude, 39.9020);

    manager->stopUpdatingLocation();
    EXPECT_FALSE(location->isUpdating());
    // A fix delivered after stop must not reach the delegate, so the count stays at 2.
    location->deliver(10, 10);
    EXPECT_EQ(delegate->positions.size(), 2u);

    // Started again, the first fix is reported even where the last one was.
    manager->startUpdatingLocation();
    location->deliver(39.9020, 116.4000);
    EXPECT_EQ(delegate->positions.size(), 3u);
}

// Two managers listen to one source. After a is stopped, b must still be listening, so first sees
// only the 39.9 fix and second sees both fixes.
TEST_F(LocationTest, TwoManagersUpdateAtOnce)
{
    auto first = std::make_shared<RecordingLocationDelegate>();
    auto second = std::make_shared<RecordingLocationDelegate>();
    auto a = LocationManager::create();
    auto b = LocationManager::create();
    a->setDelegate(first);
    b->setDelegate(second);
    a->startUpdatingLocation();
    b->startUpdatingLocation();
    location->deliver(39.9, 116.4);
    a->stopUpdatingLocation(); // stops a only
    location->deliver(39.95, 116.4);
    EXPECT_EQ(first->positions.size(), 1u);
    EXPECT_EQ(second->positions.size(), 2u);
}

// Each case sets the source's enabled flag and authorization status before a new manager starts.
// The first three cases must fail at start, and the last fails afterwards through
// location->fail(). In every case the delegate gets exactly one error in kLocationErrorDomain and
// no positions.
TEST_F(LocationTest, RefusedOrFailingServiceReportsAnError)
{
    struct Case {
        const char* name;
        bool enabled;
        LocationAuthorizationStatus status;
        bool failWhileUpdating;
    } cases[] = {
        { "services off", false, LocationAuthorizationStatus::AuthorizedWhenInUse, false },
        { "app denied", true, LocationAuthorizationStatus::Denied, false },
        { "restricted", true, LocationAuthorizationStatus::Restricted, false },
        { "no fix", true, LocationAuthorizationStatus::AuthorizedWhenInUse, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        location->enabled = c.enabled;
        location->status = c.status;
        auto delegate = std::make_shared<RecordingLocationDelegate>();
        auto manager = LocationManager::create();
        manager->setDelegate(delegate);
        manager->startUpdatingLocation();
        if (c.failWhileUpdating)
            location->fail();
        // settle() runs pending work, so that errors reported after startUpdatingLocation returns
        // are counted.
        settle();
        ASSERT_EQ(delegate->errors.size(), 1u);
        EXPECT_EQ(delegate->errors[0].domain, kLocationErrorDomain);
        EXPECT_TRUE(delegate->positions.empty());
    }

    // The when-in-use request turns an undetermined status into the person's answer.
    location->status = LocationAuthorizationStatus::NotDetermined;
    location->answerToRequest = LocationAuthorizationStatus::Denied;
    // The request goes through a temporary manager, but the answer is read back through the static
    // authorizationStatus(), so the status is not tied to any one manager.
    LocationManager::create()->requestWhenInUseAuthorization();
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorizationStatus::Denied);
}

// A delegate resets the only shared_ptr to its manager during the error callback. The manager's
// dispatch must survive this, and the error must still be recorded once.
TEST_F(LocationTest, ADelegateMayDropItsManagerWhileBeingCalled)
{
    auto delegate = std::make_shared<RecordingLocationDelegate>();
    auto manager = LocationManager::create();
    manager->setDelegate(delegate);
    manager->startUpdatingLocation();
    // The screen drops its manager after an error, as the cinema search does.
    struct Dropper : RecordingLocationDelegate {
        // Points at the test's local manager pointer, so that the callback can release it.
        std::shared_ptr<LocationManager>* holder = nullptr;
        void locationManagerDidFailWithError(LocationManager& m, const Error& e) override
        {
            RecordingLocationDelegate::locationManagerDidFailWithError(m, e);
            // The reset comes last because it may destroy the manager that m refers to.
            m.stopUpdatingLocation();
            holder->reset();
        }
    };
    auto dropper = std::make_shared<Dropper>();
    dropper->holder = &manager;
    // Replaces the first delegate, so only dropper sees the failure.
    manager->setDelegate(dropper);
    location->fail();
    // The manager was reset through holder, so the local shared_ptr is now empty.
    EXPECT_FALSE(manager);
    EXPECT_EQ(dropper->errors.size(), 1u);
}

using SystemServicesTest = StandInTest;

TEST_F(SystemServicesTest, DiallingAsksFirstAndSettingsPagesAreRecorded)
{
    // The handlers must be installed before canOpenURL is asked. Afterwards tel is handled and
    // neither of the two map-app schemes is.
    SystemURLHandlers::install();
    auto& application = Application::shared();
    EXPECT_TRUE(application.canOpenURL("tel:010-8888"));
    EXPECT_FALSE(application.canOpenURL("baidumap://map/"));
    EXPECT_FALSE(application.canOpenURL("iosamap://"));

    struct Case {
        const char* url;
        long button; // 0 cancel, 1 call
        std::vector<std::string> dialled;
    } cases[] = {
        { "tel:010-8888", 0, {} },
        { "tel:010-8888", 1, { "010-8888" } },
        { "telprompt://400%20123", 1, { "010-8888", "400 123" } },
    };
    // The cases run in order and dialledNumbers() accumulates across them. Cancel dials nothing,
    // call records "010-8888", and the telprompt URL is percent-decoded to "400 123" and appended.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // openURL succeeds once the alert is shown. The number is recorded only when button 1
        // dismisses that alert.
        ASSERT_TRUE(application.openURL(c.url));
        auto alerts = SystemAlert::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->buttonTitles(), (std::vector<std::string> { "取消", "呼叫" }));
        alerts[0]->dismissWithButton(c.button);
        EXPECT_EQ(SystemURLHandlers::dialledNumbers(), c.dialled);
    }
    // Something that is no number is not offered for a call.
    EXPECT_FALSE(application.openURL("tel:rm%20-rf"));
    // A refused tel URL raises no alert.
    EXPECT_TRUE(SystemAlert::visibleAlerts().empty());

    // Settings URLs open without an alert and are recorded in order, and kOpenSettingsURLString is
    // recorded as "app-settings:".
    for (const char* page : { "prefs:root=LOCATION_SERVICES", "prefs:root=Privacy", SystemURLHandlers::kOpenSettingsURLString })
        EXPECT_TRUE(application.openURL(page));
    EXPECT_EQ(SystemURLHandlers::openedSettings(),
              (std::vector<std::string> { "prefs:root=LOCATION_SERVICES", "prefs:root=Privacy", "app-settings:" }));
}

TEST_F(SystemServicesTest, MapsOpenDrivingDirectionsToThePlace)
{
    // The first field is false because this item is a place, not the current location.
    MapItem place { false, { 39.915001, 116.403999 }, "北京市东城区1号" };
    ASSERT_TRUE(Maps::openMapsWithItems({ MapItem::forCurrentLocation(), place }, { kDirectionsModeDriving, true }));
    ASSERT_EQ(Maps::calls().size(), 1u);
    const auto& call = Maps::calls()[0];
    EXPECT_TRUE(call.items[0].isCurrentLocation);
    EXPECT_EQ(call.items[1].name, "北京市东城区1号");
    EXPECT_TRUE(call.options.showsTraffic);
    // The destination coordinates appear in the web URL with the comma percent-encoded as %2C.
    EXPECT_NE(call.webURL.find("39.915001%2C116.403999"), std::string::npos) << call.webURL;
    EXPECT_NE(call.webURL.find("osrm_car"), std::string::npos);
    // An empty item list is refused.
    EXPECT_FALSE(Maps::openMapsWithItems({}, {}));
}

TEST_F(SystemServicesTest, PasteboardKeepsTheText)
{
    // The general pasteboard gives back the last string set, including an empty one.
    Pasteboard::general().setString("http://www.zentiq.cn/a?id=1");
    EXPECT_EQ(Pasteboard::general().string(), "http://www.zentiq.cn/a?id=1");
    Pasteboard::general().setString("");
    EXPECT_EQ(Pasteboard::general().string(), "");
}

} // namespace
