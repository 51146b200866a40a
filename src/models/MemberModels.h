#pragma once
// Records of a cinema's member cards ("/cinemaCard/getCinemaCardCollectionByCinemaId"), of a
// card purchase ("/order/createCinemaCardOrder") and of the member-card part of an order.
//
// Card kinds ("cardType"): 0 and 4 membership card, 1 count card ("次"), 2 ticket-package
// card ("张"), 3 package card. A card is held when its "cardValidEndTime" is above 0, and valid
// while the reply's "currSysTime" is before that.
#include "models/ZQModel.h"

namespace MemberCardKind {
inline constexpr long long Membership = 0;
inline constexpr long long Count = 1;
inline constexpr long long TicketPackage = 2;
inline constexpr long long Package = 3;
inline constexpr long long Membership2 = 4;
} // namespace MemberCardKind

struct activityDescListModel : ZQModel<activityDescListModel> {
    std::optional<Number> activityId;
    std::optional<std::string> activityDesc;

    static void fields(ZQFields<activityDescListModel>& f);
};
extern template class ZQModel<activityDescListModel>;

// One offer of a card (a duration and a price); the buy button's index selects it.
struct MemberCardDetialModel : ZQModel<MemberCardDetialModel> {
    std::optional<Number> id;                      // sent as "cinemaCardItemId" of the card order
    std::optional<Number> cardValidEndTme;
    std::optional<Number> cinemaCardItemId;        // sent as the red-packet query's card item id
    std::optional<std::string> validDayCountDesc;
    std::optional<std::string> memo;
    std::optional<Number> validDayCount;
    std::optional<Number> price;                   // fen
    std::optional<Number> discountPrice;           // fen; 0 = none, "price" is paid
    std::optional<Number> cardId;
    std::optional<Number> continuedCardsPrice;
    std::optional<Number> cinemaId;
    std::optional<std::string> cardName;
    std::optional<std::string> cinemaName;
    std::vector<std::shared_ptr<activityDescListModel>> activityDescList;
    std::optional<Number> orderUseCount;
    std::optional<Number> exchangeTicketCount;

    static void fields(ZQFields<MemberCardDetialModel>& f);

    // The amount a purchase of this offer costs, in fen: "discountPrice" unless it is 0.
    std::int64_t payPrice() const;
};
extern template class ZQModel<MemberCardDetialModel>;

// One member card of the cinema with the user's own state of it.
struct CardListModel : ZQModel<CardListModel> {
    std::optional<Number> cinemaCardId;
    std::optional<std::string> cinemaCardName;
    std::optional<std::string> cardDesc;
    std::optional<Number> cardValidEndTime;        // epoch ms; > 0 only when the user holds it
    std::optional<Number> canContinuCard;          // boolean
    std::optional<Number> cardType;
    std::optional<Number> totalUseCount;
    std::optional<Number> remainUseCount;
    std::vector<std::shared_ptr<MemberCardDetialModel>> cinemaCardItemList;

    static void fields(ZQFields<CardListModel>& f);

    bool isHeld() const;
    // Held and not yet ended at the server time `currSysTime` (epoch ms).
    bool isValid(std::int64_t currSysTime) const;
    // Whole days of validity left at `currSysTime` (0 when less than a day, or not valid).
    long long remainingDays(std::int64_t currSysTime) const;
    // Whether the card's offers can be bought: always for a card not held or expired; for a
    // valid card only when "canContinuCard" is true.
    bool offersActive(std::int64_t currSysTime) const;
    // The offer at a buy button's index; nullptr beyond the list.
    std::shared_ptr<MemberCardDetialModel> itemAt(long index) const;
};
extern template class ZQModel<CardListModel>;

struct MemberCinemaModel : ZQModel<MemberCinemaModel> {
    std::optional<Number> cinemaId;
    std::optional<std::string> cinemaName;

    static void fields(ZQFields<MemberCinemaModel>& f);
};
extern template class ZQModel<MemberCinemaModel>;

struct MemberModel : ZQModel<MemberModel> {
    std::optional<std::string> respMsg;
    std::optional<Number> respStatus;
    std::vector<std::shared_ptr<CardListModel>> cinemaCardList;
    std::shared_ptr<MemberCinemaModel> cinema;
    std::optional<Number> currSysTime;             // the server's time of the reply, epoch ms

    static void fields(ZQFields<MemberModel>& f);

    // The first card the user holds and that is still valid at the reply's time; nullptr when none.
    std::shared_ptr<CardListModel> firstValidCard() const;
};
extern template class ZQModel<MemberModel>;

// The reply of "/order/createCinemaCardOrder".
struct MemberCardModel : ZQModel<MemberCardModel> {
    std::optional<Number> respStatus;
    std::optional<std::string> respMsg;
    std::optional<std::string> orderId;
    std::optional<std::string> subCinemaCardOrderId;

    static void fields(ZQFields<MemberCardModel>& f);
};
extern template class ZQModel<MemberCardModel>;

// The member-card part of an order ("cardOrder").
struct CardOrderModle : ZQModel<CardOrderModle> {
    std::optional<Number> cinemaId;
    std::optional<std::string> cinemaName;
    std::optional<Number> cardItemId;
    std::optional<Number> cinemaCardId;            // > 0 when the order holds a card
    std::optional<std::string> cardName;
    std::optional<Number> activeTime;              // days of validity
    std::optional<std::string> cardDesc;
    std::optional<Number> totalPrice;              // fen
    std::optional<Number> cardType;
    std::optional<Number> orderUseCount;
    std::optional<Number> exchangeTicketCount;

    static void fields(ZQFields<CardOrderModle>& f);
};
extern template class ZQModel<CardOrderModle>;
