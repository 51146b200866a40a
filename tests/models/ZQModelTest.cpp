// The mapper's rules, on small records shaped like the server's.
#include "models/ZQFields.h"
#include "platform/foundation/Date.h"

#include <gtest/gtest.h>

namespace {

struct HallRec : ZQModel<HallRec> {
    std::optional<std::string> hallName;
    long long seatCount = 0;
    static void fields(ZQFields<HallRec>& f)
    {
        // hallName is flagged Required, so a hall object without it fails the whole record, as the
        // "mainHall.hallName" case in FailuresNameTheKeyPath shows, even though the member is a
        // std::optional.
        f("hallName", &HallRec::hallName, ZQField::Required);
        f("seatCount", &HallRec::seatCount);
    }
};

// The record covers each field kind the mapper handles. std::optional members may be absent or
// null. Plain members such as respStatus and follow must be present unless flagged Optional.
// localOnly is never registered in fields(), so mapping leaves its default of 7.
struct CinemaRec : ZQModel<CinemaRec> {
    std::optional<Number> cinemaId;
    std::optional<std::string> cinemaName;
    long long respStatus = 0;
    bool follow = false;
    bool vip = false;
    std::optional<std::int64_t> openDate;
    std::optional<std::int64_t> bigId;
    std::optional<std::string> logo;
    std::shared_ptr<HallRec> mainHall;
    std::vector<std::shared_ptr<HallRec>> halls;
    std::vector<std::string> phones;
    std::vector<Number> prices;
    // A Json member takes the value as it stands: an array, a string or an object all pass through
    // unchanged (see Conversions).
    Json seq;
    int localOnly = 7;

    static void fields(ZQFields<CinemaRec>& f)
    {
        f("cinemaId", &CinemaRec::cinemaId);
        f("cinemaName", &CinemaRec::cinemaName);
        f("respStatus", &CinemaRec::respStatus);
        f("follow", &CinemaRec::follow);
        // Optional lets vip be missing from the reply, as it is in base(), without failing the
        // record; the member then keeps false.
        f("vip", &CinemaRec::vip, ZQField::Optional);
        // With Date, a "yyyy-MM-dd HH:mm:ss" string becomes epoch milliseconds in the device zone.
        // Strings of another shape and plain numbers leave the member empty, while an array fails
        // the record (see DatesInTheDeviceZone and the "openDate" failure case).
        f("openDate", &CinemaRec::openDate, ZQField::Date);
        f("bigId", &CinemaRec::bigId);
        // With Url only strings are accepted: logo 5 fails, while the plain string member
        // cinemaName turns 42 into "42".
        f("logo", &CinemaRec::logo, ZQField::Url);
        f("mainHall", &CinemaRec::mainHall);
        f("halls", &CinemaRec::halls);
        f("phones", &CinemaRec::phones);
        f("prices", &CinemaRec::prices);
        f("seq", &CinemaRec::seq);
    }
};

// These are the two members every CinemaRec reply needs. FailuresNameTheKeyPath drops each one in
// turn to show that the record fails without it.
Json base() { return Json { { "respStatus", 1 }, { "follow", true } }; }

// Starts from base() and writes each given key over it, so a key already in base is replaced. For
// example, with({{"respStatus", nullptr}}) gives respStatus null with follow still true.
Json with(std::initializer_list<std::pair<const char*, Json>> members)
{
    Json j = base();
    for (auto& [k, v] : members)
        j[k] = v;
    return j;
}

// "unknownKey" has no registered field and is skipped without an error. The number 12345 in phones
// comes out as the string "12345", and the string "12.5" in prices as a Number.
TEST(ZQModel, MapsEveryKindAndKeepsLocalFields)
{
    Json j = with({ { "cinemaId", 305 },
                    { "cinemaName", "星光影城" },
                    { "logo", "http://img/x.png" },
                    { "mainHall", { { "hallName", "1号厅" }, { "seatCount", 120 } } },
                    { "halls", Json::array({ { { "hallName", "A" }, { "seatCount", 1 } }, { { "hallName", "B" }, { "seatCount", 2 } } }) },
                    { "phones", Json::array({ "010", 12345 }) },
                    { "prices", Json::array({ 3500, "12.5" }) },
                    { "seq", Json::array({ 1, 2 }) },
                    { "unknownKey", "ignored" } });
    Error error;
    auto c = CinemaRec::map(j, &error);
    ASSERT_TRUE(c) << error.localizedDescription;
    EXPECT_EQ(c->cinemaId->intValue(), 305);
    EXPECT_EQ(*c->cinemaName, "星光影城");
    EXPECT_EQ(*c->logo, "http://img/x.png");
    ASSERT_TRUE(c->mainHall);
    EXPECT_EQ(c->mainHall->seatCount, 120);
    ASSERT_EQ(c->halls.size(), 2u);
    EXPECT_EQ(*c->halls[1]->hallName, "B");
    EXPECT_EQ(c->phones, (std::vector<std::string> { "010", "12345" }));
    EXPECT_EQ(c->prices[1].doubleValue(), 12.5);
    EXPECT_EQ(c->seq, Json::array({ 1, 2 }));
    EXPECT_EQ(c->localOnly, 7);
    // vip was not in the reply, so the Optional flag leaves it at false rather than failing.
    EXPECT_FALSE(c->vip);
}

// Conversions between JSON types and field kinds: accepted ones give the value shown.
TEST(ZQModel, Conversions)
{
    // Each case maps base() plus one key and runs its own check on the mapped record.
    struct Case {
        const char* key;
        Json value;
        std::function<void(const CinemaRec&)> check;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so that case shows large integers
    // are kept exactly. 4294967297 is 2^32 + 1, beyond 32 bits. A number turns a bool member true
    // when nonzero, so 2 gives follow true. null clears an optional member rather than failing it.
    std::vector<Case> cases = {
        { "cinemaName", 42, [](const CinemaRec& c) { EXPECT_EQ(*c.cinemaName, "42"); } },
        { "cinemaName", 2.5, [](const CinemaRec& c) { EXPECT_EQ(*c.cinemaName, "2.5"); } },
        { "cinemaId", "17", [](const CinemaRec& c) { EXPECT_EQ(c.cinemaId->intValue(), 17); } },
        { "cinemaId", true, [](const CinemaRec& c) { EXPECT_EQ(c.cinemaId->intValue(), 1); } },
        { "cinemaId", false, [](const CinemaRec& c) { EXPECT_EQ(c.cinemaId->intValue(), 0); } },
        { "respStatus", "-37", [](const CinemaRec& c) { EXPECT_EQ(c.respStatus, -37); } },
        { "respStatus", true, [](const CinemaRec& c) { EXPECT_EQ(c.respStatus, 1); } },
        { "respStatus", 9007199254740993LL, [](const CinemaRec& c) { EXPECT_EQ(c.respStatus, 9007199254740993LL); } },
        { "follow", 0, [](const CinemaRec& c) { EXPECT_FALSE(c.follow); } },
        { "follow", 2, [](const CinemaRec& c) { EXPECT_TRUE(c.follow); } },
        { "cinemaName", nullptr, [](const CinemaRec& c) { EXPECT_FALSE(c.cinemaName); } },
        { "seq", "text", [](const CinemaRec& c) { EXPECT_EQ(c.seq, "text"); } },
        { "bigId", "4294967297", [](const CinemaRec& c) { EXPECT_EQ(c.bigId, 4294967297LL); } },
        { "bigId", nullptr, [](const CinemaRec& c) { EXPECT_FALSE(c.bigId); } },
        { "seq", Json::object(), [](const CinemaRec& c) { EXPECT_TRUE(c.seq.is_object()); } },
    };
    for (const auto& tc : cases) {
        Error error;
        auto c = CinemaRec::map(with({ { tc.key, tc.value } }), &error);
        // The message carries the key and the dumped value, because a failure inside the loop
        // would otherwise not say which case broke.
        ASSERT_TRUE(c) << tc.key << "=" << tc.value.dump() << ": " << error.localizedDescription;
        tc.check(*c);
    }
}

// Values that cannot be converted, and required keys missing, fail the whole record with an
// error naming the key path.
TEST(ZQModel, FailuresNameTheKeyPath)
{
    // path is the key path the error must name. Nested records join with a dot and array elements
    // add their index, so a bad seatCount in the first hall reads "halls[0].seatCount".
    struct Case {
        Json reply;
        const char* path;
    };
    std::vector<Case> cases = {
        { Json { { "follow", true } }, "respStatus" },
        { Json { { "respStatus", 1 } }, "follow" },
        { with({ { "respStatus", nullptr } }), "respStatus" },
        { with({ { "respStatus", "abc" } }), "respStatus" },
        { with({ { "cinemaName", Json::array() } }), "cinemaName" },
        { with({ { "cinemaId", "twelve" } }), "cinemaId" },
        { with({ { "cinemaId", Json::object() } }), "cinemaId" },
        { with({ { "follow", "yes" } }), "follow" },
        { with({ { "logo", 5 } }), "logo" },
        { with({ { "mainHall", "x" } }), "mainHall" },
        { with({ { "mainHall", { { "seatCount", 3 } } } }), "mainHall.hallName" },
        { with({ { "halls", Json::array({ { { "hallName", "A" }, { "seatCount", 1 } }, 5 }) } }), "halls[1]" },
        { with({ { "halls", Json::array({ { { "hallName", "A" }, { "seatCount", "n" } } }) } }), "halls[0].seatCount" },
        { with({ { "halls", Json::object() } }), "halls" },
        { with({ { "phones", Json::array({ "a", Json::array() }) } }), "phones[1]" },
        { with({ { "prices", Json::array({ 1, "x" }) } }), "prices[1]" },
        { with({ { "openDate", Json::array() } }), "openDate" },
        { with({ { "bigId", "x" } }), "bigId" },
    };
    for (const auto& tc : cases) {
        Error error;
        EXPECT_FALSE(CinemaRec::map(tc.reply, &error)) << tc.reply.dump();
        EXPECT_EQ(error.domain, ZQModelErrorDomain);
        // The search includes the space before the path and the colon after it, so only the whole
        // path matches: " halls:" is not found inside " halls[1]:".
        EXPECT_NE(error.localizedDescription.find(std::string(" ") + tc.path + ":"), std::string::npos)
            << tc.path << " not in: " << error.localizedDescription;
    }
    // A top-level value that is not an object fails whatever its type. Here map is called without
    // an Error pointer.
    for (const Json& notObject : { Json(), Json::array(), Json("x"), Json(1) })
        EXPECT_FALSE(CinemaRec::map(notObject));
}

// TZ is set before mapping because the date conversion uses the device zone. The unsetenv and
// tzset at the end put later tests back on the default zone.
TEST(ZQModel, DatesInTheDeviceZone)
{
    ::setenv("TZ", "Asia/Shanghai", 1);
    ::tzset();
    auto c = CinemaRec::map(with({ { "openDate", "1990-05-01 00:00:00" } }));
    ASSERT_TRUE(c && c->openDate);
    EXPECT_EQ(*c->openDate, 641487600000LL); // Shanghai kept summer time (UTC+9) in 1990
    // toJson writes the date back in the same string form it was read from.
    EXPECT_EQ(c->toJson()["openDate"], "1990-05-01 00:00:00");
    // Each odd value still maps the record and leaves only openDate empty: a date without time, a
    // word, an empty string and a plain millisecond number alike.
    for (Json odd : { Json("1990-05-01"), Json("yesterday"), Json(""), Json(641491200000LL) }) {
        auto d = CinemaRec::map(with({ { "openDate", odd } }));
        ASSERT_TRUE(d) << odd.dump();
        EXPECT_FALSE(d->openDate) << odd.dump();
    }
    ::unsetenv("TZ");
    ::tzset();
}

// mapArray maps all elements or none. A single element that fails, here the third one without
// hallName, fails the whole array. The error path then starts with that element's index,
// "[2].hallName".
TEST(ZQModel, ArraysAllOrNothingAndRoundTrip)
{
    Json good = Json::array({ { { "hallName", "A" }, { "seatCount", 1 } }, { { "hallName", "B" }, { "seatCount", 2 } } });
    auto halls = HallRec::mapArray(good);
    ASSERT_TRUE(halls);
    EXPECT_EQ(halls->size(), 2u);
    Json bad = good;
    bad.push_back({ { "seatCount", 3 } });
    Error error;
    EXPECT_FALSE(HallRec::mapArray(bad, &error));
    EXPECT_NE(error.localizedDescription.find("[2].hallName"), std::string::npos);

    // The round trip compares the two toJson outputs rather than the input, so the check holds
    // whichever members toJson writes. Only what one map/toJson pass produces must survive a
    // second pass unchanged.
    Json j = with({ { "cinemaId", 1 }, { "mainHall", good[0] }, { "halls", good }, { "phones", { "1" } } });
    auto c = CinemaRec::map(j);
    ASSERT_TRUE(c);
    auto again = CinemaRec::map(c->toJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toJson(), c->toJson());
}

} // namespace
