#pragma once
// The three hand-offs between the server's pay data and the payment providers' libraries:
// the Alipay order string, the WeChat Pay request and the Apple Pay gateway form.
#include "models/PayModels.h"

#include <functional>
#include <memory>
#include <string>

class ZQPayManager {
public:
    // Pays the server-signed order string with the app's return scheme. The callback gets the
    // result dictionary as a record, or null when it does not read as one (not paid).
    static void zhifubaoPay(const std::string& orderString, std::function<void(std::shared_ptr<ZhifubaoModel>)> callback);
    // Sends the pay request (partner, prepay id, package, nonce, time stamp, sign; not the app
    // id) to WeChat. The outcome arrives as "notifition_weixinpaysuccess" when paid.
    static bool weixinPay(const WeinxinPayModel& model);
    // The gateway form of the payment: the model's values as they are, the token's data as
    // "v_paymentinfo" between "v_md5info" and "v_ordip".
    static std::string PayNormaWith(const std::string& token, const ApplePayModel& model);
};
