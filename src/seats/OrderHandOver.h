#pragma once
// What the seat page and the concession page hand to order confirmation, and the seat page's
// hand-over to the payment page.
#include "models/GoodsModels.h"
#include "models/SeatModels.h"
#include "order/BuildOrderModel.h"
#include "platform/foundation/Json.h"

#include <memory>
#include <string>
#include <vector>

class NavigationController;

struct OrderHandOver {
    std::shared_ptr<BuildOrderModel> orderModel;
    std::shared_ptr<PriceListModel> priceListModel;
    bool isHaveSale = false; // the concession page lies below order confirmation
    // From the concession page only.
    std::int64_t smallSalePrice = 0; // goods subtotal, fen
    std::vector<std::shared_ptr<SmallSaleModel>> arrSmallSale;
    std::vector<std::shared_ptr<GoodsListModel>> arrGoodsList;
    std::vector<std::string> arrayGoods; // "goodsId-count"
    std::vector<std::shared_ptr<SmallSaleModel>> arrGoods;
    long smallSaleCount = 0;
    std::vector<std::shared_ptr<GoodsListModel>> arrGoodListModel;

    // Order confirmation ("BuildOrderViewController") with these values, animated.
    static void pushBuildOrder(const std::shared_ptr<NavigationController>& nav, const OrderHandOver& values);
    // The payment page for an unpaid order, given only its id, animated.
    static void pushPay(const std::shared_ptr<NavigationController>& nav, const std::string& orderId);
};
