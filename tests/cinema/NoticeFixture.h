#pragma once
// Notice tests: the dev server's backend behind the fake transport (single paths scripted on
// top), the local store on the test's own temporary file, a virtual wall clock, a signed-in
// user and the log lines written.
#include "activity/ActivityCenterViewController.h"
#include "activity/ActivityCenterWebViewController.h"
#include "activity/WebViewActivityCenterVC.h"
#include "cinema/BroadcastView.h"
#include "cinema/HomeLinks.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "membership/UserVIPView.h"
#include "fake/FakeServer.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace noticetest {

// A fixed noon in the device zone, so that "today" and "yesterday" are clear of midnight.
inline std::int64_t noon(const std::string& day)
{
    return *Date::parse(day + " 12:00:00", "yyyy-MM-dd HH:mm:ss");
}

class NoticeTest : public testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().setWallClockMillis(noon("2026-03-10"));
        Application::shared().resetForTesting();
        backend = devserver::makeTestBackend();
        devserver::attach(*transport, backend);
        previous = HttpClient::shared().transport();
        HttpClient::shared().setTransport(transport);
        Log::setSink([this](const std::string& line) { logLines.push_back(line); });
        HomeLinks::clearCalls();
        Config::saveUserCinemaId(Json("12"));
        Config::saveUserCredential(std::string("demo-credential"));
        ASSERT_TRUE(sqlDatabase::createTable(sqlDatabase::kNoticeTable));
        ASSERT_TRUE(sqlDatabase::createTable(sqlDatabase::kPullTable));
    }
    void TearDown() override
    {
        // No box of this test stays in the class-wide slots for the next one.
        BroadcastView::hideMessageBox();
        RunLoop::main().advance(10);
        HttpClient::shared().setTransport(previous);
    }

    void scriptList(const Json& reply) { transport->on("/api/notify/getNotifyList", reply); }

    // The bodies ("b") posted to a ticketing path, in order.
    std::vector<Json> bodiesTo(const std::string& path) const
    {
        std::vector<Json> out;
        for (const auto& r : transport->requestsTo("/api" + path))
            out.push_back(r.json.value("b", Json()));
        return out;
    }

    bool logged(const std::string& text) const
    {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // The sign-in screens pushed, as "Name {args}", in order.
    static std::vector<std::string> opened()
    {
        std::vector<std::string> out;
        for (const auto& call : HomeLinks::calls())
            out.push_back(call.name + " " + call.args.dump());
        return out;
    }
    // The activity screens on `nav` (a pushed web page; an activity centre or the membership view
    // over a screen, by its notice or its cinema, or by its page), then the sign-in screens
    // pushed, as "Name {args}".
    static std::vector<std::string> opened(const std::shared_ptr<NavigationController>& nav)
    {
        auto idOf = [](const std::shared_ptr<NotifyListModel>& n) { return n && n->notifyId ? n->notifyId->toJson() : Json(); };
        std::vector<std::string> out;
        if (nav) {
            auto top = nav->topViewController();
            if (auto page = std::dynamic_pointer_cast<ActivityCenterWebViewController>(top))
                out.push_back("ActivityCenterWebViewController "
                              + Json { { "notifyModel", idOf(page->notifyModel()) }, { "viewName", page->viewName() } }.dump());
            if (auto page = std::dynamic_pointer_cast<WebViewActivityCenterVC>(top))
                out.push_back("WebViewActivityCenterVC " + Json { { "notifyModel", idOf(page->notifyModel()) } }.dump());
            for (const auto& vc : nav->viewControllers()) {
                if (!vc->isViewLoaded())
                    continue;
                for (const auto& v : vc->view()->subviews()) {
                    if (auto centre = std::dynamic_pointer_cast<ActivityCenterViewController>(v))
                        out.push_back("ActivityCenterViewController "
                                      + (centre->notifyListModel()
                                             ? Json { { "notifyListModel", idOf(centre->notifyListModel()) } }
                                             : Json { { "cinemaId", Config::getCinemaId().value_or("") } })
                                            .dump());
                    else if (auto vip = std::dynamic_pointer_cast<UserVIPView>(v))
                        out.push_back("UserVIPView " + Json { { "isShowVipCard", vip->showType() } }.dump());
                }
            }
        }
        for (auto& o : opened())
            out.push_back(std::move(o));
        return out;
    }

    // Stored rows as "localId/cinema/title/showHide", by cinema then id.
    static std::vector<std::string> storedRows()
    {
        std::vector<std::string> out;
        SQLite::Database db(sqlDatabase::getDbPath(), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "select notifyId, cinemaid, title, showHide from table_notice order by cinemaid, notifyId");
        while (q.executeStep())
            out.push_back(q.getColumn(0).getString() + "/" + q.getColumn(1).getString() + "/" + q.getColumn(2).getString()
                          + "/" + q.getColumn(3).getString());
        return out;
    }
    static std::string pullTime(const std::string& cinema)
    {
        auto row = sqlDatabase::selectCinemaTime(cinema);
        return row ? row->pullTime.value_or("<null>") : "<no row>";
    }

    std::shared_ptr<devserver::Backend> backend;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpTransport> previous;
    std::vector<std::string> logLines;
};

// A notice as the server sends it, valid from yesterday to tomorrow of `now`.
inline Json serverNotice(long long id, const std::string& title, int status = 1, std::int64_t now = noon("2026-03-10"))
{
    const std::int64_t day = 86400000;
    return { { "notifyId", id },          { "title", title },        { "notifyContent", title + "的内容" },
             { "notifyType", 1 },         { "jumpType", 1 },         { "jumpUrl", "" },
             { "status", status },        { "validStartTime", now - day }, { "validEndTime", now + day },
             { "activityEndTime", now + day }, { "lastUpdateTime", now - 1000 } };
}

inline Json condition(long long id, int action, int frequency = 1)
{
    return { { "notifyId", id }, { "actionType", action }, { "conditionId", id + 900 }, { "frequencyType", frequency } };
}

inline Json listReply(Json notices, Json conditions, std::int64_t time = noon("2026-03-10"))
{
    return { { "respStatus", 1 }, { "notifyList", std::move(notices) }, { "conditionList", std::move(conditions) },
             { "currSysTime", time } };
}

} // namespace noticetest
