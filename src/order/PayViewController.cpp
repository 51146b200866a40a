#include "order/PayViewController.h"

#include "core/Tool.h"
#include "order/BuildOrderPricing.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"

#include <fmt/format.h>

void PayViewController::viewDidLoad()
{
    const double S = Device::current().screenWidth();
    view()->setBackgroundColor(Color::rgb(245, 240, 237));
    labelAllPrice = Label::create(Rect { 15, 100, S - 30, 24 });
    labelAllPrice->setFont(Font::systemFont(17));
    labelAllPrice->setTextAlignment(TextAlignment::Center);
    const auto fen = _orderModel ? fenOfText(_orderModel->strAllPrice) : 0;
    labelAllPrice->setText(fmt::format("合计：￥{} 元", Tool::PreserveTowDecimals(Json(fen))));
    view()->addSubview(labelAllPrice);
    labelOrderId = Label::create(Rect { 15, 130, S - 30, 18 });
    labelOrderId->setFont(Font::systemFont(12));
    labelOrderId->setTextAlignment(TextAlignment::Center);
    labelOrderId->setText(_orderId);
    view()->addSubview(labelOrderId);
    Log::line("PayViewController: stand-in payment page for order " + _orderId);
}
