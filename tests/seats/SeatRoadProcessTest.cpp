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

    chooseTwoSeats();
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
