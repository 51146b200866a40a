// The membership cells on their own: a member card's held state, days, balance, item blocks and
// price buttons (active or grey and inert) and its height; the growth cell's ring on virtual
// time, its texts, its cartoon played once, the section lines and an award row.
#include "../support/ui/UiTest.h"
#include "membership/MemberGrowthTableViewCell.h"
#include "membership/MembershipRules.h"
#include "membership/UserVipTableViewCell.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Times are epoch milliseconds. `kNow` is a whole number of seconds, which the second-rounding
// cases below rely on.
constexpr std::int64_t kDay = 86400000;
const std::int64_t kNow = 1770000000000; // the server's time of the reply

// Records one (row index, button tag) pair for each buy tap the cell forwards.
struct Buys : buyCardDelegate {
    void onBtnBuy(Button& button, long index) override { taps.push_back({ index, button.tag() }); }
    std::vector<std::pair<long, long>> taps;
};

class OfferCell : public testing::Test {
protected:
    void SetUp() override { window = zqtest::showWindow(); }

    std::shared_ptr<UserVipTableViewCell> fill(Json card, long row = 0, std::int64_t now = kNow)
    {
        // The member model carries the server time that the cell compares the card's end time
        // against.
        auto member = MemberModel::map(Json { { "currSysTime", now }, { "cinema", { { "cinemaName", "星光影城" } } } });
        auto record = CardListModel::map(card);
        auto cell = UserVipTableViewCell::create();
        // The delegate is set before the data, so the price buttons built from it can forward
        // taps.
        cell->setBuyCardDelegate(buys);
        cell->setMemberCellData(record, row, member);
        cell->setBuyInfo(record, member);
        // The frame uses the cell's own `rowHeight()`, and the layout runs in the window, so the
        // frames checked afterwards are final.
        cell->setFrame(Rect(0, 0, Screen::main().bounds().width(), cell->rowHeight()));
        window->addSubview(cell);
        zqtest::layout();
        return cell;
    }
    // Builds n items with id 100+i, 30·(i+1) valid days and price 2500+50·i. For example i = 2
    // gives id 102, 90 days and price 2550.
    static Json items(int n)
    {
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back({ { "id", 100 + i }, { "validDayCount", 30 * (i + 1) }, { "price", 2500 + 50 * i } });
        return list;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Buys> buys = std::make_shared<Buys>();
};

TEST_F(OfferCell, HeldStateDecidesTheCardLineAndTheButtons)
{
    struct Case {
        const char* name;
        Json end;            // "cardValidEndTime"; null: left out
        bool canContinue;
        bool opened;         // "已开通" and the days shown
        bool active;         // the price buttons take taps
    };
    const Case cases[] = {
        { "not held", Json(), true, false, true },
        { "ends after the server time", kNow + 3 * kDay, true, true, true },
        { "held and not renewable", kNow + 3 * kDay, false, true, false },
        { "ends at the server time: expired", kNow, false, false, true },
        { "zero end time: not held", 0, false, false, true },
    };
    for (const auto& c : cases) {
        Json card = { { "cinemaCardName", "金卡" }, { "cardType", 0 }, { "cardDesc", "全场8折" },
                      { "canContinuCard", c.canContinue ? 1 : 0 }, { "cinemaCardItemList", items(3) } };
        // A null end leaves the key out entirely, which is a different input from an explicit end
        // time of 0.
        if (!c.end.is_null())
            card["cardValidEndTime"] = c.end;
        buys->taps.clear();
        // Filled as row 4, so every forwarded tap must carry index 4.
        auto cell = fill(card, 4);
        EXPECT_EQ(!cell->_labelState->isHidden(), c.opened) << c.name;
        EXPECT_EQ(!cell->_labelRemain->isHidden(), c.opened) << c.name;
        if (c.opened) {
            EXPECT_EQ(cell->_labelState->text(), "已开通") << c.name;
            // An end of `kNow` plus three days shows three whole days left.
            EXPECT_EQ(cell->_labelRemain->attributedText()->string(), "剩余有效期：3 天") << c.name;
        }
        ASSERT_EQ(cell->items().size(), 3u) << c.name;
        for (size_t i = 0; i < 3; ++i) {
            const auto& price = cell->items()[i].price;
            EXPECT_EQ(price->backgroundColor(), c.active ? membership::kOrange : Color::rgb(204, 204, 204)) << c.name;
            // Only active buttons must accept the tap. For grey buttons the result is not checked
            // here; the recorded taps below prove that nothing got through.
            EXPECT_TRUE(zqtest::tap(price) || !c.active) << c.name;
        }
        // The button tag is the item's position, so three active buttons give tags 0, 1 and 2 on
        // row 4.
        const std::vector<std::pair<long, long>> tapped = { { 4, 0 }, { 4, 1 }, { 4, 2 } };
        const std::vector<std::pair<long, long>> none;
        EXPECT_EQ(buys->taps, c.active ? tapped : none) << c.name;
        cell->removeFromSuperview();
    }
}

TEST_F(OfferCell, DaysLeftAndBalance)
{
    struct Case {
        const char* name;
        std::int64_t end;
        long type;
        const char* remain;
        const char* balance;
        std::int64_t now = kNow;
    };
    // Worked third case: now = kNow+700 drops to kNow seconds, and the end kNow+kDay+200 drops to
    // kNow+kDay. That leaves exactly 86400 s, so one day rather than today's end. The last-second
    // case, kDay−1 ms, drops to 86399 s, which is under a day.
    const Case cases[] = {
        { "tomorrow at the same time", kNow + kDay, 0, "剩余有效期：1 天", "" },
        { "later today", kNow + kDay - 60000, 0, "今日结束", "" },
        // Both times count in whole seconds: late in the server's second, early in the end's.
        { "tomorrow in the same second", kNow + kDay + 200, 0, "剩余有效期：1 天", "", kNow + 700 },
        { "in two days, the same second", kNow + 2 * kDay, 0, "剩余有效期：2 天", "", kNow + 999 },
        { "the last second of today", kNow + kDay - 1, 0, "今日结束", "" },
        { "count card", kNow + 40 * kDay, 1, "剩余有效期：40 天", "余额：3/10次" },
        { "ticket package", kNow + 40 * kDay, 2, "剩余有效期：40 天", "余额：3/10张" },
        { "package card: no balance", kNow + 40 * kDay, 3, "剩余有效期：40 天", "" },
    };
    for (const auto& c : cases) {
        auto cell = fill({ { "cinemaCardName", "卡" }, { "cardType", c.type }, { "cardValidEndTime", c.end },
                           { "remainUseCount", 3 }, { "totalUseCount", 10 } }, 0, c.now);
        EXPECT_EQ(cell->_labelRemain->attributedText()->string(), c.remain) << c.name;
        const auto& balance = cell->_labelBalance->attributedText();
        // The balance may be set as attributed or plain text, so whichever is set is compared. It
        // is empty for types 0 and 3.
        EXPECT_EQ(balance ? balance->string() : cell->_labelBalance->text(), c.balance) << c.name;
        EXPECT_TRUE(cell->items().empty()) << c.name;
        // A held card without items ends with a line under the days.
        ASSERT_TRUE(cell->_lineEnd) << c.name;
        // The row ends exactly where the closing line starts, 10 under the days label.
        EXPECT_EQ(cell->rowHeight(), cell->_lineEnd->frame().y()) << c.name;
        EXPECT_EQ(cell->_lineEnd->frame().y(), cell->_labelRemain->frame().maxY() + 10) << c.name;
        cell->removeFromSuperview();
    }
}

TEST_F(OfferCell, ItemBlocksAndHeight)
{
    // Prices are in hundredths: 2550 shows "￥25.5" and 2500 shows "￥25" without a trailing zero. A
    // validDayCount of 0 shows "今日过期" instead of a day count.
    Json list = Json::array({ { { "validDayCount", 180 }, { "orderUseCount", 10 }, { "price", 2550 },
                                { "activityDescList", Json::array({ { { "activityDesc", "立减51元" } }, { { "activityDesc", "送爆米花" } } }) } },
                              { { "validDayCount", 0 }, { "orderUseCount", 5 }, { "price", 2500 } } });
    auto cell = fill({ { "cinemaCardName", "十次卡" }, { "cardType", 1 }, { "cinemaCardItemList", list } });
    ASSERT_EQ(cell->items().size(), 2u);
    const auto& first = cell->items()[0];
    const auto& second = cell->items()[1];
    EXPECT_EQ(first.main->text(), "10次");
    EXPECT_EQ(first.days->text(), " (180天)");
    EXPECT_FALSE(first.days->isHidden());
    EXPECT_EQ(first.price->currentTitle(), "￥25.5");
    ASSERT_EQ(first.descriptions.size(), 2u);
    // Every description except the last ends with "；".
    EXPECT_EQ(first.descriptions[0]->text(), "立减51元；");
    EXPECT_EQ(first.descriptions[1]->text(), "送爆米花");
    // Inside a block, descriptions start 10 under the price and the separator sits 10 under the
    // last description. Without descriptions the separator sits 10 under the price.
    EXPECT_EQ(first.descriptions[0]->frame().y(), first.price->frame().maxY() + 10);
    EXPECT_EQ(first.separator->frame().y(), first.descriptions[1]->frame().maxY() + 10);
    EXPECT_EQ(second.days->text(), "今日过期");
    EXPECT_EQ(second.price->currentTitle(), "￥25");
    EXPECT_EQ(second.separator->frame().y(), second.price->frame().maxY() + 10);
    // Not held: no card line, the items start under the upper separator.
    EXPECT_EQ(cell->_lineBottom->frame(), cell->_lineTop->frame());
    EXPECT_EQ(first.price->frame().y(), cell->_lineTop->frame().maxY() + 10);
    // Each further block starts 17 under the previous block's separator.
    EXPECT_EQ(second.price->frame().y(), first.separator->frame().maxY() + 17);
    // The row's height ends at the last block's separator.
    EXPECT_EQ(cell->rowHeight(), second.separator->frame().y());
    EXPECT_EQ(cell->_imageIcon->image().loadedName(), "image_orderCard.png");

    // A card not held without items ends at its upper separator.
    auto bare = fill({ { "cinemaCardName", "空卡" }, { "cardType", 0 } });
    // With neither items nor a card line, the row ends where the upper separator starts.
    EXPECT_EQ(bare->rowHeight(), bare->_lineTop->frame().y());
    // Without a description the separator is 15 under the cinema line.
    EXPECT_EQ(bare->_lineTop->frame().y(), bare->_labelCinema->frame().maxY() + 15);
}

class GrowthCell : public testing::Test {
protected:
    void SetUp() override { window = zqtest::showWindow(); }
    std::shared_ptr<MemberGrowthTableViewCell> progress(Json record)
    {
        auto cell = MemberGrowthTableViewCell::create();
        // A fixed 417-high full-width frame. The cell is added to the window before its text is
        // set.
        cell->setFrame(Rect(0, 0, Screen::main().bounds().width(), 417));
        window->addSubview(cell);
        cell->setGrowthCellText(GrowthValueModel::map(record));
        return cell;
    }
    // The hand's turn as drawn, in whole degrees (0–359).
    static long handDegrees(const MemberGrowthTableViewCell& cell)
    {
        const auto& t = cell._imageViewRing->transform();
        long d = std::lround(std::atan2(t.b, t.a) * 180 / std::numbers::pi);
        // Maps atan2's −180…180 result into 0…359. For example −90 becomes 270, and 180 stays 180.
        return (d % 360 + 360) % 360;
    }
    std::shared_ptr<Window> window;
};

TEST_F(GrowthCell, TheRingTurnsInStepsAndRests)
{
    struct Case {
        Json record;
        double rest;
    };
    // Three rests equal one turn plus that share of a turn: 3 of 4 gives 360 + 270 = 630, 1 of 3
    // gives 480, and 4 of 4 gives 720.
    const Case cases[] = {
        { { { "currGrowStep", 3 }, { "finishedStep", 4 } }, 630 },
        { { { "currGrowStep", 1 }, { "finishedStep", 3 } }, 480 },
        { { { "currGrowStep", 4 }, { "finishedStep", 4 } }, 720 },
        { { { "currGrowStep", 3 }, { "finishedStep", 8 } }, 490 },
        { { { "currGrowStep", 3 } }, 360 }, // no target: one turn
    };
    for (const auto& c : cases) {
        auto cell = progress(c.record);
        EXPECT_TRUE(cell->isTurning());
        // Each 0.11 s step turns 10 degrees. The extra 0.01 s moves past the fifth step boundary,
        // so exactly five steps have fired: 50 degrees.
        zqtest::advance(0.11 * 5 + 0.01);
        EXPECT_EQ(cell->angle, 50) << c.record.dump();
        // Eighty more steps leave room for up to 850 degrees, past the largest rest of 720, so
        // every case has stopped.
        zqtest::advance(0.11 * 80);
        EXPECT_FALSE(cell->isTurning()) << c.record.dump();
        EXPECT_EQ(cell->angle - 10, c.rest) << c.record.dump(); // the last step turned to the rest
        // The drawn hand shows the rest modulo one turn: 630 shows as 270 and 720 as 0.
        EXPECT_EQ(handDegrees(*cell), long(c.rest) % 360) << c.record.dump();
        cell->removeFromSuperview();
    }
}

TEST_F(GrowthCell, ProgressTextDescriptionAndTheCartoonOnce)
{
    Json seven = Json::array();
    for (int i = 0; i < 7; ++i)
        seven.push_back({ { "special", i == 1 ? 1 : 0 }, { "giftDesc", std::to_string(i) } });
    // With growType 2 the "New" fields are used and divided by 100: 1550/5000 shows "15.5/50".
    auto cell = progress({ { "growType", 2 }, { "currGrowStepNew", 1550 }, { "finishedStepNew", 5000 }, { "giftDesc", seven } });
    EXPECT_EQ(cell->_labelProcess->text(), "15.5/50");
    ASSERT_TRUE(cell->_labelDescribe->attributedText());
    // Only the first six of the seven gift texts appear. The one marked special (index 1) is bold
    // 16, and the rest use the 15-point system font.
    EXPECT_EQ(cell->_labelDescribe->attributedText()->string(), "012345");
    EXPECT_EQ(*cell->_labelDescribe->attributedText()->attributesAt(1).font, Font::boldSystemFont(16));
    EXPECT_EQ(*cell->_labelDescribe->attributedText()->attributesAt(0).font, Font::systemFont(15));
    EXPECT_EQ(cell->_labelLine->frame(), Rect(0, 0, Screen::main().bounds().width(), 10));

    // The cartoon plays once: at the end of its loop it stops on its last frame.
    ASSERT_GT(cell->_imageViewGif->frameCount(), 1u);
    EXPECT_TRUE(cell->_imageViewGif->isPlaying());
    zqtest::advance(5);
    EXPECT_FALSE(cell->_imageViewGif->isPlaying());

    auto five = progress({ { "growType", 1 }, { "currGrowStep", 3 }, { "finishedStep", 4 }, { "giftDesc", Json::array({ { { "giftDesc", "a" } }, { { "giftDesc", "b" } }, { { "giftDesc", "c" } }, { { "giftDesc", "d" } }, { { "giftDesc", "e" } } }) } });
    EXPECT_EQ(five->_labelProcess->text(), "3/4");
    // With growType 1 the plain step fields are shown, and five gift texts leave the description
    // empty or unset.
    EXPECT_TRUE(!five->_labelDescribe->attributedText() || five->_labelDescribe->attributedText()->empty());
}

TEST_F(GrowthCell, SectionLinesAndAnAward)
{
    const double W = Screen::main().bounds().width();
    auto valid = MemberGrowthTableViewCell::create();
    valid->setSplitLine("有效的成长奖励");
    // The award-section title gets four leading spaces and left alignment in a 30-high band. The
    // empty-state text below stays unchanged, centred, bold 14, in a 60-high band.
    EXPECT_EQ(valid->_labelLine->text(), "    有效的成长奖励");
    EXPECT_EQ(valid->_labelLine->frame(), Rect(0, 0, W, 30));
    EXPECT_EQ(valid->_labelLine->textAlignment(), TextAlignment::Left);
    auto none = MemberGrowthTableViewCell::create();
    none->setSplitLine("暂时没有可用优惠");
    EXPECT_EQ(none->_labelLine->text(), "暂时没有可用优惠");
    EXPECT_EQ(none->_labelLine->frame(), Rect(0, 0, W, 60));
    EXPECT_EQ(none->_labelLine->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(none->_labelLine->font(), Font::boldSystemFont(14));

    // Parsed from a date string so the coupon's end date is a real date, not a number. The award
    // row shows it as a year-month-day line under the coupon name.
    auto end = Date::parse("2016-03-01 21:30:00", "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(end);
    auto award = MemberGrowthTableViewCell::create();
    // `setAwardPostion()` is called before the text, and the frames below are the award layout: a
    // 27-point icon and a 1-high line at y 73.
    award->setAwardPostion();
    award->setAwardCellText(NewsCommonListModel::map(
        Json { { "dataType", 8 }, { "couponInfo", { { "couponName", "成长礼·爆米花券" }, { "validEndDate", *end } } } }));
    EXPECT_EQ(award->_labelAward->text(), "成长礼·爆米花券\n有效期至：2016年03月01日");
    EXPECT_EQ(award->_imageAward->frame(), Rect(15, 23, 27, 27));
    EXPECT_EQ(award->_labelLine->frame(), Rect(0, 73, W, 1));
}

} // namespace
