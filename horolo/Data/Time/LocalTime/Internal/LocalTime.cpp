/*
 * Moves wall-clock times to and from UTC and UT1, and does arithmetic on them. The zone
 * conversions shift the time of day first, then add the resulting whole-day carry to the date.
 * Sums and differences read the local time as if it were UTC and work on POSIX seconds.
 */
#include <horolo/Data/Time/LocalTime/Internal/LocalTime.hpp>

#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Clock/POSIX.hpp>

namespace horolo {

LocalTime utcToLocalTime(const TimeZone& zone, const UTCTime& t) {
  // With a zone of +60, 23:30 UTC gives carry 1 and 00:30, so the date moves to the next day.
  auto [carry, tod] = utcToLocalTimeOfDay(zone, timeToTimeOfDay(t.utctDayTime));
  return LocalTime{addDays(carry, t.utctDay), std::move(tod)};
}

UTCTime localTimeToUTC(const TimeZone& zone, const LocalTime& l) {
  auto [carry, tod] = localToUTCTimeOfDay(zone, l.localTimeOfDay);
  return UTCTime{addDays(carry, l.localDay), timeOfDayToTime(tod)};
}

LocalTime ut1ToLocalTime(const platform::Rational& longitude, const UniversalTime& u) {
  // A full turn of 360 degrees is one day, so 90 degrees east adds a quarter of a day.
  platform::Rational local = u.getModJulianDate + longitude / platform::Rational(Integer(360));
  Integer day = floor(local);
  // Flooring keeps the fraction in [0, 1) before day 0 too: -0.25 is day -1 at 18:00. The fraction
  // must be taken before day is moved from below.
  platform::Rational fraction = local - platform::Rational(day);
  return LocalTime{ModifiedJulianDay(std::move(day)), dayFractionToTimeOfDay(fraction)};
}

UniversalTime localTimeToUT1(const platform::Rational& longitude, const LocalTime& l) {
  // A time of 23:59:60 has day fraction 1, so converting it back gives the next midnight.
  platform::Rational local = platform::Rational(l.localDay.toModifiedJulianDay) + timeOfDayToDayFraction(l.localTimeOfDay);
  return ModJulianDate(local - longitude / platform::Rational(Integer(360)));
}

LocalTime addLocalTime(const NominalDiffTime& x, const LocalTime& l) {
  UTCTime u = localTimeToUTC(utc(), l);
  return utcToLocalTime(utc(), posixSecondsToUTCTime(x + utcTimeToPOSIXSeconds(u)));
}

NominalDiffTime diffLocalTime(const LocalTime& a, const LocalTime& b) {
  return utcTimeToPOSIXSeconds(localTimeToUTC(utc(), a)) - utcTimeToPOSIXSeconds(localTimeToUTC(utc(), b));
}

void appendLocalTime(const LocalTime& l, String& out) {
  out += showGregorian(l.localDay);
  out.push_back(U' ');
  appendTimeOfDay(l.localTimeOfDay, out);
}

String showLocalTime(const LocalTime& l) {
  String out;
  appendLocalTime(l, out);
  return out;
}

String showUniversalTime(const UniversalTime& u) { return showLocalTime(ut1ToLocalTime(platform::Rational(), u)); }

}  // namespace horolo

void platform::Show<horolo::UniversalTime>::showsPrec(int, const horolo::UniversalTime& u, String& out) {
  out += horolo::showUniversalTime(u);
}
