/*
 * Converts day numbers to and from (year, day of year) and two week numberings. The year
 * conversions rest on the 400-year cycle of 146097 days: whole cycles are counted in Integer, the
 * remainder in Int. The week builders add a zero-based offset to 1 January, and their Valid forms
 * reject an offset outside the year.
 */
#include <horolo/Data/Time/Calendar/OrdinalDate.hpp>

#include <horolo/Data/Time/Calendar/Private.hpp>

namespace horolo {

using detail::floorDiv;
using detail::floorMod;

std::pair<Integer, Int> detail::toOrdinalDateGeneral(const Day& day) {
  Int yearDay = 0;
  // Adding 678575 makes 1 January of year 1 day 0, so b indexes into the cycle and yic + 1 runs
  // from 1 to 400.
  auto [quadcent, b] = detail::divModSmall(day.toModifiedJulianDay + Integer(678575), 146097);
  Int yic = 0;
  detail::cycleToYearDay(b, yic, yearDay);
  return {quadcent * Integer(400) + Integer(yic + 1), yearDay};
}

bool isLeapYear(const Integer& year) { return detail::isLeapYearRaw(detail::modSmall(year, 400)); }

Day fromOrdinalDate(const Integer& year, Int dayOfYear) {
  if (std::optional<Int> y = detail::smallYear(year)) return Day{Integer(detail::fromOrdinalDateRaw(*y, dayOfYear))};
  // year - 1 = 400q + r: the leap days of q whole cycles are q * 146097 days.
  auto [q, r] = detail::divModSmall(year - Integer(1), 400);
  // The leap rule repeats every 400 years, so r + 1 can stand in for the year.
  Int d = detail::clipRaw(1, detail::isLeapYearRaw(r + 1) ? 366 : 365, dayOfYear);
  // r stays below 400, so no r / 400 term is needed. Year 2000, day 1 would give q = 4, r = 399,
  // rest = -532844 and day 51544.
  Int rest = d + 365 * r + r / 4 - r / 100 - 678576;
  return Day{q * Integer(146097) + Integer(rest)};
}

std::optional<Day> fromOrdinalDateValid(const Integer& year, Int dayOfYear) {
  if (dayOfYear < 1 || dayOfYear > (isLeapYear(year) ? 366 : 365)) return std::nullopt;
  return fromOrdinalDate(year, dayOfYear);
}

String showOrdinalDate(const Day& day) {
  auto [year, yd] = toOrdinalDate(day);
  return detail::showDate(year, {{yd, 3}});
}

namespace {

// (d div 7 - (d - yd) div 7, d mod 7) for d = n + shift, computed on the remainder so that
// only one big division is needed.
std::pair<Int, Int> weekAndDay(const Day& day, Int shift) {
  Int yd = toOrdinalDate(day).second;
  Int r = detail::modSmall(day.toModifiedJulianDay + Integer(shift), 7);
  // With d = 7k + r the k cancels. Monday 3 January 2000 (day 51546, shift 2) has r = 0 and yd =
  // 3, so its week is -floorDiv(-3, 7) = 1.
  return {-floorDiv(r - yd, 7), r};
}

// 1 January of the year.
Day firstOfYear(const Integer& year) { return fromOrdinalDate(year, 1); }

// (anchor - first) mod 7 + 7 (w - 1) + offset, with w - 1 formed in 64 bits (wrapping).
Integer zeroBasedYearDay(const Day& first, Int anchor, Int week, Int dayPart) {
  // Day numbers that are 5 modulo 7 are Mondays, 4 Sundays. 2000 starts on day 51544, which is 3
  // modulo 7, so its first Monday has offset 2.
  Int firstOffset = floorMod(anchor - detail::modSmall(first.toModifiedJulianDay, 7), 7);
  return Integer(firstOffset) + Integer(7) * Integer(platform::wrappingSub(week, 1)) + Integer(dayPart);
}

std::optional<Day> validInYear(const Integer& year, const Day& first, const Integer& offset) {
  // Week 0 can reach back before 1 January, as week 53 can run past 31 December.
  if (offset < Integer(0)) return std::nullopt;
  if (offset >= Integer(isLeapYear(year) ? 366 : 365)) return std::nullopt;
  return addDays(offset, first);
}

}  // namespace

std::pair<Int, Int> mondayStartWeek(const Day& day) {
  auto [w, r] = weekAndDay(day, 2);
  return {w, r + 1};
}

std::pair<Int, Int> sundayStartWeek(const Day& day) { return weekAndDay(day, 3); }

Day fromMondayStartWeek(const Integer& year, Int week, Int dayOfWeek) {
  Day first = firstOfYear(year);
  return addDays(zeroBasedYearDay(first, 5, week, platform::wrappingSub(dayOfWeek, 1)), first);
}

Day fromSundayStartWeek(const Integer& year, Int week, Int dayOfWeek) {
  Day first = firstOfYear(year);
  return addDays(zeroBasedYearDay(first, 4, week, dayOfWeek), first);
}

std::optional<Day> fromMondayStartWeekValid(const Integer& year, Int week, Int dayOfWeek) {
  if (dayOfWeek < 1 || dayOfWeek > 7) return std::nullopt;
  Day first = firstOfYear(year);
  return validInYear(year, first, zeroBasedYearDay(first, 5, week, dayOfWeek - 1));
}

std::optional<Day> fromSundayStartWeekValid(const Integer& year, Int week, Int dayOfWeek) {
  if (dayOfWeek < 0 || dayOfWeek > 6) return std::nullopt;
  Day first = firstOfYear(year);
  return validInYear(year, first, zeroBasedYearDay(first, 4, week, dayOfWeek));
}

}  // namespace horolo
