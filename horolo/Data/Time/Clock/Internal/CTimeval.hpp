#pragma once
// The C library's `struct timeval` and gettimeofday.
//
// CTimeval has the C layout of this platform: 16 bytes, alignment 8, the seconds at offset
// 0 and the microseconds at offset 8, both signed 64-bit; Storable reads and writes it.
#include <cstddef>
#include <cstdint>

#include <horolo/Data/Time/Clock/Internal/CStorable.hpp>

namespace horolo {

struct CTimeval {
  std::int64_t tv_sec;
  std::int64_t tv_usec;

  friend bool operator==(const CTimeval&, const CTimeval&) = default;
};
inline CTimeval MkCTimeval(std::int64_t sec, std::int64_t usec) noexcept { return CTimeval{sec, usec}; }
template <>
struct Storable<CTimeval> : detail::TwoWordStorable<CTimeval> {};

// Direct call of the C function (the zone pointer is passed through).
std::int32_t gettimeofday(CTimeval* buffer, void* zone) noexcept;
// The current time of day; a result of -1 raises the I/O error for errno at "gettimeofday".
CTimeval getCTimeval();

}  // namespace horolo
