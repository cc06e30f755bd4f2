#pragma once
// CalendarDiffTime: whole months and a nominal duration, kept apart and never normalised
// into each other. Combining adds the fields; the neutral value is (0 months, 0 s).
#include <vector>

#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>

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
