#pragma once
// The Alipay client library: pay with the server-signed order string and the app's return
// scheme; the result is a dictionary with "resultStatus" ("9000" paid, "6001" cancelled,
// "4000" failed), "memo" and "result". With the Alipay app the result returns through the
// callback URL "<scheme>://safepay/?result=<JSON>", which the application delegate hands to
// processOrderWithPaymentResult; the pay call's own callback then gets it.
#include "platform/foundation/Json.h"
#include <functional>
#include <string>

class AlipaySDK {
public:
    using Callback = std::function<void(const Json& resultDic)>;

    static AlipaySDK& defaultService();

    void payOrder(const std::string& orderString, const std::string& fromScheme, Callback callback);
    // A payment result URL (host "safepay"): the pending pay call's callback gets the result;
    // when no pay call is pending (the app was restarted meanwhile), `callback` gets it.
    void processOrderWithPaymentResult(const std::string& url, Callback callback);
    // An authorization result URL (host "platformapi").
    void processAuthResult(const std::string& url, Callback callback);

    // The order strings handed to pay so far (tests).
    const std::vector<std::string>& orders() const { return _orders; }
    void resetForTesting();

    // The order id the simulated wallet pays for: "out_trade_no" or "orderId" in the order
    // string.
    static std::string orderIdOf(const std::string& orderString);

private:
    Callback _pending;
    std::vector<std::string> _orders;
};
