#pragma once
// The built app driven through `zentiq --drive` as a child process against the dev server on a
// loopback address of the test's own: the server, the demo user signed in by it, the app and its
// answers.
#include "../support/DevServerProcess.h"
#include "../support/app/ProcessBinaries.h"
#include "core/Tool.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Json.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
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
            if (!app.waitForFinished(30000))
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
        ASSERT_TRUE(app.waitForStarted(kScreenMs));
    }

    // Seconds a screen, a reply or a start may take on a busy machine. Waits end as soon as what
    // they wait for is there, so a generous deadline costs nothing when the machine is quiet.
    static constexpr double kScreenSeconds = 60;
    static constexpr int kScreenMs = 60000;

    // One command and its answer; null (and a failure) when the app gives none in time.
    Json ask(const Json& command)
    {
        // The app answers a wait only after it; anything else at once, were the machine quiet.
        double seconds = kScreenSeconds;
        for (const char* key : {"timeout", "wait", "seconds"})
            if (auto it = command.find(key); it != command.end() && it->is_number())
                seconds += it->get<double>();
        QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
        app.write(QByteArray::fromStdString(command.dump() + "\n"));
        while (!app.canReadLine())
            if (!app.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
                ADD_FAILURE() << "no answer to " << command.dump() << " within " << seconds << " s; "
                              << app.readAllStandardError().toStdString();
                return Json();
            }
        const std::string line = app.readLine().toStdString();
        auto answer = json::parse(line);
        EXPECT_TRUE(answer && answer->is_object()) << "not an answer: " << line;
        return answer ? *answer : Json();
    }

    // One command that must be carried out: a refusal fails the test with the answer and what was
    // on screen. A touch waits, up to kScreenSeconds, until the app takes it: a loading box still
    // fading refuses it, and a touch on a text waits for the text. (A cover or a timed tip over the
    // target takes a touch: settle() or waitGone() first.) Once a step has failed fatally the later
    // ones are skipped: a broken road fails at its first step instead of waiting out every deadline.
    Json must(const Json& command)
    {
        if (HasFatalFailure())
            return Json();
        const bool textTap = (command.contains("tap") && command["tap"].is_string())
                             || (command.contains("longPress") && command["longPress"].is_string());
        const bool touch = command.contains("tap") || command.contains("longPress") || command.contains("drag");
        QDeadlineTimer deadline(static_cast<qint64>(kScreenSeconds * 1000));
        Json answer = ask(command);
        while (touch && !deadline.hasExpired() && answer.is_object() && retried(answer, textTap)) {
            ask({{"wait", kRetrySeconds}});
            answer = ask(command);
        }
        if (!answer.is_object() || !answer.value("ok", false)) {
            const Json seen = answer.is_object() ? texts() : Json();
            [&] { FAIL() << command.dump() << " → " << answer.dump() << "\non screen: " << seen.dump(); }();
        }
        return answer;
    }
    // Waits until `text` shows.
    Json waitFor(const std::string& text, double seconds = kScreenSeconds)
    {
        return must({{"waitFor", text}, {"timeout", seconds}});
    }
    // The first text on screen starting with `prefix`, waited for; empty (and what shows) when none
    // comes.
    std::string waitStartingWith(const std::string& prefix, double seconds = kScreenSeconds)
    {
        QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
        do {
            const Json seen = texts();
            if (!seen.is_array())
                return {};
            for (const auto& t : seen)
                if (t.is_string() && t.get<std::string>().rfind(prefix, 0) == 0)
                    return t.get<std::string>();
            ask({{"wait", kRetrySeconds}});
        } while (!deadline.hasExpired());
        ADD_FAILURE() << "nothing starting with " << prefix << " after " << seconds << " s: " << texts().dump();
        return {};
    }
    // Waits until the screen holds still: the same views in the same places, shown alike, over
    // three looks kRetrySeconds apart (an animation or a scroll has run out), and no cover taking
    // every touch. For animations of a fixed length, whose end comes late on a busy machine. Texts are left out of the comparison:
    // a count-down changes its text every second and the screen is still still.
    void settle()
    {
        if (HasFatalFailure())
            return;
        QDeadlineTimer deadline(kScreenMs);
        Json before = layout();
        int still = 0;
        while (!deadline.hasExpired() && !before.is_null()) {
            ask({{"wait", kRetrySeconds}});
            Json now = layout();
            still = now == before && !covered(now) ? still + 1 : 0;
            if (still == 2)
                return;
            before = std::move(now);
        }
        ADD_FAILURE() << "the screen did not hold still for " << kScreenSeconds << " s: " << texts().dump();
    }
    // A clear view over a whole window, with nothing in it: it is there to take every touch while
    // something moves (the home's carousel placing itself, say).
    static bool covered(const Json& tree)
    {
        for (const auto& window : tree)
            for (const auto& v : window.value("subviews", Json::array()))
                if (v.value("class", "") == "View" && !v.value("hidden", false) && v.value("alpha", 1.0) > 0
                    && v.value("subviews", Json::array()).empty() && v.value("frame", Json()) == window.value("frame", Json()))
                    return true;
        return false;
    }
    // The view tree without its texts.
    Json layout()
    {
        Json tree = ask({{"tree", true}})["tree"];
        std::function<void(Json&)> strip = [&](Json& v) {
            if (!v.is_object())
                return;
            v.erase("text");
            v.erase("texts");
            v.erase("title");
            if (auto s = v.find("subviews"); s != v.end())
                for (auto& child : *s)
                    strip(child);
        };
        for (auto& w : tree)
            strip(w);
        return tree;
    }
    // Waits until `text` no longer shows; false (and what shows) when it stays.
    bool waitGone(const std::string& text, double seconds = kScreenSeconds)
    {
        QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
        while (!deadline.hasExpired()) {
            const Json seen = texts();
            if (!seen.is_array())
                return false;
            if (!contains(seen, text))
                return true;
            ask({{"wait", kRetrySeconds}});
        }
        ADD_FAILURE() << text << " still shows after " << seconds << " s: " << texts().dump();
        return false;
    }
    Json texts() { return ask({{"texts", true}})["texts"]; }

    // Seconds between two tries of a step that waits for the app.
    static constexpr double kRetrySeconds = 0.2;
    // A touch the app refused without taking it: while it ignores touches, or (a touch on a text)
    // while the text is not there yet. A touch it took is never repeated, even one that did not
    // reach its target: it may have acted all the same.
    static bool retried(const Json& answer, bool textTap)
    {
        if (answer.value("ok", false))
            return false;
        const std::string error = answer.value("error", "");
        return error.find("ignores touches") != std::string::npos
               || (textTap && error.find("nothing touchable on screen shows") != std::string::npos);
    }

    QTemporaryDir home;
    zqtest::DevServerProcess devServer;
    QProcess& server = devServer.process;
    std::string host;
    QProcess app;
};

} // namespace apptest

