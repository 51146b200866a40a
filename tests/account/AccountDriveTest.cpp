// The account road as a user takes it in the built app, run under `zentiq --drive` as a child
// process against the dev server on a loopback address of its own: a guest is asked to sign
// in, looks at registration with its count-down running, goes back and signs in as the demo
// user; the login is stored when the app ends.
#include "platform/foundation/Json.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class AccountDrive : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // This block of loopback addresses: 127.0.22.10-99.
        host = "127.0.22." + std::to_string(10 + getpid() % 90);
        ASSERT_TRUE(QFileInfo::exists(ZENTIQ_DEVSERVER_BINARY));
        ASSERT_TRUE(QFileInfo::exists(ZENTIQ_APP_BINARY));
        server.setProgram(ZENTIQ_DEVSERVER_BINARY);
        server.setArguments({ "--host", QString::fromStdString(host), "--quiet" });
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        std::string line;
        while (line.find('\n') == std::string::npos && server.waitForReadyRead(20000))
            line += server.readAllStandardOutput().toStdString();
        ASSERT_NE(line.find("listening on http://" + host + ":10080"), std::string::npos) << line;

        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTIQ_HOME", home.path());
        env.insert("ZENTIQ_TICKET_HOST", QString::fromStdString(host));
        env.insert("ZENTIQ_CONTENT_HOST", QString::fromStdString(host));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        app.setProcessEnvironment(env);
        app.setProgram(ZENTIQ_APP_BINARY);
        app.setArguments({ "--drive" });
        app.start();
        ASSERT_TRUE(app.waitForStarted(10000));
    }

    void TearDown() override
    {
        for (QProcess* p : { &app, &server })
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(10000))
                    p->kill();
            }
    }

    // One command, its one-line answer; a refusal fails the test with the answer.
    Json must(const Json& command)
    {
        app.write(QByteArray::fromStdString(command.dump() + "\n"));
        while (!app.canReadLine())
            if (!app.waitForReadyRead(30000)) {
                ADD_FAILURE() << "no answer to " << command.dump();
                return nullptr;
            }
        auto answer = json::parse(app.readLine().toStdString());
        EXPECT_TRUE(answer && answer->value("ok", false)) << command.dump() << " → " << (answer ? answer->dump() : "?");
        return answer ? *answer : Json();
    }

    QTemporaryDir home;
    std::string host;
    QProcess server;
    QProcess app;
};

} // namespace

TEST_F(AccountDrive, GuestLooksAtRegistrationThenSignsInAsTheDemoUser)
{
    must({ { "waitFor", "找回密码" }, { "timeout", 20 } });
    must({ { "tap", "注册" } });
    must({ { "waitFor", "注册后意味着你同意《使用协议》" } });
    must({ { "wait", 1 } }); // the loading box over the form fades
    must({ { "tap", "输入手机号码" } });
    must({ { "type", "13712345678" } });
    must({ { "tap", "获取验证码" } });
    must({ { "waitFor", "59秒后重发" }, { "timeout", 5 } });
    must({ { "tap", "登录" } });

    must({ { "waitFor", "找回密码" } });
    must({ { "wait", 0.6 } });
    must({ { "tap", " 输入手机号码" } });
    must({ { "type", "13800138000" } });
    must({ { "tap", " 请输入6-12位密码" } });
    must({ { "type", "123456" } });
    must({ { "tap", "登录" } });
    must({ { "waitFor", "登录成功" } });

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitCode(), 0);
    QFile settings(home.filePath("settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    auto stored = json::parse(settings.readAll().toStdString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("username", ""), "13800138000");
    EXPECT_FALSE(stored->value("userCredential", "").empty());
    EXPECT_EQ(stored->value("userId", 0), 10001);
}
