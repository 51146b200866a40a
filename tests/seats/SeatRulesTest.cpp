// The seat rules over rows of seats written as text, and the seat records they start from.
//
// A grid is rows separated by "|", cells by blanks: o free, X taken, _ a cell of status 4,
// . no record at all, Mn chosen (n = its place in the chosen list, from 1), < and > the free
// halves of a couple seat, <n and >n chosen ones, <X and >X taken ones. A trailing ' puts the
// seat in the second area, a trailing ? in an area the area list does not know.
#include "platform/foundation/Log.h"
#include "seats/ChooseSeatManager.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// A record added after the grid's own, at any position. build gives each one seatId 9000 and area
// A, so it can repeat a grid position or lie outside 0-999.
struct Extra {
    long x, y, status;
};

// One tap, and the code chooseSeat must return for it.
struct Tap {
    long x, y;
    long code;
    bool clearArea = false; // the screen clears the area first, as it does while nothing is chosen
};

// One scenario: the grid before, the taps, the grid after, and what arrWeight must hold at the
// end. logsLeftOut says whether building and tapping log anything.
struct Case {
    const char* name;
    const char* start;
    std::vector<Tap> taps;
    const char* end;
    std::array<long, 2> slots = { 0, 0 };
    std::vector<Extra> extra = {};   // records appended after the pattern's
    bool reversed = false;           // the records in reverse order
    const char* areas = nullptr;     // the area list, JSON; default: A 普通区, B VIP区
    bool logsLeftOut = false;
};

// Splits on '|' into rows and on blanks into cells, so "o o o | o o" gives rows of three and two
// cells.
std::vector<std::vector<std::string>> cellsOf(const std::string& grid)
{
    std::vector<std::vector<std::string>> rows;
    std::stringstream all(grid);
    std::string row;
    while (std::getline(all, row, '|')) {
        std::stringstream cells(row);
        std::vector<std::string> r;
        for (std::string c; cells >> c;)
            r.push_back(c);
        rows.push_back(r);
    }
    // A grid with no cells at all counts as no rows, not as one empty row.
    if (rows.size() == 1 && rows[0].empty())
        rows.clear();
    return rows;
}

struct Built {
    std::shared_ptr<ShowTimeDetialModel> reply;
    SeatInfoList seats;
    SeatInfoList chosen;
};

// The reply the grid text stands for, its records, and the chosen ones in their order.
Built build(const Case& c)
{
    // Records go in row by row, left to right, unless the case reverses them. Each carries its
    // cell's x and y, so the grid is built from positions, not from list order.
    Json seats = Json::array();
    // Keyed by place, so the chosen list comes out ordered by n whatever order the cells appear
    // in.
    std::map<int, std::pair<long, long>> order; // chosen place → (x, y)
    auto rows = cellsOf(c.start);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            std::string cell = rows[y][x];
            if (cell == ".")
                continue;
            std::string area = "A";
            // The area mark comes off before the cell is read: "M2'" is a chosen seat in area B,
            // and "o?" is a free seat in area Z, which the default list lacks.
            if (cell.back() == '\'' || cell.back() == '?') {
                area = cell.back() == '\'' ? "B" : "Z";
                cell.pop_back();
            }
            int type = cell[0] == '<' ? 2 : cell[0] == '>' ? 3 : 0;
            int status = 2;
            // Only a couple half or an M has anything after its first character: "<2" leaves "2",
            // ">X" leaves "X", "M1" leaves "1".
            std::string rest = type || cell[0] == 'M' ? cell.substr(1) : "";
            if (cell == "X" || rest == "X")
                status = 3;
            else if (cell == "_")
                status = 4;
            else if (!rest.empty()) {
                status = 1;
                order[std::stoi(rest)] = { long(x), long(y) };
            }
            // Column 2 of row 1 gets id 103. Its seatName and seatNumber are the id written as
            // text.
            long id = long(y) * 100 + long(x) + 1;
            seats.push_back({ { "seatId", id }, { "x", x }, { "y", y }, { "seatName", std::to_string(id) },
                              { "seatNumber", std::to_string(id) }, { "seatType", type }, { "status", status },
                              { "areaId", area } });
        }
    for (const auto& e : c.extra)
        seats.push_back({ { "seatId", 9000 }, { "x", e.x }, { "y", e.y }, { "seatType", 0 }, { "status", e.status },
                          { "areaId", "A" } });
    if (c.reversed)
        std::reverse(seats.begin(), seats.end());
    Json areas = c.areas ? Json::parse(c.areas)
                         : Json::parse(R"([{"areaId":"A","areaName":"普通区"},{"areaId":"B","areaName":"VIP区"}])");
    Built b;
    // The records go through seatInfosFromReply, which links each seat to its entry's name in the
    // area list.
    b.reply = ShowTimeDetialModel::map(Json { { "seats", seats }, { "areaList", areas } });
    b.seats = seatInfosFromReply(*b.reply);
    // Chosen seats are found by position, in order of place.
    for (const auto& [place, at] : order)
        for (const auto& s : b.seats)
            if (s->x == at.first && s->y == at.second)
                b.chosen.push_back(s);
    return b;
}

// The grid in the same notation, chosen places read from the chosen list.
std::string show(const ChooseSeatManager& grid)
{
    // Reads every cell of the grid's rows and columns through getSeatInfo, so a position without a
    // record prints "." and the grid's shape shows.
    std::string out;
    auto chosen = grid.getAllSelectedSeats();
    for (long y = 0; y < grid.rowCount(); ++y) {
        if (y)
            out += " |";
        for (long x = 0; x < grid.columnCount(); ++x) {
            auto s = grid.getSeatInfo(x, y);
            std::string cell;
            if (!s) {
                cell = ".";
            } else {
                std::string mark = s->type == 2 ? "<" : s->type == 3 ? ">" : "";
                auto at = std::find(chosen.begin(), chosen.end(), s);
                // Status 4 is checked first, so it prints "_" even on a couple half. A chosen seat
                // prints its place in getAllSelectedSeats, counted from 1, or "?" when it is not
                // in that list.
                if (s->status == 4)
                    cell = "_";
                else if (s->status == 3)
                    cell = mark + "X";
                else if (s->status == 1)
                    cell = (mark.empty() ? "M" : mark) +
                           (at == chosen.end() ? std::string("?") : std::to_string(at - chosen.begin() + 1));
                else
                    cell = mark.empty() ? "o" : mark;
                if (s->areaId == "B")
                    cell += "'";
                else if (s->areaId == "Z")
                    cell += "?";
            }
            // A blank goes before every cell but the first, and " |" between rows: the same
            // spacing normalised writes.
            out += (x || y ? " " : "") + cell;
        }
    }
    return out;
}

// Rewrites a written grid in the spacing show uses, so "o  o|o" becomes "o o | o" and cases may be
// spaced freely.
std::string normalised(const std::string& grid)
{
    std::string out;
    auto rows = cellsOf(grid);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (y)
            out += " |";
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            out += (x || y ? " " : "") + rows[y][x];
    }
    return out;
}

const std::vector<Case>& cases()
{
    // Codes follow TextsOfTheCodes: 1 chosen or released, 2 no such seat, 3 taken, 4 already four
    // chosen, 5 a couple seat that will not fit, 6 and 7 a single seat would be left, 8 more than
    // one area. A tap on a chosen seat releases it, and some taps bind a second seat, so an end
    // grid can hold more chosen seats than there were taps.
    static const std::vector<Case> all = {
        // Refusals before any rule.
        { "no seat, taken, outside", "o _ o X", { { 1, 0, 2 }, { 3, 0, 3 }, { 4, 0, 2 }, { 0, 1, 2 }, { -1, 0, 2 }, { 0, -1, 2 } }, "o _ o X" },
        { "limit reached", "M1 M2 M3 M4 o o", { { 5, 0, 4 } }, "M1 M2 M3 M4 o o" },

        // Choosing: islands of one, two and three seats, stranded neighbours, the plain case.
        { "one free seat between walls", "X o X", { { 1, 0, 1 } }, "X M1 X" },
        { "three free: the middle strands two", "X o o o X", { { 2, 0, 6 } }, "X o o o X" },
        { "three free: the left seat alone", "X o o o X", { { 1, 0, 1 } }, "X M1 o o X" },
        { "three free: the right seat alone", "X o o o X", { { 3, 0, 1 } }, "X o o M1 X" },
        { "middle of three between chosen seats", "M1 o o o M2", { { 2, 0, 6 } }, "M1 o o o M2" },
        { "two free: binds towards the chosen seat", "X o o M1 X", { { 1, 0, 1 } }, "X M2 M3 M1 X", { 3, 0 } },
        { "two free after a run: binds the gap", "X M1 M2 o o X", { { 4, 0, 1 } }, "X M1 M2 M4 M3 X", { 7, 0 } },
        { "two free after a run: no room", "X M1 M2 M3 o o X", { { 5, 0, 7 }, { 4, 0, 1 } }, "X M1 M2 M3 M4 o X" },
        { "three free, chosen on the right", "X o o o M1", { { 2, 0, 1 } }, "X o M2 M3 M1", { 5, 0 } },
        { "three free, chosen on the left", "M1 o o o X", { { 2, 0, 1 } }, "M1 M3 M2 o X", { 3, 0 } },
        { "stranded left neighbour", "X o o o o o X", { { 2, 0, 1 } }, "X M2 M1 o o o X", { 3, 0 } },
        { "stranded right neighbour", "X o o o o o X", { { 4, 0, 1 } }, "X o o o M1 M2 X", { 9, 0 } },
        { "row end without a wall", "o o o o o", { { 1, 0, 1 } }, "M2 M1 o o o", { 1, 0 } },
        { "stranded neighbour without room", "M1 M2 M3 X o o o o o X", { { 5, 0, 7 } }, "M1 M2 M3 X o o o o o X" },
        { "open row: alone", "o o o o o o o", { { 3, 0, 1 } }, "o o o M1 o o o" },
        { "two pairs fill both slots", "X o o o o o o o o X", { { 2, 0, 1 }, { 7, 0, 1 } }, "X M2 M1 o o o o M3 M4 X", { 3, 15 } },

        // Releasing: the pair memory first, then walls, runs and the last choice.
        { "a remembered pair goes together", "X o o o o o X", { { 2, 0, 1 }, { 1, 0, 1 } }, "X o o o o o X" },
        { "two-seat block", "X M1 M2 X", { { 1, 0, 1 } }, "X o M1 X" },
        { "left wall a", "X M1 M2 M3 M4 o", { { 1, 0, 1 } }, "X o o M1 M2 o" },
        { "left wall b", "X M1 M2 M3 M4 X", { { 2, 0, 1 } }, "X o o M1 M2 X" },
        { "left wall c", "X M1 M2 M3 M4 o", { { 3, 0, 1 } }, "X M1 M2 o o o" },
        { "left wall d", "X M1 M2 M3 o o", { { 1, 0, 1 } }, "X o o M1 o o" },
        { "left wall e", "X M1 M2 M3 o o", { { 2, 0, 1 } }, "X M1 o o o o" },
        { "left wall f", "X M1 M2 o o X", { { 1, 0, 1 } }, "X o o o o X" },
        { "right wall a", "o M1 M2 M3 M4 X", { { 4, 0, 1 } }, "o M1 M2 o o X" },
        { "right wall b", "o M1 M2 M3 M4 X", { { 3, 0, 1 } }, "o M1 M2 o o X" },
        { "right wall c", "o M1 M2 M3 M4 X", { { 2, 0, 1 } }, "o o o M1 M2 X" },
        { "right wall d", "o o M1 M2 M3 X", { { 4, 0, 1 } }, "o o M1 o o X" },
        { "right wall e", "o o M1 M2 M3 X", { { 3, 0, 1 } }, "o o o o M1 X" },
        { "right wall f", "o o o M1 M2 X", { { 4, 0, 1 } }, "o o o o o X" },
        { "inside a run a", "o M1 M2 M3 M4 o", { { 2, 0, 1 } }, "o o o M1 M2 o" },
        { "inside a run b", "o M1 M2 M3 M4 o", { { 3, 0, 1 } }, "o M1 M2 o o o" },
        { "inside a run c: the neighbour chosen last", "o M1 M2 M3 o", { { 2, 0, 1 } }, "o M1 o o o" },
        { "inside a run c, other order", "o M3 M2 M1 o", { { 2, 0, 1 } }, "o o o M1 o" },
        { "alone", "o M1 M2 M3 o", { { 1, 0, 1 } }, "o o M1 M2 o" },

        // Couple seats: whole pairs, remembered, released together, never half sold.
        { "couple chosen and released", "o < > o M1 M2", { { 1, 0, 1 }, { 1, 0, 1 } }, "o < > o M1 M2" },
        { "couple chosen by its right half", "o < > o M1 M2", { { 2, 0, 1 } }, "o <4 >3 o M1 M2", { 3, 0 } },
        { "couple remembered", "o < > o M1 M2", { { 1, 0, 1 } }, "o <3 >4 o M1 M2", { 3, 0 } },
        { "couple without room", "< > o M1 M2 M3", { { 0, 0, 5 }, { 1, 0, 5 } }, "< > o M1 M2 M3" },
        { "couple with a taken half", "o < >X o", { { 1, 0, 3 } }, "o < >X o" },
        { "couple half beside an aisle", "X < _ o", { { 1, 0, 1 } }, "X <1 _ o" },
        { "chosen couple after a redraw (no memory)", "o <1 >2 o", { { 2, 0, 1 } }, "o < > o" },
        { "couple over two areas", "< >'", { { 0, 0, 8 } }, "< >'" },

        // One area per choice, by the area entry's name object.
        { "second area refused until cleared", "M1 X o' X", { { 2, 0, 8 }, { 0, 0, 1 }, { 2, 0, 8 }, { 2, 0, 1, true } }, "o X M1' X" },
        { "same name text, other entry", "M1 X o' X", { { 2, 0, 8 } }, "M1 X o' X", { 0, 0 }, {}, false,
          R"([{"areaId":"A","areaName":"普通区"},{"areaId":"B","areaName":"普通区"}])" },
        { "repeated area entry: still one area", "M1 X o X", { { 2, 0, 1 } }, "M1 X M2 X", { 0, 0 }, {}, false,
          R"([{"areaId":"A","areaName":"普通区"},{"areaId":"A","areaName":"普通区"}])" },
        { "unknown areas are one area", "M1? X o? X", { { 2, 0, 1 } }, "M1? X M2? X" },
        { "a known area refuses an unknown one", "M1 X o? X", { { 2, 0, 8 } }, "M1 X o? X" },

        // Building the grid from each record's own position.
        { "out of order, with a gap", "X o . o X", { { 1, 0, 1 }, { 2, 0, 2 } }, "X M1 . o X", { 0, 0 }, {}, true },
        { "short last row is usable", "o o o | o o", { { 1, 1, 1 }, { 2, 1, 2 } }, "o o o | o M1 ." },
        { "a repeated position keeps the later record", "o o o", { { 1, 0, 3 } }, "o X o", { 0, 0 }, { { 1, 0, 3 } } },
        { "empty list", "", { { 0, 0, 2 } }, "" },
        { "positions outside 0-999 are left out", "o o", { { 1000, 0, 2 }, { 0, 1000, 2 } }, "o o", { 0, 0 },
          { { 1000, 0, 2 }, { 0, 1000, 2 }, { -1, 0, 2 } }, false, nullptr, true },
    };
    return all;
}

} // namespace

TEST(SeatRules, RowsOfSeats)
{
    std::vector<std::string> logged;
    // The sink catches every log line, so each case can check whether it logged.
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        logged.clear();
        Built b = build(c);
        ASSERT_TRUE(b.reply);
        ChooseSeatManager grid;
        // A limit of 4 seats; this is the limit the "limit reached" case runs into.
        grid.initSeatsWithSeatsData(b.seats, 4);
        grid.setSelectedSeats(b.chosen);
        // As after a redraw, the first chosen seat's area becomes the last area, so a tap in
        // another area is refused with 8.
        if (!b.chosen.empty())
            grid.setLastAreaName(b.chosen.front()->areaName);
        for (const auto& t : c.taps) {
            SCOPED_TRACE(testing::Message() << "tap (" << t.x << ", " << t.y << ")");
            if (t.clearArea)
                grid.setLastAreaName(nullptr);
            // A refused tap must leave both the grid and arrWeight as they were.
            const std::string before = show(grid);
            const auto slots = grid.arrWeight();
            EXPECT_EQ(grid.chooseSeat(t.x, t.y), t.code);
            if (t.code != ChooseSeatManager::Done) {
                EXPECT_EQ(show(grid), before) << "a refusal changes nothing";
                EXPECT_EQ(grid.arrWeight(), slots);
            }
        }
        // Checked after all taps, with both sides in the same spacing.
        EXPECT_EQ(show(grid), normalised(c.end));
        EXPECT_EQ(grid.arrWeight(), c.slots);
        // Only the case with positions outside 0-999 expects a log line.
        EXPECT_EQ(!logged.empty(), c.logsLeftOut);
    }
    Log::resetSink();
}

TEST(SeatRules, TextsOfTheCodes)
{
    ChooseSeatManager grid;
    grid.initSeatsWithSeatsData({}, 4);
    // Codes 0 and 9 are outside the known range and give no text; 1 to 8 each have one.
    const std::map<long, std::optional<std::string>> texts = {
        { 0, std::nullopt },
        { 1, "正常" },
        { 2, "该座位不存在" },
        { 3, "此座位已被他人锁定，如果20分钟内没有完成支付将自动解锁" },
        { 4, "最多可选择4个座位" },
        { 5, "该座位为情侣座位，不单独销售，您还可以选择一个普通座位" },
        { 6, "请连续选座位，不可留下单独座位" },
        { 7, "请不要留下单独空座" },
        { 8, "选择的座位里面包含了多个座区，请重新选择" },
        { 9, std::nullopt },
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ(grid.chooseSeatResultFromEnum(code), text) << code;
}

TEST(SeatRecords, FromTheSeatMapReply)
{
    // The third record has only an id, a position and an area missing from the list. Area V
    // appears twice in the area list.
    auto reply = ShowTimeDetialModel::map(Json::parse(R"({
        "seats": [
            {"seatId": 102, "seatName": "1排2座", "areaId": "V", "status": 3, "seatType": 3, "x": 1, "y": 0, "seatNumber": "17"},
            {"seatId": 101, "seatName": "1排1座", "areaId": "V", "status": 2, "seatType": 2, "x": 0, "y": 0, "seatNumber": "A3"},
            {"seatId": 103, "areaId": "Q", "x": 2, "y": 0}
        ],
        "areaList": [{"areaId": "V", "areaName": "情侣区"}, {"areaId": "N", "areaName": "普通区"},
                     {"areaId": "V", "areaName": "情侣区"}]
    })"));
    ASSERT_TRUE(reply);
    auto seats = seatInfosFromReply(*reply);
    ASSERT_EQ(seats.size(), 3u);
    const auto& first = *seats[0];
    // Records keep the reply's order, so 102 comes first though its id is larger.
    EXPECT_EQ(first.seatId, 102);
    EXPECT_EQ(first.name, "1排2座");
    EXPECT_EQ(first.areaId, "V");
    EXPECT_EQ(first.status, 3);
    EXPECT_EQ(first.type, 3);
    EXPECT_EQ(first.x, 1);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(first.seatNumber, 17);
    EXPECT_TRUE(first.seatImageName.empty());
    EXPECT_EQ(seats[1]->seatId, 101) << "the server's order";
    // seatNumber "17" parses to 17; "A3" is not a number and gives 0.
    EXPECT_EQ(seats[1]->seatNumber, 0) << "not a number";
    // The last matching entry's own name object, shared by the area's seats.
    ASSERT_TRUE(first.areaName);
    EXPECT_EQ(first.areaName.get(), &*reply->areaList[2]->areaName);
    EXPECT_EQ(seats[1]->areaName, first.areaName);
    EXPECT_FALSE(seats[2]->areaName) << "no matching entry";

    // With false the area fields stay empty, while other fields such as the seat number are still
    // read.
    auto rebuilt = seatInfosFromReply(*reply, false);
    EXPECT_TRUE(rebuilt[0]->areaId.empty());
    EXPECT_FALSE(rebuilt[0]->areaName);
    EXPECT_EQ(rebuilt[0]->seatNumber, 17);
}
