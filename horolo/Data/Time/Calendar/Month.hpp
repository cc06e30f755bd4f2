#pragma once
// The month of the proleptic Gregorian calendar as a value: a count of months since
// January of year 0, so that month arithmetic is addition. A month is a day period.
#include <compare>
#include <optional>
#include <utility>

#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Calendar/Numbered.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

using platform::String;

struct Month {
  Integer count;  // 12 * year + (month of year - 1)

  friend bool operator==(const Month& a, const Month& b) { return a.count == b.count; }
  friend std::strong_ordering operator<=>(const Month& a, const Month& b) { return a.count <=> b.count; }
};

// The constructor and its match: no check in either direction.
inline Month MkMonth(Integer count) { return Month{std::move(count)}; }
inline Integer matchMkMonth(const Month& m) { return m.count; }

// The YearMonth view: building clips the month of year to 1-12; matching gives 1-12.
Month YearMonth(const Integer& year, Int monthOfYear);
std::pair<Integer, Int> matchYearMonth(const Month& m);
// The MonthDay view: building does not clip (day 0 is the last day of the month before);
// the smallest 64-bit day of month stops with the machine-integer predecessor error.
Day MonthDay(const Month& m, Int dayOfMonth);
std::pair<Month, Int> matchMonthDay(const Day& day);

std::optional<Month> fromYearMonthValid(const Integer& year, Int monthOfYear);
std::optional<Day> fromMonthDayValid(const Month& m, Int dayOfMonth);
inline Month addMonths(const Integer& k, const Month& m) { return Month{m.count + k}; }
inline Integer diffMonths(const Month& a, const Month& b) { return a.count - b.count; }

template <>
struct DayPeriod<Month> {
  static Day periodFirstDay(const Month& m);
  static Day periodLastDay(const Month& m);
  static Month dayPeriod(const Day& d);
};

// yyyy-mm.
String showMonth(const Month& m);
void appendMonth(const Month& m, String& out);

}  // namespace horolo

namespace horolo::detail {
struct MonthNumber {
  static const Integer& number(const Month& m) { return m.count; }
  static Month make(Integer n) { return Month{std::move(n)}; }
};
}  // namespace horolo::detail

template <>
struct platform::Enum<horolo::Month> : horolo::detail::NumberedEnum<horolo::Month, horolo::detail::MonthNumber> {};
template <>
struct platform::Ix<horolo::Month> : horolo::detail::NumberedIx<horolo::Month, horolo::detail::MonthNumber> {};
template <>
struct platform::Show<horolo::Month> : platform::ShowDefaults<horolo::Month> {
  // yyyy-mm at every precedence.
  static void showsPrec(int precedence, const horolo::Month& m, String& out);
};
template <>
struct platform::Read<horolo::Month> : platform::ReadDefaults<horolo::Month> {
  // A year, "-" right after it, a month of year (clipped to 1-12), each number as the
  // platform reads integers.
  static ReadPrec<horolo::Month> readPrec();
};
template <>
struct platform::Declare<horolo::Month> {
  static constexpr auto value = decl::newtype<horolo::Month>(
      "Month", "Data.Time.Calendar.Month", "horolo", decl::product<horolo::Month>("MkMonth", decl::field<&horolo::Month::count>()));
};
