#pragma once
// TimeOfDay: hour, minute and seconds within one day, with room for a leap second (seconds
// up to 60.999999999999). The constructor validates nothing; makeTimeOfDayValid does.
// Ordered by hour, then minute, then seconds. Printed as hh:mm:ss with the fraction of a
// second when there is one.
#include <compare>
#include <optional>
#include <utility>

#include <horolo/Data/Time/Calendar/Private.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Text/Show.hpp>

namespace horolo {

struct TimeOfDay {
  Int todHour;
  Int todMin;
  Pico todSec;

  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
  friend std::strong_ordering operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

inline TimeOfDay midnight() { return TimeOfDay{0, 0, Pico()}; }
inline TimeOfDay midday() { return TimeOfDay{12, 0, Pico()}; }

// Present when 0 <= h <= 23, 0 <= m <= 59 and 0 <= s < 61 s.
std::optional<TimeOfDay> makeTimeOfDayValid(Int h, Int m, const Pico& s);
// Whole days (floored) and the time of day of the rest: -1 s gives (-1, 23:59:59).
std::pair<Integer, TimeOfDay> timeToDaysAndTimeOfDay(const NominalDiffTime& d);
// ((days * 24 + h) * 60 + m) * 60 s + s, exactly; nothing is validated.
NominalDiffTime daysAndTimeOfDayToTime(const Integer& days, const TimeOfDay& t);
// The time shifted by the zone's minutes, with the carry of whole days; the seconds pass
// through, so a leap second stays one.
std::pair<Integer, TimeOfDay> utcToLocalTimeOfDay(const TimeZone& zone, const TimeOfDay& t);
std::pair<Integer, TimeOfDay> localToUTCTimeOfDay(const TimeZone& zone, const TimeOfDay& t);
// The time of day after d since midnight. A day or more all goes into the sixtieth second
// of 23:59 (86400.5 s gives 23:59:60.5); a negative d gives a negative hour.
TimeOfDay timeToTimeOfDay(const DiffTime& d);
inline TimeOfDay pastMidnight(const DiffTime& d) { return timeToTimeOfDay(d); }
// (h * 60 + m) * 60 s + s, exactly.
DiffTime timeOfDayToTime(const TimeOfDay& t);
inline DiffTime sinceMidnight(const TimeOfDay& t) { return timeOfDayToTime(t); }
// r of a day, cut down to whole picoseconds: 1/2 gives 12:00:00, 1 gives 23:59:60.
TimeOfDay dayFractionToTimeOfDay(const platform::Rational& r);
// The time since midnight as a fraction of 86400 s, in lowest terms.
platform::Rational timeOfDayToDayFraction(const TimeOfDay& t);

// "09:05:03.25", "23:59:60.999999999999", "100:00:00".
void appendTimeOfDay(const TimeOfDay& t, String& out);
String showTimeOfDay(const TimeOfDay& t);

}  // namespace horolo

template <>
struct platform::Show<horolo::TimeOfDay> : platform::ShowDefaults<horolo::TimeOfDay> {
  // hh:mm:ss[.fraction] at every precedence.
  static void showsPrec(int, const horolo::TimeOfDay& t, String& out) { horolo::appendTimeOfDay(t, out); }
};
template <>
struct platform::Declare<horolo::TimeOfDay> {
  static constexpr auto value = decl::dataType<horolo::TimeOfDay>(
      "TimeOfDay", "Data.Time.LocalTime.Internal.TimeOfDay", "horolo",
      decl::product<horolo::TimeOfDay>("TimeOfDay", decl::field<&horolo::TimeOfDay::todHour>("todHour"),
                                       decl::field<&horolo::TimeOfDay::todMin>("todMin"),
                                       decl::field<&horolo::TimeOfDay::todSec>("todSec")));
};
