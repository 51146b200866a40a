/*
 * Holds one hall's seat map and decides each tap on it. The grid is a flat vector of shared seat
 * records, with null for empty cells. chooseSeat reads a seat's status (2 open, 1 chosen here, 3
 * taken, 4 no seat) and either chooses or releases it. Choosing passes the limit, the area, couple
 * halves and four island rules in order and may take a neighbour along; releasing tries six rules
 * that may release a neighbour too. Status is written on the records themselves, _selectedSeats
 * lists the chosen ones and _arrWeight remembers up to two pairs chosen together.
 */
#include "seats/ChooseSeatManager.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

// Seat keys (y × 1000 + x) stay unique only below 1000 columns; rows share the bound so that a
// malformed reply cannot ask for a giant grid.
constexpr std::int64_t kMaxPosition = 999;

bool inRange(std::int64_t v) { return v >= 0 && v <= kMaxPosition; }

} // namespace

// --- Grid -----------------------------------------------------------------------------------

void ChooseSeatManager::initSeatsWithSeatsData(const SeatInfoList& seats, long limitCount)
{
    // Sizes the grid from the largest in-range coordinates: seats at (0,0), (5,2) and (1200,1)
    // give 6 columns and 3 rows, and the third is counted as dropped and logged.
    long columns = 0, rows = 0, dropped = 0;
    const SeatInfo* firstDropped = nullptr;
    for (const auto& seat : seats) {
        if (!seat)
            continue;
        if (!inRange(seat->x) || !inRange(seat->y)) {
            if (!dropped++)
                firstDropped = seat.get();
            continue;
        }
        columns = std::max(columns, long(seat->x) + 1);
        rows = std::max(rows, long(seat->y) + 1);
    }
    if (dropped)
        Log::line(fmt::format("Seat grid: {} seat record(s) outside columns and rows 0-999 left out, the first at ({}, {})",
                              dropped, firstDropped->x, firstDropped->y));
    initSeatsWithSeatsData(seats, limitCount, rows, columns);
}

void ChooseSeatManager::initSeatsWithSeatsData(const SeatInfoList& seats, long limitCount, long rowCount,
                                               long columnCount)
{
    clearData();
    _limitCount = limitCount;
    // Negative counts give an empty grid, in which every getSeatInfo returns null.
    _rowCount = std::max(0L, rowCount);
    _columnCount = std::max(0L, columnCount);
    _allSeats.assign(std::size_t(_rowCount) * std::size_t(_columnCount), nullptr);
    // Records outside the given bounds are skipped, and a later record at the same cell replaces
    // an earlier one.
    for (const auto& seat : seats)
        if (seat && seat->x >= 0 && seat->x < _columnCount && seat->y >= 0 && seat->y < _rowCount)
            _allSeats[std::size_t(getPositionInSeatArray(long(seat->x), long(seat->y)))] = seat;
    _selectedSeats.clear();
    _selectedSeats.reserve(4);
}

// For x 12 and y 3 the key is "3012"; two seats share a key only if x reaches 1000.
std::string ChooseSeatManager::getSeatInfoKey(const SeatInfo& seat) { return std::to_string(seat.y * 1000 + seat.x); }

std::shared_ptr<SeatInfo> ChooseSeatManager::getSeatInfo(long x, long y) const
{
    if (x < 0 || y < 0 || x >= _columnCount || y >= _rowCount)
        return nullptr;
    long pos = getPositionInSeatArray(x, y);
    // Off-grid and empty cells both give null, which every rule below reads as not open.
    return pos < long(_allSeats.size()) ? _allSeats[std::size_t(pos)] : nullptr;
}

// --- Seat tests -----------------------------------------------------------------------------

bool ChooseSeatManager::canSelect(const Seat& s)
{
    // Couple halves count as not open here, so the island rules treat them like taken seats,
    // missing seats and null.
    return s && s->type != 2 && s->type != 3 && s->status != 3 && s->status != 4;
}

bool ChooseSeatManager::isSelectByMyselfInNormalMode(const Seat& s)
{
    return s && s->status == 1 && s->type != 2 && s->type != 3;
}

// --- A tap ----------------------------------------------------------------------------------

long ChooseSeatManager::chooseSeat(long x, long y)
{
    // Status 2 chooses; 1, or any other value not handled above, releases.
    auto seat = getSeatInfo(x, y);
    if (!seat || seat->status == 4)
        return NoSeat;
    if (seat->status == 3)
        return Taken;
    if (seat->status == 2)
        return performChooseSeat(seat);
    return performCancelSeat(seat);
}

std::optional<std::string> ChooseSeatManager::chooseSeatResultFromEnum(long code) const
{
    switch (code) {
    case Done: return "正常";
    case NoSeat: return "该座位不存在";
    case Taken: return "此座位已被他人锁定，如果20分钟内没有完成支付将自动解锁";
    case OverLimit: return fmt::format("最多可选择{}个座位", _limitCount);
    case CoupleWithoutRoom: return "该座位为情侣座位，不单独销售，您还可以选择一个普通座位";
    case SinglesBothSides: return "请连续选座位，不可留下单独座位";
    case SingleLeftOver: return "请不要留下单独空座";
    case OtherArea: return "选择的座位里面包含了多个座区，请重新选择";
    default: return std::nullopt;
    }
}

// --- Choosing -------------------------------------------------------------------------------

long ChooseSeatManager::performChooseSeat(const Seat& s)
{
    // The first chosen seat fixes the area, and every later seat must share it.
    if (!_lastAreaName || _lastAreaName->empty())
        _lastAreaName = s->areaName;
    // The limit is checked before anything is chosen, so a full selection rejects every tap that
    // would choose.
    if (long(_selectedSeats.size()) >= _limitCount)
        return OverLimit;
    if (_lastAreaName != s->areaName)
        return OtherArea;
    // A nonzero answer from the couple rule ends the choice; otherwise the couple half goes on to
    // the island rules.
    if (s->type == 2 || s->type == 3)
        if (long r = handleLoverSeatWhenSelectSeat(s))
            return r;
    // The first island rule that answers decides and the rest are not tried; if none answers, the
    // seat is chosen alone.
    for (auto step : { &ChooseSeatManager::handle1IslandWhenSelectSeat, &ChooseSeatManager::handle2IslandWhenSelectSeat,
                       &ChooseSeatManager::handle3IslandWhenSelectSeat, &ChooseSeatManager::handle4IslandWhenSelectSeat })
        if (auto r = (this->*step)(s))
            return *r;
    selectSeat(s);
    return Done;
}

// 0 when the couple half has no partner to go with, so the normal rules decide.
long ChooseSeatManager::handleLoverSeatWhenSelectSeat(const Seat& s)
{
    // A couple needs room for two: with limit 4 and 3 already chosen it is refused.
    if (long(_selectedSeats.size()) + 2 > _limitCount)
        return CoupleWithoutRoom;
    Seat partner = s->type == 2 ? getRightSeat(s, 1) : getLeftSeat(s, 1);
    // A couple seat is sold whole: a taken partner makes it taken, an aisle is no partner.
    if (partner && partner->status == 4)
        partner = nullptr;
    if (partner && partner->status == 3)
        return Taken;
    // A partner that is already chosen makes bindSeats choose only S and remember no pair.
    return partner ? bindSeats(s, partner) : 0;
}

std::optional<long> ChooseSeatManager::handle1IslandWhenSelectSeat(const Seat& s)
{
    if (!isIsland(getLeftSeat(s, 1), getRightSeat(s, 1)))
        return std::nullopt;
    selectSeat(s);
    return Done;
}

std::optional<long> ChooseSeatManager::handle2IslandWhenSelectSeat(const Seat& s)
{
    Seat l1 = getLeftSeat(s, 1), l2 = getLeftSeat(s, 2), r1 = getRightSeat(s, 1), r2 = getRightSeat(s, 2);
    // When isIsland holds for l1 and r2 and r1 is open: if r2 is already chosen here and l1 is
    // chosen or closed, r1 is taken along with S; otherwise S is chosen alone.
    if (isIsland(l1, r2) && canSelect(r1)) {
        if (isSelectByMyselfInNormalMode(r2) && (isSelectByMyselfInNormalMode(l1) || !canSelect(l1)))
            return bindSeatsWithRoom(s, r1);
        selectSeat(s);
        return Done;
    }
    if (isIsland(l2, r1) && canSelect(l1)) {
        if (isSelectByMyselfInNormalMode(l2) && (isSelectByMyselfInNormalMode(r1) || !canSelect(r1)))
            return bindSeatsWithRoom(s, l1);
        selectSeat(s);
        return Done;
    }
    return std::nullopt;
}

std::optional<long> ChooseSeatManager::handle3IslandWhenSelectSeat(const Seat& s)
{
    Seat l1 = getLeftSeat(s, 1), l2 = getLeftSeat(s, 2), l3 = getLeftSeat(s, 3);
    Seat r1 = getRightSeat(s, 1), r2 = getRightSeat(s, 2), r3 = getRightSeat(s, 3);
    auto mine = &ChooseSeatManager::isSelectByMyselfInNormalMode;
    // With l1 and r1 both open: closed or chosen seats at both l2 and r2 are refused; a closed
    // seat on one side and a chosen one on the other take along the neighbour on the chosen side;
    // any other mix falls through to the fourth rule.
    if (isIsland(l2, r2) && canSelect(l1) && canSelect(r1)) {
        if (!canSelect(l2) && !canSelect(r2))
            return SinglesBothSides;
        if (mine(l2) && mine(r2))
            return SinglesBothSides;
        if (!canSelect(l2) && mine(r2))
            return bindSeatsWithRoom(s, r1);
        if (!canSelect(r2) && mine(l2))
            return bindSeatsWithRoom(s, l1);
        return std::nullopt;
    }
    if ((isIsland(l1, r3) && canSelect(r1) && canSelect(r2)) || (isIsland(l3, r1) && canSelect(l2) && canSelect(l1))) {
        selectSeat(s);
        return Done;
    }
    return std::nullopt;
}

std::optional<long> ChooseSeatManager::handle4IslandWhenSelectSeat(const Seat& s)
{
    Seat l1 = getLeftSeat(s, 1), l2 = getLeftSeat(s, 2), r1 = getRightSeat(s, 1), r2 = getRightSeat(s, 2);
    // A closed or chosen l2 with an open, not yet chosen l1 takes l1 along; the left side is tried
    // first, so it wins when both sides qualify. canSelect(l1) being true means l1 is non-null
    // before its status is read.
    if ((!canSelect(l2) || isSelectByMyselfInNormalMode(l2)) && canSelect(l1) && l1->status != 1)
        return bindSeatsWithRoom(s, l1);
    if ((!canSelect(r2) || isSelectByMyselfInNormalMode(r2)) && canSelect(r1) && r1->status != 1)
        return bindSeatsWithRoom(s, r1);
    return std::nullopt;
}

long ChooseSeatManager::bindSeatsWithRoom(const Seat& s, const Seat& p)
{
    // Two seats that would pass the limit give SingleLeftOver instead of choosing S alone.
    if (long(_selectedSeats.size()) + 2 > _limitCount)
        return SingleLeftOver;
    return bindSeats(s, p);
}

long ChooseSeatManager::bindSeats(const Seat& s, const Seat& p)
{
    // Seats of different areas are refused before either is chosen.
    if (s->areaName != p->areaName)
        return OtherArea;
    bool both = s->status != 1 && p->status != 1;
    if (s->status != 1)
        selectSeat(s);
    if (p->status != 1)
        selectSeat(p);
    if (both) {
        // Only a pair where both were open is remembered: S at (4,2) with P at (5,2) gives 2000 +
        // 4 + 5 = 2009, stored in slot 0 when it is empty, else in slot 1.
        long weight = long(s->y * 1000 + s->x + p->x);
        if (_arrWeight[0] == 0)
            _arrWeight[0] = weight;
        else
            _arrWeight[1] = weight;
    }
    return Done;
}

void ChooseSeatManager::selectSeat(const Seat& s)
{
    _selectedSeats.push_back(s);
    // The record is the one the grid cell holds, so the neighbour tests of later taps see the new
    // status.
    s->status = 1;
}

// --- Releasing ------------------------------------------------------------------------------

long ChooseSeatManager::performCancelSeat(const Seat& s)
{
    // The first rule that releases anything ends the release, and every path answers Done.
    for (auto rule : { &ChooseSeatManager::handleDouobleSelectWhenCancelSeat, &ChooseSeatManager::handleLoverSeatWhenCancelSeat,
                       &ChooseSeatManager::handle2IslandSpecialCaseWhenCancelSeat,
                       &ChooseSeatManager::handleSelectFromLeftWallOneByOneWhenCancelSeat,
                       &ChooseSeatManager::handleSelectFromRightWallOneByOneWhenCancelSeat,
                       &ChooseSeatManager::handleSelectFromMiddleOneByOneWhenCancelSeat })
        if ((this->*rule)(s))
            return Done;
    deselectSeat(s);
    return Done;
}

bool ChooseSeatManager::handleDouobleSelectWhenCancelSeat(const Seat& s)
{
    // Matches a remembered pair from either seat: for 2009 from (4,2) and (5,2), tapping (4,2)
    // gives asLeft 2000 + 8 + 1 = 2009 and releases with getRightSeat(s, 1); tapping (5,2) gives
    // asRight 2000 + 10 - 1 = 2009 and releases with getLeftSeat(s, 1).
    const long asLeft = long(s->y * 1000 + 2 * s->x + 1), asRight = long(s->y * 1000 + 2 * s->x - 1);
    for (long weight : _arrWeight) {
        if (weight == 0)
            continue;
        if (weight == asLeft) {
            unbindSeats(s, getRightSeat(s, 1));
            return true;
        }
        if (weight == asRight) {
            unbindSeats(s, getLeftSeat(s, 1));
            return true;
        }
    }
    return false;
}

// Without a remembered pair (a redrawn map starts with none), a couple half still takes its
// chosen partner along, so no half couple seat stays chosen.
bool ChooseSeatManager::handleLoverSeatWhenCancelSeat(const Seat& s)
{
    if (s->type != 2 && s->type != 3)
        return false;
    Seat partner = s->type == 2 ? getRightSeat(s, 1) : getLeftSeat(s, 1);
    if (!partner || partner->status != 1)
        return false;
    unbindSeats(s, partner);
    return true;
}

bool ChooseSeatManager::handle2IslandSpecialCaseWhenCancelSeat(const Seat& s)
{
    // A seat whose two-seat run is closed at both ends (l2 and r1, or l1 and r2, with grid edges
    // counting as closed) is released alone, so the wall and middle rules cannot take its
    // neighbour.
    if ((!canSelect(getLeftSeat(s, 2)) && !canSelect(getRightSeat(s, 1))) ||
        (!canSelect(getLeftSeat(s, 1)) && !canSelect(getRightSeat(s, 2)))) {
        deselectSeat(s);
        return true;
    }
    return false;
}

bool ChooseSeatManager::handleSelectFromLeftWallOneByOneWhenCancelSeat(const Seat& s)
{
    return releaseRunFromWall(s, -1);
}

bool ChooseSeatManager::handleSelectFromRightWallOneByOneWhenCancelSeat(const Seat& s)
{
    return releaseRunFromWall(s, 1);
}

// A run chosen one by one from a wall (a seat that is not open) on the side `towardWall` points
// to: which neighbour goes with the released seat. The right wall's rules mirror the left's.
bool ChooseSeatManager::releaseRunFromWall(const Seat& s, long towardWall)
{
    // t(k) is the seat k places toward the wall and a(k) the seat k places away, read straight
    // from the grid so off-grid counts as closed.
    auto t = [&](long k) { return getSeatInfo(long(s->x) + towardWall * k, long(s->y)); };
    auto a = [&](long k) { return getSeatInfo(long(s->x) - towardWall * k, long(s->y)); };
    auto mine = &ChooseSeatManager::isSelectByMyselfInNormalMode;
    Seat with;
    // Longer runs are tried first. With a left wall (towardWall -1) at x 3 and seats 4 to 7
    // chosen, releasing 4 also releases 5, leaving 6 and 7 as a pair; releasing 5 matches the
    // second case and also releases 4.
    if (!canSelect(t(1)) && mine(a(1)) && mine(a(2)) && mine(a(3)))
        with = a(1);
    else if (!canSelect(t(2)) && mine(t(1)) && mine(a(1)) && mine(a(2)))
        with = t(1);
    else if (!canSelect(t(3)) && mine(t(2)) && mine(t(1)) && mine(a(1)))
        with = a(1);
    else if (!canSelect(t(1)) && mine(a(1)) && mine(a(2)))
        with = a(1);
    else if (!canSelect(t(2)) && mine(t(1)) && mine(a(1)))
        with = a(1);
    else if (!canSelect(t(1)) && mine(a(1)))
        with = a(1);
    if (!with)
        return false;
    deselectSeat(s);
    deselectSeat(with);
    return true;
}

bool ChooseSeatManager::handleSelectFromMiddleOneByOneWhenCancelSeat(const Seat& s)
{
    Seat l1 = getLeftSeat(s, 1), l2 = getLeftSeat(s, 2), r1 = getRightSeat(s, 1), r2 = getRightSeat(s, 2);
    auto mine = &ChooseSeatManager::isSelectByMyselfInNormalMode;
    Seat with;
    // With l1, r1 and r2 chosen, l1 goes along and r1, r2 stay a pair; with l2, l1 and r1 chosen,
    // r1 goes along.
    if (mine(l1) && mine(r1) && mine(r2)) {
        with = l1;
    } else if (mine(l2) && mine(l1) && mine(r1)) {
        with = r1;
    } else if (mine(l1) && mine(r1)) {
        // The neighbour chosen last goes with it.
        auto at = [](const Seat& e, const Seat& n) { return e && e->x == n->x && e->y == n->y; };
        for (auto it = _selectedSeats.rbegin(); it != _selectedSeats.rend() && !with; ++it) {
            if (at(*it, l1))
                with = l1;
            else if (at(*it, r1))
                with = r1;
        }
    }
    if (!with)
        return false;
    deselectSeat(s);
    deselectSeat(with);
    return true;
}

// Releases S and a partner taken along with it; a partner that is not chosen keeps its status.
void ChooseSeatManager::unbindSeats(const Seat& s, const Seat& p)
{
    deselectSeat(s);
    if (!p)
        return;
    if (p->status == 1)
        deselectSeat(p);
    // This is the same sum bindSeats stored, so only a pair remembered as chosen together frees
    // its slot.
    long weight = long(s->y * 1000 + s->x + p->x);
    if (_arrWeight[0] == weight)
        _arrWeight[0] = 0;
    else if (_arrWeight[1] == weight)
        _arrWeight[1] = 0;
}

void ChooseSeatManager::deselectSeat(const Seat& s)
{
    // Removes the seat by pointer identity and reopens it as status 2, whatever its status was.
    _selectedSeats.erase(std::remove(_selectedSeats.begin(), _selectedSeats.end(), s), _selectedSeats.end());
    s->status = 2;
}
