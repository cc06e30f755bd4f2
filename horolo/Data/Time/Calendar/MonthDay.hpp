#pragma once
// Between a day of the year and (month, day of month), for an ordinary or a leap year; the
// caller says which, so the Gregorian and the Julian calendar share these.
#include <optional>
#include <utility>

#include <horolo/Data/Time/Calendar/Arith.hpp>

namespace horolo {

using platform::Int;

namespace detail {
// The month table; February's entry is chosen by the leap flag.
constexpr Int monthLengthRaw(bool leap, Int m) noexcept {
  constexpr Int table[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap ? 29 : table[m - 1];
}
// Day of year of a valid month and day: (367m - 362) div 12 replaces a cumulative table.
constexpr Int dayOfYearRaw(bool leap, Int m, Int d) noexcept {
  Int k = m <= 2 ? 0 : leap ? -1 : -2;
  return (367 * m - 362) / 12 + k + d;
}
}  // namespace detail

// The length of month clip(1, 12, month).
constexpr Int monthLength(bool leap, Int month) noexcept {
  return detail::monthLengthRaw(leap, detail::clipRaw(1, 12, month));
}

// Month and day clipped into range, then the day of the year.
constexpr Int monthAndDayToDayOfYear(bool leap, Int month, Int day) noexcept {
  Int m = detail::clipRaw(1, 12, month);
  Int d = detail::clipRaw(1, detail::monthLengthRaw(leap, m), day);
  return detail::dayOfYearRaw(leap, m, d);
}

// Absent when the month is outside 1-12 or the day outside the month.
constexpr std::optional<Int> monthAndDayToDayOfYearValid(bool leap, Int month, Int day) noexcept {
  if (month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > detail::monthLengthRaw(leap, month)) return std::nullopt;
  return detail::dayOfYearRaw(leap, month, day);
}

// The day of year is clipped to 1 ... 365 (366) and split into (month, day of month). From
// March on, the months repeat a 153-day pattern of five months (31, 30, 31, 30, 31), which
// gives the month by one division in place of a walk through the table.
constexpr std::pair<Int, Int> dayOfYearToMonthAndDay(bool leap, Int yearDay) noexcept {
  if (yearDay <= 0) return {1, 1};
  Int yd = detail::clipRaw(1, leap ? 366 : 365, yearDay);
  if (yd <= 31) return {1, yd};
  Int marchFirst = leap ? 61 : 60;
  if (yd < marchFirst) return {2, yd - 31};
  Int d = yd - marchFirst;  // days since 1 March
  Int m = (5 * d + 2) / 153;
  return {m + 3, d - (153 * m + 2) / 5 + 1};
}

}  // namespace horolo
