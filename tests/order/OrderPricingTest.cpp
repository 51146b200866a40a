// The price rules of the ticket and member-card confirmations, as tables in whole fen.
#include "order/BuildOrderPricing.h"
#include "order/MemberOrderPricing.h"

#include <gtest/gtest.h>

namespace {

// Builds one member price entry of a showtime in fen; the cases here pair cardType 2 with member
// cards and cardType 1 with count cards, and "id" is the entry id that exceptPrice and cikaId
// report.
Json entry(long id, long card, const char* name, long type, long price, long fee)
{
    return { { "id", id }, { "cinemaCardId", card }, { "cinemaCardName", name }, { "cardType", type },
             { "memberPrice", price }, { "servicePrice", fee } };
}

// Builds one of the user's card items: "id" is the item id and "cardId" the card it belongs to,
// which is the id a price entry and the draft's card refer to; for a package (type 2) canUse is
// how many tickets it covers, e.g. 2 covers two of three seats.
Json cardItem(long id, long cardId, long type, const char* name, long canUse = 1, long left = 10)
{
    return { { "id", id }, { "cardId", cardId }, { "cardType", type }, { "cardItemName", name },
             { "canUseMaxCount", canUse }, { "leftUseCount", left }, { "currMovieCanUseMaxCount", -1 } };
}

// Builds one red-packet kind whose ids are taken front to back as its count rises; the cases use
// type 0 for tickets, 4 for goods and 3 for member cards, useLimit 1 for one per ticket or unit
// and 2 for one per order, and non-common kinds exclude each other.
Json packet(long type, long worth, long limit, bool common, std::vector<long> ids, long maxCount = 9)
{
    Json list = Json::array();
    for (auto id : ids)
        list.push_back(id);
    return { { "redPacketType", type }, { "worth", worth }, { "useLimit", limit }, { "common", common ? 1 : 0 },
             { "totalCount", ids.size() }, { "useMaxCount", maxCount }, { "combineRedPackIdList", list } };
}

// Basic 3500 + 300; a member card 2001 at 3000 + 300; a count card 3001 at 0 + 300.
Json showtimePrices(Json entries = nullptr)
{
    // Only a null argument gets the two default entries; an explicit Json::array() means a
    // showtime with no member prices, so each ticket costs 3500 + 300 = 3800.
    if (entries.is_null())
        entries = Json::array({ entry(11, 2001, "金卡", 2, 3000, 300), entry(12, 3001, "观影次卡", 1, 0, 300) });
    return { { "showtimeId", 77 }, { "priceBasic", 3500 }, { "priceService", 300 }, { "memberPriceList", entries } };
}

// A goods unit costs basic plus fee unless a chosen card has a member price in the list, e.g. 1200
// + 300 = 1500.
Json goodsItem(long id, long basic, long fee, Json members = Json::array())
{
    return { { "goodsId", id }, { "goodsName", "爆米花" },
             { "priceData", { { "priceBasic", basic }, { "priceService", fee }, { "memberPriceList", members } } } };
}

// Drives one BuildOrderPricing the way the confirmation page does: constructor, goods, cards,
// packets and build in that order, then choose and tap; draft receives the price texts.
struct Order {
    BuildOrderPricing p;
    BuildOrderModel draft;

    Order(long seats, long card, Json prices = showtimePrices())
    {
        // Prices must be mapped first, because the subtotals and the except price are read from
        // them.
        p.prices = PriceListModel::map(prices);
        p.ticketNum = seats;
        p.memberCardItemId = card;
    }
    Order& goods(const Json& item, int count)
    {
        auto g = GoodsListModel::map(item);
        // The row is priced for the draft's card, so goods must be added after the constructor has
        // set memberCardItemId and before build.
        auto row = SmallSaleModel::make(*g, p.memberCardItemId);
        row->_count = count;
        p.goodsItems.push_back(g);
        p.goodsRows.push_back(row);
        // smallSaleCount adds units, not rows: two popcorn plus one other goods give 3.
        p.smallSaleCount += count;
        return *this;
    }
    Order& cards(std::vector<Json> items)
    {
        std::vector<std::shared_ptr<cinemaCardItemListModel>> list;
        for (const auto& i : items)
            list.push_back(cinemaCardItemListModel::map(i));
        // The order of items is the order of _arrUsedCardState, which choose indexes.
        p.setCards(list);
        return *this;
    }
    Order& packets(std::vector<Json> kinds)
    {
        std::vector<std::shared_ptr<RedPacketListModel>> list;
        for (const auto& k : kinds)
            list.push_back(RedPacketListModel::map(k));
        // setRedPackets keeps only ticket and goods kinds, in their input order, so tap's kind
        // indexes the kept list, not the input.
        p.setRedPackets(list);
        return *this;
    }
    Order& build()
    {
        // changeOrderPrice computes the subtotals and draft texts; refreshRealPayPrice then
        // derives realPay from them and the deduction, so swapping the calls leaves realPay stale.
        p.changeOrderPrice(&draft);
        p.refreshRealPayPrice();
        return *this;
    }
    // Passing the draft makes a card choice rewrite the draft texts as well as the subtotals.
    void choose(size_t card, bool on = true) { p.chooseCard(p._arrUsedCardState[card], on, &draft); }
    // Returns whether the step was accepted; a refused step leaves counts and deduction as they
    // were.
    bool tap(size_t kind, bool plus) { return p.usePacket(plus, *p._packetArr[kind], *p.arrayRedPacketModel[kind]); }
};

TEST(TicketPricing, StartingPriceCardsAndGoodsMakeSubtotalsAndDraftTexts)
{
    struct Case {
        const char* name;
        long seats, card;
        Json prices;
        std::vector<Json> cards;
        // With -1 the case checks the price the order starts at, with no card tapped.
        long chooseCard; // -1: none
        std::int64_t tickets, goods;
        const char* filmText;
        const char* feeText;
        // How many tickets a chosen package covers, capped at the seats: ten covering two seats
        // gives 2.
        long long covered;
    } cases[] = {
        { "non-member", 2, 0, showtimePrices(Json::array()), {}, -1, 7600, 0, "7600.0", "300.0", 0 },
        { "member card of the draft", 2, 2001, showtimePrices(), {}, -1, 6600, 0, "6600.0", "300.0", 0 },
        // Except price: a member sum equal to the non-member sum wins the tie...
        // A count card of the draft that is not usable starts at the except price (a tie: the member entry).
        { "except tie", 1, 3001, showtimePrices(Json::array({ entry(11, 2001, "金卡", 2, 3400, 400), entry(12, 3001, "观影次卡", 1, 0, 300) })),
          {}, -1, 3800, 0, "3800.0", "400.0", 0 },
        // ...and a strictly cheaper non-member sum beats it once the count card is dropped.
        { "draft card naming no entry", 2, 9999, showtimePrices(Json::array({ entry(11, 2001, "金卡", 2, 3600, 300) })),
          {}, -1, 7600, 0, "7600.0", "300.0", 0 },
        { "count card chosen", 2, 0, showtimePrices(), { cardItem(501, 3001, 1, "观影次卡") }, 0, 600, 0, "600.0", "300.0", 0 },
        { "count card without entry", 2, 0, showtimePrices(Json::array()), { cardItem(502, 4004, 1, "无价次卡") }, 0, 7600, 0,
          "7600.0", "300.0", 0 },
        { "package covering 2 of 3", 3, 0, showtimePrices(), { cardItem(601, 5001, 2, "双人套票", 2) }, 0, 3800, 0, "3800.0",
          "300.0", 2 },
        { "package larger than the order", 2, 0, showtimePrices(), { cardItem(602, 5002, 2, "十张套票", 10) }, 0, 0, 0, "0.0",
          "300.0", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Order o(c.seats, c.card, c.prices);
        // No red packets, so realPay must equal the ticket subtotal in every case.
        o.cards(c.cards).packets({}).build();
        if (c.chooseCard >= 0)
            o.choose(size_t(c.chooseCard));
        // Traces: non-member 2 × 3800 = 7600; gold card 2 × (3000 + 300) = 6600; count card 2 × (0
        // + 300) = 600; a package covering 2 of 3 leaves 1 × 3800.
        EXPECT_EQ(o.p.ticketSubtotal, c.tickets);
        EXPECT_EQ(o.p.currentUseCardNum, c.covered);
        EXPECT_EQ(o.draft.strFilmPrice, c.filmText);
        EXPECT_EQ(o.draft.strServicePrice, c.feeText);
        EXPECT_EQ(o.p.realPay, c.tickets);
        // The button reads "支付" only when the tickets cost 0, as when a package covers every seat.
        EXPECT_EQ(o.p.nextTitle(), c.tickets != 0 ? "下一步" : "支付");
        // The covered count never exceeds the seats, even for a package larger than the order.
        EXPECT_GE(o.p.ticketNum - o.p.currentUseCardNum, 0);
    }
}

TEST(TicketPricing, ACardStartsChosenOnlyThroughAPriceOfItsCard)
{
    // The draft's card is a card id; an item id that happens to equal it chooses nothing.
    struct Case {
        const char* name;
        long draftCard;
        Json item;
        bool chosen;
        std::int64_t tickets;
        long long covered;
    } cases[] = {
        { "package whose item id is the draft's card", 601, cardItem(601, 5001, 2, "双人套票", 2), false, 2 * 3800, 0 },
        { "package whose card id is the draft's card", 5001, cardItem(601, 5001, 2, "双人套票", 2), false, 2 * 3800, 0 },
        { "count card named by its card id", 3001, cardItem(501, 3001, 1, "观影次卡"), true, 2 * 300, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the count card 3001 has a price entry here; the package 5001 has none, so naming it
        // in the draft chooses nothing.
        Order o(2, c.draftCard, showtimePrices(Json::array({ entry(12, 3001, "观影次卡", 1, 0, 300) })));
        o.cards({ c.item }).packets({}).build();
        ASSERT_EQ(o.p._arrUsedCardState.size(), 1u);
        EXPECT_EQ(o.p._arrUsedCardState[0]->chooseState, c.chosen);
        EXPECT_EQ(o.p.ticketSubtotal, c.tickets);
        EXPECT_EQ(o.p.currentUseCardNum, c.covered);
        // _taopiaoId stays 0 because no package becomes chosen from the draft, whichever id the
        // draft names.
        EXPECT_EQ(o.p._taopiaoId, 0);
        EXPECT_EQ(o.p.realPay, c.tickets);
    }
}

TEST(TicketPricing, ExceptPriceTieGoesToTheMemberEntryAndAStrictWinToTheNonMemberPrice)
{
    Order tie(1, 0, showtimePrices(Json::array({ entry(11, 2001, "金卡", 2, 3400, 400) })));
    // Tie: 3400 + 400 = 3800 equals the non-member 3500 + 300, so the member entry 11 is kept.
    EXPECT_EQ(fenOf(tie.p.exceptPrice()->id), 11);
    Order cheaper(1, 0, showtimePrices(Json::array({ entry(11, 2001, "金卡", 2, 3500, 301) })));
    // 3500 + 301 = 3801 is dearer than 3800, so the non-member price (id 0) wins.
    EXPECT_EQ(fenOf(cheaper.p.exceptPrice()->id), 0);
    Order countOnly(1, 0, showtimePrices(Json::array({ entry(12, 3001, "观影次卡", 1, 0, 300) })));
    // A count card entry is never the except price, even at 0 + 300.
    EXPECT_EQ(fenOf(countOnly.p.exceptPrice()->id), 0);
}

TEST(TicketPricing, CardChoicesRepriceGoodsCountPackagesAndResetRedPackets)
{
    Order o(3, 0);
    o.goods(goodsItem(1, 1200, 300, Json::array({ { { "cinemaCardId", 3001 }, { "cinemaCardName", "观影次卡" },
                                                     { "memberPrice", 800 }, { "servicePrice", 200 } } })), 2)
        .goods(goodsItem(2, 500, 0), 1)
        .cards({ cardItem(501, 3001, 1, "观影次卡", 1, 5), cardItem(601, 5001, 2, "双人套票", 2, 4) })
        .packets({ packet(0, 1000, 0, true, { 71, 72 }) })
        .build();
    // Goods: 2 × (1200 + 300) + 1 × (500 + 0) = 3500.
    EXPECT_EQ(o.p.goodsSubtotal, 1500 * 2 + 500);
    // Total is tickets plus goods: 3 × 3800 + 3500 = 14900.
    EXPECT_EQ(o.p.total, 3 * 3800 + 3500);

    ASSERT_TRUE(o.tap(0, true));
    EXPECT_EQ(o.p.deduction, 1000);
    // The count card prices tickets at 0 + 300 and the first goods at its member price; the
    // goods without a member price keep their basic price. The red packet is given back.
    o.choose(0);
    // Three tickets at the count card's 0 + 300 = 900.
    EXPECT_EQ(o.p.ticketSubtotal, 900);
    // The first goods switches to 800 + 200 = 1000 a unit; the second has no member list and keeps
    // 500.
    EXPECT_EQ(o.p.goodsSubtotal, 1000 * 2 + 500);
    EXPECT_EQ(o.p.deduction, 0);
    // Choosing a card empties the taken ids and zeroes every kind's count, since the deduction was
    // worked out on the old prices.
    EXPECT_TRUE(o.p._arrRedPackIds.empty());
    EXPECT_EQ(o.p.arrayRedPacketModel[0]->currentCount, 0);
    EXPECT_EQ(o.p._arrUsedCardTicketName, std::vector<std::string> { "观影次卡" });
    EXPECT_EQ(o.p._arrUsedCardSaleName, (std::vector<std::vector<std::string>> { { "观影次卡" }, {} }));
    // cikaId is the id of the chosen count card's price entry, 12 here.
    EXPECT_EQ(o.p.cikaId(), 12);
    // The package covers two of three tickets; its balance after the order counts those two.
    o.choose(1);
    // The package covers two tickets, leaving one at the count card's 300.
    EXPECT_EQ(o.p.ticketSubtotal, 300);
    EXPECT_EQ(o.p._taopiaoId, 601);
    // 4 left on the package minus the 2 it covers in this order gives 2.
    EXPECT_EQ(o.p._arrUsedCardState[1]->usedLeftCount, 2);
    EXPECT_EQ(o.p._arrUsedCardTicketName, (std::vector<std::string> { "观影次卡", "双人套票" }));
    // Dropping the count card goes back to the except price for the one priced ticket.
    o.choose(0, false);
    EXPECT_EQ(o.p.ticketSubtotal, 3800);
    EXPECT_EQ(o.p.goodsSubtotal, 1500 * 2 + 500);
    o.choose(1, false);
    EXPECT_EQ(o.p.ticketSubtotal, 3 * 3800);
    // With both cards dropped no package is in use, so the package id goes back to 0.
    EXPECT_EQ(o.p._taopiaoId, 0);
}

TEST(TicketPricing, PackageCoveringEveryTicketDimsTicketRedPackets)
{
    Order o(2, 0);
    o.cards({ cardItem(601, 5001, 2, "双人套票", 4) }).packets({ packet(0, 1000, 0, true, { 71 }), packet(4, 500, 0, true, { 81 }) });
    o.goods(goodsItem(1, 1200, 300), 1).build();
    o.choose(0);
    // The package's 4 uses cover both seats, so tickets cost 0.
    EXPECT_EQ(o.p.ticketSubtotal, 0);
    // isViewAlphaHidden reads false for a dimmed row; the ticket kind is dimmed while the goods
    // kind stays usable.
    EXPECT_FALSE(o.p.arrayRedPacketModel[0]->isViewAlphaHidden);
    EXPECT_TRUE(o.p.arrayRedPacketModel[1]->isViewAlphaHidden);
}

TEST(TicketPricing, TicketAndGoodsRedPacketRules)
{
    // Each step: kind, plus; then the counts, plus/minus of each kind, usable flags, deduction,
    // amount to pay and tip.
    struct Step {
        size_t kind;
        bool plus;
        bool accepted;
        std::vector<long long> counts;
        // usable holds the expected isViewAlphaHidden, which is true for a usable row.
        std::vector<bool> plusOn, minusOn, usable;
        std::int64_t deduction, pay;
        bool tip;
    };
    struct Case {
        const char* name;
        long seats;
        long coveredByPackage;
        std::vector<Json> kinds;
        int goodsUnits;
        std::vector<Step> steps;
        std::vector<std::int64_t> ids;
    } cases[] = {
        { "7600 with three 3000 packets, then a minus", 2, 0,
          { packet(0, 3000, 0, true, { 1, 2, 3 }), packet(0, 500, 0, false, { 9 }) }, 0,
          { { 0, true, true, { 1, 0 }, { true, true }, { true, false }, { true, true }, 3000, 4600, false },
            { 0, true, true, { 2, 0 }, { true, true }, { true, false }, { true, true }, 6000, 1600, false },
            { 0, true, true, { 3, 0 }, { false, true }, { true, false }, { true, false }, 7600, 1, true },
            { 0, false, true, { 2, 0 }, { true, true }, { true, false }, { true, true }, 6000, 1600, false } },
          { 1, 2 } },
        { "one per ticket on two tickets", 2, 0, { packet(0, 500, 1, true, { 1, 2, 3 }) }, 0,
          { { 0, true, true, { 1 }, { true }, { true }, { true }, 500, 7100, false },
            { 0, true, true, { 2 }, { false }, { true }, { true }, 1000, 6600, false } },
          { 1, 2 } },
        { "one per ticket, package covers two of three", 3, 2, { packet(0, 500, 1, true, { 1, 2, 3 }) }, 0,
          { { 0, true, true, { 1 }, { false }, { true }, { true }, 500, 3300, false } }, { 1 } },
        { "one per order, minus enables it again", 2, 0, { packet(0, 500, 2, true, { 1, 2 }) }, 0,
          { { 0, true, true, { 1 }, { false }, { true }, { true }, 500, 7100, false },
            { 0, false, true, { 0 }, { true }, { false }, { true }, 0, 7600, false },
            { 0, false, false, { 0 }, { true }, { false }, { true }, 0, 7600, false } },
          {} },
        { "two non-common ticket kinds exclude each other", 2, 0,
          { packet(0, 500, 0, false, { 1 }), packet(0, 700, 0, false, { 2 }), packet(0, 100, 0, true, { 3 }) }, 0,
          { { 0, true, true, { 1, 0, 0 }, { true, true, true }, { true, false, false }, { true, false, true }, 500, 7100, false },
            { 2, true, true, { 1, 0, 1 }, { true, true, true }, { true, false, true }, { true, false, true }, 600, 7000, false },
            { 0, false, true, { 0, 0, 1 }, { true, true, true }, { false, false, true }, { true, true, true }, 100, 7500, false },
            { 1, true, true, { 0, 1, 1 }, { true, true, true }, { false, true, true }, { false, true, true }, 800, 6800, false } },
          { 3, 2 } },
        { "goods one per unit on three units", 1, 0, { packet(4, 100, 1, true, { 1, 2, 3, 4 }) }, 3,
          { { 0, true, true, { 1 }, { true }, { true }, { true }, 100, 3800 + 4500 - 100, false },
            { 0, true, true, { 2 }, { true }, { true }, { true }, 200, 3800 + 4500 - 200, false },
            { 0, true, true, { 3 }, { false }, { true }, { true }, 300, 3800 + 4500 - 300, false } },
          { 1, 2, 3 } },
        { "tickets covered, goods paid", 1, 0, { packet(0, 5000, 0, true, { 1 }), packet(4, 1000, 0, true, { 2 }) }, 3,
          { { 0, true, true, { 1, 0 }, { false, true }, { true, false }, { true, true }, 3800, 4500, false },
            { 1, true, true, { 1, 1 }, { false, true }, { true, true }, { true, true }, 4800, 3500, false } },
          { 1, 2 } },
        { "whole order covered", 1, 0, { packet(0, 5000, 0, true, { 1 }), packet(4, 5000, 0, true, { 2 }) }, 3,
          { { 0, true, true, { 1, 0 }, { false, true }, { true, false }, { true, true }, 3800, 4500, false },
            { 1, true, true, { 1, 1 }, { false, false }, { true, true }, { true, true }, 8300, 1, true } },
          { 1, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Order o(c.seats, 0, showtimePrices(Json::array()));
        if (c.goodsUnits)
            o.goods(goodsItem(1, 1200, 300), c.goodsUnits);
        o.cards({}).packets(c.kinds).build();
        // Sets the covered tickets without a card, then builds again so the prices and limits
        // follow it.
        o.p.currentUseCardNum = c.coveredByPackage;
        o.build();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& s = c.steps[i];
            EXPECT_EQ(o.tap(s.kind, s.plus), s.accepted);
            for (size_t k = 0; k < c.kinds.size(); ++k) {
                SCOPED_TRACE(k);
                const auto& r = *o.p.arrayRedPacketModel[k];
                EXPECT_EQ(r.currentCount, s.counts[k]);
                EXPECT_EQ(r.isCanTouchPlus, bool(s.plusOn[k]));
                EXPECT_EQ(r.isCanTouchMinus, bool(s.minusOn[k]));
                EXPECT_EQ(r.isViewAlphaHidden, bool(s.usable[k]));
            }
            EXPECT_EQ(o.p.deduction, s.deduction);
            EXPECT_EQ(o.p.realPay, s.pay);
            EXPECT_EQ(o.p.tipShown, s.tip);
        }
        EXPECT_EQ(o.p._arrRedPackIds, c.ids);
    }
}

TEST(TicketPricing, TicketOnlyOrderTakesTheTicketPacketsAndTheirAmount)
{
    Order o(1, 0, showtimePrices(Json::array()));
    o.goods(goodsItem(1, 1200, 300), 3).cards({}).packets({ packet(4, 1000, 0, true, { 2 }), packet(0, 1000, 0, true, { 1 }) }).build();
    o.tap(0, true);
    o.tap(1, true);
    // _arrRedPackIds keeps tap order, goods first here.
    EXPECT_EQ(o.p._arrRedPackIds, (std::vector<std::int64_t> { 2, 1 }));
    EXPECT_EQ(o.p.ticketRedPackIds(), std::vector<std::int64_t> { 1 });
    // Only the ticket packet counts: 3800 − 1000 = 2800; the goods deduction is left out.
    EXPECT_EQ(o.p.ticketOnlyAmount(), 2800);
    Order covered(1, 0, showtimePrices(Json::array()));
    covered.cards({}).packets({ packet(0, 5000, 0, true, { 1 }) }).build();
    covered.tap(0, true);
    // A 5000 packet on 3800 of tickets leaves 1, the same floor realPay keeps.
    EXPECT_EQ(covered.p.ticketOnlyAmount(), 1);
}

TEST(TicketPricing, OnlyTicketAndGoodsRedPacketsAreOffered)
{
    Order o(1, 0);
    o.packets({ packet(3, 1000, 0, true, { 1 }), packet(4, 1000, 0, true, { 2 }), packet(7, 1000, 0, true, { 3 }),
                packet(0, 1000, 0, true, { 4 }) });
    // Of types 3, 4, 7 and 0 only the goods and ticket kinds stay, in input order.
    ASSERT_EQ(o.p._packetArr.size(), 2u);
    EXPECT_EQ(fenOf(o.p._packetArr[0]->redPacketType), 4);
    EXPECT_EQ(fenOf(o.p._packetArr[1]->redPacketType), 0);
}

TEST(TicketPricing, DraftTextsReadBackToTheFen)
{
    EXPECT_EQ(fenOfText("7000.0"), 7000);
    EXPECT_EQ(fenOfText("35.00"), 35);
    EXPECT_EQ(fenOfText("1.0"), 1);
    // The text is rounded to the nearest whole fen rather than cut off, and text that does not
    // parse gives 0.
    EXPECT_EQ(fenOfText("0.99999"), 1);
    EXPECT_EQ(fenOfText("abc"), 0);
    EXPECT_EQ(draftFen(7050), "7050.0");
}

struct MemberSteps {
    MemberOrderPricing m;
    // Unlike Order::tap, the second argument of tap here is minus, not plus.
    explicit MemberSteps(std::vector<Json> kinds, std::int64_t price)
    {
        std::vector<std::shared_ptr<RedPacketListModel>> list;
        for (const auto& k : kinds)
            list.push_back(RedPacketListModel::map(k));
        // start takes the member-card price in fen; rows are then built by cellVO for each row of
        // arrayPacket, and the steps tap arrCacheData only after that.
        m.start(list, price);
        for (size_t i = 0; i < m.arrayPacket.size(); ++i)
            m.cellVO(i);
    }
    bool tap(size_t row, bool minus) { return m.changeredPacketValue(*m.arrCacheData[row], minus); }
};

TEST(MemberCardPricing, RedPacketRules)
{
    struct Step {
        size_t row;
        bool minus;
        bool accepted;
        std::vector<long> counts;
        std::vector<bool> plusOn, usable;
        std::int64_t shownDiscount, pay;
        bool tipShown;
    };
    struct Case {
        const char* name;
        std::vector<Json> kinds;
        std::int64_t price;
        std::vector<Step> steps;
        std::vector<std::int64_t> ids;
    } cases[] = {
        { "two non-common kinds exclude each other",
          { packet(3, 1000, 0, false, { 1, 2 }), packet(3, 2000, 0, false, { 3 }) }, 10000,
          { { 0, false, true, { 1, 0 }, { false, true }, { true, false }, 1000, 9000, false },
            { 0, false, true, { 2, 0 }, { false, true }, { true, false }, 2000, 8000, false },
            { 0, true, true, { 1, 0 }, { false, true }, { true, true }, 1000, 9000, false },
            { 0, true, true, { 0, 0 }, { true, true }, { true, true }, 0, 10000, false },
            { 0, true, false, { 0, 0 }, { true, true }, { true, true }, 0, 10000, false } },
          {} },
        { "common with non-common; cover reached", { packet(3, 6000, 0, true, { 1 }), packet(3, 5000, 0, false, { 2 }) }, 10000,
          { { 0, false, true, { 1, 0 }, { false, true }, { true, true }, 6000, 4000, false },
            { 1, false, true, { 1, 1 }, { false, false }, { true, true }, 10000, 1, true },
            { 0, true, true, { 0, 1 }, { true, false }, { true, true }, 5000, 5000, false } },
          { 2 } },
        { "use max reached", { packet(3, 100, 0, true, { 1, 2, 3 }, 1) }, 10000,
          { { 0, false, true, { 1 }, { false }, { true }, 100, 9900, false },
            { 0, false, false, { 1 }, { false }, { true }, 100, 9900, false } },
          { 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemberSteps s(c.kinds, c.price);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& st = c.steps[i];
            EXPECT_EQ(s.tap(st.row, st.minus), st.accepted);
            for (size_t k = 0; k < c.kinds.size(); ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(s.m.arrCacheData[k]->currentCount, st.counts[k]);
                EXPECT_EQ(s.m.arrCacheData[k]->isCanTouchPlus, bool(st.plusOn[k]));
                EXPECT_EQ(s.m.arrCacheData[k]->isViewAlphaHidden, bool(st.usable[k]));
            }
            EXPECT_EQ(s.m.shownDiscount(), st.shownDiscount);
            EXPECT_EQ(s.m.priceDetail.realPrice, st.pay);
            // isShowLableTip is false when the tip is shown, hence the negation.
            EXPECT_EQ(!s.m.priceDetail.isShowLableTip, st.tipShown);
        }
        EXPECT_EQ(s.m._arrRedPackIds, c.ids);
    }
}

TEST(MemberCardPricing, OnlyMemberCardKindsAndMoreRowsKeepTheDimming)
{
    MemberSteps s({ packet(0, 100, 0, false, { 1 }), packet(3, 100, 0, false, { 2 }), packet(4, 100, 0, false, { 3 }),
                    packet(3, 200, 0, true, { 4 }), packet(3, 300, 0, false, { 5 }) },
                  1000);
    // Only the three member-card kinds (type 3) are kept, and arrayPacket starts with two rows of
    // them.
    ASSERT_EQ(s.m._packetArr.size(), 3u);
    ASSERT_EQ(s.m.arrayPacket.size(), 2u);
    EXPECT_EQ(s.m.arrCacheData[1]->count, 1);
    s.tap(0, false);
    // After a non-common row is taken, a row added through addMorePacket comes in dimmed like the
    // other non-common kinds.
    s.m.addMorePacket();
    ASSERT_EQ(s.m.arrCacheData.size(), 3u);
    EXPECT_FALSE(s.m.arrCacheData[2]->isViewAlphaHidden); // a new non-common row is dimmed
    EXPECT_TRUE(s.m.arrCacheData[1]->isViewAlphaHidden);
    EXPECT_EQ(s.m.priceDetail.dicountPrice, 100);
    EXPECT_EQ(s.m.priceDetail.realPrice, 900);
}

TEST(MemberCardPricing, PriceAndAmountText)
{
    // A member price of 0 falls back to the second price; any other is used as it is.
    EXPECT_EQ(memberCardPrice(Number(0), Number(10000)), 10000);
    EXPECT_EQ(memberCardPrice(Number(8800), Number(10000)), 8800);
    MemberSteps free({}, 0);
    // A zero price is written "1.0", while a covered order's 1 fen is written "1" and a plain
    // price has no decimals.
    EXPECT_EQ(free.m.allPriceText(), "1.0");
    MemberSteps covered({ packet(3, 5000, 0, true, { 1 }) }, 3000);
    covered.tap(0, false);
    EXPECT_EQ(covered.m.allPriceText(), "1");
    MemberSteps plain({}, 8800);
    EXPECT_EQ(plain.m.allPriceText(), "8800");
}

} // namespace
