// The home's main road in the built app, driven through `zentiq --drive` as a child process
// against the dev server on a loopback address of its own: the demo user signed in by the
// server, the cinema intro counting down, the home of the default cinema with "购票", a swipe
// back to a film not yet on sale and a want-to-see mark the server counts.
#include "core/Tool.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Json.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

bool contains(const Json& texts, const std::string& text)
{
    for (const auto& t : texts)
        if (t == text)
            return true;
    return false;
}

class HomeProcess : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // This test's block of loopback addresses: 127.0.15.10-99.
        host = "127.0.15." + std::to_string(10 + getpid() % 90);
        server.setProgram(ZENTIQ_DEVSERVER_BINARY);
        server.setArguments({"--host", QString::fromStdString(host), "--quiet"});
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        std::string line;
        while (line.find('\n') == std::string::npos && server.waitForReadyRead(20000))
            line += server.readAllStandardOutput().toStdString();
        ASSERT_NE(line.find("listening"), std::string::npos) << line;
    }

    void TearDown() override
    {
        for (QProcess* p : {&app, &server})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(10000))
                    p->kill();
            }
    }

    // One enveloped POST to the server's ticketing endpoint.
    Json post(const std::string& path, const Json& body)
    {
        Json envelope = {{"h",
                          {{"v", "1.0"}, {"a", AppKeys::analyticsAppKey()}, {"av", "3.2.0"}, {"c", ""},
                           {"d", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"clientType", "80"},
                           {"clientSystemVersion", "9.3"}, {"clientBrand", "iPhone 6"}}},
                         {"b", body}};
        QNetworkAccessManager net;
        QNetworkRequest request(QUrl(QString::fromStdString("http://" + host + ":10080/api" + path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = net.post(request, QByteArray::fromStdString(envelope.dump()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        auto parsed = json::parse(reply->readAll().toStdString());
        reply->deleteLater();
        return parsed ? *parsed : Json();
    }

    // The demo user signed in by the server, its credential and id in the app's settings.
    void seedSignedIn()
    {
        const std::string mobile = "13800138000";
        const std::string nonce = post("/account/require", {{"mobileno", mobile}}).value("nonce", "");
        ASSERT_FALSE(nonce.empty());
        Json login = post("/account/login", {{"mobileno", mobile}, {"passwd", Tool::xorKey("123456", nonce).value_or("")}});
        ASSERT_EQ(login.value("respStatus", 0), 1) << login;
        Json settings = {{"userCredential", login.value("credential", "")}, {"userId", login["userId"]}};
        QFile file(home.filePath("settings.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(settings.dump()));
    }

    void startApp()
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTIQ_HOME", home.path());
        env.insert("ZENTIQ_TICKET_HOST", QString::fromStdString(host));
        env.insert("ZENTIQ_CONTENT_HOST", QString::fromStdString(host));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        app.setProcessEnvironment(env);
        app.setProgram(ZENTIQ_APP_BINARY);
        app.setArguments({"--drive"});
        app.start();
        ASSERT_TRUE(app.waitForStarted(10000));
    }

    Json ask(const Json& command)
    {
        app.write(QByteArray::fromStdString(command.dump() + "\n"));
        while (!app.canReadLine())
            if (!app.waitForReadyRead(60000)) {
                ADD_FAILURE() << "no answer to " << command.dump() << "; " << app.readAllStandardError().toStdString();
                return Json();
            }
        auto answer = json::parse(app.readLine().toStdString());
        return answer ? *answer : Json();
    }
    Json texts() { return ask({{"texts", true}})["texts"]; }

    QTemporaryDir home;
    std::string host;
    QProcess server;
    QProcess app;
};

} // namespace

TEST_F(HomeProcess, SignedInIntroHomeCarouselAndWantToSee)
{
    seedSignedIn();
    startApp();

    // The intro of the default cinema, counting down.
    Json a = ask({{"waitFor", "周围已有 2316 会员加入"}, {"timeout", 20}});
    ASSERT_EQ(a["ok"], true) << a;
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "星光影城（东直门店）")) << seen;
    EXPECT_TRUE(contains(seen, "09:00—24:00")) << seen;

    // Then the home: the cinema's title over its first film with "购票".
    a = ask({{"waitFor", "购票  "}, {"timeout", 10}});
    ASSERT_EQ(a["ok"], true) << a;
    a = ask({{"wait", 1}});
    seen = texts();
    EXPECT_TRUE(contains(seen, "星光影城（东直门店）")) << seen;
    EXPECT_TRUE(contains(seen, "流浪星河")) << seen;
    EXPECT_FALSE(contains(seen, "周围已有 2316 会员加入")) << seen;

    // Back past the first film: the last one, not on sale, counted 99 (no count shown).
    ask({{"drag", {80, 300, 330, 300, 0.2}}});
    a = ask({{"waitFor", "小城之春"}, {"timeout", 5}});
    ASSERT_EQ(a["ok"], true) << a;
    ask({{"wait", 1.5}});
    seen = texts();
    EXPECT_TRUE(contains(seen, "想看")) << seen;
    EXPECT_FALSE(contains(seen, "99人")) << seen;

    // One more: a film counted 9120, marked by a tap and counted by the server.
    ask({{"drag", {80, 300, 330, 300, 0.2}}});
    a = ask({{"waitFor", "满江红"}, {"timeout", 5}});
    ASSERT_EQ(a["ok"], true) << a;
    ask({{"wait", 1.5}});
    a = ask({{"waitFor", "9120人"}, {"timeout", 5}});
    ASSERT_EQ(a["ok"], true) << a;
    a = ask({{"tap", "想看"}});
    ASSERT_EQ(a["ok"], true) << a;
    a = ask({{"waitFor", "9121人"}, {"timeout", 5}});
    ASSERT_EQ(a["ok"], true) << a;
    EXPECT_TRUE(contains(texts(), "已想看"));

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
