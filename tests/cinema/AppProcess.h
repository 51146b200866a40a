#pragma once
// The built app driven through `zentiq --drive` as a child process against the dev server on a
// loopback address of the test's own: the server, the demo user signed in by it, the app and its
// answers.
#include "../support/DevServerProcess.h"
#include "../support/app/ProcessBinaries.h"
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
#include <map>
#include <string>

namespace apptest {

inline bool contains(const Json& texts, const std::string& text)
{
    for (const auto& t : texts)
        if (t == text)
            return true;
    return false;
}

class AppProcess : public testing::Test {
protected:
    // Options the dev server starts with besides its address.
    virtual QStringList serverOptions() const { return {}; }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        std::string why;
        ASSERT_TRUE(devServer.start(zentiqDevserverBinary(), QStringList{"--quiet"} + serverOptions(), &why)) << why;
        host = devServer.host();
    }

    void TearDown() override
    {
        if (app.state() != QProcess::NotRunning) {
            app.terminate();
            if (!app.waitForFinished(10000))
                app.kill();
        }
        devServer.stop();
    }

    // One enveloped POST to the server's ticketing endpoint.
    Json post(const std::string& path, const Json& body) { return postEnveloped("/api" + path, body); }
    // One enveloped POST to the server's content endpoint ("/content/by_movie", say).
    Json postContent(const std::string& path, const Json& body) { return postEnveloped(path, body); }
    // One plain JSON POST to the server's dev calls ("/dev/fault", say).
    Json devCall(const std::string& path, const Json& body) { return postJson(path, body.dump()); }

    Json postEnveloped(const std::string& path, const Json& body)
    {
        Json envelope = {{"h",
                          {{"v", "1.0"}, {"a", AppKeys::analyticsAppKey()}, {"av", "3.2.0"}, {"c", ""},
                           {"d", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"clientType", "80"},
                           {"clientSystemVersion", "9.3"}, {"clientBrand", "iPhone 6"}}},
                         {"b", body}};
        return postJson(path, envelope.dump());
    }

    Json postJson(const std::string& path, const std::string& body)
    {
        QNetworkAccessManager net;
        QNetworkRequest request(QUrl(QString::fromStdString("http://" + host + ":10080" + path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = net.post(request, QByteArray::fromStdString(body));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        auto parsed = json::parse(reply->readAll().toStdString());
        reply->deleteLater();
        return parsed ? *parsed : Json();
    }

    // The demo user signed in by the server, its credential and id in the app's settings.
    // `more`: further settings stored with the credential (a current cinema, say).
    void seedSignedIn(const Json& more = Json::object())
    {
        const std::string mobile = "13800138000";
        const std::string nonce = post("/account/require", {{"mobileno", mobile}}).value("nonce", "");
        ASSERT_FALSE(nonce.empty());
        Json login = post("/account/login", {{"mobileno", mobile}, {"passwd", Tool::xorKey("123456", nonce).value_or("")}});
        ASSERT_EQ(login.value("respStatus", 0), 1) << login;
        Json settings = {{"userCredential", login.value("credential", "")}, {"userId", login["userId"]}};
        settings.update(more);
        writeSettings(settings);
    }

    // The app's settings file as a user's earlier runs would have left it.
    void writeSettings(const Json& settings)
    {
        QFile file(home.filePath("settings.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(settings.dump()));
    }

    // The settings the app has stored (null when there are none).
    Json storedSettings()
    {
        QFile file(home.filePath("settings.json"));
        if (!file.open(QIODevice::ReadOnly))
            return Json();
        auto parsed = json::parse(file.readAll().toStdString());
        return parsed ? *parsed : Json();
    }

    // `extraEnvironment`: variables the app gets besides the test's (a device position, say).
    void startApp(const std::map<QString, QString>& extraEnvironment = {})
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTIQ_HOME", home.path());
        env.insert("ZENTIQ_TICKET_HOST", QString::fromStdString(host));
        env.insert("ZENTIQ_CONTENT_HOST", QString::fromStdString(host));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const auto& [name, value] : extraEnvironment)
            env.insert(name, value);
        app.setProcessEnvironment(env);
        app.setProgram(zentiqAppBinary());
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
        const std::string line = app.readLine().toStdString();
        auto answer = json::parse(line);
        EXPECT_TRUE(answer && answer->is_object()) << "not an answer: " << line;
        return answer ? *answer : Json();
    }
    // One command that must be carried out: a refusal fails the test with the answer.
    Json must(const Json& command)
    {
        Json answer = ask(command);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump() << " → " << answer.dump();
        return answer;
    }
    Json texts() { return ask({{"texts", true}})["texts"]; }

    QTemporaryDir home;
    zqtest::DevServerProcess devServer;
    QProcess& server = devServer.process;
    std::string host;
    QProcess app;
};

} // namespace apptest

