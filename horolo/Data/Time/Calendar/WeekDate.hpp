#pragma once
// Week calendars (weeks that begin on a chosen day, with a rule for week 1) and the
// ISO 8601 week date (weeks from Monday, week 1 the first with most days in the year).
#include <cstdint>
#include <optional>
#include <tuple>

#include <horolo/Data/Time/Calendar/OrdinalDate.hpp>
#include <horolo/Data/Time/Calendar/Week.hpp>
#include <platform/Data/Declare.hpp>

namespace horolo {

enum class FirstWeekType : std::uint8_t {
  FirstWholeWeek,  // week 1 is the first week wholly in the year
  FirstMostWeek,   // week 1 is the first week with at least four days in the year
};
using enum FirstWeekType;

// The first day of week 1 of the year.
Day firstDayOfWeekCalendar(FirstWeekType wt, DayOfWeek ws, const Integer& year);
// (week-numbering year, week number, day of the week). Total.
std::tuple<Integer, Int, DayOfWeek> toWeekCalendar(FirstWeekType wt, DayOfWeek ws, const Day& day);
// The week is clipped to 1-53; week 53 of a 52-week year reads week 52.
Day fromWeekCalendar(FirstWeekType wt, DayOfWeek ws, const Integer& year, Int week, DayOfWeek dw);
// Present only for a triple that toWeekCalendar gives back unchanged.
std::optional<Day> fromWeekCalendarValid(FirstWeekType wt, DayOfWeek ws, const Integer& year, Int week,
                                         DayOfWeek dw);

// ISO 8601: (year, week, day number 1 Monday ... 7 Sunday).
std::tuple<Integer, Int, Int> toWeekDate(const Day& day);
// Day number clipped to 1-7, week as in fromWeekCalendar.
Day fromWeekDate(const Integer& year, Int week, Int dayNumber);
std::optional<Day> fromWeekDateValid(const Integer& year, Int week, Int dayNumber);
// yyyy-Www-d.
String showWeekDate(const Day& day);

// The YearWeekDay view over the ISO 8601 week calendar: builds with fromWeekDate (clipping).
inline Day YearWeekDay(const Integer& year, Int week, DayOfWeek dw) {
  return fromWeekDate(year, week, dayOfWeekNumber(dw));
}
inline std::tuple<Integer, Int, DayOfWeek> matchYearWeekDay(const Day& day) {
  auto [y, w, dn] = toWeekDate(day);
  return {std::move(y), w, dayOfWeekFromNumber(dn)};
}

}  // namespace horolo

template <>
struct platform::Declare<horolo::FirstWeekType> {
  static constexpr auto value = decl::enumeration<horolo::FirstWeekType>(
      "FirstWeekType", "Data.Time.Calendar.WeekDate", "horolo", "FirstWholeWeek", "FirstMostWeek");
};
