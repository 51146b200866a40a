/*
 * Tests log masking. Log::redact replaces the values of secret keys with "***" at any depth. The
 * key "c" is masked inside the header "h" and in a header logged alone, but kept in a body.
 * Log::redactUrl masks the values of secret query keys and leaves everything else in the URL as it
 * was. Log::json, Log::url and Log::line each write one line, which passes through that masking to
 * the sink set with setSink.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

TEST(Log, MasksSecretKeysAtAnyDepthAndTheHeaderCredential)
{
    Json request = {
        { "h", { { "v", "1.0" }, { "c", "CRED-123" }, { "d", "DEVICE" }, { "clientType", "80" } } },
        { "b",
          { { "mobile", "13800000000" },
            { "passwd", "scrambled" },
            { "list", Json::array({ { { "token", "t" }, { "name", "keep" } } }) },
            { "c", "a body field named c stays" },
            { "sign", "ABC" },
            { "formXml", "<xml/>" },
            { "empty", nullptr } } },
    };
    // Masking applies inside the array under "list" as well as at the top level.
    auto out = Log::redact(request);
    EXPECT_EQ(out["h"]["c"], "***");
    EXPECT_EQ(out["h"]["d"], "DEVICE");
    EXPECT_EQ(out["b"]["passwd"], "***");
    EXPECT_EQ(out["b"]["list"][0]["token"], "***");
    EXPECT_EQ(out["b"]["list"][0]["name"], "keep");
    EXPECT_EQ(out["b"]["c"], "a body field named c stays");
    EXPECT_EQ(out["b"]["sign"], "***");
    EXPECT_EQ(out["b"]["formXml"], "***");
    EXPECT_EQ(out["b"]["mobile"], "13800000000");

    // A header logged on its own is still a header.
    auto header = Log::redact(request["h"]);
    EXPECT_EQ(header["c"], "***");

    for (const char* key : { "credential", "passwd", "password", "old_passwd", "new_passwd", "nonce",
                             "passwordRandomCode", "smsCode", "sms_code", "token", "access_token", "accessToken",
                             "ticketKey", "sign", "prepayid", "formXml", "userCode", "Authorization", "secret" }) {
        // A secret key whose value is an object has the whole object replaced by "***".
        auto masked = Log::redact(Json { { key, Json { { "nested", "value" } } } });
        EXPECT_EQ(masked[key], "***") << key;
    }
    // Keys outside the list, such as userId or mobile, are left as they are.
    EXPECT_FALSE(Log::isSecretKey("userId"));
}

TEST(Log, MasksSecretQueryValuesInUrls)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Only query values are masked. The encoded URL inside activityUrl stays whole, because its
    // inner "c=1" is not split out. The fragment is kept, cc is not mistaken for c, a URL with no
    // query is unchanged, a relative URL with a space in a value works, and a key with
    // percent-encoded letters is still matched.
    const Case cases[] = {
        { "http://h/act/api/appInvoke?loginToken=ab%20c&sign=F00&activityUrl=http%3A%2F%2Fx%3Fc%3D1&cinemaId=9",
          "http://h/act/api/appInvoke?loginToken=***&sign=***&activityUrl=http%3A%2F%2Fx%3Fc%3D1&cinemaId=9" },
        { "http://h/p?c=CRED&secret=s&access_token=t#frag", "http://h/p?c=***&secret=***&access_token=***#frag" },
        { "http://h/p?cinemaId=1&cc=2", "http://h/p?cinemaId=1&cc=2" },
        { "http://h/no-query", "http://h/no-query" },
        { "act/api/appInvoke?loginToken=x y&reqTime=1", "act/api/appInvoke?loginToken=***&reqTime=1" },
        { "http://h/p?%6CoginToken=x", "http://h/p?%6CoginToken=***" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Log::redactUrl(c.in), c.out);
}

TEST(Log, LinesGoThroughTheFilterToTheSink)
{
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Log::json("reply: ", Json { { "credential", "SECRET" }, { "respMsg", "成功" } });
    Log::url("GET ", "http://h/p?loginToken=SECRET");
    Log::line("plain");
    // Secrets deep down, and a reply with none, written as it is.
    const Json deep = { { "seats", Json::array({ { { "x", 1 } }, { { "list", { { { "sign", "SECRET" } } } } } }) } };
    Log::json("", deep);
    Log::json("", Json { { "h", { { "c", "SECRET" }, { "av", "1" } } } });
    const Json plain = { { "seats", Json::array({ { { "x", 1 }, { "c", "kept" }, { "n", nullptr } } }) },
                         { "respMsg", "成功" }, { "sign", nullptr } };
    Log::json("reply: ", plain);
    Log::resetSink();
    // Six calls give six lines, one per call, and none of them may contain SECRET.
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& l : lines)
        EXPECT_EQ(l.find("SECRET"), std::string::npos) << l;
    EXPECT_NE(lines[0].find("成功"), std::string::npos);
    EXPECT_EQ(lines[2], "plain");
    // A reply with no secret values comes out exactly as its dump, so null values, including the
    // null under "sign", and a "c" outside a header stay unchanged.
    EXPECT_EQ(lines[5], "reply: " + plain.dump());
}
