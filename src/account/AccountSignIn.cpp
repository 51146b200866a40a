/*
 * Helpers that the sign-in screens share, plus the phone sign-in chain. PhoneLogin::start copies
 * the chain into every callback and asks ServicesUser for a one-time key. It can check the network
 * once, then postLogin scrambles the password with the key and posts "/account/login". Each
 * outcome ends in at most one of the copy's handlers. signInUserId, storeSignIn, postSignIn and
 * popLater are what a screen calls once signedIn has run.
 */
#include "AccountSignIn.h"

#include "core/Config.h"
#include "core/Tool.h"
#include "net/ZQClient.h"
#include "net/ZQNetWorkRequest.h"
#include "net/ZQNetWorkState.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "services/ServicesUser.h"

namespace account {

Json signInUserId(const Json& reply)
{
    // A number, or a non-empty string, counts as an id. An empty string or any other type falls
    // through to "b"."user_id", which is taken whenever it is present and not null.
    if (const Json* id = json::find(reply, "userId"); id && (id->is_number() || (id->is_string() && !id->get<std::string>().empty())))
        return *id;
    if (const Json* b = json::find(reply, "b"))
        if (const Json* id = json::find(*b, "user_id"); id && !id->is_null())
            return *id;
    return nullptr;
}

void storeSignIn(const std::optional<std::string>& userName, const std::string& credential, const Json& userId)
{
    if (userName)
        Config::saveUserName(userName);
    Config::saveUserCredential(credential);
    // A null id, as signInUserId returns for a reply with neither field, skips setUserId.
    if (!userId.is_null())
        Config::setUserId(userId);
}

void postSignIn(std::initializer_list<const char*> names, const std::shared_ptr<ViewController>& screen)
{
    for (const char* name : names)
        NotificationCenter::defaultCenter().post(name, screen, nullptr, screen.get());
}

void popLater(const std::shared_ptr<ViewController>& screen, double seconds, bool toRoot)
{
    std::weak_ptr<ViewController> weak = screen;
    // The key is the screen plus "toMain", so a second call for one screen replaces the pending
    // one. The lambda keeps only the weak pointer, so the delay does not keep the screen alive.
    RunLoop::main().afterKeyed(screen.get(), "toMain", seconds, [weak, toRoot] {
        auto s = weak.lock();
        auto nav = s ? s->navigationController() : nullptr;
        if (!nav)
            return;
        if (toRoot)
            nav->popToRootViewController(true);
        else
            nav->popViewController(true);
    });
}

namespace {

void postLogin(const PhoneLogin& chain, const std::string& nonce)
{
    // No key, no request: the password never leaves unscrambled.
    auto scrambled = Tool::xorKey(chain.password, nonce);
    // When the key cannot scramble the password, the chain ends through keyFailed, as for a
    // missing key.
    if (!scrambled) {
        if (chain.keyFailed)
            chain.keyFailed(Error { kRequestFailed, 0, {} });
        return;
    }
    Json body = { { "mobileno", chain.mobile },
                  { "passwd", *scrambled },
                  { "deviceToken", Tool::urlIsNull(Config::getDeviceToken()) },
                  { "getuiClientId", Tool::urlIsNull(Config::getGeTuiId()) } };
    ZQNetWorkRequest::POST(
        ZQServer::ticketUrl("/account/login"), body,
        [chain](const std::shared_ptr<HttpTask>&, const Json& reply) {
            zqclient::logReply(reply);
            auto head = RequestResult::map(reply);
            if (head && head->respStatus == 1) {
                if (chain.signedIn)
                    chain.signedIn(reply, *head);
            } else if (chain.refused) {
                // A reply with no head, or a head without respMsg, is refused with kRequestFailed.
                chain.refused(head && head->respMsg ? *head->respMsg : std::string(kRequestFailed));
            }
        },
        [chain](const std::shared_ptr<HttpTask>&, const Error& error) {
            if (chain.failed)
                chain.failed(zqclient::transportError(error));
        });
}

} // namespace

void PhoneLogin::start() const
{
    // Every callback carries this copy, so the handlers and what they capture outlive the caller's
    // PhoneLogin.
    PhoneLogin chain = *this;
    ServicesUser::requestLogin(
        mobile,
        [chain](std::optional<std::string> nonce) {
            // An empty key counts as no key.
            if (!nonce || nonce->empty()) {
                if (chain.keyFailed)
                    chain.keyFailed(Error { kRequestFailed, 0, {} });
                return;
            }
            if (!chain.checkNetwork) {
                postLogin(chain, *nonce);
                return;
            }
            ZQNetWorkState::getNetWorkStateOnce([chain, key = *nonce](int state) {
                if (state == 0) {
                    if (chain.noNetwork)
                        chain.noNetwork();
                    return;
                }
                postLogin(chain, key);
            });
        },
        [chain](const std::shared_ptr<HttpTask>&, const Error& error) {
            if (chain.keyFailed)
                chain.keyFailed(error);
        });
}

} // namespace account
