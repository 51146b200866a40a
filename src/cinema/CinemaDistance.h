#pragma once
// The distance text of a cinema row, shared by the followed-cinema and the search rows.
#include "platform/foundation/Number.h"

#include <optional>
#include <string>

// Metres as "<350m" below 1000 and "<1.23km" from 1000 (single precision, as the rows always
// showed it); nothing for an absent or zero distance, which hides the label.
std::optional<std::string> cinemaDistanceText(const std::optional<Number>& distance);
