#pragma once
// Paying an order: its pay types and deadline, the provider's start data, the payment report,
// the order-status poll, and the order of a member-card purchase.
//
// "/pay/PayReturnNotification" counts -119 as success like 1. On "/pay/GetThirdPartyPayData"
// for WeChat Pay the caller takes -37 as already paid.
#include "models/MemberModels.h"
#include "models/OrderModels.h"
#include "models/PayModels.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ServicesPay {
public:
    using Failure = std::function<void(const Error&)>;
    using Text = std::optional<std::string>;
    template <class T>
    using Success = std::function<void(std::shared_ptr<T>)>;

    static constexpr long kPayReturnAlsoSuccess = -119;

    static void getPayWayList(const Text& orderId, Success<PayModelList> success, Failure failure);
    // "requestTime": the number of status polls so far, as decimal text; "payOrderId" of the payment.
    static void payReturn(const Text& requestTime, const Text& payOrderId, Success<PayReturnModel> success,
                          Failure failure);
    static void orderCycle(const std::string& orderId, Success<OrderWhileModel> success, Failure failure);
    // "payTypeId" is sent as decimal text.
    static void getPayDetial(const std::string& orderId, long payType, Success<ThirdPayModel> success, Failure failure);
    // "/order/createCinemaCardOrder": "supplierId" is the number 1 here; "redPacketIds" only
    // when there are red packets.
    static void buyMemberCard(std::int64_t cinemaId, std::int64_t cinemaCardItemId,
                              const std::vector<std::int64_t>& redPackets, Success<MemberCardModel> success,
                              Failure failure);
};
