/*
 * Converts dates by way of the year and the day of the year, and builds month and year arithmetic
 * on that. The add and diff functions pick a clip or roll-over rule and hand GregorianCal to
 * shared templates. Years are added as 12 months each.
 */
#include <horolo/Data/Time/Calendar/Gregorian.hpp>

#include <horolo/Data/Time/Calendar/MonthArith.hpp>

namespace horolo {

std::tuple<Integer, Int, Int> detail::toGregorianGeneral(const Day& day) {
  auto [year, yd] = toOrdinalDate(day);
  auto [m, d] = dayOfYearToMonthAndDay(isLeapYear(year), yd);
  return {std::move(year), m, d};
}

// Takes what the inline path leaves: a month outside 1-12, a day outside 1-28 or a year that is
// not small. 31 February 2023 is clipped to the 28th, day of year 59.
Day detail::fromGregorianGeneral(const Integer& year, Int month, Int day) {
  if (std::optional<Int> y = detail::smallYear(year)) {
    bool leap = detail::isLeapYearRaw(*y);
    return Day{Integer(detail::dayNumberRaw(*y, monthAndDayToDayOfYear(leap, month, day)))};
  }
  return fromOrdinalDate(year, monthAndDayToDayOfYear(isLeapYear(year), month, day));
}

std::optional<Day> fromGregorianValid(const Integer& year, Int month, Int day) {
  std::optional<Int> yd = monthAndDayToDayOfYearValid(isLeapYear(year), month, day);
  if (!yd) return std::nullopt;
  return fromOrdinalDateValid(year, *yd);
}

Int gregorianMonthLength(const Integer& year, Int month) { return monthLength(isLeapYear(year), month); }

void appendGregorian(const Day& day, String& out) {
  auto [y, m, d] = toGregorian(day);
  detail::appendDate(y, {{m, 2}, {d, 2}}, out);
}

String showGregorian(const Day& day) {
  String s;
  appendGregorian(day, s);
  return s;
}

namespace {
// fromDate has to clip, because the Clip rule passes it the old day of month unchanged.
struct GregorianCal {
  static std::tuple<Integer, Int, Int> toDate(const Day& d) { return toGregorian(d); }
  static Day fromDate(const Integer& y, Int m, Int d) { return fromGregorian(y, m, d); }
};
using detail::MonthRule;
}  // namespace

Day addGregorianMonthsClip(const Integer& n, const Day& day) {
  return detail::addMonthsBy<GregorianCal>(MonthRule::Clip, n, day);
}
// 31 January 2023 plus one month counts 30 days on from 1 February, giving 3 March; clipping gives
// 28 February.
Day addGregorianMonthsRollOver(const Integer& n, const Day& day) {
  return detail::addMonthsBy<GregorianCal>(MonthRule::RollOver, n, day);
}
Day addGregorianYearsClip(const Integer& n, const Day& day) { return addGregorianMonthsClip(n * Integer(12), day); }
Day addGregorianYearsRollOver(const Integer& n, const Day& day) {
  return addGregorianMonthsRollOver(n * Integer(12), day);
}
// 30 January 2023 plus one month and one day is 1 March; adding the day first would give 28
// February.
Day addGregorianDurationClip(const CalendarDiffDays& d, const Day& day) {
  return addDays(d.cdDays, addGregorianMonthsClip(d.cdMonths, day));
}
Day addGregorianDurationRollOver(const CalendarDiffDays& d, const Day& day) {
  return addDays(d.cdDays, addGregorianMonthsRollOver(d.cdMonths, day));
}
CalendarDiffDays diffGregorianDurationClip(const Day& target, const Day& start) {
  return detail::diffMonthsBy<GregorianCal>(MonthRule::Clip, target, start);
}
// The parts can differ in sign: 31 January to 1 March 2023 is 1 month and -2 days, as the month
// alone reaches 3 March.
CalendarDiffDays diffGregorianDurationRollOver(const Day& target, const Day& start) {
  return detail::diffMonthsBy<GregorianCal>(MonthRule::RollOver, target, start);
}

}  // namespace horolo

// The precedence is ignored, so a negative year gets no parentheses.
void platform::Show<horolo::Day>::showsPrec(int, const horolo::Day& d, String& out) { horolo::appendGregorian(d, out); }
