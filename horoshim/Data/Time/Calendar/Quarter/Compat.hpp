#pragma once
// Quarters of the calendar library, with plain functions for the YearQuarter view.
#include <utility>

#include <horolo/Data/Time/Calendar/Quarter.hpp>
#include <horoshim/Data/Time/Calendar/Compat.hpp>

namespace horoshim {

// The quarter year * 4 + 0..3 for Q1..Q4.
inline Quarter fromYearQuarter(const Integer& year, QuarterOfYear q) { return YearQuarter(year, q); }
// (floor of q / 4, the quarter of year of the remainder).
inline std::pair<Integer, QuarterOfYear> toYearQuarter(const Quarter& q) { return matchYearQuarter(q); }

}  // namespace horoshim
