/*
 * Lays out one reusable row of the receive pop-ups and of the red-packet card. build creates every
 * label and image once and adds them to the content view. Each set…CellFrame call then places,
 * fills and shows only the views its row uses. Rows that size themselves end in setHeight, which
 * sets the white card behind the content and the cell itself to the measured bottom; the top,
 * total and customer-service rows leave the heights as they are. Absent model fields read as 0 or
 * empty text through Number::valueOrZero and the cardpack helpers.
 */
#include "ReceiveGoodsTableViewCell.h"

#include "CardPackViews.h"
#include "core/Config.h"
#include "core/Tool.h"

#include <cmath>
#include <numbers>


namespace {

const Color kHairline = Color::rgb(229, 229, 229);
// Secondary text colour for times, the order id, the service charge and addresses.
const Color kFaint = Color::white(0, 0.6);
// Format of the result rows' time line, shared by both top-row setters.
const char* const kResultTime = "yyyy.MM.dd  HH:mm";

// A 14-point label used only as a line: its background colour draws it at the 0.5-point heights
// callers give it.
std::shared_ptr<Label> hairline()
{
    auto l = cardpack::label(Font::systemFont(14));
    l->setBackgroundColor(kHairline);
    return l;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement containing `from` is not
    // replaced again. For example, "a。b。" with 。 to ； gives "a；b；".
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

} // namespace

std::shared_ptr<ReceiveGoodsTableViewCell> ReceiveGoodsTableViewCell::create(const std::string& reuseIdentifier)
{
    // build() runs once per cell right after construction; every setter below relies on the views
    // it creates.
    auto cell = std::make_shared<ReceiveGoodsTableViewCell>(reuseIdentifier);
    cell->build();
    return cell;
}

ReceiveGoodsTableViewCell::ReceiveGoodsTableViewCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
}

void ReceiveGoodsTableViewCell::build()
{
    const double W = cardpack::screenWidth();
    setBackgroundColor(cardpack::kPanelBackground);
    auto content = contentView();
    // The white card behind a row's content. setHeight changes only its height, and the red-packet
    // total row sets its whole frame.
    _labelBg = cardpack::label(Font::systemFont(14));
    _labelBg->setBackgroundColor(Color::white());
    // The dividing strip under the top rows at y 174, hidden until a top-row setter shows it.
    _imagePartition = ImageView::create(Rect(15, 174, W - 30, 12));
    _imagePartition->setImage(Image::named("image_fgjc.png"));
    _imagePartition->setHidden(true);
    _labelTip = cardpack::label(Font::systemFont(14), TextAlignment::Center);
    _labelBeforeTime = cardpack::label(Font::systemFont(11), TextAlignment::Center, kFaint);
    _labelvalidEndTime = cardpack::label(Font::systemFont(14), TextAlignment::Left, kFaint);
    _imageGoodsSuccess = ImageView::create();
    _labelLine = hairline();
    _labelLine->setFrame(Rect(15, 0, W - 30, 0.5));
    _labelLine->setHidden(true);
    _imageGoodIcon = ImageView::create(Rect(30, 20, 25, 25));
    _imageGoodIcon->setHidden(true);
    _labelGoodsName = cardpack::label(Font::systemFont(14));
    _surplusCount = cardpack::label(Font::systemFont(11));
    _labelGoodsSellCount = cardpack::label(Font::systemFont(14), TextAlignment::Right);
    _labelGoodsLine = hairline();
    _imageCommonIcon = ImageView::create();
    _labelGoodsDetial = cardpack::label(Font::systemFont(14));
    _labelGoodsDetial->setNumberOfLines(0);
    _labelGoodsCount = cardpack::label(Font::systemFont(14), TextAlignment::Right);
    _labelGoodsCount->setNumberOfLines(0);
    _labelOrderId = cardpack::label(Font::systemFont(11), TextAlignment::Left, kFaint);
    _labelServiceCharge = cardpack::label(Font::systemFont(11), TextAlignment::Right, kFaint);
    _labelPriceTotal = cardpack::label(Font::systemFont(17), TextAlignment::Right);
    _labelCinemaName = cardpack::label(Font::systemFont(14));
    _labelCinemaAddress = cardpack::label(Font::systemFont(11), TextAlignment::Left, kFaint);
    _labelCusCenter = cardpack::label(Font::systemFont(14));
    _labelTel = cardpack::label(Font::systemFont(14), TextAlignment::Right);
    _labelTime = cardpack::label(Font::systemFont(11), TextAlignment::Left, kFaint);
    _labelEmployExplain = cardpack::label(Font::systemFont(11));
    _labelEmployExplain->setNumberOfLines(0);
    // The strip that closes a card. The customer-service and red-packet rows move it and show it.
    _imageDown = ImageView::create(Rect(15, 64, W - 30, 12));
    _imageDown->setImage(Image::named("bg_orderform.png"));
    _imageDown->setHidden(true);
    // Adding order is drawing order: _labelBg goes first so the card lies beneath everything, and
    // _imageDown goes last, above the rest.
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
             _labelBg, _imagePartition, _labelTip, _labelBeforeTime, _labelvalidEndTime, _imageGoodsSuccess, _labelLine,
             _imageGoodIcon, _labelGoodsName, _surplusCount, _labelGoodsSellCount, _labelGoodsLine, _imageCommonIcon,
             _labelGoodsDetial, _labelGoodsCount, _labelOrderId, _labelServiceCharge, _labelPriceTotal, _labelCinemaName,
             _labelCinemaAddress, _labelCusCenter, _labelTel, _labelTime, _labelEmployExplain, _imageDown })
        content->addSubview(v);
}

void ReceiveGoodsTableViewCell::setHeight(double cardHeight, double contentHeight)
{
    // Only heights change; the card keeps its last origin and width. The content view and the cell
    // take contentHeight, which callers pass equal to cardHeight or 15 above it.
    Rect card = _labelBg->frame();
    card.size.height = cardHeight;
    _labelBg->setFrame(card);
    Rect c = contentView()->frame();
    c.size.height = contentHeight;
    contentView()->setFrame(c);
    Rect f = frame();
    f.size.height = contentHeight;
    setFrame(f);
}

// ---- Top row -------------------------------------------------------------------------------

void ReceiveGoodsTableViewCell::setTopCellFrame(const std::string& text)
{
    // Two centred lines of tip at y 120, above the partition strip at y 174.
    _labelTip->setFrame(Rect(30, 120, cardpack::screenWidth() - 60, 40));
    _labelTip->setNumberOfLines(2);
    _labelTip->setText(text);
    _imagePartition->setHidden(false);
}

void ReceiveGoodsTableViewCell::placeStatus(const std::string& picture, const std::string& text)
{
    const double W = cardpack::screenWidth();
    // A 40-point picture centred at y 43 and the tip 15 below it, so the tip spans y 98 to 118.
    // The time lines are placed from that bottom.
    _imageGoodsSuccess->setFrame(Rect((W - 40) / 2, 43, 40, 40));
    // An empty picture name gives an empty image, which is what blank results use.
    _imageGoodsSuccess->setImage(picture.empty() ? Image() : Image::named(picture));
    _labelTip->setFrame(Rect(0, _imageGoodsSuccess->bottom() + 15, W, 20));
    _labelTip->setText(text);
    _imagePartition->setHidden(false);
}

void ReceiveGoodsTableViewCell::setTopCellFrameSuccess(const std::shared_ptr<GoodsListDetialModel>& goods)
{
    struct Result {
        const char* picture;
        const char* text;
        bool timeLine;
    };
    // A missing goods model reads as all zeros and falls through to the blank result.
    const long long refund = goods ? Number::valueOrZero(goods->refundStatus) : 0;
    const long long order = goods ? Number::valueOrZero(goods->subOrderStatus) : 0;
    const long long use = goods ? Number::valueOrZero(goods->useStatus) : 0;
    Result r { "", "", false };
    // The refund state wins: any non-zero refund value is settled here (3 and 5 as failed, unknown
    // values as blank) before order 30 or 40 is checked. Only refunded and successfully taken
    // results allow a time line.
    if (refund == 1)
        r = { "image_GoodsSuccess.png", "退款中", false };
    else if (refund == 2)
        r = { "image_GoodsSuccess.png", "退款成功", true };
    else if (refund == 3 || refund == 5)
        r = { "image_Expired.png", "退款失败", false };
    else if (refund != 0)
        r = { "", "", false };
    else if (order == 30 && (use == 0 || use == 1))
        r = { "image_GoodsSuccess.png", "已成功领取", true };
    else if (order == 30 && use == 2)
        r = { "image_Expired.png", "很遗憾,已过期", false };
    else if (order == 40)
        r = { "image_Expired.png", "很遗憾,购买失败", false };
    placeStatus(r.picture, r.text);
    // 10 points below the tip, which puts the line at y 128.
    _labelBeforeTime->setFrame(Rect(0, _labelTip->bottom() + 10, cardpack::screenWidth(), 20));
    // Needs both a result that allows the time line and a positive exchange time. showTime implies
    // goods is non-null, which guards the read on the next line.
    const bool showTime = r.timeLine && goods && Number::valueOrZero(goods->exchangeTime) > 0;
    _labelBeforeTime->setText(showTime ? Tool::returnTime(cardpack::json(goods->exchangeTime), kResultTime) : "");
    _labelBeforeTime->setHidden(!showTime);
}

void ReceiveGoodsTableViewCell::setCouponSuccessTopCellFrameSuccess(const std::shared_ptr<NewsCouponInfoModel>& coupon)
{
    // Statuses 1 to 3 can only come from a real coupon, so the branches below dereference it
    // without a check.
    const long long status = coupon ? Number::valueOrZero(coupon->couponStatus) : 0;
    // 15 points below the tip's bottom at 118, which is y 133.
    const Rect timeFrame(0, 98 + 20 + 15, cardpack::screenWidth(), 20);
    auto showTime = [&](const std::optional<Number>& millis) {
        _labelBeforeTime->setFrame(timeFrame);
        const bool show = Number::valueOrZero(millis) > 0;
        _labelBeforeTime->setText(show ? Tool::returnTime(cardpack::json(millis), kResultTime) : "");
        _labelBeforeTime->setHidden(!show);
    };
    if (status == 1) {
        placeStatus("image_GoodsSuccess.png", "已成功领取");
        showTime(coupon->useDate);
    } else if (status == 2) {
        placeStatus("image_GoodsSuccess.png", "已成功领取");
    } else if (status == 3) {
        placeStatus("image_Expired.png", "很抱歉,已过期");
        showTime(coupon->validEndDate);
    } else {
        placeStatus("", "");
    }
}

void ReceiveGoodsTableViewCell::setTopCouponCellFrameSuccess()
{
    // Changes only the text, font and alignment; the tip keeps whatever frame an earlier call gave
    // it.
    _labelTip->setTextAlignment(TextAlignment::Center);
    _labelTip->setFont(Font::systemFont(14));
    _labelTip->setText("请到影院卖品柜台,请工作人员点击领取");
}

// ---- Item rows -----------------------------------------------------------------------------

void ReceiveGoodsTableViewCell::itemRow(const std::string& icon, const std::string& name,
                                       const std::optional<std::string>& description)
{
    // With the build frames, the icon spans 20 to 45, the line sits at 67, and the description
    // starts at 82.5. A description measured under 75 points is set to 70, so the row is at least
    // 82.5 + 70 + 15 = 167.5 high, card and cell alike.
    const double W = cardpack::screenWidth();
    _imageGoodIcon->setImage(Image::named(icon));
    _labelGoodsName->setFrame(Rect(65, 20, W - 100, 25));
    _labelGoodsName->setText(name);
    // The line's y comes from the icon's current frame, which the red-packet row also moves.
    const Rect icon_ = _imageGoodIcon->frame();
    _labelGoodsLine->setFrame(Rect(65, icon_.maxY() + 22, W - 15 - 65, 0.5));
    _labelGoodsDetial->setFrame(Rect(65, _labelGoodsLine->bottom() + 15, W - 95, 70));
    _labelGoodsDetial->setText(description.value_or(""));
    cardpack::fitMultiline(_labelGoodsDetial, 6, 75, 70);
    const double height = _labelGoodsDetial->bottom() + 15;
    setHeight(height, height);
}

void ReceiveGoodsTableViewCell::setGoodsCellFrame(const std::shared_ptr<GoodsListDetialModel>& goods)
{
    _labelGoodsSellCount->setFrame(Rect(cardpack::screenWidth() - 75, 20, 40, 25));
    // The count then the unit: sellCount 2 with unit 份 gives "2份". Without goods the text is
    // empty.
    _labelGoodsSellCount->setText(goods ? std::to_string(Number::valueOrZero(goods->sellCount)) + cardpack::text(goods->unit) : "");
    itemRow("image_icon2.png", goods ? cardpack::text(goods->goodsName) : "", goods ? goods->goodsDesc : std::nullopt);
}

void ReceiveGoodsTableViewCell::setCouponCellFrame(const std::shared_ptr<NewsCouponInfoModel>& coupon)
{
    itemRow("image_redEnvelope.png", coupon ? cardpack::text(coupon->couponName) : "", coupon ? coupon->couponDesc : std::nullopt);
}

void ReceiveGoodsTableViewCell::setTotalInfoCellFrame(const std::shared_ptr<GoodsListDetialModel>& goods)
{
    const double W = cardpack::screenWidth();
    // Frames are placed before the null check, so without goods the labels keep their earlier
    // texts at the new positions.
    _labelvalidEndTime->setFrame(Rect(65, 15, 140, 20));
    _labelOrderId->setFrame(Rect(65, 40, 140, 20));
    _labelPriceTotal->setFrame(Rect(15, 15, W - 50, 20));
    _labelServiceCharge->setFrame(Rect(W / 2, 40, W / 2 - 35, 20));
    if (!goods)
        return;
    _labelvalidEndTime->setText("有效期至：" + Tool::returnTime(cardpack::json(goods->validEndTime), "MM月dd日"));
    _labelOrderId->setText("ID：" + cardpack::text(goods->goodsOrderId));
    _labelPriceTotal->setText("¥" + cardpack::yuan(goods->totalPrice));
    // The note is written only for a positive service price; a zero or absent price empties it.
    const bool fee = goods->servicePrice && goods->servicePrice->doubleValue() > 0;
    _labelServiceCharge->setText(fee ? "含服务费 " + cardpack::yuan(goods->servicePrice) + " 元/" + cardpack::text(goods->unit) : "");
}

// ---- Cinema and customer service -----------------------------------------------------------

void ReceiveGoodsTableViewCell::cinemaRow(const std::optional<std::string>& name, const std::optional<std::string>& address)
{
    const double W = cardpack::screenWidth();
    _labelCinemaName->setFrame(Rect(65, 20, W - 100, 20));
    _labelCinemaName->setText(cardpack::text(name));
    _labelCinemaAddress->setFrame(Rect(65, 50, W - 100, 14));
    _labelCinemaAddress->setText(cardpack::text(address));
    // An address measured under 20 points is set to 14, giving a row of 50 + 14 + 15 = 79.
    cardpack::fitMultiline(_labelCinemaAddress, 6, 20, 14);
    const double height = _labelCinemaAddress->bottom() + 15;
    setHeight(height, height);
}

void ReceiveGoodsTableViewCell::setCinemaCellFrame(const std::shared_ptr<GoodsListDetialModel>& goods)
{
    cinemaRow(goods ? goods->cinemaName : std::nullopt, goods ? goods->cinemaAddress : std::nullopt);
}

void ReceiveGoodsTableViewCell::setCouponCinemaCellFrame(const std::shared_ptr<NewsCouponInfoModel>& coupon)
{
    cinemaRow(coupon ? coupon->cinemaName : std::nullopt, coupon ? coupon->cinemaAddress : std::nullopt);
}

void ReceiveGoodsTableViewCell::setCusCenterCellFrame()
{
    const double W = cardpack::screenWidth();
    _labelCusCenter->setFrame(Rect(65, 20, 140, 17));
    _labelCusCenter->setText("客服中心");
    _labelTel->setFrame(Rect(W / 2, 20, W / 2 - 35, 17));
    // The hotline number and hours come from Config, and are empty when absent.
    _labelTel->setText(Config::getHotLineTel().value_or(""));
    _labelTime->setFrame(Rect(65, 42, 140, 20));
    _labelTime->setText(Config::getHotLineTelTime().value_or(""));
    // The strip at y 64 closes the card under the hours line, which ends at 62. This row leaves
    // the heights unchanged.
    _imageDown->setFrame(Rect(15, 64, W - 30, 12));
    _imageDown->setHidden(false);
}

// ---- Red packet ----------------------------------------------------------------------------

void ReceiveGoodsTableViewCell::setRedPacketCellFrame(const std::shared_ptr<RedPacketModel>& packet)
{
    const double W = cardpack::screenWidth();
    // With no packet, every field is read from an empty local model instead of through a null
    // pointer.
    RedPacketModel empty;
    const RedPacketModel& p = packet ? *packet : empty;
    const long long type = Number::valueOrZero(p.redPacketType);
    const bool common = p.common && p.common->boolValue();
    auto content = contentView();

    // The strip is turned half a turn and placed 15 down, so it edges the card's top.
    _imageDown->setFrame(Rect(15, 15, W - 30, 12));
    _imageDown->setTransform(Transform::makeRotation(std::numbers::pi));
    _imageDown->setHidden(false);
    _imageGoodIcon->setFrame(Rect(30, 43, 23, 25));
    _imageGoodIcon->setImage(Image::named("image_redPacket.png"));
    _imageGoodIcon->setHidden(false);

    // The name's width is whatever setLabelSpacing leaves in the frame. The count is then placed 5
    // points to its right, and its width is read the same way.
    _labelGoodsName->setFrame(Rect(63, 32, 0, 14));
    _labelGoodsName->setText(cardpack::text(p.redPacketName));
    Tool::setLabelSpacing(_labelGoodsName, 2, TextAlignment::Left);
    _labelGoodsName->setFrame(Rect(63, 32, _labelGoodsName->frame().width(), 14));
    // An absent quantity gives "(个)".
    _surplusCount->setText("(" + (p.quantity ? p.quantity->stringValue() : std::string()) + "个)");
    Tool::setLabelSpacing(_surplusCount, 2, TextAlignment::Left);
    _surplusCount->setFrame(Rect(_labelGoodsName->right() + 5, 35, _surplusCount->frame().width(), 11));

    std::string rule = Tool::getRedPacketDetail(cardpack::json(p.redPacketType), cardpack::json(p.useLimit), common);
    _labelGoodsDetial->setFont(Font::systemFont(11));
    _labelGoodsDetial->setFrame(Rect(63, _labelGoodsName->bottom() + 5, W - 93, 11));
    double below = _labelGoodsDetial->bottom();
    // For type 0 only, the rule's 。 become ； ahead of the movie-limit line, so the replace must
    // come before setText below. A limit of 0 or absent reads as unlimited.
    if (type == 0) {
        rule = replaceAll(rule, "。", "；");
        _labelGoodsCount->setFont(Font::systemFont(11));
        _labelGoodsCount->setTextAlignment(TextAlignment::Left);
        _labelGoodsCount->setFrame(Rect(63, below + 7, W - 93, 11));
        _labelGoodsCount->setText(Number::valueOrZero(p.movieLimitCount) != 0
                                      ? "每部影片最多可用" + p.movieLimitCount->stringValue() + "个。"
                                      : std::string("每部影片使用个数不限。"));
        below = _labelGoodsCount->bottom();
    }
    _labelGoodsDetial->setText(rule);

    _labelBeforeTime->setFont(Font::systemFont(11));
    _labelBeforeTime->setTextAlignment(TextAlignment::Left);
    _labelBeforeTime->setFrame(Rect(63, below + 7, W, 11));
    _labelBeforeTime->setText("有效期至" + Tool::returnTime(cardpack::json(p.validEndTime), "yyyy年MM月dd日"));

    _labelGoodsLine->setFrame(Rect(63, _labelBeforeTime->bottom() + 7, W - 15 - 63, 0.5));
    // Common packets get a 30-point badge whose right edge meets the line's end and whose bottom
    // rests on it, grey when expired. For other packets the badge is left as it was.
    if (common) {
        _imageCommonIcon->setFrame(Rect(_labelGoodsLine->right() - 30, _labelGoodsLine->top() - 30, 30, 30));
        const bool expired = p.isExpired && p.isExpired->boolValue();
        _imageCommonIcon->setImage(Image::named(expired ? "image_CommonGray.png" : "image_CommonOrange.png"));
    }

    _labelCinemaCaption = cardpack::label(Font::systemFont(14));
    _labelCinemaCaption->setFrame(Rect(63, _labelGoodsLine->top() + 12, W - 100, 14));
    _labelCinemaCaption->setText("适用影院:");
    content->addSubview(_labelCinemaCaption);

    std::string cinemas;
    // Every cinema name ends with a newline, the last one included. The list's height is measured
    // at W - 93.
    for (const auto& name : p.cinemaNameList)
        cinemas += name + "\n";
    _labelCinemaName->setFont(Font::systemFont(11));
    _labelCinemaName->setNumberOfLines(0);
    _labelCinemaName->setLineBreakMode(LineBreakMode::CharWrap);
    _labelCinemaName->setText(cinemas);
    const double cinemasHeight = _labelCinemaName->sizeThatFits(Size(W - 93, 0)).height;
    _labelCinemaName->setFrame(Rect(63, _labelCinemaCaption->bottom() + 4, W - 93, cinemasHeight));

    _limitLine = hairline();
    _limitLine->setFrame(Rect(63, _labelCinemaName->bottom(), W - 15 - 63, 0.5));
    content->addSubview(_limitLine);

    _labelLimitCaption = cardpack::label(Font::systemFont(14));
    _labelLimitCaption->setFrame(Rect(63, _limitLine->top() + 12, W - 100, 14));
    // The caption follows the type: 0 films, 4 goods, 3 member cards, any other type empty.
    _labelLimitCaption->setText(type == 0 ? "适用影片:" : type == 4 ? "适用卖品:" : type == 3 ? "适用会员卡:" : "");
    content->addSubview(_labelLimitCaption);

    std::string limits;
    // Entries are joined by newlines, with none at the end. The height comes from Tool::CalcString
    // at W - 90, plus 5.
    for (const auto& entry : p.otherUseLimitList)
        limits += (limits.empty() ? "" : "\n") + entry;
    _labelCinemaAddress->setFont(Font::systemFont(11));
    _labelCinemaAddress->setTextColor(Color::black());
    _labelCinemaAddress->setNumberOfLines(0);
    _labelCinemaAddress->setLineBreakMode(LineBreakMode::CharWrap);
    _labelCinemaAddress->setText(limits);
    const double h = Tool::CalcString(limits, Font::systemFont(11), W - 90).height;
    _labelCinemaAddress->setFrame(Rect(63, _labelLimitCaption->bottom() + 4, W - 90, h + 5));

    // The limit block shows only when the list has entries and hasUseLimit is true. Otherwise its
    // caption, list and line are hidden and the card ends at the cinema list.
    const bool limited = !p.otherUseLimitList.empty() && p.hasUseLimit && p.hasUseLimit->boolValue();
    for (const std::shared_ptr<View>& v : { std::shared_ptr<View>(_labelLimitCaption), std::shared_ptr<View>(_labelCinemaAddress), _limitLine })
        v->setHidden(!limited);
    // The card stops 15 above the limit list's bottom, or 25 above the cinema list's bottom, and
    // the cell is 15 taller than the card.
    const double card = limited ? _labelCinemaAddress->bottom() - 15 : _labelCinemaName->bottom() - 25;
    setHeight(card, card + 15);
}

void ReceiveGoodsTableViewCell::setRedPacketTotalInfoCellFrame(const std::shared_ptr<RedPacketModel>& packet)
{
    const double W = cardpack::screenWidth();
    _labelCusCenter->setFrame(Rect(65, 15, 140, 14));
    _labelCusCenter->setText("使用说明:");
    _labelEmployExplain->setFrame(Rect(65, 37, W - 90, 11));
    _labelEmployExplain->setText(packet ? cardpack::text(packet->redPacketDescription) : "");
    // Threshold 0 means the 11-point minimum never applies, so the measured height always stands.
    cardpack::fitMultiline(_labelEmployExplain, 1, 0, 11);
    _imageDown->setFrame(Rect(15, _labelEmployExplain->bottom() + 5, W - 30, 12));
    _imageDown->setHidden(false);
    // The card's whole frame is set here, from y 3 to 8 below the explanation. The strip starts 5
    // below the explanation, so the two overlap by 3. The content view and the cell end at the
    // strip's bottom, 17 below the explanation.
    _labelBg->setFrame(Rect(15, 3, W - 30, _labelEmployExplain->bottom() + 5));
    Rect c = contentView()->frame();
    c.size.height = _imageDown->bottom();
    contentView()->setFrame(c);
    Rect f = frame();
    f.size.height = c.height();
    setFrame(f);
}
