#pragma once
// The payment result page: what was bought (tickets, goods, a member card), then a poll of the
// order status once a second until the cinema has issued the tickets. Issued: "购买成功", the
// purchase awards, and the card pack 3 s later (or back to it for the card-pack origin);
// failed (20, 40, 100, 110): the purchase-failed overlay; still open after 60 ticks: an alert
// pointing to the card pack and the hot line. A failed status request is no failed purchase:
// the poll goes on.
#include "models/OrderModels.h"
#include "order/OrderFinishViewCell.h"
#include "order/PayFaildVIew.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemAlert.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class OrderFinishViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<OrderFinishViewController> create() { return std::make_shared<OrderFinishViewController>(); }
    ~OrderFinishViewController() override;

    void set_orderId(std::string id) { _orderId = std::move(id); }
    void set_viewName(std::optional<std::string> name) { _viewName = std::move(name); }
    void set_strPayWay(std::string code) { _strPayWay = std::move(code); }
    void set_payPrice(std::string yuan) { _payPrice = std::move(yuan); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void onButtonOK();
    void getOrderStatus();
    void runOrderStatus();
    void stopTimer();
    void loadOrderDetial();
    void showOrderFaildView(const std::shared_ptr<OrderWhileModel>& status);
    void closeFaildView();
    void getAwardData();
    void alertViewClickedButtonAtIndex(SystemAlert& alert, long index);

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

    // Read by tests.
    const std::string& orderId() const { return _orderId; }
    const std::optional<std::string>& viewName() const { return _viewName; }
    const std::string& strPayWay() const { return _strPayWay; }
    const std::string& payPrice() const { return _payPrice; }
    bool polling() const { return static_cast<bool>(_orderTimer); }
    const std::shared_ptr<TableView>& tableOrderList() const { return _tableOrderList; }
    const std::shared_ptr<PayFaildVIew>& payFaildView() const { return _payFaildView; }
    const std::shared_ptr<Label>& lableCinema() const { return _lableCinema; }
    const std::shared_ptr<SystemAlert>& alert() const { return _alert; }

private:
    void initViewHead();
    bool isApplePay() const { return _strPayWay == "SXAPPLEPAY"; }
    bool onStack() const;
    void finishPoll();

    std::string _orderId;
    std::optional<std::string> _viewName;
    std::string _strPayWay;
    std::string _payPrice;
    std::shared_ptr<Timer> _orderTimer;

    std::shared_ptr<ImageView> _imageViewHead;
    std::shared_ptr<Label> _lableCinema;
    std::shared_ptr<TableView> _tableOrderList;
    std::shared_ptr<OrderInfoModel> _orderInfoModel;
    std::shared_ptr<OrderWhileModel> _orderModle;
    int _paySuccessCountTime = 0;
    bool isSkipCardpage = true;
    bool isPayFailed = false;
    std::shared_ptr<PayFaildVIew> _payFaildView;
    std::shared_ptr<SystemAlert> _alert;
};
