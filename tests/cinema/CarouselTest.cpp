// The film carousel: its pages and wrap jumps, the button of the film at rest, the want-to-see
// mark with its count, heart frames, failures and taps in flight, the film page's report, and
// the touch cover while it moves.
#include "HomeTest.h"
#include "account/LoginViewController.h"
#include "cinema/IntroControll.h"
#include "cinema/IntroView.h"
#include "cinema/MovieDetailViewController.h"
#include "cinema/ShowtimesController.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"

using namespace hometest;

namespace {

// Width in points of one carousel page, equal to the 375-wide window; offsets are divided by it to
// get page indexes.
const double W = 375;

// One film model. `count` is its followCount and `followed` its userIsFollow (1 or 0); `bookable`
// sets buyTicketStatus.
std::shared_ptr<HotMovieListModel> film(int id, bool bookable, long long count = 0, bool followed = false)
{
    return HotMovieListModel::map({{"movieId", id}, {"movieTitle", "影片" + std::to_string(id)}, {"rate", 8.5},
                                   {"originName", "中国大陆"}, {"emotions", "剧情"}, {"logoUrlOfBig", ""},
                                   {"buyTicketStatus", bookable ? 1 : 0}, {"followCount", count},
                                   {"userIsFollow", followed ? 1 : 0}});
}

// Films with ids 1..n and follow counts 10 · i, either all bookable or none.
std::vector<std::shared_ptr<HotMovieListModel>> films(int n, bool bookable = true)
{
    std::vector<std::shared_ptr<HotMovieListModel>> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(film(i, bookable, 10 * i));
    return out;
}

// A carousel over a window of its own, settled on its first film.
struct Carousel {
    // A fresh window and carousel for cinema 101, with recorded home link calls cleared. The one
    // second advanced lets it settle on its first film before a test looks.
    explicit Carousel(std::vector<std::shared_ptr<HotMovieListModel>> list)
    {
        HomeLinks::clearCalls();
        window = zqtest::showWindow();
        auto cinema = CinemaModel::map({{"cinemaId", 101}, {"cinemaName", "星光影城（东直门店）"}});
        view = IntroControll::create(window->bounds(), std::move(list), nav, false, cinema);
        window->addSubview(view);
        zqtest::advance(1);
    }
    double offset() const { return view->scrollView()->contentOffset().x; }
    // Rounds to the nearest page: an offset of 370 gives 370 / 375 + 0.5 ≈ 1.49, so page 1.
    int page() const { return int(offset() / W + 0.5); }
    // The movie id of each page in order, wrap copies included.
    std::vector<long long> pageIds() const
    {
        std::vector<long long> ids;
        for (const auto& p : view->pages())
            ids.push_back(p->movieId->longLongValue());
        return ids;
    }
    // A finger swipe across the carousel; positive dx moves the content toward the start.
    void swipe(double dx)
    {
        // An eight-step drag from x = 187.5 − dx/2 to x = 187.5 + dx/2 over 0.15 s. swipe(250)
        // moves the finger right, from 62.5 to 312.5, and goes back a film. The 2 s after it let
        // the carousel come to rest.
        zqtest::drag({187.5 - dx / 2, 300}, {187.5 + dx / 2, 300}, 8, 0.15);
        zqtest::advance(2);
    }
    // The name the want-to-see heart image was loaded from, such as "like1.png".
    std::string heart() const { return view->wantLookImgage()->image().loadedName(); }

    zqtest::AppHarness app;
    // Where the carousel opens the film page and the showtimes (not on screen).
    std::shared_ptr<NavigationController> nav = NavigationController::create(ViewController::create());
    std::shared_ptr<Window> window;
    std::shared_ptr<IntroControll> view;
};

} // namespace

TEST(HomeCarousel, PagesWrapAroundAndOpenOnTheFirstFilm)
{
    struct Case {
        int films;
        std::vector<long long> pages;
        int first;      // the page it opens on
        int afterBack;  // after one swipe back from the first film
        int afterOn;    // after swiping on from there
    };
    // With two or more films the pages are the last film, all films in order, then the first film:
    // n + 2 pages. The carousel opens on index 1, and going back from there lands on index n, the
    // real last film, not its copy at 0. A single film has one page and no wrap.
    const std::vector<Case> cases = {
        {1, {1}, 0, 0, 0},
        {2, {2, 1, 2, 1}, 1, 2, 1},
        {5, {5, 1, 2, 3, 4, 5, 1}, 1, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.films);
        Carousel k(films(c.films));
        EXPECT_EQ(k.pageIds(), c.pages);
        EXPECT_EQ(k.page(), c.first);
        EXPECT_EQ(k.view->buyBtn()->tag(), c.first);
        EXPECT_EQ(k.view->buyBtn()->alpha(), 1);
        // Each page view's button tag is its page index, the number the buy button's tag takes at
        // rest.
        ASSERT_EQ(k.view->pageViews().size(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(k.view->pageViews()[i]->btnTag(), long(i));
        k.swipe(250);
        EXPECT_EQ(k.page(), c.afterBack);
        EXPECT_EQ(k.view->buyBtn()->tag(), c.afterBack);
        k.swipe(-250);
        EXPECT_EQ(k.page(), c.afterOn);
        EXPECT_EQ(k.view->buyBtn()->tag(), c.afterOn);
    }
}

TEST(HomeCarousel, TheCoverTakesTouchesOnlyWhileTheCarouselMoves)
{
    Carousel k(films(3));
    ASSERT_TRUE(k.view->coverView());
    EXPECT_TRUE(k.view->coverView()->isHidden());
    // The cover is shown only once the finger has moved across the carousel, not on touch-down.
    zqtest::touchDown({300, 300});
    zqtest::touchMove({200, 300});
    zqtest::advance(0.05);
    zqtest::touchMove({100, 300});
    EXPECT_FALSE(k.view->coverView()->isHidden());
    zqtest::touchUp({100, 300});
    zqtest::advance(0.3);
    // Settling: the cover still takes the taps meant for the button.
    EXPECT_FALSE(k.view->coverView()->isHidden());
    // 1.8 s after the finger lifted the carousel is at rest, the cover hidden, and the buy button
    // takes the tap.
    zqtest::advance(1.5);
    EXPECT_TRUE(k.view->coverView()->isHidden());
    EXPECT_TRUE(zqtest::tap(k.view->buyBtn()));
}

TEST(HomeCarousel, ButtonFollowsTheFilmAtRestAndItsCountFrom100)
{
    struct Case {
        long long count;
        bool followed;
        std::string text;
        std::string number;
        double textTop;
    };
    // Below 100 there is no number and the text sits at y 11; from 100 on the count shows as "N人"
    // and the text moves up to y 4.
    const std::vector<Case> cases = {
        {99, false, "想看", "", 11}, {99, true, "已想看", "", 11}, {100, false, "想看", "100人", 4}, {12345, true, "已想看", "12345人", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Film 1 cannot be booked, so the want-to-see button shows in the buy button's place. Its
        // tag 1 is the page the film sits on.
        Carousel k({film(1, false, c.count, c.followed), film(2, true)});
        EXPECT_EQ(k.view->wantLookBtn()->alpha(), 1);
        EXPECT_EQ(k.view->buyBtn()->alpha(), 0);
        EXPECT_EQ(k.view->wantLookBtn()->tag(), 1);
        EXPECT_EQ(k.view->wantLookLabel()->text(), c.text);
        EXPECT_EQ(k.view->wantLookNumberLabel()->text(), c.number);
        EXPECT_EQ(k.view->wantLookLabel()->top(), c.textTop);
        EXPECT_EQ(k.heart(), c.followed ? "like8.png" : "like1.png");
        // The next film can be booked: "购票" comes back once the swipe has settled.
        k.swipe(-250);
        EXPECT_EQ(k.view->buyBtn()->alpha(), 1);
        EXPECT_EQ(k.view->wantLookBtn()->alpha(), 0);
        EXPECT_EQ(k.view->buyBtn()->tag(), 2);
    }
}

TEST(HomeCarousel, MarkAndUnmarkChangeTheCountByOneAndPlayTheHeart)
{
    // Two films give pages {1, 11, 1, 11}: film 11 is at index 1 and its copy at index 3.
    Carousel k({film(11, false, 100), film(1, true)});
    k.app.signInDemoUser();
    ASSERT_TRUE(zqtest::tap(k.view->wantLookBtn()));
    zqtest::runUntilIdle();
    auto sent = k.app.transport->requestsTo("/api/user/addOrCancelFollowMovie");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json["b"]["movieId"], 11);
    EXPECT_EQ(sent[0].json["b"]["isFollow"], true);
    EXPECT_EQ(k.view->wantLookLabel()->text(), "已想看");
    EXPECT_EQ(k.view->wantLookNumberLabel()->text(), "101人");
    std::vector<std::string> frames;
    // Heart frames step every 0.04 s from like2 to like8 and then hold on like8.
    for (int i = 0; i < 10; ++i) {
        zqtest::advance(0.04);
        frames.push_back(k.heart());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"like2.png", "like3.png", "like4.png", "like5.png", "like6.png",
                                                 "like7.png", "like8.png", "like8.png", "like8.png", "like8.png"}));
    EXPECT_TRUE(k.view->getWantLookButton(1)->isFollow);
    EXPECT_EQ(k.view->getWantLookButton(1)->count, 101);
    // The film's copy after the last page shares the mark.
    EXPECT_TRUE(k.view->getWantLookButton(3)->isFollow);
    EXPECT_EQ(k.view->getWantLookButton(3)->count, 101);

    ASSERT_TRUE(zqtest::tap(k.view->wantLookBtn()));
    zqtest::runUntilIdle();
    sent = k.app.transport->requestsTo("/api/user/addOrCancelFollowMovie");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].json["b"]["isFollow"], false);
    EXPECT_EQ(k.view->wantLookLabel()->text(), "想看");
    EXPECT_EQ(k.view->wantLookNumberLabel()->text(), "100人");
    frames.clear();
    for (int i = 0; i < 12; ++i) {
        zqtest::advance(0.04);
        frames.push_back(k.heart());
    }
    // Unmarking plays the unlike frames, reaching unlike12 on the eleventh step and holding there.
    EXPECT_EQ(frames.front(), "unlike2.png");
    EXPECT_EQ(frames[10], "unlike12.png");
    EXPECT_EQ(frames[11], "unlike12.png");

    // One analytics event per tap: one for the mark and one for the unmark.
    const auto events = Analytics::names(AnalyticsRecord::Kind::Event);
    EXPECT_EQ(std::count(events.begin(), events.end(), "cinemaHomePageEventClickWantLookBtn"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "cinemaHomePageEventClickNOWantLookBtn"), 1);
}

TEST(HomeCarousel, AMarkIsSeenOnTheFilmsCopyAfterAWrap)
{
    // Pages are {2, 1, 2, 1}. Going on from film 1 lands on index 2, film 2, and index 0 holds
    // film 2's copy.
    Carousel k({film(1, false, 5), film(2, false, 7)});
    k.app.signInDemoUser();
    // To the second film (page 2), mark it there.
    k.swipe(-250);
    ASSERT_EQ(k.page(), 2);
    ASSERT_TRUE(zqtest::tap(k.view->wantLookBtn()));
    zqtest::runUntilIdle();
    EXPECT_TRUE(k.view->getWantLookButton(0)->isFollow);
    // Back to the first film, then back past it: the copy of the second film, then the wrap.
    k.swipe(250);
    ASSERT_EQ(k.page(), 1);
    EXPECT_EQ(k.view->wantLookLabel()->text(), "想看");
    k.swipe(250);
    EXPECT_EQ(k.page(), 2);
    EXPECT_EQ(k.view->wantLookLabel()->text(), "已想看");
    EXPECT_EQ(k.heart(), "like8.png");
}

TEST(HomeCarousel, AFailedMarkChangesNothingAndATapInFlightSendsNothing)
{
    Carousel k({film(11, false, 120), film(1, true)});
    k.app.signInDemoUser();
    // Every follow request now fails with respStatus −1; the label, the count and the button's
    // state must stay as they were.
    k.app.transport->on("/api/user/addOrCancelFollowMovie",
                        [](const HttpRequest&) { return FakeReply::json({{"respStatus", -1}, {"respMsg", "失败"}}); });
    ASSERT_TRUE(zqtest::tap(k.view->wantLookBtn()));
    zqtest::runUntilIdle();
    EXPECT_EQ(k.view->wantLookLabel()->text(), "想看");
    EXPECT_EQ(k.view->wantLookNumberLabel()->text(), "120人");
    EXPECT_FALSE(k.view->getWantLookButton(1)->isFollow);

    // A slow answer: the second tap waits for it, so the count moves by one.
    k.app.transport->on("/api/user/addOrCancelFollowMovie", [](const HttpRequest&) {
        auto r = FakeReply::json({{"respStatus", 1}, {"movieId", "11"}, {"follow", true}});
        r.delay = 1;
        return r;
    });
    ASSERT_TRUE(zqtest::tap(k.view->wantLookBtn()));
    ASSERT_TRUE(zqtest::tap(k.view->wantLookBtn()));
    zqtest::advance(1.5);
    // The total of 2 includes the failed request above, so of the two quick taps only the first
    // sent one.
    EXPECT_EQ(k.app.transport->requestsTo("/api/user/addOrCancelFollowMovie").size(), 2u);
    EXPECT_EQ(k.view->wantLookNumberLabel()->text(), "121人");
    // Answered: the next tap is heard again.
    ASSERT_TRUE(zqtest::tap(k.view->wantLookBtn()));
    zqtest::advance(1.5);
    EXPECT_EQ(k.app.transport->requestsTo("/api/user/addOrCancelFollowMovie").size(), 3u);
}

TEST(HomeCarousel, SignedOutBothButtonsAskForSignInWithoutARequest)
{
    // Not signed in: the want-to-see tap comes first, then a swipe on to film 1, which can be
    // booked, for the buy tap.
    Carousel k({film(11, false, 120), film(1, true)});
    ASSERT_TRUE(zqtest::tap(k.view->wantLookBtn()));
    k.swipe(-250);
    ASSERT_TRUE(zqtest::tap(k.view->buyBtn()));
    zqtest::runUntilIdle();
    EXPECT_TRUE(k.app.transport->requestsTo("/api/user/addOrCancelFollowMovie").empty());
    // Each tap left one pending sign-in request with these options.
    const auto logins = pending("LoginViewController");
    ASSERT_EQ(logins.size(), 2u);
    for (const auto& l : logins) {
        EXPECT_EQ(l["loginType"], 10);
        EXPECT_EQ(l["isRoot"], false);
        EXPECT_EQ(l["isBtnBackHidden"], true);
    }
    // Each tap put a sign-in screen over the carousel's root, and nothing else.
    const auto stack = k.nav->viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack[2]));
}

TEST(HomeCarousel, SignedInTicketOpensTheShowtimesOfTheFilmAtRest)
{
    // Swiping on from film 1 rests on film 2, so the showtimes must be for movie 2 at cinema 101.
    Carousel k(films(3));
    k.app.signInDemoUser();
    k.swipe(-250);
    ASSERT_TRUE(zqtest::tap(k.view->buyBtn()));
    auto opened = std::dynamic_pointer_cast<ShowtimesController>(k.nav->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->cinemaId(), 101);
    EXPECT_EQ(opened->movieId(), 2);
}

TEST(HomeCarousel, TheFilmPagesReportUpdatesThatPageAndItsCopy)
{
    Carousel k({film(11, false, 10), film(12, false, 20)});
    // The report names the page by buttonTag 1, the film at rest. The copy at index 3 gets the
    // same state and count.
    NotificationCenter::defaultCenter().post("notifition_changeWantButtonState", {},
                                             {{"isFollow", true}, {"count", 250}, {"buttonTag", 1}});
    EXPECT_EQ(k.view->wantLookLabel()->text(), "已想看");
    EXPECT_EQ(k.view->wantLookNumberLabel()->text(), "250人");
    EXPECT_EQ(k.view->getWantLookButton(3)->count, 250);
    EXPECT_TRUE(k.view->getWantLookButton(3)->isFollow);
}

TEST(HomeCarousel, APageShowsItsFilmsTextsAndOpensTheFilm)
{
    // A single film: one page, no wrap copies, so this film's page is the front one.
    Carousel k({HotMovieListModel::map({{"movieId", 3}, {"movieTitle", "海上钢琴师"}, {"rate", 9.2},
                                         {"releaseDate", "2026-12-08"}, {"originName", "意大利"}, {"emotions", "剧情 / 音乐"},
                                         {"version", ""}, {"buyTicketStatus", 1}})});
    auto page = k.view->pageViews().front();
    EXPECT_EQ(page->rateLabel()->text(), "9.2 分");
    EXPECT_EQ(page->rateLabel()->left(), page->titleLabel()->right() + 10);
    EXPECT_EQ(page->dateLabel()->text(), "上映日期: 2026-12-08");
    // Origin and genre are joined by five spaces; with no version the page has no version label.
    EXPECT_EQ(page->originLabel()->text(), "意大利     剧情 / 音乐");
    EXPECT_EQ(page->originLabel()->top(), page->titleLabel()->top() + 17 + 64);
    EXPECT_FALSE(page->versionLabel());
    // The bottom 65 points belong to the buttons.
    zqtest::tap(Point{100, 667 - 30});
    EXPECT_EQ(k.nav->viewControllers().size(), 1u);
    zqtest::tap(Point{100, 300});
    auto opened = std::dynamic_pointer_cast<MovieDetailViewController>(k.nav->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->btnTag, 0);
    EXPECT_EQ(opened->movieId, 3);
    EXPECT_EQ(opened->cinemaId, 101);
    EXPECT_EQ(opened->buyTicketStatus, 1);
}

TEST(HomeCarousel, ALongTitleIsCutAndTheScoreFollowsCloser)
{
    // A sixty-character title, no release date and a non-empty version.
    Carousel k({HotMovieListModel::map({{"movieId", 3}, {"movieTitle", std::string(60, 'M')}, {"rate", 7},
                                         {"originName", "美国"}, {"emotions", "动作"}, {"version", "IMAX 3D"}})});
    auto page = k.view->pageViews().front();
    // The title is capped at W − 80 = 295 points. The score then starts 5 points after it, at 20 +
    // 295 + 5 = 320, instead of the 10 points used for a short title.
    EXPECT_EQ(page->titleLabel()->width(), W - 80);
    EXPECT_EQ(page->rateLabel()->left(), 20 + (W - 80) + 5);
    EXPECT_FALSE(page->dateLabel());
    EXPECT_EQ(page->originLabel()->top(), page->titleLabel()->top() + 17 + 64);
    ASSERT_TRUE(page->versionLabel());
    // With a version the page gets a version label, placed 20 points below the origin line.
    EXPECT_EQ(page->versionLabel()->top(), page->originLabel()->bottom() + 20);
}
