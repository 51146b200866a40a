#include "order/PayFaildVIew.h"

#include "platform/foundation/NotificationCenter.h"

#include <fmt/format.h>

std::shared_ptr<PayFaildVIew> PayFaildVIew::create(const Rect& frame, std::shared_ptr<OrderWhileModel> orderModel)
{
    auto v = std::make_shared<PayFaildVIew>(frame, std::move(orderModel));
    std::weak_ptr<PayFaildVIew> weak = v;
    v->btnClose->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonClose();
    });
    return v;
}

PayFaildVIew::PayFaildVIew(const Rect& frame, std::shared_ptr<OrderWhileModel> orderModel)
    : View(frame)
    , _orderModel(std::move(orderModel))
{
    setBackgroundColor(Color::white(0, 0.7));
    labelTitle = Label::create(Rect { 0, frame.height() / 2 - 60, frame.width(), 30 });
    labelTitle->setFont(Font::boldSystemFont(20));
    labelTitle->setTextColor(Color::white());
    labelTitle->setTextAlignment(TextAlignment::Center);
    labelTitle->setText("购买失败！");
    addSubview(labelTitle);
    labelOrderId = Label::create(Rect { 0, labelTitle->bottom() + 10, frame.width(), 18 });
    labelOrderId->setFont(Font::systemFont(13));
    labelOrderId->setTextColor(Color::white());
    labelOrderId->setTextAlignment(TextAlignment::Center);
    labelOrderId->setText(fmt::format("ID:{}", _orderModel && _orderModel->orderId ? *_orderModel->orderId : ""));
    addSubview(labelOrderId);
    btnClose = Button::create(Rect { 10, frame.height() - 63, 53, 53 });
    btnClose->setImage(Image::named("btn_close.png"));
    btnClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    addSubview(btnClose);
}

void PayFaildVIew::onButtonClose()
{
    NotificationCenter::defaultCenter().post("notifition_cancelOrderFailed");
    NotificationCenter::defaultCenter().post("notfictionCloseFliadView");
    setHidden(true);
    removeFromSuperview();
    if (auto d = payFaildViewDelegate.lock())
        d->payFailedToCard();
}
