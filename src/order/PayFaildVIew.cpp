/*
 * Builds the overlay shown when a paid order could not be completed, then fills it from the order
 * status. create calls build, which lays the elements out top to bottom, each one placed from the
 * bottom edge of the one above, with wider gaps in the card pack's large mode. It then calls
 * setViewCtrlText, which writes the texts and images into those elements. Both phone controls
 * share one dial handler, and the close button runs closeView. The button handlers hold the
 * overlay only weakly.
 */
#include "order/PayFaildVIew.h"

#include "cardpack/CardPackViews.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/AppKeys.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"

#include <fmt/format.h>

namespace {
// A read-only, non-scrolling white text block on a clear background, used for the three multi-line
// notice paragraphs.
std::shared_ptr<TextView> notice(const Rect& frame)
{
    auto t = TextView::create(frame);
    t->setFont(Font::systemFont(14));
    t->setTextColor(Color::white());
    t->setTextAlignment(TextAlignment::Left);
    t->setBackgroundColor(Color::clear());
    t->setEditable(false);
    t->setScrollEnabled(false);
    return t;
}
// A centred white single line on a clear background, used for the title, the id and the business
// hours.
std::shared_ptr<Label> whiteLine(const Rect& frame, const Font& font)
{
    auto l = Label::create(frame);
    l->setFont(font);
    l->setTextColor(Color::white());
    l->setTextAlignment(TextAlignment::Center);
    l->setBackgroundColor(Color::clear());
    return l;
}
} // namespace

// build has to run before setViewCtrlText, because the second only writes into subviews that the
// first creates.
std::shared_ptr<PayFaildVIew> PayFaildVIew::create(const Rect& frame, std::shared_ptr<OrderWhileModel> orderModel)
{
    auto v = std::make_shared<PayFaildVIew>(frame);
    v->build();
    v->setViewCtrlText(orderModel);
    return v;
}

PayFaildVIew::PayFaildVIew(const Rect& frame)
    : View(frame)
{
}

void PayFaildVIew::build()
{
    // Widths and positions come from the screen size, not from the frame passed in.
    const double W = Device::current().screenWidth(), H = Device::current().screenHeight();
    const bool large = cardpack::isLargeMode();
    _realTimeBlur = BlurOverlayView::create(bounds());
    _realTimeBlur->setTapHandlingEnabled(false);
    addSubview(_realTimeBlur);

    _labelFaild = whiteLine(Rect { 0, large ? 80.0 : 40.0, W, 20 }, Font::boldSystemFont(17));
    addSubview(_labelFaild);
    _labelDate = whiteLine(Rect { 0, _labelFaild->bottom() + (large ? 50 : 20), W, 20 }, Font::systemFont(17));
    addSubview(_labelDate);

    // Each row is stacked on the one above. In the normal mode the title sits at y 40 (bottom 60),
    // the id at y 80 (bottom 100), and this first icon at y 125.
    _imageView1 = ImageView::create(Rect { 15, _labelDate->bottom() + (large ? 50 : 25), 20, 20 });
    addSubview(_imageView1);
    // Each notice starts 8 points above its icon and is W − 70 wide, which leaves room for the
    // 15-point margin, the 20-point icon and the 15-point gap.
    _labelContent1 = notice(Rect { _imageView1->right() + 15, _imageView1->top() - 8, W - 70, 70 });
    addSubview(_labelContent1);
    _imageView2 = ImageView::create(Rect { 15, _imageView1->bottom() + (large ? 70 : 60), 20, 20 });
    addSubview(_imageView2);
    _labelContent2 = notice(Rect { _imageView2->right() + 15, _imageView2->top() - 8, W - 70, 60 });
    addSubview(_labelContent2);
    _imageView3 = ImageView::create(Rect { 15, _imageView2->bottom() + (large ? 70 : 60), 20, 20 });
    addSubview(_imageView3);
    _labelContent3 = notice(Rect { _imageView3->right() + 15, _imageView3->top() - 8, W - 70, 40 });
    addSubview(_labelContent3);

    // The closures capture the overlay weakly, so the buttons, which the overlay owns, do not keep
    // it alive.
    std::weak_ptr<PayFaildVIew> weak = self<PayFaildVIew>();
    auto dial = [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonTel();
    };
    _btnCallImage = Button::create(Rect { W / 2 - 20, _labelContent3->bottom() + (large ? 64 : 20), 40, 40 });
    // Stays hidden until setViewCtrlText gives it its phone image.
    _btnCallImage->setHidden(true);
    _btnCallImage->addTarget(ControlEvent::TouchUpInside, dial);
    addSubview(_btnCallImage);
    _btnCallTel = Button::create(Rect { 0, _btnCallImage->bottom() + 20, W, 20 });
    _btnCallTel->setFont(Font::systemFont(16));
    _btnCallTel->setTitleColor(Color::white());
    _btnCallTel->setBackgroundColor(Color::clear());
    _btnCallTel->addTarget(ControlEvent::TouchUpInside, dial);
    addSubview(_btnCallTel);
    _labelBusinessHours = whiteLine(Rect { 0, _btnCallTel->bottom() + 10, W, 20 }, Font::systemFont(16));
    addSubview(_labelBusinessHours);

    // The 53-point close button is centred horizontally, with its top 63 points above the bottom
    // of the screen.
    btnClose = Button::create(Rect { W / 2 - 26, H - 63, 53, 53 });
    btnClose->setImage(Image::named("btn_close.png"));
    btnClose->setImage(Image::named("btn_close_selected.png"), ControlState::Highlighted);
    btnClose->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->closeView();
    });
    addSubview(btnClose);
}

void PayFaildVIew::setViewCtrlText(const std::shared_ptr<OrderWhileModel>& orderModel)
{
    _labelFaild->setText("购买失败！");
    // With no model or no order id, the id is empty and the line reads just "ID:". cutOrderId is
    // only applied to a non-empty id.
    const std::string id = orderModel && orderModel->orderId ? *orderModel->orderId : std::string();
    _labelDate->setText(fmt::format("ID:{}", id.empty() ? std::string() : Tool::cutOrderId(id)));
    _imageView1->setImage(Image::named("image_1.png"));
    _labelContent1->setText("抱歉，您的订单没有订购成功，退款将在7个工作日内退还到您的账户中，您可在卡包-往期列表中查看退款状态；");
    _imageView2->setImage(Image::named("image_2.png"));
    _labelContent2->setText("您可尝试更换其它影院或场次，重新下单购买；");
    _imageView3->setImage(Image::named("image_3.png"));
    _labelContent3->setText("如有其他疑问，可以与客服联系。");
    _btnCallImage->setImage(Image::named("image_phone.png"));
    _btnCallImage->setHidden(false);
    _btnCallTel->setTitle(Config::getHotLineTel());
    // A hot line with no configured hours leaves this label empty.
    _labelBusinessHours->setText(Config::getHotLineTelTime().value_or(""));
}

void PayFaildVIew::onButtonTel()
{
    // The number shown is the configured text; the call goes to the app's own service number.
    Application::shared().openURL("tel:" + AppKeys::customerServiceTel());
}

void PayFaildVIew::closeView()
{
    // Holds a strong reference for the whole method: the host may remove the overlay while
    // handling the notifications below, and the fade still needs it.
    auto keep = self<PayFaildVIew>();
    NotificationCenter::defaultCenter().post("notifition_cancelOrderFailed");
    NotificationCenter::defaultCenter().post("notfictionCloseFliadView", keep);
    auto delegate = payFaildViewDelegate();
    if (!delegate)
        return; // the host observing the notification takes it away
    // Over 0.3 s the overlay grows to 1.3× and fades to zero alpha, then removes itself.
    // payFailedToCard is called right after the animation starts, not after it ends.
    View::animate(
        0.3,
        [keep] {
            keep->setTransform(Transform::makeScale(1.3, 1.3));
            keep->setAlpha(0);
        },
        [keep](bool) { keep->removeFromSuperview(); });
    delegate->payFailedToCard();
}
