/*
 * Holds the membership screens' stateless rules and text builders: which pages to show, page and
 * row arithmetic, card icons, balance and validity texts, growth progress and gift descriptions,
 * and the shared user header and exit animation. Each function reads only its arguments and fixed
 * styles, except currentCinemaNumber, which reads the configured cinema id.
 */
#include "MembershipRules.h"

#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace membership {

namespace {

// An absent number reads as "0", so missing counts still give a full "a/b" text.
std::string numberText(const std::optional<Number>& n) { return n ? n->stringValue() : "0"; }
} // namespace

std::int64_t currentCinemaNumber()
{
    auto id = Config::getCinemaId();
    if (!id)
        return 0;
    try {
        // std::stoll reads a leading number, so "12ab" gives 12; no digits, or a value outside
        // long long, throws and gives 0, as does a missing id.
        return std::stoll(*id);
    } catch (...) {
        return 0;
    }
}

VipPages decidePages(const MemberModel* member, const GrowthValueModel* growth)
{
    VipPages pages;
    // A page is shown only when its list has entries: cards for any card, growth for any gift
    // description.
    pages.cards = member && !member->cinemaCardList.empty();
    pages.growth = growth && !growth->giftDesc.empty();
    return pages;
}

bool holdsCard(const MemberModel* member)
{
    if (!member)
        return false;
    for (const auto& card : member->cinemaCardList)
        if (card && card->cardValidEndTime)
            return true;
    return false;
}

bool showsRedDot(bool memberFlag, bool holdsCard, bool growthGiven, bool cardPage)
{
    return memberFlag && !holdsCard && growthGiven && cardPage;
}

long pageAt(double offsetX, double pageWidth)
{
    if (pageWidth <= 0)
        return 0;
    // Rounds to the nearest page: with width 375, offset 180 gives floor(-0.02) + 1 = 0 and offset
    // 190 gives floor(0.007) + 1 = 1.
    return static_cast<long>(std::floor((offsetX - pageWidth / 2) / pageWidth)) + 1;
}

// With awards the rows are progress, section, awards and footer (3 awards give 6 rows); with none,
// only progress and section.
long growthRowCount(long awards) { return awards > 0 ? awards + 3 : 2; }

GrowthRow growthRowKind(long row, long awards)
{
    if (row <= 0)
        return GrowthRow::Progress;
    if (row == 1)
        return GrowthRow::Section;
    // With 2 awards, rows 2 and 3 are awards and row 4 is the footer; rows past the count also
    // read as Footer.
    return row <= awards + 1 ? GrowthRow::Award : GrowthRow::Footer;
}

double growthRowHeight(GrowthRow kind)
{
    switch (kind) {
    case GrowthRow::Progress: return 417;
    case GrowthRow::Award: return 74;
    case GrowthRow::Section:
    case GrowthRow::Footer: return 30;
    }
    return 30;
}

std::string cardIcon(long long cardType)
{
    switch (cardType) {
    case MemberCardKind::Membership:
    case MemberCardKind::Membership2: return "image_vip.png";
    case MemberCardKind::Count: return "image_orderCard.png";
    case MemberCardKind::TicketPackage:
    case MemberCardKind::Package: return "image_package.png";
    default: return "";
    }
}

namespace {
const char* balanceUnit(long long cardType)
{
    if (cardType == MemberCardKind::Count)
        return "次";
    if (cardType == MemberCardKind::TicketPackage)
        return "张";
    // Only count and ticket-package cards have a unit, so both balance texts are empty for any
    // other kind.
    return nullptr;
}
} // namespace

std::string balanceText(const CardListModel& card)
{
    const char* unit = balanceUnit(Number::valueOrZero(card.cardType));
    if (!unit)
        return "";
    // Remaining 3 of 10 on a count card gives "余额：3/10次".
    return "余额：" + numberText(card.remainUseCount) + "/" + numberText(card.totalUseCount) + unit;
}

AttributedString balanceStyled(const CardListModel& card)
{
    AttributedString text;
    const char* unit = balanceUnit(Number::valueOrZero(card.cardType));
    if (!unit)
        return text;
    text.append("余额：", { Font::systemFont(11), kOrange });
    text.append(numberText(card.remainUseCount), { Font::boldSystemFont(14), kOrange });
    text.append("/" + numberText(card.totalUseCount) + unit, { Font::systemFont(11), kOrange });
    return text;
}

AttributedString remainingStyled(long long days)
{
    // Zero days reads as ending today; any other value, negative ones included, is printed as a
    // number.
    if (days == 0)
        return AttributedString("今日结束", { Font::systemFont(17), Color::black() });
    AttributedString text("剩余有效期：", { Font::systemFont(17), Color::black() });
    text.append(std::to_string(days), { Font::boldSystemFont(17), kOrange });
    text.append(" 天", { Font::systemFont(17), Color::black() });
    return text;
}

bool itemShowsDays(long long cardType)
{
    return cardType == MemberCardKind::Count || cardType == MemberCardKind::TicketPackage;
}

std::string itemMainText(long long cardType, const MemberCardDetialModel& item)
{
    const bool expiresToday = Number::valueOrZero(item.validDayCount) == 0;
    switch (cardType) {
    case MemberCardKind::Membership:
    case MemberCardKind::Membership2:
    case MemberCardKind::Package:
        return expiresToday ? "今日过期" : "有效期：" + numberText(item.validDayCount) + "天";
    // Count cards show their use count even on their last day; for them, itemDaysText shows the
    // expiry instead.
    case MemberCardKind::Count: return numberText(item.orderUseCount) + "次";
    case MemberCardKind::TicketPackage:
        return expiresToday ? "今日过期" : numberText(item.exchangeTicketCount) + "张";
    default: return "";
    }
}

std::string itemDaysText(long long cardType, const MemberCardDetialModel& item)
{
    if (!itemShowsDays(cardType))
        return "";
    if (cardType == MemberCardKind::Count && Number::valueOrZero(item.validDayCount) == 0)
        return "今日过期";
    return " (" + numberText(item.validDayCount) + "天)";
}

std::string priceTitle(const MemberCardDetialModel& item)
{
    return "￥" + Tool::PreserveTowDecimals(item.price ? item.price->toJson() : Json(0));
}

std::vector<std::string> itemDescriptions(const MemberCardDetialModel& item)
{
    std::vector<std::string> lines;
    for (const auto& d : item.activityDescList)
        lines.push_back(d && d->activityDesc ? *d->activityDesc : std::string());
    // Every line but the last gets a separator; null entries stay as empty lines and still get
    // one.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        lines[i] += "；";
    return lines;
}

std::string progressText(const GrowthValueModel& growth)
{
    if (growth.countsSteps())
        return numberText(growth.currGrowStep) + "/" + numberText(growth.finishedStep);
    auto yuan = [](const std::optional<Number>& fen) { return Tool::PreserveTowDecimals(fen ? fen->toJson() : Json(0)); };
    return yuan(growth.currGrowStepNew) + "/" + yuan(growth.finishedStepNew);
}

long ringRestAngle(long targetDegrees)
{
    // One full turn past the target, rounded down to a multiple of 10: 125 gives 480, and any
    // target below -360 gives 0.
    const long limit = targetDegrees + 360;
    if (limit < 0)
        return 0;
    return limit / 10 * 10;
}

AttributedString giftDescription(const GrowthValueModel& growth, const DescStyle& special, const DescStyle& plain,
                                 double lineSpacing)
{
    AttributedString text;
    // Needs at least six entries and uses only the first six; fewer gives an empty text, and null
    // entries are skipped.
    if (growth.giftDesc.size() < 6)
        return text;
    for (size_t i = 0; i < 6; ++i) {
        const auto& entry = growth.giftDesc[i];
        if (!entry)
            continue;
        const bool isSpecial = entry->special && entry->special->boolValue();
        const DescStyle& style = isSpecial ? special : plain;
        text.append(entry->giftDesc.value_or(""), { style.font, style.color });
    }
    ParagraphStyle paragraph;
    paragraph.lineSpacing = lineSpacing;
    paragraph.alignment = TextAlignment::Center;
    text.setParagraphStyle(paragraph);
    return text;
}

std::string awardText(const std::optional<std::string>& name, const std::optional<Number>& validEndMillis)
{
    return name.value_or("") + "\n"
        + Tool::returnTime(validEndMillis ? validEndMillis->toJson() : Json(), "有效期至：yyyy年MM月dd日");
}

void showUser(const UserModel& user, Button& avatar, Label& nickname, ImageView& gender)
{
    avatar.setImageWithURL(user.portrait_url.value_or(""), ControlState::Normal, Image::named("UndefinedHeadImg.png"));
    nickname.setText(user.nickname.value_or(""));
    // The nickname is sized to its text first, so the gender icon lands 10 points after its real
    // end and 3 points below its top.
    nickname.sizeToFit();
    const Rect nick = nickname.frame();
    gender.setFrame(Rect(nick.maxX() + 10, nick.y() + 3, 13, 13));
    const std::string g = user.gender.value_or("");
    // Only "男" and "女" pick an icon; any other or missing value sets an empty image.
    gender.setImage(g == "男" ? Image::named("gender_0.png") : g == "女" ? Image::named("gender_1.png") : Image());
}

void animateOut(const std::shared_ptr<View>& view)
{
    // The closures hold the view, keeping it alive until the 0.3-second scale-up and fade finish
    // and it is hidden and removed.
    View::animate(
        0.3, [view] {
            view->setTransform(Transform::makeScale(1.3, 1.3));
            view->setAlpha(0);
        },
        [view](bool) {
            view->setHidden(true);
            view->removeFromSuperview();
        });
}

} // namespace membership
