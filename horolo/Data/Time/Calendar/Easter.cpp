/*
 * Finds Easter by counting back from 19 April to the paschal full moon, then moving on to the next
 * Sunday.
 */
#include <horolo/Data/Time/Calendar/Easter.hpp>

#include <horolo/Data/Time/Calendar/Arith.hpp>
#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Calendar/Julian.hpp>

namespace horolo {

Day sundayAfter(const Day& day) {
  // Day number 4 is a Sunday.
  Int r = detail::modSmall(day.toModifiedJulianDay + Integer(3), 7);
  // r is 0 on a Sunday, so a full moon on a Sunday gives the Sunday a week later.
  return addDays(Integer(7 - r), day);
}

// For 2024, century 21 and golden 10 give solar 15, lunar 6 and epact 25, hence 25 March.
Day gregorianPaschalMoon(const Integer& year) {
  Integer century = detail::divModSmall(year, 100).first + Integer(1);
  Int golden = detail::modSmall(year, 19);
  Integer solar = detail::divModSmall(Integer(3) * century, 4).first;
  Integer lunar = detail::divModSmall(Integer(5) + Integer(8) * century, 25).first;
  Int shiftedEpact = detail::modSmall(Integer(14 + 11 * golden) - solar + lunar, 30);
  Int adjustedEpact = (shiftedEpact == 0 || (shiftedEpact == 1 && golden < 10)) ? shiftedEpact + 1 : shiftedEpact;
  return addDays(Integer(-adjustedEpact), fromOrdinalDate(year, monthAndDayToDayOfYear(isLeapYear(year), 4, 19)));
}

Day gregorianEaster(const Integer& year) { return sundayAfter(gregorianPaschalMoon(year)); }

// For 2024 the epact is 124 mod 30 = 4, hence 15 April in the Julian calendar.
Day orthodoxPaschalMoon(const Integer& year) {
  Int shiftedEpact = detail::floorMod(14 + 11 * detail::modSmall(year, 19), 30);
  Integer julianYear = year >= Integer(1) ? year : year - Integer(1);
  return addDays(Integer(-shiftedEpact), fromJulian(julianYear, 4, 19));
}

Day orthodoxEaster(const Integer& year) { return sundayAfter(orthodoxPaschalMoon(year)); }

}  // namespace horolo
