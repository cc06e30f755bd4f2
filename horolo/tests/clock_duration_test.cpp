// Durations: the picosecond arithmetic, rounding, enumeration and text forms shared by
// DiffTime and NominalDiffTime.
#include <gtest/gtest.h>

#include <random>

#include "clock_test_util.hpp"

namespace horolo::test {
namespace {

template <class D>
class DurationTest : public ::testing::Test {};
using DurationTypes = ::testing::Types<DiffTime, NominalDiffTime>;
// Each TYPED_TEST below is run once for DiffTime and once for NominalDiffTime, with TypeParam
// naming the type.
TYPED_TEST_SUITE(DurationTest, DurationTypes);

TYPED_TEST(DurationTest, ProductsAndQuotientsRoundDown) {
  using D = TypeParam;
  auto s = [](const char* t) { return secs<D>(t); };
  // The exact product is -0.5 ps, which rounds down to -1 ps. The positive mirror on the next
  // line, 0.5 ps, rounds down to zero.
  EXPECT_EQ(D::fromPicoseconds(Integer(-1)) * s("0.5"), D::fromPicoseconds(Integer(-1)));
  EXPECT_EQ(D::fromPicoseconds(Integer(1)) * s("0.5"), D());
  EXPECT_EQ(s("1.5") * s("1.5"), s("2.25"));
  EXPECT_EQ(s("1") / s("3"), s("0.333333333333"));
  EXPECT_EQ(s("-1") / s("3"), s("-0.333333333334"));
  EXPECT_EQ(recip(s("3")), s("0.333333333333"));
  // Conversion from a rational rounds down as division does, so -1/3 s ends in 4 and not in 3.
  EXPECT_EQ(D::fromRational(Rational(Integer(-1), Integer(3))), s("-0.333333333334"));
  EXPECT_EQ(D::fromRational(Rational(Integer(1), Integer(1'000'000'000))), D::fromPicoseconds(Integer(1000)));
  // This is -1/3 of a picosecond: a negative value too small to represent becomes -1 ps, not zero.
  EXPECT_EQ(D::fromRational(Rational(Integer(-1), Integer(3'000'000'000'000))), D::fromPicoseconds(Integer(-1)));
  EXPECT_EQ(s("-0.25").toRational(), Rational(Integer(-1), Integer(4)));
  EXPECT_EQ(signum(s("-3")), s("-1"));
  EXPECT_EQ(signum(D()), D());
  EXPECT_EQ(abs(s("-3")), s("3"));
  EXPECT_EQ(D::fromInteger(Integer(86400)), D::fromPicoseconds(Integer(86'400'000'000'000'000)));
}

TYPED_TEST(DurationTest, DivisionByZeroRaises) {
  using D = TypeParam;
  // D() is the zero duration. Dividing by it must raise the arithmetic exception, both directly
  // and through recip.
  EXPECT_THROW(secs<D>("1") / D(), platform::ArithException);
  EXPECT_THROW(recip(D()), platform::ArithException);
}

TYPED_TEST(DurationTest, RoundingFamilyWorksOnTheExactValue) {
  using D = TypeParam;
  struct Case {
    const char* value;
    Int floor, ceiling, truncate, round;
  };
  // The halves separate the four functions: -2.5 has floor -3, ceiling -2, truncation -2 and, as
  // the even neighbour, round -2. The rows one picosecond away from a whole second fail if the
  // value passes through a coarser type before it is rounded.
  const Case cases[] = {
      {"-0.5", -1, 0, 0, 0},        {"2.5", 2, 3, 2, 2},   {"3.5", 3, 4, 3, 4},
      {"-2.5", -3, -2, -2, -2},     {"0.000000000001", 0, 1, 0, 0},
      {"-0.000000000001", -1, 0, 0, 0}, {"59.999999999999", 59, 60, 59, 60},
  };
  for (const Case& c : cases) {
    D x = secs<D>(c.value);
    EXPECT_EQ(floor(x), Integer(c.floor)) << c.value;
    EXPECT_EQ(ceiling(x), Integer(c.ceiling)) << c.value;
    EXPECT_EQ(truncate(x), Integer(c.truncate)) << c.value;
    EXPECT_EQ(round(x), Integer(c.round)) << c.value;
  }
  // The fraction keeps the sign of the value: -1.5 is -1 and -0.5, not -2 and 0.5.
  auto [i, f] = properFraction(secs<D>("-1.5"));
  EXPECT_EQ(i, Integer(-1));
  EXPECT_EQ(f, secs<D>("-0.5"));
}

TYPED_TEST(DurationTest, EnumerationStepsByPicoseconds) {
  using D = TypeParam;
  EXPECT_EQ(succ(secs<D>("1")), secs<D>("1.000000000001"));
  EXPECT_EQ(pred(D()), D::fromPicoseconds(Integer(-1)));
  EXPECT_EQ(D::toEnum(5), D::fromPicoseconds(Integer(5)));
  // fromEnum keeps the low 64 bits of the count and reads them as signed: 2^64 leaves 0, and 2^64
  // - 1 leaves all bits set, which is -1.
  EXPECT_EQ(fromEnum(D::fromPicoseconds(pow2(64))), 0);
  EXPECT_EQ(fromEnum(D::fromPicoseconds(pow2(64) - Integer(1))), -1);

  auto ps = [](Int n) { return D::fromPicoseconds(Integer(n)); };
  using V = std::vector<D>;
  // An enumeration without an upper limit does not end, so take must come before toVector.
  EXPECT_EQ(enumFrom(ps(7)).take(3).toVector(), (V{ps(7), ps(8), ps(9)}));
  EXPECT_EQ(enumFromThen(ps(7), ps(4)).take(3).toVector(), (V{ps(7), ps(4), ps(1)}));
  EXPECT_EQ(enumFromThen(ps(7), ps(7)).take(3).toVector(), (V{ps(7), ps(7), ps(7)}));
  EXPECT_EQ(enumFromTo(ps(1), ps(3)).toVector(), (V{ps(1), ps(2), ps(3)}));
  EXPECT_TRUE(enumFromTo(ps(4), ps(3)).null());
  // The step is 5 and the next element, 15, would pass the limit 12, so the list ends at 10.
  EXPECT_EQ(enumFromThenTo(ps(0), ps(5), ps(12)).toVector(), (V{ps(0), ps(5), ps(10)}));
  EXPECT_EQ(enumFromThenTo(ps(10), ps(7), ps(2)).toVector(), (V{ps(10), ps(7), ps(4)}));
  // The step is -1 but the limit lies above the start, so even the first element is left out. The
  // next line is the ascending counterpart.
  EXPECT_TRUE(enumFromThenTo(ps(1), ps(0), ps(2)).null());
  EXPECT_TRUE(enumFromThenTo(ps(3), ps(4), ps(2)).null());
  // With a step of zero the limit is never passed and the list repeats its start, so only a prefix
  // may be measured.
  EXPECT_EQ(enumFromThenTo(ps(2), ps(2), ps(2)).take(4).length(), 4);
  // From one second to two: every picosecond, produced on demand.
  auto all = enumFromTo(secs<D>("1"), secs<D>("2"));
  // Dropping 100000 elements moves 10^5 ps, or 10^-7 s, past the first second.
  EXPECT_EQ(all.drop(100'000).head(), secs<D>("1.0000001"));
}

TYPED_TEST(DurationTest, PrintedForm) {
  using D = TypeParam;
  struct Case {
    Int picoseconds;
    const char* text;
  };
  // Trailing zeros of the fraction are dropped, and the point with them when nothing remains.
  // Larger units are not used: a day stays 86400s.
  const Case cases[] = {{0, "0s"},
                        {1'500'000'000'000, "1.5s"},
                        {1, "0.000000000001s"},
                        {-250'000'000'000, "-0.25s"},
                        {86'400'000'000'000'000, "86400s"},
                        {-90'000'000'000'000, "-90s"},
                        {-1'000'000'000'000, "-1s"}};
  for (const Case& c : cases) EXPECT_EQ(utf8(showDuration(D::fromPicoseconds(Integer(c.picoseconds)))), c.text);
}

TYPED_TEST(DurationTest, ReadingNeedsTheLetterSRightAfterTheNumber) {
  using D = TypeParam;
  struct Good {
    const char32_t* text;
    Int picoseconds;
    const char32_t* rest;
  };
  // Digits past the twelfth are cut toward zero, so 1.9 ps reads as 1 and -1.9 ps as -1, unlike
  // the arithmetic above, which rounds down. Parentheses may enclose the number but not the
  // letter, and whatever follows the first s is returned unread.
  const Good good[] = {
      {U"1.5s", 1'500'000'000'000, U""},
      {U"0.0000000000019s", 1, U""},
      {U"-0.0000000000019s", -1, U""},
      {U"(2)s", 2'000'000'000'000, U""},
      {U"  ( ( 1.5 ) )s rest", 1'500'000'000'000, U" rest"},
      {U"(- 3)s", -3'000'000'000'000, U""},
      {U"-0.000000000001s", -1, U""},
      {U"90ss", 90'000'000'000'000, U"s"},
  };
  for (const Good& g : good) {
    auto r = D::reads(g.text);
    ASSERT_EQ(r.size(), 1u) << utf8(g.text);
    EXPECT_EQ(r[0].first, D::fromPicoseconds(Integer(g.picoseconds))) << utf8(g.text);
    EXPECT_EQ(String(r[0].second), String(g.rest)) << utf8(g.text);
  }
  // Rejected text gives an empty result, not an exception. Exponents, a leading plus and a point
  // without digits on both sides are refused.
  for (const char32_t* bad : {U"1.5", U"1.5 s", U"(1.5s)", U"1e3s", U"1E-3s", U"90", U"1.s", U"(1.5s", U"((1.5)s", U"s",
                              U"", U"+1s", U".5s", U"- s"}) {
    EXPECT_TRUE(D::reads(bad).empty()) << utf8(bad);
  }
}

TYPED_TEST(DurationTest, PrintThenReadGivesTheValueBack) {
  using D = TypeParam;
  const unsigned seed = 20240229;
  std::mt19937_64 gen(seed);
  for (int i = 0; i < 500; ++i) {
    // The second factor is shifted right by 0 to 63 bits, so the products range from small counts
    // to ones well beyond 64 bits.
    Integer n = Integer(static_cast<Int>(gen())) * Integer(static_cast<Int>(gen() >> (gen() % 64)));
    D x = D::fromPicoseconds(n);
    String text = showDuration(x);
    auto r = D::reads(text);
    // Exactly one parse is required before r[0] is used. The seed goes into the message so that a
    // failure can be repeated.
    ASSERT_EQ(r.size(), 1u) << "seed " << seed << ": " << utf8(text);
    EXPECT_EQ(r[0].first, x) << "seed " << seed << ": " << utf8(text);
    EXPECT_TRUE(r[0].second.empty());
  }
}

TEST(Durations, NamedConversions) {
  // A day is 86400 * 10^12 = 8.64 * 10^16 ps.
  EXPECT_EQ(secondsToDiffTime(Integer(86400)), picosecondsToDiffTime(big("86400000000000000")));
  EXPECT_EQ(diffTimeToPicoseconds(dsecs("1.5")), Integer(1'500'000'000'000));
  EXPECT_EQ(utf8(showNominalDiffTime(nominalDay())), "86400s");
  EXPECT_EQ(nominalDay().picoseconds(), Integer(86'400'000'000'000'000));
  EXPECT_EQ(utf8(showNominalDiffTime(secondsToNominalDiffTime(pico("1.5")))), "1.5s");
  EXPECT_EQ(nominalDiffTimeToSeconds(secondsToNominalDiffTime(pico("1.5"))), pico("1.5"));
  EXPECT_EQ(posixDayLength(), nominalDay());
  EXPECT_EQ(utf8(showDiffTime(readsDiffTime(U"-0.25s").at(0).first)), "-0.25s");
  EXPECT_TRUE(readsNominalDiffTime(U"90").empty());
}

}  // namespace
}  // namespace horolo::test
