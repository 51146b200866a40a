/*
 * Builds and lays out a table row that shows either a member-card red packet (setPacketData, then
 * layoutPacket) or the member card being bought (setMemberCellText, then layoutMemberCard). Both
 * modes reuse one set of labels and images, and each mode sets their fonts and alignment again.
 * Plus, minus and the more-packets button report to the weak orderCellDelegate, which updates the
 * shared view object, and the row then shows the new count. Dimming uses semi-opaque white
 * overlays over the whole packet or over one button, shown or hidden from the view object's flags.
 */
#include "order/MemberOrderTableViewCell.h"

#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"

#include <fmt/format.h>
#include <numbers>

namespace {
// Black at 60% opacity, used for secondary text.
const Color kMemberOrderGrey = Color::white(0, 0.6);

std::shared_ptr<Label> memberOrderLabel(const std::shared_ptr<View>& on, double size, const Color& color,
                             TextAlignment alignment = TextAlignment::Left)
{
    auto l = Label::create();
    l->setFont(Font::systemFont(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    on->addSubview(l);
    return l;
}

// A white overlay at 80% opacity that starts hidden. Showing it fades whatever lies beneath, and
// because it is added after those views it sits on top of them.
std::shared_ptr<View> overlay(const std::shared_ptr<View>& on)
{
    auto v = View::create();
    v->setBackgroundColor(Color::white(1, 0.8));
    v->setHidden(true);
    on->addSubview(v);
    return v;
}
} // namespace

std::shared_ptr<MemberOrderTableViewCell> MemberOrderTableViewCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<MemberOrderTableViewCell>(reuseIdentifier);
    // The handlers capture only a weak reference, so a tap after the cell is gone does nothing.
    std::weak_ptr<MemberOrderTableViewCell> weak = cell;
    for (const auto& b : { cell->_btnPlus, cell->_btnMinus })
        b->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
            if (auto self = weak.lock())
                self->onButtonCount(sender.tag());
        });
    cell->_btnPacketMore->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonPacketMore();
    });
    return cell;
}

MemberOrderTableViewCell::MemberOrderTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::rgb(245, 240, 237));
    auto c = contentView();
    c->setBackgroundColor(Color::rgb(245, 240, 237));
    // Subviews are added in stacking order, so later ones draw above earlier ones, and the
    // overlays rely on this.
    labelBg = View::create();
    labelBg->setBackgroundColor(Color::white());
    c->addSubview(labelBg);
    _imageViewVip = ImageView::create();
    c->addSubview(_imageViewVip);
    imageSep = ImageView::create();
    imageSep->setImage(Image::named("image_fgjc.png"));
    c->addSubview(imageSep);
    labelFilmName = memberOrderLabel(c, 15, Color::black());
    labelFilmName->setNumberOfLines(0);
    labelFilmLanguage = memberOrderLabel(c, 11, kMemberOrderGrey);
    lableDate = memberOrderLabel(c, 14, Color::black(), TextAlignment::Right);
    lableLineShort = View::create();
    lableLineLong = View::create();
    for (const auto& line : { lableLineShort, lableLineLong }) {
        line->setBackgroundColor(Color::white(229.0 / 255.0, 1));
        c->addSubview(line);
    }
    labelService = memberOrderLabel(c, 11, kMemberOrderGrey, TextAlignment::Right);
    _labelLeftCount = memberOrderLabel(c, 11, Color::black());
    lableExplain = memberOrderLabel(c, 11, kMemberOrderGrey);
    _btnPlus = Button::create();
    _btnPlus->setTag(0);
    _btnPlus->setImage(Image::named("saleplus.png"));
    _btnPlus->setHidden(true);
    c->addSubview(_btnPlus);
    _btnMinus = Button::create();
    _btnMinus->setTag(1);
    _btnMinus->setImage(Image::named("saleminus.png"));
    _btnMinus->setHidden(true);
    c->addSubview(_btnMinus);
    // Siblings above the buttons, so that a shown overlay takes their taps.
    _btnPlusViewAlpha = overlay(c);
    _btnMinusViewAlpha = overlay(c);
    _labelCount = memberOrderLabel(c, 14, Color::black(), TextAlignment::Center);
    _imageCommonIcon = ImageView::create();
    c->addSubview(_imageCommonIcon);
    _btnPacketMore = Button::create();
    _btnPacketMore->setTitleColor(Color::white());
    _btnPacketMore->setFont(Font::systemFont(14));
    _btnPacketMore->setBackgroundColor(Color::rgb(245, 118, 67));
    _btnPacketMore->setHidden(true);
    c->addSubview(_btnPacketMore);
    labelFilmPrice = memberOrderLabel(c, 17, Color::black(), TextAlignment::Right);
    // Added last, so it covers the packet area including both buttons and their overlays; its
    // frame stops at the packet's 91 points, which leaves the more button below it uncovered.
    _viewAlpha = overlay(c);
}

void MemberOrderTableViewCell::setPacketData(const std::shared_ptr<RedPacketCellVO>& vo)
{
    _redPacketCellModel = vo;
    // A null view object shows the values of an empty one: count 0, no name, and the minus overlay
    // shown. The stored model stays null, so taps on this row do nothing.
    const RedPacketCellVO empty;
    const auto& r = vo ? *vo : empty;
    _imageViewVip->setImage(Image::named("image_icon1.png"));
    labelFilmName->setFont(Font::systemFont(14));
    labelFilmName->setText(r.redPacketName);
    lableDate->setFont(Font::systemFont(11));
    lableDate->setTextAlignment(TextAlignment::Left);
    lableDate->setText(r.redPacketDetails);
    _labelLeftCount->setText(fmt::format(" ({}个)", r.redPacketLeftCount));
    _imageCommonIcon->setImage(r.isCurrency ? Image::named("image_CommonOrange.png") : Image());
    labelFilmLanguage->setTextColor(Color::white(0, 0.6));
    labelFilmLanguage->setText(r.validEndTime);
    _btnPacketMore->setTitle(fmt::format("还有{}个红包可用", r.count));
    _labelCount->setText(std::to_string(r.currentCount));
    // Each overlay is hidden when its flag allows the action: the minus overlay while minus may be
    // tapped, the plus overlay while plus may be.
    _viewAlpha->setHidden(r.isViewAlphaHidden);
    _btnMinusViewAlpha->setHidden(r.isCanTouchMinus);
    _btnPlusViewAlpha->setHidden(r.isCanTouchPlus);
    // Both buttons are always made visible here; whether they respond depends only on the overlays
    // above them.
    _btnPlus->setHidden(false);
    _btnMinus->setHidden(false);
}

void MemberOrderTableViewCell::layoutPacket(long row, bool isShowMore)
{
    _currentIndexPath = row;
    const double S = Device::current().screenWidth();
    // The first row starts 20 points down, and later rows start 10 points down.
    const double top = row == 0 ? 20 : 10;
    // Only the second row can carry the more button.
    const bool more = row == 1 && isShowMore;
    labelBg->setFrame(Rect { 0, top, S, more ? 131.0 : 91.0 });
    const double titleY = top + 10;
    labelFilmName->setFrame(Rect { 60, titleY, S - 220, 16 });
    // The title is given its width first and then shrunk to fit, so the left-count label can sit
    // right after the text.
    labelFilmName->sizeToFit();
    _imageViewVip->setFrame(Rect { 20, labelFilmName->frame().y() + 10, 27, 27 });
    _labelLeftCount->setFrame(Rect { labelFilmName->right(), titleY + 2, 60, 14 });
    lableDate->setFrame(Rect { 60, labelFilmName->frame().y() + 20, S - 110, 13 });
    labelFilmLanguage->setFrame(Rect { 60, lableDate->bottom() + 5, S - 110, 13 });
    // Minus, count and plus sit side by side from the right edge; on a 375-point screen they span
    // 235–283, 283–313 and 313–361.
    _btnMinus->setFrame(Rect { S - 140, titleY - 14, 48, 48 });
    _labelCount->setFrame(Rect { S - 92, titleY, 30, 20 });
    _btnPlus->setFrame(Rect { S - 62, titleY - 14, 48, 48 });
    // The overlays copy the button frames, so they must be set after the buttons are placed.
    _btnMinusViewAlpha->setFrame(_btnMinus->frame());
    _btnPlusViewAlpha->setFrame(_btnPlus->frame());
    _imageCommonIcon->setFrame(Rect { S - 30, top + 61, 30, 30 });
    _viewAlpha->setFrame(Rect { 0, top, S, 91 });
    // Row 0 is 20 top plus 91 body, which is 111; other rows are 10 plus 91, which is 101. The
    // more button adds 40, so row 1 with more is 141.
    double height = row == 0 ? 111 : 101;
    if (more) {
        _btnPacketMore->setHidden(false);
        _btnPacketMore->setFrame(Rect { 15, top + 91, S - 30, 40 });
        height += 40;
    }
    contentView()->setFrame(Rect { 0, 0, S, height });
}

void MemberOrderTableViewCell::setMemberCellText(const std::shared_ptr<MemberCardDetialModel>& item,
                                                 const std::shared_ptr<CardListModel>& card)
{
    // A missing card or a missing type gives -1, which matches no icon.
    const long long type = card && card->cardType ? card->cardType->longLongValue() : -1;
    // Types 0 and 4 share one icon and types 2 and 3 share another; any other type shows no image.
    const char* icon = type == 0 || type == 4 ? "image_vip.png"
                       : type == 1            ? "image_orderCard.png"
                       : type == 2 || type == 3 ? "image_package.png"
                                                : nullptr;
    _imageViewVip->setImage(icon ? Image::named(icon) : Image());
    imageSep->setImage(Image::named("bg_orderform.png"));
    labelFilmName->setFont(Font::systemFont(15));
    labelFilmName->setText(item && item->cardName ? *item->cardName : "");
    labelFilmLanguage->setText(Config::getCinemaName().value_or(""));
    lableExplain->setFont(Font::systemFont(14));
    lableExplain->setNumberOfLines(0);
    lableExplain->setLineBreakMode(LineBreakMode::CharWrap);
    lableExplain->setText(item && item->memo ? *item->memo : "");
    lableDate->setFont(Font::systemFont(17));
    lableDate->setTextAlignment(TextAlignment::Left);
    // A missing day count leaves the number blank.
    lableDate->setText(fmt::format("有效期：{}天", item && item->validDayCount ? item->validDayCount->stringValue() : ""));
    // The price is in fen from memberCardPrice, so a non-zero discount price takes precedence.
    const auto price = item ? memberCardPrice(item->discountPrice, item->price) : 0;
    labelFilmPrice->setText(fmt::format("¥{}元", Tool::yuanOfFen(price)));
}

void MemberOrderTableViewCell::layoutMemberCard(long row)
{
    const double S = Device::current().screenWidth();
    // Rows after the first are pushed down 10 points.
    const double offset = row != 0 ? 10 : 0;
    // Rotated by half a turn, so the separator image is drawn upside down.
    imageSep->setTransform(Transform::makeRotation(std::numbers::pi));
    imageSep->setFrame(Rect { 0, 10 + offset, S, 17 });
    _imageViewVip->setFrame(Rect { 20, 30 + offset, 30, 24 });
    labelFilmName->setFrame(Rect { 60, 25 + offset, S - 80, 18 });
    labelFilmLanguage->setFrame(Rect { 60, labelFilmName->bottom() + 10, S - 80, 13 });
    lableLineShort->setFrame(Rect { 60, labelFilmLanguage->bottom() + 10, S - 60, 1 });
    // The label first gets a one-line frame and its spacing, then is resized to the height
    // CalcString measures for its text at width S - 40; every view below is placed from that
    // bottom.
    lableExplain->setFrame(Rect { 20, lableLineShort->bottom() + 20, S - 40, 14 });
    Tool::setLabelSpacing(lableExplain, 2, TextAlignment::Left);
    lableExplain->setFrame(Rect { 20, lableLineShort->bottom() + 20, S - 40,
                                  Tool::CalcString(lableExplain->text(), Font::systemFont(14), S - 40).height });
    lableLineLong->setFrame(Rect { 20, lableExplain->bottom() + 20, S - 20, 1 });
    lableDate->setFrame(Rect { 20, lableLineLong->bottom() + 24, 160, 17 });
    labelFilmPrice->setFrame(Rect { S - 215, lableLineLong->bottom() + 24, 200, 17 });
    const double end = lableDate->bottom() + 20;
    // The white background starts just below the 17-point separator (10 + offset + 17) and runs to
    // 20 points below the validity date, and the row is exactly that bottom tall.
    labelBg->setFrame(Rect { 0, 27 + offset, S, end - 27 - offset });
    contentView()->setFrame(Rect { 0, 0, S, end });
}

void MemberOrderTableViewCell::onButtonCount(long tag)
{
    auto d = orderCellDelegate.lock();
    // Without a delegate or a view object, the tap is ignored.
    if (!d || !_redPacketCellModel)
        return;
    // Tag 1 means minus. The count label changes only when the delegate accepts the change; a
    // refused tap leaves it as it is.
    if (d->changeredPacketValue(*_redPacketCellModel, tag == 1))
        _labelCount->setText(std::to_string(_redPacketCellModel->currentCount));
}

void MemberOrderTableViewCell::onButtonPacketMore()
{
    // The button is removed from the view before the delegate shows the other packets, so it
    // cannot be tapped a second time.
    _btnPacketMore->removeFromSuperview();
    if (auto d = orderCellDelegate.lock())
        d->addMorePacket();
}
