#pragma once
// Small helpers shared by the clock and local-time tests.
#include <cstdlib>
#include <optional>
#include <string>

#include <time.h>

#include <horolo/Data/Time/Clock.hpp>
#include <horolo/Data/Time/Clock/TAI.hpp>
#include <horolo/Data/Time/LocalTime.hpp>

#include "calendar_test_util.hpp"

namespace horolo::test {

// Picosecond counts from decimal text, for values beyond 64 bits.
inline Integer big(const char* decimal) { return *Integer::parseDecimal(decimal); }
inline DiffTime ps(Int n) { return picosecondsToDiffTime(Integer(n)); }
inline NominalDiffTime nps(Int n) { return NominalDiffTime::fromPicoseconds(Integer(n)); }
// Seconds given as a decimal text with an optional fraction ("-0.25"), exact.
template <class D>
D secs(const char* text) {
  std::u32string s = platform::fromUtf8(std::string(text) + "s");
  auto r = D::reads(s);
  return r.at(0).first;
}
inline DiffTime dsecs(const char* t) { return secs<DiffTime>(t); }
inline NominalDiffTime nsecs(const char* t) { return secs<NominalDiffTime>(t); }
inline Pico pico(const char* t) { return dsecs(t).pico(); }
inline UTCTime utcAt(Int day, const char* dayTime) { return UTCTime{mjd(day), dsecs(dayTime)}; }
inline TimeOfDay tod(Int h, Int m, const char* s) { return TimeOfDay{h, m, pico(s)}; }

// Sets TZ for the life of the object and restores the previous value (or its absence).
class ScopedTZ {
 public:
  explicit ScopedTZ(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTZ() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ScopedTZ(const ScopedTZ&) = delete;
  ScopedTZ& operator=(const ScopedTZ&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace horolo::test
