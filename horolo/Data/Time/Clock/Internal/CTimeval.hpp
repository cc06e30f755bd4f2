#pragma once
// The C library's `struct timeval` and gettimeofday.
//
// CTimeval has the C layout of this platform: 16 bytes, alignment 8, the seconds at offset
// 0 and the microseconds at offset 8, both signed 64-bit.
#include <cstddef>
#include <cstdint>

namespace horolo {

struct CTimeval {
  std::int64_t tv_sec;
  std::int64_t tv_usec;

  friend bool operator==(const CTimeval&, const CTimeval&) = default;

  static constexpr std::size_t sizeOf = 16;
  static constexpr std::size_t alignment = 8;
  static CTimeval peek(const void* p) noexcept;
  static void poke(void* p, const CTimeval& v) noexcept;
  static CTimeval peekByteOff(const void* p, std::ptrdiff_t off) noexcept;
  static void pokeByteOff(void* p, std::ptrdiff_t off, const CTimeval& v) noexcept;
  static CTimeval peekElemOff(const void* p, std::ptrdiff_t i) noexcept;
  static void pokeElemOff(void* p, std::ptrdiff_t i, const CTimeval& v) noexcept;
};
inline CTimeval MkCTimeval(std::int64_t sec, std::int64_t usec) noexcept { return CTimeval{sec, usec}; }

// Direct call of the C function (the zone pointer is passed through).
std::int32_t gettimeofday(CTimeval* buffer, void* zone) noexcept;
// The current time of day; a result of -1 raises the I/O error for errno at "gettimeofday".
CTimeval getCTimeval();

}  // namespace horolo
