#pragma once
// The proleptic Julian calendar with the interface of the Gregorian one.
#include <optional>
#include <tuple>

#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Calendar/JulianYearDay.hpp>
#include <horolo/Data/Time/Calendar/MonthDay.hpp>

namespace horolo {

std::tuple<Integer, Int, Int> toJulian(const Day& day);
// Month and day clipped into range.
Day fromJulian(const Integer& year, Int month, Int day);
std::optional<Day> fromJulianValid(const Integer& year, Int month, Int day);
Int julianMonthLength(const Integer& year, Int month);
// yyyy-mm-dd of the Julian date.
String showJulian(const Day& day);

Day addJulianMonthsClip(const Integer& n, const Day& day);
Day addJulianMonthsRollOver(const Integer& n, const Day& day);
Day addJulianYearsClip(const Integer& n, const Day& day);
Day addJulianYearsRollOver(const Integer& n, const Day& day);
Day addJulianDurationClip(const CalendarDiffDays& d, const Day& day);
Day addJulianDurationRollOver(const CalendarDiffDays& d, const Day& day);
CalendarDiffDays diffJulianDurationClip(const Day& target, const Day& start);
CalendarDiffDays diffJulianDurationRollOver(const Day& target, const Day& start);

// The JulianYearMonthDay view: builds with fromJulian (clipping), matches with toJulian.
inline Day JulianYearMonthDay(const Integer& year, Int month, Int day) { return fromJulian(year, month, day); }
inline std::tuple<Integer, Int, Int> matchJulianYearMonthDay(const Day& day) { return toJulian(day); }

}  // namespace horolo
