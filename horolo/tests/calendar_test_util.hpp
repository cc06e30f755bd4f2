#pragma once
// Small helpers shared by the calendar tests.
#include <string>
#include <tuple>
#include <vector>

#include <horolo/Data/Time/Calendar.hpp>
#include <platform/Control/Exception.hpp>

namespace horolo::test {

inline Day mjd(Int n) { return ModifiedJulianDay(Integer(n)); }
inline Day greg(Int y, Int m, Int d) { return fromGregorian(Integer(y), m, d); }
inline std::string utf8(const String& s) { return platform::toUtf8(s); }
// The message of the ErrorCall that f raises.
template <class F>
std::string errorText(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return utf8(e.message());
  }
  return "(no error)";
}

// 2^k as a big integer.
inline Integer pow2(int k) {
  Integer r(1);
  for (int i = 0; i < k; ++i) r = r * Integer(2);
  return r;
}

// Day numbers where a date conversion's machine-integer path meets its edges: the ends of
// that path's range (magnitude below 2^60) and the 400-year cycles just inside them, year 0
// and its leap day, the first Gregorian days of 1582, century leap rules, negative years.
inline std::vector<Int> edgeDayNumbers() {
  const Int limit = Int{1} << 60;
  // The first day of the last and of the first whole 400-year cycle inside the range
  // (cycles start on 1 March of a year divisible by 400, day -678881 for year 0).
  const Int lastCycle = (limit - 1 + 678881) / 146097 * 146097 - 678881;
  const Int firstCycle = -((limit - 1 - 678881) / 146097 * 146097) - 678881;
  std::vector<Int> days = {
      -limit + 1, -limit + 2, limit - 1, limit - 2, limit, -limit, limit + 1, -limit - 1,
      0, -1, 1,
      -678881, -678882, -678576, -678575, -678941, -678942,  // 0000-03-01, 0000-02-29, year 0 ends, year -1
      -100840, -100841, -100851,                             // 1582-10-15, 1582-10-14, 1582-10-04
      15078, 15079, 51603, 51604, 88127, 88128,              // 1900, 2000, 2100 about 1 March
      -1117172, -1117173,                                    // -1200-03-01 and the day before
  };
  for (Int anchor : {lastCycle, firstCycle, Int{-678881}, Int{51544}})
    for (Int k = -400; k <= 400; ++k) days.push_back(anchor + k);
  return days;
}

}  // namespace horolo::test
