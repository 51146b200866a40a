#pragma once
// SQLite access for the local store: fixed statements with bound values only, transactions,
// a busy time-out, and a lock so the worker and the main thread may both use one file.
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class Database {
public:
    explicit Database(std::string path);
    const std::string& path() const { return _path; }
    // Opens the file, runs fn with the connection under the lock, closes it. Exceptions from
    // SQLiteCpp propagate to the caller.
    void with(const std::function<void(SQLite::Database&)>& fn);
    // The same inside one transaction: committed when fn returns, rolled back when it throws.
    void transaction(const std::function<void(SQLite::Database&)>& fn);

private:
    std::string _path;
    std::shared_ptr<std::recursive_mutex> _fileLock; // shared by every Database of this file
};
