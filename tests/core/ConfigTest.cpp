// The settings store: round trips, absent values and the quirks stored files rely on.
#include "core/Config.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// This test expects an empty store: every getter reports absent, 0 or false, and the APNS id is
// the JSON number 0 rather than null.
TEST(Config, FreshInstallAnswersNothing)
{
    EXPECT_FALSE(Config::getUserCredential());
    EXPECT_FALSE(Config::getCinemaId());
    EXPECT_FALSE(Config::getUserName());
    EXPECT_EQ(Config::getUserId(), 0);
    EXPECT_EQ(Config::getAPNSId(), Json(0));
    EXPECT_FALSE(Config::isFirstStartUp());
    EXPECT_FALSE(Config::getEveryPull());
    EXPECT_FALSE(Config::getMemberFlag());
    EXPECT_FALSE(Config::getScrollTipState());
    EXPECT_FALSE(Config::getServicesTime());
    EXPECT_FALSE(Config::getSystemDate("mainPageTime"));
}

// Text keys: value stored, read back after the store is read again from disk, removed by nullopt.
TEST(Config, TextKeysRoundTripThroughTheFile)
{
    // Each entry pairs the stored key name with its setter and getter, so the test checks the
    // names in the file as well as the round trip.
    struct Key {
        const char* name;
        void (*save)(const Config::Text&);
        Config::Text (*get)();
    };
    std::vector<Key> keys = {
        { "username", Config::saveUserName, Config::getUserName },
        { "userCredential", Config::saveUserCredential, Config::getUserCredential },
        { "seenRecommendIds", Config::setSeenRecommendIds, Config::getSeenRecommendIds },
        { "morningRecommendUpdatetime", Config::setMorningRecommendUpdateOfTime, Config::getMorningRecommendUpdateOfTime },
        { "nightRecommendUpdatetime", Config::setNightRecommendUpdateOfTime, Config::getNightRecommendUpdateOfTime },
        { "seenArticleIds", Config::setSeenArticleIds, Config::getSeenArticleIds },
        { "notloginCinemaid", Config::saveNotLoginCinemaId, Config::getNotLoginCinemaId },
        { "deviceToken", Config::setDeviceToken, Config::getDeviceToken },
        { "getuiid", Config::setGeTuiId, Config::getGeTuiId },
        { "gsmhurl", Config::saveHeadUrl, Config::getHeadUrl },
        { "hotLineTel", Config::saveHotLineTel, Config::getHotLineTel },
        { "hotLineTelTime", Config::saveHotLineTelTime, Config::getHotLineTelTime },
        { "versionNO", Config::saveVersion, Config::getVersion },
        { "baseurl", Config::saveBaseUrl, Config::getBaseUrl },
    };
    for (auto& k : keys)
        k.save(std::string("v-") + k.name);
    // Writing the store out and then resetting it forces the values to be read back from disk
    // instead of from memory.
    UserDefaults::standard().synchronize();
    UserDefaults::resetStandard();
    for (auto& k : keys) {
        EXPECT_EQ(k.get(), std::string("v-") + k.name) << k.name;
        EXPECT_EQ(UserDefaults::standard().stringForKey(k.name), std::string("v-") + k.name) << k.name;
        k.save(std::nullopt);
        EXPECT_FALSE(k.get()) << k.name;
    }
}

TEST(Config, FirstStartUpIsStoredInverted)
{
    // The stored value is the inverse of the argument: saving false writes "YES" and makes
    // isFirstStartUp true.
    Config::saveIsFirstStartUp(false);
    EXPECT_TRUE(Config::isFirstStartUp());
    EXPECT_EQ(UserDefaults::standard().stringForKey("firstStartUp"), "YES");
    Config::saveIsFirstStartUp(true);
    EXPECT_FALSE(Config::isFirstStartUp());
    EXPECT_EQ(UserDefaults::standard().stringForKey("firstStartUp"), "NO");
}

TEST(Config, FlagsAreTrueOnlyForExactYes)
{
    // Only the exact text "YES" counts as true. Lowercase "yes", "NO" and a stored boolean all
    // read as false.
    Config::saveMemberFlag("yes");
    EXPECT_FALSE(Config::getMemberFlag());
    Config::saveMemberFlag("YES");
    EXPECT_TRUE(Config::getMemberFlag());
    Config::saveEveryPull("YES");
    EXPECT_TRUE(Config::getEveryPull());
    Config::saveEveryPull("NO");
    EXPECT_FALSE(Config::getEveryPull());
    Config::saveScrollTipState(true);
    EXPECT_EQ(UserDefaults::standard().stringForKey("userAddScrollTips"), "YES");
    EXPECT_TRUE(Config::getScrollTipState());
    UserDefaults::standard().setBool("userAddScrollTips", true); // a boolean is not the text "YES"
    EXPECT_FALSE(Config::getScrollTipState());
}

TEST(Config, CinemaIdTakesTheTextFormAndIgnoresNothing)
{
    // An integer cinema id is stored as the text "12". A nullptr is ignored and the earlier value
    // stays, and the cinema name below behaves the same way.
    Config::saveUserCinemaId(12);
    EXPECT_EQ(Config::getCinemaId(), "12");
    Config::saveUserCinemaId(nullptr);
    EXPECT_EQ(Config::getCinemaId(), "12");
    Config::saveUserCinemaId("305");
    EXPECT_EQ(Config::getCinemaId(), "305");
    Config::saveUserCinemaName("星光影城");
    Config::saveUserCinemaName(nullptr);
    EXPECT_EQ(Config::getCinemaName(), "星光影城");
}

TEST(Config, UserIdIsSixtyFourBitAndZeroWhenNotNumeric)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, and 4294967297 is 2^32 +
    // 1, which overflows 32 bits. Both must come back unchanged. Non-numeric text reads as 0, and
    // nullptr removes the key.
    Config::setUserId(9007199254740993LL);
    EXPECT_EQ(Config::getUserId(), 9007199254740993LL);
    Config::setUserId("4294967297");
    EXPECT_EQ(Config::getUserId(), 4294967297LL);
    Config::setUserId("abc");
    EXPECT_EQ(Config::getUserId(), 0);
    Config::setUserId(nullptr);
    EXPECT_FALSE(UserDefaults::standard().hasKey("userId"));
}

TEST(Config, LogoutKeepsEverythingButTheLogin)
{
    Config::saveUserCredential("C");
    Config::setUserId(5);
    UserDefaults::standard().setString("loginstatus", "x");
    Config::saveUserName("13800000000");
    Config::setDeviceToken("tok");
    Config::setGeTuiId("gt");
    Config::saveUserCinemaId(7);
    // delUser clears the credential, the user id and "loginstatus", and leaves the user name, push
    // tokens and cinema in place.
    Config::delUser();
    EXPECT_FALSE(Config::getUserCredential());
    EXPECT_EQ(Config::getUserId(), 0);
    EXPECT_FALSE(UserDefaults::standard().hasKey("loginstatus"));
    EXPECT_EQ(Config::getUserName(), "13800000000");
    EXPECT_EQ(Config::getDeviceToken(), "tok");
    EXPECT_EQ(Config::getGeTuiId(), "gt");
    EXPECT_EQ(Config::getCinemaId(), "7");
}

TEST(Config, CommentDraftsAndKeyedDates)
{
    Config::saveComment("草稿", "article-9");
    EXPECT_EQ(Config::getComment("article-9"), "草稿");
    Config::removeComment("article-9");
    EXPECT_FALSE(Config::getComment("article-9"));
    Config::saveComment("", "article-10");
    Config::removeComment("article-10"); // only a non-empty text is removed
    EXPECT_EQ(Config::getComment("article-10"), "");

    // Dates are stored per key, so a key that was never saved stays absent.
    Config::saveSystemDate("2016-05-01", "cinemaTime");
    EXPECT_EQ(Config::getSystemDate("cinemaTime"), "2016-05-01");
    EXPECT_FALSE(Config::getSystemDate("wakeupApp"));
}

TEST(Config, NumbersStayNumbers)
{
    // The APNS id and the upload flag come back as JSON values of their original kind. The 64-bit
    // millisecond time survives intact, and saving nullptr removes it.
    Config::saveAPNSId(77);
    EXPECT_EQ(Config::getAPNSId(), Json(77));
    Config::saveServicesTime(1462075200123LL);
    ASSERT_TRUE(Config::getServicesTime());
    EXPECT_EQ(Config::getServicesTime()->longLongValue(), 1462075200123LL);
    Config::saveServicesTime(nullptr);
    EXPECT_FALSE(Config::getServicesTime());
    Config::saveUpLoadFlag(true);
    EXPECT_EQ(Config::getUpLoadFlag(), Json(true));
}

} // namespace
