/*
 * Tests the scroll view's gesture physics and delegate reporting with finger, pinch and wheel
 * input fed through the window, and virtual time to let motion settle. Each test gets a fresh 300
 * by 400 scroll view in the window with a ScrollRecorder as delegate. The recorder keeps every
 * offset from didScroll and the names of the phase callbacks, and hands out the view to zoom. The
 * tests cover paging, deceleration, rubber-banding and its spring-back, bounces being off,
 * animated offsets, zoom limits and pinch centre, wheel input, and a delegate that resets the
 * offset during a drag.
 */
#include "ListsTestSupport.h"

#include "platform/ui/ScrollView.h"

#include <cmath>

using namespace lists;

namespace {
struct ScrollRecorder : ScrollViewDelegate {
    std::vector<std::string> events;
    std::vector<Point> offsets;
    std::shared_ptr<View> zoomView;
    // Stays -1 until a zoom end is reported, so a scale of 0 cannot be mistaken for no report.
    double endZoomScale = -1;
    int endZoomCount = 0;
    bool lastWillDecelerate = false;

    void scrollViewDidScroll(ScrollView& s) override { offsets.push_back(s.contentOffset()); }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        lastWillDecelerate = decelerate;
        events.push_back("didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
    std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
    void scrollViewWillBeginZooming(ScrollView&, View*) override { events.push_back("willBeginZooming"); }
    void scrollViewDidEndZooming(ScrollView&, View*, double scale) override
    {
        endZoomScale = scale;
        ++endZoomCount;
        events.push_back("didEndZooming");
    }
    // Counts how many times a given phase name was recorded, for checks that expect a callback
    // once or not at all.
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

class ScrollViewTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        scroll = ScrollView::create({0, 0, 300, 400});
        recorder = std::make_shared<ScrollRecorder>();
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
    }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<ScrollRecorder> recorder;
};

} // namespace

TEST_F(ScrollViewTest, PagingSettlesExactlyOnAPageBoundary)
{
    // 900 across a 300-wide view makes three pages, at offsets 0, 300 and 600.
    scroll->setContentSize({900, 400});
    scroll->setPagingEnabled(true);
    struct Case {
        const char* what;
        double dx;
        bool pause;
        double expected;
    } cases[] = {
        {"fling a third of a page turns it", -100, false, 300},
        {"slow third of a page falls back", -100, true, 0},
        {"slow two thirds of a page turns it", -200, true, 300},
        {"fling backwards at the first page stays", 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->setContentOffset({0, 0});
        recorder->events.clear();
        drag(*window, {200, 200}, {200 + c.dx, 200}, 10, 1.0 / 60, c.pause);
        RunLoop::main().advance(2);
        EXPECT_EQ(scroll->contentOffset().x, c.expected); // exactly, not nearly
        EXPECT_EQ(scroll->contentOffset().y, 0);
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_FALSE(scroll->isDragging());
        // When the release was reported as decelerating, that deceleration must end exactly once.
        if (recorder->lastWillDecelerate) {
            EXPECT_EQ(recorder->count("didEndDecelerating"), 1);
        }
    }
    // A fling turns one page only, however fast.
    scroll->setContentOffset({0, 0});
    // A fast 260-point fling still moves a single page, to 300 and not 600.
    drag(*window, {280, 200}, {20, 200}, 3, 1.0 / 60);
    RunLoop::main().advance(2);
    EXPECT_EQ(scroll->contentOffset().x, 300);
}

TEST_F(ScrollViewTest, FlingDeceleratesWithinTheContentAndReportsItsPhases)
{
    scroll->setContentSize({300, 4000});
    // A fast 200-point drag upward leaves speed at release, so the content goes on moving by
    // itself.
    drag(*window, {150, 350}, {150, 150}, 5, 1.0 / 60);
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_FALSE(scroll->isDragging());
    double atRelease = scroll->contentOffset().y;
    RunLoop::main().advance(0.2);
    EXPECT_GT(scroll->contentOffset().y, atRelease); // still travelling
    // The vertical indicator shows while the content moves (there is nothing to scroll across).
    ASSERT_EQ(scroll->subviews().size(), 1u);
    Rect bar = scroll->subviews()[0]->frame();
    EXPECT_GT(bar.height(), 36);
    // The indicator's frame is in content coordinates, so it is checked against the visible band
    // from offset to offset + 400.
    EXPECT_GE(bar.minY(), scroll->contentOffset().y);
    EXPECT_LE(bar.maxY(), scroll->contentOffset().y + 400);
    RunLoop::main().advance(10);
    EXPECT_FALSE(scroll->isDecelerating());
    // When deceleration ends, the indicator is removed.
    EXPECT_TRUE(scroll->subviews().empty());
    double y = scroll->contentOffset().y;
    EXPECT_GT(y, 200);
    // The fling stays within the content, whose largest offset is 4000 - 400 = 3600.
    EXPECT_LE(y, 3600);
    std::vector<std::string> expected = {"willBeginDragging", "didEndDragging", "willBeginDecelerating",
                                         "didEndDecelerating"};
    EXPECT_EQ(recorder->events, expected);
}

TEST_F(ScrollViewTest, OffsetObserversSeeReleaseAsDeceleratingNotDragging)
{
    // 800 tall in a 400 view gives a largest offset of 400.
    scroll->setContentSize({300, 800});
    struct Seen {
        bool dragging, decelerating, tracking;
        double y;
    };
    std::vector<Seen> seen;
    scroll->addContentOffsetObserver([&](ScrollView& s, const ScrollOffsetChange& c) {
        seen.push_back({s.isDragging(), s.isDecelerating(), s.isTracking(), c.newValue.y});
    });
    // Pull past the end and hold still, then let go: the content must spring back.
    window->sendTouch(1, TouchPhase::Began, {150, 350});
    for (int i = 1; i <= 10; ++i) {
        RunLoop::main().advance(1.0 / 60);
        // A 600-point pull is 200 more than the content allows, so the content is pulled past its
        // end.
        window->sendTouch(1, TouchPhase::Moved, {150, 350 - 60.0 * i});
    }
    for (int i = 0; i < 6; ++i) {
        RunLoop::main().advance(0.05);
        window->sendTouch(1, TouchPhase::Moved, {150, -250});
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().dragging);
    double pulled = scroll->contentOffset().y;
    // Rubber-banding lets the offset pass 400, but by less than the finger's travel.
    EXPECT_GT(pulled, 400); // past the end, rubber-banded
    EXPECT_LT(pulled, 400 + 600);
    std::size_t before = seen.size();
    window->sendTouch(1, TouchPhase::Ended, {150, -250});
    ASSERT_GT(seen.size(), before);
    // The first change observers see after the release: let go, decelerating, same place.
    EXPECT_FALSE(seen[before].dragging);
    EXPECT_TRUE(seen[before].decelerating);
    EXPECT_EQ(seen[before].y, pulled);
    RunLoop::main().advance(3);
    EXPECT_EQ(scroll->contentOffset().y, 400);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_FALSE(scroll->isTracking());
}

TEST_F(ScrollViewTest, BouncesOffKeepsTheContentInsideAndFitContentDoesNotMove)
{
    scroll->setContentSize({300, 1000});
    scroll->setBounces(false);
    // With bounces off, a downward pull at the top cannot take the offset below 0.
    drag(*window, {150, 100}, {150, 300}, 10, 1.0 / 60, true);
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);

    // Content no taller than the view: the drag is not the scroll view's.
    scroll->setBounces(true);
    scroll->setContentSize({300, 300});
    drag(*window, {150, 300}, {150, 100});
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    // Content 300 tall in a 400 view cannot scroll, so the drag never begins and the count stays
    // at the 1 from the first drag.
    EXPECT_EQ(recorder->count("willBeginDragging"), 1);
    // ... unless it always bounces vertically.
    scroll->setAlwaysBounceVertical(true);
    drag(*window, {150, 300}, {150, 100}, 10, 1.0 / 60, true);
    // With alwaysBounceVertical the same drag begins, and the content springs back to 0
    // afterwards.
    EXPECT_EQ(recorder->count("willBeginDragging"), 2);
    RunLoop::main().advance(2);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetMovesFrameByFrameAndEndsOnce)
{
    scroll->setContentSize({300, 2000});
    scroll->setContentOffset({0, 500}, true);
    // An animated move leaves the offset in place until the run loop advances.
    EXPECT_EQ(scroll->contentOffset().y, 0);
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 500);
    EXPECT_GT(recorder->offsets.size(), 5u);
    for (std::size_t i = 1; i < recorder->offsets.size(); ++i)
        EXPECT_GE(recorder->offsets[i].y, recorder->offsets[i - 1].y);
    EXPECT_EQ(recorder->count("didEndScrollingAnimation"), 1);

    // A second animated move replaces the first; only the second one ends.
    recorder->events.clear();
    scroll->setContentOffset({0, 100}, true);
    RunLoop::main().advance(0.1);
    // The second move starts before the first ends and takes its place, so only one animation end
    // is reported.
    scroll->setContentOffset({0, 900}, true);
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 900);
    EXPECT_EQ(recorder->count("didEndScrollingAnimation"), 1);

    // Content inset widens the reachable range.
    scroll->setContentInset({70, 0, 60, 0});
    EXPECT_EQ(scroll->minimumContentOffset().y, -70);
    // The top inset allows -70, and the bottom inset raises the limit to 2000 + 60 - 400 = 1660.
    EXPECT_EQ(scroll->maximumContentOffset().y, 2000 + 60 - 400);
}

TEST_F(ScrollViewTest, ZoomKeepsToItsLimitsAndReportsTheFinalScale)
{
    auto content = View::create({0, 0, 300, 400});
    scroll->addSubview(content);
    scroll->setContentSize({300, 400});
    recorder->zoomView = content;
    scroll->setMinimumZoomScale(0.6);
    scroll->setMaximumZoomScale(1.5);

    struct Case {
        double requested, expected;
    } cases[] = {{1.2, 1.2}, {3, 1.5}, {0.1, 0.6}, {1, 1}};
    for (auto c : cases) {
        scroll->setZoomScale(c.requested);
        EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.expected);
        EXPECT_NEAR(scroll->contentSize().width, 300 * c.expected, 1e-6);
        EXPECT_NEAR(content->frame().width(), 300 * c.expected, 1e-6);
    }
    EXPECT_EQ(recorder->endZoomCount, 0); // set without animation: no zoom end

    // Pinching far past the largest zoom stretches beyond it, then springs back to it.
    pinch(*window, {150, 200}, 100, 400);
    EXPECT_EQ(recorder->count("willBeginZooming"), 1);
    RunLoop::main().advance(1);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.5);
    EXPECT_EQ(recorder->endZoomCount, 1);
    EXPECT_DOUBLE_EQ(recorder->endZoomScale, 1.5);

    // A pinch inside the limits ends where it was left, about the pinch centre.
    scroll->setZoomScale(1);
    scroll->setContentOffset({0, 0});
    // Spreading from 100 to 120 is a factor of 1.2, which is inside the limits and is kept.
    pinch(*window, {100, 100}, 100, 120);
    RunLoop::main().advance(1);
    EXPECT_NEAR(scroll->zoomScale(), 1.2, 0.02);
    EXPECT_NEAR(recorder->endZoomScale, scroll->zoomScale(), 1e-9);
    // The content point that was under the fingers (100, 100) still is.
    Point under = content->convertPointFrom(Point{100, 100}, window.get());
    EXPECT_NEAR(under.x, 100, 1.5);
    EXPECT_NEAR(under.y, 100, 1.5);

    // Animated zoom ends with the zoom end.
    scroll->setZoomScale(0.6, true);
    RunLoop::main().advance(1);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.6);
    EXPECT_DOUBLE_EQ(recorder->endZoomScale, 0.6);
}

TEST_F(ScrollViewTest, WheelScrollsWithinTheContent)
{
    scroll->setContentSize({300, 1000});
    // The wheel moves the offset by its delta.
    window->sendScrollWheel({0, 250}, {150, 200});
    EXPECT_EQ(scroll->contentOffset().y, 250);
    window->sendScrollWheel({0, 5000}, {150, 200});
    // A 5000-point delta is clamped to the largest offset, 1000 - 400 = 600.
    EXPECT_EQ(scroll->contentOffset().y, 600);
    scroll->setScrollEnabled(false);
    window->sendScrollWheel({0, -100}, {150, 200});
    // With scrolling disabled, the wheel does nothing.
    EXPECT_EQ(scroll->contentOffset().y, 600);
}

TEST_F(ScrollViewTest, ADelegateThatResetsTheOffsetDuringADragIsNotUndone)
{
    // A cyclic wheel: whenever the content is dragged a row (40) beyond rest (40), it counts
    // a step and jumps back to rest at once.
    struct Wheel : ScrollViewDelegate {
        int steps = 0;
        void scrollViewDidScroll(ScrollView& s) override
        {
            double y = s.contentOffset().y;
            // Each time the offset reaches a row beyond rest or gets back to 0, the delegate
            // counts a step and puts the offset back at 40.
            if (y >= 80 || y <= 0) {
                steps += y >= 80 ? 1 : -1;
                s.setContentOffset({0, 40});
            }
        }
    };
    auto wheel = std::make_shared<Wheel>();
    scroll->setDelegate(wheel);
    // 7 rows above a 400 view give a largest offset of 280, leaving room to drag beyond 80.
    scroll->setContentSize({300, 7 * 40 + 400});
    scroll->setContentOffset({0, 40});
    // A slow drag of 130 points up, then held: three rows' worth, in steps of 5.
    drag(*window, {150, 300}, {150, 170}, 26, 1.0 / 60, true);
    // The drag carries on from each reset: 130 = 3 × 40 + 10, so three steps are counted and the
    // offset ends 10 past rest, at 50.
    EXPECT_EQ(wheel->steps, 3);
    EXPECT_GE(scroll->contentOffset().y, 40);
    EXPECT_LT(scroll->contentOffset().y, 80);
}
