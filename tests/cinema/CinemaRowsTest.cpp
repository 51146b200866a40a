// The two cinema rows: distance texts, the current cinema's block and reuse.
#include "../support/ui/UiTest.h"
#include "cinema/CinemaRowParts.h"
#include "cinema/MineCinemaTableViewCell.h"
#include "cinema/SearchResultTableViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

// A distance has a text only when it is present and nonzero. Below 1000 it reads "<Nm"; from 1000
// up it reads in kilometers with two decimals, so 1234 gives "<1.23km". Both row kinds hide their
// label when the text is absent.
TEST(CinemaRows, DistanceText)
{
    struct Case {
        std::optional<Number> distance;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        { std::nullopt, std::nullopt }, { Number(0), std::nullopt },      { Number(350), "<350m" },
        { Number(999), "<999m" },       { Number(1000), "<1.00km" },       { Number(1234), "<1.23km" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("hidden"));
        EXPECT_EQ(cinemaDistanceText(c.distance), c.text);
        CinemaModel model;
        model.distance = c.distance;
        SearchResultTableViewCell search("Cell");
        search.setCellText(model);
        EXPECT_EQ(search.distanceLabel()->isHidden(), !c.text);
        auto mine = MineCinemaTableViewCell::create();
        mine->cellText(model);
        EXPECT_EQ(mine->labelDistance()->isHidden(), !c.text);
        if (c.text)
            EXPECT_EQ(mine->labelDistance()->text(), *c.text);
    }
}

// Reusing one mine-cinema cell for the current cinema and then another must reset everything the
// current cinema's row set.
TEST(CinemaRows, CurrentCinemaRowReusedForAnotherLosesItsBlock)
{
    const double W = Device::current().screenWidth();
    CinemaModel current;
    current.cinemaName = "星光影城（东直门店）";
    current.defaultCinema = Number(1);
    current.joinCount = Number(2316);
    current.max = Number(1);
    current.canBuyGoods = Number(1);
    CinemaModel other;
    other.cinemaName = "华影国际影城（望京店）";
    other.max = Number(1);
    other.joinCount = Number(5);

    // The current cinema's row shows the "[当前]" tag, the people line and the IMAX tag, and hides
    // the switch button. Its title sits at y 30, its border line at 139.5, and the goods icon 120
    // from the right edge.
    auto cell = MineCinemaTableViewCell::create();
    cell->cellText(current);
    EXPECT_EQ(cell->labelDefault()->text(), "[当前]");
    EXPECT_FALSE(cell->labelArrowPeople()->isHidden());
    EXPECT_EQ(cell->labelArrowPeople()->text(), "周围有 2316 人常去这个影院");
    EXPECT_FALSE(cell->labelMax()->isHidden());
    EXPECT_TRUE(cell->btnChangeCinema()->isHidden());
    EXPECT_EQ(cell->labelTitle()->frame(), Rect(15, 30, W - 130, 14));
    EXPECT_EQ(cell->viewBorderLine()->frame(), Rect(15, 139.5, W, 0.5));
    EXPECT_EQ(cell->imageViewGoods()->frame(), Rect(W - 120, 29, 17, 17));
    EXPECT_FALSE(cell->imageViewGoods()->isHidden());
    EXPECT_TRUE(cell->imageViewPiao()->isHidden());

    // Another cinema's row clears the tag, hides the people line, shows the switch button and
    // shrinks, with the border line at 69.5. The title moves to y 18 and the ticket icon sits 88
    // from the right edge.
    cell->cellText(other);
    EXPECT_EQ(cell->labelDefault()->text(), "");
    EXPECT_TRUE(cell->labelArrowPeople()->isHidden());
    EXPECT_TRUE(cell->labelMax()->isHidden()); // IMAX only on the current cinema's row
    EXPECT_FALSE(cell->btnChangeCinema()->isHidden());
    EXPECT_EQ(cell->labelTitle()->frame(), Rect(15, 18, W - 130, 14));
    EXPECT_EQ(cell->labelAddress()->frame(), Rect(15, 41, W - 180, 12));
    EXPECT_EQ(cell->viewBorderLine()->frame(), Rect(15, 69.5, W, 0.5));
    EXPECT_EQ(cell->imageViewPiao()->frame(), Rect(W - 88, 17, 17, 17));

    // A join count of 0 hides the people line even on the current cinema's row, while the tag
    // stays.
    current.joinCount = Number(0);
    cell->cellText(current);
    EXPECT_EQ(cell->labelDefault()->text(), "[当前]");
    EXPECT_TRUE(cell->labelArrowPeople()->isHidden());
}

// For 36 the line is "周围有 36 人常去这个影院". Indexes 0 to 3, including the blank before the count, are
// 12-point gray. The count at 4 and 5 is bold 14-point white. Indexes 7 to 13 are 12-point gray
// again.
TEST(CinemaRows, PeopleLineStylesItsThreeRanges)
{
    const AttributedString text = MineCinemaTableViewCell::peopleText(36);
    auto at = [&](long index) { return text.attributesAt(index); };
    EXPECT_EQ(at(0).font->pointSize(), 12);
    EXPECT_EQ(at(3).color, Color::rgb(172, 172, 172));
    EXPECT_TRUE(at(4).font->isBold());
    EXPECT_EQ(at(5).font->pointSize(), 14);
    EXPECT_EQ(at(5).color, Color::white());
    EXPECT_FALSE(at(6).font.has_value()); // the blank after the count keeps the label's style
    EXPECT_EQ(at(7).font->pointSize(), 12);
    EXPECT_EQ(at(13).color, Color::rgb(172, 172, 172));
}

// The edit notification's "YES" shows the cell's tick image and "NO" hides it again. A search row
// treats a checked value of 1 as selected and no value as unchecked, and each state has its own
// image.
TEST(CinemaRows, EditNotificationAndTicks)
{
    auto cell = MineCinemaTableViewCell::create();
    EXPECT_TRUE(cell->imageViewCheck()->isHidden());
    NotificationCenter::defaultCenter().post(MineCinemaTableViewCell::kEditNotification, Json { { "edit", "YES" } });
    EXPECT_FALSE(cell->imageViewCheck()->isHidden());
    NotificationCenter::defaultCenter().post(MineCinemaTableViewCell::kEditNotification, Json { { "edit", "NO" } });
    EXPECT_TRUE(cell->imageViewCheck()->isHidden());

    SearchResultTableViewCell search("Cell");
    search.setChecked(Number(1));
    EXPECT_EQ(search.checkImageView()->image().loadedName(), "checkBox_selected.png");
    search.setChecked(std::nullopt);
    EXPECT_FALSE(search.isChecked());
    EXPECT_EQ(search.checkImageView()->image().loadedName(), "album_defult.png");
}
