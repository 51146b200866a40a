// The card purchase result on virtual time: the bought card's row, the status poll's outcomes
// (issued, failed, no result in 60 ticks, a request error, a late issue after the failure), the
// award start and the reload request sent once, and the return that pops at most once and only
// from its own stack.
#include "MembershipTest.h"
#include "ExView/HudOverlayView.h"
#include "membership/BuyCardSuccessViewController.h"

using namespace membershiptest;

namespace {

const char* kCardStatus = "/api/order/GetOrderStatus";
const char* kInfo = "/api/order/GetOrderInfo";
const char* kCardAwards = "/api/order/getOrderActivityGoods";

struct PayPage : payMemberDelegate {
    void payLoadMember() override { ++reloads; }
    int reloads = 0;
};

class CardResult : public MembershipTest {
protected:
    void SetUp() override
    {
        MembershipTest::SetUp();
        app.transport->on(kInfo, Json { { "respStatus", 1 },
                                        { "orderId", "C900" },
                                        { "cardOrder", { { "cinemaCardId", 1011 }, { "cardName", "金卡" }, { "activeTime", 365 },
                                                         { "cardType", 0 }, { "totalPrice", 6900 } } } });
        // A card earns nothing: the award check ends at its first answer.
        app.transport->on(kCardAwards, Json { { "respStatus", 1 }, { "grantSuccess", 1 }, { "hasActivityGrant", 0 },
                                          { "activityGrantList", Json::array() } });
    }
    // Answers the n-th status request (from 1) with `status(n)`, after `delay` seconds.
    void answer(std::function<long(int)> status, double delay = 0)
    {
        auto count = std::make_shared<int>(0);
        app.transport->on(kCardStatus, [count, status, delay](const HttpRequest&) {
            const long s = status(++*count);
            FakeReply reply = s < 0 ? FakeReply::error(s)
                                    : FakeReply::json(Json { { "respStatus", 1 }, { "orderId", "C900" }, { "orderStatus", s } });
            reply.delay = delay;
            return reply;
        });
    }
    // The stack as the payment page leaves it: the opener of the membership view, the
    // confirmation, the payment page and the result.
    void open(const std::string& orderId = "C900")
    {
        opener = ViewController::create();
        app.navigation()->pushViewController(opener, false);
        app.navigation()->pushViewController(ViewController::create(), false);
        app.navigation()->pushViewController(ViewController::create(), false);
        result = BuyCardSuccessViewController::create();
        result->set_orderId(orderId);
        result->set_title("星光影城");
        result->setPayDelegate(pay);
        app.navigation()->pushViewController(result, false);
        app.runUntilIdle();
    }
    // Each start of the award check asks once: it stops at its first answer.
    size_t awardStarts() const { return app.transport->requestsTo(kCardAwards).size(); }
    size_t tipCount(const std::string& text) const { return size_t(std::count(tips->shown.begin(), tips->shown.end(), text)); }
    bool onOpener() const { return app.navigation()->topViewController() == opener; }

    std::shared_ptr<ViewController> opener;
    std::shared_ptr<BuyCardSuccessViewController> result;
    std::shared_ptr<PayPage> pay = std::make_shared<PayPage>();
};

TEST_F(CardResult, IssuedAtTheThirdTickOnceWhateverArrivesLater)
{
    // Slow answers: requests overlap, and more 30s arrive after the first.
    answer([](int n) { return n < 3 ? 10 : 30; }, 2.5);
    open();
    app.advance(1);
    EXPECT_TRUE(app.showsText("金卡"));
    EXPECT_TRUE(app.showsText("有效期：365天"));
    EXPECT_FALSE(result->view()->viewWithTag(HudOverlayView::kOverlayTag));
    app.advance(5); // the third answer arrived at 5.5 s
    EXPECT_FALSE(result->isPolling());
    EXPECT_EQ(tipCount("购买成功"), 1u);
    EXPECT_EQ(pay->reloads, 1);
    EXPECT_EQ(app.navigation()->topViewController(), result); // waits for the award check
    // The award check's first answer (at 6.5 s) shows nothing earned: back 3 s later.
    app.advance(3.4);
    EXPECT_EQ(app.navigation()->topViewController(), result);
    app.advance(0.2);
    EXPECT_TRUE(onOpener());
    app.advance(10);
    EXPECT_EQ(tipCount("购买成功"), 1u);
    EXPECT_EQ(awardStarts(), 1u);
    EXPECT_EQ(app.transport->requestsTo(kCardAwards).at(0).json["b"], (Json { { "orderId", "C900" } }));
    EXPECT_EQ(pay->reloads, 1);
    EXPECT_EQ(app.transport->requestsTo(kCardStatus).size(), 5u);
    // Another end of an award check: no second pop.
    auto next = ViewController::create();
    app.navigation()->pushViewController(next, false);
    NotificationCenter::defaultCenter().post("notifition_getAwardData");
    app.advance(4);
    EXPECT_EQ(app.navigation()->topViewController(), next);
}

TEST_F(CardResult, FailuresReturnThreeSecondsLater)
{
    struct Case {
        const char* name;
        std::function<long(int)> status;
        double failsAt;        // seconds after the push
        const char* tip;
        size_t requests;
    };
    const Case cases[] = {
        { "status 40", [](int n) { return n == 4 ? 40L : 10L; }, 4, "购卡失败", 4 },
        { "sixty ticks of 10", [](int) { return 10L; }, 60, "购卡失败", 60 },
        { "no network at the first tick", [](int) { return -1004L; }, 1, "世界上最遥远的距离就是没网", 1 },
    };
    for (const auto& c : cases) {
        tips->shown.clear();
        app.transport->clearRequests();
        answer(c.status);
        open();
        app.advance(c.failsAt - 0.5);
        EXPECT_TRUE(result->isPolling()) << c.name;
        app.advance(0.6);
        EXPECT_FALSE(result->isPolling()) << c.name;
        // A failed status (40, or none in 60 ticks) starts the count again; a failed request leaves it.
        EXPECT_EQ(result->ticks(), c.requests == 1 ? 1 : 0) << c.name;
        EXPECT_EQ(tips->shown.back(), c.tip) << c.name;
        EXPECT_EQ(app.navigation()->topViewController(), result) << c.name;
        app.advance(3);
        EXPECT_TRUE(onOpener()) << c.name;
        app.advance(5);
        EXPECT_EQ(app.transport->requestsTo(kCardStatus).size(), c.requests) << c.name;
        EXPECT_EQ(awardStarts(), 0u) << c.name;
        EXPECT_EQ(pay->reloads, 0) << c.name;
        app.navigation()->popToRootViewController(false);
        app.runUntilIdle();
    }
}

TEST_F(CardResult, ALateIssueAfterTheFailurePopsNothingMore)
{
    // Answers take 2.5 s: the 60th tick's failure comes while two requests are still out, and
    // those answer 30.
    answer([](int n) { return n >= 59 ? 30L : 10L; }, 2.5);
    open();
    app.advance(60.6); // the answer to tick 58 arrives with 60 ticks counted
    EXPECT_EQ(tips->shown.back(), "购卡失败");
    app.advance(1); // the late 30
    EXPECT_EQ(tipCount("购买成功"), 1u);
    EXPECT_EQ(pay->reloads, 1);
    app.advance(3);
    EXPECT_TRUE(onOpener());
    EXPECT_EQ(awardStarts(), 1u);
    // The user goes on; the award check's end must not pop again.
    auto next = ViewController::create();
    app.navigation()->pushViewController(next, false);
    NotificationCenter::defaultCenter().post("notifition_getAwardData");
    app.advance(4);
    EXPECT_EQ(app.navigation()->topViewController(), next);
    EXPECT_EQ(app.transport->requestsTo(kCardStatus).size(), 60u);
}

TEST_F(CardResult, OkAtOnceLeavesThePollRunningAndNoLaterPop)
{
    answer([](int n) { return n < 5 ? 10L : 30L; });
    open();
    ASSERT_TRUE(zqtest::tap(result->_btnOk));
    app.runUntilIdle();
    EXPECT_TRUE(onOpener());
    std::weak_ptr<BuyCardSuccessViewController> left = result;
    result.reset();
    app.advance(6);
    EXPECT_EQ(app.transport->requestsTo(kCardStatus).size(), 5u);
    EXPECT_EQ(tipCount("购买成功"), 1u);
    EXPECT_EQ(awardStarts(), 1u);
    EXPECT_EQ(pay->reloads, 1);
    NotificationCenter::defaultCenter().post("notifition_getAwardData");
    app.advance(4);
    EXPECT_TRUE(onOpener());
    // With the poll over, the screen is gone.
    EXPECT_FALSE(left.lock());
}

TEST_F(CardResult, AnEmptyOrderIdFailsAtOnce)
{
    answer([](int) { return 10L; });
    open("");
    EXPECT_EQ(tips->shown.back(), "购卡失败");
    EXPECT_FALSE(result->isPolling());
    app.advance(3.1);
    EXPECT_TRUE(onOpener());
    EXPECT_TRUE(app.transport->requestsTo(kCardStatus).empty());
}

} // namespace
