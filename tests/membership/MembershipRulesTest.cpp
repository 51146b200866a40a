// The membership rules without a window: pages, held card, red dot, growth rows, card and item
// texts, progress texts, the ring's rest, the gift description and the award's date.
#include "membership/MembershipRules.h"
#include "platform/foundation/Date.h"

#include <gtest/gtest.h>

using namespace membership;

namespace {

// Wraps a card array under the "cinemaCardList" key, so each case below states only the cards it
// needs.
std::shared_ptr<MemberModel> member(const Json& cards) { return MemberModel::map(Json { { "cinemaCardList", cards } }); }
std::shared_ptr<GrowthValueModel> growth(const Json& j) { return GrowthValueModel::map(j); }
// Builds n gift entries whose texts are "第" plus the index (two characters each), and marks
// entries 2 and 5 as special, so the styled description below can be checked by character
// position: entry i starts at index 2i.
Json descs(int n)
{
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({ { "special", i == 2 || i == 5 ? 1 : 0 }, { "giftDesc", "第" + std::to_string(i) } });
    return list;
}

TEST(MembershipRules, PagesHeldCardAndRedDot)
{
    const auto cards = member(Json::array({ { { "cinemaCardId", 1 } } }));
    const auto noCards = member(Json::array());
    const auto gifts = growth({ { "giftDesc", descs(1) } });
    const auto noGifts = growth({ { "giftDesc", Json::array() } });
    struct Case {
        const char* name;
        const MemberModel* m;
        const GrowthValueModel* g;
        bool growthPage, cardPage;
    };
    // A growth page exists only when the growth record has gift entries, and a card page only when
    // the member record lists a card; null records give neither page.
    const Case pages[] = {
        { "both", cards.get(), gifts.get(), true, true },
        { "cards only", cards.get(), noGifts.get(), false, true },
        { "gifts only", noCards.get(), gifts.get(), true, false },
        { "no records", nullptr, nullptr, false, false },
    };
    for (const auto& c : pages) {
        auto p = decidePages(c.m, c.g);
        EXPECT_EQ(p.growth, c.growthPage) << c.name;
        EXPECT_EQ(p.cards, c.cardPage) << c.name;
        // count() is the number of pages that exist, from 0 to 2.
        EXPECT_EQ(p.count(), int(c.growthPage) + int(c.cardPage)) << c.name;
    }

    // Any card carrying an end time counts as held, the second as well as the first; a zero
    // end time still is one (the server leaves it out for cards not held).
    EXPECT_TRUE(holdsCard(member(Json::array({ { { "cinemaCardId", 1 } }, { { "cinemaCardId", 2 }, { "cardValidEndTime", 1 } } })).get()));
    EXPECT_TRUE(holdsCard(member(Json::array({ { { "cinemaCardId", 1 }, { "cardValidEndTime", 0 } } })).get()));
    // Here the single card has no "cardValidEndTime" key, so no card is held.
    EXPECT_FALSE(holdsCard(cards.get()));
    EXPECT_FALSE(holdsCard(nullptr));

    struct Dot {
        bool flag, held, growthGiven, cardPage, shows;
    };
    // The dot shows only when the flag is set, no card is held, a growth record was given and a
    // card page exists; each later row turns off exactly one of these conditions.
    const Dot dots[] = {
        { true, false, true, true, true },   { false, false, true, true, false }, { true, true, true, true, false },
        { true, false, false, true, false }, { true, false, true, false, false },
    };
    for (const auto& d : dots)
        EXPECT_EQ(showsRedDot(d.flag, d.held, d.growthGiven, d.cardPage), d.shows)
            << d.flag << d.held << d.growthGiven << d.cardPage;
}

TEST(MembershipRules, GrowthRowsAndSwipePages)
{
    // With no awards there are two rows (progress and section) and no footer; with 3 awards there
    // are six rows: progress, section, three awards, footer.
    EXPECT_EQ(growthRowCount(0), 2);
    EXPECT_EQ(growthRowCount(3), 6);
    const GrowthRow three[] = { GrowthRow::Progress, GrowthRow::Section, GrowthRow::Award,
                                GrowthRow::Award,    GrowthRow::Award,   GrowthRow::Footer };
    // Row heights go by kind: progress 417, section and footer 30, each award 74.
    const double heights[] = { 417, 30, 74, 74, 74, 30 };
    for (long row = 0; row < 6; ++row) {
        EXPECT_EQ(growthRowKind(row, 3), three[row]) << row;
        EXPECT_EQ(growthRowHeight(growthRowKind(row, 3)), heights[row]) << row;
    }
    // The section row stays at index 1 even when there are no awards.
    EXPECT_EQ(growthRowKind(1, 0), GrowthRow::Section);

    const double W = 375;
    // The page is found by rounding the offset against half a width: with W = 375, an offset of
    // 186.5 is still page 0 and 187.5 is page 1.
    EXPECT_EQ(pageAt(0, W), 0);
    EXPECT_EQ(pageAt(W / 2 - 1, W), 0);
    EXPECT_EQ(pageAt(W / 2, W), 1);
    EXPECT_EQ(pageAt(W, W), 1);
}

TEST(MembershipRules, CardAndItemTexts)
{
    auto card = [](long type, long remain, long total) {
        return CardListModel::map(Json { { "cardType", type }, { "remainUseCount", remain }, { "totalUseCount", total } });
    };
    // Card type 1 counts uses in 次, type 2 counts tickets in 张; every other type gets no balance
    // text.
    EXPECT_EQ(balanceText(*card(1, 3, 10)), "余额：3/10次");
    EXPECT_EQ(balanceText(*card(2, 2, 5)), "余额：2/5张");
    EXPECT_EQ(balanceText(*card(0, 3, 10)), "");
    EXPECT_EQ(balanceText(*card(3, 3, 10)), "");
    // Styled: the count bold 14-pt between 11-pt parts, all orange.
    auto styled = balanceStyled(*card(1, 3, 10));
    EXPECT_EQ(styled.string(), "余额：3/10次");
    // "余额：" takes indices 0 to 2, so index 3 is the count digit and index 4 is the following "/".
    EXPECT_EQ(*styled.attributesAt(0).font, Font::systemFont(11));
    EXPECT_EQ(*styled.attributesAt(3).font, Font::boldSystemFont(14));
    EXPECT_EQ(*styled.attributesAt(4).font, Font::systemFont(11));
    EXPECT_EQ(*styled.attributesAt(4).color, kOrange);

    // "剩余有效期：" takes indices 0 to 5 in black; index 6 starts the orange bold day count, and index
    // 9 is "天", back in black.
    auto days = remainingStyled(12);
    EXPECT_EQ(days.string(), "剩余有效期：12 天");
    EXPECT_EQ(*days.attributesAt(5).color, Color::black());
    EXPECT_EQ(*days.attributesAt(6).color, kOrange);
    EXPECT_EQ(*days.attributesAt(6).font, Font::boldSystemFont(17));
    EXPECT_EQ(*days.attributesAt(9).color, Color::black());
    // Zero days reads as ending today instead of "0 天".
    EXPECT_EQ(remainingStyled(0).string(), "今日结束");

    struct Item {
        long kind;
        long days;
        const char* main;
        const char* daysText;
        bool showsDays;
        const char* icon;
    };
    // Kinds 0, 3 and 4 show a validity text with no separate days. Kind 1 shows its use count and
    // puts the days in parentheses, or "今日过期" there at zero. Kind 2 shows its ticket count, but at
    // zero days the main text turns to "今日过期" while the parentheses still read 0. Kind 7 gets no
    // texts and no icon.
    const Item items[] = {
        { 0, 365, "有效期：365天", "", false, "image_vip.png" },
        { 4, 0, "今日过期", "", false, "image_vip.png" },
        { 1, 180, "10次", " (180天)", true, "image_orderCard.png" },
        { 1, 0, "10次", "今日过期", true, "image_orderCard.png" },
        { 2, 90, "5张", " (90天)", true, "image_package.png" },
        { 2, 0, "今日过期", " (0天)", true, "image_package.png" },
        { 3, 30, "有效期：30天", "", false, "image_package.png" },
        { 3, 0, "今日过期", "", false, "image_package.png" },
        { 7, 30, "", "", false, "" },
    };
    for (const auto& c : items) {
        // The order count 10 and the exchange count 5 feed the "10次" and "5张" main texts of kinds
        // 1 and 2.
        auto item = MemberCardDetialModel::map(
            Json { { "validDayCount", c.days }, { "orderUseCount", 10 }, { "exchangeTicketCount", 5 } });
        EXPECT_EQ(itemMainText(c.kind, *item), c.main) << c.kind << "/" << c.days;
        EXPECT_EQ(itemDaysText(c.kind, *item), c.daysText) << c.kind << "/" << c.days;
        EXPECT_EQ(itemShowsDays(c.kind), c.showsDays) << c.kind;
        EXPECT_EQ(cardIcon(c.kind), c.icon) << c.kind;
    }

    // The button shows "price" (what the confirmation charges shows there), in yuan.
    EXPECT_EQ(priceTitle(*MemberCardDetialModel::map(Json { { "price", 2550 }, { "discountPrice", 2000 } })), "￥25.5");
    EXPECT_EQ(priceTitle(*MemberCardDetialModel::map(Json { { "price", 2500 } })), "￥25");

    auto described = [](Json list) {
        Json entries = Json::array();
        for (const auto& t : list)
            entries.push_back({ { "activityDesc", t } });
        return itemDescriptions(*MemberCardDetialModel::map(Json { { "activityDescList", entries } }));
    };
    // Every description except the last gets a trailing "；", so a single entry has none and an
    // empty list gives no lines.
    EXPECT_EQ(described({ "A", "B" }), (std::vector<std::string> { "A；", "B" }));
    EXPECT_EQ(described({ "A" }), (std::vector<std::string> { "A" }));
    EXPECT_TRUE(described(Json::array()).empty());
}

TEST(MembershipRules, GrowthProgressRingAndDescription)
{
    struct Progress {
        Json record;
        const char* text;
        long degrees;
        long rest;
    };
    // Degrees are 360 × current / target, truncated: 3/4 gives 270 and 3/8 gives 135. The rest
    // angle is one more turn cut to a multiple of 10 (135 + 360 = 495 gives 490). For growType 2
    // the text uses the "New" fields divided by 100 (1550 becomes 15.5), but the degrees still
    // come from the plain step fields, and they are 0 when those fields are missing.
    const Progress cases[] = {
        { { { "growType", 1 }, { "currGrowStep", 3 }, { "finishedStep", 4 } }, "3/4", 270, 630 },
        { { { "growType", 1 }, { "currGrowStep", 1 }, { "finishedStep", 3 } }, "1/3", 120, 480 },
        { { { "growType", 0 }, { "currGrowStep", 5 }, { "finishedStep", 5 } }, "5/5", 360, 720 },
        { { { "growType", 4 }, { "currGrowStep", 3 }, { "finishedStep", 8 } }, "3/8", 135, 490 },
        { { { "growType", 2 }, { "currGrowStep", 3 }, { "finishedStep", 8 }, { "currGrowStepNew", 1550 }, { "finishedStepNew", 5000 } },
          "15.5/50", 135, 490 },
        { { { "growType", 2 }, { "currGrowStepNew", 1500 }, { "finishedStepNew", 5000 } }, "15/50", 0, 360 },
        // No target: one turn, and the hand rests.
        { Json::object(), "0/0", 0, 360 },
    };
    for (const auto& c : cases) {
        auto g = growth(c.record);
        EXPECT_EQ(progressText(*g), c.text) << c.record.dump();
        EXPECT_EQ(g->ringDegrees(), c.degrees) << c.record.dump();
        EXPECT_EQ(ringRestAngle(c.degrees), c.rest) << c.record.dump();
    }

    const DescStyle special { Font::boldSystemFont(16), Color::black() };
    const DescStyle plain { Font::systemFont(15), Color::white(0, 0.6) };
    // Five entries give an empty description, while seven give only their first six texts; the
    // last argument sets the paragraph's line spacing.
    EXPECT_TRUE(giftDescription(*growth({ { "giftDesc", descs(5) } }), special, plain, 6).empty());
    auto seven = giftDescription(*growth({ { "giftDesc", descs(7) } }), special, plain, 6);
    EXPECT_EQ(seven.string(), "第0第1第2第3第4第5");
    EXPECT_EQ(*seven.attributesAt(0).font, plain.font);
    // Index 4 falls in entry 2 and index 10 in entry 5, the two special entries; index 6 falls in
    // entry 3, which is plain.
    EXPECT_EQ(*seven.attributesAt(4).font, special.font); // entry 2
    EXPECT_EQ(*seven.attributesAt(4).color, Color::black());
    EXPECT_EQ(*seven.attributesAt(6).color, plain.color);
    EXPECT_EQ(*seven.attributesAt(10).font, special.font); // entry 5
    EXPECT_EQ(seven.paragraphStyle().lineSpacing, 6);
    EXPECT_EQ(seven.paragraphStyle().alignment, TextAlignment::Center);

    // Any time of the last day reads that day.
    for (const char* time : { "2016-03-01 00:00:05", "2016-03-01 23:59:00" }) {
        // Date::parse gives an optional millisecond value, which is asserted before use.
        auto millis = Date::parse(time, "yyyy-MM-dd HH:mm:ss");
        ASSERT_TRUE(millis);
        // The award text is the coupon name, a line break, then the end date; the time of day
        // never moves the date shown.
        EXPECT_EQ(awardText(std::string("爆米花券"), Number(*millis)), "爆米花券\n有效期至：2016年03月01日") << time;
    }
}

} // namespace
