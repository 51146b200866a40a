// The order road in the built app, driven through `zentiq --drive` as a child process against
// the dev server: signed in, a showtime's seat map, two seats, the concession page, the order
// confirmation with the count card and a red packet applied, "下一步", the seat lock scripted
// to come after two polls, and the payment page with the amount the server agreed to.
#include "../seats/SeatProcess.h"

namespace {

class OrderRoad : public apptest::SeatProcess {
protected:

    // A POST to one of the dev server's own switches; its HTTP status.
    int devPost(const std::string& path, const Json& body)
    {
        QNetworkAccessManager net;
        QNetworkRequest request(QUrl(QString::fromStdString("http://" + host + ":10080" + path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = net.post(request, QByteArray::fromStdString(body.dump()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }
};

} // namespace

TEST_F(OrderRoad, FromTheSeatsThroughTheConfirmationToThePaymentPage)
{
    seedSignedIn();
    // The seats lock after two status polls.
    ASSERT_EQ(devPost("/dev/nextOrder", { { "lockAfterPolls", 2 }, { "lock", "ok" } }), 200);
    startApp();
    must({ { "waitFor", "购票  " }, { "timeout", 20 } });
    must({ { "wait", 1 } });
    must({ { "tap", "购票  " } });
    must({ { "waitFor", "1号厅(巨幕)" }, { "timeout", 15 } });
    must({ { "wait", 1 } });
    must({ { "tap", "1号厅(巨幕)" } });
    must({ { "waitFor", "下一步" }, { "timeout", 15 } });
    must({ { "wait", 1.5 } });
    chooseTwoSeats();
    EXPECT_FALSE(waitPrefix("金卡价：￥", 3).empty());

    // The concession page, nothing added; then the confirmation.
    must({ { "tap", "下一步" } });
    EXPECT_FALSE(waitPrefix("合计：¥", 15).empty());
    must({ { "wait", 1 } });
    must({ { "tap", { 375 - 36.5, 667 - 36.5 } } });
    must({ { "waitFor", "实付 :" }, { "timeout", 15 } });
    must({ { "wait", 1.5 } });

    // The count card (first card row) and one 10 yuan red packet.
    auto boxes = buttonsWithImage("checkBox_");
    ASSERT_FALSE(boxes.empty()) << texts();
    must({ { "tap", centre(boxes[0]) } });
    must({ { "wait", 1 } });
    EXPECT_EQ(buttonsWithImage("checkBox_selected").size(), 1u);
    must({ { "tap", "查看更多优惠" } });
    must({ { "wait", 1 } });
    // The plus of the first red-packet row, under the two card rows.
    std::vector<Json> plus;
    for (const auto& b : buttonsWithImage("saleplus"))
        if (b["frame"][1] > 70 + 139 + 167 && b["frame"][1] < 667 - 119)
            plus.push_back(b);
    ASSERT_FALSE(plus.empty()) << buttonsWithImage("saleplus");
    must({ { "tap", centre(plus[0]) } });
    must({ { "wait", 1 } });
    Json seen = texts();
    bool deducting = false;
    for (const auto& t : seen)
        deducting = deducting || t.get<std::string>().rfind("¥-", 0) == 0;
    EXPECT_TRUE(deducting) << seen;

    // "下一步": the HUD while the seats lock, then the payment page with the order's amount.
    must({ { "tap", "下一步" } });
    must({ { "waitFor", "正在锁座，请稍后" }, { "timeout", 5 } });
    const std::string total = waitPrefix("合计：￥", 20);
    EXPECT_FALSE(total.empty());
    EXPECT_NE(total.find(" 元"), std::string::npos) << total;
    for (const char* type : { "支付宝支付", "微信支付" })
        EXPECT_TRUE(apptest::contains(texts(), type)) << texts();

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
