#pragma once
// What the login, registration and password-reset screens share about ending a sign-in: the
// settings written, the notifications posted, the delayed pop, and the phone sign-in chain
// (one-time key, then "/account/login" with the password scrambled by it). Each screen keeps
// its own messages and choices.
#include "net/RequestResult.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace account {

// The refusal shown when a success carries no one-time key.
inline constexpr const char* kRequestFailed = "请求失败，请重试";
inline constexpr const char* kNoNetwork = "世界上最遥远的距离就是没网";

// The user id of a "/account/login" reply: the top-level "userId", else "b"."user_id"; null
// when it has neither.
Json signInUserId(const Json& reply);

// Stores a sign-in: the login name when given (phone sign-ins), the credential, and the user
// id when known; an unknown id leaves the stored one.
void storeSignIn(const std::optional<std::string>& userName, const std::string& credential, const Json& userId);

// Posts the named notifications in order, the screen as object.
void postSignIn(std::initializer_list<const char*> names, const std::shared_ptr<ViewController>& screen);

// `seconds` later pops the navigation to its root (`toRoot`) or pops `screen` only. The screen
// is held weakly: one that is gone by then pops nothing. A new call replaces a pending one.
void popLater(const std::shared_ptr<ViewController>& screen, double seconds, bool toRoot);

// The phone sign-in chain. Every handler is optional.
struct PhoneLogin {
    std::string mobile;
    std::string password;
    // Ask the network state once before posting the login (registration and reset do).
    bool checkNetwork = false;

    // The key request was refused or failed, or its success carried no key.
    std::function<void(const Error&)> keyFailed;
    std::function<void()> noNetwork;
    // "respStatus" 1: the whole reply and its head.
    std::function<void(const Json& reply, const RequestResult& head)> signedIn;
    std::function<void(const std::string& respMsg)> refused;
    std::function<void(const Error&)> failed;

    // Sends the chain. The handlers keep whatever they capture alive until they have run.
    void start() const;
};

} // namespace account
