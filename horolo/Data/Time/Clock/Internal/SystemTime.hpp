#pragma once
// SystemTime: a clock reading as whole seconds since 1970-01-01 00:00 UTC (every day counted
// as 86400 s) and nanoseconds within that second. A reading gives fewer than 10^9
// nanoseconds; 10^9 to 2*10^9 - 1 denote an instant inside a leap second, held as an
// extension of the day's last second. Ordered by the seconds (signed), then the
// nanoseconds (unsigned).
//
// The clock readings call the C library each time. The real-time clock's resolution and
// the TAI clock's presence and resolution are asked once per process (thread-safe) and
// kept.
//
// On Linux the TAI clock reads the real-time clock plus the kernel's TAI offset; when that
// offset was never set (no time daemon told the kernel), the TAI clock equals the
// real-time clock. The library reports what the kernel reports.
#include <compare>
#include <cstdint>
#include <optional>
#include <utility>

#include <horolo/Data/Time/Clock/Internal/CTimespec.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct SystemTime {
  std::int64_t systemSeconds;
  std::uint32_t systemNanoseconds;

  friend bool operator==(const SystemTime&, const SystemTime&) = default;
  friend std::strong_ordering operator<=>(const SystemTime&, const SystemTime&) = default;
};
inline constexpr SystemTime MkSystemTime(std::int64_t seconds, std::uint32_t nanoseconds) noexcept {
  return SystemTime{seconds, nanoseconds};
}

// "MkSystemTime {systemSeconds = -5, systemNanoseconds = 7}", in parentheses at precedence
// 11 and above.
void appendSystemTime(int precedence, const SystemTime& t, String& out);
String showSystemTime(int precedence, const SystemTime& t);

// (s, the low 32 bits of ns).
SystemTime timespecToSystemTime(const CTimespec& t) noexcept;
// s * 10^12 + ns * 1000 picoseconds (all 64 bits of ns).
DiffTime timespecToDiffTime(const CTimespec& t);

// The real-time clock now; a failing clock_gettime raises the I/O error at "clock_gettime".
SystemTime getSystemTime();
// The resolution the C library reports for the real-time clock (asked once per process).
DiffTime getTime_resolution();

using SystemTimeReader = SystemTime (*)();
// The TAI clock, when the system has one: its resolution and the action that reads it.
// Decided once per process; absent when clock_getres refuses the TAI clock.
const std::optional<std::pair<DiffTime, SystemTimeReader>>& getTAISystemTime();

}  // namespace horolo

template <>
struct platform::Show<horolo::SystemTime> : platform::ShowDefaults<horolo::SystemTime> {
  // The record form, in parentheses at precedence 11 and above.
  static void showsPrec(int precedence, const horolo::SystemTime& t, String& out) {
    horolo::appendSystemTime(precedence, t, out);
  }
};
template <>
struct platform::Declare<horolo::SystemTime> {
  static constexpr auto value = decl::dataType<horolo::SystemTime>(
      "SystemTime", "Data.Time.Clock.Internal.SystemTime", "horolo",
      decl::product<horolo::SystemTime>(
          "MkSystemTime", decl::field<&horolo::SystemTime::systemSeconds>("systemSeconds", Strictness::Strict),
          decl::field<&horolo::SystemTime::systemNanoseconds>("systemNanoseconds", Strictness::Strict)));
};
