#include "seats/OrderHandOver.h"

#include "cinema/HomeLinks.h"

namespace {
Json number(const std::optional<Number>& n) { return n ? n->toJson() : Json(); }
} // namespace

Json OrderHandOver::draftJson(const BuildOrderModel& d)
{
    return { { "showtimeId", d.showtimeId },       { "strCinema", d.strCinema },
             { "strCinemaId", number(d.strCinemaId) }, { "strCardId", number(d.strCardId) },
             { "strImgFilm", d.strImgFilm },       { "strFilmName", d.strFilmName },
             { "strFilmLanguage", d.strFilmLanguage }, { "version", d.version },
             { "strDate", d.strDate },             { "strTime", number(d.strTime) },
             { "strHall", d.strHall },             { "strPlayType", d.strPlayType },
             { "arrSeats", d.arrSeats },           { "arrSeatIds", d.arrSeatIds },
             { "strFilmPrice", d.strFilmPrice },   { "strServicePrice", d.strServicePrice },
             { "strTotalPrice", d.strTotalPrice }, { "strAllPrice", d.strAllPrice } };
}

void OrderHandOver::pushBuildOrder(const std::shared_ptr<NavigationController>&, const OrderHandOver& v)
{
    Json goodsIds = Json::array();
    for (const auto& goods : v.arrGoodsList)
        goodsIds.push_back(goods && goods->goodsId ? goods->goodsId->toJson() : Json());
    HomeLinks::pending("BuildOrderViewController",
                       { { "orderModel", v.orderModel ? draftJson(*v.orderModel) : Json() },
                         { "priceListModel", v.priceListModel && v.priceListModel->showtimeId
                                                 ? v.priceListModel->showtimeId->toJson() : Json() },
                         { "isHaveSale", v.isHaveSale },
                         { "smallSalePrice", v.smallSalePrice },
                         { "arrSmallSale", v.arrSmallSale.size() },
                         { "arrGoodsList", goodsIds },
                         { "arrayGoods", v.arrayGoods },
                         { "arrGoods", v.arrGoods.size() },
                         { "smallSaleCount", v.smallSaleCount },
                         { "arrGoodListModel", v.arrGoodListModel.size() },
                         { "animated", true } });
}

void OrderHandOver::pushPay(const std::shared_ptr<NavigationController>&, const std::string& orderId)
{
    HomeLinks::pending("PayViewController", { { "orderId", orderId }, { "animated", true } });
}
