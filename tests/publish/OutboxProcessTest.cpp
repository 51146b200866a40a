// The outbox in the built app, as a child process against the dev server: a queued two-picture
// article, the app killed by its pid while the server holds the reply to an upload and,
// separately, to the publish, then started again: the server holds the article once and the
// outbox is empty.
#include "PublishProcess.h"
#include "../support/TestEnvironment.h"
#include "PublishTest.h"

#include "platform/foundation/Paths.h"

#include <csignal>

namespace {

// Rows stored the way the preview's offline save stores them.
struct Store : publishtest::PublishTest {
    using PublishTest::storeRows;
};

class OutboxKill : public publishtest::PublishProcess {
protected:
    // Runs `fn` on the app's own store (its data folder), not the test's.
    template <typename Fn>
    void onAppStore(Fn fn)
    {
        Paths::setDataHomeForTesting(home.path().toStdString());
        fn();
        Paths::setDataHomeForTesting(zqtest::dataHome());
    }

    // Reported as a move onto Wi-Fi once the launch has renewed the credential (a run at the
    // launch itself may still carry the one the renewal replaces), whatever the state was.
    void toWiFi()
    {
        waitFor("购票  ");
        must({ { "network", "none" } });
        must({ { "network", "wifi" } });
    }

};

} // namespace

TEST_F(OutboxKill, AKillWhileTheServerHoldsAReplyPublishesTheArticleOnceAfterTheRestart)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    const Json id = storedSettings()["userId"];
    const std::string userId = id.is_string() ? id.get<std::string>() : id.dump();
    struct Case {
        std::string held;  // the path whose reply the server holds when the app is killed
        std::string title; // and the queued article's
    };
    const Case cases[] = {
        { "/storage/upload", "离线写的影评：雨夜" },
        { "/content/article/publish/v1.2", "离线写的影评：星河" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        onAppStore([&] { Store::storeRows(1, "1", { "第一张", "第二张" }, c.title, "散场后写下的正文。", "key-" + c.title, userId); });
        ASSERT_EQ(devCall("/dev/fault", { { "path", c.held }, { "kind", "slow" }, { "delay", 20 } }).value("ok", false), true);

        startApp();
        toWiFi();
        ASSERT_TRUE(waitForLog("fault slow on " + c.held)) << log << app.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(app.processId()), SIGKILL);
        ASSERT_TRUE(app.waitForFinished(kScreenMs));

        // Started again on Wi-Fi, the app sends the article once more under its key.
        startApp();
        toWiFi();
        bool sent = false;
        for (QDeadlineTimer deadline(kScreenMs); !sent && !deadline.hasExpired();) {
            ask({ { "wait", kRetrySeconds } });
            onAppStore([&] { sent = sqlDatabase::selectPublishQueue().empty(); });
        }
        EXPECT_TRUE(sent) << "the queued rows are still stored";
        EXPECT_EQ(articlesTitled(c.title), 1) << log;
        app.closeWriteChannel();
        ASSERT_TRUE(app.waitForFinished(kScreenMs));
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    }
    // The article whose publish reply was lost was answered from its key the second time.
    EXPECT_NE(serverLog().find("already published under this key"), std::string::npos) << log;
}
