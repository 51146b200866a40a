#pragma once
// The full-screen overlay of a paid order that could not be completed: the order's id, that the
// money comes back within seven working days, that other cinemas or showtimes can be tried,
// and the hot line with its hours. The telephone icon and the number dial the customer-service
// number fixed in the app (the shown number is the configured text only). Closing posts
// "notifition_cancelOrderFailed" and "notfictionCloseFliadView" (object: the overlay); with a
// delegate the overlay then fades away itself and tells it, without one its host removes it.
#include "models/OrderModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/extras/BlurOverlayView.h"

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
    explicit PayFaildVIew(const Rect& frame);

    void setViewCtrlText(const std::shared_ptr<OrderWhileModel>& orderModel);
    void onButtonTel();
    void closeView();

    std::shared_ptr<PayFaildVIewDelegate> payFaildViewDelegate() const { return _payFaildViewDelegate.lock(); }
    void setPayFaildViewDelegate(std::weak_ptr<PayFaildVIewDelegate> d) { _payFaildViewDelegate = std::move(d); }

    std::shared_ptr<BlurOverlayView> _realTimeBlur;
    std::shared_ptr<Label> _labelDate, _labelFaild;
    std::shared_ptr<ImageView> _imageView1, _imageView2, _imageView3;
    std::shared_ptr<TextView> _labelContent1, _labelContent2, _labelContent3;
    std::shared_ptr<Button> _btnCallImage, _btnCallTel;
    std::shared_ptr<Label> _labelBusinessHours;
    std::shared_ptr<Button> btnClose;

private:
    void build();
    std::weak_ptr<PayFaildVIewDelegate> _payFaildViewDelegate;
};
