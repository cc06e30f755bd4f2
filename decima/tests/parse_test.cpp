// Reading decimal numbers.
#include <random>

#include "Support.hpp"

using namespace decima;
using namespace decima::testing;

namespace {
// Every reading as "fields rest".
std::vector<std::string> readings(std::u32string_view text, int prec = 0) {
  // Keeps every reading in order, with the text it left over. A reading that used up all its input
  // ends in the separating space alone.
  std::vector<std::string> out;
  for (auto& [v, rest] : platform::Read<Scientific>::readsPrec(prec, text)) {
    out.push_back(fields(v) + " " + ascii(platform::String(rest)));
  }
  return out;
}
using V = std::vector<std::string>;
}  // namespace

// A number with an exponent has two readings, the shorter first: 2.5e-3 gives 2.5 with "e-3" left
// over, then (25, -4), the fraction's one digit taken from -3. An incomplete exponent such as
// "5e+" yields just the first. Zeros are kept as typed, so 1.500 is (1500, -3).
TEST(Parse, DigitsGoStraightIntoTheFields) {
  struct Case {
    std::u32string_view text;
    V want;
  } cases[] = {
      {U"1.500", {"(1500, -3) "}},
      {U"007", {"(7, 0) "}},
      {U"-0", {"(0, 0) "}},
      {U"-0.0", {"(0, -1) "}},
      {U"+3", {"(3, 0) "}},
      {U"2.5e-3", {"(25, -1) e-3", "(25, -4) "}},
      {U"2.5E3", {"(25, -1) E3", "(25, 2) "}},
      {U"2.5e+3", {"(25, -1) e+3", "(25, 2) "}},
      {U"12E+2", {"(12, 0) E+2", "(12, 2) "}},
      {U"1e5", {"(1, 0) e5", "(1, 5) "}},
      {U"1.5", {"(15, -1) "}},
      {U"5.", {"(5, 0) ."}},
      {U"5e", {"(5, 0) e"}},
      {U"5e+", {"(5, 0) e+"}},
      {U"1,5", {"(1, 0) ,5"}},
      {U"   42", {"(42, 0) "}},
      {U"(-5)", {"(-5, 0) "}},
      {U"((1.5))", {"(15, -1) "}},
      {U" ( 2 ) ", {"(2, 0)  "}},
      {U".5", {}},
      {U"- 5", {}},
      {U"+ 5", {}},
      {U"x", {}},
      {U"Infinity", {}},
      {U"NaN", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(readings(c.text), c.want) << ascii(platform::String(c.text));
  // The reader takes a bare negative number even at precedence 11, where Show would write
  // parentheses.
  EXPECT_EQ(readings(U"-5", 11), V{"(-5, 0) "});
}

TEST(Parse, ParserAloneTakesNoWhiteSpace) {
  // Leading blanks are skipped by readsPrec, not by the parser it is tried against here.
  EXPECT_TRUE(scientificP().parse(U"  42").empty());
  EXPECT_EQ(scientificP().parse(U"42").size(), 1u);
}

TEST(Parse, ExponentsBeyondTheMachineRangeGiveNoExponentReading) {
  EXPECT_EQ(readings(U"1e9223372036854775807"), (V{"(1, 0) e9223372036854775807", "(1, 9223372036854775807) "}));
  // Just beyond the largest exponent, the excess goes into the coefficient (printed forms
  // of coefficients with trailing zeros at the limit need it); far beyond, nothing reads.
  EXPECT_EQ(readings(U"1e9223372036854775808"), (V{"(1, 0) e9223372036854775808", "(10, 9223372036854775807) "}));
  // The magnitude 2^63 is one more than Int's maximum, so it cannot be held as a positive Int and
  // negated afterwards.
  EXPECT_EQ(readings(U"1e-9223372036854775808"), (V{"(1, 0) e-9223372036854775808", "(1, -9223372036854775808) "}));
  // The fraction's digit count is subtracted without wrapping.
  EXPECT_EQ(readings(U"1.5e-9223372036854775808"), V{"(15, -1) e-9223372036854775808"});
  EXPECT_EQ(readings(U"1e99999999999999999999999"), V{"(1, 0) e99999999999999999999999"});
  // Leading zeros do not count towards the size, so an exponent may not be refused for its length
  // alone.
  EXPECT_EQ(readings(U"1e000000000000000000000000005"), (V{"(1, 0) e000000000000000000000000005", "(1, 5) "}));
  // readMaybe wants the whole text used, so the short reading of "1" does not count.
  EXPECT_FALSE(platform::readMaybe<Scientific>(U"1e99999999999999999999"));
}

TEST(Parse, RandomTextNeverMisreads) {
  // Every reading of random text over the number alphabet prints back to a text that reads
  // as the same value.
  std::mt19937 rng(23);
  SCOPED_TRACE("seed 23");
  const std::u32string alphabet = U"0123456789+-.eE( )x";
  for (int round = 0; round < 2000; ++round) {
    std::u32string t;
    // The length, 0 to 11, is drawn once when the loop starts. Texts without a reading simply skip
    // the inner loop.
    for (std::size_t n = rng() % 12; n > 0; --n) t.push_back(alphabet[rng() % alphabet.size()]);
    for (auto& [v, rest] : platform::Read<Scientific>::readsPrec(0, t)) {
      platform::String shown;
      platform::Show<Scientific>::showsPrec(0, v, shown);
      auto back = platform::readMaybe<Scientific>(shown);
      ASSERT_TRUE(back) << ascii(shown);
      EXPECT_EQ(*back, v);
      EXPECT_LE(rest.size(), t.size());
    }
  }
}

TEST(Parse, LongDigitStrings) {
  std::u32string text(100000, U'7');
  text += U".25";
  auto r = platform::readMaybe<Scientific>(text);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->base10Exponent(), -2);
  // The text holds the digits of 100000 sevens followed by 25. The repunit (10^100002 - 1) / 9
  // times 7 is 100002 sevens, and taking away 52 turns the final 77 into 25.
  EXPECT_EQ(r->coefficient(), (pow(Integer(10), 100002) - Integer(1)) / Integer(9) * Integer(7) - Integer(52));
}

TEST(Parse, ReadsWhatShowWrites) {
  std::mt19937_64 rng(3);
  SCOPED_TRACE("seed 3");
  for (int i = 0; i < 1000; ++i) {
    Integer c = Integer(static_cast<Int>(rng() % 2000001)) - Integer(1000000);
    Int e = static_cast<Int>(rng() % 801) - 400;
    Scientific s = S(c, e);
    platform::String shown;
    // Precedence 11 puts negative values in parentheses, so the reader's handling of those is
    // tried too.
    platform::Show<Scientific>::showsPrec(11, s, shown);
    auto back = platform::readMaybe<Scientific>(shown);
    ASSERT_TRUE(back) << ascii(shown);
    EXPECT_EQ(*back, s) << ascii(shown);
  }
  // Blanks may stand on either side of an element, and elements may mix plain, fractional and
  // exponent forms.
  auto list = platform::readMaybe<std::vector<Scientific>>(U"[1.5, -2e3 ,0]");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<Scientific>{S(15, -1), S(-2, 3), S(0, 0)}));
}
