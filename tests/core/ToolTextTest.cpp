// Tool's texts: prices, dates, count-downs, lengths, cleaning, checks and codes.
#include "core/Config.h"
#include "core/StringCategories.h"
#include "core/Tool.h"
#include "core/ZQAppState.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Sets the device zone for one test.
struct DeviceZone {
    // Keeps the previous TZ, if any, so the destructor can restore it; tzset makes the C library
    // read the new zone at once.
    explicit DeviceZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            _old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restores the earlier zone, or removes TZ when there was none, so later tests see the zone
    // they started with.
    ~DeviceZone()
    {
        if (_old)
            ::setenv("TZ", _old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    std::optional<std::string> _old;
};

TEST(ToolPrice, FenToYuan)
{
    struct Case {
        Json fen;
        const char* yuan;
    };
    // Fen are divided by 100 and written without trailing zeros: 2550 gives 25.5 and 2500 gives
    // 25. Fractions of a fen round to the nearest fen (2554.6 to 25.55, 3500.4999 to 35), numeric
    // texts are read as numbers, true counts as 1 fen and anything else that is not a number gives
    // 0. 9007199254740993 is 2^53 + 1, which a double cannot hold, so whole numbers must stay
    // integers.
    std::vector<Case> cases = {
        { 2500, "25" }, { 2550, "25.5" }, { 2555, "25.55" }, { 1, "0.01" }, { 10, "0.1" }, { 0, "0" },
        { -150, "-1.5" }, { -5, "-0.05" }, { 2505, "25.05" }, { 3200, "32" },
        { "7000.0", "70" }, { "1.0", "0.01" }, { "3500.00", "35" }, { 3500.4999, "35" }, { 2554.6, "25.55" },
        { 0.29 * 100, "0.29" },        // 28.999999999999996 fen in binary: still 29 fen
        { 2147483648LL, "21474836.48" }, // 2^31 fen: beyond a 32-bit int and a float's precision
        { 9007199254740993LL, "90071992547409.93" },
        { "abc", "0" }, { "", "0" }, { nullptr, "0" }, { Json::array(), "0" }, { true, "0.01" },
    };
    for (auto& tc : cases)
        EXPECT_EQ(Tool::PreserveTowDecimals(tc.fen), tc.yuan) << tc.fen.dump();
}

TEST(ToolDates, FormatsParsesAndWeekdays)
{
    // The device zone is UTC while the weekday below is asked for a Shanghai time, so the two
    // zones give different days.
    DeviceZone utc("UTC");
    // Sunday 2016-05-01 00:30 in Shanghai is still Saturday in UTC.
    std::int64_t sundayShanghai = 1462033800000LL;
    // returnWeek names the day in Shanghai's time, UTC+8: 1462033800000 ms is 2016-04-30 16:30
    // UTC, already 00:30 on May 1 there.
    EXPECT_EQ(Tool::returnWeek(sundayShanghai), "周日");
    EXPECT_EQ(Tool::returnWeek(std::to_string(sundayShanghai)), "周日");
    // returnTime formats in the device zone, hence 16:30 and Saturday.
    EXPECT_EQ(Tool::returnTime(sundayShanghai, "yyyy-MM-dd HH:mm"), "2016-04-30 16:30");
    EXPECT_EQ(Tool::returnTime(std::to_string(sundayShanghai), "EEE"), "周六");
    // A null time gives an empty text rather than the epoch.
    EXPECT_EQ(Tool::returnTime(nullptr, "yyyy"), "");
    // "YYYY" prints the calendar year, also in the last days of December.
    EXPECT_EQ(Tool::returnTime(1451520000000LL, "YYYY-MM-dd"), "2015-12-31");
    EXPECT_EQ(Tool::dateToString(std::nullopt, "yyyy"), std::nullopt);

    // 64-bit seconds: a time past 2038 stays right.
    EXPECT_EQ(Tool::returnTimestamp("2040-01-01 00:00:00"), 2208988800LL);
    // 2208988800 is past 2^31 - 1 = 2147483647; a date with no time part does not match the format
    // and gives 0.
    EXPECT_EQ(Tool::returnTimestamp("2016-05-01"), 0);

    // The virtual wall clock sets now: 1462075200000 ms is 2016-05-01 04:00:00 in UTC.
    RunLoop::main().setWallClockMillis(1462075200000LL);
    EXPECT_EQ(Tool::getSystemDate("yyyy-MM-dd HH:mm:ss"), "2016-05-01 04:00:00");
    // The length is a difference in whole seconds with milliseconds dropped: 1462075260999 -
    // 1462075200000 = 60999 ms gives 60, and a time in the past gives a negative length.
    EXPECT_DOUBLE_EQ(Tool::calcTimeLength(1462075260999LL), 60.0);   // milliseconds dropped
    EXPECT_DOUBLE_EQ(Tool::calcTimeLength(1462075140000LL), -60.0);
    // With the start given as text, 1462075260999 - 1462075200500 = 60499 ms still gives 60.
    EXPECT_DOUBLE_EQ(Tool::calcSysTimeLength(1462075260999LL, "1462075200500"), 60.0);

    // Gregorian rule: 2000 is divisible by 400, while 1900 is a century year that is not.
    EXPECT_TRUE(Tool::isLeapYear(2000));
    EXPECT_TRUE(Tool::isLeapYear(2016));
    EXPECT_FALSE(Tool::isLeapYear(1900));
    EXPECT_FALSE(Tool::isLeapYear(2015));
}

TEST(ToolDates, CountDownTexts)
{
    struct Case {
        long long seconds;
        const char* text;
    };
    // Minutes and seconds, two digits each; minutes are not capped at 99 (6000 s gives 100:00),
    // and zero or negative counts show 00:00.
    for (auto tc : std::vector<Case> { { 0, "00:00" }, { -3, "00:00" }, { 59, "00:59" }, { 61, "01:01" },
                                       { 65, "01:05" }, { 599, "09:59" }, { 600, "10:00" }, { 5999, "99:59" },
                                       { 6000, "100:00" } })
        EXPECT_EQ(Tool::convertTime(tc.seconds), tc.text) << tc.seconds;
}

TEST(ToolText, LengthsAndEmoji)
{
    struct Length {
        const char* text;
        int display;
        int unicode;
    };
    // convertToInt counts a Chinese character as 1 and an ASCII one as a half, rounding up: "abc"
    // is 1.5, giving 2, and "中文ab" is 2 + 1 = 3.
    for (auto tc : std::vector<Length> { { "一", 1, 1 }, { "中", 1, 2 }, { "a", 1, 1 }, { "ab", 1, 2 }, { "abc", 2, 3 },
                                         { "", 0, 0 }, { "中文ab", 3, 6 } }) {
        EXPECT_EQ(Tool::convertToInt(tc.text), tc.display) << tc.text;
        EXPECT_EQ(Tool::unicodeLengthOfString(tc.text), tc.unicode) << tc.text;
    }

    struct Emoji {
        const char* in;
        const char* out;
    };
    // Emoji and symbols go together with a variation selector that follows them, while a digit
    // with its keycap mark and Chinese punctuation stay.
    for (auto tc : std::vector<Emoji> {
             { "好\xF0\x9F\x98\x80看", "好看" },                     // a smiling face (surrogate pair)
             { "\xC2\xA9 2016", " 2016" },                            // U+00A9
             { "\xE2\x98\x85星", "星" },                               // U+2605
             { "\xE2\x9D\xA4\xEF\xB8\x8F心", "心" },                   // heart + variation selector
             { "1\xE2\x83\xA3号", "1\xE2\x83\xA3号" },                 // digit + keycap mark stays
             { "中文，标点！", "中文，标点！" },
             { "\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", "x" },
         })
        EXPECT_EQ(Tool::disableEmoji(tc.in), tc.out) << tc.in;
}

TEST(ToolText, CleaningAndCuttingNeverThrow)
{
    // Newlines and carriage returns are removed anywhere and spaces only at the ends: "  a\nb\r c
    // \n" becomes "  ab c ", then "ab c".
    EXPECT_EQ(Tool::clearSpaceAndNewline(std::string("  a\nb\r c \n")), "ab c");
    // A missing text gives an empty one instead of failing.
    EXPECT_EQ(Tool::clearSpaceAndNewline(std::nullopt), "");
    EXPECT_EQ(Tool::urlIsNull(std::nullopt), "");
    EXPECT_EQ(Tool::urlIsNull(std::string("x")), "x");

    struct Cut {
        const char* text;
        const char* out;
    };
    // cutString takes what lies between the first = and the next & after it; with no & after the
    // =, as in "a&b=c", the result is empty.
    for (auto tc : std::vector<Cut> { { "http://h/a?id=123&x=1", "123" }, { "id=&", "" }, { "no marks", "" },
                                      { "a&b=c", "" }, { "=中文&", "中文" }, { "", "" } })
        EXPECT_EQ(Tool::cutString(tc.text, "=", "&"), tc.out) << tc.text;

    // The expected texts fit this rule: as many final characters as the new suffix has are
    // replaced by it, "388" by "h80" and "!388" by "!750"; a text shorter than the suffix gives an
    // empty one.
    EXPECT_EQ(Tool::MosaicString("http://img/a.jpg!388", "h80"), "http://img/a.jpg!h80");
    EXPECT_EQ(Tool::MosaicString("ab", "!388"), "");
    EXPECT_EQ(Tool::MosaicString("图片!388", "!750"), "图片!750");

    // Only the longer gif address is expected true; the nine-character one is refused although its
    // ending matches.
    EXPECT_TRUE(Tool::imageIsGif("http://i/a.gif!388"));
    EXPECT_FALSE(Tool::imageIsGif("http://i/a.png!388"));
    EXPECT_FALSE(Tool::imageIsGif("a.gif!388")); // nine characters
    // From 20 for one character the length grows by 5 for each of the next two.
    EXPECT_EQ(Tool::calcCtrlLength(""), 0);
    EXPECT_EQ(Tool::calcCtrlLength("中"), 20);
    EXPECT_EQ(Tool::calcCtrlLength("中文"), 25);
    EXPECT_EQ(Tool::calcCtrlLength("中文字"), 30);
}

TEST(ToolText, Checks)
{
    // A number needs eleven digits, no letters and an accepted first digit: 1 and 7 pass while 2
    // does not.
    for (auto t : { "13800138000", "70112345678", "10000000000" })
        EXPECT_TRUE(Tool::validateTel(t)) << t;
    for (auto t : { "1380013800", "138001380001", "23800138000", "1380013800a", "" })
        EXPECT_FALSE(Tool::validateTel(t)) << t;
    for (auto t : { "a@b.cn", "first.last+x@mail.example.com" })
        EXPECT_TRUE(Tool::validateEmail(t)) << t;
    // Refused: no dot after the @, a space, nothing before the @, and a last part as long as
    // "toolong".
    for (auto t : { "a@b", "a b@c.cn", "@c.cn", "a@b.toolong" })
        EXPECT_FALSE(Tool::validateEmail(t)) << t;
    // Comparison ignores case and compares digit runs by value, so 7 matches 007, while an extra
    // character makes texts differ.
    EXPECT_TRUE(Tool::compareAString("Hall 7", "hall 007"));
    EXPECT_FALSE(Tool::compareAString("Hall 7", "Hall 8"));
    EXPECT_FALSE(Tool::compareAString("abc", "abcd"));
    // Reads a decimal digit or an upper-case hex letter; lower case and other characters give 0.
    EXPECT_EQ(Tool::charToint('7'), 7);
    EXPECT_EQ(Tool::charToint('C'), 12);
    EXPECT_EQ(Tool::charToint('c'), 0);
    EXPECT_EQ(Tool::charToint('x'), 0);
}

TEST(ToolCodes, SeatsOrdersRedPacketsAndJson)
{
    // Joins one to four texts with commas; none, or five, give an empty text.
    EXPECT_EQ(Tool::returnStringPlus({ "1" }), "1");
    EXPECT_EQ(Tool::returnStringPlus({ "1", "2", "3", "4" }), "1,2,3,4");
    EXPECT_EQ(Tool::returnStringPlus({}), "");
    EXPECT_EQ(Tool::returnStringPlus({ "1", "2", "3", "4", "5" }), "");

    // Splits on | and keeps empty pieces; an empty or missing text gives no list.
    EXPECT_EQ(Tool::cutOrderAndTicket(std::string("a|b||c")), (std::vector<std::string> { "a", "b", "", "c" }));
    EXPECT_FALSE(Tool::cutOrderAndTicket(std::string("")));
    EXPECT_FALSE(Tool::cutOrderAndTicket(std::nullopt));

    // The cases drop the first five characters, keep the number after them without leading zeros,
    // and write its digits in groups of three, each after a space: "ABCDE000123456789" gives " 123
    // 456 789"; nothing left gives "".
    for (auto [in, out] : std::vector<std::pair<const char*, const char*>> {
             { "ABCDE000123456789", " 123 456 789" }, { "ABCDE0000000012", " 12" }, { "ABCDE", "" }, { "AB", "" },
             { "ABCDE0000", "" }, { "ABCDEx-0701", " 701" }, { "ABCDE1234", " 123 4" } })
        EXPECT_EQ(Tool::cutOrderId(in), out) << in;

    // The first value picks the opening clause, and 3 and 9 give none; null with "0" picks
    // another, and the flag picks the closing clause.
    EXPECT_EQ(Tool::getRedPacketDetail(0, 1, true), "限每张电影票使用1个，可与其它红包共用。");
    EXPECT_EQ(Tool::getRedPacketDetail(4, 2, false), "每笔订单仅限使用1个，仅与“通用”红包共用。");
    EXPECT_EQ(Tool::getRedPacketDetail(3, 1, false), "，仅与“通用”红包共用。");
    EXPECT_EQ(Tool::getRedPacketDetail(9, 0, true), "，可与其它红包共用。");
    EXPECT_EQ(Tool::getRedPacketDetail(nullptr, "0", true), "每张电影票可使用多个，可与其它红包共用。");

    std::vector<std::string> lines;
    // A sink collects log lines so they can be counted, and is reset before the assertions so the
    // other tests log as usual.
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(Tool::dictionaryWithJsonString(std::string("{\"a\":1}")), (Json { { "a", 1 } }));
    // Bad JSON logs one line beginning with the parse-failure prefix, while a missing text returns
    // nothing without logging, hence one line for two failures.
    EXPECT_FALSE(Tool::dictionaryWithJsonString(std::string("{bad")));
    EXPECT_FALSE(Tool::dictionaryWithJsonString(std::nullopt));
    Log::resetSink();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("json解析失败：", 0), 0u);
}

TEST(ToolCodes, NoticeIdsRoundTripInSixtyFourBits)
{
    // The local id is the server id's digits followed by the cinema id's: 12 and 305 give 12305,
    // and getNotifyId strips that suffix again.
    EXPECT_EQ(Tool::localNotifyId(12, 305), 12305);
    EXPECT_EQ(Tool::getNotifyId(12305, 305).longLongValue(), 12);
    EXPECT_EQ(Tool::getNotifyId("12305", "305").longLongValue(), 12);
    // Beyond 32 bits: the joined digits still give the server id back.
    auto big = Tool::localNotifyId(4000000000LL, 305);
    ASSERT_TRUE(big);
    // 4000000000 needs more than 32 bits; joined with 305 it gives 4000000000305.
    EXPECT_EQ(*big, 4000000000305LL);
    EXPECT_EQ(Tool::getNotifyId(*big, 305).longLongValue(), 4000000000LL);
    // Joining would pass the 64-bit range, so no id is made.
    EXPECT_FALSE(Tool::localNotifyId(9223372036854775807LL, 305)); // cannot be held: no id
    // An id made only of the cinema's digits, a null id, or a cinema id that does not end the id,
    // gives 0.
    EXPECT_EQ(Tool::getNotifyId(7, 7).longLongValue(), 0);
    EXPECT_EQ(Tool::getNotifyId(nullptr, 305).longLongValue(), 0);
    EXPECT_EQ(Tool::getNotifyId(305, 1305).longLongValue(), 0);
}

TEST(ToolCodes, CinemaChosenWhileLoggedOut)
{
    // Only a list with exactly one id is saved, written as decimal text, numbers beyond 32 bits
    // included; two ids, an empty list or null leave the saved "88" in place.
    Tool::saveCinemaIdForNoLogin(Json::array({ 4294967301LL }), "x");
    EXPECT_EQ(Config::getNotLoginCinemaId(), "4294967301");
    Tool::saveCinemaIdForNoLogin(Json::array({ "88" }));
    EXPECT_EQ(Config::getNotLoginCinemaId(), "88");
    Tool::saveCinemaIdForNoLogin(Json::array({ 1, 2 }));
    Tool::saveCinemaIdForNoLogin(Json::array());
    Tool::saveCinemaIdForNoLogin(nullptr);
    EXPECT_EQ(Config::getNotLoginCinemaId(), "88");
}

TEST(ToolState, CounterAndComposerLists)
{
    // Starts from 0 because the app state is shared by the whole test program.
    ZQAppState::shared().nGoHomeCount = 0;
    // "+" adds one, "-" takes one away, "0" resets and any other text does nothing: 1 + 1 - 1 = 1.
    Tool::countPlusPlus("+");
    Tool::countPlusPlus("+");
    Tool::countPlusPlus("-");
    Tool::countPlusPlus("x");
    EXPECT_EQ(Tool::getViewCount(), 1);
    Tool::countPlusPlus("0");
    EXPECT_EQ(Tool::getViewCount(), 0);

    ZQAppState::shared()._arrayTitle = { "t" };
    ZQAppState::shared()._arrayImage.push_back(Image());
    // Titles and contents return to six empty texts each, and the pictures are cleared.
    Tool::removeAllStillsAndContent();
    EXPECT_EQ(ZQAppState::shared()._arrayTitle, std::vector<std::string>(6));
    EXPECT_EQ(ZQAppState::shared()._arrayContent, std::vector<std::string>(6));
    EXPECT_TRUE(ZQAppState::shared()._arrayImage.empty());
}

} // namespace
