/*
 * Checks a web view over a fake HTTP transport. SetUp swaps the shared client's transport for a
 * FakeTransport with canned routes and adds a 375 by 600 web view with a recording delegate to the
 * window. TearDown puts the previous transport back. Each test loads pages, runs or advances the
 * main run loop, and then reads the delegate's record, script answers, history and the page's
 * laid-out lines. Routes added per test supply HTTP errors, transport errors and delays to cover
 * redirects, failures and loads still in flight.
 */
#include "ListsTestSupport.h"
#include "../../../support/ui/UiTest.h"

#include "platform/net/FakeTransport.h"
#include "platform/ui/LaidOutLines.h"
#include "platform/ui/WebView.h"

#include <QBuffer>

using namespace lists;

namespace {

// Builds a reply with an HTML content type and the given body; the status defaults to 200.
FakeReply html(const std::string& body, int status = 200)
{
    FakeReply r;
    r.status = status;
    r.headers = {{"content-type", "text/html; charset=utf-8"}};
    r.body = body;
    return r;
}

// Encodes a real PNG of the given size, filled red, through Qt, so the page lays out a picture of
// known proportions. The status is left at FakeReply's default.
FakeReply png(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    FakeReply r;
    r.headers = {{"content-type", "image/png"}};
    r.body = bytes.toStdString();
    return r;
}

// Returns the lines of the first scroll-view subview that implements LaidOutLines, or an empty
// list when no subview does.
std::vector<LaidOutLine> laidOutLines(WebView& web)
{
    for (const auto& v : web.scrollView()->subviews())
        if (auto* page = dynamic_cast<const LaidOutLines*>(v.get()))
            return page->laidOutLines();
    return {};
}

// Records each navigation decision with its URL, main document URL and type, and the start, finish
// and fail callbacks in the order they arrive.
struct Decisions : WebViewDelegate {
    struct Asked {
        std::string url, mainDocument;
        WebViewNavigationType type;
    };
    std::vector<Asked> asked;
    std::vector<std::string> events;
    // When empty, every navigation is allowed; otherwise its result is the answer.
    std::function<bool(const WebRequest&, WebViewNavigationType)> allow;
    // Runs inside the decision before the answer is returned, so a test can call back into the web
    // view from there.
    std::function<void(WebView&, WebViewNavigationType)> onDecide;
    // Holds only the most recent failure.
    Error lastError;

    bool webViewShouldStartLoadWithRequest(WebView& w, const WebRequest& r, WebViewNavigationType t) override
    {
        asked.push_back({r.url, r.mainDocumentURL, t});
        if (onDecide)
            onDecide(w, t);
        return !allow || allow(r, t);
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(WebView&, const Error& e) override
    {
        lastError = e;
        events.push_back("fail");
    }
};

class WebViewTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // The previous transport is saved so TearDown can restore it. HttpClient::shared is shared
        // by the whole process and would otherwise keep the fake after this test.
        saved = HttpClient::shared().transport();
        fake = std::make_shared<FakeTransport>();
        HttpClient::shared().setTransport(fake);
        // The 4000-character paragraph makes the page taller than the 600-point view, so it can be
        // scrolled.
        fake->on("/page", [](const HttpRequest&) {
            return html("<html><head><title>影院活动</title></head><body><h1>活动</h1>"
                        "<p><a href=\"detail.html\">查看详情</a></p><p>" +
                        std::string(4000, 'x') + "</p></body></html>");
        });
        fake->on("/detail.html", [](const HttpRequest&) { return html("<title>详情</title><p>详情页</p>"); });
        // Answers /old with a 302 to /page, so loading /old goes through a redirect.
        fake->on("/old", [](const HttpRequest&) {
            FakeReply r = html("", 302);
            r.headers["location"] = "/page";
            return r;
        });
        web = WebView::create({0, 0, 375, 600});
        decisions = std::make_shared<Decisions>();
        web->setDelegate(decisions);
        window->addSubview(web);
        web->layoutIfNeeded();
    }
    void TearDown() override
    {
        // The transport is restored before the base class tears down.
        HttpClient::shared().setTransport(saved);
        ListsTest::TearDown();
    }
    std::shared_ptr<HttpTransport> saved;
    std::shared_ptr<FakeTransport> fake;
    std::shared_ptr<WebView> web;
    std::shared_ptr<Decisions> decisions;
};

} // namespace

TEST_F(WebViewTest, LoadsAPageAndAnswersTitleAndScrollPosition)
{
    web->loadRequest("http://127.0.0.1:10080/page");
    // loadRequest starts the load at once; the reply arrives only when the run loop runs.
    EXPECT_TRUE(web->isLoading());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(decisions->events, (std::vector<std::string>{"start", "finish"}));
    // The first load is asked about once, as Other, with its own URL as the main document.
    ASSERT_EQ(decisions->asked.size(), 1u);
    EXPECT_EQ(decisions->asked[0].type, WebViewNavigationType::Other);
    EXPECT_EQ(decisions->asked[0].mainDocument, "http://127.0.0.1:10080/page");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "影院活动");
    // pageYOffset follows the scroll view's content offset.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.pageYOffset"), "0");
    EXPECT_NE(web->engine().pageText().find("查看详情"), std::string::npos);
    ASSERT_GT(web->scrollView()->contentSize().height, 600);
    web->scrollView()->setContentOffset({0, 120});
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.pageYOffset"), "120");
    // An unknown script answers an empty string until the engine is given an answer for that exact
    // script text.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.someFunction()"), "");
    web->engine().setScriptAnswer("window.someFunction()", "42");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.someFunction()"), "42");
}

TEST_F(WebViewTest, NavigationDecisionsCarryTypeAndMainDocument)
{
    web->loadRequest("http://127.0.0.1:10080/page");
    RunLoop::main().runUntilIdle();

    // A link refused by the delegate loads nothing.
    decisions->allow = [](const WebRequest& r, WebViewNavigationType t) {
        return t != WebViewNavigationType::LinkClicked;
    };
    // The transport's request count before the click shows that the refused link fetched nothing.
    std::size_t requests = fake->requests().size();
    web->engine().clickLink("detail.html");
    ASSERT_EQ(decisions->asked.size(), 2u);
    EXPECT_EQ(decisions->asked[1].url, "http://127.0.0.1:10080/detail.html");
    // A clicked link is a main-document navigation, so its main document URL equals its target.
    EXPECT_EQ(decisions->asked[1].mainDocument, "http://127.0.0.1:10080/detail.html");
    EXPECT_EQ(decisions->asked[1].type, WebViewNavigationType::LinkClicked);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(fake->requests().size(), requests);
    EXPECT_EQ(web->currentURL(), "http://127.0.0.1:10080/page");

    // Allowed, it loads; going back is a back/forward navigation.
    decisions->allow = {};
    web->engine().clickLink("detail.html");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "详情");
    ASSERT_TRUE(web->canGoBack());
    // Going back is asked about at once, before the loop runs.
    web->goBack();
    EXPECT_EQ(decisions->asked.back().type, WebViewNavigationType::BackForward);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->currentURL(), "http://127.0.0.1:10080/page");

    // A redirect is asked about as a navigation of its own.
    decisions->asked.clear();
    // The redirect gives two decisions, /old and then /page, both typed Other.
    web->loadRequest("http://127.0.0.1:10080/old");
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(decisions->asked.size(), 2u);
    EXPECT_EQ(decisions->asked[1].url, "http://127.0.0.1:10080/page");
    EXPECT_EQ(decisions->asked[1].type, WebViewNavigationType::Other);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "影院活动");
}

TEST_F(WebViewTest, AppSchemesAreDecidedThenFailAndReloadCannotLoop)
{
    // An app link the page cannot open: the delegate decides, the load then fails.
    decisions->events.clear();
    // The custom scheme fails inside loadRequest itself, after the delegate is asked, with a fail
    // event and no start.
    web->loadRequest("art://&123");
    EXPECT_EQ(decisions->asked.back().type, WebViewNavigationType::Other);
    EXPECT_EQ(decisions->events, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(decisions->lastError.code, -1002);

    // A delegate that reloads on every reload navigation does not start an endless chain.
    web->loadRequest("http://127.0.0.1:10080/page");
    RunLoop::main().runUntilIdle();
    int reloadDecisions = 0;
    // The handler calls reload from inside a Reload decision. The test expects that nested reload
    // to bring no second decision, and the outer reload to give one start and one finish.
    decisions->onDecide = [&](WebView& w, WebViewNavigationType t) {
        if (t == WebViewNavigationType::Reload) {
            ++reloadDecisions;
            w.reload();
        }
    };
    decisions->events.clear();
    web->reload();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(reloadDecisions, 1);
    EXPECT_EQ(decisions->events, (std::vector<std::string>{"start", "finish"}));

    // A server error page still shows; an unreachable server fails.
    fake->on("/gone", [](const HttpRequest&) { return html("<title>404</title>", 404); });
    web->loadRequest("http://127.0.0.1:10080/gone");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(decisions->events.back(), "finish");
    // A transport error fails the load, and the delegate receives the same code.
    fake->on("/down", [](const HttpRequest&) { return FakeReply::error(-1004); });
    web->loadRequest("http://127.0.0.1:10080/down");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(decisions->events.back(), "fail");
    EXPECT_EQ(decisions->lastError.code, -1004);
}

TEST_F(WebViewTest, ATapOnALinkNavigatesAsLinkClicked)
{
    fake->on("/links", [](const HttpRequest&) {
        // With a body margin of 0 and a 30-character link as the only content, the tap at (40, 20)
        // is expected to land on the link.
        return html("<body style=\"margin:0\"><p><a href=\"/detail.html\">" + std::string(30, 'L') +
                    "</a></p></body>");
    });
    web->loadRequest("http://127.0.0.1:10080/links");
    RunLoop::main().runUntilIdle();
    decisions->asked.clear();
    // The tap goes through the window, so hit testing, not clickLink, produces the LinkClicked
    // decision.
    tapAt(*window, {40, 20});
    ASSERT_EQ(decisions->asked.size(), 1u);
    EXPECT_EQ(decisions->asked[0].url, "http://127.0.0.1:10080/detail.html");
    EXPECT_EQ(decisions->asked[0].type, WebViewNavigationType::LinkClicked);
}

TEST_F(WebViewTest, TheAddressAndHistoryAreThoseOfThePageOnScreen)
{
    // A delay of 5 seconds keeps this load in flight.
    fake->on("/slow", [](const HttpRequest&) {
        FakeReply r = html("<title>慢</title><p>慢页</p>");
        r.delay = 5;
        return r;
    });
    fake->on("/down", [](const HttpRequest&) { return FakeReply::error(-1004); });
    const std::string page = "http://127.0.0.1:10080/page";
    web->loadRequest(page);
    RunLoop::main().runUntilIdle();

    struct Case {
        const char* what;
        std::string link;
        double wait;         // seconds after the tap
        std::string address; // what the web view then reports
        std::string title;
        bool canGoBack;
    };
    // The cases share one web view and run in order. After 1 s the slow load is still pending, so
    // the first page remains. Five more seconds (6 in all) finish it. Then a failed load and a
    // load to a closed port both leave /slow on screen and add nothing to history.
    for (const Case& c : std::vector<Case>{
             {"a page still loading", "/slow", 1, page, "影院活动", false},
             {"then loaded", "", 5, "http://127.0.0.1:10080/slow", "慢", true},
             {"a failed load", "/down", 1, "http://127.0.0.1:10080/slow", "慢", true},
             {"an address of another port that fails", "http://127.0.0.1:1/down", 1, "http://127.0.0.1:10080/slow", "慢",
              true},
         }) {
        SCOPED_TRACE(c.what);
        // The second case has no link; it only waits for the pending load.
        if (!c.link.empty())
            web->engine().clickLink(c.link);
        RunLoop::main().advance(c.wait);
        EXPECT_EQ(web->currentURL(), c.address);
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), c.title);
        EXPECT_EQ(web->canGoBack(), c.canGoBack);
        EXPECT_FALSE(web->canGoForward());
    }
    // Back from there leads to the page before, not to a failed address.
    web->goBack();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->currentURL(), page);
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());
}

TEST_F(WebViewTest, PagesReadAsInABrowserAtTheViewsWidth)
{
    // As our pages are written: a dark body, line-height 1.6, pictures as blocks between
    // paragraphs, a picture twice as wide as the view and one asked 120 wide.
    fake->on("/wide.png", [](const HttpRequest&) { return png(750, 500); });
    fake->on("/dark", [](const HttpRequest&) {
        return html("<html><head><title>活动</title><style>body{font-family:sans-serif;margin:0;padding:16px;"
                    "background:#1a1d24;color:#eee;line-height:1.6}img{max-width:100%;display:block;margin:8px 0}"
                    "</style></head><body><h1>新人领5元观影红包，首次领取即得</h1><p>第一段</p><img src=\"/wide.png\">"
                    "<p>第二段</p><p><img src=\"/wide.png\" width=\"120\"></p><p>第三段</p></body></html>");
    });
    // Layout is checked with and without scaling to fit, and the same frames are expected both
    // times.
    for (bool scalesToFit : {false, true}) {
        SCOPED_TRACE(scalesToFit ? "scaled to fit" : "not scaled");
        web->setScalesPageToFit(scalesToFit);
        web->loadRequest("http://127.0.0.1:10080/dark");
        RunLoop::main().runUntilIdle();
        const auto lines = laidOutLines(*web);
        std::vector<Rect> pictures;
        for (const auto& line : lines)
            if (line.picture)
                pictures.push_back(line.frame);
        // Only lines flagged as pictures are kept, and the page has exactly two images.
        ASSERT_EQ(pictures.size(), 2u);
        // The wide one fills the column between the page's 8-point margins, keeping its ratio.
        EXPECT_NEAR(pictures[0].width(), 375 - 16, 0.5);
        EXPECT_NEAR(pictures[0].height(), (375 - 16) * 500.0 / 750, 0.5);
        EXPECT_NEAR(pictures[1].width(), 120, 0.5);
        EXPECT_NEAR(pictures[1].height(), 80, 0.5);
        // Between lines no more than a paragraph's margin (12) and a line's share of line-height.
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_LE(lines[i].frame.y() - lines[i - 1].frame.maxY(), 12 + 6) << "after line " << i - 1;
        // The body's colour fills the view, also beside and below the text.
        zqtest::render();
        // The point (3, 590) lies at the left edge near the bottom of the 600-point view, away
        // from the text. The summed channel difference from #1a1d24 may be at most 6.
        const QColor body = zqtest::pixelAt(3, 590);
        EXPECT_LE(std::abs(body.red() - 0x1a) + std::abs(body.green() - 0x1d) + std::abs(body.blue() - 0x24), 6)
            << body.name().toStdString();
    }
}
