/*
 * Tests the Database wrapper around SQLiteCpp. with runs a callback on the connection, and
 * transaction keeps the callback's writes when it returns. When the callback throws, transaction
 * undoes those writes and lets the exception out. Two Database objects on one file, one of them on
 * a background thread, must interleave transactions without losing rows.
 */
#include "platform/foundation/Database.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Counts the rows stored in notes, used to check what a transaction left behind.
int rowCount(Database& db)
{
    int n = 0;
    db.with([&](SQLite::Database& c) { n = c.execAndGet("SELECT count(*) FROM notes").getInt(); });
    return n;
}
} // namespace

TEST(Database, BoundValuesTransactionsAndRollback)
{
    Database db(Paths::cachesDir() + "/test.sqlite");
    db.with([](SQLite::Database& c) { c.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"); });

    // A value that would break a statement built from text is stored as it is.
    const std::string tricky = "x'); DROP TABLE notes; --";
    // The value is bound to the ? placeholder, so the SQL-like text is stored as data and never
    // run.
    db.transaction([&](SQLite::Database& c) {
        SQLite::Statement insert(c, "INSERT INTO notes (body) VALUES (?)");
        insert.bind(1, tricky);
        insert.exec();
    });
    std::string body;
    db.with([&](SQLite::Database& c) {
        SQLite::Statement q(c, "SELECT body FROM notes WHERE body = ?");
        q.bind(1, tricky);
        ASSERT_TRUE(q.executeStep());
        body = q.getColumn(0).getString();
    });
    EXPECT_EQ(body, tricky);

    // The throw after the insert must leave transaction as the same exception type and undo the
    // insert.
    EXPECT_THROW(db.transaction([](SQLite::Database& c) {
        SQLite::Statement insert(c, "INSERT INTO notes (body) VALUES (?)");
        insert.bind(1, "half");
        insert.exec();
        throw std::runtime_error("failed half-way");
    }),
                 std::runtime_error);
    EXPECT_EQ(rowCount(db), 1) << "a failed transaction must leave nothing behind";
}

TEST(Database, WorkerAndMainThreadShareOneFile)
{
    auto path = Paths::cachesDir() + "/shared.sqlite";
    Database main(path);
    main.with([](SQLite::Database& c) { c.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"); });

    constexpr int kRows = 40;
    // The worker opens its own Database on the same path. Both sides insert 40 rows each, one
    // transaction per row.
    RunLoop::main().runInBackground([path] {
        Database worker(path);
        for (int i = 0; i < kRows; ++i)
            worker.transaction([&](SQLite::Database& c) {
                SQLite::Statement s(c, "INSERT INTO notes (body) VALUES (?)");
                s.bind(1, "worker");
                s.exec();
            });
    });
    for (int i = 0; i < kRows; ++i)
        main.transaction([&](SQLite::Database& c) {
            SQLite::Statement s(c, "INSERT INTO notes (body) VALUES (?)");
            s.bind(1, "main");
            s.exec();
        });
    // The count is taken after runUntilIdle, which the test relies on to let the background
    // inserts finish.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(rowCount(main), 2 * kRows);
}
