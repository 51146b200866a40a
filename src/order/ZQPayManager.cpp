/*
 * Turns the server's pay records into calls on the Alipay and WeChat SDKs, and the Apple Pay
 * record into a gateway request string.
 */
#include "order/ZQPayManager.h"

#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Log.h"
#include "platform/sdk/Alipay.h"
#include "platform/sdk/WeChat.h"

void ZQPayManager::zhifubaoPay(const std::string& orderString, std::function<void(std::shared_ptr<ZhifubaoModel>)> callback)
{
    AlipaySDK::defaultService().payOrder(orderString, AppKeys::alipayScheme(), [callback](const Json& resultDic) {
        Error error;
        // A record that does not parse is logged, and the callback still runs with the null model.
        auto model = ZhifubaoModel::map(resultDic, &error);
        if (!model)
            Log::line("ZQPayManager: the Alipay result does not read: " + error.message());
        if (callback)
            callback(model);
    });
}

bool ZQPayManager::weixinPay(const WeinxinPayModel& model)
{
    auto request = std::make_shared<wechat::PayReq>();
    // Missing fields are sent as empty strings.
    request->partnerId = model.partnerid.value_or("");
    request->prepayId = model.prepayid.value_or("");
    request->package = model.package.value_or("");
    request->nonceStr = model.noncestr.value_or("");
    // A missing time stamp is sent as 0; larger values are cut to 32 bits by the cast.
    request->timeStamp = model.timestamp ? static_cast<std::uint32_t>(model.timestamp->longLongValue()) : 0;
    request->sign = model.sign.value_or("");
    // The result is sendReq's answer, not the outcome of the payment.
    return WeChatApi::sendReq(request);
}

std::string ZQPayManager::PayNormaWith(const std::string& token, const ApplePayModel& model)
{
    return model.gatewayRequest(token);
}
