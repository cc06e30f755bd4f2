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
