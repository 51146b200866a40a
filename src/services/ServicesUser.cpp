/*
 * Builds the account and profile requests and hands each one to a ZQClient helper that decides how
 * the reply is judged. Status calls cover keepalive and logout, content calls map "b" to a model,
 * directStatusRecord maps a record from a reply that carries its own status, and list reads a
 * named member. Ticketing calls go to ZQServer::ticketUrl and the profile calls to contentUrl.
 * requestLogin alone builds its own POST, so that on success it can pass on the reply's "nonce"
 * instead of the head.
 */
#include "ServicesUser.h"

#include "net/ZQClient.h"
#include "core/Tool.h"

void ServicesUser::keepLogin(StatusSuccess success, Failure failure)
{
    ZQClient::status(ZQServer::ticketUrl("/account/keepalive"), nullptr, std::move(success), std::move(failure));
}

void ServicesUser::requestLogin(const Text& mobileNo, std::function<void(Text)> success, TaskFailure failure)
{
    // Wrapped once so that the status handler and the transport path report through the same
    // function; an empty failure stays empty, and the checks below skip it.
    ZQTaskFailure f = failure ? ZQTaskFailure(std::move(failure)) : ZQTaskFailure();
    ZQNetWorkRequest::POST(
        ZQServer::ticketUrl("/account/require"), Json { { "mobileno", Tool::urlIsNull(mobileNo) } },
        [success, f](const std::shared_ptr<HttpTask>& task, const Json& reply) {
            // A status reply whose success hands over the one-time key instead of the head.
            ZQClient::handleStatus(task, reply, {},
                                   [success, &reply](std::shared_ptr<RequestResult>) {
                                       // A missing or unreadable "nonce" reaches success as
                                       // nullopt; it is not turned into a failure.
                                       Text nonce;
                                       if (const Json* n = json::find(reply, "nonce"))
                                           zqmodel::readText(*n, nonce);
                                       if (success)
                                           success(std::move(nonce));
                                   },
                                   f);
        },
        [f](const std::shared_ptr<HttpTask>& task, const Error& error) {
            if (f)
                f(task, zqclient::transportError(error));
        });
}

void ServicesUser::getMyInfo(std::function<void(std::shared_ptr<UserModel>)> success, Failure failure)
{
    // requireBody off lets a reply that lacks "b" reach success, rather than failure.
    ZQClient::content<UserModel>(ZQServer::contentUrl("/user/info/get"),
                                 Json { { "width", Tool::getLoadImageDeviceWidth() } }, std::move(success),
                                 std::move(failure), { .objectTest = false, .requireBody = false });
}

void ServicesUser::getUserFollowerList(std::int64_t userId, std::int64_t page,
                                       std::function<void(std::shared_ptr<UserListModel>)> success, Failure failure)
{
    Json body = Json::object();
    // User id 0 leaves "user_id" out of the body; any other id, a negative one included, is sent.
    if (userId != 0)
        body["user_id"] = userId;
    body["page_no"] = page;
    ZQClient::content<UserListModel>(ZQServer::contentUrl("/user/follower/list"), body, std::move(success),
                                     std::move(failure), { .requireBody = false });
}

void ServicesUser::checkThirdLoginData(const std::string& accessToken, const std::string& unionId, long loginType,
                                       long authorizeStatus,
                                       std::function<void(std::shared_ptr<ThirdLoginDataModel>)> success,
                                       Failure failure)
{
    Json body = { { "loginType", loginType },
                  { "authorizeStatus", authorizeStatus },
                  { "accessToken", accessToken },
                  { "unionId", unionId } };
    // Like sendSms and userRegister, this call turns the .log option off; each of the three bodies
    // carries a token, a code or a password.
    ZQClient::directStatusRecord<ThirdLoginDataModel>(ZQServer::ticketUrl("/thirdPartyLogin/checkThirdLoginData"),
                                                      body, std::move(success), std::move(failure),
                                                      { .log = false });
}

void ServicesUser::sendSms(const std::string& mobileNo, const std::string& reason, const std::string& unionId,
                           std::function<void(std::shared_ptr<SendSmsModel>)> success, TaskFailure failure)
{
    Json body = { { "mobile_no", mobileNo }, { "reason", reason }, { "unionId", unionId } };
    ZQClient::directStatusRecord<SendSmsModel>(ZQServer::ticketUrl("/account/sendSms"), body, std::move(success),
                                               std::move(failure), { .objectTest = false, .log = false });
}

void ServicesUser::userRegister(const std::string& mobileNo, const std::string& smsCode, const std::string& password,
                                const std::string& unionId,
                                std::function<void(std::shared_ptr<RegisterModel>)> success, TaskFailure failure)
{
    // The SMS code is the key; an empty password is sent as "", and so is a scrambled result that
    // Tool::xorKey returns as nullopt, so the two cases look the same in the body.
    std::string scrambled = password.empty() ? std::string() : Tool::xorKey(password, smsCode).value_or("");
    Json body = { { "mobileno", mobileNo }, { "sms_code", smsCode }, { "passwd", scrambled }, { "unionId", unionId } };
    ZQClient::directStatusRecord<RegisterModel>(ZQServer::ticketUrl("/account/register"), body, std::move(success),
                                                std::move(failure), { .objectTest = false, .log = false });
}

void ServicesUser::getDefaultHeadImgList(
    std::function<void(std::vector<std::shared_ptr<HeadImgListModel>>)> success, Failure failure)
{
    ZQClient::list<HeadImgListModel>(ZQServer::ticketUrl("/user/getDefaultHeadImgList"), nullptr, std::move(success),
                                     std::move(failure), { .member = "headImgList" });
}

void ServicesUser::loginLogout(const Text& deviceToken, const Text& clientId, StatusSuccess success, Failure failure)
{
    // Both ids go through Tool::urlIsNull, as the mobile number does in requestLogin.
    Json body = { { "deviceToken", Tool::urlIsNull(deviceToken) }, { "getuiClientId", Tool::urlIsNull(clientId) } };
    ZQClient::status(ZQServer::ticketUrl("/account/accountLogout"), body, std::move(success), std::move(failure));
}
