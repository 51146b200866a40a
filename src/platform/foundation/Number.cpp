/*
 * Converts JSON values and decimal text into a Number and reads it back as an integer, double,
 * text or JSON. Each reader branches on which variant alternative is held. A bool is stored as the
 * integer 0 or 1, plus a flag that toJson reads back.
 */
#include "Number.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

std::optional<Number> Number::fromJson(const Json& value)
{
    if (value.is_boolean())
        return Number(value.get<bool>());
    if (value.is_number_integer())
        return Number(value.get<long long>());
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        // Values above INT64_MAX do not fit the integer alternative, so they are kept as doubles.
        if (u > static_cast<unsigned long long>(INT64_MAX))
            return Number(static_cast<double>(u));
        return Number(static_cast<long long>(u));
    }
    if (value.is_number_float())
        return Number(value.get<double>());
    return std::nullopt;
}

std::optional<Number> Number::fromString(std::string_view text)
{
    auto b = text.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return std::nullopt;
    auto e = text.find_last_not_of(" \t\r\n");
    text = text.substr(b, e - b + 1);
    std::string_view digits = text;
    // from_chars rejects a leading plus sign, so it is dropped here; "+7" parses as 7.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    long long i = 0;
    auto [pi, eci] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // The integer parse must consume every character, so "3.5" stops at the dot and falls through
    // to the double parse; that parse also takes "1e3", while "inf" is turned away by isfinite.
    if (eci == std::errc() && pi == digits.data() + digits.size())
        return Number(i);
    double d = 0;
    auto [pd, ecd] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (ecd == std::errc() && pd == digits.data() + digits.size() && std::isfinite(d))
        return Number(d);
    return std::nullopt;
}

long long Number::longLongValue() const
{
    if (isInteger())
        return std::get<long long>(_value);
    double d = std::get<double>(_value);
    if (!std::isfinite(d))
        return 0;
    // Bounds just under 2^63 keep the cast in range; 9.3e18 gives INT64_MAX.
    if (d >= 9.2e18)
        return INT64_MAX;
    if (d <= -9.2e18)
        return INT64_MIN;
    return static_cast<long long>(d);
}

int Number::intValue() const { return static_cast<int>(longLongValue()); }

double Number::doubleValue() const
{
    return isInteger() ? static_cast<double>(std::get<long long>(_value)) : std::get<double>(_value);
}

std::string Number::stringValue() const
{
    if (isInteger())
        return std::to_string(std::get<long long>(_value));
    double d = std::get<double>(_value);
    // Whole doubles under 1e15 print with no fraction, so 4.0 gives "4".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return fmt::format("{:.0f}", d);
    return fmt::format("{:.15g}", d);
}

Json Number::toJson() const
{
    if (_isBool)
        return Json(boolValue());
    if (isInteger())
        return Json(std::get<long long>(_value));
    return Json(std::get<double>(_value));
}

bool Number::operator==(const Number& other) const
{
    // Two integers compare exactly; otherwise both become doubles, so Number(2) equals
    // Number(2.0).
    if (isInteger() && other.isInteger())
        return longLongValue() == other.longLongValue();
    return doubleValue() == other.doubleValue();
}
