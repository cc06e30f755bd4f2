// Conversions to and from floating point and bounded integers.
#include <cmath>
#include <cstring>
#include <random>

#include "Support.hpp"

using namespace decima;
using namespace decima::testing;

namespace {
// Equality of doubles would accept 0.0 for -0.0, and several tests below depend on the sign of a
// zero, so the bytes are compared instead.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

TEST(FromFloatDigits, ShortestDigits) {
  EXPECT_EQ(fields(fromFloatDigits(0.1)), "(1, -1)");
  EXPECT_EQ(fields(fromFloatDigits(1.5)), "(15, -1)");
  EXPECT_EQ(fields(fromFloatDigits(-2.5)), "(-25, -1)");
  // Trailing zeros of the integer part go into the exponent: 100.0 is (1, 2), not (100, 0).
  EXPECT_EQ(fields(fromFloatDigits(100.0)), "(1, 2)");
  EXPECT_EQ(fields(fromFloatDigits(1.7976931348623157e308)), "(17976931348623157, 292)");
  EXPECT_EQ(fields(fromFloatDigits(5e-324)), "(5, -324)");
  EXPECT_EQ(fields(fromFloatDigits(0.0)), "(0, 0)");
  // The coefficient is an integer, which has no negative zero, so the sign of -0.0 is lost here.
  EXPECT_EQ(fields(fromFloatDigits(-0.0)), "(0, 0)");
  // The float overload has to find the shortest digits for a float. Widened to double first, 0.1f
  // would be 0.10000000149011612 and give a long coefficient.
  EXPECT_EQ(fields(fromFloatDigits(0.1f)), "(1, -1)");
  EXPECT_EQ(fields(fromFloatDigits(16777216.0f)), "(16777216, 0)");
  EXPECT_NE(errorMessage([] { (void)fromFloatDigits(std::nan("")); }), "");
  EXPECT_NE(errorMessage([] { (void)fromFloatDigits(-HUGE_VAL); }), "");
}

// Random bit patterns, rather than random values, spread the samples over the whole exponent
// range, subnormals included.
TEST(FromFloatDigits, RoundTripsThroughToRealFloat) {
  std::mt19937_64 rng(7);
  SCOPED_TRACE("seed 7");
  for (int i = 0; i < 3000; ++i) {
    std::uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Patterns with all exponent bits set are NaN or an infinity, which have no digits to convert.
    // Skipping here also skips the float made from the low half of the same draw.
    if (!std::isfinite(d)) continue;
    // A negative zero comes back as 0.0, so zero is the one value whose expected bits may differ
    // from the input.
    EXPECT_TRUE(sameBits(toRealFloat<double>(fromFloatDigits(d)), d == 0 ? 0.0 : d)) << d;
    std::uint32_t fb = static_cast<std::uint32_t>(bits);
    float f;
    std::memcpy(&f, &fb, sizeof f);
    if (!std::isfinite(f)) continue;
    EXPECT_TRUE(sameBits(toRealFloat<float>(fromFloatDigits(f)), f == 0 ? 0.0f : f)) << f;
  }
}

TEST(ToRealFloat, SingleIsRoundedOnceFromTheExactValue) {
  // The exact value of a double rounded to single precision is the IEEE conversion.
  std::mt19937_64 rng(11);
  SCOPED_TRACE("seed 11");
  for (int i = 0; i < 3000; ++i) {
    std::uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // The bound stays below the largest float, about 3.4e38, so the cast that gives the expected
    // value cannot overflow. Zero is left out because a rational cannot carry the sign of -0.0.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38 || d == 0) continue;
    float want = static_cast<float>(d);
    EXPECT_TRUE(sameBits(detail::rationalToFloat(platform::Rational::fromDouble(d)), want)) << d;
  }
  // A tie below the least normal, and halfway cases that double rounding would get wrong.
  const platform::Rational halfLeast(Integer(1), shiftL(Integer(1), 150));
  // 2^-150 is exactly half of the least subnormal float, 2^-149. The tie goes to the even
  // neighbour, which is zero.
  EXPECT_TRUE(sameBits(detail::rationalToFloat(halfLeast), 0.0f));
  // Adding 2^-190 lifts the value just over the tie, so it must round up to 2^-149 instead of down
  // to zero.
  EXPECT_EQ(detail::rationalToFloat(halfLeast + platform::Rational(Integer(1), shiftL(Integer(1), 190))), 0x1p-149f);
  // A negative value that rounds to zero keeps its sign, although an exact zero has none.
  EXPECT_TRUE(sameBits(detail::rationalToFloat(-halfLeast), -0.0f));
  // 16777217 is 2^24 + 1, midway between the floats 16777216 and 16777218; the tie goes to the one
  // with the even significand, 16777216.
  EXPECT_EQ(toRealFloat<float>(fromRational(platform::Rational(Integer(16777217), Integer(1)))), 16777216.0f);
  // 2^24 + 1 + 2^-30 lies just above a tie: it must round up.
  platform::Rational above = platform::Rational(Integer(16777217)) +
                             platform::Rational(Integer(1), shiftL(Integer(1), 30));
  // The sum needs 55 significant bits. A detour through double, with 53, would drop the 2^-30,
  // leave a bare tie and round down to 16777216.
  EXPECT_EQ(detail::rationalToFloat(above), 16777218.0f);
}

// Left carries the saturated value when the exponent alone settles the result; Right carries a
// converted value, which may itself be infinite or zero.
TEST(ToBoundedRealFloat, SaturatesFromTheExponent) {
  auto isLeft = [](const Either<double, double>& e, double v) { return e.isLeft() && sameBits(e.leftValue(), v); };
  auto isRight = [](const Either<double, double>& e, double v) { return e.isRight() && sameBits(e.rightValue(), v); };
  const double inf = HUGE_VAL;
  // Zero must be recognised before the exponent is judged, or 1000000 would look like an overflow.
  EXPECT_TRUE(isRight(toBoundedRealFloat<double>(S(0, 1000000)), 0.0));
  EXPECT_TRUE(isLeft(toBoundedRealFloat<double>(S(1, 400)), inf));
  EXPECT_TRUE(isLeft(toBoundedRealFloat<double>(S(-1, 400)), -inf));
  // 10^309 sits at the upper limit and not beyond it, so it is still converted: the result is
  // infinity, but on the Right.
  EXPECT_TRUE(isRight(toBoundedRealFloat<double>(S(1, 309)), inf));
  EXPECT_TRUE(isLeft(toBoundedRealFloat<double>(S(1, -400)), 0.0));
  EXPECT_TRUE(isLeft(toBoundedRealFloat<double>(S(-1, -400)), -0.0));
  // The value is 10^(100 - 400) = 10^-300, an ordinary double. Judging by the stored exponent of
  // -400 alone would wrongly give zero.
  EXPECT_TRUE(isRight(toBoundedRealFloat<double>(S(tenTo(100), -400)), 1e-300));
  // 10^-324 is less than half of the least subnormal, about 4.9e-324, so the conversion itself
  // rounds it to zero.
  EXPECT_TRUE(isRight(toBoundedRealFloat<double>(S(1, -324)), 0.0));
  EXPECT_TRUE(isLeft(toBoundedRealFloat<double>(S(1, 1000000000000000000)), inf));
  // At the least exponent, any sum with the digit count must not wrap round to a large positive
  // number.
  EXPECT_TRUE(isLeft(toBoundedRealFloat<double>(S(-7, std::numeric_limits<Int>::min())), -0.0));
  EXPECT_EQ(toRealFloat<double>(S(1, 400)), inf);
  EXPECT_EQ(toRealFloat<double>(S(15, -1)), 1.5);

  auto fl = [](const Scientific& s) { return toBoundedRealFloat<float>(s); };
  EXPECT_TRUE(fl(S(1, 39)).isRight() && fl(S(1, 39)).rightValue() == HUGE_VALF);
  // 10^300 is far past the float limit of 39 and is still Right, while 10^325 is Left: for float
  // the side does not change at floatLimits().
  EXPECT_TRUE(fl(S(1, 300)).isRight() && fl(S(1, 300)).rightValue() == HUGE_VALF);
  EXPECT_TRUE(fl(S(1, 325)).isLeft() && fl(S(1, 325)).leftValue() == HUGE_VALF);
  EXPECT_TRUE(fl(S(1, -50)).isRight() && fl(S(1, -50)).rightValue() == 0.0f);
  EXPECT_TRUE(fl(S(1, -325)).isLeft() && fl(S(1, -325)).leftValue() == 0.0f);
  // Powers of ten at these limits have already left the type's range: 10^309 and 10^39 become
  // infinity, 10^-324 and 10^-46 round to zero.
  EXPECT_EQ(detail::doubleLimits().upper, 309);
  EXPECT_EQ(detail::doubleLimits().lower, -324);
  EXPECT_EQ(detail::floatLimits().upper, 39);
  EXPECT_EQ(detail::floatLimits().lower, -46);
}

TEST(IsInteger, NormalisesOnlyNegativeExponents) {
  EXPECT_FALSE(isInteger(S(15, -1)));
  // 10 * 10^-1 is 1. The negative exponent hides an integer until the trailing zero is stripped.
  EXPECT_TRUE(isInteger(S(10, -1)));
  EXPECT_TRUE(isInteger(S(0, -7)));
  EXPECT_TRUE(isInteger(S(7, 3)));
  EXPECT_TRUE(isFloating(S(15, -1)));
  EXPECT_FALSE(isFloating(S(7, 3)));
}

// The limits are tried from both sides, also through a negative exponent: 1270 * 10^-1 is 127 and
// fits, 1280 * 10^-1 is 128 and does not. Zero fits even with the largest exponent.
TEST(ToBoundedInteger, Int8) {
  struct Case {
    Scientific s;
    Maybe<std::int8_t> want;
  } cases[] = {
      {S(127, 0), 127},      {S(128, 0), std::nullopt},  {S(-128, 0), -128},    {S(-129, 0), std::nullopt},
      {S(1270, -1), 127},    {S(1280, -1), std::nullopt}, {S(15, -1), std::nullopt}, {S(0, -5), 0},
      {S(0, 1000), 0},       {S(0, std::numeric_limits<Int>::max()), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(toBoundedInteger<std::int8_t>(c.s), c.want) << fields(c.s);
}

TEST(ToBoundedInteger, WideTargetsAndTheGuard) {
  EXPECT_EQ(toBoundedInteger<Int>(S(big("9223372036854775807"), 0)), Maybe<Int>(std::numeric_limits<Int>::max()));
  EXPECT_EQ(toBoundedInteger<Int>(S(big("9223372036854775808"), 0)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<Int>(S(big("-9223372036854775808"), 0)), Maybe<Int>(std::numeric_limits<Int>::min()));
  EXPECT_EQ(toBoundedInteger<Int>(S(1, 18)), Maybe<Int>(1000000000000000000));
  EXPECT_EQ(toBoundedInteger<Int>(S(1, 19)), std::nullopt);
  // 10^19 lies between 2^63 and 2^64, so it fits the unsigned type though the signed one refuses
  // it just above.
  EXPECT_EQ(toBoundedInteger<std::uint64_t>(S(1, 19)), Maybe<std::uint64_t>(10000000000000000000ull));
  EXPECT_EQ(toBoundedInteger<std::uint64_t>(S(-1, 0)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::uint64_t>(S(big("18446744073709551615"), 0)),
            Maybe<std::uint64_t>(std::numeric_limits<std::uint64_t>::max()));
  EXPECT_EQ(toBoundedInteger<std::uint16_t>(S(65535, 0)), Maybe<std::uint16_t>(65535));
  EXPECT_EQ(toBoundedInteger<std::uint16_t>(S(65536, 0)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::int32_t>(S(-2147483648, 0)), Maybe<std::int32_t>(-2147483648));
  EXPECT_EQ(toBoundedInteger<Int>(S(1, 400)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<Int>(S(1, 300)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<Int>(S(tenTo(400), 0)), std::nullopt);
  // The large negative exponent is cancelled by the coefficient's zeros, so it is no ground for
  // refusal by itself.
  EXPECT_EQ(toBoundedInteger<Int>(S(tenTo(1000), -1000)), Maybe<Int>(1));
  EXPECT_EQ(toBoundedInteger<Int>(S(1, std::numeric_limits<Int>::min())), std::nullopt);
  // This has to be refused without computing the power, since 10^(2^63 - 1) could not be held in
  // memory.
  EXPECT_EQ(toBoundedInteger<Int>(S(1, std::numeric_limits<Int>::max())), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::uint8_t>(S(1, 1000000000)), std::nullopt);
}

TEST(FloatingOrInteger, ChoosesByIntegrality) {
  auto a = floatingOrInteger<double, Int>(S(15, -1));
  EXPECT_TRUE(a.isLeft() && a.leftValue() == 1.5);
  auto b = floatingOrInteger<double, Int>(S(10, -1));
  EXPECT_TRUE(b.isRight() && b.rightValue() == 1);
  auto c = floatingOrInteger<double, Int>(S(1, 3));
  EXPECT_TRUE(c.isRight() && c.rightValue() == 1000);
  auto d = floatingOrInteger<double, Int>(S(0, -3));
  EXPECT_TRUE(d.isRight() && d.rightValue() == 0);
  auto w = floatingOrInteger<double, Int>(S(1, 20));
  // Unlike toBoundedInteger, this conversion wraps modulo 2^64: 10^20 - 5 * 2^64 =
  // 7766279631452241920, which is what Int must hold.
  const Integer reduced = tenTo(20) - Integer(5) * shiftL(Integer(1), 64);
  EXPECT_TRUE(w.isRight() && Integer(w.rightValue()) == reduced);
  auto big20 = floatingOrInteger<double, Integer>(S(1, 20));
  EXPECT_TRUE(big20.isRight() && big20.rightValue() == tenTo(20));
  // A huge exponent into Integer is refused rather than exhausting memory.
  EXPECT_TRUE(raisesArith([] { (void)floatingOrInteger<double, Integer>(S(1, 1000000000)); },
                          platform::ArithException::Overflow));
  auto tiny = floatingOrInteger<double, Integer>(S(1, -1000000000));
  // A tiny fraction is no integer, so it takes the floating side and saturates to zero without
  // building 10^1000000000.
  EXPECT_TRUE(tiny.isLeft() && tiny.leftValue() == 0.0);
}
