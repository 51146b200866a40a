// The card pack as a user sees it over the dev server's sample data: the valid page with the
// unpaid order counting down, the past page with the refund list open, the order details
// of a valid ticket, an order under refund and the unpaid order, the goods, coupon and
// red-packet pop-ups, and the order picture saved to the album. With ZENTIQ_CARDPACK_SCREENSHOTS
// set to a folder, the pictures are written there (the ones in docs/cardpack).
#include "CardPackTestSupport.h"
#include "cardpack/CardDetailView.h"
#include "cardpack/ReceiveGoodsView.h"
#include "cardpack/SaveImageToAlbum.h"
#include "cardpack/UserCardViewController.h"
#include "core/Config.h"

#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void capture(const std::string& name)
{
    const QImage& image = zqtest::render();
    ASSERT_FALSE(image.isNull());
    if (const char* dir = std::getenv("ZENTIQ_CARDPACK_SCREENSHOTS")) {
        QDir().mkpath(dir);
        EXPECT_TRUE(zqtest::screenshot(std::string(dir) + "/" + name + ".png"));
    }
}

template <class P = CardDetailView> std::shared_ptr<P> topPopup(const std::shared_ptr<UserCardViewController>& screen)
{
    for (auto it = screen->view()->subviews().rbegin(); it != screen->view()->subviews().rend(); ++it)
        if (auto p = std::dynamic_pointer_cast<P>(*it))
            return p;
    return nullptr;
}

// Opens the first valid item that `pick` chooses, as a tap on its row does.
bool openItem(const std::shared_ptr<UserCardViewController>& screen,
              const std::function<bool(const NewsCommonListModel&)>& pick)
{
    auto list = screen->dataTableView();
    const auto& items = list->dataArray();
    for (size_t row = 0; row < items.size(); ++row)
        if (items[row] && pick(*items[row])) {
            list->tableViewDidSelectRowAtIndexPath(*list->_dataTable(), IndexPath(0, static_cast<long>(row)));
            zqtest::runUntilIdle();
            zqtest::advance(0.6);
            zqtest::layout();
            return true;
        }
    return false;
}

} // namespace

TEST(CardPackPictures, PagesAndDetailsOverTheSampleData)
{
    zqtest::AppHarness app;
    app.signInDemoUser();
    Config::saveUserCinemaId(Json("101"));
    Config::saveHotLineTel(std::string("400-600-1234"));
    Config::saveHotLineTelTime(std::string("服务时间 9:00-22:00"));
    app.launch();
    devserver::Request unpaid;
    unpaid.path = "/dev/unpaid";
    unpaid.body = R"({"seconds": 754})";
    ASSERT_TRUE(app.backend->handle(unpaid).json().value("ok", false));

    auto screen = UserCardViewController::create();
    app.navigation()->pushViewController(screen, false);
    zqtest::runUntilIdle();
    zqtest::advance(2.2);
    EXPECT_TRUE(app.showsText("您有1笔订单等待付款"));
    capture("valid-page");

    // A valid ticket's detail: its pick-up codes and the order form.
    auto valid = screen->dataTableView();
    const auto& items = valid->dataArray();
    for (size_t row = 0; row < items.size(); ++row)
        if (items[row]->kind() == CardPackItem::Kind::TicketOrder)
            valid->_dataTable()->scrollToRowAtIndexPath(IndexPath(0, static_cast<long>(row)), TableViewScrollPosition::Middle, false);
    zqtest::layout();
    ASSERT_TRUE(app.tapText("流浪星河"));
    zqtest::runUntilIdle();
    zqtest::advance(0.5);
    auto detail = topPopup(screen);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dataType(), CardDetailDisplayType::Valid);
    capture("ticket-detail");
    detail->onButtonClose();

    // The unpaid order, counting down.
    ASSERT_TRUE(app.tapText("您有1笔订单等待付款"));
    zqtest::runUntilIdle();
    zqtest::advance(1.5);
    detail = topPopup(screen);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dataType(), CardDetailDisplayType::AwaitingPayment);
    EXPECT_TRUE(detail->isCountingDown());
    capture("unpaid-detail");
    detail->onButtonClose();

    ASSERT_TRUE(app.tapText("往期"));
    zqtest::advance(1);
    ASSERT_TRUE(app.tapText("查看"));
    zqtest::advance(0.5);
    EXPECT_TRUE(app.showsText("收起"));
    capture("past-page-refunds");

    // An order under refund from the refund list.
    auto refunds = screen->refundTableView();
    ASSERT_TRUE(refunds);
    zqtest::layout();
    ASSERT_TRUE(zqtest::tap(refunds->tableView()->cellForRowAtIndexPath(IndexPath(0, 0))));
    zqtest::runUntilIdle();
    zqtest::advance(0.5);
    detail = topPopup(screen);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->statusLabel()->text(), "退款中");
    capture("refund-detail");
}

TEST(CardPackPictures, ItemPopUpsAndTheOrderPicture)
{
    zqtest::AppHarness app;
    app.signInDemoUser();
    Config::saveUserCinemaId(Json("101"));
    Config::saveHotLineTel(std::string("400-600-1234"));
    Config::saveHotLineTelTime(std::string("服务时间 9:00-22:00"));
    app.launch();
    auto screen = UserCardViewController::create();
    app.navigation()->pushViewController(screen, false);
    zqtest::runUntilIdle();
    zqtest::advance(2.2);

    // A goods order taken by staff code: two digits typed, then the other two.
    ASSERT_TRUE(openItem(screen, [](const NewsCommonListModel& i) {
        return i.goodsInfo && i.goodsInfo->goodsName == std::optional<std::string>("双人套餐");
    }));
    auto goods = topPopup<ReceiveGoodsView>(screen);
    ASSERT_TRUE(goods && goods->codeField());
    goods->tableViewDidSelectRowAtIndexPath(*goods->tableView(), IndexPath(0, 0));
    zqtest::typeText("12");
    capture("goods-code");
    zqtest::typeText("34");
    zqtest::runUntilIdle();
    zqtest::advance(0.5);
    EXPECT_TRUE(app.showsText("已成功领取"));
    capture("goods-taken");
    goods->onButtonClose();
    zqtest::runUntilIdle();
    zqtest::advance(1);

    ASSERT_TRUE(openItem(screen, [](const NewsCommonListModel& i) { return i.dataType && i.dataType->longLongValue() == 3; }));
    EXPECT_TRUE(app.showsText("点击领取"));
    capture("coupon");
    topPopup<BaseAnimationView>(screen)->onButtonClose();

    ASSERT_TRUE(openItem(screen, [](const NewsCommonListModel& i) { return i.kind() == CardPackItem::Kind::RedPacket; }));
    EXPECT_TRUE(app.showsText("使用说明:"));
    capture("red-packet");
    topPopup<BaseAnimationView>(screen)->onButtonClose();

    // The order picture of the first valid ticket, with its poster.
    ASSERT_TRUE(openItem(screen, [](const NewsCommonListModel& i) { return i.kind() == CardPackItem::Kind::TicketOrder; }));
    auto detail = topPopup(screen);
    ASSERT_TRUE(detail);
    std::optional<Image> picture;
    SaveImageToAlbum::makeImage(detail->orderModel(), [&](const Image& image) { picture = image; });
    zqtest::runUntilIdle();
    ASSERT_TRUE(picture && !picture->isNull());
    if (const char* dir = std::getenv("ZENTIQ_CARDPACK_SCREENSHOTS")) {
        EXPECT_TRUE(picture->qimage().save(QString::fromStdString(std::string(dir) + "/order-picture.png"), "PNG"));
    }
}
