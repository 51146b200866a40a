/*
 * Sets up a launched app for the article screen tests, with the demo user signed in on cinema 101
 * and an empty notification list scripted. The home screen sits at the root of the navigation and
 * now reacts only to the push-content notification. Requests, call counts and analytics are
 * cleared before each test runs. Helpers push screens, run the loop and read back what the fake
 * transport received, which lines were logged and which texts are visible. The order in SetUp
 * matters: the sink and scripts are installed before launch so they catch launch-time traffic, and
 * the clearing runs after the app settles so each test sees only its own activity.
 */
#pragma once
// The article screens over the launched app and the dev server's backend: the demo user signed
// in on cinema 101, the home as the navigation's root opening tapped articles, and the requests
// and log lines.
#include "../support/app/AppHarness.h"
#include "account/LoginViewController.h"
#include "cinema/HomeLinks.h"
#include "cinema/MainViewController.h"
#include "content/CommentViewController.h"
#include "content/ContentViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "fake/FakeServer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace articletest {

// ok wraps a body in the envelope with header status 200 and an empty message, while refused gives
// only a header carrying the given status and message, with no "b".
inline Json ok(const Json& b) { return { { "h", { { "s", 200 }, { "m", "" } } }, { "b", b } }; }
inline Json refused(long status, const std::string& message) { return { { "h", { { "s", status }, { "m", message } } } }; }

class ArticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HomeLinks::clearCalls();
        // The sink captures `this`, so TearDown resets it before the fixture goes away; logged()
        // searches the captured lines.
        Log::setSink([this](const std::string& line) { logLines.push_back(line); });
        app.transport->on("/api/notify/getNotifyList",
                          Json { { "respStatus", 1 }, { "notifyList", Json::array() }, { "conditionList", Json::array() } });
        credential = app.signInDemoUser();
        Config::saveUserCinemaId(std::string("101"));
        app.launch();
        // The home's own reactions (intro, reloads) are its tests' business; it keeps opening
        // tapped articles.
        if (auto home = homeScreen()) {
            // Every observer the home registered is dropped and only the push-content one is added
            // back; the weak pointer keeps the centre's closure from holding the home alive and
            // skips the call once the home is gone.
            NotificationCenter::defaultCenter().removeObserver(home.get());
            std::weak_ptr<MainViewController> weak = home;
            NotificationCenter::defaultCenter().addObserver(home, "notifition_pushContentview", [weak](const Notification& n) {
                if (auto h = weak.lock())
                    h->pushContentView(n);
            });
        }
        // Launch timers get four seconds to run and anything they pushed is popped, then the
        // transport is cleared so bodies() and sent() count only the test's own requests.
        app.advance(4);
        app.navigation()->popToRootViewController(false);
        app.runUntilIdle();
        app.transport->clearRequests();
        Tool::countPlusPlus("0");
        Analytics::resetForTesting();
    }
    void TearDown() override
    {
        // Pending timers run out before the sink is reset, so their log lines still land in
        // logLines.
        app.advance(5);
        Log::resetSink();
    }

    std::shared_ptr<MainViewController> homeScreen() const
    {
        auto nav = app.navigation();
        // Gives null when there is no navigation, its stack is empty or its root is not a
        // MainViewController.
        return nav && !nav->viewControllers().empty()
                   ? std::dynamic_pointer_cast<MainViewController>(nav->viewControllers().front())
                   : nullptr;
    }
    std::shared_ptr<NavigationController> nav() const { return app.navigation(); }
    std::shared_ptr<ViewController> top() const { return app.navigation()->topViewController(); }
    size_t depth() const { return app.navigation()->viewControllers().size(); }

    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> screen)
    {
        // The push is not animated and is followed by a one-second settle, so the screen is loaded
        // and laid out before the test inspects it.
        app.navigation()->pushViewController(screen, false);
        settle(1);
        return screen;
    }
public:
    void settle(double seconds = 1)
    {
        // Queued work runs first, then the clock moves on, then layout runs, so texts and frames
        // reflect timers fired during the wait.
        app.runUntilIdle();
        app.advance(seconds);
        zqtest::layout();
    }

protected:
    // The "b" of every request sent to a path.
    std::vector<Json> bodies(const std::string& path) const
    {
        std::vector<Json> out;
        for (const auto& r : app.transport->requestsTo(path))
            out.push_back(r.json.contains("b") ? r.json["b"] : Json());
        return out;
    }
    size_t sent(const std::string& path) const { return app.transport->requestsTo(path).size(); }
    void script(const std::string& path, const Json& reply, long errorCode = 0)
    {
        app.transport->on(path, [reply, errorCode](const HttpRequest&) {
            // The reply and code are copied into the handler; a nonzero code fails every request
            // to the path and ignores the reply.
            return errorCode ? FakeReply::error(errorCode) : FakeReply::json(reply);
        });
    }
    std::shared_ptr<LoginViewController> loginOnTop() const
    {
        return std::dynamic_pointer_cast<LoginViewController>(top());
    }
    // The comment page on top of the stack, if the last tap opened one.
    std::shared_ptr<CommentViewController> commentsOnTop() const
    {
        return std::dynamic_pointer_cast<CommentViewController>(top());
    }
    bool logged(const std::string& part) const
    {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&part](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    static bool shows(const std::string& text)
    {
        // Layout runs before the read so recent changes show, and the match is on a whole visible
        // text, not a part of one.
        zqtest::layout();
        const auto texts = zqtest::visibleTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static std::vector<std::string> events() { return Analytics::names(AnalyticsRecord::Kind::Event); }

    zqtest::AppHarness app;
    std::string credential;
    std::vector<std::string> logLines;
};

} // namespace articletest
