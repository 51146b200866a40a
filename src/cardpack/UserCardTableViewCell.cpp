/*
 * Builds and fills one card of a card-pack list. create makes the cell and then runs build, which
 * lays the card views out for the screen width and adds a hidden delete overlay, a hidden "删除"
 * button and a one-second long press. setValueData fills the views by item kind and records the
 * row. On a past item, a long press fades the overlay and button in, a tap on the button hands the
 * stored row to the delegate, and deleteCellCancel fades both out again.
 */
#include "UserCardTableViewCell.h"

#include "CardPackFields.h"
#include "core/Tool.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

namespace {


// Every card label shares this look, so callers give only the frame, the font size and the
// alignment.
std::shared_ptr<Label> label(const Rect& frame, double size, TextAlignment alignment = TextAlignment::Left)
{
    auto l = Label::create(frame);
    l->setFont(Font::systemFont(size));
    l->setTextAlignment(alignment);
    l->setTextColor(Color::black());
    l->setBackgroundColor(Color::clear());
    return l;
}

std::string validUntil(const std::optional<Number>& millis) { return "有效期至：" + Tool::returnTime(cardpack::json(millis), "MM月dd日"); }

} // namespace

std::shared_ptr<UserCardTableViewCell> UserCardTableViewCell::create(const std::string& reuseIdentifier)
{
    // build runs only after make_shared's pointer exists, because it takes a weak pointer to the
    // cell through self for its button and gesture callbacks.
    auto cell = std::make_shared<UserCardTableViewCell>(reuseIdentifier);
    cell->build();
    return cell;
}

UserCardTableViewCell::UserCardTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
}

void UserCardTableViewCell::build()
{
    // Layout follows the screen, not the cell. The card is inset 8 on each side, so on a 375-wide
    // screen cardWidth is 359, the count starts at 304, the date at 209, and the product name gets
    // 209 - 54 = 155 of width.
    const double W = Screen::main().bounds().width();
    const double cardWidth = W - 16;
    setBackgroundColor(Color::clear());
    setSelectionStyle(TableViewCellSelectionStyle::None);
    auto content = contentView();
    _bgView = ImageView::create(Rect(8, 0, cardWidth, 80));
    _bgView->setImage(Image::named("UserCardCellBg.png"));
    content->addSubview(_bgView);
    _cardIcon = ImageView::create(Rect(15, 25, 30, 30));
    _cinemaName = label(Rect(54, 21, 250, 14), 14);
    _productNumber = label(Rect(cardWidth - 55, 21, 40, 14), 14, TextAlignment::Right);
    _date = label(Rect(cardWidth - 150, 45, 135, 14), 14, TextAlignment::Right);
    _productName = label(Rect(54, 45, _date->left() - 54, 14), 14);
    _surplusCount = label(Rect(_productName->right() + 5, 48, 50, 11), 11);
    _imageCommonIcon = ImageView::create();
    // The overlay is added to the background image last, so at alpha 1 it covers every other card
    // view.
    _deleteView = View::create(Rect(1, 0, W - 18, 78));
    _deleteView->setBackgroundColor(Color::white(1, 0.95));
    _deleteView->setCornerRadius(2);
    _deleteView->setAlpha(0);
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
             _cardIcon, _cinemaName, _productNumber, _date, _productName, _surplusCount, _imageCommonIcon, _deleteView })
        _bgView->addSubview(v);

    _deleteBtn = Button::create(Rect(0, 0, cardWidth, 78));
    _deleteBtn->setTitle("删除");
    _deleteBtn->setTitleColor(Color::rgb(212, 68, 68));
    _deleteBtn->setTitleColor(Color::rgb(212, 68, 68, 0.6), ControlState::Highlighted);
    _deleteBtn->setFont(Font::systemFont(14));
    _deleteBtn->setAlpha(0);
    _deleteBtn->setHidden(true);
    // The button and the gesture are owned by the cell, so their callbacks hold it weakly; a
    // strong capture would keep the cell alive through its own views.
    std::weak_ptr<UserCardTableViewCell> weak = self<UserCardTableViewCell>();
    _deleteBtn->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto c = weak.lock())
            c->delegateCell();
    });
    content->addSubview(_deleteBtn);

    auto press = LongPressGestureRecognizer::create([weak](GestureRecognizer& g) {
        if (auto c = weak.lock())
            c->handleTableviewCellLongPressed(g);
    });
    press->setMinimumPressDuration(1.0);
    content->addGestureRecognizer(press);
}

void UserCardTableViewCell::setValueData(const std::shared_ptr<NewsCommonListModel>& item, long cellType,
                                         const IndexPath& indexPath, long cardType)
{
    _cardType = cardType;
    _orderModel = item;
    _cellType = cellType;

    // Past items (cellType 2) are dimmed to half opacity. The shared-coupon icon is reset to full
    // opacity only for other lists; past red packets get a gray icon instead.
    const double alpha = cellType == 2 ? 0.5 : 1;
    for (const std::shared_ptr<View>& v :
         std::initializer_list<std::shared_ptr<View>>{ _cardIcon, _cinemaName, _productName, _productNumber, _date, _surplusCount })
        v->setAlpha(alpha);
    if (cellType != 2)
        _imageCommonIcon->setAlpha(1);

    const double W = Screen::main().bounds().width();
    const double cardWidth = W - 16;
    // A null item counts as Other, and each case fills only when its info block is present;
    // otherwise the views keep what they showed before.
    switch (item ? item->kind() : CardPackItem::Kind::Other) {
    case CardPackItem::Kind::TicketOrder:
        if (auto o = item->orderInfo) {
            _cardIcon->setImage(Image::named("image_buyfilm.png"));
            _cinemaName->setText(cardpack::text(o->cinemaName));
            _productName->setText(cardpack::text(o->movieTitle));
            _date->setText(Tool::returnTime(cardpack::json(o->startPlayTime), "MM月dd日     HH:mm"));
            _productNumber->setText((o->quantity ? o->quantity->stringValue() : std::string()) + "张");
        }
        break;
    case CardPackItem::Kind::Coupon:
        if (auto c = item->couponInfo) {
            _cardIcon->setImage(Image::named("image_coupon.png"));
            _cinemaName->setText(cardpack::text(c->cinemaName));
            _productName->setText(cardpack::text(c->couponName));
            _date->setText(validUntil(c->validEndDate));
        }
        break;
    case CardPackItem::Kind::GoodsOrder:
        if (auto g = item->goodsInfo) {
            _cardIcon->setImage(Image::named("image_buyother.png"));
            _cinemaName->setText(cardpack::text(g->cinemaName));
            _productName->setText(cardpack::text(g->goodsName));
            _productName->setWidth(W - 220);
            _date->setText(validUntil(g->validEndTime));
            // A missing sell count shows as 0, followed by the item's unit text.
            _productNumber->setText(std::to_string(g->sellCount ? g->sellCount->intValue() : 0) + cardpack::text(g->unit));
        }
        break;
    case CardPackItem::Kind::RedPacket:
        if (auto c = item->couponInfo) {
            _cardIcon->setImage(Image::named("image_redpacket1.png"));
            _productName->setText(cardpack::text(c->couponName));
            // Red packets have no cinema line. The name moves up to the first row and spans the
            // card width less 69, and the date moves left to x 50.
            _productName->setFrame(Rect(54, 21, cardWidth - 69, 14));
            Tool::setLabelSpacing(_productName, 2, TextAlignment::Left);
            _productName->setHeight(14);
            _date->setText(validUntil(c->validEndDate));
            _date->setFrame(Rect(50, 45, 135, 14));
            _surplusCount->setText("(" + (c->quantity ? c->quantity->stringValue() : std::string()) + "个)");
            Tool::setLabelSpacing(_surplusCount, 2, TextAlignment::Left);
            // The count follows 5 after the name's right edge and 3 below its top, keeping
            // whatever width it has after the spacing call.
            _surplusCount->setFrame(Rect(_productName->right() + 5, _productName->top() + 3, _surplusCount->width(), 11));
            if (c->common && c->common->boolValue()) {
                _imageCommonIcon->setImage(Image::named(cellType == 2 ? "image_CommonGray.png" : "image_CommonOrange.png"));
                _imageCommonIcon->setFrame(Rect(W - 46, 50, 30, 30));
            }
        }
        break;
    case CardPackItem::Kind::Other:
        break;
    }
    // delegateCell reports exactly this path, so it is set on every fill of a reused cell.
    _indexPath = indexPath;
}

void UserCardTableViewCell::handleTableviewCellLongPressed(GestureRecognizer& recognizer)
{
    // Only past items can be deleted, and only the Began state acts, so a held press shows the
    // overlay once rather than on every change.
    if (_cellType != 2 || recognizer.state() != GestureRecognizerState::Began)
        return;
    _deleteBtn->setHidden(false);
    auto overlay = _deleteView;
    auto button = _deleteBtn;
    View::animate(0.3, [overlay, button] {
        overlay->setAlpha(1);
        button->setAlpha(1);
    });
}

void UserCardTableViewCell::delegateCell()
{
    if (auto d = _delegate.lock())
        d->deleteCell(_indexPath);
}

void UserCardTableViewCell::deleteCellCancel()
{
    auto overlay = _deleteView;
    auto button = _deleteBtn;
    // The button is hidden only when the fade ends. Once hidden, it no longer catches taps on the
    // card.
    View::animate(
        0.3,
        [overlay, button] {
            overlay->setAlpha(0);
            button->setAlpha(0);
        },
        [button](bool) { button->setHidden(true); });
}
