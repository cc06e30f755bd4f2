#include <horolo/Data/Time/Calendar/Week.hpp>

#include <horolo/Data/Time/Calendar/Arith.hpp>

namespace horolo {

DayOfWeek dayOfWeek(const Day& day) {
  // Reduced on the whole number: the low 64 bits alone would be wrong beyond 64 bits.
  return dayOfWeekFromNumber(detail::modSmall(day.toModifiedJulianDay + Integer(3), 7));
}

Day firstDayOfWeekOnAfter(DayOfWeek wd, const Day& day) {
  return addDays(Integer(dayOfWeekDiff(wd, dayOfWeek(day))), day);
}

Day weekFirstDay(DayOfWeek wd, const Day& day) {
  return addDays(Integer(-7), firstDayOfWeekOnAfter(wd, addDays(Integer(1), day)));
}

Day weekLastDay(DayOfWeek wd, const Day& day) {
  return addDays(Integer(-1), firstDayOfWeekOnAfter(wd, addDays(Integer(1), day)));
}

platform::List<Day> weekAllDays(DayOfWeek wd, const Day& day) {
  return detail::daysFromTo(weekFirstDay(wd, day), weekLastDay(wd, day));
}

}  // namespace horolo

using DayOfWeekEnum = platform::Enum<horolo::DayOfWeek>;

platform::List<horolo::DayOfWeek> DayOfWeekEnum::enumFromTo(horolo::DayOfWeek d, horolo::DayOfWeek e) {
  horolo::Int a = horolo::dayOfWeekNumber(d);
  return Range(a, 1, a + horolo::dayOfWeekDiff(e, d), {}).toList();
}

platform::List<horolo::DayOfWeek> DayOfWeekEnum::enumFromThenTo(horolo::DayOfWeek d, horolo::DayOfWeek e, horolo::DayOfWeek f) {
  horolo::Int a = horolo::dayOfWeekNumber(d);
  // The step as a number of days forward, 1 to 7 (7 when e is d itself).
  horolo::Int s = horolo::dayOfWeekDiff(e, d);
  if (s == 0) {
    if (e == f) return Range(a, 7, a + 7, {}).toList();  // d, e
    return Range(a, 0, std::nullopt, {}).toList();       // d without end
  }
  // The first k >= 1 with k * s days from d landing on f; 7 is prime, so k <= 7.
  horolo::Int k = 1;
  while (horolo::dayOfWeekFromNumber(a + k * s) != f) ++k;
  return Range(a, s, a + k * s, {}).toList();
}
