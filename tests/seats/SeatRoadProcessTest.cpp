// The seat road in the built app, driven through `zentiq --drive` as a child process against
// the dev server: signed in, from the home's buy button to the showtimes, a showtime's seat
// map, "下一步" without a seat, two seats with the strip and the price line, the concession
// page with a quantity, the order confirmation, and back to the seats as they were left.
#include "SeatProcess.h"

using apptest::contains;

namespace {

class SeatRoad : public apptest::SeatProcess {
protected:
};

} // namespace

TEST_F(SeatRoad, FromTheShowtimesToTheConcessionPageAndBack)
{
    seedSignedIn();
    startApp();
    waitFor("购票  ");
    settle();
    must({ { "tap", "购票  " } });
    waitFor("1号厅(巨幕)");
    settle();
    must({ { "tap", "1号厅(巨幕)" } });
    waitFor("下一步");
    settle();
    Json seen = texts();
    for (const char* text : { "银幕", "已选", "可选", "不可选", "情侣", "星光影城（东直门店）" })
        EXPECT_TRUE(contains(seen, text)) << text << " " << seen;

    must({ { "tap", "下一步" } });
    waitFor("请选定座位.");
    ASSERT_TRUE(waitGone("请选定座位.")); // the tip would take the next tap

    chooseTwoSeats();
    const std::string price = waitStartingWith("金卡价：￥");
    EXPECT_FALSE(price.empty());
    seen = texts();
    size_t strip = 0;
    for (const auto& t : seen) { // "3排17座": a notice's text may mention a "排期"
        const std::string text = t.get<std::string>();
        strip += text.find("排") != std::string::npos && text.size() > 3 && text.compare(text.size() - 3, 3, "座") == 0;
    }
    EXPECT_EQ(strip, 2u) << seen;

    // The concession page, one item added.
    must({ { "tap", "下一步" } });
    const std::string total = waitStartingWith("合计：¥");
    EXPECT_FALSE(total.empty());
    settle();
    Json plus;
    for (const auto& b : all("Button"))
        if (b.value("image", "").rfind("saleplus", 0) == 0 && (plus.is_null() || b["frame"][1] < plus["frame"][1]))
            plus = b;
    ASSERT_TRUE(plus.is_object());
    must({ { "tap", centre(plus) } });
    EXPECT_FALSE(waitStartingWith("合计 : ¥").empty());
    EXPECT_TRUE(contains(texts(), "1"));

    // "下一步" opens the order confirmation; back from it to the concession page, then to the
    // seats as they were left.
    must({ { "tap", { 375 - 36.5, 667 - 36.5 } } });
    waitFor("实付 :");
    settle();
    must({ { "tap", { 36.5, 667 - 36.5 } } });
    EXPECT_FALSE(waitStartingWith("合计 : ¥").empty());
    settle();
    must({ { "tap", { 36.5, 667 - 36.5 } } });
    waitFor("下一步");
    EXPECT_TRUE(contains(texts(), price));

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
