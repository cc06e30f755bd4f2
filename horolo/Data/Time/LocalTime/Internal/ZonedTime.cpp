/*
 * Pairs a UTC instant with a zone and its local time, and builds the printed forms on that
 * pairing. The text of a UTCTime goes through a ZonedTime in utc(), so both types share one
 * formatter, and the show functions and the trait only wrap the appenders.
 */
#include <horolo/Data/Time/LocalTime/Internal/ZonedTime.hpp>

#include <horolo/Data/Time/Clock/POSIX.hpp>

namespace horolo {

ZonedTime utcToZonedTime(const TimeZone& zone, const UTCTime& t) { return ZonedTime{utcToLocalTime(zone, t), zone}; }

UTCTime zonedTimeToUTC(const ZonedTime& z) { return localTimeToUTC(z.zonedTimeZone, z.zonedTimeToLocalTime); }

ZonedTime getZonedTime() { return utcToLocalZonedTime(getCurrentTime()); }

ZonedTime utcToLocalZonedTime(const UTCTime& t) {
  TimeZone zone = getTimeZone(t);
  // Braced initialisers run left to right, so zone is used for the conversion before it is moved
  // from.
  return ZonedTime{utcToLocalTime(zone, t), std::move(zone)};
}

void appendZonedTime(const ZonedTime& z, String& out) {
  appendLocalTime(z.zonedTimeToLocalTime, out);
  out.push_back(U' ');
  appendTimeZone(z.zonedTimeZone, out);
}

String showZonedTime(const ZonedTime& z) {
  String out;
  appendZonedTime(z, out);
  return out;
}

void appendUTCTime(const UTCTime& t, String& out) { appendZonedTime(utcToZonedTime(utc(), t), out); }

String showUTCTime(const UTCTime& t) {
  String out;
  appendUTCTime(t, out);
  return out;
}

}  // namespace horolo

void platform::Show<horolo::UTCTime>::showsPrec(int, const horolo::UTCTime& t, String& out) { horolo::appendUTCTime(t, out); }
