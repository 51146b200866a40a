#pragma once
// Usage analytics: started once with the application key and a report policy; then page
// begin and end by name, events by id, and the end of a timed event, which is recorded as
// its own kind. Records go to analytics.jsonl in the data folder (one JSON object a line:
// "kind" = "start" | "pageBegin" | "pageEnd" | "event" | "eventEnd", "name", "time" in epoch
// milliseconds) and to records(), which tests read. The key itself is never written.
#include <string>
#include <vector>

struct AnalyticsRecord {
    enum class Kind { Start, PageBegin, PageEnd, Event, EventEnd };
    Kind kind;
    std::string name;
    std::int64_t timeMillis = 0;
    bool operator==(const AnalyticsRecord& o) const { return kind == o.kind && name == o.name; }
};

class Analytics {
public:
    static void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId = {});
    static bool isStarted();
    static int reportPolicy();

    static void beginLogPageView(const std::string& pageName);
    static void endLogPageView(const std::string& pageName);
    static void event(const std::string& eventId);
    static void endEvent(const std::string& eventId);

    // What was recorded since the start of the process (or the last reset).
    static std::vector<AnalyticsRecord> records();
    static std::vector<std::string> names(AnalyticsRecord::Kind kind);
    static std::string filePath();
    static void resetForTesting();
    static const char* kindName(AnalyticsRecord::Kind kind);
};

// The performance-monitoring agent: started at process entry with its key; nothing else.
class PerformanceAgent {
public:
    static void startWithAppKey(const std::string& key);
    static bool isStarted();
    static void resetForTesting();
};
