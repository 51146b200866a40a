// Mapping large replies onto records, against a bare JSON parse of the same text in the same
// run. Each mapping benchmark reports "x_parse": its time per reply divided by the parse's.
// Target: mapping (from the parsed value) costs at most 1.5 times the parse.
#include "MappingBench.h"
#include "models/ZQFields.h"

#include <fmt/format.h>

namespace {

// Records shaped like the seat map and the cinema list of the ticketing endpoint.
struct BenchSeat : ZQModel<BenchSeat> {
    // Only these eight keys are registered. Each place in the reply also carries many other keys,
    // which the parse pays for and the mapping passes over.
    std::optional<Number> seatId, x, y, seatType, status;
    std::optional<std::string> seatName, seatNumber, areaId;
    // Pairs each reply key with the member it fills.
    static void fields(ZQFields<BenchSeat>& f)
    {
        f("seatId", &BenchSeat::seatId);
        f("x", &BenchSeat::x);
        f("y", &BenchSeat::y);
        f("seatName", &BenchSeat::seatName);
        f("seatNumber", &BenchSeat::seatNumber);
        f("seatType", &BenchSeat::seatType);
        f("status", &BenchSeat::status);
        f("areaId", &BenchSeat::areaId);
    }
};

struct BenchArea : ZQModel<BenchArea> {
    std::optional<std::string> areaId, areaName;
    static void fields(ZQFields<BenchArea>& f)
    {
        f("areaId", &BenchArea::areaId);
        f("areaName", &BenchArea::areaName);
    }
};

struct BenchRow : ZQModel<BenchRow> {
    std::optional<Number> rowId;
    std::optional<std::string> rowName;
    static void fields(ZQFields<BenchRow>& f)
    {
        f("rowId", &BenchRow::rowId);
        f("rowName", &BenchRow::rowName);
    }
};

// In seatMapText, seats holds 2,000 places, areaList 4 and rowList 40.
struct BenchSeatMap : ZQModel<BenchSeatMap> {
    long long respStatus = 0;
    std::optional<std::string> respMsg, orderId;
    std::optional<Number> remainSeat;
    std::vector<std::shared_ptr<BenchSeat>> seats;
    std::vector<std::shared_ptr<BenchArea>> areaList;
    std::vector<std::shared_ptr<BenchRow>> rowList;
    static void fields(ZQFields<BenchSeatMap>& f)
    {
        f("respStatus", &BenchSeatMap::respStatus);
        f("respMsg", &BenchSeatMap::respMsg);
        f("orderId", &BenchSeatMap::orderId);
        f("remainSeat", &BenchSeatMap::remainSeat);
        f("seats", &BenchSeatMap::seats);
        f("areaList", &BenchSeatMap::areaList);
        f("rowList", &BenchSeatMap::rowList);
    }
};

// Sixteen keys are registered, and the cinema list reply carries exactly those sixteen, unlike the
// seat map with its unread keys.
struct BenchCinema : ZQModel<BenchCinema> {
    std::optional<Number> cinemaId, hallCount, seatCount, longitude, latitude, memberCount, distance, isFollow;
    std::optional<std::string> cinemaName, address, businessHours, feature, logoUrl, cityName;
    std::vector<std::string> phones;
    std::vector<std::string> features;
    static void fields(ZQFields<BenchCinema>& f)
    {
        f("cinemaId", &BenchCinema::cinemaId);
        f("cinemaName", &BenchCinema::cinemaName);
        f("address", &BenchCinema::address);
        f("phones", &BenchCinema::phones);
        f("hallCount", &BenchCinema::hallCount);
        f("seatCount", &BenchCinema::seatCount);
        f("businessHours", &BenchCinema::businessHours);
        f("feature", &BenchCinema::feature);
        f("features", &BenchCinema::features);
        f("longitude", &BenchCinema::longitude);
        f("latitude", &BenchCinema::latitude);
        f("memberCount", &BenchCinema::memberCount);
        f("distance", &BenchCinema::distance);
        f("isFollow", &BenchCinema::isFollow);
        f("logoUrl", &BenchCinema::logoUrl);
        f("cityName", &BenchCinema::cityName);
    }
};

struct BenchCinemaList : ZQModel<BenchCinemaList> {
    long long respStatus = 0;
    std::vector<std::shared_ptr<BenchCinema>> cinemas;
    static void fields(ZQFields<BenchCinemaList>& f)
    {
        f("respStatus", &BenchCinemaList::respStatus);
        f("cinemas", &BenchCinemaList::cinemas);
    }
};

// A 2,000-seat map (50 x 40 places) as the server writes it: every place carries the keys the
// app maps plus the server's own bookkeeping keys, which the record does not read.
const std::string& seatMapText()
{
    // Built and serialized once; the returned reference stays valid for the whole run, so every
    // benchmark maps identical text.
    static const std::string text = [] {
        Json seats = Json::array();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) {
                // n runs from 0 to 1999 in row order. For example, y = 2, x = 3 gives n = 103 and
                // seatNumber "104". Columns ending in 8 and 9 get seat types 2 and 3. Every
                // seventh n (286 places, n = 0 to 1995) gets status 3.
                int n = y * 50 + x;
                seats.push_back({
                    { "seatId", 880000000 + n }, { "x", x }, { "y", y },
                    { "seatName", fmt::format("{}排{}座", y + 1, x + 1) }, { "seatNumber", std::to_string(n + 1) },
                    { "seatType", x % 10 == 8 ? 2 : (x % 10 == 9 ? 3 : 0) }, { "status", n % 7 == 0 ? 3 : 2 },
                    { "areaId", fmt::format("{:032x}", 0xA0000 + y / 10) },
                    { "seatCode", fmt::format("{:08x}-{:04x}-4{:03x}-a{:03x}-{:012x}", n * 2654435761u, y, x, n % 4096, n * 11400714819323198485ull % 0xffffffffffffull) },
                    { "rowNo", std::to_string(y + 1) }, { "columnNo", std::to_string(x + 1) },
                    { "sectionId", fmt::format("{:032x}", 0xB0000 + y / 10) },
                    { "sectionName", y < 10 ? "黄金区域" : "普通区域" },
                    { "hallId", 30051 }, { "cinemaId", 305 }, { "loveIndex", x % 10 == 8 ? 1 : 0 },
                    { "damaged", false }, { "updateTime", "2016-05-01 12:00:00" },
                    { "seatPicUrl", fmt::format("http://img.example.cn/seat/{}/{}.png!64", y / 10, n % 3) },
                    { "seatLevelName", y < 10 ? "黄金座" : "标准座" }, { "price", 3500 + 500 * (y < 10) },
                });
            }
        // The area ids use the same hex format and 0xA0000 base as the places, whose area is
        // 0xA0000 + y / 10. Rows 0 to 9 therefore fall in area 0 and rows 30 to 39 in area 3, so
        // every place's areaId matches one of these four entries.
        Json areas = Json::array(), rows = Json::array();
        for (int a = 0; a < 4; ++a)
            areas.push_back({ { "areaId", fmt::format("{:032x}", 0xA0000 + a) }, { "areaName", fmt::format("区域{}", a + 1) } });
        for (int r = 0; r < 40; ++r)
            rows.push_back({ { "rowId", r }, { "rowName", std::to_string(r + 1) } });
        Json reply { { "respStatus", 1 }, { "respMsg", "" }, { "orderId", "" }, { "remainSeat", 1700 },
                     { "seats", seats }, { "areaList", areas }, { "rowList", rows } };
        return reply.dump();
    }();
    return text;
}

const std::string& cinemaListText()
{
    static const std::string text = [] {
        Json cinemas = Json::array();
        // Numbers and strings vary with i, so no two cinemas serialize alike.
        for (int i = 0; i < 500; ++i)
            cinemas.push_back({
                { "cinemaId", 300 + i }, { "cinemaName", fmt::format("星光国际影城（第{}店）", i + 1) },
                { "address", fmt::format("北京市朝阳区建国路{}号新世界商场{}层", 80 + i, i % 9 + 1) },
                { "phones", Json::array({ "010-8888" + std::to_string(1000 + i), "400-600-" + std::to_string(2000 + i) }) },
                { "hallCount", 8 + i % 6 }, { "seatCount", 1200 + i }, { "businessHours", "09:00-次日02:00" },
                { "feature", "IMAX厅、杜比全景声、情侣座" }, { "features", Json::array({ "IMAX", "4D", "停车" }) },
                { "longitude", 116.412004 + i * 1e-4 }, { "latitude", 39.947044 - i * 1e-4 },
                { "memberCount", 15000 + i * 3 }, { "distance", 1.25 * i }, { "isFollow", i % 2 },
                { "logoUrl", fmt::format("http://img.example.cn/cinema/{}.png!388", i) }, { "cityName", "北京" },
            });
        return Json { { "respStatus", 1 }, { "cinemas", cinemas } }.dump();
    }();
    return text;
}

// Only the seat map parse also reports bytes processed, giving a throughput figure beside the
// time.
void BM_ParseSeatMap(benchmark::State& state)
{
    const auto& text = seatMapText();
    mappingbench::benchParse(state, text);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
// Maps from the already parsed value, which is the case the 1.5× target applies to. This and
// BM_ParseAndMapSeatMap share one measured parse time, because benchMap's static is per record
// type.
void BM_MapSeatMap(benchmark::State& state) { mappingbench::benchMap<BenchSeatMap>(state, seatMapText(), false); }
// Reparses inside each timed iteration, so its x_parse includes the parse itself as well as the
// mapping.
void BM_ParseAndMapSeatMap(benchmark::State& state)
{
    mappingbench::benchMap<BenchSeatMap>(state, seatMapText(), true);
}

void BM_ParseCinemaList(benchmark::State& state) { mappingbench::benchParse(state, cinemaListText()); }
void BM_MapCinemaList(benchmark::State& state)
{
    mappingbench::benchMap<BenchCinemaList>(state, cinemaListText(), false);
}
void BM_ParseAndMapCinemaList(benchmark::State& state)
{
    mappingbench::benchMap<BenchCinemaList>(state, cinemaListText(), true);
}

BENCHMARK(BM_ParseSeatMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSeatMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndMapSeatMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCinemaList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapCinemaList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndMapCinemaList)->Unit(benchmark::kMillisecond);

} // namespace

// The mapping benchmarks touch no GUI, so the standard benchmark main is used without any Qt
// application setup.
BENCHMARK_MAIN();
