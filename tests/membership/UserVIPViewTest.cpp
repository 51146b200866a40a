// The membership view over the dev server: the page and tab decision, the red dot with its
// stored flag, the growth page's rows, the card page's own load and refresh, buying, the
// header's loads and closing by origin tag.
#include "MembershipTest.h"
#include "ExView/HudOverlayView.h"
#include "account/UserHomeViewController.h"
#include "order/MemberOrderViewController.h"
#include "platform/ui/ScrollView.h"

using namespace membershiptest;

namespace {

// The growth page loads its awards from the first endpoint, and the card page loads its cards from
// the second.
const char* kVipAwards = "/api/growingUp/getAllCouponByCinemaId";
const char* kVipCards = "/api/cinemaCard/getCinemaCardCollectionByCinemaId";

class VipView : public MembershipTest {
protected:
    std::shared_ptr<MemberModel> noCards() { return MemberModel::map(Json { { "cinemaCardList", Json::array() } }); }
    std::shared_ptr<GrowthValueModel> noGifts() { return GrowthValueModel::map(Json { { "giftDesc", Json::array() } }); }
    // Offsets and frames are checked against the real screen width, while the cases are written
    // for a 375-point design.
    double W() const { return Screen::main().bounds().width(); }
};

TEST_F(VipView, PagesTabsUnderlineAndTheOpeningPage)
{
    const auto cards = serverCards();
    const auto growth = serverGrowth();
    // The cases rely on the server's demo records having at least one card and at least six gifts.
    ASSERT_TRUE(cards && !cards->cinemaCardList.empty());
    ASSERT_TRUE(growth && growth->giftDesc.size() >= 6);
    struct Case {
        bool cards, gifts;
        long page;
        double offset;              // the pager at rest
        std::vector<std::string> events;
    };
    // Pages 0 and 1 both open on the growth page at offset 0, and page 2 opens on the card page
    // one width across. Only with both pages does opening on page 1 or 2 log its list event; with
    // a single page the pager always rests at 0.
    const std::vector<Case> cases = {
        { true, true, 0, 0, {} },
        { true, true, 1, 0, { "clickDiamondEventClickGrowthList" } },
        { true, true, 2, 375, { "clickDiamondEventClickVIPPrivilegeList" } },
        { true, false, 0, 0, {} }, { true, false, 1, 0, {} }, { true, false, 2, 0, {} },
        { false, true, 0, 0, {} }, { false, true, 1, 0, {} }, { false, true, 2, 0, {} },
        { false, false, 2, 0, {} },
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.cards ? "cards" : "no cards") + (c.gifts ? ", gifts" : ", no gifts") + ", page "
            + std::to_string(c.page);
        Analytics::resetForTesting();
        app.transport->clearRequests();
        // A missing growth record is passed as null here, not as an empty gift list.
        auto vip = openOverScreen(c.cards ? cards : noCards(), c.gifts ? growth : nullptr, c.page);
        settle();
        const bool both = c.cards && c.gifts;
        EXPECT_EQ(static_cast<bool>(vip->_btnGrowth), c.gifts) << name;
        EXPECT_EQ(static_cast<bool>(vip->_btnVip), c.cards) << name;
        // The underline exists only when both tabs do.
        EXPECT_EQ(static_cast<bool>(vip->_lineView), both) << name;
        for (const auto& tab : { vip->_btnGrowth, vip->_btnVip })
            if (tab)
                EXPECT_EQ(tab->frame().width(), both ? W() / 2 : W()) << name;
        if (vip->_btnVip && !vip->_btnGrowth)
            EXPECT_EQ(vip->_btnVip->frame().x(), 0) << name;
        // The rest offset is scaled from 375 points to the real width.
        EXPECT_EQ(vip->_scrollView->contentOffset().x, c.offset * W() / 375) << name;
        EXPECT_EQ(vip->_scrollView->contentSize().width, W() * (int(c.cards) + int(c.gifts))) << name;
        EXPECT_EQ(events(), c.events) << name;
        if (both)
            EXPECT_EQ(vip->_lineView->frame().x(), (c.page == 2 ? W() / 2 : 0) + (W() / 2 - 90) / 2) << name;
        if (vip->_btnVip)
            EXPECT_EQ(vip->_btnVip->titleColorForState(ControlState::Normal), both && c.page == 2 ? Color::black() : Color::white(0, 0.6)) << name;
        // Only an existing page loads: the awards for the growth page, the cards for the card page.
        EXPECT_EQ(app.transport->requestsTo(kVipAwards).size(), c.gifts ? 1u : 0u) << name;
        EXPECT_EQ(app.transport->requestsTo(kVipCards).size(), c.cards ? 1u : 0u) << name;

        // A lone tab ignores taps; with both, a tap switches.
        if (vip->_btnGrowth && vip->_btnVip) {
            ASSERT_TRUE(zqtest::tap(vip->_btnGrowth)) << name;
            settle();
            EXPECT_EQ(vip->_scrollView->contentOffset().x, 0) << name;
            EXPECT_EQ(vip->_btnGrowth->titleColorForState(ControlState::Normal), Color::black()) << name;
        } else if (auto lone = vip->_btnGrowth ? vip->_btnGrowth : vip->_btnVip) {
            // Events are cleared first, so any event logged by a lone tab's tap would show up
            // here.
            Analytics::resetForTesting();
            zqtest::tap(lone);
            settle();
            EXPECT_TRUE(events().empty()) << name;
        }
        // Popping the host removes the view with it, so each case starts on a fresh screen.
        app.navigation()->popViewController(false);
        settle();
    }
}

TEST_F(VipView, TheRedDotAndItsStoredFlag)
{
    const auto cards = serverCards();
    // In notHeld neither card has an end time; in secondHeld only the second card carries one.
    auto notHeld = MemberModel::map(Json { { "cinemaCardList", Json::array({ { { "cinemaCardId", 1 }, { "cinemaCardName", "金卡" } },
                                                                              { { "cinemaCardId", 2 }, { "cinemaCardName", "十次卡" } } }) } });
    auto secondHeld = MemberModel::map(Json { { "cinemaCardList", Json::array({ { { "cinemaCardId", 1 } },
                                                                                 { { "cinemaCardId", 2 }, { "cardValidEndTime", 1900000000000LL } } }) } });
    auto withGifts = serverGrowth();
    auto emptyGifts = GrowthValueModel::map(Json { { "giftDesc", Json::array() } });
    struct Case {
        const char* name;
        const char* flag;
        std::shared_ptr<MemberModel> member;
        std::shared_ptr<GrowthValueModel> growth;
        bool dot;
    };
    const Case cases[] = {
        { "YES, no card held, growth, cards", "YES", notHeld, withGifts, true },
        { "NO", "NO", notHeld, withGifts, false },
        { "the second card held", "YES", secondHeld, withGifts, false },
        { "no growth record", "YES", notHeld, nullptr, false },
        { "no cards", "YES", noCards(), withGifts, false },
        // The lone card page: the dot shows and stays.
        { "growth without gifts", "YES", notHeld, emptyGifts, true },
    };
    for (const auto& c : cases) {
        // The flag is stored as the text "YES" or "NO".
        Config::saveMemberFlag(std::string(c.flag));
        auto vip = openOverScreen(c.member, c.growth, 0);
        settle();
        EXPECT_EQ(!vip->_imageRedDot->isHidden(), c.dot) << c.name;
        // Showing the dot consumes the stored flag; when the dot stays hidden, a "YES" flag is
        // kept.
        EXPECT_EQ(Config::getMemberFlag(), !c.dot && std::string(c.flag) == "YES") << c.name;
        // The dot is placed 65 points from the right edge and 6 points below the card tab's top.
        EXPECT_EQ(vip->_imageRedDot->frame().x(), W() - 65) << c.name;
        if (c.dot && vip->_btnVip)
            EXPECT_EQ(vip->_imageRedDot->frame().y(), vip->_btnVip->frame().y() + 6) << c.name;
        // Swiping the growth table while on the growth page leaves it.
        if (vip->_tableGrowth) {
            // Scrolling the growth table vertically must not touch the dot.
            vip->_tableGrowth->setContentOffset(Point(0, 20));
            EXPECT_EQ(!vip->_imageRedDot->isHidden(), c.dot) << c.name;
        }
        app.navigation()->popViewController(false);
        settle();
    }

    // Reaching the card page hides it for good; opening there consumes the flag at once.
    Config::saveMemberFlag(std::string("YES"));
    auto vip = openOverScreen(notHeld, withGifts, 0);
    settle();
    ASSERT_FALSE(vip->_imageRedDot->isHidden());
    ASSERT_TRUE(zqtest::tap(vip->_btnVip));
    settle();
    EXPECT_TRUE(vip->_imageRedDot->isHidden());
    app.navigation()->popViewController(false);
    Config::saveMemberFlag(std::string("YES"));
    // Opening straight on the card page hides the dot and clears the flag before anything is
    // shown.
    vip = openOverScreen(notHeld, withGifts, 2);
    settle();
    EXPECT_TRUE(vip->_imageRedDot->isHidden());
    EXPECT_FALSE(Config::getMemberFlag());
    // A swipe back to the growth page and on to the cards again.
    vip->_scrollView->setContentOffset(Point(0, 0));
    vip->scrollViewDidEndDecelerating(*vip->_scrollView);
    EXPECT_EQ(vip->currentPage(), 0);
    EXPECT_EQ(vip->_btnGrowth->titleColorForState(ControlState::Normal), Color::black());
    vip->_scrollView->setContentOffset(Point(W(), 0));
    vip->scrollViewDidEndDecelerating(*vip->_scrollView);
    EXPECT_EQ(vip->currentPage(), 1);
    EXPECT_EQ(vip->_btnVip->titleColorForState(ControlState::Normal), Color::black());
}

TEST_F(VipView, GrowthRows)
{
    // A type-8 record with a coupon name and an end date, which the check below expects to read as
    // 2016年03月01日.
    auto award = [](int i) {
        return Json { { "dataType", 8 }, { "couponInfo", { { "couponName", "成长礼·爆米花券" + std::to_string(i) }, { "validEndDate", 1456830000000LL } } } };
    };
    struct Case {
        int awards;
        std::vector<double> heights;
        const char* section;
    };
    // With no awards the section row reads as having no offers; with awards it carries a
    // leading-space heading.
    const Case cases[] = { { 0, { 417, 30 }, "暂时没有可用优惠" }, { 3, { 417, 30, 74, 74, 74, 30 }, "    有效的成长奖励" } };
    for (const auto& c : cases) {
        Json list = Json::array();
        for (int i = 0; i < c.awards; ++i)
            list.push_back(award(i));
        // The awards reply is stubbed before opening, so the view's own load picks it up.
        app.transport->on(kVipAwards, Json { { "respStatus", 1 }, { "commonList", list }, { "nextSeq", "" } });
        // No member record is given, so only the growth page exists.
        auto vip = openOverScreen(nullptr, serverGrowth(), 1);
        settle();
        auto& table = *vip->_tableGrowth;
        ASSERT_EQ(table.numberOfRowsInSection(0), long(c.heights.size())) << c.awards;
        for (size_t row = 0; row < c.heights.size(); ++row)
            EXPECT_EQ(table.rectForRowAtIndexPath(IndexPath::forRow(long(row), 0)).height(), c.heights[row]) << row;
        auto section = std::dynamic_pointer_cast<MemberGrowthTableViewCell>(table.cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
        ASSERT_TRUE(section);
        EXPECT_EQ(section->_labelLine->text(), c.section);
        if (c.awards) {
            // Scrolling to the footer makes the table build the award and footer cells.
            table.scrollToRowAtIndexPath(IndexPath::forRow(5, 0), TableViewScrollPosition::Bottom, false);
            zqtest::layout();
            EXPECT_TRUE(app.showsText("成长礼·爆米花券1\n有效期至：2016年03月01日"));
            auto footer = table.cellForRowAtIndexPath(IndexPath::forRow(5, 0));
            ASSERT_TRUE(footer);
            EXPECT_EQ(footer->textLabel()->text(), "没有更多优惠");
        }
        // The progress row shows the server's growth: 3 of 5 films, the first six parts.
        table.scrollToTop(false);
        zqtest::layout();
        EXPECT_TRUE(app.showsText("3/5"));
        EXPECT_TRUE(app.showsText("再看2部电影，即可获得成长礼·爆米花券一张，领取后30天内有效"));
        app.navigation()->popViewController(false);
        settle();
    }
}

TEST_F(VipView, TheCardPageLoadsItsOwnRowsRefreshesAloneAndBuys)
{
    auto vip = openOverScreen(serverCards(), serverGrowth(), 2);
    // Whatever the creator passed, the rows wait for the view's own load.
    EXPECT_TRUE(vip->cardRows().empty());
    EXPECT_EQ(vip->_tableVip->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(vip->viewWithTag(HudOverlayView::kOverlayTag));
    settle();
    ASSERT_EQ(vip->cardRows().size(), 3u);
    EXPECT_FALSE(vip->viewWithTag(HudOverlayView::kOverlayTag));
    EXPECT_TRUE(app.showsText("已开通"));
    // Row 1 is scrolled into view so its balance text is laid out.
    vip->_tableVip->scrollToRowAtIndexPath(IndexPath::forRow(1, 0), TableViewScrollPosition::Top, false);
    zqtest::layout();
    EXPECT_TRUE(app.showsText("余额：7/10次"));
    vip->_tableVip->scrollToTop(false);
    // Each row is as tall as its built cell.
    for (long row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<UserVipTableViewCell>(vip->tableViewCellForRowAtIndexPath(*vip->_tableVip, IndexPath::forRow(row, 0)));
        EXPECT_EQ(vip->_tableVip->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).height(), cell->rowHeight()) << row;
    }

    // A purchase confirmed later reloads only the card page.
    const long growthCells = vip->_tableGrowth->cellsRequested();
    const long vipCells = vip->_tableVip->cellsRequested();
    app.transport->clearRequests();
    vip->refreshMemberCard();
    settle();
    EXPECT_EQ(app.transport->requestsTo(kVipCards).size(), 1u);
    EXPECT_TRUE(app.transport->requestsTo(kVipAwards).empty());
    EXPECT_EQ(vip->_tableGrowth->cellsRequested(), growthCells);
    EXPECT_GT(vip->_tableVip->cellsRequested(), vipCells);
    EXPECT_TRUE(vip->_lineView); // the tabs stay as built

    // The gold card can be renewed: its second item's price button hands that item over.
    auto cell = std::dynamic_pointer_cast<UserVipTableViewCell>(vip->_tableVip->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->items().size(), 2u);
    ASSERT_TRUE(zqtest::tap(cell->items()[1].price));
    settle();
    auto order = std::dynamic_pointer_cast<MemberOrderViewController>(app.navigation()->topViewController());
    ASSERT_TRUE(order);
    EXPECT_EQ(vip->chosenItem(), vip->cardRows()[0]->cinemaCardItemList[1]);
    EXPECT_TRUE(app.showsText("有效期：30天"));
    // The confirmation's refresh reaches this view.
    app.transport->clearRequests();
    // The order screen's card refresh sends exactly one card request through this view.
    order->getMemberCard();
    settle();
    EXPECT_EQ(app.transport->requestsTo(kVipCards).size(), 1u);
    app.navigation()->popViewController(false);
    settle();
    EXPECT_TRUE(zqtest::isVisibleOnScreen(*vip));

    // A tag beyond the card's items opens nothing.
    auto stray = Button::create();
    stray->setTag(7);
    vip->onBtnBuy(*stray, 0);
    settle();
    EXPECT_EQ(app.navigation()->topViewController(), host);
}

TEST_F(VipView, HeaderLoads)
{
    auto vip = openOverScreen(serverCards(), serverGrowth(), 0);
    settle();
    EXPECT_EQ(vip->_labelNick->text(), "影迷小张");
    EXPECT_EQ(vip->_imageSex->image().loadedName(), "gender_0.png");
    // The gender icon sits 10 points right of the nickname's right edge.
    EXPECT_EQ(vip->_imageSex->frame().x(), vip->_labelNick->frame().maxX() + 10);
    EXPECT_EQ(vip->_labelCinema->text(), Config::getCinemaName().value_or("?"));
    EXPECT_NE(vip->_imageBackground->imageURL().find("member-header"), std::string::npos);
    // The header keeps a 246:750 height-to-width ratio, e.g. 123 points high at W = 375.
    EXPECT_EQ(vip->_header->frame().height(), W() * 246 / 750);
    app.navigation()->popViewController(false);

    // A failed profile: the tip for 1 s, the placeholder name stays.
    app.transport->on("/user/info/get", [](const HttpRequest&) { return FakeReply::error(-1004); });
    tips->shown.clear();
    vip = openOverScreen(serverCards(), serverGrowth(), 0);
    settle();
    // Exactly one tip is shown, and the nickname keeps its placeholder.
    EXPECT_EQ(tips->shown, (std::vector<std::string> { "加载个人信息失败" }));
    EXPECT_EQ(vip->_labelNick->text(), "昵称");

    // A failed card load shows the server's text and keeps the page empty.
    app.navigation()->popViewController(false);
    // The cards are fetched before the card endpoint is stubbed, so the view gets a real record
    // while its own load fails with respStatus −3.
    const auto cards = serverCards();
    app.transport->on(kVipCards, Json { { "respStatus", -3 }, { "respMsg", "影院会员卡维护中" } });
    tips->shown.clear();
    vip = openOverScreen(cards, serverGrowth(), 2);
    settle();
    // Other tips may show too, so the server's message is searched for rather than matched
    // exactly.
    EXPECT_NE(std::find(tips->shown.begin(), tips->shown.end(), "影院会员卡维护中"), tips->shown.end());
    EXPECT_TRUE(vip->cardRows().empty());

    // The head opens the user's own page.
    ASSERT_TRUE(zqtest::tap(vip->_btnHead));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<UserHomeViewController>(app.navigation()->topViewController()));
}

TEST_F(VipView, ClosingByOriginTag)
{
    struct Case {
        std::optional<std::string> tag;
        std::vector<std::string> posts;
        bool popsHost;
    };
    // With no tag or with "activity", closing posts the close and recommend notifications.
    // "WebViewActivityCenterVC" adds the pop-to-main post, and "UserVipViewController" posts only
    // the show-time refresh and pops the host.
    const Case cases[] = {
        { std::nullopt, { "notifition_closeUserVIP", "notifition_showRecommendButton" }, false },
        { std::string("activity"), { "notifition_closeUserVIP", "notifition_showRecommendButton" }, false },
        { std::string("WebViewActivityCenterVC"),
          { "notifition_closeUserVIP", "notifition_showRecommendButton", "notifition_webViewActivityCenterVCPopToMain" }, false },
        { std::string("UserVipViewController"), { "notifition_refreshShowTime" }, true },
    };
    for (const auto& c : cases) {
        const std::string name = c.tag.value_or("none");
        auto vip = openOverScreen(serverCards(), serverGrowth(), 0, c.tag);
        settle();
        // The stack depth is taken before the tap, to check later whether the host was popped.
        const size_t depth = app.navigation()->viewControllers().size();
        Analytics::resetForTesting();
        // Recording starts here, so only the close tap's posts are captured; they are checked
        // before settle, so they are posted during the tap itself.
        MembershipPosted posted;
        ASSERT_TRUE(zqtest::tap(vip->_btnClose)) << name;
        EXPECT_EQ(posted.names, c.posts) << name;
        EXPECT_EQ(events(), (std::vector<std::string> { "clickDiamondEventClickCloseBtn" })) << name;
        settle();
        if (c.popsHost) {
            EXPECT_EQ(app.navigation()->viewControllers().size(), depth - 1) << name;
        } else {
            EXPECT_EQ(app.navigation()->viewControllers().size(), depth) << name;
            // Otherwise the view removes itself from the host, and the test pops the host by hand.
            EXPECT_FALSE(vip->superview()) << name;
            app.navigation()->popViewController(false);
        }
        settle();
    }
}

} // namespace
