#pragma once
// A calendar difference: whole months and days, kept apart and never normalised, since a
// month has no fixed length in days.
#include <horolo/Data/Time/Calendar/Private.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Text/FixedTexts.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct CalendarDiffDays {
  Integer cdMonths;
  Integer cdDays;

  friend bool operator==(const CalendarDiffDays& a, const CalendarDiffDays& b) {
    return a.cdMonths == b.cdMonths && a.cdDays == b.cdDays;
  }
};

// The unit differences.
inline CalendarDiffDays calendarDay() { return {Integer(0), Integer(1)}; }
inline CalendarDiffDays calendarWeek() { return {Integer(0), Integer(7)}; }
inline CalendarDiffDays calendarMonth() { return {Integer(1), Integer(0)}; }
inline CalendarDiffDays calendarYear() { return {Integer(12), Integer(0)}; }

// Both fields multiplied by k (which may be zero or negative).
inline CalendarDiffDays scaleCalendarDiffDays(const Integer& k, const CalendarDiffDays& x) {
  return {k * x.cdMonths, k * x.cdDays};
}

// "P", the months, "M", the days, "D".
String showCalendarDiffDays(const CalendarDiffDays& x);

}  // namespace horolo

template <>
struct platform::Show<horolo::CalendarDiffDays> : platform::ShowDefaults<horolo::CalendarDiffDays> {
  // PmMdD at every precedence.
  static void showsPrec(int precedence, const horolo::CalendarDiffDays& x, String& out);
};
// Combining adds months to months and days to days; the neutral value is P0M0D.
template <>
struct platform::Semigroup<horolo::CalendarDiffDays>
    : platform::SemigroupBase<horolo::CalendarDiffDays, platform::Semigroup<horolo::CalendarDiffDays>> {
  static horolo::CalendarDiffDays sappend(const horolo::CalendarDiffDays& a, const horolo::CalendarDiffDays& b) {
    return {a.cdMonths + b.cdMonths, a.cdDays + b.cdDays};
  }
  // n copies are the value scaled by n; a count below 1 is refused.
  template <class N>
  static horolo::CalendarDiffDays stimes(const N& n, const horolo::CalendarDiffDays& x) {
    if (!(N(0) < n)) error(texts::stimesNonPositive);
    return horolo::scaleCalendarDiffDays(Integer(n), x);
  }
};
template <>
struct platform::Monoid<horolo::CalendarDiffDays>
    : platform::MonoidBase<horolo::CalendarDiffDays, platform::Monoid<horolo::CalendarDiffDays>> {
  static horolo::CalendarDiffDays mempty() { return {Integer(0), Integer(0)}; }
};

template <>
struct platform::Declare<horolo::CalendarDiffDays> {
  static constexpr auto value = decl::dataType<horolo::CalendarDiffDays>(
      "CalendarDiffDays", "Data.Time.Calendar.CalendarDiffDays", "horolo",
      decl::product<horolo::CalendarDiffDays>("CalendarDiffDays", decl::field<&horolo::CalendarDiffDays::cdMonths>("cdMonths"),
                                              decl::field<&horolo::CalendarDiffDays::cdDays>("cdDays")));
};
