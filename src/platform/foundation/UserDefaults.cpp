/*
 * Keeps a settings store as one JSON object in a file. The constructor loads the file; readers
 * take `_lock` and convert values on the fly. Each change marks the store dirty and schedules one
 * coalesced write on the main run loop. `synchronize` snapshots the JSON under `_lock`, then,
 * under `_fileLock` only, writes a temp file, fsyncs it, renames it over the store and fsyncs the
 * directory. A lazily created process-wide instance registers an exit hook that writes unsaved
 * changes, and its destructor writes them too. An unreadable or unparsable file is renamed aside
 * and the store starts empty.
 */
#include "UserDefaults.h"

#include "Log.h"
#include "Number.h"
#include "Paths.h"
#include "RunLoop.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kWriteKey = "UserDefaults.write";

std::mutex standardLock;
// Never destroyed: the exit hook writes the store, and a static destructor running after the
// run loop's would touch a dead loop.
std::unique_ptr<UserDefaults>& standardSlot()
{
    static auto* slot = new std::unique_ptr<UserDefaults>();
    return *slot;
}

// Takes the same lock as `standard()`, so the exit write cannot interleave with creating or
// resetting the instance; it writes only when there are unsaved changes.
void writeStandardAtExit()
{
    std::lock_guard g(standardLock);
    if (auto& s = standardSlot(); s && s->hasUnsavedChanges())
        s->synchronize();
}

// Loops because `write` may accept fewer bytes than asked, advancing by what it took; a signal
// interruption (EINTR) retries, and any other error returns false.
bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Examples: "settings.json" gives ".", "/settings.json" gives "/", "/a/b/settings.json" gives
// "/a/b".
std::string directoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}
} // namespace

UserDefaults& UserDefaults::standard()
{
    std::lock_guard g(standardLock);
    auto& slot = standardSlot();
    if (!slot) {
        // The function-local static runs once per process, so the hook is registered only on the
        // first creation, even after `resetStandard` empties the slot.
        static bool exitHook = [] { return std::atexit(writeStandardAtExit) == 0; }();
        (void)exitHook;
        slot = std::make_unique<UserDefaults>(Paths::settingsFile());
    }
    return *slot;
}

void UserDefaults::resetStandard()
{
    std::unique_ptr<UserDefaults> old;
    {
        std::lock_guard g(standardLock);
        // The store is moved out under the lock but destroyed after it is released, so its final
        // write runs without holding `standardLock`; the next `standard()` loads a fresh store
        // from the file.
        old = std::move(standardSlot());
    }
    // The old store writes what it still holds when it goes.
}

UserDefaults::UserDefaults(std::string filePath) : _path(std::move(filePath)) { load(); }

UserDefaults::~UserDefaults()
{
    // Drops the coalesced write keyed to this object on the run loop, so it cannot fire on a
    // destroyed store.
    RunLoop::main().cancelKeyed(this);
    if (_dirty)
        synchronize();
}

void UserDefaults::load()
{
    // A temp file left by a write that died half-way is not the store; the last complete file is.
    ::unlink(tempPath().c_str());

    std::ifstream in(_path, std::ios::binary);
    if (!in) {
        // A missing file leaves the empty object in place; a file that exists but cannot be opened
        // is moved aside.
        if (errno == ENOENT || ::access(_path.c_str(), F_OK) != 0)
            return; // first run
        setAside("unreadable");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    auto text = buffer.str();
    // An empty file is treated like a missing one and is not set aside.
    if (text.empty())
        return;
    auto parsed = json::parse(text);
    // Valid JSON that is not an object, such as an array, is set aside like unparsable text.
    if (!parsed || !parsed->is_object()) {
        setAside("corrupt");
        return;
    }
    _values = std::move(*parsed);
}

void UserDefaults::setAside(const char* why)
{
    // Example: "settings.json" becomes "settings.json.corrupt-123", where 123 is the wall clock in
    // milliseconds.
    auto aside = _path + ".corrupt-" + std::to_string(RunLoop::main().wallClockMillis());
    if (std::rename(_path.c_str(), aside.c_str()) == 0)
        Log::line(std::string("UserDefaults: settings file was ") + why + ", set aside as " + aside);
    else
        Log::line(std::string("UserDefaults: settings file was ") + why + " and could not be set aside: "
                  + std::strerror(errno));
    // The memory store starts empty whether or not the rename worked.
    _values = Json::object();
}

std::string UserDefaults::tempPath() const { return _path + ".tmp"; }

bool UserDefaults::hasKey(const std::string& key) const
{
    std::lock_guard g(_lock);
    return _values.contains(key);
}

Json UserDefaults::objectForKey(const std::string& key) const
{
    std::lock_guard g(_lock);
    auto it = _values.find(key);
    return it == _values.end() ? Json() : *it;
}

// Strings come back as they are and numbers as their text; any other value, or no value, gives
// nullopt.
std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (v.is_string())
        return v.get<std::string>();
    if (auto n = Number::fromJson(v))
        return n->stringValue();
    return std::nullopt;
}

// Numbers first, then numeric strings, so "42" gives 42; anything else gives 0.
long long UserDefaults::integerForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (auto n = Number::fromJson(v))
        return n->longLongValue();
    if (v.is_string())
        if (auto n = Number::fromString(v.get<std::string>()))
            return n->longLongValue();
    return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (auto n = Number::fromJson(v))
        return n->doubleValue();
    if (v.is_string())
        if (auto n = Number::fromString(v.get<std::string>()))
            return n->doubleValue();
    return 0;
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (auto n = Number::fromJson(v))
        return n->boolValue();
    if (v.is_string()) {
        auto s = v.get<std::string>();
        // Only these four spellings count as true; other strings such as "True" go through number
        // parsing, where "1" is true and "0" is false.
        if (s == "YES" || s == "yes" || s == "true" || s == "TRUE")
            return true;
        if (auto n = Number::fromString(s))
            return n->boolValue();
    }
    return false;
}

void UserDefaults::setObject(const std::string& key, Json value)
{
    {
        std::lock_guard g(_lock);
        auto it = _values.find(key);
        // The same value again (the start saves several it read): nothing to write.
        if (value.is_null() ? it == _values.end() : it != _values.end() && *it == value)
            return;
        if (value.is_null())
            _values.erase(it);
        else
            _values[key] = std::move(value);
        _dirty = true;
    }
    // Scheduled outside `_lock`.
    scheduleWrite();
}

void UserDefaults::removeObject(const std::string& key) { setObject(key, nullptr); }

void UserDefaults::scheduleWrite()
{
    // Every change in one turn of the run loop ends in one write.
    auto& loop = RunLoop::main();
    // While a write is still pending, further changes ride on it.
    if (_writeToken && loop.isPending(_writeToken))
        return;
    // A delay of 0 runs on the loop's next turn; the token is cleared before writing so a change
    // made during the write schedules another.
    _writeToken = loop.afterKeyed(this, kWriteKey, 0, [this] {
        _writeToken = 0;
        synchronize();
    });
}

bool UserDefaults::synchronize()
{
    std::string bytes;
    {
        std::lock_guard g(_lock);
        // The file already holds every change: writing it again (two disk flushes) adds nothing.
        if (!_dirty)
            return true;
        // Indent of 2; invalid UTF-8 in strings is replaced rather than throwing.
        bytes = _values.dump(2, ' ', false, Json::error_handler_t::replace);
        // Cleared before the file I/O, so a change made meanwhile sets it again and is written
        // next time; each failure path below sets it back.
        _dirty = false;
    }
    bytes += '\n';

    // Serializes writers of the temp file; readers and setters keep working during the disk I/O
    // since `_lock` is not held here.
    std::lock_guard g(_fileLock);
    auto temp = tempPath();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::line(std::string("UserDefaults: cannot write settings: ") + std::strerror(errno));
        std::lock_guard v(_lock);
        _dirty = true;
        return false;
    }
    ::fchmod(fd, 0600);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // `close` runs even when the write or fsync failed, and a close error fails the save too.
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(temp.c_str(), _path.c_str()) == 0;
    if (!ok) {
        Log::line(std::string("UserDefaults: cannot write settings: ") + std::strerror(errno));
        ::unlink(temp.c_str());
        std::lock_guard v(_lock);
        _dirty = true;
        return false;
    }
    // The rename itself must reach the disk too.
    int dir = ::open(directoryOf(_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool UserDefaults::hasUnsavedChanges() const
{
    std::lock_guard g(_lock);
    return _dirty;
}
