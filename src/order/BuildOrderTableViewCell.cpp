/*
 * Draws every row kind of the order confirmation with one reusable cell: card rows (setCardData
 * then layoutCard), red-packet rows (setPacketData then layoutPacket), film or goods rows
 * (layoutFilmSeatDetial then setCellImgFilm) and the purchase tip (layoutBuyTip). The constructor
 * builds all subviews once, and each kind restyles the same labels, so lableDate holds a card
 * balance, a packet rule or a show date. Taps reach a weakly held delegate together with the
 * models the cell last received. The layout calls set each row's height on contentView.
 */
#include "order/BuildOrderTableViewCell.h"

#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"

#include <fmt/format.h>
#include <numbers>

namespace {

const Color kGap = Color::rgb(245, 240, 237);
const Color kBuildOrderOrange = Color::rgb(245, 118, 67);
const Color kFaded = Color::white(0, 0.6);
const Color kRule = Color::white(229.0 / 255.0, 1);

// Creates a styled label and adds it to `on`, which is either the content view or seatView.
std::shared_ptr<Label> label(const std::shared_ptr<View>& on, double size, const Color& color,
                             TextAlignment alignment = TextAlignment::Left)
{
    auto l = Label::create();
    l->setFont(Font::systemFont(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    on->addSubview(l);
    return l;
}

// A translucent white layer, hidden at first, that makes whatever it covers look dimmed when
// shown.
std::shared_ptr<View> overlay()
{
    auto v = View::create();
    v->setBackgroundColor(Color::white(1, 0.8));
    v->setHidden(true);
    return v;
}

// Draft amounts are fen texts; parsing and rounding first makes "7400.0" and "7400.00" give the
// same yuan text.
std::string yuanOfText(const std::string& fen) { return Tool::yuanOfFen(fenOfText(fen)); }
// An absent number becomes a null Json for the Tool formatters.
Json jsonOf(const std::optional<Number>& n) { return n ? n->toJson() : Json(); }

} // namespace

std::shared_ptr<BuildOrderTableViewCell> BuildOrderTableViewCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<BuildOrderTableViewCell>(reuseIdentifier);
    // Handlers capture a weak pointer, because the buttons belong to the cell and a strong capture
    // would keep the cell alive.
    std::weak_ptr<BuildOrderTableViewCell> weak = cell;
    cell->_btnCard->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonCard();
    });
    // Plus and minus share one handler and are told apart by their tags, 100 and 101.
    for (const auto& b : { cell->_btnPlus, cell->_btnMinus })
        b->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
            if (auto self = weak.lock())
                self->onButtonPacket(sender.tag());
        });
    cell->_btnPacketMore->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto self = weak.lock())
            self->onButtonPacketMore();
    });
    return cell;
}

BuildOrderTableViewCell::BuildOrderTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(kGap);
    auto c = contentView();
    c->setBackgroundColor(kGap);
    labelBg = View::create();
    labelBg->setBackgroundColor(Color::white());
    c->addSubview(labelBg);
    _imageViewVip = ImageView::create();
    _imageViewVip->setImage(Image::named("image_vip.png"));
    c->addSubview(_imageViewVip);
    imageSep = ImageView::create();
    imageSep->setImage(Image::named("image_fgjc.png"));
    c->addSubview(imageSep);
    imageViewFilm = ImageView::create();
    c->addSubview(imageViewFilm);
    labelFilmName = label(c, 15, Color::black());
    labelFilmLanguage = label(c, 11, kFaded);
    lableDate = label(c, 14, Color::black(), TextAlignment::Right);
    lableTime = label(c, 14, Color::black(), TextAlignment::Right);
    lableLineShort = View::create();
    lableLineLong = View::create();
    for (const auto& line : { lableLineShort, lableLineLong }) {
        line->setBackgroundColor(kRule);
        c->addSubview(line);
    }
    labelHall = label(c, 14, Color::black());
    labelPlayType = label(c, 14, Color::black(), TextAlignment::Right);
    labelFilmPrice = label(c, 17, Color::black(), TextAlignment::Right);
    labelUsedCard1 = label(c, 14, Color::white(), TextAlignment::Center);
    labelUsedCard2 = label(c, 14, Color::white(), TextAlignment::Center);
    for (const auto& badge : { labelUsedCard1, labelUsedCard2 }) {
        badge->setBackgroundColor(Color::rgb(255, 175, 89));
        badge->setCornerRadius(3);
        badge->setClipsToBounds(true);
        badge->setHidden(true);
    }
    labelService = label(c, 11, kFaded, TextAlignment::Right);
    lableExplain = label(c, 12, kFaded);
    lableBuyTip = label(c, 12, kFaded);
    lableBuyTip->setNumberOfLines(0);
    imageSepDown = ImageView::create();
    imageSepDown->setImage(Image::named("bg_orderform.png"));
    c->addSubview(imageSepDown);
    // Holds the per-row seat and end-time labels; setCellImgFilm empties it before each use.
    seatView = View::create(frame());
    c->addSubview(seatView);
    _btnCard = Button::create();
    c->addSubview(_btnCard);
    _imageCommonIcon = ImageView::create();
    c->addSubview(_imageCommonIcon);
    _btnPlus = Button::create();
    _btnPlus->setTag(100);
    _btnPlus->setImage(Image::named("saleplus.png"));
    _btnMinus = Button::create();
    _btnMinus->setTag(101);
    _btnMinus->setImage(Image::named("saleminus.png"));
    _labelCount = label(c, 14, Color::black(), TextAlignment::Center);
    _btnPacketMore = Button::create();
    _btnPacketMore->setTitle(std::string("查看更多优惠"));
    _btnPacketMore->setTitleColor(Color::white());
    _btnPacketMore->setFont(Font::systemFont(14));
    _btnPacketMore->setBackgroundColor(kBuildOrderOrange);
    _viewAlpha = overlay();
    plusAlphaView = overlay();
    minusAlphaView = overlay();
    // Row kinds without these controls never show them.
    for (const auto& b : { _btnPlus, _btnMinus }) {
        b->setHidden(true);
        c->addSubview(b);
    }
    _btnCard->setHidden(true);
    c->addSubview(_btnPacketMore);
    _btnPacketMore->setHidden(true);
    // The three overlays are added after every other subview, so they sit above the content and
    // buttons in subview order.
    c->addSubview(_viewAlpha);
    c->addSubview(plusAlphaView);
    c->addSubview(minusAlphaView);
}

void BuildOrderTableViewCell::setCardData(const std::shared_ptr<cinemaCardItemListModel>& item,
                                          const std::shared_ptr<CardStateModel>& state, bool isLastCard)
{
    _cardModel = state;
    // A null item is read as a default-constructed model, so every field shows as absent.
    const cinemaCardItemListModel empty;
    const auto& it = item ? *item : empty;
    const bool chosen = state && state->chooseState;
    const long long type = fenOf(it.cardType);
    _btnCard->setHidden(false);
    _btnCard->setSelected(chosen);
    _btnCard->setBackgroundImage(Image::named(chosen ? "checkBox_selected.png" : "checkBox_default.png"));
    // Count cards (cardType 1) show the order-card icon and the unit 次; the others show the
    // package icon and 张.
    _imageViewVip->setImage(Image::named(type == 1 ? "image_orderCard.png" : "image_package.png"));
    labelFilmName->setFont(Font::boldSystemFont(17));
    labelFilmName->setTextColor(Color::white(0, 0.8));
    labelFilmName->setText(it.cardItemName.value_or(""));
    const std::string unit = type == 1 ? "次" : "张";
    // Marks three ranges: the first three characters, the number starting at numberAt, and the one
    // character after the number and its space, which is the unit. For "余额：8 张" these are the
    // prefix, the 8 at position 3 and the unit at position 5.
    auto mixed = [](const std::string& text, long numberAt, long numberLength) {
        return Tool::getMixText(text, TextRange { 0, 3 }, TextRange { numberAt, numberLength },
                                TextRange { numberAt + numberLength + 1, 1 });
    };
    lableDate->setTextAlignment(TextAlignment::Left);
    lableDate->setTextColor(kBuildOrderOrange);
    // Card type 3 shows no balance.
    if (type != 3) {
        // A chosen card shows the balance left after this order, so leftUseCount 10 with 2 used
        // shows 8; an unchosen card shows leftUseCount.
        const long long balance = chosen && state ? state->usedLeftCount : fenOf(it.leftUseCount);
        const std::string number = std::to_string(balance);
        lableDate->setAttributedText(mixed(fmt::format("余额：{} {}", number, unit), 3, long(number.size())));
    } else {
        lableDate->setText("");
    }
    labelFilmLanguage->setTextAlignment(TextAlignment::Right);
    labelFilmLanguage->setTextColor(kBuildOrderOrange);
    if (chosen && state)
        labelFilmLanguage->setAttributedText(mixed(fmt::format("消耗 {} {}", state->canUseCount, unit), 3, 1));
    else
        labelFilmLanguage->setText("");
    lableTime->setFont(Font::systemFont(12));
    lableTime->setTextColor(kFaded);
    lableTime->setTextAlignment(TextAlignment::Left);
    // -1 stands for an absent per-film limit; the per-film line shows only for non-count cards
    // that have one.
    const long long perFilm = it.currMovieCanUseMaxCount ? fenOf(it.currMovieCanUseMaxCount) : -1;
    lableTime->setText(type != 1 && perFilm != -1
                           ? fmt::format("当前影片可用 {} 张，已用 {} 张", perFilm, fenOf(it.currMovieUsedCount))
                           : std::string());
    // The validity date is formatted from validEndTime; an absent time is passed as null Json.
    lableExplain->setText(Tool::returnTime(jsonOf(it.validEndTime), "有效期至yyyy.MM.dd"));
    imageSepDown->setImage(Image::named(isLastCard ? "bg_orderform.png" : "image_fgjc.png"));
    // The dimming overlay follows isShowViewAlpha, which the pricing side sets on the other cards
    // of a chosen card's group.
    _viewAlpha->setHidden(!(state && state->isShowViewAlpha));
}

void BuildOrderTableViewCell::layoutCard(long row, bool isShowMore)
{
    const double S = Device::current().screenWidth();
    _imageViewVip->setFrame(Rect { 25, 15, 30, 24 });
    labelFilmName->setFrame(Rect { 65, 15, S - 160, 24 });
    _btnCard->setFrame(Rect { S - 60, 10, 33, 33 });
    lableDate->setFrame(Rect { 25, 54, 160, 20 });
    labelFilmLanguage->setFrame(Rect { S - 175, 54, 150, 20 });
    lableTime->setFrame(Rect { 25, 89, S - 50, 14 });
    lableExplain->setFrame(Rect { 25, 112, S - 50, 12 });
    labelBg->setFrame(Rect { 0, 0, S, 127 });
    // Only row 1 can carry the more button. With it, the separator collapses and the row grows
    // from 139 (127 plus a 12-point separator) to 167 (127 plus the 40-point button).
    const bool more = row == 1 && isShowMore;
    imageSepDown->setFrame(Rect { 0, 127, S, more ? 0.0 : 12.0 });
    imageSep->setFrame(Rect {});
    _viewAlpha->setFrame(Rect { 0, 0, S, 127 });
    if (more) {
        _btnPacketMore->setHidden(false);
        _btnPacketMore->setFrame(Rect { 15, 127, S - 30, 40 });
        labelBg->setFrame(Rect { 0, 0, S, 167 });
    }
    contentView()->setFrame(Rect { 0, 0, S, more ? 167.0 : 139.0 });
}

void BuildOrderTableViewCell::setPacketData(const std::shared_ptr<RedPacketListModel>& packet,
                                            const std::shared_ptr<RedPacketCellModel>& state)
{
    // Kept so that a plus or minus tap can hand the same models back to the delegate.
    _packetModel = packet;
    _redPacketCellModel = state;
    const RedPacketListModel emptyP;
    const RedPacketCellModel emptyS;
    const auto& p = packet ? *packet : emptyP;
    const auto& r = state ? *state : emptyS;
    _imageViewVip->setImage(Image::named("image_icon1.png"));
    labelFilmName->setFont(Font::systemFont(14));
    labelFilmName->setTextColor(Color::black());
    labelFilmName->setText(p.redPacketName.value_or(""));
    labelPlayType->setFont(Font::systemFont(11));
    labelPlayType->setTextAlignment(TextAlignment::Left);
    labelPlayType->setText(fmt::format("（{}个）", r.leftCount));
    lableDate->setFont(Font::systemFont(11));
    lableDate->setTextColor(kFaded);
    lableDate->setTextAlignment(TextAlignment::Left);
    std::string rule = Tool::getRedPacketDetail(jsonOf(p.redPacketType), jsonOf(p.useLimit), r.common);
    labelHall->setFont(Font::systemFont(11));
    labelHall->setTextColor(kFaded);
    // For ticket kinds, every full stop in the rule becomes a semicolon so the rule reads on into
    // the per-film limit line below; a limit of 0 is shown as unlimited.
    if (fenOf(p.redPacketType) == RedPacketKind::Ticket) {
        size_t at;
        while ((at = rule.find("。")) != std::string::npos)
            rule.replace(at, std::string("。").size(), "；");
        const auto limit = fenOf(p.movieLimitCount);
        labelHall->setText(limit != 0 ? fmt::format("每部影片最多可用{}个。", limit) : std::string("每部影片使用个数不限。"));
    } else {
        labelHall->setText("");
    }
    lableDate->setText(rule);
    labelFilmLanguage->setTextColor(kFaded);
    labelFilmLanguage->setText("有效期至" + Tool::returnTime(jsonOf(p.validEndTime), "yyyy年MM月dd日"));
    _labelCount->setText(std::to_string(r.currentCount));
    _imageCommonIcon->setImage(r.common ? Image::named("image_CommonOrange.png") : Image());
    _btnPlus->setHidden(false);
    _btnMinus->setHidden(false);
    // Each button's overlay shows exactly when that button is disabled; the row overlay shows when
    // isViewAlphaHidden is false.
    _btnPlus->setEnabled(r.isCanTouchPlus);
    plusAlphaView->setHidden(r.isCanTouchPlus);
    _btnMinus->setEnabled(r.isCanTouchMinus);
    minusAlphaView->setHidden(r.isCanTouchMinus);
    _viewAlpha->setHidden(r.isViewAlphaHidden);
    imageSepDown->setHidden(true);
}

void BuildOrderTableViewCell::layoutPacket(long row, bool isShowMore)
{
    // The row is stored and passed back to the delegate on taps.
    _currentIndexPath = row;
    const double S = Device::current().screenWidth();
    // Row 0 starts 20 points down and the others 10, so the height is top plus 91: 111 for row 0
    // and 101 otherwise, with 40 more when the more button is shown.
    const double top = row == 0 ? 20 : 10;
    const bool more = row == 1 && isShowMore;
    labelBg->setFrame(Rect { 0, top, S, more ? 131.0 : 91.0 });
    imageSep->setFrame(Rect { 0, top, S, 0 });
    const double titleY = top + 10;
    _imageViewVip->setFrame(Rect { 20, titleY + 10, 27, 27 });
    labelFilmName->setFrame(Rect { 60, titleY, S - 220, 16 });
    // Sizing the name to fit lets the left-count label follow its right edge.
    labelFilmName->sizeToFit();
    labelPlayType->setFrame(Rect { labelFilmName->right(), titleY + 2, 50, 14 });
    // A second rule line exists only when labelHall holds the per-film text setPacketData writes,
    // so that call must come first. Without it, the rule sits 20 points below the name instead of
    // 10.
    const bool second = !labelHall->text().empty();
    lableDate->setFrame(Rect { 60, labelFilmName->bottom() + (second ? 10 : 20), S - 110, 13 });
    double last = lableDate->bottom();
    if (second) {
        labelHall->setFrame(Rect { 60, last + 5, S - 110, 13 });
        last = labelHall->bottom();
    }
    labelFilmLanguage->setFrame(Rect { 60, last + 5, S - 110, 13 });
    _btnMinus->setFrame(Rect { S - 140, titleY - 14, 48, 48 });
    _labelCount->setFrame(Rect { S - 92, titleY, 30, 20 });
    _btnPlus->setFrame(Rect { S - 62, titleY - 14, 48, 48 });
    // Inset by 10 on each side, the overlays cover the central 28-point square of the 48-point
    // buttons.
    minusAlphaView->setFrame(_btnMinus->frame().inset(EdgeInsets { 10, 10, 10, 10 }));
    plusAlphaView->setFrame(_btnPlus->frame().inset(EdgeInsets { 10, 10, 10, 10 }));
    _imageCommonIcon->setFrame(Rect { S - 30, top + 61, 30, 30 });
    _viewAlpha->setFrame(Rect { 0, top, S, 91 });
    double height = row == 0 ? 111 : 101;
    if (more) {
        _btnPacketMore->setHidden(false);
        _btnPacketMore->setFrame(Rect { 15, top + 91, S - 30, 40 });
        height += 40;
    }
    contentView()->setFrame(Rect { 0, 0, S, height });
}

// Goods rows start at the top with a 12-point separator and a 27-point icon.
void BuildOrderTableViewCell::layoutFilmSeatDetial(int height, long row, bool isTicket)
{
    _isTicket = isTicket;
    const double S = Device::current().screenWidth();
    _imageViewVip->setHidden(true);
    if (isTicket) {
        // Ticket rows start 27 points down on row 0 and 37 otherwise; the separator image, turned
        // by pi, fills the 17 points above the white background.
        const double top = row != 0 ? 37 : 27;
        labelBg->setFrame(Rect { 0, top, S, height - top });
        imageSep->setImage(Image::named("bg_orderform.png"));
        imageSep->setTransform(Transform::makeRotation(std::numbers::pi));
        imageSep->setFrame(Rect { 0, top - 17, S, 17 });
        imageViewFilm->setFrame(Rect { 20, top + 5, 35, 35 });
        imageViewFilm->setCornerRadius(17.5);
        imageViewFilm->setClipsToBounds(true);
    } else {
        labelBg->setFrame(Rect { 0, 0, S, double(height) });
        imageSep->setFrame(Rect { 0, 0, S, 12 });
        imageViewFilm->setFrame(Rect { 20, 20, 27, 27 });
    }
    imageSepDown->setHidden(true);
    contentView()->setFrame(Rect { 0, 0, S, double(height) });
}

void BuildOrderTableViewCell::setCellImgFilm(const std::shared_ptr<BuildOrderModel>& draft,
                                             const std::shared_ptr<SmallSaleModel>& sale,
                                             const std::vector<std::string>& arrCardName)
{
    const double S = Device::current().screenWidth();
    // Iterates a copy, because removing a subview changes the list being walked.
    for (const auto& v : std::vector(seatView->subviews()))
        v->removeFromSuperview();
    seatView->setFrame(Rect { 0, 0, S, contentView()->height() });
    // A draft wins over a goods row when both are given.
    if (draft) {
        // Positions hang off the film image's y, which the layout call set, so
        // layoutFilmSeatDetial must run first.
        const double y = imageViewFilm->frame().y();
        imageViewFilm->setImageWithURL(draft->strImgFilm, Image::named("image_movie_logo_default.png"));
        labelFilmName->setFrame(Rect { 70, y, S - 200, 18 });
        labelFilmName->setText(draft->strFilmName);
        // The slash appears only when both language and version are present.
        const bool both = !draft->strFilmLanguage.empty() && !draft->version.empty();
        labelFilmLanguage->setFrame(Rect { 70, y + 22, S - 200, 13 });
        labelFilmLanguage->setText(draft->strFilmLanguage + (both ? "/" : "") + draft->version);
        lableDate->setFrame(Rect { S - 130, y, 110, 16 });
        lableDate->setText(draft->strDate);
        lableTime->setFrame(Rect { S - 130, y + 20, 110, 16 });
        // The start time, in epoch ms, is shown as HH:mm; an absent time is passed as null Json.
        lableTime->setText(Tool::returnTime(draft->strTime ? draft->strTime->toJson() : Json(), "HH:mm"));
        lableLineShort->setFrame(Rect { 70, y + 45, S - 70, 1 });
        labelHall->setFrame(Rect { 70, y + 55, S - 200, 16 });
        labelHall->setText(draft->strHall);
        labelPlayType->setFrame(Rect { S - 150, y + 55, 130, 16 });
        labelPlayType->setText(draft->strPlayType);
        // At most four seats, two per line: even indexes on the left and odd ones on the right, 25
        // points apart, so seat 2 sits on the left at y+105.
        for (size_t i = 0; i < draft->arrSeats.size() && i < 4; ++i) {
            const bool right = i % 2 == 1;
            auto seat = label(seatView, 14, Color::black(), right ? TextAlignment::Right : TextAlignment::Left);
            seat->setFrame(Rect { right ? S - 150 : 70.0, y + 80 + double(i / 2) * 25, right ? 130.0 : 120.0, 20 });
            seat->setText(draft->arrSeats[i]);
        }
        lableLineLong->setFrame(Rect { 20, y + 135, S - 20, 1 });
        labelFilmPrice->setFrame(Rect { S - 230, y + 145, 200, 20 });
        labelFilmPrice->setText(fmt::format("¥{}元", yuanOfText(draft->strFilmPrice)));
        labelService->setFrame(Rect { S - 230, labelFilmPrice->bottom() + 4, 200, 13 });
        labelService->setText(fmt::format("含服务费 {} 元/张", yuanOfText(draft->strServicePrice)));
    } else if (sale) {
        imageViewFilm->setImage(Image::named("image_icon2.png"));
        labelFilmName->setFrame(Rect { 60, 20, S - 190, 16 });
        labelFilmName->setText(sale->_strSaleName);
        labelFilmLanguage->setFrame(Rect { 60, 40, S - 190, 13 });
        labelFilmLanguage->setText(sale->_strSaleType);
        lableDate->setFrame(Rect { S - 130, 20, 110, 16 });
        // The goods price is whole fen, shown as yuan.
        lableDate->setText(fmt::format("¥{}", Tool::yuanOfFen(sale->_price)));
        lableLineShort->setFrame(Rect { 60, 63, S - 60, 1 });
        labelHall->setFrame(Rect { 60, 75, S - 200, 14 });
        labelHall->setNumberOfLines(0);
        labelHall->setLineBreakMode(LineBreakMode::CharWrap);
        labelHall->setText(sale->_strSaleDetail);
        Tool::setLabelSpacing(labelHall, 6, TextAlignment::Left);
        labelPlayType->setFrame(Rect { S - 150, 75, 130, 16 });
        labelPlayType->setText(fmt::format("{}{}", sale->_count, sale->_unit));
        auto end = label(seatView, 11, kFaded);
        end->setFrame(Rect { 60, labelHall->bottom() + 15, S - 80, 12 });
        end->setText(sale->_strEndTime);
        lableLineLong->setFrame(Rect { 20, end->bottom() + 14, S - 20, 1 });
        labelFilmPrice->setFrame(Rect { S - 230, lableLineLong->bottom() + 10, 200, 20 });
        labelFilmPrice->setText(fmt::format("¥{}元", Tool::yuanOfFen(sale->_price * sale->_count)));
        // The goods row grows with its wrapped detail text: its height ends 50 points below the
        // rule under the end time.
        const double bottom = lableLineLong->bottom() + 50;
        labelBg->setFrame(Rect { 0, 0, S, bottom });
        contentView()->setFrame(Rect { 0, 0, S, bottom });
    }
    placeBadges(arrCardName);
}

void BuildOrderTableViewCell::placeBadges(const std::vector<std::string>& names)
{
    auto place = [](const std::shared_ptr<Label>& badge, const std::string& text, double rightEdge, double y) {
        badge->setText(text);
        badge->setHidden(false);
        badge->sizeToFit();
        // Five points of padding beyond the fitted text.
        const double w = badge->frame().width() + 5;
        badge->setFrame(Rect { rightEdge - w, y, w, 20 });
    };
    // The price label is right-aligned, so the text's left edge is its right edge minus the
    // measured width. Badge 1 ends 15 points left of that, and badge 2 ends 15 points left of
    // badge 1.
    const double y = labelFilmPrice->frame().y();
    const double priceLeft = labelFilmPrice->right() - Tool::CalcString(labelFilmPrice->text(), Font::systemFont(17), 200).width;
    if (!names.empty())
        place(labelUsedCard1, names[0], priceLeft - 15, y);
    if (names.size() >= 2)
        place(labelUsedCard2, names[1], labelUsedCard1->frame().x() - 15, y);
}

void BuildOrderTableViewCell::layoutBuyTip(int height)
{
    const double S = Device::current().screenWidth();
    _imageViewVip->setHidden(true);
    // The background stops 17 points short of the bottom, where the 17-point separator image goes.
    labelBg->setFrame(Rect { 0, 0, S, double(height - 17) });
    imageSep->setFrame(Rect { 0, 0, S, 12 });
    lableBuyTip->setFrame(Rect { 20, 30, S - 40, 80 });
    lableBuyTip->setText("购票提示\n影票售出后不退不换\n卖品售出后不退不换\n会员卡售出后不退不换");
    Tool::setLabelSpacing(lableBuyTip, 6, TextAlignment::Left);
    imageSepDown->setHidden(false);
    imageSepDown->setFrame(Rect { 0, double(height - 17), S, 17 });
    contentView()->setFrame(Rect { 0, 0, S, double(height) });
}

void BuildOrderTableViewCell::onButtonCard()
{
    // The new state is written to the shared card state before the delegate hears of it, so the
    // model already holds the chosen value when the delegate reads it.
    const bool chosen = !_btnCard->isSelected();
    _btnCard->setSelected(chosen);
    if (_cardModel)
        _cardModel->chooseState = chosen;
    _btnCard->setBackgroundImage(Image::named(chosen ? "checkBox_selected.png" : "checkBox_default.png"));
    if (auto d = orderCellDelegate.lock())
        d->isUseCard(chosen, _cardModel);
}

void BuildOrderTableViewCell::onButtonPacket(long tag)
{
    // Tag 100 is the plus button.
    if (auto d = orderCellDelegate.lock())
        d->isUsePacket(tag == 100, _currentIndexPath, _packetModel, _redPacketCellModel);
}

void BuildOrderTableViewCell::onButtonPacketMore()
{
    // The button leaves the view hierarchy for good, so later layouts of this cell set its frame
    // but no longer show it.
    _btnPacketMore->removeFromSuperview();
    if (auto d = orderCellDelegate.lock())
        d->addMorePacket();
}
