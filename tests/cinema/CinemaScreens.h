#pragma once
// Shared by the cinema screens' tests: the dev server's backend behind the fake transport, a
// test location provider and camera, the tip presenter, and a window whose navigation starts
// at a plain screen, on which a test pushes the screen it drives.
#include "../support/app/AppHarness.h"

#include "ExView/HudOverlayView.h"
#include "core/Config.h"
#include "core/TipPresenter.h"
#include "platform/device/Camera.h"
#include "platform/device/Location.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SystemAlert.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace cinematest {

inline Json cinemaJson(int id, const std::string& name, Json extra = Json::object())
{
    Json c = { { "cinemaId", id }, { "cinemaName", name }, { "address", name + "的地址" } };
    c.update(extra);
    return c;
}

inline Json okReply(Json fields = Json::object())
{
    Json r = { { "respStatus", 1 }, { "respMsg", "成功" } };
    r.update(fields);
    return r;
}

inline Json failReply(int status, const std::string& message)
{
    return { { "respStatus", status }, { "respMsg", message } };
}

class CinemaScreens : public testing::Test {
protected:
    void SetUp() override
    {
        ExViewKit::installTipPresenter();
        location = std::make_shared<TestLocationProvider>();
        LocationManager::setProvider(location);
        camera = std::make_shared<TestCamera>();
        Camera::setBackend(camera);
        SystemURLHandlers::install();
        root = ViewController::create();
        nav = NavigationController::create(root);
        nav->setNavigationBarHidden(true); // as the app runs it
        window = zqtest::showWindow(nav);
    }
    void TearDown() override
    {
        for (auto& alert : SystemAlert::visibleAlerts())
            alert->dismiss();
        zqtest::advance(5);
        TipPresenter::install(nullptr);
        LocationManager::setProvider(nullptr);
        Camera::setBackend(nullptr);
        SystemURLHandlers::resetForTesting();
    }

    void push(const std::shared_ptr<ViewController>& screen)
    {
        nav->pushViewController(screen, false);
        settle();
    }
    // Answers what is pending and lets animations and HUD fades finish.
    void settle(double seconds = 1)
    {
        zqtest::runUntilIdle();
        zqtest::advance(seconds);
        zqtest::layout();
    }
    bool shows(const std::string& text) const { return zqtest::findText(text) != nullptr; }
    // Bodies sent to a ticketing path, oldest first.
    std::vector<Json> bodiesTo(const std::string& path) const
    {
        std::vector<Json> out;
        for (const auto& r : app.transport->requestsTo("/api" + path)) {
            out.push_back(r.json.is_object() && r.json.contains("b") ? r.json["b"] : Json());
        }
        return out;
    }
    // Names of notifications posted while `fn` runs (and the run loop settles).
    template <typename F>
    std::vector<std::string> notificationsDuring(const std::vector<std::string>& names, F fn)
    {
        std::vector<std::string> seen;
        auto token = std::make_shared<int>(0);
        for (const auto& name : names)
            NotificationCenter::defaultCenter().addObserver(token, name,
                                                            [&seen](const Notification& n) { seen.push_back(n.name); });
        fn();
        NotificationCenter::defaultCenter().removeObserver(token.get());
        return seen;
    }
    std::vector<std::string> events() const { return Analytics::names(AnalyticsRecord::Kind::Event); }

    zqtest::AppHarness app;
    std::shared_ptr<TestLocationProvider> location;
    std::shared_ptr<TestCamera> camera;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<Window> window;
};

} // namespace cinematest
