#pragma once
// Stand-in for the purchase-failed overlay until it is built: "购买失败！" with the order id and
// a close button that tells the observers and then the delegate.
#include "models/OrderModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

class PayFaildVIewDelegate {
public:
    virtual ~PayFaildVIewDelegate() = default;
    // The overlay closed: open the card pack on its past list.
    virtual void payFailedToCard() = 0;
};

class PayFaildVIew : public View {
public:
    static std::shared_ptr<PayFaildVIew> create(const Rect& frame, std::shared_ptr<OrderWhileModel> orderModel);
    PayFaildVIew(const Rect& frame, std::shared_ptr<OrderWhileModel> orderModel);

    void setPayFaildViewDelegate(std::weak_ptr<PayFaildVIewDelegate> d) { payFaildViewDelegate = std::move(d); }
    // Posts "notifition_cancelOrderFailed" and "notfictionCloseFliadView", hides, then the delegate.
    void onButtonClose();

    std::shared_ptr<Label> labelTitle, labelOrderId;
    std::shared_ptr<Button> btnClose;
    std::shared_ptr<OrderWhileModel> _orderModel;
    std::weak_ptr<PayFaildVIewDelegate> payFaildViewDelegate;
};
