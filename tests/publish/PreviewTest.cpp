// The preview: what publishing sends for each kind of article, its failures, and the offline save.
#include "PublishTest.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>

using namespace publishtest;

namespace {

// Fixture that writes a film's draft, opens the composer on it and then the preview. It keeps the
// composer to compare screens against.
class Preview : public PublishTest {
protected:
    // Composer with the film's draft, then the preview.
    std::shared_ptr<PreviewViewController> openPreview(int pictures, int movieId = 1, const std::string& title = "标题")
    {
        // One caption per picture, such as "台词0" and "台词1", stored as the film's draft with the
        // title and first paragraph.
        std::vector<std::string> captions;
        for (int i = 0; i < pictures; ++i)
            captions.push_back("台词" + std::to_string(i));
        storeRows(movieId, "0", captions, title, "第一段");
        composer = openComposer(movieId);
        return previewFromComposer();
    }
    // Clears the recorded requests so that checks see only what publishing sends.
    std::shared_ptr<PreviewViewController> previewFromComposer()
    {
        EXPECT_TRUE(app.tapText("预览"));
        settle();
        auto preview = std::dynamic_pointer_cast<PreviewViewController>(app.topScreen());
        EXPECT_TRUE(preview);
        app.transport->clearRequests();
        return preview;
    }
    void publish(const std::shared_ptr<PreviewViewController>& preview)
    {
        ASSERT_TRUE(zqtest::tap(preview->publishButton()));
        // Runs the queued work, then moves the clock 0.1 s for the result to show.
        zqtest::runUntilIdle();
        zqtest::advance(0.1);
    }
    std::shared_ptr<PublishViewController> composer;
};

} // namespace

TEST_F(Preview, RequestsAndPartsFollowThePictures)
{
    struct Case {
        int pictures;
        std::vector<std::string> paths;
        std::vector<std::string> parts;
    } cases[] = {
        { 0, { "/content/article/publish/v1.2" }, { "title", "text", "movie_id", "activity_id" } },
        { 2,
          { "/content/upload/require", "/storage/upload", "/storage/upload", "/content/article/publish/v1.2" },
          { "title", "text", "movie_id", "activity_id", "image_url", "aside", "text", "image_url", "aside", "text" } },
    };
    // With no pictures, only the publish goes out, with four parts. With two, an upload grant and
    // one upload per picture come first, and each picture adds image_url, aside and text.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictures) + " pictures");
        int finished = 0;
        auto observer = std::make_shared<int>(0);
        NotificationCenter::defaultCenter().addObserver(observer, "notifition_publishFinish",
                                                        [&](const Notification&) { ++finished; });
        auto preview = openPreview(c.pictures);
        publish(preview);
        EXPECT_EQ(paths(), c.paths);
        ASSERT_EQ(publishes().size(), 1u);
        const auto form = publishes().front();
        EXPECT_EQ(partNames(form), c.parts);
        // Without an index, part reads the first part of that name, so "text" here is the first
        // paragraph.
        EXPECT_EQ(part(form, "text"), "第一段");
        EXPECT_EQ(part(form, "movie_id"), "1");
        EXPECT_EQ(part(form, "activity_id"), "");
        // The publish carries the preview's article key as its Idempotency-Key header.
        EXPECT_EQ(form.headers.at("Idempotency-Key"), preview->articleKey());
        if (c.pictures == 2) {
            // The second aside is the second picture's caption. The third text is that picture's
            // body, after the paragraph and the first body.
            EXPECT_EQ(part(form, "aside", 1), "台词1");
            EXPECT_EQ(part(form, "text", 2), "台词1的正文");
            auto grant = app.transport->requestsTo("/content/upload/require");
            // The grant asks for 2 uploads, sent as a string.
            EXPECT_EQ(grant.front().json["b"]["count"], "2");
            auto uploads = app.transport->requestsTo("/storage/upload");
            EXPECT_EQ(uploads[0].files.at(0).fileName, "file.png");
            EXPECT_NE(part(form, "image_url", 0), part(form, "image_url", 1));
        }
        // Success shows the toast, posts the finish notice once, and leaves both screens. It also
        // clears the shared image list and the draft.
        EXPECT_EQ(toast(), "发布成功");
        EXPECT_EQ(finished, 1);
        EXPECT_NE(app.topScreen(), composer);
        EXPECT_FALSE(std::dynamic_pointer_cast<PreviewViewController>(app.topScreen()));
        EXPECT_TRUE(ZQAppState::shared()._arrayImage.empty());
        EXPECT_TRUE(draftOf(1).empty()) << "a published article leaves no draft";
        // Three seconds let the toast go before the next case.
        settle(3);
    }
}

TEST_F(Preview, AFailedUploadThenANewTapStartsAgainWithANewGrantAndTheSameKey)
{
    auto preview = openPreview(2);
    int uploads = 0;
    auto backend = app.backend;
    app.transport->on("/storage/upload", [&uploads, backend](const HttpRequest& r) {
        // Only the second upload fails, with 500; every other request reaches the dev backend.
        if (++uploads == 2)
            return FakeReply::json({ { "code", 500 }, { "message", "坏了" } }, 500);
        return devserver::toFakeReply(backend->handle(devserver::toBackendRequest(r)), r);
    });
    publish(preview);
    // The failure sends no publish, keeps the preview and keeps both images.
    EXPECT_EQ(toast(), "发布文章失败");
    EXPECT_TRUE(publishes().empty());
    EXPECT_EQ(app.topScreen(), preview);
    EXPECT_EQ(ZQAppState::shared()._arrayImage.size(), 2u);
    settle(3);

    app.transport->clearRequests();
    // A new tap reruns everything: a fresh grant, both uploads and the publish, under the same
    // key.
    publish(preview);
    EXPECT_EQ(paths(), (std::vector<std::string> { "/content/upload/require", "/storage/upload", "/storage/upload",
                                                  "/content/article/publish/v1.2" }));
    ASSERT_EQ(publishes().size(), 1u);
    EXPECT_EQ(publishes().front().headers.at("Idempotency-Key"), preview->articleKey());
}

TEST_F(Preview, AStatusOtherThan200ShowsItsMessageAndTheArticleStays)
{
    // Film 424242 is unknown to the server, so the reply status is not 200.
    auto preview = openPreview(1, 424242); // no such film
    publish(preview);
    // The server's message becomes the toast. The preview and its image stay, and publishing is no
    // longer in progress, so another try is possible.
    EXPECT_EQ(toast(), "影片不存在");
    EXPECT_EQ(app.topScreen(), preview);
    EXPECT_EQ(ZQAppState::shared()._arrayImage.size(), 1u);
    EXPECT_FALSE(preview->isPublishing());
}

TEST_F(Preview, OfflineTheArticleIsQueuedWithoutTheFinishNotice)
{
    int finished = 0;
    auto observer = std::make_shared<int>(0);
    NotificationCenter::defaultCenter().addObserver(observer, "notifition_publishFinish",
                                                    [&](const Notification&) { ++finished; });
    auto preview = openPreview(2);
    Reachability::shared().setStateForTesting(Reachability::None);
    publish(preview);
    // The offline toast differs from the online one, and no finish notice is posted.
    EXPECT_EQ(toast(), "发布文章成功");
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(publishes().empty());
    EXPECT_FALSE(std::dynamic_pointer_cast<PreviewViewController>(app.topScreen()));
    EXPECT_NE(app.topScreen(), composer);
    auto queued = sqlDatabase::selectPublishQueue();
    // One queued row per picture, each with the article key, user ID and title; the second row
    // holds the second caption.
    ASSERT_EQ(queued.size(), 2u);
    for (const auto& row : queued) {
        EXPECT_EQ(row->article_key.value_or(""), preview->articleKey());
        EXPECT_EQ(row->user_id.value_or(""), std::to_string(Config::getUserId()));
        EXPECT_EQ(row->title.value_or(""), "标题");
    }
    EXPECT_EQ(queued[1]->aside.value_or(""), "台词1");
    EXPECT_TRUE(draftOf(1).empty());
    EXPECT_TRUE(ZQAppState::shared()._arrayImage.empty());
}

TEST_F(Preview, AnOutboxThatCannotBeStoredFailsAndKeepsTheArticle)
{
    auto preview = openPreview(1);
    Reachability::shared().setStateForTesting(Reachability::None);
    // The store's file cannot be opened: a folder stands in its place.
    QFile::remove(QString::fromStdString(sqlDatabase::getDbPath()));
    QDir().mkpath(QString::fromStdString(sqlDatabase::getDbPath()));
    publish(preview);
    EXPECT_EQ(toast(), "发布文章失败");
    EXPECT_EQ(app.topScreen(), preview);
    EXPECT_EQ(ZQAppState::shared()._arrayImage.size(), 1u);
    // The folder is removed to free the database path.
    QDir(QString::fromStdString(sqlDatabase::getDbPath())).removeRecursively();
}

// The server takes the article but its answer is lost: the user tries again, either from the
// composer still open or from the composer opened again on the draft (as after the app was
// ended before the answer). Both attempts carry one key, and the server holds one article.
TEST_F(Preview, APublishWhoseAnswerWasLostIsSentAgainUnderItsKeyAndHeldOnce)
{
    struct Case {
        const char* title;
        bool reopen; // the composer opened anew on the stored draft
    } cases[] = { { "回到编辑再发", false }, { "重新打开草稿再发", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto preview = openPreview(1, 1, c.title);
        // The next publish reaches the server, but its answer is lost.
        app.backend->injectFault("/content/article/publish/v1.2", devserver::Fault::Lost, 1, 0);
        publish(preview);
        EXPECT_EQ(toast(), "发布文章失败");
        ASSERT_EQ(publishes().size(), 1u);
        const std::string key = publishes().front().headers.at("Idempotency-Key");
        // The server holds one article while the app reports failure and keeps the draft under the
        // key it sent.
        EXPECT_EQ(serverArticles(1, c.title), 1) << "the server took it";
        auto draft = draftOf(1);
        ASSERT_FALSE(draft.empty()) << "the article stays stored until the server's 200";
        EXPECT_EQ(draft.front()->article_key.value_or(""), key);
        settle(3);

        // Either reopens the composer on the stored draft from the root, or goes back from the
        // preview through its tag-100 view.
        if (c.reopen) {
            app.navigation()->popToRootViewController(false);
            settle();
            composer = openComposer(1);
        } else {
            ASSERT_TRUE(zqtest::tap(preview->view()->viewWithTag(100))); // back to the composer
            settle();
            ASSERT_EQ(app.topScreen(), composer);
        }
        preview = previewFromComposer();
        publish(preview);
        EXPECT_EQ(toast(), "发布成功");
        ASSERT_EQ(publishes().size(), 1u);
        // The retry reuses the first key, and the server still holds a single article.
        EXPECT_EQ(publishes().front().headers.at("Idempotency-Key"), key);
        EXPECT_EQ(serverArticles(1, c.title), 1);
        EXPECT_TRUE(draftOf(1).empty());
        settle(3);
    }
}
