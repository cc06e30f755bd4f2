/*
 * Both directions of the conversion rest on one anchor, the first day of week 1, which
 * firstDayOfWeekCalendar computes. toWeekCalendar finds the year whose anchor most closely
 * precedes the day and counts whole weeks from it, while fromWeekCalendar adds weeks and days to
 * the anchor. The validating form runs one and then the other and compares. The ISO functions fix
 * the rule to FirstMostWeek and Monday.
 */
#include <horolo/Data/Time/Calendar/WeekDate.hpp>

#include <horolo/Data/Time/Calendar/Private.hpp>

namespace horolo {

// Starting the search at 29 December lets up to three days of week 1 fall in the old year: for
// 2020 and Monday it gives 30 December 2019.
Day firstDayOfWeekCalendar(FirstWeekType wt, DayOfWeek ws, const Integer& year) {
  Day jan1 = fromOrdinalDate(year, 1);
  // Week 1 of FirstMostWeek is the week that holds 4 January.
  if (wt == FirstMostWeek) return firstDayOfWeekOnAfter(ws, addDays(Integer(-3), jan1));
  return firstDayOfWeekOnAfter(ws, jan1);
}

std::tuple<Integer, Int, DayOfWeek> toWeekCalendar(FirstWeekType wt, DayOfWeek ws, const Day& day) {
  Integer y0 = toOrdinalDate(day).first;
  Day j0 = firstDayOfWeekCalendar(wt, ws, y0);
  Integer year;
  Day j;
  // Days before the year's anchor belong to the previous year's last week: 1 January 2021 precedes
  // 4 January, so it counts from 30 December 2019, 368 days, giving week 53 of 2020.
  if (day < j0) {
    year = y0 - Integer(1);
    j = firstDayOfWeekCalendar(wt, ws, year);
  } else {
    Day j1 = firstDayOfWeekCalendar(wt, ws, y0 + Integer(1));
    if (day < j1) {
      year = std::move(y0);
      j = std::move(j0);
    } else {
      // Reached only under FirstMostWeek, whose week 1 can begin in late December.
      year = y0 + Integer(1);
      j = std::move(j1);
    }
  }
  Int week = detail::floorDiv(detail::lowBits(diffDays(day, j)), 7) + 1;
  return {std::move(year), week, dayOfWeek(day)};
}

Day fromWeekCalendar(FirstWeekType wt, DayOfWeek ws, const Integer& year, Int week, DayOfWeek dw) {
  Int w = detail::clipRaw(1, 53, week);
  Int k = dayOfWeekDiff(dw, ws);
  Day j = firstDayOfWeekCalendar(wt, ws, year);
  if (w <= 52) return addDays(Integer(7 * (w - 1) + k), j);
  // 364 days are 52 weeks. If that day already reaches the next year's week 1, there is no week
  // 53, and 357 gives the same weekday in week 52.
  Day c = addDays(Integer(364 + k), j);
  if (c < firstDayOfWeekCalendar(wt, ws, year + Integer(1))) return c;
  return addDays(Integer(357 + k), j);
}

std::optional<Day> fromWeekCalendarValid(FirstWeekType wt, DayOfWeek ws, const Integer& year, Int week,
                                         DayOfWeek dw) {
  Day d = fromWeekCalendar(wt, ws, year, week, dw);
  // Clipping shows up here as a changed week: week 0 comes back as 1.
  auto [y2, w2, dw2] = toWeekCalendar(wt, ws, d);
  if (y2 == year && w2 == week && dw2 == dw) return d;
  return std::nullopt;
}

std::tuple<Integer, Int, Int> toWeekDate(const Day& day) {
  auto [y, w, dw] = toWeekCalendar(FirstMostWeek, Monday, day);
  return {std::move(y), w, dayOfWeekNumber(dw)};
}

Day fromWeekDate(const Integer& year, Int week, Int dayNumber) {
  // Clipped first because dayOfWeekFromNumber wraps: 8 would become Monday instead of Sunday.
  DayOfWeek dw = dayNumber < 1 ? Monday : dayNumber > 7 ? Sunday : dayOfWeekFromNumber(dayNumber);
  return fromWeekCalendar(FirstMostWeek, Monday, year, week, dw);
}

std::optional<Day> fromWeekDateValid(const Integer& year, Int week, Int dayNumber) {
  if (dayNumber < 1 || dayNumber > 7) return std::nullopt;
  return fromWeekCalendarValid(FirstMostWeek, Monday, year, week, dayOfWeekFromNumber(dayNumber));
}

// 1 January 2021 gives 2020-W53-5.
String showWeekDate(const Day& day) {
  auto [y, w, dn] = toWeekDate(day);
  String s = showPaddedNum(Pad(4, U'0'), y);
  s += U"-W";
  s += showPaddedNum(Pad(2, U'0'), w);
  s += U'-';
  s += showPaddedNum(NoPad, dn);
  return s;
}

}  // namespace horolo
