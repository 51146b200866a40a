// `zentiq --drive` as a child process against the dev server on a loopback address of its own:
// the version switch offers an update, the script reads and photographs the dialog, dismisses
// it with a tap and waits for the home. Standard output carries nothing but answers, and the end
// of the input ends the app with status 0.
#include "platform/foundation/Json.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const std::string kCinemaName = "星光影城（东直门店）";

bool contains(const Json& texts, const std::string& text)
{
    for (auto& t : texts)
        if (t == text)
            return true;
    return false;
}

class DriverProcess : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // An address no other test uses, so a parallel run or a running app never collides.
        host = "127.0.0." + std::to_string(140 + getpid() % 60); // this test's block: 140-199
        // The current cinema as a user who picked it before would have it.
        QFile settings(home.filePath("settings.json"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        Json seed = {{"userCinema", "101"}, {"userCinemaName", kCinemaName}};
        settings.write(QByteArray::fromStdString(seed.dump()));
        settings.close();

        ASSERT_TRUE(QFileInfo::exists(ZQ_DEVSERVER_PATH)) << ZQ_DEVSERVER_PATH;
        ASSERT_TRUE(QFileInfo::exists(ZQ_ZENTIQ_PATH)) << ZQ_ZENTIQ_PATH;
        server.setProgram(ZQ_DEVSERVER_PATH);
        server.setArguments({"--host", QString::fromStdString(host), "--quiet", "--offer-version", "99.0.0"});
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        std::string line;
        while (line.find('\n') == std::string::npos && server.waitForReadyRead(20000))
            line += server.readAllStandardOutput().toStdString();
        ASSERT_NE(line.find("listening on http://" + host + ":10080"), std::string::npos)
            << line << server.readAllStandardError().toStdString();

        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTIQ_HOME", home.path());
        env.insert("ZENTIQ_TICKET_HOST", QString::fromStdString(host));
        env.insert("ZENTIQ_CONTENT_HOST", QString::fromStdString(host));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        app.setProcessEnvironment(env);
        app.setProgram(ZQ_ZENTIQ_PATH);
        app.setArguments({"--drive"});
        app.start();
        ASSERT_TRUE(app.waitForStarted(10000));
    }

    void TearDown() override
    {
        // Only the two processes this test started, each by its own handle.
        for (QProcess* p : {&app, &server})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(10000))
                    p->kill();
            }
    }

    // Sends one command and reads its one-line answer.
    Json ask(const Json& command, int timeoutMs = 30000)
    {
        app.write(QByteArray::fromStdString(command.dump() + "\n"));
        while (!app.canReadLine()) {
            if (!app.waitForReadyRead(timeoutMs)) {
                ADD_FAILURE() << "no answer to " << command.dump() << "; stderr: " << app.readAllStandardError().toStdString();
                return nullptr;
            }
        }
        std::string line = app.readLine().toStdString();
        auto answer = json::parse(line);
        EXPECT_TRUE(answer && answer->is_object()) << "not an answer: " << line;
        return answer ? *answer : Json();
    }

    QTemporaryDir home;
    std::string host;
    QProcess server;
    QProcess app;
};

} // namespace

TEST_F(DriverProcess, DismissTheOfferedUpdateAndReachTheHome)
{
    // The dialog the version switch offers.
    Json a = ask({{"waitFor", "暂不更新"}, {"timeout", 20}});
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_EQ(a["view"]["text"], "暂不更新");

    a = ask({{"texts", true}});
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_TRUE(contains(a["texts"], "立即更新")) << a;
    EXPECT_TRUE(contains(a["texts"], "暂不更新")) << a;
    // The home lies under the dialog's blur, out of sight.
    EXPECT_FALSE(contains(a["texts"], kCinemaName)) << a;

    std::string dialogShot = home.filePath("update.png").toStdString();
    a = ask({{"screenshot", dialogShot}});
    EXPECT_EQ(a["ok"], true) << a;
    QImage shot(QString::fromStdString(dialogShot));
    EXPECT_EQ(shot.size(), QSize(750, 1334)); // 375 × 667 points at 2×

    // While the home's film carousel places itself on its first film, a cover takes every
    // touch: let it settle first.
    ask({{"wait", 1.5}});
    a = ask({{"tap", "暂不更新"}});
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_EQ(a["reached"], true) << a;
    EXPECT_EQ(a["view"]["text"], "暂不更新") << a;

    a = ask({{"waitFor", kCinemaName}, {"timeout", 10}});
    ASSERT_EQ(a["ok"], true) << a;
    a = ask({{"texts", true}});
    EXPECT_TRUE(contains(a["texts"], kCinemaName)) << a;
    EXPECT_FALSE(contains(a["texts"], "暂不更新")) << a;

    std::string homeShot = home.filePath("home.png").toStdString();
    EXPECT_EQ(ask({{"screenshot", homeShot}})["ok"], true);
    EXPECT_FALSE(QImage(QString::fromStdString(homeShot)).isNull());

    // A text nobody shows: refused, naming what is there.
    a = ask({{"tap", "立即更新"}});
    EXPECT_EQ(a["ok"], false) << a;
    EXPECT_NE(a.value("error", "").find(kCinemaName), std::string::npos) << a;

    // The end of the input quits with 0, and nothing but answers reached standard output.
    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(20000)) << app.readAllStandardError().toStdString();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(app.readAllStandardOutput().toStdString(), "");
}
