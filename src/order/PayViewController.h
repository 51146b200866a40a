#pragma once
// Stand-in for the payment page until it is built: it takes what the order screens hand to it
// and shows the amount to pay and the order id, nothing more.
#include "order/BuildOrderModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

// Told when a member-card purchase has been confirmed after payment.
class reLoadMemberDelegate {
public:
    virtual ~reLoadMemberDelegate() = default;
    virtual void getMemberCard() = 0;
};

class PayViewController : public ViewController {
public:
    static std::shared_ptr<PayViewController> create() { return std::make_shared<PayViewController>(); }

    void set_orderId(std::string id) { _orderId = std::move(id); }
    void setIsHaveSale(bool on) { isHaveSale = on; }
    void set_orderModel(std::shared_ptr<BuildOrderModel> draft) { _orderModel = std::move(draft); }
    void set_viewName(std::optional<std::string> name) { _viewName = std::move(name); }
    void set_Delegate(std::weak_ptr<reLoadMemberDelegate> d) { _Delegate = std::move(d); }

    const std::string& orderId() const { return _orderId; }
    bool haveSale() const { return isHaveSale; }
    const std::shared_ptr<BuildOrderModel>& orderModel() const { return _orderModel; }
    const std::optional<std::string>& viewName() const { return _viewName; }
    std::shared_ptr<reLoadMemberDelegate> delegate() const { return _Delegate.lock(); }

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    std::shared_ptr<Label> labelAllPrice, labelOrderId;

private:
    std::string _orderId;
    bool isHaveSale = false;
    std::shared_ptr<BuildOrderModel> _orderModel;
    std::optional<std::string> _viewName;
    std::weak_ptr<reLoadMemberDelegate> _Delegate;
};
