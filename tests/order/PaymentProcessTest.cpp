// The payment road in the built app, driven through `zentiq --drive` as a child process against
// the dev server, with the simulated wallet apps: signed in with an unpaid order waiting, the
// card pack (from the personal centre) and its tip open the order, "继续购买" the payment page
// with its pay types, amount and count-down; Alipay chosen and approved in the wallet, the
// result page with the purchase awards, and on to the card pack.
#include "../cinema/AppProcess.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

using apptest::contains;

namespace {

class PaymentRoad : public apptest::AppProcess {
protected:
    // One of the dev server's own calls ("/dev/unpaid").
    Json dev(const std::string& path, const Json& body)
    {
        QNetworkAccessManager net;
        QNetworkRequest request(QUrl(QString::fromStdString("http://" + host + ":10080" + path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = net.post(request, QByteArray::fromStdString(body.dump()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        auto parsed = json::parse(reply->readAll().toStdString());
        reply->deleteLater();
        return parsed ? *parsed : Json();
    }
    bool startsWithOneOf(const Json& seen, const std::string& prefix)
    {
        for (const auto& t : seen)
            if (t.is_string() && t.get<std::string>().rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

} // namespace

TEST_F(PaymentRoad, AnUnpaidOrderFromTheCardPackPaidWithAlipay)
{
    seedSignedIn();
    const std::string orderId = dev("/dev/unpaid", { { "seconds", 600 } }).value("orderId", "");
    ASSERT_FALSE(orderId.empty());
    startApp({ { "ZENTIQ_SIMULATE_APPS", "1" } });
    waitFor("购票  ");
    settle();
    // The personal centre's "卡包", from the home's round user button.
    must({ { "tap", { 41.5, 625.5 } } });
    waitFor("影迷小张");
    settle();
    must({ { "tap", "卡包" } });
    waitFor("您有1笔订单等待付款");
    settle();
    must({ { "tap", "您有1笔订单等待付款" } });
    waitFor("继续购买");
    settle();
    must({ { "tap", "继续购买" } });
    waitFor("支付宝支付");
    settle();
    Json seen = texts();
    for (const char* text : { "微信支付", "Apple Pay", "支付" })
        EXPECT_TRUE(contains(seen, text)) << text << " " << seen;
    EXPECT_TRUE(startsWithOneOf(seen, "合计：￥")) << seen;
    EXPECT_TRUE(startsWithOneOf(seen, "09:") || startsWithOneOf(seen, "10:")) << seen;

    must({ { "tap", "支付" } });
    waitFor("请选择支付方式");
    ASSERT_TRUE(waitGone("请选择支付方式")); // the tip would take the next tap
    must({ { "tap", "支付宝支付" } });
    must({ { "tap", "支付" } });
    waitFor("确认付款？");
    must({ { "tap", "付款" } });
    waitFor("友情提醒：凭卡包内商品到影院现场兑换");
    waitFor("朕知道了");
    seen = texts();
    EXPECT_TRUE(contains(seen, "领取成功!")) << seen;
    settle();
    must({ { "tap", "朕知道了" } });
    // The award step over: the card pack comes 3 s later.
    waitFor("往期");
}
