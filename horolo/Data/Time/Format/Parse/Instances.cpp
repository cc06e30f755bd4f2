/*
 * Turns the (letter, text) pairs read by a pattern into days, times, zones and durations, giving
 * nothing when a text it uses does not read or is out of range. Calendar values go through a list
 * of day components from which the year and the day are then chosen, while clock and zone values
 * are folded over the pairs in order, so a later field acts on what earlier ones left. The larger
 * builders combine the smaller ones and stop at the first that fails. A second set of builders
 * works on the input's digits directly and must agree with the first; there, an empty result can
 * also mean that the reading is left to the general builders.
 */
#include <horolo/Data/Time/Format/Parse/Instances.hpp>

#include <horolo/Data/Time/Calendar/MonthDay.hpp>
#include <horolo/Data/Time/Calendar/OrdinalDate.hpp>
#include <horolo/Data/Time/Calendar/WeekDate.hpp>
#include <horolo/Data/Time/Clock/POSIX.hpp>
#include <string>

#include <platform/Data/Char.hpp>
#include <platform/Text/Read.hpp>

namespace horolo {

namespace {

using Tag = DayComponent::Tag;

// ASCII digits only: the callers subtract U'0' to get the value, which would be wrong for the
// digits of other scripts.
bool isDigitChar(Char c) { return c >= U'0' && c <= U'9'; }

// The text without surrounding white space.
std::u32string_view trimmed(const String& s) {
  // The result is a view into s, so s must outlive it.
  std::u32string_view v(s);
  while (!v.empty() && platform::isSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && platform::isSpace(v.back())) v.remove_suffix(1);
  return v;
}

// A plain spelling: an optional minus and one or more digits.
bool plainNumber(std::u32string_view v) {
  std::size_t i = (!v.empty() && v[0] == U'-') ? 1 : 0;
  // Refuses the empty text and a lone "-", so a text that passes has at least one digit to
  // convert.
  if (i >= v.size()) return false;
  for (; i < v.size(); ++i)
    if (!isDigitChar(v[i])) return false;
  return true;
}

// The number of a whole text; other spellings go to the platform's reader.
std::optional<Integer> readInteger(const String& s) {
  std::u32string_view v = trimmed(s);
  // The reader is given the untrimmed text and alone decides which further spellings count as
  // numbers.
  if (!plainNumber(v)) return platform::readMaybe<Integer>(s);
  const bool negative = v[0] == U'-';
  if (negative) v.remove_prefix(1);
  Integer r;
  // Eighteen digits are at most 999,999,999,999,999,999, which fits a 64-bit integer, so the sum
  // needs no overflow check. The minus is already removed and does not count here.
  if (v.size() <= 18) {
    Int small = 0;
    for (char32_t c : v) small = small * 10 + static_cast<Int>(c - U'0');
    r = Integer(small);
  } else {
    // Long numerals go through the big-integer library's subquadratic conversion.
    std::string digits(v.size(), '0');
    // The narrowing loses nothing, as plainNumber has let only ASCII digits through; the unchecked
    // dereference below relies on the same fact.
    for (std::size_t i = 0; i < v.size(); ++i) digits[i] = static_cast<char>(v[i]);
    r = *Integer::parseDecimal(digits);
  }
  return negative ? -r : r;
}

// As readInteger, for a 64-bit field: a number that does not fit gives nothing.
std::optional<Int> readInt(const String& s) {
  std::u32string_view v = trimmed(s);
  // The size still includes a minus here, so a negative number of eighteen digits takes the longer
  // way below, with the same result.
  if (plainNumber(v) && v.size() <= 18) {
    const bool negative = v[0] == U'-';
    Int r = 0;
    for (std::size_t i = negative ? 1 : 0; i < v.size(); ++i) r = r * 10 + static_cast<Int>(v[i] - U'0');
    return negative ? -r : r;
  }
  std::optional<Integer> big = readInteger(s);
  if (!big) return std::nullopt;
  return big->toInt();
}

// Seconds with up to twelve fraction digits: "-"? digits ("." digits?)?; more fraction
// digits, or any other spelling, give nothing.
std::optional<platform::Pico> readSeconds(const String& s) {
  std::u32string_view v = trimmed(s);
  bool negative = false;
  if (!v.empty() && v[0] == U'-') {
    negative = true;
    v.remove_prefix(1);
  }
  // Without a dot, find gives npos and the whole text is taken as the integer part.
  std::size_t dot = v.find(U'.');
  std::u32string_view whole = v.substr(0, dot);
  std::u32string_view frac = dot == std::u32string_view::npos ? std::u32string_view() : v.substr(dot + 1);
  // "5." reads as five seconds, but ".5" gives nothing because the integer part must have a digit.
  if (whole.empty() || frac.size() > 12) return std::nullopt;
  for (Char c : whole)
    if (!isDigitChar(c)) return std::nullopt;
  for (Char c : frac)
    if (!isDigitChar(c)) return std::nullopt;
  String digits(whole);
  digits.append(frac);
  // Padding the fraction to twelve digits makes the joined digits a count of picoseconds: "1.5"
  // becomes "15" and eleven zeros, which is 1,500,000,000,000.
  digits.append(12 - frac.size(), U'0');
  std::optional<Integer> units = readInteger(digits);
  if (!units) return std::nullopt;
  // The sign is applied to the joined count, so "-0.5" keeps its minus although its integer part
  // is zero.
  return platform::Pico::fromUnits(negative ? -*units : *units);
}

// Maps one character to one character, so the length stays the same.
String upper(const String& s) {
  String u = s;
  for (Char& c : u) c = platform::toUpper(c);
  return u;
}

// The position of the name among the chosen names of the list, without regard to case.
std::optional<Int> findName(const std::vector<std::pair<String, String>>& list, bool full, const String& text) {
  // The result is zero-based, and when two names are equal apart from case the earlier one wins.
  const String key = upper(text);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (upper(full ? list[i].first : list[i].second) == key) return static_cast<Int>(i);
  return std::nullopt;
}

// Both bounds are inclusive, and an absent value stays absent, so a failed read and a value out of
// range look the same to the caller.
std::optional<Int> inRange(std::optional<Int> v, Int lo, Int hi) {
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// The last component of each kind wins. A missing year of the century counts as 70, and a missing
// century is 19 from 69 upwards and 20 below: 69 gives 1969, 68 gives 2068, and no year at all
// gives 1970. A century of 20 alone gives 2070.
Integer yearOf(const std::vector<DayComponent>& cs) {
  std::optional<Integer> d, c;
  for (const DayComponent& x : cs) {
    if (x.tag == Tag::DCCenturyYear) d = x.big;
    if (x.tag == Tag::DCCentury) c = x.big;
  }
  Integer yc = d.value_or(Integer(70));
  Integer cc = c ? *c : (yc >= Integer(69) ? Integer(19) : Integer(20));
  return Integer(100) * cc + yc;
}

// The last value wins when a component is repeated, as in yearOf.
std::optional<Int> lastOf(const std::vector<DayComponent>& cs, Tag tag) {
  std::optional<Int> v;
  for (const DayComponent& x : cs)
    if (x.tag == tag) v = x.value;
  return v;
}

// An Integer, so that products with large day or hour counts cannot overflow.
Integer picosPerSecond() { return Integer(1'000'000'000'000); }

// The three duration sums; each absent when a value it uses does not read. A count sum
// takes the letter `scaled` times `factor` and the letters `a` and `b` once.
std::optional<Integer> countSum(const Specifiers& pairs, Char scaled, Int factor, Char a, Char b) {
  // The total starts at zero, so pairs with none of the three letters give zero rather than
  // nothing. Other letters are skipped unread, and repeated letters add up.
  Integer total;
  for (const auto& [c, t] : pairs) {
    if (c != scaled && c != a && c != b) continue;
    std::optional<Integer> v = readInteger(t);
    if (!v) return std::nullopt;
    total = total + (c == scaled ? Integer(factor) * *v : *v);
  }
  return total;
}
// Years count twelve months each: y "2" with B "3" gives 27.
std::optional<Integer> monthCount(const Specifiers& pairs) { return countSum(pairs, U'y', 12, U'b', U'B'); }
// Weeks count seven days each: w "1" with D "3" gives 10.
std::optional<Integer> dayCount(const Specifiers& pairs) { return countSum(pairs, U'w', 7, U'd', U'D'); }
// Each field carries its own sign and only s and S may have a fraction. An h of "1", an m of "30"
// and an s of "1.5" sum to 5401.5 seconds, in picoseconds, while "-1" and "30" for h and m give
// minus thirty minutes.
std::optional<Integer> picoCount(const Specifiers& pairs) {
  Integer total;
  for (const auto& [c, t] : pairs) {
    if (c == U'h' || c == U'H' || c == U'm' || c == U'M') {
      std::optional<Integer> v = readInteger(t);
      if (!v) return std::nullopt;
      total = total + Integer(c == U'h' || c == U'H' ? 3600 : 60) * picosPerSecond() * *v;
    } else if (c == U's' || c == U'S') {
      std::optional<platform::Pico> v = readSeconds(t);
      if (!v) return std::nullopt;
      total = total + v->units();
    }
  }
  return total;
}
// A day is always 86,400 seconds here. Year and month letters play no part, so callers that want
// them must take monthCount separately.
std::optional<Integer> durationPicos(const Specifiers& pairs) {
  std::optional<Integer> days = dayCount(pairs);
  if (!days) return std::nullopt;
  std::optional<Integer> ps = picoCount(pairs);
  if (!ps) return std::nullopt;
  return *days * Integer(86400) * picosPerSecond() + *ps;
}

// The offset of a military zone letter in hours.
std::optional<Int> militaryHours(Char c) {
  if (c >= U'A' && c <= U'I') return static_cast<Int>(c - U'A') + 1;
  if (c >= U'K' && c <= U'M') return static_cast<Int>(c - U'K') + 10;
  if (c >= U'N' && c <= U'Y') return -(static_cast<Int>(c - U'N') + 1);
  if (c == U'Z') return 0;
  return std::nullopt;
}

}  // namespace

ReadP<String> detail::TimeSpecifiers::parseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> p, Char c) {
  return timeParseTimeSpecifier(l, p, c);
}
ReadP<String> detail::DurationSpecifiers::parseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> p,
                                                             Char c) {
  return durationParseTimeSpecifier(l, p, c);
}

// The components keep the order of the pairs, which buildDay needs because its first deciding
// component wins. Letters without a date meaning are skipped, but one unreadable date text fails
// the whole list, even if its value would not have been used.
std::optional<std::vector<DayComponent>> makeDayComponents(const TimeLocale& locale, const Specifiers& pairs) {
  std::vector<DayComponent> cs;
  cs.reserve(2 * pairs.size());  // a year gives two components
  for (const auto& [c, t] : pairs) {
    switch (c) {
      case U'C': case U'f': {
        auto v = readInteger(t);
        if (!v) return std::nullopt;
        cs.push_back(DCCentury(*v));
        break;
      }
      case U'Y': case U'G': {
        auto v = readInteger(t);
        if (!v) return std::nullopt;
        // A full year is split so that it mixes with separate century and year letters: 2024 gives
        // century 20 and year 24, and yearOf joins them again.
        cs.push_back(DCCentury(div100(*v)));
        cs.push_back(DCCenturyYear(mod100(*v)));
        break;
      }
      case U'y': case U'g': {
        auto v = readInteger(t);
        if (!v) return std::nullopt;
        cs.push_back(DCCenturyYear(*v));
        break;
      }
      case U'B': case U'b': {
        auto i = findName(locale.months, c == U'B', t);
        if (!i) return std::nullopt;
        // The list position is zero-based and months count from 1.
        cs.push_back(DCYearMonth(*i + 1));
        break;
      }
      case U'm': {
        auto v = inRange(readInt(t), 1, 12);
        if (!v) return std::nullopt;
        cs.push_back(DCYearMonth(*v));
        break;
      }
      case U'd': case U'e': {
        auto v = inRange(readInt(t), 1, 31);
        if (!v) return std::nullopt;
        cs.push_back(DCMonthDay(*v));
        break;
      }
      case U'j': {
        // Only the widest range is checked here. Whether the year really has a day 366 is decided
        // in buildDay, once the year is known; the same holds for day 31 of a month.
        auto v = inRange(readInt(t), 1, 366);
        if (!v) return std::nullopt;
        cs.push_back(DCYearDay(*v));
        break;
      }
      case U'V': case U'U': case U'W': {
        // ISO weeks start at 1, while the other two counts have a week 0 for the days before the
        // year's first Sunday or Monday.
        auto v = inRange(readInt(t), c == U'V' ? 1 : 0, 53);
        if (!v) return std::nullopt;
        cs.push_back(DCYearWeek(c == U'V' ? ISOWeek : c == U'U' ? SundayWeek : MondayWeek, *v));
        break;
      }
      case U'u': {
        auto v = inRange(readInt(t), 1, 7);
        if (!v) return std::nullopt;
        cs.push_back(DCWeekDay(*v));
        break;
      }
      case U'w': {
        auto v = inRange(readInt(t), 0, 6);
        if (!v) return std::nullopt;
        // Week days are kept as Monday 1 to Sunday 7, so this letter's Sunday, 0, becomes 7.
        cs.push_back(DCWeekDay(*v == 0 ? 7 : *v));
        break;
      }
      case U'A': case U'a': {
        auto i = findName(locale.wDays, c == U'A', t);
        if (!i) return std::nullopt;
        // The locale's list is taken to start with Sunday: position 0 becomes 7 and the others
        // already match.
        cs.push_back(DCWeekDay(*i == 0 ? 7 : *i));
        break;
      }
      default: break;
    }
  }
  return cs;
}

// The first month, day of year or week in the list decides how the day is found, and later ones
// are ignored. With a month before a day of year, the month is used with the day of the month.
// With none of them the month is January, so a year alone gives its first day.
std::optional<Day> buildDay(const TimeLocale& locale, const Specifiers& pairs) {
  auto cs = makeDayComponents(locale, pairs);
  if (!cs) return std::nullopt;
  const Integer year = yearOf(*cs);
  auto byMonth = [&](Int m) -> std::optional<Day> {
    Int d = lastOf(*cs, Tag::DCMonthDay).value_or(1);
    // This is where a day the month lacks, such as 30 February, is turned away; the leap year
    // matters for the 29th.
    auto yd = monthAndDayToDayOfYearValid(isLeapYear(year), m, d);
    if (!yd) return std::nullopt;
    return fromOrdinalDateValid(year, *yd);
  };
  for (const DayComponent& x : *cs) {
    switch (x.tag) {
      case Tag::DCYearMonth: return byMonth(x.value);
      case Tag::DCYearDay: return fromOrdinalDateValid(year, x.value);
      case Tag::DCYearWeek: {
        // Without a week day the Thursday is taken, the day that always lies in the year its ISO
        // week belongs to.
        Int wd = lastOf(*cs, Tag::DCWeekDay).value_or(4);
        switch (x.weekType) {
          case ISOWeek: return fromWeekDateValid(year, x.value, wd);
          // Sunday-start weeks count Sunday as 0, so 7 is turned back to 0 and the other days
          // stay.
          case SundayWeek: return fromSundayStartWeekValid(year, x.value, wd % 7);
          case MondayWeek: return fromMondayStartWeekValid(year, x.value, wd);
        }
        return std::nullopt;
      }
      default: break;
    }
  }
  return byMonth(1);
}

// Only a month component counts here, the first one, with January as the default. Days and weeks
// are ignored, yet their texts must still be valid for makeDayComponents to succeed.
std::optional<Month> buildMonth(const TimeLocale& locale, const Specifiers& pairs) {
  auto cs = makeDayComponents(locale, pairs);
  if (!cs) return std::nullopt;
  const Integer year = yearOf(*cs);
  for (const DayComponent& x : *cs)
    if (x.tag == Tag::DCYearMonth) return fromYearMonthValid(year, x.value);
  return YearMonth(year, 1);
}

std::optional<TimeOfDay> buildTimeOfDay(const TimeLocale& locale, const Specifiers& pairs) {
  Int hour = 0, minute = 0;
  Integer picos;
  const Integer second = picosPerSecond();
  // Replaces the fraction and keeps the whole seconds. The digits are cut or padded to twelve:
  // "25" becomes 250,000,000,000 picoseconds, a quarter of a second, and digits past the twelfth
  // are dropped without rounding.
  auto setFraction = [&](const String& t) {
    String digits = t.substr(0, std::min<std::size_t>(t.size(), 12));
    digits.append(12 - digits.size(), U'0');
    Integer f = readInteger(digits).value_or(Integer());
    picos = div(picos, second) * second + f;
  };
  for (const auto& [c, t] : pairs) {
    switch (c) {
      case U'H': case U'k': {
        auto v = inRange(readInt(t), 0, 23);
        if (!v) return std::nullopt;
        hour = *v;
        break;
      }
      case U'I': case U'l': {
        auto v = inRange(readInt(t), 1, 12);
        if (!v) return std::nullopt;
        hour = *v;
        break;
      }
      case U'M': {
        auto v = inRange(readInt(t), 0, 59);
        if (!v) return std::nullopt;
        minute = *v;
        break;
      }
      case U'S': {
        auto v = readInteger(t);
        // Sixty is allowed, for a leap second.
        if (!v || *v < Integer(0) || *v > Integer(60)) return std::nullopt;
        // Sets the whole count, fraction included, so a fraction letter has to come after the
        // seconds to have an effect.
        picos = *v * second;
        break;
      }
      case U'q': setFraction(t); break;
      case U'Q':
        // An empty text leaves the seconds as they are, whereas setFraction would clear the
        // fraction.
        if (!t.empty()) setFraction(t);
        break;
      case U'p': case U'P': {
        const String u = upper(t);
        // Works on the hour read so far, so the hour must come first in the pattern. The first
        // half turns 12 into 0; the second turns 3 into 15 and leaves 12 and later hours alone.
        if (u == locale.amPm.first) hour = hour % 12;
        else if (u == locale.amPm.second) hour = hour < 12 ? hour + 12 : hour;
        else return std::nullopt;
        break;
      }
      default: break;
    }
  }
  return TimeOfDay{hour, minute, platform::Pico::fromUnits(std::move(picos))};
}

// Takes "+0530" or "+05:30", both 330 minutes. The sign covers hours and minutes together, so
// "-0530" is -330. Any other length or sign gives nothing, which buildTimeZone uses to tell an
// offset from a name.
std::optional<Int> zoneOffsetMinutes(const String& text) {
  String hh, mm;
  if (text.size() == 5) {
    hh = text.substr(1, 2);
    mm = text.substr(3, 2);
  } else if (text.size() == 6 && text[3] == U':') {
    hh = text.substr(1, 2);
    mm = text.substr(4, 2);
  } else {
    return std::nullopt;
  }
  Int sign;
  if (text[0] == U'+') sign = 1;
  else if (text[0] == U'-') sign = -1;
  else return std::nullopt;
  auto h = readInt(hh);
  auto m = readInt(mm);
  if (!h || !m) return std::nullopt;
  // Two characters each: the magnitudes stay far from overflow.
  return sign * (*h * 60 + *m);
}

// A z field changes only the offset and keeps a name already set, whereas a Z field replaces the
// whole zone. The order of the two therefore matters: an offset read before a name is lost.
std::optional<TimeZone> buildTimeZone(const TimeLocale& locale, const Specifiers& pairs) {
  TimeZone zone{0, false, String()};
  for (const auto& [c, t] : pairs) {
    if (c == U'z') {
      auto m = zoneOffsetMinutes(t);
      if (!m) return std::nullopt;
      zone.timeZoneMinutes = *m;
    } else if (c == U'Z') {
      if (auto m = zoneOffsetMinutes(t)) {
        zone = TimeZone{*m, false, String()};
        continue;
      }
      const String u = upper(t);
      bool found = false;
      // The locale's zones come before the built-in names, so a locale can give its own meaning to
      // "UTC" or to a single letter. The first entry with the name wins.
      for (const TimeZone& k : locale.knownTimeZones) {
        if (k.timeZoneName == u) {
          zone = k;
          found = true;
          break;
        }
      }
      if (found) continue;
      if (t == U"UTC") {
        zone = TimeZone{0, false, String(U"UTC")};
        continue;
      }
      if (t.size() == 1) {
        const Char l = platform::toUpper(t[0]);
        if (auto h = militaryHours(l)) {
          // A letter in either case is stored in upper case: "b" gives 120 minutes and the name
          // "B".
          zone = TimeZone{*h * 60, false, String(1, l)};
          continue;
        }
      }
      return std::nullopt;
    }
  }
  return zone;
}

// Both parts see all the pairs and each picks out its own letters.
std::optional<LocalTime> buildLocalTime(const TimeLocale& locale, const Specifiers& pairs) {
  auto day = buildDay(locale, pairs);
  if (!day) return std::nullopt;
  auto tod = buildTimeOfDay(locale, pairs);
  if (!tod) return std::nullopt;
  return LocalTime{std::move(*day), std::move(*tod)};
}

std::optional<ZonedTime> buildZonedTime(const TimeLocale& locale, const Specifiers& pairs) {
  auto day = buildDay(locale, pairs);
  if (!day) return std::nullopt;
  auto tod = buildTimeOfDay(locale, pairs);
  if (!tod) return std::nullopt;
  auto zone = buildTimeZone(locale, pairs);
  if (!zone) return std::nullopt;
  // Built in full before the epoch seconds are looked at, since those need the zone and the
  // fraction. The date and time fields must thus be valid even when an s field replaces them.
  ZonedTime z{LocalTime{std::move(*day), std::move(*tod)}, std::move(*zone)};
  for (const auto& [c, t] : pairs) {
    if (c != U's') continue;
    auto n = readInteger(t);
    if (!n) return std::nullopt;
    const Integer& secPicos = z.zonedTimeToLocalTime.localTimeOfDay.todSec.units();
    // Keeps only the part below one second, so epoch seconds "0" with a fraction of "5" give half
    // a second after the epoch. It is computed before the local time it comes from is overwritten.
    Integer frac = mod(secPicos, picosPerSecond());
    NominalDiffTime posix = NominalDiffTime::fromPicoseconds(*n * picosPerSecond() + frac);
    // The count is an instant in UTC, so it is shown in the zone that was read, and the local date
    // may differ from the UTC date.
    z.zonedTimeToLocalTime = utcToLocalTime(z.zonedTimeZone, posixSecondsToUTCTime(posix));
  }
  return z;
}

std::optional<UTCTime> buildUTCTime(const TimeLocale& locale, const Specifiers& pairs) {
  auto z = buildZonedTime(locale, pairs);
  if (!z) return std::nullopt;
  return zonedTimeToUTC(*z);
}

std::optional<UniversalTime> buildUniversalTime(const TimeLocale& locale, const Specifiers& pairs) {
  auto l = buildLocalTime(locale, pairs);
  if (!l) return std::nullopt;
  // Longitude zero, so the local time is taken as time at the prime meridian.
  return localTimeToUT1(platform::Rational(0), *l);
}

std::optional<DiffTime> buildDiffTime(const TimeLocale&, const Specifiers& pairs) {
  auto ps = durationPicos(pairs);
  if (!ps) return std::nullopt;
  return DiffTime::fromPicoseconds(std::move(*ps));
}
std::optional<NominalDiffTime> buildNominalDiffTime(const TimeLocale&, const Specifiers& pairs) {
  auto ps = durationPicos(pairs);
  if (!ps) return std::nullopt;
  return NominalDiffTime::fromPicoseconds(std::move(*ps));
}
// Months and days stay separate because a month has no fixed number of days.
std::optional<CalendarDiffDays> buildCalendarDiffDays(const TimeLocale&, const Specifiers& pairs) {
  auto months = monthCount(pairs);
  if (!months) return std::nullopt;
  auto days = dayCount(pairs);
  if (!days) return std::nullopt;
  return CalendarDiffDays{std::move(*months), std::move(*days)};
}
// Years and months go into the month count, and weeks, days and clock letters into the time: one
// year and one day give 12 months and 86,400 seconds.
std::optional<CalendarDiffTime> buildCalendarDiffTime(const TimeLocale&, const Specifiers& pairs) {
  auto months = monthCount(pairs);
  if (!months) return std::nullopt;
  auto ps = durationPicos(pairs);
  if (!ps) return std::nullopt;
  return CalendarDiffTime{std::move(*months), NominalDiffTime::fromPicoseconds(std::move(*ps))};
}

// ---- direct building ----

namespace {

using detail::DirectField;
using detail::DirectReading;

// A numeric field's value when plainly readable: the digits of the input, at most 18 of
// them (readInt and readInteger give the same number for these).
std::optional<Int> fieldInt(std::u32string_view in, const DirectField& f) {
  // A field that is not a run of the input has no digits to read here, so it is left to the
  // general builders.
  if (!f.spanned) return std::nullopt;
  const std::size_t n = f.to - f.from;
  if (n == 0 || n > 18) return std::nullopt;
  Int v = 0;
  // Relies on the span holding digits only, since each character is converted unchecked. With at
  // most eighteen of them the sum cannot overflow.
  for (std::size_t i = f.from; i < f.to; ++i) v = v * 10 + static_cast<Int>(in[i] - U'0');
  return f.minus ? -v : v;
}

// An empty result covers both a value out of range and one that fieldInt does not read, so it does
// not prove the input bad.
std::optional<Int> fieldIn(std::u32string_view in, const DirectField& f, Int lo, Int hi) {
  std::optional<Int> v = fieldInt(in, f);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// buildDay's value for the year, century, month, day-of-month and day-of-year letters; the
// names, weeks and week days are left to it.
std::optional<Day> directDay(std::u32string_view in, const DirectReading& r) {
  // For these the last field wins, as yearOf and lastOf have it. The decider below keeps the first
  // instead, and both rules must stay in step with buildDay.
  std::optional<Int> century, centuryYear, monthDay;
  // The first month or day of year decides how the day is built.
  std::optional<std::pair<Tag, Int>> decider;
  for (std::size_t i = 0; i < r.count; ++i) {
    const DirectField& f = r.fields[i];
    switch (f.letter) {
      case U'C': case U'f': {
        auto v = fieldInt(in, f);
        if (!v) return std::nullopt;
        century = v;
        break;
      }
      case U'Y': case U'G': {
        auto v = fieldInt(in, f);
        if (!v) return std::nullopt;
        century = div100(*v);
        centuryYear = mod100(*v);
        break;
      }
      case U'y': case U'g': {
        auto v = fieldInt(in, f);
        if (!v) return std::nullopt;
        centuryYear = v;
        break;
      }
      case U'm': {
        auto v = fieldIn(in, f, 1, 12);
        if (!v) return std::nullopt;
        if (!decider) decider.emplace(Tag::DCYearMonth, *v);
        break;
      }
      case U'd': case U'e': {
        auto v = fieldIn(in, f, 1, 31);
        if (!v) return std::nullopt;
        monthDay = v;
        break;
      }
      case U'j': {
        auto v = fieldIn(in, f, 1, 366);
        if (!v) return std::nullopt;
        if (!decider) decider.emplace(Tag::DCYearDay, *v);
        break;
      }
      case U'B': case U'b': case U'V': case U'U': case U'W': case U'u': case U'w': case U'A': case U'a':
        // These letters can change which day is meant, so skipping them like a time letter could
        // give a different day from buildDay.
        return std::nullopt;
      default: break;
    }
  }
  // The same defaults as in yearOf: 70 for the year, and the century split at 69.
  const Int yc = centuryYear.value_or(70);
  const Int cc = century ? *century : (yc >= 69 ? 19 : 20);
  // Computed as Integer because a century of up to eighteen digits times 100 can exceed 64 bits.
  const Integer year = Integer(100) * Integer(cc) + Integer(yc);
  if (decider && decider->first == Tag::DCYearDay) return fromOrdinalDateValid(year, decider->second);
  const Int m = decider ? decider->second : 1;
  auto yd = monthAndDayToDayOfYearValid(isLeapYear(year), m, monthDay.value_or(1));
  if (!yd) return std::nullopt;
  return fromOrdinalDateValid(year, *yd);
}

// The twelve-digit fraction of a %q or %Q text of digits.
std::optional<Int> directFraction(std::u32string_view t) {
  // Missing digits count as zeros, so "25" gives 250,000,000,000, and twelve digits always fit.
  Int f = 0;
  for (std::size_t k = 0; k < 12; ++k) {
    const Char c = k < t.size() ? t[k] : U'0';
    if (!isDigitChar(c)) return std::nullopt;
    f = f * 10 + static_cast<Int>(c - U'0');
  }
  // Digits past the twelfth do not change the value, but they must still be digits for this path
  // to answer.
  for (std::size_t k = 12; k < t.size(); ++k)
    if (!isDigitChar(t[k])) return std::nullopt;
  return f;
}

// buildTimeOfDay's value for the hour, minute, second and fraction letters; the day half
// letters are left to it.
std::optional<TimeOfDay> directTimeOfDay(std::u32string_view in, const DirectReading& r) {
  constexpr Int second = 1'000'000'000'000;
  // A plain 64-bit count is enough: sixty seconds and the largest fraction stay below
  // 61,000,000,000,000.
  Int hour = 0, minute = 0, picos = 0;
  for (std::size_t i = 0; i < r.count; ++i) {
    const DirectField& f = r.fields[i];
    switch (f.letter) {
      case U'H': case U'k': {
        auto v = fieldIn(in, f, 0, 23);
        if (!v) return std::nullopt;
        hour = *v;
        break;
      }
      case U'I': case U'l': {
        auto v = fieldIn(in, f, 1, 12);
        if (!v) return std::nullopt;
        hour = *v;
        break;
      }
      case U'M': {
        auto v = fieldIn(in, f, 0, 59);
        if (!v) return std::nullopt;
        minute = *v;
        break;
      }
      case U'S': {
        auto v = fieldIn(in, f, 0, 60);
        if (!v) return std::nullopt;
        picos = *v * second;
        break;
      }
      case U'q': case U'Q': {
        // The text index is used only for a field without a span. The view may point into the
        // reading's own texts, so it is valid only while r is.
        const std::u32string_view t = f.spanned ? in.substr(f.from, f.to - f.from) : std::u32string_view(r.texts[f.text]);
        if (f.letter == U'Q' && t.empty()) break;
        auto v = directFraction(t);
        if (!v) return std::nullopt;
        // Drops an earlier fraction and keeps the whole seconds; plain division is enough because
        // the count is never negative.
        picos = picos / second * second + *v;
        break;
      }
      // The day half depends on the locale's names, which are not available here.
      case U'p': case U'P': return std::nullopt;
      default: break;
    }
  }
  return TimeOfDay{hour, minute, platform::Pico::fromUnits(Integer(picos))};
}

std::optional<LocalTime> directLocalTime(std::u32string_view in, const DirectReading& r) {
  auto day = directDay(in, r);
  if (!day) return std::nullopt;
  auto tod = directTimeOfDay(in, r);
  if (!tod) return std::nullopt;
  return LocalTime{std::move(*day), std::move(*tod)};
}

// Neither a zone nor epoch seconds among the letters: the time is in UTC's offset.
bool zoneless(const DirectReading& r) {
  for (std::size_t i = 0; i < r.count; ++i) {
    const Char c = r.fields[i].letter;
    if (c == U'z' || c == U'Z' || c == U's') return false;
  }
  return true;
}

std::optional<ZonedTime> directZonedTime(std::u32string_view in, const DirectReading& r) {
  // An offset would have to be stored and epoch seconds would replace the local time, so either
  // one sends the reading to buildZonedTime.
  if (!zoneless(r)) return std::nullopt;
  auto local = directLocalTime(in, r);
  if (!local) return std::nullopt;
  return ZonedTime{std::move(*local), TimeZone{0, false, String()}};
}

}  // namespace

namespace detail {
std::optional<Day> DirectBuild<Day>::build(std::u32string_view in, const DirectReading& r) { return directDay(in, r); }
std::optional<TimeOfDay> DirectBuild<TimeOfDay>::build(std::u32string_view in, const DirectReading& r) {
  return directTimeOfDay(in, r);
}
// Zone letters do not stop this one, since a local time ignores them, as buildLocalTime does.
std::optional<LocalTime> DirectBuild<LocalTime>::build(std::u32string_view in, const DirectReading& r) {
  return directLocalTime(in, r);
}
std::optional<ZonedTime> DirectBuild<ZonedTime>::build(std::u32string_view in, const DirectReading& r) {
  return directZonedTime(in, r);
}
// At offset zero the local day is the UTC day and the day time is the time of day's
// picoseconds (a valid time of day carries no day over), as zonedTimeToUTC gives them.
std::optional<UTCTime> DirectBuild<UTCTime>::build(std::u32string_view in, const DirectReading& r) {
  if (!zoneless(r)) return std::nullopt;
  auto day = directDay(in, r);
  if (!day) return std::nullopt;
  auto tod = directTimeOfDay(in, r);
  if (!tod) return std::nullopt;
  // Hours and minutes become minutes and then picoseconds: 01:30:15 is 90 minutes and 15 seconds,
  // or 5,415,000,000,000,000. The largest value, at 23:59:60 and a fraction, is below 86,401
  // seconds and fits 64 bits.
  const Int picos = (tod->todHour * 60 + tod->todMin) * 60'000'000'000'000 + tod->todSec.units().toIntWrapping();
  return UTCTime{std::move(*day), DiffTime::fromPicoseconds(Integer(picos))};
}
std::optional<UniversalTime> DirectBuild<UniversalTime>::build(std::u32string_view in, const DirectReading& r) {
  auto l = directLocalTime(in, r);
  if (!l) return std::nullopt;
  // The same zero longitude as in buildUniversalTime, so both ways give the same value.
  return localTimeToUT1(platform::Rational(0), *l);
}
}  // namespace detail

}  // namespace horolo
