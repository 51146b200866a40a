/*
 * Computes the topic page's time-based texts and the calendar's rows from plain values and models,
 * without any view. parseIssueTime supplies the issue times that nextIssueIsMorning, seeYouText
 * and the countdown use. Clock values go through the platform's Date formatting, so hours and days
 * are local. pastIssue, pairPastIssues and mergeCurrentTopic turn server pages into calendar rows,
 * and shareTextRects lays out the share picture.
 */
#include "RecommendRules.h"

#include "platform/foundation/Date.h"

#include <cmath>
#include <cstdio>

namespace topic {

namespace {

// The leading integer of a text, as the platform's intValue reads it (0 when none).
std::int64_t leadingInteger(const std::string& text)
{
    // Only spaces are skipped before the sign: " 09" gives 9, "-3x" gives −3 and "ab" gives 0.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + (text[i++] - '0');
    return negative ? -value : value;
}

std::string twoDigits(std::int64_t n)
{
    char buffer[24];
    // Pads one-digit values, so 9 gives "09", while 10 and 123 print unchanged.
    std::snprintf(buffer, sizeof buffer, n < 10 ? "0%lld" : "%lld", static_cast<long long>(n));
    return buffer;
}

std::int64_t minutesOf(IssueTime t) { return t.hour * 60 + t.minute; }

// Local midnight of the day of `nowMillis`.
std::int64_t midnight(std::int64_t nowMillis)
{
    // Printing the day and parsing it back drops the time of day; if parsing fails, the clock
    // itself is used.
    const std::string day = Date::format(nowMillis, "yyyy-MM-dd");
    return Date::parse(day, "yyyy-MM-dd").value_or(nowMillis);
}

} // namespace

IssueTime parseIssueTime(const std::optional<std::string>& stored, IssueTime fallback)
{
    if (!stored)
        return fallback;
    const auto colon = stored->find(':');
    if (colon == std::string::npos)
        return fallback;
    // A colon is enough: "21:30" gives 21:30, "7:5" gives 7:05, and "ab:cd" gives 0:00 rather than
    // the fallback.
    return IssueTime { leadingInteger(stored->substr(0, colon)), leadingInteger(stored->substr(colon + 1)) };
}

bool nextIssueIsMorning(std::int64_t hour, std::int64_t minute, IssueTime morning, IssueTime evening)
{
    const std::int64_t t = hour * 60 + minute;
    // With 9:00 and 18:00, 08:59 and 09:00 give the morning issue, 09:01 the evening one, and
    // 18:00 the morning one again.
    return t <= minutesOf(morning) || t >= minutesOf(evening);
}

std::string issueTimeText(bool morning, IssueTime time)
{
    return std::string(morning ? "早上" : "晚上") + twoDigits(time.hour) + ":" + twoDigits(time.minute);
}

std::string seeYouText(std::int64_t nowMillis, IssueTime morning, IssueTime evening)
{
    const auto hour = leadingInteger(Date::format(nowMillis, "H"));
    const auto minute = leadingInteger(Date::format(nowMillis, "m"));
    const bool isMorning = nextIssueIsMorning(hour, minute, morning, evening);
    // One choice picks both the word and the time, so the text always names a single issue.
    return "亲爱的，我们" + issueTimeText(isMorning, isMorning ? morning : evening) + "再见";
}

std::string readThroughText(const RecommendInfo& topic)
{
    // A topic from another day shows its publishDate as stored.
    return (topic.isToday ? std::string("今天") : topic.publishDate) + "的"
           + (topic.recommendType == 1 ? "晨钟" : "暮鼓") + "已经看完";
}

std::int64_t countdownTarget(std::int64_t nowMillis, IssueTime morning, IssueTime evening)
{
    const std::int64_t day = midnight(nowMillis);
    // With 9:00 and 18:00, at 12:00 the target is today's 18:00. At 20:00 both are past, so the
    // target is tomorrow's 09:00, one day of milliseconds after today's.
    const std::int64_t m = day + minutesOf(morning) * 60'000;
    const std::int64_t n = day + minutesOf(evening) * 60'000;
    if (nowMillis < m)
        return m;
    if (nowMillis < n)
        return n;
    return m + 86'400'000;
}

std::string countdownText(std::int64_t nowMillis, IssueTime morning, IssueTime evening)
{
    // At 17:00:00.5 with an 18:00 issue, x = 3599.5, which gives 0 hours, 59 minutes and 59
    // seconds: "00:59:59".
    const double x = double(countdownTarget(nowMillis, morning, evening) - nowMillis) / 1000.0;
    const auto hours = static_cast<std::int64_t>(x / 3600);
    const double rest = x - double(hours) * 3600;
    const auto minutes = static_cast<std::int64_t>(rest / 60);
    const auto seconds = static_cast<std::int64_t>(rest - double(minutes) * 60);
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

std::shared_ptr<RecommendInfo> pastIssue(const MorningEveningDrumModel& entry)
{
    auto info = std::make_shared<RecommendInfo>();
    info->recommendId = entry.id ? entry.id->longLongValue() : 0;
    info->publishDate = entry.date.value_or("");
    info->title = entry.name.value_or("");
    // Any label other than "晨钟", including none, counts as evening.
    info->recommendType = entry.label && *entry.label == "晨钟" ? 1 : 0;
    info->logoUrl = entry.logo_url.value_or("");
    // Only "1" marks the issue as read.
    info->isView = entry.is_view && *entry.is_view == "1";
    return info;
}

std::vector<std::shared_ptr<RecommendPastInfo>>
pairPastIssues(const std::vector<std::shared_ptr<MorningEveningDrumModel>>& page)
{
    std::vector<std::shared_ptr<RecommendPastInfo>> rows;
    auto row = std::make_shared<RecommendPastInfo>();
    std::optional<std::string> day;
    for (const auto& entry : page) {
        if (!entry)
            continue;
        const std::string date = entry->date.value_or("");
        // A row is closed only when the date changes and the row holds an issue. [3.7 晨钟, 3.7 暮鼓,
        // 3.6 暮鼓] gives one row for 3.7 with both slots and one for 3.6 with the evening only. A
        // day that appears again later starts a new row.
        if (day && *day != date && (row->moringRecommend || row->nightRecommend)) {
            rows.push_back(row);
            row = std::make_shared<RecommendPastInfo>();
        }
        day = date;
        const std::string label = entry->label.value_or("");
        // An entry with another label still sets the day, and a second entry with the same label
        // on the same day replaces the first.
        if (label == "晨钟")
            row->moringRecommend = pastIssue(*entry);
        else if (label == "暮鼓")
            row->nightRecommend = pastIssue(*entry);
    }
    if (row->moringRecommend || row->nightRecommend)
        rows.push_back(row);
    return rows;
}

std::string calendarDate(const std::string& topicDate)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // Exactly three fields must match. Text after the day, or a date already in "yyyy-MM-dd",
    // comes back unchanged, so calling this twice has no further effect.
    if (std::sscanf(topicDate.c_str(), "%d.%d.%d%c", &y, &m, &d, &tail) != 3)
        return topicDate;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
    return buffer;
}

bool mergeCurrentTopic(std::vector<std::shared_ptr<RecommendPastInfo>>& rows,
                       const std::shared_ptr<RecommendInfo>& current, bool isShowCur)
{
    if (rows.empty() || !current)
        return isShowCur;
    // This runs for morning topics too, before the type check, so the shown topic always ends up
    // in calendar form and marked read.
    current->publishDate = calendarDate(current->publishDate);
    current->isView = true;
    if (current->recommendType != 0)
        return isShowCur;
    auto& first = rows.front();
    // The dates count as the same day when either slot of row 0 carries the topic's date, compared
    // in the calendar form just set.
    const bool sameDay = (first->moringRecommend && first->moringRecommend->publishDate == current->publishDate)
                         || (first->nightRecommend && first->nightRecommend->publishDate == current->publishDate);
    if (!sameDay)
        return false;
    // The topic's name replaces its title, since the row's title label shows the title.
    current->title = current->name;
    first->nightRecommend = current;
    return true;
}

ShareTextRects shareTextRects(Size headerPicture, Size summaryLabel, Size summary2Label, bool smallScreen)
{
    ShareTextRects out;
    // For a 320 × 200 picture and a 280 × 20 summary on a small screen, the canvas is 640 × 400.
    // The first line is at (40, 160) with size 560 × 40. The second is at y 160 + 40 + 14 = 214
    // and is always 40 high.
    out.canvas = Size { std::floor(headerPicture.width * 2), std::floor(headerPicture.height * 2) };
    const double y = headerPicture.height - (smallScreen ? 40 : 0);
    out.first = Rect { 40, y, summaryLabel.width * 2, summaryLabel.height * 2 };
    out.second = Rect { 40, y + summaryLabel.height * 2 + 14, summary2Label.width * 2, 40 };
    return out;
}

} // namespace topic
