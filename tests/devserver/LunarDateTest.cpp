// The topics' lunar dates: the day counted from the lunar month's new moon (in UTC+8), with the
// month's name and its leap mark.
#include "DevServerClient.h"
#include "backend/Lunar.h"
#include "platform/foundation/RunLoop.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(DevServerLunarDate, KnownDaysOfTheSampleYears)
{
    struct Case {
        int y, m, d;
        const char* lunar;
    } cases[] = {
        { 2026, 12, 13, "冬月初五" },   // the new moon of 9 December
        { 2026, 12, 9, "冬月初一" },    // a month start
        { 2026, 12, 8, "十月三十" },    // the day before it ends a long month
        { 2027, 1, 7, "冬月三十" },
        { 2027, 1, 8, "腊月初一" },
        { 2024, 2, 9, "腊月三十" },     // new year's eve
        { 2024, 2, 10, "正月初一" },
        { 2026, 2, 17, "正月初一" },
        { 2025, 7, 24, "六月三十" },
        { 2025, 7, 25, "闰六月初一" },  // a leap month
        { 2025, 8, 22, "闰六月廿九" },
        { 2025, 8, 23, "七月初一" },
        { 2028, 6, 23, "闰五月初一" },
        { 2028, 7, 11, "闰五月十九" },
        { 2028, 7, 12, "闰五月二十" },
        { 2026, 10, 10, "九月初一" },   // a new moon ten minutes before midnight in UTC+8
        { 2023, 12, 12, "" },           // outside the table
        { 2029, 2, 13, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(devserver::lunarDate(c.y, c.m, c.d), c.lunar) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DevServerLunarDate, TheTopicOfTheDayShowsItsLunarDate)
{
    const std::int64_t before = RunLoop::main().wallClockMillis();
    RunLoop::main().setWallClockMillis(QDateTime(QDate(2026, 12, 13), QTime(20, 0)).toMSecsSinceEpoch());
    devtest::Client c;
    Json topic = c.post("/content/topic", { { "id", "0" } });
    ASSERT_EQ(topic["h"].value("s", 0), 200) << topic;
    EXPECT_EQ(topic["b"].value("lunar_date", ""), "冬月初五") << topic;
    Json past = c.post("/content/topic", { { "id", "303" } }); // the issue of the day before
    EXPECT_EQ(past["b"].value("lunar_date", ""), "冬月初四") << past;
    RunLoop::main().setWallClockMillis(before);
}

} // namespace
