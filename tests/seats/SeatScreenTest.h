#pragma once
// Shared by the seat-choice and concession page tests: the app signed in as the demo user over
// the dev server's backend, a showtime of one of its halls opened on the seat page as the
// showtime list opens it, taps on seats through the map, and the tips recorded.
#include "../cinema/HomeTest.h"
#include "../support/app/AppHarness.h"
#include "ExView/HudOverlayView.h"
#include "cinema/HomeLinks.h"
#include "core/TipPresenter.h"
#include "fake/FakeServer.h"
#include "platform/ui/ScrollView.h"
#include "order/BuildOrderViewController.h"
#include "seats/ChooseSeatsController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace seattest {

class TipLog : public TipPresenter {
public:
    std::shared_ptr<View> show(Kind, const std::string& text, const std::shared_ptr<View>&) override
    {
        shown.push_back(text);
        return nullptr;
    }
    void dismiss(const std::shared_ptr<View>&) override {}
    void hide(const std::shared_ptr<View>&) override {}
    std::vector<std::string> shown;
};

using hometest::pending;

inline Json numberJson(const std::optional<Number>& n) { return n ? n->toJson() : Json(); }

// What the order confirmation just pushed was handed, as a record (null when another screen is
// on top), read before it loads; it is popped again so that the page below is on top.
inline Json handedOrder(zqtest::AppHarness& app)
{
    auto order = std::dynamic_pointer_cast<BuildOrderViewController>(app.navigation()->topViewController());
    if (!order)
        return Json();
    const auto& p = order->pricing;
    Json goodsIds = Json::array();
    for (const auto& goods : p.goodsItems)
        goodsIds.push_back(goods ? numberJson(goods->goodsId) : Json());
    Json draft;
    if (const auto& d = order->orderModel())
        draft = { { "showtimeId", d->showtimeId }, { "strCardId", numberJson(d->strCardId) },
                  { "arrSeats", d->arrSeats },     { "arrSeatIds", d->arrSeatIds },
                  { "strFilmPrice", d->strFilmPrice }, { "strAllPrice", d->strAllPrice } };
    Json handed = { { "orderModel", draft },
                    { "priceListModel", p.prices ? numberJson(p.prices->showtimeId) : Json() },
                    { "isHaveSale", order->haveSale() },
                    { "smallSalePrice", order->smallSalePriceValue() },
                    { "arrSmallSale", order->arrSmallSaleCount() },
                    { "arrGoodsList", goodsIds },
                    { "arrayGoods", order->arrayGoods() },
                    { "arrGoods", p.goodsRows.size() },
                    { "smallSaleCount", p.smallSaleCount },
                    { "arrGoodListModel", order->arrGoodListModelCount() } };
    app.navigation()->popViewController(false);
    app.runUntilIdle();
    app.advance(1);
    return handed;
}

class SeatScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        app.signInDemoUser();
        app.launch();
        app.advance(4); // the cinema intro has closed
        HomeLinks::clearCalls();
        tips = std::make_shared<TipLog>();
        TipPresenter::install(tips);
    }
    void TearDown() override
    {
        TipPresenter::install(nullptr);
        app.advance(5);
    }

    // Opens the first showtime on sale in the hall of cinema 101 as the showtime list hands it
    // over (plain price 4500 unless `configure` says otherwise).
    void open(const std::string& hall, const std::function<void(ChooseSeatsController&)>& configure = {})
    {
        found = devserver::showtimeOfHall(*app.backend, 101, hall);
        ASSERT_FALSE(found.is_null()) << hall;
        screen = ChooseSeatsController::create();
        screen->dataModel = ShowTimeModel::map(found["list"]);
        screen->showTModel = ShowTimesModel::map(found["showtime"]);
        screen->showtimeId = found["showtime"]["showtimeId"].get<std::int64_t>();
        screen->cardId = -1;
        screen->totalPrice = 4500;
        screen->servicePrice = 300;
        screen->strPriceName = "非会员";
        if (configure)
            configure(*screen);
        app.navigation()->pushViewController(screen, false);
        settle();
    }
    void settle()
    {
        app.runUntilIdle();
        app.advance(1.1);
        zqtest::layout();
    }
    bool hud() const { return screen->view()->viewWithTag(HudOverlayView::kOverlayTag) != nullptr; }

    std::shared_ptr<SeatInfo> seat(long x, long y) const
    {
        return screen->seatsView()->seatManager()->getSeatInfo(x, y);
    }
    // The first column of row y starting a run of `count` + 2 or more free normal seats:
    // choosing `count` from its start, one by one, never strands a single seat.
    long freeRun(long y, long count) const
    {
        auto grid = screen->seatsView()->seatManager();
        long run = 0;
        for (long x = 0; x < grid->columnCount(); ++x) {
            auto s = grid->getSeatInfo(x, y);
            run = s && s->status == 2 && s->type == 0 ? run + 1 : 0;
            if (run == count + 2)
                return x - run + 1;
        }
        return -1;
    }
    // A tap on the seat's button, scrolled into view first, through the window.
    bool tapSeat(long x, long y)
    {
        app.advance(1.1); // earlier zooms have ended and the mini map has gone
        auto map = screen->seatsView();
        auto button = map->buttonForKey(std::to_string(y * 1000 + x));
        if (!button)
            return false;
        auto scroll = map->seatsScrollView();
        Rect r = button->convertRectTo(button->bounds(), scroll.get());
        scroll->scrollRectToVisible(r.inset(EdgeInsets { -40, -60, -40, -60 }), false);
        zqtest::layout();
        return zqtest::tap(button);
    }
    std::vector<std::string> stripTexts() const
    {
        std::vector<std::string> out;
        for (const auto& v : screen->selectedSeatsView()->subviews())
            if (auto label = std::dynamic_pointer_cast<Label>(v))
                out.push_back(label->text());
        return out;
    }

    zqtest::AppHarness app;
    std::shared_ptr<TipLog> tips;
    std::shared_ptr<ChooseSeatsController> screen;
    Json found;
};

} // namespace seattest
