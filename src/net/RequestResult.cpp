/*
 * Binds each reply record's JSON keys to its members, pairing every key string with a member
 * pointer, so that ZQModel can map a reply onto the record. Each record's ZQModel is explicitly
 * instantiated here to match the extern template declarations in the header.
 */
#include "RequestResult.h"

#include "models/ZQFields.h"

void RequestResult::fields(ZQFields<RequestResult>& f)
{
    f("respStatus", &RequestResult::respStatus);
    f("respMsg", &RequestResult::respMsg);
    f("credential", &RequestResult::credential);
}
template class ZQModel<RequestResult>;

void ResponseHeadModel::fields(ZQFields<ResponseHeadModel>& f)
{
    f("s", &ResponseHeadModel::status);
    f("m", &ResponseHeadModel::message);
    f("c", &ResponseHeadModel::credential);
}
template class ZQModel<ResponseHeadModel>;

void PwdRequireModel::fields(ZQFields<PwdRequireModel>& f)
{
    f("respStatus", &PwdRequireModel::respStatus);
    f("respMsg", &PwdRequireModel::respMsg);
    f("seq", &PwdRequireModel::seq);
    f("nonce", &PwdRequireModel::nonce);
}
template class ZQModel<PwdRequireModel>;
