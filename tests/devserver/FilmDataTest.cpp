// The sample data behind the film page and the showtime list: the midnight show, a film whose
// articles fill two pages, and more viewers than the film page's strip shows.
#include "DevServerClient.h"

#include <gtest/gtest.h>

using devtest::Client;
using devserver::Json;

TEST(DevServerFilms, TheMidnightShowIsListedLastWithTheEveningBefore)
{
    Client c;
    Json reply = c.api("/showtime/ShowtimesByCinemaIdAndMovieId", { { "cinemaId", 101 }, { "movieId", 1 }, { "deviceWidth", 750 } });
    ASSERT_EQ(reply.value("respStatus", 0), 1);
    const Json& days = reply["showtimes"];
    ASSERT_EQ(days.size(), reply["showDates"].size());
    ASSERT_GE(days.size(), 6u);
    for (size_t d = 0; d < days.size(); ++d) {
        SCOPED_TRACE(d);
        const Json& rows = days[d]["showtimes"];
        ASSERT_FALSE(rows.empty());
        // The last show starts after the midnight that ends its listed day, and no other does.
        const std::int64_t dayNoon = reply["showDates"][d].get<std::int64_t>();
        const std::int64_t nextMidnight = dayNoon + 12 * 3600000LL;
        EXPECT_GE(rows.back()["startPlayTime"].get<std::int64_t>(), nextMidnight);
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            EXPECT_LT(rows[i]["startPlayTime"].get<std::int64_t>(), nextMidnight);
    }
}

TEST(DevServerFilms, ArticlesOfAFilmPageAndViewersOutnumberTheStrip)
{
    Client c;
    auto page = [&](int movie, int no) {
        return c.post("/content/by_movie", { { "movie_id", movie }, { "page_no", no }, { "width", 750 } })["b"];
    };
    Json first = page(1, 1), second = page(1, 2);
    EXPECT_EQ(first.value("total_page", 0), 2);
    EXPECT_EQ(first["content_list"].size() + second["content_list"].size(), 13u);
    EXPECT_TRUE(page(12, 1)["content_list"].empty());

    Json viewers = c.post("/content/viewer/list", { { "id", "1" }, { "page_no", "1" }, { "content_type", "movie" }, { "width", 750 } });
    EXPECT_GE(viewers["b"]["viewer_list"].size(), 9u);
}
