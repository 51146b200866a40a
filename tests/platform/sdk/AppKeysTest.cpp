/*
 * Checks that AppKeys reads shipped values from its settings file and lets an environment variable
 * override each one. The variable is named ZENTIQ_KEY_ plus the upper-cased key name, and an empty
 * value is ignored. reloadForTesting runs first so values loaded by earlier tests do not carry
 * over.
 */
#include "../device/DeviceTestSupport.h"

#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Log.h"

#include <cstdlib>

namespace {

TEST(AppKeysTest, ShippedKeysComeFromTheSettingsFileAndTheEnvironmentOverridesThem)
{
    AppKeys::reloadForTesting();
    struct Case {
        const char* name;
        std::string (*get)();
        const char* shipped;
    } cases[] = {
        { "analytics_app_key", AppKeys::analyticsAppKey, "a14f8e848e40ac35d3598189" },
        { "wechat_app_id", AppKeys::wechatAppId, "wx1bec96d264fe14cd" },
        { "wechat_app_secret", AppKeys::wechatAppSecret, "3e3003617e33318125f8bf762b76ad8a" },
        { "weibo_app_key", AppKeys::weiboAppKey, "3817465920" },
        { "qq_app_id", AppKeys::qqAppId, "1209846273" },
        { "push_app_secret", AppKeys::pushAppSecret, "Hn7SoQr4TeEa5UjNv0JjPu" },
        { "applepay_merchant_id", AppKeys::applePayMerchantId, "zezedavu.dir.ivedizivuzoroz" },
        { "alipay_scheme", AppKeys::alipayScheme, "zhifubao.zentiq" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.get(), c.shipped);
        // Example: wechat_app_id becomes ZENTIQ_KEY_WECHAT_APP_ID. toupper gets an unsigned char
        // because passing a negative char to it is undefined.
        std::string env = "ZENTIQ_KEY_" + std::string(c.name);
        for (auto& ch : env)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        ::setenv(env.c_str(), "override-1", 1);
        EXPECT_EQ(c.get(), "override-1");
        ::setenv(env.c_str(), "", 1); // an empty value does not count
        EXPECT_EQ(c.get(), c.shipped);
        ::unsetenv(env.c_str());
    }
    // weiboScheme and qqScheme are derived from the shipped weibo key and qq id by a fixed prefix.
    EXPECT_EQ(AppKeys::weiboScheme(), "wb3817465920");
    EXPECT_EQ(AppKeys::qqScheme(), "tencent1209846273");
    // An unknown key yields an empty string rather than failing.
    EXPECT_EQ(AppKeys::value("no_such_key"), "");
}

} // namespace
