/*
 * Looks up the app's service keys by name. A non-empty environment variable wins, then a string in
 * the bundled keys.json resource, and otherwise the result is an empty string. The resource is
 * parsed once, lazily, under gMutex, and reloadForTesting clears it so the next lookup reads it
 * again.
 */
#include "AppKeys.h"

#include "Json.h"
#include "Paths.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace AppKeys {
namespace {

std::mutex gMutex;
bool gLoaded = false;
Json gFile = Json::object();

const Json& file()
{
    // Runs only with gMutex held. A missing resource, or one that is not a JSON object, leaves an
    // empty object, and gLoaded stops any later attempt.
    if (!gLoaded) {
        gLoaded = true;
        gFile = Json::object();
        if (auto text = Resources::text("keys", "json")) {
            if (auto parsed = json::parse(*text); parsed && parsed->is_object())
                gFile = std::move(*parsed);
        }
    }
    return gFile;
}

std::string envName(const std::string& name)
{
    // Letters and digits are upper-cased and any other character becomes an underscore, so
    // "perf_agent_key" maps to ZENTIQ_KEY_PERF_AGENT_KEY.
    std::string env = "ZENTIQ_KEY_";
    for (char c : name)
        env += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
    return env;
}

} // namespace

std::string value(const std::string& name)
{
    // The environment is read before the lock is taken, so an override never loads the file.
    if (const char* env = std::getenv(envName(name).c_str()); env && *env)
        return env;
    std::lock_guard lock(gMutex);
    const Json& keys = file();
    // Keys that are absent or hold a non-string value read as empty.
    if (const Json* v = json::find(keys, name); v && v->is_string())
        return v->get<std::string>();
    return {};
}

std::string perfAgentKey() { return value("perf_agent_key"); }
std::string analyticsAppKey() { return value("analytics_app_key"); }
std::string wechatAppId() { return value("wechat_app_id"); }
std::string wechatAppSecret() { return value("wechat_app_secret"); }
std::string weiboAppKey() { return value("weibo_app_key"); }
std::string qqAppId() { return value("qq_app_id"); }
std::string pushAppId() { return value("push_app_id"); }
std::string pushAppKey() { return value("push_app_key"); }
std::string pushAppSecret() { return value("push_app_secret"); }
std::string applePayMerchantId() { return value("applepay_merchant_id"); }
std::string applePayMerchantName() { return value("applepay_merchant_name"); }
std::string alipayScheme() { return value("alipay_scheme"); }
std::string customerServiceTel() { return value("customer_service_tel"); }
std::string weiboScheme() { return "wb" + weiboAppKey(); }
std::string qqScheme() { return "tencent" + qqAppId(); }

void reloadForTesting()
{
    std::lock_guard lock(gMutex);
    gLoaded = false;
    gFile = Json::object();
}

} // namespace AppKeys
