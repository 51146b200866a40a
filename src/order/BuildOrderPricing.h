#pragma once
// The prices of a ticket order being confirmed, kept apart from the screen so that they can be
// checked as tables: the ticket price in force (non-member, member, count card), tickets covered
// by a package card, goods repriced for the card in force, the red packets applied to tickets and
// to goods with each deduction capped at its subtotal, and the amount to pay with its minimum of
// one fen. Every amount is whole fen; the draft's texts are written from these integers.
#include "models/GoodsModels.h"
#include "models/RedPacketModels.h"
#include "models/SeatModels.h"
#include "order/BuildOrderModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The choice state of one red-packet kind in the ticket order confirmation.
struct RedPacketCellModel {
    bool btnState = false;
    bool useState = false;                 // at least one packet of the kind in use
    std::int64_t count = 0;
    std::int64_t currentCount = 0;         // packets of the kind in use
    std::int64_t useMaxCount = 0;
    bool isCanTouchPlus = true;
    bool isCanTouchMinus = false;
    Number worth;
    std::int64_t redPacketType = 0;        // 0 tickets, 4 goods
    std::int64_t useLimit = 0;             // 0 several per item, 1 one per item, 2 one per order
    bool isViewAlphaHidden = true;         // YES: usable; NO: dimmed
    std::int64_t leftCount = 0;            // packets of the kind not in use
    bool common = false;
    std::int64_t usedTicketCount = 0;
    std::int64_t usedSaleCount = 0;

    static std::shared_ptr<RedPacketCellModel> initial(const RedPacketListModel& kind);
};

class BuildOrderPricing {
public:
    // ---- Inputs. ----
    std::shared_ptr<PriceListModel> prices;
    std::int64_t memberCardItemId = 0;     // the draft's card on entry; 0 for the non-member price
    long long ticketNum = 0;
    std::vector<std::shared_ptr<GoodsListModel>> goodsItems;  // same order as goodsRows
    std::vector<std::shared_ptr<SmallSaleModel>> goodsRows;   // rows with a count above 0
    long long smallSaleCount = 0;          // goods units chosen

    // ---- Cards. ----
    std::vector<std::shared_ptr<cinemaCardItemListModel>> arrCanUseCard;
    std::vector<std::shared_ptr<CardStateModel>> _arrUsedCardState; // one per usable card
    std::vector<std::shared_ptr<CardStateModel>> _arrUsedCardName;  // chosen, in order of choice
    std::vector<std::string> _arrUsedCardTicketName;
    std::vector<std::vector<std::string>> _arrUsedCardSaleName;     // per goods row
    std::shared_ptr<MemberPriceModel> exceptModel;                  // price without a count card
    std::shared_ptr<MemberPriceModel> currentPriceModel;            // price in force
    long long currentUseCardNum = 0;       // tickets covered by the package card
    std::int64_t _taopiaoId = 0;           // the package card item; 0 when none

    // ---- Red packets. ----
    std::vector<std::shared_ptr<RedPacketListModel>> _packetArr;
    std::vector<std::shared_ptr<RedPacketCellModel>> arrayRedPacketModel; // one per kind
    std::vector<std::int64_t> _arrRedPackIds;  // in order of use
    bool isHaveNotCommonTicket = false;
    bool isHaveNotCommonSale = false;

    // ---- Amounts, fen. ----
    std::int64_t ticketSubtotal = 0;
    std::int64_t goodsSubtotal = 0;
    std::int64_t total = 0;
    std::int64_t ticketDeduction = 0, goodsDeduction = 0;         // capped
    std::int64_t ticketRealDeduction = 0, goodsRealDeduction = 0; // uncapped sums
    std::int64_t deduction = 0;
    std::int64_t realPay = 0;
    bool tipShown = false;                 // "最低支付0.01元" shown

    // The usable card items arrived: their choice states, the starting and except prices, and a
    // count card of the draft taken as chosen.
    void setCards(std::vector<std::shared_ptr<cinemaCardItemListModel>> items);
    // The usable red packets arrived (only ticket and goods kinds are kept).
    void setRedPackets(const std::vector<std::shared_ptr<RedPacketListModel>>& kinds);
    // The except price: the non-member price unless a member (non-count) price is as cheap.
    std::shared_ptr<MemberPriceModel> exceptPrice() const;
    std::shared_ptr<MemberPriceModel> nonMemberPrice() const;

    // Subtotals for the price in force; writes the draft's fee and ticket subtotal.
    void changeOrderPrice(BuildOrderModel* draft);
    void refreshRealPayPrice();
    // A card row's check box: the new state of `state`.
    void chooseCard(const std::shared_ptr<CardStateModel>& state, bool chosen, BuildOrderModel* draft);
    void refreshCardName();
    // Takes every red packet out of use.
    void cancelRedPack();
    // One more packet of `kind` (plus) or one back; false when refused.
    bool usePacket(bool plus, const RedPacketListModel& kind, RedPacketCellModel& state);
    void refreshDikouPrice();

    // Back: goods repriced for the draft's card.
    void repriceGoodsFor(std::int64_t cardId);
    // "支付影票": the ticket red packets in order of use and the ticket part's amount.
    std::vector<std::int64_t> ticketRedPackIds() const;
    std::int64_t ticketOnlyAmount() const;
    std::int64_t cikaId() const;
    std::string nextTitle() const { return realPay != 0 ? "下一步" : "支付"; }

private:
    struct Side;
    Side side(bool goods);
    void plusRule(Side s, RedPacketCellModel& r, const RedPacketListModel& p);
    void minusRule(Side s, RedPacketCellModel& r, const RedPacketListModel& p);
    void refreshAlphaState(bool chosen, const CardStateModel& state);
};

// Fen of a number field (rounded); 0 when absent.
std::int64_t fenOf(const std::optional<Number>& n);
// Fen of a draft text ("7000.0", "1.0", "35.00"), rounded; 0 when not a number.
std::int64_t fenOfText(const std::string& text);
// "%.1f" of whole fen.
std::string draftFen(std::int64_t fen);
