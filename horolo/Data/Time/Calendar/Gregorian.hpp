#pragma once
// The proleptic Gregorian calendar: conversions, printing, month and year arithmetic with
// clipping or roll-over, calendar differences, and the year as a day period.
#include <cstdint>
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

// (year, month 1-12, day of month) of a day number of magnitude below 2^60. The days are
// counted from 1 March of year 0, so that the leap day ends each counted year: no leap-year
// test, and every division is of a non-negative number by a constant. The count is shifted
// by 2^43 whole 400-year cycles (about 1.28 * 10^18 days) to make it non-negative.
constexpr void gregorianRaw(Int n, Int& year, Int& month, Int& day) noexcept {
  constexpr std::uint64_t cycles = std::uint64_t{1} << 43;
  // Days since 0000-03-01, plus the shift.
  const std::uint64_t z = static_cast<std::uint64_t>(n + 678881) + cycles * 146097;
  const std::uint64_t cycle = z / 146097;
  const std::uint64_t doe = z - cycle * 146097;                                    // 0 to 146096
  const Int era = static_cast<Int>(cycle - cycles);
  const std::uint64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // 0 to 399
  const std::uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);              // 0 to 365
  const std::uint64_t mp = (5 * doy + 2) / 153;  // 0 for March to 11 for February
  day = static_cast<Int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<Int>(mp < 10 ? mp + 3 : mp - 9);
  year = era * 400 + static_cast<Int>(yoe) + (month <= 2 ? 1 : 0);
}
}  // namespace detail

// (year, month 1-12, day of month). Present-day dates take an inline machine-integer path.
inline std::tuple<Integer, Int, Int> toGregorian(const Day& day) {
  if (std::optional<Int> n = detail::smallValue(day.toModifiedJulianDay)) [[likely]] {
    Int year = 0, month = 0, dom = 0;
    detail::gregorianRaw(*n, year, month, dom);
    return {Integer(year), month, dom};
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
