// The order detail pop-up and its rows: what each display type shows, continuing and
// cancelling an unpaid order, the payment page's two notifications, closing, the count-down,
// the album step, and the rows of the order form.
#include "CardPackTestSupport.h"
#include "ExView/HudOverlayView.h"
#include "cardpack/CardDetailView.h"
#include "order/PayViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using cardpacktest::CardPackPosted;
using cardpacktest::goodsJson;
using cardpacktest::order;
using cardpacktest::orderJson;

namespace {

// The order re-read and the cancel paths; the tests set replies on these and count the requests
// made to them.
const std::string kInfoPath = "/api/order/GetOrderInfo";
const std::string kCancelPath = "/api/order/CancelOrder";

class SeatPage : public CardDetailViewDelegate {
public:
    void reloadSeat(const std::shared_ptr<OrderInfoModel>& o, const std::optional<std::vector<std::string>>& seats) override
    {
        calls.push_back(seats.value_or(std::vector<std::string>{ "<none>" }));
        orderId = o ? o->orderId.value_or("") : "";
    }
    std::vector<std::vector<std::string>> calls;
    std::string orderId;
};

// Captures every log line into `log` for logged(). The sink is reset before the base teardown so
// that no later test writes into this fixture.
class CardDetailPopup : public cardpacktest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Log::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override
    {
        Log::resetSink();
        ScreenTest::TearDown();
    }

    // Only with fromSeat does the pop-up get the seat page as its delegate, so only those cases
    // can produce reload calls. The 0.4 s lets the show animation finish, and the layout makes
    // frames readable.
    std::shared_ptr<CardDetailView> show(int type, const std::shared_ptr<OrderInfoModel>& o, bool fromSeat = false,
                                         const std::shared_ptr<NavigationController>& nav = nullptr)
    {
        auto popup = CardDetailView::create(Screen::main().bounds(), nav, type, o);
        if (fromSeat) {
            popup->setIsFromChooseSeat(true);
            popup->setCardDetailDelegate(seatPage);
        }
        popup->showOn(root->view());
        zqtest::advance(0.4);
        zqtest::layout();
        return popup;
    }
    bool shown(const std::shared_ptr<CardDetailView>& p) const { return p->superview() != nullptr; }
    // Asks the pop-up's table data source directly for a row of section 0; the result is null when
    // the cell is not a detail cell.
    std::shared_ptr<CardDetailTableViewCell> row(const std::shared_ptr<CardDetailView>& p, long r)
    {
        return std::dynamic_pointer_cast<CardDetailTableViewCell>(
            p->tableViewCellForRowAtIndexPath(*p->tableView(), IndexPath(0, r)));
    }
    // True when any captured log line contains `part` as a substring.
    bool logged(const std::string& part) const
    {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::shared_ptr<SeatPage> seatPage = std::make_shared<SeatPage>();
    std::vector<std::string> log;
};

} // namespace

// Types 1 and 7 have no band; the others show their status text. Only type 4 (unpaid) gets the buy
// and cancel buttons, and a third row: the member card first. The table starts at 113 with a band
// and 68 without. For an unpaid order it stops 45 short of the bottom, leaving room for the two
// buttons.
TEST_F(CardDetailPopup, EachDisplayTypeHasItsBandControlsAndRows)
{
    struct Case {
        int type;
        const char* band; // null: no band
        long rows;
        bool memberRow;
    };
    const std::vector<Case> cases = {
        { 1, nullptr, 2, false }, { 2, "出票失败", 2, false }, { 3, "已完成", 2, false }, { 4, "待付款", 3, true },
        { 5, "退款中", 2, false }, { 8, "退款成功", 2, false }, { 9, "退款失败", 2, false }, { 7, nullptr, 2, false },
    };
    // An order with a member card and one concession.
    auto o = order({ { "cardOrder", { { "cinemaCardId", 5 }, { "cinemaName", "星光影城会员卡" }, { "cardName", "金卡" },
                                      { "activeTime", 365 }, { "totalPrice", 19900 }, { "cardDesc", "购票享8折" } } },
                     { "goodsOrderList", Json::array({ goodsJson("ZQGDS0000042") }) } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto p = show(c.type, o);
        EXPECT_EQ(p->hasStatusBand(), c.band != nullptr);
        if (c.band) {
            EXPECT_EQ(p->statusLabel()->text(), c.band);
        }
        EXPECT_EQ(p->cinemaLabel()->text(), "星光影城（东直门店）");
        const bool unpaid = c.type == 4;
        EXPECT_EQ(static_cast<bool>(p->buyButton()), unpaid);
        EXPECT_EQ(static_cast<bool>(p->cancelButton()), unpaid);
        // The close button is in front except for an unpaid order, where nothing shows it.
        EXPECT_EQ(p->subviews().front() == p->btnClose(), unpaid);
        // The save button shows only on the band-less types.
        EXPECT_EQ(!p->saveButton()->isHidden(), c.band == nullptr);
        EXPECT_EQ(p->tableViewNumberOfRowsInSection(*p->tableView(), 0), c.rows);
        EXPECT_EQ(p->tableView()->frame().y(), c.band ? 113 : 68);
        EXPECT_EQ(p->tableView()->frame().maxY(), Screen::main().bounds().height() - (unpaid ? 45 : 0));
        if (c.memberRow) {
            EXPECT_EQ(row(p, 0)->_labelMovieName->text(), "星光影城会员卡");
            // A card totalPrice of 19900 is shown as 199 yuan, i.e. divided by 100.
            EXPECT_EQ(row(p, 0)->_labelServiceCharge->text(), "¥199元");
            EXPECT_EQ(row(p, 1)->_labelMovieName->text(), "流浪星河");
            EXPECT_EQ(row(p, 2)->_labelMovieName->text(), "爆米花套餐");
            EXPECT_FALSE(row(p, 2)->_labelCinemaName->text().empty()); // the footer closes the form
        } else if (c.band) {
            EXPECT_EQ(row(p, 0)->_labelMovieName->text(), "流浪星河");
            EXPECT_TRUE(row(p, 0)->_labelCinemaName->text().empty());
            EXPECT_EQ(row(p, 1)->_labelMovieName->text(), "爆米花套餐");
        } else {
            // Pick-up codes, then the ticket with the footer; the concession is not listed.
            EXPECT_EQ(row(p, 0)->_labelATicketsCode->text(), "81234567");
            EXPECT_EQ(row(p, 1)->_labelMovieName->text(), "流浪星河");
            EXPECT_EQ(row(p, 1)->_labelCinemaName->text(), "星光影城（东直门店）");
        }
        // Each row is as tall as its content.
        for (long r = 0; r < c.rows; ++r)
            EXPECT_DOUBLE_EQ(p->tableViewHeightForRowAtIndexPath(*p->tableView(), IndexPath(0, r)), row(p, r)->contentHeight());
        // Closes each pop-up so the next case starts with an empty root view.
        p->onButtonClose();
    }
}

// Every tap on buy first re-reads the order, sending exactly one request with the order id.
// Statuses 30 and 40 show "already paid" and close after the tip, posting the refresh only when
// not opened from the seat page, which gets a reload instead. A passed deadline closes without a
// refresh. A failed re-read shows the server's message and refreshes. A payable order stays up and
// pushes the payment page, tagged by where the pop-up came from.
TEST_F(CardDetailPopup, ContinueBuyingReadsTheOrderAgainFirst)
{
    // Uses the run loop's clock, so deadlines ±600000 ms lie ten minutes ahead of, or one second
    // behind (−1000), the time the pop-up sees.
    const auto now = RunLoop::main().wallClockMillis();
    struct Case {
        const char* what;
        Json fresh;          // the re-read's reply
        std::int64_t payEnd; // the deadline of the order the pop-up was opened with
        bool fromSeat;
        const char* tip;     // null: none
        bool closes;
        size_t refreshes;
        const char* origin;  // the payment page's origin tag when it would open
    };
    const std::vector<Case> cases = {
        { "issued meanwhile", { { "respStatus", 1 }, { "orderStatus", 30 } }, now + 600000, false, "订单已支付", true, 1, nullptr },
        { "failed after payment", { { "respStatus", 1 }, { "orderStatus", 40 } }, now + 600000, false, "订单已支付", true, 1, nullptr },
        { "issued, from the seat page", { { "respStatus", 1 }, { "orderStatus", 30 } }, now + 600000, true, "订单已支付", true, 0, nullptr },
        { "deadline passed", { { "respStatus", 1 }, { "orderStatus", 10 } }, now - 1000, false, "订单已支付超时", true, 0, nullptr },
        { "re-read fails", { { "respStatus", -21 }, { "respMsg", "订单不存在" } }, now + 600000, false, "订单不存在", true, 1, nullptr },
        { "payable", { { "respStatus", 1 }, { "orderStatus", 10 } }, now + 600000, false, nullptr, false, 0, "CardDetailView" },
        { "payable, from the seat page", { { "respStatus", 1 }, { "orderStatus", 10 } }, now + 600000, true, nullptr, false, 0, "ChooseSeatView" },
    };
    // The pop-up over a stack's screen, as the card pack and the seat page hold it.
    auto nav = NavigationController::create(root);
    nav->setNavigationBarHidden(true);
    // Gives the payment page's pay-type request an empty list to load.
    app.transport->on("/api/pay/OnlineTicketPayTypeList", Json { { "respStatus", 1 }, { "list", Json::array() } });
    window->setRootViewController(nav);
    zqtest::advance(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tips->shown.clear();
        log.clear();
        seatPage->calls.clear();
        app.transport->on(kInfoPath, c.fresh);
        // Type 4 with status 10 is the unpaid pop-up, the only one with a buy button.
        auto p = show(4, order({ { "orderStatus", 10 }, { "payEndTime", c.payEnd } }), c.fromSeat, nav);
        // Created after the pop-up shows, so it counts only notifications that follow the tap.
        CardPackPosted posted;
        // Forgets earlier cases' requests, so the count of one below is this tap's re-read alone.
        app.transport->clearRequests();
        ASSERT_TRUE(zqtest::tap(p->buyButton()));
        zqtest::runUntilIdle();
        ASSERT_EQ(app.transport->requestsTo(kInfoPath).size(), 1u);
        EXPECT_EQ(app.transport->requestsTo(kInfoPath).front().json["b"].value("orderId", ""), "ZQTKT000123456789");
        if (c.tip) {
            EXPECT_EQ(tips->shown, std::vector<std::string>{ c.tip });
        } else {
            EXPECT_TRUE(tips->shown.empty());
        }
        // The pop-up is still up when the reply arrives; it closes only once the 2 s tip has gone,
        // hence the 2.1 s step.
        EXPECT_TRUE(shown(p));
        zqtest::advance(2.1);
        EXPECT_EQ(shown(p), !c.closes);
        EXPECT_EQ(posted.count("notifition_refreshCancelOrder"), c.refreshes);
        EXPECT_EQ(!seatPage->calls.empty(), c.fromSeat && c.closes);
        auto pay = std::dynamic_pointer_cast<PayViewController>(nav->topViewController());
        EXPECT_EQ(bool(pay), c.origin != nullptr);
        if (c.origin && pay) {
            EXPECT_EQ(pay->viewName(), std::optional<std::string>(c.origin));
            EXPECT_EQ(pay->orderId(), "ZQTKT000123456789");
            EXPECT_EQ(pay->orderModel()->strAllPrice, "9800.00");
            EXPECT_EQ(pay->orderModel()->strTotalPrice, "9800.00");
            // Pops the payment page and waits, so the next case starts from the same single-screen
            // stack.
            nav->popToRootViewController(false);
            zqtest::advance(0.5);
        }
        p->onButtonClose();
    }
}

TEST_F(CardDetailPopup, CancelTellsTheCardPackOrTheSeatPage)
{
    // The cancel reply's "501,502" is split at the comma into two seats for the seat page.
    app.transport->on(kCancelPath, Json{ { "respStatus", 1 }, { "seatNumbers", "501,502" } });
    for (bool fromSeat : { false, true }) {
        SCOPED_TRACE(fromSeat);
        tips->shown.clear();
        seatPage->calls.clear();
        auto p = show(4, order({ { "orderStatus", 10 } }), fromSeat);
        CardPackPosted posted;
        ASSERT_TRUE(zqtest::tap(p->cancelButton()));
        if (fromSeat) {
            // Checked before the loop runs, while the cancel request is still pending; this
            // loading text appears only on the seat page's route.
            EXPECT_TRUE(zqtest::findText("加载座位信息"));
        }
        zqtest::runUntilIdle();
        EXPECT_EQ(app.transport->requestsTo(kCancelPath).back().json["b"], (Json{ { "orderId", "ZQTKT000123456789" } }));
        EXPECT_EQ(tips->shown, std::vector<std::string>{ "订单已取消" });
        EXPECT_EQ(posted.count("notifition_refreshCancelOrder"), 1u);
        EXPECT_TRUE(logged("订单号：ZQTKT000123456789--已取消"));
        EXPECT_FALSE(shown(p));
        EXPECT_FALSE(p->isCountingDown());
        if (fromSeat) {
            ASSERT_EQ(seatPage->calls.size(), 1u);
            EXPECT_EQ(seatPage->calls.front(), (std::vector<std::string>{ "501", "502" }));
            EXPECT_EQ(seatPage->orderId, "ZQTKT000123456789");
            zqtest::advance(1);
            // A second after the reload, no overlay with the HUD tag is left on the root view.
            EXPECT_FALSE(root->view()->viewWithTag(HudOverlayView::kOverlayTag));
        } else {
            EXPECT_TRUE(seatPage->calls.empty());
        }
    }
}

// A network failure shows the offline tip and leaves the pop-up up until the tip's 2 s pass. It
// then closes and posts exactly one notification, the refresh.
TEST_F(CardDetailPopup, AFailedCancelShowsTheErrorThenClosesAndReloads)
{
    app.transport->on(kCancelPath, [](const HttpRequest&) { return FakeReply::error(-1004); });
    auto p = show(4, order({ { "orderStatus", 10 } }));
    CardPackPosted posted;
    ASSERT_TRUE(zqtest::tap(p->cancelButton()));
    zqtest::runUntilIdle();
    EXPECT_EQ(tips->shown, std::vector<std::string>{ "世界上最遥远的距离就是没网" });
    EXPECT_TRUE(shown(p));
    zqtest::advance(2.1);
    EXPECT_FALSE(shown(p));
    EXPECT_EQ(posted.names, std::vector<std::string>{ "notifition_refreshCancelOrder" });
}

// Both payment-page notifications close the pop-up, stop its count-down and post one refresh. Only
// the success one, and only from the seat page, reloads the seats: "301,302,303" is split into
// three.
TEST_F(CardDetailPopup, ThePaymentPagesNotificationsCloseIt)
{
    struct Case {
        const char* name;
        Json userInfo;
        bool fromSeat;
        std::vector<std::vector<std::string>> seatCalls;
    };
    const std::vector<Case> cases = {
        { "notifition_cancelOrderSuccess", { { "seatArray", "301,302,303" } }, true, { { "301", "302", "303" } } },
        { "notifition_cancelOrderSuccess", { { "seatArray", "301" } }, false, {} },
        { "notifition_cancelOrderFailed", nullptr, true, {} },
        { "notifition_cancelOrderFailed", nullptr, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.fromSeat ? " from the seat page" : ""));
        seatPage->calls.clear();
        auto p = show(4, order({ { "orderStatus", 10 } }), c.fromSeat);
        // A 60 s count-down that would reach zero within the 70 s below; reaching zero closes the
        // pop-up and posts a refresh, so a second refresh would show it was still running.
        p->setCountDownTime(60);
        CardPackPosted posted;
        NotificationCenter::defaultCenter().post(c.name, {}, c.userInfo);
        zqtest::runUntilIdle();
        EXPECT_FALSE(shown(p));
        EXPECT_FALSE(p->isCountingDown());
        EXPECT_EQ(posted.count("notifition_refreshCancelOrder"), 1u);
        EXPECT_EQ(seatPage->calls, c.seatCalls);
        zqtest::advance(70); // the count-down stopped with the pop-up: nothing more
        EXPECT_EQ(posted.count("notifition_refreshCancelOrder"), 1u);
    }
}

// Closing by the button posts nothing and does not call the seat page, even when opened from it;
// the 0.4 s covers the close animation.
TEST_F(CardDetailPopup, TheCloseButtonClosesQuietly)
{
    auto p = show(3, order(), true);
    CardPackPosted posted;
    ASSERT_TRUE(zqtest::tap(p->btnClose()));
    zqtest::advance(0.4);
    EXPECT_FALSE(shown(p));
    EXPECT_TRUE(posted.names.empty());
    EXPECT_TRUE(seatPage->calls.empty());
}

// The label shows mm:ss. It shows the start once when set and again after the first second, then
// counts down; 605 s reads 10:05. Only a positive start that reaches 00:00 closes the pop-up and
// posts one refresh. Zero and negative starts show 00:00 and stay open.
TEST_F(CardDetailPopup, CountDownShowsTheStartTwiceAndClosesAtZero)
{
    struct Case {
        long start;
        std::vector<std::string> labels; // at the start, then one a second
        bool closes;
    };
    const std::vector<Case> cases = {
        { 3, { "00:03", "00:03", "00:02", "00:01", "00:00" }, true },
        { 0, { "00:00", "00:00", "00:00" }, false },
        { -2, { "00:00", "00:00" }, false },
        { 605, { "10:05", "10:05", "10:04" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        auto p = show(4, order({ { "orderStatus", 10 } }));
        CardPackPosted posted;
        p->setCountDownTime(c.start);
        std::vector<std::string> seen;
        // The first label is read right after the start is set, each later one after another
        // second.
        for (size_t i = 0; i < c.labels.size(); ++i) {
            if (i > 0)
                zqtest::advance(1);
            seen.push_back(p->countDownLabel()->text());
        }
        EXPECT_EQ(seen, c.labels);
        EXPECT_EQ(shown(p), !c.closes);
        EXPECT_EQ(posted.count("notifition_refreshCancelOrder"), c.closes ? 1u : 0u);
        p->onButtonClose();
    }
}

// Points the album at a temporary folder. When access is denied, a single alert with an empty
// title and one OK button explains it, no tip shows, and the pop-up stays open. When allowed, one
// file is written and the success tip shows. Both overrides are cleared at the end for the tests
// that follow.
TEST_F(CardDetailPopup, SavingToTheAlbumAsksForAccessOrConfirms)
{
    QTemporaryDir photos;
    AssetsLibrary::setRootForTesting(photos.path().toStdString());
    auto p = show(1, order());
    Image picture(QImage(40, 30, QImage::Format_RGB32));

    AssetsLibrary::setAuthorizationStatusForTesting(PhotoAuthorizationStatus::Denied);
    p->saveImageToPhotos(picture);
    zqtest::runUntilIdle();
    auto alerts = SystemAlert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->title(), "");
    EXPECT_EQ(alerts.front()->message(), "请在“设置-隐私-照片”选项中，允许Orvandel访问您的照片。");
    EXPECT_EQ(alerts.front()->buttonTitles(), std::vector<std::string>{ "确定" });
    EXPECT_TRUE(tips->shown.empty());
    ASSERT_TRUE(zqtest::tapText("确定"));
    EXPECT_TRUE(shown(p));

    AssetsLibrary::setAuthorizationStatusForTesting(PhotoAuthorizationStatus::Authorized);
    p->saveImageToPhotos(picture);
    zqtest::runUntilIdle();
    EXPECT_EQ(tips->shown, std::vector<std::string>{ "保存图片成功" });
    EXPECT_EQ(QDir(photos.filePath(AssetsLibrary::kSavedPhotosFolder)).entryList(QDir::Files).size(), 1);

    AssetsLibrary::setAuthorizationStatusForTesting(std::nullopt);
    AssetsLibrary::setRootForTesting(std::nullopt);
}

// ---- Rows ----------------------------------------------------------------------------------

TEST(CardDetailRows, PickUpCodesOneOrTwoCentredLines)
{
    const double W = Screen::main().bounds().width();
    struct Case {
        const char* key;
        std::string aName, aCode, bName, bCode;
        double aNameY;
    };
    // A key of name:code pairs split by "|". One pair fills line A at y 73 with the colon widened.
    // Two pairs fill both lines, with A raised to 58. Three pairs, an empty key, or "12" without a
    // colon leave the names empty; "12" still shows as a bare code.
    const std::vector<Case> cases = {
        { "取票码:81234567", "取票码：", "81234567", "", "", 73 },
        { "取票码:81234567|验证码:123456", "取票码：", "81234567", "验证码：", "123456", 58 },
        { "取票码:1|验证码:2|序列号:3", "", "", "", "", 73 },
        { "", "", "", "", "", 73 },
        { "12", "", "12", "", "", 73 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto cell = CardDetailTableViewCell::create();
        cell->setTicketOrderCodeData(order({ { "onlineTickets", { { "ticketKey", c.key } } } }));
        cell->setTicketOrderCodeFrame();
        EXPECT_EQ(cell->_labelATicketsName->text(), c.aName);
        EXPECT_EQ(cell->_labelATicketsCode->text(), c.aCode);
        EXPECT_EQ(cell->_labelBTicketsName->text(), c.bName);
        EXPECT_EQ(cell->_labelBTicketsCode->text(), c.bCode);
        EXPECT_EQ(cell->_labelTips->text(), "请凭取票码到影院自助机取票");
        EXPECT_DOUBLE_EQ(cell->_labelATicketsName->frame().y(), c.aNameY);
        if (!c.aCode.empty()) {
            // The name and the code sit side by side, centred as one.
            const Rect name = cell->_labelATicketsName->frame(), code = cell->_labelATicketsCode->frame();
            // The code starts where the name ends, and the pair's midpoint lies within half a
            // point of the screen's centre.
            EXPECT_DOUBLE_EQ(code.x(), name.maxX());
            EXPECT_NEAR(name.x() + (code.maxX() - name.x()) / 2, W / 2, 0.5);
        }
        // The row ends 45 points below the tips line.
        EXPECT_DOUBLE_EQ(cell->contentHeight(), cell->_labelTips->frame().maxY() + 45);
    }
}

TEST(CardDetailRows, TicketAndConcessionRowTexts)
{
    // Dereferenced directly, so the test relies on this fixed text parsing.
    const std::int64_t newYearsEve = *Date::parse("2026-12-31 20:30", "yyyy-MM-dd HH:mm");
    struct Case {
        const char* what;
        Json order;
        bool isTicket;
        int dataType;
        std::function<void(CardDetailTableViewCell&)> check;
    };
    const std::vector<Case> cases = {
        { "four seats in two columns", { { "onlineTickets", { { "seateNames", { "5排6座", "5排7座", "5排8座", "5排9座" } } } } }, true, 1,
          [](CardDetailTableViewCell& c) {
              const auto& seats = c._seatsView->subviews();
              ASSERT_EQ(seats.size(), 4u);
              const double w = c._seatsView->frame().width();
              for (size_t i = 0; i < 4; ++i) {
                  auto l = std::dynamic_pointer_cast<Label>(seats[i]);
                  // Seats fill two columns, 19 points per line: y is 0, 0, 19, 19. Odd seats are
                  // right-aligned and end at the seats view's right edge.
                  EXPECT_EQ(l->frame().y(), (i / 2) * 19.0);
                  EXPECT_EQ(l->textAlignment(), i % 2 ? TextAlignment::Right : TextAlignment::Left);
                  EXPECT_EQ(l->frame().maxX() == w, i % 2 == 1);
              }
          } },
        { "language and version", {}, true, 1,
          [](CardDetailTableViewCell& c) { EXPECT_EQ(c._labelVersion->text(), "国语       2D"); } },
        { "language without version", { { "onlineTickets", { { "showtime", { { "versionDesc", "" } } } } } }, true, 1,
          [](CardDetailTableViewCell& c) { EXPECT_EQ(c._labelVersion->text(), "国语"); } },
        { "a show on 31 December", { { "onlineTickets", { { "showtime", { { "startPlayTime", newYearsEve } } } } } }, true, 1,
          [](CardDetailTableViewCell& c) {
              EXPECT_EQ(c._labelDate->text(), "2026年12月31日");
              EXPECT_EQ(c._labelTimes->text(), "20:30");
          } },
        { "ticket prices and order number", {}, true, 1,
          [](CardDetailTableViewCell& c) {
              EXPECT_EQ(c._labelPriceTotal->text(), "¥90");
              // The service charge is stated per ticket.
              EXPECT_EQ(c._labelServiceCharge->text(), "含服务费 3 元/张");
              EXPECT_EQ(c._labelOrderId->text(), "订单号： 123 456 789");
              EXPECT_EQ(c._labelHall->text(), "3号厅");
          } },
        { "concession with a fee", { { "goodsOrderList", Json::array({ goodsJson("ZQGDS0000042", 3, 250) }) } }, false, 3,
          [](CardDetailTableViewCell& c) {
              EXPECT_EQ(c._labelMovieName->text(), "爆米花套餐");
              // goodsJson with a count of 3 and a fee of 250 shows "3份", and the fee divided by
              // 100 as 2.5; a fee of 0 leaves the charge text empty.
              EXPECT_EQ(c._labelDate->text(), "3份");
              EXPECT_EQ(c._labelServiceCharge->text(), "含服务费 2.5 元/张");
              EXPECT_GE(c._labelHall->frame().height(), 57);
          } },
        { "concession without a fee", { { "goodsOrderList", Json::array({ goodsJson("ZQGDS0000042", 1, 0) }) } }, false, 3,
          [](CardDetailTableViewCell& c) { EXPECT_EQ(c._labelServiceCharge->text(), ""); } },
        { "discount on an unpaid order", {}, true, 4,
          [](CardDetailTableViewCell& c) {
              // On an unpaid order (data type 4) the total 103 less the discount 5 gives 98 paid,
              // and the row ends 25 below the paid price.
              EXPECT_EQ(c._labelDikou->text(), "¥-5");
              EXPECT_EQ(c._labelTotal->text(), "合计 :");
              EXPECT_EQ(c._labelTotalPrice->text(), "¥ 103");
              EXPECT_EQ(c._labelReal->text(), "实付 :");
              EXPECT_EQ(c._labelRealPrice->text(), "¥ 98");
              EXPECT_FALSE(c._labelReal->isHidden());
              EXPECT_DOUBLE_EQ(c.contentHeight(), c._labelRealPrice->frame().maxY() + 25);
          } },
        { "the same order completed", {}, true, 3,
          [](CardDetailTableViewCell& c) {
              // Completed (data type 3), the same order shows only the paid 98 under the paid
              // caption, hides the discount and the second line, and ends 25 below it.
              EXPECT_EQ(c._labelTotal->text(), "实付 :");
              EXPECT_EQ(c._labelTotalPrice->text(), "¥ 98");
              EXPECT_TRUE(c._labelReal->isHidden());
              EXPECT_TRUE(c._labelDikou->isHidden());
              EXPECT_DOUBLE_EQ(c.contentHeight(), c._labelTotalPrice->frame().maxY() + 25);
          } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = order(c.order);
        auto cell = CardDetailTableViewCell::create();
        // Fills the texts, then lays out the frames for the same order and row kind.
        cell->setTicketData(o, true, c.isTicket, 0, c.dataType);
        cell->setTicketFrame(o, c.isTicket);
        c.check(*cell);
        // Every case also carries the cinema footer.
        EXPECT_EQ(cell->_labelCinemaName->text(), "星光影城（东直门店）");
    }
}
