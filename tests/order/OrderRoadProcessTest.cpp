// The order road in the built app, driven through `zentiq --drive` as a child process against
// the dev server: signed in, a showtime's seat map, two seats, the concession page, the order
// confirmation with the count card and a red packet applied, "下一步", the seat lock scripted
// to come after two polls, and the payment page with the amount the server agreed to.
#include "../cinema/AppProcess.h"

#include <map>

namespace {

// This test's block of loopback addresses: 127.0.25.10-99.
class OrderRoad : public apptest::AppProcess {
protected:
    std::string addressBlock() const override { return "127.0.25."; }

    void must(const Json& command)
    {
        Json a = ask(command);
        ASSERT_EQ(a["ok"], true) << command.dump() << " → " << a.dump() << "\n" << texts().dump();
    }
    // The first text on screen starting with `prefix`, waiting up to `seconds`.
    std::string waitPrefix(const std::string& prefix, double seconds)
    {
        for (double waited = 0; waited <= seconds; waited += 0.5) {
            for (const auto& t : texts())
                if (t.get<std::string>().rfind(prefix, 0) == 0)
                    return t.get<std::string>();
            ask({ { "wait", 0.5 } });
        }
        ADD_FAILURE() << "nothing starting with " << prefix << ": " << texts().dump();
        return {};
    }
    static void collect(const Json& view, const std::function<bool(const Json&)>& pick, std::vector<Json>& out)
    {
        if (pick(view))
            out.push_back(view);
        for (const auto& s : view.value("subviews", Json::array()))
            collect(s, pick, out);
    }
    std::vector<Json> all(const std::function<bool(const Json&)>& pick)
    {
        std::vector<Json> out;
        const Json answer = ask({ { "tree", true } });
        for (const auto& w : answer.value("tree", Json::array()))
            collect(w, pick, out);
        return out;
    }
    std::vector<Json> buttonsWithImage(const std::string& prefix)
    {
        auto found = all([&](const Json& v) { return v.value("class", "") == "Button" && v.value("image", "").rfind(prefix, 0) == 0; });
        std::sort(found.begin(), found.end(), [](const Json& a, const Json& b) { return a["frame"][1] < b["frame"][1]; });
        return found;
    }
    static Json centre(const Json& v)
    {
        const Json& f = v["frame"];
        return { f[0].get<double>() + f[2].get<double>() / 2, f[1].get<double>() + f[3].get<double>() / 2 };
    }
    // A POST to one of the dev server's own switches.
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
    // Two free seats in the middle of six in a row, so that no single seat is left.
    void chooseTwoSeats()
    {
        std::vector<Json> pair;
        std::map<long, std::vector<Json>> rows;
        for (const auto& b : all([](const Json& v) { return v.value("class", "") == "SeatUIButton"; })) {
            const Json& f = b["frame"];
            if (f[1] > 215 && f[1].get<double>() + f[3].get<double>() < 517 && f[0] > 0 && f[0].get<double>() + f[2].get<double>() < 355)
                rows[std::lround(f[1].get<double>())].push_back(b);
        }
        for (auto& [y, row] : rows) {
            std::sort(row.begin(), row.end(), [](const Json& a, const Json& b) { return a["frame"][0] < b["frame"][0]; });
            std::vector<Json> run;
            for (const auto& b : row) {
                const bool free = b["enabled"] == true && b["selected"] == false && b["frame"][2] < 40;
                const bool next = !run.empty()
                                  && b["frame"][0].get<double>() - run.back()["frame"][0].get<double>() < b["frame"][2].get<double>() * 1.6;
                if (!free)
                    run.clear();
                else if (next)
                    run.push_back(b);
                else
                    run = { b };
                if (run.size() == 6 && pair.empty())
                    pair = { run[2], run[3] };
            }
        }
        ASSERT_EQ(pair.size(), 2u) << "no six free seats side by side";
        const double gap = pair[1]["frame"][0].get<double>() - pair[0]["frame"][0].get<double>();
        must({ { "tap", centre(pair[0]) } });
        must({ { "wait", 1.3 } });
        // Zoomed to the first seat: its neighbour is the free seat right of the chosen one.
        Json chosen;
        for (const auto& b : all([](const Json& v) { return v.value("class", "") == "SeatUIButton" && v["selected"] == true; }))
            chosen = b;
        ASSERT_TRUE(chosen.is_object());
        must({ { "tap", Json { chosen["frame"][0].get<double>() + gap * 1.5 + chosen["frame"][2].get<double>() / 2, centre(chosen)[1] } } });
        must({ { "wait", 1.3 } });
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
    bool orderId = false;
    for (const auto& t : texts())
        orderId = orderId || t.get<std::string>().find("ZQTKT") != std::string::npos;
    EXPECT_TRUE(orderId) << texts();

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
