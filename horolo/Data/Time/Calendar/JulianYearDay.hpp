#pragma once
// The proleptic Julian calendar's (year, day of year) and its leap-year rule.
#include <optional>
#include <utility>

#include <horolo/Data/Time/Calendar/Days.hpp>
#include <platform/Data/String.hpp>

namespace horolo {

using platform::String;

// Every fourth year (flooring, so 0 and -4 are leap years).
bool isJulianLeapYear(const Integer& year);
std::pair<Integer, Int> toJulianYearAndDay(const Day& day);
// The day of year is clipped to the year's length first.
Day fromJulianYearAndDay(const Integer& year, Int dayOfYear);
std::optional<Day> fromJulianYearAndDayValid(const Integer& year, Int dayOfYear);
// Year (at least four digits), "-", day of year (three digits).
String showJulianYearAndDay(const Day& day);

}  // namespace horolo
