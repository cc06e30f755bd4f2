#pragma once
// Calendar operations over the calendar library, the same whatever its version: the library's
// calendar modules, and the roll-over duration difference in the proleptic Gregorian calendar.
#include <horolo/Data/Time/Calendar.hpp>

namespace horoshim {

using namespace horolo;

// The calendar duration from day1 to day2 that adds back to day2 with roll-over: the months are
// searched from the difference of the year-month numbers, stepping towards day1 while one more
// month would overshoot day2, and the days are what remains (0 or more when day2 >= day1, 0 or
// less otherwise). Where roll-over decides, this differs from the library's own difference:
// from 31 January 2021 to 2 March 2021 it gives 0 months and 30 days.
CalendarDiffDays diffGregorianDurationRollOver(const Day& day2, const Day& day1);

namespace detail {
// The month search written once over a calendar: its conversion to (year, month, day) and its
// month addition with roll-over.
using ToYmd = std::tuple<Integer, Int, Int> (*)(const Day&);
using AddMonths = Day (*)(const Integer&, const Day&);
CalendarDiffDays diffDurationRollOver(ToYmd toYmd, AddMonths addMonths, const Day& day2, const Day& day1);
}  // namespace detail

}  // namespace horoshim
