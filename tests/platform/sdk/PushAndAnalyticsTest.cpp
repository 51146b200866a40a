/*
 * Tests PushService, Analytics and the development push channel through the shared fixture's
 * application and transport. Registration is checked for deferred delivery of the device token and
 * client id, reuse across resetForTesting, owner-only storage and refusal of an empty app id.
 * Payloads and dev-channel pushes must reach app->notifications only after settle(). Analytics
 * calls are checked both through Analytics::names and in the one-record-per-line file.
 */
#include "../device/DeviceTestSupport.h"

#include "platform/foundation/AppKeys.h"

#include <QFile>

using namespace devtest;

namespace {

// Records the client ids and errors that PushService reports, in arrival order.
struct PushDelegate : PushServiceDelegate {
    void pushServiceDidRegisterClient(const std::string& id) override { clientIds.push_back(id); }
    void pushServiceDidOccurError(const Error& e) override { errors.push_back(e); }
    std::vector<std::string> clientIds;
    std::vector<Error> errors;
};

using PushTest = StandInTest;

TEST_F(PushTest, DeviceTokenAndClientIdAreMadeOnceAndReachTheDelegates)
{
    // The registrar is installed before registerForRemoteNotifications, so a token reaches
    // app->tokens after settle.
    PushService::installRegistrar();
    Application::shared().registerForRemoteNotifications();
    settle();
    ASSERT_EQ(app->tokens.size(), 1u);
    // The device token is 32 bytes, and the client id checked below is 32 characters.
    EXPECT_EQ(app->tokens[0].size(), 32u);

    auto push = std::make_shared<PushDelegate>();
    PushService::startSdk(AppKeys::pushAppId(), AppKeys::pushAppKey(), AppKeys::pushAppSecret(), push);
    EXPECT_TRUE(push->clientIds.empty()) << "reported later, not inside the start call";
    settle();
    ASSERT_EQ(push->clientIds.size(), 1u);
    EXPECT_EQ(push->clientIds[0].size(), 32u);

    // The next launch (same data folder) gets the same token and client id.
    PushService::resetForTesting();
    Application::shared().registerForRemoteNotifications();
    PushService::startSdk(AppKeys::pushAppId(), AppKeys::pushAppKey(), AppKeys::pushAppSecret(), push);
    settle();
    ASSERT_EQ(app->tokens.size(), 2u);
    EXPECT_EQ(app->tokens[1], app->tokens[0]);
    ASSERT_EQ(push->clientIds.size(), 2u);
    EXPECT_EQ(push->clientIds[1], push->clientIds[0]);

    // The kept values are the owner's alone.
    QFile store(QString::fromStdString(path("push.json")));
    // Masking the permissions with the group-read and other-read bits must leave no flags.
    EXPECT_EQ(store.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // Missing credentials are an error, not a client id.
    auto broken = std::make_shared<PushDelegate>();
    // An empty app id makes startSdk report exactly one error to the delegate after settle.
    PushService::startSdk("", AppKeys::pushAppKey(), AppKeys::pushAppSecret(), broken);
    settle();
    EXPECT_TRUE(broken->clientIds.empty());
    EXPECT_EQ(broken->errors.size(), 1u);
}

TEST_F(PushTest, PayloadsReachTheApplicationDelegate)
{
    // The category value is JSON text nested inside a JSON string; the payload must arrive equal
    // to what was sent.
    const Json payload = { { "aps", { { "alert", "新活动" }, { "category", "{\"content\":\"{\\\"nid\\\":7}\"}" } } } };
    PushService::deliverRemoteNotification(payload);
    EXPECT_TRUE(app->notifications.empty()) << "delivered on the run loop";
    settle();
    ASSERT_EQ(app->notifications.size(), 1u);
    EXPECT_EQ(app->notifications[0], payload);
}

using AnalyticsTest = StandInTest;

TEST_F(AnalyticsTest, EventsAndEventEndsAreRecordedApart)
{
    // 1 is the report policy, which reportPolicy() reads back.
    Analytics::startWithAppkey(AppKeys::analyticsAppKey(), 1);
    Analytics::beginLogPageView("进入文章分享页");
    Analytics::event("contentEvent2");
    Analytics::endEvent("contentEvent28");
    Analytics::endLogPageView("退出文章分享页");

    EXPECT_TRUE(Analytics::isStarted());
    EXPECT_EQ(Analytics::reportPolicy(), 1);
    using K = AnalyticsRecord::Kind;
    // names(kind) lists only records of that kind, so an event and an event end with similar names
    // stay apart.
    EXPECT_EQ(Analytics::names(K::Event), std::vector<std::string> { "contentEvent2" });
    EXPECT_EQ(Analytics::names(K::EventEnd), std::vector<std::string> { "contentEvent28" });
    EXPECT_EQ(Analytics::names(K::PageBegin), std::vector<std::string> { "进入文章分享页" });
    EXPECT_EQ(Analytics::names(K::PageEnd), std::vector<std::string> { "退出文章分享页" });

    // The file holds one JSON object a line, in order, and never the key.
    QFile file(QString::fromStdString(Analytics::filePath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::string> kinds;
    const QByteArray all = file.readAll();
    // indexOf returns -1 when the analytics key appears nowhere in the file's bytes.
    EXPECT_EQ(all.indexOf(QByteArray::fromStdString(AppKeys::analyticsAppKey())), -1);
    for (const QByteArray& line : all.split('\n')) {
        // split leaves an empty piece after the final newline, which is skipped.
        if (line.isEmpty())
            continue;
        auto value = json::parse(line.toStdString());
        ASSERT_TRUE(value);
        kinds.push_back(json::string(*value, "kind"));
    }
    // The start call writes a record too, so five lines follow the call order.
    EXPECT_EQ(kinds, (std::vector<std::string> { "start", "pageBegin", "event", "eventEnd", "pageEnd" }));
}

} // namespace

namespace {

using PushChannelTest = devtest::StandInTest;

TEST_F(PushChannelTest, DevChannelDeliversOnlyPushesSentAfterItOpened)
{
    // seq 1 already exists when the channel opens, so it is never delivered.
    Json pushes = Json::array({ { { "seq", 1 }, { "payload", { { "aps", { { "alert", "旧的" } } } } } } });
    std::vector<std::string> afters;
    transport->on("/dev/push", [&](const HttpRequest& request) {
        // Records the value after after= in each poll URL, i.e. the last seq the channel already
        // knows.
        afters.push_back(request.url.substr(request.url.find("after=") + 6));
        return FakeReply::json(Json { { "pushes", pushes } });
    });
    // The first poll asks with after=0, as the check of afters.front() below shows.
    PushService::startDevChannel(3);
    settle(1);
    EXPECT_TRUE(app->notifications.empty()) << "a push from before the start is not delivered";

    // seq 2 is added after the channel opened, so a later poll delivers it.
    pushes.push_back({ { "seq", 2 }, { "payload", { { "aps", { { "alert", "新的" } } } } } });
    settle(3);
    ASSERT_EQ(app->notifications.size(), 1u);
    EXPECT_EQ(app->notifications[0]["aps"]["alert"], "新的");
    settle(3);
    EXPECT_EQ(app->notifications.size(), 1u) << "each push once";
    EXPECT_EQ(afters.front(), "0");
    // The last poll asked after 2, so seq 2 counts as seen and is not delivered again.
    EXPECT_EQ(afters.back(), "2");

    PushService::stopDevChannel();
    pushes.push_back({ { "seq", 3 }, { "payload", Json::object() } });
    const auto asked = afters.size();
    settle(10);
    // After stopDevChannel, no further polls happen even across 10 units of time.
    EXPECT_EQ(afters.size(), asked);
}

} // namespace
