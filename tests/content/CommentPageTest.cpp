// The comment page over the dev server's backend, on article 501 (a comment quoting two earlier
// ones, one quoting a deleted comment): header, floors and paging; the toolbar with copy,
// report and delete; likes; publishing with its failures and the unsent text.
#include "../support/app/AppHarness.h"
#include "account/LoginViewController.h"
#include "account/UserHomeViewController.h"
#include "cinema/HomeLinks.h"
#include "content/CommentViewController.h"
#include "core/Config.h"
#include "core/TipPresenter.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Screen.h"
#include "platform/device/SystemServices.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SystemAlert.h"

#include <gtest/gtest.h>

namespace {

// Endpoint paths the fake transport matches on. They are used both to replace a reply with on()
// and to count and read the requests a step sent, through requestsTo().
const char* kList = "/content/comment/list";
const char* kPublish = "/content/comment/publish";
const char* kCommentLike = "/content/like";
const char* kReport = "/content/report";
const char* kRemove = "/content/comment/remove";

// Wraps a body in the envelope the page reads: a header "h" with status "s" and an empty message
// "m", then the body "b". For example, reply(403) gives {"h":{"s":403,"m":""},"b":{}}, which the
// cases below use for a refused call.
Json reply(long status, const Json& b = Json::object()) { return { { "h", { { "s", status }, { "m", "" } } }, { "b", b } }; }

// Builds one list entry with the fields a row reads. The content is "评论" followed by the id, so
// commentJson(21) reads "评论21". The empty "parent" array means the row quotes nothing.
Json commentJson(int id, int userId = 10004)
{
    return { { "comment_id", id }, { "content", "评论" + std::to_string(id) }, { "published_at", "2016-03-07 10:00" },
             { "published_by", { { "id", userId }, { "nickname", "豆豆" }, { "user_type", "" } } }, { "like_count", 0 },
             { "is_like", false }, { "emotion", 0 }, { "parent", Json::array() } };
}

// Builds one page of count comments with consecutive ids starting at first. For example,
// commentPage(200, 10, 3) holds ids 200 to 209 and reports three pages in all.
Json commentPage(int first, int count, int totalPages)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(commentJson(first + i));
    return reply(200, { { "total_page", totalPages }, { "comment_list", list } });
}

// Records the timed tips as the kit would show them.
struct TipLog : TipPresenter {
    std::vector<std::string> shown;
    std::shared_ptr<View> show(Kind, const std::string& text, const std::shared_ptr<View>&) override
    {
        shown.push_back(text);
        return nullptr;
    }
    void dismiss(const std::shared_ptr<View>&) override {}
    void hide(const std::shared_ptr<View>&) override {}
};

// Every test gets a fresh harness, a 375 by 667 screen and its own tip log. The fixed screen size
// is what the point values checked below rely on, such as the toolbar width of 297 and the write
// bar's x of 53.
struct CommentPage : ::testing::Test {
    CommentPage()
    {
        Device::current().setScreenSize(375, 667);
        TipPresenter::install(tips);
    }
    // Installing nullptr on teardown detaches this test's log, so tips raised later are not
    // recorded into it.
    ~CommentPage() override { TipPresenter::install(nullptr); }
    // True if the text was shown at any point since shown was last cleared, not only as the latest
    // tip.
    bool tipped(const std::string& text) const
    {
        return std::find(tips->shown.begin(), tips->shown.end(), text) != tips->shown.end();
    }

    // Builds the same stack as the home: a plain host under a navigation controller with its bar
    // hidden, and the comment page pushed on top. The page asks for its first list page only after
    // a second has passed, so the clock is advanced by 1.0 between the idle runs. The final layout
    // gives the rows frames for the lookups that follow.
    void open(std::int64_t articleId = 501, bool signIn = true)
    {
        if (signIn)
            app.signInDemoUser();
        host = std::make_shared<ViewController>();
        nav = NavigationController::create(host);
    nav->setNavigationBarHidden(true, false); // as the home keeps it
        window = zqtest::showWindow(nav);
        page = CommentViewController::create();
        page->setArticleId(articleId);
        nav->pushViewController(page, false);
        app.runUntilIdle();
        app.advance(1.0);
        app.runUntilIdle();
        zqtest::layout();
    }
    // Finds a row by its exact text rather than by position, so the tests do not depend on the
    // order the server returns. A result of -1 means no row has that text.
    long rowOf(const std::string& text) const
    {
        const auto& list = page->commentList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->commentContent == text)
                return long(i);
        return -1;
    }
    // Scrolls the row to the middle and lays out first, so the table has a cell for that row. The
    // cast yields null if the row's cell is not a CommentViewCell.
    std::shared_ptr<CommentViewCell> cell(long row)
    {
        page->tableView()->scrollToRowAtIndexPath(IndexPath { 0, row }, TableViewScrollPosition::Middle, false);
        zqtest::layout();
        return std::dynamic_pointer_cast<CommentViewCell>(page->tableView()->cellForRowAtIndexPath(IndexPath { 0, row }));
    }
    // Brings the row on screen, then calls the select delegate directly instead of tapping. A
    // second call on the same row closes the toolbar again.
    void selectRow(long row)
    {
        cell(row);
        page->tableViewDidSelectRowAtIndexPath(*page->tableView(), IndexPath { 0, row });
        zqtest::layout();
    }
    // The toolbar counts as shown only when all three hold: it exists, it is not hidden, and it
    // still sits in a view.
    bool toolBarShown() const { return page->commentToolBar() && !page->commentToolBar()->isHidden() && page->commentToolBar()->superview(); }
    bool loginOnTop() const { return std::dynamic_pointer_cast<LoginViewController>(nav->topViewController()) != nullptr; }
    // Tapping the text view first focuses it and raises the keyboard, which typing needs. An
    // ASSERT here ends only this helper, but the failure is still recorded for the test.
    void write(const std::string& text)
    {
        ASSERT_TRUE(zqtest::tap(page->commentTextView()));
        app.runUntilIdle();
        ASSERT_TRUE(app.typeText(text));
    }
    void send()
    {
        ASSERT_TRUE(zqtest::tap(page->buttonSend()));
        app.runUntilIdle();
    }

    // Declared first, the harness is built before the other members and torn down after them.
    zqtest::AppHarness app;
    // Initialized before the constructor body runs, so the log already exists when the constructor
    // installs it.
    std::shared_ptr<TipLog> tips = std::make_shared<TipLog>();
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> host;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<CommentViewController> page;
};

} // namespace

TEST_F(CommentPage, HeaderFloorsAndTheLastPage)
{
    // Builds the page by hand instead of through open(), so the clock can be stopped just short of
    // the second after which the list is requested.
    app.signInDemoUser();
    host = std::make_shared<ViewController>();
    nav = NavigationController::create(host);
    nav->setNavigationBarHidden(true, false); // as the home keeps it
    window = zqtest::showWindow(nav);
    page = CommentViewController::create();
    page->setArticleId(501);
    nav->pushViewController(page, false);
    // At 0.9 seconds nothing has been requested; the further 0.1 reaches the full second and sends
    // the request for page 1.
    app.advance(0.9);
    EXPECT_EQ(app.transport->requestsTo(kList).size(), 0u);
    app.advance(0.1);
    app.runUntilIdle();
    zqtest::layout();
    ASSERT_EQ(app.transport->requestsTo(kList).size(), 1u);
    EXPECT_EQ(app.transport->requestsTo(kList)[0].json["b"]["page_no"], 1);
    // The header names a count between a fixed prefix and suffix. Only the prefix and suffix are
    // checked, so any count passes.
    bool header = false;
    for (const auto& t : app.visibleTexts())
        header = header || (t.rfind("有 ", 0) == 0 && t.find(" 人看过这篇文章：") != std::string::npos);
    EXPECT_TRUE(header) << ::testing::PrintToString(app.visibleTexts());
    // The bottom inset keeps the last rows clear of the 69-point writing bar plus the load-more
    // footer.
    EXPECT_EQ(page->tableView()->contentInset().bottom, 69 + LoadMoreFooter::Height);

    // In the seeded data this comment quotes two earlier ones, which appear as floors numbered
    // from 1 in order.
    const long quoting = rowOf("盖楼盖楼。");
    ASSERT_GE(quoting, 0);
    auto c = cell(quoting);
    ASSERT_EQ(c->repliesList.size(), 2u);
    EXPECT_EQ(c->repliesList[0]->labelNumber->text(), "1 楼");
    EXPECT_EQ(c->repliesList[0]->labelCommentContent->text(), "剧情有点赶，但瑕不掩瑜。");
    EXPECT_EQ(c->repliesList[1]->labelCommentContent->text(), "同意楼上，后半段节奏太快了。");
    // The floors are on screen where they are drawn, as a person (or a tap) finds them.
    const auto seen = app.visibleTexts();
    for (const char* text : { "1 楼", "2 楼", "同意楼上，后半段节奏太快了。" })
        EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end()) << text << ::testing::PrintToString(seen);
    EXPECT_TRUE(zqtest::isVisibleOnScreen(*c->repliesList[1]->labelNumber));
    // The other seeded comment quotes a deleted comment. Its single floor is marked deleted and
    // shows the replacement text, and the deleted comment itself gets no row.
    const long quotingDeleted = rowOf("被删的那条说了什么？");
    c = cell(quotingDeleted);
    ASSERT_EQ(c->repliesList.size(), 1u);
    EXPECT_TRUE(c->repliesList[0]->isDeleted);
    EXPECT_EQ(c->repliesList[0]->labelCommentContent->text(), "该评论已被河蟹");
    EXPECT_EQ(rowOf("这条评论已经被删除。"), -1);

    // One request and a NoMoreData footer show that the seeded article fits on a single page.
    EXPECT_EQ(page->footer()->state(), LoadMoreState::NoMoreData);
    EXPECT_EQ(page->footer()->title(LoadMoreState::NoMoreData), CommentViewController::kAllLoaded);
}

TEST_F(CommentPage, OddQuotedFloorsKeepEveryCommentOnThePage)
{
    // A floor without "is_like" (never read) and a deleted quoted comment sent as an id and a
    // status only: the page still shows every comment, and the rest of each row as usual.
    Json floorWithoutLike = commentJson(21);
    floorWithoutLike["content"] = "引用的楼层没有赞的标记";
    Json quoted = commentJson(20);
    // Erasing is_like and parent removes both keys from the quoted floor, rather than setting them
    // to false or empty.
    quoted.erase("is_like");
    quoted.erase("parent");
    floorWithoutLike["parent"] = Json::array({ quoted });
    Json quotingDeleted = commentJson(22);
    quotingDeleted["content"] = "引用了一条删掉的评论";
    // This quoted floor carries only an id and a status string, with no author or content.
    quotingDeleted["parent"] = Json::array({ Json { { "comment_id", 19 }, { "status", "该评论已被删除" } } });
    const Json list = Json::array({ commentJson(23), floorWithoutLike, quotingDeleted, commentJson(24) });
    // Replaces the seeded list for this test. total_page 1 means the page must not ask for a
    // second page, which the last check confirms.
    app.transport->on(kList, reply(200, { { "total_page", 1 }, { "comment_list", list } }));
    open();

    EXPECT_FALSE(app.showsText(CommentViewController::kNoNetwork));
    ASSERT_EQ(page->commentList().size(), 4u);
    for (const char* text : { "评论23", "引用的楼层没有赞的标记", "引用了一条删掉的评论", "评论24" })
        EXPECT_GE(rowOf(text), 0) << text;
    auto c = cell(rowOf("引用的楼层没有赞的标记"));
    ASSERT_EQ(c->repliesList.size(), 1u);
    EXPECT_EQ(c->repliesList[0]->labelCommentContent->text(), "评论20");
    EXPECT_FALSE(c->repliesList[0]->isDeleted);
    c = cell(rowOf("引用了一条删掉的评论"));
    ASSERT_EQ(c->repliesList.size(), 1u);
    EXPECT_TRUE(c->repliesList[0]->isDeleted);
    EXPECT_EQ(c->repliesList[0]->labelCommentContent->text(), "该评论已被河蟹");
    EXPECT_EQ(app.transport->requestsTo(kList).size(), 1u) << "nothing to ask again";
}

TEST_F(CommentPage, AnAuthorsAvatarAndNicknameOpenTheirHomePage)
{
    open();
    const long row = rowOf("盖楼盖楼。");
    ASSERT_GE(row, 0);
    // The author's id is read from the model first, so the home page a tap pushes can be checked
    // against it.
    const auto author = page->commentList()[size_t(row)]->userId;
    ASSERT_NE(author, 0);
    auto c = cell(row);
    // Both the avatar and the nickname must push the author's home page. Each round pops back, so
    // the next control is tapped on the comment page again.
    for (auto control : std::vector<std::shared_ptr<View>> { c->imageUserLogo, c->buttonNickName }) {
        ASSERT_TRUE(zqtest::tap(control));
        app.runUntilIdle();
        auto user = std::dynamic_pointer_cast<UserHomeViewController>(nav->topViewController());
        ASSERT_TRUE(user);
        EXPECT_EQ(user->userId(), author);
        nav->popViewController(false);
        app.runUntilIdle();
        ASSERT_EQ(nav->topViewController(), page);
    }
    // A floor's nickname opens nothing: a tap there is the toolbar's.
    zqtest::tap(c->repliesList[0]->labelNickName->convertRectTo(c->repliesList[0]->labelNickName->bounds(), nullptr).center());
    app.runUntilIdle();
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(toolBarShown());
}

TEST_F(CommentPage, PagesToTheEndAndAsksAFailedPageAgain)
{
    std::vector<int> pages;
    bool failSecond = true;
    // Records each page number requested and fails only the first request for page 2. Page n holds
    // ten comments with ids from n*100, so no id repeats across pages.
    app.transport->on(kList, [&](const HttpRequest& r) {
        const int n = r.json["b"]["page_no"].get<int>();
        pages.push_back(n);
        if (n == 2 && failSecond) {
            failSecond = false;
            return FakeReply::error(-1009);
        }
        return FakeReply::json(commentPage(n * 100, 10, 3));
    });
    open();
    ASSERT_EQ(page->commentList().size(), 10u);
    EXPECT_EQ(page->footer()->state(), LoadMoreState::Idle);

    // The failed load must leave the page able to retry: loading is off, the footer is idle, and
    // pageIndex stays at 1, so the next request is for page 2 again.
    page->footer()->beginRefreshing();
    app.runUntilIdle();
    EXPECT_TRUE(app.showsText(CommentViewController::kNoNetwork));
    EXPECT_FALSE(page->isLoadingOfCommentList());
    EXPECT_EQ(page->footer()->state(), LoadMoreState::Idle);
    EXPECT_EQ(page->pageIndex(), 1);

    // Two more loads fetch page 2 again and then page 3, the last of three pages. That gives 30
    // rows and a NoMoreData footer.
    for (int i = 0; i < 2; ++i) {
        page->footer()->beginRefreshing();
        app.runUntilIdle();
    }
    EXPECT_EQ(pages, (std::vector<int> { 1, 2, 2, 3 }));
    EXPECT_EQ(page->commentList().size(), 30u);
    EXPECT_EQ(page->footer()->state(), LoadMoreState::NoMoreData);
    EXPECT_EQ(page->footer()->title(LoadMoreState::NoMoreData), CommentViewController::kAllLoaded);
    // Once the footer reports no more data, even a direct loadMoreData sends nothing.
    page->loadMoreData();
    app.runUntilIdle();
    EXPECT_EQ(pages.size(), 4u); // no fourth page
}

TEST_F(CommentPage, AnEmptyArticleInvitesTheFirstCommentWhichBlanksTheInvitation)
{
    // open(505) serves only to build the window and navigation stack. Article 505 has seeded
    // comments, so a new page for 506 replaces it.
    open(505);
    // Article 505's seeded comments belong to its topic issue; an article without any:
    page.reset();
    nav->popViewController(false);
    page = CommentViewController::create();
    page->setArticleId(506);
    nav->pushViewController(page, false);
    // open() is not used here, so the one-second delay before the list request is advanced by
    // hand.
    app.advance(1.0);
    app.runUntilIdle();
    zqtest::layout();
    EXPECT_TRUE(page->commentList().empty());
    // With no comments, the footer's NoMoreData title invites a first comment. After one is
    // published, the title turns empty.
    EXPECT_EQ(page->footer()->title(LoadMoreState::NoMoreData), CommentViewController::kEmptyList);
    write("第一条评论");
    send();
    ASSERT_EQ(page->commentList().size(), 1u);
    EXPECT_EQ(page->footer()->title(LoadMoreState::NoMoreData), "");
}

TEST_F(CommentPage, ToolBarTogglesMovesAndOffersDeleteOnOwnItemsOnly)
{
    open();
    const long other = rowOf("特效太震撼了，IMAX值回票价！");
    const long own = rowOf("同意楼上，后半段节奏太快了。"); // the demo user's
    ASSERT_GE(other, 0);
    ASSERT_GE(own, 0);

    // Tapping a row by someone else shows the toolbar inside the table, 297 points wide on this
    // screen, with reply but no delete.
    selectRow(other);
    ASSERT_TRUE(toolBarShown());
    EXPECT_EQ(page->commentToolBar()->superview(), page->tableView());
    EXPECT_EQ(page->commentToolBar()->frame().width(), 297);
    EXPECT_TRUE(app.showsText("盖楼"));
    EXPECT_FALSE(app.showsText("删除"));
    // A second tap on the same row closes the toolbar and resets the selection to -1.
    selectRow(other);
    EXPECT_FALSE(toolBarShown());
    EXPECT_EQ(page->selectCellIndex(), -1);

    selectRow(other);
    const double firstY = page->commentToolBar()->frame().y();
    // Selecting a different row moves the toolbar to that row instead of closing it. The demo
    // user's own row adds delete.
    selectRow(own);
    ASSERT_TRUE(toolBarShown());
    EXPECT_NE(page->commentToolBar()->frame().y(), firstY);
    EXPECT_TRUE(app.showsText("删除"));

    // A floor by someone else inside the demo user's row: no delete.
    const long quoting = rowOf("盖楼盖楼。");
    auto c = cell(quoting);
    // Tapping a floor selects it by its index within the row. Whether delete appears depends on
    // the floor's author, not the row's.
    page->touchUpReplyView(c->repliesList[0]);
    zqtest::layout();
    EXPECT_EQ(page->selectReplyIndex(), 0);
    EXPECT_FALSE(app.showsText("删除"));
    // The floor quoting the demo user's comment: delete offered.
    page->touchUpReplyView(c->repliesList[1]);
    zqtest::layout();
    EXPECT_TRUE(app.showsText("删除"));

    // A deleted floor ignores taps; a drag closes the toolbar.
    auto d = cell(rowOf("被删的那条说了什么？"));
    // Dragging closes the toolbar, and the later tap on the deleted floor must not open it again.
    page->scrollViewWillBeginDragging(*page->tableView());
    EXPECT_FALSE(toolBarShown());
    page->touchUpReplyView(d->repliesList[0]);
    EXPECT_FALSE(toolBarShown());
}

TEST_F(CommentPage, CopyReportAndTheirOutcomes)
{
    open();
    const long row = rowOf("剧情有点赶，但瑕不掩瑜。");
    // Copy puts the row's text on the general pasteboard, raises the success tip and closes the
    // toolbar.
    selectRow(row);
    ASSERT_TRUE(app.tapText("复制"));
    EXPECT_EQ(Pasteboard::general().string(), "剧情有点赶，但瑕不掩瑜。");
    EXPECT_TRUE(tipped("复制成功"));
    EXPECT_FALSE(toolBarShown());
    app.advance(2.5);

    // status 0: the dev server answers; -1: a transport failure.
    struct Case {
        const char* what;
        long status;
        const char* tip;
        bool login;
    };
    // Order matters here. Each on() replaces the report handler and nothing restores it, so the
    // status 0 case, which keeps the dev server's own reply, has to run first.
    const Case cases[] = {
        { "the dev server takes the reason object", 0, "举报成功", false },
        { "403 opens sign-in", 403, nullptr, true },
        { "another status shows nothing", 500, nullptr, false },
        { "a transport failure", -1, "举报失败", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Status -1 installs a failing transport, any other non-zero status installs a canned
        // reply, and 0 installs nothing.
        if (c.status == -1)
            app.transport->on(kReport, [](const HttpRequest&) { return FakeReply::error(-1004); });
        else if (c.status)
            app.transport->on(kReport, reply(c.status));
        selectRow(row);
        ASSERT_TRUE(app.tapText("举报"));
        // The report opens a sheet of reasons. Button 1 is picked after the clock moves half a
        // second.
        ASSERT_TRUE(page->customSheet());
        app.advance(0.5);
        page->actionSheetClickedButtonIndex(*page->customSheet(), 1); // "广告或垃圾信息"
        app.runUntilIdle();
        // The last report request is checked whatever the outcome: the reason goes as an object
        // holding its name, and the id is that of the selected comment.
        const auto sent = app.transport->requestsTo(kReport).back().json["b"];
        EXPECT_EQ(sent["reason"], (Json { { "name", "广告或垃圾信息" } }));
        EXPECT_EQ(sent["content_id"], 7002);
        EXPECT_EQ(sent["content_type"], "comment");
        // Each case allows at most one of the two tips: success only when the server answered,
        // failure only on a transport error. Statuses 403 and 500 show neither.
        for (const char* tip : { "举报成功", "举报失败" })
            EXPECT_EQ(tipped(tip), c.tip && std::string(c.tip) == tip) << tip;
        tips->shown.clear();
        EXPECT_EQ(loginOnTop(), c.login);
        // A 403 leaves the sign-in page on top, so it is popped before the next case selects the
        // row again.
        if (c.login)
            nav->popToViewController(page, false);
        app.advance(2.5);
        app.runUntilIdle();
    }
    // Cancelling the sheet sends nothing.
    const size_t before = app.transport->requestsTo(kReport).size();
    selectRow(row);
    ASSERT_TRUE(app.tapText("举报"));
    app.advance(0.5);
    page->actionSheetCancel(*page->customSheet());
    app.runUntilIdle();
    EXPECT_EQ(app.transport->requestsTo(kReport).size(), before);
}

TEST_F(CommentPage, DeletingAQuotedCommentRemovesItsRowAndMarksItsFloors)
{
    open();
    const long own = rowOf("同意楼上，后半段节奏太快了。");
    selectRow(own);
    ASSERT_TRUE(app.tapText("删除"));
    auto alerts = SystemAlert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "确定删除吗？");
    // Button 0 of the confirmation closes it without a request; button 1 confirms and sends the
    // request.
    alerts[0]->dismissWithButton(0);
    app.runUntilIdle();
    EXPECT_TRUE(app.transport->requestsTo(kRemove).empty());

    selectRow(own);
    ASSERT_TRUE(app.tapText("删除"));
    SystemAlert::visibleAlerts()[0]->dismissWithButton(1);
    app.runUntilIdle();
    ASSERT_EQ(app.transport->requestsTo(kRemove).size(), 1u);
    // This body carries the id as a string, unlike the numeric ids in the like and report bodies.
    EXPECT_EQ(app.transport->requestsTo(kRemove)[0].json["b"]["comment_id"], "7003");
    EXPECT_TRUE(tipped("删除成功"));
    EXPECT_EQ(rowOf("同意楼上，后半段节奏太快了。"), -1);
    // Deleting the comment removes its row. In the comment that quoted it, only the floor holding
    // it is marked deleted; floor 0 stays live.
    auto c = cell(rowOf("盖楼盖楼。"));
    EXPECT_FALSE(c->repliesList[0]->isDeleted);
    EXPECT_TRUE(c->repliesList[1]->isDeleted);

    // Another status: "删除失败"; a transport failure: nothing.
    app.advance(2.5);
    app.transport->on(kRemove, reply(400));
    selectRow(rowOf("盖楼盖楼。"));
    // Calls the toolbar's delete directly. The confirmation still comes first, so button 1 is
    // pressed to send.
    page->touchUpCommentToolBarDelete();
    SystemAlert::visibleAlerts()[0]->dismissWithButton(1);
    app.runUntilIdle();
    EXPECT_TRUE(tipped("删除失败"));
    app.advance(2.5);
    // Clearing the log here means the checks below see only what the transport failure produced,
    // which is neither tip.
    tips->shown.clear();
    app.transport->on(kRemove, [](const HttpRequest&) { return FakeReply::error(-1004); });
    // Issues the delete again without a fresh row tap.
    page->touchUpCommentToolBarDelete();
    SystemAlert::visibleAlerts()[0]->dismissWithButton(1);
    app.runUntilIdle();
    EXPECT_FALSE(tipped("删除失败"));
    EXPECT_FALSE(tipped("删除成功"));
}

TEST_F(CommentPage, LikeOutcomes)
{
    open();
    const long row = rowOf("特效太震撼了，IMAX值回票价！"); // 12 likes
    const auto comment = page->commentList()[size_t(row)];
    auto c = cell(row);
    // The label shows 13 as soon as the button is tapped, before any answer. A second tap while
    // that like is pending sends no second request.
    ASSERT_TRUE(zqtest::tap(c->buttonLike));
    EXPECT_EQ(c->labelLikeCount->text(), "13");
    // One like at a time.
    ASSERT_TRUE(zqtest::tap(c->buttonLike));
    app.runUntilIdle();
    ASSERT_EQ(app.transport->requestsTo(kCommentLike).size(), 1u);
    // The body gives the comment's id, its content type, and is_like 1 for a like.
    EXPECT_EQ(app.transport->requestsTo(kCommentLike)[0].json["b"], (Json { { "id", 7001 }, { "content_type", "comment" }, { "is_like", 1 } }));
    EXPECT_TRUE(comment->isLike);
    EXPECT_EQ(comment->likeCount, 13);

    // The comment is now liked, so each tap below is an unlike. The count drops to 12 at once,
    // then the failing answer redraws the row from the unchanged record: back at 13 and still
    // liked.
    struct Case {
        const char* what;
        std::optional<long> status;
        bool login;
    };
    // The 403 case runs last because it leaves the sign-in page on top and the loop never pops it.
    const Case cases[] = { { "another status", 500, false }, { "a transport failure", std::nullopt, false },
                           { "403", 403, true } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.status)
            app.transport->on(kCommentLike, reply(*k.status));
        else
            app.transport->on(kCommentLike, [](const HttpRequest&) { return FakeReply::error(-1001); });
        // The cell is looked up again each round instead of being kept from the round before.
        c = cell(row);
        ASSERT_TRUE(zqtest::tap(c->buttonLike));
        EXPECT_EQ(c->labelLikeCount->text(), "12");
        app.runUntilIdle();
        // The row shows the unchanged record again.
        EXPECT_EQ(c->labelLikeCount->text(), "13");
        EXPECT_TRUE(comment->isLike);
        EXPECT_EQ(loginOnTop(), k.login);
    }
}

TEST_F(CommentPage, AGuestsLikeOpensSignInAndTheCredentialIsReadOnReturn)
{
    open(501, false);
    auto c = cell(0);
    // As a guest, a like opens sign-in and sends no request.
    ASSERT_TRUE(zqtest::tap(c->buttonLike));
    app.runUntilIdle();
    EXPECT_TRUE(loginOnTop());
    EXPECT_TRUE(app.transport->requestsTo(kCommentLike).empty());
    // The user signs in while the login page is on top. Popping back must make the page read the
    // new credential, so the next like is sent.
    app.signInDemoUser();
    nav->popViewController(false);
    app.runUntilIdle();
    EXPECT_TRUE(page->isLogin());
    ASSERT_TRUE(zqtest::tap(cell(0)->buttonLike));
    app.runUntilIdle();
    EXPECT_EQ(app.transport->requestsTo(kCommentLike).size(), 1u);
}

TEST_F(CommentPage, PublishingAReplyPutsItOnTopWithItsChainAndRaisesTheTopicCount)
{
    open();
    std::vector<Json> counts;
    // The observer is only a token for registering and removing. counts collects each
    // notification's object, which the page posts as JSON.
    auto observer = std::make_shared<int>();
    NotificationCenter::defaultCenter().addObserver(observer, CommentViewController::kCountNotification,
                                                    [&](const Notification& n) { counts.push_back(std::any_cast<Json>(n.object)); });
    const long quoting = rowOf("盖楼盖楼。");
    auto c = cell(quoting);
    // Floor index 1 of the quoting comment is the one answered. The reply button then raises the
    // keyboard with that floor's text as placeholder and hides the back button while writing.
    page->touchUpReplyView(c->repliesList[1]); // floor 2 of the chain: 7003
    ASSERT_TRUE(app.tapText("盖楼"));
    app.runUntilIdle();
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_EQ(page->commentTextView()->placeholder(), "回复:同意楼上，后半段节奏太快了。");
    EXPECT_TRUE(page->buttonGoBack()->isHidden());
    ASSERT_TRUE(app.typeText("说得好"));
    // The counter counts characters, not bytes: the three Chinese characters typed are nine bytes
    // in UTF-8 but count as 3 of 200.
    EXPECT_EQ(page->currentLengthLabel()->text(), "3");
    EXPECT_EQ(page->maxLengthLabel()->text(), "/200");
    // The support button sets emotion 1, which is sent as "emotion" and marked by the selected
    // colour.
    ASSERT_TRUE(zqtest::tap(page->buttonSupport()));
    EXPECT_EQ(page->buttonSupport()->backgroundColor(), CommentViewController::buttonSelectedColor());
    send();
    const auto sent = app.transport->requestsTo(kPublish).back().json["b"];
    // comment_id is the floor that was answered, not the comment whose row holds it.
    EXPECT_EQ(sent, (Json { { "article_id", 501 }, { "comment_id", 7003 }, { "emotion", 1 }, { "content", "说得好" } }));
    // The new comment goes to the top with the signed-in user's nickname. Its floors are the
    // quoted chain up to and including the answered floor: 7002, then 7003.
    ASSERT_GE(page->commentList().size(), 1u);
    const auto& top = *page->commentList()[0];
    EXPECT_EQ(top.commentContent, "说得好");
    EXPECT_EQ(top.attitude, 1);
    EXPECT_EQ(top.nickName, "影迷小张");
    std::vector<std::int64_t> chain;
    for (const auto& f : top.repliesList)
        chain.push_back(f->commentId);
    EXPECT_EQ(chain, (std::vector<std::int64_t> { 7002, 7003 }));
    // After a success, the text, the support choice, the bar height and the scroll position all
    // reset. Exactly one count change of +1 is posted for the article.
    EXPECT_TRUE(tipped("发布成功"));
    EXPECT_EQ(page->commentTextView()->text(), "");
    EXPECT_EQ(page->isSupport(), 0);
    EXPECT_EQ(page->viewWriteComment()->frame().height(), 69);
    EXPECT_EQ(page->tableView()->contentOffset().y, 0);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0], (Json { { "articleId", 501 }, { "changeCommentCount", 1 } }));
    // Removing the observer before the test returns means the centre no longer holds a lambda that
    // refers to counts after counts is gone.
    NotificationCenter::defaultCenter().removeObserver(observer.get());
}

TEST_F(CommentPage, AReplyTargetSurvivesTheRowsChangingBeforeTheAnswer)
{
    open();
    // The publish answer is held back one second, so the second send and the resignation both
    // happen while the first request is still pending.
    app.transport->on(kPublish, [](const HttpRequest&) {
        FakeReply r = FakeReply::json(reply(200, { { "comment_id", 9001 }, { "publish_at", "刚刚" },
                                                   { "published_by", { { "id", 10001 }, { "nickname", "影迷小张" } } } }));
        r.delay = 1.0;
        return r;
    });
    const long row = rowOf("特效太震撼了，IMAX值回票价！");
    selectRow(row);
    ASSERT_TRUE(app.tapText("盖楼"));
    app.runUntilIdle();
    ASSERT_TRUE(app.typeText("顶"));
    ASSERT_TRUE(app.tapText("发送"));
    // Two quick sends publish once.
    ASSERT_TRUE(app.tapText("发送"));
    page->commentTextView()->resignFirstResponder(); // clears the reply mark meanwhile
    // When the delayed answer arrives, the new top row still quotes comment 7001, with its 12
    // likes as praise. The reply target was fixed when send was tapped, not read again when the
    // answer came.
    app.advance(1.5);
    app.runUntilIdle();
    ASSERT_EQ(app.transport->requestsTo(kPublish).size(), 1u);
    const auto& top = *page->commentList()[0];
    ASSERT_EQ(top.repliesList.size(), 1u);
    EXPECT_EQ(top.repliesList[0]->commentId, 7001);
    EXPECT_EQ(top.repliesList[0]->praiseCount, 12);
    EXPECT_EQ(top.commentContent, "顶");
}

TEST_F(CommentPage, FailuresKeepTheText)
{
    open();
    struct Case {
        const char* what;
        std::optional<long> status;
        const char* shown;
        bool login;
    };
    // Each case answers the publish with one kind of failure, and the text must stay in the text
    // view after every one. The message may appear as a tip or as page text, so both are checked.
    const Case cases[] = {
        { "muted", 446, "您已被禁言", false },
        { "another status", 500, "发布失败", false },
        { "403", 403, nullptr, true },
        { "a transport failure", std::nullopt, CommentViewController::kNoNetwork, false },
    };
    write("我还想再说一句");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.status)
            app.transport->on(kPublish, reply(*c.status));
        else
            app.transport->on(kPublish, [](const HttpRequest&) { return FakeReply::error(-1009); });
        // A failure such as the sign-in push can leave the keyboard down, so the text view is
        // tapped again before the next send.
        if (!Keyboard::shared().isVisible()) {
            ASSERT_TRUE(zqtest::tap(page->commentTextView()));
            app.runUntilIdle();
        }
        send();
        EXPECT_EQ(page->commentTextView()->text(), "我还想再说一句");
        if (c.shown) {
            EXPECT_TRUE(tipped(c.shown) || app.showsText(c.shown));
        }
        EXPECT_EQ(loginOnTop(), c.login);
        // Pops back after the 403, so the next case sends from the comment page.
        if (c.login)
            nav->popToViewController(page, false);
        app.advance(2.5);
        app.runUntilIdle();
    }
    // The send checks.
    nav->popToViewController(page, false);
    app.runUntilIdle();
    page->commentTextView()->setText("");
    page->touchUpSendComment();
    EXPECT_TRUE(tipped("评论不能为空"));
    app.advance(2.5);
    std::string long401(401, 'a');
    page->commentTextView()->setText(long401);
    page->touchUpSendComment();
    EXPECT_TRUE(tipped("评论字符过长"));
    const size_t before = app.transport->requestsTo(kPublish).size();
    EXPECT_EQ(app.transport->requestsTo(kPublish).size(), before);
}

TEST_F(CommentPage, TypingCapsAndEmoji)
{
    open();
    // The typing cap is 200 units: the 200th unit is accepted and the 201st is dropped.
    write(std::string(199, 'a'));
    ASSERT_TRUE(app.typeText("b"));
    EXPECT_EQ(page->commentTextView()->text().size(), 200u);
    app.typeText("c");
    EXPECT_EQ(page->commentTextView()->text().size(), 200u);
    // After deleting 20, the text holds 180. A 30-character paste would make 210, so none of it is
    // inserted.
    zqtest::deleteBackward(20);
    zqtest::pasteText(std::string(30, 'x')); // a paste past the cap is refused whole
    EXPECT_EQ(page->commentTextView()->text().size(), 180u);
    zqtest::deleteBackward(180);
    // The emoji is removed from what is typed and the rest is kept, with a tip that emoji are not
    // supported.
    ASSERT_TRUE(app.typeText("好😀看"));
    EXPECT_EQ(page->commentTextView()->text(), "好看");
    EXPECT_TRUE(tipped("不支持表情"));
    // A composition at the cap is not cut; only committed text counts.
    page->commentTextView()->setText(std::string(199, 'a'));
    EXPECT_TRUE(zqtest::setMarkedText("z"));
    EXPECT_TRUE(zqtest::setMarkedText("zhong"));
    EXPECT_NE(page->commentTextView()->text().find("zhong"), std::string::npos);
}

TEST_F(CommentPage, UnsentTextAcrossLeavingReopeningAndResigningActive)
{
    open();
    write("还没写完的评论");
    // The app resigns active with the keyboard up: the text is stored at once.
    NotificationCenter::defaultCenter().post(Application::WillResignActiveNotification);
    EXPECT_EQ(Config::getComment("501").value_or(""), "还没写完的评论");

    page->commentTextView()->resignFirstResponder();
    app.runUntilIdle();
    // With the keyboard down, the text view sits at x 53, beside the back button.
    EXPECT_EQ(page->commentTextView()->frame().x(), 53);
    ASSERT_TRUE(zqtest::tap(page->buttonGoBack()));
    app.runUntilIdle();
    page.reset();

    // A new page for the same article gets the saved text back, with no placeholder over it and at
    // the same x.
    page = CommentViewController::create();
    page->setArticleId(501);
    nav->pushViewController(page, false);
    app.runUntilIdle();
    EXPECT_EQ(page->commentTextView()->text(), "还没写完的评论");
    EXPECT_EQ(page->commentTextView()->placeholder(), "");
    EXPECT_EQ(page->commentTextView()->frame().x(), 53);
    // Emptying the text and then leaving stores an empty value for the article, so no old draft
    // comes back.
    page->commentTextView()->setText("");
    nav->popViewController(false);
    app.runUntilIdle();
    EXPECT_EQ(Config::getComment("501").value_or(""), "");
}

TEST_F(CommentPage, TheKeyboardReopensAtTheHeightItClosedWith)
{
    open();
    write("第一行文字很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长");
    // The long line wraps and raises the text view above 34 points. The writing bar stays 83
    // points taller than the text view.
    const double raised = page->commentTextView()->frame().height();
    EXPECT_GT(raised, 34);
    EXPECT_EQ(page->viewWriteComment()->frame().height(), raised + 83);
    page->commentTextView()->resignFirstResponder();
    app.runUntilIdle();
    EXPECT_FALSE(page->viewWriteCommentIsDisplay());
    EXPECT_FALSE(page->buttonGoBack()->isHidden());
    // Reopening the keyboard brings back the height the text view had when it closed.
    ASSERT_TRUE(zqtest::tap(page->commentTextView()));
    app.runUntilIdle();
    EXPECT_EQ(page->commentTextView()->frame().height(), raised);
    // A row tap closes the keyboard.
    selectRow(0);
    app.runUntilIdle();
    EXPECT_FALSE(Keyboard::shared().isVisible());
    // So does a touch on the header's band, the page's background above the rows.
    page->tableView()->scrollToTop(false);
    ASSERT_TRUE(zqtest::tap(page->commentTextView()));
    app.runUntilIdle();
    ASSERT_TRUE(Keyboard::shared().isVisible());
    // x 187 is near the middle of the 375-point screen.
    zqtest::tap(Point { 187, 105 });
    app.runUntilIdle();
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_FALSE(page->viewWriteCommentIsDisplay());
}
