/*
 * Gives each time type its formatting letters and provides faster formatTime versions for the
 * calendar and clock types. The letter functions form a chain: larger types project a value to its
 * day, time of day or zone and reuse the smaller type's formatter, and an absent answer means that
 * the letter is unknown there. The second half computes a value's date and time fields at most
 * once per call. It first tries to write the whole pattern into local storage, then falls back to
 * the piece loop, where any letter the fields path declines goes to its ordinary formatter. Both
 * routes must give the same text, so the padding settings of a letter in one half have to match
 * those in the other.
 */
#include <horolo/Data/Time/Format/Format/Instances.hpp>

#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Calendar/OrdinalDate.hpp>
#include <horolo/Data/Time/Calendar/WeekDate.hpp>
#include <horolo/Data/Time/Clock/POSIX.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/Char.hpp>

#include <limits>
#include <new>
#include <type_traits>

namespace horolo {

// These types use the generic formatTime of the class header. The calendar and clock types are
// absent from this list because they have their own specialisations at the end.
template String formatTime(const TimeLocale&, std::u32string_view, const Month&);
template String formatTime(const TimeLocale&, std::u32string_view, const DayOfWeek&);
template String formatTime(const TimeLocale&, std::u32string_view, const TimeZone&);
template String formatTime(const TimeLocale&, std::u32string_view, const NominalDiffTime&);
template String formatTime(const TimeLocale&, std::u32string_view, const DiffTime&);
template String formatTime(const TimeLocale&, std::u32string_view, const CalendarDiffDays&);
template String formatTime(const TimeLocale&, std::u32string_view, const CalendarDiffTime&);

namespace {

using Names = std::vector<std::pair<String, String>>;

// Entry i of a locale list; a list too short raises the list index error.
const std::pair<String, String>& entry(const Names& names, Int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= names.size()) {
    std::string msg = "Prelude.!!: index too large: " + std::to_string(i);
    platform::error(std::string_view(msg));
  }
  // The reference points into the locale's own list, so it is usable only while the locale lives.
  return names[static_cast<std::size_t>(i)];
}

// A formatter of T from a formatter of U and a projection.
template <class T, class U, class P>
std::optional<Formatter<T>> through(std::optional<Formatter<U>> f, P project) {
  // Absence is passed on rather than wrapped, so callers can try one letter set after another with
  // `if (auto f = ...)`.
  if (!f) return std::nullopt;
  // The inner formatter and the projection are captured by value: the result is kept in a per-type
  // table that outlives this call. The projected value is a temporary that lives until the inner
  // formatter has returned.
  return Formatter<T>([g = std::move(*f), project](const FormatOptions& o, const T& v) { return g(o, project(v)); });
}

// A composite letter: the value written with another pattern, padded as a text.
template <class T, class P>
Formatter<T> composite(P patternOf) {
  // The nested formatTime counts as one more level of expansion, so a locale whose dateFmt itself
  // contains "%x" ends in the expansion error instead of endless recursion. The finished text is
  // padded as one unit: "%10D" puts two spaces before an eight-character date.
  return formatString<T>([patternOf](const TimeLocale& l, const T& v) { return formatTime(l, patternOf(l), v); });
}

// The cast counts from Monday 0, so Sunday 6 becomes (6 + 1) % 7 = 0 and Monday becomes 1. The
// result indexes the locale's wDays, which therefore has to begin with Sunday.
Int weekdayIndex(DayOfWeek d) { return (static_cast<Int>(d) + 1) % 7; }  // Sunday 0 ... Saturday 6

// ---- Month ----
std::optional<Formatter<Month>> monthLetter(Char c) {
  switch (c) {
    // The default width 4 takes effect only when the directive has a padding modifier or a width:
    // year 987 is "987" under "%Y" and "0987" under "%0Y".
    case U'Y': return formatNumber<Month>(false, 4, U'0', [](const Month& m) { return matchYearMonth(m).first; });
    case U'y': return formatNumber<Month>(true, 2, U'0', [](const Month& m) { return mod100(matchYearMonth(m).first); });
    case U'C': return formatNumber<Month>(false, 2, U'0', [](const Month& m) { return div100(matchYearMonth(m).first); });
    case U'B':
      // Months are numbered from 1 and the list from 0, hence the subtraction. The first of each
      // pair is the name for B, the second the one for b and h.
      return formatString<Month>([](const TimeLocale& l, const Month& m) { return entry(l.months, matchYearMonth(m).second - 1).first; });
    case U'b':
    case U'h':
      return formatString<Month>([](const TimeLocale& l, const Month& m) { return entry(l.months, matchYearMonth(m).second - 1).second; });
    case U'm': return formatNumber<Month>(true, 2, U'0', [](const Month& m) { return matchYearMonth(m).second; });
    default: return std::nullopt;
  }
}

// ---- Day ----
std::optional<Formatter<Day>> dayLetter(Char c) {
  switch (c) {
    case U'Y': case U'y': case U'C': case U'B': case U'b': case U'h': case U'm':
      // The year and month letters keep one definition: the day is reduced to its month and the
      // Month formatter does the rest.
      return through<Day>(monthLetter(c), [](const Day& d) { return matchMonthDay(d).first; });
    // Day 7 gives "07" here, " 7" under e and "7" under "%-d". A width below the default is
    // raised, so "%1d" still gives "07".
    case U'd': return formatNumber<Day>(true, 2, U'0', [](const Day& d) { return std::get<2>(toGregorian(d)); });
    case U'e': return formatNumber<Day>(true, 2, U' ', [](const Day& d) { return std::get<2>(toGregorian(d)); });
    case U'j': return formatNumber<Day>(true, 3, U'0', [](const Day& d) { return toOrdinalDate(d).second; });
    // G, g and f take their year from toWeekDate, whereas Y, y and C take it from the month. The
    // two sources are separate and should not be interchanged.
    case U'G': return formatNumber<Day>(false, 4, U'0', [](const Day& d) { return std::get<0>(toWeekDate(d)); });
    case U'g': return formatNumber<Day>(true, 2, U'0', [](const Day& d) { return mod100(std::get<0>(toWeekDate(d))); });
    case U'f': return formatNumber<Day>(false, 2, U'0', [](const Day& d) { return div100(std::get<0>(toWeekDate(d))); });
    case U'V': return formatNumber<Day>(true, 2, U'0', [](const Day& d) { return std::get<1>(toWeekDate(d)); });
    case U'u': return formatNumber<Day>(true, 1, U'0', [](const Day& d) { return std::get<2>(toWeekDate(d)); });
    case U'U': return formatNumber<Day>(true, 2, U'0', [](const Day& d) { return sundayStartWeek(d).first; });
    case U'W': return formatNumber<Day>(true, 2, U'0', [](const Day& d) { return mondayStartWeek(d).first; });
    case U'w': return formatNumber<Day>(true, 1, U'0', [](const Day& d) { return sundayStartWeek(d).second; });
    case U'A':
      return formatString<Day>([](const TimeLocale& l, const Day& d) { return entry(l.wDays, sundayStartWeek(d).second).first; });
    case U'a':
      return formatString<Day>([](const TimeLocale& l, const Day& d) { return entry(l.wDays, sundayStartWeek(d).second).second; });
    case U'D': return composite<Day>([](const TimeLocale&) { return String(U"%m/%d/%y"); });
    case U'F': return composite<Day>([](const TimeLocale&) { return String(U"%Y-%m-%d"); });
    case U'x': return composite<Day>([](const TimeLocale& l) { return l.dateFmt; });
    default: return std::nullopt;
  }
}

// ---- TimeOfDay ----
Int hour12(Int h) { return platform::modInt(platform::modInt(h, 12) + 11, 12) + 1; }
// Rounds down, so 59.9 seconds show as 59 and never as 60; the remainder is left to q and Q.
Integer wholeSeconds(const TimeOfDay& t) { return floor(t.todSec); }
const String& amPmText(const TimeLocale& l, const TimeOfDay& t) { return t.todHour <= 11 ? l.amPm.first : l.amPm.second; }

std::optional<Formatter<TimeOfDay>> timeOfDayLetter(Char c) {
  switch (c) {
    case U'H': return formatNumber<TimeOfDay>(true, 2, U'0', [](const TimeOfDay& t) { return t.todHour; });
    case U'k': return formatNumber<TimeOfDay>(true, 2, U' ', [](const TimeOfDay& t) { return t.todHour; });
    case U'I': return formatNumber<TimeOfDay>(true, 2, U'0', [](const TimeOfDay& t) { return hour12(t.todHour); });
    case U'l': return formatNumber<TimeOfDay>(true, 2, U' ', [](const TimeOfDay& t) { return hour12(t.todHour); });
    case U'M': return formatNumber<TimeOfDay>(true, 2, U'0', [](const TimeOfDay& t) { return t.todMin; });
    case U'S': return formatNumber<TimeOfDay>(true, 2, U'0', wholeSeconds);
    case U'q':
      // With truncation on, a width below 12 is kept and cuts the digits. For 5.25 seconds "%q"
      // gives "250000000000", "%3q" gives "250", "%1q" gives "2" and "%-q" gives "25".
      return formatGeneral<TimeOfDay>(true, true, 12, U'0', [](const TimeLocale&, const PadOption& p, const TimeOfDay& t) {
        return showPaddedFixedFraction(p, t.todSec);
      });
    case U'Q':
      // Unpadded by default, so 5.25 seconds give ".25" and exactly 5 seconds give nothing, not
      // even the dot. A width brings the digits back: "%3Q" of 5 seconds is ".000".
      return formatGeneral<TimeOfDay>(true, false, 12, U'0', [](const TimeLocale&, const PadOption& p, const TimeOfDay& t) {
        String digits = showPaddedFixedFraction(p, t.todSec);
        if (digits.empty()) return digits;
        return U"." + digits;
      });
    case U'p': return formatString<TimeOfDay>([](const TimeLocale& l, const TimeOfDay& t) { return amPmText(l, t); });
    case U'P':
      return formatString<TimeOfDay>([](const TimeLocale& l, const TimeOfDay& t) {
        // A copy, because amPmText returns a reference to the locale's own string, which must not
        // be changed.
        String s = amPmText(l, t);
        for (Char& ch : s) ch = platform::toLower(ch);
        return s;
      });
    case U'R': return composite<TimeOfDay>([](const TimeLocale&) { return String(U"%H:%M"); });
    case U'T': return composite<TimeOfDay>([](const TimeLocale&) { return String(U"%H:%M:%S"); });
    case U'X': return composite<TimeOfDay>([](const TimeLocale& l) { return l.timeFmt; });
    case U'r': return composite<TimeOfDay>([](const TimeLocale& l) { return l.time12Fmt; });
    default: return std::nullopt;
  }
}

// ---- TimeZone ----
Formatter<TimeZone> offsetLetter(bool alternate) {
  // The alternate form differs in two places that belong together: the flag handed to the offset
  // writer, and a default width of 5 instead of 4.
  if (alternate)
    return formatGeneral<TimeZone>(false, true, 5, U'0', [](const TimeLocale&, const PadOption& p, const TimeZone& z) {
      return timeZoneOffsetStringPrimePrime(true, p, z);
    });
  return formatGeneral<TimeZone>(false, true, 4, U'0', [](const TimeLocale&, const PadOption& p, const TimeZone& z) {
    return timeZoneOffsetStringPrimePrime(false, p, z);
  });
}

std::optional<Formatter<TimeZone>> timeZoneLetter(bool alternate, Char c) {
  switch (c) {
    case U'z': return offsetLetter(alternate);
    // The formatter is built before any value is known, so both variants are prepared and the
    // choice is made for each zone. An empty name falls back to the offset, which has its own
    // padding defaults: padded, while a name is not.
    case U'Z': {
      Formatter<TimeZone> offset = offsetLetter(alternate);
      Formatter<TimeZone> name = formatString<TimeZone>([](const TimeLocale&, const TimeZone& z) { return z.timeZoneName; });
      return Formatter<TimeZone>([offset, name](const FormatOptions& o, const TimeZone& z) {
        return z.timeZoneName.empty() ? offset(o, z) : name(o, z);
      });
    }
    default: return std::nullopt;
  }
}

// ---- LocalTime (without c) ----
std::optional<Formatter<LocalTime>> localTimePartLetter(Char c) {
  // No letter belongs to both the day set and the time-of-day set, so the order of the two lookups
  // does not affect the result. A letter added to both would be taken from the day.
  if (auto f = through<LocalTime>(dayLetter(c), [](const LocalTime& l) { return l.localDay; })) return f;
  return through<LocalTime>(timeOfDayLetter(c), [](const LocalTime& l) { return l.localTimeOfDay; });
}

std::optional<Formatter<LocalTime>> localTimeLetter(Char c) {
  // The whole dateTimeFmt pattern is formatted again for the same value. The directive's own
  // padding and width are not applied here; the ZonedTime version applies them through
  // formatString.
  if (c == U'c')
    return Formatter<LocalTime>([](const FormatOptions& o, const LocalTime& l) { return formatTime(o.foLocale, o.foLocale.dateTimeFmt, l); });
  return localTimePartLetter(c);
}

// ---- ZonedTime ----
std::optional<Formatter<ZonedTime>> zonedTimeLetter(bool alternate, Char c) {
  // Has to come before the local-time lookup and use the full zoned value, so that zone letters
  // inside dateTimeFmt are written. A LocalTime knows no zone letters and would leave them blank.
  if (c == U'c')
    return formatString<ZonedTime>([](const TimeLocale& l, const ZonedTime& z) { return formatTime(l, l.dateTimeFmt, z); });
  if (c == U's')
    return formatNumber<ZonedTime>(true, 1, U'0', [](const ZonedTime& z) {
      // The local time is turned back into UTC before counting, so the same instant gives the same
      // number in every zone. Rounding is downwards: half a second before the epoch gives -1, not
      // 0.
      return floor(utcTimeToPOSIXSeconds(localTimeToUTC(z.zonedTimeZone, z.zonedTimeToLocalTime)));
    });
  if (auto f = through<ZonedTime>(localTimePartLetter(c), [](const ZonedTime& z) { return z.zonedTimeToLocalTime; })) return f;
  return through<ZonedTime>(timeZoneLetter(alternate, c), [](const ZonedTime& z) { return z.zonedTimeZone; });
}

// ---- Durations ----
Integer unitPicos(Int seconds) { return Integer(seconds) * Integer(1'000'000'000'000); }

// Lower-case letters give a total in their unit, and most upper-case ones the part left within the
// next larger unit. For 90061 seconds d is 1, h is 25, H is 25 rem 24 = 1, m is 1501, and M and S
// are both 1.
template <class D>
std::optional<Formatter<D>> durationLetter(bool alternate, Char c) {
  // quot cuts towards zero, so a negative duration mirrors the positive one: -90 seconds have -1
  // as total minutes rather than -2.
  auto total = [](Int seconds) {
    return [seconds](const D& t) { return quot(t.picoseconds(), unitPicos(seconds)); };
  };
  // First the total in the unit, then its remainder by n. rem keeps the sign of the dividend, so
  // for -90 seconds M is -1 and S is -30; every non-zero part carries its own minus sign.
  auto within = [](Int seconds, Int n) {
    return [seconds, n](const D& t) { return rem(quot(t.picoseconds(), unitPicos(seconds)), Integer(n)); };
  };
  switch (c) {
    case U'w': return formatNumberStd<D>(1, total(604800));
    case U'd': return formatNumberStd<D>(1, total(86400));
    case U'D': return formatNumberStd<D>(1, within(86400, 7));
    case U'h': return formatNumberStd<D>(1, total(3600));
    // The width 2 is used only on request: hour part 1 is "1" under "%H" and "01" under "%0H".
    case U'H': return formatNumberStd<D>(2, within(3600, 24));
    case U'm': return formatNumberStd<D>(1, total(60));
    case U'M': return formatNumberStd<D>(2, within(60, 60));
    case U's':
      if (alternate)
        return formatGeneral<D>(true, false, 12, U'0', [](const TimeLocale&, const PadOption& p, const D& t) {
          // The directive's width governs the fraction digits, not the whole text, so the whole
          // part is written without padding.
          return showPaddedFixed(NoPad, p, t.pico());
        });
      return formatNumberStd<D>(1, total(1));
    case U'S':
      if (alternate)
        return formatGeneral<D>(true, false, 12, U'0', [](const TimeLocale&, const PadOption& p, const D& t) {
          const Integer minute = unitPicos(60);
          // The signed remainder after whole minutes, kept in picoseconds so that the fraction
          // survives: 65.25 seconds leave 5.25.
          Integer r = t.picoseconds() - minute * quot(t.picoseconds(), minute);
          // The whole seconds get two places exactly when the fraction is padded, with the same
          // character. For 65.25 seconds "%ES" gives "5.25", "%3ES" gives "05.250" and "%0ES"
          // gives "05.250000000000".
          PadOption whole = p.isPad() ? Pad(2, p.padChar) : NoPad;
          return showPaddedFixed(whole, p, platform::Pico::fromUnits(std::move(r)));
        });
      return formatNumberStd<D>(2, within(1, 60));
    default: return std::nullopt;
  }
}

// Splits a count of months: 14 months give 1 for y, 14 for b and 2 for B. The accessor is passed
// in because the two calendar differences store the count under different names.
template <class T, class Months>
std::optional<Formatter<T>> monthCountLetter(Char c, Months months) {
  switch (c) {
    case U'y': return formatNumberStd<T>(1, [months](const T& v) { return quot(months(v), Integer(12)); });
    case U'b': return formatNumberStd<T>(1, [months](const T& v) { return months(v); });
    case U'B': return formatNumberStd<T>(2, [months](const T& v) { return rem(months(v), Integer(12)); });
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<Formatter<Month>> FormatTime<Month>::formatCharacter(bool, Char c) { return monthLetter(c); }
std::optional<Formatter<Day>> FormatTime<Day>::formatCharacter(bool, Char c) { return dayLetter(c); }

// From the same enumeration u counts Monday 1 to Sunday 7, while w and the names count Sunday 0 to
// Saturday 6.
std::optional<Formatter<DayOfWeek>> FormatTime<DayOfWeek>::formatCharacter(bool, Char c) {
  switch (c) {
    case U'u': return formatNumber<DayOfWeek>(true, 1, U'0', [](DayOfWeek d) { return static_cast<Int>(d) + 1; });
    case U'w': return formatNumber<DayOfWeek>(true, 1, U'0', [](DayOfWeek d) { return weekdayIndex(d); });
    case U'A':
      return formatString<DayOfWeek>([](const TimeLocale& l, DayOfWeek d) { return entry(l.wDays, weekdayIndex(d)).first; });
    case U'a':
      return formatString<DayOfWeek>([](const TimeLocale& l, DayOfWeek d) { return entry(l.wDays, weekdayIndex(d)).second; });
    default: return std::nullopt;
  }
}

std::optional<Formatter<TimeOfDay>> FormatTime<TimeOfDay>::formatCharacter(bool, Char c) { return timeOfDayLetter(c); }
std::optional<Formatter<TimeZone>> FormatTime<TimeZone>::formatCharacter(bool alternate, Char c) {
  return timeZoneLetter(alternate, c);
}
std::optional<Formatter<LocalTime>> FormatTime<LocalTime>::formatCharacter(bool, Char c) { return localTimeLetter(c); }
std::optional<Formatter<ZonedTime>> FormatTime<ZonedTime>::formatCharacter(bool alternate, Char c) {
  return zonedTimeLetter(alternate, c);
}
std::optional<Formatter<UTCTime>> FormatTime<UTCTime>::formatCharacter(bool alternate, Char c) {
  return through<UTCTime>(zonedTimeLetter(alternate, c), [](const UTCTime& t) { return utcToZonedTime(utc(), t); });
}
std::optional<Formatter<UniversalTime>> FormatTime<UniversalTime>::formatCharacter(bool, Char c) {
  // A universal time is read as the local time at longitude 0 and gets LocalTime's letters, so
  // zone letters and s write nothing.
  return through<UniversalTime>(localTimeLetter(c), [](const UniversalTime& u) { return ut1ToLocalTime(platform::Rational(0), u); });
}
std::optional<Formatter<NominalDiffTime>> FormatTime<NominalDiffTime>::formatCharacter(bool alternate, Char c) {
  return durationLetter<NominalDiffTime>(alternate, c);
}
std::optional<Formatter<DiffTime>> FormatTime<DiffTime>::formatCharacter(bool alternate, Char c) {
  return durationLetter<DiffTime>(alternate, c);
}
std::optional<Formatter<CalendarDiffDays>> FormatTime<CalendarDiffDays>::formatCharacter(bool, Char c) {
  // Letters y, b and B come from the months and w, d and D from the days; neither part is
  // converted into the other. With 17 days w is 2, d is 17 and D is 3.
  if (auto f = monthCountLetter<CalendarDiffDays>(c, [](const CalendarDiffDays& x) { return x.cdMonths; })) return f;
  switch (c) {
    case U'w': return formatNumberStd<CalendarDiffDays>(1, [](const CalendarDiffDays& x) { return quot(x.cdDays, Integer(7)); });
    case U'd': return formatNumberStd<CalendarDiffDays>(1, [](const CalendarDiffDays& x) { return x.cdDays; });
    case U'D': return formatNumberStd<CalendarDiffDays>(1, [](const CalendarDiffDays& x) { return rem(x.cdDays, Integer(7)); });
    default: return std::nullopt;
  }
}
std::optional<Formatter<CalendarDiffTime>> FormatTime<CalendarDiffTime>::formatCharacter(bool alternate, Char c) {
  if (auto f = monthCountLetter<CalendarDiffTime>(c, [](const CalendarDiffTime& x) { return x.ctMonths; })) return f;
  // Only the time part is passed on, so the day and hour letters leave the months out.
  return through<CalendarDiffTime>(durationLetter<NominalDiffTime>(alternate, c), [](const CalendarDiffTime& x) { return x.ctTime; });
}

namespace {
// ---- The fields-once path of the calendar and clock types ----

// x written as showPaddedNum writes an Int.
template <class Out>
void putNumber(const PadOption& pad, Int x, Out& out) {
  // The two-digit fields (day, month, hour, minute, second) at their default width: the
  // pad character or the tens digit is chosen without a branch on the value.
  if (static_cast<std::uint64_t>(x) < 100 && pad.isPad() && pad.width == 2) [[likely]] {
    // The cast to unsigned in the test above also sends negative numbers to the general path,
    // since they become huge. Here 7 is written as "07" or " 7" according to the pad character.
    const auto v = static_cast<unsigned>(x);
    const Char tens = v >= 10 ? static_cast<Char>(U'0' + v / 10) : pad.padChar;
    out.push_back(tens);
    out.push_back(static_cast<Char>(U'0' + v % 10));
    return;
  }
  std::uint64_t m = static_cast<std::uint64_t>(x);
  if (x < 0) {
    out.push_back(U'-');
    // Negating in unsigned arithmetic is also defined for the most negative Int, whose magnitude
    // does not fit an Int.
    m = std::uint64_t{0} - m;
  }
  Char buf[20];
  int k = 20;
  // Digits are filled from the right, two per division. For 2024 the loop writes "24" and leaves
  // 20; the steps below then add 0 and 2. Zero skips both and still gets its single digit from the
  // last step.
  while (m >= 100) {
    const auto r = static_cast<unsigned>(m % 100);
    m /= 100;
    buf[--k] = static_cast<Char>(U'0' + r % 10);
    buf[--k] = static_cast<Char>(U'0' + r / 10);
  }
  if (m >= 10) {
    buf[--k] = static_cast<Char>(U'0' + m % 10);
    m /= 10;
  }
  buf[--k] = static_cast<Char>(U'0' + m);
  // The most negative Int is written without padding, as showPaddedNum does.
  if (pad.isPad() && x != std::numeric_limits<Int>::min()) {
    // The width counts digits without the sign, and the sign is already written: -5 at width 3
    // becomes "-005".
    const Int n = pad.width - (20 - k);
    if (n > 0) out.append(static_cast<std::size_t>(n), pad.padChar);
  }
  // At most 20 digits: copied one by one rather than through memmove.
  for (int i = k; i < 20; ++i) out.push_back(buf[i]);
}

constexpr Int picosPerSecond = 1'000'000'000'000;

// The fraction letters q and Q of a second count in picoseconds (non-negative).
template <class Out>
void putFraction(const PadOption& pad, Int picos, bool dot, Out& out) {
  Int frac = picos % picosPerSecond;
  Char digits[12];
  int n = 0;
  if (frac != 0) {
    // All twelve places are filled, leading zeros included, before trailing zeros are dropped:
    // 0.05 seconds become "050000000000" and then n = 2, "05".
    for (int k = 11; k >= 0; --k) {
      digits[k] = static_cast<Char>(U'0' + frac % 10);
      frac /= 10;
    }
    n = 12;
    while (n > 0 && digits[n - 1] == U'0') --n;
  }
  Int w = n;
  // A pad width replaces the digit count in both directions, cutting or filling. Without one the
  // chopped digits stand as they are.
  if (pad.isPad()) w = pad.width <= 0 ? 0 : pad.width;
  // Leaves before the dot is written, so Q gives no lone "." for a whole second.
  if (w == 0) return;
  if (dot) out.push_back(U'.');
  const Int shown = w < n ? w : n;
  out.append(digits, digits + shown);
  if (w > shown) out.append(static_cast<std::size_t>(w - shown), pad.padChar);
}

// The value's date and time of day, the date's fields computed on first use.
struct Fields {
  Fields(const Day* d, const TimeOfDay* t) : day(d), tod(t) {}
  // A UTC time's fields: the time of day is computed from the day time on first use.
  Fields(const Day* d, const DiffTime* dayTime) : day(d), tod(nullptr), utcDayTime(dayTime) {}
  // A null day or time marks a part the value does not have; putField then declines its letters.
  // The pointers refer to the caller's value, which must outlive this object.
  const Day* day;
  const TimeOfDay* tod;
  const DiffTime* utcDayTime = nullptr;
  // Holds a time of day computed here. tod is then set to point at it, inside this same object, so
  // a copied Fields would keep pointing into the original.
  std::optional<TimeOfDay> ownTod;
  bool haveDate = false;
  // Empty before date() has run, and also afterwards when the year does not fit an Int; putField
  // then leaves Y to the ordinary formatter.
  std::optional<Int> year;
  Int month = 0;
  Int dom = 0;

  void date() {
    if (haveDate) return;
    if (std::optional<Int> n = detail::smallValue(day->toModifiedJulianDay)) [[likely]] {
      Int y = 0;
      detail::gregorianRaw(*n, y, month, dom);
      year = y;
    } else {
      auto [y, m, d] = toGregorian(*day);
      year = y.toInt();
      month = m;
      dom = d;
    }
    haveDate = true;
  }
  // dayOfWeek of the day, in machine integers when the day number fits them.
  DayOfWeek weekday() const {
    // Adding 10, which is 3 plus a full week, keeps the sum positive for days before day 0, as n %
    // 7 lies in -6..6. Day 0 gives 3 and day -1 gives (-1 + 10) % 7 = 2. Reducing first also
    // prevents overflow near the ends of Int.
    if (std::optional<Int> n = day->toModifiedJulianDay.toInt()) return dayOfWeekFromNumber((*n % 7 + 10) % 7);
    return dayOfWeek(*day);
  }
  bool hasTime() const { return tod != nullptr || utcDayTime != nullptr; }
  const TimeOfDay& timeOfDay() {
    if (tod == nullptr) tod = &ownTod.emplace(timeToTimeOfDay(*utcDayTime));
    return *tod;
  }
};

// The pad option of a letter with the given settings: the letter's default when the
// directive has neither a padding modifier nor a width (the common case, resolved here
// without building the directive's options).
inline PadOption padOf(const detail::Directive& d, const TimeLocale& locale, bool truncate, bool padByDefault,
                       Int defaultWidth, Char defaultPad) {
  if (!d.padding && !d.width) [[likely]] return padByDefault ? Pad(defaultWidth, defaultPad) : NoPad;
  // Giving a width or modifier brings in the same rules as the ordinary formatters, including the
  // raising of a width that is below the letter's default.
  return detail::resolvePad(truncate, padByDefault, defaultWidth, defaultPad, FormatOptions{locale, d.padding, d.width});
}

// A locale name through the text letters' padding (unpadded by default, never cut).
template <class Out>
void putName(const detail::Directive& d, const TimeLocale& locale, const String& name, Out& out) {
  if (!d.padding && !d.width) [[likely]] {
    for (Char c : name) out.push_back(c);
    return;
  }
  // appendPadded writes to a String, so another kind of output receives the padded name by way of
  // a temporary one.
  if constexpr (std::is_same_v<Out, String>) {
    appendPadded(padOf(d, locale, false, false, 1, U' '), name, out);
  } else {
    String padded;
    appendPadded(padOf(d, locale, false, false, 1, U' '), name, padded);
    out.append(padded.data(), padded.data() + padded.size());
  }
}

// Writes the letter from the fields when it is one of the plain numeric letters;
// false otherwise (the letter's formatter then writes it).
template <class Out>
bool putField(const detail::Directive& d, const TimeLocale& locale, Fields& f, Out& out) {
  // The settings given to padOf repeat those of the letter functions above and must change
  // together with them. The directive's alternate flag is not consulted, as the formatters of
  // these letters ignore it too.
  if (f.day != nullptr) {
    switch (d.letter) {
      case U'Y':
        f.date();
        // Every return of false has to come before anything is written to out, because the caller
        // then writes the same letter by another route.
        if (!f.year) return false;
        putNumber(padOf(d, locale, false, false, 4, U'0'), *f.year, out);
        return true;
      case U'm':
        f.date();
        putNumber(padOf(d, locale, false, true, 2, U'0'), f.month, out);
        return true;
      case U'd':
        f.date();
        putNumber(padOf(d, locale, false, true, 2, U'0'), f.dom, out);
        return true;
      case U'e':
        f.date();
        putNumber(padOf(d, locale, false, true, 2, U' '), f.dom, out);
        return true;
      // The names, from the locale as the text letters write them.
      case U'A':
      case U'a': {
        // The index must agree with the one dayLetter takes from sundayStartWeek, so that both
        // routes pick the same name.
        const auto& names = entry(locale.wDays, weekdayIndex(f.weekday()));
        putName(d, locale, d.letter == U'A' ? names.first : names.second, out);
        return true;
      }
      case U'B':
      case U'b':
      case U'h': {
        f.date();
        const auto& names = entry(locale.months, f.month - 1);
        putName(d, locale, d.letter == U'B' ? names.first : names.second, out);
        return true;
      }
      default: break;
    }
  }
  if (f.hasTime()) {
    switch (d.letter) {
      case U'H': putNumber(padOf(d, locale, false, true, 2, U'0'), f.timeOfDay().todHour, out); return true;
      case U'k': putNumber(padOf(d, locale, false, true, 2, U' '), f.timeOfDay().todHour, out); return true;
      case U'M': putNumber(padOf(d, locale, false, true, 2, U'0'), f.timeOfDay().todMin, out); return true;
      case U'S':
      case U'q':
      case U'Q': {
        const std::optional<Int> picos = f.timeOfDay().todSec.units().toInt();
        // Division and % cut towards zero, which equals the formatter's rounding down only for
        // values that are not negative. Negative or very large second counts are therefore left to
        // the formatter.
        if (!picos || *picos < 0) return false;
        if (d.letter == U'S')
          putNumber(padOf(d, locale, false, true, 2, U'0'), *picos / picosPerSecond, out);
        else
          putFraction(padOf(d, locale, true, d.letter == U'q', 12, U'0'), *picos, d.letter == U'Q', out);
        return true;
      }
      default: break;
    }
  }
  return false;
}

// A short text in local storage: the fields path writes a whole pattern here and makes the
// result string once, of its exact size, instead of growing it a character at a time. A
// write past the end is not stored but counted, so that the caller sees the overflow and
// takes the general path.
struct ShortText {
  static constexpr std::size_t capacity = 64;
  Char text[capacity];
  // Counts the characters requested, not those stored, so it may exceed the capacity. The text
  // array starts unset, and only its first n characters may be read once overflowed() is false.
  std::size_t n = 0;
  void push_back(Char c) noexcept {
    if (n < capacity) text[n] = c;
    ++n;
  }
  void append(std::size_t count, Char c) noexcept {
    // Any larger count overflows just the same, so a padding width of 65536 costs at most 65
    // steps.
    if (count > capacity) count = capacity + 1;
    for (std::size_t k = 0; k < count; ++k) push_back(c);
  }
  void append(const Char* from, const Char* to) noexcept {
    for (; from != to && n <= capacity; ++from) push_back(*from);
    if (from != to) n = capacity + 1;
  }
  bool overflowed() const noexcept { return n > capacity; }
};

// The pattern written into t when every directive is a letter the fields write or one of
// the engine's letters, all without modifier or width, and the text fits t; false
// otherwise (nothing of t is then used).
bool writeShort(const std::vector<detail::PatternPiece>& pieces, std::u32string_view pattern,
                const TimeLocale& locale, Fields& f, ShortText& t) {
  for (const detail::PatternPiece& p : pieces) {
    if (!p.directive) {
      // The subtraction cannot wrap: the check after each directive has already returned when n
      // went past the capacity.
      if (p.to - p.from > ShortText::capacity - t.n) return false;
      for (std::size_t k = p.from; k < p.to; ++k) t.push_back(pattern[k]);
      continue;
    }
    const detail::Directive& d = *p.directive;
    // Modified directives are left to the general loop, which knows the case change and the
    // padding of the engine's letters.
    if (d.padding || d.width || d.caseChange != 0) return false;
    switch (d.letter) {
      case U'%': t.push_back(U'%'); break;
      case U't': t.push_back(U'\t'); break;
      case U'n': t.push_back(U'\n'); break;
      default:
        // A refusal may come after several pieces were written. That text is dropped, but the
        // fields already computed stay in f and are used again by the second attempt.
        if (!putField(d, locale, f, t)) return false;
    }
    if (t.overflowed()) return false;
  }
  return true;
}

// formatTime of a value whose letters are those of V, with the numeric letters written from
// the fields; value() gives the V (converted once, on first use). The fields are taken by
// reference to the caller's temporary: never copied. A pattern of field letters and text
// only is written into local storage first.
template <class V, class Value>
String formatFields(const TimeLocale& locale, std::u32string_view pattern, Value value, Fields&& f) {
  // One call object serves both attempts: it keeps the pieces from being evicted and counts a
  // single nesting level, even if a letter raises an error.
  detail::FormatCall call(pattern);
  ShortText t;
  if (writeShort(call.pieces(), pattern, locale, f, t)) return String(t.text, t.n);
  return detail::formatPiecesOf(call.pieces(), locale, pattern, [&](const detail::Directive& d, String& out) {
    // Composite, zone and other remaining letters arrive here, as do field letters whose value the
    // fields path cannot hold. Only now is value() asked for, so a costly conversion is skipped
    // when no such letter occurs.
    if (!putField(d, locale, f, out)) detail::formatLetter<V>(d, locale, value(), out);
  });
}

template <class V>
String formatFields(const TimeLocale& locale, std::u32string_view pattern, const V& value, Fields&& f) {
  // The value already exists, so the accessor returns a reference and copies nothing. std::move
  // merely rebinds the reference; no Fields is moved.
  return formatFields<V>(locale, pattern, [&]() -> const V& { return value; }, std::move(f));
}

}  // namespace

template <>
String formatTime(const TimeLocale& locale, std::u32string_view pattern, const Day& value) {
  // The cast picks a constructor: a bare nullptr would fit both the TimeOfDay and the DiffTime
  // pointer.
  return formatFields(locale, pattern, value, Fields{&value, static_cast<const TimeOfDay*>(nullptr)});
}
template <>
String formatTime(const TimeLocale& locale, std::u32string_view pattern, const TimeOfDay& value) {
  return formatFields(locale, pattern, value, Fields{nullptr, &value});
}
template <>
String formatTime(const TimeLocale& locale, std::u32string_view pattern, const LocalTime& value) {
  return formatFields(locale, pattern, value, Fields{&value.localDay, &value.localTimeOfDay});
}
template <>
String formatTime(const TimeLocale& locale, std::u32string_view pattern, const ZonedTime& value) {
  const LocalTime& l = value.zonedTimeToLocalTime;
  // The fields come from the local part, but the whole zoned value is passed along for the letters
  // that need the zone: z, Z, s and c.
  return formatFields(locale, pattern, value, Fields{&l.localDay, &l.localTimeOfDay});
}
template <>
String formatTime(const TimeLocale& locale, std::u32string_view pattern, const UTCTime& value) {
  // Written as the zoned time in UTC, whose local day and time of day are the UTC ones; the
  // time of day is computed when a time letter needs it, and the zoned value once, when a
  // letter other than the numeric ones and the names needs it.
  // The zoned value's storage is left unset until used (the compiler zero-fills an empty
  // std::optional of it at every call, a few per cent of a short pattern's cost).
  struct LazyZoned {
    // A union member is not constructed or destroyed automatically, so the two functions below and
    // the flag manage its lifetime by hand.
    union {
      ZonedTime value;
    };
    bool made = false;
    LazyZoned() {}
    ~LazyZoned() {
      if (made) value.~ZonedTime();
    }
    LazyZoned(const LazyZoned&) = delete;
    LazyZoned& operator=(const LazyZoned&) = delete;
  } zoned;
  auto z = [&]() -> const ZonedTime& {
    if (!zoned.made) {
      ::new (static_cast<void*>(&zoned.value)) ZonedTime(utcToZonedTime(utc(), value));
      // Set after the construction has succeeded: if the conversion throws, the destructor must
      // not destroy a value that was never made.
      zoned.made = true;
    }
    return zoned.value;
  };
  return formatFields<ZonedTime>(locale, pattern, z, Fields{&value.utctDay, &value.utctDayTime});
}
template <>
String formatTime(const TimeLocale& locale, std::u32string_view pattern, const UniversalTime& value) {
  // Converted at once and kept in a local, since the fields hold pointers into it until the text
  // is finished.
  const LocalTime l = ut1ToLocalTime(platform::Rational(0), value);
  return formatFields(locale, pattern, l, Fields{&l.localDay, &l.localTimeOfDay});
}

}  // namespace horolo
