/*
 * Pins down the ns text helpers, which measure and cut UTF-8 strings in UTF-16 code units and
 * group code points the way a user sees characters. It also covers the Date helpers, which format
 * and parse pattern strings in a named zone, in the TZ zone, or in UTC. Date::nowMillis reads the
 * RunLoop wall clock, so its test sets that clock rather than relying on real time.
 */
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

// ---- Text in UTF-16 code units

TEST(Text, CountsAndCutsInUtf16Units)
{
    const std::string smile = "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair
    struct Case {
        std::string text;
        std::size_t length;
    };
    // Lengths count UTF-16 units: a character inside the basic plane is one unit and one outside
    // it is two. The joined pair therefore counts 2 + 1 + 2 = 5.
    const Case lengths[] = {
        { "", 0 },
        { "abc", 3 },
        { "中文", 2 },
        { smile, 2 },
        { "a" + smile + "b", 4 },
        { "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", 5 }, // man ZWJ woman
        { "\xC3", 1 },                                          // a stray byte counts as one unit
    };
    for (const auto& c : lengths)
        EXPECT_EQ(ns::length(c.text), c.length) << c.text;

    // Unit positions: a at 0, the pair at 1 and 2, 中 at 3, b at 4, five units in all.
    auto text = "a" + smile + "中b";
    EXPECT_EQ(ns::substring(text, 1, 2), smile);
    EXPECT_EQ(ns::substring(text, 3, 1), "中");
    EXPECT_EQ(ns::substringFrom(text, 3), "中b");
    EXPECT_EQ(ns::substringTo(text, 1), "a");
    EXPECT_EQ(ns::find(text, "中"), 3u);
    EXPECT_EQ(ns::find(text, "x"), ns::npos);
    // An empty needle gives npos rather than a match at position zero.
    EXPECT_EQ(ns::find(text, ""), ns::npos);
    // A round trip through UTF-16 must give back the same bytes.
    EXPECT_EQ(ns::fromUtf16(ns::toUtf16(text)), text);

    // Out of range never throws; cutting a pair in half leaves a replacement character.
    EXPECT_EQ(ns::substring(text, 99, 3), "");
    // A count past the end is clipped to what remains.
    EXPECT_EQ(ns::substring(text, 3, 99), "中b");
    EXPECT_EQ(ns::substringFrom(text, 99), "");
    EXPECT_EQ(ns::substringTo(text, 99), text);
    // Unit 1 alone is only the first half of the pair.
    EXPECT_EQ(ns::substring(text, 1, 1), "\xEF\xBF\xBD");
}

TEST(Text, TrimsBlanksOfEveryKind)
{
    EXPECT_EQ(ns::trim("  a b \n\t"), "a b");
    EXPECT_EQ(ns::trim("\xE3\x80\x80中文\xE3\x80\x80"), "中文"); // ideographic spaces
    // A string of nothing but blanks trims to the empty string.
    EXPECT_EQ(ns::trim(" \n "), "");
}

TEST(Text, FindsEmojiByUserPerceivedCharacter)
{
    struct Case {
        const char* name;
        std::string text;
        bool emoji;
        std::string without;
    };
    // Each case checks detection and removal together. An emoji made of several code points must
    // go whole, leaving no joiner, selector or modifier behind.
    const Case cases[] = {
        { "plain Chinese", "你好，世界!", false, "你好，世界!" },
        { "smiling face", "好\xF0\x9F\x98\x80的", true, "好的" },
        { "heart with variation selector", "a\xE2\x9D\xA4\xEF\xB8\x8F" "b", true, "ab" },
        { "family joined by ZWJ", "x\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7y", true, "xy" },
        { "flag of two regional letters", "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3中国", true, "中国" },
        { "keycap one", "1\xEF\xB8\x8F\xE2\x83\xA3号", true, "号" },
        { "skin tone modifier", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBBok", true, "ok" },
        { "digits and punctuation", "12:30 (3)", false, "12:30 (3)" },
    };
    // In the keycap case the digit is removed together with its marks, while the bare digits of
    // the last case stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ns::containsEmoji(c.text), c.emoji);
        EXPECT_EQ(ns::removingEmoji(c.text), c.without);
    }
    // Three user-perceived characters: the letter, the flag made of two code points, and e with
    // its combining mark.
    auto seq = ns::composedSequences("a\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3" "e\xCC\x81");
    ASSERT_EQ(seq.size(), 3u);
    EXPECT_EQ(seq[1], "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3");
    EXPECT_EQ(seq[2], "e\xCC\x81");
}

// ---- Dates

namespace {
constexpr std::int64_t kDec30Late = 1735572645123;  // 2024-12-30 15:30:45.123 UTC, a Monday
constexpr std::int64_t kNewYearEve = 1735675200000; // 2024-12-31 20:00 UTC = 2025-01-01 04:00 in Shanghai
constexpr std::int64_t kSunday = 1735434300000;     // 2024-12-29 01:05 UTC
} // namespace

TEST(Date, FormatsPatternsInShanghaiAndUtc)
{
    struct Case {
        std::int64_t time;
        const char* pattern;
        const char* shanghai;
        const char* utc;
    };
    // In the quoting case, text in quotes is literal and '' gives one quote both outside and
    // inside quotes. Z prints the offset as a sign and four digits. At kNewYearEve the eight-hour
    // offset moves the day, month, year and weekday together.
    const Case cases[] = {
        { kDec30Late, "yyyy-MM-dd HH:mm:ss", "2024-12-30 23:30:45", "2024-12-30 15:30:45" },
        // The week of 30 December 2024 belongs to 2025; "YYYY" must still print 2024.
        { kDec30Late, "YYYY年MM月dd日", "2024年12月30日", "2024年12月30日" },
        { kDec30Late, "有效期至YYYY.MM.dd", "有效期至2024.12.30", "有效期至2024.12.30" },
        { kDec30Late, "MM月dd日", "12月30日", "12月30日" },
        { kDec30Late, "HH : mm", "23 : 30", "15 : 30" },
        { kDec30Late, "EEE", "周一", "周一" },
        { kDec30Late, "EEEE", "周一", "周一" },
        { kDec30Late, "h:mm a", "11:30 下午", "3:30 下午" },
        { kDec30Late, "ss.SSS", "45.123", "45.123" },
        { kDec30Late, "'at' HH'h' '' 'it''s'", "at 23h ' it's", "at 15h ' it's" },
        { kDec30Late, "yy/M/d Z", "24/12/30 +0800", "24/12/30 +0000" },
        { kNewYearEve, "yyyy-M-d", "2025-1-1", "2024-12-31" },
        { kNewYearEve, "YYYY年MM月dd日 EEE", "2025年01月01日 周三", "2024年12月31日 周二" },
        { kNewYearEve, "MMM", "1月", "12月" },
        { kSunday, "EEE HH:mm", "周日 09:05", "周日 01:05" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The same instant is formatted in both zones, so the expected strings differ only where
        // the offset changes a field.
        EXPECT_EQ(Date::format(c.time, c.pattern, "Asia/Shanghai"), c.shanghai);
        EXPECT_EQ(Date::format(c.time, c.pattern, "UTC"), c.utc);
    }
}

TEST(Date, UsesTheDeviceZoneFromTz)
{
    // A null result means TZ was unset, and it is then unset again at the end, so the process
    // environment is left as it was found.
    auto old = qgetenv("TZ");
    qputenv("TZ", "Asia/Shanghai");
    EXPECT_EQ(Date::format(kNewYearEve, "yyyy-MM-dd HH:mm"), "2025-01-01 04:00");
    qputenv("TZ", "UTC");
    EXPECT_EQ(Date::format(kNewYearEve, "yyyy-MM-dd HH:mm"), "2024-12-31 20:00");
    if (old.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", old);
}

TEST(Date, ParsesExactlyWhatThePatternDescribes)
{
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<std::int64_t> shanghai;
    };
    // A pattern without SSS parses to a whole second, 123 ms short of kDec30Late, and midnight in
    // Shanghai is 4 hours before kNewYearEve. With hh and a, the afternoon 11 reads as 23. A Z
    // field in the text overrides the given zone, so +0000 yields kDec30Late exactly.
    const Case cases[] = {
        { "2024-12-30 23:30:45", "yyyy-MM-dd HH:mm:ss", kDec30Late - 123 },
        { "2025-1-1", "yyyy-M-d", kNewYearEve - 4 * 3600000LL },
        { "20250101", "yyyyMMdd", kNewYearEve - 4 * 3600000LL },
        { "2025年01月01日 04:00", "YYYY年MM月dd日 HH:mm", kNewYearEve },
        { "11:30:45 下午 2024/12/30", "hh:mm:ss a yyyy/MM/dd", kDec30Late - 123 },
        { "2024-12-30T15:30:45.123 +0000", "yyyy-MM-dd'T'HH:mm:ss.SSS Z", kDec30Late },
        { "2025-13-01", "yyyy-MM-dd", std::nullopt },    // no month 13
        { "2025-02-30", "yyyy-MM-dd", std::nullopt },    // no 30 February
        { "2025-01-01 ", "yyyy-MM-dd", std::nullopt },   // trailing text
        { "2025-01", "yyyy-MM-dd", std::nullopt },       // too short
        { "", "yyyy-MM-dd HH:mm:ss", std::nullopt },
        { "24:00", "HH:mm", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        // Any failure, such as a field out of range, a day the month lacks, or text left over or
        // missing, gives nullopt; HH only runs 0 to 23.
        EXPECT_EQ(Date::parse(c.text, c.pattern, "Asia/Shanghai"), c.shanghai);
    }
    // Round trip in UTC.
    auto text = Date::format(kDec30Late, "yyyy-MM-dd HH:mm:ss.SSS", "UTC");
    // Formatting with SSS and parsing back gives the very same millisecond.
    EXPECT_EQ(Date::parse(text, "yyyy-MM-dd HH:mm:ss.SSS", "UTC"), kDec30Late);
}

TEST(Date, NowFollowsTheRunLoopWallClock)
{
    RunLoop::main().setWallClockMillis(kDec30Late);
    // nowMillis follows setWallClockMillis, and advancing 1.5 s adds 1500 ms.
    EXPECT_EQ(Date::nowMillis(), kDec30Late);
    RunLoop::main().advance(1.5);
    EXPECT_EQ(Date::nowMillis(), kDec30Late + 1500);
}
