/*
 * Tests Number and the json helpers. stringValue drops a trailing ".0", intValue drops the
 * fraction toward zero, and boolValue is false only for zero. fromString trims spaces and rejects
 * trailing text and empty input. fromJson accepts numbers and booleans but not strings.
 * json::parse returns empty instead of throwing, and json::string prints numbers in Number's form
 * but falls back to the default for booleans and non-objects.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/Number.h"

#include <gtest/gtest.h>

TEST(Number, PrintsAndConvertsAsThePlatform)
{
    struct Case {
        Number n;
        const char* text;
        int i;
        double d;
        bool b;
    };
    const Case cases[] = {
        { Number(12), "12", 12, 12, true },
        { Number(0), "0", 0, 0, false },
        { Number(3.0), "3", 3, 3, true },
        { Number(-2.5), "-2.5", -2, -2.5, true },
        { Number(0.1), "0.1", 0, 0.1, true },
        { Number(1234567890123LL), "1234567890123", static_cast<int>(1234567890123LL), 1234567890123.0, true },
        { Number(true), "1", 1, 1, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.n.stringValue(), c.text);
        // -2.5 gives -2, so the conversion truncates rather than rounding down.
        EXPECT_EQ(c.n.intValue(), c.i) << c.text;
        EXPECT_DOUBLE_EQ(c.n.doubleValue(), c.d) << c.text;
        EXPECT_EQ(c.n.boolValue(), c.b) << c.text;
    }
    EXPECT_EQ(Number::fromString(" 7 "), Number(7));
    EXPECT_EQ(Number::fromString("-3.5"), Number(-3.5));
    EXPECT_FALSE(Number::fromString("12abc"));
    EXPECT_FALSE(Number::fromString(""));
    // A JSON string holding digits is not taken as a number.
    EXPECT_FALSE(Number::fromJson(Json("12")));
    EXPECT_EQ(Number::fromJson(Json(true))->toJson(), Json(true));
}

TEST(Json, ParsesWithoutThrowingAndReadsMembersSafely)
{
    EXPECT_FALSE(json::parse("{\"a\": "));
    EXPECT_FALSE(json::parse(""));
    EXPECT_EQ(json::parse("[1]"), Json::array({ 1 }));
    auto v = *json::parse(R"({"price": 3.0, "count": 2, "name": "影城", "flag": true})");
    // 3.0 prints as "3", the same text as Number(3.0).
    EXPECT_EQ(json::string(v, "price"), "3");
    EXPECT_EQ(json::string(v, "count"), "2");
    EXPECT_EQ(json::string(v, "name"), "影城");
    // A boolean member is not turned into text, so the given default comes back.
    EXPECT_EQ(json::string(v, "flag", "none"), "none");
    EXPECT_EQ(json::string(Json::array(), "name", "none"), "none");
    EXPECT_EQ(json::find(v, "missing"), nullptr);
    EXPECT_EQ(json::dump(Json { { "t", "中" } }), "{\"t\":\"中\"}");
    EXPECT_EQ(json::dump(Json(std::string("\xff"))), "\"\xEF\xBF\xBD\"") << "invalid UTF-8 is replaced, not thrown";
}
