// The date wheels: what they show, how they move, and the day correction.
#include "KitTest.h"

#include "ExView/WheelDatePickerView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QDateTime>

using namespace kittest;
using namespace zqtest;

namespace {

// Fixture that fixes the wall clock and records every date the picker posts, as unpadded "y-m-d"
// strings, so tests can check both the selection and what was announced.
class DatePicker : public KitTest {
protected:
    void SetUp() override
    {
        // With the clock fixed, "the current year" is 2026 wherever the tests rely on it, for
        // example in the year wrap to 1926.
        KitTest::SetUp();
        // 2026-06-15 12:00 local time.
        RunLoop::main().setWallClockMillis(QDateTime(QDate(2026, 6, 15), QTime(12, 0)).toMSecsSinceEpoch());
        // The observer is registered with a weak pointer to token and with token's address. The
        // posted object is read as a Json array of year, month and day strings.
        observer = NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<const void>(token), token.get(), WheelDatePickerView::kDateNotification,
            [this](const Notification& n) {
                // any_cast on a pointer yields null instead of throwing when the object is not a
                // Json, and the ASSERT then reports the mismatch.
                const Json* date = std::any_cast<Json>(&n.object);
                ASSERT_TRUE(date);
                posted.push_back((*date)[0].get<std::string>() + "-" + (*date)[1].get<std::string>() + "-" +
                                 (*date)[2].get<std::string>());
            });
    }
    // Builds a picker and adds it to the root view so it is laid out, then sets the date. It
    // clears posted afterwards, so only posts caused by the test's own moves are checked.
    std::shared_ptr<WheelDatePickerView> picker(const std::string& date)
    {
        auto p = WheelDatePickerView::create(Rect(0, 300, 375, 170 + 18));
        root->view()->addSubview(p);
        p->setCtrlDate(date);
        posted.clear();
        return p;
    }
    // Moves a wheel by whole rows the way a drag past the rest position does (+ down the list).
    static void step(const std::shared_ptr<MXSCycleScrollView>& wheel, int rows)
    {
        // At rest the wheel's offset is one row height (the drag test checks this). An offset of
        // 2h+1 therefore lies more than a row below rest, and 0 a row above. Each call moves one
        // row, so the loop repeats |rows| times.
        const double h = wheel->rowHeight();
        for (int i = 0; i < std::abs(rows); ++i)
            wheel->scrollView()->setContentOffset(Point(0, rows > 0 ? 2 * h + 1 : 0));
    }
    // Reads the labels of curViews 1 to 5, the five rows the test treats as on screen. The third
    // string is the middle, selected row, as in 1986…1990 around 1988.
    static std::vector<std::string> visible(const std::shared_ptr<MXSCycleScrollView>& wheel)
    {
        std::vector<std::string> texts;
        for (std::size_t i = 1; i <= 5; ++i)
            texts.push_back(std::dynamic_pointer_cast<Label>(wheel->curViews()[i])->text());
        return texts;
    }
    // Reads the picker's own selection in the same unpadded form as posted, for example
    // "1988-8-18".
    std::string selected(const std::shared_ptr<WheelDatePickerView>& p)
    {
        int y, m, d;
        p->selectedDate(y, m, d);
        return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
    }
    std::shared_ptr<int> token = std::make_shared<int>(0);
    NotificationCenter::ObserverId observer = 0;
    std::vector<std::string> posted;
};

using Texts = std::vector<std::string>;

} // namespace

// The date 1988-08-18 centres 1988, 8 and 18, with two neighbours on each side on every wheel. The
// selected label is drawn in 17 pt white.
TEST_F(DatePicker, WheelsShowTheGivenDateInTheMiddle)
{
    auto p = picker("1988-08-18");
    EXPECT_EQ(p->minYear(), 1926);
    EXPECT_EQ(p->nDay(), 18);
    EXPECT_EQ(visible(p->yearScrollView()), (Texts{"1986 ", "1987 ", "1988 ", "1989 ", "1990 "}));
    EXPECT_EQ(visible(p->monthScrollView()), (Texts{"6 ", "7 ", "8 ", "9 ", "10 "}));
    EXPECT_EQ(visible(p->dayScrollView()), (Texts{"16 ", "17 ", "18 ", "19 ", "20 "}));
    EXPECT_EQ(selected(p), "1988-8-18");
    auto middle = std::dynamic_pointer_cast<Label>(p->dayScrollView()->selectedView());
    EXPECT_EQ(middle->font().size(), 17);
    EXPECT_EQ(middle->textColor(), Color::white());
}

TEST_F(DatePicker, WheelsWrapAround)
{
    // January sits in the middle with 11 and 12 before it. One row up brings December, and the
    // picker posts the new month with the day kept.
    auto p = picker("2000-01-05");
    EXPECT_EQ(visible(p->monthScrollView()), (Texts{"11 ", "12 ", "1 ", "2 ", "3 "}));
    step(p->monthScrollView(), -1);
    EXPECT_EQ(visible(p->monthScrollView()), (Texts{"10 ", "11 ", "12 ", "1 ", "2 "}));
    EXPECT_EQ(posted.back(), "2000-12-5");

    auto q = picker("2026-03-03");
    // One row down from 2026, the last year, wraps to 1926, the first.
    step(q->yearScrollView(), 1);
    EXPECT_EQ(selected(q), "1926-3-3") << "past the current year comes the first year";
    EXPECT_EQ(posted.back(), "1926-3-3");
}

// Each case sets a start date, moves one wheel and expects the day clamped to the new month's
// length. For example, 2001-05-31 moved back a month gives 4-30, and 2004-02-29 moved forward a
// year gives 2005-2-28.
TEST_F(DatePicker, ImpossibleDaysAreCorrectedWhicheverWheelMoves)
{
    struct Case {
        const char* name;
        const char* start;
        char wheel; // y, m, d
        int rows;
        const char* expected;
    } cases[] = {
        {"31 chosen in April", "2001-04-30", 'd', 1, "2001-4-30"},
        {"29 chosen in a common February", "2001-02-28", 'd', 1, "2001-2-28"},
        {"29 chosen in a leap February", "2004-02-28", 'd', 1, "2004-2-29"},
        {"30 chosen in a leap February", "2004-02-29", 'd', 1, "2004-2-29"},
        {"a 30-day month reached with day 31", "2001-05-31", 'm', -1, "2001-4-30"},
        {"February reached with day 31", "2001-03-31", 'm', -1, "2001-2-28"},
        {"a common year reached with Feb 29", "2004-02-29", 'y', 1, "2005-2-28"},
        {"a month change that keeps the day", "2001-05-15", 'm', 1, "2001-6-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = picker(c.start);
        // Picks the wheel by the case's letter; any letter other than y or m means the day wheel.
        auto wheel = c.wheel == 'y' ? p->yearScrollView() : c.wheel == 'm' ? p->monthScrollView() : p->dayScrollView();
        step(wheel, c.rows);
        EXPECT_EQ(selected(p), c.expected) << "the day wheel shows the corrected day";
        ASSERT_FALSE(posted.empty());
        // Every post must be a real calendar date, not only the last one. The picker may not first
        // post, say, 2001-2-29 and correct it afterwards; QDate::isValid rejects such dates.
        for (const auto& date : posted) {
            const QStringList parts = QString::fromStdString(date).split('-');
            EXPECT_TRUE(QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()).isValid())
                << "never posts an impossible date: " << date;
        }
        EXPECT_EQ(posted.back(), c.expected);
        // Removes each picker so that the cases do not pile up on the root view.
        p->removeFromSuperview();
    }
}

TEST_F(DatePicker, ADragMovesTheWheelAndSnapsBack)
{
    auto p = picker("1988-08-18");
    auto wheel = p->dayScrollView();
    const Point centre = wheel->convertPointTo(Point(wheel->width() / 2, wheel->height() / 2), nullptr);
    // Up by a little over one row: the next day comes to the middle.
    drag(centre, Point(centre.x, centre.y - wheel->rowHeight() - 10), 12, 0.6);
    // The extra second lets the drag settle and snap to a row before the selection is read.
    advance(1);
    EXPECT_EQ(selected(p), "1988-8-19");
    // The snapped rest position is an offset of one row height, the same rest position that step
    // relies on.
    EXPECT_NEAR(wheel->scrollView()->contentOffset().y, wheel->rowHeight(), 0.5) << "back at rest";
    EXPECT_EQ(posted.back(), "1988-8-19");
}
