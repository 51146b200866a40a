/*
 * Checks a table view against one object that is both its data source and its delegate. The
 * fixture builds a 320 by 440 table over a given number of rows and lays it out at once. Each test
 * then scrolls, selects, inserts or taps, and reads back cells, offsets and the counters the data
 * source keeps. The table asks for the height of every row but builds cells only for rows on
 * screen, and dequeues cells again as rows come and go. Selection and indices must follow rows
 * across reuse and updates, and updates that disagree with the data source must end in a reload.
 */
#include "ListsTestSupport.h"

#include "platform/ui/TableView.h"

#include <set>

using namespace lists;

namespace {

// A list of numbered rows whose cells show "row N"; it counts what the table asks.
struct TableRows : TableViewDataSource, TableViewDelegate {
    // Cell texts, indexed by row. Tests edit this vector before announcing an update, so the table
    // sees the new count when it asks again.
    std::vector<std::string> items;
    // Incremented on every height request, so it shows how many rows the table measured. A test
    // resets it before a reload.
    long heightCalls = 0;
    // Counts only cells made because dequeueing returned none, so it shows how many cells the
    // table ever holds at once.
    long cellsMade = 0;
    // Rows in the order the delegate was told of each selection and deselection.
    std::vector<IndexPath> selected, deselected;
    // One height for all rows: 440 points of table at 44 each give ten visible rows.
    double height = 44;

    explicit TableRows(int n)
    {
        for (int i = 0; i < n; ++i)
            items.push_back("row " + std::to_string(i));
    }
    long tableViewNumberOfRowsInSection(TableView&, long) override { return long(items.size()); }
    // Dequeues with the same identifier the new cell is made with, so cells leaving the screen
    // come back here instead of being built again. The text is set on every call, whether the cell
    // is new or reused.
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override
    {
        auto cell = t.dequeueReusableCellWithIdentifier("Cell");
        if (!cell) {
            cell = TableViewCell::create(TableViewCellStyle::Default, "Cell");
            ++cellsMade;
        }
        cell->textLabel()->setText(items[std::size_t(p.row)]);
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        ++heightCalls;
        return height;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& p) override { selected.push_back(p); }
    void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath& p) override { deselected.push_back(p); }
};

class TableViewTest : public ListsTest {
protected:
    // The table joins the window after its data source and delegate are set. layoutIfNeeded then
    // lays it out at once, so tests can read cells without running the loop.
    void make(int rows)
    {
        data = std::make_shared<TableRows>(rows);
        table = TableView::create({0, 0, 320, 440});
        table->setDataSource(data);
        table->setDelegate(data);
        window->addSubview(table);
        table->layoutIfNeeded();
    }
    // Texts of the visible cells in the order visibleCells returns them; the tests expect that
    // order to be top to bottom.
    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> out;
        for (auto& c : table->visibleCells())
            out.push_back(c->textLabel()->text());
        return out;
    }
    std::shared_ptr<TableRows> data;
    std::shared_ptr<TableView> table;
};

} // namespace

TEST_F(TableViewTest, AsksEveryHeightButBuildsOnlyVisibleRowsAndReusesThem)
{
    make(1000);
    // Each of the 1000 rows is measured once, giving 1000 * 44 = 44000 points of content.
    EXPECT_EQ(data->heightCalls, 1000);
    EXPECT_EQ(table->contentSize().height, 44000);
    EXPECT_EQ(table->visibleCells().size(), 10u); // 440 / 44
    EXPECT_EQ(data->cellsMade, 10);

    // Scrolling far down brings rows 500.. on screen with the same cell objects.
    std::set<TableViewCell*> before;
    for (auto& c : table->visibleCells())
        before.insert(c.get());
    // The offset 22010 lies 10 points inside row 500, which starts at 22000. The 440-point view
    // ends at 22450, 10 points into row 510, so rows 500 to 510 make 11 cells.
    table->setContentOffset({0, 500 * 44 + 10});
    auto texts = shownTexts();
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts.front(), "row 500");
    EXPECT_EQ(texts.back(), "row 510");
    // At most one cell beyond the first ten is built, because rows that left the screen hand their
    // cells back.
    EXPECT_LE(data->cellsMade, 11);
    for (auto& c : table->visibleCells())
        EXPECT_EQ(c->superview().get(), table.get());
    // y 22050 falls in row 501, which spans 22044 to 22088.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 500 * 44 + 50}), (IndexPath{0, 501}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), nullptr); // off screen

    // A reload asks every height again.
    data->heightCalls = 0;
    table->reloadData();
    EXPECT_EQ(data->heightCalls, 1000);
}

TEST_F(TableViewTest, AReusedCellKeepsNothingOfItsLastRow)
{
    make(100);
    // Row 0 is selected and its cell highlighted, so both states sit on the cell object that is
    // reused later.
    table->selectRowAtIndexPath(IndexPath{0, 0}, false);
    auto first = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isSelected());
    first->setHighlighted(true);

    // Row 0 leaves the screen; its cell comes back for another row, reset.
    table->setContentOffset({0, 44 * 20});
    bool reused = false;
    for (auto& c : table->visibleCells()) {
        if (c != first)
            continue;
        reused = true;
        EXPECT_FALSE(c->isSelected());
        EXPECT_FALSE(c->isHighlighted());
        // The reused cell is matched to its row through the table, and its text must be that row's
        // text, not row 0's.
        auto path = table->indexPathForCell(c);
        ASSERT_TRUE(path);
        EXPECT_EQ(c->textLabel()->text(), "row " + std::to_string(path->row));
    }
    EXPECT_TRUE(reused);
    // The selection belongs to the row, not to the cell.
    table->setContentOffset({0, 0});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0}));
}

TEST_F(TableViewTest, InsertKeepsCellsAndSelectionWithTheirRowsAndFadesNewOnesIn)
{
    make(5);
    // Row 1's cell is kept so the test can check that the same object ends up at row 3 after two
    // rows go in above it.
    auto cellOfRow1 = table->cellForRowAtIndexPath({0, 1});
    table->selectRowAtIndexPath(IndexPath{0, 2}, false);

    // The data changes first. The insert then announces rows 1 and 2, which shift old row 1 to
    // index 3 and the selected row 2 to index 4.
    data->items.insert(data->items.begin() + 1, {"new a", "new b"});
    table->insertRowsAtIndexPaths({{0, 1}, {0, 2}}, TableViewRowAnimation::Fade);

    EXPECT_EQ(table->numberOfRowsInSection(0), 7);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), cellOfRow1);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));
    std::vector<std::string> expected = {"row 0", "new a", "new b", "row 1", "row 2", "row 3", "row 4"};
    EXPECT_EQ(shownTexts(), expected);
    auto fresh = table->cellForRowAtIndexPath({0, 1});
    EXPECT_EQ(fresh->alpha(), 1); // the model value; the fade runs 0.3 s on screen
    // The fade is an animation on the cell, not its alpha. Advancing the main loop 0.5 s, past the
    // 0.3 s fade, lets it finish.
    EXPECT_TRUE(fresh->hasAnimations());
    RunLoop::main().advance(0.5);
    EXPECT_FALSE(fresh->hasAnimations());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4})->textLabel()->text(), "row 2");
    // With rows of 44 and no header, row 6 starts at 6 * 44 = 264.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 6}).y(), 6 * 44);
}

TEST_F(TableViewTest, AnUpdateThatDoesNotMatchTheDataSourceReloadsInsteadOfBreaking)
{
    make(5);
    // The cases run in order on the same table and data, so rows added by earlier cases stay.
    // After all four the data has 5 + 0 + 2 + 1 + 1 = 9 rows.
    struct Case {
        const char* what;
        int addToData;
        std::vector<IndexPath> inserted;
    } cases[] = {
        {"rows announced but not added", 0, {{0, 5}}},
        {"rows added but not announced", 2, {}},
        {"a row past the end", 1, {{0, 9}}},
        {"a section that does not exist", 1, {{3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.addToData; ++i)
            data->items.push_back("extra");
        table->beginUpdates();
        table->insertRowsAtIndexPaths(c.inserted, TableViewRowAnimation::Fade);
        table->endUpdates();
        EXPECT_EQ(table->numberOfRowsInSection(0), long(data->items.size()));
        // The expected count is the row count capped at the ten rows that fit in the view.
        EXPECT_EQ(shownTexts().size(), std::min<std::size_t>(data->items.size(), 10));
    }
    // Deleting and inserting in one update.
    auto cellOfRow0 = table->cellForRowAtIndexPath({0, 0});
    // Data and announcements agree here: the old row 1 goes and a new row 0 comes in, so the old
    // row 0 ends at index 1 with the same cell.
    data->items.erase(data->items.begin() + 1);
    data->items.insert(data->items.begin(), "first");
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::None);
    table->insertRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::None);
    table->endUpdates();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), cellOfRow0);
    EXPECT_EQ(shownTexts()[0], "first");
}

TEST_F(TableViewTest, TapsSelectRowsAndATapOnAMovingListOnlyStopsIt)
{
    make(100);
    // The taps land mid-row at y 108 and 240, that is in rows 2 and 5. The second selection
    // deselects row 2, so only one row stays selected.
    tapAt(*window, {100, 44 * 2 + 20});
    tapAt(*window, {100, 44 * 5 + 20});
    EXPECT_EQ(data->selected, (std::vector<IndexPath>{{0, 2}, {0, 5}}));
    EXPECT_EQ(data->deselected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 5})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());

    // After the drag the list is still moving. The tap at y 200 must only stop it, so no third
    // selection is recorded.
    drag(*window, {100, 400}, {100, 100}, 4);
    ASSERT_TRUE(table->isDecelerating());
    tapAt(*window, {100, 200});
    EXPECT_EQ(data->selected.size(), 2u);
    EXPECT_FALSE(table->isDecelerating());

    // With selection turned off, a tap on a still list selects nothing either.
    table->setAllowsSelection(false);
    tapAt(*window, {100, 200});
    EXPECT_EQ(data->selected.size(), 2u);
}

TEST_F(TableViewTest, HeaderViewsAndScrollPositions)
{
    make(50);
    table->setTableHeaderView(View::create({0, 0, 320, 100}));
    // A 100-point header pushes row 0 down by 100 and adds 100 to the content height: 100 + 2200 =
    // 2300.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).y(), 100);
    EXPECT_EQ(table->contentSize().height, 100 + 50 * 44);
    // 340 points remain under the header: 7 full rows of 44 and part of an eighth.
    EXPECT_EQ(table->visibleCells().size(), 8u); // rows under the 100-point header

    // Top puts row 10's top (100 + 440 = 540) at the view's top. Bottom puts its bottom (584) at
    // the view's bottom: 584 - 440 = 144. Middle puts row 20's centre (1002) 220 points down the
    // view. Top for row 49 would need 2256, but the largest offset is 2300 - 440 = 1860.
    struct Case {
        TableViewScrollPosition position;
        long row;
        double expectedOffset;
    } cases[] = {
        {TableViewScrollPosition::Top, 10, 100 + 440},
        {TableViewScrollPosition::Bottom, 10, 100 + 11 * 44 - 440},
        {TableViewScrollPosition::Middle, 20, 100 + 20 * 44 + 22 - 220},
        {TableViewScrollPosition::Top, 49, 100 + 50 * 44 - 440}, // clamped to the end
    };
    for (auto c : cases) {
        table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.expectedOffset);
        // After each scroll the target row must have a cell, that is, be on screen.
        EXPECT_TRUE(table->cellForRowAtIndexPath({0, c.row}));
    }
    table->scrollToTop(false);
    EXPECT_EQ(table->contentOffset().y, 0);

    // Separators follow the table's style.
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    // With no separator, the content view keeps the whole 44 points.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->contentView()->bounds().height(), 44);
    table->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    // After the style switches back, both table and cell are laid out again, and the content view
    // leaves half a point for the line: 44 - 0.5 = 43.5.
    table->layoutIfNeeded();
    table->cellForRowAtIndexPath({0, 0})->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->contentView()->bounds().height(), 43.5);
}
