// The membership host screen (its loads one after the other, a failed growth load, closing), the
// stand-alone growth page (rows before and after the answers, closing by tag) and the growth
// record timeline.
#include "MembershipTest.h"
#include "ExView/HudOverlayView.h"
#include "membership/GrowthRecordViewController.h"
#include "membership/GrowthViewController.h"
#include "membership/UserVipViewController.h"

using namespace membershiptest;

namespace {

// Request paths that the fake transport matches. The host screen sends `kGrowth` and
// `kGrowthCards`, and the growth page asks `kGifts` only after a growth answer arrives.
const char* kGrowth = "/api/growingUp/getNextGrowingUpGiftByCinemaId";
const char* kGrowthCards = "/api/cinemaCard/getCinemaCardCollectionByCinemaId";
const char* kGifts = "/api/growingUp/getValidGrowingUpGiftByCinemaId";

using Screens = MembershipTest;

TEST_F(Screens, HostLoadsGrowthThenCardsAndOpensOnTheCardPage)
{
    // The member flag is saved as "NO" and the recorded requests are cleared before the host
    // opens, so the order check below sees only the host's own loads.
    Config::saveMemberFlag(std::string("NO"));
    app.transport->clearRequests();
    // The showtimes controller sits under the host so the close button's pop lands on a known
    // screen, checked at the end.
    auto showtimes = ViewController::create();
    app.navigation()->pushViewController(showtimes, false);
    auto host = UserVipViewController::create();
    app.navigation()->pushViewController(host, false);
    app.runUntilIdle();
    // One request at a time under the loading box: growth first, then the cards.
    std::vector<std::string> order;
    // Keeps only the two growth-related paths, in the order they were sent. Any other request sent
    // between them is ignored.
    for (const auto& r : app.transport->requests())
        if (r.path() == kGrowth || r.path() == kGrowthCards)
            order.push_back(r.path());
    // An ASSERT here stops the test before `order[1]` is read when fewer than two of these
    // requests were sent.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], kGrowth);
    EXPECT_EQ(order[1], kGrowthCards);
    settle();
    auto vip = host->vipView();
    ASSERT_TRUE(vip);
    // The expression is true only when the host still finds an overlay and the VIP view finds
    // none. So this fails on a loading box left on the host outside the VIP view.
    EXPECT_FALSE(host->view()->viewWithTag(HudOverlayView::kOverlayTag) && !vip->viewWithTag(HudOverlayView::kOverlayTag));
    EXPECT_TRUE(vip->pages().both());
    // Page index 1 is the card page. A content offset of one screen width puts that second page in
    // view.
    EXPECT_EQ(vip->currentPage(), 1);
    EXPECT_EQ(vip->_scrollView->contentOffset().x, Screen::main().bounds().width());
    EXPECT_EQ(events(), (std::vector<std::string> { "clickDiamondEventClickVIPPrivilegeList" }));
    // The VIP view carries the host's class name as its origin tag.
    EXPECT_EQ(vip->isFromView(), std::optional<std::string>("UserVipViewController"));

    // Closing pops the host and asks the showtime list to reload.
    MembershipPosted posted;
    ASSERT_TRUE(zqtest::tap(vip->_btnClose));
    settle();
    EXPECT_EQ(posted.names, (std::vector<std::string> { "notifition_refreshShowTime" }));
    EXPECT_EQ(app.navigation()->topViewController(), showtimes);
}

TEST_F(Screens, HostWithAFailedGrowthLoadShowsTheCardPageAlone)
{
    // A JSON-level failure (respStatus -2 with a message), not a transport error. The test then
    // expects no tip and no event for it.
    app.transport->on(kGrowth, Json { { "respStatus", -2 }, { "respMsg", "系统繁忙" } });
    auto host = UserVipViewController::create();
    app.navigation()->pushViewController(host, false);
    settle();
    auto vip = host->vipView();
    ASSERT_TRUE(vip);
    EXPECT_FALSE(vip->pages().growth);
    EXPECT_TRUE(vip->pages().cards);
    // Without a growth page the growth tab button is absent, and the VIP button spans the whole
    // screen width.
    EXPECT_FALSE(vip->_btnGrowth);
    EXPECT_EQ(vip->_btnVip->frame().width(), Screen::main().bounds().width());
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(tips->shown.empty());
    EXPECT_EQ(vip->cardRows().size(), 3u);

    // Both failing: the header and the close button only.
    app.navigation()->popViewController(false);
    // The card load now fails at the transport with -1001, on top of the failed growth answer from
    // above.
    app.transport->on(kGrowthCards, [](const HttpRequest&) { return FakeReply::error(-1001); });
    host = UserVipViewController::create();
    app.navigation()->pushViewController(host, false);
    settle();
    ASSERT_TRUE(host->vipView());
    // With both loads failed the view has no pages, yet its close button must stay visible so the
    // user can leave.
    EXPECT_EQ(host->vipView()->pages().count(), 0);
    EXPECT_TRUE(zqtest::isVisibleOnScreen(*host->vipView()->_btnClose));
}

class GrowthPage : public MembershipTest {
protected:
    // Adds the page as a subview of the top controller's view instead of pushing it. The origin
    // tag is set only when one is given, so the nullopt case leaves it unset.
    std::shared_ptr<GrowthViewController> open(std::optional<std::string> tag = std::nullopt)
    {
        const Rect screen = Screen::main().bounds();
        auto page = GrowthViewController::create(screen, app.navigation());
        if (tag)
            page->set_isFromView(tag);
        app.navigation()->topViewController()->view()->addSubview(page);
        return page;
    }
    // Collects the height of every row in section 0, in row order, for whole-table comparisons.
    std::vector<double> heights(const std::shared_ptr<GrowthViewController>& page)
    {
        std::vector<double> out;
        for (long row = 0; row < page->_tableView->numberOfRowsInSection(0); ++row)
            out.push_back(page->_tableView->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).height());
        return out;
    }
    std::shared_ptr<GrowthTableViewCell> row(const std::shared_ptr<GrowthViewController>& page, long r)
    {
        // Scrolls the row into view and lays out, so the table has a cell for it. The cast yields
        // null if that cell is not a `GrowthTableViewCell`.
        page->_tableView->scrollToRowAtIndexPath(IndexPath::forRow(r, 0), TableViewScrollPosition::Bottom, false);
        zqtest::layout();
        return std::dynamic_pointer_cast<GrowthTableViewCell>(page->_tableView->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    }
};

TEST_F(GrowthPage, RowsBeforeAndAfterTheAnswers)
{
    Json gifts = Json::array();
    for (int i = 0; i < 3; ++i)
        gifts.push_back({ { "giftName", "爆米花券" + std::to_string(i) }, { "validEndTime", 1456830000000LL } });
    // Every gift shares the same end time, and the reply's empty `nextSeq` marks a single page of
    // gifts.
    app.transport->on(kGifts, Json { { "respStatus", 1 }, { "giftList", gifts }, { "nextSeq", "" } });
    // Clearing here makes `requestsTo(kGifts).at(0)` the page's own first request.
    app.transport->clearRequests();
    auto page = open();
    zqtest::layout();
    // Before any answer: the header with the empty record, the band and the footer.
    EXPECT_EQ(heights(page), (std::vector<double> { 435, 30, 30 }));
    EXPECT_EQ(row(page, 2)->textLabel()->text(), "暂时没有可用优惠");
    EXPECT_EQ(row(page, 2)->textLabel()->font(), Font::boldSystemFont(14));
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageBegin), (std::vector<std::string> { "进入成长体系页" }));
    EXPECT_TRUE(Application::shared().isStatusBarHidden());

    settle();
    // The answers insert three 74-high gift rows between the band and the footer.
    EXPECT_EQ(heights(page), (std::vector<double> { 435, 30, 74, 74, 74, 30 }));
    // The first gift request carries the cinema id and an empty `nextSeq`, i.e. the first page.
    EXPECT_EQ(app.transport->requestsTo(kGifts).at(0).json["b"], (Json { { "cinemaId", "101" }, { "nextSeq", "" } }));
    EXPECT_EQ(row(page, 5)->textLabel()->text(), "没有更多优惠");
    // The gift row joins the name and the end date (formatted from the millisecond end time) on
    // two lines.
    EXPECT_EQ(row(page, 2)->_labelName->text(), "爆米花券0\n有效期至：2016年03月01日");
    EXPECT_EQ(row(page, 1)->_labelLineText->text(), "可使用的优惠");
    auto header = row(page, 0);
    EXPECT_EQ(header->_labelProcessDesc->text(), "3/5");
    EXPECT_EQ(header->_labelNick->text(), "影迷小张");
    // `value_or("?")` gives a concrete expected text even when no cinema name is saved.
    EXPECT_EQ(header->_labelUserTel->text(), Config::getCinemaName().value_or("?"));
    EXPECT_TRUE(header->_imageViewGrowthGif->isAnimating());
    EXPECT_EQ(header->_imageViewGrowthGif->animationImages().size(), 172u);
    EXPECT_EQ(header->_imageViewGrowthGif->animationDuration(), 12);
    EXPECT_EQ(header->_labelDescribe->attributedText()->paragraphStyle().lineSpacing, 10);
}

TEST_F(GrowthPage, AFailedGrowthLoadAsksNoGiftsAndClosingPostsByTag)
{
    // A transport failure of the growth load. The page must then never ask for gifts and must show
    // no tip.
    app.transport->on(kGrowth, [](const HttpRequest&) { return FakeReply::error(-1004); });
    app.transport->clearRequests();
    auto page = open();
    settle();
    EXPECT_TRUE(app.transport->requestsTo(kGifts).empty());
    EXPECT_EQ(heights(page), (std::vector<double> { 435, 30, 30 }));
    EXPECT_TRUE(tips->shown.empty());
    // The failed page is removed before the cases, so each case's page is the only one shown.
    page->removeFromSuperview();

    struct Case {
        std::optional<std::string> tag;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        { std::nullopt, {} },
        { std::string("activity"), { "notifition_getAwardData" } },
        { std::string("WebViewActivityCenterVC"), { "notifition_webViewActivityCenterVCPopToMain" } },
    };
    for (const auto& c : cases) {
        // Reset per case so exactly one page-end record is expected for each.
        Analytics::resetForTesting();
        auto p = open(c.tag);
        settle();
        // Created after `settle()` so it records only what the close tap posts.
        MembershipPosted posted;
        ASSERT_TRUE(zqtest::tap(p->_btnClose));
        EXPECT_EQ(posted.names, c.posts) << c.tag.value_or("none");
        // The status bar comes back at the tap itself. The page leaves its superview only after
        // `settle()`.
        EXPECT_FALSE(Application::shared().isStatusBarHidden());
        settle();
        EXPECT_FALSE(p->superview());
        EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageEnd), (std::vector<std::string> { "退出成长体系页" }));
    }
}

TEST_F(Screens, GrowthRecordTimeline)
{
    auto record = GrowthRecordViewController::create();
    app.navigation()->pushViewController(record, false);
    settle();
    EXPECT_EQ(record->_labelNick->text(), "影迷小张");
    EXPECT_EQ(record->_labelUserTel->text(), "13800138000");
    EXPECT_EQ(record->_imageViewSex->image().loadedName(), "gender_0.png");
    auto& table = *record->_tableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 5);
    // Scrolled down and back, every row keeps its part of the timeline.
    for (int pass = 0; pass < 2; ++pass) {
        for (long r = 0; r < 5; ++r) {
            table.scrollToRowAtIndexPath(IndexPath::forRow(r, 0), TableViewScrollPosition::Middle, false);
            zqtest::layout();
            auto cell = std::dynamic_pointer_cast<GrowthRecordTableViewCell>(table.cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
            ASSERT_TRUE(cell) << r;
            // Only the first row hides the line above its dot, and only the last (index 4) hides
            // the line below.
            EXPECT_EQ(cell->_labelVerticalLineTop()->isHidden(), r == 0) << r;
            EXPECT_EQ(cell->_labelVerticalLineDown()->isHidden(), r == 4) << r;
            EXPECT_EQ(cell->_labelFilmName->text(), "恶棍天使");
            EXPECT_EQ(table.rectForRowAtIndexPath(IndexPath::forRow(r, 0)).height(), 105);
        }
        table.scrollToTop(false);
    }
    ASSERT_TRUE(zqtest::tap(record->_btnBack));
    settle();
    // The back button must take the record screen off the top.
    EXPECT_NE(app.navigation()->topViewController(), record);
}

} // namespace
