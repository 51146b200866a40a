// The goods, coupon and red-packet pop-ups over the dev server's demo account: the top row's
// state at opening, staff-code entry and its answers, button redemption with its confirmation,
// the coupon's rows by item kind, the red packet's use state, and the rows' texts and heights.
#include "CardPackTestSupport.h"
#include "ExView/HudOverlayView.h"
#include "cardpack/ReceiveCouponView.h"
#include "cardpack/ReceiveGoodsView.h"
#include "cardpack/ReceiveRedPacketView.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"
#include "services/ServicesOrder.h"

#include <gtest/gtest.h>

using cardpacktest::CardPackPosted;

namespace {

// Redemption calls go to these paths: goods to the first, coupons to the second. Tests script
// replies on them with app.transport->on and count the calls sent there with sent().
const std::string kExchangePath = "/api/cardPack/exchangeGoods";
const std::string kUseCouponPath = "/api/cardPack/useCoupon";

// Records when each tip went, so its time on screen can be read.
class TimedTips : public cardpacktest::TipLog {
public:
    // Stamps the run loop time and sets hiddenAfter back to -1, so every new tip is timed from
    // zero. A fresh View is returned each time so that dismiss() can tell whether it is closing
    // this tip or an older one.
    std::shared_ptr<View> show(Kind kind, const std::string& text, const std::shared_ptr<View>& view) override
    {
        TipLog::show(kind, text, view);
        shownAt = RunLoop::main().now();
        hiddenAfter = -1;
        box = std::make_shared<View>();
        return box;
    }
    // A hide ends the timing whatever view it names. A dismiss ends it only when it names the box
    // the latest show() returned.
    void hide(const std::shared_ptr<View>&) override { gone(); }
    void dismiss(const std::shared_ptr<View>& shown) override
    {
        if (shown == box)
            gone();
    }
    // shownAt stays -1 until the first tip. hiddenAfter is -1 while the latest tip is still up;
    // otherwise it holds the seconds it stayed. For example, shown at 10.0 and hidden at 11.0
    // gives 1.
    double shownAt = -1;
    double hiddenAfter = -1;

private:
    void gone()
    {
        // Only the first hide after a show is recorded, so later hide or dismiss calls keep that
        // duration. Nothing is recorded before any tip has been shown.
        if (hiddenAfter < 0 && shownAt >= 0)
            hiddenAfter = RunLoop::main().now() - shownAt;
    }
    std::shared_ptr<View> box;
};

// Popup tests over the demo account. Each test builds the goods, coupon or red-packet view
// directly on the fixture's root screen rather than going through the card pack page.
class ReceivePopup : public cardpacktest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // This replaces the TipLog that ScreenTest::SetUp installed, so tips go to `timed` and not
        // to the inherited `tips` member. ScreenTest::TearDown still uninstalls the presenter.
        timed = std::make_shared<TimedTips>();
        TipPresenter::install(timed);
        // The hot line is saved before any popup is built, because the info row reads it; the
        // coupon rows test expects this number in its phone label.
        app.signInDemoUser();
        Config::saveHotLineTel(std::string("400-600-1234"));
        Config::saveHotLineTelTime(std::string("服务时间 9:00-22:00"));
    }

    // The demo account's valid items of a kind, as the card pack lists them.
    std::vector<std::shared_ptr<NewsCommonListModel>> validItems(long long dataType)
    {
        // Every page of the valid list: the demo user's items fill more than one.
        std::vector<std::shared_ptr<NewsCommonListModel>> out;
        // The first call goes out with no cursor. Each page's nextSeq becomes the cursor for the
        // next page. An empty or missing nextSeq ends the walk, and there are never more than ten
        // pages.
        std::optional<std::string> cursor;
        for (int pages = 0; pages < 10; ++pages) {
            // Reset on every page, so a failed call (its error callback is ignored) leaves it
            // empty and ends the loop.
            std::string next;
            ServicesOrder::getOrderList_News(
                1, cursor, true,
                [&](std::shared_ptr<NewsOrderListModel> page) {
                    for (const auto& item : page->commonList)
                        if (item->dataType && item->dataType->longLongValue() == dataType)
                            out.push_back(item);
                    next = page->nextSeq.value_or("");
                },
                [](const Error&) {});
            // The reply comes through the run loop, and the callback writes to locals captured by
            // reference, so each page must finish before the loop reads `next`.
            zqtest::runUntilIdle();
            if (next.empty())
                break;
            cursor = next;
        }
        return out;
    }
    // Looks among the goods items (dataType 4) for one with this name and fetches its detail. If
    // several match, the last reply to arrive wins. If none match, or every call fails, the result
    // is null.
    std::shared_ptr<GoodsListDetialModel> goodsNamed(const std::string& name)
    {
        std::shared_ptr<GoodsListDetialModel> found;
        for (const auto& item : validItems(4))
            if (item->goodsInfo && item->goodsInfo->goodsName == name)
                ServicesOrder::getGoodsDetial(
                    item->goodsInfo->goodsOrderId.value_or(""), [&](std::shared_ptr<GoodsListDetialModel> g) { found = g; },
                    [](const Error&) {});
        zqtest::runUntilIdle();
        return found;
    }
    // Uses the first listed item of the kind and that item's coupon info. If the kind has no
    // items, both halves of the pair are null. The first item must carry couponInfo with a
    // couponId.
    std::pair<std::shared_ptr<NewsCommonListModel>, std::shared_ptr<NewsCouponInfoModel>> coupon(long long dataType)
    {
        auto items = validItems(dataType);
        if (items.empty())
            return {};
        std::shared_ptr<NewsCouponInfoModel> info;
        ServicesOrder::getCouponInfoNew(items[0]->couponInfo->couponId->longLongValue(), dataType,
                                        [&](std::shared_ptr<NewsCouponInfoModel> c) { info = c; }, [](const Error&) {});
        zqtest::runUntilIdle();
        return { items[0], info };
    }

    // Lets 0.4 s of run loop time pass and lays out after showing, so the rows exist before tests
    // look up cells with row() or read frames.
    template <class P> std::shared_ptr<P> show(std::shared_ptr<P> popup)
    {
        popup->showOn(root->view());
        zqtest::advance(0.4);
        zqtest::layout();
        return popup;
    }
    // The goods popup always gets dataType 4. List 1 is the list where the code boxes and button
    // can appear; in the top-row table, list 2 shows a result and list 3 an empty top row.
    std::shared_ptr<ReceiveGoodsView> goodsPopup(const std::shared_ptr<GoodsListDetialModel>& g, int list = 1)
    {
        return show(ReceiveGoodsView::create(Screen::main().bounds(), nullptr, g, 4, list));
    }
    std::shared_ptr<ReceiveCouponView> couponPopup(long long dataType, int list = 1)
    {
        auto [item, info] = coupon(dataType);
        return show(ReceiveCouponView::create(Screen::main().bounds(), nullptr, info, item, static_cast<int>(dataType), list));
    }
    // Null when that row has no cell on screen or the cell is not a ReceiveGoodsTableViewCell.
    static std::shared_ptr<ReceiveGoodsTableViewCell> row(const std::shared_ptr<ReceiveItemView>& p, long r)
    {
        return std::dynamic_pointer_cast<ReceiveGoodsTableViewCell>(
            p->tableView()->cellForRowAtIndexPath(IndexPath(0, r)));
    }
    // One character per code box: ● for a box with text, _ for an empty or missing box. For
    // example, two typed digits on four boxes give "●●__".
    static std::string boxes(const std::shared_ptr<ReceiveItemView>& p)
    {
        std::string s;
        for (const auto& b : p->codeBoxes())
            s += b && !b->text().empty() ? "●" : "_";
        return s;
    }
    // Taps the top row, which raises the number pad over the code field.
    static void focusCode(const std::shared_ptr<ReceiveItemView>& p)
    {
        // Calls the table delegate directly rather than touching the row, so no hit testing is
        // involved.
        p->tableViewDidSelectRowAtIndexPath(*p->tableView(), IndexPath(0, 0));
    }
    // Reads every request the transport has recorded. Tests call clearRequests first so that the
    // count starts with their own actions.
    std::vector<HttpRequest> sent(const std::string& path) const
    {
        std::vector<HttpRequest> out;
        for (const auto& r : app.transport->requests())
            if (r.path() == path)
                out.push_back(r);
        return out;
    }

    std::shared_ptr<TimedTips> timed;
};

// The view's middle point converted with a null target, the form that touchDown and touchUp take.
Point centerOf(const std::shared_ptr<View>& v)
{
    return v->convertPointTo(Point(v->bounds().width() / 2, v->bounds().height() / 2), nullptr);
}

// A goods record as the detail call gives it; `extra` is merged over it.
std::shared_ptr<GoodsListDetialModel> goodsRecord(const Json& extra)
{
    // Defaults to a valid, unpaid-free staff-code item: useStatus 0, subOrderStatus 30,
    // refundStatus 0 and exchangeType "1". The goods exchange type is a string here, unlike the
    // coupon's number. Keys in `extra` replace these.
    Json g = { { "goodsOrderId", "ZQGDS0001" }, { "goodsName", "爆米花（大）" }, { "goodsDesc", "焦糖口味" },
               { "unit", "份" }, { "sellCount", 1 }, { "totalPrice", 3200 }, { "servicePrice", 0 },
               { "useStatus", 0 }, { "subOrderStatus", 30 }, { "refundStatus", 0 }, { "exchangeType", "1" },
               { "exchangeDesc", "请到卖品柜台出示本页面" }, { "cinemaName", "星光影城（东直门店）" },
               { "cinemaAddress", "北京市东城区东直门外大街48号" }, { "validEndTime", 1781589600000LL }, { "exchangeTime", 0 } };
    g.merge_patch(extra);
    return GoodsListDetialModel::map(g);
}

std::shared_ptr<NewsCouponInfoModel> couponRecord(const Json& extra)
{
    // For coupons, status 2 is the redeemable state, where goods use 0. exchangeType 1 again means
    // staff code.
    Json c = { { "couponId", 9001 }, { "couponName", "2D电影兑换券" }, { "couponDesc", "任意2D场次可用" }, { "couponStatus", 2 },
               { "exchangeType", 1 }, { "exchangeDesc", "请工作人员输入验证码" }, { "cinemaName", "星光影城（东直门店）" },
               { "cinemaAddress", "北京市东城区东直门外大街48号" }, { "useDate", 0 }, { "validEndDate", 1781589600000LL } };
    c.merge_patch(extra);
    return NewsCouponInfoModel::map(c);
}

std::shared_ptr<NewsCommonListModel> listItem(long long dataType)
{
    // Carries only the kind and coupon id 9001, the same id couponRecord uses. This is why the
    // button test expects 9001 in the coupon body.
    return NewsCommonListModel::map(Json{ { "dataType", dataType }, { "couponInfo", { { "couponId", 9001 } } } });
}

} // namespace

// ---- The top row at opening ----------------------------------------------------------------

TEST_F(ReceivePopup, TheTopRowStateIsFixedByTheListTheStatusAndTheExchangeType)
{
    // What the top row holds: code boxes, a redeem button, a result text, or nothing.
    enum Top { Boxes, Button, Result, Empty };
    struct Case {
        bool coupon;
        int list;
        int status; // goods useStatus or coupon couponStatus
        int exchangeType;
        Top top;
        std::string text; // the result's status text
    };
    // Goods: status 0 with exchangeType 1 gives boxes, 0 gives a button, and an unknown type (7)
    // gives nothing. List 2 always shows a result, and goods in list 3 show nothing. Coupons use
    // status 2 where goods use 0, and 3 where goods use 2 for expiry.
    const std::vector<Case> cases = {
        { false, 1, 0, 1, Boxes, "" },
        { false, 1, 0, 0, Button, "" },
        { false, 1, 0, 7, Empty, "" },
        { false, 1, 1, 1, Result, "已成功领取" },
        { false, 1, 2, 0, Result, "很遗憾,已过期" },
        { false, 2, 0, 1, Result, "已成功领取" },
        { false, 3, 0, 1, Empty, "" },
        { true, 1, 2, 1, Boxes, "" },
        { true, 1, 2, 0, Button, "" },
        { true, 1, 1, 1, Result, "已成功领取" },
        { true, 1, 3, 0, Result, "很抱歉,已过期" },
        { true, 2, 2, 1, Result, "已成功领取" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "coupon " << c.coupon << " list " << c.list << " status " << c.status
                                        << " exchangeType " << c.exchangeType);
        std::shared_ptr<ReceiveItemView> p;
        if (c.coupon)
            p = show(ReceiveCouponView::create(Screen::main().bounds(), nullptr,
                                               couponRecord({ { "couponStatus", c.status }, { "exchangeType", c.exchangeType } }),
                                               listItem(2), 2, c.list));
        else
            p = show(ReceiveGoodsView::create(Screen::main().bounds(), nullptr,
                                              goodsRecord({ { "useStatus", c.status }, { "exchangeType", std::to_string(c.exchangeType) } }),
                                              4, c.list));
        auto top = row(p, 0);
        ASSERT_TRUE(top);
        // The code field and the button exist only in their own state. Success is reported only on
        // list 1, so list 2's result rows report false.
        EXPECT_EQ(p->codeField() != nullptr, c.top == Boxes);
        EXPECT_EQ(p->receiveButton() != nullptr, c.top == Button);
        EXPECT_EQ(p->isReceiveSuccess(), c.list == 1 && c.top == Result);
        // Boxes and Button rows show the record's exchangeDesc, which differs between couponRecord
        // and goodsRecord. Result rows show the status text, and Empty rows show nothing.
        const std::string tip = c.top == Result ? c.text
            : c.top == Empty                    ? ""
            : c.coupon                          ? "请工作人员输入验证码"
                                                : "请到卖品柜台出示本页面";
        EXPECT_EQ(top->_labelTip->text(), tip);
        if (c.top == Button) {
            EXPECT_EQ(p->receiveButton()->currentTitle(), "点击领取");
            // The button row's background is 183 tall for a coupon and 174 for goods.
            EXPECT_EQ(top->_labelBg->frame().height(), c.coupon ? 183 : 174);
        }
        // Each popup is closed before the next case, so no earlier popup stays on the root view.
        p->onButtonClose();
    }
}

// ---- Staff code ----------------------------------------------------------------------------

TEST_F(ReceivePopup, TheCodeShownIsTheCodeSentAndTheFourthCharacterSendsIt)
{
    enum Step { Type, Paste, Delete };
    struct Case {
        std::string name;
        std::vector<std::pair<Step, std::string>> steps;
        std::string boxes;
        std::string field;
        std::string sentCode; // empty: nothing sent
    };
    // The fourth character sends the code, and a paste that would pass four characters is refused
    // whole. For example, typing "98" then pasting "76" makes four and sends 9876, while pasting
    // "765" would make five, so the field keeps "98".
    const std::vector<Case> cases = {
        { "two typed", { { Type, "12" } }, "●●__", "12", "" },
        { "two typed, one deleted", { { Type, "12" }, { Delete, "" } }, "●___", "1", "" },
        { "delete on an empty field", { { Delete, "" } }, "____", "", "" },
        { "a paste of two", { { Paste, "12" } }, "●●__", "12", "" },
        { "a paste of two after two typed", { { Type, "98" }, { Paste, "76" } }, "____", "", "9876" },
        { "a paste of three after two typed is refused", { { Type, "98" }, { Paste, "765" } }, "●●__", "98", "" },
        { "a paste of five is refused whole", { { Paste, "12345" } }, "____", "", "" },
        { "four typed", { { Type, "5678" } }, "____", "", "5678" },
        { "a paste of four", { { Paste, "4321" } }, "____", "", "4321" },
    };
    // Every exchange call in this test is refused, so any case that sends ends with empty boxes.
    app.transport->on(kExchangePath, Json{ { "respStatus", -35 }, { "respMsg", "验证码错误，请联系影城工作人员" } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = show(ReceiveGoodsView::create(Screen::main().bounds(), nullptr, goodsRecord(Json::object()), 4, 1));
        // Cleared after show(), so only requests made by the typing steps count.
        app.transport->clearRequests();
        focusCode(p);
        ASSERT_TRUE(p->codeField()->isFirstResponder());
        for (const auto& [step, text] : c.steps) {
            if (step == Type)
                zqtest::typeText(text);
            else if (step == Paste)
                zqtest::pasteText(text);
            else
                zqtest::deleteBackward();
        }
        const auto calls = sent(kExchangePath);
        if (c.sentCode.empty()) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(boxes(p), c.boxes);
            EXPECT_EQ(p->codeField()->text(), c.field);
        } else {
            ASSERT_EQ(calls.size(), 1u);
            // The request body sits under "b" and carries goodsRecord's sub order id with the
            // typed code.
            EXPECT_EQ(calls[0].json["b"], (Json{ { "subGoodsOrderId", "ZQGDS0001" }, { "userCode", c.sentCode } }));
            // Sending dismisses the number pad; the refusal clears the code.
            EXPECT_FALSE(p->codeField()->isFirstResponder());
            // The number pad goes at the moment of sending, before the reply. Running until idle
            // delivers the refusal that clears the field.
            zqtest::runUntilIdle();
            EXPECT_EQ(boxes(p), c.boxes);
            EXPECT_EQ(p->codeField()->text(), c.field);
        }
        p->onButtonClose();
        // This is longer than the one second the code refusal's tip stays up (see the next test),
        // so no tip carries over into the next case.
        zqtest::advance(1.1);
    }
}

// Uses the dev server's "双人套餐" item. The server refuses "0000" with the text checked below and
// accepts "1234".
TEST_F(ReceivePopup, AWrongCodeShowsTheServersTextForASecondAndTheRightOneTakesTheGoods)
{
    auto goods = goodsNamed("双人套餐");
    ASSERT_TRUE(goods);
    ASSERT_EQ(goods->exchangeType, "1");
    CardPackPosted posted;
    auto p = goodsPopup(goods);

    focusCode(p);
    zqtest::typeText("000");
    EXPECT_EQ(boxes(p), "●●●_");
    zqtest::typeText("0");
    // The overlay with HudOverlayView's tag is in the window while the call is pending.
    // runUntilIdle then delivers the reply.
    EXPECT_TRUE(window->viewWithTag(HudOverlayView::kOverlayTag)); // the call is out
    zqtest::runUntilIdle();
    ASSERT_FALSE(timed->shown.empty());
    EXPECT_EQ(timed->shown.back(), "验证码错误，请联系影城工作人员");
    EXPECT_EQ(boxes(p), "____");
    EXPECT_EQ(p->codeField()->text(), "");
    zqtest::advance(1.5);
    // A staff-code refusal stays up exactly one second, against two and three seconds for button
    // refusals.
    EXPECT_DOUBLE_EQ(timed->hiddenAfter, 1);
    // A refusal posts no refresh. The success below posts it exactly once.
    EXPECT_EQ(posted.count("notifition_refreshCancelOrder"), 0u);

    // A new attempt: the top row raises the number pad again.
    EXPECT_FALSE(p->codeField()->isFirstResponder());
    focusCode(p);
    ASSERT_TRUE(p->codeField()->isFirstResponder());
    zqtest::typeText("1234");
    zqtest::runUntilIdle();
    zqtest::advance(0.5); // the loading box fades out
    EXPECT_FALSE(window->viewWithTag(HudOverlayView::kOverlayTag));
    EXPECT_EQ(posted.count("notifition_refreshCancelOrder"), 1u);
    EXPECT_TRUE(p->isReceiveSuccess());
    // After success the popup stays on screen; only its top row changes, to the result with the
    // time it was taken.
    EXPECT_TRUE(p->superview()); // stays open
    auto top = row(p, 0);
    EXPECT_EQ(top->_labelTip->text(), "已成功领取");
    EXPECT_FALSE(top->_labelBeforeTime->isHidden());
    // The taken time is the run loop's wall clock at the reply, in the same format the row uses.
    EXPECT_EQ(top->_labelBeforeTime->text(), Tool::returnTime(Json(RunLoop::main().wallClockMillis()), "yyyy.MM.dd  HH:mm"));
    EXPECT_FALSE(p->codeField());
}

// Three ways the code field loses focus: selecting another row, touching the header, and pressing
// return.
TEST_F(ReceivePopup, OtherRowsTouchesOutsideTheTableAndReturnDismissTheNumberPad)
{
    auto p = show(ReceiveGoodsView::create(Screen::main().bounds(), nullptr, goodsRecord(Json::object()), 4, 1));
    auto field = p->codeField();
    focusCode(p);
    p->tableViewDidSelectRowAtIndexPath(*p->tableView(), IndexPath(0, 2));
    EXPECT_FALSE(field->isFirstResponder());

    focusCode(p);
    // This point falls on the popup's header, above the table.
    zqtest::tap(Point(200, 30)); // the header, outside the table
    EXPECT_FALSE(field->isFirstResponder());

    focusCode(p);
    zqtest::typeText("1");
    zqtest::pressReturn();
    EXPECT_FALSE(field->isFirstResponder());
    // Return only dismisses the pad. The single digit stays in the field and nothing is sent.
    EXPECT_EQ(field->text(), "1");

    // Building the top row again gives a new, empty field and boxes.
    p->tableView()->reloadData();
    zqtest::layout();
    // Reloading rebuilds the top cell, so typed code is not carried over to the new field.
    EXPECT_NE(p->codeField(), field);
    EXPECT_EQ(p->codeField()->text(), "");
    EXPECT_EQ(boxes(p), "____");
}

// ---- Button --------------------------------------------------------------------------------

TEST_F(ReceivePopup, TheButtonAsksFirstAndSendsOnlyOnConfirmation)
{
    struct Case {
        bool coupon;
        std::string title;
        std::string path;
        // How long the refusal tip stays up: two seconds for goods and three for coupons.
        double failureSeconds;
    };
    const std::vector<Case> cases = {
        { false, "兑换卖品", kExchangePath, 2 },
        { true, "领取兑换券", kUseCouponPath, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::shared_ptr<ReceiveItemView> p;
        if (c.coupon)
            p = show(ReceiveCouponView::create(Screen::main().bounds(), nullptr, couponRecord({ { "exchangeType", 0 } }),
                                               listItem(3), 3, 1));
        else
            p = show(ReceiveGoodsView::create(Screen::main().bounds(), nullptr, goodsRecord({ { "exchangeType", "0" } }), 4, 1));
        // Every call in a case is refused with -33, so a confirmed call never succeeds and the row
        // keeps its button.
        app.transport->on(c.path, Json{ { "respStatus", -33 }, { "respMsg", "已领取" } });
        app.transport->clearRequests();
        auto button = p->receiveButton();
        ASSERT_TRUE(button);

        // "取消": the colour comes back, nothing is sent.
        zqtest::touchDown(centerOf(button));
        // Touching down alone turns the button green and raises the confirmation, before any touch
        // up.
        EXPECT_EQ(button->backgroundColor(), Color::rgb(147, 214, 41));
        ASSERT_TRUE(p->alert() && p->alert()->isVisible());
        EXPECT_EQ(p->alert()->title(), c.title);
        EXPECT_EQ(p->alert()->buttonTitles(), (std::vector<std::string>{ "取消", "确定" }));
        zqtest::touchUp(centerOf(button));
        p->alert()->dismissWithButton(0);
        // Cancelling sets the button back to translucent black and sends nothing.
        EXPECT_EQ(button->backgroundColor(), Color::white(0, 0.6));
        EXPECT_TRUE(sent(c.path).empty());

        // "确定": one call; the refusal shows for the panel's time and nothing resets.
        zqtest::touchDown(centerOf(button));
        zqtest::touchUp(centerOf(button));
        // Button index 1 is "确定". It sends exactly one call, and the colour is restored as well.
        p->alert()->dismissWithButton(1);
        EXPECT_EQ(button->backgroundColor(), Color::white(0, 0.6));
        zqtest::runUntilIdle();
        const auto calls = sent(c.path);
        ASSERT_EQ(calls.size(), 1u);
        // The coupon body carries the id and its kind but no userCode. The goods body sends an
        // empty userCode.
        const Json body = c.coupon ? Json{ { "couponId", 9001 }, { "couponType", 3 } }
                                   : Json{ { "subGoodsOrderId", "ZQGDS0001" }, { "userCode", "" } };
        EXPECT_EQ(calls[0].json["b"], body);
        EXPECT_EQ(timed->shown.back(), "已领取");
        // 3.5 s covers the longer coupon tip, so hiddenAfter is set in both cases.
        zqtest::advance(3.5);
        EXPECT_DOUBLE_EQ(timed->hiddenAfter, c.failureSeconds);
        EXPECT_FALSE(p->isReceiveSuccess());
        p->onButtonClose();
    }
}

// The dev server's "矿泉水" is handed over by button (exchangeType "0"). The touch handlers are
// called directly and then confirmed, without simulated touches.
TEST_F(ReceivePopup, GoodsHandedOverByButtonAreTakenWithoutACode)
{
    auto water = goodsNamed("矿泉水");
    ASSERT_TRUE(water);
    EXPECT_EQ(water->exchangeType, "0");
    CardPackPosted posted;
    auto p = goodsPopup(water);
    ASSERT_TRUE(p->receiveButton());
    p->buttonClick();
    p->onButtonRevice();
    p->alert()->dismissWithButton(1);
    zqtest::runUntilIdle();
    // The refresh is posted once, the row shows the result, and the button is gone.
    EXPECT_EQ(posted.count("notifition_refreshCancelOrder"), 1u);
    EXPECT_EQ(row(p, 0)->_labelTip->text(), "已成功领取");
    EXPECT_FALSE(p->receiveButton());
}

// The demo account's first dataType 2 coupon is taken by staff code. Its title is the cinema name,
// and the call carries the coupon's kind and the typed code.
TEST_F(ReceivePopup, ACouponTakenByStaffCodeIsSentWithItsKind)
{
    auto p = couponPopup(2);
    ASSERT_TRUE(p->codeField());
    EXPECT_EQ(p->titleLabel()->text(), p->couponModel()->cinemaName.value_or("?"));
    app.transport->clearRequests();
    focusCode(p);
    zqtest::typeText("1234");
    zqtest::runUntilIdle();
    const auto calls = sent(kUseCouponPath);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].json["b"], (Json{ { "couponId", p->couponModel()->couponId->longLongValue() }, { "couponType", 2 }, { "userCode", "1234" } }));
    EXPECT_TRUE(p->isReceiveSuccess());
    EXPECT_EQ(row(p, 0)->_labelTip->text(), "已成功领取");
}

// ---- Rows ----------------------------------------------------------------------------------

TEST_F(ReceivePopup, CouponRowsAndTitleFollowTheTappedItemsKind)
{
    struct Case {
        long long dataType;
        std::string title;
        std::vector<double> heights; // < 0: the cell's content height
    };
    // Kinds 2 and 3 give four rows with the cinema as title. Kind 8 gives three rows and the
    // coupon's name as title. Kind 5 gives five zero-height rows and no title.
    const std::vector<Case> cases = {
        { 2, "星光影城（东直门店）", { 186, -1, -1, 139 } },
        { 3, "星光影城（东直门店）", { 186, -1, -1, 139 } },
        { 8, "2D电影兑换券", { 186, -1, 139 } },
        { 5, "", { 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataType);
        auto p = show(ReceiveCouponView::create(Screen::main().bounds(), nullptr, couponRecord(Json::object()), listItem(c.dataType),
                                                static_cast<int>(c.dataType), 1));
        EXPECT_EQ(p->titleLabel()->text(), c.title);
        ASSERT_EQ(p->tableViewNumberOfRowsInSection(*p->tableView(), 0), static_cast<long>(c.heights.size()));
        for (size_t r = 0; r < c.heights.size(); ++r) {
            const double h = p->tableViewHeightForRowAtIndexPath(*p->tableView(), IndexPath(0, static_cast<long>(r)));
            if (c.heights[r] >= 0) {
                EXPECT_EQ(h, c.heights[r]) << "row " << r;
            } else {
                // Content-sized rows are only checked to be taller than 60.
                EXPECT_GT(h, 60) << "row " << r;
            }
        }
        // For kind 2: row 1 is the coupon with its icon, row 2 the address, row 3 the saved hot
        // line.
        if (c.dataType == 2) {
            auto item = row(p, 1);
            EXPECT_EQ(item->_labelGoodsName->text(), "2D电影兑换券");
            EXPECT_FALSE(item->_imageGoodIcon->isHidden());
            EXPECT_EQ(row(p, 2)->_labelCinemaAddress->text(), "北京市东城区东直门外大街48号");
            EXPECT_EQ(row(p, 3)->_labelTel->text(), "400-600-1234");
        }
        p->onButtonClose();
    }
}

TEST_F(ReceivePopup, GoodsResultsAreDecidedByRefundThenOrderThenPickUp)
{
    struct Case {
        int refund, order, use;
        long long exchangeTime;
        std::string text;
        std::string picture;
        bool timeLine;
    };
    // A non-zero refund status decides alone: 1 refunding, 2 refunded, 3 and 5 failed, 4 nothing.
    // With refund 0, order status 40 means purchase failed and 10 shows nothing. With order status
    // 30, use status 0 shows taken, 2 expired and 3 nothing. The time line appears only for
    // refunded or taken items with a non-zero exchangeTime.
    const std::vector<Case> cases = {
        { 1, 30, 1, 1781589600000LL, "退款中", "image_GoodsSuccess.png", false },
        { 2, 30, 1, 1781589600000LL, "退款成功", "image_GoodsSuccess.png", true },
        { 2, 30, 1, 0, "退款成功", "image_GoodsSuccess.png", false },
        { 3, 30, 0, 0, "退款失败", "image_Expired.png", false },
        { 5, 40, 0, 0, "退款失败", "image_Expired.png", false },
        { 4, 30, 1, 1781589600000LL, "", "", false },
        { 0, 30, 0, 1781589600000LL, "已成功领取", "image_GoodsSuccess.png", true },
        { 0, 30, 2, 1781589600000LL, "很遗憾,已过期", "image_Expired.png", false },
        { 0, 30, 3, 0, "", "", false },
        { 0, 40, 1, 0, "很遗憾,购买失败", "image_Expired.png", false },
        { 0, 10, 1, 0, "", "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refund << "/" << c.order << "/" << c.use);
        auto cell = ReceiveGoodsTableViewCell::create();
        cell->setTopCellFrameSuccess(goodsRecord(
            { { "refundStatus", c.refund }, { "subOrderStatus", c.order }, { "useStatus", c.use }, { "exchangeTime", c.exchangeTime } }));
        EXPECT_EQ(cell->_labelTip->text(), c.text);
        EXPECT_EQ(cell->_imageGoodsSuccess->image().loadedName(), c.picture);
        EXPECT_EQ(!cell->_labelBeforeTime->isHidden(), c.timeLine);
        if (c.timeLine) {
            EXPECT_EQ(cell->_labelBeforeTime->text(), Tool::returnTime(Json(c.exchangeTime), "yyyy.MM.dd  HH:mm"));
        }
        // The partition image shows in every case.
        EXPECT_FALSE(cell->_imagePartition->isHidden());
    }
}

TEST_F(ReceivePopup, GoodsTotalsAndAOneLineGoodsRow)
{
    struct Case {
        int total, service;
        std::string price, charge;
    };
    // Prices are in cents and trailing zeros are dropped: 3550 gives ¥35.5. A service price of 0
    // gives no charge line; 150 gives 1.5 per unit.
    for (const auto& c : std::vector<Case>{ { 2500, 0, "¥25", "" }, { 4800, 150, "¥48", "含服务费 1.5 元/份" },
                                            { 3550, 200, "¥35.5", "含服务费 2 元/份" } }) {
        auto cell = ReceiveGoodsTableViewCell::create();
        cell->setTotalInfoCellFrame(goodsRecord({ { "totalPrice", c.total }, { "servicePrice", c.service } }));
        EXPECT_EQ(cell->_labelPriceTotal->text(), c.price);
        EXPECT_EQ(cell->_labelServiceCharge->text(), c.charge);
        EXPECT_EQ(cell->_labelOrderId->text(), "ID：ZQGDS0001");
    }

    auto cell = ReceiveGoodsTableViewCell::create();
    cell->setGoodsCellFrame(goodsRecord({ { "sellCount", 2 } }));
    EXPECT_DOUBLE_EQ(cell->_labelGoodsDetial->frame().y(), 82.5);
    EXPECT_DOUBLE_EQ(cell->_labelGoodsDetial->frame().height(), 70);
    // 167.5 is 15 below the detail label's bottom, 82.5 + 70 = 152.5. The unit follows the count,
    // so 2 becomes "2份".
    EXPECT_DOUBLE_EQ(cell->contentHeight(), 167.5);
    EXPECT_EQ(cell->_labelGoodsSellCount->text(), "2份");

    // A long description grows the row.
    auto tall = ReceiveGoodsTableViewCell::create();
    // The description is long enough to need more than the detail label's 70 height, so the row
    // grows.
    tall->setGoodsCellFrame(goodsRecord({ { "goodsDesc", std::string(40, 'x') + "爆米花一桶可乐两杯爆米花一桶可乐两杯爆米花一桶可乐两杯爆米花一桶可乐两杯爆米花一桶可乐两杯" } }));
    EXPECT_GT(tall->contentHeight(), 167.5);
}

TEST_F(ReceivePopup, RedPacketRowsShowRuleFilmLimitValidityAndLimits)
{
    struct Case {
        std::string name;
        Json packet;
        std::string rule;
        std::string filmLimit; // empty: no film-limit line
        std::string limitCaption;
        bool limitShown;
        std::string badge;
    };
    const std::vector<Case> cases = {
        { "ticket, no per-film limit", { { "redPacketType", 0 }, { "useLimit", 1 }, { "common", true }, { "movieLimitCount", 0 } },
          "限每张电影票使用1个，可与其它红包共用；", "每部影片使用个数不限。", "适用影片:", true, "image_CommonOrange.png" },
        { "ticket, two per film, expired", { { "redPacketType", 0 }, { "useLimit", 0 }, { "common", true }, { "isExpired", true }, { "movieLimitCount", 2 } },
          "每张电影票可使用多个，可与其它红包共用；", "每部影片最多可用2个。", "适用影片:", true, "image_CommonGray.png" },
        { "goods, limits but not limited", { { "redPacketType", 4 }, { "useLimit", 2 }, { "common", false }, { "hasUseLimit", false } },
          "每笔订单仅限使用1个，仅与“通用”红包共用。", "", "适用卖品:", false, "" },
        { "type 1 with limits", { { "redPacketType", 1 }, { "useLimit", 0 }, { "common", false } },
          "，仅与“通用”红包共用。", "", "", true, "" },
        { "member card, no limit entries", { { "redPacketType", 3 }, { "useLimit", 0 }, { "common", false }, { "otherUseLimitList", Json::array() } },
          "每张会员卡可使用多个，仅与“通用”红包共用。", "", "适用会员卡:", false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared fields for every case. Each case's `packet` overrides or adds keys through
        // merge_patch.
        Json j = { { "redPacketName", "观影红包" }, { "quantity", 3 }, { "validEndTime", 1781589600000LL },
                   { "cinemaNameList", { "星光影城（东直门店）", "星光影城（望京店）" } },
                   { "otherUseLimitList", { "流浪星河", "长夜将尽" } }, { "hasUseLimit", true }, { "movieLimitCount", 0 },
                   { "redPacketDescription", "每笔订单限用一次。\n不可兑换现金。" } };
        j.merge_patch(c.packet);
        auto packet = RedPacketModel::map(j);
        auto cell = ReceiveGoodsTableViewCell::create();
        // The background gets a frame before the fill, as in the use-state test, so the row is
        // laid out at a known width.
        cell->_labelBg->setFrame(Rect(15, 20, 345, 150));
        cell->setRedPacketCellFrame(packet);
        EXPECT_EQ(cell->_labelGoodsDetial->text(), c.rule);
        EXPECT_EQ(cell->_surplusCount->text(), "(3个)");
        EXPECT_EQ(cell->_labelBeforeTime->text(), "有效期至" + Tool::returnTime(Json(1781589600000LL), "yyyy年MM月dd日"));
        const double ruleBottom = cell->_labelGoodsDetial->frame().maxY();
        // The validity line sits 7 below the film-limit line when there is one, and 7 below the
        // rule otherwise.
        if (c.filmLimit.empty()) {
            EXPECT_DOUBLE_EQ(cell->_labelBeforeTime->frame().y(), ruleBottom + 7);
        } else {
            EXPECT_EQ(cell->_labelGoodsCount->text(), c.filmLimit);
            EXPECT_DOUBLE_EQ(cell->_labelBeforeTime->frame().y(), cell->_labelGoodsCount->frame().maxY() + 7);
        }
        // Each cinema name is followed by a newline, the last one included.
        EXPECT_EQ(cell->_labelCinemaName->text(), "星光影城（东直门店）\n星光影城（望京店）\n");
        EXPECT_EQ(cell->_labelLimitCaption->text(), c.limitCaption);
        EXPECT_EQ(!cell->_labelCinemaAddress->isHidden(), c.limitShown);
        EXPECT_EQ(!cell->_labelLimitCaption->isHidden(), c.limitShown);
        // With limits shown, the background ends 15 above the limit list's bottom. Without them it
        // ends 25 above the cinema list's bottom. The content height is always the background plus
        // 15.
        if (c.limitShown) {
            EXPECT_EQ(cell->_labelCinemaAddress->text(), "流浪星河\n长夜将尽");
            EXPECT_DOUBLE_EQ(cell->_labelBg->frame().height(), cell->_labelCinemaAddress->frame().maxY() - 15);
        } else {
            EXPECT_DOUBLE_EQ(cell->_labelBg->frame().height(), cell->_labelCinemaName->frame().maxY() - 25);
        }
        EXPECT_DOUBLE_EQ(cell->contentHeight(), cell->_labelBg->frame().height() + 15);
        // Common ticket packets get an orange badge, or a gray one when expired. Packets that are
        // not common get none.
        EXPECT_EQ(cell->_imageCommonIcon->image().loadedName(), c.badge);
    }
}

TEST_F(ReceivePopup, ARedPacketFromThePastListShowsItsUseState)
{
    struct Case {
        int list;
        std::string useStatus;
        std::optional<std::string> label; // none: no status label
        double tableTop;                   // < 0: no table
    };
    // List 1 has no status label and the table at 68. List 2 maps useStatus 1, 2 and 3 to their
    // labels, leaves an unknown value blank, and moves the table down 30 to 98. List 3 has no
    // table.
    const std::vector<Case> cases = {
        { 1, "2", std::nullopt, 68 },
        { 2, "1", "已使用", 98 },
        { 2, "2", "未使用", 98 },
        { 2, "3", "已过期", 98 },
        { 2, "9", "", 98 },
        { 3, "1", std::nullopt, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << "/" << c.useStatus);
        auto packet = RedPacketModel::map(Json{ { "redPacketName", "观影红包" }, { "useStatus", c.useStatus }, { "redPacketType", 0 },
                                                { "cinemaNameList", { "星光影城" } }, { "redPacketDescription", "不可兑换现金。" } });
        auto p = show(ReceiveRedPacketView::create(Screen::main().bounds(), nullptr, packet, c.list));
        EXPECT_EQ(p->titleLabel()->text(), "观影红包");
        EXPECT_EQ(p->statusLabel() != nullptr, c.label.has_value());
        if (c.label) {
            EXPECT_EQ(p->statusLabel()->text(), *c.label);
        }
        EXPECT_EQ(p->tableView() != nullptr, c.tableTop >= 0);
        if (p->tableView()) {
            EXPECT_EQ(p->tableView()->frame().y(), c.tableTop);
            auto cell = ReceiveGoodsTableViewCell::create();
            cell->_labelBg->setFrame(Rect(15, 20, Screen::main().bounds().width() - 30, 150));
            cell->setRedPacketCellFrame(packet);
            // The popup's first row is the packet cell's content height plus 5, for a cell built
            // at the screen width less 30. A second row follows it.
            EXPECT_EQ(p->tableViewHeightForRowAtIndexPath(*p->tableView(), IndexPath(0, 0)), cell->contentHeight() + 5);
            EXPECT_TRUE(p->tableView()->cellForRowAtIndexPath(IndexPath(0, 1)));
        }
        p->onButtonClose();
    }
}
