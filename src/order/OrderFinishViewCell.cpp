/*
 * Builds one result row for an order on the payment result page. The constructor creates the white
 * card, the icon and four labels once, with no frames. The caller then picks one layout method to
 * place them and one text setter for the kind of purchase: a ticket order, a card order or a goods
 * entry. Each setter sets its icon first, so a row with a null model still shows the icon.
 */
#include "order/OrderFinishViewCell.h"

#include "core/Tool.h"
#include "platform/foundation/Device.h"

#include <fmt/format.h>

namespace {
// Frames are left empty here; the layout methods set them.
std::shared_ptr<Label> rowLabel(const std::shared_ptr<View>& on, TextAlignment alignment)
{
    auto l = Label::create();
    l->setFont(Font::systemFont(14));
    l->setTextAlignment(alignment);
    l->setBackgroundColor(Color::clear());
    on->addSubview(l);
    return l;
}
} // namespace

OrderFinishViewCell::OrderFinishViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setBackgroundColor(Color::rgb(245, 240, 237));
    auto content = contentView();
    // Added first so the white card lies behind the icon and the labels added after it.
    _labelWhitheBg = Label::create();
    _labelWhitheBg->setBackgroundColor(Color::white());
    content->addSubview(_labelWhitheBg);
    _imageViewPayType = ImageView::create();
    content->addSubview(_imageViewPayType);
    _labelGoodsName = rowLabel(content, TextAlignment::Left);
    _labelDate = rowLabel(content, TextAlignment::Left);
    _labelDate->setTextColor(Color::gray());
    _labelCount = rowLabel(content, TextAlignment::Right);
    _labelTime = rowLabel(content, TextAlignment::Right);
    _labelTime->setTextColor(Color::gray());
}

// `top` moves the whole card down. The icon is centred on the 80-high card: at top+25 and 30 high,
// its middle is top+40. The right column is 100 wide and ends 25 from the edge, so on a 375-wide
// screen it starts at x=250.
void OrderFinishViewCell::setLayuotForMovieTickets(double top)
{
    const double W = Device::current().screenWidth();
    _labelWhitheBg->setFrame(Rect { 10, top, W - 20, 80 });
    _imageViewPayType->setFrame(Rect { 25, top + 25, 30, 30 });
    // Each label is placed from the frame of the view before it, so this order must be kept.
    _labelGoodsName->setFrame(Rect { _imageViewPayType->right() + 10, top + 20, 200, 15 });
    _labelDate->setFrame(Rect { _labelGoodsName->left(), _labelGoodsName->bottom() + 10, 200, 15 });
    _labelCount->setFrame(Rect { W - 25 - 100, _labelGoodsName->top(), 100, 15 });
    _labelTime->setFrame(Rect { W - 25 - 100, _labelDate->top(), 100, 15 });
}

// Same arrangement at a fixed 10-point top. The title is 14 high instead of 15, which moves the
// second line up one point.
void OrderFinishViewCell::setLayuotForMemberCard()
{
    const double W = Device::current().screenWidth();
    _labelWhitheBg->setFrame(Rect { 10, 10, W - 20, 80 });
    _imageViewPayType->setFrame(Rect { 25, 35, 30, 30 });
    _labelGoodsName->setFrame(Rect { _imageViewPayType->right() + 10, 30, 200, 14 });
    _labelDate->setFrame(Rect { _labelGoodsName->left(), _labelGoodsName->bottom() + 10, 200, 15 });
    _labelCount->setFrame(Rect { W - 25 - 100, _labelGoodsName->top(), 100, 15 });
    _labelTime->setFrame(Rect { W - 25 - 100, _labelDate->top(), 100, 15 });
}

void OrderFinishViewCell::setOrderCellData(const std::shared_ptr<OrderInfoModel>& model)
{
    _imageViewPayType->setImage(Image::named("image_buyfilm.png"));
    // With no model or no ticket part, the labels keep their previous text and only the icon is
    // set.
    const auto& tickets = model ? model->onlineTickets : nullptr;
    if (!tickets)
        return;
    _labelGoodsName->setText(tickets->movie ? tickets->movie->movieTitle.value_or("") : std::string());
    // The date and the time come from the same start time in two formats; both are left empty when
    // it is missing.
    const Json start = tickets->showtime && tickets->showtime->startPlayTime ? tickets->showtime->startPlayTime->toJson() : Json();
    _labelDate->setText(start.is_null() ? std::string() : Tool::returnTime(start, "MM月dd日"));
    // The quantity is the number of seat names.
    _labelCount->setText(fmt::format("{}张", tickets->seateNames.size()));
    _labelTime->setText(start.is_null() ? std::string() : Tool::returnTime(start, "HH:mm"));
}

void OrderFinishViewCell::setMemberCardCtrlText(const std::shared_ptr<CardOrderModle>& model)
{
    _imageViewPayType->setImage(Image::named("image_buycard.png"));
    if (!model)
        return;
    _labelGoodsName->setText(model->cardName.value_or(""));
    _labelDate->setText(fmt::format("有效期：{}天", model->activeTime ? model->activeTime->stringValue() : std::string()));
    // Only card type 2 shows the exchange-ticket count; any other type, or a missing type, shows a
    // single item.
    const bool package = model->cardType && model->cardType->intValue() == 2;
    _labelCount->setText(package ? fmt::format("{}张", model->exchangeTicketCount ? model->exchangeTicketCount->stringValue() : std::string())
                                 : std::string("1张"));
    _labelTime->setText("");
}

void OrderFinishViewCell::setGoodsCtrlText(const std::shared_ptr<GoodsListCardPackModel>& model)
{
    _imageViewPayType->setImage(Image::named("image_buyother.png"));
    if (!model)
        return;
    _labelGoodsName->setText(model->goodsName.value_or(""));
    _labelDate->setText(model->goodsDesc.value_or(""));
    // A missing sell count shows as 0, followed by the unit text, or by nothing when there is no
    // unit.
    _labelCount->setText(fmt::format("{}{}", model->sellCount ? model->sellCount->intValue() : 0, model->unit.value_or("")));
    _labelTime->setText("");
}
