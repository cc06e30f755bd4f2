#pragma once
// A calendar difference: whole months and days, kept apart and never normalised, since a
// month has no fixed length in days.
#include <horolo/Data/Time/Calendar/Private.hpp>
#include <platform/Numeric/Integer.hpp>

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
