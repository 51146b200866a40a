// The envelope, the header, the device table and the handlings end to end over the fake
// transport (transport failures, the request handle, callbacks that may be absent).
#include "core/Config.h"
#include "core/GetDeviceName.h"
#include "core/Tool.h"
#include "models/ZQFields.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkState.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

namespace {
// id has no flag, so a reply without "id" does not map. EachHandlingCallsItsCallbacksOnce relies
// on that for its "failure 1" entry.
struct AccessItemRec : ZQModel<AccessItemRec> {
    long long id = 0;
    static void fields(ZQFields<AccessItemRec>& f) { f("id", &AccessItemRec::id); }
};

class ServerAccess : public testing::Test {
protected:
    // Every test gets a fresh FakeTransport on the shared HttpClient. Requests then go to its
    // scripted replies, and requests() records what was sent.
    void SetUp() override
    {
        fake = std::make_shared<FakeTransport>();
        HttpClient::shared().setTransport(fake);
    }
    // Removing the transport keeps the next test from reaching this fake.
    void TearDown() override { HttpClient::shared().setTransport(nullptr); }

    const HttpRequest& lastRequest() const { return fake->requests().back(); }

    std::shared_ptr<FakeTransport> fake;
};

// The machine code "iPhone7,2" comes back as clientBrand "iPhone 6" through the device table, and
// the system version as clientSystemVersion.
TEST_F(ServerAccess, EnvelopeAndTheEightHeaderMembers)
{
    Device::current().setMachine("iPhone7,2");
    Device::current().setSystemVersion("9.3.2");
    fake->on("/api/cinema/getDefaultCinema", Json { { "respStatus", 1 } });
    // The first POST is made before the credential is saved. Both requests go out only in
    // runUntilIdle, yet the first still carries an empty "c", so the header is built when POST is
    // called.
    ZQNetWorkRequest::POST(ZQServer::ticketUrl("/cinema/getDefaultCinema"), nullptr, nullptr, nullptr);
    Config::saveUserCredential("CRED");
    ZQNetWorkRequest::POST(ZQServer::ticketUrl("/cinema/getDefaultCinema"), Json { { "cinemaId", 3 } }, nullptr, nullptr);
    RunLoop::main().runUntilIdle();

    ASSERT_EQ(fake->requests().size(), 2u);
    const auto& loggedOut = fake->requests()[0];
    EXPECT_EQ(loggedOut.url, "http://127.0.0.1:10080/api/cinema/getDefaultCinema");
    EXPECT_EQ(loggedOut.contentType, "application/json");
    EXPECT_FALSE(loggedOut.json.contains("b")); // a body-less call sends "h" only
    const Json& h = loggedOut.json["h"];
    // The header has exactly eight members, and the loop below requires each one to be a string,
    // clientType "80" included.
    ASSERT_EQ(h.size(), 8u);
    EXPECT_EQ(h["v"], "1.0");
    EXPECT_EQ(h["a"], AppKeys::analyticsAppKey());
    EXPECT_EQ(h["a"], "a1b2c3d4e5f6071829304a5b");
    EXPECT_EQ(h["av"], Device::current().appVersion());
    EXPECT_EQ(h["c"], "");
    EXPECT_EQ(h["clientType"], "80");
    EXPECT_EQ(h["clientSystemVersion"], "9.3.2");
    EXPECT_EQ(h["clientBrand"], "iPhone 6");
    // "d" is the vendor identifier, 36 characters long.
    std::string d = h["d"];
    EXPECT_EQ(d.size(), 36u);
    EXPECT_EQ(d, Device::current().identifierForVendor());
    for (auto& [k, v] : h.items())
        EXPECT_TRUE(v.is_string()) << k;

    const auto& loggedIn = fake->requests()[1];
    // After saveUserCredential the header's "c" carries the credential, and the body goes under
    // "b".
    EXPECT_EQ(loggedIn.json["h"]["c"], "CRED");
    EXPECT_EQ(loggedIn.json["b"], (Json { { "cinemaId", 3 } }));
    // The logged-in request holds only "h" and "b".
    EXPECT_EQ(loggedIn.json.size(), 2u);
}

TEST_F(ServerAccess, ContentEndpointAndHosts)
{
    ::setenv("ZENTIQ_CONTENT_HOST", "content.test", 1);
    // contentUrl reads ZENTIQ_CONTENT_HOST when called, keeping port 10080 and the path.
    EXPECT_EQ(ZQServer::contentUrl("/content/topic"), "http://content.test:10080/content/topic");
    ::unsetenv("ZENTIQ_CONTENT_HOST");
    // Once the variable is unset, contentBase falls back to the default host.
    EXPECT_EQ(ZQServer::contentBase(), "http://127.0.0.1:10080");
}

TEST(DeviceTable, MachineCodesToNames)
{
    struct Case {
        const char* machine;
        std::optional<std::string> name;
    };
    // Tool::getDeviceName looks up the code set on Device::current(). "iPhone9,1" and the empty
    // code give the same "Simulator" as "x86_64".
    std::vector<Case> cases = {
        { "iPad6,3", "iPad Pro" }, { "iPad6,7", "iPad Pro" }, { "iPhone8,4", "iPhone SE" },
        { "iPhone5,4", "iPhone 5C" }, { "iPod7,1", "iPod Touch 6th Gen" }, { "x86_64", "Simulator" },
        { "iPhone9,1", "Simulator" }, { "", "Simulator" },
    };
    for (auto& tc : cases) {
        Device::current().setMachine(tc.machine);
        EXPECT_EQ(Tool::getDeviceName(), tc.name) << tc.machine;
    }
    // The code-to-name table has 56 entries, and nameAtIndex yields nothing for index 1 or 31.
    EXPECT_EQ(GetDeviceName::deviceNamesByCode().size(), 56u);
    EXPECT_FALSE(GetDeviceName::nameAtIndex(1));
    EXPECT_FALSE(GetDeviceName::nameAtIndex(31));
}

TEST_F(ServerAccess, TransportFailuresAndTheRequestHandle)
{
    // /api/account/sendSms fails in the transport with -1004. The seats call gets a well-formed
    // reply with a failing status.
    fake->on("/api/account/sendSms", [](const HttpRequest&) { return FakeReply::error(-1004); });
    fake->on("/api/showtime/OnlineSeatsByShowtimeId", Json { { "respStatus", -3 }, { "respMsg", "已售" } });

    std::vector<std::pair<std::shared_ptr<HttpTask>, Error>> failures;
    auto taskFailure = [&](const std::shared_ptr<HttpTask>& t, const Error& e) { failures.emplace_back(t, e); };
    // Each call returns its task handle at once. The handle is compared below with the task the
    // failure callback received.
    auto sms = ZQClient::directStatusRecord<AccessItemRec>(ZQServer::ticketUrl("/account/sendSms"), Json::object(),
                                                     nullptr, taskFailure);
    auto seats = ZQClient::record<AccessItemRec>(ZQServer::ticketUrl("/showtime/OnlineSeatsByShowtimeId"), Json::object(),
                                           nullptr, taskFailure);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].first, sms);
    EXPECT_EQ(failures[0].second.code, -1004);
    // For a transport failure the code is the transport's own and the domain is
    // HttpClient::transportError's description, which is not empty.
    EXPECT_EQ(failures[0].second.domain, HttpClient::transportError(-1004).localizedDescription);
    EXPECT_FALSE(failures[0].second.domain.empty());
    EXPECT_EQ(failures[1].first, seats);
    // For a server-side failure the code is respStatus and the domain is respMsg.
    EXPECT_EQ(failures[1].second.code, -3);
    EXPECT_EQ(failures[1].second.domain, "已售");

    // A non-2xx reply and an unreadable body are transport failures too.
    fake->on("/api/a", [](const HttpRequest&) { return FakeReply::json(Json::object(), 500); });
    fake->on("/api/b", [](const HttpRequest&) {
        FakeReply r;
        r.body = "<html>";
        return r;
    });
    std::vector<Error> errors;
    auto plain = [&](const Error& e) { errors.push_back(e); };
    ZQClient::status(ZQServer::ticketUrl("/a"), nullptr, nullptr, plain);
    ZQClient::status(ZQServer::ticketUrl("/b"), nullptr, nullptr, plain);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].code, 0);
    EXPECT_NE(errors[1].code, 0);
}

TEST_F(ServerAccess, EachHandlingCallsItsCallbacksOnce)
{
    // The second list element has no "id", so the list succeeds with one record.
    fake->on("/api/list", Json { { "respStatus", 1 }, { "cinemas", Json::array({ { { "id", 1 } }, { { "x", 2 } } }) } });
    fake->on("/api/rec", Json { { "respStatus", 1 } });
    fake->on("/content/info", Json { { "h", { { "s", 200 } } }, { "b", Json::object() } });
    fake->on("/content/none", Json::array());

    std::vector<std::string> seen;
    auto fail = [&](const Error& e) { seen.push_back("failure " + std::to_string(e.code)); };
    ZQClient::list<AccessItemRec>(ZQServer::ticketUrl("/list"), nullptr,
                            [&](std::vector<std::shared_ptr<AccessItemRec>> l) { seen.push_back("list " + std::to_string(l.size())); },
                            fail, { .member = "cinemas" });
    // recordReported gets a reply without "id". It reports the mapping error, code 1 in seen, then
    // calls success with no record.
    ZQClient::recordReported<AccessItemRec>(ZQServer::ticketUrl("/rec"), nullptr,
                                      [&](std::shared_ptr<AccessItemRec> r) { seen.push_back(r ? "record" : "no record"); },
                                      fail);
    // "/content/info" has an empty "b" and gives "no record". "/content/none" is an array, which
    // is no envelope, and gives "failure 0".
    ZQClient::content<AccessItemRec>(ZQServer::contentUrl("/content/info"), nullptr,
                               [&](std::shared_ptr<AccessItemRec> r) { seen.push_back(r ? "record" : "no record"); }, fail);
    ZQClient::content<AccessItemRec>(ZQServer::contentUrl("/content/none"), nullptr,
                               [&](std::shared_ptr<AccessItemRec> r) { seen.push_back(r ? "record" : "no record"); }, fail);
    // Absent callbacks are simply not called.
    ZQClient::status(ZQServer::ticketUrl("/rec"), nullptr, nullptr, nullptr);
    // Both callbacks are empty std::function objects, so neither this call nor the status call
    // adds to seen: four handled calls give the five entries asserted.
    ZQClient::content<AccessItemRec>(ZQServer::contentUrl("/content/none"), nullptr, ZQClient::RecordSuccess<AccessItemRec>(),
                               std::function<void(const Error&)>());
    RunLoop::main().runUntilIdle();
    // The entries follow the order the requests were made.
    EXPECT_EQ(seen, (std::vector<std::string> { "list 1", "failure 1", "no record", "no record", "failure 0" }));
}

TEST(NetworkState, OneCallbackReplacedByTheNext)
{
    // Here WiFi is reported as 2, MobileData as 1 and None as 0.
    Reachability::shared().setStateForTesting(Reachability::WiFi);
    std::vector<int> first, second;
    // The installed callback is first called on the run loop with the current state, then once per
    // change.
    ZQNetWorkState::getNetWorkState([&](int s) { first.push_back(s); });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(first, std::vector<int> { 2 });
    Reachability::shared().setStateForTesting(Reachability::MobileData);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(first, (std::vector<int> { 2, 1 }));

    // A second install replaces the first. The first callback gets nothing more, and the second
    // gets the current 1 on install, then 0.
    ZQNetWorkState::getNetWorkState([&](int s) { second.push_back(s); });
    RunLoop::main().runUntilIdle();
    Reachability::shared().setStateForTesting(Reachability::None);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(first, (std::vector<int> { 2, 1 }));
    EXPECT_EQ(second, (std::vector<int> { 1, 0 }));
    // Installing nullptr replaces the callback that holds references to this test's local vectors.
    ZQNetWorkState::getNetWorkState(nullptr);
}

TEST(NetworkState, OneShotQueryAnswersOnceAndReplacesNobody)
{
    Reachability::shared().setStateForTesting(Reachability::WiFi);
    std::vector<int> installed, once;
    ZQNetWorkState::getNetWorkState([&](int s) { installed.push_back(s); });
    RunLoop::main().runUntilIdle();
    // The one-shot query answers once, on the run loop, with the current state 2. It is not called
    // again on the change to None.
    ZQNetWorkState::getNetWorkStateOnce([&](int s) { once.push_back(s); });
    EXPECT_TRUE(once.empty()); // on the run loop, not at once
    RunLoop::main().runUntilIdle();
    Reachability::shared().setStateForTesting(Reachability::None);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(once, std::vector<int> { 2 });
    // The installed callback stays in place beside the one-shot query and still sees 2 and then 0.
    EXPECT_EQ(installed, (std::vector<int> { 2, 0 }));
    ZQNetWorkState::getNetWorkState(nullptr);
}

} // namespace
