// A 200-showtime "/showtime/ShowtimesByCinemaIdAndMovieId" reply mapped onto the showtime
// records, against a bare JSON parse of the same text in the same run. The mapping benchmarks
// report "x_parse": their time per reply divided by the parse's.
#include "MappingBench.h"
#include "models/ShowTimeModels.h"

#include <fmt/format.h>

namespace {

// Five show dates. Each one adds an entry to "showDates" and a day group to "showtimes", so a
// correct mapping ends with exactly this many day groups.
constexpr int kDays = 5;
// Starts step 22 minutes from 9:00. The last one (i = 39) starts at 540 + 858 = 1,398 minutes into
// its day.
constexpr int kPerDay = 40; // 200 showtimes in all

// The reply as the server writes it, including the keys the records do not read.
const std::string& replyText()
{
    // The lambda builds the text once, inside a function-local static. Every benchmark and
    // repetition then reads identical text, and the cost of building it never falls inside a timed
    // loop.
    static const std::string text = [] {
        // A fixed base in milliseconds, so the text is the same on every run.
        const long long day0 = 1797091200000LL;
        Json dates = Json::array(), days = Json::array();
        for (int d = 0; d < kDays; ++d) {
            // Days are 86,400,000 ms apart. For d = 2 the day starts at day0 + 172,800,000.
            long long day = day0 + d * 86400000LL;
            dates.push_back(day);
            Json showtimes = Json::array();
            for (int i = 0; i < kPerDay; ++i) {
                // For i = 3 the start is (540 + 66) minutes = 606 minutes, or 36,360,000 ms after
                // the day's base.
                long long start = day + (9 * 60 + i * 22) * 60000LL;
                // The hall cycles from 1 to 8 (i = 9 gives hall 2). It sets the hall id, the name,
                // the row count (13 to 20), the card ids, and the size and feature fields, which
                // only halls 1 and 2 fill.
                int hall = i % 8 + 1;
                // Three prices per showtime. The middle one carries card id -1 and an empty card
                // name, unlike the two card prices.
                Json prices = Json::array({
                    { { "priceBasic", 3500 }, { "priceService", 200 }, { "cinemaCardId", 1100 + hall },
                      { "cinemaCardName", "金卡会员价" } },
                    { { "priceBasic", 4500 }, { "priceService", 300 }, { "cinemaCardId", -1 }, { "cinemaCardName", "" } },
                    { { "priceBasic", 3900 }, { "priceService", 200 }, { "cinemaCardId", 1200 + hall },
                      { "cinemaCardName", "银卡会员价" } },
                });
                // Ids stay unique because i stays below 1000. Every third showtime (i % 3 == 0)
                // takes the second language, every fourth takes the second version, and the
                // remaining seat count falls from 120 to 81. The code is printed as 16 zero-padded
                // hex digits.
                showtimes.push_back({
                    { "showtimeId", 880000000LL + d * 1000 + i }, { "startPlayTime", start },
                    { "endPlayTime", start + 118 * 60000LL }, { "startSaleTime", start - 7 * 86400000LL },
                    { "endSaleTime", start - 15 * 60000LL }, { "isTicket", 1 }, { "language", i % 3 ? "国语" : "英语" },
                    { "versionDesc", i % 4 ? "2D" : "IMAX 3D" },
                    { "hall", { { "hallId", 30050 + hall }, { "hallName", fmt::format("{}号厅", hall) },
                                { "hallSizeDesc", hall < 3 ? "大厅" : "" }, { "hallFeatureCode", hall == 1 ? "IMAX" : "" },
                                { "seatRowCount", 12 + hall }, { "seatColumnCount", 20 } } },
                    { "displayPriceList", prices },
                    { "remainSeatCount", 120 - i }, { "showtimeCode", fmt::format("{:016x}", 0x5A5A0000 + d * 100 + i) },
                });
            }
            // Each day group pairs its label with that day's 40 showtimes.
            days.push_back({ { "showDate", fmt::format("12-{}", 13 + d) }, { "showtimes", showtimes } });
        }
        // "showDates" and "showtimes" are parallel arrays of kDays entries each.
        Json reply {
            { "respStatus", 1 },
            { "respMsg", "成功" },
            { "cinema", { { "cinemaId", 305 }, { "cinemaName", "星光国际影城" }, { "cinemaAddress", "北京市朝阳区建国路88号" } } },
            { "movie", { { "movieId", 8801 }, { "movieTitle", "远方" }, { "duration", "118分钟" }, { "rate", "8.6" },
                         { "movieLogoUrl", "http://img.example.cn/movie/8801.jpg!388" },
                         { "movieHorizontalLogoUrl", "http://img.example.cn/movie/8801h.jpg!750" } } },
            { "showDates", dates },
            { "showtimes", days },
            { "ad", { { "needShow", 1 }, { "adText", "开通会员卡，每张立减10元" } } },
        };
        // Compact text with no indentation. Both the parse and the mapping benchmarks read this
        // exact string.
        return reply.dump();
    }();
    return text;
}

// Parses the same cached text, so the mapping times divide by a parse of identical input.
void BM_ParseShowtimes(benchmark::State& state) { mappingbench::benchParse(state, replyText()); }

// Accepts only a non-null record with exactly kDays day groups.
bool allDays(const std::shared_ptr<ShowTimeModel>& record) { return record && record->showtimes.size() == kDays; }
void BM_MapShowtimes(benchmark::State& state)
{
    // Differs from the next benchmark only in this flag, false here and true there, as the two
    // names suggest.
    mappingbench::benchMap<ShowTimeModel>(state, replyText(), false, allDays);
}
void BM_ParseAndMapShowtimes(benchmark::State& state)
{
    mappingbench::benchMap<ShowTimeModel>(state, replyText(), true, allDays);
}

BENCHMARK(BM_ParseShowtimes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapShowtimes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndMapShowtimes)->Unit(benchmark::kMicrosecond);

} // namespace

// A plain benchmark main: unlike the UI benchmarks, nothing here needs an offscreen window.
BENCHMARK_MAIN();
