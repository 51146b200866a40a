#pragma once
// Red packets (vouchers of a fixed worth) and the member-card items an order may use, with the
// choice state `CardStateModel` the ticket order confirmation builds from a card item.
//
// Kinds ("redPacketType"): 0 film ticket, 3 member card, 4 concession. Use limit ("useLimit"):
// 0 several per item, 1 one per item, 2 one per order. A general red packet ("common")
// combines with any other; one that is not general only with general ones.
#include "models/SeatModels.h"

namespace RedPacketKind {
inline constexpr long long Ticket = 0;
inline constexpr long long MemberCard = 3;
inline constexpr long long Goods = 4;
} // namespace RedPacketKind

namespace RedPacketUseLimit {
inline constexpr long long SeveralPerItem = 0;
inline constexpr long long OnePerItem = 1;
inline constexpr long long OnePerOrder = 2;
} // namespace RedPacketUseLimit

// Whether red packets of these two general flags may be used together in one order.
bool redPacketsCombine(bool firstCommon, bool secondCommon);

// One red packet in full (member "redPacket" of "/cardPack/getRedPacketInfo").
struct RedPacketModel : ZQModel<RedPacketModel> {
    std::optional<std::string> unitName;
    std::optional<Number> redPacketId;
    std::optional<std::string> redPacketName;
    std::optional<Number> validEndTime;
    std::optional<Number> validStartTime;
    std::optional<std::string> redPacketDescription;
    std::optional<std::string> useStatus;          // integer text: 1 used, 2 not used, 3 expired
    std::vector<std::string> cinemaNameList;
    std::optional<Number> redPacketType;
    std::optional<Number> useLimit;
    std::vector<std::string> otherUseLimitList;
    std::optional<Number> hasUseLimit;             // boolean
    std::optional<Number> quantity;
    std::optional<Number> common;                  // boolean
    std::optional<Number> isExpired;               // boolean
    std::optional<Number> movieLimitCount;         // 0 = no per-film limit

    static void fields(ZQFields<RedPacketModel>& f);

    long long useStatusValue() const;              // 0 when missing or not a number
};
extern template class ZQModel<RedPacketModel>;

// One kind of red packet usable in the order being confirmed (element of "redPacketList").
struct RedPacketListModel : ZQModel<RedPacketListModel> {
    std::optional<std::string> redPacketName;
    std::optional<Number> validEndTime;
    std::optional<Number> validStartTime;
    std::optional<Number> redPacketType;
    std::optional<Number> redPacketId;
    std::optional<Number> useStatus;
    std::optional<Number> useLimit;
    std::optional<Number> worth;                   // fen per red packet
    std::optional<Number> useMaxCount;
    std::optional<Number> movieLimitCount;
    std::optional<Number> totalCount;
    std::vector<Number> combineRedPackIdList;      // ids in the order they are used
    std::optional<Number> activityId;
    std::optional<Number> common;                  // boolean

    static void fields(ZQFields<RedPacketListModel>& f);

    // The id that taking the n-th red packet of this kind (from 1) adds to the order; none when
    // the list holds fewer than n ids.
    std::optional<std::int64_t> idForNth(long n) const;
};
extern template class ZQModel<RedPacketListModel>;

// One member-card item usable for the tickets of the order (element of "cinemaCardItemList").
struct cinemaCardItemListModel : ZQModel<cinemaCardItemListModel> {
    std::optional<Number> id;
    std::optional<Number> cardType;                // 1 count card, else ticket package
    std::optional<std::string> cardItemName;
    std::optional<Number> cardId;
    std::optional<Number> canUseMaxCount;
    std::optional<Number> totalUseCount;
    std::optional<Number> validEndTime;
    std::optional<Number> currMovieCanUseMaxCount; // -1 = no per-film limit
    std::optional<Number> currMovieUsedCount;
    std::optional<Number> leftUseCount;

    static void fields(ZQFields<cinemaCardItemListModel>& f);
};
extern template class ZQModel<cinemaCardItemListModel>;

// The choice state of one usable card item in the ticket order confirmation. Never read from
// JSON: made from a card item by `make`.
struct CardStateModel {
    long long cardType = 0;
    std::string cardItemName;
    std::int64_t cardId = 0;
    std::int64_t id = 0;
    bool chooseState = false;                      // the order draft's chosen card item
    bool isShowViewAlpha = false;                  // greyed as not choosable; set by the screen
    std::shared_ptr<MemberPriceModel> ticketPriceModel; // the showtime's price with this card
    long long usedLeftCount = 0;                   // balance after this order
    long long canUseCount = 0;                     // tickets this order takes from the item

    // `chosenItemId`: the draft's member-card item; `prices`: the showtime's price list (may be null).
    static std::shared_ptr<CardStateModel> make(const cinemaCardItemListModel& item, std::int64_t chosenItemId,
                                                const PriceListModel* prices);
};
