#pragma once
// The C library's `struct timespec` and the two clock calls that fill it.
//
// CTimespec has the C layout of this platform: 16 bytes, alignment 8, the seconds at byte
// offset 0 and the nanoseconds at byte offset 8, both signed 64-bit. The Storable-style
// specialisation of Storable reads and writes it at an address, at an address plus a byte
// offset, and at an element index (address + 16 * i).
#include <cstddef>
#include <cstdint>

#include <horolo/Data/Time/Clock/Internal/CStorable.hpp>
#include <optional>

#include <time.h>

#include <platform/Data/Either.hpp>

namespace horolo {

struct CTimespec {
  std::int64_t tv_sec;
  std::int64_t tv_nsec;

  friend bool operator==(const CTimespec&, const CTimespec&) = default;
};
inline CTimespec MkCTimespec(std::int64_t sec, std::int64_t nsec) noexcept { return CTimespec{sec, nsec}; }
template <>
struct Storable<CTimespec> : detail::TwoWordStorable<CTimespec> {};

// Clock identifiers. The real-time clock is taken from the C headers; the TAI clock exists
// on this platform (Linux's CLOCK_TAI, 11).
using ClockId = std::int32_t;
inline constexpr ClockId clock_REALTIME = CLOCK_REALTIME;
#ifdef CLOCK_TAI
inline constexpr std::optional<ClockId> clock_TAI = ClockId{CLOCK_TAI};
#else
inline constexpr std::optional<ClockId> clock_TAI = std::nullopt;
#endif

// Direct calls of the C functions of the same names (0 on success, -1 with errno set).
std::int32_t clock_gettime(ClockId clock, CTimespec* buffer) noexcept;
std::int32_t clock_getres(ClockId clock, CTimespec* buffer) noexcept;

// The clock's reading; a result of -1 raises the I/O error for errno at "clock_gettime".
CTimespec clockGetTime(ClockId clock);
// The clock's resolution, or the C error number when clock_getres fails.
platform::Either<int, CTimespec> clockGetRes(ClockId clock);
// The resolution when clock_getres succeeds (asked anew at every call), else absent.
std::optional<CTimespec> clockResolution(ClockId clock);
// The real-time clock's resolution, asked once per process; a failure of that one call
// raises the I/O error at "clock_getres", then and at every later use.
CTimespec realtimeRes();

namespace detail {
using ClockGetresFn = int (*)(clockid_t, struct timespec*);
// clock_getres through the given function: the structure, or errno on failure.
platform::Either<int, CTimespec> clockGetResWith(ClockGetresFn getres, ClockId clock);
// The outcome of asking Getres once per process for the clock's resolution. The first
// caller asks; concurrent first callers wait for that one answer, and every later caller
// gets it too, an error number included, without another call.
template <ClockGetresFn Getres, ClockId Clock>
const platform::Either<int, CTimespec>& resolutionOnce() {
  static const platform::Either<int, CTimespec> outcome = clockGetResWith(Getres, Clock);
  return outcome;
}
// The structure, or the I/O error at "clock_getres" for the kept error number.
CTimespec resolutionOrRaise(const platform::Either<int, CTimespec>& outcome);
}  // namespace detail

}  // namespace horolo
