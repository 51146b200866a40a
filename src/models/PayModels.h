#pragma once
// Records of payment: the pay types and deadline of an order, the provider's start data
// (Alipay order string, WeChat Pay or Apple Pay parameters as JSON text), the answer to a
// payment report and the Alipay library's result.
#include "models/TicketFieldKeys.h"

struct PayTypeModle : ZQModel<PayTypeModle> {
    std::optional<Number> payTypeId;
    std::optional<std::string> payTypeCode;        // "WX_APP", "ALIPAYCASH", "SXAPPLEPAY"
    std::optional<std::string> payTypeName;

    static void fields(ZQFields<PayTypeModle>& f)
    {
        using S = PayTypeModle;
        ZQ_KEY(payTypeId);
        ZQ_KEY(payTypeCode);
        ZQ_KEY(payTypeName);
    }
};

// The reply of "/pay/OnlineTicketPayTypeList".
struct PayModelList : ZQModel<PayModelList> {
    std::vector<std::shared_ptr<PayTypeModle>> list;
    std::optional<Number> payEndTime;              // epoch ms
    std::optional<Number> notNeedPay;              // boolean: cards and red packets cover it

    static void fields(ZQFields<PayModelList>& f)
    {
        using S = PayModelList;
        ZQ_KEY(list);
        ZQ_KEY(payEndTime);
        ZQ_KEY(notNeedPay);
    }
};

// WeChat Pay start data.
struct WeinxinPayModel : ZQModel<WeinxinPayModel> {
    std::optional<std::string> appid;
    std::optional<std::string> partnerid;
    std::optional<std::string> prepayid;
    std::optional<std::string> package;
    std::optional<std::string> noncestr;
    std::optional<Number> timestamp;               // seconds
    std::optional<std::string> sign;

    static void fields(ZQFields<WeinxinPayModel>& f)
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
};

// Apple Pay start data: sixteen required texts passed on unchanged to the gateway.
struct ApplePayModel : ZQModel<ApplePayModel> {
    std::optional<std::string> v_mid, v_oid, v_rcvname, v_rcvaddr, v_rcvtel, v_rcvpost;
    std::optional<std::string> v_amount;           // yuan, decimal text as the server wrote it
    std::optional<std::string> v_ymd, v_orderstatus;
    std::optional<std::string> v_ordername;
    std::optional<std::string> v_moneytype, v_url, v_md5info, v_ordip, v_pmode, v_transtype;

    static void fields(ZQFields<ApplePayModel>& f)
    {
        using S = ApplePayModel;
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

    // The gateway request text, the authorized token's payment data as "v_paymentinfo".
    std::string gatewayRequest(const std::string& paymentInfo) const;
};

// The reply of "/pay/GetThirdPartyPayData".
struct ThirdPayModel : ZQModel<ThirdPayModel> {
    std::optional<std::string> payOrderId;
    std::optional<std::string> formXml;            // the provider's start data
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;

    static void fields(ZQFields<ThirdPayModel>& f)
    {
        using S = ThirdPayModel;
        ZQ_KEY(payOrderId);
        ZQ_KEY(formXml);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }

    // "formXml" read as WeChat Pay or Apple Pay start data; nullptr when it is no JSON object
    // or does not map (the error, when asked for, says why).
    std::shared_ptr<WeinxinPayModel> weixinPayData(Error* error = nullptr) const;
    std::shared_ptr<ApplePayModel> applePayData(Error* error = nullptr) const;
};

// The reply of "/pay/PayReturnNotification".
struct PayReturnModel : ZQModel<PayReturnModel> {
    std::optional<Number> canContinue;             // 0: send no further reports
    // Not read; declared by the server with the types swapped, so kept raw and never failing.
    Json respStatus;
    Json respMsg;

    static void fields(ZQFields<PayReturnModel>& f)
    {
        using S = PayReturnModel;
        ZQ_KEY(canContinue);
        ZQ_KEY(respStatus);
        ZQ_KEY(respMsg);
    }
};

// The Alipay library's result dictionary; "9000" means paid.
struct ZhifubaoModel : ZQModel<ZhifubaoModel> {
    std::optional<std::string> resultStatus;
    std::optional<std::string> result;
    std::optional<std::string> memo;

    static void fields(ZQFields<ZhifubaoModel>& f)
    {
        using S = ZhifubaoModel;
        ZQ_KEY(resultStatus);
        ZQ_KEY(result);
        ZQ_KEY(memo);
    }

    bool isPaid() const { return resultStatus && *resultStatus == "9000"; }
};
