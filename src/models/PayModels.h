#pragma once
// Records of payment: the pay types and deadline of an order, the provider's start data
// (Alipay order string, WeChat Pay or Apple Pay parameters as JSON text), the answer to a
// payment report and the Alipay library's result.
#include "models/ZQModel.h"

struct PayTypeModle : ZQModel<PayTypeModle> {
    std::optional<Number> payTypeId;
    std::optional<std::string> payTypeCode;        // "WX_APP", "ALIPAYCASH", "SXAPPLEPAY"
    std::optional<std::string> payTypeName;

    static void fields(ZQFields<PayTypeModle>& f);
};
extern template class ZQModel<PayTypeModle>;

// The reply of "/pay/OnlineTicketPayTypeList".
struct PayModelList : ZQModel<PayModelList> {
    std::vector<std::shared_ptr<PayTypeModle>> list;
    std::optional<Number> payEndTime;              // epoch ms
    std::optional<Number> notNeedPay;              // boolean: cards and red packets cover it

    static void fields(ZQFields<PayModelList>& f);
};
extern template class ZQModel<PayModelList>;

// WeChat Pay start data.
struct WeinxinPayModel : ZQModel<WeinxinPayModel> {
    std::optional<std::string> appid;
    std::optional<std::string> partnerid;
    std::optional<std::string> prepayid;
    std::optional<std::string> package;
    std::optional<std::string> noncestr;
    std::optional<Number> timestamp;               // seconds
    std::optional<std::string> sign;

    static void fields(ZQFields<WeinxinPayModel>& f);
};
extern template class ZQModel<WeinxinPayModel>;

// Apple Pay start data: sixteen required texts passed on unchanged to the gateway.
struct ApplePayModel : ZQModel<ApplePayModel> {
    std::optional<std::string> v_mid, v_oid, v_rcvname, v_rcvaddr, v_rcvtel, v_rcvpost;
    std::optional<std::string> v_amount;           // yuan, decimal text as the server wrote it
    std::optional<std::string> v_ymd, v_orderstatus;
    std::optional<std::string> v_ordername;
    std::optional<std::string> v_moneytype, v_url, v_md5info, v_ordip, v_pmode, v_transtype;

    static void fields(ZQFields<ApplePayModel>& f);

    // The gateway request text, the authorized token's payment data as "v_paymentinfo".
    std::string gatewayRequest(const std::string& paymentInfo) const;
};
extern template class ZQModel<ApplePayModel>;

// The reply of "/pay/GetThirdPartyPayData".
struct ThirdPayModel : ZQModel<ThirdPayModel> {
    std::optional<std::string> payOrderId;
    std::optional<std::string> formXml;            // the provider's start data
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<ThirdPayModel>& f);

    // "formXml" read as WeChat Pay or Apple Pay start data; nullptr when it is no JSON object
    // or does not map (the error, when asked for, says why).
    std::shared_ptr<WeinxinPayModel> weixinPayData(Error* error = nullptr) const;
    std::shared_ptr<ApplePayModel> applePayData(Error* error = nullptr) const;
};
extern template class ZQModel<ThirdPayModel>;

// The reply of "/pay/PayReturnNotification".
struct PayReturnModel : ZQModel<PayReturnModel> {
    std::optional<Number> canContinue;             // 0: send no further reports
    // Not read; declared by the server with the types swapped, so kept raw and never failing.
    Json respStatus;
    Json respMsg;

    static void fields(ZQFields<PayReturnModel>& f);
};
extern template class ZQModel<PayReturnModel>;

// The Alipay library's result dictionary; "9000" means paid.
struct ZhifubaoModel : ZQModel<ZhifubaoModel> {
    std::optional<std::string> resultStatus;
    std::optional<std::string> result;
    std::optional<std::string> memo;

    static void fields(ZQFields<ZhifubaoModel>& f);

    bool isPaid() const { return resultStatus && *resultStatus == "9000"; }
};
extern template class ZQModel<ZhifubaoModel>;
