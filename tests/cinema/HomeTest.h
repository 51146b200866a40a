#pragma once
// Shared pieces of the home's tests: the app over the dev-server backend with the home as its
// root, the sign-in screens it pushed, and the bodies it sent.
#include "../support/TestEnvironment.h"
#include "../support/app/AppHarness.h"
#include "cinema/HomeLinks.h"
#include "cinema/MainViewController.h"
#include "core/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/Analytics.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace hometest {

// Seconds from a start until the cinema intro has counted down, closed and faded.
constexpr double kIntroDone = 4.0;

// A data folder of its own, so that several starts in one test (a table of cases) each begin
// as a fresh install.
struct FreshInstall {
    FreshInstall()
    {
        Paths::setDataHomeForTesting(folder.path().toStdString());
        UserDefaults::resetStandard();
    }
    ~FreshInstall()
    {
        UserDefaults::standard().synchronize();
        Paths::setDataHomeForTesting(zqtest::dataHome());
        UserDefaults::resetStandard();
    }
    QTemporaryDir folder;
};

struct Home {
    // `freshInstall` false: the test's own data folder, as a restart of the same install.
    explicit Home(bool freshInstall = true)
    {
        if (freshInstall)
            install.emplace();
        HomeLinks::clearCalls();
    }

    std::optional<FreshInstall> install;
    zqtest::AppHarness app;

    void launch(double settle = kIntroDone)
    {
        app.launch();
        app.advance(settle);
    }
    // Back on the home: a guest's start covers it with the sign-in screen.
    void backToHome()
    {
        app.navigation()->popToRootViewController(false);
        app.runUntilIdle();
    }
    std::shared_ptr<MainViewController> main() const
    {
        auto nav = app.navigation();
        return nav && !nav->viewControllers().empty()
                   ? std::dynamic_pointer_cast<MainViewController>(nav->viewControllers().front())
                   : nullptr;
    }
    std::shared_ptr<MovieTheatersView> body() const
    {
        auto m = main();
        return m ? m->movieTheatersView() : nullptr;
    }
    // The "b" part of each request sent to the ticketing path ("/cinema/getCinemaList").
    std::vector<Json> bodies(const std::string& path) const
    {
        std::vector<Json> out;
        for (const auto& r : app.transport->requestsTo("/api" + path))
            out.push_back(r.json.is_object() && r.json.contains("b") ? r.json["b"] : Json());
        return out;
    }
    size_t count(const std::string& path) const { return app.countRequests("/api" + path); }
    // Scripted reply for one ticketing path.
    void reply(const std::string& path, const Json& json) { app.transport->on("/api" + path, json); }
    void fail(const std::string& path, long status = -1, const std::string& msg = "服务器繁忙")
    {
        reply(path, {{"respStatus", status}, {"respMsg", msg}});
    }
};

// The recorded pushes of the screen with the given name (the sign-in screen), in order.
inline std::vector<Json> pending(const std::string& name)
{
    std::vector<Json> out;
    for (const auto& c : HomeLinks::calls())
        if (c.name == name)
            out.push_back(c.args);
    return out;
}

// Records the names of the posted notifications it is told to watch, in order.
struct Posts {
    explicit Posts(std::vector<std::string> names)
    {
        for (const auto& n : names)
            NotificationCenter::defaultCenter().addObserver(token, n, [this](const Notification& x) { seen.push_back(x.name); });
    }
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::vector<std::string> seen;
    size_t count(const std::string& name) const { return size_t(std::count(seen.begin(), seen.end(), name)); }
};

inline size_t records(AnalyticsRecord::Kind kind, const std::string& name)
{
    auto names = Analytics::names(kind);
    return size_t(std::count(names.begin(), names.end(), name));
}

} // namespace hometest
