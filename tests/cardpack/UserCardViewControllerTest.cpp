// The card pack screen over the dev server: both pages and their tip bars, tabs and swipes, the
// unpaid order's count-down, the refund bar and list, busy taps, failed loads, Back by origin
// tag and the modal form.
#include "CardPackTestSupport.h"
#include "cardpack/CardDetailView.h"
#include "cardpack/UserCardViewController.h"
#include "core/Config.h"
#include "ExView/HudOverlayView.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using cardpacktest::CardPackPosted;
using cardpacktest::patchReplies;

namespace {

// Exercises UserCardViewController against the app harness's dev server. SetUp signs in a demo
// user, saves cinema 101 and launches. open pushes a fresh screen, optionally tagged with its
// origin first, and drains the run loop so the first loads finish. Tests then tap, swipe, post
// notifications or advance the clock. makeUnpaid creates an unpaid order on the server, and
// unpaidEndingIn rewrites valid-list replies to announce one, so count-down cases control the
// remaining seconds. The screen holds a valid list at offset 0 and a past list one screen width to
// the right; each has its own tip bar above it.
const std::string kCardListPath = "/api/cardPack/getCardPackList";

class CardPackScreen : public testing::Test {
protected:
    // The saved cinema id comes back as the cinemaId of the screen's cinema search.
    void SetUp() override
    {
        app.signInDemoUser();
        Config::saveUserCinemaId(Json("101"));
        app.launch();
        nav = app.navigation();
        ASSERT_TRUE(nav);
        W = Screen::main().bounds().width();
        H = Screen::main().bounds().height();
    }

    // tag runs before the push, so any origin it sets is in place when the screen loads. The push
    // is unanimated.
    std::shared_ptr<UserCardViewController> open(const std::function<void(UserCardViewController&)>& tag = {})
    {
        auto screen = UserCardViewController::create();
        if (tag)
            tag(*screen);
        nav->pushViewController(screen, false);
        zqtest::runUntilIdle();
        zqtest::layout();
        return screen;
    }

    // An unpaid ticket order of the demo account, payable for `seconds`.
    std::string makeUnpaid(long seconds)
    {
        // Returns "" if the dev server's reply has no orderId.
        devserver::Request r;
        r.path = "/dev/unpaid";
        r.body = Json{ { "seconds", seconds } }.dump();
        return app.backend->handle(r).json().value("orderId", "");
    }

    // Every valid-list answer announces an unpaid order ending `seconds` after it was asked for.
    void unpaidEndingIn(long seconds, const std::string& orderId)
    {
        // payEndTime is computed from the run loop's wall clock each time a reply is patched, so
        // every list answer reports `seconds` left. Only valid-list requests (orderType 1) are
        // changed.
        patchReplies(app, kCardListPath, [seconds, orderId](const HttpRequest& request, Json& reply) {
            if (request.json["b"].value("orderType", 0) == 1)
                reply["notPayOrder"] = { { "orderId", orderId },
                                         { "payEndTime", RunLoop::main().wallClockMillis() + seconds * 1000 } };
        });
    }

    // Searches only the direct subviews of the screen's view.
    std::vector<std::shared_ptr<CardDetailView>> popups(const std::shared_ptr<UserCardViewController>& screen)
    {
        std::vector<std::shared_ptr<CardDetailView>> out;
        for (const auto& v : screen->view()->subviews())
            if (auto p = std::dynamic_pointer_cast<CardDetailView>(v))
                out.push_back(p);
        return out;
    }

    zqtest::AppHarness app;
    std::shared_ptr<NavigationController> nav;
    double W = 0, H = 0;
};

} // namespace

TEST_F(CardPackScreen, BothPagesWithTheUnpaidAndRefundBars)
{
    // 900 seconds shows as 15:00 below.
    makeUnpaid(900);
    Analytics::resetForTesting();
    auto screen = open();

    EXPECT_EQ(screen->pageTitle()->text(), "我的卡包");
    EXPECT_EQ(app.countRequests("/api/cinema/searchCinemas"), 1u);
    EXPECT_EQ(app.transport->requestsTo("/api/cinema/searchCinemas").front().json["b"]["cinemaId"], "101");
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageBegin), std::vector<std::string>{ "进入个人中心_卡包页" });

    // Both first pages, asked for at once with the gifts and goods.
    auto lists = app.transport->requestsTo(kCardListPath);
    ASSERT_EQ(lists.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Json& b = lists[i].json["b"];
        // Request i asks for order type i+1: 1 for the valid list, 2 for the past list.
        EXPECT_EQ(b.value("orderType", 0), static_cast<int>(i + 1));
        // The "x" default makes a missing nextSeq fail the check instead of passing as empty.
        EXPECT_EQ(b.value("nextSeq", "x"), "");
        EXPECT_EQ(b["includeGift"], true);
        EXPECT_EQ(b["includeGoods"], true);
    }

    auto unpaid = screen->unpaidTipBar();
    EXPECT_EQ(unpaid->tag(), 101);
    EXPECT_EQ(unpaid->backgroundColor(), Color::rgb(245, 118, 67));
    EXPECT_EQ(screen->countDownTimeLabel()->text(), "15:00");
    EXPECT_TRUE(app.showsText("您有1笔订单等待付款"));
    // With a bar, each list starts at y 48 and is 48 points shorter than the H - 105 it has
    // without one.
    EXPECT_EQ(screen->dataTableView()->frame(), (Rect{ 0, 48, W, H - 105 - 48 }));

    auto refunds = screen->refundTipBar();
    EXPECT_EQ(refunds->backgroundColor(), Color::rgb(147, 214, 41));
    EXPECT_EQ(screen->dataTableView1()->frame(), (Rect{ 0, 48, W, H - 105 - 48 }));
    ASSERT_TRUE(zqtest::tapText("往期"));
    zqtest::advance(1);
    EXPECT_TRUE(app.showsText("您有2笔订单在退款中..."));
    EXPECT_TRUE(app.showsText("查看"));

    // Both lists hold the account's items, and no loading box is left.
    EXPECT_FALSE(screen->dataTableView()->dataArray().empty());
    EXPECT_FALSE(screen->dataTableView1()->dataArray().empty());
    EXPECT_FALSE(screen->view()->viewWithTag(HudOverlayView::kOverlayTag));
}

TEST_F(CardPackScreen, WithoutUnpaidOrderOrRefundsBothListsStartAtTheTop)
{
    // An empty refundOrders removes the refund bar. No unpaid order was made, so neither list has
    // a bar above it.
    patchReplies(app, kCardListPath, [](const HttpRequest&, Json& reply) { reply["refundOrders"] = Json::array(); });
    auto screen = open();
    EXPECT_EQ(screen->dataTableView()->frame().y(), 0);
    EXPECT_EQ(screen->dataTableView1()->frame().y(), 0);
    EXPECT_FALSE(screen->isCountingDown());
    EXPECT_FALSE(zqtest::findText("查看"));
}

TEST_F(CardPackScreen, TabsAndSwipesSwitchPagesAndOnlyTabsReport)
{
    auto screen = open();
    // Reset after opening, so only the tab taps below are counted.
    Analytics::resetForTesting();
    ASSERT_TRUE(zqtest::tapText("往期"));
    zqtest::advance(1);
    EXPECT_EQ(screen->tableScrollView()->contentOffset().x, W);
    EXPECT_EQ(screen->invalidBtn()->titleColorForState(ControlState::Normal), Color::black());
    EXPECT_EQ(screen->validBtn()->titleColorForState(ControlState::Normal), Color::white(0, 0.6));
    // The underline is centred in the chosen tab's half, and the formula implies it is 60 wide.
    // With W 375 it sits at 187.5 + 63.75 = 251.25 here and at 63.75 for the valid tab.
    EXPECT_DOUBLE_EQ(screen->btnLineView()->frame().x(), W / 2 + (W / 2 - 60) / 2);

    ASSERT_TRUE(zqtest::tapText("有效"));
    zqtest::advance(1);
    EXPECT_EQ(screen->tableScrollView()->contentOffset().x, 0);
    EXPECT_DOUBLE_EQ(screen->btnLineView()->frame().x(), (W / 2 - 60) / 2);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event),
              (std::vector<std::string>{ "cardPackEventClickInValidList", "cardPackEventClickValidList" }));

    // A swipe to the past page selects its tab and reports nothing.
    zqtest::drag(Point{ W - 40, H - 150 }, Point{ 40, H - 150 }, 10, 0.15);
    // Two seconds lets the paging settle after the right-to-left drag.
    zqtest::advance(2);
    EXPECT_EQ(screen->tableScrollView()->contentOffset().x, W);
    EXPECT_EQ(screen->currentPageNum(), 1);
    EXPECT_EQ(screen->invalidBtn()->titleColorForState(ControlState::Normal), Color::black());
    // Still only the two tab events: the swipe changed the page and the tab colours but reported
    // nothing.
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).size(), 2u);
}

TEST_F(CardPackScreen, AFailedContinuedPaymentShowsThePastPageWithoutATapsEvent)
{
    auto screen = open();
    Analytics::resetForTesting();
    // The notification moves to the past page as a tab would, but without the tab's event.
    NotificationCenter::defaultCenter().post("notifition_showInvalidTable");
    zqtest::advance(1);
    EXPECT_EQ(screen->tableScrollView()->contentOffset().x, W);
    EXPECT_EQ(screen->invalidBtn()->titleColorForState(ControlState::Normal), Color::black());
    EXPECT_TRUE(Analytics::names(AnalyticsRecord::Kind::Event).empty());
}

TEST_F(CardPackScreen, OpenedFromAFailedPurchaseStartsOnThePastPage)
{
    Analytics::resetForTesting();
    // The origin tag is set before the push. The screen opens on the past page and reports the
    // past-list event once.
    auto screen = open([](UserCardViewController& s) { s.setIsFromFailView(std::string("100")); });
    zqtest::advance(1);
    EXPECT_EQ(screen->tableScrollView()->contentOffset().x, W);
    EXPECT_EQ(screen->invalidBtn()->titleColorForState(ControlState::Normal), Color::black());
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event), std::vector<std::string>{ "cardPackEventClickInValidList" });
}

TEST_F(CardPackScreen, UnpaidCountDownShowsTheStartTwiceThenReloadsBothLists)
{
    struct Case {
        long start;
        std::vector<std::string> labels; // at opening, then one a second
        bool barRemoved;                 // after start + 1 seconds
    };
    // A start at or below zero shows 00:00 throughout and keeps the bar. A start of 3 shows 00:03
    // at opening and again a second later before counting down. Reaching zero then removes the bar
    // and reloads both lists.
    const std::vector<Case> cases = {
        { -5, { "00:00", "00:00", "00:00" }, false },
        { 0, { "00:00", "00:00", "00:00" }, false },
        { 3, { "00:03", "00:03", "00:02", "00:01", "00:00" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        unpaidEndingIn(c.start, "ZQTKT-UNPAID");
        auto screen = open();
        // Counted after opening, so only reloads caused by the count-down's end are measured.
        const size_t loadsBefore = app.countRequests(kCardListPath);
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.labels.size(); ++i) {
            if (i > 0)
                zqtest::advance(1);
            seen.push_back(screen->countDownTimeLabel()->text());
        }
        EXPECT_EQ(seen, c.labels);
        zqtest::runUntilIdle();
        EXPECT_EQ(screen->unpaidTipBar()->superview() == nullptr, c.barRemoved);
        EXPECT_EQ(app.countRequests(kCardListPath) - loadsBefore, c.barRemoved ? 2u : 0u);
        EXPECT_FALSE(screen->isCountingDown());
        if (c.barRemoved) {
            // Without the bar the valid list moves to y 0 and regains its 48 points.
            EXPECT_EQ(screen->dataTableView()->frame(), (Rect{ 0, 0, W, H - 105 }));
        }
        // Popping back to the root closes the screen, so each case opens a fresh one.
        nav->popToRootViewController(false);
        zqtest::runUntilIdle();
    }
}

TEST_F(CardPackScreen, BackStopsTheCountDown)
{
    makeUnpaid(600);
    auto screen = open();
    ASSERT_TRUE(screen->isCountingDown());
    ASSERT_TRUE(zqtest::tap(screen->backButton()));
    EXPECT_FALSE(screen->isCountingDown());
    const size_t loads = app.countRequests(kCardListPath);
    // Had the count-down kept running, its end at 600 seconds would have reloaded the lists.
    zqtest::advance(700);
    EXPECT_EQ(app.countRequests(kCardListPath), loads);
}

TEST_F(CardPackScreen, UnpaidBarOpensTheOrderCountingDownAndIgnoresTapsWhileBusy)
{
    const std::string orderId = makeUnpaid(120);
    auto screen = open();
    app.transport->clearRequests();
    ASSERT_TRUE(zqtest::tapText("您有1笔订单等待付款"));
    screen->tipsBtnTouch(4); // a second tap while the detail is on its way
    zqtest::runUntilIdle();
    auto details = app.transport->requestsTo("/api/order/GetOrderInfo");
    // One detail request, for the unpaid order's id, shows the second tap was dropped.
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details.front().json["b"].value("orderId", ""), orderId);

    auto shown = popups(screen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->dataType(), CardDetailDisplayType::AwaitingPayment);
    // The pop-up starts its own count-down at 120 seconds, shown as 02:00.
    EXPECT_EQ(shown.front()->countDownLabel()->text(), "02:00");
    EXPECT_TRUE(shown.front()->isCountingDown());

    // Busy until 0.5 s after the answer.
    EXPECT_FALSE(screen->isCanTouch());
    zqtest::advance(0.6);
    EXPECT_TRUE(screen->isCanTouch());
}

TEST_F(CardPackScreen, RefundBarOpensTheOneOrderOrTogglesTheRefundList)
{
    struct Case {
        size_t refunds;
        double listHeight; // 0: the detail opens instead
    };
    // One refund opens that order's detail. Two or more open a list that grows 80 points per
    // refund and stops at 240.
    const std::vector<Case> cases = { { 1, 0 }, { 2, 160 }, { 3, 240 }, { 4, 240 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refunds);
        // Pads or trims the past list's refundOrders to n entries, padding with copies of the
        // first one. Valid-list replies are left as they are.
        patchReplies(app, kCardListPath, [n = c.refunds](const HttpRequest& request, Json& reply) {
            if (request.json["b"].value("orderType", 0) != 2)
                return;
            Json refunds = reply["refundOrders"];
            while (refunds.size() < n)
                refunds.push_back(refunds.front());
            refunds.erase(refunds.begin() + static_cast<long>(n), refunds.end());
            reply["refundOrders"] = refunds;
        });
        auto screen = open();
        ASSERT_TRUE(zqtest::tapText("往期"));
        zqtest::advance(1);
        app.transport->clearRequests();
        ASSERT_TRUE(zqtest::tapText("您有" + std::to_string(c.refunds) + "笔订单在退款中..."));
        zqtest::runUntilIdle();
        if (c.listHeight == 0) {
            EXPECT_EQ(app.countRequests("/api/order/GetOrderInfo"), 1u);
            auto shown = popups(screen);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown.front()->dataType(), CardDetailDisplayType::Refunding);
            EXPECT_FALSE(screen->refundTableView());
            EXPECT_TRUE(zqtest::findText("查看"));
        } else {
            EXPECT_EQ(app.countRequests("/api/order/GetOrderInfo"), 0u);
            auto refundList = screen->refundTableView();
            ASSERT_TRUE(refundList);
            // The refund list sits 8 points in from each side at y 38. The past table moves below
            // it, to the list's height plus 48.
            EXPECT_EQ(refundList->frame(), (Rect{ 8, 38, W - 16, c.listHeight }));
            EXPECT_EQ(screen->dataTableView1()->frame().y(), c.listHeight + 48);
            EXPECT_FALSE(screen->dataTableView1()->isTouch());
            zqtest::layout();
            EXPECT_TRUE(zqtest::findText("收起"));
            // 收起 hides the refund list, puts the past table back at 48 and turns its touches back
            // on.
            ASSERT_TRUE(zqtest::tapText("收起"));
            EXPECT_TRUE(refundList->isHidden());
            EXPECT_EQ(screen->dataTableView1()->frame().y(), 48);
            EXPECT_TRUE(screen->dataTableView1()->isTouch());
            EXPECT_TRUE(zqtest::findText("查看"));
        }
        nav->popToRootViewController(false);
        zqtest::advance(1);
    }
}

TEST_F(CardPackScreen, BothFirstLoadsFailingShowOneWarningAndBackStillWorks)
{
    // Every list call fails at the transport, so neither table is built.
    app.transport->on(kCardListPath, [](const HttpRequest&) { return FakeReply::error(-1004); });
    auto screen = open();
    EXPECT_FALSE(screen->dataTableView());
    EXPECT_FALSE(screen->dataTableView1());
    int boxes = 0;
    // Counts HUD boxes across the whole window tree: the two failed loads must give one warning,
    // not two.
    std::function<void(const std::shared_ptr<View>&)> countBoxes = [&](const std::shared_ptr<View>& v) {
        boxes += v->tag() == HudOverlayView::kBoxTag;
        for (const auto& s : v->subviews())
            countBoxes(s);
    };
    countBoxes(app.window());
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(zqtest::findText("获取订单失败"));
    zqtest::advance(3);
    EXPECT_FALSE(zqtest::findText("获取订单失败"));

    // posted.names, checked below, are the notifications posted after this point.
    CardPackPosted posted;
    Analytics::resetForTesting();
    ASSERT_TRUE(zqtest::tap(screen->backButton()));
    zqtest::advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(posted.names, std::vector<std::string>{ "notifition_openUserCenter" });
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageEnd), std::vector<std::string>{ "退出个人中心_卡包页" });
}

TEST_F(CardPackScreen, AClosedScreenGoesWithItsListsAndPopUp)
{
    makeUnpaid(600);
    auto screen = open();
    ASSERT_TRUE(zqtest::tapText("您有1笔订单等待付款"));
    zqtest::runUntilIdle();
    ASSERT_EQ(popups(screen).size(), 1u);
    // Weak pointers let the test see the objects released without keeping them alive.
    std::weak_ptr<UserCardViewController> gone = screen;
    std::weak_ptr<UserCardTableView> list = screen->dataTableView();
    std::weak_ptr<CardDetailView> popup = popups(screen).front();
    // The counting pop-up covers the back button; the stack is taken down under it.
    screen->onButtonBack();
    screen.reset();
    zqtest::advance(2);
    // Once the stack is taken down and the last strong pointer dropped, the screen, its valid list
    // and the pop-up are all released within two seconds.
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(list.expired());
    EXPECT_TRUE(popup.expired());
}

TEST_F(CardPackScreen, BackPostsByOriginTagThenGoesHome)
{
    struct Case {
        const char* what;
        std::function<void(UserCardViewController&)> tag;
        std::vector<std::string> posted;
    };
    // Only the "activity" tag and the WebViewActivityCenterVC origin post notifications before
    // openUserCenter. The "100" tag, no tag and other web pages post openUserCenter alone.
    const std::vector<Case> cases = {
        { "no tag", {}, { "notifition_openUserCenter" } },
        { "failed purchase", [](UserCardViewController& s) { s.setIsFromFailView(std::string("100")); },
          { "notifition_openUserCenter" } },
        { "activity centre", [](UserCardViewController& s) { s.setIsFromFailView(std::string("activity")); },
          { "notifition_getAwardData", "notifition_openUserCenter" } },
        { "activity web page", [](UserCardViewController& s) { s.set_isFromView(std::string("WebViewActivityCenterVC")); },
          { "notifition_webViewActivityCenterVCPopToMain", "notifition_closeUserCenter", "notifition_openUserCenter" } },
        { "another web page", [](UserCardViewController& s) { s.set_isFromView(std::string("WebViewActivity")); },
          { "notifition_openUserCenter" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two screens down, as from the personal centre.
        nav->pushViewController(ViewController::create(), false);
        auto screen = open(c.tag);
        CardPackPosted posted;
        ASSERT_TRUE(zqtest::tap(screen->backButton()));
        zqtest::advance(1);
        EXPECT_EQ(posted.names, c.posted);
        // Each case ends with the stack back at its root, so the next case starts from one
        // controller.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
}

TEST_F(CardPackScreen, ModalFormClosesWithItsCloseButtonAndPostsNothing)
{
    auto home = nav->topViewController();
    // The modal form gets its own navigation controller, which the checks below read.
    auto screen = UserCardViewController::presentModally(nav);
    zqtest::advance(1);
    ASSERT_TRUE(screen->navigationController());
    EXPECT_TRUE(screen->navigationController()->isNavigationBarHidden());
    EXPECT_EQ(screen->backButton()->imageForState(ControlState::Normal).loadedName(), "btn_close.png");
    EXPECT_TRUE(screen->dataTableView());
    // Its lists can push: they were given the modal navigation controller.
    EXPECT_EQ(screen->dataTableView()->navigation(), screen->navigationController());

    CardPackPosted posted;
    ASSERT_TRUE(zqtest::tap(screen->backButton()));
    zqtest::advance(1);
    // Closing dismisses the modal and posts no notification, unlike Back in the pushed form.
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_TRUE(posted.names.empty());
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(CardPackScreen, ACancelledOrderReloadsBothLists)
{
    auto screen = open();
    const size_t loads = app.countRequests(kCardListPath);
    // Each list sends one request for the reload, so the count grows by two.
    NotificationCenter::defaultCenter().post("notifition_refreshCancelOrder");
    zqtest::runUntilIdle();
    EXPECT_EQ(app.countRequests(kCardListPath), loads + 2);
    // A refresh shows no loading box.
    EXPECT_FALSE(screen->view()->viewWithTag(HudOverlayView::kOverlayTag));
}
