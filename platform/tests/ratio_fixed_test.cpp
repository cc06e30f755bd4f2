/*
 * Checks exact ratios and fixed-point numbers against tables of worked edge cases, and ratios also
 * against GMP and round trips through double on random values. Small helpers build the operands
 * from decimal text, powers of two and unit counts. Rational arithmetic stays exact and rounds
 * only on the way to a double or a whole number, while Fixed products, quotients and conversions
 * from ratios are floored to a whole unit. The random seeds are fixed and printed on failure, so a
 * failing iteration can be repeated.
 */
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <platform/Data/Fixed.hpp>
#include <platform/Data/Ratio.hpp>

#include "number_test_support.hpp"

using namespace platform;
using numbers_test::arithKind;

namespace {

constexpr std::uint64_t kSeed = 0xfeedbeef2024ULL;

// The parse result is dereferenced unchecked, so the text must be a valid decimal integer.
Integer big(const char* decimal) { return *Integer::parseDecimal(decimal); }
Integer pow2(Int k) { return shiftL(Integer(1), k); }
// Decimal text keeps the transfer independent of how Integer stores its digits. canonicalize,
// which GMP needs before it computes or compares, would also reduce an unreduced result, so the
// random test compares denominators as text as well.
mpq_class toMpq(const Rational& r) {
  mpq_class q(mpz_class(r.numerator().toDecimal()), mpz_class(r.denominator().toDecimal()));
  q.canonicalize();
  return q;
}
// The text counts units of 10^-12, not whole seconds: "1500000000000" stands for 1.5.
Pico seconds(const char* decimalUnits) { return Pico::fromUnits(big(decimalUnits)); }
Pico ps(Int n) { return Pico::fromUnits(n); }

TEST(Rational, IsKeptInLowestTermsWithAPositiveDenominator) {
  struct Case {
    Integer n, d, num, den;
  };
  // A zero numerator forces the denominator to 1, so 0/-5 becomes 0/1. The common divisor of 2^200
  // and 2^190 is far wider than a machine word.
  const Case cases[] = {
      {6, -4, -3, 2}, {0, -5, 0, 1}, {-10, -15, 2, 3}, {pow2(200), pow2(190), 1024, 1}, {7, 7, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n.toDecimal() + "/" + c.d.toDecimal());
    Rational r(c.n, c.d);
    EXPECT_EQ(r.numerator(), c.num);
    EXPECT_EQ(r.denominator(), c.den);
  }
  EXPECT_EQ(arithKind([] { Rational(1, 0); }), ArithException::RatioZeroDenominator);
  // Division and recip report a zero divisor as RatioZeroDenominator, where the Fixed operators
  // below report DivideByZero.
  EXPECT_EQ(arithKind([] { Rational(1) / Rational(0); }), ArithException::RatioZeroDenominator);
  EXPECT_EQ(arithKind([] { recip(Rational(0)); }), ArithException::RatioZeroDenominator);
  EXPECT_EQ(recip(Rational(-2, 3)), Rational(-3, 2));
}

TEST(Rational, ArithmeticAgreesWithGmpOnRandomValues) {
  SCOPED_TRACE(testing::Message() << "seed " << kSeed);
  std::mt19937_64 rng(kSeed);
  auto randomInteger = [&]() -> Integer {
    // The random shift of 0 to 63 bits varies the length, so short values turn up as well as full
    // words.
    Integer v = static_cast<Int>(rng() >> (rng() % 64));
    if (rng() % 4 == 0) v = v * pow2(static_cast<Int>(rng() % 150)) + static_cast<Int>(rng() % 1000);
    return (rng() & 1) ? -v : v;
  };
  for (int i = 0; i < 2000; ++i) {
    Integer n1 = randomInteger(), n2 = randomInteger();
    // Adding one to the absolute value keeps the denominators at 1 or more, so construction can't
    // raise.
    Integer d1 = abs(randomInteger()) + 1, d2 = abs(randomInteger()) + 1;
    if (i % 5 == 0) d2 = d1;  // equal denominators take their own path
    Rational a(n1, d1), b(n2, d2);
    mpq_class qa = toMpq(a), qb = toMpq(b);
    SCOPED_TRACE(testing::Message() << "iteration " << i << ": " << qa.get_str() << ", " << qb.get_str());
    EXPECT_EQ(toMpq(a + b), qa + qb);
    EXPECT_EQ(toMpq(a - b), qa - qb);
    EXPECT_EQ(toMpq(a * b), qa * qb);
    if (qb != 0) {
      EXPECT_EQ(toMpq(a / b), qa / qb);
    }
    EXPECT_EQ(a < b, qa < qb);
    EXPECT_EQ(a == b, qa == qb);
    // Results are canonical: the denominator printed is GMP's canonical one.
    EXPECT_EQ((a + b).denominator().toDecimal(), mpq_class(qa + qb).get_den().get_str());
    EXPECT_EQ((a * b).denominator().toDecimal(), mpq_class(qa * qb).get_den().get_str());
  }
}

TEST(Rational, RoundingFamilyOnHalvesAndThirds) {
  struct Case {
    Int n, d, floor, ceiling, truncate, round;
  };
  // round sends a tie to the even neighbour: 3/2 and 5/2 both give 2, and -5/2 gives -2. Away from
  // ties the nearest wins, so -8/3 gives -3 where truncate gives -2.
  const Case cases[] = {
      {-5, 2, -3, -2, -2, -2}, {-3, 2, -2, -1, -1, -2}, {-1, 2, -1, 0, 0, 0},  {1, 2, 0, 1, 0, 0},
      {3, 2, 1, 2, 1, 2},      {5, 2, 2, 3, 2, 2},      {-7, 3, -3, -2, -2, -2}, {7, 3, 2, 3, 2, 2},
      {-8, 3, -3, -2, -2, -3}, {4, 1, 4, 4, 4, 4},      {-4, 1, -4, -4, -4, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << "/" << c.d);
    Rational r(c.n, c.d);
    EXPECT_EQ(floor(r), c.floor);
    EXPECT_EQ(ceiling(r), c.ceiling);
    EXPECT_EQ(truncate(r), c.truncate);
    EXPECT_EQ(round(r), c.round);
    // The whole part is the truncated value and the fraction keeps the sign of the input: -7/3
    // splits into -2 and -1/3.
    auto [i, f] = properFraction(r);
    EXPECT_EQ(i, c.truncate);
    EXPECT_EQ(Rational(i) + f, r);
    EXPECT_TRUE(f.numerator().sign() == 0 || f.numerator().sign() == r.numerator().sign());
  }
  // Halves far beyond the machine range.
  Rational hugeHalf(pow2(200) * 2 + 1, 2);
  // The value is 2^200 + 1/2, and 2^200 is even, so the tie goes back to it.
  EXPECT_EQ(round(hugeHalf), pow2(200));
  EXPECT_EQ(round(-hugeHalf), -pow2(200));
}

TEST(Rational, DoubleConversions) {
  // The double nearest to 0.1 is 3602879701896397 / 2^55, and the conversion must give exactly
  // that fraction, not 1/10.
  EXPECT_EQ(Rational::fromDouble(0.1), Rational(3602879701896397LL, Integer(36028797018963968LL)));
  EXPECT_EQ(Rational::fromDouble(-0.5), Rational(-1, 2));
  EXPECT_EQ(Rational::fromDouble(-0.0), Rational(0));
  EXPECT_EQ(Rational::fromDouble(0x1p1000), Rational(pow2(1000)));
  EXPECT_EQ(Rational::fromDouble(0x1p-1074), Rational(1, pow2(1074)));
  EXPECT_EQ(Rational(0).toDouble(), 0.0);
}

TEST(Rational, ToDoubleRoundsToNearest) {
  SCOPED_TRACE(testing::Message() << "seed " << kSeed + 1);
  std::mt19937_64 rng(kSeed + 1);
  std::uniform_real_distribution<double> exponent(-1120, 960);
  for (int i = 0; i < 3000; ++i) {
    // A 53-bit integer fits a double exactly, and the scale carries some values down into the
    // subnormals. Any rounding there happens inside ldexp, before the check, so d must come back
    // unchanged.
    double d = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(exponent(rng)));
    if (rng() & 1) d = -d;
    SCOPED_TRACE(testing::Message() << std::hexfloat << d);
    EXPECT_EQ(Rational::fromDouble(d).toDouble(), d);
  }
  struct Case {
    Rational r;
    double d;
  };
  // Converting both parts to double and dividing would fail here: 2^1100 is out of range, so
  // (2^1100 + 1) / 2^1100 would become infinity over infinity instead of 1.0. The exact quotient
  // has to be rounded once: (2^54 + 3) / 2 is 2^53 + 1.5 and goes to 2^53 + 2.
  const Case cases[] = {
      {Rational(1, 3), 1.0 / 3.0},
      {Rational(-2, 3), -2.0 / 3.0},
      {Rational(pow2(1100) + 1, pow2(1100)), 1.0},
      {Rational(pow2(53) + 1), 0x1p53},              // a tie goes to even
      {Rational(pow2(53) + 3), 0x1p53 + 4},          // a tie goes to even
      {Rational(pow2(54) + 3, 2), 0x1p53 + 2},       // just above the tie
      {Rational(pow2(1024)), INFINITY},
      {Rational(-1, pow2(1076)), -0.0},
      {Rational(3, pow2(1076)), 0x1p-1074},          // 0.75 of the smallest subnormal
      {Rational(1, pow2(1075)), 0.0},                // half of it: ties to even (zero)
      {Rational(3, pow2(1075)), 0x1p-1073},          // 1.5 of it: ties to even (two)
      {Rational(pow2(60) + 1, pow2(60) * 10), 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.d);
    double got = c.r.toDouble();
    EXPECT_EQ(got, c.d);
    // -0.0 == 0.0 holds, so the sign of a zero needs its own check.
    EXPECT_EQ(std::signbit(got), std::signbit(c.d));
  }
}

TEST(Fixed, ArithmeticRoundsDown) {
  const Pico half = seconds("500000000000"), one = Pico::fromInteger(1), three = Pico::fromInteger(3);
  // The exact product is half a unit below zero and floors to -1; the positive half unit on the
  // next line floors to 0.
  EXPECT_EQ(ps(-1) * half, ps(-1));
  EXPECT_EQ(ps(1) * half, ps(0));
  EXPECT_EQ(seconds("1500000000000") * seconds("1500000000000"), seconds("2250000000000"));
  EXPECT_EQ(one / three, seconds("333333333333"));
  EXPECT_EQ(-one / three, seconds("-333333333334"));
  EXPECT_EQ(recip(three), seconds("333333333333"));
  EXPECT_EQ(recip(-three), seconds("-333333333334"));
  EXPECT_EQ(arithKind([&] { one / Pico(); }), ArithException::DivideByZero);
  EXPECT_EQ(arithKind([] { recip(Pico()); }), ArithException::DivideByZero);
  EXPECT_EQ(signum(-three), -one);
  EXPECT_EQ(signum(Pico()), Pico());
  EXPECT_EQ(abs(-three), three);
  EXPECT_EQ(one + half - three, seconds("-1500000000000"));
  EXPECT_EQ(Pico::resolution(), 1'000'000'000'000LL);
  // Present-day times in picoseconds stay inline.
  EXPECT_TRUE((Pico::fromInteger(3'900'000'000LL) + half).units().isInline());
}

TEST(Fixed, ConvertsFromRationalsByFlooring) {
  struct Case {
    Rational r;
    Integer units;
  };
  // One unit is 10^-12, so 1/10^9 is 1000 units. A third of a unit floors to 0 when positive and
  // to -1 when negative.
  const Case cases[] = {
      {Rational(-1, 3), -333333333334LL},
      {Rational(1, 3), 333333333333LL},
      {Rational(1, 1000000000), 1000},
      {Rational(-1, Integer(3'000'000'000'000LL)), -1},
      {Rational(1, Integer(3'000'000'000'000LL)), 0},
      {Rational(86400), 86'400'000'000'000'000LL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r.numerator().toDecimal() + "/" + c.r.denominator().toDecimal());
    EXPECT_EQ(Pico::fromRational(c.r).units(), c.units);
  }
  EXPECT_EQ(seconds("1500000000000").toRational(), Rational(3, 2));
  EXPECT_EQ(Pico::fromInteger(86400), ps(86'400'000'000'000'000LL));
}

TEST(Fixed, RoundingFamilyOnTheExactValue) {
  struct Case {
    const char* units;
    Int floor, ceiling, truncate, round;
  };
  // One unit past the half decides: -2.5 ties to the even -2, but -2.500000000001 rounds to -3.
  const Case cases[] = {
      {"-500000000000", -1, 0, 0, 0},   {"500000000000", 0, 1, 0, 0},     {"2500000000000", 2, 3, 2, 2},
      {"3500000000000", 3, 4, 3, 4},    {"-2500000000000", -3, -2, -2, -2}, {"-3500000000000", -4, -3, -3, -4},
      {"-2500000000001", -3, -2, -2, -3}, {"1", 0, 1, 0, 0},              {"-1", -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    Pico x = seconds(c.units);
    EXPECT_EQ(floor(x), c.floor);
    EXPECT_EQ(ceiling(x), c.ceiling);
    EXPECT_EQ(truncate(x), c.truncate);
    EXPECT_EQ(round(x), c.round);
  }
  auto [whole, fraction] = properFraction(seconds("-1500000000000"));
  EXPECT_EQ(whole, -1);
  EXPECT_EQ(fraction, seconds("-500000000000"));
}

TEST(Fixed, TextFormDropsTrailingZeros) {
  struct Case {
    const char* units;
    const char* chopped;
    const char* full;
  };
  // Fractions are padded to twelve digits, so one unit prints eleven zeros before its 1. Chopping
  // removes zeros only behind the point, and the point too if nothing is left there: 86400 keeps
  // its own zeros. The sign must appear even when the whole part is 0.
  const Case cases[] = {
      {"0", "0", "0.000000000000"},
      {"1500000000000", "1.5", "1.500000000000"},
      {"1", "0.000000000001", "0.000000000001"},
      {"-250000000000", "-0.25", "-0.250000000000"},
      {"86400000000000000", "86400", "86400.000000000000"},
      {"-1000000000000", "-1", "-1.000000000000"},
      {"-1", "-0.000000000001", "-0.000000000001"},
      {"123456789012345678901234567890123", "123456789012345678901.234567890123",
       "123456789012345678901.234567890123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(showFixed(true, seconds(c.units)), c.chopped);
    EXPECT_EQ(showFixed(false, seconds(c.units)), c.full);
  }
  EXPECT_EQ(showFixed(true, Fixed<0>::fromUnits(-5)), "-5");
  EXPECT_EQ(showFixed(false, Fixed<0>::fromUnits(42)), "42");
  EXPECT_EQ(showFixed(true, Fixed<2>::fromUnits(-5)), "-0.05");
  EXPECT_EQ(showFixed(false, Fixed<2>::fromUnits(150)), "1.50");
}

TEST(Fixed, ResolutionsBeyondOneHundredTwentyEightBits) {
  using Tiny = Fixed<50>;
  EXPECT_EQ(Tiny::resolution(), pow(Integer(10), 50));
  Tiny third = Tiny::fromRational(Rational(1, 3));
  EXPECT_EQ(showFixed(true, third), "0." + std::string(50, '3'));
  // Negating the stored value only flips its sign, so the digits stay 3. The next conversion
  // floors -1/3 itself and ends in 4.
  EXPECT_EQ(showFixed(true, -third), "-0." + std::string(50, '3'));
  EXPECT_EQ(showFixed(true, Tiny::fromRational(Rational(-1, 3))), "-0." + std::string(49, '3') + "4");
  // The third was cut to fifty 3s, so three of them make fifty 9s, one unit short of 1.
  EXPECT_EQ(third * Tiny::fromInteger(3), Tiny::fromUnits(pow(Integer(10), 50) - 1));
  EXPECT_EQ(round(Tiny::fromRational(Rational(5, 2))), 2);
}

}  // namespace
