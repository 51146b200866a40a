#pragma once
// The ids, keys and secrets the app registers with outside libraries (analytics, push,
// WeChat, QQ, Weibo, Apple Pay, the performance agent). They ship in resources/keys.json;
// each one can be overridden by the environment variable ZENTIQ_KEY_<NAME> where <NAME> is
// the file's key in upper case (e.g. "wechat_app_secret" -> ZENTIQ_KEY_WECHAT_APP_SECRET).
// Never log these values.
#include <string>

namespace AppKeys {
// Any key by its name in keys.json; an empty text when neither the file nor the
// environment gives it.
std::string value(const std::string& name);

std::string perfAgentKey();         // "perf_agent_key"
std::string analyticsAppKey();      // "analytics_app_key"; also the request header's "a"
std::string wechatAppId();          // "wechat_app_id"; also the scheme of WeChat callbacks
std::string wechatAppSecret();      // "wechat_app_secret"
std::string weiboAppKey();          // "weibo_app_key"; callbacks use "wb" + this key
std::string qqAppId();              // "qq_app_id"; callbacks use "tencent" + this id
std::string pushAppId();            // "push_app_id"
std::string pushAppKey();           // "push_app_key"
std::string pushAppSecret();        // "push_app_secret"
std::string applePayMerchantId();   // "applepay_merchant_id"
std::string applePayMerchantName(); // "applepay_merchant_name": the payment sheet's label
std::string alipayScheme();         // "alipay_scheme": the return scheme of Alipay payments
std::string customerServiceTel();   // "customer_service_tel": the number users are asked to call

// The callback schemes derived from the keys above.
std::string weiboScheme();          // "wb" + weibo app key
std::string qqScheme();             // "tencent" + qq app id

// Forget the file read so far (tests that point the resources elsewhere).
void reloadForTesting();
} // namespace AppKeys
