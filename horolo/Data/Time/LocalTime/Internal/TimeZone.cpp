/*
 * Formats zone offsets and looks up the zone in effect at an instant. Signed offsets go through
 * offsetString, which writes the sign and passes a non-negative magnitude on. Lookups reduce their
 * instant to a whole POSIX second for getTimeZoneAtSeconds, which checks for failure before
 * building the zone.
 */
#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>

#include <horolo/Data/Time/Clock/Internal/CTimespec.hpp>
#include <horolo/Data/Time/Clock/POSIX.hpp>
#include <platform/Foreign/CString.hpp>
#include <platform/System/IO/Error.hpp>

namespace horolo {

namespace {

// showT on a big magnitude, so that the magnitude of the smallest 64-bit offset is written
// too.
String showTInteger(bool colon, const PadOption& pad, const Integer& t) {
  // 330 minutes split into 5 and 30, giving the number 530 without a colon, or 0530 when
  // zero-padded to 4.
  auto [h, m] = divMod(t, Integer(60));
  if (!colon) return showPaddedNum(pad, h * Integer(100) + m);
  // The 3 characters taken off are the colon and two minute digits, so width 6 leaves 3 for the
  // hours; widths under 3 leave 0.
  PadOption hourPad = pad.isPad() ? Pad(pad.width < 3 ? 0 : pad.width - 3, pad.padChar) : NoPad;
  String s = showPaddedNum(hourPad, h);
  s.push_back(U':');
  s += show2(m);
  return s;
}

String offsetString(bool colon, const PadOption& pad, Int t) {
  String s(1, t < 0 ? U'-' : U'+');
  // Negating before the split matters: flooring -90 directly would give -2 hours and 30 minutes
  // instead of 1 and 30. It is done in Integer because the smallest Int has no positive
  // counterpart.
  s += showTInteger(colon, pad, t < 0 ? -Integer(t) : Integer(t));
  return s;
}

}  // namespace

String showT(bool colon, const PadOption& pad, Int t) { return showTInteger(colon, pad, Integer(t)); }

String timeZoneOffsetStringPrimePrime(bool colon, const PadOption& pad, const TimeZone& zone) {
  return offsetString(colon, pad, zone.timeZoneMinutes);
}

String timeZoneOffsetStringPrime(std::optional<Char> padChar, const TimeZone& zone) {
  return offsetString(false, padChar ? Pad(4, *padChar) : NoPad, zone.timeZoneMinutes);
}

String timeZoneOffsetString(const TimeZone& zone) { return offsetString(false, Pad(4, U'0'), zone.timeZoneMinutes); }

void appendTimeZone(const TimeZone& zone, String& out) {
  if (!zone.timeZoneName.empty())
    out += zone.timeZoneName;
  else
    out += timeZoneOffsetString(zone);
}

String showTimeZone(const TimeZone& zone) {
  String out;
  appendTimeZone(zone, out);
  return out;
}

namespace {
[[noreturn]] void localtimeFailed() { throw platform::userError(U"localtime_r failed"); }
}  // namespace

TimeZone getTimeZoneAtSeconds(std::int64_t s) {
  int dst = 0;
  const char* name = nullptr;
  long offset = get_current_timezone_seconds(static_cast<time_t>(s), &dst, &name);
  // This check comes first because a failed call leaves dst and name at their initial values,
  // which would otherwise pass for an unnamed zone.
  if (offset == 2147483648L) localtimeFailed();
  return detail::zoneFromC(offset, dst, name);
}

TimeZone detail::zoneFromC(long offsetSeconds, int indicator, const char* name) {
  String decoded = name ? platform::decodeLocale(name) : String();
  // Offsets with odd seconds round towards the west: -90 s becomes -2 minutes.
  return TimeZone{platform::divInt(offsetSeconds, 60), indicator == 1, std::move(decoded)};
}

TimeZone getTimeZone(const UTCTime& u) {
  // Flooring puts instants before 1970 in the right second: -0.5 s belongs to second -1, not 0.
  std::optional<Int> s = floor(utcTimeToPOSIXSeconds(u)).toInt();
  if (!s) localtimeFailed();
  return getTimeZoneAtSeconds(*s);
}

TimeZone getCurrentTimeZone() { return getTimeZoneAtSeconds(clockGetTime(clock_REALTIME).tv_sec); }

}  // namespace horolo
