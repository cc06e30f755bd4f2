/*
 * Converts between a single month count and the year and month of year, using the Gregorian
 * functions to reach days. Building from a year and month clips, while the Valid forms reject.
 * Printing and reading go through the same pair of conversions.
 */
#include <horolo/Data/Time/Calendar/Month.hpp>

#include <horolo/Data/Time/Calendar/Arith.hpp>
#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Calendar/Private.hpp>

namespace horolo {

Month YearMonth(const Integer& year, Int monthOfYear) {
  Int m = detail::clipRaw(1, 12, monthOfYear);
  // Both paths give the same count, the first in machine integers: December 2024 is 12 * 2024 + 11
  // = 24299.
  if (std::optional<Int> y = detail::smallYear(year)) return Month{Integer(12 * *y + (m - 1))};
  return Month{year * Integer(12) + Integer(m - 1)};
}

// The remainder is 0 to 11 even for negative counts: -1 is December of year -1.
std::pair<Integer, Int> matchYearMonth(const Month& m) {
  auto [y, r] = detail::divModSmall(m.count, 12);
  return {std::move(y), r + 1};
}

// Counts on from the first of the month, so day 31 of April is 1 May.
Day MonthDay(const Month& m, Int dayOfMonth) {
  Int offset = platform::predInt(dayOfMonth);
  return addDays(Integer(offset), DayPeriod<Month>::periodFirstDay(m));
}

std::pair<Month, Int> matchMonthDay(const Day& day) {
  auto [y, m, d] = toGregorian(day);
  return {YearMonth(y, m), d};
}

std::optional<Month> fromYearMonthValid(const Integer& year, Int monthOfYear) {
  // This check must come before YearMonth, which would turn month 13 into December.
  if (monthOfYear < 1 || monthOfYear > 12) return std::nullopt;
  return YearMonth(year, monthOfYear);
}

std::optional<Day> fromMonthDayValid(const Month& m, Int dayOfMonth) { return periodToDayValid(m, dayOfMonth); }

Day DayPeriod<Month>::periodFirstDay(const Month& m) {
  auto [y, mo] = matchYearMonth(m);
  return fromGregorian(y, mo, 1);
}
Day DayPeriod<Month>::periodLastDay(const Month& m) {
  auto [y, mo] = matchYearMonth(m);
  // Relies on fromGregorian clipping 31 to the month's real length.
  return fromGregorian(y, mo, 31);
}
Month DayPeriod<Month>::dayPeriod(const Day& d) {
  auto [y, m, dd] = toGregorian(d);
  (void)dd;
  return YearMonth(y, m);
}

void appendMonth(const Month& m, String& out) {
  auto [y, mo] = matchYearMonth(m);
  detail::appendDate(y, {{mo, 2}}, out);
}

String showMonth(const Month& m) {
  String s;
  appendMonth(m, s);
  return s;
}

}  // namespace horolo

void platform::Show<horolo::Month>::showsPrec(int, const horolo::Month& m, String& out) { horolo::appendMonth(m, out); }

platform::ReadPrec<horolo::Month> platform::Read<horolo::Month>::readPrec() {
  return Read<Integer>::readPrec().bind([](const Integer& year) {
    // year is captured by copy because the inner function may run after the reference has ended.
    return readprec::lift(readp::char_(U'-')).then(Read<Int>::readPrec().map([year](Int m) {
      return horolo::YearMonth(year, m);
    }));
  });
}
