/*
 * Keeps the money of an order confirmation in whole fen and recomputes it as choices arrive.
 * setCards fixes the price in force, changeOrderPrice turns it and the goods rows into subtotals,
 * and usePacket adds or removes one red packet, after which refreshDikouPrice sets the amount to
 * pay. Choosing or dropping a card reprices and then drops every red packet, because deductions
 * were capped at the old subtotals. The red-packet rules work through Side, which binds the ticket
 * or goods fields by reference, so one rule body updates either side.
 */
#include "order/BuildOrderPricing.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

// Rounds to the nearest fen, so 6999.6 becomes 7000; an absent field counts as 0.
std::int64_t fenOf(const std::optional<Number>& n) { return n ? std::llround(n->doubleValue()) : 0; }

// Text that Number cannot parse counts as 0; "35.00" gives 35.
std::int64_t fenOfText(const std::string& text)
{
    auto n = Number::fromString(text);
    return n ? std::llround(n->doubleValue()) : 0;
}

// Writes the one-decimal form the seat page uses, so 7400 becomes "7400.0".
std::string draftFen(std::int64_t fen) { return fmt::format("{:.1f}", double(fen)); }

// Starts a kind with none in use: every packet of totalCount is left, and a missing common flag or
// worth reads as false or 0.
std::shared_ptr<RedPacketCellModel> RedPacketCellModel::initial(const RedPacketListModel& p)
{
    auto r = std::make_shared<RedPacketCellModel>();
    r->useMaxCount = fenOf(p.useMaxCount);
    r->redPacketType = fenOf(p.redPacketType);
    r->useLimit = fenOf(p.useLimit);
    r->leftCount = fenOf(p.totalCount);
    r->common = p.common && p.common->boolValue();
    r->worth = p.worth.value_or(Number(0));
    return r;
}

// One side of the order (tickets or goods) as the red-packet rules see it.
struct BuildOrderPricing::Side {
    std::int64_t type;
    std::int64_t& dikou;
    std::int64_t& real;
    std::int64_t subtotal;
    std::int64_t RedPacketCellModel::*used;
    bool& notCommon;
    long long bound; // items one packet each can go on
};

// Returns references into this object, so the rules' writes through s.dikou, s.real and
// s.notCommon land in the member fields; the ticket bound is the number of seats not covered by a
// package card.
BuildOrderPricing::Side BuildOrderPricing::side(bool goods)
{
    if (goods)
        return { RedPacketKind::Goods, goodsDeduction, goodsRealDeduction, goodsSubtotal,
                 &RedPacketCellModel::usedSaleCount, isHaveNotCommonSale, smallSaleCount };
    return { RedPacketKind::Ticket, ticketDeduction, ticketRealDeduction, ticketSubtotal,
             &RedPacketCellModel::usedTicketCount, isHaveNotCommonTicket, ticketNum - currentUseCardNum };
}

// Card id 0 marks the price with no card; without a price list both amounts stay absent and count
// as 0 fen.
std::shared_ptr<MemberPriceModel> BuildOrderPricing::nonMemberPrice() const
{
    auto n = std::make_shared<MemberPriceModel>();
    n->id = Number(0);
    n->cinemaCardId = Number(0);
    n->memberPrice = prices ? prices->priceBasic : std::nullopt;
    n->servicePrice = prices ? prices->priceService : std::nullopt;
    return n;
}

// Picks the cheapest non-count member entry by price plus fee. The non-member price wins only when
// strictly cheaper, so 7000+300 against a member 6500+300 returns the member entry, and a tie also
// returns it.
std::shared_ptr<MemberPriceModel> BuildOrderPricing::exceptPrice() const
{
    auto n = nonMemberPrice();
    std::shared_ptr<MemberPriceModel> m;
    if (prices)
        for (const auto& e : prices->memberPriceList) {
            if (!e || fenOf(e->cardType) == 1)
                continue;
            if (!m || fenOf(e->memberPrice) + fenOf(e->servicePrice) < fenOf(m->memberPrice) + fenOf(m->servicePrice))
                m = e;
        }
    if (!m || fenOf(n->memberPrice) + fenOf(n->servicePrice) < fenOf(m->memberPrice) + fenOf(m->servicePrice))
        return n;
    return m;
}

// Null items are dropped before states are built, so _arrUsedCardState stays index-aligned with
// arrCanUseCard.
void BuildOrderPricing::setCards(std::vector<std::shared_ptr<cinemaCardItemListModel>> items)
{
    arrCanUseCard.clear();
    for (auto& item : items)
        if (item)
            arrCanUseCard.push_back(item);
    _arrUsedCardState.clear();
    for (const auto& item : arrCanUseCard) {
        auto s = CardStateModel::make(*item, memberCardItemId, prices.get());
        if (s->cardType != 1) {
            // A package covers what it may, but never more tickets than the order has.
            s->canUseCount = std::clamp<long long>(fenOf(item->canUseMaxCount), 0, ticketNum);
            // Example: canUseMaxCount 5 with ticketNum 2 gives canUseCount 2, and leftUseCount 10
            // then leaves a balance of 8.
            s->usedLeftCount = fenOf(item->leftUseCount) - s->canUseCount;
        }
        if (s->chooseState)
            currentPriceModel = s->ticketPriceModel;
        _arrUsedCardState.push_back(s);
    }
    for (const auto& s : _arrUsedCardState)
        if (s->cardId == memberCardItemId) {
            refreshAlphaState(true, *s);
            break;
        }
    // Every entry naming the draft's card is visited and the last one decides. A count card keeps
    // the except price as its fallback, while a member card becomes the price in force.
    if (memberCardItemId != 0) {
        if (prices)
            for (const auto& e : prices->memberPriceList) {
                if (!e || fenOf(e->cinemaCardId) != memberCardItemId)
                    continue;
                if (fenOf(e->cardType) == 1)
                    exceptModel = exceptPrice();
                else
                    exceptModel = currentPriceModel = e;
            }
        // A card naming no price entry starts from the except price.
        if (!exceptModel)
            exceptModel = exceptPrice();
        if (!currentPriceModel)
            currentPriceModel = exceptModel;
    } else {
        exceptModel = currentPriceModel = nonMemberPrice();
    }
    // A count card already in force counts as chosen, so its name goes into the badge lists.
    if (currentPriceModel && fenOf(currentPriceModel->cardType) == 1) {
        for (const auto& s : _arrUsedCardState)
            if (s->cardId == fenOf(currentPriceModel->cinemaCardId)) {
                _arrUsedCardName.push_back(s);
                break;
            }
        refreshCardName();
    }
}

void BuildOrderPricing::setRedPackets(const std::vector<std::shared_ptr<RedPacketListModel>>& kinds)
{
    _packetArr.clear();
    for (const auto& p : kinds) {
        // Another kind would be spent on this order for nothing.
        auto type = p ? fenOf(p->redPacketType) : -1;
        if (type == RedPacketKind::Ticket || type == RedPacketKind::Goods)
            _packetArr.push_back(p);
    }
    // The cells are rebuilt in the order of _packetArr, so arrayRedPacketModel[k] describes
    // _packetArr[k].
    isHaveNotCommonTicket = isHaveNotCommonSale = false;
    arrayRedPacketModel.clear();
    for (const auto& p : _packetArr)
        arrayRedPacketModel.push_back(RedPacketCellModel::initial(*p));
}

void BuildOrderPricing::changeOrderPrice(BuildOrderModel* draft)
{
    // Seats the package card does not cover, never below 0. Example: 3 tickets with 1 covered,
    // price 3500 and fee 200 give ticketSubtotal 7400 and the draft texts "200.0" and "7400.0".
    const long long seats = std::max<long long>(0, ticketNum - currentUseCardNum);
    const auto& m = currentPriceModel;
    const std::int64_t fee = m ? fenOf(m->servicePrice) : 0, price = m ? fenOf(m->memberPrice) : 0;
    ticketSubtotal = (fee + price) * seats;
    if (draft) {
        draft->strServicePrice = draftFen(fee);
        draft->strFilmPrice = draftFen(ticketSubtotal);
    }
    goodsSubtotal = 0;
    const std::int64_t card = m ? fenOf(m->cinemaCardId) : 0;
    // Rows and items pair by index up to the shorter list; each row is repriced for the card of
    // the price in force before its price times count is summed.
    for (size_t k = 0; k < goodsRows.size() && k < goodsItems.size(); ++k) {
        if (!goodsRows[k] || !goodsItems[k])
            continue;
        goodsRows[k]->reprice(*goodsItems[k], card);
        goodsSubtotal += goodsRows[k]->_price * goodsRows[k]->_count;
    }
    total = ticketSubtotal + goodsSubtotal;
}

void BuildOrderPricing::refreshRealPayPrice() { realPay = total - deduction; }

// Acts only on states of the same group (count cards or the rest). Dropping a card undims the
// whole group and choosing one dims every other, so only one card per group looks choosable.
void BuildOrderPricing::refreshAlphaState(bool chosen, const CardStateModel& s)
{
    const bool count = s.cardType == 1;
    for (const auto& other : _arrUsedCardState) {
        if ((other->cardType == 1) != count)
            continue;
        if (!chosen)
            other->isShowViewAlpha = false;
        else if (other.get() != &s)
            other->isShowViewAlpha = true;
    }
}

void BuildOrderPricing::refreshCardName()
{
    _arrUsedCardTicketName.clear();
    _arrUsedCardSaleName.clear();
    // A package card's name always badges the tickets. A count card's name badges them only when
    // the ticket price list names it, and it adds one list per goods item, holding the name when
    // that item's price list names the card.
    for (const auto& s : _arrUsedCardName) {
        if (s->cardType != 1) {
            _arrUsedCardTicketName.push_back(s->cardItemName);
            continue;
        }
        if (prices)
            for (const auto& e : prices->memberPriceList)
                if (e && e->cinemaCardName.value_or("") == s->cardItemName) {
                    _arrUsedCardTicketName.push_back(s->cardItemName);
                    break;
                }
        for (const auto& goods : goodsItems) {
            std::vector<std::string> names;
            if (goods && goods->priceData)
                for (const auto& e : goods->priceData->memberPriceList)
                    if (e && e->cinemaCardName.value_or("") == s->cardItemName) {
                        names.push_back(s->cardItemName);
                        break;
                    }
            _arrUsedCardSaleName.push_back(names);
        }
    }
}

void BuildOrderPricing::chooseCard(const std::shared_ptr<CardStateModel>& s, bool chosen, BuildOrderModel* draft)
{
    if (!s)
        return;
    s->chooseState = chosen;
    refreshAlphaState(chosen, *s);
    if (chosen)
        _arrUsedCardName.push_back(s);
    else
        std::erase(_arrUsedCardName, s);
    refreshCardName();
    // A count card switches the price between its own entry and the except price; a package card
    // instead sets the number of covered tickets.
    if (s->cardType == 1) {
        if (chosen) {
            if (prices)
                for (const auto& e : prices->memberPriceList)
                    if (e && fenOf(e->cinemaCardId) == s->cardId)
                        currentPriceModel = e;
        } else {
            currentPriceModel = exceptModel;
        }
    } else {
        _taopiaoId = chosen ? s->id : 0;
        currentUseCardNum = chosen ? s->canUseCount : 0;
    }
    // Order matters: names and price first, then subtotals from the new price, then every red
    // packet dropped so that no deduction capped at an old subtotal survives, then the amount to
    // pay.
    changeOrderPrice(draft);
    cancelRedPack();
    refreshRealPayPrice();
    tipShown = false;
}

void BuildOrderPricing::cancelRedPack()
{
    // A copy, because setRedPackets clears _packetArr before it reads its argument.
    auto kinds = _packetArr;
    setRedPackets(kinds);
    ticketDeduction = goodsDeduction = deduction = 0;
    ticketRealDeduction = goodsRealDeduction = 0;
    _arrRedPackIds.clear();
    // Ticket kinds stay usable only while some ticket is still paid for, that is while
    // ticketSubtotal is not 0.
    for (const auto& r : arrayRedPacketModel)
        if (r->redPacketType == RedPacketKind::Ticket)
            r->isViewAlphaHidden = ticketSubtotal != 0;
}

bool BuildOrderPricing::usePacket(bool plus, const RedPacketListModel& p, RedPacketCellModel& r)
{
    const bool goods = r.redPacketType == RedPacketKind::Goods;
    const bool ticket = r.redPacketType == RedPacketKind::Ticket;
    if (plus) {
        // The id of the next unused packet of the kind; when none is left, the plus is refused.
        auto id = p.idForNth(long(r.currentCount + 1));
        if (!id)
            return false;
        _arrRedPackIds.push_back(*id);
        r.useState = true;
        ++r.currentCount;
        r.leftCount = fenOf(p.totalCount) - r.currentCount;
        if (goods || ticket) {
            auto s = side(goods);
            if (!r.common)
                s.notCommon = true;
            plusRule(s, r, p);
        }
    } else {
        if (r.currentCount <= 0)
            return false;
        // The most recently added packet's id is the one taken back.
        if (auto id = p.idForNth(long(r.currentCount)))
            std::erase(_arrRedPackIds, *id);
        --r.currentCount;
        ++r.leftCount;
        if (r.currentCount == 0)
            r.useState = false;
        if (goods || ticket) {
            auto s = side(goods);
            // Clearing the side's flag once this non-common kind is empty skips the last block of
            // minusRule, which keeps the other non-common kinds dimmed.
            if (!r.common && r.currentCount == 0)
                s.notCommon = false;
            minusRule(s, r, p);
        }
    }
    refreshDikouPrice();
    return true;
}

// Adds the packet's worth and caps the side's deduction at its subtotal. Example: subtotal 7000,
// deduction 6500 and worth 1000 give 7500 before the cap and 7000 after, and every kind of the
// side then allows only minus.
void BuildOrderPricing::plusRule(Side s, RedPacketCellModel& r, const RedPacketListModel& p)
{
    const auto limit = fenOf(p.useLimit);
    if (limit == RedPacketUseLimit::OnePerItem)
        ++(r.*s.used);
    r.isViewAlphaHidden = true;
    s.dikou += fenOf(p.worth);
    s.real = s.dikou;
    if (s.dikou >= s.subtotal) {
        s.dikou = s.subtotal;
        for (const auto& k : arrayRedPacketModel) {
            if (k->redPacketType != s.type)
                continue;
            if (k->useState) {
                k->isCanTouchMinus = true;
                k->isCanTouchPlus = false;
            } else {
                k->isViewAlphaHidden = false;
            }
        }
        return;
    }
    // Below the cap, the limit decides plus. One per order allows no second packet. One per item
    // stops when the covered count reaches the bound or useMaxCount is reached, so 2 uncovered
    // seats allow 2 packets.
    if (limit == RedPacketUseLimit::OnePerOrder) {
        r.isCanTouchPlus = false;
        r.isCanTouchMinus = true;
    } else if (limit == RedPacketUseLimit::OnePerItem) {
        const bool full = r.*s.used == s.bound;
        r.isCanTouchPlus = !full;
        r.isCanTouchMinus = true;
        if (r.currentCount == r.useMaxCount) {
            r.isCanTouchMinus = true;
            r.isCanTouchPlus = false;
        }
    } else {
        r.isCanTouchMinus = true;
    }
    // A non-common packet in use dims the side's other unused non-common kinds.
    if (!r.common)
        for (const auto& k : arrayRedPacketModel)
            if (k->redPacketType == s.type && !k->common && !k->useState)
                k->isViewAlphaHidden = false;
}

// Removes the packet's worth from the uncapped sum; while that sum still reaches the subtotal, the
// deduction stays capped, so subtotal 7000, sum 8000 and worth 500 leave 7000.
void BuildOrderPricing::minusRule(Side s, RedPacketCellModel& r, const RedPacketListModel& p)
{
    const auto limit = fenOf(p.useLimit);
    if (limit == RedPacketUseLimit::OnePerItem)
        --(r.*s.used);
    s.real -= fenOf(p.worth);
    auto ofType = [&](auto fn) {
        for (const auto& k : arrayRedPacketModel)
            if (k->redPacketType == s.type)
                fn(*k);
    };
    if (s.real >= s.subtotal) {
        s.dikou = s.subtotal;
        ofType([](RedPacketCellModel& k) {
            if (k.useState)
                k.isCanTouchPlus = false;
        });
        if (r.currentCount == 0) {
            r.isViewAlphaHidden = false;
            r.isCanTouchMinus = false;
            r.isCanTouchPlus = true;
        }
        return;
    }
    s.dikou = s.real;
    auto undimNonCommon = [&] {
        ofType([](RedPacketCellModel& k) {
            if (!k.common)
                k.isViewAlphaHidden = true;
        });
    };
    if (limit == RedPacketUseLimit::OnePerOrder) {
        r.isCanTouchPlus = true;
        r.isCanTouchMinus = false;
        if (!r.common)
            undimNonCommon();
    } else {
        r.isCanTouchPlus = true;
        r.isCanTouchMinus = r.currentCount > 0;
        if (r.currentCount == 0 && !r.common)
            undimNonCommon();
    }
    if (r.common) {
        ofType([](RedPacketCellModel& k) {
            k.isViewAlphaHidden = true;
            k.isCanTouchMinus = k.useState;
            k.isCanTouchPlus = !k.useState || k.currentCount < k.useMaxCount;
        });
    } else {
        ofType([](RedPacketCellModel& k) {
            if (k.common)
                k.isViewAlphaHidden = true;
        });
    }
    // While a non-common kind is still in use on this side, common kinds stay usable and unused
    // non-common kinds stay dimmed.
    if (s.notCommon)
        ofType([](RedPacketCellModel& k) {
            if (k.common)
                k.isViewAlphaHidden = true;
            else if (!k.useState)
                k.isViewAlphaHidden = false;
        });
}

// When the packets cover the total exactly, 1 fen is charged and tipShown is set; otherwise
// realPay is total minus deduction, so 7400 with 2000 deducted gives 5400.
void BuildOrderPricing::refreshDikouPrice()
{
    deduction = ticketDeduction + goodsDeduction;
    if (total != deduction) {
        tipShown = false;
        realPay = total - deduction;
    } else {
        // Red packets cover the whole order: one fen keeps the payment real.
        tipShown = true;
        realPay = 1;
    }
}

void BuildOrderPricing::repriceGoodsFor(std::int64_t cardId)
{
    for (size_t k = 0; k < goodsRows.size() && k < goodsItems.size(); ++k)
        if (goodsRows[k] && goodsItems[k])
            goodsRows[k]->reprice(*goodsItems[k], cardId);
}

// Keeps, in order of use, each applied id that belongs to a ticket kind's combineRedPackIdList.
std::vector<std::int64_t> BuildOrderPricing::ticketRedPackIds() const
{
    std::vector<std::int64_t> out;
    for (auto id : _arrRedPackIds)
        for (const auto& p : _packetArr)
            if (fenOf(p->redPacketType) == RedPacketKind::Ticket
                && std::any_of(p->combineRedPackIdList.begin(), p->combineRedPackIdList.end(),
                               [id](const Number& n) { return n.longLongValue() == id; })) {
                out.push_back(id);
                break;
            }
    return out;
}

std::int64_t BuildOrderPricing::ticketOnlyAmount() const
{
    const std::int64_t amount = ticketSubtotal - ticketDeduction;
    // Example: a subtotal of 7000 with 8000 deducted gives 1, not a negative amount.
    return amount <= 0 && ticketDeduction > 0 ? 1 : amount;
}

std::int64_t BuildOrderPricing::cikaId() const { return currentPriceModel ? fenOf(currentPriceModel->id) : 0; }
