#pragma once
// ZonedTime: a local time and the zone it is read in. It has no equality or ordering:
// compare instants through zonedTimeToUTC. The printed forms of ZonedTime and of UTCTime
// are here.
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct ZonedTime {
  LocalTime zonedTimeToLocalTime;
  TimeZone zonedTimeZone;
};

// t in the zone (the zone comes first), kept unchanged as the result's zone.
ZonedTime utcToZonedTime(const TimeZone& zone, const UTCTime& t);
// The instant, by the stored zone's offset alone.
UTCTime zonedTimeToUTC(const ZonedTime& z);
// The current time in the zone in force at the instant read (the clock is read once).
ZonedTime getZonedTime();
// t in the zone the system's rules put in force at t.
ZonedTime utcToLocalZonedTime(const UTCTime& t);

// "2024-03-01 07:05:00 CET", "2024-03-01 07:05:00 -0800".
void appendZonedTime(const ZonedTime& z, String& out);
String showZonedTime(const ZonedTime& z);
// "2024-02-29 12:34:56.5 UTC"; a leap second shows 60 seconds.
void appendUTCTime(const UTCTime& t, String& out);
String showUTCTime(const UTCTime& t);

}  // namespace horolo

template <>
struct platform::Show<horolo::ZonedTime> : platform::ShowDefaults<horolo::ZonedTime> {
  // The local time, a blank and the zone, at every precedence.
  static void showsPrec(int, const horolo::ZonedTime& z, String& out) { horolo::appendZonedTime(z, out); }
};
template <>
struct platform::Declare<horolo::ZonedTime> {
  static constexpr auto value = decl::dataType<horolo::ZonedTime>(
      "ZonedTime", "Data.Time.LocalTime.Internal.ZonedTime", "horolo",
      decl::product<horolo::ZonedTime>("ZonedTime",
                                       decl::field<&horolo::ZonedTime::zonedTimeToLocalTime>("zonedTimeToLocalTime"),
                                       decl::field<&horolo::ZonedTime::zonedTimeZone>("zonedTimeZone")));
};
