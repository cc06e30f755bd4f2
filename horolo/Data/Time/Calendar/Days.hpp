#pragma once
// Days counted on the Modified Julian Day scale (day 0 is 1858-11-17), and the class of
// types whose values are runs of consecutive days, with its generic period operations.
#include <compare>
#include <concepts>
#include <optional>
#include <utility>

#include <horolo/Data/Time/Calendar/Numbered.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/List.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

using platform::Int;
using platform::Integer;

// A day number; every big integer is a valid day.
struct Day {
  Integer toModifiedJulianDay;

  friend bool operator==(const Day& a, const Day& b) { return a.toModifiedJulianDay == b.toModifiedJulianDay; }
  friend std::strong_ordering operator<=>(const Day& a, const Day& b) {
    return a.toModifiedJulianDay <=> b.toModifiedJulianDay;
  }
};

// The constructor: wraps a day number without any check.
inline Day ModifiedJulianDay(Integer n) { return Day{std::move(n)}; }

// The day number plus the count (the count comes first).
inline Day addDays(const Integer& count, const Day& day) { return Day{day.toModifiedJulianDay + count}; }
// a's number minus b's number.
inline Integer diffDays(const Day& a, const Day& b) { return a.toModifiedJulianDay - b.toModifiedJulianDay; }

// The class of day periods. A specialisation supplies, in this order,
//   static Day periodFirstDay(const P&);
//   static Day periodLastDay(const P&);
//   static P dayPeriod(const Day&);
// and keeps dayPeriod consistent with the first two. The period type is ordered.
template <class P>
struct DayPeriod;

template <class P>
concept IsDayPeriod = std::totally_ordered<P> && requires(const P& p, const Day& d) {
  { DayPeriod<P>::periodFirstDay(p) } -> std::same_as<Day>;
  { DayPeriod<P>::periodLastDay(p) } -> std::same_as<Day>;
  { DayPeriod<P>::dayPeriod(d) } -> std::same_as<P>;
};

// A day is a period of one day.
template <>
struct DayPeriod<Day> {
  static Day periodFirstDay(const Day& d) { return d; }
  static Day periodLastDay(const Day& d) { return d; }
  static Day dayPeriod(const Day& d) { return d; }
};

template <IsDayPeriod P>
Day periodFirstDay(const P& p) { return DayPeriod<P>::periodFirstDay(p); }
template <IsDayPeriod P>
Day periodLastDay(const P& p) { return DayPeriod<P>::periodLastDay(p); }
// The period of the given type that contains the day: dayPeriod<Month>(d).
template <IsDayPeriod P>
P dayPeriod(const Day& d) { return DayPeriod<P>::dayPeriod(d); }

// The number of days of the period: the day difference's low 64 bits, plus 1; stops with
// the machine-integer successor error when that difference is the largest 64-bit value.
template <IsDayPeriod P>
Int periodLength(const P& p) {
  return platform::succInt(diffDays(periodLastDay(p), periodFirstDay(p)).toIntWrapping());
}

// The period of the day and the day's index in it (1 for the first day). The index is
// computed at once, with the successor error of periodLength for a wrapped difference.
template <IsDayPeriod P>
std::pair<P, Int> periodFromDay(const Day& d) {
  P p = dayPeriod<P>(d);
  Int i = platform::succInt(diffDays(d, periodFirstDay(p)).toIntWrapping());
  return {std::move(p), i};
}

namespace detail {
// The days from first to last in ascending order, produced on demand.
platform::List<Day> daysFromTo(const Day& first, const Day& last);
}  // namespace detail

// Every day of the period in ascending order, produced on demand; empty when the last day
// lies before the first.
template <IsDayPeriod P>
platform::List<Day> periodAllDays(const P& p) {
  return detail::daysFromTo(periodFirstDay(p), periodLastDay(p));
}

// The day with index i of the period (1 for the first day); indices are not checked, so
// 0 is the day before the period. The smallest 64-bit index stops with the machine-integer
// predecessor error.
template <IsDayPeriod P>
Day periodToDay(const P& p, Int i) {
  return addDays(Integer(platform::predInt(i)), periodFirstDay(p));
}

// The day with index i when it lies in the period, judged by the period's own equality.
template <IsDayPeriod P>
std::optional<Day> periodToDayValid(const P& p, Int i) {
  Day d = periodToDay(p, i);
  if (dayPeriod<P>(d) == p) return d;
  return std::nullopt;
}

}  // namespace horolo

namespace horolo::detail {
struct DayNumber {
  static const Integer& number(const Day& d) { return d.toModifiedJulianDay; }
  static Day make(Integer n) { return Day{std::move(n)}; }
};
}  // namespace horolo::detail

// Days enumerate and index as their numbers do; they print as their Gregorian date.
template <>
struct platform::Enum<horolo::Day> : horolo::detail::NumberedEnum<horolo::Day, horolo::detail::DayNumber> {};
template <>
struct platform::Ix<horolo::Day> : horolo::detail::NumberedIx<horolo::Day, horolo::detail::DayNumber> {};
template <>
struct platform::Show<horolo::Day> : platform::ShowDefaults<horolo::Day> {
  // yyyy-mm-dd at every precedence, never parenthesised.
  static void showsPrec(int precedence, const horolo::Day& d, String& out);
};
template <>
struct platform::Declare<horolo::Day> {
  static constexpr auto value = decl::newtype<horolo::Day>(
      "Day", "Data.Time.Calendar.Days", "horolo",
      decl::product<horolo::Day>("ModifiedJulianDay", decl::field<&horolo::Day::toModifiedJulianDay>("toModifiedJulianDay")));
};
