// The cinema search: opening with location on and off, typing (marked text), stale replies,
// empty and failed results, the add rules signed in and out, scanned codes, back and the retry.
#include "CinemaScreens.h"
#include "cinema/SearchResultViewController.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"

using namespace cinematest;

namespace {

class Search : public CinemaScreens {
protected:
    // Replaces `search` with a new screen before pushing it. `count` is the number of cinemas
    // already followed: with the seven-cinema limit in AddRulesSignedIn, open(1, 6) leaves room
    // for one tick and open(1, 7) for none.
    std::shared_ptr<SearchResultViewController> open(int searchType = 1, std::uint64_t count = 0)
    {
        search = SearchResultViewController::create();
        search->set_searchType(searchType);
        search->set_cinemaCount(count);
        push(search);
        return search;
    }
    // Delivers one fixed position, then settles so the search it starts and its reply finish. The
    // request carries the coordinates as six-decimal strings, so 116.43478 is sent as
    // "116.434780".
    void located()
    {
        location->deliver(39.94276, 116.43478);
        settle();
    }
    // Layout runs first so the table has built its cells. A missing row, such as row 3 of a
    // three-cinema list, fails the test before the tap.
    void tick(long row)
    {
        zqtest::layout();
        auto cell = search->tableViewCinema()->cellForRowAtIndexPath(IndexPath(0, row));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(zqtest::tap(cell));
    }
    std::shared_ptr<SearchResultViewController> search;
};

// Builds a successful search reply from the first `count` ids, named by position. cinemas(2) puts
// 102 in row 0 and 103 in row 1, which is why ticking row 1 later sends cinemaId 103. `count` must
// stay within 0 to 6.
Json cinemas(int count)
{
    // Cinemas of the sample data that the demo user does not follow.
    static const int ids[] = { 102, 103, 104, 202, 203, 204 };
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(cinemaJson(ids[i], "测试影城" + std::to_string(i + 1)));
    return okReply({ { "cinemas", list } });
}

} // namespace

TEST_F(Search, OpeningWithLocationOnSearchesNearby)
{
    open();
    located();
    // Exactly one search goes out. It carries only the coordinates and no cinemaName, since
    // nothing has been typed.
    const auto bodies = bodiesTo("/cinema/searchCinemas");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], (Json { { "longitude", "116.434780" }, { "latitude", "39.942760" } }));
    // The eight rows come from the backend's sample data, not from a scripted reply.
    EXPECT_EQ(search->dataArray().size(), 8u);
    EXPECT_EQ(search->dataArray().front()->cinemaName, "星光影城（东直门店）"); // nearest first
    EXPECT_TRUE(search->labelTip()->isHidden());
    EXPECT_TRUE(search->btnAdd()->isHidden());
    // Requires that the navigation controller has a pop gesture and that the screen turns it off.
    EXPECT_TRUE(nav->interactivePopGestureRecognizer() && !nav->interactivePopGestureRecognizer()->isEnabled());
}

TEST_F(Search, OpeningWithLocationOffAsksForSettingsAndRetriesUntilLeft)
{
    // Denied must be set before open so the screen sees it when it loads. Without a position, no
    // search is sent.
    location->status = LocationAuthorizationStatus::Denied;
    open();
    auto alerts = SystemAlert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), "请在[系统设置]中打开定位服务");
    EXPECT_FALSE(search->labelTip()->isHidden());
    EXPECT_EQ(search->labelTip()->text(), "您未开启定位服务，无法帮您找到附近的影院\n上方搜索和扫描二位码也是可以找到影院的");
    EXPECT_TRUE(bodiesTo("/cinema/searchCinemas").empty());

    // Button 0 opens the location settings and starts the retry timer checked next.
    alerts[0]->dismissWithButton(0); // "设置"
    EXPECT_EQ(SystemURLHandlers::openedSettings(), (std::vector<std::string> { "prefs:root=LOCATION_SERVICES" }));
    ASSERT_TRUE(search->retryTimer() && search->retryTimer()->isValid());
    // 2.1 seconds lets one retry run. With location still off, the tip changes to the text asking
    // the user to turn it on.
    zqtest::advance(2.1);
    EXPECT_EQ(search->labelTip()->text(), "您可以开启定位服务，我们将帮您找到附近的影院");

    // Location turned on in the settings: the next retry finds cinemas and the retry ends.
    location->status = LocationAuthorizationStatus::AuthorizedWhenInUse;
    // The next retry asks for a position again and located() supplies it. 1.1 seconds after the
    // list arrives, the timer has stopped.
    zqtest::advance(2.1);
    located();
    EXPECT_FALSE(search->dataArray().empty());
    zqtest::advance(1.1);
    EXPECT_FALSE(search->retryTimer()->isValid());

    // A retry running when the screen leaves ends with it and does not keep it alive.
    std::weak_ptr<SearchResultViewController> gone;
    {
        location->status = LocationAuthorizationStatus::Denied;
        auto second = SearchResultViewController::create();
        second->set_searchType(1);
        push(second);
        // back() picks the second screen's alert, the only one still shown.
        SystemAlert::visibleAlerts().back()->dismissWithButton(0);
        // The timer is kept past the screen so the test can check that it was invalidated rather
        // than just freed.
        auto timer = second->retryTimer();
        gone = second;
        nav->popViewController(false);
        // Every strong reference the test holds is dropped after the pop. settle(3) covers more
        // than one retry period.
        second.reset();
        search.reset();
        settle(3);
        EXPECT_FALSE(timer->isValid());
    }
    // The screen is freed although the test still holds its timer, so the timer does not keep the
    // screen alive.
    EXPECT_TRUE(gone.expired());
}

TEST_F(Search, TypingSearchesByNameAndMarkedTextSendsNothing)
{
    open();
    ASSERT_TRUE(zqtest::tap(search->searchInput()));
    // Marked text is an input method's uncommitted composition, and no search is sent while "xing"
    // is only marked.
    ASSERT_TRUE(zqtest::setMarkedText("xing"));
    settle();
    EXPECT_TRUE(bodiesTo("/cinema/searchCinemas").empty()); // no position yet, nothing typed
    // Committing sends the text as cinemaName. The coordinates go as empty strings because no
    // position has arrived yet.
    ASSERT_TRUE(zqtest::unmarkText());
    settle();
    EXPECT_EQ(bodiesTo("/cinema/searchCinemas").back(),
              (Json { { "cinemaName", "xing" }, { "longitude", "" }, { "latitude", "" } }));

    located();
    search->searchInput()->setText("");
    ASSERT_TRUE(zqtest::typeText("星光"));
    settle();
    EXPECT_EQ(bodiesTo("/cinema/searchCinemas").back(),
              (Json { { "cinemaName", "星光" }, { "longitude", "116.434780" }, { "latitude", "39.942760" } }));
    // Once located, a typed name carries the coordinates, and four sample cinemas match "星光".
    EXPECT_EQ(search->dataArray().size(), 4u);
    const auto ev = events();
    // Each committed search records the click event, so the two searches give at least two.
    EXPECT_GE(std::count(ev.begin(), ev.end(), "seekCinemaEventClickSearch"), 2);
}

TEST_F(Search, OnlyTheLatestReplyCountsAndEmptyOrFailedResults)
{
    open();
    located();
    int calls = 0;
    // The handler answers "旧" with three cinemas after 2 seconds and any other name with one
    // cinema after 0.5 seconds.
    app.transport->on("/api/cinema/searchCinemas", [&](const HttpRequest& r) {
        ++calls;
        const std::string name = r.json["b"].value("cinemaName", "");
        auto reply = FakeReply::json(name == "旧" ? cinemas(3) : cinemas(1));
        reply.delay = name == "旧" ? 2 : 0.5; // the older search answers last
        return reply;
    });
    // Both searches go out back to back. The one-row result after settle(3) shows that the older
    // reply, arriving last, is ignored.
    search->getCinemaList(Json { { "cinemaName", "旧" } });
    search->getCinemaList(Json { { "cinemaName", "新" } });
    settle(3);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(search->dataArray().size(), 1u);
    EXPECT_EQ(HudOverlayView::currentView(), nullptr);

    struct Case {
        Json reply;
        std::string hint; // empty: a failure tip instead
        std::string tip;
    };
    // Both cases hide the table. The empty list puts its hint in the tip label, and the failed
    // reply shows its respMsg as a tip.
    for (const auto& c : std::vector<Case> { { cinemas(0), "未查询到影院信息", "" }, { failReply(-5, "查询失败"), "", "查询失败" } }) {
        app.transport->on("/api/cinema/searchCinemas", c.reply);
        search->getCinemaList(Json { { "cinemaName", "无" } });
        zqtest::runUntilIdle();
        EXPECT_TRUE(search->tableViewCinema()->isHidden());
        if (!c.hint.empty()) {
            EXPECT_FALSE(search->labelTip()->isHidden());
            EXPECT_EQ(search->labelTip()->text(), c.hint);
        } else {
            EXPECT_TRUE(shows(c.tip));
        }
        // Lets time pass so the previous case's tip is gone before the next case checks its own.
        settle(2);
    }
}

TEST_F(Search, AddRulesSignedIn)
{
    struct Case {
        std::uint64_t followed;
        int ticks;
        std::string tip; // empty: added
    };
    // Seven cinemas is the total allowed. 6 followed plus 1 tick is added, 6 plus 2 and 7 plus 1
    // are refused, and 6 with nothing ticked asks the user to choose.
    const std::vector<Case> cases = { { 6, 1, "" }, { 6, 2, "只能添加7个影院" }, { 7, 1, "只能添加7个影院" }, { 6, 0, "请选择影院" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.followed << "+" << c.ticks);
        // Resetting the backend and signing in again stops an add from an earlier case counting in
        // the next.
        app.backend->reset();
        app.signInDemoUser();
        app.transport->clearRequests();
        app.transport->on("/api/cinema/searchCinemas", cinemas(3));
        auto below = ViewController::create();
        nav->pushViewController(below, false);
        open(1, c.followed);
        located();
        for (int i = 0; i < c.ticks; ++i)
            tick(i);
        if (c.ticks == 0) { // a new search drops the ticks; the button stays
            tick(0);
            search->getCinemaList(Json { { "cinemaName", "测试" } });
            settle();
        }
        EXPECT_FALSE(search->btnAdd()->isHidden());
        // Records which of the three notifications are posted while the tap and its follow-up work
        // run.
        auto seen = notificationsDuring({ "notifition_closecountdownview", "notifition_closeUserProfleview",
                                          "notifition_changeTrue" },
                                        [&] { ASSERT_TRUE(zqtest::tap(search->btnAdd())); zqtest::runUntilIdle(); });
        if (c.tip.empty()) {
            EXPECT_EQ(seen, (std::vector<std::string> { "notifition_closecountdownview", "notifition_closeUserProfleview",
                                                        "notifition_changeTrue" }));
            EXPECT_EQ(bodiesTo("/cinema/addFollowCinema").back(), (Json { { "cinemaIds", { 102 } } }));
            EXPECT_TRUE(shows("添加成功"));
            // A successful add of row 0 (cinema 102) is followed by one default-cinema lookup. 1.1
            // seconds later the screen is back on `below`.
            EXPECT_EQ(bodiesTo("/cinema/getDefaultCinema").size(), 1u);
            zqtest::advance(1.1);
            EXPECT_EQ(nav->topViewController(), below);
        } else {
            // When the rules refuse the add, only the two closing notifications are posted and no
            // follow request goes out.
            EXPECT_EQ(seen, (std::vector<std::string> { "notifition_closecountdownview", "notifition_closeUserProfleview" }));
            EXPECT_TRUE(shows(c.tip));
            EXPECT_TRUE(bodiesTo("/cinema/addFollowCinema").empty());
        }
        settle(3);
        nav->popToRootViewController(false);
        settle();
    }
}

TEST_F(Search, AddFailureKeepsTicksAndTheDefaultCinemaFallback)
{
    app.signInDemoUser();
    app.transport->on("/api/cinema/searchCinemas", cinemas(2));
    // The follow fails with -7. Its message is shown, the button is enabled again and row 1 stays
    // ticked, so the user can retry.
    app.transport->on("/api/cinema/addFollowCinema", failReply(-7, "关注失败"));
    open(1, 2);
    located();
    tick(1);
    ASSERT_TRUE(zqtest::tap(search->btnAdd()));
    zqtest::runUntilIdle();
    EXPECT_TRUE(shows("关注失败"));
    EXPECT_TRUE(search->btnAdd()->isEnabled());
    EXPECT_TRUE(search->dataArray()[1]->isChecked->boolValue());
    settle(2);

    // No default cinema (-530): the first added one is made the default, both ways.
    struct Case {
        Json setReply;
        bool goesBack;
    };
    for (const auto& c : std::vector<Case> { { okReply(), true }, { failReply(-9, "设置失败"), false } }) {
        auto below = ViewController::create();
        nav->popToRootViewController(false);
        nav->pushViewController(below, false);
        app.transport->clearRequests();
        app.transport->on("/api/cinema/addFollowCinema", okReply());
        // Because the lookup answers -530, the ticked cinema (103 in row 1) is sent as the
        // default. The screen goes back only if that request succeeds.
        app.transport->on("/api/cinema/getDefaultCinema", failReply(-530, "没有默认影院"));
        app.transport->on("/api/cinema/setDefaultCinema", c.setReply);
        open(1, 2);
        located();
        tick(1);
        ASSERT_TRUE(zqtest::tap(search->btnAdd()));
        zqtest::runUntilIdle();
        EXPECT_EQ(bodiesTo("/cinema/setDefaultCinema").back(), (Json { { "cinemaId", 103 } }));
        zqtest::advance(1.1);
        EXPECT_EQ(nav->topViewController() == below, c.goesBack);
        settle(2);
    }
}

TEST_F(Search, AddRulesSignedOut)
{
    struct Case {
        int ticks;
        bool doubleTap;
        std::string tip; // empty: stored
    };
    // Signed out, one cinema at most. One tick, tapped twice, is stored; two ticks are refused;
    // none asks the user to choose.
    for (const auto& c : std::vector<Case> { { 1, true, "" }, { 2, false, "未登录，只能添加1个影院" }, { 0, false, "请选择影院" } }) {
        SCOPED_TRACE(c.ticks);
        Config::saveNotLoginCinemaId("");
        app.transport->on("/api/cinema/searchCinemas", cinemas(3));
        // Two screens below the search let one step back be told from two.
        auto first = ViewController::create();
        auto second = ViewController::create();
        nav->pushViewController(first, false);
        nav->pushViewController(second, false);
        open(1);
        located();
        for (int i = 0; i < c.ticks; ++i)
            tick(i);
        if (c.ticks == 0) {
            tick(0);
            search->getCinemaList(Json { { "cinemaName", "测试" } });
            settle();
        }
        auto seen = notificationsDuring({ "notifition_changeTrue" }, [&] {
            ASSERT_TRUE(zqtest::tap(search->btnAdd()));
            if (c.doubleTap) {
                zqtest::advance(0.5);
                ASSERT_TRUE(zqtest::tap(search->btnAdd()));
            }
        });
        // The change notification is posted in every case, refused ones included.
        EXPECT_FALSE(seen.empty());
        if (c.tip.empty()) {
            // Row 0, cinema 102, is stored both as the current cinema and as the signed-out
            // choice.
            EXPECT_EQ(Config::getCinemaId(), "102");
            EXPECT_EQ(Config::getNotLoginCinemaId(), "102");
            zqtest::advance(1.1);
            EXPECT_EQ(nav->topViewController(), second); // one screen back, even after two taps
        } else {
            EXPECT_TRUE(shows(c.tip));
            EXPECT_EQ(Config::getNotLoginCinemaId(), "");
        }
        settle(3);
        nav->popToRootViewController(false);
        settle();
    }
}

TEST_F(Search, ScannedCodes)
{
    const std::string base = "http://" + Tool::webDomain() + "/cinema?";
    struct Case {
        std::string text;
        Json body; // null: "未搜索到结果"
    };
    // A numeric cinema_id is sent as cinemaId and a non-numeric one as a name. An empty
    // cinema_name or another host sends nothing and shows the no-result tip.
    const std::vector<Case> cases = {
        { base + "cinema_id=123", { { "cinemaId", "123" } } },
        { base + "cinema_id=12a", { { "cinemaName", "12a" } } },
        { base + "cinema_name=", nullptr },
        { "http://example.com/cinema?cinema_id=123", nullptr },
    };
    open(1);
    located();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        app.transport->clearRequests();
        // The scan text goes straight to the reader callback, without the camera screen.
        search->readerDidScanResult(c.text);
        zqtest::runUntilIdle();
        const auto bodies = bodiesTo("/cinema/searchCinemas");
        if (c.body.is_null()) {
            EXPECT_TRUE(bodies.empty());
            EXPECT_TRUE(shows("未搜索到结果"));
        } else {
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_EQ(bodies[0], c.body);
        }
        settle(3);
    }
    EXPECT_TRUE(Application::shared().openedURLs().empty()); // searched, never opened
}

TEST_F(Search, ScanButtonByCameraAccess)
{
    open(1);
    located();
    // With camera access denied, the scan button shows an alert whose first button opens the
    // privacy settings. Once access is granted, it pushes the scanner.
    camera->status = CameraAuthorizationStatus::Denied;
    ASSERT_TRUE(zqtest::tap(search->btnScan()));
    auto alerts = SystemAlert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "请在[设置-隐私-相机]中打开相机服务");
    alerts[0]->dismissWithButton(0);
    EXPECT_EQ(SystemURLHandlers::openedSettings().back(), "prefs:root=Privacy");
    settle();
    camera->status = CameraAuthorizationStatus::Authorized;
    ASSERT_TRUE(zqtest::tap(search->btnScan()));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<CodeScanViewController>(nav->topViewController()));
}

TEST_F(Search, BackBySearchType)
{
    struct Case {
        int searchType;
        std::string stored;
        int screensBack;
        bool backShown;
    };
    // Type 1 goes back one screen. Type 20 goes back two with no stored signed-out cinema and one
    // with "102". Type 10 hides the back button.
    for (const auto& c : std::vector<Case> { { 1, "", 1, true }, { 20, "", 2, true }, { 20, "102", 1, true },
                                             { 10, "", 1, false } }) {
        SCOPED_TRACE(c.searchType);
        Config::saveNotLoginCinemaId(c.stored);
        auto first = ViewController::create();
        auto second = ViewController::create();
        nav->pushViewController(first, false);
        nav->pushViewController(second, false);
        open(c.searchType);
        EXPECT_EQ(!search->btnBack()->isHidden(), c.backShown);
        // Calling the handler directly also covers type 10, whose button is hidden.
        search->onButtonBack();
        settle();
        EXPECT_EQ(nav->topViewController(), c.screensBack == 1 ? second : first);
        nav->popToRootViewController(false);
        settle();
    }
}
