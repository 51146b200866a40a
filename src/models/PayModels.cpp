#include "PayModels.h"

namespace {
template <class T>
std::shared_ptr<T> mapFormXml(const std::optional<std::string>& text, Error* error)
{
    auto parsed = text ? json::parse(*text) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        if (error)
            *error = Error { ZQModelErrorDomain, 1, "formXml is not a JSON object" };
        return nullptr;
    }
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
    auto v = [](const std::optional<std::string>& s) { return s.value_or(""); };
    return "v_mid=" + v(v_mid) + "&v_oid=" + v(v_oid) + "&v_rcvname=" + v(v_rcvname) + "&v_rcvaddr=" + v(v_rcvaddr)
        + "&v_rcvtel=" + v(v_rcvtel) + "&v_rcvpost=" + v(v_rcvpost) + "&v_amount=" + v(v_amount) + "&v_ymd=" + v(v_ymd)
        + "&v_orderstatus=" + v(v_orderstatus) + "&v_ordername=" + v(v_ordername) + "&v_moneytype=" + v(v_moneytype)
        + "&v_url=" + v(v_url) + "&v_md5info=" + v(v_md5info) + "&v_paymentinfo=" + paymentInfo
        + "&v_ordip=" + v(v_ordip) + "&v_pmode=" + v(v_pmode) + "&v_transtype=" + v(v_transtype);
}
