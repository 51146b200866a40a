#pragma once
// One cell of a showtime's seat grid as the seat map draws it and the seat rules judge it.
// The screen's seat list, the grid, the grid's chosen list and the seat buttons all hold the
// same records, so a status change made by the rules is seen by every one of them.
#include "models/SeatModels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SeatInfo {
    std::int64_t seatId = 0;
    std::string name;
    std::string areaId;
    // The name object of the seat's area entry, shared by every seat of that area: areas are
    // told apart by this object, not by its text. None when the seat matched no area entry.
    std::shared_ptr<const std::string> areaName;
    std::int32_t status = 0;       // 1 chosen by this user, 2 free, 3 taken, 4 no seat
    std::int32_t type = 0;         // 0 normal, 2 / 3 left / right half of a couple seat
    std::int64_t x = 0;            // column from 0
    std::int64_t y = 0;            // row from 0
    std::int64_t seatNumber = 0;   // the ticketing system's seat number, 0 when unreadable
    std::string seatImageName;     // the chosen-seat picture the map last gave this seat
};

using SeatInfoList = std::vector<std::shared_ptr<SeatInfo>>;

// The records of a seat-map reply, one per seat entry in the server's order. With
// `matchAreas` each record takes the name object of the last area entry with its area id; the
// rebuild after an order release passes false and leaves area id and name empty.
SeatInfoList seatInfosFromReply(const ShowTimeDetialModel& reply, bool matchAreas = true);
