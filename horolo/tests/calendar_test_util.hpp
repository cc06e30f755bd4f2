#pragma once
// Small helpers shared by the calendar tests.
#include <string>
#include <tuple>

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

}  // namespace horolo::test
