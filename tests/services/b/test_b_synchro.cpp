// The job that hands a cinema chosen while logged out to the account, tick by tick on the
// virtual run loop.
#include "../ServiceFixture.h"

#include "core/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "services/synchroCinemaData.h"

namespace {

constexpr const char* kPath = "/api/user/synchronizeUserData";

// Each test gets a new job after addOfflineCinemeInfo, and the fixture counts the notifications
// named in SetUp together with their last sender.
class BSynchro : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The int is never read; the pointer only serves as the observer handle passed to
        // addObserver.
        observer = std::make_shared<int>(0);
        NotificationCenter::defaultCenter().addObserver(observer, "notifition_closeUserProfleview",
                                                        [this](const Notification& n) {
                                                            ++closeProfilePosts;
                                                            lastSender = n.sender;
                                                        });
        job = synchroCinemaData::create();
        job->addOfflineCinemeInfo();
    }
    void TearDown() override
    {
        // Stopping the job's timer keeps it from ticking under a later test's run loop.
        if (job && job->timer)
            job->timer->invalidate();
        ServiceTest::TearDown();
    }

    // Replies to the sync path, each after `delay` seconds of run-loop time.
    void reply(Json body, double delay = 0)
    {
        // body and delay are copied into the handler because it is called after reply returns.
        fake->on(kPath, [body, delay](const HttpRequest&) {
            auto r = FakeReply::json(body);
            r.delay = delay;
            return r;
        });
    }
    std::size_t sent() const { return fake->requestsTo(kPath).size(); }

    std::shared_ptr<synchroCinemaData> job;
    std::shared_ptr<int> observer;
    int closeProfilePosts = 0;
    const void* lastSender = nullptr;
};

// Each step advances 10 s, five ticks' worth, so a send would show if one were due.
TEST_F(BSynchro, NothingIsSentWithoutACredentialOrAPendingCinema)
{
    reply({ { "respStatus", 1 } });
    Config::saveNotLoginCinemaId(std::string("123"));
    RunLoop::main().advance(10);
    EXPECT_EQ(sent(), 0u) << "logged out";

    Config::saveUserCredential(std::string(""));
    RunLoop::main().advance(10);
    EXPECT_EQ(sent(), 0u) << "an empty credential is no login";

    Config::saveUserCredential(std::string("CRED"));
    Config::saveNotLoginCinemaId(std::string(""));
    RunLoop::main().advance(10);
    EXPECT_EQ(sent(), 0u) << "nothing pending";
    EXPECT_EQ(closeProfilePosts, 0);
}

TEST_F(BSynchro, SendsThePendingCinemaOnceLoggedInAndClearsItOnSuccess)
{
    reply({ { "respStatus", 1 } });
    Config::saveNotLoginCinemaId(std::string("123"));
    // The clock stands at 3 s after this, so the login below lands between the ticks at 2 and 4.
    RunLoop::main().advance(3);
    EXPECT_EQ(sent(), 0u);

    Config::saveUserCredential(std::string("CRED"));
    RunLoop::main().advance(0.99); // ticks come at 2, 4, 6 ...
    EXPECT_EQ(sent(), 0u) << "the next tick has not come yet";
    RunLoop::main().advance(0.01);
    ASSERT_EQ(sent(), 1u) << "within 2 s of the login";
    // The id is saved as text but must go out as a number, both as the default and as the one
    // followed cinema; the credential travels in header field c.
    EXPECT_EQ(fake->requestsTo(kPath)[0].json["b"],
              Json({ { "defaultCinemaId", 123 }, { "followCinemaIds", Json::array({ 123 }) } }));
    EXPECT_EQ(fake->requestsTo(kPath)[0].json["h"]["c"], "CRED");

    RunLoop::main().runUntilIdle();
    EXPECT_EQ(Config::getNotLoginCinemaId().value_or("?"), "");
    EXPECT_EQ(closeProfilePosts, 1);
    EXPECT_EQ(lastSender, job.get());

    RunLoop::main().advance(20);
    EXPECT_EQ(sent(), 1u) << "done for this choice";

    // A new logged-out choice is picked up again.
    Config::saveNotLoginCinemaId(std::string("9007199254740993"));
    RunLoop::main().advance(2);
    ASSERT_EQ(sent(), 2u);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so this check shows the id
    // stays a 64-bit integer.
    EXPECT_EQ(fake->requestsTo(kPath)[1].json["b"]["defaultCinemaId"], 9007199254740993LL);
}

TEST_F(BSynchro, RetriesEveryTickAfterAFailureAndKeepsTheCinema)
{
    reply({ { "respStatus", -3 }, { "respMsg", "X" } });
    Config::saveUserCredential(std::string("CRED"));
    Config::saveNotLoginCinemaId(std::string("123"));
    // The ticks at 2, 4 and 6 s each resend, because a failed status leaves the id in place.
    RunLoop::main().advance(6);
    EXPECT_EQ(sent(), 3u) << "one request per tick";
    EXPECT_EQ(Config::getNotLoginCinemaId().value_or(""), "123");
    EXPECT_EQ(closeProfilePosts, 0);

    // A transport error, not only a failed status, also keeps the cinema for the next tick.
    fake->on(kPath, [](const HttpRequest&) { return FakeReply::error(-1004); });
    RunLoop::main().advance(2);
    EXPECT_EQ(sent(), 4u);
    EXPECT_EQ(Config::getNotLoginCinemaId().value_or(""), "123");

    reply({ { "respStatus", 1 } });
    RunLoop::main().advance(2);
    EXPECT_EQ(sent(), 5u);
    EXPECT_EQ(Config::getNotLoginCinemaId().value_or("?"), "");
}

TEST_F(BSynchro, NoSecondSendWhileARequestIsInFlight)
{
    // The reply lands at 2 + 5 = 7 s: the ticks at 4 and 6 find the job still sending, and the
    // advance to 7.5 passes the reply.
    reply({ { "respStatus", 1 } }, 5.0); // slower than two ticks
    Config::saveUserCredential(std::string("CRED"));
    Config::saveNotLoginCinemaId(std::string("123"));
    RunLoop::main().advance(2);
    EXPECT_EQ(sent(), 1u);
    EXPECT_TRUE(job->isSending());
    RunLoop::main().advance(4);
    EXPECT_EQ(sent(), 1u) << "ticks while the reply is out send nothing";
    RunLoop::main().advance(1.5);
    EXPECT_FALSE(job->isSending());
    EXPECT_EQ(closeProfilePosts, 1);
    RunLoop::main().advance(10);
    EXPECT_EQ(sent(), 1u);
}

} // namespace
