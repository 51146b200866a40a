#pragma once
// The rules the membership screens apply, as plain functions: which pages the membership view
// shows, when its red dot shows, the rows of its growth page, the texts of a member card and of
// its buyable items, and the growth progress (ring angle, progress text, gift description).
#include "models/CardPackModels.h"
#include "models/GrowthModels.h"
#include "models/MemberModels.h"
#include "models/UserModel.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"

#include <memory>
#include <string>
#include <vector>

class Button;
class ImageView;
class Label;
class View;

namespace membership {

// The current cinema id as a number (0 when none is stored or it is not a number).
std::int64_t currentCinemaNumber();

// The light background of the membership pages and their separators.
inline const Color kBackground = Color::rgb(245, 240, 237);
inline const Color kGreen = Color::rgb(147, 214, 41);
inline const Color kOrange = Color::rgb(245, 118, 67);

// The pages of the membership view: the growth page when the growth record has a gift
// description, the member-card page when the card record has a card (no record: no page).
struct VipPages {
    bool growth = false;
    bool cards = false;
    bool both() const { return growth && cards; }
    int count() const { return int(growth) + int(cards); }
};
VipPages decidePages(const MemberModel* member, const GrowthValueModel* growth);

// The user holds a card of the cinema when any card carries a "cardValidEndTime" at all.
bool holdsCard(const MemberModel* member);

// The red dot on "VIP特权": the stored flag is "YES", no card is held, a growth record was
// given and the card page exists.
bool showsRedDot(bool memberFlag, bool holdsCard, bool growthGiven, bool cardPage);

// The page a paging swipe of `pageWidth` wide pages rests on at `offsetX`.
long pageAt(double offsetX, double pageWidth);

// Rows of the membership view's growth page with n awards: progress, section line, n awards and
// the footer; without awards only the progress and the section line.
enum class GrowthRow { Progress, Section, Award, Footer };
long growthRowCount(long awards);
GrowthRow growthRowKind(long row, long awards);
double growthRowHeight(GrowthRow kind);

// --- Member cards -------------------------------------------------------------------------

// The card's icon by kind ("" for an unknown kind).
std::string cardIcon(long long cardType);
// "余额：3/10次" of a count card or "余额：…张" of a ticket-package card; "" for other kinds.
std::string balanceText(const CardListModel& card);
// The balance styled: all orange, "余额：" 11-pt, the remaining count bold 14-pt, the rest 11-pt.
AttributedString balanceStyled(const CardListModel& card);
// "剩余有效期：%d 天" (the number orange and bold, the rest black, 17-pt) or "今日结束" for 0 days.
AttributedString remainingStyled(long long days);
// An item's main text and its days text (the days text is shown only for count and
// ticket-package cards).
std::string itemMainText(long long cardType, const MemberCardDetialModel& item);
std::string itemDaysText(long long cardType, const MemberCardDetialModel& item);
bool itemShowsDays(long long cardType);
// "￥25.5" from 2550 fen.
std::string priceTitle(const MemberCardDetialModel& item);
// The item's description lines, each but the last ending in "；".
std::vector<std::string> itemDescriptions(const MemberCardDetialModel& item);

// --- Growth -------------------------------------------------------------------------------

// "3/4" for step growth, "15.5/50" (yuan) for money growth.
std::string progressText(const GrowthValueModel& growth);
// The angle the ring comes to rest at: it turns in 10-degree steps through one whole turn plus
// the progress, resting at the last step not beyond it.
long ringRestAngle(long targetDegrees);

struct DescStyle {
    Font font;
    Color color;
};
// The first six gift description entries joined, special ones in `special`, the others in
// `plain`; centred with the line spacing. Empty with fewer than six entries.
AttributedString giftDescription(const GrowthValueModel& growth, const DescStyle& special, const DescStyle& plain,
                                 double lineSpacing);

// "%@\n有效期至：yyyy年MM月dd日".
std::string awardText(const std::optional<std::string>& name, const std::optional<Number>& validEndMillis);

// The signed-in user on a header: the avatar from its address (placeholder until it arrives),
// the nickname sized to its text and the gender icon 10 points after it, 3 points lower
// ("男" and "女" have icons, anything else none).
void showUser(const UserModel& user, Button& avatar, Label& nickname, ImageView& gender);

// The full-screen overlays' exit: 0.3 s to scale 1.3 and transparent, then hidden and removed.
void animateOut(const std::shared_ptr<View>& view);

} // namespace membership
