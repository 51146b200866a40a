/*
 * Typed reads and writes of app settings in the standard user defaults store, one fixed key per
 * setting. Texts go through putText: an empty optional removes the key, and a set flush writes the
 * store at once, while the setters that pass false leave saving to the store. Yes/no flags are
 * kept as the text "YES" or "NO" and read back through isYes. Numeric values are read loosely, as
 * a stored number or a numeric text.
 */
#include "Config.h"

#include "platform/foundation/UserDefaults.h"

namespace {

UserDefaults& store() { return UserDefaults::standard(); }

void putText(const char* key, const Config::Text& value, bool flush)
{
    if (value)
        store().setString(key, *value);
    else
        store().removeObject(key);
    // Setters that pass false (credential, seen ids, update times) are not synchronised here.
    if (flush)
        store().synchronize();
}

Config::Text text(const std::string& key) { return store().stringForKey(key); }

bool isYes(const char* key)
{
    Json v = store().objectForKey(key);
    // Only the exact text "YES" is true. A stored boolean, a number, "yes" or a missing key all
    // read as false.
    return v.is_string() && v.get_ref<const std::string&>() == "YES";
}

// "%@" of an id object: texts as they are, numbers as their text.
std::optional<std::string> textForm(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return value.get<std::string>();
    if (auto n = Number::fromJson(value))
        return n->stringValue();
    // Anything that is not null, text or readable as a number is stored as its JSON dump.
    return json::dump(value);
}

} // namespace

void Config::saveIsFirstStartUp(bool isFirst) { putText("firstStartUp", isFirst ? "NO" : "YES", true); }
// False when the key was never written.
bool Config::isFirstStartUp() { return isYes("firstStartUp"); }

void Config::saveUserName(const Text& name) { putText("username", name, true); }
Config::Text Config::getUserName() { return text("username"); }
void Config::saveUserCredential(const Text& credential) { putText("userCredential", credential, false); }
Config::Text Config::getUserCredential() { return text("userCredential"); }
// A missing credential and an empty one both count as signed out.
bool Config::isSignedIn() { return !getUserCredential().value_or("").empty(); }

// Removes three keys without synchronising. The stored username is kept.
void Config::delUser()
{
    store().removeObject("userCredential");
    store().removeObject("loginstatus");
    store().removeObject("userId");
}

Config::Text Config::getSeenRecommendIds() { return text("seenRecommendIds"); }
void Config::setSeenRecommendIds(const Text& ids) { putText("seenRecommendIds", ids, false); }
Config::Text Config::getMorningRecommendUpdateOfTime() { return text("morningRecommendUpdatetime"); }
void Config::setMorningRecommendUpdateOfTime(const Text& time) { putText("morningRecommendUpdatetime", time, false); }
Config::Text Config::getNightRecommendUpdateOfTime() { return text("nightRecommendUpdatetime"); }
void Config::setNightRecommendUpdateOfTime(const Text& time) { putText("nightRecommendUpdatetime", time, false); }
Config::Text Config::getSeenArticleIds() { return text("seenArticleIds"); }
void Config::setSeenArticleIds(const Text& ids) { putText("seenArticleIds", ids, false); }

void Config::saveUserCinemaId(const Json& cinemaId)
{
    // A null value writes nothing, so the cinema saved earlier stays. Numbers are saved as their
    // text.
    if (auto t = textForm(cinemaId))
        putText("userCinema", t, true);
}
Config::Text Config::getCinemaId() { return text("userCinema"); }

void Config::saveUserCinemaName(const Json& name)
{
    if (auto t = textForm(name))
        putText("userCinemaName", t, true);
}
Config::Text Config::getCinemaName() { return text("userCinemaName"); }
void Config::saveNotLoginCinemaId(const Text& ids) { putText("notloginCinemaid", ids, true); }
Config::Text Config::getNotLoginCinemaId() { return text("notloginCinemaid"); }

void Config::setUserId(const Json& userId)
{
    // Stores the raw JSON value, so getUserId has to accept either a number or a text.
    if (userId.is_null())
        store().removeObject("userId");
    else
        store().setObject("userId", userId);
}

std::int64_t Config::getUserId()
{
    Json v = store().objectForKey("userId");
    // For example a stored 42 or "42" gives 42. Anything else, including a missing key, gives 0.
    if (auto n = Number::fromJson(v))
        return n->longLongValue();
    if (v.is_string())
        if (auto n = Number::fromString(v.get_ref<const std::string&>()))
            return n->longLongValue();
    return 0;
}

Config::Text Config::getDeviceToken() { return text("deviceToken"); }
void Config::setDeviceToken(const Text& token) { putText("deviceToken", token, true); }
Config::Text Config::getGeTuiId() { return text("getuiid"); }
void Config::setGeTuiId(const Text& clientId) { putText("getuiid", clientId, true); }

void Config::saveUpLoadFlag(const Json& flag)
{
    store().setObject("uploadflag", flag);
    store().synchronize();
}
Json Config::getUpLoadFlag() { return store().objectForKey("uploadflag"); }

void Config::saveComment(const Text& value, const std::string& key)
{
    // An empty key is ignored. An empty value removes the stored comment.
    if (key.empty())
        return;
    putText(key.c_str(), value, true);
}
Config::Text Config::getComment(const std::string& key) { return key.empty() ? std::nullopt : text(key); }

void Config::removeComment(const std::string& key)
{
    Json v = store().objectForKey(key);
    // Removes only a non-empty text. An empty text or a non-text value stays stored.
    if (v.is_string() && !v.get_ref<const std::string&>().empty())
        store().removeObject(key);
}

void Config::saveHeadUrl(const Text& url) { putText("gsmhurl", url, true); }
Config::Text Config::getHeadUrl() { return text("gsmhurl"); }
void Config::saveScrollTipState(bool seen) { putText("userAddScrollTips", seen ? "YES" : "NO", true); }
bool Config::getScrollTipState() { return isYes("userAddScrollTips"); }
void Config::saveHotLineTel(const Text& tel) { putText("hotLineTel", tel, true); }
Config::Text Config::getHotLineTel() { return text("hotLineTel"); }
void Config::saveHotLineTelTime(const Text& hours) { putText("hotLineTelTime", hours, true); }
Config::Text Config::getHotLineTelTime() { return text("hotLineTelTime"); }
void Config::saveMemberFlag(const Text& flag) { putText("memberRedDot", flag, true); }
// True only for the exact text "YES", whatever text was saved.
bool Config::getMemberFlag() { return isYes("memberRedDot"); }
void Config::saveVersion(const Text& version) { putText("versionNO", version, true); }
Config::Text Config::getVersion() { return text("versionNO"); }

void Config::saveSystemDate(const Text& date, const std::string& type)
{
    // An empty type is ignored, the same as saveComment.
    if (type.empty())
        return;
    putText(type.c_str(), date, true);
}
Config::Text Config::getSystemDate(const std::string& type) { return type.empty() ? std::nullopt : text(type); }

void Config::saveEveryPull(const Text& flag) { putText("EveryPull", flag, true); }
bool Config::getEveryPull() { return isYes("EveryPull"); }
void Config::saveBaseUrl(const Text& url) { putText("baseurl", url, true); }
Config::Text Config::getBaseUrl() { return text("baseurl"); }

void Config::saveAPNSId(const Json& noticeId)
{
    store().setObject("apnsId", noticeId);
    store().synchronize();
}

Json Config::getAPNSId()
{
    Json v = store().objectForKey("apnsId");
    // A missing id reads as 0 rather than null.
    return v.is_null() ? Json(0) : v;
}

void Config::saveServicesTime(const Json& millis)
{
    store().setObject("systemTime", millis);
    store().synchronize();
}

std::optional<Number> Config::getServicesTime()
{
    Json v = store().objectForKey("systemTime");
    // A stored number or numeric text is returned. Anything else, including a missing key, gives
    // no value.
    if (auto n = Number::fromJson(v))
        return n;
    if (v.is_string())
        return Number::fromString(v.get_ref<const std::string&>());
    return std::nullopt;
}
