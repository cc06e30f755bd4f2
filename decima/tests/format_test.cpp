// Digits, rounding of digit lists, the three text styles, printing and the builders.
#include <algorithm>
#include <random>

#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/Text/Lazy/Builder.hpp>

#include <decima/Data/ByteString/Builder/Scientific.hpp>
#include <decima/Data/Text/Lazy/Builder/Scientific.hpp>

#include "Support.hpp"

using namespace decima;
using namespace decima::testing;

namespace {
std::string fmt(FormatStyle st, Maybe<Int> d, const Scientific& s) { return ascii(formatScientific(st, d, s)); }
// Packs the builder's whole output into one string, so it suits only output of modest length.
std::string bytesOf(const platform::Builder& b) {
  auto v = platform::toLazyByteString(b).unpack();
  return std::string(v.begin(), v.end());
}
std::string textOf(const platform::TextBuilder& b) { return std::string(platform::toLazyText(b).toStrict().utf8()); }
std::string shown(const Scientific& s, int prec = 0) {
  platform::String out;
  platform::Show<Scientific>::showsPrec(prec, s, out);
  return ascii(out);
}
constexpr FormatStyle E = FormatStyle::Exponent, F = FormatStyle::Fixed, G = FormatStyle::Generic;
// An empty decimals asks for all digits, with no rounding. The text is used by the table test
// alone; the builder test works out its own.
struct FormatCase {
  FormatStyle style;
  Maybe<Int> decimals;
  Scientific value;
  std::string text;
};
// Generic uses the fixed form from 0.1 up to, but not including, 10^7. It chooses before rounding:
// 9999999.96 to one decimal stays fixed as 10000000.0, and 0.099996 stays in exponent form as
// 1.0e-1. A negative count acts as zero; with zero decimals Fixed drops the point while Exponent
// keeps one digit after it. The minus sign stays even when all digits round away, as in -0.00.
std::vector<FormatCase> formatCases() {
  const Scientific nearTen7 = S(99999999, -1);  // 10^7 - 0.1
  return {
      {F, std::nullopt, S(0, 5), "0.0"},
      {F, std::nullopt, S(1200, 0), "1200.0"},
      {F, std::nullopt, S(1, 10), "1" + std::string(10, '0') + ".0"},
      {F, std::nullopt, S(1, -10), "0." + std::string(9, '0') + "1"},
      {F, std::nullopt, S(123, -1), "12.3"},
      {E, std::nullopt, S(5, 0), "5.0e0"},
      {E, std::nullopt, S(0, 0), "0.0e0"},
      {E, std::nullopt, S(12345, -2), "1.2345e2"},
      {E, std::nullopt, S(1, -400), "1.0e-400"},
      {G, std::nullopt, S(-5, -2), "-5.0e-2"},
      {G, std::nullopt, S(1, -1), "0.1"},
      {G, std::nullopt, S(1, -2), "1.0e-2"},
      {G, std::nullopt, S(9999999, 0), "9999999.0"},
      {G, std::nullopt, nearTen7, "9999999.9"},
      {G, std::nullopt, S(1, 7), "1.0e7"},
      {G, std::nullopt, S(12345678, 0), "1.2345678e7"},
      {E, 2, S(12345, 0), "1.23e4"},
      {E, 3, S(15, -1), "1.500e0"},
      {E, 1, S(996, -2), "1.0e1"},
      {E, 0, S(5, 0), "5.0e0"},
      {E, 2, S(0, 0), "0.00e0"},
      {E, 3, S(0, 9), "0.000e0"},
      {E, -4, S(0, 0), "0.0e0"},
      {E, 1, S(25, 0), "2.5e1"},
      {F, 2, S(314159, -5), "3.14"},
      {F, 2, S(5, -3), "0.00"},
      {F, 2, S(15, -3), "0.02"},
      {F, 0, S(5, -1), "0"},
      {F, 0, S(15, -1), "2"},
      {F, 0, S(25, -1), "2"},
      {F, 0, S(35, -1), "4"},
      {F, 0, S(125, -1), "12"},
      {F, 1, S(25, -2), "0.2"},
      {F, 1, S(251, -3), "0.3"},
      {F, 1, S(96, -2), "1.0"},
      {F, 0, S(96, -2), "1"},
      {F, 0, S(96, -3), "0"},
      {F, 0, S(5, -2), "0"},
      {F, 1, S(96, -3), "0.1"},
      {F, 1, S(999, -2), "10.0"},
      {F, 3, S(12, 0), "12.000"},
      {F, -3, S(12, 0), "12"},
      {F, 2, S(0, 0), "0.00"},
      {F, 2, S(-5, -3), "-0.00"},
      {F, 1, S(-4, -2), "-0.0"},
      {F, 3, S(1, -5), "0.000"},
      {F, 5, S(1, -5), "0.00001"},
      {F, 4, S(5, -5), "0.0000"},
      {F, 4, S(51, -6), "0.0001"},
      {F, 4, S(99996, -9), "0.0001"},
      {F, 2, S(1, 3), "1000.00"},
      {G, 2, S(12345678, -4), "1234.57"},
      {G, 2, S(123456789, 0), "1.23e8"},
      {G, 2, S(5, -2), "5.00e-2"},
      {G, 1, S(999999996, -2), "10000000.0"},
      {G, 1, S(99996, -6), "1.0e-1"},
  };
}
}  // namespace

// The digits are read as a fraction after "0.", scaled by the exponent: 120 is 0.12 * 10^3, and
// 0.00123 is 0.123 * 10^-2.
TEST(DecimalDigits, OfValues) {
  auto dd = [](const Scientific& s) {
    auto [ds, e] = toDecimalDigits(s);
    std::string out;
    for (Int d : ds) out += std::to_string(d) + ",";
    return out + " " + std::to_string(e);
  };
  EXPECT_EQ(dd(S(0, 9)), "0, 0");
  EXPECT_EQ(dd(S(1200, -1)), "1,2, 3");
  EXPECT_EQ(dd(S(123, -5)), "1,2,3, -2");
  // A negative value puts the sign on every digit, not just on the first.
  EXPECT_EQ(dd(S(-15, -1)), "-1,-5, 1");
  EXPECT_EQ(dd(S(5, -2)), "5, -1");
}

// The first n digits are kept, padded with zeros if there are fewer. A 5 followed by nothing but
// zeros is a tie and goes to the even digit: {2, 5} gives 2 and {3, 5} gives 4, but {2, 5, 1} is
// above the tie and gives 3.
TEST(RoundTo, HalvesToEven) {
  struct Case {
    Int n;
    std::vector<Int> ds;
    Int carry;
    std::vector<Int> out;
  } cases[] = {
      {3, {1, 2}, 0, {1, 2, 0}}, {2, {9, 9, 6}, 1, {1, 0, 0}}, {0, {5}, 0, {}},   {1, {2, 5}, 0, {2}},
      {1, {3, 5}, 0, {4}},       {1, {2, 5, 1}, 0, {3}},       {0, {6}, 1, {1}}, {2, {1, 2, 5, 0, 0}, 0, {1, 2}},
  };
  for (const Case& c : cases) {
    auto [carry, out] = roundTo(c.n, c.ds);
    // A carry of 1 means the list grew by a leading digit: {9, 9, 6} cut to two digits gives {1,
    // 0, 0}, so the caller's exponent must go up by one.
    EXPECT_EQ(carry, c.carry);
    EXPECT_EQ(out, c.out);
  }
  EXPECT_EQ(i2d(7), U'7');
}

TEST(FormatScientific, TableOfCases) {
  for (const FormatCase& c : formatCases()) {
    EXPECT_EQ(fmt(c.style, c.decimals, c.value), c.text) << fields(c.value);
  }
}

TEST(FormatScientific, FixedFormOfFarExponents) {
  std::string s = fmt(F, std::nullopt, S(1, -100000));
  // "0." is 2 characters, then come 99999 zeros and the digit 1: 100002 in all.
  EXPECT_EQ(s.size(), 100002u);
  EXPECT_EQ(s.substr(0, 3), "0.0");
  EXPECT_EQ(s.back(), '1');
  // Rounding a tiny value to a few decimals writes only those decimals.
  EXPECT_EQ(fmt(F, 3, S(7, -1000000000000)), "0.000");
  // The exponent form writes the exponent as a number, so its length does not grow with the
  // distance from the point.
  EXPECT_EQ(fmt(E, 2, S(7, -1000000000000)), "7.00e-1000000000000");
}

TEST(Show, GenericWithParenthesesForNegatives) {
  EXPECT_EQ(shown(S(15, -1)), "1.5");
  EXPECT_EQ(shown(S(0, 9)), "0.0");
  EXPECT_EQ(shown(S(1234567, 0)), "1234567.0");
  EXPECT_EQ(shown(S(1, 10)), "1.0e10");
  EXPECT_EQ(shown(S(-15, -1), 6), "-1.5");
  // Parentheses appear from precedence 7 on, and for negative values only; 1.5 has none even at
  // 11.
  EXPECT_EQ(shown(S(-15, -1), 7), "(-1.5)");
  EXPECT_EQ(shown(S(15, -1), 11), "1.5");
  platform::String list;
  platform::Show<Scientific>::showList(std::vector<Scientific>{S(1, 0), S(-2, 0)}, list);
  // List elements are shown without parentheses, since commas already separate them.
  EXPECT_EQ(ascii(list), "[1.0,-2.0]");
}

TEST(Builders, WriteExactlyTheFormattedText) {
  std::vector<FormatCase> cases = formatCases();
  std::mt19937_64 rng(99);
  SCOPED_TRACE("seed 99");
  for (int i = 0; i < 300; ++i) {
    // Coefficients run from -1000000 to 999999, with up to 29 further zeros in about a quarter of
    // the draws.
    Integer c = Integer(static_cast<Int>(rng() % 2000000)) - Integer(1000000);
    if (rng() % 4 == 0) c = c * pow(Integer(10), static_cast<Int>(rng() % 30));
    Int e = static_cast<Int>(rng() % 41) - 20;
    Maybe<Int> d;
    // Counts from -2 to 9 take in negative ones; about a third of the draws leave the count empty.
    if (rng() % 3 != 0) d = static_cast<Int>(rng() % 12) - 2;
    cases.push_back({static_cast<FormatStyle>(rng() % 3), d, S(c, e), ""});
  }
  for (const FormatCase& c : cases) {
    // The string formatter gives the expected text, so the three writers are held to one another;
    // the table test ties them to fixed answers.
    const std::string want = fmt(c.style, c.decimals, c.value);
    const platform::Builder b = bytestring::formatScientificBuilder(c.style, c.decimals, c.value);
    EXPECT_EQ(bytesOf(b), want) << fields(c.value);
    // Running a builder must not use it up: the same object has to give the same output again.
    EXPECT_EQ(bytesOf(b), want) << "a second run";
    const platform::TextBuilder t = text::formatScientificBuilder(c.style, c.decimals, c.value);
    EXPECT_EQ(textOf(t), want) << fields(c.value);
    EXPECT_EQ(textOf(t), want) << "a second run";
  }
  EXPECT_EQ(bytesOf(bytestring::scientificBuilder(S(-15, -1))), "-1.5");
  EXPECT_EQ(textOf(text::scientificBuilder(S(1, -2))), "1.0e-2");
}

TEST(Builders, FarExponentsStreamWithoutBeingMadeFirst) {
  // 10^12 zeros: the first chunks come out at once; nothing of the whole is made up front.
  const platform::LazyByteString out =
      platform::toLazyByteString(bytestring::formatScientificBuilder(F, std::nullopt, S(7, 1000000000000)));
  // Only the start of the lazy output is asked for. Unpacking all of it would mean 10^12
  // characters, and formatScientific raises Overflow for such a value.
  const platform::LazyByteString head = out.take(100000);
  auto v = head.unpack();
  // This has to stop the test on failure, as the next lines index into the vector.
  ASSERT_EQ(v.size(), 100000u);
  EXPECT_EQ(v[0], '7');
  EXPECT_EQ(std::count(v.begin() + 1, v.end(), '0'), 99999);
}

TEST(Builders, LongOutputStreamsThroughManyBuffers) {
  // 10^6 zeros and a long digit run cross many buffers of the byte builder's runner.
  const Scientific far = S(tenTo(5000) + Integer(1), 1000000);
  const std::string want = fmt(F, std::nullopt, far);
  const platform::LazyByteString out = platform::toLazyByteString(bytestring::formatScientificBuilder(F, std::nullopt, far));
  auto v = out.unpack();
  EXPECT_EQ(std::string(v.begin(), v.end()), want);
  EXPECT_EQ(textOf(text::formatScientificBuilder(F, std::nullopt, far)), want);
}
