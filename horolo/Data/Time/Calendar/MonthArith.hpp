#pragma once
// Month addition and month-and-day differences, shared by the Gregorian and the Julian
// calendar: Cal supplies toDate (Day to year, month, day) and fromDate (clipping).
#include <tuple>

#include <horolo/Data/Time/Calendar/Arith.hpp>
#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Calendar/Days.hpp>

namespace horolo::detail {

enum class MonthRule { Clip, RollOver };

// Adds n months; a day of month that the target month lacks is clipped to its last day or
// rolled over into the following month.
template <class Cal>
Day addMonthsBy(MonthRule rule, const Integer& n, const Day& day) {
  auto [y, m, d] = Cal::toDate(day);
  Integer year;
  Int month = 0;
  std::optional<Int> small = smallValue(n);
  if (small) {
    Int t = m + *small - 1;
    year = y + Integer(floorDiv(t, 12));
    month = floorMod(t, 12) + 1;
  } else {
    auto [q, r] = divModSmall(n + Integer(m - 1), 12);
    year = y + q;
    month = r + 1;
  }
  if (rule == MonthRule::Clip) return Cal::fromDate(year, month, d);
  return addDays(Integer(d - 1), Cal::fromDate(year, month, 1));
}

// The months and days that take start to target under the rule.
template <class Cal>
CalendarDiffDays diffMonthsBy(MonthRule rule, const Day& target, const Day& start) {
  auto [yP, mP, dP] = Cal::toDate(target);
  auto [yQ, mQ, dQ] = Cal::toDate(start);
  Integer months = (yP - yQ) * Integer(12) + Integer(mP - mQ);
  if (target >= start && dP < dQ) months = months - Integer(1);
  else if (target < start && dP > dQ) months = months + Integer(1);
  Integer days = diffDays(target, addMonthsBy<Cal>(rule, months, start));
  return {std::move(months), std::move(days)};
}

}  // namespace horolo::detail
