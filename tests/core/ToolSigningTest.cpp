// Password scrambling, MD5, the signed activity address, article addresses, QR checks and
// the escaping they use.
#include "core/Config.h"
#include "core/StringCategories.h"
#include "core/Tool.h"

#include <QUrl>
#include <QUrlQuery>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(ToolScrambling, FixedVectors)
{
    struct Case {
        std::string text, key;
        std::optional<std::string> out;
    };
    // xorKey combines each byte of the text with the key's bytes in turn and prints every result
    // as two upper-case hex digits: "abc" with "k" gives 0x61^0x6B = 0A, 0x62^0x6B = 09, 0x63^0x6B
    // = 08. With key "ab" the third and fourth bytes use a and b again: c^a = 02, d^b = 06.
    std::vector<Case> cases = {
        { "abc", "k", "0A0908" },
        { "ab", "xyz", "191B" },                    // key longer than the text
        { "abcd", "ab", "00000206" },               // key reused from its first byte
        { "abc", "abc", "000000" },
        { "密", "1", "D49EB7" },                     // two digits per UTF-8 byte, also above 0x7F
        { "\x01", "\x81", "80" },
        { "", "k", std::nullopt },
        { "abc", "", std::nullopt },
    };
    // "\x01" with "\x81" gives 80, two digits and not sign-extended; an empty text or key gives no
    // result at all.
    for (auto& tc : cases)
        EXPECT_EQ(Tool::xorKey(tc.text, tc.key), tc.out) << tc.text << "/" << tc.key;
}

TEST(ToolScrambling, Md5)
{
    // The digests are standard MD5, written in upper-case hex.
    EXPECT_EQ(Tool::md5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Tool::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Tool::md5("密码"), "A8105204604A0B11E916F3879AAE3B0B");
}

TEST(ToolAddresses, SignedActivityPageEscapesEveryValue)
{
    // Cinema, credential and base address are stored settings that stringH5Url reads; the
    // credential holds an & so the escaping is put to the test.
    Config::saveUserCinemaId("305");
    Config::saveUserCredential("tok&en");
    Config::saveBaseUrl("http://w/");
    // The sign is the upper-case MD5 of cinema id, login token, request time and page address
    // joined in that order; every query value is then percent-escaped, so & becomes %26 and the
    // page's :, /, ? and = are escaped too.
    std::string url = Tool::stringH5Url(std::string("http://a/p?x=1"), "1462075200000");
    EXPECT_EQ(url, "http://w/act/api/appInvoke?loginToken=tok%26en&sign=19EA7FAE5D789AA6231BC5B9754B660B"
                   "&activityUrl=http%3A%2F%2Fa%2Fp%3Fx%3D1&cinemaId=305&reqTime=1462075200000");
    // The server reads back exactly the values that were signed.
    QUrlQuery q(QUrl(QString::fromStdString(url)));
    // Decoding the query gives back exactly the values that went into the sign.
    EXPECT_EQ(q.queryItemValue("loginToken", QUrl::FullyDecoded).toStdString(), "tok&en");
    EXPECT_EQ(q.queryItemValue("activityUrl", QUrl::FullyDecoded).toStdString(), "http://a/p?x=1");

    // Logged out, no cinema, no page: still a well-formed address.
    Config::delUser();
    // Without a base address the path is returned on its own; the cinema id 305 survives delUser
    // while token and page are empty, so the sign is the MD5 of "305" + "1".
    Config::saveBaseUrl(std::nullopt);
    EXPECT_EQ(Tool::stringH5Url(std::nullopt, "1"),
              "act/api/appInvoke?loginToken=&sign=" + Tool::md5("3051") + "&activityUrl=&cinemaId=305&reqTime=1");
}

TEST(ToolAddresses, ArticlePage)
{
    // The credential holds a space and an & to test the escaping of c.
    Config::saveUserCredential("a b&c");
    Config::setUserId(4294967297LL);
    // A client page carries the escaped credential as c, a non-client one the user id instead;
    // 4294967297 is 2^32 + 1, so the id must not pass through 32 bits. Parameters are joined with
    // &, as every address here already has a query.
    EXPECT_EQ(Tool::getArticleDetailUrl("http://127.0.0.1/art?id=9", 9, true, "topic", 3),
              "http://127.0.0.1/art?id=9&isclient=1&c=a%20b%26c&actionSource=topic&actionId=3");
    EXPECT_EQ(Tool::getArticleDetailUrl("http://c/art?id=9", 9, false, "movie", 0),
              "http://c/art?id=9&isclient=0&user_id=4294967297&actionSource=movie&actionId=0");
    Config::delUser();
    // Logged out, c stays in the address with an empty value.
    EXPECT_EQ(Tool::getArticleDetailUrl("u?x", 1, true, "userfeed", 2), "u?x&isclient=1&c=&actionSource=userfeed&actionId=2");
}

TEST(ToolAddresses, CinemaQrCodes)
{
    ::setenv("ZENTIQ_WEB_DOMAIN", "www.example.cn", 1);
    struct Case {
        const char* text;
        bool cinema;
        const char* value;
    };
    // With the web domain taken from the environment, a text counts as a cinema code only when its
    // host is that domain, compared without case, and its query names cinema_id or cinema_name;
    // the domain in the query, or at the start of a longer host, does not count. getCinemaIdOrName
    // takes everything after the first = whatever the host, and is empty when there is no =.
    std::vector<Case> cases = {
        { "http://www.example.cn/c?cinema_id=305", true, "305" },
        { "https://WWW.example.cn/x/y?cinema_name=星光", true, "星光" },
        { "http://www.example.cn/c?other=1", false, "1" },
        { "http://evil.cn/c?cinema_id=305&u=www.example.cn", false, "305&u=www.example.cn" },
        { "http://www.example.cn.evil.cn/c?cinema_id=3", false, "3" },
        { "www.example.cn cinema_id", false, "" },
        { "", false, "" },
    };
    for (auto& tc : cases) {
        EXPECT_EQ(Tool::isQRCodeCorrect(tc.text), tc.cinema) << tc.text;
        EXPECT_EQ(Tool::getCinemaIdOrName(tc.text), tc.value) << tc.text;
    }
    ::unsetenv("ZENTIQ_WEB_DOMAIN");
    EXPECT_TRUE(Tool::isQRCodeCorrect("http://127.0.0.1:10080/cinema?cinema_id=1"));
}

TEST(StringCategories, EscapingAndFileTypes)
{
    using namespace NSStringURLEncoding;
    // Everything but letters, digits, - . and _ is escaped, ~ included, and each UTF-8 byte
    // becomes an upper-case %XX.
    EXPECT_EQ(URLEncodedString("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(URLEncodedString("-._~"), "-._%7E");
    EXPECT_EQ(URLEncodedString(":/?#[]@!$ '()*+,;=\"<>%{}|\\^`"),
              "%3A%2F%3F%23%5B%5D%40%21%24%20%27%28%29%2A%2B%2C%3B%3D%22%3C%3E%25%7B%7D%7C%5C%5E%60");
    // Decoding leaves + as it is, and fails on bytes that are not UTF-8, on bad hex digits and on
    // a trailing %.
    EXPECT_EQ(URLDecodedString("a%20b%26c%3Dd%2F%C3%A9+"), "a b&c=d/é+");
    EXPECT_EQ(URLDecodedString("%E4%B8%AD"), "中");
    EXPECT_FALSE(URLDecodedString("%C3"));     // not UTF-8
    EXPECT_FALSE(URLDecodedString("%ZZ"));
    EXPECT_FALSE(URLDecodedString("abc%"));
    // Every text, even an empty one or one with a control character, survives encoding then
    // decoding.
    for (std::string s : { "", "x", "中文 & =?", "\x7f" })
        EXPECT_EQ(URLDecodedString(URLEncodedString(s)), s);

    struct Suffix {
        std::string bytes;
        const char* suffix;
    };
    // The suffix comes from the first bytes only; unknown or empty data gives an empty suffix.
    for (auto& tc : std::vector<Suffix> { { "\xFF\xD8\xFF", ".jpg" }, { "\x89PNG", ".png" }, { "GIF89a", ".gif" },
                                          { "II*", ".tiff" }, { "MM", ".tiff" }, { "BM", ".bmp" }, { "RIFF", "" },
                                          { "", "" } })
        EXPECT_EQ(NSDataUtils::detectImageSuffix(tc.bytes), tc.suffix);
}

} // namespace
