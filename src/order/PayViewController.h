#pragma once
// The payment page of every purchase (tickets, a member card, an unpaid order continued from
// the card pack or the seat page): the order's cinema and amount, the pay types the server
// offers, a count-down to the payment deadline and the cancel question. Paying hands the
// server's pay data to Alipay, WeChat Pay or Apple Pay; a provider's success (or an order that
// needs no payment) only starts verification: the page polls the order status once a second
// and opens the result page when the server says paid. Once a provider has reported success the
// page never offers to cancel (nor to pay again) while the order's status is unknown: it asks the
// status first and, when that cannot be read, tells the user the payment may have gone through
// and points to the card pack. The origin tag `_viewName` decides
// where the page goes back to (none: the ticket confirmation; "ChooseSeatView",
// "CardDetailView": the order detail; "UserVIPView": the member-card confirmation).
#include "app/BackViewController.h"
#include "models/OrderModels.h"
#include "models/PayModels.h"
#include "order/BuildOrderModel.h"
#include "order/PayTableViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/PassKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemAlert.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Told when a member-card purchase has been confirmed after payment.
class reLoadMemberDelegate {
public:
    virtual ~reLoadMemberDelegate() = default;
    virtual void getMemberCard() = 0;
};

// What the card purchase result calls once the card is bought.
class payMemberDelegate {
public:
    virtual ~payMemberDelegate() = default;
    virtual void payLoadMember() = 0;
};

class PayViewController : public BackViewController,
                          public TableViewDataSource,
                          public TableViewDelegate,
                          public payMemberDelegate,
                          public PKPaymentAuthorizationViewControllerDelegate {
public:
    // The alert shown when a provider reported success but the order's status cannot be read.
    static constexpr const char* kMayHavePaidTitle = "支付结果待确认";
    static constexpr const char* kMayHavePaidMessage = "暂时无法确认支付结果，订单可能已支付成功。请到卡包查看订单，请勿重复支付。";
    static constexpr const char* kMayHavePaidStay = "知道了";
    static constexpr const char* kMayHavePaidCardPack = "查看卡包";

    static std::shared_ptr<PayViewController> create() { return std::make_shared<PayViewController>(); }
    ~PayViewController() override;

    // Set before the push.
    void set_orderId(std::string id) { _orderId = std::move(id); }
    void setIsHaveSale(bool on) { isHaveSale = on; }
    void set_orderModel(std::shared_ptr<BuildOrderModel> draft) { _orderModel = std::move(draft); }
    void set_viewName(std::optional<std::string> name) { _viewName = std::move(name); }
    void set_Delegate(std::weak_ptr<reLoadMemberDelegate> d) { _Delegate = std::move(d); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // Pay types and count-down.
    void loadPayWay();
    void isShowApplePayIcon();
    // Starts the count-down at `seconds` left: the start shows twice (at once and at the first
    // tick); below 1 the label reads "00:00" and no time-out follows.
    void setCountdown(long seconds);
    void timeAction();
    void backView();
    void backVipViewController();
    void killTimer();
    void stopTimer();

    // Rows, the pay button, cancel.
    void selectCell(long row);
    void onButtonCheck(long row);
    void checkImageStatus(long row);
    void onButtonPay();
    void onButtonReSelectSeat();
    void alertViewClickedButtonAtIndex(SystemAlert& alert, long index);

    // Hand-offs.
    void zhifubaoPay();
    void getWeixinPayInfo();
    void getApplePayInfo();
    bool isSupportWXPay();
    bool isSupportApplePay();
    void applePay(const std::shared_ptr<ApplePayModel>& model);
    void applePaySuccess(long code, const std::string& desc);

    // Verification.
    void weiXinPaySuccess();
    void notPayRunPayStatus();
    void orderIsSuccess();
    void buyMemberCardSuccess();
    void runOrderStatus();
    void mainOrderFaild(const std::shared_ptr<OrderWhileModel>& status);
    // Whether a provider reported success and no status answer has come since (or the last
    // status request failed): the order may be paid.
    bool paymentUnconfirmed() const { return _providerReportedSuccess && !_statusRead; }
    void payLoadMember() override;

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    void paymentAuthorizationViewControllerDidSelectShippingMethod(
        PKPaymentAuthorizationViewController& controller, const PKShippingMethod& method,
        std::function<void(PKPaymentAuthorizationStatus, std::vector<PKPaymentSummaryItem>)> completion) override;
    void paymentAuthorizationViewControllerDidSelectShippingContact(
        PKPaymentAuthorizationViewController& controller, const PKContact& contact,
        std::function<void(PKPaymentAuthorizationStatus, std::vector<PKShippingMethod>, std::vector<PKPaymentSummaryItem>)>
            completion) override;
    void paymentAuthorizationViewControllerDidSelectPaymentMethod(
        PKPaymentAuthorizationViewController& controller, const PKPaymentMethod& method,
        std::function<void(std::vector<PKPaymentSummaryItem>)> completion) override;
    void paymentAuthorizationViewControllerDidAuthorizePayment(
        PKPaymentAuthorizationViewController& controller, const PKPayment& payment,
        std::function<void(PKPaymentAuthorizationStatus)> completion) override;
    void paymentAuthorizationViewControllerDidFinish(PKPaymentAuthorizationViewController& controller) override;

    // Read by callers and tests.
    const std::string& orderId() const { return _orderId; }
    bool haveSale() const { return isHaveSale; }
    const std::shared_ptr<BuildOrderModel>& orderModel() const { return _orderModel; }
    const std::optional<std::string>& viewName() const { return _viewName; }
    std::shared_ptr<reLoadMemberDelegate> delegate() const { return _Delegate.lock(); }
    const std::vector<std::shared_ptr<PayTypeModle>>& payWays() const { return _arrayPayWay; }
    long selectedRow() const { return _nSelectPayWay; }
    const std::string& newOrderId() const { return _newOrderId; }
    const std::string& payType() const { return _payType; }
    bool verifying() const { return static_cast<bool>(_orderTimer); }
    bool countingDown() const { return static_cast<bool>(_countTimer); }
    int paySuccessCountTime() const { return _paySuccessCountTime; }
    const std::shared_ptr<Label>& lableTime() const { return _lableTime; }
    const std::shared_ptr<Label>& labelTotalPrice() const { return _labelTotalPrice; }
    const std::shared_ptr<TableView>& tablePay() const { return _tablePay; }
    const std::shared_ptr<Button>& btnPay() const { return _btnPay; }
    std::shared_ptr<Button> checkButton(long row) const;
    const std::shared_ptr<PKPaymentAuthorizationViewController>& paymentSheet() const { return _sheet; }
    const std::shared_ptr<SystemAlert>& alertVC() const { return _alertVC; }
    const std::shared_ptr<SystemAlert>& mayHavePaidAlert() const { return _mayHavePaidAlert; }

private:
    // The alert of pay data that no provider can take: "授权页面对象创建失败,支付环境不满足".
    void payEnvironmentMissing();
    void initViewCtrl();
    // True while this page is on its navigation stack; what arrives after it left does nothing.
    bool onStack() const;
    // Pops to the screen at position count − places (0 the root; below it, the root).
    void popToPosition(long places);
    void successEntry();
    void stopVerification(bool failedTip);
    void timeOut();
    void cancelFinished(bool ok, const std::shared_ptr<CancelOrderModel>& reply, const Error* error);
    void askToCancel();
    // Runs `unpaid` at once when the order cannot have been paid through this page; otherwise
    // asks the status once: paid opens the result page, not paid runs `unpaid`, no answer shows
    // the may-have-paid alert.
    void whenSurelyUnpaid(std::function<void()> unpaid);
    void orderPaid();
    void showMayHavePaid();
    void loadPayData(std::function<void(const std::shared_ptr<ThirdPayModel>&)> step);
    bool isVip() const { return _viewName && *_viewName == "UserVIPView"; }

    std::string _orderId;
    std::shared_ptr<BuildOrderModel> _orderModel;
    std::optional<std::string> _viewName;
    bool isHaveSale = false;
    std::weak_ptr<reLoadMemberDelegate> _Delegate;
    std::string _payType;
    std::shared_ptr<Timer> _orderTimer;

    std::vector<std::shared_ptr<PayTypeModle>> _arrayPayWay;
    std::map<long, std::shared_ptr<Button>> btnCheck;
    long _nSelectPayWay = 0;
    long _nPayWay = 0;
    std::shared_ptr<Timer> _countTimer;
    long _serviceTime = 0;
    std::shared_ptr<PayModelList> _payModelList;
    std::string _newOrderId;
    int _paySuccessCountTime = 0;
    bool _isContinueRequstPayReturnAPI = true;
    bool isSkipCardpage = true;
    bool _loadingPayData = false;
    // The deadline came while a verification ran: the time-out follows once it ends unpaid.
    bool _timedOutDuringVerification = false;
    // Each verification's own answers: a stopped one's late "not paid" answers change nothing.
    int _verification = 0;
    // A provider said the payment went through (or the order needs none) …
    bool _providerReportedSuccess = false;
    // … and the server's status answered since (cleared again by a failed status request).
    bool _statusRead = false;
    bool _confirmingStatus = false;

    std::shared_ptr<ApplePayGatewayRequest> _applePayRVC;
    std::shared_ptr<ApplePayModel> _applePayModel;
    std::shared_ptr<PKPaymentRequest> _request;
    PKShippingMethod _expressShipping;
    std::vector<PKPaymentSummaryItem> SummaryItems;
    std::shared_ptr<PKPaymentAuthorizationViewController> _sheet;
    std::shared_ptr<SystemAlert> _alertVC;
    std::shared_ptr<SystemAlert> _cancelAlert;
    std::shared_ptr<SystemAlert> _mayHavePaidAlert;

    std::shared_ptr<ImageView> imageViewHead;
    std::shared_ptr<Label> _lableTime;
    std::shared_ptr<Label> _labelTotalPrice;
    std::shared_ptr<TableView> _tablePay;
    std::shared_ptr<Button> _btnPay;
};
