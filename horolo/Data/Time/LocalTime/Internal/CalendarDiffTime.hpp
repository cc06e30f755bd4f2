#pragma once
// CalendarDiffTime: whole months and a nominal duration, kept apart and never normalised
// into each other. Combining adds the fields; the neutral value is (0 months, 0 s).
#include <vector>

#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct CalendarDiffTime {
  Integer ctMonths;
  NominalDiffTime ctTime;

  friend bool operator==(const CalendarDiffTime&, const CalendarDiffTime&) = default;
};

// (months, days * 86400 s).
CalendarDiffTime calendarTimeDays(const CalendarDiffDays& d);
// (0 months, t).
CalendarDiffTime calendarTimeTime(const NominalDiffTime& t);
// Both fields times k (the factor comes first).
CalendarDiffTime scaleCalendarDiffTime(const Integer& k, const CalendarDiffTime& d);

// Combining: the field-wise sum, the neutral value, the sum of a sequence, and n copies
// combined (n below 1 stops with "stimes: positive multiplier expected").
CalendarDiffTime appendCalendarDiffTime(const CalendarDiffTime& a, const CalendarDiffTime& b);
CalendarDiffTime emptyCalendarDiffTime();
CalendarDiffTime concatCalendarDiffTime(const std::vector<CalendarDiffTime>& xs);
CalendarDiffTime timesCalendarDiffTime(const Integer& n, const CalendarDiffTime& x);

// "P14MT3723.5S", "P0MT0S", "P-1MT-90S".
void appendCalendarDiffTimeText(const CalendarDiffTime& d, String& out);
String showCalendarDiffTime(const CalendarDiffTime& d);

}  // namespace horolo

template <>
struct platform::Show<horolo::CalendarDiffTime> : platform::ShowDefaults<horolo::CalendarDiffTime> {
  // PmMTsS at every precedence.
  static void showsPrec(int, const horolo::CalendarDiffTime& d, String& out) {
    horolo::appendCalendarDiffTimeText(d, out);
  }
};
// Combining is the field-wise sum; n copies are the value scaled by n (a count below 1 is
// refused); the neutral value is P0MT0S.
template <>
struct platform::Semigroup<horolo::CalendarDiffTime>
    : platform::SemigroupBase<horolo::CalendarDiffTime, platform::Semigroup<horolo::CalendarDiffTime>> {
  static horolo::CalendarDiffTime sappend(const horolo::CalendarDiffTime& a, const horolo::CalendarDiffTime& b) {
    return horolo::appendCalendarDiffTime(a, b);
  }
  template <class N>
  static horolo::CalendarDiffTime stimes(const N& n, const horolo::CalendarDiffTime& x) {
    return horolo::timesCalendarDiffTime(Integer(n), x);
  }
};
template <>
struct platform::Monoid<horolo::CalendarDiffTime>
    : platform::MonoidBase<horolo::CalendarDiffTime, platform::Monoid<horolo::CalendarDiffTime>> {
  static horolo::CalendarDiffTime mempty() { return horolo::emptyCalendarDiffTime(); }
  static horolo::CalendarDiffTime mconcat(const std::vector<horolo::CalendarDiffTime>& xs) {
    return horolo::concatCalendarDiffTime(xs);
  }
};
template <>
struct platform::Declare<horolo::CalendarDiffTime> {
  static constexpr auto value = decl::dataType<horolo::CalendarDiffTime>(
      "CalendarDiffTime", "Data.Time.LocalTime.Internal.CalendarDiffTime", "horolo",
      decl::product<horolo::CalendarDiffTime>("CalendarDiffTime",
                                              decl::field<&horolo::CalendarDiffTime::ctMonths>("ctMonths"),
                                              decl::field<&horolo::CalendarDiffTime::ctTime>("ctTime")));
};
