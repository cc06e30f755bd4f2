#pragma once
// The days of the week, the day of the week of a day, and the week (seven days that begin
// on a chosen day of the week) that contains a day. Comparison follows the declaration
// order (Monday first, Sunday last); the enumeration is cyclic.
#include <cstdint>

#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Calendar/Numbered.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

enum class DayOfWeek : std::uint8_t { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
using enum DayOfWeek;

// The number of a day of the week: Monday 1 ... Sunday 7.
constexpr Int dayOfWeekNumber(DayOfWeek d) noexcept { return static_cast<Int>(d) + 1; }
// The day of the week of any number: k mod 7, with 0 Sunday, 1 Monday ... 6 Saturday.
constexpr DayOfWeek dayOfWeekFromNumber(Int k) noexcept {
  Int r = k % 7;
  if (r < 0) r += 7;
  return r == 0 ? Sunday : static_cast<DayOfWeek>(r - 1);
}

// The day of the week of the day (day 0 is a Wednesday), exact for every day number.
DayOfWeek dayOfWeek(const Day& day);
// Days from a b-day forward to the next a-day, 0 to 6.
constexpr Int dayOfWeekDiff(DayOfWeek a, DayOfWeek b) noexcept {
  Int r = (dayOfWeekNumber(a) - dayOfWeekNumber(b)) % 7;
  return r < 0 ? r + 7 : r;
}
// The day itself when it falls on wd, otherwise the first later wd-day.
Day firstDayOfWeekOnAfter(DayOfWeek wd, const Day& day);
// The latest wd-day on or before the day: the first day of its week.
Day weekFirstDay(DayOfWeek wd, const Day& day);
// Six days after weekFirstDay.
Day weekLastDay(DayOfWeek wd, const Day& day);
// The seven days of that week in ascending order.
platform::List<Day> weekAllDays(DayOfWeek wd, const Day& day);

}  // namespace horolo

namespace horolo::detail {
struct DayOfWeekNumber {
  static Int number(DayOfWeek d) { return dayOfWeekNumber(d); }
  static DayOfWeek fromNumber(Int k) { return dayOfWeekFromNumber(k); }
  static Int position(DayOfWeek d) { return static_cast<Int>(d); }
};
}  // namespace horolo::detail

template <>
struct platform::Declare<horolo::DayOfWeek> {
  static constexpr auto value = decl::enumeration<horolo::DayOfWeek>(
      "DayOfWeek", "Data.Time.Calendar.Week", "horolo", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
      "Saturday", "Sunday");
};
// The names, at every precedence.
template <>
struct platform::Show<horolo::DayOfWeek> : platform::DerivedShow<horolo::DayOfWeek> {};
template <>
struct platform::Read<horolo::DayOfWeek> : platform::DerivedRead<horolo::DayOfWeek> {};
// Cyclic: the day after Sunday is Monday.
template <>
struct platform::Enum<horolo::DayOfWeek>
    : horolo::detail::CyclicEnum<horolo::DayOfWeek, horolo::detail::DayOfWeekNumber> {
  // d, its successor, ..., up to the first e, wrapping: one to seven days.
  static List<horolo::DayOfWeek> enumFromTo(horolo::DayOfWeek d, horolo::DayOfWeek e);
  // d, then every (n(e) - n(d)) mod 7 days, up to the first f after d; endless when d
  // equals e and e differs from f.
  static List<horolo::DayOfWeek> enumFromThenTo(horolo::DayOfWeek d, horolo::DayOfWeek e, horolo::DayOfWeek f);
};
// Declaration order, not cyclic.
template <>
struct platform::Ix<horolo::DayOfWeek>
    : horolo::detail::PositionalIx<horolo::DayOfWeek, horolo::detail::DayOfWeekNumber> {};
