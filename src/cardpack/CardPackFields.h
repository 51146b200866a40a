#pragma once
// Optional record fields in the forms the card pack's screens hand to Tool: numbers as JSON
// (null when absent), texts as "" when absent, and whole seconds to a deadline.
#include "core/Tool.h"
#include "platform/foundation/Number.h"

#include <cmath>
#include <optional>
#include <string>

namespace cardpack {

inline Json json(const std::optional<Number>& n) { return n ? n->toJson() : Json(); }
inline std::string text(const std::optional<std::string>& s) { return s.value_or(""); }
// Whole seconds from now to an epoch-millisecond deadline, cut toward zero (negative when past).
inline long secondsUntil(const std::optional<Number>& millis)
{
    return static_cast<long>(std::trunc(Tool::calcTimeLength(json(millis))));
}

} // namespace cardpack
