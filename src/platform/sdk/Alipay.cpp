/*
 * Runs a payment through another app and returns its result as a dictionary of resultStatus, memo
 * and result. payOrder records the order string; when the app is missing it posts a "4000" result
 * at once, otherwise it keeps the callback as pending, asks for approval and, on approval, pays
 * through DevWallet. The outcome goes back as a callback URL opened in this app, and
 * processOrderWithPaymentResult hands it to the pending callback or, failing that, to its own.
 */
#include "Alipay.h"

#include "ExternalApps.h"
#include "platform/foundation/RunLoop.h"

#include <QUrl>
#include <QUrlQuery>

namespace {
Json resultOf(const std::string& status, const std::string& memo, const std::string& result = {})
{
    return Json { { "resultStatus", status }, { "memo", memo }, { "result", result } };
}

std::optional<Json> parseResultURL(const std::string& url)
{
    const QUrl parsed(QString::fromStdString(url));
    // Anything that does not parse to a JSON object yields nullopt, which both processing calls
    // turn into a "4000" result.
    const QString text = QUrlQuery(parsed).queryItemValue("result", QUrl::FullyDecoded);
    auto value = json::parse(text.toStdString());
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}
} // namespace

AlipaySDK& AlipaySDK::defaultService()
{
    static AlipaySDK service;
    return service;
}

std::string AlipaySDK::orderIdOf(const std::string& orderString)
{
    return DevWallet::field(orderString, { "out_trade_no", "orderId" });
}

void AlipaySDK::payOrder(const std::string& orderString, const std::string& fromScheme, Callback callback)
{
    _orders.push_back(orderString);
    if (!ExternalApps::isInstalled(ExternalApp::Alipay)) {
        // Posted, so the callback never runs inside payOrder; _pending is left as it was.
        RunLoop::main().post([callback] { if (callback) callback(resultOf("4000", "未安装支付宝，无法支付")); });
        return;
    }
    // Replaces any earlier pending callback, so only the latest pay call gets the result.
    _pending = std::move(callback);
    const std::string orderId = orderIdOf(orderString);
    const std::string scheme = fromScheme;
    auto back = [scheme](const Json& result) {
        // Builds "<scheme>://safepay/?result=<percent-encoded JSON>", the shape parseResultURL
        // reads back.
        ExternalApps::openInApp(scheme + "://safepay/?result=" + urlEncode(json::dump(result)));
    };
    ExternalApps::askApproval({ ExternalApp::Alipay, "支付宝", "确认付款？", "付款", "取消" }, [orderId, back](bool approved) {
        if (!approved) {
            back(resultOf("6001", "用户中途取消"));
            return;
        }
        DevWallet::pay(orderId, [back](bool ok, const std::string& message) {
            back(ok ? resultOf("9000", "", "success=\"true\"") : resultOf("4000", message));
        });
    });
}

void AlipaySDK::processOrderWithPaymentResult(const std::string& url, Callback callback)
{
    auto result = parseResultURL(url);
    if (!result)
        result = resultOf("4000", "支付结果无法识别");
    // _pending is emptied before the call, so the callback may start a new payment without it
    // being cleared afterwards.
    if (auto pending = std::move(_pending)) {
        _pending = nullptr;
        pending(*result);
    } else if (callback) {
        callback(*result);
    }
}

void AlipaySDK::processAuthResult(const std::string& url, Callback callback)
{
    auto result = parseResultURL(url);
    if (callback)
        callback(result ? *result : resultOf("4000", "授权结果无法识别"));
}

void AlipaySDK::resetForTesting()
{
    _pending = nullptr;
    _orders.clear();
}
