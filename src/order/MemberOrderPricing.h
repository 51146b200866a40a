#pragma once
// The red-packet rules of a member-card purchase: one price (the card item's), member-card red
// packets only, a kind's plus offered only while none of it is in use, non-common kinds
// excluding each other, and the amount to pay never below one fen. Amounts are whole fen.
#include "models/RedPacketModels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a member-card red-packet row shows; made by the screen, shared with the row.
struct RedPacketCellVO {
    bool isSelected = false;
    long count = 0;                        // red packets not shown yet when made
    long currentCount = 0;
    std::int64_t worth = 0;
    std::string redPacketName;
    std::string redPacketDetails;
    std::string validEndTime;              // "有效期至yyyy年MM月dd日"
    bool isViewAlphaHidden = true;         // YES: not dimmed
    std::int64_t useMaxCount = 0;
    bool isPlusMinus = false;
    std::int64_t useLimit = 0;
    bool isCanTouchPlus = true;
    bool isCanTouchMinus = false;
    std::vector<std::int64_t> currentRedPacketIDs;
    long redPacketLeftCount = 0;
    bool isCurrency = false;               // common
};

struct RedPacketPriceVO {
    std::int64_t dicountPrice = 0;         // may exceed the price
    std::int64_t sumPrice = 0;
    std::int64_t realPrice = 0;
    bool isShowLableTip = true;            // the minimum-pay tip is hidden while YES
};

class MemberOrderPricing {
public:
    std::vector<std::shared_ptr<RedPacketListModel>> _packetArr;   // type 3 only
    std::vector<std::shared_ptr<RedPacketListModel>> arrayPacket;  // shown
    std::vector<std::shared_ptr<RedPacketCellVO>> arrCacheData;    // index = row
    std::vector<std::int64_t> _arrRedPackIds;
    std::int64_t price = 0;
    RedPacketPriceVO priceDetail;

    // The red packets arrived; `cardPrice` is the item's price in fen.
    void start(const std::vector<std::shared_ptr<RedPacketListModel>>& list, std::int64_t cardPrice);
    // The view object of shown row r, made on first need.
    std::shared_ptr<RedPacketCellVO> cellVO(size_t row);
    bool changeredPacketValue(RedPacketCellVO& vo, bool isMinus);
    void filterCachedDatas(const RedPacketCellVO& vo, bool isCancel);
    std::vector<std::shared_ptr<RedPacketCellVO>> getCountResultDatas(const RedPacketCellVO& vo, bool isCancel);
    void countPrice(const std::vector<std::shared_ptr<RedPacketCellVO>>& chosen);
    void addMorePacket();
    // "¥-%@" / "¥%@" of the discount shown (capped at the price).
    std::int64_t shownDiscount() const { return std::min(priceDetail.dicountPrice, priceDetail.sumPrice); }
    // The draft's "strAllPrice".
    std::string allPriceText() const;
};

// The item's price: "discountPrice" when not 0, else "price".
std::int64_t memberCardPrice(const std::optional<Number>& discountPrice, const std::optional<Number>& price);
