/*
 * Shows a payment sheet and runs its phases: Choosing, then Authorizing once the pay button is
 * pressed, then Succeeded or Failed, then Finished, which tells the delegate once. create rejects
 * incomplete requests; the delegate's answers replace the summary, and authorize waits for the
 * delegate's status or a time-out. The gateway part sends a payment form to a replaceable backend:
 * by default DevWallet, or a test backend that queues submissions until the test answers them.
 */
#include "PassKit.h"

#include "ExternalApps.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Uuid.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

#include <algorithm>

namespace {
std::shared_ptr<ApplePayGatewayBackend>& gatewayBackend()
{
    // setBackend(nullptr) puts a fresh DevWallet backend back here.
    static std::shared_ptr<ApplePayGatewayBackend> backend = std::make_shared<DevWalletGatewayBackend>();
    return backend;
}

const char* methodName(PKPaymentMethodType type)
{
    switch (type) {
    case PKPaymentMethodType::Debit: return "银联借记卡";
    case PKPaymentMethodType::Credit: return "银联信用卡";
    case PKPaymentMethodType::Prepaid: return "银联预付卡";
    case PKPaymentMethodType::Store: return "商店卡";
    // Unknown breaks out to the generic card label below.
    case PKPaymentMethodType::Unknown: break;
    }
    return "银联卡";
}
} // namespace

// ---- availability and creation

bool PKPaymentAuthorizationViewController::canMakePayments() { return ExternalApps::isInstalled(ExternalApp::Wallet); }

// The list must name PKPaymentNetworkChinaUnionPay, and the Wallet app must be installed.
bool PKPaymentAuthorizationViewController::canMakePaymentsUsingNetworks(const std::vector<std::string>& networks)
{
    // The simulated wallet holds one China UnionPay card.
    return canMakePayments()
        && std::find(networks.begin(), networks.end(), PKPaymentNetworkChinaUnionPay) != networks.end();
}

std::shared_ptr<PKPaymentAuthorizationViewController> PKPaymentAuthorizationViewController::create(
    const std::shared_ptr<PKPaymentRequest>& request)
{
    // Any missing part gives nullptr, so callers must check before presenting.
    if (!request || !canMakePaymentsUsingNetworks(request->supportedNetworks) || request->merchantIdentifier.empty()
        || request->currencyCode.empty() || request->countryCode.empty() || request->paymentSummaryItems.empty())
        return nullptr;
    return std::make_shared<PKPaymentAuthorizationViewController>(request);
}

PKPaymentAuthorizationViewController::PKPaymentAuthorizationViewController(std::shared_ptr<PKPaymentRequest> request)
    : _request(std::move(request))
{
    // The summary is a copy, so delegate updates never change the request.
    _summary = _request->paymentSummaryItems;
    // The card starts as debit; viewDidAppear announces it to the delegate.
    _method = { "银联卡 ••••8888", PKPaymentNetworkChinaUnionPay, PKPaymentMethodType::Debit };
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

// ---- the sheet

void PKPaymentAuthorizationViewController::viewDidLoad()
{
    const double w = Device::current().screenWidth(), h = Device::current().screenHeight();
    view()->setBackgroundColor(Color::white(0, 0.4));
    // A card 280 points high at the bottom of the screen: with h 800 it starts at y 520.
    auto card = View::create({ 0, h - 280, w, 280 });
    card->setBackgroundColor(Color::rgb(247, 247, 247));
    view()->addSubview(card);

    auto title = Label::create({ 0, 14, w, 22 });
    title->setText("Apple Pay");
    title->setFont(Font::boldSystemFont(17));
    title->setTextAlignment(TextAlignment::Center);
    card->addSubview(title);

    auto cancelButton = Button::create({ 10, 10, 60, 30 });
    cancelButton->setTitle(std::string("取消"));
    cancelButton->setTitleColor(Color::rgb(0, 122, 255));
    // Buttons hold the controller weakly, so the sheet's own views don't keep it alive.
    std::weak_ptr<PKPaymentAuthorizationViewController> weak = self<PKPaymentAuthorizationViewController>();
    cancelButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) { if (auto s = weak.lock()) s->cancel(); });
    card->addSubview(cancelButton);

    _summaryLabel = Label::create({ 20, 56, w - 40, 110 });
    _summaryLabel->setNumberOfLines(0);
    _summaryLabel->setFont(Font::systemFont(15));
    card->addSubview(_summaryLabel);

    _statusLabel = Label::create({ 20, 170, w - 40, 20 });
    _statusLabel->setFont(Font::systemFont(13));
    _statusLabel->setTextAlignment(TextAlignment::Center);
    _statusLabel->setTextColor(Color::gray());
    card->addSubview(_statusLabel);

    auto payButton = Button::create({ 20, 205, w - 40, 50 });
    payButton->setTitle(std::string("确认支付"));
    payButton->setTitleColor(Color::white());
    payButton->setBackgroundColor(Color::black());
    payButton->setCornerRadius(6);
    payButton->addTarget(ControlEvent::TouchUpInside, [weak](Control&) { if (auto s = weak.lock()) s->authorize(); });
    card->addSubview(payButton);
    // Needed here because refresh does nothing until the labels exist.
    refresh();
}

void PKPaymentAuthorizationViewController::viewDidAppear(bool)
{
    // The wallet proposes its card as soon as the sheet is up.
    if (!_methodAnnounced) {
        // Set before the delegate is called, so only the first appearance announces the card.
        _methodAnnounced = true;
        selectPaymentMethod(_method.type);
    }
}

void PKPaymentAuthorizationViewController::refresh()
{
    // Before the view loads there are no labels; summary changes made earlier still show at load.
    if (!_summaryLabel)
        return;
    std::string text;
    for (const auto& item : _summary)
        text += item.label + "    ¥" + item.amount + "\n";
    text += std::string("付款方式：") + methodName(_method.type);
    _summaryLabel->setText(text);
    switch (_phase) {
    case Phase::Choosing: _statusLabel->setText("请确认付款"); break;
    case Phase::Authorizing: _statusLabel->setText("正在处理…"); break;
    case Phase::Succeeded: _statusLabel->setText("支付完成"); break;
    case Phase::Failed: _statusLabel->setText("支付失败"); break;
    case Phase::Finished: break;
    }
}

void PKPaymentAuthorizationViewController::selectPaymentMethod(PKPaymentMethodType type)
{
    // Selections count only while Choosing; once authorization starts they are ignored.
    if (_phase != Phase::Choosing)
        return;
    _method.type = type;
    _method.displayName = methodName(type);
    std::weak_ptr<PKPaymentAuthorizationViewController> weak = self<PKPaymentAuthorizationViewController>();
    if (auto d = delegate())
        d->paymentAuthorizationViewControllerDidSelectPaymentMethod(*this, _method, [weak](std::vector<PKPaymentSummaryItem> items) {
            if (auto s = weak.lock()) {
                if (!items.empty())
                    s->_summary = std::move(items);
                s->refresh();
            }
        });
    // Shows the new method at once, without waiting for the delegate's answer.
    refresh();
}

void PKPaymentAuthorizationViewController::selectShippingMethod(const PKShippingMethod& method)
{
    if (_phase != Phase::Choosing)
        return;
    std::weak_ptr<PKPaymentAuthorizationViewController> weak = self<PKPaymentAuthorizationViewController>();
    // Unlike a method change, nothing refreshes until the delegate answers, and its status is
    // ignored.
    if (auto d = delegate())
        d->paymentAuthorizationViewControllerDidSelectShippingMethod(
            *this, method, [weak](PKPaymentAuthorizationStatus, std::vector<PKPaymentSummaryItem> items) {
                if (auto s = weak.lock()) {
                    if (!items.empty())
                        s->_summary = std::move(items);
                    s->refresh();
                }
            });
}

void PKPaymentAuthorizationViewController::selectShippingContact(const PKContact& contact)
{
    if (_phase != Phase::Choosing)
        return;
    std::weak_ptr<PKPaymentAuthorizationViewController> weak = self<PKPaymentAuthorizationViewController>();
    if (auto d = delegate())
        d->paymentAuthorizationViewControllerDidSelectShippingContact(
            *this, contact,
            [weak](PKPaymentAuthorizationStatus, std::vector<PKShippingMethod>, std::vector<PKPaymentSummaryItem> items) {
                if (auto s = weak.lock()) {
                    if (!items.empty())
                        s->_summary = std::move(items);
                    s->refresh();
                }
            });
}

void PKPaymentAuthorizationViewController::authorize()
{
    // Authorizes once per sheet: a second tap finds the phase already changed.
    if (_phase != Phase::Choosing)
        return;
    _phase = Phase::Authorizing;
    refresh();
    PKPayment payment;
    payment.token.paymentMethod = _method;
    payment.token.transactionIdentifier = Uuid::make();
    // The payment data holds random data and the transaction id in its header.
    payment.token.paymentData = json::dump(Json { { "version", "EC_v1" },
                                                  { "data", Uuid::make() },
                                                  { "header", { { "transactionId", payment.token.transactionIdentifier } } } });
    // keep holds the controller alive while the delegate is being called.
    auto keep = self<PKPaymentAuthorizationViewController>();
    std::weak_ptr<PKPaymentAuthorizationViewController> weak = keep;
    // A payment left unanswered ends the sheet after a while, as the wallet does.
    _timeout = RunLoop::main().after(kAuthorizationTimeout, [weak] {
        if (auto s = weak.lock(); s && s->_phase == Phase::Authorizing) {
            s->_phase = Phase::Failed;
            s->finish();
        }
    });
    // Shared by every copy of the completion, so only the first answer counts.
    auto answered = std::make_shared<bool>(false);
    if (auto d = delegate())
        d->paymentAuthorizationViewControllerDidAuthorizePayment(*this, payment, [weak, answered](PKPaymentAuthorizationStatus status) {
            auto s = weak.lock();
            // Also ignores an answer that comes after the time-out has moved the phase on.
            if (!s || *answered || s->_phase != Phase::Authorizing)
                return;
            *answered = true;
            RunLoop::main().cancel(s->_timeout);
            // Any status other than Success counts as failure.
            s->_phase = status == PKPaymentAuthorizationStatus::Success ? Phase::Succeeded : Phase::Failed;
            s->refresh();
            // The result shows for a moment before the sheet reports that it is done.
            RunLoop::main().after(0.5, [weak] { if (auto s2 = weak.lock()) s2->finish(); });
        });
}

void PKPaymentAuthorizationViewController::cancel()
{
    // Cancel is ignored while authorizing, so the delegate's result is not cut off; after
    // Succeeded or Failed it finishes at once.
    if (_phase == Phase::Authorizing || _phase == Phase::Finished)
        return;
    finish();
}

void PKPaymentAuthorizationViewController::finish()
{
    if (_phase == Phase::Finished)
        return;
    // Set before the delegate is told, so a re-entrant finish or cancel does nothing. keep holds
    // the controller alive in case the delegate drops it.
    _phase = Phase::Finished;
    auto keep = self<PKPaymentAuthorizationViewController>();
    if (auto d = delegate())
        d->paymentAuthorizationViewControllerDidFinish(*this);
}

// ---- gateway

void DevWalletGatewayBackend::submit(const std::string& form, PKPaymentMethodType,
                                     std::function<void(long, const std::string&)> done)
{
    // Both v_oid and v_paymentinfo must be present, read by the same key=value rules as order
    // strings; without them the code is 3. A paid order gives 0, a failed one 1 with the message
    // or a default.
    const std::string orderId = DevWallet::field(form, { "v_oid" });
    if (orderId.empty() || DevWallet::field(form, { "v_paymentinfo" }).empty()) {
        RunLoop::main().post([done] { done(3, "支付参数错误"); });
        return;
    }
    DevWallet::pay(orderId, [done](bool ok, const std::string& message) {
        if (ok)
            done(0, "支付成功");
        else
            done(1, message.empty() ? "支付失败" : message);
    });
}

void TestGatewayBackend::submit(const std::string& form, PKPaymentMethodType cardType,
                                std::function<void(long, const std::string&)> done)
{
    submitted.emplace_back(form, cardType);
    // Answered oldest first by answer.
    _pending.push_back(std::move(done));
}

void TestGatewayBackend::answer(long code, const std::string& message)
{
    if (_pending.empty())
        return;
    auto done = std::move(_pending.front());
    _pending.erase(_pending.begin());
    // Posted, so the completion never runs inside answer.
    RunLoop::main().post([done, code, message] { done(code, message); });
}

void ApplePayGatewayRequest::setBackend(std::shared_ptr<ApplePayGatewayBackend> backend)
{
    gatewayBackend() = backend ? std::move(backend) : std::make_shared<DevWalletGatewayBackend>();
}

void ApplePayGatewayRequest::submit(const std::string& form, std::function<void(long, const std::string&)> completion)
{
    // Counts submissions still waiting for an answer.
    ++_paying;
    // The flag lets only the first backend answer through.
    auto flag = std::make_shared<bool>(false);
    gatewayBackend()->submit(form, _cardType, [this, completion, flag, alive = std::weak_ptr<bool>(_alive)](long code, const std::string& message) {
        if (*flag)
            return;
        *flag = true;
        // _paying goes down only while _alive still exists; the completion runs either way.
        if (!alive.expired())
            --_paying;
        if (completion)
            completion(code, message);
    });
}
