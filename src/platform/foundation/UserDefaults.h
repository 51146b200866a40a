#pragma once
// The persistent key-value store (settings.json in the data folder, owner-only).
// Changes are written soon after they are made (coalesced on the run loop) and at exit;
// synchronize() writes what the file does not hold yet at once; setting a value a key already
// holds changes nothing. Writes are atomic (temp file, fsync, rename).
#include "Json.h"
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

class UserDefaults {
public:
    static UserDefaults& standard();
    // Tests: drop the in-memory store and read it again from the current data folder.
    static void resetStandard();

    explicit UserDefaults(std::string filePath);
    ~UserDefaults();

    bool hasKey(const std::string& key) const;
    Json objectForKey(const std::string& key) const;                  // null when absent
    std::optional<std::string> stringForKey(const std::string& key) const; // texts; numbers as text
    long long integerForKey(const std::string& key) const;             // 0 when absent or not numeric
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;

    void setObject(const std::string& key, Json value);               // null removes
    void setString(const std::string& key, const std::string& value) { setObject(key, value); }
    void setInteger(const std::string& key, long long value) { setObject(key, value); }
    void setDouble(const std::string& key, double value) { setObject(key, value); }
    void setBool(const std::string& key, bool value) { setObject(key, value); }
    void removeObject(const std::string& key);

    bool synchronize();
    bool hasUnsavedChanges() const;
    const std::string& filePath() const { return _path; }

private:
    void load();
    void scheduleWrite();
    void setAside(const char* why);
    std::string tempPath() const;
    std::string _path;
    Json _values = Json::object();
    bool _dirty = false;
    std::uint64_t _writeToken = 0;
    mutable std::recursive_mutex _lock;
    std::mutex _fileLock;
};
