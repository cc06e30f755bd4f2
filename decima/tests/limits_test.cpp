// Values at the limits of the 64-bit exponent: every value the reader accepts prints, and
// its printed form reads back as the same value. The files in data/ were found by fuzzing
// (the text before '|' is what was read).
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <decima/Data/ByteString/Builder/Scientific.hpp>
#include <decima/Data/Scientific.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

#include "Support.hpp"

namespace decima {
namespace {

using namespace decima::testing;
using platform::String;

constexpr Int maxInt = std::numeric_limits<Int>::max();
constexpr Int minInt = std::numeric_limits<Int>::min();

String inputOf(const char* file) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / file);
  std::string line;
  std::getline(in, line);
  return platform::fromUtf8(line.substr(0, line.find('|')));
}

std::string shown(const Scientific& x) {
  String out;
  platform::Show<Scientific>::showsPrec(0, x, out);
  return ascii(out);
}

void expectRoundTrip(const Scientific& x) {
  const std::string text = shown(x);
  auto back = platform::readMaybe<Scientific>(platform::fromUtf8(text));
  ASSERT_TRUE(back) << fields(x) << " printed as " << text;
  EXPECT_EQ(*back, x) << fields(x) << " printed as " << text;
}

TEST(ExponentLimits, FuzzFindingsPrintAndReadBack) {
  auto big = platform::readMaybe<Scientific>(inputOf("max-exponent-show-raises-overflow.txt"));
  ASSERT_TRUE(big);
  EXPECT_EQ(fields(*big), "(1, 9223372036854775807)");
  EXPECT_EQ(shown(*big), "1.0e9223372036854775807");
  expectRoundTrip(*big);

  auto tiny = platform::readMaybe<Scientific>(inputOf("min-exponent-print-does-not-read-back.txt"));
  ASSERT_TRUE(tiny);
  EXPECT_EQ(fields(*tiny), "(1, -9223372036854775808)");
  EXPECT_EQ(shown(*tiny), "1.0e-9223372036854775808");
  auto back = platform::readMaybe<Scientific>(U"1.0e-9223372036854775808");
  ASSERT_TRUE(back);
  EXPECT_EQ(fields(*back), "(1, -9223372036854775808)");
  // Only trailing zeros can be taken into the exponent.
  EXPECT_FALSE(platform::readMaybe<Scientific>(U"1.5e-9223372036854775808"));
  EXPECT_EQ(fields(*platform::readMaybe<Scientific>(U"1e9223372036854775808")), "(10, 9223372036854775807)");
  EXPECT_FALSE(platform::readMaybe<Scientific>(U"1e9223372036854775807000000000"));
}

TEST(ExponentLimits, FixedFormOfAFarExponentIsAClearError) {
  auto far = platform::readMaybe<Scientific>(inputOf("fixed-format-1e1000000000000.txt"));
  ASSERT_TRUE(far);
  for (Maybe<Int> decimals : {Maybe<Int>(), Maybe<Int>(2)})
    EXPECT_TRUE(raisesArith([&] { (void)formatScientific(FormatStyle::Fixed, decimals, *far); },
                            platform::ArithException::Overflow));
  EXPECT_TRUE(raisesArith([&] { (void)formatScientific(FormatStyle::Fixed, std::nullopt, S(1, -1000000000000)); },
                          platform::ArithException::Overflow));
  EXPECT_TRUE(raisesArith([&] { (void)fmtAsFixed({1}, 1000000000000); }, platform::ArithException::Overflow));
  // The exponent style and a counted fraction of a tiny value stay short.
  EXPECT_EQ(ascii(formatScientific(FormatStyle::Exponent, std::nullopt, *far)), "1.0e1000000000000");
  EXPECT_EQ(ascii(formatScientific(FormatStyle::Fixed, 2, S(1, -1000000000000))), "0.00");
  // Just inside the bound the text is made.
  EXPECT_EQ(ascii(formatScientific(FormatStyle::Fixed, std::nullopt, S(1, maxScaleExponent))).size(),
            static_cast<std::size_t>(maxScaleExponent) + 3);
}

TEST(ExponentLimits, ACountOfDecimalsBeyondTheBoundIsAClearError) {
  // Such a count asks for that many zeros; the character string raises Overflow before
  // making any of them, in every style and for tiny, plain and zero values alike.
  const Int bound = maxScaleExponent;
  struct Case {
    FormatStyle style;
    Int decimals;
    Scientific value;
  };
  const Case cases[] = {
      {FormatStyle::Fixed, Int(1) << 50, S(1, 0)},
      {FormatStyle::Exponent, Int(1) << 50, S(1, 0)},
      {FormatStyle::Generic, Int(1) << 50, S(25, -1)},
      {FormatStyle::Fixed, Int(1) << 50, S(1, -100)},
      {FormatStyle::Exponent, Int(1) << 50, S(0, 0)},
      {FormatStyle::Fixed, maxInt, S(1, minInt)},
      {FormatStyle::Fixed, maxInt, S(1, 5)},
      {FormatStyle::Fixed, bound + 2, S(1, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(raisesArith([&] { (void)formatScientific(c.style, c.decimals, c.value); }, platform::ArithException::Overflow))
        << c.decimals << " decimals of " << fields(c.value);
  }
  // At the bound (counted beyond the digits) the text is made; a count within the digits
  // needs no zeros.
  EXPECT_EQ(formatScientific(FormatStyle::Fixed, bound + 1, S(1, 0)).size(), static_cast<std::size_t>(bound) + 3);
  EXPECT_EQ(ascii(formatScientific(FormatStyle::Fixed, 2, S(1, minInt))), "0.00");
  // The byte builder streams its zeros, so it takes any count.
  const platform::LazyByteString head =
      platform::toLazyByteString(bytestring::formatScientificBuilder(FormatStyle::Fixed, Int(1) << 50, S(1, 0))).take(6);
  auto v = head.unpack();
  EXPECT_EQ(std::string(v.begin(), v.end()), "1.0000");
}

TEST(ExponentLimits, ValuesNearBothLimitsPrintInEveryStyleAndReadBack) {
  const unsigned seed = 7;
  std::mt19937_64 rng(seed);
  SCOPED_TRACE("seed 7");
  for (int round = 0; round < 400; ++round) {
    Integer c = Integer(static_cast<Int>(rng() % 100000) + 1);
    if (rng() % 2) c = c * tenTo(static_cast<Int>(rng() % 25));
    if (rng() % 3 == 0) c = -c;
    const Int k = static_cast<Int>(rng() % 40);
    const Int e = rng() % 2 ? maxInt - k : minInt + k;
    const Scientific x = S(c, e);
    expectRoundTrip(x);
    String exp = formatScientific(FormatStyle::Exponent, std::nullopt, x);
    EXPECT_EQ(platform::readMaybe<Scientific>(exp), std::optional<Scientific>(x)) << ascii(exp);
    (void)formatScientific(FormatStyle::Exponent, static_cast<Int>(rng() % 6), x);
    EXPECT_EQ(platform::toLazyByteString(bytestring::scientificBuilder(x)).unpack().size(), shown(x).size());
  }
}

}  // namespace
}  // namespace decima
