#pragma once
// Shared by the membership tests: the app signed in as the demo user over the dev server's
// backend (no notices over the screens), the membership records as the server gives them,
// the membership view opened over a plain screen as its creators open it, the notifications
// its screens post, and the timed tips.
#include "../support/app/AppHarness.h"
#include "../support/app/PostedNotifications.h"
#include "cinema/HomeLinks.h"
#include "core/Config.h"
#include "core/TipPresenter.h"
#include "membership/UserVIPView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "services/ServicesGrowth.h"
#include "services/ServicesMember.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace membershiptest {

class TipLog : public TipPresenter {
public:
    std::shared_ptr<View> show(Kind, const std::string& text, const std::shared_ptr<View>&) override
    {
        shown.push_back(text);
        return nullptr;
    }
    void dismiss(const std::shared_ptr<View>&) override {}
    void hide(const std::shared_ptr<View>&) override {}
    std::vector<std::string> shown;
};

// The notifications the membership screens post, in order.
struct MembershipPosted : zqtest::PostedNotifications {
    MembershipPosted()
        : PostedNotifications({ "notifition_closeUserVIP", "notifition_showRecommendButton", "notifition_refreshShowTime",
                                "notifition_webViewActivityCenterVCPopToMain", "notifition_getAwardData" })
    {
    }
};

// The analytics events recorded since the last reset.
inline std::vector<std::string> events() { return Analytics::names(AnalyticsRecord::Kind::Event); }

class MembershipTest : public testing::Test {
protected:
    void SetUp() override
    {
        app.transport->on("/api/notify/getNotifyList",
                          Json { { "respStatus", 1 }, { "notifyList", Json::array() }, { "conditionList", Json::array() } });
        app.signInDemoUser();
        app.launch();
        app.advance(4); // the cinema intro has closed
        HomeLinks::clearCalls();
        tips = std::make_shared<TipLog>();
        TipPresenter::install(tips);
        Analytics::resetForTesting();
    }
    void TearDown() override
    {
        TipPresenter::install(nullptr);
        app.advance(5);
    }
    void settle()
    {
        app.runUntilIdle();
        app.advance(1);
        zqtest::layout();
    }

    // The demo user's records at cinema 101, as the server answers them.
    std::shared_ptr<MemberModel> serverCards()
    {
        std::shared_ptr<MemberModel> out;
        ServicesMember::getCinemaUserCardList(101, [&](std::shared_ptr<MemberModel> m) { out = m; }, [](const Error&) {});
        app.runUntilIdle();
        return out;
    }
    std::shared_ptr<GrowthValueModel> serverGrowth()
    {
        std::shared_ptr<GrowthValueModel> out;
        ServicesGrowth::getUserGrowthValue(std::string("101"), [&](std::shared_ptr<GrowthValueModel> g) { out = g; },
                                           [](const Error&) {});
        app.runUntilIdle();
        return out;
    }

    // A plain screen pushed on the home's stack with the membership view over it, animated in as
    // the notice and activity screens do; time is not moved.
    std::shared_ptr<UserVIPView> openOverScreen(std::shared_ptr<MemberModel> member, std::shared_ptr<GrowthValueModel> growth,
                                                long page, std::optional<std::string> tag = std::nullopt)
    {
        host = ViewController::create();
        app.navigation()->pushViewController(host, false);
        const Rect screen = Screen::main().bounds();
        auto vip = UserVIPView::create(Rect(0, 0, screen.width(), screen.height()), app.navigation(), std::move(member),
                                       std::move(growth), page);
        if (tag)
            vip->set_isFromView(tag);
        host->view()->addSubview(vip);
        return vip;
    }

    zqtest::AppHarness app;
    std::shared_ptr<TipLog> tips;
    std::shared_ptr<ViewController> host;
};

} // namespace membershiptest
