#pragma once
// The proleptic Julian calendar of the calendar library, with the roll-over duration difference.
#include <horolo/Data/Time/Calendar/Julian.hpp>
#include <horoshim/Data/Time/Calendar/Compat.hpp>

namespace horoshim {

// As diffGregorianDurationRollOver, with Julian month lengths and leap years.
CalendarDiffDays diffJulianDurationRollOver(const Day& day2, const Day& day1);

}  // namespace horoshim
