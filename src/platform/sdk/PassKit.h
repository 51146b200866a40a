#pragma once
// Apple Pay as the payment page uses it: the availability test for networks, the payment
// request, and the authorization sheet with its delegate. The sheet is drawn by us: it shows
// the summary and asks to pay or cancel (ExternalApps decides whether a wallet exists: on the
// desktop only with ZENTIQ_SIMULATE_APPS=1). Tests drive a sheet through its select...,
// authorize() and cancel() calls, which are what its controls do.
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* PKPaymentNetworkChinaUnionPay = "ChinaUnionPay";

enum PKMerchantCapability : unsigned { PKMerchantCapability3DS = 1, PKMerchantCapabilityEMV = 2, PKMerchantCapabilityCredit = 4, PKMerchantCapabilityDebit = 8 };
enum class PKShippingType { Shipping = 0, Delivery = 1, StorePickup = 2, ServicePickup = 3 };
enum class PKPaymentMethodType { Unknown = 0, Debit = 1, Credit = 2, Prepaid = 3, Store = 4 };
enum class PKPaymentAuthorizationStatus { Success = 0, Failure = 1 };

struct PKPaymentSummaryItem {
    std::string label;
    std::string amount; // decimal text, e.g. "35.00"
};

struct PKShippingMethod {
    std::string label;
    std::string amount;
    std::string identifier;
    std::string detail;
};

struct PKContact {
    std::string name;
    std::string phoneNumber;
};

struct PKPaymentMethod {
    std::string displayName;
    std::string network;
    PKPaymentMethodType type = PKPaymentMethodType::Unknown;
};

struct PKPaymentToken {
    PKPaymentMethod paymentMethod;
    std::string transactionIdentifier;
    std::string paymentData; // bytes (JSON text here)
};

struct PKPayment {
    PKPaymentToken token;
};

class PKPaymentRequest {
public:
    static std::shared_ptr<PKPaymentRequest> create() { return std::make_shared<PKPaymentRequest>(); }
    std::string merchantIdentifier;
    std::string countryCode;
    std::string currencyCode;
    std::vector<std::string> supportedNetworks;
    unsigned merchantCapabilities = 0;
    std::vector<PKPaymentSummaryItem> paymentSummaryItems;
    std::vector<PKShippingMethod> shippingMethods;
    PKShippingType shippingType = PKShippingType::Shipping;
    unsigned requiredBillingAddressFields = 0;
    unsigned requiredShippingAddressFields = 0;
};

class PKPaymentAuthorizationViewController;

class PKPaymentAuthorizationViewControllerDelegate {
public:
    virtual ~PKPaymentAuthorizationViewControllerDelegate() = default;
    virtual void paymentAuthorizationViewControllerDidSelectShippingMethod(
        PKPaymentAuthorizationViewController& controller, const PKShippingMethod& method,
        std::function<void(PKPaymentAuthorizationStatus, std::vector<PKPaymentSummaryItem>)> completion)
    {
        completion(PKPaymentAuthorizationStatus::Success, {});
    }
    virtual void paymentAuthorizationViewControllerDidSelectShippingContact(
        PKPaymentAuthorizationViewController& controller, const PKContact& contact,
        std::function<void(PKPaymentAuthorizationStatus, std::vector<PKShippingMethod>, std::vector<PKPaymentSummaryItem>)> completion)
    {
        completion(PKPaymentAuthorizationStatus::Success, {}, {});
    }
    virtual void paymentAuthorizationViewControllerDidSelectPaymentMethod(
        PKPaymentAuthorizationViewController& controller, const PKPaymentMethod& method,
        std::function<void(std::vector<PKPaymentSummaryItem>)> completion)
    {
        completion({});
    }
    virtual void paymentAuthorizationViewControllerDidAuthorizePayment(
        PKPaymentAuthorizationViewController& controller, const PKPayment& payment,
        std::function<void(PKPaymentAuthorizationStatus)> completion) = 0;
    virtual void paymentAuthorizationViewControllerDidFinish(PKPaymentAuthorizationViewController& controller) = 0;
};

class PKPaymentAuthorizationViewController : public ViewController {
public:
    static bool canMakePayments();
    static bool canMakePaymentsUsingNetworks(const std::vector<std::string>& networks);
    // nullptr when no wallet can pay or the request lacks a merchant, currency or summary.
    static std::shared_ptr<PKPaymentAuthorizationViewController> create(const std::shared_ptr<PKPaymentRequest>& request);

    explicit PKPaymentAuthorizationViewController(std::shared_ptr<PKPaymentRequest> request);
    void setDelegate(std::weak_ptr<PKPaymentAuthorizationViewControllerDelegate> d) { _delegate = std::move(d); }
    const std::shared_ptr<PKPaymentRequest>& request() const { return _request; }

    // What the sheet's controls do (tests call them too).
    void selectPaymentMethod(PKPaymentMethodType type);
    void selectShippingMethod(const PKShippingMethod& method);
    void selectShippingContact(const PKContact& contact);
    void authorize();
    void cancel();

    // What the sheet shows.
    const std::vector<PKPaymentSummaryItem>& summaryItems() const { return _summary; }
    const PKPaymentMethod& paymentMethod() const { return _method; }
    enum class Phase { Choosing, Authorizing, Succeeded, Failed, Finished };
    Phase phase() const { return _phase; }
    // Seconds an authorization may wait for its completion before the sheet gives up.
    static constexpr double kAuthorizationTimeout = 30;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void finish();
    void refresh();
    std::shared_ptr<PKPaymentAuthorizationViewControllerDelegate> delegate() const { return _delegate.lock(); }
    std::shared_ptr<PKPaymentRequest> _request;
    std::weak_ptr<PKPaymentAuthorizationViewControllerDelegate> _delegate;
    std::vector<PKPaymentSummaryItem> _summary;
    PKPaymentMethod _method;
    Phase _phase = Phase::Choosing;
    bool _methodAnnounced = false;
    std::uint64_t _timeout = 0;
    std::shared_ptr<Label> _summaryLabel;
    std::shared_ptr<Label> _statusLabel;
};

// The payment provider's Apple Pay gateway: submits the form text carrying the payment token
// with the server's order parameters; the completion gets an integer code (0 paid; 1, 2, 3
// refused) and a message. isPaying() is true from submit until the completion.
class ApplePayGatewayBackend {
public:
    virtual ~ApplePayGatewayBackend() = default;
    virtual void submit(const std::string& form, PKPaymentMethodType cardType,
                        std::function<void(long code, const std::string& message)> done) = 0;
};

// Desktop: the simulated wallet pays the order named by the form's "v_oid" at the dev server.
class DevWalletGatewayBackend : public ApplePayGatewayBackend {
public:
    void submit(const std::string& form, PKPaymentMethodType cardType,
                std::function<void(long, const std::string&)> done) override;
};

// Tests: submissions wait until the test answers them.
class TestGatewayBackend : public ApplePayGatewayBackend {
public:
    void submit(const std::string& form, PKPaymentMethodType cardType,
                std::function<void(long, const std::string&)> done) override;
    void answer(long code, const std::string& message); // the oldest open submission
    std::vector<std::pair<std::string, PKPaymentMethodType>> submitted;

private:
    std::vector<std::function<void(long, const std::string&)>> _pending;
};

class ApplePayGatewayRequest {
public:
    static std::shared_ptr<ApplePayGatewayRequest> create() { return std::make_shared<ApplePayGatewayRequest>(); }
    static void setBackend(std::shared_ptr<ApplePayGatewayBackend> backend); // nullptr: the desktop one

    void setCardType(PKPaymentMethodType type) { _cardType = type; }
    PKPaymentMethodType cardType() const { return _cardType; }
    void submit(const std::string& form, std::function<void(long code, const std::string& message)> completion);
    bool isPaying() const { return _paying > 0; }

private:
    PKPaymentMethodType _cardType = PKPaymentMethodType::Unknown;
    int _paying = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
