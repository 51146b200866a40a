/*
 * Keeps the app's local SQLite store of article drafts and outbox rows, cinema notices and
 * per-cinema pull times. Each database call opens a fresh connection through run, which turns
 * SQLite errors into a logged Outcome instead of an exception; batches of inserts or deletes run
 * inside one transaction. Row readers turn columns back into models: text stays optional, integers
 * are reparsed from their text, and stored times go from "yyyy-MM-dd HH:mm:ss" through Tool back
 * to 13-digit millisecond numbers. The draft paths call ensurePublishColumns first, so stores made
 * without article_key and user_id gain them when next used.
 */
#include "sqlDatabase.h"

#include "core/Tool.h"
#include "platform/foundation/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace {

// Fixed-width with the most significant field first, so stored times sort as text in the same
// order as in time; the notice query's <= and >= rely on this when its now uses this format.
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The three tables. The notice table is keyed by (notice, cinema) so that the same local id
// stored for two cinemas never collides.
struct TableDef {
    // Matched exactly against the caller's table name by tableNamed.
    std::string_view name;
    // Uses "if not exists", so it can run on every use without harm to existing rows.
    const char* create;
    // Has no "if exists", so dropping a table that is not there fails and dropTable answers false.
    const char* drop;
};
// The article table must stay first: selectPublish creates it through kTables[0].
constexpr std::array<TableDef, 3> kTables { {
    { "tab_publishCache",
      "create table if not exists tab_publishCache (movie_id text ,title text,content text, imageData BLOB,"
      "aside text,asideContent text,sendFlag text)",
      "drop table tab_publishCache" },
    { "table_notice",
      "create table if not exists table_notice (notifyId integer,cinemaid text,validStartTime datetime,"
      "validEndTime datetime,activityEndTime datetime,lastupdatetime datetime,title text,notifyType text,"
      "jumpType text,jumpUrl text,notifyImageUrl text,imageJumpUrlType text,notifyContent text,actionType text,"
      "conditionId text,frequencyType text,currSysTime datetime,showHide int default 0,"
      "primary key (notifyId, cinemaid))",
      "drop table table_notice" },
    { "table_pull", "create table if not exists table_pull (cinemaid integer PRIMARY KEY,pulldatetime text )",
      "drop table table_pull" },
} };

// Linear search over the three entries; an unknown name gives nullptr, which createTable and
// dropTable turn into false without opening the store.
const TableDef* tableNamed(const std::string& name)
{
    for (const auto& t : kTables)
        if (t.name == name)
            return &t;
    return nullptr;
}

// A store made by earlier builds has the article table without the outbox's two columns: they
// are added, the rows stay.
void ensurePublishColumns(SQLite::Database& db)
{
    bool hasKey = false, hasUser = false;
    // Column 1 of each table_info row is the column's name.
    SQLite::Statement info(db, "pragma table_info(tab_publishCache)");
    while (info.executeStep()) {
        const std::string name = info.getColumn(1).getString();
        hasKey = hasKey || name == "article_key";
        hasUser = hasUser || name == "user_id";
    }
    // Existing rows get null in the new column, which kDraftsOf counts as a draft without an
    // author.
    if (!hasKey)
        db.exec("alter table tab_publishCache add column article_key text");
    if (!hasUser)
        db.exec("alter table tab_publishCache add column user_id text");
}

// OpenFailed is kept apart from Failed because some callers report success whenever the store
// opened, even if a statement then failed.
enum class Outcome { Ok, OpenFailed, Failed };

// Runs fn on a fresh connection (optionally in a transaction); SQLite errors become a logged
// failure, never an exception for the caller.
template <class Fn>
Outcome run(Fn&& fn, bool inTransaction = false)
{
    // Set only once the wrapper runs the body, so an exception thrown before that is reported as
    // an open failure.
    bool opened = false;
    try {
        Database db(sqlDatabase::getDbPath());
        auto body = [&](SQLite::Database& connection) {
            opened = true;
            fn(connection);
        };
        if (inTransaction)
            db.transaction(body);
        else
            db.with(body);
        return Outcome::Ok;
    } catch (const std::exception& e) {
        if (!opened) {
            Log::line("Open database failed");
            return Outcome::OpenFailed;
        }
        Log::line(std::string("sqlite: ") + e.what());
        return Outcome::Failed;
    }
}

// An absent value binds SQL NULL rather than an empty text, so it reads back as nullopt.
void bindText(SQLite::Statement& s, int index, const std::optional<std::string>& text)
{
    if (text)
        s.bind(index, *text);
    else
        s.bind(index);
}

void bindNumber(SQLite::Statement& s, int index, const std::optional<Number>& n)
{
    if (!n)
        s.bind(index);
    else if (n->isInteger())
        s.bind(index, static_cast<std::int64_t>(n->longLongValue()));
    else
        s.bind(index, n->doubleValue());
}

// Epoch milliseconds stored as "yyyy-MM-dd HH:mm:ss" in the device zone.
void bindTime(SQLite::Statement& s, int index, const std::optional<Number>& millis)
{
    if (!millis)
        s.bind(index);
    else
        s.bind(index, Tool::returnTime(Json(millis->longLongValue()), kTimeFormat));
}

// Looks the column up by name; NULL gives nullopt, any other value its text form.
std::optional<std::string> columnText(SQLite::Statement& s, const char* name)
{
    SQLite::Column c = s.getColumn(name);
    if (c.isNull())
        return std::nullopt;
    return c.getString();
}

// Reads the value as text and reparses it: non-numeric text gives nullopt, and only the integer
// part from longLongValue is kept.
std::optional<Number> columnInteger(SQLite::Statement& s, const char* name)
{
    auto text = columnText(s, name);
    if (!text)
        return std::nullopt;
    auto n = Number::fromString(*text);
    if (!n)
        return std::nullopt;
    return Number(static_cast<long long>(n->longLongValue()));
}

// A stored time comes back as whole seconds written as 13 digits of milliseconds.
std::optional<Number> columnTime(SQLite::Statement& s, const char* name)
{
    // For example, a text read by returnTimestamp as 1700000000 seconds is padded by stringFormat
    // to "1700000000000", which parses as those seconds in milliseconds; a text that does not
    // match gives 0, padded to thirteen zeros, so 0.
    auto text = columnText(s, name);
    if (!text)
        return std::nullopt;
    return Number::fromString(sqlDatabase::stringFormat(Tool::returnTimestamp(*text)));
}

// status is not stored, so it stays unset on notices read back; number fields written by
// bindNumber return through columnInteger.
std::shared_ptr<NotifyListModel> noticeFromRow(SQLite::Statement& s)
{
    auto n = std::make_shared<NotifyListModel>();
    n->notifyId = columnInteger(s, "notifyId");
    n->cinemaId = columnInteger(s, "cinemaid");
    n->validStartTime = columnTime(s, "validStartTime");
    n->validEndTime = columnTime(s, "validEndTime");
    n->activityEndTime = columnTime(s, "activityEndTime");
    n->lastUpdateTime = columnTime(s, "lastupdatetime");
    n->title = columnText(s, "title");
    n->notifyType = columnInteger(s, "notifyType");
    n->jumpType = columnInteger(s, "jumpType");
    n->jumpUrl = columnText(s, "jumpUrl");
    n->notifyImageUrl = columnText(s, "notifyImageUrl");
    n->imageJumpUrlType = columnInteger(s, "imageJumpUrlType");
    n->notifyContent = columnText(s, "notifyContent");
    n->actionType = columnInteger(s, "actionType");
    n->conditionId = columnInteger(s, "conditionId");
    n->frequencyType = columnInteger(s, "frequencyType");
    n->currSysTime = columnTime(s, "currSysTime");
    n->showHide = columnInteger(s, "showHide");
    return n;
}

// Needs the query to select rowid by name, since "select *" leaves it out; both of selectPublish's
// queries ask for "rowid,*".
std::shared_ptr<publishCacheModel> publishRowFrom(SQLite::Statement& s)
{
    auto row = std::make_shared<publishCacheModel>();
    row->movie_id = columnText(s, "movie_id");
    row->title = columnText(s, "title");
    row->content = columnText(s, "content");
    SQLite::Column image = s.getColumn("imageData");
    if (!image.isNull())
        row->imageData = std::string(static_cast<const char*>(image.getBlob()), image.getBytes());
    row->aside = columnText(s, "aside");
    row->asideContent = columnText(s, "asideContent");
    row->sendFlag = columnText(s, "sendFlag");
    row->article_key = columnText(s, "article_key");
    row->user_id = columnText(s, "user_id");
    row->rowid = s.getColumn("rowid").getInt64();
    return row;
}

// The drafts a user sees: their own and those stored without an author.
constexpr const char* kDraftsOf = "movie_id = ? and sendFlag = '0' and (user_id is null or user_id = '' or user_id = ?)";

// Creates and migrates the table before querying, so a first read on a new or old store works;
// every value is bound as text, in order.
std::vector<std::shared_ptr<publishCacheModel>> selectPublish(const std::string& sql,
                                                              const std::vector<std::string>& values)
{
    std::vector<std::shared_ptr<publishCacheModel>> rows;
    auto outcome = run([&](SQLite::Database& db) {
        db.exec(kTables[0].create);
        ensurePublishColumns(db);
        SQLite::Statement q(db, sql);
        for (std::size_t i = 0; i < values.size(); ++i)
            q.bind(static_cast<int>(i + 1), values[i]);
        while (q.executeStep())
            rows.push_back(publishRowFrom(q));
    });
    // Any failure returns an empty list, even if some rows were read before it.
    if (outcome != Outcome::Ok)
        rows.clear();
    return rows;
}

} // namespace

// The store sits in the caches directory under a fixed file name.
std::string sqlDatabase::getDbPath() { return Paths::cachesDir() + "/db_zentiq.sqlite"; }

bool sqlDatabase::addSkipBackupAttributeToItemAtURL(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Answers true unless the store could not be opened; a failing create or migration is only logged.
// Only the article table is migrated.
bool sqlDatabase::createTable(const std::string& tableName)
{
    const TableDef* table = tableNamed(tableName);
    if (!table)
        return false;
    auto outcome = run([&](SQLite::Database& db) {
        db.exec(table->create);
        if (table->name == kPublishCacheTable)
            ensurePublishColumns(db);
    });
    addSkipBackupAttributeToItemAtURL(getDbPath());
    return outcome != Outcome::OpenFailed;
}

bool sqlDatabase::dropTable(const std::string& tableName)
{
    const TableDef* table = tableNamed(tableName);
    if (!table)
        return false;
    // True only when the drop itself succeeded.
    return run([&](SQLite::Database& db) { db.exec(table->drop); }) == Outcome::Ok;
}

// ---- Articles ----

bool sqlDatabase::insertPublishData(const std::vector<std::shared_ptr<publishCacheModel>>& rows, std::int64_t movieId,
                                    const std::string& userId)
{
    // Replaces the drafts this user sees for the film: the visible ones, authorless included, are
    // deleted and the given rows inserted within one transaction. The delete uses movieId, while
    // each inserted row keeps its own movie_id.
    const std::string film = std::to_string(movieId);
    auto outcome = run(
        [&](SQLite::Database& db) {
            ensurePublishColumns(db);
            SQLite::Statement del(db, std::string("delete from tab_publishCache where ") + kDraftsOf);
            del.bind(1, film);
            del.bind(2, userId);
            del.exec();
            SQLite::Statement ins(db, "insert into tab_publishCache (movie_id,title,content,imageData,aside,"
                                      "asideContent,sendFlag,article_key,user_id) values (?,?,?,?,?,?,?,?,?)");
            for (const auto& row : rows) {
                // Null entries are skipped rather than failing the batch.
                if (!row)
                    continue;
                // reset lets the prepared statement run again; clearBindings keeps no value from
                // the previous row.
                ins.reset();
                ins.clearBindings();
                bindText(ins, 1, row->movie_id);
                bindText(ins, 2, row->title);
                bindText(ins, 3, row->content);
                if (row->imageData)
                    ins.bind(4, row->imageData->data(), static_cast<int>(row->imageData->size()));
                else
                    ins.bind(4);
                bindText(ins, 5, row->aside);
                bindText(ins, 6, row->asideContent);
                bindText(ins, 7, row->sendFlag);
                bindText(ins, 8, row->article_key);
                bindText(ins, 9, row->user_id);
                ins.exec();
            }
        },
        true);
    return outcome == Outcome::Ok;
}

// Only rows still in the outbox (sendFlag '1') are removed; a rowid that is now a draft, or no
// longer there, changes nothing.
bool sqlDatabase::deletePublishRows(const std::vector<std::int64_t>& rowids)
{
    return run(
               [&](SQLite::Database& db) {
                   SQLite::Statement del(db, "delete from tab_publishCache where rowid = ? and sendFlag = '1'");
                   for (auto id : rowids) {
                       del.reset();
                       del.bind(1, id);
                       del.exec();
                   }
               },
               true)
        == Outcome::Ok;
}

bool sqlDatabase::deletePublishData(const std::string& movieId, const std::string& sendFlag)
{
    auto outcome = run([&](SQLite::Database& db) {
        SQLite::Statement del(db, "delete from tab_publishCache where movie_id = ? and sendFlag = ?");
        del.bind(1, movieId);
        del.bind(2, sendFlag);
        del.exec();
    });
    // True unless the store could not be opened; a failing delete is only logged.
    return outcome != Outcome::OpenFailed;
}

// Uses the same filter as the draft reads, so authorless drafts of the film are removed too.
bool sqlDatabase::deletePublishDraft(const std::string& movieId, const std::string& userId)
{
    auto outcome = run([&](SQLite::Database& db) {
        ensurePublishColumns(db);
        SQLite::Statement del(db, std::string("delete from tab_publishCache where ") + kDraftsOf);
        del.bind(1, movieId);
        del.bind(2, userId);
        del.exec();
    });
    return outcome != Outcome::OpenFailed;
}

std::vector<std::shared_ptr<publishCacheModel>> sqlDatabase::selectPublishDraft(std::int64_t movieId,
                                                                              const std::string& userId)
{
    // Ordered by rowid, which is the order the drafts were inserted.
    return selectPublish(std::string("select rowid,* from tab_publishCache where ") + kDraftsOf + " order by rowid",
                         { std::to_string(movieId), userId });
}

std::vector<std::shared_ptr<publishCacheModel>> sqlDatabase::selectPublishQueue()
{
    // All outbox rows for every film and user, oldest insertion first.
    return selectPublish("select rowid,* from tab_publishCache where sendFlag = '1' order by rowid", {});
}

// ---- Notices ----

bool sqlDatabase::insertNoticeData(const std::vector<std::shared_ptr<NotifyListModel>>& notices,
                                   const std::string& cinema)
{
    // Upsert on (notifyId, cinemaid): a new notice starts with showHide 0, while a refreshed one
    // keeps its showHide because the update list leaves it out, so a hidden notice stays hidden.
    // The cinema argument is stored in place of the model's own cinemaId.
    auto outcome = run(
        [&](SQLite::Database& db) {
            SQLite::Statement ins(
                db,
                "insert into table_notice (notifyId,cinemaid,validStartTime,validEndTime,activityEndTime,"
                "lastupdatetime,title,notifyType,jumpType,jumpUrl,notifyImageUrl,imageJumpUrlType,notifyContent,"
                "actionType,conditionId,frequencyType,currSysTime,showHide) "
                "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0) "
                "on conflict (notifyId, cinemaid) do update set validStartTime=excluded.validStartTime,"
                "validEndTime=excluded.validEndTime,activityEndTime=excluded.activityEndTime,"
                "lastupdatetime=excluded.lastupdatetime,title=excluded.title,notifyType=excluded.notifyType,"
                "jumpType=excluded.jumpType,jumpUrl=excluded.jumpUrl,notifyImageUrl=excluded.notifyImageUrl,"
                "imageJumpUrlType=excluded.imageJumpUrlType,notifyContent=excluded.notifyContent,"
                "actionType=excluded.actionType,conditionId=excluded.conditionId,"
                "frequencyType=excluded.frequencyType,currSysTime=excluded.currSysTime");
            for (const auto& n : notices) {
                // Only valid notices are kept; one without an id could never be found again.
                if (!n || !n->notifyId || !n->status || n->status->longLongValue() != 1)
                    continue;
                // reset and clearBindings keep the previous notice's values from reaching this
                // one.
                ins.reset();
                ins.clearBindings();
                bindNumber(ins, 1, n->notifyId);
                ins.bind(2, cinema);
                bindTime(ins, 3, n->validStartTime);
                bindTime(ins, 4, n->validEndTime);
                bindTime(ins, 5, n->activityEndTime);
                bindTime(ins, 6, n->lastUpdateTime);
                bindText(ins, 7, n->title);
                bindNumber(ins, 8, n->notifyType);
                bindNumber(ins, 9, n->jumpType);
                bindText(ins, 10, n->jumpUrl);
                bindText(ins, 11, n->notifyImageUrl);
                bindNumber(ins, 12, n->imageJumpUrlType);
                bindText(ins, 13, n->notifyContent);
                bindNumber(ins, 14, n->actionType);
                bindNumber(ins, 15, n->conditionId);
                bindNumber(ins, 16, n->frequencyType);
                bindTime(ins, 17, n->currSysTime);
                ins.exec();
            }
        },
        true);
    return outcome == Outcome::Ok;
}

// Removes just the one notice stored for that cinema; the same id under other cinemas stays.
bool sqlDatabase::deleteNotice(std::int64_t notifyId, const std::string& cinemaId)
{
    return run([&](SQLite::Database& db) {
               SQLite::Statement del(db, "delete from table_notice where notifyId = ? and cinemaid = ?");
               del.bind(1, notifyId);
               del.bind(2, cinemaId);
               del.exec();
           })
        == Outcome::Ok;
}

// showHide 1 is always left out and 2 only when asked; the validity window includes both ends and
// is compared as text, so now must be in kTimeFormat. Any failure returns an empty list.
std::vector<std::shared_ptr<NotifyListModel>> sqlDatabase::selectNoticeData(long actionType, const std::string& now,
                                                                            const std::string& cinemaId,
                                                                            bool excludeShowHide2)
{
    std::string sql = "select * from table_notice where showHide != 1 ";
    if (excludeShowHide2)
        sql += "and showHide != 2 ";
    sql += "and actionType = ? and validStartTime <= ? and validEndTime >= ? and cinemaid = ? order by notifyId";
    std::vector<std::shared_ptr<NotifyListModel>> out;
    auto outcome = run([&](SQLite::Database& db) {
        SQLite::Statement q(db, sql);
        q.bind(1, static_cast<std::int64_t>(actionType));
        q.bind(2, now);
        q.bind(3, now);
        q.bind(4, cinemaId);
        while (q.executeStep())
            out.push_back(noticeFromRow(q));
    });
    if (outcome != Outcome::Ok)
        out.clear();
    return out;
}

// Writes status into showHide; selectNoticeData acts on the values 1 and 2.
bool sqlDatabase::updateNotice(std::int64_t notifyId, std::int64_t status, const std::string& cinema)
{
    return run([&](SQLite::Database& db) {
               SQLite::Statement up(db, "update table_notice set showHide = ? where notifyId = ? and cinemaid = ?");
               up.bind(1, status);
               up.bind(2, notifyId);
               up.bind(3, cinema);
               up.exec();
           })
        == Outcome::Ok;
}

// Pads on the right with zeros to 13 characters, turning ten-digit seconds into milliseconds:
// 1700000000 becomes "1700000000000"; a text of 13 or more characters is returned unchanged.
std::string sqlDatabase::stringFormat(std::int64_t seconds)
{
    std::string text = std::to_string(seconds);
    while (text.size() < 13)
        text += '0';
    return text;
}

// ---- Pull times ----

std::shared_ptr<CinemaPullModel> sqlDatabase::selectCinemaTime(const std::string& cinema)
{
    std::shared_ptr<CinemaPullModel> result;
    run([&](SQLite::Database& db) {
        SQLite::Statement q(db, "select cinemaid, pulldatetime from table_pull where cinemaid = ?");
        q.bind(1, cinema);
        while (q.executeStep()) {
            auto row = std::make_shared<CinemaPullModel>();
            row->cinemaId = columnInteger(q, "cinemaid");
            row->pullTime = columnText(q, "pulldatetime");
            result = row;
        }
    });
    return result;
}

// A plain insert: a second call for the same cinema breaks the primary key and answers false, so
// later times go through updateTablePull. The time is stored as decimal text.
bool sqlDatabase::insertPullTime(std::int64_t time, const std::string& cinema)
{
    return run([&](SQLite::Database& db) {
               SQLite::Statement ins(db, "insert into table_pull values (?,?)");
               ins.bind(1, cinema);
               ins.bind(2, std::to_string(time));
               ins.exec();
           })
        == Outcome::Ok;
}

// Takes a number or numeric text; a boolean, or anything unparsable, is stored as an empty text
// instead of null. With no row for the cinema yet, nothing changes and the answer is still true.
bool sqlDatabase::updateTablePull(const Json& serverTime, const std::string& cinema)
{
    std::optional<Number> time = Number::fromJson(serverTime);
    if (!time && serverTime.is_string())
        time = Number::fromString(serverTime.get<std::string>());
    if (time && time->isBool())
        time.reset();
    return run([&](SQLite::Database& db) {
               SQLite::Statement up(db, "update table_pull set pulldatetime = ? where cinemaid = ?");
               up.bind(1, time ? std::to_string(time->longLongValue()) : std::string());
               up.bind(2, cinema);
               up.exec();
           })
        == Outcome::Ok;
}
