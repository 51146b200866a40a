#pragma once
// The heads of the two endpoints' replies and the one-time-key reply of the account screens.
#include "models/ZQModel.h"

// The flat head of every ticketing reply.
struct RequestResult : ZQModel<RequestResult> {
    long long respStatus = 0;              // required; 1 = success
    std::optional<std::string> respMsg;    // the server's message: the failure's text
    std::optional<std::string> credential; // a new credential (login, registration, keepalive)

    static void fields(ZQFields<RequestResult>& f);
};
extern template class ZQModel<RequestResult>;

// The "h" object of a content reply; the only record whose members are named apart from
// their keys.
struct ResponseHeadModel : ZQModel<ResponseHeadModel> {
    std::optional<Number> status;          // "s": 200 = success
    std::optional<std::string> message;    // "m": the failure's text, or the licence text
    std::optional<std::string> credential; // "c"

    static void fields(ZQFields<ResponseHeadModel>& f);
};
extern template class ZQModel<ResponseHeadModel>;

// Reply of "/account/passwordRequireCode".
struct PwdRequireModel : ZQModel<PwdRequireModel> {
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;
    Json seq;                              // not read; kept raw so that it can never fail the record
    std::optional<std::string> nonce;      // the one-time key the password is scrambled with

    static void fields(ZQFields<PwdRequireModel>& f);
};
extern template class ZQModel<PwdRequireModel>;
