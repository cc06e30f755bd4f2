/*
 * Runs the shared month search with the Julian conversion and roll-over month addition, given as
 * captureless lambdas that convert to function pointers.
 */
#include <horoshim/Data/Time/Calendar/Julian/Compat.hpp>

namespace horoshim {

CalendarDiffDays diffJulianDurationRollOver(const Day& day2, const Day& day1) {
  return detail::diffDurationRollOver([](const Day& d) { return toJulian(d); },
                                      [](const Integer& n, const Day& d) { return addJulianMonthsRollOver(n, d); }, day2,
                                      day1);
}

}  // namespace horoshim
