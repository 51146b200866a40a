/*
 * Turns the server's seat-map reply into shared `SeatInfo` records. Fields the reply leaves out
 * become 0 or empty text, and null seat entries are skipped.
 */
#include "seats/SeatInfo.h"

namespace {

// Missing text, or text that does not parse as an integer number, gives 0. For example, "12" gives
// 12, while "12.5" or "A3" give 0.
std::int64_t seatNumberOf(const std::optional<std::string>& text)
{
    if (!text)
        return 0;
    auto n = Number::fromString(*text);
    return n && n->isInteger() ? n->longLongValue() : 0;
}

} // namespace

SeatInfoList seatInfosFromReply(const ShowTimeDetialModel& reply, bool matchAreas)
{
    SeatInfoList list;
    list.reserve(reply.seats.size());
    for (const auto& model : reply.seats) {
        if (!model)
            continue;
        auto seat = std::make_shared<SeatInfo>();
        seat->seatId = model->seatId ? model->seatId->longLongValue() : 0;
        seat->name = model->seatName.value_or("");
        seat->status = model->status ? model->status->intValue() : 0;
        seat->type = model->seatType ? model->seatType->intValue() : 0;
        seat->x = model->x ? model->x->longLongValue() : 0;
        seat->y = model->y ? model->y->longLongValue() : 0;
        seat->seatNumber = seatNumberOf(model->seatNumber);
        if (matchAreas) {
            seat->areaId = model->areaId.value_or("");
            // The loop does not stop at the first match, so a later entry with the same area id
            // replaces the name taken from an earlier one.
            for (const auto& area : reply.areaList) {
                if (!area || !model->areaId || area->areaId != model->areaId)
                    continue;
                // Aliases the entry's own text, so all seats of the area share one object.
                seat->areaName = area->areaName
                    ? std::shared_ptr<const std::string>(area, &*area->areaName)
                    : nullptr;
            }
        }
        list.push_back(std::move(seat));
    }
    return list;
}
