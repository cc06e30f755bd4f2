#pragma once
// AbsoluteTime: an instant of International Atomic Time, held as the exact time elapsed on
// the TAI scale since taiEpoch, the start of Modified Julian Day 0 (1858-11-17 00:00:00
// TAI). Every TAI day is 86400 s long. Ordered by the picosecond count; arithmetic goes
// through the operations below. The printed form and the UTC conversions are in
// Clock/TAI.hpp.
#include <compare>

#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct AbsoluteTime {
  DiffTime sinceEpoch;

  friend bool operator==(const AbsoluteTime&, const AbsoluteTime&) = default;
  friend std::strong_ordering operator<=>(const AbsoluteTime&, const AbsoluteTime&) = default;
};
inline AbsoluteTime MkAbsoluteTime(DiffTime t) noexcept { return AbsoluteTime{std::move(t)}; }

inline AbsoluteTime taiEpoch() noexcept { return AbsoluteTime{}; }
// a + t (the duration comes first).
inline AbsoluteTime addAbsoluteTime(const DiffTime& t, const AbsoluteTime& a) { return {a.sinceEpoch + t}; }
// a - b.
inline DiffTime diffAbsoluteTime(const AbsoluteTime& a, const AbsoluteTime& b) { return a.sinceEpoch - b.sinceEpoch; }
// The start of day d on the TAI day grid: d * 86400 s after taiEpoch (no leap seconds).
inline AbsoluteTime taiNominalDayStart(const Day& d) {
  return {DiffTime::fromPicoseconds(d.toModifiedJulianDay * Integer(86'400'000'000'000'000))};
}

}  // namespace horolo

template <>
struct platform::Show<horolo::AbsoluteTime> : platform::ShowDefaults<horolo::AbsoluteTime> {
  // The form of showAbsoluteTime (Clock/TAI.hpp) at every precedence.
  static void showsPrec(int precedence, const horolo::AbsoluteTime& a, String& out);
};
template <>
struct platform::Declare<horolo::AbsoluteTime> {
  static constexpr auto value = decl::newtype<horolo::AbsoluteTime>(
      "AbsoluteTime", "Data.Time.Clock.Internal.AbsoluteTime", "horolo",
      decl::product<horolo::AbsoluteTime>("MkAbsoluteTime", decl::field<&horolo::AbsoluteTime::sinceEpoch>()));
};
