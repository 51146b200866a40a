#pragma once
// The card purchase result, pushed by the payment page for a member-card order: the bought card
// under the cinema's blurred header, and a poll of the order's status once a second. Status 30
// (once) shows "购买成功", starts the award check and asks the payment page to have the
// membership view reload its cards; the return comes when the award check is done. Status 40, no
// result after 60 ticks or a failed request show the failure and return 3 s later. Returning
// pops the result, the payment page and the confirmation, once at most and only while this
// screen is on the stack; the poll itself runs to its end even after the user left.
#include "models/MemberModels.h"
#include "models/OrderModels.h"
#include "order/PayViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class NavigationController;

class BuyCardSuccessViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<BuyCardSuccessViewController> create() { return std::make_shared<BuyCardSuccessViewController>(); }
    ~BuyCardSuccessViewController() override;

    void set_orderId(std::string id) { _orderId = std::move(id); }
    void set_title(std::string title) { _title = std::move(title); }
    void setPayDelegate(std::weak_ptr<payMemberDelegate> d) { _payDelegate = std::move(d); }

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    void loadOrderDetial();
    void getOrderStatus();
    void runOrderStatus();
    void stopTimer();
    void getAwardData();
    void backMemberCard();

    long tableViewNumberOfRowsInSection(TableView& tableView, long section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override { return 110; }

    // Read by tests.
    int ticks() const { return _paySuccessCountTime; }
    bool isPolling() const { return static_cast<bool>(_orderTimer); }
    bool handled() const { return isPostMessage; }
    const std::string& titleText() const { return _title; }
    std::shared_ptr<TableView> _tableView;
    std::shared_ptr<Button> _btnOk;
    std::shared_ptr<ImageView> _imageHead;
    std::shared_ptr<Label> _labelCinema;

private:
    void initViewHead();
    void initCtrl();
    void failAndReturn(long code, const std::string& text);
    std::shared_ptr<NavigationController> stack();

    std::string _orderId, _title;
    std::shared_ptr<Timer> _orderTimer;
    // The stack this screen was pushed on: the award check still shows there after an early OK.
    std::weak_ptr<NavigationController> _navigation;
    std::weak_ptr<payMemberDelegate> _payDelegate;
    int _paySuccessCountTime = 0;
    bool isPostMessage = false;
    bool _returned = false;
    std::vector<std::shared_ptr<CardOrderModle>> _arrayOrderList;
};
