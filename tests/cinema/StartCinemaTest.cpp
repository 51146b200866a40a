// Which cinema the home starts with, signed in or out, with or without a cinema chosen while
// signed out, and what it offers when there is none: the requests and their bodies, the intro
// or the tips, the title or "添加电影院", and always a way on.
#include "HomeTest.h"
#include "cinema/MineCinemaViewController.h"

using namespace hometest;

namespace {

const Json kNoCinemas = {{"respStatus", 1}, {"respMsg", "成功"}, {"cinemas", Json::array()}};

} // namespace

// One table drives eight starts. Each case builds its own Home, signs in or not, saves ids and
// scripts failures, then launches and checks the intro, the cinema-list request, the title, the
// tip and the queued sign-in screens.
TEST(HomeStartCinema, EachStartSettlesOnACinemaOrOffersAWayOn)
{
    struct Case {
        const char* what;
        bool signedIn;
        // Saved with Config::saveUserCinemaId before launch.
        std::optional<std::string> storedId;
        // Saved with Config::saveNotLoginCinemaId; this is the id picked while signed out.
        std::optional<std::string> notLoginId;
        bool emptyList = false;
        // Makes "/cinema/getDefaultCinema" fail with code -530 and its message.
        bool defaultFails = false;
        Json listBody;             // the body of "/cinema/getCinemaList"; null: not asked
        // Whether movieCDView exists straight after launch, before kIntroDone has passed.
        bool intro = false;
        std::string title;         // "" when no page is built
        bool addTip = false;
        // How many LoginViewController screens are pending once the intro is over.
        size_t signInPushes = 0;
    };
    // Signed-in list bodies carry longitude and latitude beside cinemaIds, while signed-out ones
    // carry cinemaIds alone. A stored id that is also the signed-out choice gives the intro and
    // one sign-in push; a stored id alone gives no intro and two pushes.
    const std::vector<Case> cases = {
        {"signed out with a stored id", false, "101", std::nullopt, false, false,
         {{"cinemaIds", {101}}}, false, "星光影城（东直门店）", false, 2},
        {"signed out with a stored id chosen while signed out", false, "101", "101", false, false,
         {{"cinemaIds", {101}}}, true, "星光影城（东直门店）", false, 1},
        {"signed out without a stored id", false, std::nullopt, std::nullopt, false, false, nullptr, false, "", false, 2},
        {"signed out, the stored cinema is gone", false, "101", std::nullopt, true, false,
         {{"cinemaIds", {101}}}, false, "添加电影院", true, 2},
        {"signed in with a cinema chosen while signed out", true, std::nullopt, "102", false, false,
         {{"longitude", "116.412004"}, {"latitude", "39.947044"}, {"cinemaIds", {102}}}, true, "星光影城（五道口店）", false, 0},
        {"signed in, the signed-out cinema is gone", true, std::nullopt, "102", true, false,
         {{"longitude", "116.412004"}, {"latitude", "39.947044"}, {"cinemaIds", {102}}}, false, "添加电影院", true, 0},
        {"signed in only", true, std::nullopt, std::nullopt, false, false, nullptr, true, "星光影城（东直门店）", false, 0},
        {"signed in, no default cinema", true, std::nullopt, std::nullopt, false, true, nullptr, false, "添加电影院", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        if (c.signedIn)
            home.app.signInDemoUser();
        if (c.storedId)
            Config::saveUserCinemaId(*c.storedId);
        if (c.notLoginId)
            Config::saveNotLoginCinemaId(*c.notLoginId);
        // Replies are scripted before launch so they are in place whenever the home asks.
        if (c.emptyList)
            home.reply("/cinema/getCinemaList", kNoCinemas);
        if (c.defaultFails)
            home.fail("/cinema/getDefaultCinema", -530, "您还没有设置默认影院");
        home.launch(0);
        auto body = home.body();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->movieCDView() != nullptr, c.intro);

        // After kIntroDone the intro view has to be gone in every case, and the list requests are
        // read only from this point on.
        home.app.advance(kIntroDone);
        const auto lists = home.bodies("/cinema/getCinemaList");
        // A null listBody means the list path was never asked; otherwise there is exactly one
        // request, with that body.
        if (c.listBody.is_null()) {
            EXPECT_TRUE(lists.empty());
        } else {
            ASSERT_EQ(lists.size(), 1u);
            EXPECT_EQ(lists[0], c.listBody);
        }
        EXPECT_FALSE(body->movieCDView());
        if (c.title.empty()) {
            EXPECT_FALSE(body->titleLabel());
        } else {
            ASSERT_TRUE(body->titleLabel());
            EXPECT_EQ(body->titleLabel()->text(), c.title);
            // The title has to be the label's text and also be visible on screen.
            EXPECT_TRUE(home.app.showsText(c.title));
        }
        EXPECT_EQ(body->addCinemaTipsBtn() != nullptr, c.addTip);
        EXPECT_EQ(pending("LoginViewController").size(), c.signInPushes);
        // Never a home without a way on: a title to tap, or the sign-in screen.
        EXPECT_TRUE(body->addMovieTheatersBtn() || c.signInPushes > 0);
        // Only cases that show the tip go on to tap it, from the home screen.
        if (c.addTip) {
            home.backToHome();
            // The tip goes at a tap; under it the title opens the add-cinema flow.
            ASSERT_TRUE(zqtest::tap(body->addCinemaTipsBtn()));
            // Half a second lets the tip's removal finish before its absence is checked.
            home.app.advance(0.5);
            EXPECT_FALSE(body->addCinemaTipsBtn());
            ASSERT_TRUE(home.app.tapText("添加电影院"));
            // Signed in, the title opens MineCinemaViewController with pushType 0; signed out, it
            // queues one more sign-in screen on top of those from the start.
            if (c.signedIn) {
                home.app.runUntilIdle();
                auto mine = std::dynamic_pointer_cast<MineCinemaViewController>(home.app.topScreen());
                ASSERT_TRUE(mine);
                EXPECT_EQ(mine->pushType(), 0);
            } else {
                EXPECT_EQ(pending("LoginViewController").size(), c.signInPushes + 1);
            }
        }
    }
}

TEST(HomeStartCinema, SignedInTheDefaultCinemaIsAskedByHomeAndBodyAndItsFilmsFollow)
{
    Home home;
    home.app.signInDemoUser();
    home.launch();
    // The home and its body both ask for the default cinema, so there are two requests; the films
    // are asked once, for id 101, which is also saved as the current cinema.
    EXPECT_EQ(home.count("/cinema/getDefaultCinema"), 2u);
    const auto films = home.bodies("/cinema/HotMoviesByCinemaId");
    ASSERT_EQ(films.size(), 1u);
    EXPECT_EQ(films[0]["cinemaId"], 101);
    EXPECT_EQ(Config::getCinemaId(), "101");
    EXPECT_EQ(Config::getCinemaName(), "星光影城（东直门店）");
    ASSERT_TRUE(home.body()->introView());
    EXPECT_TRUE(home.app.showsText("购票  "));
}

TEST(HomeStartCinema, NoDefaultCinemaBringsTheFloatingControlsBack)
{
    Home home;
    home.app.signInDemoUser();
    home.fail("/cinema/getDefaultCinema", -530, "您还没有设置默认影院");
    home.launch(1);
    const auto films = home.bodies("/cinema/HotMoviesByCinemaId");
    ASSERT_EQ(films.size(), 1u);
    // With no default cinema the films are asked with cinemaId 0, the scan and user buttons are
    // fully shown, and no countdown runs.
    EXPECT_EQ(films[0]["cinemaId"], 0);
    auto main = home.main();
    EXPECT_EQ(main->btnScan()->alpha(), 1);
    EXPECT_EQ(main->userBtn()->alpha(), 1);
    EXPECT_FALSE(main->isCountDown);
}
