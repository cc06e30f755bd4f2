#pragma once
// LocalTime: a calendar day and a time of day as a wall clock shows them, with no zone.
// Ordered by the day, then the time of day. Conversions to and from UTC take a zone (only
// its offset counts); those to and from UT1 take a longitude in exact rational degrees,
// east positive. Every operation is total.
#include <compare>

#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UniversalTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct LocalTime {
  Day localDay;
  TimeOfDay localTimeOfDay;

  friend bool operator==(const LocalTime&, const LocalTime&) = default;
  friend std::strong_ordering operator<=>(const LocalTime&, const LocalTime&) = default;
};

// The wall-clock time in the zone at t (a leap second stays a leap second).
LocalTime utcToLocalTime(const TimeZone& zone, const UTCTime& t);
// The instant at which a clock in the zone shows l; seconds of 60 and more give a day time
// of 86400 s and more.
UTCTime localTimeToUTC(const TimeZone& zone, const LocalTime& l);
// Local mean solar time on the meridian at the longitude.
LocalTime ut1ToLocalTime(const platform::Rational& longitude, const UniversalTime& u);
UniversalTime localTimeToUT1(const platform::Rational& longitude, const LocalTime& l);
// l moved by x, every day counting 86400 s; the result is normalised (23:59:60.5 moved by
// 0 s is the next midnight).
LocalTime addLocalTime(const NominalDiffTime& x, const LocalTime& l);
// a - b in nominal seconds; a leap-second instant counts as the next midnight.
NominalDiffTime diffLocalTime(const LocalTime& a, const LocalTime& b);

// "2024-03-01 07:05:09.25".
void appendLocalTime(const LocalTime& l, String& out);
String showLocalTime(const LocalTime& l);
// The local mean time at longitude 0: "2023-02-25 12:00:00".
String showUniversalTime(const UniversalTime& u);

}  // namespace horolo

template <>
struct platform::Show<horolo::LocalTime> : platform::ShowDefaults<horolo::LocalTime> {
  // "yyyy-mm-dd hh:mm:ss[.fraction]" at every precedence.
  static void showsPrec(int, const horolo::LocalTime& l, String& out) { horolo::appendLocalTime(l, out); }
};
template <>
struct platform::Declare<horolo::LocalTime> {
  static constexpr auto value = decl::dataType<horolo::LocalTime>(
      "LocalTime", "Data.Time.LocalTime.Internal.LocalTime", "horolo",
      decl::product<horolo::LocalTime>("LocalTime", decl::field<&horolo::LocalTime::localDay>("localDay"),
                                       decl::field<&horolo::LocalTime::localTimeOfDay>("localTimeOfDay")));
};
