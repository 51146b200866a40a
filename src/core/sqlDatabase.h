#pragma once
// The app's local store: one SQLite file, "db_zentiq.sqlite" in the caches folder, with three
// tables: "tab_publishCache" (article drafts and the outbox), "table_notice" (the current
// cinema's notices) and "table_pull" (per cinema, the server time of the last notice pull).
//
// Every operation opens the file, runs its fixed statements with bound values and closes it;
// no operation takes SQL text from its caller, and table names come from the fixed list below.
// The file is shared by the main thread and the worker that saves drafts: each operation takes
// the file's lock, and SQLite's busy time-out covers other connections.
#include "models/NotifictionModel.h"
#include "models/UploadModels.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class sqlDatabase {
public:
    static constexpr const char* kPublishCacheTable = "tab_publishCache";
    static constexpr const char* kNoticeTable = "table_notice";
    static constexpr const char* kPullTable = "table_pull";
    static constexpr const char* kDraftFlag = "0";
    static constexpr const char* kOutboxFlag = "1";

    static std::string getDbPath();
    // The desktop has no device backup to keep the file out of: true when the file exists.
    static bool addSkipBackupAttributeToItemAtURL(const std::string& path);

    // Creates one of the three tables unless it exists (an article table of earlier builds gains
    // the outbox's "article_key" and "user_id" columns); false only when the file cannot be
    // opened or the name is not one of the three.
    static bool createTable(const std::string& tableName);
    // Drops one of the three tables; false when the drop failed (e.g. no such table).
    static bool dropTable(const std::string& tableName);

    // ---- Articles ----
    // Drafts and outbox rows carry their author's user id. A draft is seen only by its author;
    // rows stored without one (by earlier builds) are seen by anyone, as they always were.

    // Replaces the author's draft of the film (the drafts `userId` sees) by the given rows (each
    // carries its own sendFlag), whole or not at all: the old draft stays when any row cannot be
    // stored. With no rows it only removes that draft.
    static bool insertPublishData(const std::vector<std::shared_ptr<publishCacheModel>>& rows, std::int64_t movieId,
                                  const std::string& userId = {});
    static bool deletePublishData(const std::string& movieId, const std::string& sendFlag);
    // Deletes the film's drafts that `userId` sees.
    static bool deletePublishDraft(const std::string& movieId, const std::string& userId);
    // Deletes the given outbox rows (by row id) in one transaction: all of them or none.
    static bool deletePublishRows(const std::vector<std::int64_t>& rowids);
    // The film's draft rows ("0") that `userId` sees, in the order they were stored.
    static std::vector<std::shared_ptr<publishCacheModel>> selectPublishDraft(std::int64_t movieId,
                                                                              const std::string& userId);
    // Every row waiting to be sent ("1"), in the order they were stored.
    static std::vector<std::shared_ptr<publishCacheModel>> selectPublishQueue();

    // ---- Notices ----
    // Every notice and pull-time operation names its cinema: a pull files its rows under the
    // cinema it asked for, even when the user has switched cinema before the reply came.

    // Stores one pull's valid notices (status 1; others and notices without an id are
    // skipped) under the cinema, in one transaction. A notice already stored for that cinema
    // is updated in place and keeps its showHide mark. false (and nothing stored) when any
    // row fails.
    static bool insertNoticeData(const std::vector<std::shared_ptr<NotifyListModel>>& notices,
                                 const std::string& cinemaId);
    // Deletes a withdrawn notice by its local id and cinema.
    static bool deleteNotice(std::int64_t notifyId, const std::string& cinemaId);
    // The notices of a trigger point due at `now` ("yyyy-MM-dd HH:mm:ss", compared as text
    // with the stored validity window) for the cinema, leaving out showHide 1, and also 2 when
    // excludeShowHide2 is set; ascending local id.
    static std::vector<std::shared_ptr<NotifyListModel>> selectNoticeData(long actionType, const std::string& now,
                                                                         const std::string& cinemaId,
                                                                         bool excludeShowHide2);
    // Marks a notice of the cinema as shown: showHide := status (its frequencyType).
    static bool updateNotice(std::int64_t notifyId, std::int64_t status, const std::string& cinemaId);
    // Seconds as a millisecond text: "0" appended until the text has 13 digits.
    static std::string stringFormat(std::int64_t seconds);

    // ---- Pull times, one row per cinema ----
    static std::shared_ptr<CinemaPullModel> selectCinemaTime(const std::string& cinemaId);
    static bool insertPullTime(std::int64_t time, const std::string& cinemaId);
    // Sets the cinema's pull time to the reply's server time (a number or a numeric text);
    // anything else, absent included, clears it, so that the next pull asks for everything.
    static bool updateTablePull(const Json& serverTime, const std::string& cinemaId);
};
