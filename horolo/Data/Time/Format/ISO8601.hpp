#pragma once
// ISO 8601 text forms of the time values, each an invertible `Format` (Data/Format.hpp):
// dates (calendar, ordinal, week, year-month, year-week, with expanded-year variants),
// times of day, offsets, local, zoned and UTC times, durations, intervals and recurring
// intervals, in the extended form (with "-" and ":") and the basic form (without).
//
// Fields read exactly their digit count and print at least that many digits, so a value
// with more digits prints in full but does not read back (year 12345 prints as 12345-01-01,
// which calendarFormat cannot read; a 100-hour offset prints as +100:00).
//
// The class `ISO8601<T>` gives each time type its usual form (`iso8601Format()`, always the
// extended one); `iso8601Show` and `iso8601ParseM` print and read through it.
// `formatReadPExtension` reads a format family in either form, and `parseFormatExtension`
// requires one complete reading across both: an offset of hours only ("+05") reads the same
// in both forms and so fails with "multiple parses of ".
//
// The constant formats are built once, on first use, and shared.
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <horolo/Data/Format.hpp>
#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <horolo/Data/Time/LocalTime/Internal/ZonedTime.hpp>
#include <platform/Data/Fixed.hpp>
#include <platform/Data/Ratio.hpp>

namespace horolo {

// The choice between the form with separators and the form without.
enum class FormatExtension : std::uint8_t { ExtendedFormat, BasicFormat };
using enum FormatExtension;

// ---- dates --------------------------------------------------------------------------------

// An optional "-" and exactly four digits; prints at least four.
Format<Integer> yearFormat();
// An optional "-" and exactly two digits (the century is a number of its own).
Format<Integer> centuryFormat();
// A mandatory "+" or "-" and exactly n digits (n at least 1); "+" for zero.
Format<Integer> expandedYearFormat(Int n);
Format<Integer> expandedCenturyFormat(Int n);

// Year, month, day; reading accepts only a valid Gregorian date.
Format<Day> calendarFormat(FormatExtension fe);
Format<Day> expandedCalendarFormat(Int n, FormatExtension fe);
// (year, month) with "-" in every form, neither checked nor normalised.
Format<std::pair<Integer, Int>> yearMonthFormat();
Format<std::pair<Integer, Int>> expandedYearMonthFormat(Int n);
// Year and day of year; reading accepts only a day within the year.
Format<Day> ordinalDateFormat(FormatExtension fe);
Format<Day> expandedOrdinalDateFormat(Int n, FormatExtension fe);
// Week-numbering year, "W" and the week, day of week 1 (Monday) to 7; reading accepts only
// a valid week date.
Format<Day> weekDateFormat(FormatExtension fe);
Format<Day> expandedWeekDateFormat(Int n, FormatExtension fe);
// (year, week), not checked.
Format<std::pair<Integer, Int>> yearWeekFormat(FormatExtension fe);
Format<std::pair<Integer, Int>> expandedYearWeekFormat(Int n, FormatExtension fe);

// ---- times, offsets and combined forms ----------------------------------------------------

// Minutes with 14 and hours with 16 decimal places.
using DecimalMinutes = platform::Fixed<14>;
using DecimalHours = platform::Fixed<16>;

// 24:00:00 exactly, or makeTimeOfDayValid.
std::optional<TimeOfDay> isoMakeTimeOfDayValid(Int hour, Int minute, const Pico& second);
// r seconds rounded to the nearest picosecond, halves to even.
NominalDiffTime fromRationalRound(const platform::Rational& r);

// hh:mm:ss with an optional fraction; 24:00:00 reads as hour 24.
Format<TimeOfDay> timeOfDayFormat(FormatExtension fe);
// hh:mm with decimal minutes.
Format<TimeOfDay> hourMinuteFormat(FormatExtension fe);
// Decimal hours.
Format<TimeOfDay> hourFormat();

// "T" then ft's text.
template <class T>
Format<T> withTimeDesignator(const Format<T>& ft) {
  return keepRight(literalFormat(String(U"T")), ft);
}
// ft's text then "Z".
template <class T>
Format<T> withUTCDesignator(const Format<T>& ft) {
  return keepLeft(ft, literalFormat(String(U"Z")));
}

// A sign, the hours and (optionally when reading) the minutes. Reading gives an unnamed,
// non-summer zone; printing uses the minutes alone.
Format<TimeZone> timeOffsetFormat(FormatExtension fe);
Format<std::pair<TimeOfDay, TimeZone>> timeOfDayAndOffsetFormat(FormatExtension fe);

template <class T>
Format<std::pair<T, TimeZone>> timeAndOffsetFormat(const Format<T>& ft, FormatExtension fe) {
  return pairOf(ft, timeOffsetFormat(fe));
}
template <class D, class T>
Format<std::pair<D, T>> dayAndTimeFormat(const Format<D>& fday, const Format<T>& ft) {
  return pairOf(fday, withTimeDesignator(ft));
}

Format<LocalTime> localTimeFormat(const Format<Day>& fday, const Format<TimeOfDay>& ftod);
// Always with a numeric offset ("Z" is not read).
Format<ZonedTime> zonedTimeFormat(const Format<Day>& fday, const Format<TimeOfDay>& ftod, FormatExtension fe);
// Always ending in "Z" (a numeric offset is not read).
Format<UTCTime> utcTimeFormat(const Format<Day>& fday, const Format<TimeOfDay>& ftod);

// ---- durations and intervals --------------------------------------------------------------

// P, then the Y, M, W and D designators, each optional; P0D for zero.
Format<CalendarDiffDays> durationDaysFormat();
// The designators of durationDaysFormat, then optionally "T" and the H, M and S designators.
Format<CalendarDiffTime> durationTimeFormat();
// P, then years (4 digits, 0-9999), months (0-12) and days (0-30).
Format<CalendarDiffDays> alternativeDurationDaysFormat(FormatExtension fe);
// The same, then "T", hours (0-24), minutes (0-60) and seconds (0-60).
Format<CalendarDiffTime> alternativeDurationTimeFormat(FormatExtension fe);

// a's text, "/", b's text.
template <class A, class B>
Format<std::pair<A, B>> intervalFormat(const Format<A>& fa, const Format<B>& fb) {
  return pairOf(keepLeft(fa, literalFormat(String(U"/"))), fb);
}

namespace detail {
// "R", a count of one or more digits (no sign), "/".
Format<Int> recurrenceCountFormat();
}  // namespace detail

// "R", the count, "/", then the interval.
template <class A, class B>
Format<std::tuple<Int, A, B>> recurringIntervalFormat(const Format<A>& fa, const Format<B>& fb) {
  return isoMap([](const std::pair<Int, std::pair<A, B>>& p) { return std::tuple<Int, A, B>(p.first, p.second.first, p.second.second); },
                [](const std::tuple<Int, A, B>& t) {
                  return std::pair<Int, std::pair<A, B>>(std::get<0>(t), std::pair<A, B>(std::get<1>(t), std::get<2>(t)));
                },
                pairOf(detail::recurrenceCountFormat(), intervalFormat(fa, fb)));
}

// ---- the class and its entry points -------------------------------------------------------

// Specialised per time type: static const Format<T>& iso8601Format().
template <class T>
struct ISO8601;

template <class T>
concept HasISO8601 = requires {
  { ISO8601<T>::iso8601Format() } -> std::convertible_to<const Format<T>&>;
};

#define HOROLO_ISO8601(T) \
  template <>             \
  struct ISO8601<T> {     \
    static const Format<T>& iso8601Format(); \
  }
HOROLO_ISO8601(Day);
HOROLO_ISO8601(TimeOfDay);
HOROLO_ISO8601(TimeZone);
HOROLO_ISO8601(LocalTime);
HOROLO_ISO8601(ZonedTime);
HOROLO_ISO8601(UTCTime);
HOROLO_ISO8601(CalendarDiffDays);
HOROLO_ISO8601(CalendarDiffTime);
#undef HOROLO_ISO8601

template <HasISO8601 T>
const Format<T>& iso8601Format() {
  return ISO8601<T>::iso8601Format();
}

// The text of x in its type's form; stops with "formatShow: bad value" when refused.
template <HasISO8601 T>
String iso8601Show(const T& x) {
  return formatShow(ISO8601<T>::iso8601Format(), x);
}

namespace detail {
// The common UTC text "yyyy-mm-ddThh:mm:ss[.fraction]Z" read without the format's
// machinery; nothing for any other text (the format then reads it).
std::optional<UTCTime> iso8601UTCTimeDirect(std::u32string_view s);
}  // namespace detail

// The one complete reading of s in the form of R's value type, delivered through R
// (std::optional<T> or Either<String, T>): iso8601ParseM<std::optional<Day>>(U"2023-04-05").
template <class R>
R iso8601ParseM(std::u32string_view s) {
  using T = typename FailChannel<R>::value_type;
  if constexpr (std::is_same_v<T, UTCTime>) {
    if (std::optional<UTCTime> v = detail::iso8601UTCTimeDirect(s)) return FailChannel<R>::succeed(std::move(*v));
  }
  return formatParseM<R>(ISO8601<T>::iso8601Format(), s);
}

// The readings of both forms of the family ff (a function from FormatExtension to a Format).
template <class FF>
auto formatReadPExtension(FF ff) {
  auto extended = ff(ExtendedFormat);
  auto basic = ff(BasicFormat);
  return platform::readp::alt(extended.formatReadP(), basic.formatReadP());
}

// The one complete reading of s in either form of ff.
template <class R, class FF>
R parseFormatExtension(FF ff, std::u32string_view s) {
  return parseReader<R>(formatReadPExtension(std::move(ff)), s);
}

}  // namespace horolo
