/*
 * Converts between UTCTime and picoseconds since the epoch in Integer arithmetic, and reads the
 * real-time clock as UTC or POSIX time. The general add and difference paths are built from the
 * two conversions, while the clock readings go from one timespec through SystemTime.
 */
#include <horolo/Data/Time/Clock/POSIX.hpp>

#include <time.h>

#include <horolo/Data/Time/Clock/Internal/CTimespec.hpp>
#include <platform/System/IO/Error.hpp>

namespace horolo {

namespace {
constexpr std::int64_t kPicosPerDay = 86'400'000'000'000'000;
constexpr std::int64_t kEpochMJD = 40587;
}  // namespace

UTCTime posixSecondsToUTCTime(const POSIXTime& t) {
  // The quotient rounds down, so times before the epoch keep a day time of zero or more: -1 s
  // gives k = -1 and r = 86399 s, which is day 40586.
  auto [k, r] = divMod(t.picoseconds(), Integer(kPicosPerDay));
  return UTCTime{Day{k + Integer(kEpochMJD)}, DiffTime::fromPicoseconds(std::move(r))};
}

POSIXTime utcTimeToPOSIXSeconds(const UTCTime& u) {
  Integer k = u.utctDay.toModifiedJulianDay - Integer(kEpochMJD);
  const Integer& t = u.utctDayTime.picoseconds();
  Integer day(kPicosPerDay);
  // Day 40587 at 86400.5 s counts as 86400 s, the same as day 40588 at 0 s.
  return POSIXTime::fromPicoseconds(k * day + (t < day ? t : day));
}

namespace detail {
UTCTime addUTCTimeGeneral(const NominalDiffTime& x, const UTCTime& u) {
  return posixSecondsToUTCTime(x + utcTimeToPOSIXSeconds(u));
}

NominalDiffTime diffUTCTimeGeneral(const UTCTime& a, const UTCTime& b) {
  return utcTimeToPOSIXSeconds(a) - utcTimeToPOSIXSeconds(b);
}
}  // namespace detail

namespace {
// One reading of the real-time clock, as clockGetTime gives it.
inline struct timespec readRealtime() {
  struct timespec t;
  if (::clock_gettime(CLOCK_REALTIME, &t) == -1) [[unlikely]]
    platform::throwErrnoIOError(U"clock_gettime");
  return t;
}
}  // namespace

UTCTime getCurrentTime() {
  struct timespec t = readRealtime();
  return systemToUTCTime(SystemTime{t.tv_sec, static_cast<std::uint32_t>(t.tv_nsec)});
}

POSIXTime getPOSIXTime() {
  struct timespec t = readRealtime();
  return systemToPOSIXTime(SystemTime{t.tv_sec, static_cast<std::uint32_t>(t.tv_nsec)});
}

}  // namespace horolo
