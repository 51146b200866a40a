#pragma once
// Concessions (goods): the items on sale for a showtime with their prices, the detail of a
// bought goods order, and the concession row `SmallSaleModel` with the unit-price rule that
// the concession page and the order confirmation share.
#include "models/ZQModel.h"

struct memberPriceListModel : ZQModel<memberPriceListModel> {
    std::optional<Number> cinemaCardId;
    std::optional<std::string> cinemaCardName;
    std::optional<Number> memberPrice;             // fen
    std::optional<Number> servicePrice;            // fen

    static void fields(ZQFields<memberPriceListModel>& f);
};
extern template class ZQModel<memberPriceListModel>;

struct priceDataModel : ZQModel<priceDataModel> {
    std::optional<Number> goodsId;
    std::optional<Number> priceBasic;              // fen, without a matching card
    std::optional<Number> priceService;            // fen
    std::optional<Number> originalPrice;           // fen, before any reduction
    std::vector<std::shared_ptr<memberPriceListModel>> memberPriceList;

    static void fields(ZQFields<priceDataModel>& f);
};
extern template class ZQModel<priceDataModel>;

// One goods item on sale (element of "goodsList").
struct GoodsListModel : ZQModel<GoodsListModel> {
    std::optional<Number> goodsId;
    std::optional<std::string> goodsName;
    std::optional<std::string> goodsDesc;
    std::optional<std::string> goodsLogoUrl;
    std::optional<Number> cinemaId;
    std::optional<std::string> cinemaName;
    std::optional<Number> maxSelectCount;
    std::optional<Number> validEndTime;            // epoch ms
    std::optional<std::string> unit;
    std::shared_ptr<priceDataModel> priceData;

    static void fields(ZQFields<GoodsListModel>& f);
};
extern template class ZQModel<GoodsListModel>;

// One bought goods order (member "goodsOrder" of "/cardPack/getGoodsOrderInfo").
struct GoodsListDetialModel : ZQModel<GoodsListDetialModel> {
    std::optional<std::string> goodsOrderId;
    std::optional<std::string> goodsName;
    std::optional<std::string> goodsDesc;
    std::optional<std::string> goodsLogoUrl;
    std::optional<Number> sellCount;
    std::optional<std::string> unit;
    std::optional<Number> totalPrice;              // fen
    std::optional<Number> servicePrice;            // fen
    std::optional<Number> validEndTime;            // epoch ms
    std::optional<Number> exchangeTime;            // epoch ms
    std::optional<Number> useStatus;               // 0 not collected, 1 collected, 2 expired
    std::optional<Number> subOrderStatus;          // 30 bought, 40 failed
    std::optional<Number> refundStatus;
    std::optional<std::string> exchangeType;       // integer text: 1 staff code, 0 button
    std::optional<std::string> exchangeDesc;
    std::optional<Number> cinemaId;
    std::optional<std::string> cinemaName;
    std::optional<std::string> cinemaAddress;

    static void fields(ZQFields<GoodsListDetialModel>& f);

    // "exchangeType" read as an integer (0 when missing or not a number).
    long long exchangeTypeValue() const;
};
extern template class ZQModel<GoodsListDetialModel>;

// The unit price of a goods item for an order whose ticket price carries member card `cardId`.
struct GoodsUnitPrice {
    std::int64_t price = 0;                        // fen
    std::string cardName;                          // the card whose price applies; may be empty
};
// Steps 1 and 2 of the rule: the last entry of "memberPriceList" for the card gives its member
// price plus fee and its name; without such an entry, or when that sum is 0, the price is
// "priceBasic" + "priceService" (the card name taken, if any, stays).
GoodsUnitPrice goodsUnitPrice(const priceDataModel* prices, std::int64_t cardId);
// An item is offered only with a price to sell it at: price data holding a member price for
// the card or a base price (an explicit 0 counts). Without one the rule above would give it
// away for nothing.
bool goodsHasPrice(const GoodsListModel& goods, std::int64_t cardId);
// The offered items of a goods reply, in reply order.
std::vector<std::shared_ptr<GoodsListModel>> offeredGoods(const std::vector<std::shared_ptr<GoodsListModel>>& list,
                                                          std::int64_t cardId);

// One concession row as shown and counted. Never read from JSON: the concession page makes it.
// Amounts are whole fen.
struct SmallSaleModel {
    std::string _strImageLogo;
    std::string _strSaleName;
    std::string _strSaleType;                      // the selling cinema's name
    std::string _strSaleDetail;
    std::string _strEndTime;                       // "截止至%@" with "YYYY年MM月dd日"
    std::int64_t _price = 0;                       // unit price for this order, fen
    std::int64_t _secondPrice = 0;                 // "originalPrice" when above _price, else 0
    std::string _strCardName;
    int _count = 0;
    int _maxCount = 0;
    std::int64_t _goodsId = 0;
    std::string _unit;

    // A row for `goods` in an order carrying member card `cardId` (the whole rule, step 3 included).
    static std::shared_ptr<SmallSaleModel> make(const GoodsListModel& goods, std::int64_t cardId);
    // Steps 1 and 2 again, when the order's card changes; `goods` is the row's item.
    void reprice(const GoodsListModel& goods, std::int64_t cardId);
    // "%d-%d" of goods id and count.
    std::string goodsText() const;
};

// The order's goods texts: one per row with a count above 0, in row order.
std::vector<std::string> goodsIdAndCountList(const std::vector<std::shared_ptr<SmallSaleModel>>& rows);
// The sum of unit price times count over the rows, in fen.
std::int64_t goodsSubtotal(const std::vector<std::shared_ptr<SmallSaleModel>>& rows);
