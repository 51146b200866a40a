/*
 * Maps the payment replies into records and builds the gateway request text from an ApplePayModel.
 * ThirdPayModel keeps formXml as text. weixinPayData and applePayData parse that text only when
 * called, mapping it into their own record type through one shared helper. gatewayRequest joins
 * the ApplePayModel fields and the caller's paymentInfo into a single key=value string separated
 * by "&".
 */
#include "PayModels.h"
#include "models/TicketFieldKeys.h"

namespace {
template <class T>
std::shared_ptr<T> mapFormXml(const std::optional<std::string>& text, Error* error)
{
    // An absent formXml skips parsing, so absent, unparsable and non-object text all take the same
    // error path.
    auto parsed = text ? json::parse(*text) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        // error may be null when the caller does not want the reason; the nullptr result alone
        // then reports the failure.
        if (error)
            *error = Error { ZQModelErrorDomain, 1, "formXml is not a JSON object" };
        return nullptr;
    }
    // Past this point any failure comes from T::map, which gets the same error pointer.
    return T::map(*parsed, error);
}
} // namespace

std::shared_ptr<WeinxinPayModel> ThirdPayModel::weixinPayData(Error* error) const
{
    return mapFormXml<WeinxinPayModel>(formXml, error);
}

std::shared_ptr<ApplePayModel> ThirdPayModel::applePayData(Error* error) const
{
    return mapFormXml<ApplePayModel>(formXml, error);
}

std::string ApplePayModel::gatewayRequest(const std::string& paymentInfo) const
{
    // An absent field becomes an empty value, so its key still appears, as in
    // "&v_rcvtel=&v_rcvpost=".
    auto v = [](const std::optional<std::string>& s) { return s.value_or(""); };
    // The key order is fixed, and paymentInfo is placed between v_md5info and v_ordip.
    return "v_mid=" + v(v_mid) + "&v_oid=" + v(v_oid) + "&v_rcvname=" + v(v_rcvname) + "&v_rcvaddr=" + v(v_rcvaddr)
        + "&v_rcvtel=" + v(v_rcvtel) + "&v_rcvpost=" + v(v_rcvpost) + "&v_amount=" + v(v_amount) + "&v_ymd=" + v(v_ymd)
        + "&v_orderstatus=" + v(v_orderstatus) + "&v_ordername=" + v(v_ordername) + "&v_moneytype=" + v(v_moneytype)
        + "&v_url=" + v(v_url) + "&v_md5info=" + v(v_md5info) + "&v_paymentinfo=" + paymentInfo
        + "&v_ordip=" + v(v_ordip) + "&v_pmode=" + v(v_pmode) + "&v_transtype=" + v(v_transtype);
}

// The mapping tables.

void PayTypeModle::fields(ZQFields<PayTypeModle>& f)
{
    using S = PayTypeModle;
    ZQ_KEY(payTypeId);
    ZQ_KEY(payTypeCode);
    ZQ_KEY(payTypeName);
}
template class ZQModel<PayTypeModle>;

void PayModelList::fields(ZQFields<PayModelList>& f)
{
    using S = PayModelList;
    ZQ_KEY(list);
    ZQ_KEY(payEndTime);
    ZQ_KEY(notNeedPay);
}
template class ZQModel<PayModelList>;

void WeinxinPayModel::fields(ZQFields<WeinxinPayModel>& f)
{
    using S = WeinxinPayModel;
    ZQ_KEY(appid);
    ZQ_KEY(partnerid);
    ZQ_KEY(prepayid);
    ZQ_KEY(package);
    ZQ_KEY(noncestr);
    ZQ_KEY(timestamp);
    ZQ_KEY(sign);
}
template class ZQModel<WeinxinPayModel>;

void ApplePayModel::fields(ZQFields<ApplePayModel>& f)
{
    using S = ApplePayModel;
    // All sixteen ApplePayModel keys are marked Required, unlike any other table in this file.
    const auto r = ZQField::Required;
    ZQ_KEY(v_mid, r);
    ZQ_KEY(v_oid, r);
    ZQ_KEY(v_rcvname, r);
    ZQ_KEY(v_rcvaddr, r);
    ZQ_KEY(v_rcvtel, r);
    ZQ_KEY(v_rcvpost, r);
    ZQ_KEY(v_amount, r);
    ZQ_KEY(v_ymd, r);
    ZQ_KEY(v_orderstatus, r);
    ZQ_KEY(v_ordername, r);
    ZQ_KEY(v_moneytype, r);
    ZQ_KEY(v_url, r);
    ZQ_KEY(v_md5info, r);
    ZQ_KEY(v_ordip, r);
    ZQ_KEY(v_pmode, r);
    ZQ_KEY(v_transtype, r);
}
template class ZQModel<ApplePayModel>;

void ThirdPayModel::fields(ZQFields<ThirdPayModel>& f)
{
    using S = ThirdPayModel;
    ZQ_KEY(payOrderId);
    // formXml is mapped as text and is parsed only when weixinPayData or applePayData is called.
    ZQ_KEY(formXml);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<ThirdPayModel>;

void PayReturnModel::fields(ZQFields<PayReturnModel>& f)
{
    using S = PayReturnModel;
    ZQ_KEY(canContinue);
    ZQ_KEY(respStatus);
    ZQ_KEY(respMsg);
}
template class ZQModel<PayReturnModel>;

void ZhifubaoModel::fields(ZQFields<ZhifubaoModel>& f)
{
    using S = ZhifubaoModel;
    ZQ_KEY(resultStatus);
    ZQ_KEY(result);
    ZQ_KEY(memo);
}
template class ZQModel<ZhifubaoModel>;
