/*
 * Builds paired readers and writers for ISO 8601 dates, times, offsets and durations by joining
 * small field formats and mapping the resulting tuples to and from the calendar and clock types.
 * Dates and times grow bottom up: fields become pairs, pairs become a Day or TimeOfDay with
 * validity checked on reading, and these join into local, zoned and UTC times. Durations pass
 * through a days part and a time part that meet as one picosecond count. Formats with fixed
 * arguments are cached in function-local statics, while those depending on a digit count or on
 * other formats are built on each call. A separate scanner near the end reads the common UTC text
 * directly and gives nothing when it cannot.
 */
#include <horolo/Data/Time/Format/ISO8601.hpp>

#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Calendar/OrdinalDate.hpp>
#include <horolo/Data/Time/Calendar/WeekDate.hpp>

namespace horolo {

namespace {

using platform::Fixed;

constexpr Int kPicosPerSecond = 1'000'000'000'000;
constexpr Int kPicosPerMinute = 60 * kPicosPerSecond;
constexpr Int kPicosPerHour = 60 * kPicosPerMinute;
// 8.64 * 10^16, which fits a signed 64-bit integer. About 106 days of picoseconds would be the
// limit there, so counts that may span more days are kept as Integer.
constexpr Int kPicosPerDay = 24 * kPicosPerHour;

// Caches the extended and basic variants of one format. The statics belong to the instantiation,
// and each lambda has its own type, so each call site gets its own pair. Build must therefore not
// capture anything that varies: a captured digit count would stay frozen at its first value, which
// is why the expanded formats do not come through here.
template <class Build>
auto byExtension(FormatExtension fe, Build build) {
  using F = decltype(build(ExtendedFormat));
  // Both variants are built on the first call, whichever is asked for. Nested use, as in
  // timeOfDayAndOffsetFormat, involves a different lambda type, so initialisation never re-enters
  // the same static.
  static const F extended = build(ExtendedFormat);
  static const F basic = build(BasicFormat);
  return fe == ExtendedFormat ? extended : basic;
}

Format<Unit> lit(const char32_t* s) { return literalFormat(String(s)); }

// a, the separator in the extended form (nothing in the basic form), b.
template <class A, class B>
Format<std::pair<A, B>> separated(FormatExtension fe, const char32_t* sep, const Format<A>& fa, const Format<B>& fb) {
  // The separator is attached to the left part and its own value dropped, so the result is the
  // same pair type in both forms.
  if (fe == ExtendedFormat) return pairOf(keepLeft(fa, lit(sep)), fb);
  return pairOf(fa, fb);
}

// Exactly n is passed as the digit count. In the basic form nothing else marks where one field
// ends and the next begins, so the widths are what split 20240229 into 2024, 02 and 29.
Format<Int> digitsField(Int n) { return integerFormat<Int>(NoSign, n); }
Format<Integer> plainYear() { return integerFormat<Integer>(NegSign, 4); }
Format<Integer> expandedYear(Int n) { return integerFormat<Integer>(PosNegSign, n); }
// The W belongs to the field and not to the separator, so it stays in the basic form: 2024-W05-1
// and 2024W051.
Format<Int> weekField() { return keepRight(lit(U"W"), digitsField(2)); }

// (whole days, floored, and the time of day of the rest) of a picosecond count.
std::pair<Integer, TimeOfDay> splitDays(const Integer& picos) {
  // divMod floors, so the rest is never negative: -1 picosecond gives day -1 and the time
  // 23:59:59.999999999999.
  auto [days, rest] = divMod(picos, Integer(kPicosPerDay));
  // The rest is below 8.64 * 10^16, so it fits an Int and the optional holds a value.
  const Int r = *rest.toInt();
  const Int hour = r / kPicosPerHour;
  const Int minute = r % kPicosPerHour / kPicosPerMinute;
  return {std::move(days), TimeOfDay{hour, minute, Pico::fromUnits(Integer(r % kPicosPerMinute))}};
}

// The inverse of splitDays for one day. A time of 24:00:00 gives exactly kPicosPerDay, which
// withinDay turns back into 24:00:00.
Integer todPicos(const TimeOfDay& t) {
  return Integer(t.todHour) * Integer(kPicosPerHour) + Integer(t.todMin) * Integer(kPicosPerMinute) + t.todSec.units();
}

// The time of day of a reading that must stay within one day: day 0 gives the time of
// day, the very end of the day gives 24:00:00, anything else is no time of day.
std::optional<TimeOfDay> withinDay(const Integer& picos) {
  // A reading such as 24.5 hours splits into day 1 and 00:30 and is refused, while 24 hours gives
  // day 1 and midnight and is kept as hour 24.
  auto [days, tod] = splitDays(picos);
  if (days.isZero()) return tod;
  if (days == Integer(1) && tod == midnight()) return TimeOfDay{24, 0, Pico()};
  return std::nullopt;
}

// ---- dates ----

Format<Day> calendarWith(const Format<Integer>& year, FormatExtension fe) {
  // The first function may refuse, so a text whose digits fit but whose date does not exist, such
  // as 2023-02-30, gives no reading. The second, for writing, supplies a value for each day.
  return mapMFormat(
      [](const std::pair<Integer, std::pair<Int, Int>>& p) {
        return fromGregorianValid(p.first, p.second.first, p.second.second);
      },
      [](const Day& d) {
        auto [y, m, dd] = toGregorian(d);
        return std::optional(std::pair<Integer, std::pair<Int, Int>>(std::move(y), {m, dd}));
      },
      separated(fe, U"-", year, separated(fe, U"-", digitsField(2), digitsField(2))));
}

// The day of the year takes three digits, so 1 February 2024 is 2024-032, or 2024032 in the basic
// form.
Format<Day> ordinalWith(const Format<Integer>& year, FormatExtension fe) {
  return mapMFormat([](const std::pair<Integer, Int>& p) { return fromOrdinalDateValid(p.first, p.second); },
                    [](const Day& d) { return std::optional(toOrdinalDate(d)); },
                    separated(fe, U"-", year, digitsField(3)));
}

Format<Day> weekDateWith(const Format<Integer>& year, FormatExtension fe) {
  return mapMFormat(
      [](const std::pair<Integer, std::pair<Int, Int>>& p) {
        return fromWeekDateValid(p.first, p.second.first, p.second.second);
      },
      [](const Day& d) {
        // The year comes from toWeekDate together with the week. It can differ from the calendar
        // year near 1 January: 30 December 2024 is 2025-W01-1.
        auto [y, w, dw] = toWeekDate(d);
        return std::optional(std::pair<Integer, std::pair<Int, Int>>(std::move(y), {w, dw}));
      },
      separated(fe, U"-", year, separated(fe, U"-", weekField(), digitsField(1))));
}

// ---- durations ----

// Reads what the number format joined to the letter c reads. Only the whole run of digits
// (and of fraction digits) can be followed by the letter, so the reader takes that run
// alone: the same readings as trying every length, without the work of the others.
template <class T>
detail::Push<T> letterAfterDigits(char32_t c, bool fraction) {
  // The reader reports through out, giving the value and the position just after the letter;
  // returning without calling it means no reading. For 12.5S at position 0, run is 2, the fraction
  // starts at 3 and has one digit, and the sink receives 12.5 and position 5.
  return [c, fraction](std::u32string_view in, std::size_t pos, const detail::Sink<T>& out) {
    const std::size_t run = detail::digitRun(in, pos);
    if (run == 0) return;
    const std::size_t e = pos + run;
    // The letter must follow the digits, so a run that reaches the end of the text is no reading.
    // This check also guards the index into in below.
    if (e >= in.size()) return;
    const std::u32string_view whole = in.substr(pos, run);
    if (in[e] == c) {
      if (auto v = FormatNumber<T>::fromDigits(whole, {}, false, false)) out(*v, e + 1);
      return;
    }
    // Without the fraction flag a point or comma ends the attempt, so only the seconds field takes
    // a decimal part.
    if (!fraction || (in[e] != U'.' && in[e] != U',')) return;
    const std::size_t frun = detail::digitRun(in, e + 1);
    const std::size_t f = e + 1 + frun;
    // At least one digit must stand between the separator and the letter, so 12.S is refused.
    if (frun == 0 || f >= in.size() || in[f] != c) return;
    if (auto v = FormatNumber<T>::fromDigits(whole, in.substr(e + 1, frun), true, false)) out(*v, f + 1);
  };
}

// A number of the type then the letter, or nothing at all for 0.
template <class T>
Format<T> designator(char32_t c, bool fraction) {
  // The combined format is used only for its writer; the reader is replaced by letterAfterDigits.
  // The two are kept separately, so a change to the written syntax has to be made in both.
  Format<T> number = fraction ? decimalFormat<T>(NoSign, std::nullopt) : integerFormat<T>(NoSign, std::nullopt);
  Format<T> withLetter = keepLeft(number, literalFormat(String(1, c)));
  // The default T{} works both ways: a zero is written as nothing, and an absent field reads as
  // zero.
  return optionalFormat(T{}, Format<T>(withLetter.writer(), letterAfterDigits<T>(c, fraction), detail::FromPush{}));
}

using DaysParts = std::pair<Integer, std::pair<Integer, std::pair<Integer, Integer>>>;

// Folds the four fields into months and days. P1Y2M3W4D reads as 14 months and 25 days, and is
// written back as P1Y2M25D, because the writer sets the weeks to zero and its designator then
// vanishes.
Format<CalendarDiffDays> daysDesigs() {
  return isoMap(
      [](const DaysParts& p) {
        return CalendarDiffDays{p.first * Integer(12) + p.second.first, p.second.second.first * Integer(7) + p.second.second.second};
      },
      [](const CalendarDiffDays& d) {
        // quot and rem must be used as a pair here, so that twelve times the years plus the months
        // gives back the stored month count.
        return DaysParts(quot(d.cdMonths, Integer(12)), {rem(d.cdMonths, Integer(12)), {Integer(0), d.cdDays}});
      },
      pairOf(designator<Integer>(U'Y', false),
             pairOf(designator<Integer>(U'M', false), pairOf(designator<Integer>(U'W', false), designator<Integer>(U'D', false)))));
}

using TimeParts = std::pair<Int, std::pair<Int, Pico>>;

Integer timePartsPicos(const TimeParts& t) {
  return Integer(t.first) * Integer(kPicosPerHour) + Integer(t.second.first) * Integer(kPicosPerMinute) +
         t.second.second.units();
}

// A duration as its days part and its time-of-day part: months from the days part, the
// time from the days and the three time fields; printing splits the time at whole days
// (floored).
Format<CalendarDiffTime> withTimeParts(const Format<std::pair<CalendarDiffDays, TimeParts>>& f) {
  // Hours are not limited to a day on reading. P1DT36H adds up to 60 hours, which splitDays
  // divides into 2 days and 12 hours, so it is written as P2DT12H. Months never enter this sum,
  // since they have no fixed length in days.
  return isoMap(
      [](const std::pair<CalendarDiffDays, TimeParts>& p) {
        return CalendarDiffTime{p.first.cdMonths, NominalDiffTime::fromPicoseconds(p.first.cdDays * Integer(kPicosPerDay) +
                                                                                  timePartsPicos(p.second))};
      },
      [](const CalendarDiffTime& t) {
        auto [days, tod] = splitDays(t.ctTime.picoseconds());
        return std::pair<CalendarDiffDays, TimeParts>(CalendarDiffDays{t.ctMonths, std::move(days)},
                                                      TimeParts(tod.todHour, {tod.todMin, tod.todSec}));
      },
      f);
}

template <class N>
Format<N> clipped(Format<N> f, N lo, N hi) {
  return clipFormat(std::pair<N, N>(std::move(lo), std::move(hi)), f);
}

}  // namespace

// The static is built on first use and later calls return a copy of it.
Format<Integer> yearFormat() {
  static const Format<Integer> f = plainYear();
  return f;
}
Format<Integer> centuryFormat() {
  static const Format<Integer> f = integerFormat<Integer>(NegSign, 2);
  return f;
}
Format<Integer> expandedYearFormat(Int n) { return expandedYear(n); }
// Same construction as the expanded year; only the digit count the caller passes tells a century
// from a year.
Format<Integer> expandedCenturyFormat(Int n) { return expandedYear(n); }

Format<Day> calendarFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) { return calendarWith(plainYear(), e); });
}
Format<Day> expandedCalendarFormat(Int n, FormatExtension fe) { return calendarWith(expandedYear(n), fe); }

// Takes no FormatExtension and always writes the hyphen, so the text stays distinct from a run of
// six digits.
Format<std::pair<Integer, Int>> yearMonthFormat() {
  static const Format<std::pair<Integer, Int>> f = separated(ExtendedFormat, U"-", plainYear(), digitsField(2));
  return f;
}
Format<std::pair<Integer, Int>> expandedYearMonthFormat(Int n) {
  return separated(ExtendedFormat, U"-", expandedYear(n), digitsField(2));
}

Format<Day> ordinalDateFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) { return ordinalWith(plainYear(), e); });
}
Format<Day> expandedOrdinalDateFormat(Int n, FormatExtension fe) { return ordinalWith(expandedYear(n), fe); }

Format<Day> weekDateFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) { return weekDateWith(plainYear(), e); });
}
Format<Day> expandedWeekDateFormat(Int n, FormatExtension fe) { return weekDateWith(expandedYear(n), fe); }

Format<std::pair<Integer, Int>> yearWeekFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) { return separated(e, U"-", plainYear(), weekField()); });
}
// Built on each call because n varies, unlike yearWeekFormat just above.
Format<std::pair<Integer, Int>> expandedYearWeekFormat(Int n, FormatExtension fe) {
  return separated(fe, U"-", expandedYear(n), weekField());
}

// ---- times ----

std::optional<TimeOfDay> isoMakeTimeOfDayValid(Int hour, Int minute, const Pico& second) {
  // The end of the day is accepted before the ordinary check is consulted. Only an exact 24:00:00
  // takes this path; 24:00:00.5 goes on to makeTimeOfDayValid.
  if (hour == 24 && minute == 0 && second.units().isZero()) return TimeOfDay{24, 0, Pico()};
  return makeTimeOfDayValid(hour, minute, second);
}

NominalDiffTime fromRationalRound(const platform::Rational& r) {
  // The numerator is scaled before dividing, so the only rounding is at the picosecond: 1/3 second
  // gives 333333333333. Ties go to the even count, so half a picosecond becomes 0 and one and a
  // half become 2.
  return NominalDiffTime::fromPicoseconds(
      platform::detail::divRoundHalfEven(r.numerator() * Integer(kPicosPerSecond), r.denominator()));
}

Format<TimeOfDay> timeOfDayFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) {
    return mapMFormat(
        [](const std::pair<Int, std::pair<Int, Pico>>& p) {
          // Allows 24:00:00 as well as the ordinary times. Only the seconds field carries a
          // fraction in this format.
          return isoMakeTimeOfDayValid(p.first, p.second.first, p.second.second);
        },
        [](const TimeOfDay& t) { return std::optional(std::pair<Int, std::pair<Int, Pico>>(t.todHour, {t.todMin, t.todSec})); },
        separated(e, U":", digitsField(2), separated(e, U":", digitsField(2), decimalFormat<Pico>(NoSign, 2))));
  });
}

Format<TimeOfDay> hourMinuteFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) {
    // One minute is 60 * 10^14 units of the minute field; one picosecond 100 of them.
    return mapMFormat(
        [](const std::pair<Int, DecimalMinutes>& p) {
          // Both terms are brought to the same scale, seconds times the resolution. For 12:30.5
          // that is 43200 + 1830 = 45030 seconds, which becomes 12:30:30.
          Integer units = Integer(p.first) * Integer(3600) * DecimalMinutes::resolution() + p.second.units() * Integer(60);
          return withinDay(platform::detail::divRoundHalfEven(units, Integer(100)));
        },
        [](const TimeOfDay& t) -> std::optional<std::pair<Int, DecimalMinutes>> {
          // The division floors, losing at most 40/60 of a unit, which is 0.4 of a picosecond.
          // Rounding to nearest on reading restores the exact time: one second is written as
          // 0.01666666666666 minutes and reads back as one second.
          Integer mm = div(todPicos(t) * Integer(100), Integer(60));
          std::optional<Int> h = quot(mm, Integer(60) * DecimalMinutes::resolution()).toInt();
          if (!h) return std::nullopt;
          return std::pair<Int, DecimalMinutes>(
              *h, DecimalMinutes::fromUnits(mm - Integer(*h) * Integer(60) * DecimalMinutes::resolution()));
        },
        separated(e, U":", digitsField(2), decimalFormat<DecimalMinutes>(NoSign, 2)));
  });
}

Format<TimeOfDay> hourFormat() {
  // One hour is 10^16 units of the hour field, one picosecond 10^4 / 3600 of them.
  static const Format<TimeOfDay> f = mapMFormat(
      [](const DecimalHours& h) {
        // 12.5 hours is 12.5 * 10^16 units, giving 4.5 * 10^16 picoseconds, or 12:30:00.
        return withinDay(platform::detail::divRoundHalfEven(h.units() * Integer(3600), Integer(10000)));
      },
      [](const TimeOfDay& t) {
        // Floored like the minute field. The loss is at most 3200/3600 of a unit, or 0.32 of a
        // picosecond, so the rounding on reading recovers the same time.
        return std::optional(DecimalHours::fromUnits(div(todPicos(t) * Integer(10000), Integer(3600))));
      },
      decimalFormat<DecimalHours>(NoSign, 2));
  return f;
}

Format<TimeZone> timeOffsetFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) {
    // Both alternatives may succeed on one text: +05:30 gives a full reading and also a shorter
    // one that stops after 05. The position passed along tells them apart, and whatever follows
    // must match the rest.
    Format<std::pair<Int, Int>> hoursMinutes = separated(e, U":", digitsField(2), digitsField(2));
    // Hours alone read as the symmetric alternative; writing always gives both.
    Format<std::pair<Int, Int>> offset(
        hoursMinutes.writer(),
        detail::altPush(hoursMinutes.pusher(),
                        detail::mapPush(digitsField(2).pusher(), [](const Int& h) { return std::pair<Int, Int>(h, 0); })),
        detail::FromPush{});
    return isoMap(
        [](const std::pair<Int, std::pair<Int, Int>>& p) {
          // The sign multiplies the whole offset, not just the hours: -01:30 is -(60 + 30) = -90
          // minutes.
          return minutesToTimeZone(p.first * (p.second.first * 60 + p.second.second));
        },
        [](const TimeZone& z) {
          const Int m = z.timeZoneMinutes;
          // Negating in unsigned arithmetic is defined even for the smallest Int, whose magnitude
          // has no signed counterpart. -90 gives 90, then 1 hour and 30 minutes.
          const std::uint64_t mag = m < 0 ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
          const Int sign = m < 0 ? -1 : m == 0 ? 0 : 1;
          return std::pair<Int, std::pair<Int, Int>>(sign, {static_cast<Int>(mag / 60), static_cast<Int>(mag % 60)});
        },
        pairOf(mandatorySignFormat<Int>(), offset));
  });
}

Format<std::pair<TimeOfDay, TimeZone>> timeOfDayAndOffsetFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) { return pairOf(timeOfDayFormat(e), timeOffsetFormat(e)); });
}

// Leaves the choice of basic or extended form to the two formats passed in; the caller has to pair
// matching ones.
Format<LocalTime> localTimeFormat(const Format<Day>& fday, const Format<TimeOfDay>& ftod) {
  return isoMap([](const std::pair<Day, TimeOfDay>& p) { return LocalTime{p.first, p.second}; },
                [](const LocalTime& l) { return std::pair<Day, TimeOfDay>(l.localDay, l.localTimeOfDay); },
                dayAndTimeFormat(fday, ftod));
}

Format<ZonedTime> zonedTimeFormat(const Format<Day>& fday, const Format<TimeOfDay>& ftod, FormatExtension fe) {
  return isoMap([](const std::pair<LocalTime, TimeZone>& p) { return ZonedTime{p.first, p.second}; },
                [](const ZonedTime& z) { return std::pair<LocalTime, TimeZone>(z.zonedTimeToLocalTime, z.zonedTimeZone); },
                pairOf(localTimeFormat(fday, ftod), timeOffsetFormat(fe)));
}

// The text is read as a local time and then placed in the zone utc(), with writing going the
// opposite way, so no offset is ever parsed.
Format<UTCTime> utcTimeFormat(const Format<Day>& fday, const Format<TimeOfDay>& ftod) {
  return isoMap([](const LocalTime& l) { return localTimeToUTC(utc(), l); },
                [](const UTCTime& u) { return utcToLocalTime(utc(), u); }, withUTCDesignator(localTimeFormat(fday, ftod)));
}

// ---- durations and intervals ----

Format<CalendarDiffDays> durationDaysFormat() {
  // Every designator drops out at zero, so a zero duration would be written as a bare P. The
  // special case writes P0D instead.
  static const Format<CalendarDiffDays> f =
      keepRight(lit(U"P"), specialCaseShowFormat(std::pair<CalendarDiffDays, String>({Integer(0), Integer(0)}, U"0D"), daysDesigs()));
  return f;
}

Format<CalendarDiffTime> durationTimeFormat() {
  static const Format<CalendarDiffTime> f = [] {
    Format<TimeParts> designators =
        pairOf(designator<Int>(U'H', false), pairOf(designator<Int>(U'M', false), designator<Pico>(U'S', true)));
    // The T disappears with the time part when hours, minutes and seconds are all zero. Otherwise
    // it is what separates the two uses of M: P1MT1M is one month and one minute.
    Format<TimeParts> timePart = optionalFormat(TimeParts(0, {0, Pico()}), keepRight(lit(U"T"), designators));
    Format<CalendarDiffTime> body = withTimeParts(pairOf(daysDesigs(), timePart));
    CalendarDiffTime zero{Integer(0), NominalDiffTime()};
    return keepRight(lit(U"P"), specialCaseShowFormat(std::pair<CalendarDiffTime, String>(zero, U"0D"), body));
  }();
  return f;
}

Format<CalendarDiffDays> alternativeDurationDaysFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) {
    // Each field is clipped to its own range, since this form has fixed digit positions.
    // P0001-02-25 reads as 14 months and 25 days; there is no weeks field.
    Format<Integer> years = clipped(integerFormat<Integer>(NegSign, 4), Integer(0), Integer(9999));
    Format<Integer> months = clipped(integerFormat<Integer>(NegSign, 2), Integer(0), Integer(12));
    Format<Integer> days = clipped(integerFormat<Integer>(NegSign, 2), Integer(0), Integer(30));
    return isoMap(
        [](const std::pair<Integer, std::pair<Integer, Integer>>& p) {
          return CalendarDiffDays{p.first * Integer(12) + p.second.first, p.second.second};
        },
        [](const CalendarDiffDays& d) {
          return std::pair<Integer, std::pair<Integer, Integer>>(quot(d.cdMonths, Integer(12)),
                                                                 {rem(d.cdMonths, Integer(12)), d.cdDays});
        },
        keepRight(lit(U"P"), separated(e, U"-", years, separated(e, U"-", months, days))));
  });
}

Format<CalendarDiffTime> alternativeDurationTimeFormat(FormatExtension fe) {
  return byExtension(fe, [](FormatExtension e) {
    Format<Int> hours = clipped(integerFormat<Int>(NegSign, 2), Int{0}, Int{24});
    Format<Int> minutes = clipped(integerFormat<Int>(NegSign, 2), Int{0}, Int{60});
    Format<Pico> seconds = clipped(decimalFormat<Pico>(NegSign, 2), Pico(), Pico::fromInteger(Integer(60)));
    Format<TimeParts> time = withTimeDesignator(separated(e, U":", hours, separated(e, U":", minutes, seconds)));
    // The leading P comes from the days format, so it must not be added again here.
    return withTimeParts(pairOf(alternativeDurationDaysFormat(e), time));
  });
}

namespace detail {
// Reuses the designator reader with the slash as its closing letter, so R5/ reads as 5 and the
// slash is already consumed when the next part starts.
Format<Int> recurrenceCountFormat() {
  static const Format<Int> f = [] {
    Format<Int> count = keepLeft(integerFormat<Int>(NoSign, std::nullopt), lit(U"/"));
    return keepRight(lit(U"R"), Format<Int>(count.writer(), letterAfterDigits<Int>(U'/', false), detail::FromPush{}));
  }();
  return f;
}
}  // namespace detail

// ---- the class ----

const Format<Day>& ISO8601<Day>::iso8601Format() {
  // Returned by reference to a static that lives for the rest of the program. The formats below
  // that build on this one call it during their own initialisation, so construction order takes
  // care of itself.
  static const Format<Day> f = calendarFormat(ExtendedFormat);
  return f;
}
const Format<TimeOfDay>& ISO8601<TimeOfDay>::iso8601Format() {
  static const Format<TimeOfDay> f = timeOfDayFormat(ExtendedFormat);
  return f;
}
const Format<TimeZone>& ISO8601<TimeZone>::iso8601Format() {
  static const Format<TimeZone> f = timeOffsetFormat(ExtendedFormat);
  return f;
}
const Format<LocalTime>& ISO8601<LocalTime>::iso8601Format() {
  static const Format<LocalTime> f = localTimeFormat(ISO8601<Day>::iso8601Format(), ISO8601<TimeOfDay>::iso8601Format());
  return f;
}
const Format<ZonedTime>& ISO8601<ZonedTime>::iso8601Format() {
  static const Format<ZonedTime> f =
      zonedTimeFormat(ISO8601<Day>::iso8601Format(), ISO8601<TimeOfDay>::iso8601Format(), ExtendedFormat);
  return f;
}
const Format<UTCTime>& ISO8601<UTCTime>::iso8601Format() {
  static const Format<UTCTime> f = utcTimeFormat(ISO8601<Day>::iso8601Format(), ISO8601<TimeOfDay>::iso8601Format());
  return f;
}
const Format<CalendarDiffDays>& ISO8601<CalendarDiffDays>::iso8601Format() {
  static const Format<CalendarDiffDays> f = durationDaysFormat();
  return f;
}
const Format<CalendarDiffTime>& ISO8601<CalendarDiffTime>::iso8601Format() {
  static const Format<CalendarDiffTime> f = durationTimeFormat();
  return f;
}

// ---- the direct reading of the common UTC form ----

namespace detail {

namespace {
// The value of the two ASCII digits at s[i], or -1.
inline Int twoDigits(std::u32string_view s, std::size_t i) noexcept {
  // Reads two characters without a bounds check, so the caller must ensure that i + 1 is inside
  // the text.
  const char32_t a = s[i], b = s[i + 1];
  if (!isAsciiDigit(a) || !isAsciiDigit(b)) return -1;
  return static_cast<Int>(a - U'0') * 10 + static_cast<Int>(b - U'0');
}
}  // namespace

// "yyyy-mm-ddThh:mm:ss[(.|,)digits]Z" with an unsigned four-digit year, read with the same
// value functions as the format: such a text has exactly one complete reading, so the
// value is the one the format gives. Any other text, and any reading the value functions
// refuse, gives nothing and is left to the format.
std::optional<UTCTime> iso8601UTCTimeDirect(std::u32string_view s) {
  constexpr std::size_t kWhole = 19;  // up to the end of the whole seconds
  // The length test comes first because back() and the fixed indexes below depend on it. The
  // shortest accepted text has 20 characters, the last being Z.
  if (s.size() < kWhole + 1 || s.back() != U'Z') return std::nullopt;
  if (s[4] != U'-' || s[7] != U'-' || s[10] != U'T' || s[13] != U':' || s[16] != U':') return std::nullopt;
  const Int y1 = twoDigits(s, 0), y2 = twoDigits(s, 2);
  const Int month = twoDigits(s, 5), day = twoDigits(s, 8);
  const Int hour = twoDigits(s, 11), minute = twoDigits(s, 14);
  // Valid values are 0 to 99 and a failure is -1, so the combined bits are negative exactly when
  // one of them failed. The seconds are only checked here; their digits are converted later along
  // with the fraction.
  if ((y1 | y2 | month | day | hour | minute) < 0 || twoDigits(s, 17) < 0) return std::nullopt;
  std::u32string_view fraction;
  // A text of exactly 20 characters has its Z right after the seconds and leaves the fraction
  // empty.
  if (s.size() > kWhole + 1) {
    if (s[kWhole] != U'.' && s[kWhole] != U',') return std::nullopt;
    // Drops the separator and the Z. For a text of 23 characters ending in 09.25Z the length is 23
    // - 19 - 2 = 2, leaving 25. With 21 characters the fraction is empty and the text is refused.
    fraction = s.substr(kWhole + 1, s.size() - kWhole - 2);
    if (fraction.empty()) return std::nullopt;
    for (char32_t c : fraction)
      if (!isAsciiDigit(c)) return std::nullopt;
  }
  std::optional<Day> d = fromGregorianValid(Integer(y1 * 100 + y2), month, day);
  if (!d) return std::nullopt;
  // Whole and fractional digits are turned into picosecond units together, with 12 decimal places,
  // so no floating point is involved.
  const Pico second = Pico::fromUnits(fixedUnitsFromDigits(s.substr(17, 2), fraction, 12));
  std::optional<TimeOfDay> tod = isoMakeTimeOfDayValid(hour, minute, second);
  if (!tod) return std::nullopt;
  return localTimeToUTC(utc(), LocalTime{std::move(*d), std::move(*tod)});
}

}  // namespace detail

}  // namespace horolo
