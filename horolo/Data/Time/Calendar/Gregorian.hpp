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

namespace detail {
std::tuple<Integer, Int, Int> toGregorianGeneral(const Day& day);
Day fromGregorianGeneral(const Integer& year, Int month, Int day);
}  // namespace detail

// (year, month 1-12, day of month). Present-day dates take an inline machine-integer path.
inline std::tuple<Integer, Int, Int> toGregorian(const Day& day) {
  if (std::optional<Int> n = detail::smallValue(day.toModifiedJulianDay)) [[likely]] {
    Int year = 0, yd = 0;
    detail::toOrdinalDateRaw(*n, year, yd);
    auto [m, d] = dayOfYearToMonthAndDay(detail::isLeapYearRaw(year), yd);
    return {Integer(year), m, d};
  }
  return detail::toGregorianGeneral(day);
}

// Month clipped to 1-12 and day to the month's length.
inline Day fromGregorian(const Integer& year, Int month, Int day) {
  // Days 1 to 28 exist in every month: no clipping, and no leap-year test.
  if (month >= 1 && month <= 12 && day >= 1 && day <= 28) [[likely]] {
    if (std::optional<Int> y = detail::smallYear(year)) [[likely]]
      return Day{Integer(detail::civilDayNumberRaw(*y, month, day))};
  }
  return detail::fromGregorianGeneral(year, month, day);
}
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
