#pragma once
// The account screens over the launched app and the dev server's backend: a screen is pushed
// on the home screen's navigation, fields are typed into through the keyboard path, and
// requests and replies are read from the fake transport.
#include "../app/AppTestSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "../support/app/AppHarness.h"
#include "ExView/ExUITextView.h"
#include "cinema/MainViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "fake/FakeServer.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace accounttest {

inline const std::vector<std::string> kSignInNotes = { "notifition_updateRecommendButtonImage",
                                                       "notifition_reloadRecommendView",
                                                       "notifition_hideRightbutton",
                                                       "notifition_loginSuccess",
                                                       "notifition_getUserInfo" };

class AccountTest : public ::testing::Test {
protected:
    // A guest who picked a cinema.
    void SetUp() override
    {
        Config::saveNotLoginCinemaId("101");
        app.launch();
        // The home answers a sign-in by reloading its cinema, whose intro returns the navigation
        // to the root; its own tests cover that. Here only the account screens move the stack.
        if (auto home = std::dynamic_pointer_cast<MainViewController>(app.navigation()->viewControllers().front()))
            NotificationCenter::defaultCenter().removeObserver(home.get());
        app.advance(4); // the cinema's intro has counted down and closed
        // A guest's start may have asked for a sign-in already: each test opens its own screens.
        app.navigation()->popToRootViewController(false);
        app.runUntilIdle();
    }

    // Pushes the screen without animation on the home screen's navigation (or over `below`).
    template <class T>
    std::shared_ptr<T> open(std::shared_ptr<T> screen)
    {
        app.navigation()->pushViewController(screen, false);
        app.runUntilIdle();
        zqtest::layout();
        return screen;
    }

    // Focuses the field and types into it, as a user would.
    static bool enter(const std::shared_ptr<ExUITextView>& field, const std::string& text)
    {
        field->myTextField()->becomeFirstResponder();
        return zqtest::typeText(text);
    }

    // The "b" of every request sent to a path ("/api/account/login").
    std::vector<Json> bodies(const std::string& path) const
    {
        std::vector<Json> out;
        for (const auto& r : app.transport->requestsTo(path))
            out.push_back(r.json.contains("b") ? r.json["b"] : Json());
        return out;
    }
    size_t sent(const std::string& path) const { return app.transport->requestsTo(path).size(); }

    // Lets the backend answer a path and hands each reply to `seen` on its way back.
    void relay(const std::string& path, std::function<void(const Json& reply)> seen)
    {
        auto backend = app.backend;
        app.transport->on(path, [backend, seen](const HttpRequest& request) {
            FakeReply reply = devserver::toFakeReply(backend->handle(devserver::toBackendRequest(request)), request);
            seen(Json::parse(reply.body, nullptr, false));
            return reply;
        });
    }
    // A scripted reply, or a transport error when `errorCode` is set.
    void script(const std::string& path, const Json& reply, long errorCode = 0)
    {
        app.transport->on(path, [reply, errorCode](const HttpRequest&) {
            return errorCode ? FakeReply::error(errorCode) : FakeReply::json(reply);
        });
    }

    // Whether some visible view shows exactly this text.
    static bool shows(const std::string& text)
    {
        zqtest::layout();
        for (const auto& t : zqtest::visibleTexts())
            if (t == text)
                return true;
        return false;
    }
    std::shared_ptr<ViewController> top() const { return app.navigation()->topViewController(); }
    size_t depth() const { return app.navigation()->viewControllers().size(); }

    zqtest::AppHarness app;
};

} // namespace accounttest
