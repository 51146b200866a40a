/*
 * Sends one feedback message, adding the device's system version and device name to what the user
 * entered.
 */
#include "ServiceFeedback.h"

#include "net/ZQClient.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"

void ServiceFeedback::upLoadFeedbackContent(std::int64_t feedbackType, const std::string& feedbackContent,
                                            const std::string& email, const std::vector<std::string>& imageList,
                                            std::function<void(std::shared_ptr<RequestResult>)> success,
                                            std::function<void(const Error&)> failure)
{
    // The type goes as decimal text, so 3 is sent as "3". A missing device name becomes an empty
    // string, so the "deviceName" key is always present.
    Json body = { { "feedbackType", std::to_string(feedbackType) },
                  { "feedbackContent", feedbackContent },
                  { "email", email },
                  { "imageList", imageList },
                  { "clientVersion", Device::current().systemVersion() },
                  { "deviceName", Tool::getDeviceName().value_or("") } };
    ZQClient::status(ZQServer::ticketUrl("/feedback/addFeedback"), body, std::move(success), std::move(failure));
}
