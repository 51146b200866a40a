// The local store on a fresh temporary file per test: article drafts and the outbox, the
// notice cache with its due-notice queries, the pull times, hostile values, a failing save and
// a save on the worker while the main thread reads.
#include "core/Tool.h"
#include "core/sqlDatabase.h"
#include "platform/foundation/RunLoop.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::shared_ptr<publishCacheModel>>;

std::shared_ptr<publishCacheModel> row(const std::string& movie, const std::string& title, const std::string& flag,
                                       std::optional<std::string> image = std::nullopt, const std::string& aside = "")
{
    auto r = std::make_shared<publishCacheModel>();
    r->movie_id = movie;
    r->title = title;
    r->content = "body of " + title;
    r->imageData = std::move(image);
    r->aside = aside;
    r->asideContent = aside.empty() ? "" : "text " + aside;
    r->sendFlag = flag;
    return r;
}

std::vector<std::string> titles(const Rows& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r->title.value_or("?") + "/" + r->aside.value_or("") + "/" + r->sendFlag.value_or(""));
    return out;
}

class AStore : public testing::Test {
protected:
    const std::string cinema = "305";
    void SetUp() override
    {
        for (auto t : { sqlDatabase::kPublishCacheTable, sqlDatabase::kNoticeTable, sqlDatabase::kPullTable })
            ASSERT_TRUE(sqlDatabase::createTable(t));
    }
};

TEST_F(AStore, DraftsAndOutbox)
{
    const std::string png = std::string("\x89PNG\0\x01", 6);
    // A draft of three pictures reads back as three rows in picture order, bytes intact.
    ASSERT_TRUE(sqlDatabase::insertPublishData(
        { row("5", "v1", "0", png, "a"), row("5", "v1", "0", std::nullopt, "b"), row("5", "v1", "0", png, "c") }, 5));
    auto draft = sqlDatabase::selectPublishDraft(5, "");
    EXPECT_EQ(titles(draft), (std::vector<std::string> { "v1/a/0", "v1/b/0", "v1/c/0" }));
    ASSERT_EQ(draft.size(), 3u);
    EXPECT_EQ(draft[0]->imageData.value_or(""), png);
    EXPECT_FALSE(draft[1]->imageData);
    EXPECT_EQ(draft[2]->content.value_or(""), "body of v1");

    // Saved twice: only the second stays.
    ASSERT_TRUE(sqlDatabase::insertPublishData({ row("5", "v2", "0") }, 5));
    EXPECT_EQ(titles(sqlDatabase::selectPublishDraft(5, "")), (std::vector<std::string> { "v2//0" }));

    // Another film's draft is untouched by film 5's saves.
    ASSERT_TRUE(sqlDatabase::insertPublishData({ row("6", "other", "0") }, 6));

    // Saving to the outbox removes the film's draft and keeps the queued rows ...
    ASSERT_TRUE(sqlDatabase::insertPublishData({ row("5", "q1", "1", png, "x"), row("5", "q1", "1", png, "y") }, 5));
    EXPECT_TRUE(sqlDatabase::selectPublishDraft(5, "").empty());
    // ... and a later draft save keeps them too.
    ASSERT_TRUE(sqlDatabase::insertPublishData({ row("5", "v3", "0") }, 5));
    EXPECT_EQ(titles(sqlDatabase::selectPublishQueue()), (std::vector<std::string> { "q1/x/1", "q1/y/1" }));
    EXPECT_EQ(titles(sqlDatabase::selectPublishDraft(5, "")), (std::vector<std::string> { "v3//0" }));

    // An empty save still removes the draft.
    ASSERT_TRUE(sqlDatabase::insertPublishData({}, 5));
    EXPECT_TRUE(sqlDatabase::selectPublishDraft(5, "").empty());
    EXPECT_EQ(titles(sqlDatabase::selectPublishDraft(6, "")), (std::vector<std::string> { "other//0" }));

    // The sender deletes the film's queued rows once the server took the article.
    ASSERT_TRUE(sqlDatabase::deletePublishData("5", "1"));
    EXPECT_TRUE(sqlDatabase::selectPublishQueue().empty());
}

TEST_F(AStore, AFailedSaveLeavesTheOldDraft)
{
    ASSERT_TRUE(sqlDatabase::insertPublishData({ row("5", "old", "0"), row("5", "old", "0", std::nullopt, "b") }, 5));
    {
        // Make the store refuse one particular row, as a full disk or a broken file would.
        SQLite::Database db(sqlDatabase::getDbPath(), SQLite::OPEN_READWRITE);
        db.exec("create trigger refuse before insert on tab_publishCache when new.aside = 'boom' "
                "begin select raise(abort, 'refused'); end");
    }
    EXPECT_FALSE(sqlDatabase::insertPublishData(
        { row("5", "new", "0", std::nullopt, "ok"), row("5", "new", "0", std::nullopt, "boom") }, 5));
    EXPECT_EQ(titles(sqlDatabase::selectPublishDraft(5, "")), (std::vector<std::string> { "old//0", "old/b/0" }));
}

std::shared_ptr<NotifyListModel> notice(long long id, int status, int action, long long start, long long end,
                                        const std::string& title = "t")
{
    auto n = std::make_shared<NotifyListModel>();
    n->notifyId = Number(id);
    n->status = Number(status);
    n->actionType = Number(action);
    n->frequencyType = Number(2);
    n->conditionId = Number(8);
    n->notifyType = Number(1);
    n->jumpType = Number(2);
    n->title = title;
    n->jumpUrl = "http://x/?a='b'";
    n->validStartTime = Number(start);
    n->validEndTime = Number(end);
    n->activityEndTime = Number(end);
    n->lastUpdateTime = Number(start + 123);
    n->currSysTime = Number(start + 456);
    return n;
}

const long long kStart = 1780000000123; // milliseconds with a fraction of a second
const long long kEnd = kStart + 86400000;
std::string at(long long ms) { return Tool::returnTime(Json(ms), "yyyy-MM-dd HH:mm:ss"); }

std::vector<long long> ids(const std::vector<std::shared_ptr<NotifyListModel>>& list)
{
    std::vector<long long> out;
    for (const auto& n : list)
        out.push_back(n->notifyId ? n->notifyId->longLongValue() : -1);
    return out;
}

TEST_F(AStore, NoticesAreStoredReadAndMarked)
{
    // Status 1 is stored, any other status skipped, and so is a notice without an id.
    auto noId = notice(0, 1, 1, kStart, kEnd);
    noId->notifyId.reset();
    ASSERT_TRUE(sqlDatabase::insertNoticeData(
        { notice(12305, 2, 1, kStart, kEnd), noId, notice(13305, 1, 1, kStart, kEnd) }, cinema));
    auto due = sqlDatabase::selectNoticeData(1, at(kStart + 1000), "305", false);
    ASSERT_EQ(ids(due), (std::vector<long long> { 13305 }));
    const auto& n = *due[0];
    // Times come back as whole seconds in 13 digits; numbers as numbers.
    EXPECT_EQ(n.validStartTime->longLongValue(), kStart / 1000 * 1000);
    EXPECT_EQ(n.lastUpdateTime->longLongValue(), (kStart + 123) / 1000 * 1000);
    EXPECT_EQ(n.currSysTime->longLongValue(), (kStart + 456) / 1000 * 1000);
    EXPECT_EQ(n.cinemaId->intValue(), 305);
    EXPECT_EQ(n.frequencyType->intValue(), 2);
    EXPECT_EQ(n.showHide->intValue(), 0);
    EXPECT_EQ(n.jumpUrl.value_or(""), "http://x/?a='b'");

    // Marked shown, then brought again by the next pull: updated in place, mark kept.
    ASSERT_TRUE(sqlDatabase::updateNotice(13305, 2, cinema));
    ASSERT_TRUE(sqlDatabase::insertNoticeData({ notice(13305, 1, 1, kStart, kEnd, "renamed"), notice(14305, 1, 1, kStart, kEnd) }, cinema));
    auto all = sqlDatabase::selectNoticeData(1, at(kStart + 1000), "305", false);
    ASSERT_EQ(ids(all), (std::vector<long long> { 13305, 14305 }));
    EXPECT_EQ(all[0]->title.value_or(""), "renamed");
    EXPECT_EQ(all[0]->showHide->intValue(), 2);

    // Withdrawn: deleted by (notice, cinema).
    ASSERT_TRUE(sqlDatabase::deleteNotice(14305, "306"));
    EXPECT_EQ(sqlDatabase::selectNoticeData(1, at(kStart + 1000), "305", false).size(), 2u);
    ASSERT_TRUE(sqlDatabase::deleteNotice(14305, "305"));
    EXPECT_EQ(ids(sqlDatabase::selectNoticeData(1, at(kStart + 1000), "305", false)), (std::vector<long long> { 13305 }));

    // The version change drops the table; queries then find nothing until it is made again.
    ASSERT_TRUE(sqlDatabase::dropTable(sqlDatabase::kNoticeTable));
    EXPECT_FALSE(sqlDatabase::dropTable(sqlDatabase::kNoticeTable));
    EXPECT_TRUE(sqlDatabase::selectNoticeData(1, at(kStart + 1000), "305", false).empty());
    EXPECT_TRUE(sqlDatabase::createTable(sqlDatabase::kNoticeTable));
    EXPECT_TRUE(sqlDatabase::createTable(sqlDatabase::kNoticeTable));
    EXPECT_FALSE(sqlDatabase::createTable("sqlite_master"));
    EXPECT_FALSE(sqlDatabase::dropTable("tab_publishCache; drop table table_pull"));
}

TEST_F(AStore, DueNoticeQueries)
{
    struct Case {
        const char* name;
        int showHide;        // written after storing; 0 = untouched
        int action;          // asked for
        long long now;
        std::string cinema;
        bool excludeShowHide2;
        bool due;
    };
    const Case cases[] = {
        { "inside the window", 0, 1, kStart + 1000, "305", true, true },
        { "on its first second", 0, 1, kStart / 1000 * 1000, "305", false, true },
        { "before the window", 0, 1, kStart - 2000, "305", false, false },
        { "after the window", 0, 1, kEnd + 2000, "305", false, false },
        { "other trigger", 0, 4, kStart + 1000, "305", false, false },
        { "other cinema", 0, 1, kStart + 1000, "306", false, false },
        { "never again", 1, 1, kStart + 1000, "305", false, false },
        { "not the same day, other day", 2, 1, kStart + 1000, "305", false, true },
        { "not the same day, same day", 2, 1, kStart + 1000, "305", true, false },
        { "every time", 3, 1, kStart + 1000, "305", true, true },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sqlDatabase::dropTable(sqlDatabase::kNoticeTable));
        ASSERT_TRUE(sqlDatabase::createTable(sqlDatabase::kNoticeTable));
        ASSERT_TRUE(sqlDatabase::insertNoticeData({ notice(12305, 1, 1, kStart, kEnd) }, cinema));
        if (c.showHide) {
            ASSERT_TRUE(sqlDatabase::updateNotice(12305, c.showHide, cinema));
        }
        auto due = sqlDatabase::selectNoticeData(c.action, at(c.now), c.cinema, c.excludeShowHide2);
        EXPECT_EQ(due.size(), c.due ? 1u : 0u) << c.name;
    }
}

TEST_F(AStore, HostileValuesAreOnlyValues)
{
    const std::string hostile = "305' or '1'='1";
    ASSERT_TRUE(sqlDatabase::insertNoticeData({ notice(12305, 1, 1, kStart, kEnd) }, cinema));
    ASSERT_TRUE(sqlDatabase::insertPullTime(1700000000, cinema));

    // A hostile cinema id stores and marks only its own rows.
    ASSERT_TRUE(sqlDatabase::insertNoticeData(
        { notice(12305, 1, 1, kStart, kEnd, "x'); drop table table_notice; --") }, hostile));
    ASSERT_TRUE(sqlDatabase::updateNotice(12305, 1, hostile));
    auto own = sqlDatabase::selectNoticeData(1, at(kStart + 1000), hostile, false);
    EXPECT_TRUE(own.empty()); // marked "never again" for the hostile cinema only
    auto other = sqlDatabase::selectNoticeData(1, at(kStart + 1000), "305", false);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0]->title.value_or(""), "t");
    EXPECT_EQ(other[0]->showHide->intValue(), 0);

    // Hostile texts in the places the old statements put them select and delete nothing.
    EXPECT_TRUE(sqlDatabase::selectNoticeData(1, "9999' or '1'='1", "305", false).empty());
    EXPECT_TRUE(sqlDatabase::selectNoticeData(1, at(kStart + 1000), "x' or '1'='1", false).empty());
    ASSERT_TRUE(sqlDatabase::deleteNotice(12305, "0' or '1'='1"));
    EXPECT_EQ(sqlDatabase::selectNoticeData(1, at(kStart + 1000), "305", false).size(), 1u);
    EXPECT_TRUE(sqlDatabase::deletePublishData("5' or '1'='1", "0"));

    // No pull row can be made or changed for it, and cinema 305's row is untouched.
    EXPECT_FALSE(sqlDatabase::insertPullTime(1, hostile));
    EXPECT_FALSE(sqlDatabase::selectCinemaTime(hostile));
    ASSERT_TRUE(sqlDatabase::updateTablePull(Json(42), hostile));
    ASSERT_TRUE(sqlDatabase::selectCinemaTime(cinema));
    EXPECT_EQ(sqlDatabase::selectCinemaTime(cinema)->pullTime.value_or(""), "1700000000");
}

TEST_F(AStore, PullTimes)
{
    EXPECT_FALSE(sqlDatabase::selectCinemaTime(cinema));
    ASSERT_TRUE(sqlDatabase::insertPullTime(1700000000, cinema));
    auto first = sqlDatabase::selectCinemaTime(cinema);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cinemaId->intValue(), 305);
    EXPECT_EQ(first->pullTime.value_or(""), "1700000000");
    EXPECT_FALSE(sqlDatabase::insertPullTime(1700000001, cinema)); // one row per cinema

    // The reply's server time, or cleared when there is none to read, so that the next pull
    // asks for everything.
    struct Case {
        Json time;
        const char* stored;
    };
    const Case cases[] = {
        { Json(1780000000999), "1780000000999" },
        { Json("1780000000998"), "1780000000998" },
        { Json(), "" },
        { Json(1780000000997), "1780000000997" },
        { Json("12; drop table table_pull"), "" },
        { Json(true), "" },
        { Json::array({ 1 }), "" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sqlDatabase::updateTablePull(c.time, cinema)) << c.time.dump();
        EXPECT_EQ(sqlDatabase::selectCinemaTime(cinema)->pullTime.value_or("?"), c.stored) << c.time.dump();
    }

    EXPECT_FALSE(sqlDatabase::selectCinemaTime("306"));
}

TEST(AStoreFormat, SecondsBecomeThirteenDigits)
{
    struct Case {
        std::int64_t in;
        const char* out;
    };
    const Case cases[] = {
        { 0, "0000000000000" },
        { 1700000000, "1700000000000" },
        { 1700000000123, "1700000000123" },
        { 17000000001234, "17000000001234" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlDatabase::stringFormat(c.in), c.out) << c.in;
}

TEST_F(AStore, WorkerSavesWhileTheMainThreadReads)
{
    ASSERT_TRUE(sqlDatabase::insertPublishData({ row("5", "v0", "0"), row("5", "v0", "0"), row("5", "v0", "0") }, 5));
    std::atomic<bool> done { false };
    std::atomic<int> saved { 0 };
    RunLoop::main().runInBackground([&] {
        for (int v = 1; v <= 40; ++v) {
            std::string t = "v" + std::to_string(v);
            if (sqlDatabase::insertPublishData({ row("5", t, "0"), row("5", t, "0"), row("5", t, "0") }, 5))
                ++saved;
        }
        done = true;
    });
    int reads = 0;
    while (!done && reads < 5000) {
        // Each read sees one whole draft: the old one or the new one, never a mix or a gap.
        auto draft = sqlDatabase::selectPublishDraft(5, "");
        ASSERT_EQ(draft.size(), 3u);
        EXPECT_EQ(draft[0]->title, draft[1]->title);
        EXPECT_EQ(draft[1]->title, draft[2]->title);
        ++reads;
    }
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(saved.load(), 40);
    auto last = sqlDatabase::selectPublishDraft(5, "");
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[0]->title.value_or(""), "v40");
}

} // namespace
