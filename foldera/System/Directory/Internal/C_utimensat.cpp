/*
 * Splits a POSIX time into whole seconds and nanoseconds and passes pairs of such records to
 * utimensat, with compile-time checks against the system headers.
 */
#include <foldera/System/Directory/Internal/C_utimensat.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstddef>

namespace foldera::Internal {

static_assert(sizeof(struct timespec) == sizeof(CTimeSpec) && offsetof(struct timespec, tv_sec) == 0 &&
              offsetof(struct timespec, tv_nsec) == 8);
static_assert(AT_FDCWD == c_AT_FDCWD && UTIME_OMIT == 0x3ffffffe);

CTimeSpec toCTimeSpec(const horolo::POSIXTime& t) {
  static const platform::Integer perSecond(1'000'000'000'000);
  const platform::Integer& p = t.picoseconds();
  // The division rounds down, so times before 1970 keep nanoseconds in 0 to 999999999: -1
  // picosecond gives -1 second and 999999999 nanoseconds.
  platform::Integer s = div(p, perSecond);
  platform::Integer n = div(p - s * perSecond, platform::Integer(1000));
  return CTimeSpec{s.toIntWrapping(), n.toIntWrapping()};
}

std::int32_t c_utimensat(std::int32_t dirfd, const char* path, const CTimeSpec* times, std::int32_t flags) {
  struct timespec ts[2];
  // Both records are read unconditionally, so times must not be null.
  ts[0].tv_sec = times[0].seconds;
  ts[0].tv_nsec = times[0].nanoseconds;
  ts[1].tv_sec = times[1].seconds;
  ts[1].tv_nsec = times[1].nanoseconds;
  return ::utimensat(dirfd, path, ts, flags);
}

}  // namespace foldera::Internal
