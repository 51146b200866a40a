// The seat road in the built app, driven through `zentiq --drive` as a child process against
// the dev server: signed in, from the home's buy button to the showtimes, a showtime's seat
// map, "下一步" without a seat, two seats with the strip and the price line, the concession
// page with a quantity, the order confirmation, and back to the seats as they were left.
#include "../cinema/AppProcess.h"

#include <map>

using apptest::contains;

namespace {

// This test's block of loopback addresses: 127.0.23.10-99.
class SeatRoad : public apptest::AppProcess {
protected:
    std::string addressBlock() const override { return "127.0.23."; }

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
    static void collect(const Json& view, const std::string& cls, std::vector<Json>& out)
    {
        if (view.value("class", "") == cls)
            out.push_back(view);
        for (const auto& s : view.value("subviews", Json::array()))
            collect(s, cls, out);
    }
    std::vector<Json> all(const std::string& cls)
    {
        std::vector<Json> out;
        const Json answer = ask({ { "tree", true } });
        for (const auto& w : answer.value("tree", Json::array()))
            collect(w, cls, out);
        return out;
    }
    static Json centre(const Json& v)
    {
        const Json& f = v["frame"];
        return { f[0].get<double>() + f[2].get<double>() / 2, f[1].get<double>() + f[3].get<double>() / 2 };
    }
};

} // namespace

TEST_F(SeatRoad, FromTheShowtimesToTheConcessionPageAndBack)
{
    seedSignedIn();
    startApp();
    must({ { "waitFor", "购票  " }, { "timeout", 20 } });
    must({ { "wait", 1 } });
    must({ { "tap", "购票  " } });
    must({ { "waitFor", "1号厅(巨幕)" }, { "timeout", 15 } });
    must({ { "wait", 1 } });
    must({ { "tap", "1号厅(巨幕)" } });
    must({ { "waitFor", "下一步" }, { "timeout", 15 } });
    must({ { "wait", 1.5 } });
    Json seen = texts();
    for (const char* text : { "银幕", "已选", "可选", "不可选", "情侣", "星光影城（东直门店）" })
        EXPECT_TRUE(contains(seen, text)) << text << " " << seen;

    must({ { "tap", "下一步" } });
    must({ { "waitFor", "请选定座位." }, { "timeout", 3 } });
    must({ { "wait", 1.2 } });

    // Two free seats in the middle of six in a row, so that no single seat is left.
    std::vector<Json> pair;
    {
        std::map<long, std::vector<Json>> rows;
        for (const auto& b : all("SeatUIButton")) {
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
    }
    ASSERT_EQ(pair.size(), 2u) << "no six free seats side by side";
    const double gap = pair[1]["frame"][0].get<double>() - pair[0]["frame"][0].get<double>();
    must({ { "tap", centre(pair[0]) } });
    must({ { "wait", 1.3 } });
    // Zoomed to the first seat: its neighbour is the free seat right of the chosen one.
    Json chosen;
    for (const auto& b : all("SeatUIButton"))
        if (b["selected"] == true)
            chosen = b;
    ASSERT_TRUE(chosen.is_object());
    Json neighbour = { chosen["frame"][0].get<double>() + gap * 1.5 + chosen["frame"][2].get<double>() / 2,
                       centre(chosen)[1] };
    must({ { "tap", neighbour } });
    must({ { "wait", 1.3 } });
    const std::string price = waitPrefix("金卡价：￥", 3);
    EXPECT_FALSE(price.empty());
    seen = texts();
    size_t strip = 0;
    for (const auto& t : seen)
        strip += t.get<std::string>().find("排") != std::string::npos;
    EXPECT_EQ(strip, 2u) << seen;

    // The concession page, one item added.
    must({ { "tap", "下一步" } });
    const std::string total = waitPrefix("合计：¥", 15);
    EXPECT_FALSE(total.empty());
    must({ { "wait", 1 } });
    Json plus;
    for (const auto& b : all("Button"))
        if (b.value("image", "").rfind("saleplus", 0) == 0 && (plus.is_null() || b["frame"][1] < plus["frame"][1]))
            plus = b;
    ASSERT_TRUE(plus.is_object());
    must({ { "tap", centre(plus) } });
    EXPECT_FALSE(waitPrefix("合计 : ¥", 3).empty());
    EXPECT_TRUE(contains(texts(), "1"));

    // "下一步" opens the order confirmation; back from it to the concession page, then to the
    // seats as they were left.
    must({ { "tap", { 375 - 36.5, 667 - 36.5 } } });
    must({ { "waitFor", "实付 :" }, { "timeout", 15 } });
    must({ { "wait", 1 } });
    must({ { "tap", { 36.5, 667 - 36.5 } } });
    EXPECT_FALSE(waitPrefix("合计 : ¥", 5).empty());
    must({ { "wait", 1 } });
    must({ { "tap", { 36.5, 667 - 36.5 } } });
    must({ { "waitFor", "下一步" }, { "timeout", 5 } });
    EXPECT_TRUE(contains(texts(), price));

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
