#pragma once
// The calendar quarter as a day period: a count of quarters since the first quarter of
// year 0, and the four quarters of a year.
#include <compare>
#include <cstdint>
#include <utility>

#include <horolo/Data/Time/Calendar/Month.hpp>
#include <horolo/Data/Time/Calendar/Numbered.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

enum class QuarterOfYear : std::uint8_t { Q1, Q2, Q3, Q4 };
using enum QuarterOfYear;

// Q1 1 ... Q4 4, and back with the number taken modulo 4 (0 gives Q4).
constexpr Int quarterOfYearNumber(QuarterOfYear q) noexcept { return static_cast<Int>(q) + 1; }
constexpr QuarterOfYear quarterOfYearFromNumber(Int n) noexcept {
  Int r = n % 4;
  if (r < 0) r += 4;
  return r == 0 ? Q4 : static_cast<QuarterOfYear>(r - 1);
}

struct Quarter {
  Integer number;  // 4 * year + (quarter of year - 1)

  friend bool operator==(const Quarter& a, const Quarter& b) { return a.number == b.number; }
  friend std::strong_ordering operator<=>(const Quarter& a, const Quarter& b) { return a.number <=> b.number; }
};

inline Quarter MkQuarter(Integer number) { return Quarter{std::move(number)}; }
inline Integer matchMkQuarter(const Quarter& q) { return q.number; }
inline Quarter addQuarters(const Integer& n, const Quarter& q) { return Quarter{q.number + n}; }
inline Integer diffQuarters(const Quarter& a, const Quarter& b) { return a.number - b.number; }

// The YearQuarter view; builder and matcher are inverse.
Quarter YearQuarter(const Integer& year, QuarterOfYear q);
std::pair<Integer, QuarterOfYear> matchYearQuarter(const Quarter& q);
// The QuarterDay view (day 1 is the quarter's first day; not validated).
Day QuarterDay(const Quarter& q, Int dayOfQuarter);
std::pair<Quarter, Int> matchQuarterDay(const Day& day);

// Months up to 3 are Q1, up to 6 Q2, above 9 Q4, the rest Q3 (out-of-range months too).
constexpr QuarterOfYear monthOfYearQuarter(Int m) noexcept {
  if (m <= 3) return Q1;
  if (m <= 6) return Q2;
  if (m > 9) return Q4;
  return Q3;
}
Quarter monthQuarter(const Month& m);
Quarter dayQuarter(const Day& d);

template <>
struct DayPeriod<Quarter> {
  static Day periodFirstDay(const Quarter& q);
  static Day periodLastDay(const Quarter& q);
  static Quarter dayPeriod(const Day& d) { return dayQuarter(d); }
};

// "Q1" ... "Q4".
String showQuarterOfYear(QuarterOfYear q);
// yyyy-Qn.
String showQuarter(const Quarter& q);
void appendQuarter(const Quarter& q, String& out);

}  // namespace horolo

namespace horolo::detail {
struct QuarterNumber {
  static const Integer& number(const Quarter& q) { return q.number; }
  static Quarter make(Integer n) { return Quarter{std::move(n)}; }
};
struct QuarterOfYearNumber {
  static Int number(QuarterOfYear q) { return quarterOfYearNumber(q); }
  static QuarterOfYear fromNumber(Int n) { return quarterOfYearFromNumber(n); }
  static Int position(QuarterOfYear q) { return static_cast<Int>(q); }
};
}  // namespace horolo::detail

template <>
struct platform::Enum<horolo::Quarter> : horolo::detail::NumberedEnum<horolo::Quarter, horolo::detail::QuarterNumber> {};
template <>
struct platform::Ix<horolo::Quarter> : horolo::detail::NumberedIx<horolo::Quarter, horolo::detail::QuarterNumber> {};
template <>
struct platform::Show<horolo::Quarter> : platform::ShowDefaults<horolo::Quarter> {
  // yyyy-Qn at every precedence.
  static void showsPrec(int precedence, const horolo::Quarter& q, String& out);
};
template <>
struct platform::Read<horolo::Quarter> : platform::ReadDefaults<horolo::Quarter> {
  // A year, "-" right after it, then a quarter of year.
  static ReadPrec<horolo::Quarter> readPrec();
};
template <>
struct platform::Declare<horolo::Quarter> {
  static constexpr auto value = decl::newtype<horolo::Quarter>(
      "Quarter", "Data.Time.Calendar.Quarter", "horolo",
      decl::product<horolo::Quarter>("MkQuarter", decl::field<&horolo::Quarter::number>()));
};

template <>
struct platform::Declare<horolo::QuarterOfYear> {
  static constexpr auto value = decl::enumeration<horolo::QuarterOfYear>("QuarterOfYear", "Data.Time.Calendar.Quarter",
                                                                         "horolo", "Q1", "Q2", "Q3", "Q4");
};
template <>
struct platform::Show<horolo::QuarterOfYear> : platform::DerivedShow<horolo::QuarterOfYear> {};
template <>
struct platform::Read<horolo::QuarterOfYear> : platform::DerivedRead<horolo::QuarterOfYear> {};
template <>
struct platform::Bounded<horolo::QuarterOfYear> : platform::DerivedBounded<horolo::QuarterOfYear> {};
// Cyclic through the numbers 1-4 (taken modulo 4).
template <>
struct platform::Enum<horolo::QuarterOfYear>
    : horolo::detail::CyclicEnum<horolo::QuarterOfYear, horolo::detail::QuarterOfYearNumber> {
  // The numbers from x's to y's: never wraps.
  static List<horolo::QuarterOfYear> enumFromTo(horolo::QuarterOfYear x, horolo::QuarterOfYear y) {
    return Range(quarterOfYearNumber(x), 1, quarterOfYearNumber(y), {}).toList();
  }
  static List<horolo::QuarterOfYear> enumFromThenTo(horolo::QuarterOfYear x, horolo::QuarterOfYear y,
                                                    horolo::QuarterOfYear z) {
    Int a = quarterOfYearNumber(x);
    return Range(a, quarterOfYearNumber(y) - a, quarterOfYearNumber(z), {}).toList();
  }
};
template <>
struct platform::Ix<horolo::QuarterOfYear>
    : horolo::detail::PositionalIx<horolo::QuarterOfYear, horolo::detail::QuarterOfYearNumber> {};
