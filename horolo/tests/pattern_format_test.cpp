// The %-pattern formatter: directive syntax, padding rules and every type's letters.
#include "calendar_test_util.hpp"
#include "pattern_test_util.hpp"

namespace horolo::pattern_test {
namespace {

// Checks the text that %-patterns produce for dates, clock times, zones, combined times and
// durations. Most tests walk a table of patterns with literal expected text through fmt. The
// agreement tests instead rebuild the expected text from the pieces the formatter is made of: a
// directive is read, its letter's formatter is run with the padding and width found, and the case
// change is applied last. Comparing that with formatTime holds any quicker route for whole
// patterns or numeric fields to the same output.
struct Case {
  const char* pattern;
  const char* expected;
};

// 2024-03-04 is a Monday.
TEST(PatternFormatEngine, DirectiveSyntaxAndEngineLetters) {
  const Day monday = ymd(2024, 3, 4);
  // A directive cut off by the end of the pattern is copied as text. A letter the type has no
  // formatter for writes nothing, which is why a Day gives "[]" for hour, zone and date-time
  // letters. The engine's own letters take a width too: "%3t" is two spaces and a tab.
  const Case cases[] = {
      {"%", "%"}, {"%-", "%-"}, {"%5", "%5"}, {"%E", "%E"}, {"abc%", "abc%"},
      {"%%", "%"}, {"%5%", "    %"}, {"%05%", "0000%"}, {"%-5%", "    %"}, {"%^%", "%"},
      {"%t", "\t"}, {"%n", "\n"}, {"%3t", "  \t"},
      {"%a", "Mon"}, {"%^a", "MON"}, {"%#a", "mon"}, {"%6a", "   Mon"}, {"%06a", "000Mon"},
      {"%_^a", "a"},  // "_" is the modifier, "^" the (unknown) letter
      {"[%H%Z%c]", "[]"}, {"%Ed %EY", "04 2024"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt(c.pattern, monday), c.expected) << c.pattern;
}

TEST(PatternFormatEngine, PaddingResolution) {
  // Padded by default, width 2, zero: the day of month 7.
  const Day d = ymd(2024, 3, 7);
  // A width of 1 does not shrink the default of two digits, so "%1d" still gives "07". An explicit
  // width after "-" still pads, but with spaces: "%-3d" gives two spaces and a 7. 7 March is day
  // 31 + 29 + 7 = 67 of the leap year.
  const Case cases[] = {{"%d", "07"}, {"%-d", "7"}, {"%_d", " 7"}, {"%3d", "007"}, {"%-3d", "  7"},
                        {"%_3d", "  7"}, {"%1d", "07"}, {"%e", " 7"}, {"%0e", "07"}, {"%j", "067"}, {"%-j", "67"}};
  for (const Case& c : cases) EXPECT_EQ(fmt(c.pattern, d), c.expected) << c.pattern;
  // A width is a minimum here and never cuts digits off.
  EXPECT_EQ(fmt("%1Y", ymd(12345, 1, 1)), "12345");
}

TEST(PatternFormatEngine, HugeWidthsAndEndlessExpansionRaise) {
  const Day d = ymd(2024, 3, 7);
  // 65536 is the largest width accepted; one more raises.
  EXPECT_EQ(fmt("%65536%", d).size(), 65536u);
  EXPECT_EQ(errorOf([&] { fmt("%65537d", d); }), "formatTime: width too large: 65537");
  // This width has more digits than a 64-bit integer can hold, and must raise the same error
  // instead of wrapping to a small number.
  EXPECT_NE(errorOf([&] { fmt("%99999999999999999999999d", d); }).find("width too large"), std::string::npos);
  // An incomplete directive is text, whatever its digits.
  EXPECT_EQ(fmt("%99999999", d), "%99999999");
  TimeLocale loop = dl();
  // "%x" expands to the locale's date format, which now contains "%x" again, so only the limit on
  // nesting ends the expansion.
  loop.dateFmt = U"x%x";
  EXPECT_NE(errorOf([&] { formatTime(loop, U"%x", d); }).find("too deeply"), std::string::npos);
}

TEST(PatternFormatEngine, ShortNameListsRaiseAnIndexError) {
  TimeLocale shortLocale = dl();
  // With two month names left, March (index 2) is past the end while February (index 1) still
  // works. Monday fails likewise with a single weekday name, since the list begins with Sunday.
  shortLocale.months.resize(2);
  shortLocale.wDays.resize(1);
  EXPECT_NE(errorOf([&] { formatTime(shortLocale, U"%B", ymd(2024, 3, 1)); }), "<none>");
  EXPECT_NE(errorOf([&] { formatTime(shortLocale, U"%a", ymd(2024, 3, 4)); }), "<none>");
  EXPECT_EQ(u8(formatTime(shortLocale, U"%d %b", ymd(2024, 2, 1))), "01 Feb");
}

TEST(PatternFormatEngine, FixedPointHelpers) {
  // The integer part is padded on the left after the sign, so -5.25 becomes "-05.25". With NoPad
  // the fraction loses its trailing zeros, and a zero fraction takes the point away with it.
  const PadOption two = Pad(2, U'0');
  EXPECT_EQ(u8(showPaddedFixed(two, NoPad, pico("5.25"))), "05.25");
  EXPECT_EQ(u8(showPaddedFixed(two, NoPad, pico("5"))), "05");
  EXPECT_EQ(u8(showPaddedFixed(two, NoPad, pico("-5.25"))), "-05.25");
  // A fraction's width is exact, not a minimum: .25 is filled on the right to "250" at width 3 and
  // cut to "2" at width 1, without rounding.
  EXPECT_EQ(u8(showPaddedFixedFraction(Pad(3, U'0'), pico("5.25"))), "250");
  EXPECT_EQ(u8(showPaddedFixedFraction(Pad(3, U'0'), pico("5"))), "000");
  EXPECT_EQ(u8(showPaddedFixedFraction(Pad(1, U'0'), pico("5.25"))), "2");
  EXPECT_EQ(u8(showPaddedFixedFraction(Pad(0, U'0'), pico("5.25"))), "");
  EXPECT_EQ(u8(showPaddedFixedFraction(NoPad, pico("5.25"))), "25");
  EXPECT_EQ(u8(showPaddedFixedFraction(NoPad, pico("5"))), "");
}

TEST(PatternFormatDate, YearsCenturiesAndWeeks) {
  struct YCase {
    Int year;
    const char* pattern;
    const char* expected;
  };
  // Century and two-digit year split by floor division, so that 100 * century + rest gives back
  // the year: -5 is -1 and 95. The sign is not counted in the width, so "%4Y" writes "-0005".
  const YCase cases[] = {
      {5, "%Y", "5"}, {5, "%4Y", "0005"}, {5, "%0Y", "0005"}, {5, "%_Y", "   5"}, {-5, "%Y", "-5"},
      {-5, "%4Y", "-0005"}, {12345, "%4Y", "12345"}, {1999, "%C", "19"}, {5, "%C", "0"}, {-5, "%C", "-1"},
      {1999, "%y", "99"}, {5, "%y", "05"}, {-5, "%y", "95"},
  };
  for (const YCase& c : cases) EXPECT_EQ(fmt(c.pattern, ymd(c.year, 6, 1)), c.expected) << c.year << " " << c.pattern;
  // 2021-01-03 is a Sunday in ISO week 53 of 2020; before the year's first Sunday and Monday.
  const Day d = ymd(2021, 1, 3);
  // The day is a Sunday, so it opens week 01 when weeks start on Sunday, yet is still in week 00
  // when they start on Monday.
  const Case weeks[] = {{"%G %g %f %V %u %w", "2020 20 20 53 7 0"}, {"%U %W", "01 00"}, {"%A %a", "Sunday Sun"},
                        {"%B %b %h %m", "January Jan Jan 01"}};
  for (const Case& c : weeks) EXPECT_EQ(fmt(c.pattern, d), c.expected) << c.pattern;
  EXPECT_EQ(fmt("%U %W", ymd(2023, 1, 1)), "01 00");
}

TEST(PatternFormatDate, CompositesMonthsAndWeekdays) {
  const Day d = ymd(2024, 3, 5);
  // A width on a composite pads the expanded text as a whole: four spaces before the eight
  // characters of the date.
  const Case cases[] = {{"%D", "03/05/24"}, {"%F", "2024-03-05"}, {"%x", "03/05/24"}, {"%12D", "    03/05/24"},
                        {"%^B", "MARCH"}};
  for (const Case& c : cases) EXPECT_EQ(fmt(c.pattern, d), c.expected) << c.pattern;
  // A Month has no day, so "%d" writes nothing and the space before it ends the text.
  EXPECT_EQ(fmt("%Y-%m %B %b %C %y %d", YearMonth(Integer(2024), 3)), "2024-03 March Mar 20 24 ");
  // Sunday is 7 under "%u" but 0 under "%w"; the other weekdays have the same number in both.
  EXPECT_EQ(fmt("%u %w %A %a", Sunday), "7 0 Sunday Sun");
  EXPECT_EQ(fmt("%u %w %A %a", Monday), "1 1 Monday Mon");
}

TEST(PatternFormatTime, TimeOfDayLetters) {
  const Case early[] = {{"%H", "00"}, {"%k", " 0"}, {"%I", "12"}, {"%l", "12"}, {"%M", "05"}, {"%S", "07"},
                        {"%p", "AM"}, {"%P", "am"}, {"%R", "00:05"}, {"%T", "00:05:07"}, {"%r", "12:05:07 AM"},
                        {"%X", "00:05:07"}};
  for (const Case& c : early) EXPECT_EQ(fmt(c.pattern, hms(0, 5, "7")), c.expected) << c.pattern;
  EXPECT_EQ(fmt("%-I %p", hms(13, 0, "0")), "1 PM");
  EXPECT_EQ(fmt("%p", hms(12, 0, "0")), "PM");
  // Seconds are cut, not rounded; rounding would show 60 and look like a leap second.
  EXPECT_EQ(fmt("%S", hms(0, 0, "59.999999999999")), "59");
  EXPECT_EQ(fmt("%S%Q", hms(23, 59, "60.5")), "60.5");
  // The bare fraction has twelve digits, down to picoseconds. Padding goes on the right, since
  // zeros on the left would change the value.
  const Case frac[] = {{"%q", "500000000000"}, {"%3q", "500"}, {"%-q", "5"}, {"%Q", ".5"}, {"%3Q", ".500"},
                       {"%-Q", ".5"}, {"%_q", "5           "}};
  for (const Case& c : frac) EXPECT_EQ(fmt(c.pattern, hms(0, 0, "1.5")), c.expected) << c.pattern;
  // On a whole second "%Q" drops the point as well, unless a width asks for digits.
  EXPECT_EQ(fmt("%q|%Q|%3Q", hms(0, 0, "1")), "000000000000||.000");
  // The hour is written as stored, without a range check, and a time of day has no zone to write.
  EXPECT_EQ(fmt("%H %Ez %z", hms(25, 0, "0")), "25  ");
}

TEST(PatternFormatTime, ZoneLetters) {
  const TimeZone ist = minutesToTimeZone(330);
  // The width counts the characters after the sign, the colon included: "%7Ez" gives "0005:30"
  // behind the plus. A zone built from minutes alone has no name, so "%Z" falls back to the
  // offset.
  const Case cases[] = {{"%z", "+0530"}, {"%Ez", "+05:30"}, {"%-z", "+530"}, {"%-Ez", "+5:30"}, {"%_z", "+ 530"},
                        {"%6z", "+000530"}, {"%7Ez", "+0005:30"}, {"%Z", "+0530"}, {"%EZ", "+05:30"}};
  for (const Case& c : cases) EXPECT_EQ(fmt(c.pattern, ist), c.expected) << c.pattern;
  EXPECT_EQ(fmt("%z", minutesToTimeZone(-300)), "-0500");
  EXPECT_EQ(fmt("%z", minutesToTimeZone(0)), "+0000");
  const TimeZone est{-300, false, U"EST"};
  EXPECT_EQ(fmt("%Z|%6Z|%^Z|%#Z", est), "EST|   EST|EST|est");
}

TEST(PatternFormatTime, LocalZonedUtcAndUniversal) {
  const LocalTime lt{ymd(2024, 3, 5), hms(12, 0, "0")};
  // The width has no effect on "%c" for a LocalTime, whose text is shorter than 30 characters. A
  // ZonedTime honours it below: 30 characters are padded to 32.
  EXPECT_EQ(fmt("%30c", lt), fmt("%c", lt));
  // The two spaces before the year surround the zone, which is empty for a local time.
  EXPECT_EQ(fmt("%c", lt), "Tue Mar  5 12:00:00  2024");
  EXPECT_EQ(fmt("%z%Z%s", lt), "");
  const ZonedTime zt{lt, minutesToTimeZone(60)};
  EXPECT_EQ(fmt("%32c", zt), "  Tue Mar  5 12:00:00 +0100 2024");
  const UTCTime u = localTimeToUTC(utc(), LocalTime{ymd(2024, 3, 5), hms(11, 0, "0")});
  // 12:00 at one hour east is 11:00 UTC, so both values are the same instant and share one count
  // of seconds.
  EXPECT_EQ(fmt("%s", zt), fmt("%s", u));
  EXPECT_EQ(fmt("%s", u), "1709636400");
  EXPECT_EQ(fmt("%Y-%m-%d %H:%M:%S %Z %z", u), "2024-03-05 11:00:00 UTC +0000");
  EXPECT_EQ(fmt("%Ec|%EX|%EH|%Es", u), fmt("%c|%X|%H|%s", u));
  EXPECT_EQ(fmt("%12s", u), "001709636400");
  // Half a second before 1970 gives -1: the count is floored, where truncation would give 0.
  const UTCTime before = localTimeToUTC(utc(), LocalTime{ymd(1969, 12, 31), hms(23, 59, "59.5")});
  EXPECT_EQ(fmt("%s", before), "-1");
  const UniversalTime ut = localTimeToUT1(platform::Rational(0), lt);
  EXPECT_EQ(fmt("%F %T%z%Z%s", ut), "2024-03-05 12:00:00");
}

// The numeric letters of the calendar and clock types are written from fields computed once
// a call; each must write what the letter's formatter writes, under every modifier.
template <class T>
void expectLettersAgree(const T& v, const std::string& what) {
  // The prefixes mix padding modifiers, case changes, the alternate flag and widths. Each is tried
  // with each letter, since a padding choice can depend on both.
  const char* prefixes[] = {"", "-", "_", "0", "^", "#", "E", "0E", "1", "3", "-3", "_5", "07", "-0", "_0"};
  for (char letter : std::string("YmdeHkMSqQaAbBh")) {
    for (const char* prefix : prefixes) {
      const String pattern = u32(std::string("%") + prefix + letter);
      const std::optional<detail::Directive> d = detail::readDirective(pattern, 0);
      ASSERT_TRUE(d);
      const std::optional<Formatter<T>> f = formatCharacter<T>(d->alternate, d->letter);
      // A letter the type does not support, such as the hour of a Day, must produce empty text.
      String expected = f ? (*f)(FormatOptions{dl(), d->padding, d->width}, v) : String();
      detail::applyCase(d->caseChange, expected, 0);
      EXPECT_EQ(u8(formatTime(dl(), pattern, v)), u8(expected)) << what << " " << u8(pattern);
    }
  }
}

TEST(PatternFormatEngine, NumericLettersAgreeWithTheirFormatters) {
  // The years cover a negative one, a single digit, six digits and 10^20, which is beyond 64 bits.
  // The times include a leap second and a single picosecond.
  const Day days[] = {ymd(2024, 3, 5), ymd(-44, 3, 15), ymd(7, 12, 31), ymd(123456, 1, 1),
                      fromGregorian(Integer::parseDecimal("100000000000000000000").value(), 6, 30)};
  const TimeOfDay times[] = {hms(0, 5, "7"), hms(23, 59, "60.5"), hms(9, 0, "1.000000000001"), hms(12, 30, "59.25")};
  for (const Day& day : days) expectLettersAgree(day, "day");
  for (const TimeOfDay& t : times) expectLettersAgree(t, "time of day");
  for (const Day& day : days)
    for (const TimeOfDay& t : times) {
      // Each day is paired with each time, so a huge year also meets a leap second in the combined
      // types.
      const LocalTime l{day, t};
      expectLettersAgree(l, "local");
      expectLettersAgree(ZonedTime{l, minutesToTimeZone(-90)}, "zoned");
      expectLettersAgree(localTimeToUTC(utc(), l), "utc");
      expectLettersAgree(localTimeToUT1(platform::Rational(0), l), "universal");
    }
}

// What formatTime must write for a whole pattern, from each letter's formatter: the text
// between directives copied, the engine's letters written by the engine.
template <class T>
std::string expectedText(const String& pattern, const T& v) {
  String out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != U'%') {
      out.push_back(pattern[i++]);
      continue;
    }
    // The pattern must hold complete directives only, because the result is used right after the
    // check.
    const std::optional<detail::Directive> d = detail::readDirective(pattern, i);
    EXPECT_TRUE(d);
    // Marks where this directive's output starts, so that the case change below leaves earlier
    // text alone.
    const std::size_t from = out.size();
    // The engine's letters are tried first and write straight into the output; only when none
    // matches is the type's own formatter looked up.
    if (!detail::engineLetter(*d, dl(), out))
      if (const std::optional<Formatter<T>> f = formatCharacter<T>(d->alternate, d->letter))
        out += (*f)(FormatOptions{dl(), d->padding, d->width}, v);
    detail::applyCase(d->caseChange, out, from);
    i = d->next;
  }
  return u8(out);
}

// Patterns made only of field letters and text are written into a small local store first;
// longer texts, modifiers and other letters on either side of it give what the letters'
// formatters give.
TEST(PatternFormatEngine, WholePatternsAgreeWithTheirLettersFormatters) {
  // Seventy characters stand alone, before a letter and after one, so a text can outgrow the local
  // store at different points of the pattern.
  const std::string longText(70, 'x');
  const std::string patterns[] = {
      "%a, %d %b %Y",
      "%A %B %e %H:%M:%S%%%t%n|",
      longText,
      "%Y" + longText,
      longText + "%d",
      "%A %B %A %B %A %B %A %B %A %B %A %B %A %B %A %B",
      "%a %d %j %b",
      "%a %-d %b %Y",
      "%^a %d",
      "%d %Z %z",
      "%Q%q %S",
      "%c",
  };
  const LocalTime l{ymd(2024, 9, 8), hms(7, 5, "3.25")};
  // The year has 21 digits, so a single field can be long even in a short pattern.
  const LocalTime big{fromGregorian(Integer::parseDecimal("100000000000000000000").value(), 6, 30), hms(23, 0, "0")};
  for (const std::string& p : patterns) {
    const String pattern = u32(p);
    for (const LocalTime& t : {l, big}) {
      EXPECT_EQ(u8(formatTime(dl(), pattern, t)), expectedText(pattern, t)) << p;
      EXPECT_EQ(u8(formatTime(dl(), pattern, t.localDay)), expectedText(pattern, t.localDay)) << p;
      const UTCTime u = localTimeToUTC(utc(), t);
      EXPECT_EQ(u8(formatTime(dl(), pattern, u)), expectedText(pattern, u)) << p;
      const ZonedTime z{t, minutesToTimeZone(90)};
      EXPECT_EQ(u8(formatTime(dl(), pattern, z)), expectedText(pattern, z)) << p;
    }
  }
}

// The date letters of days about the edges of the machine-integer date path, written as the
// general conversion gives the date, for a day and for a time on it.
TEST(PatternFormatDate, DateLettersAgreeWithTheGeneralConversionAtItsEdges) {
  auto two = [](Int v, char pad) { return std::string(v < 10 ? 1 : 0, pad) + std::to_string(v); };
  // The expected text is assembled from the general conversion, so it does not depend on the
  // machine-integer path being checked.
  for (Int n : test::edgeDayNumbers()) {
    const Day day = ModifiedJulianDay(Integer(n));
    auto [y, m, d] = detail::toGregorianGeneral(day);
    // Months are numbered from 1 and the name list from 0. The pair holds the full name first and
    // the short one second.
    const auto& names = dl().months[static_cast<std::size_t>(m - 1)];
    const std::string expected =
        y.toDecimal() + " " + two(m, '0') + " " + two(d, '0') + " " + two(d, ' ') + " " + u8(names.second) + " " + u8(names.first);
    ASSERT_EQ(fmt("%Y %m %d %e %b %B", day), expected) << n;
    // Midnight with a zero offset keeps the UTC value on the same date, so the same text is
    // expected.
    ASSERT_EQ(fmt("%Y %m %d %e %b %B", localTimeToUTC(utc(), LocalTime{day, hms(0, 0, "0")})), expected) << n;
  }
}

// Patterns are read once and remembered per thread: many distinct patterns in turn, and a
// composite letter expanding inside a remembered pattern, still give each its own text.
TEST(PatternFormatEngine, ManyPatternsInTurn) {
  const LocalTime lt{ymd(2024, 3, 5), hms(12, 0, "0")};
  // The second round asks for every pattern again after the others have been through, so a
  // remembered pattern must not be mistaken for another.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 20; ++i) {
      const std::string tail(static_cast<std::size_t>(i), 'x');
      EXPECT_EQ(fmt("%Y" + tail + "%c", lt), "2024" + tail + "Tue Mar  5 12:00:00  2024") << i;
      // Width i + 1 gives i - 1 zeros before "05": at i = 19 that is 18 zeros and 20 characters.
      // At i = 0 the width of 1 still leaves two digits.
      EXPECT_EQ(fmt("%" + std::to_string(i + 1) + "d", lt), std::string(static_cast<std::size_t>(i > 0 ? i - 1 : 0), '0') + "05") << i;
    }
}

TEST(PatternFormatDuration, TotalsAndRemainders) {
  auto nd = [](const std::string& s) { return NominalDiffTime(pico(s)); };
  struct DCase {
    const char* seconds;
    const char* pattern;
    const char* expected;
  };
  // Lower-case letters give totals and upper-case ones what is left within the next larger unit:
  // 725.5 seconds are 12 minutes in all, with 5 seconds over. Negative durations are cut towards
  // zero, so -90.5 seconds is -1 minute and -30 seconds, and the parts share one sign.
  const DCase cases[] = {
      {"725.5", "%m %M %h %H %s %S", "12 12 0 0 725 5"}, {"725.5", "%Es %ES", "725.5 5.5"},
      {"725.5", "%0S %3Es %3ES", "05 725.500 05.500"}, {"725.5", "%0ES", "05.500000000000"},
      {"183600", "%d %D %w %h %H", "2 2 0 51 3"}, {"864000", "%w %D", "1 3"},
      {"-90.5", "%s %S %m %M %h", "-90 -30 -1 -1 0"}, {"-90.5", "%Es %ES %3S", "-90.5 -30.5 -030"},
      {"5", "%S %0S %_S %4S %Es %3Es", "5 05  5 0005 5 5.000"}, {"5", "%EH %Ed %c%Y%z", "0 0 "},
      // The fraction forms under the no-padding and space modifiers: a width still pads the
      // fraction (with spaces, on the right), and the whole seconds of %ES take the space.
      {"725.5", "%-3Es|%_ES|%-ES|%_3ES", "725.5  | 5.5           |5.5| 5.5  "},
      {"-90.5", "%_ES|%-3ES", "-30.5           |-30.5  "},
  };
  for (const DCase& c : cases) {
    EXPECT_EQ(fmt(c.pattern, nd(c.seconds)), c.expected) << c.seconds << " " << c.pattern;
    // The same table must hold for both duration types, so their letters cannot drift apart.
    EXPECT_EQ(fmt(c.pattern, DiffTime(pico(c.seconds))), c.expected) << c.seconds << " " << c.pattern;
  }
  // 14 months are 1 year and 2 months, and 10 days are 1 week and 3 days; months and days are
  // split independently.
  EXPECT_EQ(fmt("%y %b %B %0B %w %d %D", CalendarDiffDays{Integer(14), Integer(10)}), "1 14 2 02 1 10 3");
  EXPECT_EQ(fmt("%y %B", CalendarDiffDays{Integer(-13), Integer(0)}), "-1 -1");
  // An hour is less than a day, so "%d" gives 0, and the letters a duration lacks write nothing
  // after the bar.
  EXPECT_EQ(fmt("%b %h %d|%c%Y%z", CalendarDiffTime{Integer(2), nd("3600")}), "2 1 0|");
}

}  // namespace
}  // namespace horolo::pattern_test
