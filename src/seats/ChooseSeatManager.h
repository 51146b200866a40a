#pragma once
// The seat grid of one showtime, the seats the user has chosen on it, and the rules every tap
// on the seat map goes through: at most `limitCount` seats, all in one area, couple seats only
// whole, and no single free seat left between the choice and a taken seat, a gap or the end
// of the row. Where a tap would strand a seat, the grid chooses or releases a neighbour with
// it; where it cannot, it refuses the tap with a code whose text the screen shows. A refusal
// changes no seat, no status and no pair slot.
//
// The grid places each record by its own (x, y): cells without a record are no seat, a
// repeated position keeps the later record, and records outside 0…999 are left out.
#include "seats/SeatInfo.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class ChooseSeatManager {
public:
    // Result codes of chooseSeat.
    enum Result : long {
        Done = 1,
        NoSeat = 2,           // outside the grid, no record there, or status 4
        Taken = 3,
        OverLimit = 4,
        CoupleWithoutRoom = 5,
        SinglesBothSides = 6,
        SingleLeftOver = 7,   // the second seat that avoids a single free seat exceeds the limit
        OtherArea = 8,
    };

    static std::shared_ptr<ChooseSeatManager> create() { return std::make_shared<ChooseSeatManager>(); }

    // Columns = highest x + 1, rows = highest y + 1 of the records kept.
    void initSeatsWithSeatsData(const SeatInfoList& seats, long limitCount);
    void initSeatsWithSeatsData(const SeatInfoList& seats, long limitCount, long rowCount, long columnCount);

    // A tap on the cell (x, y): status 2 chooses, 3 and 4 refuse, any other status releases.
    long chooseSeat(long x, long y);
    // The text the screen shows for a code; none for codes outside 1…8.
    std::optional<std::string> chooseSeatResultFromEnum(long code) const;

    SeatInfoList getAllSelectedSeats() const { return _selectedSeats; }
    SeatInfoList& selectedSeats() { return _selectedSeats; }
    void setSelectedSeats(SeatInfoList seats) { _selectedSeats = std::move(seats); }
    // The area of the current choice, set by the first choice while it is none or empty; the
    // screen clears it.
    const std::shared_ptr<const std::string>& lastAreaName() const { return _lastAreaName; }
    void setLastAreaName(std::shared_ptr<const std::string> name) { _lastAreaName = std::move(name); }

    // Row-major cells, none where no seat was given.
    const SeatInfoList& allSeats() const { return _allSeats; }
    long columnCount() const { return _columnCount; }
    long rowCount() const { return _rowCount; }
    long limitCount() const { return _limitCount; }
    void setLimitCount(long limit) { _limitCount = limit; }
    // The pair memory: y × 1000 + x₁ + x₂ of two seats chosen together, 0 for an empty slot.
    const std::array<long, 2>& arrWeight() const { return _arrWeight; }

    // y × 1000 + x as decimal text: the seat map's button key.
    static std::string getSeatInfoKey(const SeatInfo& seat);
    // The record at (x, y), none outside the grid or in a cell without a seat record.
    std::shared_ptr<SeatInfo> getSeatInfo(long x, long y) const;
    long getPositionInSeatArray(long x, long y) const { return x + y * _columnCount; }

    void clearData() { _arrWeight = { 0, 0 }; }

private:
    using Seat = std::shared_ptr<SeatInfo>;

    long performChooseSeat(const Seat& s);
    long performCancelSeat(const Seat& s);
    long handleLoverSeatWhenSelectSeat(const Seat& s);
    std::optional<long> handle1IslandWhenSelectSeat(const Seat& s);
    std::optional<long> handle2IslandWhenSelectSeat(const Seat& s);
    std::optional<long> handle3IslandWhenSelectSeat(const Seat& s);
    std::optional<long> handle4IslandWhenSelectSeat(const Seat& s);
    bool handleDouobleSelectWhenCancelSeat(const Seat& s);
    bool handleLoverSeatWhenCancelSeat(const Seat& s);
    bool handle2IslandSpecialCaseWhenCancelSeat(const Seat& s);
    bool handleSelectFromLeftWallOneByOneWhenCancelSeat(const Seat& s);
    bool handleSelectFromRightWallOneByOneWhenCancelSeat(const Seat& s);
    bool handleSelectFromMiddleOneByOneWhenCancelSeat(const Seat& s);
    bool releaseRunFromWall(const Seat& s, long towardWall);

    void selectSeat(const Seat& s);
    void deselectSeat(const Seat& s);
    // Binding checks the room first (code 7) where the couple step has not already.
    long bindSeatsWithRoom(const Seat& s, const Seat& p);
    long bindSeats(const Seat& s, const Seat& p);
    void unbindSeats(const Seat& s, const Seat& p);

    Seat getLeftSeat(const Seat& s, long step) const { return getSeatInfo(long(s->x) - step, long(s->y)); }
    Seat getRightSeat(const Seat& s, long step) const { return getSeatInfo(long(s->x) + step, long(s->y)); }
    static bool canSelect(const Seat& s);
    static bool isSelectByMyselfInNormalMode(const Seat& s);
    static bool isFree(const Seat& s) { return canSelect(s) && !isSelectByMyselfInNormalMode(s); }
    static bool isIsland(const Seat& a, const Seat& b) { return !isFree(a) && !isFree(b); }

    SeatInfoList _allSeats;
    SeatInfoList _selectedSeats;
    long _limitCount = 0;
    long _columnCount = 0;
    long _rowCount = 0;
    std::array<long, 2> _arrWeight { 0, 0 };
    std::shared_ptr<const std::string> _lastAreaName;
};
