// The seat map: its zoom limits, seat buttons, zoom to a seat, the chosen-seat picture pool,
// partial refreshes, the row ruler and the mini map with its timing and viewport frame.
#include "../support/ui/UiTest.h"

#include "fake/FakeServer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageFetcher.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "seats/MTSeatsView.h"

#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace zqtest;

namespace {

// Where the seat-choice screen puts the map on a 375 × 667 screen.
const Rect kFrame(0, 165, 375, 352);

// Rows of one character per cell: o free, X taken, _ no seat, M chosen, < > a couple seat.
SeatInfoList rows(const std::vector<std::string>& lines)
{
    // Each character becomes one record at its own column and row, with seatId = y * 100 + x + 1,
    // so column 2 of row 1 gets 103. A '<' or '>' is a seat of type 2 or 3. Every character other
    // than X, _ and M has status 2, and that includes '<' and '>'.
    SeatInfoList seats;
    for (std::size_t y = 0; y < lines.size(); ++y)
        for (std::size_t x = 0; x < lines[y].size(); ++x) {
            auto s = std::make_shared<SeatInfo>();
            char c = lines[y][x];
            s->x = long(x);
            s->y = long(y);
            s->seatId = long(y * 100 + x + 1);
            s->status = c == 'X' ? 3 : c == '_' ? 4 : c == 'M' ? 1 : 2;
            s->type = c == '<' ? 2 : c == '>' ? 3 : 0;
            seats.push_back(s);
        }
    return seats;
}

// A hall of rowCount rows of free seats, columns wide; hall(54, 40) makes 2,160 records.
SeatInfoList hall(long columns, long rowCount) { return rows(std::vector<std::string>(rowCount, std::string(columns, 'o'))); }

// Stands in for the seat-choice screen. It passes each seat click to the grid and records what the
// map reports: zoomEnds keeps each atLargest flag in call order, and tipHides counts the calls to
// hide the zoom tip.
struct Delegate : MTSeatsViewProtocol {
    std::shared_ptr<ChooseSeatManager> grid;
    std::vector<bool> zoomEnds;
    int tipHides = 0;
    // The click counts only when the grid answers Done. Any refusal code from chooseSeat, such as
    // the four-seat limit, makes this false.
    bool seatsViewSeatClickedx(MTSeatsView&, long x, long y) override
    {
        return grid->chooseSeat(x, y) == ChooseSeatManager::Done;
    }
    void changeButtonImgForScaleView(bool atLargest) override { zoomEnds.push_back(atLargest); }
    void animateZoomTipViewToHide() override { ++tipHides; }
};

class SeatMap : public testing::Test {
protected:
    // The transport is attached to the backend before HttpClient gets it, so the first picture
    // request already reaches the dev server. Clearing the image memory cache keeps pictures
    // fetched in an earlier test from being served here.
    void SetUp() override
    {
        // Seat pictures come from the dev server's backend.
        devserver::attach(*transport, backend);
        HttpClient::shared().setTransport(transport);
        ImageFetcher::shared().clearMemoryCache();
        root = ViewController::create();
        window = showWindow(root);
    }
    void TearDown() override
    {
        // Runs the clock 3 s while the fake transport is still installed. Timed work the test
        // started, such as zoom motion, the mini map's hide timer and picture fetches, gets to run
        // before the transport is taken away.
        advance(3);
        HttpClient::shared().setTransport(nullptr);
    }

    // A drawn map of the seats, with `chosen` chosen already (as after a redraw).
    std::shared_ptr<MTSeatsView> show(const SeatInfoList& seats, std::shared_ptr<SpecialSeatImageModel> special = nullptr,
                                      const SeatInfoList& chosen = {})
    {
        // A test may call show more than once. The earlier map leaves the view tree first, and
        // each call builds a new grid with a limit of 4 seats, so no choice carries over.
        if (map)
            map->removeFromSuperview();
        delegate->grid = ChooseSeatManager::create();
        delegate->grid->initSeatsWithSeatsData(seats, 4);
        // The chosen seats go both to the grid and, below, to the map's beforeBtns. The map then
        // starts as it would after a redraw with those seats chosen.
        delegate->grid->setSelectedSeats(chosen);
        map = MTSeatsView::create(kFrame, delegate->grid, std::move(special));
        map->setBeforeBtns(chosen);
        map->setDelegate(delegate);
        root->view()->addSubview(map);
        // drawSeat runs last, once the map has its delegate and sits in the view tree.
        map->drawSeat();
        return map;
    }
    // Buttons are keyed by y * 1000 + x written as decimal text, the same number as their tag:
    // column 2 of row 1 is "1002".
    std::shared_ptr<SeatUIButton> button(long x, long y) const
    {
        return map->buttonForKey(std::to_string(y * 1000 + x));
    }
    // Points inside the seat area, on screen.
    Point onSeats(double dx, double dy) const { return { kFrame.x() + 180 + dx, kFrame.y() + 150 + dy }; }

    // Each fixture gets its own backend and fake transport, so server state from one test does not
    // reach the next.
    std::shared_ptr<devserver::Backend> backend = devserver::makeTestBackend();
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<ViewController> root;
    std::shared_ptr<Window> window;
    // The delegate lives as long as the fixture. Each show replaces only its grid.
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<MTSeatsView> map;
};

} // namespace

TEST_F(SeatMap, ZoomLimitsFollowTheHall)
{
    // The cases follow from the 31-point seat pitch and the 18-point ruler. 8 columns span 248
    // points, leaving 63.5 each side, and the smallest zoom stays 1. 12 columns span 372, more
    // than the 357 left of the ruler, so the smallest zoom is 357 / 372. 54 columns would need
    // about 0.21 and are held at 0.6. The largest zoom is 1.5 in every case.
    struct Case {
        const char* name;
        long columns, rows;
        double seatSpace, smallest;
    } cases[] = {
        { "narrow: fits above 1, held at 1", 8, 10, (375 - 248) / 2.0, 1.0 },
        { "just fits: its own fitting zoom", 12, 10, 1.5, 357.0 / 372.0 },
        { "huge: held at 0.6", 54, 40, 0, 0.6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(hall(c.columns, c.rows));
        auto seats = map->seatsScrollView(), ruler = map->scaleScrollView();
        EXPECT_DOUBLE_EQ(map->seatSpace(), c.seatSpace);
        EXPECT_DOUBLE_EQ(seats->minimumZoomScale(), c.smallest);
        EXPECT_DOUBLE_EQ(seats->maximumZoomScale(), 1.5);
        EXPECT_DOUBLE_EQ(seats->zoomScale(), c.smallest) << "opens zoomed out";
        EXPECT_DOUBLE_EQ(ruler->minimumZoomScale(), c.smallest);
        EXPECT_DOUBLE_EQ(ruler->maximumZoomScale(), 1.5);
        EXPECT_DOUBLE_EQ(ruler->zoomScale(), c.smallest);
        // The ruler view is 18 / zoom wide, so at the ruler scroll view's zoom it stays 18 points
        // on screen: 30 wide at 0.6.
        EXPECT_DOUBLE_EQ(map->scaleView()->bounds().width(), std::max(18 / c.smallest, 18.0));
        EXPECT_DOUBLE_EQ(map->scaleView()->getScaleViewRowWidth(), 18 / c.smallest);
        EXPECT_FALSE(ruler->isUserInteractionEnabled());
        // The ruler sits at the right edge, 50 below the map's top, and is as tall as the
        // 302-point seat area (352 − 50).
        EXPECT_EQ(ruler->frame(), Rect(375 - 18, 50, 18, 302));
    }
}

TEST_F(SeatMap, OneButtonPerSeatOnTheGrid)
{
    show(rows({ "o<>_o", "XoMoo" }));
    // Five cells at a 31-point pitch span 155, so the first column starts at floor(220 / 2) = 110.
    const double left = std::floor((375 - 5 * 31) / 2.0);
    struct Expect {
        long x, y;
        bool button;
        double width;
        bool selected, enabled;
    } expects[] = {
        { 0, 0, true, 21, false, true },  { 1, 0, true, 52, false, true }, // one button over both halves
        { 2, 0, false }, { 3, 0, false },  { 4, 0, true, 21, false, true },
        { 0, 1, true, 21, false, false }, { 2, 1, true, 21, true, true },
    };
    // The couple seat at (1, 0) gets one button 52 wide (21 + 31), and its right half gets none.
    // The no-seat cell gets none. The taken seat is disabled and the M seat selected.
    for (const auto& e : expects) {
        SCOPED_TRACE(testing::Message() << "(" << e.x << ", " << e.y << ")");
        auto b = button(e.x, e.y);
        ASSERT_EQ(bool(b), e.button);
        if (!b)
            continue;
        EXPECT_EQ(b->frame(), Rect(left + 31 * e.x, 31 * e.y, e.width, 21));
        EXPECT_EQ(b->tag(), e.y * 1000 + e.x);
        EXPECT_EQ(b->isSelected(), e.selected);
        EXPECT_EQ(b->isEnabled(), e.enabled);
        EXPECT_EQ(b->seatInfo->x, e.x);
    }
    // Three buttons in the first row, with the couple counted once, and five in the second.
    EXPECT_EQ(map->buttonCount(), 8u);
}

TEST_F(SeatMap, ZoomToASeat)
{
    // The huge hall at 1.5: content (1692, 1282) × 1.5, seat area 375 × 302.
    const double maxX = 1692 * 1.5 - 375, maxY = 1282 * 1.5 - 302;
    // Each expected offset is the content point scaled by the zoom, less half the seat area
    // (187.5, 151), and held between 0 and the largest offset. At zoom 1 with seat 0, 0 the map
    // goes to the horizontal middle, (1692 − 375) / 2 = 658.5. The 8-column hall is 375 wide at
    // zoom 1, so at 1.5 its largest x offset is 187.5.
    struct Case {
        const char* name;
        long columns, rows;
        double zoom;
        long x, y; // as the screen sends them: column + 1, row + 1
        Point offset;
    } cases[] = {
        { "centred on the seat", 54, 40, 1.5, 21, 16, { 641 * 1.5 - 187.5, 486 * 1.5 - 151 } },
        { "held at the top left", 54, 40, 1.5, 1, 1, { 0, 0 } },
        { "held at the bottom right", 54, 40, 1.5, 54, 40, { maxX, maxY } },
        { "zoom 1: the horizontal middle", 54, 40, 1.0, 0, 0, { (1692 - 375) * 0.5, 0 } },
        { "zoom 1, narrow hall: stays inside", 8, 10, 1.0, 0, 0, { 0, 0 } },
        { "narrow hall at 1.5: stays inside", 8, 3, 1.5, 8, 3, { 375 * 1.5 - 375, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(hall(c.columns, c.rows));
        auto seats = map->seatsScrollView();
        map->setSeatZoom(c.zoom, c.x, c.y);
        // 1.1 s lets the one-second zoom motion end before the offsets are read.
        advance(1.1);
        EXPECT_DOUBLE_EQ(seats->zoomScale(), c.zoom);
        EXPECT_DOUBLE_EQ(map->scaleScrollView()->zoomScale(), c.zoom);
        EXPECT_NEAR(seats->contentOffset().x, c.offset.x, 1e-6);
        EXPECT_NEAR(seats->contentOffset().y, c.offset.y, 1e-6);
        EXPECT_DOUBLE_EQ(map->scaleScrollView()->contentOffset().y, seats->contentOffset().y) << "the ruler follows";
    }
    // At the largest zoom another seat does not move the map.
    show(hall(54, 40));
    map->setSeatZoom(1.5, 21, 16);
    advance(1.1);
    const Point at = map->seatsScrollView()->contentOffset();
    map->setSeatZoom(1.5, 2, 2);
    advance(1.1);
    EXPECT_EQ(map->seatsScrollView()->contentOffset(), at);
}

TEST_F(SeatMap, ZoomToASeatIsOneSecondOfMotion)
{
    show(hall(54, 40));
    auto seats = map->seatsScrollView();
    map->setSeatZoom(1.5, 21, 16);
    // The target offset can be read straight after the call, because the call sets the model
    // values itself; only what is on screen moves over time.
    const Point target = seats->contentOffset();
    EXPECT_DOUBLE_EQ(seats->zoomScale(), 1.5) << "the model is set at once";
    advance(0.5);
    // On screen the offset and the seats' scale are between start and end.
    const Rect shown = seats->presentationBounds();
    const double scale = map->seatsView()->presentationTransform().scaleX();
    EXPECT_GT(shown.x(), 0);
    EXPECT_LT(shown.x(), target.x);
    // The huge hall opens at 0.6 and the target is 1.5, so halfway through the scale lies strictly
    // between them.
    EXPECT_GT(scale, 0.6);
    EXPECT_LT(scale, 1.5);
    // 0.5 + 0.6 = 1.1 s, past the one-second motion.
    advance(0.6);
    EXPECT_EQ(seats->presentationBounds().origin, target);
    EXPECT_DOUBLE_EQ(map->seatsView()->presentationTransform().scaleX(), 1.5);
}

TEST_F(SeatMap, PoolPicturesInListOrderAndBack)
{
    auto special = std::make_shared<SpecialSeatImageModel>();
    special->commonSelectSeatImageList = { "http://127.0.0.1:10080/img/seat/select-1.png!s100",
                                           "http://127.0.0.1:10080/img/seat/select-2.png!s100" };
    // Taken and free seats alternate, so each tap chooses one seat at an odd column with no
    // neighbour to bind. Pictures go out from the first unused entry of the special list. A
    // released seat's entry is marked unused again.
    show(rows({ "XoXoXoXoX" }), special);
    auto used = [&] {
        std::vector<bool> flags;
        for (const auto& e : map->selectSeatImageList())
            flags.push_back(e.isUsed);
        return flags;
    };
    ASSERT_TRUE(tap(button(1, 0)));
    ASSERT_TRUE(tap(button(3, 0)));
    EXPECT_EQ(button(1, 0)->seatInfo->seatImageName, special->commonSelectSeatImageList[0]);
    EXPECT_EQ(button(3, 0)->seatInfo->seatImageName, special->commonSelectSeatImageList[1]);
    EXPECT_TRUE(button(1, 0)->isSelected());
    EXPECT_EQ(used(), (std::vector<bool> { true, true }));

    // Both entries are in use, so the third seat gets no picture name and shows the local picture.
    ASSERT_TRUE(tap(button(5, 0)));
    EXPECT_EQ(button(5, 0)->seatInfo->seatImageName, "") << "pool empty: the local picture";
    EXPECT_EQ(button(5, 0)->backgroundImageForState(ControlState::Selected), Image::named("button_seat_selected"));

    ASSERT_TRUE(tap(button(1, 0))); // released: its picture goes back
    EXPECT_FALSE(button(1, 0)->isSelected());
    EXPECT_EQ(used(), (std::vector<bool> { false, true }));
    // Entry 0 is free again and comes before entry 1 in the list, so seat 7 gets it.
    ASSERT_TRUE(tap(button(7, 0)));
    EXPECT_EQ(button(7, 0)->seatInfo->seatImageName, special->commonSelectSeatImageList[0]);
    EXPECT_EQ(used(), (std::vector<bool> { true, true }));
    // Half a second for the picture to come from the dev server, before the selected background is
    // compared with the local one.
    advance(0.5);
    const Image served = button(7, 0)->backgroundImageForState(ControlState::Selected);
    EXPECT_FALSE(served.isNull());
    EXPECT_FALSE(served == Image::named("button_seat_selected")) << "the server's picture arrived";
}

TEST_F(SeatMap, ARefreshTouchesOnlyTheChangedButtons)
{
    // In one row the index in the record list equals the column, so seats[1] and seats[3] are the
    // two M cells. They start chosen on both the grid and the map.
    auto seats = rows({ "XMXMXoXoX" });
    SeatInfoList chosen = { seats[1], seats[3] };
    show(seats, nullptr, chosen);
    std::map<long, unsigned long long> versions;
    // contentVersion is read before the tap, so a redrawn button would show a different number
    // afterwards.
    for (long x : { 1, 3, 5, 7 })
        versions[x] = button(x, 0)->contentVersion();

    ASSERT_TRUE(tap(button(5, 0)));
    EXPECT_TRUE(button(5, 0)->isSelected());
    // Only the tapped button may change: 1 and 3 keep their version and their selection, and 7
    // stays free.
    for (long x : { 1, 3, 7 }) {
        SCOPED_TRACE(x);
        EXPECT_EQ(button(x, 0)->contentVersion(), versions[x]);
        EXPECT_EQ(button(x, 0)->isSelected(), x != 7);
    }
    ASSERT_TRUE(tap(button(3, 0)));
    EXPECT_FALSE(button(3, 0)->isSelected());
    EXPECT_TRUE(button(1, 0)->isSelected());
    // After each refresh the map's remembered list equals the grid's chosen list.
    EXPECT_EQ(map->beforeBtns(), delegate->grid->getAllSelectedSeats());
}

TEST_F(SeatMap, MiniMapWhileTheSeatsMoveAndTheRulerFollows)
{
    show(hall(54, 40));
    map->setRowNameList({ RowNameListModel::map(Json { { "rowId", 5 }, { "rowName", "6" } }) });
    // 5 × 31 = 155: the row id times the seat pitch.
    EXPECT_EQ(map->scaleView()->getOriginY(5), 155) << "level with the seats of row 5";
    auto mini = map->miniSeatsParentView();
    EXPECT_TRUE(mini->isHidden()) << "hidden at start";

    const int finger = 7;
    touchDown(onSeats(0, 0), finger);
    // Ten moves 0.04 s apart, each 6 points further left and 8 further up, end at (−60, −80),
    // where the finger is later lifted.
    for (int i = 1; i <= 10; ++i) {
        advance(0.04);
        touchMove(onSeats(-6 * i, -8 * i), finger);
    }
    advance(0.5); // held still: no fling afterwards
    EXPECT_FALSE(mini->isHidden()) << "shown while dragging";
    auto seats = map->seatsScrollView();
    EXPECT_GT(seats->contentOffset().y, 0);
    // The ruler copies only the vertical offset; its x offset stays 0.
    EXPECT_DOUBLE_EQ(map->scaleScrollView()->contentOffset().y, seats->contentOffset().y);
    EXPECT_DOUBLE_EQ(map->scaleScrollView()->contentOffset().x, 0);
    touchUp(onSeats(-60, -80), finger);
    // Waits at most 100 × 0.02 = 2 s for any glide to end; the mini map's hide time counts from
    // the stop.
    for (int i = 0; i < 100 && seats->isDecelerating(); ++i)
        advance(0.02); // any glide after the release still counts as moving
    // 0.9 s after the stop the mini map still shows; 1.1 s after, it is hidden.
    advance(0.9);
    EXPECT_FALSE(mini->isHidden());
    advance(0.2);
    EXPECT_TRUE(mini->isHidden()) << "1 s after the seats stopped";
}

TEST_F(SeatMap, MiniMapPictureRetakenAfterTapsPause)
{
    show(rows({ "XoXoXoX", "ooooooo" }));
    auto picture = [&] { return map->miniSeatsView()->miniSeatsImageView()->image(); };
    const Image first = picture();
    ASSERT_FALSE(first.isNull());
    const double scale = Screen::main().scale();
    EXPECT_NEAR(first.pixelSize().width, map->miniSeatsView()->bounds().width() * scale, 1) << "drawn at the size shown";

    ASSERT_TRUE(tap(button(1, 0)));
    advance(0.2);
    // Tapping again 0.2 s later restarts the 0.3 s wait. The picture is still the first 0.2 s
    // after this tap and is new at 0.35 s.
    ASSERT_TRUE(tap(button(3, 0)));
    advance(0.2);
    EXPECT_EQ(picture(), first) << "0.3 s after the last tap only";
    advance(0.15);
    EXPECT_FALSE(picture() == first);
    // Compares the pixels too, so a new image object holding the same picture would not pass.
    EXPECT_NE(picture().qimage(), first.qimage()) << "the chosen seats show";
}

TEST_F(SeatMap, ViewportFrameFollowsTheZoom)
{
    show(hall(54, 40));
    auto mini = map->miniSeatsView();
    auto seats = map->seatsScrollView();
    seats->setContentOffset({ 100, 40 });
    // The ratio is the seats view's width over the mini map's, taken at the opening zoom 0.6. The
    // frame is the visible 375 × 302 area and the offset, each divided by it: an x offset of 100
    // maps to 100 / ratio.
    const double ratio = map->seatsView()->frame().width() / mini->bounds().width();
    EXPECT_DOUBLE_EQ(mini->ratio(), ratio);
    const Rect base = mini->miniMeIndicator()->frame();
    EXPECT_NEAR(base.width(), 375 / ratio, 1e-9);
    EXPECT_NEAR(base.height(), 302 / ratio, 1e-9);
    EXPECT_NEAR(base.x(), 100 / ratio, 1e-9);

    // At 1.2 the scale is twice the 0.6 at which the ratio was taken, so the frame's size and
    // position are divided by a further 2.
    seats->setZoomScale(1.2); // twice the baseline
    const Rect twice = mini->miniMeIndicator()->frame();
    EXPECT_NEAR(twice.width(), base.width() / 2, 1e-9);
    EXPECT_NEAR(twice.height(), base.height() / 2, 1e-9);
    EXPECT_NEAR(twice.x(), seats->contentOffset().x / ratio / 2, 1e-9);
    EXPECT_NEAR(twice.y(), seats->contentOffset().y / ratio / 2, 1e-9);

    show(hall(8, 3)); // the whole hall in view: capped at the mini map's own size
    EXPECT_EQ(map->miniSeatsView()->miniMeIndicator()->frame().size, map->miniSeatsView()->bounds().size);
    // Moving the offset leaves the capped frame at the mini map's size.
    map->seatsScrollView()->setContentOffset({ 0, 0 });
    EXPECT_EQ(map->miniSeatsView()->miniMeIndicator()->frame().size, map->miniSeatsView()->bounds().size);
}

TEST_F(SeatMap, ZoomButtonZoomEndsAndTheZoomTip)
{
    show(hall(54, 40));
    auto zoom = Button::create();
    map->zoomSeatsView(*zoom); // not selected: out to the smallest (already there)
    EXPECT_TRUE(zoom->isSelected());
    // The mini map shows as soon as the button is pressed.
    EXPECT_FALSE(map->miniSeatsParentView()->isHidden());
    advance(0.5);
    // The map was already at its smallest, so the zoom end reports false.
    EXPECT_EQ(delegate->zoomEnds, (std::vector<bool> { false }));
    EXPECT_EQ(delegate->tipHides, 0) << "nothing scrolled yet";

    map->zoomSeatsView(*zoom); // selected: in to the largest
    EXPECT_FALSE(zoom->isSelected());
    advance(0.5);
    EXPECT_DOUBLE_EQ(map->seatsScrollView()->zoomScale(), 1.5);
    EXPECT_DOUBLE_EQ(map->scaleScrollView()->zoomScale(), 1.5);
    // The second press brings both scroll views to 1.5, reports true, and hides the zoom tip once.
    EXPECT_EQ(delegate->zoomEnds, (std::vector<bool> { false, true }));
    EXPECT_EQ(delegate->tipHides, 1);
    // A further second without motion hides the mini map again.
    advance(1);
    EXPECT_TRUE(map->miniSeatsParentView()->isHidden());
}

// The pictures of docs/seats: written when ZENTIQ_SEATS_PICTURES names a folder.
TEST_F(SeatMap, Pictures)
{
    // The picture is always rendered and must not be empty. It is written only when the variable
    // is set, after its folder is made.
    auto capture = [](const std::string& name) {
        const QImage& image = render();
        ASSERT_FALSE(image.isNull());
        if (const char* dir = std::getenv("ZENTIQ_SEATS_PICTURES")) {
            QDir().mkpath(dir);
            EXPECT_TRUE(screenshot(std::string(dir) + "/" + name + ".png"));
        }
    };
    root->view()->setBackgroundColor(Color::rgb(245, 240, 237));

    // The 2,080-seat hall of the tour's cinema, zoomed out.
    auto reply = ShowTimeDetialModel::map(devserver::seatMapOfHall(*backend, 101, "3号厅"));
    ASSERT_TRUE(reply);
    auto seats = seatInfosFromReply(*reply);
    EXPECT_GE(seats.size(), 2000u);
    show(seats, reply->specialSeatImage);
    map->setBackgroundColor(Color::white());
    map->setRowNameList(reply->rowList);
    // Draws again because the row names are set after show's own draw.
    map->drawSeat();
    auto scroll = map->seatsScrollView();
    // Scrolls to the horizontal middle at the top: (content width − frame width) / 2.
    scroll->setContentOffset({ (scroll->contentSize().width - scroll->frame().width()) / 2, 0 });
    advance(2);
    // 40 × 52 = 2,080 cells give 2,080 − 25 = 2,055 buttons.
    EXPECT_EQ(map->buttonCount(), 40u * 52 - 25u); // 25 couple seats in the back row, one button each
    capture("large-hall-zoomed-out");

    // A small hall: two seats and a couple seat chosen, the mini map showing while it moves.
    std::vector<std::string> lines(9, "ooooo_oooooooooo_ooooo");
    // Rows are 22 cells wide, with no-seat columns 5 and 16 as aisles. Row 8 holds couple seats,
    // and an odd left half at columns 4 and 21 stands beside an aisle or the row's end.
    lines[2] = "ooXXo_oooXXXoooo_ooXoo";
    lines[4] = "ooooo_ooXXoooXXo_ooooo";
    lines[8] = "<><><_<><><><><>_<><><";
    show(rows(lines), reply->specialSeatImage);
    map->setBackgroundColor(Color::white());
    map->setRowNameList(reply->rowList);
    map->drawSeat();
    // After each tap the map zooms to that seat. setSeatZoom takes column + 1 and row + 1, and 1.1
    // s lets the motion end.
    for (auto [x, y] : { std::pair { 9, 6 }, std::pair { 10, 6 }, std::pair { 10, 8 } }) {
        ASSERT_TRUE(tap(button(x, y)));
        map->setSeatZoom(1.5, x + 1, y + 1);
        advance(1.1);
    }
    // Three taps give four chosen seats, because (10, 8) is a couple's left half and brings its
    // right half.
    EXPECT_EQ(delegate->grid->getAllSelectedSeats().size(), 4u);
    const int finger = 7;
    touchDown(onSeats(0, 0), finger);
    for (int i = 1; i <= 5; ++i) {
        advance(0.04);
        touchMove(onSeats(6 * i, 4 * i), finger);
    }
    // The finger stays down so the picture catches the mini map mid-drag; it is lifted only after
    // the capture.
    advance(0.3);
    capture("small-hall-chosen-seats");
    touchUp(onSeats(30, 20), finger);
}
