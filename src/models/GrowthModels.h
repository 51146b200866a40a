#pragma once
// Growth: a user's progress, per cinema, toward the cinema's next gift, and the gifts.
#include "models/ZQModel.h"

struct GrowthValueDesModel : ZQModel<GrowthValueDesModel> {
    std::optional<Number> special;                 // boolean: shown highlighted
    std::optional<std::string> giftDesc;

    static void fields(ZQFields<GrowthValueDesModel>& f);
};
extern template class ZQModel<GrowthValueDesModel>;

// Member "nextGift" of "/growingUp/getNextGrowingUpGiftByCinemaId".
struct GrowthValueModel : ZQModel<GrowthValueModel> {
    std::optional<Number> growType;                // 0, 1, 4 steps; otherwise an amount in fen
    std::optional<Number> giftType;
    std::optional<Number> finishedStep;
    std::optional<std::string> giftName;
    std::optional<Number> currGrowStep;
    std::optional<Number> currGrowStepNew;         // fen
    std::optional<Number> finishedStepNew;         // fen
    std::vector<std::shared_ptr<GrowthValueDesModel>> giftDesc;

    static void fields(ZQFields<GrowthValueModel>& f);

    // Whether the growth counts steps (types 0, 1 and 4) rather than an amount.
    bool countsSteps() const;
    // The ring's fill in whole degrees: currGrowStep / finishedStep of 360, rounded; 0 without a target.
    long ringDegrees() const;
};
extern template class ZQModel<GrowthValueModel>;

struct GrowthCardDetialModel : ZQModel<GrowthCardDetialModel> {
    std::optional<Number> giftType;
    std::optional<std::string> giftName;
    std::optional<Number> giftId;
    std::optional<Number> validEndTime;            // epoch ms
    std::optional<Number> giftStatus;

    static void fields(ZQFields<GrowthCardDetialModel>& f);
};
extern template class ZQModel<GrowthCardDetialModel>;

// The whole reply of "/growingUp/getValidGrowingUpGiftByCinemaId".
struct GrowthCardListModel : ZQModel<GrowthCardListModel> {
    std::optional<std::string> seq;
    std::optional<Number> respStatus;
    std::optional<std::string> nextSeq;
    std::optional<std::string> respMsg;
    std::vector<std::shared_ptr<GrowthCardDetialModel>> giftList;

    static void fields(ZQFields<GrowthCardListModel>& f);
};
extern template class ZQModel<GrowthCardListModel>;
