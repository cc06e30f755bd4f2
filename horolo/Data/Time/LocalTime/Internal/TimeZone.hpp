#pragma once
// TimeZone: the offset of a local clock from UTC in minutes east (local = UTC + offset),
// a summer-time flag and an abbreviation, which may be empty. Nothing is validated.
// Ordered by minutes, then the flag, then the name by code points.
//
// The zone queries ask the C library afresh on every call (tzset, then localtime_r, in
// get_current_timezone_seconds): nothing is cached, so a change of TZ takes effect at the
// next call. A query the C library cannot answer raises an I/O error of the user-error
// kind with the description "localtime_r failed".
#include <compare>
#include <cstdint>
#include <optional>

#include <time.h>

#include <horolo/Data/Time/Calendar/Private.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Show.hpp>

extern "C" {
// The offset in seconds east of UTC in effect at t, the summer indicator through pdst and
// the abbreviation (owned by the C library) through pname; 2147483648 on failure, with
// nothing written.
long get_current_timezone_seconds(time_t t, int* pdst, const char** pname);
}

namespace horolo {

struct TimeZone {
  Int timeZoneMinutes;
  bool timeZoneSummerOnly;
  String timeZoneName;

  friend bool operator==(const TimeZone&, const TimeZone&) = default;
  friend std::strong_ordering operator<=>(const TimeZone&, const TimeZone&) = default;
};

// 0 minutes, not summer, named "UTC".
inline TimeZone utc() { return TimeZone{0, false, String(U"UTC")}; }
// Unnamed zones from a bare offset.
inline TimeZone minutesToTimeZone(Int m) { return TimeZone{m, false, String()}; }
// 60 * h minutes (wrapping on 64 bits).
inline TimeZone hoursToTimeZone(Int h) { return minutesToTimeZone(platform::wrappingMul(60, h)); }

// The offset t in minutes without a sign: hours * 100 + minutes through the pad option, or
// with colon, the hours (padded to the width less 3), ":", and two minute digits. Hours
// are t floored by 60, the minutes the non-negative rest.
String showT(bool colon, const PadOption& pad, Int t);
// A sign ("+" for zero) and showT of the magnitude.
String timeZoneOffsetStringPrimePrime(bool colon, const PadOption& pad, const TimeZone& zone);
// Without colon: NoPad when padChar is absent, else Pad 4 padChar.
String timeZoneOffsetStringPrime(std::optional<Char> padChar, const TimeZone& zone);
// "+0000", "-0800", "+0530", "+10000".
String timeZoneOffsetString(const TimeZone& zone);

// The printed form: the name, or the offset string when the name is empty.
void appendTimeZone(const TimeZone& zone, String& out);
String showTimeZone(const TimeZone& zone);

namespace detail {
// The zone from the C function's answer: minutes floored from the seconds, summer exactly
// when the indicator is 1, the name decoded with the locale's encoding (empty for null).
TimeZone zoneFromC(long offsetSeconds, int indicator, const char* name);
}  // namespace detail

// The zone in effect at POSIX second s.
TimeZone getTimeZoneAtSeconds(std::int64_t s);
// The zone in effect at u (its POSIX time floored to seconds). A POSIX second count beyond
// 64 bits raises the same error as a failing localtime_r.
TimeZone getTimeZone(const UTCTime& u);
// The zone in effect now (one reading of the real-time clock).
TimeZone getCurrentTimeZone();

}  // namespace horolo

template <>
struct platform::Show<horolo::TimeZone> : platform::ShowDefaults<horolo::TimeZone> {
  // The name, or the offset string for an unnamed zone, at every precedence.
  static void showsPrec(int, const horolo::TimeZone& zone, String& out) { horolo::appendTimeZone(zone, out); }
};
template <>
struct platform::Declare<horolo::TimeZone> {
  static constexpr auto value = decl::dataType<horolo::TimeZone>(
      "TimeZone", "Data.Time.LocalTime.Internal.TimeZone", "horolo",
      decl::product<horolo::TimeZone>("TimeZone", decl::field<&horolo::TimeZone::timeZoneMinutes>("timeZoneMinutes"),
                                      decl::field<&horolo::TimeZone::timeZoneSummerOnly>("timeZoneSummerOnly"),
                                      decl::field<&horolo::TimeZone::timeZoneName>("timeZoneName")));
};
