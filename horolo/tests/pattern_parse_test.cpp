// The %-pattern parser: pattern splitting, specifier texts, building and the entry points.
#include <platform/Control/Monad/IO.hpp>

#include "pattern_test_util.hpp"

namespace horolo::pattern_test {
namespace {

// Every complete reading's specifier list of a pattern, for the Day parser.
std::vector<Specifiers> complete(const std::string& pattern, const std::string& input) {
  // End positions are offsets into the converted text, so a reading is complete when its end
  // equals in.size(), not the byte length of input.
  const String in = u32(input);
  std::vector<Specifiers> out;
  for (auto& [s, e] : parseSpecifiers<Day>(dl(), u32(pattern)).parse(in))
    if (e == in.size()) out.push_back(s);
  return out;
}
// The end positions of every reading (complete or not).
std::vector<std::size_t> ends(const std::string& pattern, const std::string& input) {
  std::vector<std::size_t> out;
  for (auto& [s, e] : parseSpecifiers<Day>(dl(), u32(pattern)).parse(u32(input))) out.push_back(e);
  return out;
}
// The texts the specifier parser yields on the whole input.
std::vector<std::string> texts(Char letter, std::optional<ParseNumericPadding> pad, const std::string& input) {
  const String in = u32(input);
  std::vector<std::string> out;
  // The letter's parser is called directly, without a pattern around it. The text it yields is
  // what the builders receive, and it can differ from the consumed input: blanks, a colon or a
  // decimal point may be gone, and names come back in the locale's spelling.
  for (auto& [t, e] : timeParseTimeSpecifier(dl(), pad, letter).parse(in))
    if (e == in.size()) out.push_back(u8(t));
  return out;
}
using V = std::vector<std::string>;

TEST(PatternParseSplit, LiteralsWhiteSpaceAndPercent) {
  // An empty pattern still has one reading, which consumes nothing. A percent sign with no letter
  // after it behaves the same way.
  EXPECT_EQ(ends("", "xyz"), std::vector<std::size_t>{0});
  EXPECT_EQ(ends("%", "xyz"), std::vector<std::size_t>{0});
  // The input holds two percent signs and the pattern stands for one, so the reading stops at 1
  // whichever modifier comes before the second sign.
  for (const char* p : {"%%", "%-%", "%E%"}) EXPECT_EQ(ends(p, "%%"), std::vector<std::size_t>{1}) << p;
  EXPECT_EQ(complete("ab", "AB").size(), 1u);
  EXPECT_EQ(complete("T", "t").size(), 1u);
  EXPECT_EQ(complete("a b", "a b").size(), 1u);
  // One blank in the pattern takes a whole run of white space but needs at least one character.
  // Two blanks need at least two, which is why the single blank two lines below fails.
  EXPECT_EQ(complete("a b", "a   b").size(), 1u);
  EXPECT_EQ(complete("a b", "ab").size(), 0u);
  EXPECT_EQ(complete("a  b", "a b").size(), 0u);
  EXPECT_EQ(complete("a  b", "a \t b").size(), 1u);
  // The run is taken whole: one reading that ends at 4, not one reading for each length of the
  // run.
  EXPECT_EQ(ends("a ", "a   x"), std::vector<std::size_t>{4});
  // A pattern that ends inside a specifier, after a modifier but before its letter, reads nothing
  // and does not fail.
  EXPECT_EQ(ends("%-", "x"), std::vector<std::size_t>{0});
  EXPECT_EQ(ends("%0E", "x"), std::vector<std::size_t>{0});
  // Widths, the case flags, a modifier after E and a doubled modifier are no specifiers here. They
  // give no reading at all, unlike the unfinished patterns above, which give an empty one.
  for (const char* p : {"%5d", "%^a", "%#Z", "%E-d", "%--d"}) EXPECT_TRUE(ends(p, "05 Mon").empty()) << p;
}

// The numeric letters of the calendar and clock types are read in the pattern walk itself,
// and readings that cannot go on are dropped early; every reading (complete or not) must be
// the one the letters' own parsers give, in the same order.
TEST(PatternParseSplit, WalkReadsNumericLettersAsTheirParsersDo) {
  const char* patterns[] = {"%Y-%m-%d", "%Y%m", "%-d%H", "%_e %k", "%C%y", "%Y", "%j.", "%0Y|%d", "%G%V%u",
                            "%_Y%-m", "%Y%-d", "%S%Q", "%y %", "%l:%M%p", "%0C%0e", "%Y%%"};
  const char* inputs[] = {"2009-03-04", "200903", "-0044-3-1", "  5  7", "123", " 12 ", "--5", "", "2009",
                          "9-", "0012|31", "20091", "12:30PM", "7.5", "-12", "2009%"};
  for (const char* pattern : patterns) {
    const ReadP<Specifiers> walk = parseSpecifiers<Day>(dl(), u32(pattern));
    // The reference side takes the substitution and the letter parsers as functions, so it
    // produces its readings without the shortcuts of the walk.
    const ReadP<Specifiers> viaParsers =
        detail::parseSpecifiersWith(&timeSubstituteTimeSpecifier, &timeParseTimeSpecifier, dl(), u32(pattern));
    for (const char* input : inputs) {
      const String in = u32(input);
      EXPECT_TRUE(walk.parse(in) == viaParsers.parse(in)) << pattern << " on \"" << input << "\"";
    }
  }
}

// The fraction letters and the duration counts are read in the walk as runs of the input too;
// their readings must be their parsers', in the same order.
TEST(PatternParseSplit, WalkReadsFractionsAndDurationCountsAsTheirParsersDo) {
  // The walk, substitution and specifier parser of a family must belong to the same kind of value;
  // otherwise the two sides would read different letters and the comparison would mean nothing.
  struct Family {
    ReadP<Specifiers> (*walk)(const TimeLocale&, std::u32string_view);
    detail::SubstituteFn substitute;
    detail::SpecifierFn specifier;
    std::vector<const char*> patterns;
  };
  const Family families[] = {
      {&parseSpecifiers<TimeOfDay>, &timeSubstituteTimeSpecifier, &timeParseTimeSpecifier,
       {"%S%Q", "%q", "%-q", "%_q|", "%0q", "%-Q%Q", "%_Q", "%0Q", "%Q5", "%H%-q%M"}},
      {&parseSpecifiers<DiffTime>, &ParseTimeDefaults::substituteTimeSpecifier, &durationParseTimeSpecifier,
       {"%S", "%s%S", "%H:%M", "%-d%0H", "%_y %b", "%0B", "%ww%S", "%h%m.", "%Ss", "%D %s"}},
  };
  const char* inputs[] = {".5", ".", "", "123456789012345", "12 |", ".5  ", "1.25", "-12.5", "- 3", "12.",
                          "-1:-30", "  -5 6", "007", "1.5s", "3w2", "12.5.", "-", "5.1234567890123"};
  for (const Family& f : families)
    for (const char* pattern : f.patterns) {
      const ReadP<Specifiers> walk = f.walk(dl(), u32(pattern));
      const ReadP<Specifiers> viaParsers = detail::parseSpecifiersWith(f.substitute, f.specifier, dl(), u32(pattern));
      for (const char* input : inputs) {
        const String in = u32(input);
        EXPECT_TRUE(walk.parse(in) == viaParsers.parse(in)) << pattern << " on \"" << input << "\"";
      }
    }
}

// A reading of a digit run is a span of the input until it completes, so a long run costs
// memory linear in its length (a text per reading would be quadratic: gigabytes here).
TEST(PatternParseSplit, LongDigitRunsInFractionsAndDurations) {
  const std::string digits(50000, '9');
  const std::string nines = "999999999999";
  // Digits after the twelfth are cut off, not rounded, so a run of nines stays at 0.999999999999
  // and does not carry into a full second.
  EXPECT_EQ(parse<TimeOfDay>("%Q", "." + digits), hms(0, 0, "0." + nines));
  // The seconds field takes exactly two digits, so 07 are the seconds and the other 50000 digits
  // are the fraction. That keeps the reading unique although nothing separates the fields.
  EXPECT_EQ(parse<TimeOfDay>("%S%-q", "07" + digits), hms(0, 0, "7." + nines));
  EXPECT_EQ(parse<LocalTime>("%F %T%Q", "2024-03-05 12:00:01." + digits),
            (LocalTime{ymd(2024, 3, 5), hms(12, 0, "1." + nines)}));
  const Integer big = *Integer::parseDecimal(digits);
  // The minus sign belongs to the count that follows it: the months stay positive and only the
  // days are negative.
  EXPECT_EQ(parse<CalendarDiffDays>("%bm %dd", digits + "m -" + digits + "d"), (CalendarDiffDays{big, -big}));
  // Durations are counted in picoseconds, so a second is 10^12 units and the ".5" in the next
  // check adds 5 * 10^11.
  const Integer picos = big * Integer(1'000'000'000'000);
  EXPECT_EQ(parse<NominalDiffTime>("%Es", digits + ".5"), NominalDiffTime::fromPicoseconds(picos + Integer(500'000'000'000)));
  EXPECT_EQ(parse<DiffTime>("%S", digits), DiffTime::fromPicoseconds(picos));
  // Both counts are unpadded, so many splits consume the input. Only the first 32 characters are
  // compared, up to the opening quote, because the message goes on with the whole input.
  EXPECT_EQ(parseFailure<DiffTime>("%H%S", digits).substr(0, 32), "parseTimeM: multiple parses of \"");
}

TEST(PatternParseSplit, CompositesAndAmbiguity) {
  EXPECT_EQ(parse<Day>("%-D", "03/05/24"), ymd(2024, 3, 5));
  EXPECT_EQ(parse<LocalTime>("%Ec", "Tue Mar  5 12:00:00 UTC 2024"), (LocalTime{ymd(2024, 3, 5), hms(12, 0, "0")}));
  // Fixed widths after the year leave one complete split. With two unpadded fields, "123" splits
  // as 1 and 23 or as 12 and 3, and two complete readings are an error even though each would be a
  // valid date.
  EXPECT_EQ(complete("%Y%m%d", "20240305").size(), 1u);
  EXPECT_EQ(complete("%-m%-d", "123").size(), 2u);
  EXPECT_EQ(parseFailure<Day>("%-m%-d", "123"), "parseTimeM: multiple parses of \"123\"");
  // Durations expand nothing: composite letters never match.
  for (const char* p : {"%c", "%T", "%F", "%e", "%j"})
    EXPECT_NE(parseFailure<DiffTime>(p, "1"), "<parsed>") << p;
  TimeLocale loop = dl();
  // The locale's own format leads back to the letter being expanded. Parsing must end with a
  // failure instead of expanding forever.
  loop.dateTimeFmt = U"%c";
  EXPECT_FALSE(parseTimeM<Day>(false, loop, U"%c", U""));
  // The second loop goes through two letters and doubles on the way: each %c becomes two %x, and
  // each of those a %c again. A guard that only looked for a letter expanding directly to itself
  // would miss it.
  loop.dateTimeFmt = U"%x%x";
  loop.dateFmt = U"%c";
  EXPECT_FALSE(parseTimeM<Day>(false, loop, U"%c", U""));
}

TEST(PatternParseSpecifiers, DigitFields) {
  EXPECT_EQ(texts(U'Y', {}, "-44"), V{"-44"});
  // Blanks may stand before the digits, or between the sign and the digits, and are dropped from
  // the text. Blanks before a sign are refused, as is a plus sign.
  EXPECT_EQ(texts(U'Y', {}, "   2024"), V{"2024"});
  EXPECT_EQ(texts(U'Y', {}, "-  44"), V{"-44"});
  EXPECT_TRUE(texts(U'Y', {}, "+2024").empty());
  EXPECT_TRUE(texts(U'Y', {}, " -44").empty());
  // The sign does not count towards the four digits of a zero-padded year: "-2024" is read, "202"
  // is too short.
  EXPECT_EQ(texts(U'Y', ZeroPadding, "-2024"), V{"-2024"});
  EXPECT_TRUE(texts(U'Y', ZeroPadding, "202").empty());
  EXPECT_EQ(texts(U'd', SpacePadding, "   5"), V{"5"});
  // The parser does not check the day's range. "123" passes as a text and is refused only when a
  // day is built from it.
  EXPECT_EQ(texts(U'd', SpacePadding, "123"), V{"123"});
  EXPECT_TRUE(texts(U'd', {}, "5").empty());
  EXPECT_EQ(texts(U'd', {}, "05"), V{"05"});
  EXPECT_EQ(texts(U'd', NoPadding, "123"), V{"123"});
  EXPECT_EQ(texts(U'u', {}, "7"), V{"7"});
  // The single-digit weekday letters do check their digit while reading: u takes no 0 and w takes
  // no 7.
  EXPECT_TRUE(texts(U'u', {}, "0").empty());
  EXPECT_TRUE(texts(U'w', {}, "7").empty());
  EXPECT_EQ(texts(U's', {}, "-1"), V{"-1"});
  EXPECT_EQ(texts(U's', {}, "1234567890"), V{"1234567890"});
  EXPECT_TRUE(texts(U's', {}, "+5").empty());
  // By default q wants all twelve digits, because its text counts picoseconds. Without padding any
  // number of digits will do, even none.
  EXPECT_EQ(texts(U'q', {}, "000000000001"), V{"000000000001"});
  EXPECT_TRUE(texts(U'q', {}, "5").empty());
  EXPECT_EQ(texts(U'q', NoPadding, ""), V{""});
}

TEST(PatternParseSpecifiers, NamesOffsetsAndFractions) {
  EXPECT_EQ(texts(U'b', {}, "jan"), V{"Jan"});
  // Short and full names are kept apart: %B does not accept the abbreviation, and %b on "June"
  // takes "Jun" and stops at 3.
  EXPECT_TRUE(texts(U'B', {}, "Jan").empty());
  auto june = timeParseTimeSpecifier(dl(), {}, U'b').parse(U"June");
  ASSERT_EQ(june.size(), 1u);
  EXPECT_EQ(june[0].second, 3u);
  EXPECT_EQ(texts(U'p', {}, "pm"), V{"PM"});
  EXPECT_EQ(texts(U'z', {}, "+0100"), V{"+0100"});
  // The colon is accepted but left out of the text, so the builder sees the same form for both
  // spellings.
  EXPECT_EQ(texts(U'z', {}, "-05:30"), V{"-0530"});
  EXPECT_EQ(texts(U'z', {}, "+00:00"), V{"+0000"});
  for (const char* bad : {"Z", "+1", "+01", "0100"}) EXPECT_TRUE(texts(U'z', {}, bad).empty()) << bad;
  EXPECT_EQ(texts(U'Z', {}, "UTC"), V{"UTC"});
  EXPECT_EQ(texts(U'Z', {}, "+0100"), V{"+0100"});
  // A zone name is the whole run of letters. There is one reading, "EST", ending before the digit,
  // and no shorter ones.
  auto est5 = timeParseTimeSpecifier(dl(), {}, U'Z').parse(U"EST5");
  ASSERT_EQ(est5.size(), 1u);
  EXPECT_EQ(u8(est5[0].first), "EST");
  EXPECT_EQ(est5[0].second, 3u);
  EXPECT_EQ(texts(U'Q', {}, ".5"), V{"5"});
  // The fraction is optional: without a point it reads nothing and still succeeds, while a point
  // without digits is consumed, as the next case shows.
  auto none = timeParseTimeSpecifier(dl(), {}, U'Q').parse(U"x");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].second, 0u);
  auto dotOnly = timeParseTimeSpecifier(dl(), {}, U'Q').parse(U".x");
  ASSERT_EQ(dotOnly.size(), 1u);
  EXPECT_EQ(dotOnly[0].second, 1u);
  // With space padding the blanks after the fraction are consumed too, but they are not part of
  // the text.
  EXPECT_EQ(texts(U'Q', SpacePadding, ".5   "), V{"5"});
  // Composite letters, the percent sign and modifiers are handled by the pattern walk; this parser
  // has no reading for them even on empty input.
  for (Char c : {U'c', U'x', U'R', U'%', U'E', U'9'}) EXPECT_TRUE(timeParseTimeSpecifier(dl(), {}, c).parse(U"").empty());
}

TEST(PatternParseBuild, Days) {
  // An expected nullopt stands for a failure at either stage, while reading the text or while
  // building the day.
  struct Case {
    const char* pattern;
    const char* input;
    std::optional<Day> expected;
  };
  // Missing fields default to 1970-01-01. Two-digit years 69 to 99 fall in the 1900s, 00 to 68 in
  // the 2000s. A later %y or %C replaces just its part of an earlier %Y: 2012 then 99 gives 2099.
  // Of month and day-of-year the first given decides: "100 02" under "%j %m" is day 100, April 9.
  // A repeated %d counts with its last value. A week without a weekday means its Thursday, so week
  // 01 of 2023 gives January 5. A weekday name beside a full date is not compared with it.
  const Case cases[] = {
      {"", "", ymd(1970, 1, 1)},
      {"%Y-%m-%d", "2024-02-29", ymd(2024, 2, 29)},
      {"%Y-%m-%d", "2023-02-29", std::nullopt},
      {"%Y-%m-%d", "2024-02-30", std::nullopt},
      {"%Y-%m-%d", "2024-13-01", std::nullopt},
      {"%y", "69", ymd(1969, 1, 1)}, {"%y", "68", ymd(2068, 1, 1)}, {"%y", "00", ymd(2000, 1, 1)},
      {"%C", "19", ymd(1970, 1, 1)}, {"%C%y", "1999", ymd(1999, 1, 1)},
      {"%Y %y", "2012 99", ymd(2099, 1, 1)}, {"%Y %C", "2012 19", ymd(1912, 1, 1)},
      {"%-y", "123", ymd(2023, 1, 1)}, {"%Y", "-44", ymd(-44, 1, 1)},
      {"%j %Y", "366 2024", ymd(2024, 12, 31)}, {"%j %Y", "366 2023", std::nullopt},
      {"%m %j %Y", "02 100 2024", ymd(2024, 2, 1)}, {"%j %m %Y", "100 02 2024", ymd(2024, 4, 9)},
      {"%d %d %m %Y", "05 07 03 2024", ymd(2024, 3, 7)}, {"%B %m %d %Y", "March 02 05 2024", ymd(2024, 3, 5)},
      {"%G-W%V-%u", "2020-W53-7", ymd(2021, 1, 3)}, {"%G-W%V", "2020-W53", ymd(2020, 12, 31)},
      {"%a", "Fri", ymd(1970, 1, 1)},
      {"%A %d %B %Y", "Monday 01 January 2024", ymd(2024, 1, 1)},
      {"%A %d %B %Y", "Sunday 01 January 2024", ymd(2024, 1, 1)},
      {"%U %a %Y", "01 Sun 2023", ymd(2023, 1, 1)}, {"%W %a %Y", "01 Sun 2024", ymd(2024, 1, 7)},
      {"%U %Y", "01 2023", ymd(2023, 1, 5)},
      {"%b", "JAN", ymd(1970, 1, 1)},
      {"%m", "13", std::nullopt}, {"%d", "00", std::nullopt}, {"%d", "32", std::nullopt},
      {"%m %-d", "04 31", std::nullopt},
      {"%-d", "99999999999999999999999", std::nullopt},  // does not fit: no value, no wrap
  };
  for (const Case& c : cases) EXPECT_EQ(parse<Day>(c.pattern, c.input), c.expected) << c.pattern << " on " << c.input;
  EXPECT_EQ(parse<Month>("", ""), YearMonth(Integer(1970), 1));
  EXPECT_EQ(parse<Month>("%B %m %d %Y", "March 02 05 2024"), YearMonth(Integer(2024), 3));
  EXPECT_EQ(parse<Month>("%Y-%m", "2024-13"), std::nullopt);
  // The year is split by floor division, so the year within the century is never negative: -44 =
  // -1 * 100 + 56.
  EXPECT_EQ(makeDayComponents(dl(), {{U'Y', U"-44"}}),
            (std::vector<DayComponent>{DCCentury(Integer(-1)), DCCenturyYear(Integer(56))}));
  // Sunday is 0 for %w but is stored as 7, the number %u uses for it.
  EXPECT_EQ(makeDayComponents(dl(), {{U'w', U"0"}}), std::vector<DayComponent>{DCWeekDay(7)});
  // The builder is given texts that the specifier parsers would not yield. It has to refuse them
  // itself, since its callers may pass lists that were never parsed.
  EXPECT_FALSE(buildDay(dl(), {{U'u', U"0"}}));
  EXPECT_FALSE(buildDay(dl(), {{U'w', U"7"}}));
  EXPECT_FALSE(buildDay(dl(), {{U'B', U"Jan"}}));
}

TEST(PatternParseBuild, TimesOfDay) {
  struct Case {
    const char* pattern;
    const char* input;
    std::optional<TimeOfDay> expected;
  };
  // Fields are applied from left to right to midnight. PM after 03 gives 15:00 hours in "01 PM"
  // fashion, but PM before 03 is overwritten and gives 3:00. AM takes the hour modulo 12, so 12
  // becomes 0 and 15 becomes 3; PM leaves hours from 12 up alone. A later %S also overwrites an
  // earlier fraction, so ".25 30" is 30 seconds. Second 60 is accepted, 61 is not.
  const Case cases[] = {
      {"", "", hms(0, 0, "0")},
      {"%H:%M:%S", "23:59:60", hms(23, 59, "60")}, {"%H:%M:%S", "24:00:00", std::nullopt},
      {"%H:%M:%S", "12:60:00", std::nullopt}, {"%S", "61", std::nullopt},
      {"%I %p", "12 AM", hms(0, 0, "0")}, {"%I %p", "12 PM", hms(12, 0, "0")}, {"%I %p", "01 PM", hms(13, 0, "0")},
      {"%I %p", "11 am", hms(11, 0, "0")}, {"%I", "12", hms(12, 0, "0")}, {"%I", "00", std::nullopt},
      {"%p %I", "PM 03", hms(3, 0, "0")}, {"%H %p", "15 AM", hms(3, 0, "0")}, {"%H %p", "15 PM", hms(15, 0, "0")},
      {"%p", "PM", hms(12, 0, "0")},
      {"%H:%M:%S%Q", "10:20:30.5", hms(10, 20, "30.5")}, {"%H:%M:%S%Q", "10:20:30", hms(10, 20, "30")},
      {"%H:%M:%S%Q", "10:20:30.1234567890123456", hms(10, 20, "30.123456789012")},
      {"%Q %S", ".25 30", hms(0, 0, "30")}, {"%-q", "5", hms(0, 0, "0.5")},
      {"%q", "000000000001", hms(0, 0, "0.000000000001")},
      {"%s", "86400", hms(0, 0, "0")},  // epoch seconds move only the zoned and UTC times
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse<TimeOfDay>(c.pattern, c.input), c.expected) << c.pattern << " on " << c.input;
  TimeLocale lower = dl();
  // Input in either case matches upper-case markers, but with lower-case markers in the locale
  // neither spelling is accepted.
  lower.amPm = {U"am", U"pm"};
  EXPECT_FALSE(parseTimeM<TimeOfDay>(false, lower, U"%I %p", U"01 pm"));
  EXPECT_FALSE(parseTimeM<TimeOfDay>(false, lower, U"%I %p", U"01 PM"));
}

TEST(PatternParseBuild, Zones) {
  auto z = [](std::initializer_list<SpecifierValue> s) { return buildTimeZone(dl(), Specifiers(s)); };
  const TimeZone est{-300, false, U"EST"};
  EXPECT_EQ(z({}), (TimeZone{0, false, U""}));
  EXPECT_EQ(z({{U'z', U"+0530"}}), minutesToTimeZone(330));
  EXPECT_EQ(z({{U'z', U"-05:30"}}), minutesToTimeZone(-330));
  // The minutes are not limited to 59: +0199 is 1 * 60 + 99 = 159.
  EXPECT_EQ(z({{U'z', U"+0199"}}), minutesToTimeZone(159));
  EXPECT_EQ(z({{U'Z', U"+0100"}}), minutesToTimeZone(60));
  // Known zone names match in any case, while "UTC" has to be written in capitals.
  for (const char32_t* n : {U"est", U"Est", U"EST"}) EXPECT_EQ(z({{U'Z', n}}), est);
  EXPECT_EQ(z({{U'Z', U"UTC"}}), utc());
  EXPECT_FALSE(z({{U'Z', U"utc"}}));
  // Single letters are military zones in either case, from A at +60 to Y at -720 minutes, with Z
  // at 0. J is not assigned and fails.
  EXPECT_EQ(z({{U'Z', U"a"}}), (TimeZone{60, false, U"A"}));
  EXPECT_FALSE(z({{U'Z', U"J"}}));
  EXPECT_EQ(z({{U'Z', U"Y"}}), (TimeZone{-720, false, U"Y"}));
  EXPECT_EQ(z({{U'Z', U"z"}}), (TimeZone{0, false, U"Z"}));
  // A later offset replaces only the minutes and keeps the name and the summer flag. In the next
  // check the name comes last and brings its own offset, so -0400 is replaced by -300 minutes.
  EXPECT_EQ(z({{U'Z', U"EDT"}, {U'z', U"-0500"}}), (TimeZone{-300, true, U"EDT"}));
  EXPECT_EQ(z({{U'z', U"-0400"}, {U'Z', U"EST"}}), est);
  EXPECT_FALSE(z({{U'Z', U"XYZ"}}));
  // Any run of letters is read as a zone name, so an unknown one fails while building and not as a
  // missing parse.
  EXPECT_EQ(parseFailure<TimeZone>("%Z", "XYZ"), "parseTimeM: cannot construct");
}

TEST(PatternParseBuild, ZonedUtcUniversalAndEpochSeconds) {
  auto utcAt = [](Int y, Int mo, Int d, Int h, Int mi, const std::string& s) {
    return localTimeToUTC(utc(), LocalTime{ymd(y, mo, d), hms(h, mi, s)});
  };
  EXPECT_EQ(parse<UTCTime>("", ""), utcAt(1970, 1, 1, 0, 0, "0"));
  EXPECT_EQ(parse<UTCTime>("%s", "0"), utcAt(1970, 1, 1, 0, 0, "0"));
  EXPECT_EQ(parse<UTCTime>("%s", "-1"), utcAt(1969, 12, 31, 23, 59, "59"));
  // The fraction is added to the epoch seconds: 100.25 is one minute and 40.25 seconds.
  EXPECT_EQ(parse<UTCTime>("%s%Q", "100.25"), utcAt(1970, 1, 1, 0, 1, "40.25"));
  auto zt = parse<ZonedTime>("%s %z", "0 +0100");
  ASSERT_TRUE(zt);
  // Epoch seconds fix the instant, and the zone only decides how it is shown: second 0 is 01:00
  // local time at +0100 and still midnight in UTC.
  EXPECT_EQ(zt->zonedTimeToLocalTime, (LocalTime{ymd(1970, 1, 1), hms(1, 0, "0")}));
  EXPECT_EQ(zt->zonedTimeZone, minutesToTimeZone(60));
  EXPECT_EQ(parse<UTCTime>("%s %z", "0 +0100"), utcAt(1970, 1, 1, 0, 0, "0"));
  // Epoch seconds win over the date fields before them: the result is 1970-01-02, and nothing of
  // the year 2000 is left.
  EXPECT_EQ(parse<UTCTime>("%Y-%m-%d %s", "2000-01-01 86400"), utcAt(1970, 1, 2, 0, 0, "0"));
  EXPECT_EQ(parse<LocalTime>("%s", "86400"), (LocalTime{ymd(1970, 1, 1), hms(0, 0, "0")}));
  EXPECT_EQ(parse<Day>("%s", "86400"), ymd(1970, 1, 1));
  // Day 40587 is 1970-01-01 itself; had the seconds counted, the result would be 40588.
  EXPECT_EQ(parse<UniversalTime>("%s", "86400"), ModJulianDate(platform::Rational(40587)));
  EXPECT_EQ(parse<UTCTime>("%Y-%m-%d %H:%M %z", "2024-03-01 00:30 +0100"), utcAt(2024, 2, 29, 23, 30, "0"));
  EXPECT_EQ(parse<UniversalTime>("%Y-%m-%d %H:%M", "1858-11-17 12:00"),
            ModJulianDate(platform::Rational(Integer(1), Integer(2))));
}

TEST(PatternParseBuild, Durations) {
  auto secs = [](const std::string& s) { return DiffTime(pico(s)); };
  EXPECT_EQ(parse<DiffTime>("%H:%M", "1:30"), secs("5400"));
  // A sign covers only its own count: -3600 + 1800 = -1800. To get minus one and a half hours the
  // minutes need a sign as well.
  EXPECT_EQ(parse<DiffTime>("%H:%M", "-1:30"), secs("-1800"));
  EXPECT_EQ(parse<DiffTime>("%H:%M", "-1:-30"), secs("-5400"));
  EXPECT_EQ(parse<DiffTime>("%dd %Hh", "2d 3h"), secs("183600"));
  EXPECT_EQ(parse<CalendarDiffTime>("%dd %Hh", "2d 3h"), (CalendarDiffTime{Integer(0), NominalDiffTime(pico("183600"))}));
  // Years become twelve months each, 12 + 2 = 14, and weeks become seven days each. Months and
  // days are not converted into one another.
  EXPECT_EQ(parse<CalendarDiffDays>("%yy %bm", "1y 2m"), (CalendarDiffDays{Integer(14), Integer(0)}));
  EXPECT_EQ(parse<CalendarDiffDays>("%ww", "3w"), (CalendarDiffDays{Integer(0), Integer(21)}));
  EXPECT_EQ(parse<NominalDiffTime>("%S", "12.5"), NominalDiffTime(pico("12.5")));
  EXPECT_EQ(parse<DiffTime>("%S", "-0.000000000001"), secs("-0.000000000001"));
  EXPECT_EQ(parse<DiffTime>("%S", "- 7"), secs("-7"));
  EXPECT_EQ(parse<DiffTime>("%Ss", "12.s"), secs("12"));
  EXPECT_EQ(parseFailure<DiffTime>("%S%S", "1234"), "parseTimeM: multiple parses of \"1234\"");
  // A point needs at least one digit before it, whatever the padding, though it needs none after
  // it, as "12.s" shows.
  for (const char* p : {"%S", "%-S", "%0S"}) {
    EXPECT_FALSE(parse<DiffTime>(p, ".5")) << p;
    EXPECT_FALSE(parse<DiffTime>(p, "-.5")) << p;
  }
  EXPECT_EQ(parse<DiffTime>("%0H", "-05"), secs("-18000"));
  EXPECT_FALSE(parse<DiffTime>("%0H", "5"));
  // Counts have no upper limit: 123 hours are 123 * 3600 = 442800 seconds.
  EXPECT_EQ(parse<DiffTime>("%H", "123"), secs("442800"));
  EXPECT_EQ(parse<DiffTime>("", ""), secs("0"));
  EXPECT_EQ(parse<CalendarDiffDays>("", ""), (CalendarDiffDays{Integer(0), Integer(0)}));
}

TEST(PatternParseEntry, MessagesAndWhiteSpace) {
  EXPECT_EQ(parse<Day>("%Y-%m-%d", "  2024-03-01\n", true), ymd(2024, 3, 1));
  // The message quotes the input with escapes, so the newline appears as a backslash and an n.
  EXPECT_EQ(parseFailure<Day>("%Y-%m-%d", "  2024-03-01\n"), "parseTimeM: no parse of \"  2024-03-01\\n\"");
  EXPECT_EQ(parseFailure<Day>("%Y-%m-%d", "2024-02-30"), "parseTimeM: cannot construct");
  // The specifier lists of the pairs are joined before building.
  auto joined = parseTimeMultipleEither<Day>(false, dl(), {{U"%Y", U"2024"}, {U"%m-%d", U"03-05"}});
  ASSERT_TRUE(joined.isRight());
  EXPECT_EQ(joined.rightValue(), ymd(2024, 3, 5));
  // Neither pair can be read; the message names the input of the first one.
  auto firstFails = parseTimeMultipleEither<Day>(false, dl(), {{U"%Y", U"x"}, {U"%m", U"y"}});
  EXPECT_EQ(u8(firstFails.leftValue()), "parseTimeM: no parse of \"x\"");
  EXPECT_EQ(parseTimeOrError<Day>(false, dl(), U"%F", U"2024-03-01"), ymd(2024, 3, 1));
  // An ambiguous text, one that does not match and one that names no real day all give the same
  // message here, unlike parseTimeM, which tells them apart.
  for (const char* bad : {"123", "99", "2024-02-30"}) {
    const std::string pattern = std::string(bad) == "123" ? "%-m%-d" : "%F";
    EXPECT_EQ(errorOf([&] { parseTimeOrError<Day>(false, dl(), u32(pattern), u32(bad)); }),
              "parseTimeOrError: no parse of \"" + std::string(bad) + "\"");
  }
  // The failure channel of another computation type.
  auto io = parseTimeM<Day, platform::IOTag>(false, dl(), U"%F", U"nope");
  // The failure surfaces when the computation is run, so run() is the call that has to be wrapped.
  EXPECT_EQ(errorOf([&] { io.run(); }), "parseTimeM: no parse of \"nope\"");
}

TEST(PatternParseEntry, ReadSTimeAndReadForms) {
  auto rs = readSTime<Day>(true, dl(), U"%Y-%m-%d", U"2024-03-01xyz");
  ASSERT_FALSE(rs.empty());
  bool found = false;
  // The reading is looked up among all results, so the check does not depend on their number or
  // order.
  for (auto& [d, rest] : rs) found = found || (d == ymd(2024, 3, 1) && rest == U"xyz");
  EXPECT_TRUE(found);
  EXPECT_EQ(platform::readMaybe<Day>(U"(2024-03-01)"), ymd(2024, 3, 1));
  EXPECT_EQ(platform::readMaybe<Day>(U" ((2024-03-01))"), ymd(2024, 3, 1));
  EXPECT_EQ(platform::readMaybe<TimeOfDay>(U"10:20:30.5"), hms(10, 20, "30.5"));
  EXPECT_EQ(platform::readMaybe<TimeZone>(U"EST"), (TimeZone{-300, false, U"EST"}));
  // A zoned time cannot be read without a zone, whereas a UTC time without one is taken as UTC.
  EXPECT_FALSE(platform::readMaybe<ZonedTime>(U"2024-03-01 10:00:00"));
  auto zt = platform::readMaybe<ZonedTime>(U"2024-03-01 10:00:00 +0100");
  ASSERT_TRUE(zt);
  EXPECT_EQ(zt->zonedTimeZone, minutesToTimeZone(60));
  const UTCTime plain = localTimeToUTC(utc(), LocalTime{ymd(2024, 3, 1), hms(10, 0, "0")});
  EXPECT_EQ(platform::readMaybe<UTCTime>(U"2024-03-01 10:00:00"), plain);
  // A zone after the local time: its readings come first, the zone-less one last, so a
  // caller taking the first reading gets the zoned instant.
  struct ZoneCase {
    const char32_t* input;
    int hourUTC;
    const char32_t* zonedRest;
  };
  // The expected hour is the local hour minus the offset: 10 + 5 = 15 and 10 - 1 = 9.
  const ZoneCase zoneCases[] = {
      {U"2024-03-01 10:00:00 -0500", 15, U""},
      {U"2024-03-01 10:00:00 +0100 tail", 9, U" tail"},
      {U"2024-03-01 10:00:00 EST", 15, U""},
  };
  for (const ZoneCase& c : zoneCases) {
    // Precedence 11 must give the same two readings as the plain reader, although the text has no
    // parentheses.
    for (const auto& withZone : {platform::reads<UTCTime>(c.input), platform::readsPrec<UTCTime>(11, c.input)}) {
      ASSERT_EQ(withZone.size(), 2u) << platform::toUtf8(c.input);
      EXPECT_EQ(withZone[0].first, localTimeToUTC(utc(), LocalTime{ymd(2024, 3, 1), hms(c.hourUTC, 0, "0")}));
      EXPECT_EQ(withZone[0].second, std::u32string_view(c.zonedRest));
      EXPECT_EQ(withZone[1].first, plain);
    }
  }
  EXPECT_EQ(platform::readMaybe<UniversalTime>(U"1858-11-17 12:00:00"),
            ModJulianDate(platform::Rational(Integer(1), Integer(2))));
  EXPECT_EQ(platform::readMaybe<std::vector<Day>>(U"[2024-03-01,2024-03-02]"),
            (std::vector<Day>{ymd(2024, 3, 1), ymd(2024, 3, 2)}));
}

// Every length of a long fraction is a reading of its own (with its own rest), built from its
// first twelve digits; the readers keep no longer texts, so such an input costs memory linear
// in its length (a full text per reading would be gigabytes here).
TEST(PatternParseEntry, ReadersOfLongFractions) {
  const std::string digits(40000, '9');
  const std::string twelve = "999999999999";
  EXPECT_EQ(platform::readMaybe<TimeOfDay>(u32("12:00:00." + digits)), hms(12, 0, "0." + twelve));
  EXPECT_EQ(platform::readMaybe<UTCTime>(u32("2024-03-01 10:00:01." + digits + " UTC")),
            localTimeToUTC(utc(), LocalTime{ymd(2024, 3, 1), hms(10, 0, "1." + twelve)}));
  const String in = u32("10:20:30.1234567890123456789x");
  auto rs = readSTime<TimeOfDay>(false, dl(), U"%H:%M:%S%Q", in);
  // Nineteen digits give twenty readings, because the point alone counts as one. The index is
  // therefore the number of digits read.
  ASSERT_EQ(rs.size(), 20u);
  EXPECT_EQ(rs[0].first, hms(10, 20, "30"));
  EXPECT_EQ(rs[0].second, std::u32string_view(U"1234567890123456789x"));  // the point, no digits
  EXPECT_EQ(rs[3].first, hms(10, 20, "30.123"));
  // All nineteen digits are consumed, but the value keeps only the first twelve.
  EXPECT_EQ(rs[19].first, hms(10, 20, "30.123456789012"));
  EXPECT_EQ(rs[19].second, std::u32string_view(U"x"));
  // The texts of the specifier readers themselves stay whole.
  std::vector<std::string> q;
  // The first eight characters are the clock time; the input starts at the point.
  for (auto& [specs, end] : readPSpecifiers<TimeOfDay>(false, dl(), U"%Q").parse(in.substr(8)))
    q.push_back(u8(specs.at(0).second));
  ASSERT_EQ(q.size(), 20u);
  EXPECT_EQ(q.back(), "1234567890123456789");
}

}  // namespace
}  // namespace horolo::pattern_test
