// The share panel: its grid by the apps installed, the Weibo and QQ texts, the hand-overs with
// and without a thumbnail download (and its cut-off), and the counting of shares.
#include "ActivityTestSupport.h"
#include "platform/device/SystemServices.h"
#include "platform/net/ImageFetcher.h"
#include "platform/sdk/ExternalApps.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemAlert.h"

using activitytest::ActivityTest;
using activitytest::RecordingDelegate;

namespace {

// Fixture for the share panel tests: showPage puts a fresh panel into panel, counts reads the
// share-count bodies the fake transport recorded, and lastWeChatShare reads what was handed to
// WeChat.
class SharePanel : public ActivityTest {
protected:
    // Shows the panel over the home with a page to share.
    std::shared_ptr<ShareView> showPage(const std::string& imageUrl = "", const std::string& url = "http://127.0.0.1:10080/web/article/1.html")
    {
        // The content type 0 and object id 7 set here are what the count tests expect to come back
        // as "article/7/<target>" in the /content/share bodies.
        panel = ShareView::hostShare(hostField, homeScreen()->view(), delegate, [&](ShareView& p) {
            p.shareContentType = 0;
            p.shareUrl = url;
            p.shareTitle = "标题";
            p.shareDescription = "描述";
            p.shareImgUrl = imageUrl;
            p.shareObjectType = 0;
            p.shareObjectId = 7;
        });
        // The apps a test installs count from here, as after a return to the foreground.
        panel->refreshFrame();
        // Moves the test clock 0.3 s and lays out, so the button frames and their visibility can
        // be checked right after showPage returns.
        app.advance(0.3);
        zqtest::layout();
        return panel;
    }
    // The counts sent, as "content_type/id/target".
    std::vector<std::string> counts() const
    {
        std::vector<std::string> out;
        // Fields missing from a body show as "?" or -1, so a body without them still appears in
        // the list and makes a comparison fail instead of being skipped.
        for (const auto& b : bodies("/content/share"))
            out.push_back(b.value("content_type", "?") + "/" + std::to_string(b.value("id", -1)) + "/" + b.value("target", "?"));
        return out;
    }
    std::shared_ptr<wechat::SendMessageReq> lastWeChatShare() const
    {
        const auto& sent = WeChatApi::sentRequests();
        // Null when nothing was sent, or when the last request sent to WeChat is not a
        // SendMessageReq.
        return sent.empty() ? nullptr : std::dynamic_pointer_cast<wechat::SendMessageReq>(sent.back());
    }

    // Records the panel's closes; the tests check delegate->closes after advancing the clock.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // Passed as the first argument of hostShare; the fixture never assigns it.
    std::shared_ptr<ShareView> hostField;
    std::shared_ptr<ShareView> panel;
};

} // namespace

// For each set of installed apps, the six targets must sit in the expected grid slots after a
// background and foreground cycle, and a target in slot 0 must be off screen.
TEST_F(SharePanel, TargetsTakeSlotsByTheAppsInstalledAndFollowTheForeground)
{
    using Apps = std::set<ExternalApp>;
    struct Case {
        const char* what;
        Apps installed;
        // Slots of WeChat, Moments, Weibo, QQ, Qzone, copy (0: not laid out).
        std::vector<long> slots;
    };
    // Moments has no app entry of its own and follows WeChat, and Qzone follows QQ. Copy always
    // takes the slot after the last laid-out target: with Weibo and QQ only, Weibo 1, QQ 2, Qzone
    // 3 and copy 4.
    const std::vector<Case> cases = {
        { "none", {}, { 0, 0, 0, 0, 0, 1 } },
        { "WeChat only", { ExternalApp::WeChat }, { 1, 2, 0, 0, 0, 3 } },
        { "Weibo and QQ", { ExternalApp::Weibo, ExternalApp::QQ }, { 0, 0, 1, 2, 3, 4 } },
        { "all", { ExternalApp::WeChat, ExternalApp::Weibo, ExternalApp::QQ }, { 1, 2, 3, 4, 5, 6 } },
    };
    showPage();
    const double W = Screen::main().bounds().width(), H = Screen::main().bounds().height();
    // The grid: three columns from 30 to W − 30, the first row's icons at H/2 − 88, rows 102 apart.
    EXPECT_EQ(panel->buttonSlots()[1], (Rect { 30, H / 2 - 88, 60, 45 }));
    EXPECT_EQ(panel->buttonSlots()[3].maxX(), W - 30);
    EXPECT_EQ(panel->buttonSlots()[4].y(), H / 2 - 88 + 102);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set of installed apps only takes effect after the return to the foreground below,
        // and runUntilIdle lets the relayout run before the frames are read.
        app.apps->installed = c.installed;
        // The layout follows on the app's return to the foreground.
        Application::shared().moveToBackground();
        Application::shared().moveToForeground();
        app.runUntilIdle();
        const std::vector<std::shared_ptr<Button>> buttons = { panel->buttonWeiChat(), panel->buttonWeiChatFriend(), panel->buttonWeiBo(),
                                                               panel->buttonQQ(),      panel->buttonQQZone(),        panel->buttonCopy() };
        for (size_t i = 0; i < buttons.size(); ++i) {
            // A hidden target is expected to take the frame of slot 0, so slot 0 is compared like
            // any other slot.
            EXPECT_EQ(buttons[i]->frame(), panel->buttonSlots()[size_t(c.slots[i])]) << "target " << i;
            EXPECT_EQ(zqtest::isVisibleOnScreen(*buttons[i]), c.slots[i] != 0) << "target " << i;
        }
    }
}

TEST_F(SharePanel, WeiboAndQQTextsAreCutByDisplayLength)
{
    const std::string han = "影";
    // Repeats s n times, to build texts of a given display length.
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::string tail = "(来自@Orvandel官微)";
    struct Case {
        const char* what;
        std::string title, description, url, expected;
    };
    // The Weibo text is 「title」, then the description, then " 戳：" + link + " ", then the tail.
    // Empty parts drop out, so a link alone starts with a space. A Han character counts 1 and a
    // Latin letter a half. 58 Han plus both brackets make 60 and stay whole. With 59 Han, the
    // first 60 characters (「 and 59 Han) are kept and "..." replaces the closing bracket. 121
    // letters are cut to 60 characters, not to a display length of 60. The tail never counts.
    const std::vector<Case> weibo = {
        { "title, description and link", "A", "B", "L", "「A」B 戳：L " + tail },
        { "a link alone", "", "", "http://x/1", " 戳：http://x/1 " + tail },
        { "title alone", "片名", "", "", "「片名」" + tail },
        { "display length 60 stays whole", times(han, 58), "", "", "「" + times(han, 58) + "」" + tail },
        { "61 is cut to 60 characters", times(han, 59), "", "", "「" + times(han, 59) + "..." + tail },
        { "Latin letters count a half: 120 stay", "", times("a", 120), "", times("a", 120) + tail },
        { "121 are cut to their first 60", "", times("a", 121), "", times("a", 60) + "..." + tail },
    };
    for (const auto& c : weibo) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShareView::weiboText(c.title, c.description, c.url), c.expected);
    }
    // The QQ description keeps 50 Han characters, cuts 51 to 50 plus "...", and trims spaces,
    // carriage returns and newlines at both ends.
    const std::vector<std::pair<std::string, std::string>> qq = {
        { times(han, 50), times(han, 50) },
        { times(han, 51), times(han, 50) + "..." },
        { " \r\n描述\n ", "描述" },
    };
    for (const auto& [in, out] : qq)
        EXPECT_EQ(ShareView::shortenedDescription(in), out);
}

// A Weibo share trims title and description before building the text: "「片名」好看 戳：…" shows neither
// the newline nor the trailing space. The trimmed title is also written back to shareTitle, and
// the panel closes one second later.
TEST_F(SharePanel, WeiboShareTrimsTheTextsAndHandsThemOver)
{
    app.apps->installed = { ExternalApp::Weibo };
    showPage();
    panel->shareTitle = " 片名\n";
    panel->shareDescription = "\r好看 ";
    ASSERT_TRUE(zqtest::tap(panel->buttonWeiBo()));
    auto sent = WeiboSDK::sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    auto request = std::dynamic_pointer_cast<weibo::SendMessageRequest>(sent[0]);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message.text, "「片名」好看 戳：http://127.0.0.1:10080/web/article/1.html (来自@Orvandel官微)");
    ASSERT_TRUE(request->authRequest);
    EXPECT_EQ(request->authRequest->scope, "all");
    EXPECT_EQ(panel->shareTitle, "片名");
    app.advance(1);
    EXPECT_EQ(delegate->closes, 1);
}

// Each target counts once with its own target name when the app approves, and not at all when it
// cancels. In both cases no fallback stays pending, so 121 s later the counts are unchanged.
TEST_F(SharePanel, SharesCountOnSuccessOrOnceByTheFallback)
{
    struct Case {
        const char* what;
        bool approve;
        std::vector<std::string> counted; // after the answer and 120 s more
    };
    const std::vector<Case> cases = {
        { "chat shared", true, { "article/7/WXSceneSession" } },
        { "chat cancelled", false, {} },
        { "Moments shared", true, { "article/7/WXSceneTimeline" } },
        { "Moments cancelled", false, {} },
        { "Weibo shared", true, { "article/7/weibo" } },
        { "Weibo cancelled", false, {} },
        { "QQ shared", true, { "article/7/qq" } },
        { "QQ cancelled", false, {} },
        { "Qzone shared", true, { "article/7/qq.qzone" } },
        { "Qzone cancelled", false, {} },
    };
    app.apps->installAll();
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        showPage();
        // Clears the requests of the earlier cases so that counts() holds only this case's share.
        app.transport->clearRequests();
        // Two entries per target, in the order of the cases: case i taps byCase[i], so the shared
        // and cancelled case of one target press the same button.
        const std::vector<std::shared_ptr<Button>> byCase = { panel->buttonWeiChat(), panel->buttonWeiChat(), panel->buttonWeiChatFriend(),
                                                              panel->buttonWeiChatFriend(), panel->buttonWeiBo(), panel->buttonWeiBo(),
                                                              panel->buttonQQ(), panel->buttonQQ(), panel->buttonQQZone(), panel->buttonQQZone() };
        ASSERT_TRUE(zqtest::tap(byCase[i]));
        // The tap leaves a request with the fake app, and answer() then approves or cancels it.
        ASSERT_TRUE(app.apps->hasPendingRequest());
        app.apps->answer(c.approve);
        app.runUntilIdle();
        EXPECT_EQ(counts(), c.counted);
        EXPECT_FALSE(panel->fallbackPending());
        app.advance(121);
        EXPECT_EQ(counts(), c.counted);
    }
}

// With no answer, the fallback counts the chat share once, at exactly 120 s: nothing at 119 s, one
// at 120 s, still one 300 s later.
TEST_F(SharePanel, AChatShareWithoutAnswerIsCountedOnceAfter120SecondsAndASecondShareDropsTheFirst)
{
    app.apps->installAll();
    showPage();
    ASSERT_TRUE(zqtest::tap(panel->buttonWeiChat()));
    app.advance(119);
    EXPECT_TRUE(counts().empty());
    app.advance(1);
    EXPECT_EQ(counts(), (std::vector<std::string> { "article/7/WXSceneSession" }));
    app.advance(300);
    EXPECT_EQ(counts().size(), 1u);

    // A second share 60 s after a first one restarts the one fallback.
    app.transport->clearRequests();
    showPage();
    ASSERT_TRUE(zqtest::tap(panel->buttonWeiChat()));
    app.advance(60);
    showPage();
    ASSERT_TRUE(zqtest::tap(panel->buttonQQ()));
    // The clock is 121 s after the WeChat tap and 61 s after the QQ tap. The WeChat fallback, due
    // at 120 s, was dropped by the second share, so nothing is counted.
    app.advance(61);
    EXPECT_TRUE(counts().empty());
    // 121 s after the QQ tap, only the QQ share is counted.
    app.advance(60);
    EXPECT_EQ(counts(), (std::vector<std::string> { "article/7/qq" }));
}

TEST_F(SharePanel, ThumbnailDownloadSendsA180PixelThumbnailOrFailsOrIsCutOffAfterFiveSeconds)
{
    app.apps->installAll();
    const std::string picture = "http://127.0.0.1:10080/pictures/share-thumb.png";
    const std::string slow = "http://127.0.0.1:10080/pictures/slow.png";
    const std::string other = "http://127.0.0.1:10080/pictures/other.png";
    const std::string png = Image::named("image_share_weichat_defaut.png").pngData();
    // Builds a reply handler serving the bundled PNG after delay seconds. The slow picture (10 s)
    // is past the 5 s cut-off, and the other picture (8 s) is fetched apart from the share.
    auto image = [png](double delay) {
        return [png, delay](const HttpRequest&) {
            FakeReply r;
            r.headers = { { "content-type", "image/png" } };
            r.body = png;
            r.delay = delay;
            return r;
        };
    };
    app.transport->on("/pictures/share-thumb.png", image(0));
    app.transport->on("/pictures/slow.png", image(10));
    app.transport->on("/pictures/other.png", image(8));
    app.transport->on("/pictures/missing.png", [](const HttpRequest&) { return FakeReply::json(Json::object(), 404); });

    // Arrives: the loading box, then a 180 × 180 thumbnail and the close a second later.
    showPage(picture);
    ASSERT_TRUE(zqtest::tap(panel->buttonWeiChat()));
    // The loading box shows at once on the tap, before the download ends.
    EXPECT_TRUE(shows("打开微信中"));
    app.runUntilIdle();
    auto request = lastWeChatShare();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message.thumbImage.pixelSize(), (Size { 180, 180 }));
    ASSERT_TRUE(request->message.webpage);
    EXPECT_EQ(request->message.webpage->webpageUrl, "http://127.0.0.1:10080/web/article/1.html");
    // The panel closes one second after the hand-over.
    app.advance(1);
    EXPECT_EQ(delegate->closes, 1);
    // Cancels the pending WeChat request, so the next part starts with no request waiting.
    app.apps->answer(false);
    app.runUntilIdle();

    // Fails: the tip, nothing sent, the panel stays.
    const size_t before = WeChatApi::sentRequests().size();
    showPage("http://127.0.0.1:10080/pictures/missing.png");
    ASSERT_TRUE(zqtest::tap(panel->buttonWeiChatFriend()));
    app.runUntilIdle();
    EXPECT_TRUE(shows("分享失败，请重试"));
    EXPECT_EQ(WeChatApi::sentRequests().size(), before);
    // Two seconds later the close count is still the first part's one: a failed download keeps the
    // panel open.
    app.advance(2);
    EXPECT_EQ(delegate->closes, 1);

    // Cut off after 5 s: the tip, nothing sent even when the picture comes later; another
    // screen's download goes on.
    bool otherArrived = false;
    // An independent download through the shared fetcher. It must still arrive after the share's
    // own download is cut off.
    ImageFetcher::shared().fetch(other, [&](const QImage& img, const std::string&, const Error* e) { otherArrived = !e && !img.isNull(); });
    showPage(slow);
    ASSERT_TRUE(zqtest::tap(panel->buttonWeiChatFriend()));
    EXPECT_TRUE(shows("正在分享朋友圈"));
    // At 4.9 s the failure tip is not shown yet; at 5.0 s it replaces the loading box.
    app.advance(4.9);
    EXPECT_FALSE(shows("分享失败，请重试"));
    app.advance(0.1);
    EXPECT_TRUE(shows("分享失败，请重试"));
    EXPECT_FALSE(shows("正在分享朋友圈"));
    // Ten seconds on, the slow picture's delay has passed, yet nothing was handed to WeChat and
    // the panel has not closed.
    app.advance(10);
    EXPECT_EQ(WeChatApi::sentRequests().size(), before);
    EXPECT_TRUE(otherArrived);
    EXPECT_EQ(delegate->closes, 1);
}

TEST_F(SharePanel, CopyPutsTheLinkOnThePasteboardAndClosesWithoutCounting)
{
    // Runs once with a link and once with an empty one. The pasteboard takes the link exactly,
    // overwriting "old" even with the empty string.
    for (const std::string url : { std::string("http://127.0.0.1:10080/web/article/2.html"), std::string() }) {
        Pasteboard::general().setString("old");
        showPage("", url);
        ASSERT_TRUE(zqtest::tap(panel->buttonCopy()));
        EXPECT_TRUE(shows("复制成功"));
        EXPECT_EQ(Pasteboard::general().string(), url);
        // Three seconds let each copy's close happen before the next panel is shown, giving two
        // closes in all.
        app.advance(3);
    }
    EXPECT_EQ(delegate->closes, 2);
    EXPECT_TRUE(counts().empty());
}

TEST_F(SharePanel, QQSendResultsShowAnAlertOnlyForFailures)
{
    app.apps->installed = { ExternalApp::QQ };
    // With an empty link the QQ library refuses the parameters, and the panel shows a system alert
    // titled "Error".
    showPage("", ""); // an empty link: the QQ library refuses the parameters
    ASSERT_TRUE(zqtest::tap(panel->buttonQQ()));
    auto alerts = SystemAlert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Error");
    EXPECT_EQ(alerts[0]->message(), "发送参数错误");
    alerts[0]->dismiss();
    // With a link the same tap shows no alert.
    showPage("", "http://127.0.0.1:10080/web/article/1.html");
    ASSERT_TRUE(zqtest::tap(panel->buttonQQ()));
    EXPECT_TRUE(SystemAlert::visibleAlerts().empty());
}
