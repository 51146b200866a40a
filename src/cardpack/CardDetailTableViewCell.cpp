/*
 * Builds and lays out the rows of the order detail pop-up. build() creates every subview once.
 * Each row kind then runs a fill method followed by its layout method: setMemberCellText then
 * layoutMemberCard, setTicketOrderCodeData then setTicketOrderCodeFrame, or setTicketData then
 * setTicketFrame. The fill step leaves state that the layout step reads: _isLast, _topCap, the
 * texts of the B code labels and the text of _labelReal. Each layout stacks frames downward from
 * the bottom of the view above and ends in finishHeight, which records the height that
 * contentHeight() returns.
 */
#include "CardDetailTableViewCell.h"

#include "CardPackViews.h"
#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <numbers>


// Every subview is created in build(), which runs here after construction. The fill and layout
// methods dereference those members without checks, so a cell made with the constructor alone
// cannot be filled.
std::shared_ptr<CardDetailTableViewCell> CardDetailTableViewCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<CardDetailTableViewCell>(reuseIdentifier);
    cell->build();
    return cell;
}

CardDetailTableViewCell::CardDetailTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
}

void CardDetailTableViewCell::build()
{
    // _labelBg is added first, so the white panel lies under every later subview. The cell itself
    // stays clear, so whatever is behind it shows around the 15 pt insets.
    setBackgroundColor(Color::clear());
    auto content = contentView();
    _labelBg = cardpack::label(Font::systemFont(14));
    _labelBg->setBackgroundColor(Color::white());
    content->addSubview(_labelBg);
    _imagePartition = ImageView::create();
    _imageGoodIcon = ImageView::create();
    _imageGoodIcon->setClipsToBounds(true);
    _labelMovieName = cardpack::label(Font::boldSystemFont(17));
    _labelATicketsName = cardpack::label(Font::systemFont(14), TextAlignment::Center);
    _labelATicketsCode = cardpack::label(Font::systemFont(17), TextAlignment::Center);
    _labelBTicketsName = cardpack::label(Font::systemFont(14), TextAlignment::Center);
    _labelBTicketsCode = cardpack::label(Font::systemFont(17), TextAlignment::Center);
    _labelTips = cardpack::label(Font::systemFont(14), TextAlignment::Center);
    _lableExplain = cardpack::label(Font::systemFont(11), TextAlignment::Left, Color::gray());
    _labelVersion = cardpack::label(Font::systemFont(11), TextAlignment::Left, Color::white(0, 0.6));
    _labelDate = cardpack::label(Font::systemFont(14));
    _labelTimes = cardpack::label(Font::systemFont(11), TextAlignment::Right);
    _labelHall = cardpack::label(Font::systemFont(14));
    _seatsView = View::create();
    _labelOrderId = cardpack::label(Font::systemFont(11));
    _labelPriceTotal = cardpack::label(Font::systemFont(17), TextAlignment::Right);
    _labelServiceCharge = cardpack::label(Font::systemFont(11), TextAlignment::Right);
    _labelCinemaName = cardpack::label(Font::systemFont(14));
    _labelCinemaAddress = cardpack::label(Font::systemFont(11));
    _labelCusCenter = cardpack::label(Font::systemFont(14));
    _labelTel = cardpack::label(Font::systemFont(14), TextAlignment::Right);
    _labelTime = cardpack::label(Font::systemFont(11));
    _imageDown = ImageView::create();
    _imageDikou = ImageView::create();
    _labelDikou = cardpack::label(Font::systemFont(17));
    _labelTotalPrice = cardpack::label(Font::systemFont(17), TextAlignment::Right);
    _labelRealPrice = cardpack::label(Font::systemFont(17), TextAlignment::Right);
    _labelTotal = cardpack::label(Font::systemFont(17));
    // These two captions are the defaults for the discounted footer. setTicketData overwrites them
    // for an undiscounted order, and layoutFooter tells the two cases apart by whether _labelReal
    // still has text.
    _labelTotal->setText("合计 :");
    _labelReal = cardpack::label(Font::systemFont(17));
    _labelReal->setText("实付 :");
    for (auto* line : { &viewline1, &viewline2, &viewline3, &viewline4 }) {
        *line = View::create();
        (*line)->setBackgroundColor(Color::rgb(230, 230, 230));
    }
    // All row kinds share one content view, and each layout positions only the views its row uses.
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
             _imagePartition, _imageGoodIcon, _labelMovieName, _labelATicketsName, _labelATicketsCode,
             _labelBTicketsName, _labelBTicketsCode, _labelTips, _lableExplain, _labelVersion, _labelDate,
             _labelTimes, _labelHall, _seatsView, viewline1, viewline2, viewline3, viewline4, _labelOrderId,
             _labelPriceTotal, _labelServiceCharge, _labelCinemaName, _labelCinemaAddress, _labelCusCenter,
             _labelTel, _labelTime, _imageDown, _imageDikou, _labelDikou, _labelTotalPrice, _labelRealPrice,
             _labelTotal, _labelReal })
        content->addSubview(v);
}

void CardDetailTableViewCell::finishHeight(double height)
{
    // Records the height that contentHeight() reports. It also sizes the cell and its content view
    // to the full screen width and that height, to match the frames just laid out.
    _contentHeight = height;
    Rect f = frame();
    f.size = Size(cardpack::screenWidth(), height);
    setFrame(f);
    contentView()->setFrame(Rect(0, 0, cardpack::screenWidth(), height));
}

// ---- Member card ---------------------------------------------------------------------------

void CardDetailTableViewCell::setMemberCellText(const std::shared_ptr<CardOrderModle>& card)
{
    // A null card leaves every label as build made it, and the layout still produces a row with
    // empty texts.
    if (!card)
        return;
    _labelMovieName->setText(cardpack::text(card->cinemaName));
    _labelVersion->setText(cardpack::text(card->cardName));
    _lableExplain->setText(cardpack::text(card->cardDesc));
    // The member card reuses the ticket row's labels, so their fonts and colour are reset here to
    // the sizes this row lays out.
    _lableExplain->setFont(Font::systemFont(14));
    // A missing activeTime gives "有效期：天" with no number in it.
    _labelDate->setText("有效期：" + (card->activeTime ? card->activeTime->stringValue() : std::string()) + "天");
    _labelDate->setFont(Font::systemFont(17));
    _labelServiceCharge->setText("¥" + cardpack::yuan(card->totalPrice) + "元");
    _labelServiceCharge->setFont(Font::systemFont(17));
    _labelServiceCharge->setTextColor(Color::black());
    _imageGoodIcon->setImage(Image::named("image_vip.png"));
    _imagePartition->setImage(Image::named("bg_orderform.png"));
}

void CardDetailTableViewCell::layoutMemberCard()
{
    const double W = cardpack::screenWidth();
    _imagePartition->setFrame(Rect(15, 0, W - 30, 12));
    // Rotating the cap picture by π turns it upside down so that it opens the form at the top. The
    // same picture, unrotated, closes the form at the bottom in layoutFooter.
    _imagePartition->setTransform(Transform::makeRotation(std::numbers::pi));
    _imageGoodIcon->setFrame(Rect(30, _imagePartition->bottom() + 10, 30, 24));
    // x is 70 here, because the icon spans 30–60 and the texts start 10 pt to its right. The rules
    // run from x to 15 pt short of the screen edge.
    const double x = _imageGoodIcon->right() + 10;
    _labelMovieName->setFrame(Rect(x, _imageGoodIcon->top() - 5, 150, 17));
    _labelVersion->setFrame(Rect(x, _labelMovieName->bottom() + 10, 150, 11));
    viewline1->setFrame(Rect(x, _labelVersion->bottom() + 10, W - 15 - x, 1));
    _lableExplain->setFrame(Rect(x, viewline1->bottom() + 20, W - 35 - x, 14));
    // The explanation wraps by character with no line limit. The second rule is placed from the
    // label's bottom after Tool::setLabelSpacing runs, so any height that call gives the label
    // pushes the rest of the row down.
    _lableExplain->setNumberOfLines(0);
    _lableExplain->setLineBreakMode(LineBreakMode::CharWrap);
    Tool::setLabelSpacing(_lableExplain, 2, TextAlignment::Left);
    viewline2->setFrame(Rect(x, _lableExplain->bottom() + 20, viewline1->width(), 1));
    _labelDate->setFrame(Rect(x, viewline2->bottom() + 24, W - 100, 17));
    // The price shares the date's top and starts 80 pt further right.
    _labelServiceCharge->setFrame(Rect(x + 80, _labelDate->top(), W - 180, 17));
    // If the explanation stays 14 pt high, the row stacks as follows: cap 0–12, icon 22–46, name
    // 17–34, card name 44–55, first rule at 65, explanation 86–100, second rule at 120, and date
    // and price at 145–162. The height is then 182, and the panel spans 12 to 182.
    const double height = _labelServiceCharge->bottom() + 20;
    _labelBg->setFrame(Rect(15, _imagePartition->bottom(), W - 30, height - _imagePartition->bottom()));
    finishHeight(height);
}

// ---- Pick-up codes -------------------------------------------------------------------------

void CardDetailTableViewCell::setTicketOrderCodeData(const std::shared_ptr<OrderInfoModel>& order)
{
    // Without an order or its onlineTickets, the labels keep their texts, and the frame step
    // centres whatever they hold.
    auto tickets = order ? order->onlineTickets : nullptr;
    if (!tickets)
        return;
    const auto codes = tickets->pickUpCodes();
    // A code with no name gets an empty caption rather than a lone "：".
    auto fill = [](const PickUpCode& code, const std::shared_ptr<Label>& name, const std::shared_ptr<Label>& value) {
        name->setText(code.name.empty() ? std::string() : code.name + "：");
        value->setText(code.code);
    };
    // Only the first two codes are shown, and any further code is ignored. With no codes, both
    // pairs stay empty and the frame step lays out a single pair.
    if (!codes.empty())
        fill(codes[0], _labelATicketsName, _labelATicketsCode);
    if (codes.size() > 1)
        fill(codes[1], _labelBTicketsName, _labelBTicketsCode);
    _labelTips->setText(cardpack::text(tickets->exchangeInfo));
}

void CardDetailTableViewCell::setTicketOrderCodeFrame()
{
    const double W = cardpack::screenWidth();
    // Centres a caption and its code as one line. For W = 375, a 60 pt caption and a 100 pt code
    // give x = (375 − 160) / 2 = 107.5, with the code starting at 167.5. The 14 pt caption sits 3
    // pt lower than the 17 pt code.
    auto place = [W](const std::shared_ptr<Label>& name, const std::shared_ptr<Label>& value, double nameY,
                     double valueY) {
        const double nw = cardpack::textWidth(name), vw = cardpack::textWidth(value);
        const double x = (W - nw - vw) / 2;
        name->setFrame(Rect(x, nameY, nw, 14));
        value->setFrame(Rect(x + nw, valueY, vw, 17));
    };
    // A second pair is laid out only when setTicketOrderCodeData gave one of the B labels text, so
    // the data must be filled first.
    const bool second = !_labelBTicketsName->text().empty() || !_labelBTicketsCode->text().empty();
    if (second) {
        // With two pairs, the first caption is at 58–72, the second at 85–99, the tips at 127–141
        // and the height is 186. With one pair, the caption is at 73–87, the tips at 122–136 and
        // the height is 181.
        place(_labelATicketsName, _labelATicketsCode, 58, 55);
        const double below = _labelATicketsName->bottom();
        place(_labelBTicketsName, _labelBTicketsCode, below + 13, below + 10);
        _labelTips->setFrame(Rect(15, _labelBTicketsName->bottom() + 28, W - 30, 14));
    } else {
        place(_labelATicketsName, _labelATicketsCode, 73, 70);
        _labelTips->setFrame(Rect(15, _labelATicketsName->bottom() + 35, W - 30, 14));
    }
    const double height = _labelTips->bottom() + 45;
    // This row has no cap picture, so the panel starts at 0.
    _labelBg->setFrame(Rect(15, 0, W - 30, height));
    finishHeight(height);
}

// ---- Tickets and concessions ---------------------------------------------------------------

void CardDetailTableViewCell::setTicketData(const std::shared_ptr<OrderInfoModel>& order, bool isLast, bool isTicket,
                                            long index, int dataType)
{
    // _isLast is stored before the null check, so the layout still knows whether to add the footer
    // when no order is given.
    _isLast = isLast;
    if (!order)
        return;
    auto tickets = order->onlineTickets;
    _imageDown->setImage(Image::named("bg_orderform.png"));
    if (isTicket) {
        auto movie = tickets ? tickets->movie : nullptr;
        auto showtime = tickets ? tickets->showtime : nullptr;
        // A missing movie gives an empty URL, so only the default logo shows.
        _imageGoodIcon->setImageWithURL(movie ? cardpack::text(movie->movieLogoUrl) : std::string(),
                                        Image::named("image_movie_logo_default.png"));
        _labelMovieName->setText(movie ? cardpack::text(movie->movieTitle) : std::string());
        if (showtime) {
            _labelDate->setText(Tool::returnTime(cardpack::json(showtime->startPlayTime), "yyyy年MM月dd日"));
            _labelTimes->setText(Tool::returnTime(cardpack::json(showtime->startPlayTime), "HH:mm"));
            const std::string language = cardpack::text(showtime->language), version = cardpack::text(showtime->versionDesc);
            // The wide gap is inserted only when both language and version are present, so a lone
            // value has no padding.
            const std::string gap = !language.empty() && !version.empty() ? "       " : "";
            _labelVersion->setText(language + gap + version);
        }
        _labelHall->setText(tickets && tickets->hall ? cardpack::text(tickets->hall->hallName) : std::string());
        // A missing ticket block passes nullopt to cardpack::yuan for both the price and the
        // service fee.
        _labelPriceTotal->setText("¥" + cardpack::yuan(tickets ? tickets->totalPrice : std::nullopt));
        _labelOrderId->setText("订单号：" + Tool::cutOrderId(cardpack::text(order->orderId)));
        _labelServiceCharge->setText("含服务费 " + cardpack::yuan(tickets ? tickets->serviceFee : std::nullopt) + " 元/张");
        // Only index 0 opens the form: its partition becomes the cap, which setTicketFrame flips
        // and makes 17 pt high. Every other index shows the separator picture.
        _topCap = index == 0;
        _imagePartition->setImage(Image::named(_topCap ? "bg_orderform.png" : "image_fgjc.png"));
    } else {
        // An index outside goodsOrderList leaves goods null, so only the icon and the separator
        // are set. This branch leaves _topCap unchanged, which is false in a freshly built cell.
        std::shared_ptr<GoodsListCardPackModel> goods;
        if (index >= 0 && index < static_cast<long>(order->goodsOrderList.size()))
            goods = order->goodsOrderList[static_cast<size_t>(index)];
        _imageGoodIcon->setImage(Image::named("image_icon2.png"));
        _imagePartition->setImage(Image::named("image_fgjc.png"));
        if (goods) {
            _labelMovieName->setText(cardpack::text(goods->goodsName));
            _labelDate->setText(std::to_string(goods->sellCount ? goods->sellCount->intValue() : 0) + cardpack::text(goods->unit));
            _labelHall->setText(cardpack::text(goods->goodsDesc));
            _labelPriceTotal->setText("¥" + cardpack::yuan(goods->totalPrice));
            _labelOrderId->setText("订单号：" + Tool::cutOrderId(cardpack::text(goods->goodsOrderId)));
            // The service charge is set only for a positive service price. Otherwise the label
            // keeps its previous text, which is empty for a new cell.
            if (goods->servicePrice && goods->servicePrice->doubleValue() > 0)
                _labelServiceCharge->setText("含服务费 " + cardpack::yuan(goods->servicePrice) + " 元/张");
        }
    }
    // Rows other than the last stop here. Their footer labels stay empty, and layoutCommon does
    // not call layoutFooter for them.
    if (!isLast)
        return;
    // The cinema is read from the ticket block even in a concession row.
    auto cinema = tickets ? tickets->cinema : nullptr;
    _labelCinemaName->setText(cinema ? cardpack::text(cinema->cinemaName) : std::string());
    _labelCinemaAddress->setText(cinema ? cardpack::text(cinema->cinemaAddress) : std::string());
    _labelCusCenter->setText("客服中心");
    _labelTime->setText(Config::getHotLineTelTime().value_or(""));
    _labelTel->setText(Config::getHotLineTel().value_or(""));
    // A discount is shown only for display type 4 with a positive discountPrice. In that case 合计
    // shows the undiscounted price, 实付 shows the total, and the icon line shows the discount.
    // Otherwise the single line is relabelled 实付 with the total, and _labelReal is emptied;
    // layoutFooter reads that to hide the second line.
    const bool discounted = dataType == 4 && order->discountPrice && order->discountPrice->intValue() > 0;
    if (discounted) {
        _imageDikou->setImage(Image::named("image_dikouicon.png"));
        _labelDikou->setText("¥-" + cardpack::yuan(order->discountPrice));
        _labelTotalPrice->setText("¥ " + cardpack::yuan(order->notDiscountTotalPrice));
        _labelRealPrice->setText("¥ " + cardpack::yuan(order->totalPrice));
    } else {
        _labelTotal->setText("实付 :");
        _labelTotalPrice->setText("¥ " + cardpack::yuan(order->totalPrice));
        _labelReal->setText("");
    }
}

void CardDetailTableViewCell::setTicketFrame(const std::shared_ptr<OrderInfoModel>& order, bool isTicket)
{
    const double W = cardpack::screenWidth();
    // The first row's cap is 17 pt high and flipped, while a separator is 12 pt high. In both
    // cases the icon sits 20 pt below the partition.
    _imagePartition->setFrame(Rect(15, 0, W - 30, _topCap ? 17 : 12));
    if (_topCap)
        _imagePartition->setTransform(Transform::makeRotation(std::numbers::pi));
    _imageGoodIcon->setFrame(Rect(30, _imagePartition->bottom() + 20, 35, 35));
    const double x = _imageGoodIcon->right() + 10;
    if (isTicket) {
        // A corner radius of half the 35 pt side makes the movie logo round. The concession branch
        // resets the icon to square.
        _imageGoodIcon->setCornerRadius(35 / 2.0);
        // When cardpack::isLargeMode() holds the title is 155 pt wide, otherwise 100 pt, and the
        // date takes the right edge.
        _labelMovieName->setFrame(Rect(x, _imageGoodIcon->top(), cardpack::isLargeMode() ? 155 : 100, 17));
        _labelVersion->setFrame(Rect(x, _labelMovieName->bottom() + 10, 150, 11));
        _labelDate->setFrame(Rect(W - 30 - 115, _labelMovieName->top(), 115, 14));
        _labelTimes->setFrame(Rect(W - 30 - 150, _labelVersion->top(), 150, 11));
        _labelHall->setFrame(Rect(x, _imageGoodIcon->bottom() + 35, W - 15 - x, 14));
        _seatsView->setFrame(Rect(x, _labelHall->bottom() + 10, W - 30 - x, 33));
        // Seat labels are rebuilt on every layout, so clearing them first stops a second layout of
        // the same cell from stacking duplicates.
        _seatsView->removeAllSubviews();
        auto tickets = order ? order->onlineTickets : nullptr;
        const auto names = tickets ? tickets->seateNames : std::vector<std::string>{};
        const double areaWidth = _seatsView->width();
        // Seats fill two columns, with even indices on the left and odd ones on the right, 19 pt
        // per row. For five seats the rows are at y 0, 0, 19, 19 and 38. The 33 pt area fits
        // exactly two rows (19 + 14).
        for (size_t i = 0; i < names.size(); ++i) {
            const bool right = i % 2 == 1;
            auto seat = cardpack::label(Font::systemFont(14), right ? TextAlignment::Right : TextAlignment::Left);
            seat->setText(names[i]);
            seat->setFrame(Rect(right ? areaWidth - 150 : 0, static_cast<double>(i / 2) * 19, 150, 14));
            _seatsView->addSubview(seat);
        }
        _labelPriceTotal->setFrame(Rect(W - 30 - 100, _seatsView->bottom() + 30, 100, 17));
    } else {
        _imageGoodIcon->setCornerRadius(0);
        _labelMovieName->setFrame(Rect(x, _imageGoodIcon->top() + 10, cardpack::isLargeMode() ? 155 : 160, 17));
        _labelDate->setFrame(Rect(W - 30 - 55, _labelMovieName->top(), 55, 14));
        _labelHall->setFrame(Rect(x, _imageGoodIcon->bottom() + 35, W - 30 - x, 14));
        // The price is placed from the description's bottom after cardpack::fitMultiline has run
        // on it, so a longer description pushes the price down.
        cardpack::fitMultiline(_labelHall, 6, 60, 57);
        _labelPriceTotal->setFrame(Rect(W - 30 - 100, _labelHall->bottom() + 30, 100, 17));
    }
    // The shared lower part of both row kinds is measured from the icon's bottom.
    layoutCommon(_imageGoodIcon->bottom());
}

void CardDetailTableViewCell::layoutCommon(double iconBottom)
{
    const double W = cardpack::screenWidth();
    // The order number and the first rule align with the title's left edge, which is 75 pt here
    // because the icon spans 30–65.
    const double x = _labelMovieName->left();
    _labelOrderId->setFrame(Rect(x, _labelPriceTotal->bottom() + 13, 200, 11));
    _labelServiceCharge->setFrame(Rect(W - 30 - 200, _labelOrderId->top(), 200, 11));
    viewline1->setFrame(Rect(x, iconBottom + 19, W - 15 - x, 1));
    // The second rule sits 16 pt above the price and spans the whole panel.
    viewline2->setFrame(Rect(15, _labelPriceTotal->top() - 16, W - 30, 1));
    if (_isLast) {
        layoutFooter();
        return;
    }
    // A middle row ends 15 pt under the service charge. Its panel begins under the partition, so
    // the separator picture shows between rows.
    const double height = _labelServiceCharge->bottom() + 15;
    _labelBg->setFrame(Rect(15, _imagePartition->bottom(), W - 30, height - _imagePartition->bottom()));
    finishHeight(height);
}

void CardDetailTableViewCell::layoutFooter()
{
    const double W = cardpack::screenWidth();
    const double x = _labelMovieName->left();
    // The footer starts 40 pt under the service charge, with the third rule 14 pt under it between
    // the ticket block and the cinema block.
    _labelCinemaName->setFrame(Rect(x, _labelServiceCharge->bottom() + 40, 250, 14));
    _labelCinemaAddress->setFrame(Rect(x, _labelCinemaName->bottom() + 15, W - 30 - x, 11));
    cardpack::fitMultiline(_labelCinemaAddress, 6, 15, 11);
    viewline3->setFrame(Rect(15, _labelServiceCharge->bottom() + 14, W - 30, 1));
    _labelCusCenter->setFrame(Rect(x, _labelCinemaAddress->bottom() + 40, 100, 14));
    _labelTel->setFrame(Rect(W - 30 - 150, _labelCusCenter->top(), 150, 14));
    _labelTime->setFrame(Rect(x, _labelCusCenter->bottom() + 10, 150, 11));
    viewline4->setFrame(Rect(15, _labelCinemaAddress->bottom() + 19, W - 30, 1));
    // The bottom cap follows the hotline time, and the totals sit below it, outside the white
    // panel.
    _imageDown->setFrame(Rect(15, _labelTime->bottom() + 8, W - 30, 17));
    _labelTotal->setFrame(Rect(W - 135, _imageDown->bottom() + 15, 50, 17));
    _labelTotalPrice->setFrame(Rect(W - 95, _labelTotal->top(), 80, 17));
    // This panel starts at 12 rather than at the partition's bottom, and it ends 12 pt above the
    // cap's bottom. With the cap at 300–317, the panel spans 12 to 305.
    _labelBg->setFrame(Rect(15, 12, W - 30, _imageDown->bottom() - 12 - 12));
    double height = _labelTotalPrice->bottom() + 25;
    // The discounted state is read back from _labelReal, so setTicketData must run first. When
    // there is no discount, the second total line, the icon and the discount are hidden. The row
    // ends 25 pt under whichever total line is lowest.
    const bool discounted = !_labelReal->text().empty();
    _labelReal->setHidden(!discounted);
    _labelRealPrice->setHidden(!discounted);
    _imageDikou->setHidden(!discounted);
    _labelDikou->setHidden(!discounted);
    if (discounted) {
        _labelReal->setFrame(Rect(W - 135, _labelTotal->bottom() + 15, 50, 17));
        _labelRealPrice->setFrame(Rect(W - 95, _labelTotalPrice->bottom() + 15, 80, 17));
        _imageDikou->setFrame(Rect(15, _labelTotal->top(), 32, 18));
        _labelDikou->setFrame(Rect(62, _labelTotal->top(), 100, 18));
        height = _labelRealPrice->bottom() + 25;
    }
    finishHeight(height);
}
