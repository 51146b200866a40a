/*
 * Keeps analytics records in one process-wide list guarded by a mutex, and appends each one as a
 * JSON line to a file in the data folder. startWithAppkey stores the started flag and the policy,
 * then writes a start record; the page and event calls only write records. PerformanceAgent keeps
 * a single flag of its own, read and written without the lock.
 */
#include "Analytics.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

#include <QDir>
#include <fstream>
#include <mutex>

namespace {
std::mutex gLock;
std::vector<AnalyticsRecord> gRecords;
bool gStarted = false;
int gPolicy = 0;
bool gAgentStarted = false;

// The time is taken before locking. The lock covers the file write too, so lines from different
// threads don't interleave. The file is opened for each record; when it cannot be opened, the
// record is still kept in memory.
void record(AnalyticsRecord::Kind kind, const std::string& name)
{
    AnalyticsRecord r { kind, name, RunLoop::main().wallClockMillis() };
    std::lock_guard lock(gLock);
    gRecords.push_back(r);
    std::ofstream out(Analytics::filePath(), std::ios::app);
    if (out) {
        Json line = { { "kind", Analytics::kindName(kind) }, { "name", name }, { "time", r.timeMillis } };
        out << json::dump(line) << '\n';
    }
}
} // namespace

const char* Analytics::kindName(AnalyticsRecord::Kind kind)
{
    switch (kind) {
    case AnalyticsRecord::Kind::Start: return "start";
    case AnalyticsRecord::Kind::PageBegin: return "pageBegin";
    case AnalyticsRecord::Kind::PageEnd: return "pageEnd";
    case AnalyticsRecord::Kind::Event: return "event";
    case AnalyticsRecord::Kind::EventEnd: return "eventEnd";
    }
    // Reached only for a value outside the enum.
    return "";
}

std::string Analytics::filePath() { return QDir(QString::fromStdString(Paths::dataHome())).filePath("analytics.jsonl").toStdString(); }

void Analytics::startWithAppkey(const std::string& appKey, int policy, const std::string& channelId)
{
    {
        std::lock_guard lock(gLock);
        // An empty key leaves the library not started, but the start record is written anyway.
        gStarted = !appKey.empty();
        gPolicy = policy;
    }
    // The record names the policy and channel, never the key.
    record(AnalyticsRecord::Kind::Start, "policy=" + std::to_string(policy) + (channelId.empty() ? "" : ";channel=" + channelId));
}

bool Analytics::isStarted() { std::lock_guard lock(gLock); return gStarted; }
int Analytics::reportPolicy() { std::lock_guard lock(gLock); return gPolicy; }

void Analytics::beginLogPageView(const std::string& pageName) { record(AnalyticsRecord::Kind::PageBegin, pageName); }
void Analytics::endLogPageView(const std::string& pageName) { record(AnalyticsRecord::Kind::PageEnd, pageName); }
void Analytics::event(const std::string& eventId) { record(AnalyticsRecord::Kind::Event, eventId); }
void Analytics::endEvent(const std::string& eventId) { record(AnalyticsRecord::Kind::EventEnd, eventId); }

// Returns a copy, so names and other callers iterate without holding the lock.
std::vector<AnalyticsRecord> Analytics::records() { std::lock_guard lock(gLock); return gRecords; }

std::vector<std::string> Analytics::names(AnalyticsRecord::Kind kind)
{
    std::vector<std::string> out;
    for (const auto& r : records())
        if (r.kind == kind)
            out.push_back(r.name);
    return out;
}

// Clears memory only: lines already in the file stay, and the performance agent's flag is
// untouched.
void Analytics::resetForTesting()
{
    std::lock_guard lock(gLock);
    gRecords.clear();
    gStarted = false;
    gPolicy = 0;
}

void PerformanceAgent::startWithAppKey(const std::string& key) { gAgentStarted = !key.empty(); }
bool PerformanceAgent::isStarted() { return gAgentStarted; }
void PerformanceAgent::resetForTesting() { gAgentStarted = false; }
