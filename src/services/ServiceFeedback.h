#pragma once
// Sending a feedback message (ticketing endpoint).
#include "net/RequestResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ServiceFeedback {
public:
    // "/feedback/addFeedback" {"feedbackType": text, "feedbackContent", "email", "imageList": the
    // uploaded pictures' paths, "clientVersion": the system version, "deviceName"}; status reply.
    static void upLoadFeedbackContent(std::int64_t feedbackType, const std::string& feedbackContent,
                                      const std::string& email, const std::vector<std::string>& imageList,
                                      std::function<void(std::shared_ptr<RequestResult>)> success,
                                      std::function<void(const Error&)> failure);
};
