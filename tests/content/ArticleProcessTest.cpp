// The article road in the built app, driven through `zentiq --drive` as a child process against
// the dev server: a topic row opens its article page, whose further-reading link opens the
// linked page with its bar; back home, the personal centre's friends feed, the own page's
// followers list, and a film page's articles.
#include "../cinema/AppProcess.h"

using apptest::contains;

namespace {

class ArticleRoad : public apptest::AppProcess {};

const Json kTopicButton = Json::array({ 333, 625 });
const Json kArticleUserButton = Json::array({ 41.5, 625.5 });
const Json kBarBack = Json::array({ 41.5, 633.5 });  // the article bar's back button
const Json kBack = Json::array({ 36.5, 640.5 });     // the screens' back button, bottom left
const Json kPanelAvatar = Json::array({ 42.5, 89.5 }); // the personal centre's avatar
const Json kOwnFriends = Json::array({ 343.5, 66.5 }); // the own page's followers icon

} // namespace

TEST_F(ArticleRoad, ArticleLinkedPageFeedsAndFollowers)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    waitFor("购票  ");
    settle();

    // A topic row opens its article page.
    must({ { "tap", kTopicButton } });
    waitFor("发布了文章");
    must({ { "tap", "发布了文章" } });
    const std::string link = waitStartingWith("延伸阅读：");
    ASSERT_FALSE(link.empty()) << texts();
    const std::string linkedTitle = link.substr(std::string("延伸阅读：").size());

    // Its further reading opens the linked page, whose bar comes with the record.
    must({ { "tap", link } });
    waitFor(linkedTitle);
    settle();
    must({ { "tap", kBarBack } });
    waitFor(link);
    must({ { "tap", kBarBack } });
    waitFor("发布了文章");
    must({ { "tap", kTopicButton } });
    settle();

    // The personal centre's friends feed.
    must({ { "tap", kArticleUserButton } });
    waitFor("影迷小张");
    must({ { "tap", "好友动态" } });
    waitFor("好友动态");
    waitFor("电影菌");
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "电影菌")) << seen;
    must({ { "tap", kBack } });
    settle();

    // The own page's followers.
    must({ { "tap", kPanelAvatar } });
    waitFor("编辑"); // the own page's (the panel shows the signature too)
    settle();
    must({ { "tap", kOwnFriends } });
    waitFor("关注影迷小张的人");
    settle();
    seen = texts();
    bool counted = false;
    for (const auto& t : seen)
        counted = counted || (t.is_string() && t.get<std::string>().find("个人") != std::string::npos)
                  || t == "暂无好友";
    EXPECT_TRUE(counted) << seen;

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}

TEST_F(ArticleRoad, AFilmPagesArticlesOpenTheirPage)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    waitFor("购票  ");
    settle();
    must({ { "tap", { 187, 300 } } });
    waitFor("8.7分");
    settle();
    // An upward drag hands the screen to the articles under the bar.
    must({ { "drag", { 187, 520, 187, 420, 0.3 } } });
    settle();
    waitFor("发布了文章");
    must({ { "tap", "发布了文章" } });
    EXPECT_FALSE(waitStartingWith("延伸阅读：").empty()) << texts();
    must({ { "tap", kBarBack } });
    waitFor("发布了文章");

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
