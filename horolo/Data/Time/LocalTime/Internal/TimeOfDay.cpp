/*
 * Converts times of day to and from picosecond counts, day fractions and other zones. Divisions
 * floor, so a negative input borrows from the next larger unit and leaves minutes and seconds
 * non-negative. Zone shifts and timeToDaysAndTimeOfDay return whole days separately;
 * timeToTimeOfDay has no place for them and puts the excess into the seconds.
 */
#include <horolo/Data/Time/LocalTime/Internal/TimeOfDay.hpp>

namespace horolo {

namespace {
constexpr std::int64_t kPicosPerSecond = 1'000'000'000'000;
constexpr std::int64_t kPicosPerMinute = 60 * kPicosPerSecond;
constexpr std::int64_t kPicosPerDay = 86400 * kPicosPerSecond;
}  // namespace

std::optional<TimeOfDay> makeTimeOfDayValid(Int h, Int m, const Pico& s) {
  if (h < 0 || h > 23) return std::nullopt;
  if (m < 0 || m > 59) return std::nullopt;
  // The upper bound is exclusive and applies to every minute, so 12:00:60.5 is accepted as well as
  // 23:59:60.5.
  if (s.units().sign() < 0 || s.units() >= Integer(61 * kPicosPerSecond)) return std::nullopt;
  return TimeOfDay{h, m, s};
}

std::pair<Integer, TimeOfDay> timeToDaysAndTimeOfDay(const NominalDiffTime& d) {
  // 90061 s gives 1501 minutes and 1 s, then 25 hours and 1 minute, then 1 day and 01:01:01. The
  // steps after this one use 64-bit integers.
  auto [minutes, seconds] = divMod(d.picoseconds(), Integer(kPicosPerMinute));
  Int m = minutes.toIntWrapping();
  Int hours = platform::divInt(m, 60);
  Int minute = platform::modInt(m, 60);
  Integer days(platform::divInt(hours, 24));
  Int hour = platform::modInt(hours, 24);
  return {std::move(days), TimeOfDay{hour, minute, Pico::fromUnits(std::move(seconds))}};
}

NominalDiffTime daysAndTimeOfDayToTime(const Integer& days, const TimeOfDay& t) {
  // Fields outside their usual range simply carry: day 0 at 25:00 equals day 1 at 01:00.
  Integer minutes = (days * Integer(24) + Integer(t.todHour)) * Integer(60) + Integer(t.todMin);
  return NominalDiffTime::fromPicoseconds(minutes * Integer(kPicosPerMinute) + t.todSec.units());
}

std::pair<Integer, TimeOfDay> utcToLocalTimeOfDay(const TimeZone& zone, const TimeOfDay& t) {
  // Minutes spill into hours and hours into days: 00:10 shifted by -20 gives m = -10, h = -1,
  // carry -1 and 23:50.
  Int m = platform::wrappingAdd(t.todMin, zone.timeZoneMinutes);
  Int h = platform::wrappingAdd(t.todHour, platform::divInt(m, 60));
  return {Integer(platform::divInt(h, 24)), TimeOfDay{platform::modInt(h, 24), platform::modInt(m, 60), t.todSec}};
}

std::pair<Integer, TimeOfDay> localToUTCTimeOfDay(const TimeZone& zone, const TimeOfDay& t) {
  return utcToLocalTimeOfDay(minutesToTimeZone(platform::wrappingNeg(zone.timeZoneMinutes)), t);
}

TimeOfDay timeToTimeOfDay(const DiffTime& d) {
  const Integer& p = d.picoseconds();
  // This test must come before the division, which would turn 86400.5 s into 24:00:00.5.
  if (p >= Integer(kPicosPerDay)) {
    return TimeOfDay{23, 59, Pico::fromUnits(Integer(60 * kPicosPerSecond) + (p - Integer(kPicosPerDay)))};
  }
  // For -1 s the floored steps give minutes -1 and 59 s, then hour -1 and minute 59.
  auto [minutes, seconds] = divMod(p, Integer(kPicosPerMinute));
  auto [hour, minute] = divMod(minutes, Integer(60));
  return TimeOfDay{hour.toIntWrapping(), minute.toIntWrapping(), Pico::fromUnits(std::move(seconds))};
}

DiffTime timeOfDayToTime(const TimeOfDay& t) {
  Integer minutes = Integer(t.todHour) * Integer(60) + Integer(t.todMin);
  return DiffTime::fromPicoseconds(minutes * Integer(kPicosPerMinute) + t.todSec.units());
}

TimeOfDay dayFractionToTimeOfDay(const platform::Rational& r) {
  return timeToTimeOfDay(DiffTime::fromRational(r * platform::Rational(Integer(86400))));
}

// 06:00 gives 1/4; a leap second at the end of the day gives 1 or slightly more.
platform::Rational timeOfDayToDayFraction(const TimeOfDay& t) {
  return platform::Rational(timeOfDayToTime(t).picoseconds(), Integer(kPicosPerDay));
}

void appendTimeOfDay(const TimeOfDay& t, String& out) {
  out += show2(t.todHour);
  out.push_back(U':');
  out += show2(t.todMin);
  out.push_back(U':');
  out += show2Fixed(t.todSec);
}

String showTimeOfDay(const TimeOfDay& t) {
  String out;
  appendTimeOfDay(t, out);
  return out;
}

}  // namespace horolo
