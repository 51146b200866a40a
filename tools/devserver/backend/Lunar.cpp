/*
 * Turns a Gregorian date into a Chinese lunar month and day by looking it up in a table. lunarDate
 * converts the date to a day count and finds the table entry whose start it falls on or after, but
 * before the next entry's start. It names the month from that entry and the day from the distance
 * to the entry's start. Dates the table does not cover, or with a month or day out of range, give
 * an empty string.
 */
#include "Lunar.h"

#include <array>
#include <chrono>

namespace devserver {

namespace {

// The first day of each lunar month: the day (in UTC+8) of its new moon, with the month's number
// and whether it is a leap month. The last entry only ends the month before it.
struct MonthStart {
    int year, month, day;
    // Numbered 1 to 12; a leap month repeats the number of the month it follows, as 2025-07-25 (6,
    // leap) follows 2025-06-25 (6).
    int lunarMonth;
    bool leap;
};
// Entries must stay in ascending date order with no gaps, because each month ends only where the
// next entry begins.
constexpr std::array<MonthStart, 65> kMonths { {
    { 2023, 12, 13, 11, false }, { 2024, 1, 11, 12, false }, { 2024, 2, 10, 1, false },
    { 2024, 3, 10, 2, false },   { 2024, 4, 9, 3, false },   { 2024, 5, 8, 4, false },
    { 2024, 6, 6, 5, false },    { 2024, 7, 6, 6, false },   { 2024, 8, 4, 7, false },
    { 2024, 9, 3, 8, false },    { 2024, 10, 3, 9, false },  { 2024, 11, 1, 10, false },
    { 2024, 12, 1, 11, false },  { 2024, 12, 31, 12, false }, { 2025, 1, 29, 1, false },
    { 2025, 2, 28, 2, false },   { 2025, 3, 29, 3, false },  { 2025, 4, 28, 4, false },
    { 2025, 5, 27, 5, false },   { 2025, 6, 25, 6, false },  { 2025, 7, 25, 6, true },
    { 2025, 8, 23, 7, false },   { 2025, 9, 22, 8, false },  { 2025, 10, 21, 9, false },
    { 2025, 11, 20, 10, false }, { 2025, 12, 20, 11, false }, { 2026, 1, 19, 12, false },
    { 2026, 2, 17, 1, false },   { 2026, 3, 19, 2, false },  { 2026, 4, 17, 3, false },
    { 2026, 5, 17, 4, false },   { 2026, 6, 15, 5, false },  { 2026, 7, 14, 6, false },
    { 2026, 8, 13, 7, false },   { 2026, 9, 11, 8, false },  { 2026, 10, 10, 9, false },
    { 2026, 11, 9, 10, false },  { 2026, 12, 9, 11, false }, { 2027, 1, 8, 12, false },
    { 2027, 2, 6, 1, false },    { 2027, 3, 8, 2, false },   { 2027, 4, 7, 3, false },
    { 2027, 5, 6, 4, false },    { 2027, 6, 5, 5, false },   { 2027, 7, 4, 6, false },
    { 2027, 8, 2, 7, false },    { 2027, 9, 1, 8, false },   { 2027, 9, 30, 9, false },
    { 2027, 10, 29, 10, false }, { 2027, 11, 28, 11, false }, { 2027, 12, 28, 12, false },
    { 2028, 1, 26, 1, false },   { 2028, 2, 25, 2, false },  { 2028, 3, 26, 3, false },
    { 2028, 4, 25, 4, false },   { 2028, 5, 24, 5, false },  { 2028, 6, 23, 5, true },
    { 2028, 7, 22, 6, false },   { 2028, 8, 20, 7, false },  { 2028, 9, 19, 8, false },
    { 2028, 10, 18, 9, false },  { 2028, 11, 16, 10, false }, { 2028, 12, 16, 11, false },
    { 2029, 1, 15, 12, false },  { 2029, 2, 13, 1, false },
} };

// Counts days since 1970-01-01 through std::chrono's civil calendar, so subtracting two results
// gives the days between two dates whatever the month lengths or leap years.
long dayNumber(int year, int month, int day)
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month))
                    / std::chrono::day(static_cast<unsigned>(day)))
        .time_since_epoch()
        .count();
}

std::string monthName(int month)
{
    static const char* const names[] = { "正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊" };
    // Months 1 to 12 map to indexes 0 to 11; months 11 and 12 take their traditional names rather
    // than numerals.
    return std::string(names[(month - 1) % 12]) + "月";
}

std::string dayName(int day)
{
    static const char* const digits[] = { "", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十" };
    // Day 10 still takes the first-decade prefix, so 10 gives 初十 while 11 to 19 switch to the 十
    // prefix.
    if (day <= 10)
        return std::string("初") + digits[day];
    if (day < 20)
        return std::string("十") + digits[day - 10];
    if (day == 20)
        return "二十";
    if (day < 30)
        return std::string("廿") + digits[day - 20];
    return "三十";
}

} // namespace

std::string lunarDate(int year, int month, int day)
{
    // Rejects an impossible month or day before it reaches std::chrono.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    const long n = dayNumber(year, month, day);
    for (std::size_t i = 0; i + 1 < kMonths.size(); ++i) {
        const auto& m = kMonths[i];
        const long first = dayNumber(m.year, m.month, m.day);
        const long next = dayNumber(kMonths[i + 1].year, kMonths[i + 1].month, kMonths[i + 1].day);
        // Example: 2025-02-12 lies between 2025-01-29 and 2025-02-28, so n - first is 14 and the
        // result is the 15th day of month 1.
        if (n >= first && n < next)
            return (m.leap ? "闰" : "") + monthName(m.lunarMonth) + dayName(static_cast<int>(n - first) + 1);
    }
    return {};
}

} // namespace devserver
