// The shared rules: a goods unit's price for the order's member card and the concession row,
// the choice state of a usable card item, and the activity card made from a notice.
#include "models/ActivityModels.h"
#include "models/GoodsModels.h"
#include "models/RedPacketModels.h"

#include <gtest/gtest.h>

namespace {

// Builds one goods list item around the given priceData text and maps it; the other fields are
// fixed so the row test can check each of them. It uses EXPECT_TRUE, not ASSERT_TRUE, because
// gtest's fatal assertions only compile in functions returning void, so the caller asserts on the
// result instead.
std::shared_ptr<GoodsListModel> goods(const char* priceData)
{
    Json item = { { "goodsId", 12 },           { "goodsName", "爆米花套餐" }, { "goodsDesc", "大桶+可乐" },
                  { "goodsLogoUrl", "http://g/12.png" }, { "cinemaName", "星光影城" }, { "maxSelectCount", 5 },
                  { "validEndTime", 1797220800000LL }, { "unit", "份" } };
    // Every priceData string in this file is valid JSON, so the parse result is dereferenced
    // without a check.
    item["priceData"] = *json::parse(priceData);
    Error error;
    auto model = GoodsListModel::map(item, &error);
    EXPECT_TRUE(model) << error.localizedDescription;
    return model;
}

// Each case is checked twice, through goodsUnitPrice and through the row that SmallSaleModel::make
// builds, so the two must agree on price and card name.
TEST(BRules, GoodsUnitPrice)
{
    struct Case {
        const char* name;
        const char* priceData;
        std::int64_t cardId;
        std::int64_t price;
        const char* cardName;
        std::int64_t secondPrice;
    };
    // Traced from the data: a matching card gives memberPrice + servicePrice (1500 + 200 = 1700,
    // or 1200 + 100 = 1300 for the last match). No match, a zero member price or card -1 gives
    // priceBasic + priceService (2000 + 300 = 2300, 1700 + 0 = 1700). The struck price is expected
    // only where originalPrice is above the unit price: 2000 over 1700 and 2500 over 1300 keep it,
    // while 2000 under 2300, 1700 equal to 1700 and 1500 under 1800 give 0.
    std::vector<Case> cases = {
        { "member price of the order's card",
          R"({"priceBasic": 2000, "priceService": 300, "originalPrice": 2000,
              "memberPriceList": [{"cinemaCardId": 7, "cinemaCardName": "金卡", "memberPrice": 1500, "servicePrice": 200}]})",
          7, 1700, "金卡", 2000 },
        { "no entry for the card", R"({"priceBasic": 2000, "priceService": 300, "originalPrice": 2000,
              "memberPriceList": [{"cinemaCardId": 8, "cinemaCardName": "银卡", "memberPrice": 1500, "servicePrice": 200}]})",
          7, 2300, "", 0 },
        { "a free member price falls back, the card name stays",
          R"({"priceBasic": 2000, "priceService": 300,
              "memberPriceList": [{"cinemaCardId": 7, "cinemaCardName": "金卡", "memberPrice": 0, "servicePrice": 0}]})",
          7, 2300, "金卡", 0 },
        { "a later matching entry wins",
          R"({"priceBasic": 2000, "priceService": 300, "originalPrice": 2500,
              "memberPriceList": [{"cinemaCardId": 7, "cinemaCardName": "A", "memberPrice": 1500, "servicePrice": 0},
                                  {"cinemaCardId": 8, "cinemaCardName": "B", "memberPrice": 1000, "servicePrice": 0},
                                  {"cinemaCardId": 7, "cinemaCardName": "C", "memberPrice": 1200, "servicePrice": 100}]})",
          7, 1300, "C", 2500 },
        { "no card on the order (list price)", R"({"priceBasic": 1700, "priceService": 0, "originalPrice": 1700,
              "memberPriceList": [{"cinemaCardId": 7, "memberPrice": 1500, "servicePrice": 200}]})",
          -1, 1700, "", 0 },
        { "original price below the unit price", R"({"priceBasic": 1700, "priceService": 100, "originalPrice": 1500})",
          0, 1800, "", 0 },
        { "no prices at all", R"({})", 7, 0, "", 0 },
    };
    for (const auto& c : cases) {
        auto item = goods(c.priceData);
        ASSERT_TRUE(item) << c.name;
        auto unit = goodsUnitPrice(item->priceData.get(), c.cardId);
        EXPECT_EQ(unit.price, c.price) << c.name;
        EXPECT_EQ(unit.cardName, c.cardName) << c.name;
        auto row = SmallSaleModel::make(*item, c.cardId);
        EXPECT_EQ(row->_price, c.price) << c.name;
        EXPECT_EQ(row->_strCardName, c.cardName) << c.name;
        EXPECT_EQ(row->_secondPrice, c.secondPrice) << c.name;
    }
    // With no price data at all, the unit price is 0 rather than a failure.
    EXPECT_EQ(goodsUnitPrice(nullptr, 7).price, 0);
}

TEST(BRules, ConcessionRowsAndTheOrdersGoodsText)
{
    auto item = goods(R"({"priceBasic": 2000, "priceService": 300, "originalPrice": 2500,
        "memberPriceList": [{"cinemaCardId": 7, "cinemaCardName": "金卡", "memberPrice": 1500, "servicePrice": 200}]})");
    // Card 7 matches the gold entry, so the row starts at 1500 + 200 = 1700 with 2500 as its
    // struck price.
    auto row = SmallSaleModel::make(*item, 7);
    EXPECT_EQ(row->_strSaleName, "爆米花套餐");
    EXPECT_EQ(row->_strSaleType, "星光影城");
    EXPECT_EQ(row->_strSaleDetail, "大桶+可乐");
    EXPECT_EQ(row->_strImageLogo, "http://g/12.png");
    EXPECT_EQ(row->_maxCount, 5);
    EXPECT_EQ(row->_unit, "份");
    EXPECT_EQ(row->_count, 0);
    // rfind with position 0 only tests for a prefix: the end-time text must start with 截止至 and
    // also contain 年.
    EXPECT_EQ(row->_strEndTime.rfind("截止至", 0), 0u) << row->_strEndTime;
    EXPECT_NE(row->_strEndTime.find("年"), std::string::npos) << row->_strEndTime;

    // The confirmation re-prices the rows when its card changes; the struck price is not redone.
    row->reprice(*item, 8);
    // Card 8 has no entry, so the price is 2000 + 300 = 2300 with no card name, and the 2500 from
    // make is kept.
    EXPECT_EQ(row->_price, 2300);
    EXPECT_EQ(row->_strCardName, "");
    EXPECT_EQ(row->_secondPrice, 2500);

    auto other = SmallSaleModel::make(*item, 7);
    // 4294967311 is 2^32 + 15, so a cut to 32 bits would print 15 instead.
    other->_goodsId = 4294967311LL; // ids beyond 32 bits stay whole in the text
    auto none = SmallSaleModel::make(*item, 7);
    row->_count = 3;
    other->_count = 1;
    // The zero-count row and the null entry must both be skipped; each text is goodsId-count, in
    // row order.
    std::vector<std::shared_ptr<SmallSaleModel>> rows { row, none, other, nullptr };
    EXPECT_EQ(goodsIdAndCountList(rows), (std::vector<std::string> { "12-3", "4294967311-1" }));
    // The subtotal uses each row's current price: row was repriced to card 8 (2300), while other
    // still has card 7's 1700.
    EXPECT_EQ(goodsSubtotal(rows), 3 * 2300 + 1 * 1700);
    EXPECT_TRUE(goodsIdAndCountList({}).empty());
}

// The price list has one count-card entry for card 11 and two ticket-package entries for card 12,
// so the last-match rule can be seen.
TEST(BRules, CardStateForEachCardKind)
{
    Error error;
    auto prices = PriceListModel::map(*json::parse(R"({"priceBasic": 4500, "priceService": 300, "memberPriceList": [
        {"id": 31, "cinemaCardId": 11, "cinemaCardName": "次卡价", "cardType": 1, "memberPrice": 0, "servicePrice": 300},
        {"id": 32, "cinemaCardId": 12, "cinemaCardName": "套票价", "cardType": 2, "memberPrice": 2000, "servicePrice": 300},
        {"id": 33, "cinemaCardId": 12, "cinemaCardName": "second", "cardType": 2, "memberPrice": 1, "servicePrice": 1}]})"),
                                      &error);
    ASSERT_TRUE(prices) << error.localizedDescription;

    struct Case {
        const char* name;
        const char* item;
        std::int64_t chosen;
        long long canUse;
        long long left;
        bool chosenState;
        long long priceId; // of ticketPriceModel; 0 = none
    };
    // Traced from the cases: a count card (type 1) covers 1, a ticket package (type 2) covers
    // canUseMaxCount, and usedLeftCount is leftUseCount minus that (6 - 1 = 5, 5 - 1 = 4, 3 - 2 =
    // 1, 1 - 1 = 0). Here an item is chosen only when `chosen` equals its cardId and a price was
    // found. Its own id does not count, so id 12 against cardId 11 stays unchosen.
    std::vector<Case> cases = {
        { "count card: one ticket whatever it may cover, chosen by its card's price",
          R"({"id": 9000000001, "cardType": 1, "cardItemName": "十次卡", "cardId": 11, "canUseMaxCount": 4, "leftUseCount": 6})",
          11, 1, 5, true, 31 },
        { "count card whose item id is the draft's card",
          R"({"id": 12, "cardType": 1, "cardItemName": "五次卡", "cardId": 11, "canUseMaxCount": 1, "leftUseCount": 5})",
          12, 1, 4, false, 31 },
        { "ticket package: as many as it may cover, the last price of its card",
          R"({"id": 702, "cardType": 2, "cardItemName": "三张套票", "cardId": 12, "canUseMaxCount": 2, "leftUseCount": 3})",
          11, 2, 1, false, 33 },
        { "package card without a price is never chosen",
          R"({"id": 703, "cardType": 3, "cardId": 13, "canUseMaxCount": 1, "leftUseCount": 1})", 13, 1, 0, false, 0 },
        { "package card whose item id is the draft's card",
          R"({"id": 703, "cardType": 3, "cardId": 13, "canUseMaxCount": 1, "leftUseCount": 1})", 703, 1, 0, false, 0 },
        { "nothing given", R"({})", 1, 0, 0, false, 0 },
    };
    for (const auto& c : cases) {
        auto item = cinemaCardItemListModel::map(*json::parse(c.item));
        ASSERT_TRUE(item) << c.name;
        auto state = CardStateModel::make(*item, c.chosen, prices.get());
        EXPECT_EQ(state->canUseCount, c.canUse) << c.name;
        EXPECT_EQ(state->usedLeftCount, c.left) << c.name;
        EXPECT_EQ(state->chooseState, c.chosenState) << c.name;
        EXPECT_FALSE(state->isShowViewAlpha) << c.name;
        // A missing price compares as 0, which none of the list's ids is.
        EXPECT_EQ(state->ticketPriceModel ? state->ticketPriceModel->id->longLongValue() : 0, c.priceId) << c.name;
        EXPECT_EQ(state->cardItemName, item->cardItemName.value_or("")) << c.name;
    }
    // Card 11 would match entry 31 of the list above, so only the null list leaves this item
    // without a price.
    auto item = cinemaCardItemListModel::map(*json::parse(R"({"id": 1, "cardType": 1, "cardId": 11})"));
    EXPECT_FALSE(CardStateModel::make(*item, 1, nullptr)->ticketPriceModel) << "no price list, no price";
}

TEST(BRules, ActivityCardFromANotice)
{
    auto notice = NotifyListModel::map(*json::parse(R"({"notifyId": 321, "cinemaId": 3, "title": "周末特惠",
        "notifyContent": "买一送一", "notifyImageUrl": "http://n/321.png", "notifyType": 0, "jumpType": 2,
        "jumpUrl": "http://act/321", "activityEndTime": 1797242400000, "currSysTime": 1797134400000})"));
    ASSERT_TRUE(notice);
    // The notice's title, content and image go to the card's text and image. notifyType becomes
    // joinType, jumpType becomes joinStatus, activityEndTime becomes endValidTime, and jumpUrl
    // fills both buttonLink and detailUrl.
    auto card = ActivityModel::fromNotice(*notice);
    EXPECT_EQ(card->activityTitle.value_or(""), "周末特惠");
    EXPECT_EQ(card->activityDescription.value_or(""), "买一送一");
    EXPECT_EQ(card->activityImageUrl.value_or(""), "http://n/321.png");
    EXPECT_EQ(card->joinType->longLongValue(), 0);
    EXPECT_EQ(card->joinStatus->longLongValue(), 2);
    EXPECT_EQ(card->endValidTime->longLongValue(), 1797242400000LL);
    EXPECT_EQ(card->buttonLink.value_or(""), "http://act/321");
    EXPECT_EQ(card->detailUrl.value_or(""), "http://act/321");
    // No notice field feeds activityId, so it stays unset.
    EXPECT_FALSE(card->activityId);

    auto list = ActivityListModel::fromNotice(*notice);
    // The list form wraps exactly the one card made from the notice and adds the notice's
    // currSysTime.
    ASSERT_EQ(list->activityList.size(), 1u);
    EXPECT_EQ(list->currSysTime->longLongValue(), 1797134400000LL);

    // A notice with nothing set gives a card with nothing set.
    auto empty = ActivityModel::fromNotice(NotifyListModel {});
    EXPECT_FALSE(empty->activityTitle);
    EXPECT_FALSE(empty->buttonLink);
}

} // namespace
