/*
 * Picks kilometres with two decimals from 1000 metres, otherwise the Number's own text with an "m"
 * suffix.
 */
#include "CinemaDistance.h"

#include <fmt/format.h>

std::optional<std::string> cinemaDistanceText(const std::optional<Number>& distance)
{
    if (!distance || distance->doubleValue() == 0)
        return std::nullopt;
    const float d = static_cast<float>(distance->doubleValue());
    if (d >= 1000)
        return fmt::format("<{:.2f}km", d / 1000);
    return "<" + distance->stringValue() + "m";
}
