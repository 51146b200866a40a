/*
 * Checks the flow layout's frame arithmetic directly, then a collection view built over that
 * layout. The layOut helper prepares a one-section layout against a view size and collects the
 * item frames, the footer frame and the content size. The view tests use Grid as both data source
 * and delegate: it tags each cell with its row and records selections. Against it they check that
 * cells are made only for visible items through the registered factory and reused while scrolling,
 * that the footer appears at the end, that a tap selects the item under it, and that a paged view
 * rests on a page.
 */
#include "ListsTestSupport.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

using namespace lists;

namespace {

// Every frame the layout produced for one section, in item order, with the footer only when the
// layout reports one.
struct Frames {
    std::vector<Rect> items;
    std::optional<Rect> footer;
    Size content;
};

// The layout is taken by value, so each call prepares its own copy and one case's settings never
// leak into the next. It reads attributes for every item from 0 to items - 1 and uses each without
// a check.
Frames layOut(CollectionViewFlowLayout layout, Size view, long items,
              std::function<Size(IndexPath)> sizeFor = {})
{
    CollectionViewFlowLayout::Source src;
    src.numberOfSections = [] { return 1L; };
    src.numberOfItems = [items](long) { return items; };
    // Left unset when no function is given, so the layout falls back to its own itemSize.
    if (sizeFor)
        src.sizeForItem = sizeFor;
    layout.prepare(view, src);
    Frames f;
    for (long i = 0; i < items; ++i)
        f.items.push_back(layout.attributesForItem({0, i})->frame);
    if (auto a = layout.attributesForFooter(0))
        f.footer = a->frame;
    f.content = layout.contentSize();
    return f;
}

// Compares each field within 1e-6, because sizes such as (375 - 10) / 3 are not exact in binary.
void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

} // namespace

TEST(CollectionViewFlowLayoutTest, PlacesItemsInJustifiedLinesWithInsetsAndFooter)
{
    {
        SCOPED_TRACE("avatar grid: four 60-point items with 25 between fill 315 exactly");
        CollectionViewFlowLayout l;
        l.itemSize = {60, 60};
        l.minimumLineSpacing = l.minimumInteritemSpacing = 25;
        auto f = layOut(l, {315, 200}, 6);
        // 4 × 60 + 3 × 25 = 315, so the fourth item (index 3) ends on the right edge at x = 3 × 85
        // = 255 and the fifth starts a new line at y = 60 + 25.
        expectRect(f.items[3], {255, 0, 60, 60});
        expectRect(f.items[4], {0, 85, 60, 60});
        expectRect(f.items[5], {85, 85, 60, 60}); // the last line keeps the minimum spacing
        // Height 145 is two lines of 60 plus one 25 line spacing.
        EXPECT_EQ(f.content, (Size{315, 145}));
    }
    {
        SCOPED_TRACE("photo grid: three a row, spare room spread between them, footer below");
        CollectionViewFlowLayout l;
        // side ≈ 121.67, so three items take 365 of the 371 left between the 2-point insets.
        double side = (375.0 - 10) / 3;
        l.itemSize = {side, side};
        l.minimumLineSpacing = l.minimumInteritemSpacing = 2;
        l.sectionInset = {2, 2, 2, 2};
        l.footerReferenceSize = {375, 46};
        auto f = layOut(l, {375, 627}, 7);
        // The spare 371 - 365 - 2 × 2 = 2 is shared by the two gaps, so each gap is 2 + 1 = 3.
        double gap = 2 + (371 - 3 * side - 4) / 2;
        expectRect(f.items[1], {2 + side + gap, 2, side, side});
        expectRect(f.items[2], {373 - side, 2, side, side}); // flush with the right inset
        expectRect(f.items[3], {2, 2 + side + 2, side, side});
        expectRect(f.items[6], {2, 2 + 2 * (side + 2), side, side});
        ASSERT_TRUE(f.footer);
        // The footer spans the full width from x = 0, ignoring the side insets. It sits below the
        // top inset, three rows, two line spacings and the bottom inset.
        expectRect(*f.footer, {0, 2 + 3 * side + 2 * 2 + 2, 375, 46});
        EXPECT_NEAR(f.content.height, f.footer->maxY(), 1e-6);
    }
    {
        SCOPED_TRACE("horizontal strip of avatars: one per column, 15 apart after a 15 inset");
        CollectionViewFlowLayout l;
        l.scrollDirection = CollectionViewScrollDirection::Horizontal;
        l.itemSize = {33, 33};
        l.minimumLineSpacing = l.minimumInteritemSpacing = 15;
        l.sectionInset = {0, 15, 0, 0};
        auto f = layOut(l, {300, 33}, 10);
        for (long i = 0; i < 10; ++i)
            expectRect(f.items[std::size_t(i)], {15 + 48.0 * double(i), 0, 33, 33});
        // Content width 480 ends at the last item's far edge, 15 + 9 × 48 + 33. There is no right
        // inset, and the height is the 33 of the view.
        EXPECT_EQ(f.content, (Size{15 + 48 * 10 - 15, 33}));
    }
    {
        SCOPED_TRACE("pages: each item a page of the strip");
        CollectionViewFlowLayout l;
        l.scrollDirection = CollectionViewScrollDirection::Horizontal;
        l.itemSize = {395, 667};
        l.minimumLineSpacing = l.minimumInteritemSpacing = 0;
        auto f = layOut(l, {395, 667}, 3);
        // With no spacing, item i begins at i × 395, so item 2 is at 790.
        expectRect(f.items[2], {790, 0, 395, 667});
    }
    {
        SCOPED_TRACE("sizes per item: a line is as tall as its tallest item, others centred in it");
        CollectionViewFlowLayout l;
        l.minimumLineSpacing = l.minimumInteritemSpacing = 10;
        auto f = layOut(l, {200, 400}, 3, [](IndexPath p) { return p.row == 1 ? Size{50, 80} : Size{50, 40}; });
        // Only three 50-wide items fit in 200 with 10 between them, since a fourth would need 230.
        // The line is 80 tall from item 1, so item 0 (40 tall) is centred at y = (80 - 40) / 2 =
        // 20.
        expectRect(f.items[0], {0, 20, 50, 40});
        expectRect(f.items[1], {60, 0, 50, 80});
        EXPECT_NEAR(f.items[2].x(), 120, 1e-6); // the only line is also the last: not spread
    }
}

namespace {

// Counts items from `items`, dequeues cells under "Cell" and footers under "Footer", and keeps the
// index path of each selection in order.
struct Grid : CollectionViewDataSource, CollectionViewDelegate {
    long items = 0;
    long made = 0;
    std::vector<IndexPath> selected;
    long collectionViewNumberOfItemsInSection(CollectionView&, long) override { return items; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& cv,
                                                                             const IndexPath& p) override
    {
        auto cell = cv.dequeueReusableCellWithReuseIdentifier("Cell", p);
        // The row tag lets the test tell which item a reused cell now shows.
        cell->setTag(p.row);
        return cell;
    }
    std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
        CollectionView& cv, const std::string& kind, const IndexPath& p) override
    {
        return cv.dequeueReusableSupplementaryViewOfKind(kind, "Footer", p);
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& p) override
    {
        selected.push_back(p);
    }
};

} // namespace

TEST_F(ListsTest, CollectionViewBuildsOnlyVisibleItemsFromRegisteredCells)
{
    auto grid = std::make_shared<Grid>();
    grid->items = 300;
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = {100, 100};
    layout->minimumLineSpacing = layout->minimumInteritemSpacing = 0;
    layout->footerReferenceSize = {300, 46};
    auto cv = CollectionView::create({0, 0, 300, 400}, layout);
    long made = 0;
    // The factory counts each cell it builds, so the test can tell new cells from reused ones.
    cv->registerCell("Cell", [&made](const Rect& f) {
        ++made;
        return std::make_shared<CollectionViewCell>(f);
    });
    cv->registerSupplementaryViewClass<CollectionReusableView>(CollectionView::ElementKindSectionFooter, "Footer");
    cv->setDataSource(grid);
    cv->setDelegate(grid);
    window->addSubview(cv);
    cv->layoutIfNeeded();

    // 300 wide with 100-point items gives 3 columns, and 400 tall shows 4 rows.
    EXPECT_EQ(cv->visibleCells().size(), 12u); // 3 across, 4 down
    EXPECT_EQ(made, 12);
    // 300 items at 3 per row make 100 rows of 100, plus the 46-point footer.
    EXPECT_EQ(cv->contentSize().height, 100 * 100 + 46);
    cv->setContentOffset({0, 5000});
    EXPECT_EQ(cv->visibleCells().size(), 12u);
    // After a jump to row 50, the twelve visible cells come mostly from reuse, so at most three
    // extra are built.
    EXPECT_LE(made, 15);
    auto cell = cv->cellForItemAtIndexPath({0, 150});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->tag(), 150);
    // Item 150 is row 50 and column 0, so it sits at y = 50 × 100.
    EXPECT_EQ(cell->frame(), (Rect{0, 5000, 100, 100}));
    // The footer appears at the end only.
    cv->setContentOffset({0, 100 * 100 + 46 - 400});
    bool footerShown = false;
    // A footer is a reusable view that is not a cell. It sits at y = 10000, directly under the
    // last row.
    for (auto& v : cv->subviews())
        if (dynamic_cast<CollectionReusableView*>(v.get()) && !dynamic_cast<CollectionViewCell*>(v.get()))
            footerShown = footerShown || v->frame() == Rect{0, 10000, 300, 46};
    EXPECT_TRUE(footerShown);

    // A tap selects the item under the finger.
    cv->setContentOffset({0, 0});
    // At offset 0 the point (250, 150) is in column 2 of row 1, which is item 1 × 3 + 2 = 5.
    tapAt(*window, {250, 150});
    EXPECT_EQ(grid->selected, (std::vector<IndexPath>{{0, 5}}));
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 5})->isSelected());
}

TEST_F(ListsTest, PagedCollectionViewComesToRestOnAPage)
{
    auto grid = std::make_shared<Grid>();
    grid->items = 5;
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->scrollDirection = CollectionViewScrollDirection::Horizontal;
    layout->itemSize = {395, 600};
    layout->minimumLineSpacing = layout->minimumInteritemSpacing = 0;
    // The page width is the view's 395-point width, so the offset is measured in multiples of 395
    // whatever the view's frame origin.
    auto cv = CollectionView::create({-10, 0, 395, 600}, layout);
    cv->setPagingEnabled(true);
    cv->setDataSource(grid);
    cv->setDelegate(grid);
    window->addSubview(cv);
    cv->layoutIfNeeded();
    cv->setContentOffset({395 * 2, 0});
    // A quick 100-point drag to the left from page 2 is a fling, so the view moves on to page 3 at
    // 1185.
    drag(*window, {300, 300}, {200, 300}, 5);
    RunLoop::main().advance(1);
    EXPECT_EQ(cv->contentOffset().x, 395 * 3);
    EXPECT_EQ(cv->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 3}}));
}
