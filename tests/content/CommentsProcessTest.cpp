// The comment page in the built app, driven through `zentiq --drive` as a child process against
// the dev server: signed in, the topic's first article opens its comments (a reply quoting two
// earlier comments, one quoting a deleted comment); a comment written with the keyboard, its
// counter and the support button, then sent, stands on top.
#include "../cinema/AppProcess.h"

using apptest::contains;

namespace {

// This test's block of loopback addresses: 127.0.31.10-99.
class CommentsRoad : public apptest::AppProcess {
protected:
    std::string addressBlock() const override { return "127.0.31."; }

    void must(const Json& command)
    {
        Json a = ask(command);
        ASSERT_EQ(a["ok"], true) << command.dump() << " → " << a.dump() << "\n" << texts().dump();
    }
};

} // namespace

TEST_F(CommentsRoad, QuotedAndDeletedFloorsThenACommentWrittenAndSent)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    must({ { "waitFor", "购票  " }, { "timeout", 20 } });
    must({ { "wait", 9 } }); // the welcome notice goes
    must({ { "tap", { 333, 625 } } });
    must({ { "waitFor", "发布了文章" }, { "timeout", 10 } });
    must({ { "wait", 2 } });
    must({ { "drag", { 187, 600, 187, 300, 0.6 } } });
    must({ { "wait", 2 } });
    must({ { "tap", { 343, 619 } } }); // the first article's comment button
    must({ { "waitFor", "盖楼盖楼。" }, { "timeout", 10 } });
    must({ { "drag", { 187, 560, 187, 200, 0.5 } } });
    must({ { "wait", 1.5 } });
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "1 楼")) << seen;
    EXPECT_TRUE(contains(seen, "2 楼")) << seen;
    EXPECT_TRUE(contains(seen, "该评论已被河蟹")) << seen;

    must({ { "tap", "说点什么..." } });
    must({ { "wait", 0.6 } });
    must({ { "type", "配乐也很棒，值得二刷！" } });
    must({ { "tap", { 90, 419 } } }); // support, in the raised bar
    seen = texts();
    EXPECT_TRUE(contains(seen, "11")) << seen;
    EXPECT_TRUE(contains(seen, "/200")) << seen;
    must({ { "tap", "发送" } });
    must({ { "waitFor", "发布成功" }, { "timeout", 5 } });
    seen = texts();
    EXPECT_TRUE(contains(seen, "配乐也很棒，值得二刷！")) << seen;
    EXPECT_TRUE(contains(seen, "说点什么...")) << seen;

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
