// The concession page: which goods are offered and at what price, quantities within their
// limits, the running total, the hand-over to order confirmation, and the reload that order
// confirmation asks for.
#include "SeatScreenTest.h"

#include "core/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "seats/SmallSaleViewController.h"

using namespace seattest;

namespace {

const char* kSaleGoodsPath = "/api/goods/getValidGoodsListByCinemaId";

Json item(long id, const std::string& name, long max, Json priceData, const std::string& desc = "550毫升")
{
    Json g = { { "goodsId", id }, { "goodsName", name }, { "goodsDesc", desc }, { "cinemaName", "星光影城（东直门店）" },
               { "maxSelectCount", max }, { "validEndTime", 1799798399999LL }, { "unit", "份" } };
    if (!priceData.is_null())
        g["priceData"] = priceData;
    return g;
}

Json member(long card, long price, long fee)
{
    return { { "cinemaCardId", card }, { "cinemaCardName", card == 11 ? "金卡" : "银卡" }, { "memberPrice", price },
             { "servicePrice", fee } };
}

// Card 11 is the order's: the popcorn has a member price below its list price, the water only
// a base price; the poster has no price data and the cup only another card's price, so neither
// is offered; the drink is free by its explicit base price of 0.
std::vector<std::shared_ptr<GoodsListModel>> goods()
{
    Json list = Json::array({
        item(1, "爆米花（大）", 2,
             { { "priceBasic", 2000 }, { "priceService", 0 }, { "originalPrice", 2000 },
               { "memberPriceList", Json::array({ member(11, 1200, 300) }) } },
             "焦糖口味，约170克，现场现做，香甜酥脆，适合两人一起分享的大份装"),
        item(2, "矿泉水", 1,
             { { "priceBasic", 500 }, { "priceService", 0 }, { "originalPrice", 500 },
               { "memberPriceList", Json::array({ member(12, 400, 0) }) } }),
        item(3, "电影海报", 1, nullptr),
        item(4, "纪念杯", 1, { { "originalPrice", 800 }, { "memberPriceList", Json::array({ member(12, 600, 0) }) } }),
        item(5, "会员赠饮", 0, { { "priceBasic", 0 }, { "priceService", 0 }, { "originalPrice", 0 } }),
    });
    std::vector<std::shared_ptr<GoodsListModel>> out;
    for (const auto& g : list)
        out.push_back(GoodsListModel::map(g));
    return out;
}

class SmallSale : public SeatScreenTest {
protected:
    void openPage()
    {
        auto draft = BuildOrderModel::create();
        draft->strCinema = "星光影城（东直门店）";
        draft->strFilmPrice = "7000.0";
        draft->strAllPrice = "7000.0";
        draft->strCardId = Number(11);
        auto prices = PriceListModel::map(Json { { "showtimeId", 77 } });
        page = SmallSaleViewController::create();
        page->set_orderModel(draft);
        page->setPriceListModel(prices);
        page->set_arrList(goods());
        page->set_showTimeId(77);
        app.navigation()->pushViewController(page, false);
        settle();
    }
    std::shared_ptr<SmallSaleTableViewCell> cell(long row) const
    {
        return std::dynamic_pointer_cast<SmallSaleTableViewCell>(
            page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    void press(long row, bool plus)
    {
        auto c = cell(row);
        ASSERT_TRUE(c);
        ASSERT_TRUE(zqtest::tap(plus ? c->btnPlus : c->btnMinus));
        zqtest::layout();
    }
    std::vector<int> counts() const
    {
        std::vector<int> out;
        for (const auto& r : page->rows())
            out.push_back(r->_count);
        return out;
    }
    Json next()
    {
        zqtest::tap(Point { 375 - 36.5, 667 - 36.5 }); // the forward button, bottom right
        return handedOrder(app);
    }

    std::shared_ptr<SmallSaleViewController> page;
};

} // namespace

TEST_F(SmallSale, OffersPricedGoodsAtTheCardsPrice)
{
    openPage();
    ASSERT_EQ(page->rows().size(), 3u);
    std::vector<std::int64_t> ids, prices, second;
    for (const auto& r : page->rows()) {
        ids.push_back(r->_goodsId);
        prices.push_back(r->_price);
        second.push_back(r->_secondPrice);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t> { 1, 2, 5 }));
    EXPECT_EQ(prices, (std::vector<std::int64_t> { 1500, 500, 0 }));
    EXPECT_EQ(second, (std::vector<std::int64_t> { 2000, 0, 0 }));
    EXPECT_EQ(page->arrList().size(), 3u);

    EXPECT_EQ(cell(0)->_labelFirstPrice->text(), "¥15");
    EXPECT_EQ(cell(0)->_labelCardName->text(), "金卡");
    EXPECT_EQ(cell(0)->_labelSecondPrice->text(), "原价 ¥20");
    EXPECT_TRUE(cell(0)->_labelSecondPrice->strikeThroughEnabled());
    EXPECT_EQ(cell(1)->_labelFirstPrice->text(), "¥5");
    EXPECT_EQ(cell(1)->_labelSecondPrice->text(), "");
    EXPECT_EQ(cell(1)->_labelEndTime->text(), "截止至2027年01月12日");
    EXPECT_TRUE(app.showsText("550毫升"));
    EXPECT_EQ(cell(2)->_labelFirstPrice->text(), "¥0");
    EXPECT_TRUE(app.showsText("星光影城（东直门店）"));
    EXPECT_TRUE(app.showsText("合计：¥70元"));

    // A one-line description keeps the row at its plain height; a long one wraps and grows it.
    auto table = page->tableView();
    const double plain = table->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height();
    EXPECT_EQ(plain, 137);
    EXPECT_GT(table->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), plain + 15);
    EXPECT_GT(cell(0)->_labelSaleDetail->height(), 25);
    EXPECT_EQ(Analytics::names(AnalyticsRecord::Kind::PageBegin).back(), "进入卖品选择页");
}

TEST_F(SmallSale, QuantitiesWithinTheirLimitsMakeTheTotalAndTheHandOver)
{
    openPage();
    // Nothing chosen still goes on, with empty goods lists.
    Json handed = next();
    ASSERT_TRUE(handed.is_object());
    EXPECT_EQ(handed["isHaveSale"], true);
    EXPECT_EQ(handed["smallSaleCount"], 0);
    EXPECT_EQ(handed["arrayGoods"], Json::array());
    EXPECT_EQ(handed["orderModel"]["strAllPrice"], "7000.0");

    press(0, true);
    EXPECT_EQ(page->priceSumLabel()->text(), "合计 : ¥85元");
    handed = next();
    EXPECT_EQ(handed["orderModel"]["strAllPrice"], "8500.0");
    EXPECT_EQ(handed["orderModel"]["strFilmPrice"], "7000.0");
    EXPECT_EQ(handed["smallSalePrice"], 1500);
    EXPECT_EQ(handed["arrayGoods"], Json::array({ "1-1" }));
    EXPECT_EQ(handed["arrGoodsList"], Json::array({ 1 }));
    EXPECT_EQ(handed["arrGoods"], 1);
    EXPECT_EQ(handed["arrSmallSale"], 3);
    EXPECT_EQ(handed["arrGoodListModel"], 3);
    EXPECT_EQ(handed["smallSaleCount"], 1);
    EXPECT_EQ(handed["priceListModel"], 77);
    EXPECT_EQ(page->orderModel()->strAllPrice, "8500.0");

    // Up to the limit of 2, then the tip; the free drink's limit of 0 refuses at once. (The
    // confirmations popped above could not load this made-up showtime.)
    tips->shown.clear();
    press(0, true);
    press(0, true);
    press(2, true);
    EXPECT_EQ(tips->shown, (std::vector<std::string> { "超过购买数量，最多购买2份", "超过购买数量，最多购买0份" }));
    EXPECT_EQ(counts(), (std::vector<int> { 2, 0, 0 }));
    EXPECT_EQ(page->total(), 10000);
    // Minus at 0 changes nothing; minus above 0 takes one off.
    press(1, false);
    EXPECT_EQ(counts(), (std::vector<int> { 2, 0, 0 }));
    EXPECT_EQ(page->priceSumLabel()->text(), "合计 : ¥100元");
    press(0, false);
    EXPECT_EQ(page->priceSumLabel()->text(), "合计 : ¥85元");
    EXPECT_EQ(cell(0)->_labelCount->text(), "1");

    auto events = Analytics::names(AnalyticsRecord::Kind::Event);
    EXPECT_EQ(std::count(events.begin(), events.end(), "goodsSelectionEventClickGoodsQuantityAdd"), 4);
    EXPECT_EQ(std::count(events.begin(), events.end(), "goodsSelectionEventClickGoodsQuantitySubtract"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "goodsSelectionEventClickNextBtn"), 2);
}

TEST_F(SmallSale, OrderConfirmationsReloadStartsFromNothing)
{
    openPage();
    press(0, true);
    NotificationCenter::defaultCenter().post("notifition_refreshSmallSale");
    EXPECT_TRUE(page->rows().empty());
    EXPECT_EQ(page->priceSumLabel()->text(), "合计：¥70元");
    app.runUntilIdle();
    auto sent = app.transport->requestsTo(kSaleGoodsPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json["b"], (Json { { "cinemaId", *Config::getCinemaId() }, { "cinemaCardId", 11 }, { "showtimeId", 77 } }));
    EXPECT_FALSE(page->rows().empty());
    for (int n : counts())
        EXPECT_EQ(n, 0);
    EXPECT_EQ(page->total(), 7000);

    // A failed reload leaves the list empty and the ticket subtotal, without a word.
    app.transport->on(kSaleGoodsPath, [](const HttpRequest&) { return FakeReply::error(-1001); });
    NotificationCenter::defaultCenter().post("notifition_refreshSmallSale");
    app.runUntilIdle();
    EXPECT_TRUE(page->rows().empty());
    EXPECT_EQ(page->priceSumLabel()->text(), "合计：¥70元");
    EXPECT_TRUE(tips->shown.empty());
}
