/*
 * Maps day numbers to Julian years and back in cycles of 1461 days, each being three ordinary
 * years and then a leap year.
 */
#include <horolo/Data/Time/Calendar/JulianYearDay.hpp>

#include <horolo/Data/Time/Calendar/Arith.hpp>
#include <horolo/Data/Time/Calendar/Private.hpp>

namespace horolo {

bool isJulianLeapYear(const Integer& year) { return detail::modSmall(year, 4) == 0; }

std::pair<Integer, Int> toJulianYearAndDay(const Day& day) {
  // The offset makes 1 January of year 1 day 0, so the leap year ends each cycle.
  auto [quad, d] = detail::divModSmall(day.toModifiedJulianDay + Integer(678577), 1461);
  Int y = d / 365;
  // The last day of a cycle, d = 1460, divides to 4; held at 3 it becomes day 366 of the leap
  // year.
  if (y > 3) y = 3;
  return {quad * Integer(4) + Integer(y + 1), d - 365 * y + 1};
}

Day fromJulianYearAndDay(const Integer& year, Int dayOfYear) {
  Int d = detail::clipRaw(1, isJulianLeapYear(year) ? 366 : 365, dayOfYear);
  // year - 1 = 4q + r: q whole cycles of 1461 days.
  auto [q, r] = detail::divModSmall(year - Integer(1), 4);
  return Day{q * Integer(1461) + Integer(d + 365 * r - 678578)};
}

std::optional<Day> fromJulianYearAndDayValid(const Integer& year, Int dayOfYear) {
  if (dayOfYear < 1 || dayOfYear > (isJulianLeapYear(year) ? 366 : 365)) return std::nullopt;
  return fromJulianYearAndDay(year, dayOfYear);
}

String showJulianYearAndDay(const Day& day) {
  auto [year, yd] = toJulianYearAndDay(day);
  return detail::showDate(year, {{yd, 3}});
}

}  // namespace horolo
