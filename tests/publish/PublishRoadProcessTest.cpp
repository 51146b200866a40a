// Writing an article in the built app, driven through `zentiq --drive` as a child process against
// the dev server: signed in, the film page's edit button opens the composer; a title and a first
// paragraph typed, two stills and an album photo picked, the first picture given a caption and a
// text in the editor, the preview, and its publish button: the server holds the article, the
// film page is back and lists it.
#include "PublishProcess.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <array>
#include <csignal>

using apptest::contains;

namespace {

class PublishRoad : public publishtest::PublishProcess {
protected:
    // The frames of the views of a class on screen, top to bottom, left to right.
    std::vector<std::array<double, 4>> framesOf(const std::string& cls)
    {
        std::vector<std::array<double, 4>> found;
        const Json tree = ask({ { "tree", true } })["tree"];
        std::vector<Json> stack(tree.begin(), tree.end());
        while (!stack.empty()) {
            Json v = stack.back();
            stack.pop_back();
            if (v.value("class", "") == cls)
                found.push_back(v["frame"].get<std::array<double, 4>>());
            for (const auto& s : v.value("subviews", Json::array()))
                stack.push_back(s);
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::pair(a[1], a[0]) < std::pair(b[1], b[0]);
        });
        return found;
    }
    // A picker cell's check mark, at its lower right corner.
    void check(const std::array<double, 4>& cell) { must({ { "tap", { cell[0] + cell[2] - 20, cell[1] + cell[3] - 20 } } }); }

    // A photo library of one album with two photos.
    std::string photoLibrary()
    {
        const QString album = home.filePath("Photos/周末观影");
        QDir().mkpath(album);
        for (int i = 0; i < 2; ++i) {
            QImage photo(320, 240, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(20 + 40 * i, 160, 200));
            photo.save(album + QString("/IMG_010%1.PNG").arg(i + 1));
        }
        return home.filePath("Photos").toStdString();
    }

    // From the home, the first film's page and its edit button: the composer.
    void openComposerFromFilmPage()
    {
        waitFor("购票  ");
        settle();
        must({ { "tap", { 187, 300 } } });
        // The film page, or the cinema's notice (a web page) over it first.
        for (QDeadlineTimer deadline(kScreenMs); !deadline.hasExpired();) {
            const Json seen = texts();
            if (contains(seen, "想看") || contains(seen, "开通金卡享8折"))
                break;
            ask({ { "wait", kRetrySeconds } });
        }
        settle();
        if (contains(texts(), "开通金卡享8折")) {
            must({ { "tap", { 36.5, 630.5 } } });
            ASSERT_TRUE(waitGone("开通金卡享8折"));
        }
        waitFor("想看");
        settle();
        must({ { "tap", { 338, 630 } } });
        waitFor("预览");
        settle();
    }
};

// The same road, for the kill between the server's acceptance and its reply.
class PublishKill : public PublishRoad {
protected:
    // A title and a first paragraph typed into the composer.
    void write(const std::string& title, const std::string& text)
    {
        must({ { "tap", "  标题" } });
        must({ { "type", title } });
        must({ { "tap", "  我是文章第一段，先写我" } });
        must({ { "type", text } });
    }

};

} // namespace

TEST_F(PublishRoad, FromTheFilmPageThroughTheEditorAndPreviewToThePublishedArticle)
{
    const std::string title = "二刷流浪星河：那场雨";
    const std::string caption = "这场雨，下了十年";
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp({ { "ZENTIQ_PHOTOS", QString::fromStdString(photoLibrary()) } });

    // The edit button: the composer, the first paragraph taking the typing.
    openComposerFromFilmPage();
    waitFor("  我是文章第一段，先写我");
    must({ { "tap", "  标题" } });
    must({ { "type", title } });
    must({ { "tap", "  我是文章第一段，先写我" } });
    must({ { "type", "散场后走出影院，晚风正好。" } });

    // The add slot: two stills on the first tab, a photo of the album on the second.
    must({ { "tap", { 69, 238 } } });
    waitFor("剧照已全部看完~");
    settle();
    auto stills = framesOf("AlbumViewCell");
    ASSERT_GE(stills.size(), 2u) << texts();
    check(stills[0]);
    check(stills[1]);
    must({ { "tap", "相册" } });
    settle();
    auto photos = framesOf("AlbumViewCell");
    ASSERT_GE(photos.size(), 2u) << "the camera's cell and the album's photos";
    check(photos[1]);
    must({ { "tap", "完成" } });
    waitFor("预览");
    settle();
    Json seen = texts();
    EXPECT_TRUE(contains(seen, title)) << seen;
    EXPECT_TRUE(contains(seen, "1987")) << seen; // 2000 less the paragraph's 13

    // The first picture in the editor: its caption and its text; OK returns to the composer.
    must({ { "tap", { 69, 238 } } });
    waitFor("  我是台词，显示在图片上");
    must({ { "tap", "  我是台词，显示在图片上" } });
    must({ { "type", caption } });
    must({ { "tap", "  我是图片正文，追随在图片下" } });
    must({ { "type", "男主角在雨中回头的那一刻，整个影厅都安静了。" } });
    must({ { "tap", { 120, 60 } } }); // the picture hides the keyboard
    settle();
    must({ { "tap", { 343, 640 } } });
    waitFor("预览");

    // The preview shows the article; its publish button sends it and returns to the film page.
    must({ { "tap", "预览" } });
    waitFor(caption);
    settle();
    must({ { "tap", { 338, 630 } } });
    waitFor("想看");
    waitFor(title);

    // The server holds it: the paragraph, the three uploaded pictures, the caption on the first.
    Json list = postContent("/content/by_movie", { { "movie_id", "1" } })["b"]["content_list"];
    int id = 0;
    for (const auto& item : list)
        if (item["article"].value("title", "") == title)
            id = item["article"].value("id", 0);
    ASSERT_NE(id, 0) << list;
    Json content = postContent("/content/article", { { "article_id", id } })["b"]["content"];
    std::vector<std::string> images, asides;
    for (const auto& p : content)
        if (p.value("content_type", "") == "image") {
            images.push_back(p.value("value", ""));
            asides.push_back(p.value("aside", ""));
        }
    ASSERT_EQ(images.size(), 3u) << content;
    for (const auto& url : images)
        EXPECT_NE(url.find("/storage/"), std::string::npos) << url;
    EXPECT_EQ(asides, (std::vector<std::string> { caption, "", "" }));
    EXPECT_EQ(content.front().value("value", ""), "散场后走出影院，晚风正好。") << content;

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}

// The app is ended after the server took the article and before its answer arrived: started
// again, the composer opens on the stored article, whose publish goes out under the same key, and
// the server holds the article once.
TEST_F(PublishKill, AnArticleTakenByTheServerBeforeTheAppWasEndedIsHeldOnce)
{
    const std::string title = "散场后的一场雨";
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    openComposerFromFilmPage();
    write(title, "雨停了，灯还亮着。");
    must({ { "tap", "预览" } });
    waitFor(title);
    settle();
    ASSERT_EQ(devCall("/dev/fault", { { "path", "/content/article/publish/v1.2" }, { "kind", "slow" }, { "delay", 30 } })
                  .value("ok", false),
              true);
    must({ { "tap", { 338, 630 } } });
    ASSERT_TRUE(waitForLog("fault slow on /content/article/publish/v1.2")) << log;
    ASSERT_EQ(articlesTitled(title), 1) << "the server took it";
    ::kill(static_cast<pid_t>(app.processId()), SIGKILL);
    ASSERT_TRUE(app.waitForFinished(kScreenMs));

    startApp();
    openComposerFromFilmPage();
    Json seen = texts();
    ASSERT_TRUE(contains(seen, title)) << seen;
    must({ { "tap", "预览" } });
    waitFor(title);
    settle();
    must({ { "tap", { 338, 630 } } });
    waitFor("想看");
    EXPECT_TRUE(waitForLog("already published under this key")) << log;
    EXPECT_EQ(articlesTitled(title), 1) << log;

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}

// Written and picked in the composer, then the app sent to the background and ended there: started
// again, the composer shows the title and the text, and its first slot holds the picked still (a
// tap opens the picture editor, not the picker).
TEST_F(PublishKill, WhatWasWrittenSurvivesTheAppEndedInTheBackground)
{
    const std::string title = "后台里的草稿";
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    openComposerFromFilmPage();
    write(title, "写到一半，电话来了。");
    must({ { "tap", { 69, 238 } } });
    waitFor("剧照已全部看完~");
    settle();
    auto stills = framesOf("AlbumViewCell");
    ASSERT_GE(stills.size(), 1u) << texts();
    check(stills[0]);
    must({ { "tap", "完成" } });
    waitFor("预览");
    settle(); // the still is fetched and enters the slot
    must({ { "app", "background" } });
    ::kill(static_cast<pid_t>(app.processId()), SIGKILL);
    ASSERT_TRUE(app.waitForFinished(kScreenMs));

    startApp();
    openComposerFromFilmPage();
    Json seen = texts();
    EXPECT_TRUE(contains(seen, title)) << seen;
    EXPECT_TRUE(contains(seen, "写到一半，电话来了。")) << seen;
    must({ { "tap", { 69, 238 } } });
    waitFor("  我是台词，显示在图片上");

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
