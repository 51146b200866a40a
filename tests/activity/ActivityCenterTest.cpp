// The activity centre and its cards: the stack for 0, 1 and 5 activities, swiping and the
// endless counter, what the main button does, the notice card's targets and the card's states.
#include "ActivityTestSupport.h"
#include "activity/ActivityCenterViewController.h"
#include "activity/ActivityCenterWebViewController.h"
#include "activity/ActivityRules.h"
#include "cardpack/UserCardViewController.h"
#include "membership/UserVIPView.h"
#include "order/PurchaseSucceededVC.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

using activitytest::ActivityTest;

namespace {

// Tests the activity centre overlay against scripted list and join answers. The helpers build
// activity, list, join and join-record JSON around one fixed server time, which SetUp also saves,
// so end dates come out in whole days. openList and openNotice place the overlay over the home
// screen's view, wait 1 s for it to appear and lay it out. Tests then check the card stack, the
// page counter, the pan gesture, the main and notice buttons, and the requests sent. Two plain
// tests call activity::swipeDirection and ActivityCenterView directly, without the overlay.
constexpr std::int64_t kCenterNow = 1770000000000;
// One day in milliseconds; every time in the JSON is in milliseconds.
constexpr std::int64_t kCenterDay = 86400000;

// Ends three days and one second after now, which the card shows as "3天后结束". receiveCount 10 and
// joinCount 20 feed the taker line: "10人已领取" for join type 0 and "20人已参加" for types 2 and 3.
Json activityJson(int id, int joinType, int category = 1, const std::string& buttonLink = "", const std::string& detail = "")
{
    return { { "activityId", id },         { "activityTitle", "活动" + std::to_string(id) },
             { "activityDescription", "说明" }, { "activityCategory", category },
             { "joinType", joinType },     { "receiveCount", 10 },
             { "joinCount", 20 },          { "endValidTime", kCenterNow + 3 * kCenterDay + 1000 },
             { "buttonLink", buttonLink }, { "detailUrl", detail } };
}

Json listReply(const Json& activities) { return { { "respStatus", 1 }, { "currSysTime", kCenterNow }, { "activityList", activities } }; }

Json joinReply(const Json& records) { return { { "respStatus", 1 }, { "activityList", records } }; }

// The record's counts 11 and 21 are one below the 12 and 22 the tests expect after a successful
// receive or join.
Json joinRecord(int id, int status, int validUse = 0) { return { { "activityId", id }, { "joinStatus", status }, { "validUseCount", validUse }, { "receiveCount", 11 }, { "joinCount", 21 } }; }

class Centre : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        Config::saveServicesTime(Json(kCenterNow));
    }
    std::shared_ptr<ActivityCenterViewController> openList()
    {
        // With no notice model the overlay lists the activities from the scripted list answer.
        auto overlay = ActivityCenterViewController::open(homeScreen()->view(), nav(), nullptr, {}, true);
        app.advance(1);
        zqtest::layout();
        return overlay;
    }
    std::shared_ptr<ActivityCenterViewController> openNotice(int jumpType, const std::string& jumpUrl)
    {
        // Ends one day after now, so the card reads "1天后结束". jumpType and jumpUrl choose what
        // "查看详情" opens.
        auto notice = std::make_shared<NotifyListModel>();
        notice->notifyId = Number(2101);
        notice->cinemaId = Number(101);
        notice->title = std::string("周二会员日");
        notice->notifyContent = std::string("每周二会员购票享8折。");
        notice->notifyType = Number(0);
        notice->jumpType = Number(jumpType);
        notice->jumpUrl = jumpUrl;
        notice->activityEndTime = Number(static_cast<long long>(kCenterNow + kCenterDay));
        notice->currSysTime = Number(static_cast<long long>(kCenterNow));
        notice->frequencyType = Number(2);
        auto overlay = ActivityCenterViewController::open(homeScreen()->view(), nav(), notice, {}, true);
        app.advance(1);
        zqtest::layout();
        return overlay;
    }
    // Only cards currently on screen are kept; the tests expect at most three of them.
    static std::vector<std::shared_ptr<ActivityCenterView>> visibleCards(const ActivityCenterViewController& overlay)
    {
        std::vector<std::shared_ptr<ActivityCenterView>> out;
        for (const auto& c : overlay.cards())
            if (zqtest::isVisibleOnScreen(*c))
                out.push_back(c);
        return out;
    }
};

} // namespace

// The award pop-up the centre slid onto itself, if any.
std::shared_ptr<PurchaseSucceededVC> awardPopup(const std::shared_ptr<View>& centre)
{
    // Looks only at the centre's direct subviews and returns the first pop-up found.
    for (const auto& v : centre->subviews())
        if (auto popup = std::dynamic_pointer_cast<PurchaseSucceededVC>(v))
            return popup;
    return nullptr;
}

// Join info is requested only when there are activities. At most three cards are visible and the
// page label exists only with cards. The no-activity picture appears only for zero, and a pan
// gesture only with two or more cards.
TEST_F(Centre, ShowsTheActivitiesAsAStackOrThePictureOfNone)
{
    for (int n : { 0, 1, 5 }) {
        SCOPED_TRACE(n);
        Json list = Json::array(), joins = Json::array();
        for (int i = 1; i <= n; ++i) {
            list.push_back(activityJson(i, 0));
            joins.push_back(joinRecord(i, 1));
        }
        script("/api/activity/getActivityListByCinemaId", listReply(list));
        script("/api/activity/getJoinInfoListByActivityIds", joinReply(joins));
        app.transport->clearRequests();
        auto overlay = openList();
        EXPECT_EQ(sent("/api/activity/getJoinInfoListByActivityIds"), n ? 1u : 0u);
        EXPECT_EQ(overlay->cards().size(), size_t(n));
        EXPECT_EQ(visibleCards(*overlay).size(), size_t(std::min(n, 3)));
        bool emptyPicture = false;
        for (const auto& v : overlay->subviews())
            if (auto image = std::dynamic_pointer_cast<ImageView>(v))
                emptyPicture = emptyPicture || !image->image().isNull();
        EXPECT_EQ(emptyPicture, n == 0);
        EXPECT_EQ(overlay->pageLabel() != nullptr, n > 0);
        if (n > 0) {
            EXPECT_TRUE(shows("1/" + std::to_string(n)));
            EXPECT_EQ(overlay->frontCard()->frame(), ActivityCenterViewController::slotFrame(0));
            // 1 % n picks the second card, or the only one when n is 1: index 1 in slot 1 for five
            // cards, index 0 in slot 0 for one.
            EXPECT_EQ(overlay->cards()[1 % n]->frame(), ActivityCenterViewController::slotFrame(1 % n));
        }
        EXPECT_EQ(overlay->panGesture() != nullptr, n >= 2);
        overlay->closeView();
        app.advance(1);
        EXPECT_FALSE(overlay->superview());
    }
}

// With the centre at x 100 and y 200, |dx| must exceed 50, so ±50 gives 0. dx / 100 must also
// exceed dy / 200: 60 / 100 = 0.6 loses to 130 / 200 = 0.65 but beats 110 / 200 = 0.55. Negative
// dx gives 1 and positive gives 2.
TEST(ActivityRules, SwipeDirectionByTheCardsOffset)
{
    struct Case {
        double dx, dy;
        int direction;
    };
    // Relative to a centre at (100, 200): sideways more than half the centre's x, and more than
    // the vertical offset relative to the centre's y.
    const std::vector<Case> cases = {
        { -51, 0, 1 }, { 51, 0, 2 }, { -50, 0, 0 }, { 50, 0, 0 }, { 60, 130, 0 }, { 60, 110, 2 }, { 0, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(activity::swipeDirection(100 + c.dx, 200 + c.dy, 100, 200), c.direction) << c.dx << "," << c.dy;
}

TEST_F(Centre, SwipingTurnsTheEndlessStack)
{
    Json list = Json::array();
    for (int i = 1; i <= 5; ++i)
        list.push_back(activityJson(i, 0));
    script("/api/activity/getActivityListByCinemaId", listReply(list));
    auto overlay = openList();
    auto first = overlay->frontCard();
    // On the card's picture.
    const Point c { first->center().x, first->frame().y() + 120 };

    // Sideways far enough: the card goes to the back, the next one comes to the front.
    zqtest::drag(c, Point { c.x - 250, c.y }, 10, 0.3);
    app.advance(1);
    EXPECT_TRUE(shows("2/5"));
    // The dragged card moves to the back of five positions, tag 4, and the pan gesture follows the
    // new front card.
    EXPECT_EQ(first->tag(), 4);
    EXPECT_FALSE(zqtest::isVisibleOnScreen(*first));
    auto second = overlay->frontCard();
    EXPECT_EQ(second, overlay->cards()[1]);
    EXPECT_EQ(second->frame(), ActivityCenterViewController::slotFrame(0));
    EXPECT_EQ(overlay->panGesture()->view(), second);

    // Not far enough, or begun with a vertical move: back to its slot, the counter stays.
    for (Point to : { Point { c.x + 60, c.y }, Point { c.x - 250, c.y + 40 } }) {
        zqtest::drag(c, to, 10, 0.3);
        app.advance(1);
        EXPECT_TRUE(shows("2/5"));
        EXPECT_EQ(second->frame(), ActivityCenterViewController::slotFrame(0));
        EXPECT_FALSE(ActivityCenterViewController::dragLocked());
    }

    // After the last card the counter starts again.
    for (int i = 0; i < 4; ++i)
        overlay->cardViewDirectionAnimation(2, overlay->frontCard(), true);
    app.advance(1);
    EXPECT_TRUE(shows("1/5"));
    EXPECT_EQ(overlay->frontCard(), first);
    EXPECT_EQ(visibleCards(*overlay).size(), 3u);
}

// The main button is checked for being signed out, all taken, a button link, receiving with and
// without grants, and joining accepted or refused. Each case records which screen opened: a
// pending login, the award pop-up over the centre, or a web page on top. The centre stays over the
// home screen in every case.
TEST_F(Centre, MainButtonDecisions)
{
    struct Case {
        const char* what;
        Json activity;
        int joinStatus;
        Json reply;          // for the receive or join path; null: the dev server is not asked
        bool signedOut = false;
        std::string tip;     // shown afterwards
        std::string title;   // the button's title afterwards
        std::string takers;  // the taker line afterwards
        std::string opened;  // the screen opened ("login", "page", "award")
    };
    const Json grants = { { "respStatus", 1 }, { "activityGrantList", Json::array({ { { "activity", { { "activityTitle", "新人红包" } } }, { "grantList", Json::array() } } }) } };
    const std::vector<Case> cases = {
        { "signed out", activityJson(1, 0), 1, nullptr, true, "", "立即领取", "10人已领取", "login" },
        { "all taken", activityJson(1, 0), 3, nullptr, false, "手慢了,下次加油: (", "已抢光", "10人已领取", "" },
        { "a button link", activityJson(1, 3, 1, "http://127.0.0.1:10080/web/activity/10103/game.html"), 1, nullptr, false, "", "抽奖", "20人已参加", "page" },
        { "received with grants", activityJson(1, 0), 1, grants, false, "", "已领取", "12人已领取", "award" },
        { "received, nothing granted", activityJson(1, 0), 1, Json { { "respStatus", 1 }, { "activityGrantList", Json::array() } }, false,
          "手慢了,下次加油: (", "立即领取", "10人已领取", "" },
        { "joined", activityJson(1, 2), 1, Json { { "respStatus", 1 } }, false, "", "已参加", "22人已参加", "" },
        { "join refused", activityJson(1, 2), 1, Json { { "respStatus", -64 }, { "respMsg", "活动已结束" } }, false, "活动已结束", "立即参加", "20人已参加", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeLinks::clearCalls();
        // An empty credential is how a case signs out.
        Config::saveUserCredential(c.signedOut ? std::string() : credential);
        script("/api/activity/getActivityListByCinemaId", listReply(Json::array({ c.activity })));
        script("/api/activity/getJoinInfoListByActivityIds", joinReply(Json::array({ joinRecord(1, c.joinStatus) })));
        // Null replies become a plain success, so a path that is not expected to call still gets a
        // valid answer.
        script("/api/activity/receiveActivity", c.reply.is_null() ? Json { { "respStatus", 1 } } : c.reply);
        script("/api/activity/joinActivity", c.reply.is_null() ? Json { { "respStatus", 1 } } : c.reply);
        app.transport->clearRequests();
        auto overlay = openList();
        auto card = overlay->frontCard();
        ASSERT_TRUE(card);
        ASSERT_TRUE(zqtest::tap(card->buttonReceive()));
        app.runUntilIdle();
        if (!c.tip.empty()) {
            EXPECT_TRUE(shows(c.tip));
        }
        EXPECT_EQ(card->buttonReceive()->currentTitle(), c.title);
        EXPECT_EQ(card->labelReceive()->text(), c.takers);
        const auto names = pendingNames();
        std::string opened;
        if (std::find(names.begin(), names.end(), "LoginViewController") != names.end())
            opened = "login";
        else if (auto award = awardPopup(overlay)) {
            opened = "award";
            EXPECT_EQ(award->_labelTitle->text(), "领取成功!");
            EXPECT_EQ(award->awardModel()->activityGrantList.size(), c.reply["activityGrantList"].size());
        }
        else if (auto page = std::dynamic_pointer_cast<ActivityCenterWebViewController>(top())) {
            opened = "page";
            EXPECT_EQ(page->shareUrlStr(), json::string(c.activity, "buttonLink"));
            // The page gets the raw link to share and a URL built from the link and the current
            // time.
            EXPECT_EQ(page->url(), Tool::stringH5Url(json::string(c.activity, "buttonLink"), std::to_string(kCenterNow)));
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(overlay->superview(), homeScreen()->view());
        // Lets tips expire before the centre is removed and the stack is reset for the next case.
        app.advance(3);
        nav()->popToRootViewController(false);
        overlay->removeFromSuperview();
        app.runUntilIdle();
    }
}

// Opening the notice counts a notify_display and tapping counts a notify_click, both for object 2.
// jumpType 1 shows no button and 2 opens the web page. Type 3 opens the card pack for "2" or the
// membership view for "3" and "4". With empty membership data the link only closes the centre.
TEST_F(Centre, NoticeCardFollowsItsLink)
{
    struct Case {
        const char* what;
        int jumpType;
        std::string jumpUrl;
        bool membershipData;
        std::string expect;
    };
    const std::vector<Case> cases = {
        { "no link: no button", 1, "", true, "no button" },
        { "a web page", 2, "http://127.0.0.1:10080/web/notice/2.html", true, "page" },
        { "the card pack", 3, "2", true, "cards" },
        { "the VIP side", 3, "3", true, "UserVIPView 2" },
        { "the growth side", 3, "4", true, "UserVIPView 1" },
        { "membership without data", 3, "3", false, "closed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeLinks::clearCalls();
        if (c.membershipData) {
            // The membership cases drop these two scripted answers; the last case scripts empty
            // card and gift lists instead.
            app.transport->remove("/api/cinemaCard/getCinemaCardCollectionByCinemaId");
            app.transport->remove("/api/growingUp/getNextGrowingUpGiftByCinemaId");
        } else {
            script("/api/cinemaCard/getCinemaCardCollectionByCinemaId", { { "respStatus", 1 }, { "cinemaCardList", Json::array() } });
            script("/api/growingUp/getNextGrowingUpGiftByCinemaId", { { "respStatus", 1 }, { "nextGift", { { "giftDesc", Json::array() } } } });
        }
        app.transport->clearRequests();
        auto overlay = openNotice(c.jumpType, c.jumpUrl);
        const auto displays = bodies("/api/counter/addCount");
        EXPECT_NE(std::find(displays.begin(), displays.end(), Json { { "sourceType", "notify_display" }, { "countObjectId", 2 } }),
                  displays.end());
        // A single notice shows no page counter.
        EXPECT_FALSE(overlay->pageLabel() && zqtest::isVisibleOnScreen(*overlay->pageLabel()));
        auto card = overlay->frontCard();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->labelTitle()->text(), "周二会员日");
        EXPECT_EQ(card->labelEndDate()->text(), "1天后结束");
        std::string shown;
        if (!zqtest::isVisibleOnScreen(*card->buttonReceive())) {
            shown = "no button";
        } else {
            EXPECT_EQ(card->buttonReceive()->currentTitle(), "查看详情");
            ASSERT_TRUE(zqtest::tap(card->buttonReceive()));
            const auto clicks = bodies("/api/counter/addCount");
            EXPECT_NE(std::find(clicks.begin(), clicks.end(), Json { { "sourceType", "notify_click" }, { "countObjectId", 2 } }),
                      clicks.end());
            app.advance(1);
            if (auto page = std::dynamic_pointer_cast<ActivityCenterWebViewController>(top())) {
                shown = "page";
                EXPECT_EQ(page->shareUrlStr(), c.jumpUrl);
                EXPECT_FALSE(overlay->superview());
            } else if (auto cards = std::dynamic_pointer_cast<UserCardViewController>(top())) {
                shown = "cards";
                EXPECT_FALSE(overlay->superview());
            } else if (!overlay->superview()) {
                shown = "closed";
            } else {
                // The membership view lies over the centre itself.
                for (const auto& v : overlay->subviews())
                    if (auto vip = std::dynamic_pointer_cast<UserVIPView>(v))
                        shown = "UserVIPView " + std::to_string(vip->showType());
            }
        }
        EXPECT_EQ(shown, c.expect);
        nav()->popToRootViewController(false);
        overlay->removeFromSuperview();
        app.runUntilIdle();
    }
}

// Link "1" of type 3 lays the activity list inside the notice overlay. Closing the list also
// removes the notice, so one tap closes both.
TEST_F(Centre, ANoticeListingTheActivitiesClosesWithTheListOverIt)
{
    auto notice = openNotice(3, "1");
    ASSERT_TRUE(zqtest::tap(notice->frontCard()->buttonReceive()));
    app.advance(1);
    std::shared_ptr<ActivityCenterViewController> list;
    for (const auto& v : notice->subviews())
        if (auto o = std::dynamic_pointer_cast<ActivityCenterViewController>(v))
            list = o;
    ASSERT_TRUE(list);
    EXPECT_TRUE(shows("1/5"));
    // A second tap registers nothing more: one closing.
    ASSERT_TRUE(zqtest::tap(list->closeButton()));
    app.advance(1);
    EXPECT_FALSE(list->superview());
    EXPECT_FALSE(notice->superview());
}

// The end line reads "3天后结束" or "2天后结束" for days left. Five hours left, or five hours past, reads
// "今日结束"; two days past reads "活动已结束". Join status 0 builds the card with no join record and hides
// the button. The title always comes from activity::categoryTitle.
TEST(ActivityCard, StatesByJoinStatusDaysLeftAndCategory)
{
    Config::saveServicesTime(Json(kCenterNow));
    struct Case {
        const char* what;
        int category, joinType, joinStatus, validUse;
        std::int64_t endIn;
        bool hidden;
        std::string title;
        bool enabled;
        std::string endLine, takers;
    };
    const std::int64_t hour = 3600000;
    const std::vector<Case> cases = {
        { "no record", 4, 0, 0, 0, 3 * kCenterDay, true, "", true, "3天后结束", "10人已领取" },
        { "may act", 4, 0, 1, 0, 3 * kCenterDay, false, "立即领取", true, "3天后结束", "10人已领取" },
        { "done", 1, 2, 2, 0, 3 * kCenterDay, false, "已参加", false, "3天后结束", "20人已参加" },
        { "all taken", 1, 3, 3, 0, 3 * kCenterDay, false, "已抢光", true, "3天后结束", "20人已参加" },
        { "may act while uses are left", 2, 0, 4, 1, 3 * kCenterDay, false, "立即领取", true, "3天后结束", "10人已领取" },
        { "no uses left", 2, 0, 4, 0, 3 * kCenterDay, false, "已抢光", true, "3天后结束", "10人已领取" },
        { "over on its last day", 2, 0, 5, 0, 5 * hour, false, "已结束", false, "今日结束", "10人已领取" },
        { "taken while days are left", 2, 0, 5, 0, 2 * kCenterDay, false, "已抢光", true, "2天后结束", "10人已领取" },
        { "received", 2, 0, 6, 0, 3 * kCenterDay, false, "已领取", false, "3天后结束", "10人已领取" },
        { "a game shows no takers", 5, 0, 1, 0, -5 * hour, false, "立即领取", true, "今日结束", "" },
        { "join type 1: no takers, no title", 1, 1, 1, 0, -2 * kCenterDay, false, "", true, "活动已结束", "" },
        { "an unknown join type", 1, 7, 1, 0, 3 * kCenterDay, false, "", true, "3天后结束", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json a = activityJson(1, c.joinType, c.category);
        // Overrides the helper's end time with the case's offset from the saved server time.
        a["endValidTime"] = kCenterNow + c.endIn;
        auto list = ActivityListModel::map(listReply(Json::array({ a })));
        auto join = UserJoinActivityModel::map(joinRecord(1, c.joinStatus, c.validUse));
        auto card = ActivityCenterView::create(ActivityCenterViewController::slotFrame(0), 0, list, c.joinStatus ? join : nullptr, false);
        EXPECT_EQ(card->buttonReceive()->isHidden(), c.hidden);
        EXPECT_EQ(card->buttonReceive()->currentTitle(), c.title);
        EXPECT_EQ(card->buttonReceive()->isEnabled(), c.enabled);
        EXPECT_EQ(card->labelEndDate()->text(), c.endLine);
        EXPECT_EQ(card->labelReceive()->isHidden() ? std::string() : card->labelReceive()->text(), c.takers);
        EXPECT_EQ(card->labelTitle()->text(), activity::categoryTitle(c.category));
    }
    // "查看详情" only with a detail page; without it the description has more room.
    auto withDetail = ActivityListModel::map(listReply(Json::array({ activityJson(1, 0, 1, "", "http://127.0.0.1:10080/web/activity/10101.html") })));
    auto without = ActivityListModel::map(listReply(Json::array({ activityJson(1, 0) })));
    auto a = ActivityCenterView::create(ActivityCenterViewController::slotFrame(0), 0, withDetail, nullptr, false);
    auto b = ActivityCenterView::create(ActivityCenterViewController::slotFrame(0), 0, without, nullptr, false);
    EXPECT_FALSE(a->buttonCheck()->isHidden());
    EXPECT_TRUE(b->buttonCheck()->isHidden());
    EXPECT_EQ(a->scrollViewContent()->frame().height(), 110);
    EXPECT_EQ(b->scrollViewContent()->frame().height(), 135);
}
