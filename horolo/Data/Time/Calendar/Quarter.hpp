#pragma once
// The calendar quarter as a day period: a count of quarters since the first quarter of
// year 0, and the four quarters of a year.
#include <compare>
#include <cstdint>
#include <utility>

#include <horolo/Data/Time/Calendar/Month.hpp>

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
