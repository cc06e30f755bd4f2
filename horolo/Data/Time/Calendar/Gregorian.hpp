#pragma once
// The proleptic Gregorian calendar: conversions, printing, month and year arithmetic with
// clipping or roll-over, calendar differences, and the year as a day period.
#include <optional>
#include <tuple>

#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Calendar/MonthDay.hpp>
#include <horolo/Data/Time/Calendar/OrdinalDate.hpp>
#include <horolo/Data/Time/Calendar/Types.hpp>

namespace horolo {

// (year, month 1-12, day of month).
std::tuple<Integer, Int, Int> toGregorian(const Day& day);
// Month clipped to 1-12 and day to the month's length.
Day fromGregorian(const Integer& year, Int month, Int day);
// Absent for a date that does not exist.
std::optional<Day> fromGregorianValid(const Integer& year, Int month, Int day);
// The length of the month (clipped to 1-12) in that year.
Int gregorianMonthLength(const Integer& year, Int month);
// yyyy-mm-dd: at least four year digits, after a minus sign for negative years.
String showGregorian(const Day& day);
// Appends showGregorian(day) to out.
void appendGregorian(const Day& day, String& out);

Day addGregorianMonthsClip(const Integer& n, const Day& day);
Day addGregorianMonthsRollOver(const Integer& n, const Day& day);
Day addGregorianYearsClip(const Integer& n, const Day& day);
Day addGregorianYearsRollOver(const Integer& n, const Day& day);
// Months first (with the named rule), then days.
Day addGregorianDurationClip(const CalendarDiffDays& d, const Day& day);
Day addGregorianDurationRollOver(const CalendarDiffDays& d, const Day& day);
// The difference that takes start to target under the named rule.
CalendarDiffDays diffGregorianDurationClip(const Day& target, const Day& start);
CalendarDiffDays diffGregorianDurationRollOver(const Day& target, const Day& start);

// The YearMonthDay view: builds with fromGregorian (clipping), matches with toGregorian.
inline Day YearMonthDay(const Integer& year, Int month, Int day) { return fromGregorian(year, month, day); }
inline std::tuple<Integer, Int, Int> matchYearMonthDay(const Day& day) { return toGregorian(day); }

// A year is the period from its 1 January to its 31 December.
template <>
struct DayPeriod<Integer> {
  static Day periodFirstDay(const Integer& year) { return fromOrdinalDate(year, 1); }
  static Day periodLastDay(const Integer& year) { return fromGregorian(year, 12, 31); }
  static Integer dayPeriod(const Day& day) { return toOrdinalDate(day).first; }
};

}  // namespace horolo
