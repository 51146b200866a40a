#pragma once
// Dates as epoch milliseconds, formatted and parsed with the platform's pattern letters
// (y, Y, M, d, H, h, m, s, S, E, a, and quoted literal text). "YYYY" prints the calendar year.
// Weekday names for "EEE" and "EEEE" are "周日" ... "周六".
#include <cstdint>
#include <optional>
#include <string>

class DateFormatter {
public:
    // timeZone: an IANA name ("Asia/Shanghai", "UTC"); empty = the device zone (TZ).
    explicit DateFormatter(std::string pattern, std::string timeZone = {});
    std::string format(std::int64_t epochMillis) const;
    std::optional<std::int64_t> parse(const std::string& text) const; // exact match of the pattern
    const std::string& pattern() const { return _pattern; }

private:
    std::string _pattern;
    std::string _zone;
};

namespace Date {
std::string format(std::int64_t epochMillis, const std::string& pattern, const std::string& timeZone = {});
std::optional<std::int64_t> parse(const std::string& text, const std::string& pattern, const std::string& timeZone = {});
std::int64_t nowMillis(); // the run loop's wall clock
} // namespace Date
