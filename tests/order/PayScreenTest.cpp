// The payment page over the dev server: its pay-type rows with and without Apple Pay, the
// count-down and time-out, where each origin goes on every outcome, the three hand-offs with
// the wallet apps approving, cancelling or missing, the Apple Pay gateway's answers and form,
// and the verification schedule.
#include "PayTestSupport.h"
#include "cardpack/UserCardViewController.h"
#include "membership/BuyCardSuccessViewController.h"
#include "platform/sdk/Analytics.h"

// Inside the helpers' namespace rather than a using-directive, which would reach the
// files compiled after this one in a unity batch.
namespace paytest {

namespace {

// Every case below runs on the fixture's app over the dev server; this empty subclass only names
// the test suite.
class Pay : public PayTest {};

TEST_F(Pay, RowsOfferApplePayOnlyWhereItCanPay)
{
    // One case per device state: whether the wallet app is installed, the system version, an
    // optional screen mode, and the pay-type codes expected in order. The table shows that Apple
    // Pay is offered only with the wallet, on version 9.2 or later, and not in the 640 × 1136
    // mode.
    struct Case {
        const char* what;
        bool wallet;
        const char* version;
        std::optional<PixelSize> mode;
        std::vector<std::string> codes;
    } cases[] = {
        { "wallet with a UnionPay card", true, "9.3", std::nullopt, { "ALIPAYCASH", "WX_APP", "SXAPPLEPAY" } },
        { "system 9.2 itself", true, "9.2", std::nullopt, { "ALIPAYCASH", "WX_APP", "SXAPPLEPAY" } },
        { "no wallet", false, "9.3", std::nullopt, { "ALIPAYCASH", "WX_APP" } },
        { "system 9.1", true, "9.1", std::nullopt, { "ALIPAYCASH", "WX_APP" } },
        { "640 × 1136", true, "9.3", PixelSize { 640, 1136 }, { "ALIPAYCASH", "WX_APP" } },
    };
    // A single unpaid order serves every case, because openPay pops to the root and pushes a fresh
    // page each time.
    const std::string id = unpaidOrder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The installed set is emptied first, so a wallet from an earlier case cannot carry over
        // into a case that has none.
        app.apps->installed.clear();
        if (c.wallet)
            app.apps->installed.insert(ExternalApp::Wallet);
        // The device is reset before the version is set, because the screen mode is only set when
        // a case has one; otherwise the 640 × 1136 mode could linger into a later case.
        Device::current().resetForTesting();
        Device::current().setSystemVersion(c.version);
        if (c.mode)
            Device::current().setCurrentMode(c.mode);
        openPay(id);
        std::vector<std::string> codes;
        // A pay type without a code is recorded as an empty string, so it still shows up in the
        // comparison and cannot simply vanish.
        for (const auto& w : page->payWays())
            codes.push_back(w->payTypeCode.value_or(""));
        EXPECT_EQ(codes, c.codes);
        auto& table = *page->tablePay();
        // The table has one row more than there are pay types. Row 0 is a header of height 0, and
        // the pay types fill rows 1 to n at 50 each; rowOf counts the same way. For example, three
        // codes give four rows.
        EXPECT_EQ(table.numberOfRowsInSection(0), long(c.codes.size()) + 1);
        EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(table, IndexPath::forRow(0, 0)), 0);
        EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(table, IndexPath::forRow(1, 0)), 50);
        // Because of the header row, the last pay-type row has index codes.size(), not
        // codes.size() − 1.
        auto last = std::dynamic_pointer_cast<PayTableViewCell>(page->tableViewCellForRowAtIndexPath(table, IndexPath::forRow(long(c.codes.size()), 0)));
        auto first = std::dynamic_pointer_cast<PayTableViewCell>(page->tableViewCellForRowAtIndexPath(table, IndexPath::forRow(1, 0)));
        // Only the last row hides its separator line. With two types, row 1 shows the line and row
        // 2 hides it.
        EXPECT_TRUE(last->_labelLine->isHidden());
        EXPECT_FALSE(first->_labelLine->isHidden());
        // The UnionPay mark appears on the last row only when there are three types, that is, when
        // the Apple Pay row is last.
        EXPECT_EQ(bool(last->_imageViewUnionPay->image()), c.codes.size() == 3);
    }
}

TEST_F(Pay, PageShowsTheAmountAndTheChoiceOnlyMarks)
{
    // The price is passed in fen. Here "1.0" fen should read as ￥0.01 on the total label.
    openPay(unpaidOrder(), std::nullopt, 4, false, "1.0");
    EXPECT_EQ(page->labelTotalPrice()->text(), "合计：￥0.01 元");
    EXPECT_TRUE(app.showsText("支付宝支付"));
    // Requests are cleared so the next checks can show that choosing a row and tapping pay without
    // a choice send nothing.
    app.transport->clearRequests();
    ASSERT_TRUE(zqtest::tap(page->btnPay()));
    EXPECT_EQ(tips->shown.back(), "请选择支付方式");
    // The check button of row 1 is tapped and then the WeChat label. The selection follows the
    // last tap, which makes row 2 the chosen row.
    ASSERT_TRUE(zqtest::tap(page->checkButton(1)));
    zqtest::tapText("微信支付");
    EXPECT_EQ(page->selectedRow(), 2);
    EXPECT_TRUE(app.transport->requests().empty());
    // The second remaining type is WeChat Pay, which is not installed here: nothing is asked.
    ASSERT_TRUE(zqtest::tap(page->btnPay()));
    app.runUntilIdle();
    EXPECT_EQ(tips->shown.back(), "没有安装微信");
    EXPECT_TRUE(app.transport->requestsTo(kPayData).empty());
    EXPECT_FALSE(hud());
    // The tap on the WeChat row is still recorded as an analytics event, even though no payment
    // was asked for.
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).back(), "paySelectEventClickWeChatBtn");
}

TEST_F(Pay, CountDownShowsItsStartTwiceThenTimesOut)
{
    // 65 s left when the list arrives.
    app.transport->on(kPayTypes, [](const HttpRequest&) {
        // The deadline is computed when the reply is built, so it lies 65 s after the moment the
        // list arrives.
        return FakeReply::json(ok({ { "list", Json::array() }, { "payEndTime", RunLoop::main().wallClockMillis() + 65000 } }));
    });
    openPay("T1", std::nullopt, 4); // the list came 0.6 s ago
    // openPay has already advanced 0.6 s, yet the label still shows the full 01:05.
    EXPECT_EQ(page->lableTime()->text(), "01:05");
    app.advance(0.5);
    // At 1.1 s the start value is still shown, so 01:05 appears on two ticks before the count
    // moves on.
    EXPECT_EQ(page->lableTime()->text(), "01:05");
    app.advance(1);
    EXPECT_EQ(page->lableTime()->text(), "01:04");
    // This advances to 65.9 s after the list arrived: past the nominal 65 s, but the time-out has
    // not fired yet.
    app.advance(65.9 - 2.1);
    EXPECT_TRUE(std::find(tips->shown.begin(), tips->shown.end(), "订单支付超时") == tips->shown.end());
    // At 66.1 s the time-out fires, so it lands about a second after the nominal deadline.
    app.advance(0.2);
    EXPECT_EQ(tips->shown.back(), "订单支付超时");
    EXPECT_EQ(page->lableTime()->text(), "00:00");
    // The page stays on top for about 2 s after the tip (68.0 s here) and pops by 68.3 s.
    app.advance(1.9);
    EXPECT_EQ(top(), page);
    app.advance(0.3);
    EXPECT_EQ(topIndex(), 1); // count − 4 of a stack of five

    // Past the deadline when the list comes: "00:00", no count-down, no time-out.
    tips->shown.clear();
    // The deadline is already 1 s in the past when the list is served.
    app.transport->on(kPayTypes, ok({ { "list", Json::array() }, { "payEndTime", RunLoop::main().wallClockMillis() - 1000 } }));
    openPay("T1", std::nullopt, 4);
    EXPECT_EQ(page->lableTime()->text(), "00:00");
    EXPECT_FALSE(page->countingDown());
    // Even 70 s later nothing fires, because no count-down was ever started.
    app.advance(70);
    EXPECT_TRUE(tips->shown.empty());
    EXPECT_EQ(top(), page);
}

TEST_F(Pay, EachOriginGoesWhereItsRouteSaysOnEveryOutcome)
{
    // The outcomes are cast to int in the trace, so a failure report names its outcome by number,
    // from 0 for ListFails to 4 for Verified.
    enum Outcome { ListFails, CancelOk, CancelFails, TimeOut, Verified };
    // For each origin: the view name passed to the page, whether concessions were bought, how many
    // plain screens lie beneath the page, and the stack positions expected after a cancel and
    // after a time-out.
    struct Route {
        const char* what;
        std::optional<std::string> origin;
        bool haveSale;
        size_t below;
        long cancelTo, timeOutTo; // positions, 0 the root
    } routes[] = {
        { "ticket route", std::nullopt, false, 4, 2, 1 },
        { "ticket route with concessions", std::nullopt, true, 5, 2, 1 },
        { "ticket route, page pushed third", std::nullopt, false, 2, 0, 0 },
        { "seat page's order detail", std::string("ChooseSeatView"), false, 3, 2, 0 },
        { "card pack's order detail", std::string("CardDetailView"), false, 2, 1, 0 },
        { "member card", std::string("UserVIPView"), false, 2, 0, 0 },
    };
    // Every route is tried with every outcome, which makes 30 runs, each on a fresh page.
    for (const auto& r : routes) {
        for (Outcome o : { ListFails, CancelOk, CancelFails, TimeOut, Verified }) {
            SCOPED_TRACE(std::string(r.what) + " outcome " + std::to_string(o));
            const std::int64_t now = RunLoop::main().wallClockMillis();
            // Only the TimeOut run gets a deadline 3 s away; the others get 10 minutes, so the
            // count-down cannot interfere with them.
            Json list = ok({ { "list", Json::array() }, { "payEndTime", now + (o == TimeOut ? 3000 : 600000) }, { "notNeedPay", 1 } });
            // Each handler is set anew in every run, so a failing reply from one run never serves
            // the next.
            if (o == ListFails)
                app.transport->on(kPayTypes, [](const HttpRequest&) { return fail(-5, "服务繁忙"); });
            else
                app.transport->on(kPayTypes, list);
            if (o == CancelFails)
                app.transport->on(kCancel, [](const HttpRequest&) { return fail(-22, "订单已支付，不能取消"); });
            else
                app.transport->on(kCancel, ok({ { "seatNumbers", "501,502" } }));
            // The status reply says paid, so in the Verified run verification ends at its first
            // answer.
            app.transport->on(kStatus, ok({ { "orderId", "T2" }, { "orderStatus", 10 }, { "payStatus", 1 } }));
            app.transport->on(kInfo, ok({ { "orderId", "T2" } }));
            HomeLinks::clearCalls();
            tips->shown.clear();
            // The recorder is created here, so it only sees notifications posted during this run.
            PurchasePosted posted;
            openPay("T2", r.origin, r.below, r.haveSale);
            // An origin of UserVIPView counts as the member card; any other named origin counts as
            // an order detail. The ticket route, which has no origin, is neither.
            const bool vip = r.origin == std::optional<std::string>("UserVIPView");
            const bool detail = r.origin && !vip;
            // The time label is hidden only for the member card origin.
            EXPECT_EQ(page->lableTime()->isHidden(), vip);
            switch (o) {
            case ListFails:
                EXPECT_EQ(tips->shown, std::vector<std::string> { "服务繁忙" });
                app.advance(3.1);
                // When the list fails, only the member card origin leaves, returning to the root
                // after about 3 s. Every other origin keeps the page on top, at index stack.size()
                // − 1.
                EXPECT_EQ(topIndex(), vip ? 0 : long(stack.size()) - 1);
                break;
            case CancelOk:
            case CancelFails: {
                // This point, 36.5 pt in from the bottom-left corner of a 667-pt-high screen, is
                // where the test taps to go back. The back test further down taps the same spot.
                zqtest::tap(Point { 36.5, 667 - 36.5 });
                ASSERT_TRUE(alert());
                EXPECT_EQ(alert()->title(), "是否取消订单");
                EXPECT_EQ(alert()->buttonTitles(), (std::vector<std::string> { "否", "是" }));
                // Button 1 is "是", which confirms the cancel.
                alert()->dismissWithButton(1);
                app.runUntilIdle();
                app.advance(0.6);
                EXPECT_EQ(topIndex(), r.cancelTo);
                // The count-down stops after a cancel whether the server accepted it or not.
                EXPECT_FALSE(page->countingDown());
                if (o == CancelFails) {
                    // A refused cancel shows the server's message as the only tip, yet the page
                    // still leaves to the cancelTo position.
                    EXPECT_EQ(tips->shown, std::vector<std::string> { "订单已支付，不能取消" });
                }
                // The cancel notifications are posted only for order-detail origins. The ticket
                // route and the member card post neither.
                EXPECT_EQ(posted.count("notifition_cancelOrderSuccess"), detail && o == CancelOk ? 1u : 0u);
                EXPECT_EQ(posted.count("notifition_cancelOrderFailed"), detail && o == CancelFails ? 1u : 0u);
                if (detail && o == CancelOk) {
                    // The cancel reply's seatNumbers string, "501,502", is passed on unchanged as
                    // seatArray in the success notification's user info.
                    EXPECT_EQ(posted.infos[0], (Json { { "seatArray", "501,502" } }));
                }
                break;
            }
            case TimeOut:
                // The deadline is 3 s away, so the tip has shown by 3.5 s, and the page has gone
                // to timeOutTo by 5.7 s.
                app.advance(3.5);
                EXPECT_EQ(tips->shown.back(), "订单支付超时");
                app.advance(2.2);
                EXPECT_EQ(topIndex(), r.timeOutTo);
                break;
            case Verified:
                // No row is chosen: with an empty list and notNeedPay set, the pay button alone
                // leads on to verification.
                ASSERT_TRUE(zqtest::tap(page->btnPay()));
                app.runUntilIdle();
                app.advance(1.2);
                if (vip) {
                    // The card purchase result, which polls the card order itself.
                    auto result = std::dynamic_pointer_cast<BuyCardSuccessViewController>(top());
                    ASSERT_TRUE(result);
                    EXPECT_TRUE(result->isPolling());
                    // The result page's timer is stopped so its polling does not run on into the
                    // next route.
                    result->stopTimer();
                } else {
                    ASSERT_TRUE(finishPage());
                    // The finish page receives the same view name the payment page was given.
                    EXPECT_EQ(finishPage()->viewName(), r.origin);
                    // The default price of "3500.0" fen shows as 35.
                    EXPECT_EQ(finishPage()->payPrice(), "35");
                }
                break;
            }
            // Requests are cleared so each run's checks only see that run's traffic.
            app.transport->clearRequests();
        }
    }
}

TEST_F(Pay, ProvidersApproveCancelOrAreMissing)
{
    enum Answer { Approve, Cancel, Missing };
    struct Case {
        const char* code;
        Answer answer;
        // Whether the order should end up paid. There is no Apple Pay case without the wallet,
        // because without it the Apple Pay row is never offered.
        bool paid;
    } cases[] = {
        { "ALIPAYCASH", Approve, true }, { "ALIPAYCASH", Cancel, false }, { "ALIPAYCASH", Missing, false },
        { "WX_APP", Approve, true },     { "WX_APP", Cancel, false },     { "WX_APP", Missing, false },
        { "SXAPPLEPAY", Approve, true }, { "SXAPPLEPAY", Cancel, false },
    };
    ApplePayGatewayRequest::setBackend(nullptr); // the wallet's gateway pays at the dev server
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.answer));
        app.apps->installed.clear();
        // Approve and Cancel install every wallet app; Missing leaves none installed.
        if (c.answer != Missing)
            app.apps->installAll();
        const std::string id = unpaidOrder();
        openPay(id);
        app.transport->clearRequests();
        tips->shown.clear();
        ASSERT_TRUE(pay(rowOf(c.code)));
        app.runUntilIdle();
        // Every case fetches pay data exactly once, except WeChat without its app, which stops
        // before asking. Alipay without its app still asks.
        EXPECT_EQ(app.transport->requestsTo(kPayData).size(), std::string(c.code) == "WX_APP" && c.answer == Missing ? 0u : 1u);
        if (std::string(c.code) == "SXAPPLEPAY") {
            auto sheet = page->paymentSheet();
            ASSERT_TRUE(sheet);
            // Half a second lets the payment sheet present before it is answered.
            app.advance(0.5);
            if (c.answer == Approve)
                sheet->authorize();
            else
                sheet->cancel();
        } else if (c.answer != Missing) {
            // Alipay and WeChat hand off to the wallet app, so a pending request must be waiting
            // for an answer.
            ASSERT_TRUE(app.apps->hasPendingRequest());
            if (c.answer == Approve)
                app.apps->approve();
            else
                app.apps->cancel();
        }
        app.runUntilIdle();
        // 2.5 s gives a paid order time to verify and reach the result page.
        app.advance(2.5);
        EXPECT_EQ(bool(finishPage()), c.paid);
        app.advance(3); // the award pop-up lands on the result page
        // The dev server's own record confirms whether the money actually arrived.
        EXPECT_EQ(serverOrder(id)["payStatus"], c.paid ? 1 : 0);
        if (!c.paid) {
            EXPECT_EQ(top(), page);
            // A cancelled or missing hand-off starts no verification and never asks for the
            // status.
            EXPECT_FALSE(page->verifying());
            EXPECT_TRUE(app.transport->requestsTo(kStatus).empty());
        }
    }
}

TEST_F(Pay, RefusedPayDataGoesBackFourOrOpensTheCardPackButCountsAsPaidForWeChat)
{
    app.apps->installAll();
    struct Case {
        const char* code;
        long status;
        // -37 opens the card pack for Alipay and Apple Pay, but WeChat treats it as paid and
        // starts verifying. -38 goes back to the second screen, index 1.
        const char* landed; // "back", "card pack", "verifying"
    } cases[] = {
        { "ALIPAYCASH", -37, "card pack" }, { "SXAPPLEPAY", -37, "card pack" }, { "WX_APP", -37, "verifying" },
        { "ALIPAYCASH", -38, "back" },      { "WX_APP", -38, "back" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.status));
        // c is captured by value, so each case's handler answers with that case's own status.
        app.transport->on(kPayData, [c](const HttpRequest&) { return fail(c.status, "订单已支付"); });
        // The status stays unpaid, so a verifying WeChat case keeps polling instead of ending.
        app.transport->on(kStatus, ok({ { "orderId", "X" }, { "orderStatus", 10 }, { "payStatus", 0 } }));
        openPay(unpaidOrder(), std::nullopt, 4);
        app.transport->clearRequests();
        ASSERT_TRUE(pay(rowOf(c.code)));
        app.runUntilIdle();
        app.advance(0.6);
        // The checks are tried in order. The card pack counts only for -37; next comes
        // verification; then being back at index 1. Anything else reads "elsewhere" and fails the
        // check.
        const std::string landed = c.status == -37 && std::dynamic_pointer_cast<UserCardViewController>(top()) ? "card pack"
            : page->verifying()                                                                            ? "verifying"
            : topIndex() == 1                                                                              ? "back"
                                                                                                           : "elsewhere";
        EXPECT_EQ(landed, c.landed);
        if (landed == "verifying") {
            // Asked by the order id; no report without a payment-order id.
            app.advance(5);
            EXPECT_EQ(bodies(kStatus).back()["orderId"], page->orderId());
            EXPECT_TRUE(app.transport->requestsTo(kReport).empty());
        }
        // The handlers are removed so the next case, and later tests, reach the dev server again.
        app.transport->remove(kPayData);
        app.transport->remove(kStatus);
    }
}

TEST_F(Pay, GatewayAnswersDecideTheSheetAndOnlyZeroVerifies)
{
    app.apps->installAll();
    struct Case {
        long code;
        PKPaymentAuthorizationViewController::Phase sheet;
        // Code 0 lets the sheet succeed with no tip. Codes 1 and 3 fail the sheet. Code 5 leaves
        // it authorizing. Every non-zero code shows the gateway's message as the tip.
        const char* tip;
    } cases[] = {
        { 0, PKPaymentAuthorizationViewController::Phase::Succeeded, nullptr },
        { 1, PKPaymentAuthorizationViewController::Phase::Failed, "银行卡余额不足" },
        { 3, PKPaymentAuthorizationViewController::Phase::Failed, "银行卡余额不足" },
        { 5, PKPaymentAuthorizationViewController::Phase::Authorizing, "银行卡余额不足" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The gateway's record is cleared so the size check only counts this case's submission.
        gateway->submitted.clear();
        tips->shown.clear();
        app.transport->on(kStatus, ok({ { "orderId", "X" }, { "orderStatus", 10 }, { "payStatus", 0 } }));
        const std::string id = unpaidOrder();
        openPay(id);
        ASSERT_TRUE(pay(rowOf("SXAPPLEPAY")));
        app.runUntilIdle();
        app.advance(0.5);
        auto sheet = page->paymentSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->request()->merchantIdentifier, "zezedavu.dir.ivedizivuzoroz");
        // The sheet lists a single summary item.
        EXPECT_EQ(sheet->summaryItems().size(), 1u);
        sheet->authorize();
        app.runUntilIdle();
        ASSERT_EQ(gateway->submitted.size(), 1u);
        // Each submission pairs the form text with the payment method type. Here the wallet's card
        // is a debit card.
        EXPECT_EQ(gateway->submitted[0].second, PKPaymentMethodType::Debit);
        // For a non-zero code, the message passed here is exactly the tip the page is expected to
        // show.
        gateway->answer(c.code, c.code ? "银行卡余额不足" : "支付成功");
        app.runUntilIdle();
        EXPECT_EQ(sheet->phase(), c.sheet);
        if (c.tip)
            EXPECT_EQ(tips->shown, std::vector<std::string> { c.tip });
        else {
            EXPECT_TRUE(tips->shown.empty());
        }
        // Only code 0 starts verification.
        EXPECT_EQ(page->verifying(), c.code == 0);
        app.advance(1.5);
        // The cleanup stops the page's timer. A sheet that has not finished gets 31 s more to end
        // on its own before the next case starts.
        page->stopTimer();
        if (sheet->phase() != PKPaymentAuthorizationViewController::Phase::Finished)
            app.advance(31);
        app.transport->remove(kStatus);
    }
}

TEST_F(Pay, GatewayFormKeepsTheKeyOrderWithTheTokenAfterTheSignature)
{
    app.apps->installAll();
    const std::string id = unpaidOrder();
    openPay(id);
    ASSERT_TRUE(pay(rowOf("SXAPPLEPAY")));
    app.runUntilIdle();
    app.advance(0.5);
    ASSERT_TRUE(page->paymentSheet());
    page->paymentSheet()->authorize();
    app.runUntilIdle();
    ASSERT_EQ(gateway->submitted.size(), 1u);
    const std::string form = gateway->submitted[0].first;
    std::vector<std::string> keys;
    std::map<std::string, std::string> values;
    // The form is split at "&v_" rather than at "&", because its values are not percent-encoded
    // and the token may itself contain '&'. For example, "v_mid=1&v_oid=2" yields "v_mid=1", then
    // "v_oid=2". The search starts after at, so each pass finds the next key.
    for (size_t at = 0; at < form.size();) {
        size_t amp = form.find("&v_", at + 1);
        std::string pair = form.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        // Only the first '=' separates key from value, so a value that contains '=' stays whole.
        const size_t eq = pair.find('=');
        keys.push_back(pair.substr(0, eq));
        values[keys.back()] = pair.substr(eq + 1);
        at = amp == std::string::npos ? form.size() : amp + 1;
    }
    // There are 17 keys in a fixed order, with the token in v_paymentinfo placed right after the
    // v_md5info signature.
    EXPECT_EQ(keys, (std::vector<std::string> { "v_mid", "v_oid", "v_rcvname", "v_rcvaddr", "v_rcvtel", "v_rcvpost", "v_amount", "v_ymd",
                                                "v_orderstatus", "v_ordername", "v_moneytype", "v_url", "v_md5info", "v_paymentinfo",
                                                "v_ordip", "v_pmode", "v_transtype" }));
    // The server's values as they are (no percent-encoding), the token as the wallet gave it.
    EXPECT_EQ(values["v_rcvname"], "影迷");
    // v_oid carries the payment-order id the page received, not the ticket order id.
    EXPECT_EQ(values["v_oid"], page->newOrderId());
    // The token must still parse as JSON, which shows it was passed on unaltered.
    EXPECT_TRUE(json::parse(values["v_paymentinfo"]).has_value());
    EXPECT_EQ(values["v_amount"].find('%'), std::string::npos);
}

TEST_F(Pay, SheetEndingWhileTheGatewayWorksShowsTheWaitingAlert)
{
    app.apps->installAll();
    openPay(unpaidOrder());
    ASSERT_TRUE(pay(rowOf("SXAPPLEPAY")));
    app.runUntilIdle();
    app.advance(0.5);
    auto sheet = page->paymentSheet();
    ASSERT_TRUE(sheet);
    sheet->authorize();
    app.runUntilIdle();
    // The wallet gives up waiting; the gateway still works.
    app.advance(PKPaymentAuthorizationViewController::kAuthorizationTimeout + 1);
    ASSERT_TRUE(page->alertVC());
    EXPECT_EQ(page->alertVC()->message(), "支付正在进行中，请等待支付结果");
    EXPECT_TRUE(page->alertVC()->isVisible());
    // A success that arrives late still dismisses the waiting alert and starts verification.
    gateway->answer(0, "支付成功");
    app.runUntilIdle();
    EXPECT_FALSE(page->alertVC());
    EXPECT_TRUE(page->verifying());
}

TEST_F(Pay, SheetThatCannotBeMadeTellsThePaymentEnvironmentIsMissing)
{
    openPay(unpaidOrder());
    // An empty model is passed in; the sheet cannot be made from it.
    page->applePay(std::make_shared<ApplePayModel>()); // no wallet here
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "提示");
    EXPECT_EQ(alert()->message(), "授权页面对象创建失败,支付环境不满足");
    EXPECT_EQ(alert()->buttonTitles(), std::vector<std::string> { "确定" });
    EXPECT_FALSE(page->paymentSheet());
}

TEST_F(Pay, PayDataNoProviderCanTakeIsAnsweredWithTheAlert)
{
    app.apps->installAll();
    struct Case {
        const char* code;
        // Pay data that no provider can take: WeChat XML without the needed fields, or empty; and,
        // for Apple Pay, truncated JSON or a JSON array.
        const char* formXml;
    } cases[] = {
        { "WX_APP", "<xml>partnerid</xml>" }, { "WX_APP", "" },
        { "SXAPPLEPAY", "{\"v_amount\": " }, { "SXAPPLEPAY", "[1, 2]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.formXml);
        // The text is copied into a std::string so the reply handler keeps its own copy.
        const std::string formXml = c.formXml;
        app.transport->on(kPayData, [formXml](const HttpRequest&) {
            return FakeReply::json(ok({ { "payOrderId", "P1" }, { "formXml", formXml } }));
        });
        openPay(unpaidOrder());
        ASSERT_TRUE(pay(rowOf(c.code)));
        app.runUntilIdle();
        app.advance(0.6);
        // Every malformed form gets the same alert that a sheet which cannot be made gets.
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->title(), "提示");
        EXPECT_EQ(alert()->message(), "授权页面对象创建失败,支付环境不满足");
        EXPECT_FALSE(app.apps->hasPendingRequest());
        EXPECT_FALSE(page->paymentSheet());
        EXPECT_EQ(top(), page);
        // The alert is dismissed so it does not count as the next case's alert.
        alert()->dismiss();
        app.transport->remove(kPayData);
    }
}

TEST_F(Pay, VerificationSchedule)
{
    struct Case {
        const char* what;
        // Status answers are counted from 1 per case, so 0 never matches and such a case never
        // becomes paid.
        int paidAt;      // the status answer that says paid (0: never)
        int stopAt;      // the report answer that says canContinue 0 (0: never)
        bool statusFails;
        int wait;
        // Reports begin at tick 3 and are sent only on ticks whose status answer was unpaid. In
        // the paid-at-fourth case, tick 3 reports and tick 4 ends the run.
        std::vector<std::string> reports; // "requestTime" of each report
        const char* tip;
        bool result;
    } cases[] = {
        { "paid at once", 1, 0, false, 3, {}, nullptr, true },
        { "paid at the fourth answer", 4, 0, false, 6, { "3" }, nullptr, true },
        { "the server ends reporting at tick 5", 0, 5, false, 8, { "3", "4", "5" }, "支付失败,请重试.", false },
        { "sixty ticks", 0, 0, false, 65, {}, "支付失败,请重试.", false },
        { "status request fails", 0, 0, true, 3, {}, "服务繁忙", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The shared counter survives copies of the handler and counts the status requests.
        auto polls = std::make_shared<int>(0);
        app.transport->on(kPayTypes, ok({ { "list", Json::array() }, { "payEndTime", RunLoop::main().wallClockMillis() + 900000 }, { "notNeedPay", 1 } }));
        app.transport->on(kStatus, [polls, c](const HttpRequest&) {
            ++*polls;
            if (c.statusFails)
                return fail(-5, "服务繁忙");
            return FakeReply::json(ok({ { "orderId", "T3" }, { "orderStatus", 10 }, { "payStatus", *polls == c.paidAt ? 1 : 0 } }));
        });
        app.transport->on(kReport, [c](const HttpRequest& r) {
            // requestTime arrives as a string in the request body "b". A stopAt of 5, for example,
            // stops on "5"; a stopAt of 0 never stops.
            const bool stop = c.stopAt && r.json["b"].value("requestTime", "") == std::to_string(c.stopAt);
            return FakeReply::json(ok({ { "canContinue", stop ? 0 : 1 } }));
        });
        app.transport->on(kInfo, ok({ { "orderId", "T3" } }));
        tips->shown.clear();
        openPay("T3");
        app.transport->clearRequests();
        ASSERT_TRUE(zqtest::tap(page->btnPay()));
        // The pay tap gives the page the payment-order id "1" at once, and every report carries
        // this id.
        EXPECT_EQ(page->newOrderId(), "1");
        // The loading box shows while verification runs.
        EXPECT_TRUE(hud());
        // Ticks are about a second apart; sixty ticks fit in 65.5 s.
        app.advance(c.wait + 0.5);
        std::vector<std::string> reports;
        for (const auto& b : bodies(kReport)) {
            reports.push_back(b.value("requestTime", ""));
            EXPECT_EQ(b.value("payOrderId", ""), "1");
        }
        if (std::string(c.what) == "sixty ticks") {
            // The sixty-tick case is checked by count rather than by a list of 58 entries.
            EXPECT_EQ(reports.size(), 58u); // ticks 3 to 60
            EXPECT_EQ(bodies(kStatus).size(), 60u);
        } else {
            EXPECT_EQ(reports, c.reports);
        }
        EXPECT_FALSE(page->verifying());
        EXPECT_EQ(bool(finishPage()), c.result);
        if (c.tip) {
            EXPECT_EQ(tips->shown.back(), c.tip);
        }
        if (!c.result) {
            // After a failed verification the count-down runs again, except when the status
            // request itself failed.
            EXPECT_EQ(page->countingDown(), !c.statusFails);
        }
    }
}

TEST_F(Pay, SecondAttemptGetsItsOwnTicksAndAStartWhileOneRunsDoesNothing)
{
    // The reports end at tick 4, so the first attempt fails at about 4 s.
    app.transport->on(kPayTypes, ok({ { "list", Json::array() }, { "payEndTime", RunLoop::main().wallClockMillis() + 900000 }, { "notNeedPay", 1 } }));
    app.transport->on(kStatus, ok({ { "orderId", "T4" }, { "orderStatus", 10 }, { "payStatus", 0 } }));
    app.transport->on(kReport, [](const HttpRequest& r) {
        return FakeReply::json(ok({ { "canContinue", r.json["b"].value("requestTime", "") == "4" ? 0 : 1 } }));
    });
    openPay("T4");
    app.transport->clearRequests();
    ASSERT_TRUE(zqtest::tap(page->btnPay()));
    app.advance(2.5);
    // This second start comes after ticks 1 and 2.
    page->orderIsSuccess(); // a second start while one runs
    // The count still reads 2, so the second start neither reset the count nor restarted it.
    EXPECT_EQ(page->paySuccessCountTime(), 2);
    page->onButtonPay(); // ignored while verifying (the loading box covers the button anyway)
    app.advance(3);
    EXPECT_FALSE(page->verifying());
    EXPECT_EQ(tips->shown.back(), "支付失败,请重试.");
    app.transport->clearRequests();
    // A fresh attempt counts its ticks from 1 again, so its first report is "3" once more.
    ASSERT_TRUE(zqtest::tap(page->btnPay()));
    app.advance(3.5);
    ASSERT_FALSE(bodies(kReport).empty());
    EXPECT_EQ(bodies(kReport).front().value("requestTime", ""), "3");
    // Only "4" stops the reports, so by 3.5 s the new attempt is still verifying.
    EXPECT_TRUE(page->verifying());
}

TEST_F(Pay, DeadlineDuringVerificationWaitsForItsEnd)
{
    // The deadline falls 3 s in, while verification is still running.
    app.transport->on(kPayTypes, ok({ { "list", Json::array() }, { "payEndTime", RunLoop::main().wallClockMillis() + 3000 }, { "notNeedPay", 1 } }));
    app.transport->on(kStatus, ok({ { "orderId", "T5" }, { "orderStatus", 10 }, { "payStatus", 0 } }));
    app.transport->on(kReport, [](const HttpRequest& r) {
        return FakeReply::json(ok({ { "canContinue", r.json["b"].value("requestTime", "") == "6" ? 0 : 1 } }));
    });
    openPay("T5", std::nullopt, 4);
    ASSERT_TRUE(zqtest::tap(page->btnPay()));
    app.advance(5);
    // At 5 s the deadline has passed, but the page waits rather than timing out in the middle of
    // verification.
    EXPECT_TRUE(page->verifying());
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(std::find(tips->shown.begin(), tips->shown.end(), "订单支付超时") == tips->shown.end());
    app.advance(2.5);
    EXPECT_FALSE(page->verifying());
    // The reports end at tick 6; only then does the time-out tip show.
    EXPECT_EQ(tips->shown.back(), "订单支付超时");
    app.advance(2.2);
    // About 2 s after the tip, the page pops back to index 1.
    EXPECT_EQ(topIndex(), 1);
}

// The wallet approved and the dev server holds the money, but the order's status cannot be
// read: the page neither cancels the order nor offers to, and does not take a second payment;
// back and pay ask the status again and, still unread, tell the user the payment may have gone
// through and where to look.
TEST_F(Pay, ApprovedOrderWhoseStatusCannotBeReadIsNeverOfferedForCancelling)
{
    app.apps->installAll();
    struct Case {
        const char* what;
        std::function<FakeReply()> status;
        // A dropped request goes unanswered until it fails, about 61 s here; the error replies
        // fail within 1.5 s.
        double answerWithin; // seconds until a status request has failed
    } cases[] = {
        { "status path dropped", [] {
             FakeReply r;
             r.drop = true;
             return r;
         }, 61 },
        { "status request timed out", [] { return FakeReply::error(-1001); }, 1.5 },
        { "server busy", [] { return fail(-5, "服务繁忙"); }, 1.5 },
    };
    const char* mayHavePaid = "暂时无法确认支付结果，订单可能已支付成功。请到卡包查看订单，请勿重复支付。";
    // Going back taps the same bottom-left point as the cancel prompt uses.
    auto back = [] { return zqtest::tap(Point { 36.5, 667 - 36.5 }); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = unpaidOrder();
        openPay(id);
        // The status handler is set after openPay and returns this case's kind of failure.
        app.transport->on(kStatus, [c](const HttpRequest&) { return c.status(); });
        ASSERT_TRUE(pay(rowOf("ALIPAYCASH")));
        app.runUntilIdle();
        ASSERT_TRUE(app.apps->hasPendingRequest());
        app.apps->approve();
        app.runUntilIdle();
        // One second for verification to start, plus the time for its status request to fail; by
        // then verification has ended.
        app.advance(1 + c.answerWithin);
        ASSERT_FALSE(page->verifying());
        // Requests are cleared so the count that follows holds only the status request that back
        // sends.
        app.transport->clearRequests();

        back();
        app.advance(c.answerWithin);
        EXPECT_EQ(app.transport->requestsTo(kStatus).size(), 1u) << "back asks the status again";
        ASSERT_TRUE(alert());
        EXPECT_NE(alert()->title(), "是否取消订单");
        EXPECT_EQ(alert()->message(), mayHavePaid);
        // Button 0 dismisses the alert and leaves the page on top for the pay tap that follows.
        alert()->dismissWithButton(0);
        app.runUntilIdle();

        ASSERT_TRUE(zqtest::tap(page->btnPay()));
        app.advance(c.answerWithin);
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message(), mayHavePaid);
        EXPECT_TRUE(app.transport->requestsTo(kPayData).empty()) << "no second payment";
        EXPECT_TRUE(app.transport->requestsTo(kCancel).empty());
        EXPECT_EQ(top(), page);
        // Button 1 opens the card pack.
        alert()->dismissWithButton(1);
        app.runUntilIdle();
        app.advance(0.6);
        EXPECT_TRUE(std::dynamic_pointer_cast<UserCardViewController>(top())) << "the card pack shows the order";
        EXPECT_NE(serverOrder(id)["orderStatus"], 100) << "the paid order is not cancelled";
        app.transport->remove(kStatus);
    }

    // Once the status reads again, back goes on by the answer: paid opens the result page, not
    // paid asks to cancel as before.
    for (const bool paid : { true, false }) {
        SCOPED_TRACE(paid ? "paid" : "not paid");
        openPay(unpaidOrder());
        app.transport->on(kStatus, [](const HttpRequest&) { return FakeReply::error(-1001); });
        ASSERT_TRUE(pay(rowOf("ALIPAYCASH")));
        app.runUntilIdle();
        app.apps->approve();
        app.runUntilIdle();
        app.advance(2.5);
        ASSERT_FALSE(page->verifying());
        // Once the handler is removed, the dev server answers, and it holds the payment. The other
        // branch serves a readable unpaid status.
        if (paid)
            app.transport->remove(kStatus); // the dev server answers: paid
        else
            app.transport->on(kStatus, ok({ { "orderId", page->orderId() }, { "orderStatus", 10 }, { "payStatus", 0 } }));
        back();
        app.advance(1);
        EXPECT_EQ(bool(finishPage()), paid);
        if (!paid) {
            ASSERT_TRUE(alert());
            EXPECT_EQ(alert()->title(), "是否取消订单");
            // Button 0 is "否", which leaves the order uncancelled.
            alert()->dismissWithButton(0);
        }
        app.advance(4); // the award pop-up lands on the result page
        app.transport->remove(kStatus);
    }
}

TEST_F(Pay, LateAnswersAfterThePageLeftOpenNothing)
{
    app.apps->installAll();
    const std::string id = unpaidOrder();
    openPay(id);
    ASSERT_TRUE(pay(rowOf("ALIPAYCASH")));
    app.runUntilIdle();
    ASSERT_TRUE(app.apps->hasPendingRequest());
    // The page is popped while the wallet's answer is still pending.
    app.navigation()->popViewController(false);
    app.runUntilIdle();
    // The approval arrives only after the page is gone.
    app.apps->approve();
    app.runUntilIdle();
    app.advance(3);
    EXPECT_FALSE(page->verifying());
    EXPECT_FALSE(finishPage());
    // The money still arrived at the server; the card pack offers the order.
    EXPECT_EQ(serverOrder(id)["payStatus"], 1);
}

TEST_F(Pay, MemberCardConfirmationIsToldThroughThePage)
{
    // Counts how often the page passes the member-card confirmation on.
    struct Told : reLoadMemberDelegate {
        void getMemberCard() override { ++count; }
        int count = 0;
    };
    auto told = std::make_shared<Told>();
    openPay("C1", std::string("UserVIPView"), 2);
    page->set_Delegate(told);
    page->payLoadMember();
    EXPECT_EQ(told->count, 1);
    // This drops the test's only reference, so the second call below must not reach the counter.
    told.reset();
    page->payLoadMember(); // a confirmation that is gone is not called
}

} // namespace

} // namespace paytest
