#pragma once
// The time record of `utimensat`: whole seconds and nanoseconds (the C `struct timespec` of
// x86-64 Linux), the marker that leaves a time unchanged, the conversion from POSIX time
// and the binding of the call itself.
#include <cstdint>

#include <horolo/Data/Time/Clock/POSIX.hpp>
#include <platform/Foreign/Storable.hpp>

namespace foldera::Internal {

struct CTimeSpec {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  friend constexpr bool operator==(const CTimeSpec&, const CTimeSpec&) = default;
};
static_assert(sizeof(CTimeSpec) == 16 && alignof(CTimeSpec) == 8);

// Leaves that time as it is (the seconds carry no meaning).
inline constexpr CTimeSpec utimeOmit{0, 0x3ffffffe};
// Relative paths are resolved against the current directory.
inline constexpr std::int32_t c_AT_FDCWD = -100;

// seconds = floor(P / 10^12), nanoseconds = floor((P - seconds * 10^12) / 1000) for a time of
// P picoseconds: digits below the nanosecond are dropped towards the past. Whole seconds
// beyond the signed 64-bit range wrap.
CTimeSpec toCTimeSpec(const horolo::POSIXTime& t);

// utimensat(dirfd, path, times, flags): 0, or -1 with errno set. `times` points at two
// records, the access time then the modification time.
std::int32_t c_utimensat(std::int32_t dirfd, const char* path, const CTimeSpec* times, std::int32_t flags);

}  // namespace foldera::Internal

// Storage at an address, a byte offset or an array index (element i at byte 16 i).
template <>
struct platform::Storable<foldera::Internal::CTimeSpec> : platform::StorableMemcpy<foldera::Internal::CTimeSpec> {};
