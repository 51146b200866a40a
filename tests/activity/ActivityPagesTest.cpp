// The activity page and the notice page over the dev server's pages: the in-page commands (only
// from our own pages), the page kept after a command link, the share data and its fallbacks,
// the trip to the background, and the jumps of the notice page with their way home.
#include "ActivityTestSupport.h"
#include "activity/ActivityCenterViewController.h"
#include "activity/ActivityCenterWebViewController.h"
#include "activity/WebViewActivityCenterVC.h"
#include "cardpack/UserCardViewController.h"
#include "membership/UserVIPView.h"
#include "platform/sdk/ExternalApps.h"
#include "platform/ui/DrawsText.h"

#include <SQLiteCpp/SQLiteCpp.h>

using activitytest::ActivityTest;
using activitytest::encoded;

namespace {

// The foreign address differs from this one only in its host; path, port and page number are the
// same. So any case where the two give different results is decided by the host alone.
const std::string kOwnActivity = "http://127.0.0.1:10080/web/activity/10101.html";
const std::string kForeignActivity = "http://evil.example:10080/web/activity/10101.html";
// This is the stored notice's page address (notifyImageUrl). The notice page opens it, and the
// link tests expect the page's web view to stay on it whatever link is clicked.
const std::string kNoticePage = "http://127.0.0.1:10080/web/notice/6.html";

// These are the data a page hands over with the weixinShare command. The url carries a query so it
// can be told apart from the page's own address. The title is the same text the activity page
// shows in its bar.
Json shareData()
{
    return { { "url", "http://127.0.0.1:10080/web/activity/10101.html?from=share" },
             { "title", "新人领5元观影红包" },
             { "desc", "首次领取即得5元观影红包" },
             { "img", "" } };
}

// The JSON is dumped and then percent-encoded into the query. A malformed text is sent by encoding
// it directly instead of going through this helper.
std::string shareCommand(const Json& data) { return "jsbridge://weixinShare?" + encoded(data.dump()); }

class Pages : public ActivityTest {
protected:
    // Pushes a fresh activity page and advances the app one second, so its load from the dev
    // server is done before the caller looks at it. An empty shareUrl gives the page no share
    // address from its opener.
    std::shared_ptr<ActivityCenterWebViewController> openActivityPage(const std::string& url, const std::string& shareUrl = "")
    {
        auto page = ActivityCenterWebViewController::create();
        page->set_url(url);
        page->set_shareUrlStr(shareUrl);
        push(page);
        app.advance(1);
        return page;
    }

    // The form-4 notice of cinema 101, stored as a pull stores it.
    std::shared_ptr<NotifyListModel> storedNotice()
    {
        auto n = std::make_shared<NotifyListModel>();
        n->notifyId = Number(6101);
        n->cinemaId = Number(101);
        n->title = std::string("IMAX厅升级改造");
        n->notifyType = Number(4);
        n->notifyImageUrl = kNoticePage;
        n->jumpType = Number(3);
        n->jumpUrl = std::string("4");
        // This stays 0 for every test but the last. That test sets 1 before its tap on the page,
        // to get the jump to the membership view.
        n->imageJumpUrlType = Number(0);
        n->frequencyType = Number(2);
        n->status = Number(1);
        n->currSysTime = Number(static_cast<long long>(1770000000000));
        // The update back to 0 makes the row read as unmarked ("0"), also when an earlier case
        // already marked it. So every case starts from an unmarked notice.
        sqlDatabase::createTable(sqlDatabase::kNoticeTable);
        EXPECT_TRUE(sqlDatabase::insertNoticeData({ n }, "101"));
        EXPECT_TRUE(sqlDatabase::updateNotice(6101, 0, "101"));
        return n;
    }
    // Reads the flag straight from the database file, opened read-only, not through the app's
    // notice code. A missing row gives "<no row>", which fails any comparison with "0" or "2" and
    // does not throw.
    static std::string showHide(long long localId)
    {
        SQLite::Database db(sqlDatabase::getDbPath(), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "select showHide from table_notice where notifyId = ? and cinemaid = '101'");
        q.bind(1, std::to_string(localId));
        return q.executeStep() ? q.getColumn(0).getString() : "<no row>";
    }
    // Unlike the activity page, this page gets its address only from the notice model
    // (notifyImageUrl), not from set_url.
    std::shared_ptr<WebViewActivityCenterVC> openNoticePage(const std::shared_ptr<NotifyListModel>& notice)
    {
        auto page = WebViewActivityCenterVC::create();
        page->set_notifyModel(notice);
        push(page);
        app.advance(1);
        return page;
    }
};

} // namespace

TEST_F(Pages, ShareCommandActsOnlyFromOurOwnPagesAndLeavesThePageShown)
{
    // The links are clicked in order on one page. A null expected means the page must hold no
    // share data afterwards.
    struct Case {
        const char* what;
        std::string page;
        std::vector<std::string> links;
        Json expected;
    };
    // The second case shows that a malformed command after a valid one clears the data and does
    // not keep it. The third sends valid JSON under another command name, and the fourth sends a
    // valid command from the foreign host.
    const std::vector<Case> cases = {
        { "valid, our page", kOwnActivity, { shareCommand(shareData()) }, shareData() },
        { "malformed clears what an earlier one gave", kOwnActivity,
          { shareCommand(shareData()), "jsbridge://weixinShare?" + encoded("{not json") }, nullptr },
        { "another command", kOwnActivity, { "jsbridge://openWindow?" + encoded(shareData().dump()) }, nullptr },
        { "valid, a foreign page", kForeignActivity, { shareCommand(shareData()) }, nullptr },
    };
    // Each case opens a new page and pops back to the root at its end, so no share data carries
    // over into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = openActivityPage(c.page);
        // Title and page text are taken before any link is clicked. Comparing them afterwards
        // shows a command link neither navigates nor rewrites the page.
        const std::string title = page->titleLabel()->text();
        const std::string text = page->webView()->engine().pageText();
        EXPECT_EQ(title, "新人领5元观影红包");
        for (const auto& link : c.links)
            page->webView()->engine().clickLink(link);
        app.runUntilIdle();
        EXPECT_EQ(page->shareData(), c.expected);
        // A command link is never followed as a navigation, so the address stays the one the case
        // opened.
        EXPECT_EQ(page->webView()->currentURL(), c.page);
        EXPECT_EQ(page->webView()->engine().pageText(), text);
        EXPECT_EQ(page->titleLabel()->text(), title);
        nav()->popToRootViewController(false);
    }
}

TEST_F(Pages, TheActivityPageShowsItsTitleLightOnItsDarkBody)
{
    auto page = openActivityPage(kOwnActivity);
    // A second advance lets the page's picture arrive, so its dark body is drawn behind the title.
    app.advance(1); // the picture
    std::optional<Rect> title;
    // Takes the first drawn text that matches the title and converts its frame to window
    // coordinates (target nullptr). Later matches are ignored.
    for (const auto& v : page->webView()->scrollView()->subviews())
        if (auto* texts = dynamic_cast<const DrawsText*>(v.get()))
            for (const auto& t : texts->drawnTexts())
                if (t.text == "新人领5元观影红包" && !title)
                    title = v->convertRectTo(t.frame, nullptr);
    ASSERT_TRUE(title);
    EXPECT_TRUE(zqtest::isVisibleOnScreen(*page->webView()));
    zqtest::render();
    // Starting at 255 and 0 means the first pixel sampled sets both bounds.
    int darkest = 255, lightest = 0;
    // Samples every half point across the title's rectangle, in both directions.
    for (double x = title->minX(); x < title->maxX(); x += 0.5)
        for (double y = title->minY(); y < title->maxY(); y += 0.5) {
            const int l = zqtest::pixelAt(x, y).lightness();
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    EXPECT_LT(darkest, 60) << "the page's dark body behind the title";
    // For example, darkest 30 and lightest 220 give a spread of 190, which passes. A spread of 150
    // or less fails.
    EXPECT_GT(lightest - darkest, 150) << "the title stands out";
}

TEST_F(Pages, TheSharedPageGivesItsDataWithTheGameSwapForMomentsOnly)
{
    app.apps->installAll();
    ShareView::getShareInstance()->refreshFrame(); // as after a return to the foreground
    // The page loads the stringH5Url form of the address, while the opener's share address is the
    // plain one. The data checked below must carry the plain one.
    auto page = openActivityPage(Tool::stringH5Url(kOwnActivity, "1770000000000"), kOwnActivity);
    // The page's own share link, at its end, tapped by its text.
    auto scroll = page->webView()->scrollView();
    // Scrolls to the end: the offset is content height minus visible height, clamped at 0 for
    // short content. For example, 2000 and 800 give 1200.
    scroll->setContentOffset({ 0, std::max(0.0, scroll->contentSize().height - scroll->bounds().height()) });
    ASSERT_TRUE(zqtest::tapText("分享给好友")) << testing::PrintToString(zqtest::visibleTexts());
    app.runUntilIdle();
    ASSERT_TRUE(page->shareData().is_object());
    EXPECT_EQ(json::string(page->shareData(), "url"), kOwnActivity);

    struct Case {
        bool moments;
        std::string title, description;
    };
    // For Moments, the description is sent as the title and the title as the description. For the
    // friend button they stay in place. Both texts come from the page's own data.
    for (const auto& c : { Case { true, "首次领取即得5元观影红包，购票立减。", "新人领5元观影红包" }, Case { false, "新人领5元观影红包", "首次领取即得5元观影红包，购票立减。" } }) {
        SCOPED_TRACE(c.moments);
        // Clearing the requests makes the /content/share count below see only this round's report.
        app.transport->clearRequests();
        ASSERT_TRUE(zqtest::tap(page->shareButton()));
        app.advance(0.3);
        auto panel = ShareView::getShareInstance();
        // The share panel is added to the page's own view, not to the navigation.
        EXPECT_EQ(panel->superview(), page->view());
        ASSERT_TRUE(zqtest::tap(c.moments ? panel->buttonWeiChatFriend() : panel->buttonWeiChat()));
        app.advance(0.5); // the picture's download
        ASSERT_FALSE(WeChatApi::sentRequests().empty()) << testing::PrintToString(zqtest::visibleTexts());
        auto sent = std::dynamic_pointer_cast<wechat::SendMessageReq>(WeChatApi::sentRequests().back());
        ASSERT_TRUE(sent && sent->message.webpage);
        EXPECT_EQ(sent->message.title, c.title);
        EXPECT_EQ(sent->message.description, c.description);
        EXPECT_EQ(sent->message.webpage->webpageUrl, kOwnActivity);
        // The other app answers yes. The 1.5 that follows lets the panel slide away and the share
        // be reported once.
        app.apps->approve();
        app.advance(1.5);
        EXPECT_FALSE(zqtest::isVisibleOnScreen(*panel));
        const auto counted = bodies("/content/share");
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0].value("content_type", ""), "topic");
        EXPECT_EQ(counted[0].value("id", -1), 0);
    }

    // Another host's Moments share afterwards keeps its title in place.
    std::shared_ptr<ShareView> field;
    // After the activity page is popped, a Moments share from a panel hosted on the home must send
    // its title as set. This shows the swap does not carry over to other hosts.
    auto panel = ShareView::hostShare(field, homeScreen()->view(), std::make_shared<activitytest::RecordingDelegate>(), [](ShareView& p) {
        p.shareTitle = "文章";
        p.shareDescription = "摘要";
        p.shareImgUrl.clear();
    });
    nav()->popToRootViewController(false);
    app.advance(0.3);
    ASSERT_TRUE(zqtest::tap(panel->buttonWeiChatFriend()));
    auto sent = std::dynamic_pointer_cast<wechat::SendMessageReq>(WeChatApi::sentRequests().back());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->message.title, "文章");
}

TEST_F(Pages, ShareFallsBackToTheOpenersAddressAndTheBarTitle)
{
    // Only WeChat is installed here, which is enough for the friend button used below.
    app.apps->installed = { ExternalApp::WeChat };
    ShareView::getShareInstance()->refreshFrame();
    auto notice = std::make_shared<NotifyListModel>();
    // The query tells the notice's jump address apart from the activity address in the expected
    // url.
    notice->jumpUrl = kOwnActivity + "?notice=1";
    struct Case {
        const char* what;
        bool forNotice;
        Json data;
        std::string url, title;
    };
    // The first two cases send no data, so the url falls back to the notice's jumpUrl or to the
    // opener's share address. The third keeps the data's url, but its empty title falls back to
    // the bar's title.
    const std::vector<Case> cases = {
        { "a notice's page without data", true, nullptr, kOwnActivity + "?notice=1", "新人领5元观影红包" },
        { "an activity without data", false, nullptr, kOwnActivity, "新人领5元观影红包" },
        { "data with an empty title", false, Json { { "url", "http://127.0.0.1:10080/x" }, { "title", "" } }, "http://127.0.0.1:10080/x",
          "新人领5元观影红包" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = ActivityCenterWebViewController::create();
        // The notice case sets no url at all. The page is expected to load the notice's jumpUrl
        // instead.
        if (c.forNotice) {
            page->set_notifyModel(notice);
            page->set_viewName("BroadcastView");
        } else {
            page->set_url(kOwnActivity);
            page->set_shareUrlStr(kOwnActivity);
        }
        push(page);
        app.advance(1);
        EXPECT_EQ(page->webView()->currentURL(), c.forNotice ? *notice->jumpUrl : kOwnActivity);
        // Null data means no command is clicked, so the share relies wholly on the fallbacks.
        if (!c.data.is_null())
            page->webView()->engine().clickLink(shareCommand(c.data));
        ASSERT_TRUE(zqtest::tap(page->shareButton()));
        app.advance(0.3);
        ASSERT_TRUE(zqtest::tap(ShareView::getShareInstance()->buttonWeiChat()));
        ASSERT_FALSE(WeChatApi::sentRequests().empty());
        auto sent = std::dynamic_pointer_cast<wechat::SendMessageReq>(WeChatApi::sentRequests().back());
        ASSERT_TRUE(sent && sent->message.webpage);
        EXPECT_EQ(sent->message.webpage->webpageUrl, c.url);
        EXPECT_EQ(sent->message.title, c.title);
        // Lets the share finish before the page is popped for the next case.
        app.advance(1.5);
        nav()->popToRootViewController(false);
        app.runUntilIdle();
    }
}

TEST_F(Pages, AfterTheBackgroundThePageStartsAgainAndKeepsItsShareData)
{
    auto page = openActivityPage(kOwnActivity, kOwnActivity);
    page->webView()->engine().clickLink(shareCommand(shareData()));
    // The page moves on to a second page after the share command.
    page->webView()->loadRequest("http://127.0.0.1:10080/web/activity/10102.html");
    app.advance(1);
    Application::shared().moveToBackground();
    // In the background the page holds no web view.
    EXPECT_FALSE(page->webView());
    Application::shared().moveToForeground();
    app.advance(1);
    ASSERT_TRUE(page->webView());
    // The rebuilt web view starts again at the page's first address, not the one it had moved on
    // to. The share data from before the background is kept.
    EXPECT_EQ(page->webView()->currentURL(), kOwnActivity);
    EXPECT_EQ(page->shareData(), shareData());
}

TEST_F(Pages, NoticePageLinksOpenTheirTargetsOnlyFromOurOwnPages)
{
    struct Case {
        const char* what;
        std::string link;
        std::string expect; // what shows afterwards
        bool marked;        // the notice is marked closed
        bool foreignPage = false;
    };
    // The activity address is percent-encoded after the zentiqhtmlurl scheme.
    const std::string activityLink = "zentiqhtmlurl://" + encoded(kOwnActivity);
    // Only the jumps home and to an activity page mark the notice. An unknown target, a non-web
    // address, or any link from a foreign page leaves the notice shown and unmarked.
    const std::vector<Case> cases = {
        { "activity centre", "zentiqjump://activitycenterview", "centre", false },
        { "card pack", "zentiqjump://usercardview", "cards", false },
        { "membership, VIP side", "zentiqjump://uservipview", "UserVIPView 2", false },
        { "membership, growth side", "zentiqjump://growthview", "UserVIPView 1", false },
        { "home", "zentiqjump://mainview", "home", true },
        { "an unknown target", "zentiqjump://settings", "notice", false },
        { "an activity page", activityLink, "activity", true },
        { "not a web address", "zentiqhtmlurl://" + encoded("javascript:alert(1)"), "notice", false },
        { "home from a foreign page", "zentiqjump://mainview", "notice", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeLinks::clearCalls();
        auto notice = storedNotice();
        // The address is changed after storing and before opening, so the page loads the foreign
        // host while the stored row stays the same.
        if (c.foreignPage)
            notice->notifyImageUrl = "http://evil.example:10080/web/notice/6.html";
        auto page = openNoticePage(notice);
        ASSERT_NE(page->modelMember(), nullptr);
        page->webView()->engine().clickLink(c.link);
        app.advance(1);
        // The notice page's own web view stays on its address whatever the link does.
        EXPECT_EQ(page->webView()->currentURL(), *notice->notifyImageUrl);
        // What shows is found in this order: the home on top, a pushed card or activity screen, or
        // else a centre or membership view added over the notice page. Otherwise it stays
        // "notice".
        std::string shown = "notice";
        if (top() == homeScreen())
            shown = "home";
        else if (std::dynamic_pointer_cast<UserCardViewController>(top()))
            shown = "cards";
        else if (auto activityPage = std::dynamic_pointer_cast<ActivityCenterWebViewController>(top())) {
            shown = "activity";
            EXPECT_EQ(activityPage->shareUrlStr(), kOwnActivity);
            // The pushed page loads the stringH5Url form of the link's address with the notice's
            // currSysTime. Its share address is the plain link address.
            EXPECT_EQ(activityPage->url(), Tool::stringH5Url(kOwnActivity, "1770000000000"));
            EXPECT_EQ(activityPage->isFromView(), "WebViewActivityCenterVC");
        } else
            for (const auto& v : page->view()->subviews())
                if (std::dynamic_pointer_cast<ActivityCenterViewController>(v))
                    shown = "centre";
                else if (auto vip = std::dynamic_pointer_cast<UserVIPView>(v)) {
                    shown = "UserVIPView " + std::to_string(vip->showType());
                    // Its close takes the page home.
                    EXPECT_EQ(vip->isFromView(), std::optional<std::string>("WebViewActivityCenterVC"));
                }
        EXPECT_EQ(shown, c.expect);
        EXPECT_EQ(showHide(6101), c.marked ? "2" : "0");
        // Resets the mark so the next case starts unmarked.
        sqlDatabase::updateNotice(6101, 0, "101");
        nav()->popToRootViewController(false);
        app.runUntilIdle();
    }
}

TEST_F(Pages, CommandLinksAreJudgedByThePageOnScreenNotTheOneAskedFor)
{
    // A foreign page is on screen; the user taps its link to one of our pages, which fails,
    // is still coming, or has come. Only in the last case is our page the one shown.
    const std::string ownPath = "/web/activity/10102.html";
    const std::string ownPage = "http://127.0.0.1:10080" + ownPath;
    const std::string foreignNotice = "http://evil.example:10080/web/notice/6.html";
    enum class Own { Fails, Loading, Loaded };
    struct Case {
        const char* what;
        Own own;
    };
    for (const Case& c : { Case { "our page failed to load", Own::Fails }, Case { "our page still loading", Own::Loading },
                           Case { "our page loaded", Own::Loaded } }) {
        SCOPED_TRACE(c.what);
        // Drops the handler of any earlier case, so in the Loaded case the dev server serves our
        // page itself.
        app.transport->remove(ownPath);
        if (c.own == Own::Fails)
            app.transport->on(ownPath, [](const HttpRequest&) { return FakeReply::error(-1004); });
        if (c.own == Own::Loading)
            app.transport->on(ownPath, [](const HttpRequest&) {
                FakeReply r;
                r.headers = { { "content-type", "text/html; charset=utf-8" } };
                r.body = "<title>活动</title><p>活动</p>";
                r.delay = 30;
                return r;
            });
        // The page is taken over only when our page actually arrives. A failed or pending load
        // leaves the foreign page as the judge of later commands.
        const bool obeyed = c.own == Own::Loaded;

        // The activity page, the foreign page reached by a link on ours.
        auto activity = openActivityPage(kOwnActivity);
        activity->webView()->engine().clickLink(kForeignActivity);
        app.advance(1);
        ASSERT_EQ(activity->webView()->currentURL(), kForeignActivity);
        activity->webView()->engine().clickLink(ownPage);
        app.advance(1);
        EXPECT_EQ(activity->webView()->currentURL(), obeyed ? ownPage : kForeignActivity);
        activity->webView()->engine().clickLink(shareCommand(shareData()));
        app.advance(1);
        // Json() is null, the value the page holds when it refused the command.
        EXPECT_EQ(activity->shareData(), obeyed ? shareData() : Json());
        nav()->popToRootViewController(false);
        app.runUntilIdle();

        // The notice page, whose server-given address is foreign.
        auto notice = storedNotice();
        notice->notifyImageUrl = foreignNotice;
        auto page = openNoticePage(notice);
        ASSERT_EQ(page->webView()->currentURL(), foreignNotice);
        page->webView()->engine().clickLink(ownPage);
        app.advance(1);
        EXPECT_EQ(page->webView()->currentURL(), obeyed ? ownPage : foreignNotice);
        page->webView()->engine().clickLink("zentiqjump://mainview");
        app.advance(1);
        // Both the jump home and the mark happen only when our page is the one on screen.
        EXPECT_EQ(top() == homeScreen(), obeyed);
        EXPECT_EQ(showHide(6101), obeyed ? "2" : "0");
        sqlDatabase::updateNotice(6101, 0, "101");
        nav()->popToRootViewController(false);
        app.runUntilIdle();
    }
    // Removes the handler so later tests get the dev server's own page.
    app.transport->remove(ownPath);
}

TEST_F(Pages, ScreensOpenedFromTheNoticePageReturnHomeAndMarkTheNotice)
{
    auto notice = storedNotice();
    auto page = openNoticePage(notice);
    // Opening the notice page reports a notify_display. Its countObjectId is 6, not the notifyId
    // 6101.
    const auto displays = bodies("/api/counter/addCount");
    EXPECT_NE(std::find(displays.begin(), displays.end(), Json { { "sourceType", "notify_display" }, { "countObjectId", 6 } }),
              displays.end());

    // The activity page the notice links to: its return goes home through the notice page.
    page->webView()->engine().clickLink("zentiqhtmlurl://" + encoded(kOwnActivity));
    app.advance(1);
    // The jump itself marks the notice. Resetting here shows that the "2" seen after the return
    // comes from the return path alone.
    sqlDatabase::updateNotice(6101, 0, "101");
    auto activityPage = std::dynamic_pointer_cast<ActivityCenterWebViewController>(top());
    ASSERT_TRUE(activityPage);
    // The activity page's return goes to the home, not back to the notice page under it.
    activityPage->onButtonReturn();
    app.advance(1);
    EXPECT_EQ(top(), homeScreen());
    EXPECT_EQ(showHide(6101), "2");

    // A tap on a page whose notice follows its link (jump type 3, "4"): counted, then the
    // membership view's growth side.
    sqlDatabase::updateNotice(6101, 0, "101");
    notice->imageJumpUrlType = Number(1);
    page = openNoticePage(notice);
    // The tap is counted as a notify_click. It then adds the membership view on its growth side
    // (showType 1) over the page.
    page->handleWebSingleTap();
    EXPECT_EQ(bodies("/api/counter/addCount").back().value("sourceType", ""), "notify_click");
    std::shared_ptr<UserVIPView> vip;
    // Keeps the last membership view found, if there is more than one.
    for (const auto& v : page->view()->subviews())
        if (auto found = std::dynamic_pointer_cast<UserVIPView>(v))
            vip = found;
    ASSERT_TRUE(vip);
    EXPECT_EQ(vip->showType(), 1);
    // Closing the view goes home and marks the notice again after the reset above.
    page->closeView();
    app.advance(1);
    EXPECT_EQ(top(), homeScreen());
    EXPECT_EQ(showHide(6101), "2");
}
