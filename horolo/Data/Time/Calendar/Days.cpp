/*
 * Lists a run of days by counting day numbers upward.
 */
#include <horolo/Data/Time/Calendar/Days.hpp>

namespace horolo {

platform::List<Day> detail::daysFromTo(const Day& first, const Day& last) {
  // The lambda copies last because elements are produced on demand, possibly after the caller's
  // reference has expired.
  return platform::List<Day>::unfoldr(
      [last](const Integer& n) -> std::optional<std::pair<Day, Integer>> {
        if (n > last.toModifiedJulianDay) return std::nullopt;
        return std::make_pair(Day{n}, n + Integer(1));
      },
      first.toModifiedJulianDay);
}

}  // namespace horolo
