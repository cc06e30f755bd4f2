#pragma once
// Months of the calendar library, with plain functions for the YearMonth and MonthDay views.
#include <utility>

#include <horolo/Data/Time/Calendar/Month.hpp>
#include <horoshim/Data/Time/Calendar/Compat.hpp>

namespace horoshim {

// The month year * 12 + (monthOfYear clipped to 1..12) - 1.
inline Month fromYearMonth(const Integer& year, Int monthOfYear) { return YearMonth(year, monthOfYear); }
// (floor of m / 12, the remainder + 1).
inline std::pair<Integer, Int> toYearMonth(const Month& m) { return matchYearMonth(m); }
// The first day of m plus dayOfMonth - 1 days, not clipped: 31 in a 30-day month is the first
// day of the next month, 0 the last day of the month before.
inline Day fromMonthDay(const Month& m, Int dayOfMonth) { return MonthDay(m, dayOfMonth); }
// The month holding the day, and its day of month.
inline std::pair<Month, Int> toMonthDay(const Day& day) { return matchMonthDay(day); }

}  // namespace horoshim
