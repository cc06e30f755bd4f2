/*
 * Finds the months and days between two days by estimating the months from year and month alone,
 * then correcting the count by trial addition. The search takes its calendar as two function
 * pointers; the Gregorian entry point supplies them as captureless lambdas.
 */
#include <horoshim/Data/Time/Calendar/Compat.hpp>

namespace horoshim {

namespace detail {

CalendarDiffDays diffDurationRollOver(ToYmd toYmd, AddMonths addMonths, const Day& day2, const Day& day1) {
  auto [y1, m1, d1] = toYmd(day1);
  auto [y2, m2, d2] = toYmd(day2);
  (void)d1;
  (void)d2;
  Integer ym1 = y1 * Integer(12) + Integer(m1);
  Integer ym2 = y2 * Integer(12) + Integer(m2);
  Integer months = ym2 - ym1;
  Day allowed = addMonths(months, day1);
  if (day2 >= day1) {
    while (day2 < allowed) {
      months = months - Integer(1);
      allowed = addMonths(months, day1);
    }
  } else {
    // From 10 March 2020 back to 20 January the count starts at -2, giving 10 January, too early;
    // -1 gives 10 February and leaves -21 days.
    while (day2 > allowed) {
      months = months + Integer(1);
      allowed = addMonths(months, day1);
    }
  }
  return CalendarDiffDays{std::move(months), diffDays(day2, allowed)};
}

}  // namespace detail

CalendarDiffDays diffGregorianDurationRollOver(const Day& day2, const Day& day1) {
  return detail::diffDurationRollOver(
      [](const Day& d) { return toGregorian(d); }, [](const Integer& n, const Day& d) { return addGregorianMonthsRollOver(n, d); },
      day2, day1);
}

}  // namespace horoshim
