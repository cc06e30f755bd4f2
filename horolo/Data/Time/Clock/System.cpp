/*
 * Converts SystemTime to and from UTCTime, and onward to POSIX and TAI time. Nanoseconds of 10^9
 * and more carry a leap second through systemToUTCTime and back through utcToSystemTime. Day times
 * outside the normal day and the leap second take the route through utcTimeToPOSIXSeconds.
 */
#include <horolo/Data/Time/Clock/System.hpp>

#include <horolo/Data/Time/Clock/POSIX.hpp>
#include <platform/Data/Int.hpp>

namespace horolo {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kPicosPerSecond = 1'000'000'000'000;
constexpr std::int64_t kPicosPerDay = kSecondsPerDay * kPicosPerSecond;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kEpochMJD = 40587;
}  // namespace

UTCTime systemToUTCTime(const SystemTime& t) {
  std::int64_t k = platform::divInt(t.systemSeconds, kSecondsPerDay);
  std::int64_t r = platform::modInt(t.systemSeconds, kSecondsPerDay);
  // r < 86400 and ns < 2^32: at most about 8.64e16 + 4.3e12 picoseconds.
  std::int64_t ps = r * kPicosPerSecond + static_cast<std::int64_t>(t.systemNanoseconds) * 1000;
  // The sum cannot overflow: k is a 64-bit count divided by 86400, so it stays within about 1.07 *
  // 10^14 of zero.
  return UTCTime{Day{Integer(k + kEpochMJD)}, DiffTime::fromPicoseconds(Integer(ps))};
}

SystemTime utcToSystemTime(const UTCTime& u) {
  const Integer& t = u.utctDayTime.picoseconds();
  std::int64_t k = (u.utctDay.toModifiedJulianDay - Integer(kEpochMJD)).toIntWrapping();
  // The range is tested on the Integer first, so the narrowing of t below loses nothing.
  if (t >= Integer(kPicosPerDay) && t < Integer(kPicosPerDay + kPicosPerSecond)) {
    // Inside the leap second: the day's last second, with nanoseconds from 10^9 up.
    std::int64_t q = platform::divInt(t.toIntWrapping(), 1000);
    std::int64_t seconds = platform::wrappingAdd(platform::wrappingMul(k, kSecondsPerDay), kSecondsPerDay - 1);
    // A day time of 86400.5 s has q = 86,400,500,000,000; taking off 86399 * 10^9 leaves
    // 1,500,000,000, and the result stays below 2 * 10^9, which fits 32 bits.
    return SystemTime{seconds, static_cast<std::uint32_t>(q - (kSecondsPerDay - 1) * kNanosPerSecond)};
  }
  if (t.sign() >= 0 && t < Integer(kPicosPerDay)) {
    std::int64_t q = t.toIntWrapping() / 1000;
    std::int64_t seconds = platform::wrappingAdd(platform::wrappingMul(k, kSecondsPerDay), q / kNanosPerSecond);
    return SystemTime{seconds, static_cast<std::uint32_t>(q % kNanosPerSecond)};
  }
  // Any other day time goes through its POSIX seconds, exactly, instead of wrapping.
  auto [seconds, rest] = divMod(utcTimeToPOSIXSeconds(u).picoseconds(), Integer(kPicosPerSecond));
  // For day 40587 at -0.5 s the floor division gives seconds = -1 and a rest of 5 * 10^11 ps,
  // hence 500,000,000 ns.
  return SystemTime{seconds.toIntWrapping(), static_cast<std::uint32_t>(rest.toIntWrapping() / 1000)};
}

SystemTime truncateSystemTimeLeapSecond(const SystemTime& t) {
  if (t.systemNanoseconds < kNanosPerSecond) return t;
  return SystemTime{platform::succInt(t.systemSeconds), 0};
}

POSIXTime systemToPOSIXTime(const SystemTime& t) {
  // Widened before multiplying: 2^63 * 10^12 is about 9.2 * 10^30, far inside 128 bits.
  return POSIXTime::fromPicoseconds(Integer::fromInt128(static_cast<platform::detail::I128>(t.systemSeconds) * kPicosPerSecond +
                                                        static_cast<platform::detail::I128>(t.systemNanoseconds) * 1000));
}

AbsoluteTime systemToTAITime(const SystemTime& t) {
  // 3506716800 is 40587 * 86400, the distance in seconds from day 0 to the system epoch.
  return AbsoluteTime{DiffTime::fromPicoseconds(Integer(3'506'716'800) * Integer(kPicosPerSecond)) +
                      DiffTime(systemToPOSIXTime(t).pico())};
}

}  // namespace horolo
