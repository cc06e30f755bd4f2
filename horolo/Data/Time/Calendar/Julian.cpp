/*
 * Converts between day numbers and Julian dates through the Julian year and day of year, with the
 * month tables shared with the Gregorian calendar. The leap flag passed to those tables is what
 * makes the result Julian. Month arithmetic runs through the shared templates with JulianCal, and
 * the year and duration functions build on the month ones.
 */
#include <horolo/Data/Time/Calendar/Julian.hpp>

#include <horolo/Data/Time/Calendar/MonthArith.hpp>
#include <horolo/Data/Time/Calendar/Private.hpp>

namespace horolo {

std::tuple<Integer, Int, Int> toJulian(const Day& day) {
  auto [year, yd] = toJulianYearAndDay(day);
  auto [m, d] = dayOfYearToMonthAndDay(isJulianLeapYear(year), yd);
  return {std::move(year), m, d};
}

Day fromJulian(const Integer& year, Int month, Int day) {
  return fromJulianYearAndDay(year, monthAndDayToDayOfYear(isJulianLeapYear(year), month, day));
}

// The month and day are checked first; a day of year that passes is always within the year, so the
// second check does not fail.
std::optional<Day> fromJulianValid(const Integer& year, Int month, Int day) {
  std::optional<Int> yd = monthAndDayToDayOfYearValid(isJulianLeapYear(year), month, day);
  if (!yd) return std::nullopt;
  return fromJulianYearAndDayValid(year, *yd);
}

Int julianMonthLength(const Integer& year, Int month) { return monthLength(isJulianLeapYear(year), month); }

String showJulian(const Day& day) {
  auto [y, m, d] = toJulian(day);
  return detail::showDate(y, {{m, 2}, {d, 2}});
}

namespace {
struct JulianCal {
  static std::tuple<Integer, Int, Int> toDate(const Day& d) { return toJulian(d); }
  static Day fromDate(const Integer& y, Int m, Int d) { return fromJulian(y, m, d); }
};
using detail::MonthRule;
}  // namespace

Day addJulianMonthsClip(const Integer& n, const Day& day) {
  return detail::addMonthsBy<JulianCal>(MonthRule::Clip, n, day);
}
// 31 January 1900 plus one month is 2 March, since February 1900 has 29 days here; clipping gives
// 29 February.
Day addJulianMonthsRollOver(const Integer& n, const Day& day) {
  return detail::addMonthsBy<JulianCal>(MonthRule::RollOver, n, day);
}
// 29 February 1900 plus one year clips to 28 February 1901; rolling over gives 1 March.
Day addJulianYearsClip(const Integer& n, const Day& day) { return addJulianMonthsClip(n * Integer(12), day); }
Day addJulianYearsRollOver(const Integer& n, const Day& day) { return addJulianMonthsRollOver(n * Integer(12), day); }
Day addJulianDurationClip(const CalendarDiffDays& d, const Day& day) {
  return addDays(d.cdDays, addJulianMonthsClip(d.cdMonths, day));
}
Day addJulianDurationRollOver(const CalendarDiffDays& d, const Day& day) {
  return addDays(d.cdDays, addJulianMonthsRollOver(d.cdMonths, day));
}
// A backward difference has parts of zero or less: 1 March to 31 January 1900 is -1 month,
// reaching 1 February, and -1 day.
CalendarDiffDays diffJulianDurationClip(const Day& target, const Day& start) {
  return detail::diffMonthsBy<JulianCal>(MonthRule::Clip, target, start);
}
CalendarDiffDays diffJulianDurationRollOver(const Day& target, const Day& start) {
  return detail::diffMonthsBy<JulianCal>(MonthRule::RollOver, target, start);
}

}  // namespace horolo
