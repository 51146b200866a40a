#pragma once
// Shared by the card pack's tests: replies of the dev server patched on their way to the app,
// a recorder of the notifications the card pack posts, a recorder of timed tips, and order
// records as the server sends them.
#include "../support/app/AppHarness.h"
#include "../support/app/PostedNotifications.h"
#include "core/TipPresenter.h"
#include "fake/FakeServer.h"
#include "models/OrderModels.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cardpacktest {

// Answers `path` ("/api/...") through the backend, then lets `patch` change the reply.
inline void patchReplies(zqtest::AppHarness& app, const std::string& path,
                         std::function<void(const HttpRequest&, Json&)> patch)
{
    auto backend = app.backend;
    app.transport->on(path, [backend, patch](const HttpRequest& request) {
        Json reply = backend->handle(devserver::toBackendRequest(request)).json();
        patch(request, reply);
        return FakeReply::json(reply);
    });
}

// The notifications of the card pack, in the order they were posted.
struct CardPackPosted : zqtest::PostedNotifications {
    CardPackPosted()
        : PostedNotifications({ "notifition_refreshCancelOrder", "notifition_getAwardData",
                                "notifition_webViewActivityCenterVCPopToMain", "notifition_closeUserCenter",
                                "notifition_openUserCenter" })
    {
    }
};

// Records the timed tips instead of drawing them.
class TipLog : public TipPresenter {
public:
    std::shared_ptr<View> show(Kind kind, const std::string& text, const std::shared_ptr<View>&) override
    {
        shown.push_back(text);
        kinds.push_back(kind);
        return nullptr;
    }
    void hide(const std::shared_ptr<View>&) override {}
    void dismiss(const std::shared_ptr<View>&) override {}
    std::vector<std::string> shown;
    std::vector<Kind> kinds;
};

// A shown window with a plain screen (`root`), the tips recorded, and the dev server's backend
// behind the transport (tests script single paths on app.transport).
class ScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        tips = std::make_shared<TipLog>();
        TipPresenter::install(tips);
        root = ViewController::create();
        window = zqtest::showWindow(root);
    }
    void TearDown() override
    {
        TipPresenter::install(nullptr);
        zqtest::advance(5); // pending tips, fades and delayed steps end
    }

    zqtest::AppHarness app;
    std::shared_ptr<TipLog> tips;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<Window> window;
};

// A ticket order as "/order/GetOrderInfo" gives it; `extra` is merged over it.
inline Json orderJson(const Json& extra = Json::object())
{
    Json order = {
        { "orderId", "ZQTKT000123456789" },
        { "orderStatus", 30 },
        { "payEndTime", RunLoop::main().wallClockMillis() + 600000 },
        { "totalPrice", 9800 },
        { "notDiscountTotalPrice", 10300 },
        { "discountPrice", 500 },
        { "onlineTickets",
          { { "ticketKey", "取票码:81234567|验证码:123456" },
            { "exchangeInfo", "请凭取票码到影院自助机取票" },
            { "seateNames", { "5排6座", "5排7座" } },
            { "totalPrice", 9000 },
            { "serviceFee", 300 },
            { "refundStatus", 0 },
            { "movie", { { "movieTitle", "流浪星河" }, { "movieLogoUrl", "" } } },
            { "showtime", { { "showtimeId", 7001 }, { "startPlayTime", 1781589600000LL }, { "language", "国语" }, { "versionDesc", "2D" } } },
            { "hall", { { "hallName", "3号厅" } } },
            { "cinema", { { "cinemaName", "星光影城（东直门店）" }, { "cinemaAddress", "北京市东城区东直门外大街48号" } } } } },
        { "cardOrder", { { "cinemaCardId", 0 } } },
        { "goodsOrderList", Json::array() },
    };
    if (extra.is_object())
        order.merge_patch(extra);
    return order;
}

inline std::shared_ptr<OrderInfoModel> order(const Json& extra = Json::object())
{
    return OrderInfoModel::map(orderJson(extra));
}

inline Json goodsJson(const std::string& id, int count = 1, int servicePrice = 200)
{
    return { { "goodsOrderId", id }, { "goodsName", "爆米花套餐" }, { "goodsDesc", "大份爆米花一桶，可乐两杯" },
             { "unit", "份" }, { "sellCount", count }, { "totalPrice", 3500 }, { "servicePrice", servicePrice } };
}

} // namespace cardpacktest
