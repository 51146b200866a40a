// The outbox sender: each queued article on its own, what a failure keeps, one run at a time,
// whose articles are sent, the article key, and a store made by earlier builds.
#include "PublishTest.h"

#include "platform/foundation/Database.h"

using namespace publishtest;

namespace {

// Each test's articles go into the store the outbox reads, and runOutbox drives one send against
// the dev backend.
class Outbox : public PublishTest {
protected:
    void queue(int film, std::vector<std::string> captions, const std::string& title, const std::string& key)
    {
        // Rows go under the signed-in account with activity "1" and a body derived from the title,
        // so a test only picks the film, the captions, the title and the key.
        storeRows(film, "1", captions, title, title + "的正文", key, me());
    }
    // Starts a run, lets every queued answer be handled, then advances the test clock by one so
    // work timed just after the run also happens.
    void runOutbox()
    {
        upLoadPublishArt::upLoadArt();
        zqtest::runUntilIdle();
        zqtest::advance(1);
    }
    std::vector<std::string> publishedTitles() const
    {
        // Each publish form becomes "title/movie_id" in send order, so one comparison checks which
        // articles went out, in what order and for which film.
        std::vector<std::string> out;
        for (const auto& p : publishes())
            out.push_back(part(p, "title") + "/" + part(p, "movie_id"));
        return out;
    }
};

} // namespace

TEST_F(Outbox, EachQueuedArticleIsPublishedOnItsOwnAndThenRemoved)
{
    queue(1, { "a1", "a2" }, "甲", "key-a");
    queue(2, { "b1" }, "乙", "key-b");
    queue(1, { "c1", "c2", "c3" }, "丙", "key-c");
    queue(1, {}, "丁", "key-d"); // no pictures: sent without a grant
    runOutbox();
    EXPECT_EQ(publishedTitles(), (std::vector<std::string> { "甲/1", "乙/2", "丙/1", "丁/1" }));
    auto forms = publishes();
    ASSERT_EQ(forms.size(), 4u);
    // 丙's form holds its title, text, film and activity fields once, then an image_url, aside and
    // text triple for each of its three pictures.
    EXPECT_EQ(partNames(forms[2]), (std::vector<std::string> { "title", "text", "movie_id", "activity_id", "image_url",
                                                               "aside", "text", "image_url", "aside", "text",
                                                               "image_url", "aside", "text" }));
    // Index 2 is the third aside, so the third picture's caption c3 went with it.
    EXPECT_EQ(part(forms[2], "aside", 2), "c3");
    EXPECT_EQ(forms[1].headers.at("Idempotency-Key"), "key-b");
    auto grants = app.transport->requestsTo("/content/upload/require");
    // Four articles but three grants, because 丁 has no pictures. The third grant is 丙's and asks
    // for a count of "3" as a string.
    ASSERT_EQ(grants.size(), 3u);
    EXPECT_EQ(grants[2].json["b"]["count"], "3");
    EXPECT_EQ(app.transport->requestsTo("/storage/upload").front().files.at(0).fileName, "file.jpg");
    EXPECT_TRUE(sqlDatabase::selectPublishQueue().empty());
    EXPECT_FALSE(upLoadPublishArt::isRunning());
}

TEST_F(Outbox, AFailureKeepsOnlyThatArticleAndTheNextRunSendsItAgain)
{
    queue(1, { "a1" }, "甲", "key-a");
    queue(2, { "b1", "b2" }, "乙", "key-b");
    queue(3, { "c1" }, "丙", "key-c");
    int uploads = 0;
    auto backend = app.backend;
    // The counter spans the whole run: upload 1 is 甲's a1, 2 is b1, 3 is b2. Every other upload
    // goes through to the dev backend, so 丙's fourth upload succeeds.
    app.transport->on("/storage/upload", [&uploads, backend](const HttpRequest& r) {
        if (++uploads == 3) // the second picture of 乙
            return FakeReply::json({ { "code", 500 }, { "message", "坏了" } }, 500);
        return devserver::toFakeReply(backend->handle(devserver::toBackendRequest(r)), r);
    });
    runOutbox();
    // 乙's failure doesn't stop 丙, which is queued after it.
    EXPECT_EQ(publishedTitles(), (std::vector<std::string> { "甲/1", "丙/3" }));
    auto left = sqlDatabase::selectPublishQueue();
    // Both of 乙's rows stay, one per picture, and they keep their key for the retry.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->article_key.value_or(""), "key-b");

    // With the earlier requests cleared, the counts below see only the second run. The upload
    // counter goes on at 4 and 5, so neither upload hits the failing third.
    app.transport->clearRequests();
    runOutbox();
    EXPECT_EQ(publishedTitles(), std::vector<std::string> { "乙/2" });
    EXPECT_EQ(app.transport->requestsTo("/storage/upload").size(), 2u) << "both pictures again, on a new grant";
    EXPECT_TRUE(sqlDatabase::selectPublishQueue().empty());
}

TEST_F(Outbox, ANonSuccessStatusKeepsTheRows)
{
    queue(999999, { "a1" }, "甲", "key-a"); // no such film
    runOutbox();
    // The publish still reaches the server once, and its non-success answer keeps the row.
    EXPECT_EQ(publishes().size(), 1u);
    EXPECT_EQ(sqlDatabase::selectPublishQueue().size(), 1u);
}

TEST_F(Outbox, AWiFiReportDuringARunCausesOneMorePassNotASecondRun)
{
    queue(1, { "a1" }, "甲", "key-a");
    // The publish answer is held back, so the run is still under way.
    app.backend->injectFault("/content/article/publish/v1.2", devserver::Fault::Slow, 1, 5);
    // The first run gets as far as the held publish, so it is still running after the drain.
    upLoadPublishArt::upLoadArt();
    zqtest::runUntilIdle();
    ASSERT_TRUE(upLoadPublishArt::isRunning());
    queue(2, { "b1" }, "乙", "key-b");
    Reachability::shared().setStateForTesting(Reachability::None);
    Reachability::shared().setStateForTesting(Reachability::WiFi); // the app's trigger
    // A call while a run is under way must not start a second run over the rows it is already
    // sending.
    upLoadPublishArt::upLoadArt();
    zqtest::runUntilIdle();
    EXPECT_EQ(app.transport->requestsTo("/content/upload/require").size(), 1u) << "no second run over the same rows";
    // Moving past the held answer lets 甲's run finish and its extra pass send 乙.
    zqtest::advance(6);
    zqtest::runUntilIdle();
    EXPECT_EQ(publishedTitles(), (std::vector<std::string> { "甲/1", "乙/2" }));
    EXPECT_TRUE(sqlDatabase::selectPublishQueue().empty());
    EXPECT_FALSE(upLoadPublishArt::isRunning());
}

TEST_F(Outbox, AnotherAccountsArticleWaits)
{
    // This row belongs to a different account than me().
    storeRows(1, "1", { "x" }, "别人的", "正文", "key-x", "424242");
    queue(2, { "a1" }, "我的", "key-a");
    runOutbox();
    EXPECT_EQ(publishedTitles(), std::vector<std::string> { "我的/2" });
    auto left = sqlDatabase::selectPublishQueue();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->user_id.value_or(""), "424242");
}

TEST_F(Outbox, ARepeatedKeyIsPublishedOnce)
{
    queue(1, { "a1" }, "甲", "same-key");
    runOutbox();
    queue(1, { "a1" }, "甲", "same-key"); // as if the app died before deleting the rows
    runOutbox();
    auto forms = publishes();
    ASSERT_EQ(forms.size(), 2u);
    // Both sends carry the same key, which lets the server recognise the second one.
    EXPECT_EQ(forms[0].headers.at("Idempotency-Key"), forms[1].headers.at("Idempotency-Key"));
    // The server holds the article once.
    EXPECT_EQ(serverArticles(1, "甲"), 1);
    EXPECT_TRUE(sqlDatabase::selectPublishQueue().empty());
}

TEST_F(Outbox, AStoreOfEarlierBuildsGainsTheColumnsAndItsRowsAreSent)
{
    {
        // The table is rebuilt in an older layout without the key and user columns.
        Database db(sqlDatabase::getDbPath());
        db.with([](SQLite::Database& c) {
            c.exec("drop table if exists tab_publishCache");
            c.exec("create table tab_publishCache (movie_id text ,title text,content text, imageData BLOB,aside text,"
                   "asideContent text,sendFlag text)");
            c.exec("insert into tab_publishCache values ('1','旧甲','正文',null,'','','1')");
            c.exec("insert into tab_publishCache values ('2','旧乙','正文',null,'','','1')");
            // 旧乙's second row has sendFlag '0'. Only two rows come back from the queue, and
            // draftOf(2) still finds that row after the send.
            c.exec("insert into tab_publishCache values ('2','旧乙','正文',null,'','','0')");
        });
    }
    auto rows = sqlDatabase::selectPublishQueue();
    ASSERT_EQ(rows.size(), 2u);
    // Rows stored in the old layout carry no key of their own.
    EXPECT_FALSE(rows[0]->article_key);
    EXPECT_EQ(upLoadPublishArt::articlesOf(rows).size(), 2u);
    // keyOf must derive the same key from two separate reads, so a keyless article keeps one key
    // across retries.
    EXPECT_EQ(upLoadPublishArt::keyOf(upLoadPublishArt::articlesOf(rows)[0]),
              upLoadPublishArt::keyOf(upLoadPublishArt::articlesOf(sqlDatabase::selectPublishQueue())[0]));
    runOutbox();
    EXPECT_EQ(publishedTitles(), (std::vector<std::string> { "旧甲/1", "旧乙/2" }));
    EXPECT_TRUE(sqlDatabase::selectPublishQueue().empty());
    EXPECT_EQ(draftOf(2).size(), 1u) << "the draft stays, readable by anyone";
}
