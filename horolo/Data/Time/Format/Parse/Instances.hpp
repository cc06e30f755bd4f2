#pragma once
// `ParseTime` for the calendar, clock, zone and duration types: how the (letter, text)
// pairs of a matched pattern build a value (`buildTime`), or nothing when they do not
// describe a valid one. Letters a type does not use are ignored, so one pattern may mix
// date, clock and zone specifiers; for a field given twice the later value wins, except
// that durations add up and the first month, day-of-year or week decides how a day is built.
//
// Numbers are read from the whole text (white space around it and a leading minus
// allowed); a text naming a number that does not fit a 64-bit field gives no value.
#include <cstdint>
#include <optional>
#include <vector>

#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Calendar/Month.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UniversalTime.hpp>
#include <horolo/Data/Time/Format/Parse/Class.hpp>
#include <horolo/Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <horolo/Data/Time/LocalTime/Internal/ZonedTime.hpp>

namespace horolo {

enum class WeekType : std::uint8_t { ISOWeek, SundayWeek, MondayWeek };
using enum WeekType;

// One piece of date information.
struct DayComponent {
  enum class Tag : std::uint8_t { DCCentury, DCCenturyYear, DCYearMonth, DCMonthDay, DCYearDay, DCWeekDay, DCYearWeek };
  Tag tag;
  Integer big;          // DCCentury, DCCenturyYear
  Int value;            // the other alternatives
  WeekType weekType;    // DCYearWeek
  friend bool operator==(const DayComponent&, const DayComponent&) = default;
};
inline DayComponent DCCentury(Integer c) { return {DayComponent::Tag::DCCentury, std::move(c), 0, ISOWeek}; }
inline DayComponent DCCenturyYear(Integer y) { return {DayComponent::Tag::DCCenturyYear, std::move(y), 0, ISOWeek}; }
inline DayComponent DCYearMonth(Int m) { return {DayComponent::Tag::DCYearMonth, Integer(), m, ISOWeek}; }
inline DayComponent DCMonthDay(Int d) { return {DayComponent::Tag::DCMonthDay, Integer(), d, ISOWeek}; }
inline DayComponent DCYearDay(Int d) { return {DayComponent::Tag::DCYearDay, Integer(), d, ISOWeek}; }
inline DayComponent DCWeekDay(Int d) { return {DayComponent::Tag::DCWeekDay, Integer(), d, ISOWeek}; }
inline DayComponent DCYearWeek(WeekType t, Int w) { return {DayComponent::Tag::DCYearWeek, Integer(), w, t}; }

// The date components of the pairs, in order; absent when any pair fails.
std::optional<std::vector<DayComponent>> makeDayComponents(const TimeLocale& locale, const Specifiers& pairs);
// "+hhmm" or "+hh:mm" (or "-") as minutes.
std::optional<Int> zoneOffsetMinutes(const String& text);

// Builders shared by the types and the read forms.
std::optional<Day> buildDay(const TimeLocale& locale, const Specifiers& pairs);
std::optional<Month> buildMonth(const TimeLocale& locale, const Specifiers& pairs);
std::optional<TimeOfDay> buildTimeOfDay(const TimeLocale& locale, const Specifiers& pairs);
std::optional<TimeZone> buildTimeZone(const TimeLocale& locale, const Specifiers& pairs);
std::optional<LocalTime> buildLocalTime(const TimeLocale& locale, const Specifiers& pairs);
std::optional<ZonedTime> buildZonedTime(const TimeLocale& locale, const Specifiers& pairs);
std::optional<UTCTime> buildUTCTime(const TimeLocale& locale, const Specifiers& pairs);
std::optional<UniversalTime> buildUniversalTime(const TimeLocale& locale, const Specifiers& pairs);
std::optional<DiffTime> buildDiffTime(const TimeLocale& locale, const Specifiers& pairs);
std::optional<NominalDiffTime> buildNominalDiffTime(const TimeLocale& locale, const Specifiers& pairs);
std::optional<CalendarDiffDays> buildCalendarDiffDays(const TimeLocale& locale, const Specifiers& pairs);
std::optional<CalendarDiffTime> buildCalendarDiffTime(const TimeLocale& locale, const Specifiers& pairs);

namespace detail {
struct TimeSpecifiers {
  static std::optional<String> substituteTimeSpecifier(const TimeLocale& l, Char c) {
    return timeSubstituteTimeSpecifier(l, c);
  }
  // timeParseTimeSpecifier; defined in the library, so that its address is one (the
  // pattern compiler recognises it and reads the numeric letters without a parser object).
  static ReadP<String> parseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> p, Char c);
};
struct DurationSpecifiers : ParseTimeDefaults {
  // durationParseTimeSpecifier; out of line for the same reason.
  static ReadP<String> parseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> p, Char c);
};
}  // namespace detail

namespace detail {
// The value a direct reading (detail::directSpecifiers) builds, for the types below, when it
// is sure to be the one buildTime gives for the reading's pairs: only plain numeric fields
// of the usual letters, each value read in a 64-bit field, and a valid result. Anything else
// gives nothing, and the caller builds from the pairs as the general path does.
template <class T>
struct DirectBuild;
#define HOROLO_DIRECT_BUILD(T)                                                          \
  template <>                                                                            \
  struct DirectBuild<T> {                                                                \
    static std::optional<T> build(std::u32string_view input, const DirectReading& r); \
  }
HOROLO_DIRECT_BUILD(Day);
HOROLO_DIRECT_BUILD(TimeOfDay);
HOROLO_DIRECT_BUILD(LocalTime);
HOROLO_DIRECT_BUILD(ZonedTime);
HOROLO_DIRECT_BUILD(UTCTime);
HOROLO_DIRECT_BUILD(UniversalTime);
#undef HOROLO_DIRECT_BUILD

template <class T>
concept DirectlyBuilt = requires(std::u32string_view in, const DirectReading& r) {
  { DirectBuild<T>::build(in, r) } -> std::same_as<std::optional<T>>;
};
}  // namespace detail

#define HOROLO_PARSE_TIME(T, Base, builder)                                                  \
  template <>                                                                                \
  struct ParseTime<T> : Base {                                                               \
    static std::optional<T> buildTime(const TimeLocale& l, const Specifiers& s) { return builder(l, s); } \
  }

HOROLO_PARSE_TIME(Day, detail::TimeSpecifiers, buildDay);
HOROLO_PARSE_TIME(Month, detail::TimeSpecifiers, buildMonth);
HOROLO_PARSE_TIME(TimeOfDay, detail::TimeSpecifiers, buildTimeOfDay);
HOROLO_PARSE_TIME(TimeZone, detail::TimeSpecifiers, buildTimeZone);
HOROLO_PARSE_TIME(LocalTime, detail::TimeSpecifiers, buildLocalTime);
HOROLO_PARSE_TIME(ZonedTime, detail::TimeSpecifiers, buildZonedTime);
HOROLO_PARSE_TIME(UTCTime, detail::TimeSpecifiers, buildUTCTime);
HOROLO_PARSE_TIME(UniversalTime, detail::TimeSpecifiers, buildUniversalTime);
HOROLO_PARSE_TIME(DiffTime, detail::DurationSpecifiers, buildDiffTime);
HOROLO_PARSE_TIME(NominalDiffTime, detail::DurationSpecifiers, buildNominalDiffTime);
HOROLO_PARSE_TIME(CalendarDiffDays, detail::DurationSpecifiers, buildCalendarDiffDays);
HOROLO_PARSE_TIME(CalendarDiffTime, detail::DurationSpecifiers, buildCalendarDiffTime);

#undef HOROLO_PARSE_TIME

}  // namespace horolo
