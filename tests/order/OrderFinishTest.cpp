// The payment result page, the purchase-failed overlay and the purchase awards over the dev
// server's backend with scripted statuses: issued, failed, a failed request, no outcome; where
// OK goes, once; the rows; the overlay's close with and without a delegate and its dial; the
// award check's answers and its pop-up.
#include "PayTestSupport.h"
#include "cardpack/UserCardViewController.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "order/PayFaildVIew.h"
#include "order/PurchaseSucceededLoadData.h"
#include "order/PurchaseSucceededTableViewCell.h"
#include "order/PurchaseSucceededVC.h"
#include "platform/foundation/AppKeys.h"
#include "platform/device/SystemServices.h"
#include "platform/ui/Application.h"

// Inside the helpers' namespace rather than a using-directive, which would reach the
// files compiled after this one in a unity batch.
namespace paytest {

namespace {

// Scripted order-detail reply. It has one ticket order with two seats (shown as "2张"), two goods
// lines and one card order with cardType 2 and five exchange tickets, which together make the four
// result rows.
Json orderInfo()
{
    return ok({ { "orderId", "ZQTKT000123456789" },
                { "onlineTickets", { { "movie", { { "movieTitle", "流浪星球" } } },
                                     { "showtime", { { "showtimeId", 7 }, { "startPlayTime", 1765713600000LL } } },
                                     { "cinema", { { "cinemaName", "星光影城（国贸店）" } } },
                                     { "seateNames", Json::array({ "5排6座", "5排7座" }) } } },
                { "goodsOrderList", Json::array({ { { "goodsName", "爆米花" }, { "goodsDesc", "大桶" }, { "sellCount", 2 }, { "unit", "份" } },
                                                  { { "goodsName", "可乐" }, { "goodsDesc", "中杯" }, { "sellCount", 1 }, { "unit", "杯" } } }) },
                { "cardOrder", { { "cardName", "双人套票" }, { "activeTime", 30 }, { "cardType", 2 }, { "exchangeTicketCount", 5 } } } });
}

// Each inner vector is one activity and each number a grantType. Names count across all
// activities: grants({ { 2 }, { 0, 5, 4 } }) gives two activities with 1 and 3 grants named 奖品1 to
// 奖品4, each with grantCount 2.
Json grants(std::vector<std::vector<long>> types)
{
    Json list = Json::array();
    int n = 0;
    for (const auto& activity : types) {
        Json g = Json::array();
        for (long t : activity)
            g.push_back({ { "name", "奖品" + std::to_string(++n) }, { "grantCount", 2 }, { "grantType", t } });
        list.push_back({ { "activity", { { "activityTitle", "购票有礼" } } }, { "grantList", g } });
    }
    return ok({ { "grantSuccess", 1 }, { "hasActivityGrant", 1 }, { "activityGrantList", list } });
}

// A result-page fixture that scripts the status, detail and award routes, then builds a known
// stack under the page.
class Finish : public PayTest {
protected:
    // The result page on a stack of `below` screens, its statuses one per poll (the last
    // repeated; a negative number is a failed request).
    std::shared_ptr<OrderFinishViewController> open(std::vector<long> statuses, std::optional<std::string> origin = std::nullopt,
                                                    const std::string& payWay = "ALIPAYCASH", size_t below = 5)
    {
        // The poll counter sits behind a shared_ptr so the handler, copied into the transport,
        // keeps counting across requests.
        auto polls = std::make_shared<size_t>(0);
        app.transport->on(kStatus, [polls, statuses](const HttpRequest&) {
            // The index is clamped to the last status, so { 10, -1 } answers 10 once and then
            // fails every later poll.
            const long s = statuses[std::min(*polls, statuses.size() - 1)];
            ++*polls;
            if (s < 0)
                return FakeReply::error(-1001);
            return FakeReply::json(ok({ { "orderId", "ZQTKT000123456789" }, { "orderStatus", s }, { "payStatus", 1 } }));
        });
        app.transport->on(kInfo, orderInfo());
        app.transport->on(kAwards, ok({ { "activityGrantList", Json::array() } }));
        // Starts from the root each time. `stack` then holds the root, below − 1 plain screens and
        // finally the page, so below = 5 gives six entries with the page at index 5.
        app.navigation()->popToRootViewController(false);
        stack = { app.navigation()->topViewController() };
        for (size_t i = 1; i < below; ++i) {
            stack.push_back(ViewController::create());
            app.navigation()->pushViewController(stack.back(), false);
        }
        finish = OrderFinishViewController::create();
        finish->set_orderId("ZQTKT000123456789");
        finish->set_viewName(origin);
        finish->set_strPayWay(payWay);
        finish->set_payPrice("35");
        app.navigation()->pushViewController(finish, false);
        stack.push_back(finish);
        app.runUntilIdle();
        zqtest::layout();
        return finish;
    }
    // Null whenever the top screen is not the card pack.
    std::shared_ptr<UserCardViewController> cardPack() const { return std::dynamic_pointer_cast<UserCardViewController>(top()); }

    std::shared_ptr<OrderFinishViewController> finish;
};

TEST_F(Finish, OutcomesOfTheTicketPoll)
{
    struct Case {
        const char* what;
        std::vector<long> statuses;
        std::optional<std::string> origin;
        double wait;
        const char* landed; // "card pack", "card pack (past)", "back to the card pack", "overlay", "alert"
        const char* posted;
    } cases[] = {
        { "issued at the first tick", { 30 }, std::nullopt, 1.5, "awaiting", nullptr },
        { "a failed request is no failed purchase", { -1, 10, 30 }, std::nullopt, 7, "card pack", nullptr },
        { "issued, card-pack origin", { 30 }, std::string("CardDetailView"), 7, "back to the card pack", "notifition_cancelOrderFailed" },
        { "failed 40", { 10, 40 }, std::nullopt, 3, "overlay", nullptr },
        { "failed 110", { 110 }, std::nullopt, 3, "overlay", nullptr },
        { "no outcome after 60 ticks", { 10, -1 }, std::nullopt, 61, "alert", nullptr },
    };
    // Each case reopens the page on a fresh stack. Tips are cleared and a new PurchasePosted is
    // made per case, so expectations see only that case's output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tips->shown.clear();
        PurchasePosted posted;
        open(c.statuses, c.origin);
        EXPECT_TRUE(app.showsText("正在出票，请稍后"));
        EXPECT_TRUE(app.showsText("友情提醒：凭卡包内商品到影院现场兑换"));
        app.advance(c.wait);
        const std::string landed = c.landed;
        // A status of 30 at the first poll shows the success tip, but the page stays until its OK
        // step runs.
        if (landed == "awaiting") {
            EXPECT_EQ(tips->shown, std::vector<std::string> { "购买成功" });
            EXPECT_EQ(top(), finish);
            app.advance(2.6); // OK runs 3 s after the answer
            ASSERT_TRUE(cardPack());
        } else if (landed == "card pack") {
            ASSERT_TRUE(cardPack());
            // Ending in the card pack through a success leaves isFromFailView unset. The failed
            // poll before it did not count as a failure.
            EXPECT_EQ(cardPack()->isFromFailView(), std::nullopt);
        } else if (landed == "back to the card pack") {
            // With the card-detail origin the page goes back two screens. With six entries that is
            // index 3.
            EXPECT_EQ(topIndex(), long(stack.size()) - 3);
        } else if (landed == "overlay") {
            ASSERT_TRUE(finish->payFaildView());
            EXPECT_FALSE(finish->payFaildView()->isHidden());
            EXPECT_TRUE(app.showsText("购买失败！"));
            EXPECT_FALSE(finish->polling());
        } else if (landed == "alert") {
            ASSERT_TRUE(alert());
            EXPECT_EQ(alert()->message(),
                      "当前网络环境不佳，您可稍后在卡包中查看购票结果。如有疑问，请致电\n" + AppKeys::customerServiceTel());
            // 61 seconds of waiting with no final status ends after exactly 60 polls.
            EXPECT_EQ(app.transport->requestsTo(kStatus).size(), 60u);
            alert()->dismissWithButton(0);
            app.runUntilIdle();
            // Dismissing the alert returns all the way to the root.
            EXPECT_EQ(topIndex(), 0);
        }
        if (c.posted) {
            EXPECT_EQ(posted.count(c.posted), 1u);
        }
        // Every outcome, including the overlay and the alert, ends with polling stopped.
        EXPECT_FALSE(finish->polling());
        // Cleared so the next case's poll count starts from zero.
        app.transport->clearRequests();
    }
}

TEST_F(Finish, ClosingTheOverlayLeadsToThePastListOrBackToTheCardPack)
{
    // Runs once along the ticket route (no origin) and once with the card-detail origin.
    for (auto origin : { std::optional<std::string>(), std::optional<std::string>("CardDetailView") }) {
        SCOPED_TRACE(origin.value_or("ticket route"));
        PurchasePosted posted;
        open({ 40 }, origin);
        app.advance(1.5);
        ASSERT_TRUE(finish->payFaildView());
        ASSERT_TRUE(zqtest::tap(finish->payFaildView()->btnClose));
        app.runUntilIdle();
        // The two notifications come in this order whatever the origin.
        EXPECT_EQ(posted.names[0], "notifition_cancelOrderFailed");
        EXPECT_EQ(posted.names[1], "notfictionCloseFliadView");
        if (origin) {
            EXPECT_EQ(posted.count("notifition_showInvalidTable"), 1u);
            app.advance(0.6);
            // With an origin the page goes back two screens after a short delay.
            EXPECT_EQ(topIndex(), long(stack.size()) - 3);
        } else {
            ASSERT_TRUE(cardPack());
            // Without an origin the card pack opens marked as coming from the failure, with "100".
            EXPECT_EQ(cardPack()->isFromFailView(), std::optional<std::string>("100"));
        }
        app.advance(4); // the award step never ran: nothing more
        // Worked with below = 5 (six entries): the origin case ends at 6 − 3 + 1 = 4 controllers,
        // the ticket route at 6 + 1 = 7 with the card pack pushed.
        EXPECT_EQ(app.navigation()->viewControllers().size(), origin ? stack.size() - 3 + 1 : stack.size() + 1);
    }
}

TEST_F(Finish, OkGoesOnOnceEvenWhenTheAwardStepEndsToo)
{
    open({ 30 });
    app.advance(1.2);
    // Taps a fixed point on the 375×667 screen about 1.2 s in. The card pack is on top right
    // after.
    zqtest::tap(Point { 36.5, 667 - 36.5 });
    app.runUntilIdle();
    ASSERT_TRUE(cardPack());
    const size_t depth = app.navigation()->viewControllers().size();
    // Posting the award notification after OK has already run, then waiting past the 3 s mark,
    // must not push a second screen.
    NotificationCenter::defaultCenter().post("notifition_getAwardData");
    app.advance(7);
    EXPECT_EQ(app.navigation()->viewControllers().size(), depth);
}

TEST_F(Finish, RowsAndTheApplePayBand)
{
    for (const std::string payWay : { "SXAPPLEPAY", "WX_APP" }) {
        SCOPED_TRACE(payWay);
        // Status 10 keeps the page polling, so the rows can be read while it is open. stopTimer at
        // the end of each pass stops that polling.
        open({ 10 }, std::nullopt, payWay);
        auto& table = *finish->tableOrderList();
        ASSERT_EQ(table.numberOfRowsInSection(0), 4);
        EXPECT_EQ(finish->lableCinema()->text(), "星光影城（国贸店）");
        // Only Apple Pay shows the paid-amount band, built from payPrice "35".
        EXPECT_EQ(app.showsText("支付金额：35元"), payWay == "SXAPPLEPAY");
        // The first row is shorter under Apple Pay (80 against 102), and its white background
        // starts at 0 instead of 22. The card row is 90 either way.
        EXPECT_EQ(finish->tableViewHeightForRowAtIndexPath(table, IndexPath::forRow(0, 0)), payWay == "SXAPPLEPAY" ? 80 : 102);
        EXPECT_EQ(finish->tableViewHeightForRowAtIndexPath(table, IndexPath::forRow(3, 0)), 90);
        auto row = [&](long r) {
            return std::static_pointer_cast<OrderFinishViewCell>(finish->tableViewCellForRowAtIndexPath(table, IndexPath::forRow(r, 0)));
        };
        EXPECT_EQ(row(0)->_labelWhitheBg->frame().y(), payWay == "SXAPPLEPAY" ? 0 : 22);
        EXPECT_EQ(row(0)->_labelGoodsName->text(), "流浪星球");
        EXPECT_EQ(row(0)->_labelCount->text(), "2张");
        EXPECT_EQ(row(0)->_labelDate->text(), Tool::returnTime(Json(1765713600000LL), "MM月dd日"));
        EXPECT_EQ(row(1)->_labelGoodsName->text(), "爆米花");
        EXPECT_EQ(row(1)->_labelCount->text(), "2份");
        EXPECT_EQ(row(2)->_labelGoodsName->text(), "可乐");
        EXPECT_EQ(row(3)->_labelGoodsName->text(), "双人套票");
        EXPECT_EQ(row(3)->_labelDate->text(), "有效期：30天");
        EXPECT_EQ(row(3)->_labelCount->text(), "5张");
        finish->stopTimer();
    }
    // A cardType 0 card shows "1张" even with five exchange tickets. The cardType 2 card above
    // showed "5张".
    auto card = OrderFinishViewCell::create();
    card->setMemberCardCtrlText(CardOrderModle::map(Json { { "cardName", "金卡" }, { "cardType", 0 }, { "exchangeTicketCount", 5 } }));
    EXPECT_EQ(card->_labelCount->text(), "1张");
}

// ---- the overlay ---------------------------------------------------------------------------

struct ToCard : PayFaildVIewDelegate {
    // Counts how often the overlay hands over to the card pack through its delegate.
    void payFailedToCard() override { ++calls; }
    int calls = 0;
};

TEST_F(Finish, OverlayClosesItselfWithADelegateAndWaitsForItsHostWithout)
{
    // The overlay reads the hotline number and hours saved in Config and shows both.
    Config::saveHotLineTel(std::string("400-810-6666"));
    Config::saveHotLineTelTime(std::string("服务时间：9:00-21:00"));
    for (bool withDelegate : { true, false }) {
        SCOPED_TRACE(withDelegate);
        auto host = app.navigation()->topViewController();
        auto status = OrderWhileModel::map(Json { { "orderId", "ZQTKT000123456789" } });
        auto overlay = PayFaildVIew::create(Rect { 0, 0, 375, 667 }, status);
        auto delegate = std::make_shared<ToCard>();
        if (withDelegate)
            overlay->setPayFaildViewDelegate(delegate);
        host->view()->addSubview(overlay);
        zqtest::layout();
        EXPECT_TRUE(app.showsText("ID:" + Tool::cutOrderId("ZQTKT000123456789")));
        EXPECT_TRUE(app.showsText("400-810-6666"));
        EXPECT_TRUE(app.showsText("服务时间：9:00-21:00"));
        PurchasePosted posted;
        ASSERT_TRUE(zqtest::tap(overlay->btnClose));
        // Closing posts both notifications and calls the delegate at once, before any animation
        // ends.
        EXPECT_EQ(posted.names, (std::vector<std::string> { "notifition_cancelOrderFailed", "notfictionCloseFliadView" }));
        EXPECT_EQ(delegate->calls, withDelegate ? 1 : 0);
        EXPECT_TRUE(overlay->superview()); // the animation has not ended yet
        app.advance(0.4);
        // After the animation the overlay removes itself only when it has a delegate. Without one
        // it stays for its host, so the test removes it.
        EXPECT_EQ(overlay->superview() != nullptr, !withDelegate);
        overlay->removeFromSuperview();
    }
}

TEST_F(Finish, OverlayDialsTheServiceNumberWhateverTheShownOne)
{
    SystemURLHandlers::install(); // the dialler, as the desktop has it
    Config::saveHotLineTel(std::string("010-00000000"));
    // A null status still builds the overlay, showing "ID:" with no order number.
    auto overlay = PayFaildVIew::create(Rect { 0, 0, 375, 667 }, nullptr);
    app.navigation()->topViewController()->view()->addSubview(overlay);
    zqtest::layout();
    EXPECT_TRUE(app.showsText("ID:"));
    const size_t before = Application::shared().openedURLs().size();
    // Both the call image and the number button dial. The dialler's question is dismissed between
    // taps.
    ASSERT_TRUE(zqtest::tap(overlay->_btnCallImage));
    for (const auto& a : SystemAlert::visibleAlerts()) // the dialler's question
        a->dismiss();
    ASSERT_TRUE(zqtest::tap(overlay->_btnCallTel));
    const auto& opened = Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), before + 2);
    // The URL uses AppKeys::customerServiceTel, not the "010-00000000" saved in Config and shown.
    EXPECT_EQ(opened.back(), "tel:" + AppKeys::customerServiceTel());
    for (const auto& a : SystemAlert::visibleAlerts())
        a->dismiss();
    overlay->removeFromSuperview();
}

// ---- awards --------------------------------------------------------------------------------

class Awards : public Finish {
protected:
    // Looks only at the top screen's direct subviews and returns the first award pop-up, or null.
    std::shared_ptr<PurchaseSucceededVC> popup() const
    {
        for (const auto& v : top()->view()->subviews())
            if (auto p = std::dynamic_pointer_cast<PurchaseSucceededVC>(v))
                return p;
        return nullptr;
    }
};

TEST_F(Awards, FirstAnswerDecides)
{
    // The same award reply with grantSuccess set to 0. It still carries a list, and that list
    // still brings up the pop-up.
    Json unfinished = grants({ { 1 } });
    unfinished["grantSuccess"] = 0;
    struct Case {
        const char* what;
        FakeReply reply;
        bool popup;
        size_t posted;
    } cases[] = {
        { "two activities", FakeReply::json(grants({ { 2 }, { 0, 5, 4 } })), true, 0 },
        { "granting unfinished, list given", FakeReply::json(unfinished), true, 0 },
        { "nothing earned", FakeReply::json(ok({ { "hasActivityGrant", 1 }, { "activityGrantList", Json::array() } })), false, 1 },
        { "request fails", fail(-5, "服务繁忙"), false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each reply is copied into the handler, so every case answers with its own reply.
        app.transport->on(kAwards, [r = c.reply](const HttpRequest&) { return r; });
        app.transport->clearRequests();
        PurchasePosted posted;
        PurchaseSucceededLoadData::startAwardTimer(app.navigation(), "ZQTKT1");
        // No request is sent in the first 0.9 s. The first one goes out by 1.1 s.
        app.advance(0.9);
        EXPECT_TRUE(app.transport->requestsTo(kAwards).empty());
        app.advance(0.2);
        app.runUntilIdle();
        app.advance(3);
        // Three more seconds still show one request and a stopped timer: the first answer of any
        // kind ends the polling.
        EXPECT_EQ(app.transport->requestsTo(kAwards).size(), 1u);
        EXPECT_EQ(bodies(kAwards)[0], (Json { { "orderId", "ZQTKT1" } }));
        EXPECT_FALSE(PurchaseSucceededLoadData::isRunning());
        EXPECT_EQ(bool(popup()), c.popup);
        // Only the empty award list posts the award notification. A failed request posts nothing
        // and shows no pop-up.
        EXPECT_EQ(posted.count("notifition_getAwardData"), c.posted);
        if (auto p = popup()) {
            EXPECT_EQ(p->_labelTitle->text(), "领取成功!");
            // The pop-up covers the whole 375×667 screen.
            EXPECT_EQ(p->frame(), (Rect { 0, 0, 375, 667 }));
            p->removeFromSuperview();
        }
    }
}

TEST_F(Awards, SecondStartReplacesTheFirstAndLateAnswersCountOnce)
{
    // Answers take 2.5 s: the first start's ticks overlap before its answer arrives.
    app.transport->on(kAwards, [](const HttpRequest&) {
        auto r = FakeReply::json(grants({ { 1 } }));
        r.delay = 2.5;
        return r;
    });
    PurchasePosted posted;
    app.transport->clearRequests();
    // The second start comes before A's first answer, due at about 3.5 s, so A's answer arrives
    // after B has replaced it.
    PurchaseSucceededLoadData::startAwardTimer(app.navigation(), "A");
    app.advance(1.5);
    PurchaseSucceededLoadData::startAwardTimer(app.navigation(), "B");
    app.advance(10);
    std::vector<std::string> asked;
    for (const auto& b : bodies(kAwards))
        asked.push_back(b.value("orderId", ""));
    // One request of the first start, then the second's ticks until its first answer.
    EXPECT_EQ(asked.front(), "A");
    // A is asked only once, and the expected single pop-up holds even though A's and B's late
    // answers both arrive.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "A"), 1);
    EXPECT_FALSE(PurchaseSucceededLoadData::isRunning());
    size_t popups = 0;
    for (const auto& v : top()->view()->subviews())
        popups += std::dynamic_pointer_cast<PurchaseSucceededVC>(v) != nullptr;
    EXPECT_EQ(popups, 1u);
    // Iterates over a copy, because removing a subview changes the list being walked.
    for (const auto& v : std::vector<std::shared_ptr<View>>(top()->view()->subviews()))
        if (std::dynamic_pointer_cast<PurchaseSucceededVC>(v))
            v->removeFromSuperview();
}

TEST_F(Awards, PopUpSectionsRowsIconsAndClosing)
{
    // Section 0 is the one-grant activity and section 1 the three-grant one. Each section has a
    // title row of height 50 above grant rows of height 57, giving 2 and 4 rows.
    auto model = ActivityAwardModel::map(grants({ { 2 }, { 0, 5, 4 } }));
    auto p = PurchaseSucceededVC::create(Rect { 0, 667, 375, 0 }, app.navigation());
    EXPECT_EQ(p->_labelTitle->text(), "购买成功!");
    // Setting the "其他" origin leaves the title as "购买成功!".
    p->setIsFromView(std::string("其他"));
    EXPECT_EQ(p->_labelTitle->text(), "购买成功!");
    p->set_awardModel(model);
    auto& table = *p->_tableView;
    ASSERT_EQ(p->numberOfSectionsInTableView(table), 2);
    EXPECT_EQ(p->tableViewNumberOfRowsInSection(table, 0), 2);
    EXPECT_EQ(p->tableViewNumberOfRowsInSection(table, 1), 4);
    EXPECT_EQ(p->tableViewHeightForRowAtIndexPath(table, IndexPath(1, 0)), 50);
    EXPECT_EQ(p->tableViewHeightForRowAtIndexPath(table, IndexPath(1, 2)), 57);
    auto title = p->tableViewCellForRowAtIndexPath(table, IndexPath(1, 0));
    EXPECT_EQ(title->textLabel()->text(), "购票有礼");
    struct Icon {
        IndexPath at;
        const char* image;
    } icons[] = { { IndexPath(0, 1), "image_vip.png" }, { IndexPath(1, 1), "image_icon1.png" }, { IndexPath(1, 2), "image_icon2.png" }, { IndexPath(1, 3), "image_icon1.png" } };
    for (const auto& i : icons) {
        auto row = std::static_pointer_cast<PurchaseSucceededTableViewCell>(p->tableViewCellForRowAtIndexPath(table, i.at));
        EXPECT_TRUE(row->_imageActivityGift->image() == Image::named(i.image)) << i.image;
        EXPECT_EQ(row->_labelGrantCount->text(), "X2");
    }
    struct Width {
        std::optional<PixelSize> mode;
        double width;
    } widths[] = { { PixelSize { 640, 960 }, 162 }, { PixelSize { 640, 1136 }, 163 }, { PixelSize { 1242, 2208 }, 260 },
                   { PixelSize { 750, 1334 }, 215 }, { std::nullopt, 215 } };
    for (const auto& w : widths) {
        Device::current().setCurrentMode(w.mode);
        EXPECT_EQ(PurchaseSucceededTableViewCell::nameWidth(), w.width);
    }
    // Restores the device so the mode set above does not reach later tests.
    Device::current().resetForTesting();

    // "朕知道了" tells at once and slides away.
    auto slid = PurchaseSucceededVC::slideIn(top()->view(), app.navigation(), model);
    app.advance(0.5);
    PurchasePosted posted;
    ASSERT_TRUE(app.tapText("朕知道了"));
    // The award notification goes out as soon as the button is tapped, while the pop-up is still
    // attached.
    EXPECT_EQ(posted.count("notifition_getAwardData"), 1u);
    EXPECT_TRUE(slid->superview());
    app.advance(0.5);
    // After half a second the slide-out has finished and the pop-up has removed itself.
    EXPECT_FALSE(slid->superview());
}

} // namespace

} // namespace paytest
