#pragma once
// The Chinese lunar date of a Gregorian day, as a topic shows it: the month's name ("正月" ...
// "冬月", "腊月", "闰" before a leap month) and the day ("初一" ... "三十"), e.g. "冬月初五".
#include <string>

namespace devserver {

// "" for days outside the table of new moons (13 December 2023 to 12 February 2029).
std::string lunarDate(int year, int month, int day);

} // namespace devserver
