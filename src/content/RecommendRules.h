#pragma once
// The daily topic's rules that need no window: the two issue times, the end footer's texts, the
// countdown to the next issue, the calendar's pairing of past issues into days with the topic on
// screen merged in, and where the picture share writes the summary lines.
#include "RecommendInfo.h"
#include "models/ContentModels.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace topic {

struct IssueTime {
    std::int64_t hour = 0;
    std::int64_t minute = 0;
};
constexpr IssueTime kDefaultMorning { 9, 0 };
constexpr IssueTime kDefaultEvening { 18, 0 };

// A stored "HH:mm" text; absent or without ":" gives the default.
IssueTime parseIssueTime(const std::optional<std::string>& stored, IssueTime fallback);

// The issue the footer names at the local time of day `hour`:`minute`: the morning issue up to
// and including its minute, the evening one until its minute, then the morning one again.
bool nextIssueIsMorning(std::int64_t hour, std::int64_t minute, IssueTime morning, IssueTime evening);
// "早上09:00", "晚上18:00".
std::string issueTimeText(bool morning, IssueTime time);
// "亲爱的，我们早上09:00再见" for the clock `nowMillis` (device zone).
std::string seeYouText(std::int64_t nowMillis, IssueTime morning, IssueTime evening);
// "今天的晨钟已经看完" / "2016.3.7的暮鼓已经看完".
std::string readThroughText(const RecommendInfo& topic);

// Epoch milliseconds of the next issue, compared to the second: before today's morning issue
// that issue, before today's evening issue that one, else tomorrow's morning issue.
std::int64_t countdownTarget(std::int64_t nowMillis, IssueTime morning, IssueTime evening);
// "hh:mm:ss" until the next issue, each part truncated.
std::string countdownText(std::int64_t nowMillis, IssueTime morning, IssueTime evening);

// One past issue as the calendar shows it.
std::shared_ptr<RecommendInfo> pastIssue(const MorningEveningDrumModel& entry);
// A page of past issues paired into days, in the page's order; a day split over two pages gives
// two rows.
std::vector<std::shared_ptr<RecommendPastInfo>>
pairPastIssues(const std::vector<std::shared_ptr<MorningEveningDrumModel>>& page);
// "2016.3.7" → "2016-03-07"; other texts are returned unchanged.
std::string calendarDate(const std::string& topicDate);
// Merges the topic on screen into the first row after page 1: its date takes the calendar's
// form and it counts as read; an evening topic of the first row's day becomes that row's evening
// issue under its name. Returns the new `isShowCur`.
bool mergeCurrentTopic(std::vector<std::shared_ptr<RecommendPastInfo>>& rows,
                       const std::shared_ptr<RecommendInfo>& current, bool isShowCur);

// Where the picture share draws its two summary lines on a canvas twice the header picture's
// size. `smallScreen`: the 640 × 960 (or 320 × 640) mode, where the first line sits 40 higher.
struct ShareTextRects {
    Size canvas;
    Rect first;
    Rect second;
};
ShareTextRects shareTextRects(Size headerPicture, Size summaryLabel, Size summary2Label, bool smallScreen);

} // namespace topic
