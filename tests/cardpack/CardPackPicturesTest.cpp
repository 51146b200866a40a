// The card pack as a user sees it over the dev server's sample data: the valid page with the
// unpaid order counting down, the past page with the refund list open, and the order details
// of a valid ticket, an order under refund and the unpaid order. With ZENTIQ_CARDPACK_SCREENSHOTS
// set to a folder, the pictures are written there (the ones in docs/cardpack).
#include "CardPackTestSupport.h"
#include "cardpack/CardDetailView.h"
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

std::shared_ptr<CardDetailView> topPopup(const std::shared_ptr<UserCardViewController>& screen)
{
    for (auto it = screen->view()->subviews().rbegin(); it != screen->view()->subviews().rend(); ++it)
        if (auto p = std::dynamic_pointer_cast<CardDetailView>(*it))
            return p;
    return nullptr;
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
