// The comment page in the built app, driven through `zentiq --drive` as a child process against
// the dev server: signed in, the topic's first article opens its comments (a reply quoting two
// earlier comments, one quoting a deleted comment); a comment written with the keyboard, its
// counter and the support button, then sent, stands on top.
#include "../cinema/AppProcess.h"

using apptest::contains;

namespace {

class CommentsRoad : public apptest::AppProcess {};

} // namespace

TEST_F(CommentsRoad, QuotedAndDeletedFloorsThenACommentWrittenAndSent)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    waitFor("购票  ");
    // A notice of the cinema may slide in over the home for a while and take the tap on the
    // topic button: it is let go, and the tap repeated until the topic is open.
    if (ask({ { "waitFor", "欢迎来到星光影城" }, { "timeout", 10 } })["ok"] == true)
        ASSERT_TRUE(waitGone("欢迎来到星光影城")) << texts();
    bool topic = false;
    for (int i = 0; i < 3 && !topic; ++i) {
        must({ { "tap", { 333, 625 } } });
        topic = ask({ { "waitFor", "发布了文章" }, { "timeout", kScreenSeconds / 3 } })["ok"] == true;
    }
    ASSERT_TRUE(topic) << texts();
    settle();
    must({ { "drag", { 187, 600, 187, 300, 0.6 } } });
    settle();
    // How far the pull carried the list depends on its speed: the first article's comment
    // button is found from where its title came to rest.
    // The issue on show depends on the hour; its first article is the one with the quoted floors.
    const Json issue = postContent("/content/topic", { { "id", "0" }, { "width", 750 } });
    const std::string firstTitle = issue["b"]["content_list"][0]["article"].value("title", "");
    ASSERT_FALSE(firstTitle.empty()) << issue;
    Json title = waitFor(firstTitle);
    ASSERT_EQ(title["ok"], true) << title;
    const double commentY = title["view"]["frame"][1].get<double>() + 116;
    ASSERT_LT(commentY, 640) << title;
    must({ { "tap", { 343, commentY } } });
    // The comment quoting two earlier ones shows them as floors 1 and 2.
    waitFor("说点什么...");
    waitFor("2 楼");
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "1 楼")) << seen;
    // Down, in short pulls, to the comment quoting a deleted one.
    for (int i = 0; i < 8 && !contains(seen, "该评论已被河蟹"); ++i) {
        must({ { "drag", { 187, 500, 187, 380, 0.5 } } });
        settle();
        seen = texts();
    }
    EXPECT_TRUE(contains(seen, "该评论已被河蟹")) << seen;

    must({ { "tap", "说点什么..." } });
    waitFor("/200"); // the bar is raised
    settle();
    must({ { "type", "配乐也很棒，值得二刷！" } });
    must({ { "tap", { 90, 419 } } }); // support, in the raised bar
    seen = texts();
    EXPECT_TRUE(contains(seen, "11")) << seen;
    EXPECT_TRUE(contains(seen, "/200")) << seen;
    must({ { "tap", "发送" } });
    // Published: the field is emptied (it keeps the text on any failure) and the comment stands
    // on top. The success tip is brief, so the test does not wait for it.
    waitFor("说点什么...");
    waitFor("配乐也很棒，值得二刷！");
    seen = texts();
    EXPECT_FALSE(contains(seen, "/200")) << seen;

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
