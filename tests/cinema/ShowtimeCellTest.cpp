// The rules by which a showtime becomes a row of the showtime list.
#include "../support/ui/UiTest.h"
#include "cinema/ShowtimeCell.h"
#include "core/Tool.h"

#include <gtest/gtest.h>

namespace {

// Epoch milliseconds of a local time on a fixed day.
std::int64_t at(const std::string& hhmm) { return Tool::returnTimestamp("2026-06-12 " + hhmm + ":00") * 1000; }

// One price entry, in fen. Card id -1 marks the list price without a card: basic 3000 plus service
// 200 is shown as "¥32".
std::shared_ptr<displayPriceListModel> price(long card, const std::string& name, long basic, long service)
{
    auto p = std::make_shared<displayPriceListModel>();
    p->cinemaCardId = Number(card);
    p->cinemaCardName = name;
    p->priceBasic = Number(basic);
    p->priceService = Number(service);
    return p;
}

std::shared_ptr<ShowTimesModel> showtime(std::vector<std::shared_ptr<displayPriceListModel>> prices)
{
    auto s = std::make_shared<ShowTimesModel>();
    s->startPlayTime = Number(static_cast<long long>(at("19:30")));
    s->displayPriceList = std::move(prices);
    return s;
}

} // namespace

TEST(ShowtimeRow, PricesFromTheDisplayPriceList)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<displayPriceListModel>> prices;
        std::string price, cardName, secondPrice;
        bool struck;
        std::int64_t firstPrice;
        long cardId;
        std::int64_t servicePrice;
        std::string versionName;
    };
    // 4000 + 200 reads "原价 ¥42" and is struck when the second entry is the list price; a second
    // card shows its name unstruck. 2250 + 300 reads "¥25.5" and 2205 + 300 reads "¥25.05", so
    // trailing fen zeros are dropped. Only the first two entries count. The first gives
    // firstPrice, cardId, servicePrice and the version name, which is "非会员" without a card.
    const std::vector<Case> cases = {
        { "card, then the list price struck", { price(12, "金卡", 3000, 200), price(-1, "", 4000, 200) },
          "¥32", "金卡", "原价 ¥42", true, 3200, 12, 200, "金卡" },
        { "list price only", { price(-1, "", 4000, 0) }, "¥40", "", "", false, 4000, -1, 0, "非会员" },
        { "a second card is not struck", { price(12, "金卡", 3000, 0), price(15, "银卡", 3500, 0) },
          "¥30", "金卡", "银卡 ¥35", false, 3000, 12, 0, "金卡" },
        { "half yuan", { price(-1, "", 2250, 300) }, "¥25.5", "", "", false, 2550, -1, 300, "非会员" },
        { "five fen", { price(-1, "", 2205, 300) }, "¥25.05", "", "", false, 2505, -1, 300, "非会员" },
        { "entries after the second are not shown",
          { price(12, "金卡", 3000, 0), price(-1, "", 4000, 0), price(15, "银卡", 3500, 0) },
          "¥30", "金卡", "原价 ¥40", true, 3000, 12, 0, "金卡" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // textsFor only reads the model, so these rules are checked without a cell.
        auto t = ShowtimeCell::textsFor(*showtime(c.prices));
        EXPECT_EQ(t.price, c.price);
        EXPECT_EQ(t.cardName, c.cardName);
        EXPECT_EQ(t.secondPrice, c.secondPrice);
        EXPECT_EQ(t.secondPriceStruck, c.struck);
        ASSERT_TRUE(t.prices);
        EXPECT_EQ(t.prices->firstPrice, c.firstPrice);
        EXPECT_EQ(t.prices->cardId, c.cardId);
        EXPECT_EQ(t.prices->servicePrice, c.servicePrice);
        EXPECT_EQ(t.prices->strVersionName, c.versionName);
    }
}

TEST(ShowtimeRow, AShowtimeWithoutPricesShowsNoneAndCannotBeBought)
{
    // With no price entries there is no prices record, yet the start time still reads "19 : 30".
    auto t = ShowtimeCell::textsFor(*showtime({}));
    EXPECT_EQ(t.price, "");
    EXPECT_EQ(t.secondPrice, "");
    EXPECT_FALSE(t.prices);
    EXPECT_EQ(t.startTime, "19 : 30");
}

TEST(ShowtimeRow, TimesIconLanguageAndHall)
{
    struct Case {
        std::string start;
        std::optional<long long> end;
        std::optional<std::string> language, version, hallSize;
        std::string startText, endText, icon, languageAndVersion, hall;
    };
    // 06:00 and 17:59 get the day icon, 05:59 and 18:05 the night one. An end of 0 or none shows
    // nothing. Language and version are joined by "/" only when both are non-empty, and a hall
    // size is added in parentheses.
    const std::string night = "image_showtime_night.png", day = "image_showtime_morning.png";
    const std::vector<Case> cases = {
        { "05:59", at("08:10"), "国语", "3D", "80座", "05 : 59", "08:10散场", night, "国语/3D", "1号厅(80座)" },
        { "06:00", 0, "英语", std::nullopt, "", "06 : 00", "", day, "英语", "1号厅" },
        { "17:59", std::nullopt, std::nullopt, "IMAX 2D", std::nullopt, "17 : 59", "", day, "IMAX 2D", "1号厅" },
        { "18:05", at("20:30"), "", "", "巨幕", "18 : 05", "20:30散场", night, "", "1号厅(巨幕)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ShowTimesModel s;
        s.startPlayTime = Number(static_cast<long long>(at(c.start)));
        if (c.end)
            s.endPlayTime = Number(*c.end);
        s.language = c.language;
        s.versionDesc = c.version;
        s.hall = std::make_shared<HallModel>();
        s.hall->hallName = "1号厅";
        s.hall->hallSizeDesc = c.hallSize;
        auto t = ShowtimeCell::textsFor(s);
        EXPECT_EQ(t.startTime, c.startText);
        EXPECT_EQ(t.endTime, c.endText);
        EXPECT_EQ(t.icon, c.icon);
        EXPECT_EQ(t.languageAndVersion, c.languageAndVersion);
        EXPECT_EQ(t.hall, c.hall);
    }
}

TEST(ShowtimeRow, AReusedRowShowsNothingOfItsEarlierShowtime)
{
    auto full = showtime({ price(12, "金卡", 3000, 200), price(-1, "", 4000, 200) });
    full->endPlayTime = Number(static_cast<long long>(at("21:40")));
    full->language = "国语";
    full->versionDesc = "3D";
    full->hall = std::make_shared<HallModel>();
    full->hall->hallName = "2号厅";
    // The cell is first filled from a complete showtime with a non-zero space, so every label and
    // flag holds something.
    auto cell = ShowtimeCell::create("ShowtimeCell0");
    cell->setTexts(ShowtimeCell::textsFor(*full));
    cell->space = 15;
    cell->updateFrame();

    // The bare model has no start time or prices. Refilling from it must clear every label,
    // strike-through, icon, band and price field.
    ShowTimesModel bare;
    cell->setTexts(ShowtimeCell::textsFor(bare));
    cell->space = 0;
    cell->updateFrame();
    for (const auto& label : { cell->_labelPlayStartTime, cell->_labelPlayEndTime, cell->_labelLanguageAndVersion,
                               cell->_labelHallName, cell->_labelPrice, cell->_labelCardName })
        EXPECT_EQ(label->text(), "");
    EXPECT_EQ(cell->_labelOldPrice->text(), "");
    EXPECT_FALSE(cell->_labelOldPrice->strikeThroughEnabled());
    EXPECT_TRUE(cell->_imageShowtimeType->image().isNull());
    EXPECT_TRUE(cell->_nextDayBand->isHidden());
    EXPECT_FALSE(cell->hasPrice);
    EXPECT_EQ(cell->firstPrice, 0);
    EXPECT_EQ(cell->strVersionName, "");
}

TEST(ShowtimeRow, TheNextDayRowIsTheFirstStartBeforeSix)
{
    // All starts fall on the same fixed day, so only clock time and list order decide the result.
    auto make = [](std::vector<std::string> starts) {
        std::vector<std::shared_ptr<ShowTimesModel>> list;
        for (const auto& s : starts) {
            auto m = std::make_shared<ShowTimesModel>();
            m->startPlayTime = Number(static_cast<long long>(at(s)));
            list.push_back(m);
        }
        return list;
    };
    // The row is picked by list position: "00:30" is index 2 although it is the earliest time, and
    // "02:10" after it is not picked. "06:00" is not before six.
    EXPECT_EQ(ShowtimeCell::nextDayRow(make({ "10:00", "22:50", "00:30", "02:10" })), std::optional<size_t>(2));
    EXPECT_EQ(ShowtimeCell::nextDayRow(make({ "05:59" })), std::optional<size_t>(0));
    EXPECT_EQ(ShowtimeCell::nextDayRow(make({ "06:00", "23:59" })), std::nullopt);
}
