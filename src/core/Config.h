#pragma once
// The settings and login-state store: thin getters and setters over the user-defaults store,
// one key each. Nothing is cached; every call reads or writes the store. No defaults are
// registered, so a getter answers "nothing" until its setter has run.
// Setting an absent value (nullopt / null) removes the key.
#include "platform/foundation/Json.h"
#include "platform/foundation/Number.h"

#include <cstdint>
#include <optional>
#include <string>

class Config {
public:
    using Text = std::optional<std::string>;

    // "firstStartUp", stored inverted: saveIsFirstStartUp(false) stores "YES";
    // isFirstStartUp() is true only for a stored "YES" (= the first start-up was reported).
    static void saveIsFirstStartUp(bool isFirst);
    static bool isFirstStartUp();

    static void saveUserName(const Text& name);            // "username"
    static Text getUserName();
    static void saveUserCredential(const Text& credential); // "userCredential"
    static Text getUserCredential();                        // absent or "" = logged out
    static bool isSignedIn();                               // a credential other than ""
    // Logout: removes "userCredential", "loginstatus" and "userId" only.
    static void delUser();

    static Text getSeenRecommendIds();                      // "seenRecommendIds": "12,15,"
    static void setSeenRecommendIds(const Text& ids);
    static Text getMorningRecommendUpdateOfTime();          // "morningRecommendUpdatetime"
    static void setMorningRecommendUpdateOfTime(const Text& time);
    static Text getNightRecommendUpdateOfTime();            // "nightRecommendUpdatetime"
    static void setNightRecommendUpdateOfTime(const Text& time);
    static Text getSeenArticleIds();                        // "seenArticleIds"
    static void setSeenArticleIds(const Text& ids);

    // "userCinema": the text form of the id given (number or text); null is ignored.
    static void saveUserCinemaId(const Json& cinemaId);
    static Text getCinemaId();
    // "userCinemaName": null is ignored.
    static void saveUserCinemaName(const Json& name);
    static Text getCinemaName();
    static void saveNotLoginCinemaId(const Text& ids);     // "notloginCinemaid"
    static Text getNotLoginCinemaId();

    // "userId": the login reply's member as given (number or text); null removes.
    static void setUserId(const Json& userId);
    static std::int64_t getUserId();                       // 0 when absent or not numeric

    static Text getDeviceToken();                          // "deviceToken"
    static void setDeviceToken(const Text& token);
    static Text getGeTuiId();                              // "getuiid"
    static void setGeTuiId(const Text& clientId);

    static void saveUpLoadFlag(const Json& flag);          // "uploadflag"
    static Json getUpLoadFlag();

    // Comment drafts under the caller's key (an article or comment id).
    static void saveComment(const Text& text, const std::string& key);
    static Text getComment(const std::string& key);
    static void removeComment(const std::string& key);     // only when a non-empty text is stored

    static void saveHeadUrl(const Text& url);              // "gsmhurl"
    static Text getHeadUrl();
    static void saveScrollTipState(bool seen);             // "userAddScrollTips": "YES"/"NO"
    static bool getScrollTipState();
    static void saveHotLineTel(const Text& tel);           // "hotLineTel"
    static Text getHotLineTel();
    static void saveHotLineTelTime(const Text& hours);     // "hotLineTelTime"
    static Text getHotLineTelTime();
    static void saveMemberFlag(const Text& flag);          // "memberRedDot": "YES"/"NO"
    static bool getMemberFlag();
    static void saveVersion(const Text& version);          // "versionNO"
    static Text getVersion();
    // A date text under a notice trigger's key ("mainPageTime", "wakeupApp", ...).
    static void saveSystemDate(const Text& date, const std::string& type);
    static Text getSystemDate(const std::string& type);
    static void saveEveryPull(const Text& flag);           // "EveryPull": "YES"/"NO"
    static bool getEveryPull();
    static void saveBaseUrl(const Text& url);              // "baseurl"
    static Text getBaseUrl();
    static void saveAPNSId(const Json& noticeId);          // "apnsId"
    static Json getAPNSId();                               // the number 0 when absent
    static void saveServicesTime(const Json& millis);      // "systemTime"; null removes
    static std::optional<Number> getServicesTime();
};
