/*
 * Exercises the extra controls against a visible window, driving each with touches, typed or
 * pasted text, and virtual run-loop time. A load-more footer is attached to a table whose Rows
 * source answers a row count and reuses cells under "c". The test follows the footer through idle,
 * loading and no-more-data states as pulls and reloads happen. Other tests cover a countdown
 * button, a scrolling segmented control, a growing text view, a GIF view fed a built-in two-frame
 * picture, the ripple, shining and genie animations, and a blur overlay that absorbs taps.
 */
#include "ListsTestSupport.h"

#include "platform/ui/TableView.h"
#include "platform/ui/extras/BlurOverlayView.h"
#include "platform/ui/extras/CountdownButton.h"
#include "platform/ui/extras/GenieTransition.h"
#include "platform/ui/extras/GifImageView.h"
#include "platform/ui/extras/GrowingTextView.h"
#include "platform/ui/extras/LoadMoreFooter.h"
#include "platform/ui/extras/RippleButton.h"
#include "platform/ui/extras/SegmentedControl.h"
#include "platform/ui/extras/ShiningLabel.h"
#include "../../../support/ui/UiTest.h"

using namespace lists;

namespace {

// Twenty rows by default. `count` can be raised before reloadData so that more rows arrive.
struct Rows : TableViewDataSource, TableViewDelegate {
    long count = 20;
    long tableViewNumberOfRowsInSection(TableView&, long) override { return count; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath&) override
    {
        auto c = t.dequeueReusableCellWithIdentifier("c");
        // Makes a cell only when the table has none free to reuse under "c".
        return c ? c : TableViewCell::create(TableViewCellStyle::Default, "c");
    }
};

class ExtrasTest : public ListsTest {};

} // namespace

TEST_F(ExtrasTest, LoadMoreFooterLoadsOncePerPullAndStopsWhenNothingIsLeft)
{
    auto rows = std::make_shared<Rows>();
    auto table = TableView::create({0, 0, 320, 400});
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    table->layoutIfNeeded();
    int loads = 0;
    auto footer = LoadMoreFooter::attach(table, [&] { ++loads; });
    // Sets the title, font and colour used only in the no-more-data state; they are checked once
    // that state is reached.
    footer->setTitle("全部看完啦~", LoadMoreState::NoMoreData);
    footer->setFont(Font::boldSystemFont(14));
    footer->setTextColor(Color::black().withAlpha(0.6), LoadMoreState::NoMoreData);

    // The footer sits directly below the 20 rows of 44, at y = 880.
    EXPECT_EQ(footer->frame(), (Rect{0, 20 * 44, 320, LoadMoreFooter::Height}));
    // Attaching adds the footer's height to the table's bottom inset, so the footer can be
    // scrolled into view.
    EXPECT_EQ(table->contentInset().bottom, LoadMoreFooter::Height);
    // With no idle title set, the label shows the footer's own idle text.
    EXPECT_EQ(footer->stateLabel()->text(), "上拉加载更多");

    // Scrolling in code to the end does not load: only the user's pull does.
    table->setContentOffset(table->maximumContentOffset());
    EXPECT_EQ(loads, 0);
    table->setContentOffset({0, 0});

    // A pull that stops short of showing the footer does not load either.
    drag(*window, {160, 380}, {160, 380 - (880 - 400 - 10)}, 10, 1.0 / 60, true);
    RunLoop::main().advance(2);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(footer->state(), LoadMoreState::Idle);

    // Past the end: loading, once, however long the pull goes on.
    drag(*window, {160, 380}, {160, 100}, 10, 1.0 / 60, true);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->state(), LoadMoreState::Loading);
    EXPECT_EQ(footer->stateLabel()->text(), "正在加载...");
    // While loading, a further pull does not call the callback again.
    drag(*window, {160, 380}, {160, 100}, 10, 1.0 / 60, true);
    RunLoop::main().advance(2);
    EXPECT_EQ(loads, 1);

    // More rows arrive: the footer moves under them and can load again.
    rows->count = 40;
    table->reloadData();
    // endRefreshing returns the footer to idle, and after the reload it sits under all 40 rows at
    // 1760.
    footer->endRefreshing();
    EXPECT_EQ(footer->frame().y(), 40 * 44);
    EXPECT_EQ(footer->state(), LoadMoreState::Idle);
    // 1760 - 400 puts the last row at the bottom of the view, so the next 180-point pull reaches
    // the footer.
    table->setContentOffset({0, 40 * 44 - 400});
    drag(*window, {160, 380}, {160, 200}, 10, 1.0 / 60, true);
    EXPECT_EQ(loads, 2);

    // Nothing more: the footer says so and no pull loads.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), "全部看完啦~");
    EXPECT_EQ(footer->stateLabel()->font(), Font::boldSystemFont(14));
    EXPECT_EQ(footer->stateLabel()->textColor(), Color::black().withAlpha(0.6));
    drag(*window, {160, 380}, {160, 100}, 10, 1.0 / 60, true);
    RunLoop::main().advance(2);
    EXPECT_EQ(loads, 2);
    // resetNoMoreData lets pulls load again by returning the footer to idle.
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), LoadMoreState::Idle);

    footer->detach();
    // Detaching takes back the inset it added and removes the footer from the table.
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_FALSE(footer->superview());
}

TEST_F(ExtrasTest, CountdownButtonTicksEverySecondAndComesBackOnce)
{
    auto button = CountdownButton::create({0, 0, 70, 18});
    window->addSubview(button);
    button->setTitle("获取验证码");
    std::vector<int> ticks;
    int finished = 0;
    // The tick callback gets the seconds left and returns the title to show while counting.
    button->setTickTitle([&](CountdownButton&, int left) {
        ticks.push_back(left);
        return std::to_string(left) + "秒后重发";
    });
    // The finished callback returns the title that comes back when counting ends.
    button->setFinished([&](CountdownButton&, int) {
        ++finished;
        return std::string("获取验证码");
    });
    button->startCountdown(60);
    // The button is disabled for the whole countdown.
    EXPECT_FALSE(button->isEnabled());
    RunLoop::main().advance(1);
    EXPECT_EQ(button->currentTitle(), "59秒后重发");
    // A second start while counting is ignored. The tick count and the single finish call below
    // confirm that the first countdown simply runs on.
    button->startCountdown(60); // ignored while counting
    RunLoop::main().advance(58);
    EXPECT_EQ(button->currentTitle(), "1秒后重发");
    EXPECT_FALSE(button->isEnabled());
    // The 60th second ends the count: 1 + 58 + 1 seconds have passed. Ticks went from 59 down to
    // 1, 59 in all, and the finish callback ran once.
    RunLoop::main().advance(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "获取验证码");
    EXPECT_EQ(ticks.size(), 59u);
    EXPECT_EQ(ticks.front(), 59);
    EXPECT_EQ(finished, 1);
    RunLoop::main().advance(5);
    EXPECT_EQ(finished, 1);
}

TEST_F(ExtrasTest, SegmentedControlSizesSegmentsByTitleAndReportsTaps)
{
    std::vector<std::string> titles = {"12月13日", "12月14日", "12月15日 周五", "12月16日 周六", "12月17日"};
    auto control = SegmentedControl::create({0, 0, 375, 35}, titles);
    control->setTitleStyle([&](long i, bool selected) {
        SegmentedControl::TitleStyle s;
        s.font = Font::systemFont(14);
        // size() counts bytes, not characters, so only the titles that carry a weekday reach 14.
        // Those two are red whether selected or not.
        s.color = titles[std::size_t(i)].size() >= 14 ? Color::red()
                                                      : (selected ? Color::rgb(51, 51, 51) : Color::rgb(136, 136, 136));
        return s;
    });
    window->addSubview(control);
    control->layoutIfNeeded();
    int changes = 0;
    control->addTarget(ControlEvent::ValueChanged, [&](Control&) { ++changes; });

    double w0 = Font::systemFont(14).widthOf(titles[0]);
    // Each segment is its title's width plus 30, and the next segment begins where the previous
    // one ends.
    EXPECT_NEAR(control->segmentRect(0).width(), w0 + 30, 1e-6);
    EXPECT_NEAR(control->segmentRect(1).x(), w0 + 30, 1e-6);
    EXPECT_GT(control->scrollView()->contentSize().width, 375); // wider than the screen: scrolls

    control->setSelectedSegmentIndex(2);
    EXPECT_EQ(changes, 0); // not for changes in code
    Rect r1 = control->segmentRect(1);
    // The segment centre is in scroll-view coordinates, so it is converted to window coordinates
    // before the tap.
    Point p = control->scrollView()->convertPointTo(Point{r1.midX(), 17}, window.get());
    tapAt(*window, p);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
    tapAt(*window, p); // the selected one again: no change
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(control->titleStyle(2, false).color, Color::red());
}

TEST_F(ExtrasTest, GrowingTextViewGrowsLineByLineUpToItsMaximum)
{
    auto grow = GrowingTextView::create({58, 15, 200, 34});
    window->addSubview(grow);
    grow->setFont(Font::systemFont(14));
    grow->setMinNumberOfLines(1);
    grow->setMaxNumberOfLines(3);
    // With animation off, the height changes as soon as the text does.
    grow->setAnimateHeightChange(false);
    grow->setPlaceholder("说点什么...");
    // Records each height from the will and did callbacks and each replacement string the view
    // asks about, allowing all of them.
    struct Rec : GrowingTextViewDelegate {
        std::vector<double> will, did;
        std::vector<std::string> asked;
        void growingTextViewWillChangeHeight(GrowingTextView& g, double h) override
        {
            will.push_back(h);
            // Confirms the will callback arrives before the bounds change to the new height.
            EXPECT_NE(g.bounds().height(), h); // told before the resize
        }
        void growingTextViewDidChangeHeight(GrowingTextView&, double h) override { did.push_back(h); }
        bool growingTextViewShouldChangeTextInRange(GrowingTextView&, TextRange, const std::string& s) override
        {
            asked.push_back(s);
            return true;
        }
    };
    auto rec = std::make_shared<Rec>();
    grow->setDelegate(rec);
    grow->layoutIfNeeded();
    double one = grow->bounds().height();
    EXPECT_NEAR(one, grow->minHeight(), 0.5);
    EXPECT_FALSE(grow->internalTextView()->isScrollEnabled());

    ASSERT_TRUE(grow->becomeFirstResponder());
    // One typed character stays on one line. The pasted newline makes two, which gives exactly one
    // height change.
    zqtest::typeText("a");
    zqtest::pasteText("\n2");
    double two = grow->bounds().height();
    EXPECT_GT(two, one + 10);
    ASSERT_EQ(rec->will.size(), 1u);
    EXPECT_EQ(rec->will, rec->did);
    // Five lines is past the maximum of three, so the height stops at maxHeight and the inner text
    // view begins to scroll.
    zqtest::pasteText("\n3\n4\n5");
    EXPECT_NEAR(grow->bounds().height(), grow->maxHeight(), 0.5);
    EXPECT_TRUE(grow->internalTextView()->isScrollEnabled()); // beyond three lines it scrolls
    // Each type or paste reaches the delegate as one replacement, whatever its length.
    EXPECT_EQ(rec->asked, (std::vector<std::string>{"a", "\n2", "\n3\n4\n5"}));

    // Back to one line when the text goes.
    grow->setText("");
    EXPECT_NEAR(grow->bounds().height(), one, 0.5);

    // A maximum length refuses what would pass it (deleting always works).
    grow->setMaxLength(3);
    // The text is empty after setText(""), so only the first three of the four typed characters
    // fit.
    zqtest::typeText("abcd");
    EXPECT_EQ(grow->text(), "abc");
    zqtest::deleteBackward();
    EXPECT_EQ(grow->text(), "ab");
}

namespace {
// Two 1×1 frames, 100 ms and 200 ms, looping.
std::string twoFrameGif()
{
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,             // screen, 2-colour table
        0, 0, 0, 255, 255, 255,                                           // black, white
        0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0,                                    // 10 cs
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,             // frame 1: black
        0x21, 0xF9, 4, 0, 20, 0, 0, 0,                                    // 20 cs
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,             // frame 2: white
        0x3B};
    // Wraps the byte table in a std::string without changing any byte.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
} // namespace

TEST_F(ExtrasTest, GifViewPlaysFramesWithTheirDelaysAndReportsEachLoop)
{
    auto gif = GifImageView::create({0, 0, 50, 50});
    window->addSubview(gif);
    ASSERT_TRUE(gif->setGifData(twoFrameGif()));
    ASSERT_EQ(gif->frameCount(), 2u);
    std::vector<int> loops;
    // The loop callback gets the number of the loop just finished. Stopping inside it at loop 2 is
    // what ends the playback below.
    gif->setOnLoopEnd([&](GifImageView& g, int n) {
        loops.push_back(n);
        if (n == 2)
            g.stopGif(); // as the article pictures do after their first loop
    });
    gif->startGif();
    EXPECT_EQ(gif->currentFrame(), 0u);
    // The first frame's delay is 0.1 seconds, so the view is on frame 1 after it.
    RunLoop::main().advance(0.1);
    EXPECT_EQ(gif->currentFrame(), 1u);
    // At 0.3 seconds both delays have run, loop 1 is reported and playback wraps to frame 0.
    RunLoop::main().advance(0.2);
    EXPECT_EQ(loops, (std::vector<int>{1}));
    EXPECT_EQ(gif->currentFrame(), 0u);
    // At 0.6 seconds loop 2 ends. The callback stops playback, and the view stays on frame 1.
    RunLoop::main().advance(0.3);
    EXPECT_EQ(loops, (std::vector<int>{1, 2}));
    EXPECT_FALSE(gif->isPlaying());
    EXPECT_EQ(gif->currentFrame(), 1u); // the last frame stays
    RunLoop::main().advance(1);
    EXPECT_EQ(loops.size(), 2u);

    // A loop count ends it by itself; bad data shows nothing.
    gif->setLoopCount(1);
    gif->setOnLoopEnd({});
    ASSERT_TRUE(gif->setGifData(twoFrameGif()));
    gif->startGif();
    // One loop takes 0.3 seconds, so with a loop count of 1 the view has stopped by itself well
    // within a second.
    RunLoop::main().advance(1);
    EXPECT_FALSE(gif->isPlaying());
    // Data that is not a GIF is refused with false.
    EXPECT_FALSE(gif->setGifData("not a picture"));
}

TEST_F(ExtrasTest, RippleShiningAndGenieRunTheirCourseOnTheRunLoop)
{
    auto ripple = RippleButton::create({10, 10, 200, 40});
    window->addSubview(ripple);
    int taps = 0;
    ripple->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    // The touch at window point (30, 30) lands 20 points into a button placed at (10, 10), which
    // is the ripple centre checked next.
    window->sendTouch(1, TouchPhase::Began, {30, 30});
    EXPECT_TRUE(ripple->isRippling());
    EXPECT_EQ(ripple->rippleCenter(), (Point{20, 20}));
    RunLoop::main().advance(0.2);
    double r1 = ripple->rippleRadius();
    RunLoop::main().advance(0.1);
    // The radius keeps growing while the finger stays down.
    EXPECT_GT(ripple->rippleRadius(), r1);
    window->sendTouch(1, TouchPhase::Ended, {30, 30});
    // Lifting inside the button sends TouchUpInside once, and the ripple then fades out within the
    // following second.
    EXPECT_EQ(taps, 1);
    RunLoop::main().advance(1);
    EXPECT_FALSE(ripple->isRippling());

    auto shining = ShiningLabel::create({0, 100, 300, 40});
    window->addSubview(shining);
    shining->setText("晨钟暮鼓");
    int shone = 0;
    shining->shine([&] { ++shone; });
    // Each of the four characters has its own alpha, and all start at 0.
    EXPECT_EQ(shining->characterAlpha(0), 0);
    RunLoop::main().advance(1.3);
    int partly = 0;
    for (std::size_t i = 0; i < 4; ++i)
        partly += shining->characterAlpha(i) > 0 && shining->characterAlpha(i) < 1;
    // At 1.3 seconds at least one character is partly faded in.
    EXPECT_GT(partly, 0); // characters fade in one by one, not together
    RunLoop::main().advance(1.5);
    // By 2.8 seconds the completion has run once and every character is fully shown, with the text
    // unchanged.
    EXPECT_EQ(shone, 1);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(shining->characterAlpha(i), 1);
    EXPECT_EQ(shining->text(), "晨钟暮鼓");

    auto overlay = View::create({0, 0, 375, 600});
    window->addSubview(overlay);
    Rect button{160, 600, 50, 50};
    // With arguments (1, 0) the slice's bottom lies on y = 600, the button's top edge.
    EXPECT_EQ(GenieTransition::sliceRect(overlay->frame(), button, GenieEdge::Top, 1, 0).maxY(), 600);
    Rect end = GenieTransition::sliceRect(overlay->frame(), button, GenieEdge::Top, 0.5, 1);
    // With arguments (0.5, 1) the slice lies inside the button, with 0.01 of slack for rounding.
    EXPECT_TRUE(button.insetBy(-0.01, -0.01).contains(end));
    int folded = 0;
    std::size_t before = window->subviews().size();
    GenieTransition::genieIn(overlay, button, GenieEdge::Top, 0.3, [&] { ++folded; });
    // During the fold a picture is added to the window, and it is removed when the fold ends.
    EXPECT_EQ(window->subviews().size(), before + 1); // the picture that folds
    RunLoop::main().advance(0.5);
    // The 0.3-second fold completes within 0.5 seconds, calls its completion once and leaves the
    // overlay hidden.
    EXPECT_EQ(folded, 1);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_EQ(window->subviews().size(), before);
    // With zero duration, unfolding shows the overlay and calls the completion before genieOut
    // returns.
    GenieTransition::genieOut(overlay, button, GenieEdge::Top, 0, [&] { ++folded; });
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(folded, 2);
}

TEST_F(ExtrasTest, BlurOverlaySwallowsTapsAndAnswersThemOnlyWhenAsked)
{
    auto below = Button::create({0, 0, 375, 667});
    int belowTaps = 0;
    below->addTarget(ControlEvent::TouchUpInside, [&](Control&) { ++belowTaps; });
    window->addSubview(below);
    auto blur = BlurOverlayView::create({0, 0, 375, 677}, false);
    window->addSubview(blur);
    int taps = 0;
    blur->setOnTap([&](BlurOverlayView&) { ++taps; });
    blur->setTapHandlingEnabled(false);
    // With tap handling off, the tap reaches neither the overlay's handler nor the button
    // underneath.
    tapAt(*window, {100, 100});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(belowTaps, 0);
    blur->setTapHandlingEnabled(true);
    tapAt(*window, {100, 100});
    // With tap handling on, the same tap calls the overlay's handler once, and the button below
    // still gets nothing.
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(blur->isLive());
    EXPECT_EQ(blur->effectView()->superview(), blur);
}
