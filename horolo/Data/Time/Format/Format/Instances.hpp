#pragma once
// What each specifier letter writes for the calendar, clock, zone and duration types.
//
// Dates (`Month`, `Day`, `DayOfWeek`): Y y C B b h m; d e j G g f V u U W w A a; the
// composites D ("%m/%d/%y"), F ("%Y-%m-%d") and x (the locale's date pattern). Times of day:
// H k I l M S q Q p P and the composites R, T, X, r. Zones: z (E: with a colon) and Z.
// `LocalTime` answers the date and time-of-day letters and c; `ZonedTime` adds the zone
// letters and s (POSIX seconds); `UTCTime` is written as a zoned time in UTC and
// `UniversalTime` as a local time at longitude 0. Durations: totals w d h m s and the
// remainders D H M S (E with s and S: with the fraction); calendar differences y b B w d D.
//
// A name letter raises the list index error when the locale's list is too short.
#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Calendar/Month.hpp>
#include <horolo/Data/Time/Calendar/Week.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UniversalTime.hpp>
#include <horolo/Data/Time/Format/Format/Class.hpp>
#include <horolo/Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <horolo/Data/Time/LocalTime/Internal/ZonedTime.hpp>

#define HOROLO_FORMAT_TIME(T)                                                  \
  template <>                                                                  \
  struct FormatTime<T> {                                                       \
    static std::optional<Formatter<T>> formatCharacter(bool alternate, Char c); \
  }

namespace horolo {
HOROLO_FORMAT_TIME(Month);
HOROLO_FORMAT_TIME(Day);
HOROLO_FORMAT_TIME(DayOfWeek);
HOROLO_FORMAT_TIME(TimeOfDay);
HOROLO_FORMAT_TIME(TimeZone);
HOROLO_FORMAT_TIME(LocalTime);
HOROLO_FORMAT_TIME(ZonedTime);
HOROLO_FORMAT_TIME(UTCTime);
HOROLO_FORMAT_TIME(UniversalTime);
HOROLO_FORMAT_TIME(NominalDiffTime);
HOROLO_FORMAT_TIME(DiffTime);
HOROLO_FORMAT_TIME(CalendarDiffDays);
HOROLO_FORMAT_TIME(CalendarDiffTime);

// The calendar and clock types compute their fields once per call and write the plain
// numeric letters straight into the output; the other letters go through the formatters.
template <>
String formatTime(const TimeLocale&, std::u32string_view, const Day&);
template <>
String formatTime(const TimeLocale&, std::u32string_view, const TimeOfDay&);
template <>
String formatTime(const TimeLocale&, std::u32string_view, const LocalTime&);
template <>
String formatTime(const TimeLocale&, std::u32string_view, const ZonedTime&);
template <>
String formatTime(const TimeLocale&, std::u32string_view, const UTCTime&);
template <>
String formatTime(const TimeLocale&, std::u32string_view, const UniversalTime&);

extern template String formatTime(const TimeLocale&, std::u32string_view, const Month&);
extern template String formatTime(const TimeLocale&, std::u32string_view, const DayOfWeek&);
extern template String formatTime(const TimeLocale&, std::u32string_view, const TimeZone&);
extern template String formatTime(const TimeLocale&, std::u32string_view, const NominalDiffTime&);
extern template String formatTime(const TimeLocale&, std::u32string_view, const DiffTime&);
extern template String formatTime(const TimeLocale&, std::u32string_view, const CalendarDiffDays&);
extern template String formatTime(const TimeLocale&, std::u32string_view, const CalendarDiffTime&);
}  // namespace horolo

#undef HOROLO_FORMAT_TIME
