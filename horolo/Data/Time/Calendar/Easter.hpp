#pragma once
// The date of Easter Sunday by the Gregorian (western) and the orthodox (Julian) computus,
// each split into the year's paschal full moon and the Sunday after it.
#include <horolo/Data/Time/Calendar/Days.hpp>

namespace horolo {

// The first Sunday strictly after the day.
Day sundayAfter(const Day& day);
Day gregorianPaschalMoon(const Integer& year);
Day gregorianEaster(const Integer& year);
Day orthodoxPaschalMoon(const Integer& year);
Day orthodoxEaster(const Integer& year);

}  // namespace horolo
