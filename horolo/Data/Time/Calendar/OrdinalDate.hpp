#pragma once
// The proleptic Gregorian ordinal date (year, day of year), the Gregorian leap-year rule,
// and the week numberings that start on Monday or on Sunday.
#include <optional>
#include <utility>

#include <horolo/Data/Time/Calendar/Arith.hpp>
#include <horolo/Data/Time/Calendar/Days.hpp>
#include <platform/Data/String.hpp>

namespace horolo {

using platform::String;

namespace detail {

constexpr bool isLeapYearRaw(Int y) noexcept {
  // y & 3 is y mod 4 in two's complement, negative years included.
  return (y & 3) == 0 && (floorMod(y, 400) == 0 || floorMod(y, 100) != 0);
}

// The part of the ordinal conversion below one 400-year cycle: b days into the cycle give
// the years into the cycle (0 to 399) and the day of year.
constexpr void cycleToYearDay(Int b, Int& yearsIntoCycle, Int& yearDay) noexcept {
  Int cent = b / 36524;
  if (cent > 3) cent = 3;
  Int c = b - cent * 36524;
  Int quad = c / 1461;
  Int d = c % 1461;
  Int y = d / 365;
  if (y > 3) y = 3;
  yearDay = d - y * 365 + 1;
  yearsIntoCycle = cent * 100 + quad * 4 + y;
}

// For a day number of magnitude below 2^60.
constexpr void toOrdinalDateRaw(Int n, Int& year, Int& yearDay) noexcept {
  Int a = n + 678575;
  Int quadcent = floorDiv(a, 146097);
  Int yic = 0;
  cycleToYearDay(floorMod(a, 146097), yic, yearDay);
  year = quadcent * 400 + yic + 1;
}

// Years of magnitude below 2^50 take the machine-integer path of fromOrdinalDate.
inline constexpr Int smallYearLimit = Int{1} << 50;

// The day number of a day of year already within the year.
constexpr Int dayNumberRaw(Int year, Int dayOfYear) noexcept {
  Int y = year - 1;
  return dayOfYear + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) - 678576;
}

// The day number of a valid date (month 1-12, day within the month), counting years from
// 1 March so that the leap day ends the year: no leap-year test is needed.
constexpr Int civilDayNumberRaw(Int year, Int month, Int day) noexcept {
  Int y = month <= 2 ? year - 1 : year;
  Int era = floorDiv(y, 400);
  Int yoe = y - era * 400;                                        // 0 to 399
  Int doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // 0 to 365
  Int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                // 0 to 146096
  return era * 146097 + doe - 678881;  // era 0 starts on 0000-03-01, day -678881
}

constexpr Int fromOrdinalDateRaw(Int year, Int day) noexcept {
  return dayNumberRaw(year, clipRaw(1, isLeapYearRaw(year) ? 366 : 365, day));
}

inline std::optional<Int> smallYear(const Integer& year) {
  std::optional<Int> v = year.toInt();
  if (v && *v > -smallYearLimit && *v < smallYearLimit) return v;
  return std::nullopt;
}

}  // namespace detail

namespace detail {
std::pair<Integer, Int> toOrdinalDateGeneral(const Day& day);
}  // namespace detail

// (year, day of year) of a day. Total; present-day dates take an inline path.
inline std::pair<Integer, Int> toOrdinalDate(const Day& day) {
  if (std::optional<Int> n = detail::smallValue(day.toModifiedJulianDay)) [[likely]] {
    Int year = 0, yearDay = 0;
    detail::toOrdinalDateRaw(*n, year, yearDay);
    return {Integer(year), yearDay};
  }
  return detail::toOrdinalDateGeneral(day);
}
// The day of year is clipped to the year's length first.
Day fromOrdinalDate(const Integer& year, Int dayOfYear);
// Absent when the day of year lies outside the year.
std::optional<Day> fromOrdinalDateValid(const Integer& year, Int dayOfYear);
// Divisible by 4, and by 400 or not by 100.
bool isLeapYear(const Integer& year);
// Year (at least four digits), "-", day of year (three digits).
String showOrdinalDate(const Day& day);

// (week number 0-53, day of week 1-7 from Monday); week 1 begins on the first Monday.
std::pair<Int, Int> mondayStartWeek(const Day& day);
// (week number 0-53, day of week 0-6 from Sunday); week 1 begins on the first Sunday.
std::pair<Int, Int> sundayStartWeek(const Day& day);
// Unchecked inverses: out-of-range arguments give days outside the year.
Day fromMondayStartWeek(const Integer& year, Int week, Int dayOfWeek);
Day fromSundayStartWeek(const Integer& year, Int week, Int dayOfWeek);
std::optional<Day> fromMondayStartWeekValid(const Integer& year, Int week, Int dayOfWeek);
std::optional<Day> fromSundayStartWeekValid(const Integer& year, Int week, Int dayOfWeek);

// The YearDay view: builds with fromOrdinalDate (clipping), matches with toOrdinalDate.
inline Day YearDay(const Integer& year, Int dayOfYear) { return fromOrdinalDate(year, dayOfYear); }
inline std::pair<Integer, Int> matchYearDay(const Day& day) { return toOrdinalDate(day); }

}  // namespace horolo
