#pragma once
// The account calls: keepalive of a stored login, the one-time key for scrambled passwords,
// SMS codes, registration, the check of a WeChat, QQ or Weibo sign-in, the default avatars and
// logout (ticketing endpoint); the user's own profile and follower list (content endpoint).
#include "models/UserModel.h"
#include "net/RequestResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HttpTask;

class ServicesUser {
public:
    using Failure = std::function<void(const Error&)>;
    // The three operations that hand the request first on both failure paths.
    using TaskFailure = std::function<void(const std::shared_ptr<HttpTask>&, const Error&)>;
    using StatusSuccess = std::function<void(std::shared_ptr<RequestResult>)>;
    using Text = std::optional<std::string>;

    // "/account/keepalive", no body; the RequestResult carries the renewed credential.
    static void keepLogin(StatusSuccess success, Failure failure);
    // "/account/require" {"mobileno"}; success gets the reply's "nonce" (nullopt when none).
    static void requestLogin(const Text& mobileNo, std::function<void(Text)> success, TaskFailure failure);
    // Content "/user/info/get" {"width"}; "b" mapped as it is (nullptr when missing).
    static void getMyInfo(std::function<void(std::shared_ptr<UserModel>)> success, Failure failure);
    // Content "/user/follower/list" {"user_id", "page_no"}, or {"page_no"} for user id 0.
    static void getUserFollowerList(std::int64_t userId, std::int64_t page,
                                    std::function<void(std::shared_ptr<UserListModel>)> success, Failure failure);
    // "/thirdPartyLogin/checkThirdLoginData"; status read from the reply itself.
    static void checkThirdLoginData(const std::string& accessToken, const std::string& unionId, long loginType,
                                    long authorizeStatus,
                                    std::function<void(std::shared_ptr<ThirdLoginDataModel>)> success,
                                    Failure failure);
    // "/account/sendSms" {"mobile_no", "reason", "unionId"}.
    static void sendSms(const std::string& mobileNo, const std::string& reason, const std::string& unionId,
                        std::function<void(std::shared_ptr<SendSmsModel>)> success, TaskFailure failure);
    // "/account/register": the password scrambled with the SMS code, "" for an empty password.
    static void userRegister(const std::string& mobileNo, const std::string& smsCode, const std::string& password,
                             const std::string& unionId, std::function<void(std::shared_ptr<RegisterModel>)> success,
                             TaskFailure failure);
    // "/user/getDefaultHeadImgList", no body; the entries of "headImgList".
    static void getDefaultHeadImgList(std::function<void(std::vector<std::shared_ptr<HeadImgListModel>>)> success,
                                      Failure failure);
    // "/account/accountLogout" {"deviceToken", "getuiClientId"}.
    static void loginLogout(const Text& deviceToken, const Text& clientId, StatusSuccess success, Failure failure);
};
