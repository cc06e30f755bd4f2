// The invertible format combinators: writing, reading, the list-of-successes rules and the
// entry points' messages.
#include <gtest/gtest.h>

#include <horolo/Data/Format.hpp>
#include <horolo/Data/Time/Calendar/Week.hpp>
#include <platform/Control/Exception.hpp>

#include "format_test_util.hpp"

namespace horolo {
namespace {

using test::parsed;
using test::parsedValue;
using test::parseFailure;
using test::shown;
using test::u32;


// Every (value, end position) reading of the input, for looking at the readings themselves.
template <class T>
ParseResults<T> readings(const Format<T>& f, const std::string& text) {
  String in = u32(text);
  // Readings that stop before the end of the text are kept here, whereas the entry points accept
  // only those that use all of it.
  return f.formatReadP().parse(in);
}

TEST(FormatNumbers, IntegerFormatSignsAndDigitCounts) {
  // The count is a minimum when writing but exact when reading, and the sign is not part of it. So
  // 12345 is written in full, yet reading it back takes four digits and leaves the 5, which is no
  // parse.
  Format<Int> neg4 = integerFormat<Int>(NegSign, 4);
  EXPECT_EQ(shown(neg4, Int{7}), "0007");
  EXPECT_EQ(shown(neg4, Int{-7}), "-0007");
  EXPECT_EQ(shown(neg4, Int{12345}), "12345");
  EXPECT_EQ(parsedValue(neg4, "0007"), 7);
  EXPECT_EQ(parsedValue(neg4, "-0007"), -7);
  EXPECT_EQ(parseFailure(neg4, "7"), "no parse of \"7\"");
  EXPECT_EQ(parseFailure(neg4, "+0007"), "no parse of \"+0007\"");
  EXPECT_EQ(parseFailure(neg4, "12345"), "no parse of \"12345\"");

  Format<Int> none = integerFormat<Int>(NoSign, std::nullopt);
  // A format can decline a value. The helper shows that as a marker, while formatShow itself stops
  // with the message checked on the next line.
  EXPECT_EQ(shown(none, Int{-1}), "<refused>");
  EXPECT_EQ(test::stopMessage([&] { formatShow(none, Int{-1}); }), "formatShow: bad value");
  EXPECT_EQ(parseFailure(none, "-1"), "no parse of \"-1\"");

  // With this option the sign is required in both directions, and zero counts as positive.
  Format<Int> posNeg = integerFormat<Int>(PosNegSign, std::nullopt);
  EXPECT_EQ(shown(posNeg, Int{5}), "+5");
  EXPECT_EQ(shown(posNeg, Int{0}), "+0");
  EXPECT_EQ(shown(posNeg, Int{-5}), "-5");
  EXPECT_EQ(parsedValue(posNeg, "+5"), 5);
  EXPECT_EQ(parsedValue(posNeg, "-5"), -5);
  EXPECT_EQ(parseFailure(posNeg, "5"), "no parse of \"5\"");
}

TEST(FormatNumbers, OnlyAsciiDigitsAndAPositiveCountRead) {
  // The two bytes are the UTF-8 form of U+0667, which the message escapes by its decimal code
  // 1639.
  EXPECT_EQ(parseFailure(integerFormat<Int>(NoSign, 1), "\xd9\xa7"), "no parse of \"\\1639\"");  // ARABIC-INDIC SEVEN
  // A count below one reads no digit, and the empty text is no number.
  EXPECT_TRUE(readings(integerFormat<Int>(NoSign, 0), "12").empty());
  EXPECT_TRUE(readings(integerFormat<Int>(NoSign, 0), "").empty());
}

TEST(FormatNumbers, UncountedDigitsThatDoNotFitSixtyFourBitsGiveNoReading) {
  Format<Int> none = integerFormat<Int>(NoSign, std::nullopt);
  EXPECT_EQ(parsedValue(none, "9223372036854775807"), INT64_MAX);
  // The full-length reading is dropped rather than wrapped. Shorter prefixes do fit, but they
  // leave digits behind, so the whole text has no parse.
  EXPECT_EQ(parseFailure(none, "9223372036854775808"), "no parse of \"9223372036854775808\"");
  EXPECT_EQ(parseFailure(none, "99999999999999999999999"), "no parse of \"99999999999999999999999\"");
  // The magnitude 2^63 fits only together with the minus sign, so the range has to be judged on
  // the signed value.
  EXPECT_EQ(parsedValue(integerFormat<Int>(NegSign, std::nullopt), "-9223372036854775808"), INT64_MIN);
  // A big integer takes any number of digits.
  EXPECT_EQ(parsedValue(integerFormat<Integer>(NoSign, std::nullopt), "99999999999999999999999"),
            *Integer::parseDecimal("99999999999999999999999"));
  EXPECT_EQ(shown(integerFormat<Integer>(NegSign, 4), -*Integer::parseDecimal("123456789012345678901234567890123456789012")),
            "-123456789012345678901234567890123456789012");
}

TEST(FormatNumbers, DecimalFormatOnSeconds) {
  // The count of 2 applies to the digits before the point; the fraction is as long as the value
  // needs and is left out when zero.
  Format<Pico> f = decimalFormat<Pico>(NoSign, 2);
  EXPECT_EQ(shown(f, test::pico("5.25")), "05.25");
  EXPECT_EQ(shown(f, test::pico("5")), "05");
  EXPECT_EQ(shown(f, test::pico("0.000000000001")), "00.000000000001");
  EXPECT_EQ(shown(f, test::pico("123.5")), "123.5");
  // Comma and point are both accepted on reading, but only the point is written.
  EXPECT_EQ(parsedValue(f, "05,25"), test::pico("5.25"));
  EXPECT_EQ(parsedValue(f, "05.25"), test::pico("5.25"));
  // Fraction digits beyond the twelfth are dropped, not rounded.
  EXPECT_EQ(parsedValue(f, "00.1234567890129"), test::pico("0.123456789012"));
  // A point must be followed by at least one digit, and without the point the reading ends too
  // early.
  EXPECT_EQ(parseFailure(f, "05."), "no parse of \"05.\"");
  // The sign belongs to the whole value, so it survives an integer part of zero.
  EXPECT_EQ(shown(decimalFormat<Pico>(NegSign, 2), test::pico("-0.5")), "-00.5");
  // Every fraction length is a reading of its own.
  EXPECT_EQ(readings(f, "05.25").size(), 3U);
}

// Uncounted digits give a reading for every length of the run and of its fraction; each is
// built from the one before it (or, past the resolution, is the same value), so a long run
// costs about its own length per reading rather than a parse of all its digits each time.
TEST(FormatNumbers, EveryLengthOfALongDigitRunReadsItsOwnValue) {
  const std::string digits(20000, '7');
  const Integer whole = *Integer::parseDecimal(digits);
  EXPECT_EQ(parsedValue(integerFormat<Integer>(NoSign, std::nullopt), digits), whole);
  EXPECT_EQ(parsedValue(integerFormat<Integer>(NegSign, std::nullopt), "-" + digits), -whole);
  // The readings themselves hold every prefix's value: a shorter run keeps them small.
  const std::string some = digits.substr(0, 2000);
  const ParseResults<Integer> all = readings(integerFormat<Integer>(NoSign, std::nullopt), some);
  ASSERT_EQ(all.size(), some.size());
  // Lengths 19 and 20 lie on either side of the 64-bit limit: nineteen sevens fit a signed 64-bit
  // integer and twenty do not.
  for (std::size_t len : {std::size_t(1), std::size_t(19), std::size_t(20), std::size_t(1234), some.size()}) {
    // Readings come shortest first, so the prefix of a given length sits at that length minus one.
    EXPECT_EQ(all[len - 1].first, *Integer::parseDecimal(some.substr(0, len))) << len;
    EXPECT_EQ(all[len - 1].second, len);
  }
  // The expected count of picoseconds takes the first twelve fraction digits; the other 19988 lie
  // below the resolution and add nothing.
  const Integer units = whole * Integer(1'000'000'000'000) + Integer(777'777'777'777);
  EXPECT_EQ(parsedValue(decimalFormat<Pico>(NoSign, std::nullopt), digits + "." + digits), Pico::fromUnits(units));
  EXPECT_EQ(parsedValue(decimalFormat<Pico>(NegSign, std::nullopt), "-" + digits + "," + digits), Pico::fromUnits(-units));
  const ParseResults<Pico> pico = readings(decimalFormat<Pico>(NoSign, std::nullopt), "12." + digits);
  // Two readings stop within the integer part, 1 and 12, and each fraction digit adds one more.
  ASSERT_EQ(pico.size(), 2 + digits.size());
  EXPECT_EQ(pico[0].first, test::pico("1"));
  EXPECT_EQ(pico[2].first, test::pico("12.7"));
  // Index 13 is the reading with twelve fraction digits. The later ones repeat its value and
  // differ only in their end position, which is why the last still ends at 3 plus all the digits.
  EXPECT_EQ(pico[13].first, test::pico("12.777777777777"));
  EXPECT_EQ(pico.back().first, test::pico("12.777777777777"));
  EXPECT_EQ(pico.back().second, 3 + digits.size());
}

TEST(FormatNumbers, ShowNumberAndTrimTrailing) {
  EXPECT_EQ(showNumber(NegSign, Int{3}, Int{-5}), std::optional<String>(U"-005"));
  EXPECT_EQ(showNumber(NoSign, Int{3}, Int{-5}), std::nullopt);
  EXPECT_EQ(showNumber(PosNegSign, std::nullopt, Integer(0)), std::optional<String>(U"+0"));
  // Padding looks at the integer digits only, so 1.5 at width 3 gets two zeros and keeps its
  // fraction.
  EXPECT_EQ(showNumber(NoSign, Int{3}, test::pico("1.5")), std::optional<String>(U"001.5"));
  struct Case {
    const char32_t* in;
    const char32_t* out;
  };
  // Zeros are removed from the end, and a point goes only if nothing else is left. The function
  // does not look for a point first, so 10 becomes 1: it suits a fraction that starts at its
  // point, not a whole number.
  for (const Case& c : {Case{U"", U""}, Case{U".", U""}, Case{U".500", U".5"}, Case{U".000", U""}, Case{U".25", U".25"},
                        Case{U"100.", U"100."}, Case{U"10", U"1"}}) {
    EXPECT_EQ(trimTrailing(c.in), String(c.out)) << platform::toUtf8(c.in);
  }
}

TEST(FormatSequences, AmbiguityReachesTheEntryPoint) {
  Format<Int> n = integerFormat<Int>(NoSign, std::nullopt);
  Format<std::pair<Int, Int>> both = pairOf(n, n);
  // Each part needs at least one digit, so 12 can be split in one way only. 123 splits as 1 and 23
  // or as 12 and 3, and the entry point reports that instead of choosing.
  EXPECT_EQ(parsedValue(both, "12"), std::make_pair(Int{1}, Int{2}));
  EXPECT_EQ(parseFailure(both, "123"), "multiple parses of \"123\"");
  EXPECT_EQ(parseFailure(both, "1"), "no parse of \"1\"");
  // Nothing separates the parts when writing, so this output is the very text that was ambiguous
  // to read above.
  EXPECT_EQ(shown(both, std::make_pair(Int{12}, Int{3})), "123");
  // One part that declines its value makes the whole pair decline.
  EXPECT_EQ(shown(both, std::make_pair(Int{12}, Int{-3})), "<refused>");
  // The same value read twice counts twice.
  Format<Either<Unit, Unit>> twice = eitherOf(literalFormat(U"x"), literalFormat(U"x"));
  // Both sides match the same text, and readings are not merged even where they end at the same
  // place.
  EXPECT_EQ(readings(twice, "x").size(), 2U);
  EXPECT_EQ(parseFailure(twice, "x"), "multiple parses of \"x\"");
}

TEST(FormatSequences, UnitPartsAndTheirDefaults) {
  Format<Int> n = integerFormat<Int>(NoSign, 2);
  // keepRight and keepLeft drop the unit value of the literal, so the result is still a format of
  // the number alone, while the brackets remain required in the text.
  Format<Int> bracketed = keepLeft(keepRight(literalFormat(U"["), n), literalFormat(U"]"));
  EXPECT_EQ(shown(bracketed, Int{7}), "[07]");
  EXPECT_EQ(parsedValue(bracketed, "[42]"), 42);
  EXPECT_EQ(parseFailure(bracketed, "[42"), "no parse of \"[42\"");
  // The class defaults, through isoMap over pairOf, agree with Format's own operations.
  using Defaults = ProductishDefaults<FormatTag, Productish<FormatTag>>;
  Format<Int> viaDefaults = Defaults::keepLeft(Defaults::keepRight(literalFormat(U"["), n), literalFormat(U"]"));
  EXPECT_EQ(shown(viaDefaults, Int{7}), "[07]");
  EXPECT_EQ(parsedValue(viaDefaults, "[42]"), 42);
  // The unit reads nothing; the empty type reads nothing at all.
  EXPECT_EQ(shown(pUnit(), Unit{}), "");
  // The one reading succeeds without using any input, wherever it stands.
  EXPECT_EQ(readings(pUnit(), "abc").size(), 1U);
  // Unlike the unit, this has no reading even of the empty text, so it can add nothing to an
  // alternative.
  EXPECT_TRUE(readings(pVoid(), "").empty());
}

TEST(FormatSums, EitherWritesItsSideAndReadsBoth) {
  using E = Either<Int, Unit>;
  // No tag in the text says which side was written. Reading tries both, and it is unambiguous here
  // because no text is both a digit and the word.
  Format<E> f = eitherOf(integerFormat<Int>(NoSign, 1), literalFormat(U"none"));
  EXPECT_EQ(shown(f, E::left(4)), "4");
  EXPECT_EQ(shown(f, E::right(Unit{})), "none");
  EXPECT_EQ(parsedValue(f, "4"), E::left(4));
  EXPECT_EQ(parsedValue(f, "none"), E::right(Unit{}));
}

TEST(FormatMaps, IsoMapEnumMapAndMapM) {
  Format<DayOfWeek> dow = enumMap<DayOfWeek>(integerFormat<Int>(NoSign, 1));
  EXPECT_EQ(shown(dow, Monday), std::to_string(platform::Enum<DayOfWeek>::fromEnum(Monday)));
  EXPECT_EQ(parsedValue(dow, "3"), platform::Enum<DayOfWeek>::toEnum(3));

  // The first function is applied after reading and the second before writing: 10 is written as 5,
  // and 21 is read as 42.
  Format<Int> doubled = isoMap([](const Int& x) { return x * 2; }, [](const Int& x) { return x / 2; },
                               integerFormat<Int>(NoSign, std::nullopt));
  EXPECT_EQ(shown(doubled, Int{10}), "5");
  EXPECT_EQ(parsedValue(doubled, "21"), 42);

  // Each direction may decline. On reading, 5 is first accepted by the inner format and then
  // dropped, which leaves no parse.
  Format<Int> even = mapMFormat([](const Int& x) { return x % 2 == 0 ? std::optional<Int>(x) : std::nullopt; },
                                [](const Int& x) { return x % 2 == 0 ? std::optional<Int>(x) : std::nullopt; },
                                integerFormat<Int>(NoSign, std::nullopt));
  EXPECT_EQ(shown(even, Int{3}), "<refused>");
  EXPECT_EQ(parsedValue(even, "4"), 4);
  EXPECT_EQ(parseFailure(even, "5"), "no parse of \"5\"");

  // Despite its name this does not move values to the nearest bound: anything outside 1 to 12 is
  // declined in both directions, and both bounds are allowed.
  Format<Int> month = clipFormat(std::pair<Int, Int>(1, 12), integerFormat<Int>(NoSign, std::nullopt));
  EXPECT_EQ(shown(month, Int{1}), "1");
  EXPECT_EQ(shown(month, Int{12}), "12");
  EXPECT_EQ(shown(month, Int{13}), "<refused>");
  EXPECT_EQ(shown(month, Int{0}), "<refused>");
  EXPECT_EQ(parsedValue(month, "12"), 12);
  EXPECT_EQ(parseFailure(month, "13"), "no parse of \"13\"");

  // The writer and the reader are supplied separately, and nothing makes them inverses: 5 is
  // written as pos, which reads back as 1.
  Format<Int> viaRecord = MkFormat<Int>([](const Int& x) { return x > 0 ? std::optional<String>(U"pos") : std::nullopt; },
                                        literalFormat(U"pos").formatReadP().map([](const Unit&) { return Int{1}; }));
  EXPECT_EQ(shown(viaRecord, Int{5}), "pos");
  EXPECT_EQ(shown(viaRecord, Int{-5}), "<refused>");
  EXPECT_EQ(parsedValue(viaRecord, "pos"), 1);
}

TEST(FormatSpecialCases, WritingAndReadingOfTheSpecialText) {
  Format<Int> n = integerFormat<Int>(NoSign, std::nullopt);
  // The special text is used for writing only. Reading is left to the inner format, so 0 is
  // written as zero but is read only from its digit.
  Format<Int> showOnly = specialCaseShowFormat(std::pair<Int, String>(0, U"zero"), n);
  EXPECT_EQ(shown(showOnly, Int{0}), "zero");
  EXPECT_EQ(shown(showOnly, Int{3}), "3");
  EXPECT_EQ(parseFailure(showOnly, "zero"), "no parse of \"zero\"");
  EXPECT_EQ(parsedValue(showOnly, "0"), 0);

  Format<Int> both = specialCaseFormat(std::pair<Int, String>(0, U"zero"), n);
  EXPECT_EQ(parsedValue(both, "zero"), 0);
  EXPECT_EQ(parsedValue(both, "7"), 7);
  // The special text and f's reading are symmetric alternatives: both count.
  Format<Int> clash = specialCaseFormat(std::pair<Int, String>(5, U"5"), n);
  // The number format also reads 5, so one text has two readings with equal values, and the parse
  // is refused rather than settled.
  EXPECT_EQ(parseFailure(clash, "5"), "multiple parses of \"5\"");

  // The default value is written as the empty text, so its digit 0 is accepted on input but not
  // produced.
  Format<Int> opt = optionalFormat(Int{0}, integerFormat<Int>(NoSign, 1));
  EXPECT_EQ(shown(opt, Int{0}), "");
  EXPECT_EQ(shown(opt, Int{4}), "4");
  ParseResults<Int> rs = readings(opt, "4");
  // The reading that uses nothing comes first and the digit second. For the whole text 4 only the
  // second reaches the end, so there is no ambiguity.
  ASSERT_EQ(rs.size(), 2U);
  EXPECT_EQ(rs[0], std::make_pair(Int{0}, std::size_t{0}));
  EXPECT_EQ(rs[1], std::make_pair(Int{4}, std::size_t{1}));
  EXPECT_EQ(parsedValue(opt, ""), 0);
}

TEST(FormatCases, FirstMatchingEntryWinsWhenReading) {
  Format<char> f = casesFormat<char>({{'a', U"M"}, {'b', U"MT"}});
  // Entries are tried in order and the first whose text begins the input gives the only reading. M
  // matches here and leaves the T, so the second entry is not considered.
  ParseResults<char> rs = readings(f, "MT");
  ASSERT_EQ(rs.size(), 1U);
  EXPECT_EQ(rs[0], std::make_pair('a', std::size_t{1}));
  EXPECT_EQ(parseFailure(f, "MT"), "no parse of \"MT\"");
  // Even when the later entry would let the whole parse succeed.
  Format<char> followed = keepLeft(f, literalFormat(U"T"));
  EXPECT_EQ(parsedValue(followed, "MT"), 'a');
  // Writing looks an entry up by its value, so the order does not matter there, and b is written
  // as a text that this format cannot read back.
  EXPECT_EQ(shown(f, 'b'), "MT");
  EXPECT_EQ(shown(f, 'c'), "<refused>");
  EXPECT_TRUE(readings(casesFormat<char>({}), "x").empty());
}

TEST(FormatCases, SignFormats) {
  // The value is a sign, one of -1, 0 and 1, and anything else is declined. Zero is written as a
  // plus and so reads back as 1.
  Format<Int> mandatory = mandatorySignFormat<Int>();
  EXPECT_EQ(shown(mandatory, Int{1}), "+");
  EXPECT_EQ(shown(mandatory, Int{0}), "+");
  EXPECT_EQ(shown(mandatory, Int{-1}), "-");
  EXPECT_EQ(shown(mandatory, Int{2}), "<refused>");
  EXPECT_EQ(parsedValue(mandatory, "+"), 1);
  EXPECT_EQ(parsedValue(mandatory, "-"), -1);
  EXPECT_EQ(parseFailure(mandatory, ""), "no parse of \"\"");

  // The plus is left out when writing but still accepted when reading, and the empty text counts
  // as 1.
  Format<Int> optional = optionalSignFormat<Int>();
  EXPECT_EQ(shown(optional, Int{1}), "");
  EXPECT_EQ(shown(optional, Int{0}), "");
  EXPECT_EQ(shown(optional, Int{-1}), "-");
  EXPECT_EQ(shown(optional, Int{2}), "<refused>");
  EXPECT_EQ(parsedValue(optional, "+"), 1);
  EXPECT_EQ(parsedValue(optional, "-"), -1);
  EXPECT_EQ(parsedValue(optional, ""), 1);
}

TEST(FormatEntryPoints, MessagesQuoteTheInput) {
  Format<Unit> f = literalFormat(U"ok");
  EXPECT_EQ(parseFailure(f, "a\"b"), "no parse of \"a\\\"b\"");
  EXPECT_EQ(parseFailure(f, "a\\b\n"), "no parse of \"a\\\\b\\n\"");
  // Spaces are not skipped, so a trailing one is unread input and the parse fails.
  EXPECT_EQ(parseFailure(f, "ok "), "no parse of \"ok \"");
  // The requested result type decides how a failure is delivered: with std::optional it is an
  // empty value and the message is lost.
  EXPECT_EQ(formatParseM<std::optional<Unit>>(f, U"ok"), std::optional<Unit>(Unit{}));
  EXPECT_EQ(formatParseM<std::optional<Unit>>(f, U"no"), std::nullopt);
  // This entry point takes the bare reader, so it also serves where there is no writing side.
  EXPECT_EQ(parseReader<std::optional<Unit>>(f.formatReadP(), U"ok"), std::optional<Unit>(Unit{}));
}

}  // namespace
}  // namespace horolo
