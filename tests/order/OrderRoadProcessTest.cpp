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
    waitFor("购票  ");
    settle();
    must({ { "tap", "购票  " } });
    waitFor("1号厅(巨幕)");
    settle();
    must({ { "tap", "1号厅(巨幕)" } });
    waitFor("下一步");
    settle();
    chooseTwoSeats();
    EXPECT_FALSE(waitStartingWith("金卡价：￥").empty());

    // The concession page, nothing added; then the confirmation.
    must({ { "tap", "下一步" } });
    EXPECT_FALSE(waitStartingWith("合计：¥").empty());
    settle();
    must({ { "tap", { 375 - 36.5, 667 - 36.5 } } });
    waitFor("实付 :");
    settle();

    // The count card (first card row) and one 10 yuan red packet.
    auto boxes = buttonsWithImage("checkBox_");
    ASSERT_FALSE(boxes.empty()) << texts();
    must({ { "tap", centre(boxes[0]) } });
    settle();
    EXPECT_EQ(buttonsWithImage("checkBox_selected").size(), 1u);
    must({ { "tap", "查看更多优惠" } });
    settle();
    // The plus of the first red-packet row, under the two card rows.
    std::vector<Json> plus;
    for (const auto& b : buttonsWithImage("saleplus"))
        if (b["frame"][1] > 70 + 139 + 167 && b["frame"][1] < 667 - 119)
            plus.push_back(b);
    ASSERT_FALSE(plus.empty()) << buttonsWithImage("saleplus");
    must({ { "tap", centre(plus[0]) } });
    EXPECT_FALSE(waitStartingWith("¥-").empty()); // the packet deducted

    // "下一步": the HUD while the seats lock, then the payment page with the order's amount.
    must({ { "tap", "下一步" } });
    waitFor("正在锁座，请稍后");
    const std::string total = waitStartingWith("合计：￥");
    EXPECT_FALSE(total.empty());
    EXPECT_NE(total.find(" 元"), std::string::npos) << total;
    // The pay types come with their own request ("加载支付方式" until then).
    for (const char* type : { "支付宝支付", "微信支付" })
        waitFor(type);

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
