#pragma once
// The activity screens over the launched app and the dev server's backend: the demo user signed
// in on cinema 101, the home as the navigation's root, the other apps under the test's control,
// and the requests, log lines and screens of other areas that were asked for.
#include "../app/AppTestSupport.h"
#include "../support/app/AppHarness.h"
#include "activity/ShareView.h"
#include "cinema/HomeLinks.h"
#include "cinema/MainViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "fake/FakeServer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace activitytest {

// Records what the share panel tells its delegate.
struct RecordingDelegate : ShareDelegate {
    int closes = 0;
    int failures = 0;
    struct SignIn {
        std::string token, id;
        std::int64_t type = 0, status = 0;
    };
    std::vector<SignIn> successes;
    void touchUpCloseShare() override { ++closes; }
    void thirdLoginSucceed(const std::string& token, const std::string& id, std::int64_t type, std::int64_t status) override
    {
        successes.push_back({ token, id, type, status });
    }
    void thirdLoginFailed() override { ++failures; }
};

class ActivityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HomeLinks::clearCalls();
        Log::setSink([this](const std::string& line) { logLines.push_back(line); });
        credential = app.signInDemoUser();
        Config::saveUserCinemaId(std::string("101"));
        app.launch();
        // The home's own reactions (intro, reloads) are its tests' business.
        if (auto home = homeScreen())
            NotificationCenter::defaultCenter().removeObserver(home.get());
        app.advance(4);
        app.navigation()->popToRootViewController(false);
        app.runUntilIdle();
        app.transport->clearRequests();
    }

    std::shared_ptr<MainViewController> homeScreen() const
    {
        auto nav = app.navigation();
        return nav && !nav->viewControllers().empty()
                   ? std::dynamic_pointer_cast<MainViewController>(nav->viewControllers().front())
                   : nullptr;
    }
    std::shared_ptr<NavigationController> nav() const { return app.navigation(); }
    std::shared_ptr<ViewController> top() const { return app.navigation()->topViewController(); }

    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> screen)
    {
        app.navigation()->pushViewController(screen, false);
        app.runUntilIdle();
        zqtest::layout();
        return screen;
    }

    // The "b" of each request to a path ("/api/activity/joinActivity", "/content/share").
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
            return errorCode ? FakeReply::error(errorCode) : FakeReply::json(reply);
        });
    }

    static bool shows(const std::string& text)
    {
        zqtest::layout();
        for (const auto& t : zqtest::visibleTexts())
            if (t == text)
                return true;
        return false;
    }
    bool logged(const std::string& text) const
    {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // The sign-in screens pushed, by name.
    static std::vector<std::string> pendingNames()
    {
        std::vector<std::string> out;
        for (const auto& c : HomeLinks::calls())
            out.push_back(c.name);
        return out;
    }

    zqtest::AppHarness app;
    std::string credential;
    std::vector<std::string> logLines;
};

// Percent-encodes every byte but unreserved ones.
inline std::string encoded(const std::string& text) { return urlEncode(text); }

} // namespace activitytest
