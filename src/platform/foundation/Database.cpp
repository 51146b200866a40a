/*
 * Gives each database file path one shared recursive mutex, kept in a registry of weak pointers,
 * and opens a fresh SQLite connection for each call while holding it. with() locks, opens the file
 * read-write (creating it if needed), runs the callback and closes the connection on return;
 * transaction() does the same inside a SQLiteCpp transaction.
 */
#include "Database.h"

#include <map>
#include <memory>

namespace {
constexpr int kBusyTimeoutMs = 5000;

// One lock per file, so two Database objects for the same file still take turns.
std::shared_ptr<std::recursive_mutex> lockFor(const std::string& path)
{
    static std::mutex registryLock;
    static std::map<std::string, std::weak_ptr<std::recursive_mutex>> registry;
    std::lock_guard g(registryLock);
    auto& slot = registry[path];
    // Only weak pointers are stored, so a path's mutex lives as long as some Database holds it; a
    // later Database for the same path then gets a new mutex, while the map entry itself stays.
    auto lock = slot.lock();
    if (!lock) {
        lock = std::make_shared<std::recursive_mutex>();
        slot = lock;
    }
    return lock;
}
} // namespace

Database::Database(std::string path) : _path(std::move(path)), _fileLock(lockFor(_path)) { }

void Database::with(const std::function<void(SQLite::Database&)>& fn)
{
    // The mutex is recursive, so fn may call with() or transaction() for the same file on the same
    // thread without deadlocking.
    std::lock_guard g(*_fileLock);
    SQLite::Database db(_path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs);
    fn(db);
}

void Database::transaction(const std::function<void(SQLite::Database&)>& fn)
{
    with([&](SQLite::Database& db) {
        SQLite::Transaction t(db);
        fn(db);
        t.commit();
    });
}
