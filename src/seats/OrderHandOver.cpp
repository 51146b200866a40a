/*
 * Starts the two pages that follow seat choice: order confirmation, filled from an
 * `OrderHandOver`, and payment, given only an order id.
 */
#include "seats/OrderHandOver.h"

#include "order/BuildOrderViewController.h"
#include "order/PayViewController.h"
#include "platform/ui/NavigationController.h"

void OrderHandOver::pushBuildOrder(const std::shared_ptr<NavigationController>& nav, const OrderHandOver& v)
{
    auto screen = BuildOrderViewController::create();
    screen->set_orderModel(v.orderModel);
    screen->setPriceListModel(v.priceListModel);
    screen->setIsHaveSale(v.isHaveSale);
    // The concession fields are copied only when the concession page is in use; without it the
    // screen keeps its own defaults.
    if (v.isHaveSale) {
        screen->setSmallSalePrice(v.smallSalePrice);
        screen->setArrSmallSale(v.arrSmallSale);
        screen->setArrGoodsList(v.arrGoodsList);
        screen->set_arrayGoods(v.arrayGoods);
        screen->set_arrGoods(v.arrGoods);
        screen->setSmallSaleCount(v.smallSaleCount);
        screen->setArrGoodListModel(v.arrGoodListModel);
    }
    // With no navigation controller, the screen is built but never shown.
    if (nav)
        nav->pushViewController(screen, true);
}

void OrderHandOver::pushPay(const std::shared_ptr<NavigationController>& nav, const std::string& orderId)
{
    auto pay = PayViewController::create();
    pay->set_orderId(orderId);
    if (nav)
        nav->pushViewController(pay, true);
}
