// A film's page and its showtimes in the built app, driven through `zentiq --drive` as a child
// process against the dev server: signed in at a cinema where the demo user's member card has run
// out, from the home's carousel to the film page, its synopsis, its articles under the bar, back
// to the header, the showtimes by the page's buy button with the midnight show and the card
// offer, and back to the home, whose own buy button opens the showtimes too.
#include "AppProcess.h"

using apptest::contains;

namespace {

class FilmRoad : public apptest::AppProcess {};

} // namespace

TEST_F(FilmRoad, FromTheCarouselToTheFilmPageAndItsShowtimes)
{
    seedSignedIn({ { "notloginCinemaid", "201" } });
    startApp();
    waitFor("购票  ");
    settle();

    // The carousel's page opens its film.
    must({ { "tap", { 187, 300 } } });
    waitFor("8.7分");
    Json seen = texts();
    EXPECT_TRUE(contains(seen, "流浪星河")) << seen;
    EXPECT_TRUE(contains(seen, "想看")) << seen;
    EXPECT_TRUE(contains(seen, "购票")) << seen;

    // Pulled down past 30 points, the header opens the synopsis with the viewers.
    must({ { "drag", { 187, 150, 187, 400, 0.5 } } });
    waitFor("130人");
    seen = texts();
    EXPECT_TRUE(contains(seen, "130人")) << seen;
    bool synopsis = false;
    for (const auto& t : seen)
        synopsis = synopsis || t.get<std::string>().rfind("导演：郭远航\n主演：", 0) == 0;
    EXPECT_TRUE(synopsis) << seen;

    // The arrow closes it; an upward drag hands the screen to the articles under the bar.
    must({ { "tap", { 187, 630 } } });
    settle();
    must({ { "drag", { 187, 520, 187, 420, 0.3 } } });
    settle();
    waitFor("发布了文章");
    seen = texts();
    EXPECT_TRUE(contains(seen, "购")) << seen;
    EXPECT_TRUE(contains(seen, "发布了文章")) << seen; // the film's article rows

    // Pulled back past its top, the list gives the screen back; the page's buy button.
    must({ { "drag", { 187, 200, 187, 420, 0.4 } } });
    settle();
    must({ { "tap", "购票" } });
    waitFor("开通金卡，购票享8折优惠");
    seen = texts();
    EXPECT_TRUE(contains(seen, "次日")) << seen;
    EXPECT_TRUE(contains(seen, "00 : 30")) << seen;

    // Closed, the list returns to the film page, whose back button returns to the home.
    must({ { "tap", { 36, 630 } } });
    waitFor("8.7分");
    must({ { "tap", { 36, 630 } } });
    waitFor("购票  ");
    settle();
    must({ { "tap", "购票  " } });
    waitFor("开通金卡，购票享8折优惠");

    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(kScreenMs));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}
