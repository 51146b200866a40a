// The seat-choice screen over the dev server's backend: its header, a failed load, the unpaid
// order's pop-up and the rebuild after it released seats, taps with the chosen-seat strip and
// the price line, and "下一步" into the concession page or order confirmation.
#include "SeatScreenTest.h"
#include "order/PayViewController.h"

#include "core/Config.h"
#include "core/Tool.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "seats/ChooseSeatsTexts.h"
#include "seats/SmallSaleViewController.h"

using namespace seattest;

namespace {

// The tests drive ChooseSeatsController through the SeatScreenTest fixture: open() pushes the
// screen for a named hall against the dev server's backend and can take a callback that sets
// fields on the controller, and seat(), freeRun() and tapSeat() address cells by column and row.
// The ChooseSeatsTexts formatters are checked on their own, with no screen. What each test reads
// back is what the screen leaves behind: request bodies taken from app.transport by path,
// analytics names, tips->shown and hud(). Tests that loop over cases pop to the root and advance a
// second between rounds, so each round pushes a fresh screen.
const char* kSeatsPath = "/api/showtime/OnlineSeatsByShowtimeId";
const char* kOrderPath = "/api/order/GetOrderInfo";
const char* kGoodsPath = "/api/goods/getValidGoodsListByCinemaId";

// Only an order id and a showtime id are filled in, which is what reloadSeat compares against the
// screen's showtime. Passing showtimeId + 1, as one test does, takes the path for another
// showtime's order.
std::shared_ptr<OrderInfoModel> orderOf(std::int64_t showtimeId)
{
    return OrderInfoModel::map(
        Json { { "orderId", "ZQTKT1" }, { "onlineTickets", { { "showtime", { { "showtimeId", showtimeId } } } } } });
}

// Posts to the dev server's own calls ("/dev/unpaid").
Json devCall(zqtest::AppHarness& app, const std::string& path, const Json& body)
{
    devserver::Request r;
    r.path = path;
    r.body = body.dump();
    return app.backend->handle(r).json();
}

// Counts exact matches only. Used to check that an analytics name was recorded once for each
// screen opened.
size_t count(const std::vector<std::string>& names, const std::string& name)
{
    return size_t(std::count(names.begin(), names.end(), name));
}

class ChooseSeats : public SeatScreenTest {
protected:
    // The demo user's unpaid order (ten minutes left) and its showtime.
    std::pair<std::string, std::int64_t> unpaidOrder()
    {
        // An empty id comes back when the dev server's reply has no orderId, and the callers
        // assert against that.
        std::string id = devCall(app, "/dev/unpaid", { { "seconds", 600 } }).value("orderId", "");
        Json order = app.backend->orderInfo(id);
        // The showtime is read back from the backend's copy of the order, so the screen can be
        // opened on that order's own showtime.
        return { id, order["onlineTickets"]["showtime"].value("showtimeId", std::int64_t(0)) };
    }
    long statusCount(int status) const
    {
        long n = 0;
        for (const auto& s : screen->arrSeats())
            n += s->status == status;
        return n;
    }
};

} // namespace

TEST(ChooseSeatsTexts, LinesAndSizes)
{
    using namespace ChooseSeatsTexts;
    EXPECT_EQ(languageLine("国语", "3D"), "国语/3D");
    EXPECT_EQ(languageLine("", "3D"), "3D");
    EXPECT_EQ(languageLine("英语", ""), "英语");

    HallModel hall;
    hall.hallName = "2号厅";
    hall.hallSizeDesc = "80座";
    EXPECT_EQ(hallTitle(&hall), "2号厅(80座)");
    hall.hallSizeDesc = "";
    EXPECT_EQ(hallTitle(&hall), "2号厅");

    // Text narrower than the cap passes unchanged (120 stays 120, 300 stays 300), and wider text
    // is cut to a cap set by the screen width. The cap is 185 at 375, 130 at 320, and 414 − 45 −
    // 63 = 306 at 414, where 63 is the value passed in.
    struct Width {
        double text, screen, expected;
    } widths[] = {
        { 120, 375, 120 }, { 200, 375, 185 }, { 200, 320, 130 }, { 400, 414, 414 - 45 - 63 }, { 300, 414, 300 },
    };
    for (const auto& w : widths)
        EXPECT_EQ(titleWidth(w.text, 63, w.screen), w.expected) << w.text << " on " << w.screen;

    // The two larger screens get 17 points; the 640-wide screen and an unknown size get 14.
    EXPECT_EQ(priceFontSize(PixelSize { 750, 1334 }), 17);
    EXPECT_EQ(priceFontSize(PixelSize { 1242, 2208 }), 17);
    EXPECT_EQ(priceFontSize(PixelSize { 640, 1136 }), 14);
    EXPECT_EQ(priceFontSize(std::nullopt), 14);

    // The member form has a plain yen sign after the card name and a full-width one before the
    // amount.
    EXPECT_EQ(priceLine("非会员", 9000), "¥ 90元");
    EXPECT_EQ(priceLine("非会员", 0), "¥ 0元");
    EXPECT_EQ(priceLine("金卡", 5100), "金卡价：\xEF\xBF\xA5" "51");
    EXPECT_EQ(priceLine("金卡", 2550), "金卡价：￥25.5");

    // The area's name is stripped from the front only when it is non-empty; with an empty area
    // name the full name stays.
    auto vip = std::make_shared<const std::string>("VIP区");
    SeatInfo seat;
    seat.name = "VIP区15排8座";
    seat.areaName = vip;
    EXPECT_EQ(stripName(seat), "15排8座");
    seat.areaName = std::make_shared<const std::string>("");
    EXPECT_EQ(stripName(seat), "VIP区15排8座");
}

TEST_F(ChooseSeats, HeaderHallHeaderAndLegend)
{
    // When sizeText is empty, the hall's own size description is left as the server sent it, which
    // gives "80座" and "巨幕" in the first two cases.
    struct Case {
        const char* name;
        const char* hall;
        std::optional<std::string> language, version, sizeText;
        std::string hallText, languageLine;
        bool imax;
    } cases[] = {
        { "plain hall", "2号厅", "国语", "2D", std::nullopt, "2号厅(80座)", "国语/2D", false },
        { "IMAX hall without version", "1号厅", "英语", "", std::nullopt, "1号厅(巨幕)", "英语", true },
        { "no language, no size text", "2号厅", "", "3D", "", "2号厅", "3D", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.hall, [&](ChooseSeatsController& s) {
            s.showTModel->language = c.language;
            s.showTModel->versionDesc = c.version;
            if (c.sizeText)
                s.showTModel->hall->hallSizeDesc = c.sizeText;
        });
        ASSERT_TRUE(screen->seatsView());
        EXPECT_FALSE(hud());
        EXPECT_EQ(screen->hallLabel()->text(), c.hallText);
        EXPECT_EQ(screen->hallFeatureView() != nullptr, c.imax);
        EXPECT_TRUE(app.showsText(c.languageLine));
        const auto& movie = *screen->dataModel->movie;
        EXPECT_EQ(screen->titleLabel()->text(), movie.movieTitle.value_or(""));
        EXPECT_TRUE(app.showsText(movie.rate.value_or("") + " 分"));
        const Json start = screen->showTModel->startPlayTime->toJson();
        EXPECT_TRUE(app.showsText(Tool::returnTime(start, "MM月dd日")));
        EXPECT_TRUE(app.showsText(Tool::returnTime(start, "HH : mm")));
        EXPECT_TRUE(app.showsText(screen->dataModel->cinema->cinemaName.value_or("?")));
        // These are the legend and the button, which every hall shows whatever the case.
        for (const char* text : { "银幕", "已选", "可选", "不可选", "情侣", "下一步" })
            EXPECT_TRUE(app.showsText(text)) << text;
        EXPECT_EQ(screen->priceLabel()->text(), "");
        EXPECT_EQ(screen->priceLabel()->font().pointSize(), 17);
        // The seat map is looked up by its tag in the screen's view, so the tag must stay on the
        // map view.
        EXPECT_EQ(screen->view()->viewWithTag(ChooseSeatsBaseViewController::kSeatsViewTag), screen->seatsView());
        // The seats request must carry the screen's own showtime id.
        EXPECT_EQ(app.transport->requestsTo(kSeatsPath).back().json["b"]["showtimeId"], screen->showtimeId);
        app.navigation()->popToRootViewController(false);
        app.advance(1);
    }
    // Each of the three rounds enters and leaves one screen. Leaving by popToRoot still records
    // the return-button event, so each count is 3.
    EXPECT_EQ(count(Analytics::names(AnalyticsRecord::Kind::PageBegin), "进入选座页"), 3u);
    EXPECT_EQ(count(Analytics::names(AnalyticsRecord::Kind::PageEnd), "退出选座页"), 3u);
    EXPECT_EQ(count(Analytics::names(AnalyticsRecord::Kind::Event), "chooseSeatEventClickReturnBtn"), 3u);
}

TEST_F(ChooseSeats, TheZoomButtonZoomsTheMapOutAndIn)
{
    open("1号厅");
    auto scroll = screen->seatsView()->seatsScrollView();
    // The first tap selects the button and zooms out to the scroll view's minimum; the second
    // zooms back to kMaximumZoom. 1.1 seconds pass before each scale is read.
    ASSERT_TRUE(zqtest::tap(screen->btnZoom()));
    app.advance(1.1);
    EXPECT_TRUE(screen->btnZoom()->isSelected());
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), scroll->minimumZoomScale());
    ASSERT_TRUE(zqtest::tap(screen->btnZoom()));
    app.advance(1.1);
    EXPECT_FALSE(screen->btnZoom()->isSelected());
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), MTSeatsView::kMaximumZoom);
    EXPECT_EQ(count(Analytics::names(AnalyticsRecord::Kind::Event), "chooseSeatEventClickChangeBtnSize"), 2u);
}

TEST_F(ChooseSeats, AFailedLoadKeepsTheHudShowsItsTextThenGoesBackToTheReloadingList)
{
    // Every seats request gets this failure, so the screen pushed by hand below fails to load
    // whatever its showtime id.
    app.transport->on(kSeatsPath, Json { { "respStatus", -51 }, { "respMsg", "该场次已停止售票" } });
    int refreshes = 0;
    auto token = std::make_shared<int>();
    NotificationCenter::defaultCenter().addObserver(token, "notifition_refreshShowTime",
                                                    [&](const Notification&) { ++refreshes; });
    screen = ChooseSeatsController::create();
    screen->showtimeId = 42;
    app.navigation()->pushViewController(screen, false);
    app.runUntilIdle();
    EXPECT_EQ(tips->shown, std::vector<std::string> { "该场次已停止售票" });
    EXPECT_TRUE(hud());
    // The refresh notification is posted between 1.4 s and 1.6 s after the failure; until then the
    // screen stays on top.
    app.advance(1.4);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(app.navigation()->topViewController(), screen);
    app.advance(0.2);
    EXPECT_EQ(refreshes, 1);
    app.advance(1);
    // A second later the screen has been popped. The HUD is still showing and no seat map was ever
    // built.
    EXPECT_NE(app.navigation()->topViewController(), screen);
    EXPECT_TRUE(hud());
    EXPECT_FALSE(screen->seatsView());
}

TEST_F(ChooseSeats, AnUnpaidOrderOfTheShowtimeOpensItsPopUpOrItsFailure)
{
    for (bool detailFails : { false, true }) {
        SCOPED_TRACE(detailFails ? "detail fails" : "detail shown");
        auto [orderId, showtime] = unpaidOrder();
        ASSERT_FALSE(orderId.empty());
        // An error reply to the order-detail request gives no pop-up, only the no-network tip; the
        // seat map is still built.
        if (detailFails)
            app.transport->on(kOrderPath, [](const HttpRequest&) { return FakeReply::error(-1004); });
        tips->shown.clear();
        open("2号厅", [showtime = showtime](ChooseSeatsController& s) { s.showtimeId = showtime; });
        ASSERT_EQ(app.transport->requestsTo(kOrderPath).back().json["b"]["orderId"], orderId);
        EXPECT_TRUE(screen->seatsView());
        auto popup = screen->cardDetailView();
        if (detailFails) {
            EXPECT_FALSE(popup);
            EXPECT_EQ(tips->shown, std::vector<std::string> { "世界上最遥远的距离就是没网" });
            // The handler is removed so the dev server answers the order detail again.
            app.transport->remove(kOrderPath);
        } else {
            ASSERT_TRUE(popup);
            EXPECT_EQ(popup->dataType(), CardDetailDisplayType::AwaitingPayment);
            EXPECT_TRUE(popup->isFromChooseSeat());
            EXPECT_TRUE(popup->isCountingDown());
            // Ten minutes left, counting from the deadline (the start value shows for two ticks).
            const std::string left = popup->countDownLabel()->text();
            // The count runs from the order's deadline, so depending on the tick the first text is
            // either the start value or one second less.
            EXPECT_TRUE(left == "10:00" || left == "09:59") << left;
            EXPECT_EQ(popup->superview(), screen->view());
            // Continuing to pay goes to the payment page with this order.
            NotificationCenter::defaultCenter().post("notifition_continuePay");
            auto pay = std::dynamic_pointer_cast<PayViewController>(app.navigation()->topViewController());
            ASSERT_TRUE(pay);
            EXPECT_EQ(pay->orderId(), orderId);
            EXPECT_FALSE(pay->viewName());
        }
        app.navigation()->popToRootViewController(false);
        app.advance(1);
    }
}

TEST_F(ChooseSeats, CancellingTheUnpaidOrderFreesItsSeatsOnARebuiltMap)
{
    auto [orderId, showtime] = unpaidOrder();
    open("2号厅", [showtime = showtime](ChooseSeatsController& s) { s.showtimeId = showtime; });
    ASSERT_TRUE(screen->cardDetailView());
    auto firstMap = screen->seatsView();
    auto firstShadow = screen->hallShadow();
    const size_t cells = screen->arrSeats().size();
    // The unpaid order from the dev server holds two seats. Cancelling it rebuilds the map with
    // those two seats free and the same number of cells. The old map and its shadow are taken out
    // of the view tree.
    const long free = statusCount(2);
    ASSERT_TRUE(app.tapText("取消订单"));
    app.runUntilIdle();
    app.advance(2);
    EXPECT_FALSE(hud());
    EXPECT_NE(screen->seatsView(), firstMap);
    EXPECT_FALSE(firstMap->superview());
    EXPECT_FALSE(firstShadow->superview());
    EXPECT_EQ(screen->arrSeats().size(), cells);
    EXPECT_EQ(statusCount(2), free + 2);
    EXPECT_EQ(screen->seatsView()->seatManager()->allSeats().size(), cells);
}

TEST_F(ChooseSeats, ARebuildKeepsTheChoiceAndTheAreaRule)
{
    open("1号厅"); // rows 0-13 普通区, 14-19 VIP区
    auto grid = [&] { return screen->seatsView()->seatManager(); };
    const long x = freeRun(2, 1);
    ASSERT_GE(x, 0);
    ASSERT_TRUE(tapSeat(x, 2));
    ASSERT_EQ(screen->selectedSeats().size(), 1u);
    const std::vector<std::string> strip = stripTexts();
    const std::string price = screen->priceLabel()->text();

    // An order of another showtime changes nothing.
    auto map = screen->seatsView();
    // This order's showtime differs from the screen's, so the same map object stays.
    screen->reloadSeat(orderOf(screen->showtimeId + 1), std::vector<std::string> { "301" });
    EXPECT_EQ(screen->seatsView(), map);

    // This showtime's order released a taken seat of row 3.
    std::shared_ptr<SeatInfo> taken;
    for (long c = 0; c < grid()->columnCount() && !taken; ++c)
        if (auto s = seat(c, 3); s && s->status == 3 && s->type == 0)
            taken = s;
    ASSERT_TRUE(taken);
    // An id that is not a number ("x") sits beside the real seat number. The rebuild still frees
    // the taken seat and keeps the earlier choice, its strip and its price.
    screen->reloadSeat(orderOf(screen->showtimeId), std::vector<std::string> { std::to_string(taken->seatNumber), "x" });
    ASSERT_NE(screen->seatsView(), map);
    EXPECT_EQ(seat(taken->x, 3)->status, 2);
    ASSERT_EQ(screen->selectedSeats().size(), 1u);
    auto chosen = screen->selectedSeats()[0];
    EXPECT_EQ(chosen, seat(x, 2));
    EXPECT_EQ(chosen, grid()->getAllSelectedSeats().at(0));
    EXPECT_EQ(chosen->status, 1);
    // For this row-2 seat, the map keys the seat's button as 2000 + column.
    EXPECT_TRUE(screen->seatsView()->buttonForKey(std::to_string(2000 + x))->isSelected());
    EXPECT_EQ(stripTexts(), strip);
    EXPECT_EQ(screen->priceLabel()->text(), price);

    // The one-area rule holds on the new grid.
    const long vip = freeRun(15, 1);
    ASSERT_GE(vip, 0);
    ASSERT_TRUE(tapSeat(vip, 15));
    EXPECT_EQ(screen->selectedSeats().size(), 1u);
    // A second seat in the VIP area is refused with the other-area message and stays free while a
    // seat in the ordinary area is chosen.
    EXPECT_EQ(tips->shown.back(), grid()->chooseSeatResultFromEnum(ChooseSeatManager::OtherArea));
    EXPECT_EQ(seat(vip, 15)->status, 2);

    // Released, the choice leaves an empty strip and a price of 0; the VIP area is open then,
    // and its seats show without the area's name.
    ASSERT_TRUE(tapSeat(x, 2));
    EXPECT_TRUE(stripTexts().empty());
    EXPECT_EQ(screen->priceLabel()->text(), "¥ 0元");
    ASSERT_TRUE(tapSeat(vip, 15));
    ASSERT_EQ(screen->selectedSeats().size(), 1u);
    const std::string name = screen->selectedSeats()[0]->name;
    EXPECT_EQ(name.rfind("VIP区16排", 0), 0u) << name;
    // The strip shows the name with the area prefix removed.
    EXPECT_EQ(stripTexts(), std::vector<std::string> { name.substr(std::string("VIP区").size()) });
}

TEST_F(ChooseSeats, TapsFillTheStripAndThePriceLineInEitherForm)
{
    struct Case {
        const char* priceName;
        std::int64_t unit;
        // Two seats each: 2 × 4500 = 9000 prints as "¥ 90元" in the plain form, and 2 × 3250 = 6500
        // prints as 65 in the member form.
        std::string line;
    } cases[] = { { "非会员", 4500, "¥ 90元" }, { "金卡", 3250, "金卡价：￥65" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.priceName);
        open("2号厅", [&](ChooseSeatsController& s) {
            s.strPriceName = c.priceName;
            s.totalPrice = c.unit;
        });
        const long x = freeRun(4, 2);
        ASSERT_GE(x, 0);
        EXPECT_EQ(screen->priceLabel()->text(), "");
        ASSERT_TRUE(tapSeat(x, 4));
        ASSERT_TRUE(tapSeat(x + 1, 4));
        EXPECT_EQ(screen->priceLabel()->text(), c.line);
        EXPECT_EQ(screen->allPrice(), 2 * c.unit);
        EXPECT_EQ(stripTexts(), (std::vector<std::string> { seat(x, 4)->name, seat(x + 1, 4)->name }));
        // Four labels of one width would spread over the strip: label i starts at i × (S − w) ÷ 3.
        const double S = screen->selectedSeatsView()->width();
        std::vector<double> lefts;
        for (const auto& v : screen->selectedSeatsView()->subviews())
            if (auto label = std::dynamic_pointer_cast<Label>(v))
                lefts.push_back(label->left() * 3 / (S - label->width()));
        EXPECT_EQ(lefts, (std::vector<double> { 0, 1 }));
        EXPECT_EQ(count(Analytics::names(AnalyticsRecord::Kind::Event), "chooseSeatEventClickChooseSeat"), 2u);
        app.navigation()->popToRootViewController(false);
        app.advance(1);
        // Analytics is cleared so that the count of two seat taps holds for each round on its own.
        Analytics::resetForTesting();
    }
}

TEST_F(ChooseSeats, ARefusedTapStillZoomsToTheSeatAndChangesNothing)
{
    open("2号厅");
    std::shared_ptr<SeatInfo> taken;
    for (const auto& s : screen->arrSeats())
        if (!taken && s->status == 3 && s->type == 0)
            taken = s;
    ASSERT_TRUE(taken);
    auto map = screen->seatsView();
    // Tapping a taken seat returns false, yet the map still zooms to the maximum scale. The only
    // other effect is the taken-seat tip.
    EXPECT_FALSE(screen->seatsViewSeatClickedx(*map, long(taken->x), long(taken->y)));
    app.advance(1.1);
    EXPECT_DOUBLE_EQ(map->seatsScrollView()->zoomScale(), MTSeatsView::kMaximumZoom);
    EXPECT_EQ(tips->shown, std::vector<std::string> { *map->seatManager()->chooseSeatResultFromEnum(ChooseSeatManager::Taken) });
    EXPECT_EQ(screen->priceLabel()->text(), "");
    EXPECT_TRUE(screen->selectedSeats().empty());
}

TEST_F(ChooseSeats, NextWithoutASeatAsksForOneAndSendsNothing)
{
    open("2号厅");
    ASSERT_TRUE(app.tapText("下一步"));
    app.runUntilIdle();
    EXPECT_EQ(tips->shown, std::vector<std::string> { "请选定座位." });
    // Without a seat, no goods query is sent and the screen stays on top. Only the next-button
    // event is recorded.
    EXPECT_TRUE(app.transport->requestsTo(kGoodsPath).empty());
    EXPECT_EQ(app.navigation()->topViewController(), screen);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::Event).back(), "chooseSeatEventClickNextBtn");
}

TEST_F(ChooseSeats, NextWithGoodsFillsTheDraftAndOpensTheConcessionPage)
{
    // The goods query asks about the stored current cinema, whatever the seat map's cinema.
    Config::saveUserCinemaId(Json(102));
    open("1号厅", [](ChooseSeatsController& s) {
        s.cardId = 1011;
        s.totalPrice = 5100;
        s.servicePrice = 300;
        s.strPriceName = "金卡";
    });
    const long x = freeRun(15, 2);
    ASSERT_GE(x, 0);
    ASSERT_TRUE(tapSeat(x, 15));
    ASSERT_TRUE(tapSeat(x + 1, 15));
    ASSERT_TRUE(app.tapText("下一步"));
    EXPECT_TRUE(app.showsText("加载中..."));
    app.runUntilIdle();
    app.advance(1);

    auto bodies = app.transport->requestsTo(kGoodsPath);
    ASSERT_EQ(bodies.size(), 1u);
    // cinemaId goes out as the text "102", while the card id and showtime id go out as numbers.
    EXPECT_EQ(bodies[0].json["b"], (Json { { "cinemaId", "102" }, { "cinemaCardId", 1011 }, { "showtimeId", screen->showtimeId } }));
    auto page = std::dynamic_pointer_cast<SmallSaleViewController>(app.navigation()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_FALSE(hud());
    EXPECT_FALSE(page->rows().empty());

    const auto& d = *page->orderModel();
    const auto& reply = *screen->STModel();
    EXPECT_EQ(d.strCinema, reply.cinema->cinemaName.value_or("?"));
    EXPECT_EQ(d.strCinemaId->longLongValue(), 101);
    EXPECT_EQ(d.strImgFilm, reply.movie->movieLogoUrl.value_or("?"));
    EXPECT_EQ(d.strFilmName, reply.movie->movieTitle.value_or("?"));
    EXPECT_EQ(d.strFilmLanguage, reply.showtime->language.value_or("?"));
    EXPECT_EQ(d.version, reply.showtime->version.value_or("?"));
    EXPECT_EQ(d.strDate, Tool::returnTime(screen->showTModel->startPlayTime->toJson(), "MM月dd日"));
    EXPECT_EQ(d.strTime->longLongValue(), screen->showTModel->startPlayTime->longLongValue());
    EXPECT_EQ(d.strHall, "1号厅");
    EXPECT_EQ(d.strPlayType, "巨幕");
    EXPECT_EQ(d.showtimeId, screen->showtimeId);
    // The draft keeps the seats' full names; ids as decimal texts, in choice order.
    EXPECT_EQ(d.arrSeats, (std::vector<std::string> { seat(x, 15)->name, seat(x + 1, 15)->name }));
    EXPECT_EQ(d.arrSeats[0].rfind("VIP区", 0), 0u);
    EXPECT_EQ(d.arrSeatIds, (std::vector<std::string> { std::to_string(seat(x, 15)->seatId),
                                                        std::to_string(seat(x + 1, 15)->seatId) }));
    // 2 × 5100 = 10200 is printed with one decimal place; the service price 300 is printed without
    // one.
    EXPECT_EQ(d.strFilmPrice, "10200.0");
    EXPECT_EQ(d.strAllPrice, "10200.0");
    EXPECT_EQ(d.strServicePrice, "300");
    EXPECT_EQ(d.strCardId->longLongValue(), 1011);
}

TEST_F(ChooseSeats, NextWithoutGoodsToOfferOpensOrderConfirmationQuietly)
{
    // This item has no price, so a list holding only it counts as nothing to offer, just like an
    // empty list, a missing list or a failed query.
    const Json unpriced = { { "goodsId", 9 }, { "goodsName", "赠品海报" }, { "maxSelectCount", 1 } };
    struct Case {
        const char* name;
        FakeReply reply;
    } cases[] = {
        { "empty list", FakeReply::json({ { "respStatus", 1 }, { "respMsg", "" }, { "goodsList", Json::array() } }) },
        { "no goodsList", FakeReply::json({ { "respStatus", 1 }, { "respMsg", "" } }) },
        { "failed", FakeReply::json({ { "respStatus", -140 }, { "respMsg", "影院不存在" } }) },
        { "only unpriced items",
          FakeReply::json({ { "respStatus", 1 }, { "respMsg", "" }, { "goodsList", Json::array({ unpriced }) } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.transport->on(kGoodsPath, [reply = c.reply](const HttpRequest&) { return reply; });
        // The recorded hand-offs are cleared so that handedOrder reads only this round's order.
        HomeLinks::clearCalls();
        tips->shown.clear();
        open("2号厅");
        const long x = freeRun(3, 1);
        ASSERT_TRUE(tapSeat(x, 3));
        ASSERT_TRUE(app.tapText("下一步"));
        app.runUntilIdle();
        app.advance(1);
        EXPECT_TRUE(tips->shown.empty());
        EXPECT_FALSE(hud());
        auto handed = handedOrder(app);
        ASSERT_TRUE(handed.is_object());
        EXPECT_EQ(handed["isHaveSale"], false);
        EXPECT_EQ(handed["orderModel"]["arrSeats"], Json::array({ seat(x, 3)->name }));
        // One seat at the default unit price gives "4500.0". The screen itself stays on top, since
        // the order is handed on rather than pushed, and no tip or HUD is shown.
        EXPECT_EQ(handed["orderModel"]["strAllPrice"], "4500.0");
        EXPECT_EQ(handed["priceListModel"], screen->showtimeId);
        EXPECT_EQ(app.navigation()->topViewController(), screen);
        app.navigation()->popToRootViewController(false);
        app.advance(1);
    }
}
