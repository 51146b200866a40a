// The article road in the built app, driven through `zentiq --drive` as a child process against
// the dev server: a topic row opens its article page, whose further-reading link opens the
// linked page with its bar; back home, the personal centre's friends feed, the own page's
// followers list, and a film page's articles.
#include "../cinema/AppProcess.h"

using apptest::contains;

namespace {

class ArticleRoad : public apptest::AppProcess {
protected:
    void must(const Json& command)
    {
        const Json a = ask(command);
        ASSERT_EQ(a["ok"], true) << command.dump() << " → " << a.dump() << "\n" << texts().dump();
    }
    // The first seen text that starts with `prefix`, waited for up to `seconds` (empty when none).
    std::string startingWith(const std::string& prefix, double seconds = 10)
    {
        for (double waited = 0; waited <= seconds; waited += 0.5) {
            for (const auto& t : texts())
                if (t.is_string() && t.get<std::string>().rfind(prefix, 0) == 0)
                    return t.get<std::string>();
            ask({ { "wait", 0.5 } });
        }
        return {};
    }
};

const Json kTopicButton = Json::array({ 333, 625 });
const Json kUserButton = Json::array({ 41.5, 625.5 });
const Json kBarBack = Json::array({ 41.5, 633.5 });  // the article bar's back button
const Json kBack = Json::array({ 36.5, 640.5 });     // the screens' back button, bottom left
const Json kPanelAvatar = Json::array({ 42.5, 89.5 }); // the personal centre's avatar
const Json kOwnFriends = Json::array({ 343.5, 66.5 }); // the own page's followers icon

} // namespace

TEST_F(ArticleRoad, ArticleLinkedPageFeedsAndFollowers)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    must({ { "waitFor", "购票  " }, { "timeout", 20 } });
    must({ { "wait", 1 } });

    // A topic row opens its article page.
    must({ { "tap", kTopicButton } });
    must({ { "waitFor", "发布了文章" }, { "timeout", 10 } });
    must({ { "tap", "发布了文章" } });
    const std::string link = startingWith("延伸阅读：");
    ASSERT_FALSE(link.empty()) << texts();
    const std::string linkedTitle = link.substr(std::string("延伸阅读：").size());

    // Its further reading opens the linked page, whose bar comes with the record.
    must({ { "tap", link } });
    must({ { "waitFor", linkedTitle }, { "timeout", 10 } });
    must({ { "wait", 1.5 } });
    must({ { "tap", kBarBack } });
    must({ { "waitFor", link }, { "timeout", 5 } });
    must({ { "tap", kBarBack } });
    must({ { "waitFor", "发布了文章" }, { "timeout", 5 } });
    must({ { "tap", kTopicButton } });
    must({ { "wait", 1 } });

    // The personal centre's friends feed.
    must({ { "tap", kUserButton } });
    must({ { "waitFor", "影迷小张" }, { "timeout", 10 } });
    must({ { "tap", "好友动态" } });
    must({ { "waitFor", "好友动态" }, { "timeout", 5 } });
    must({ { "wait", 2 } });
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "电影菌")) << seen;
    must({ { "tap", kBack } });
    must({ { "wait", 1 } });

    // The own page's followers.
    must({ { "tap", kPanelAvatar } });
    must({ { "waitFor", "一年看一百部电影" }, { "timeout", 10 } });
    must({ { "wait", 1 } });
    must({ { "tap", kOwnFriends } });
    must({ { "waitFor", "关注影迷小张的人" }, { "timeout", 10 } });
    must({ { "wait", 1 } });
    seen = texts();
    bool counted = false;
    for (const auto& t : seen)
        counted = counted || (t.is_string() && t.get<std::string>().find("个人") != std::string::npos)
                  || t == "暂无好友";
    EXPECT_TRUE(counted) << seen;

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}

TEST_F(ArticleRoad, AFilmPagesArticlesOpenTheirPage)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    must({ { "waitFor", "购票  " }, { "timeout", 20 } });
    must({ { "wait", 1 } });
    must({ { "tap", { 187, 300 } } });
    must({ { "waitFor", "8.7分" }, { "timeout", 10 } });
    must({ { "wait", 1 } });
    // An upward drag hands the screen to the articles under the bar.
    must({ { "drag", { 187, 520, 187, 420, 0.3 } } });
    must({ { "wait", 1.5 } });
    must({ { "waitFor", "发布了文章" }, { "timeout", 5 } });
    must({ { "tap", "发布了文章" } });
    EXPECT_FALSE(startingWith("延伸阅读：").empty()) << texts();
    must({ { "tap", kBarBack } });
    must({ { "waitFor", "发布了文章" }, { "timeout", 5 } });

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
