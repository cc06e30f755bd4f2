// Arithmetic, rationals, repetends and rounding.
#include "Support.hpp"

using namespace decima;
using namespace decima::testing;
using platform::ArithException;
using platform::Rational;

namespace {
Rational R(Int n, Int d) { return Rational(Integer(n), Integer(d)); }
const std::string kRepeating(repeatingDecimalMessage);
}  // namespace

// Sums are formed at the smaller of the two exponents and products at the sum of the exponents,
// and trailing zeros are kept. For 1.5 + 2 the 2 becomes 20 at exponent -1, and 15 + 20 gives (35,
// -1).
TEST(Arithmetic, KeepsTheExponentOfItsAlgorithm) {
  EXPECT_EQ(fields(S(15, -1) + S(2, 0)), "(35, -1)");
  EXPECT_EQ(fields(S(2, 0) + S(15, -1)), "(35, -1)");
  // A difference of zero still carries the common exponent, here 3, so code that inspects the
  // fields must expect zeros other than (0, 0).
  EXPECT_EQ(fields(S(1, 3) - S(1, 3)), "(0, 3)");
  EXPECT_EQ(fields(S(15, -1) - S(15, -1)), "(0, -1)");
  EXPECT_EQ(fields(S(5, 1) * S(4, -3)), "(20, -2)");
  EXPECT_EQ(fields(signum(S(-7, 5))), "(-1, 0)");
  EXPECT_EQ(fields(abs(S(-7, 5))), "(7, 5)");
  EXPECT_EQ(fields(negate(S(7, 5))), "(-7, 5)");
  EXPECT_EQ(fields(fromInteger(Integer(12))), "(12, 0)");
}

TEST(Arithmetic, GrowingPowersAreBounded) {
  // Adding values whose exponents are 10^15 apart would need a 10^15-digit coefficient.
  EXPECT_TRUE(raisesArith([] { (void)(S(1, 1000000000000000) + S(1, 0)); }, ArithException::Overflow));
  // The gap between these exponents is 2^64 - 1, too wide for an Int itself, so a plain
  // subtraction of the exponents would wrap before any size limit could catch it.
  EXPECT_TRUE(raisesArith([] { (void)(S(1, std::numeric_limits<Int>::max()) - S(1, std::numeric_limits<Int>::min())); },
                          ArithException::Overflow));
  // A zero coefficient needs no power.
  EXPECT_EQ(fields(S(0, 1000000000000000) + S(1, 0)), "(1, 0)");
  EXPECT_TRUE(raisesArith([] { (void)(S(1, std::numeric_limits<Int>::max()) * S(1, 1)); }, ArithException::Overflow));
}

TEST(ToRational, IsExact) {
  EXPECT_EQ(toRational(S(25, -2)), R(1, 4));
  EXPECT_EQ(toRational(S(3, 2)), R(300, 1));
  EXPECT_EQ(toRational(S(-5, -1)), R(-1, 2));
  EXPECT_EQ(toRational(S(0, 1000000000000)), R(0, 1));
  EXPECT_TRUE(raisesArith([] { (void)toRational(S(1, 1000000000)); }, ArithException::Overflow));
  EXPECT_TRUE(raisesArith([] { (void)toRational(S(1, -1000000000)); }, ArithException::Overflow));
}

TEST(FromRational, TerminatingExpansions) {
  EXPECT_EQ(fields(fromRational(R(1, 4))), "(25, -2)");
  // An integer keeps its digits at exponent 0: 10 comes out as (10, 0), not as (1, 1).
  EXPECT_EQ(fields(fromRational(R(10, 1))), "(10, 0)");
  EXPECT_EQ(fields(fromRational(R(0, 1))), "(0, 0)");
  EXPECT_EQ(fields(fromRational(R(-3, 8))), "(-375, -3)");
  // 1/80 is 0.0125: 80 = 2^4 * 5 needs four decimal places, the larger of the two powers.
  EXPECT_EQ(fields(fromRational(R(1, 80))), "(125, -4)");
  EXPECT_EQ(fields(fromRational(R(7, 50))), "(14, -2)");
  EXPECT_EQ(errorMessage([] { (void)fromRational(R(1, 3)); }), kRepeating);
  EXPECT_EQ(kRepeating.size(), 242u);
  // A huge prime denominator is refused at once, without a long division.
  Integer p = pow(Integer(2), 127) - Integer(1);
  EXPECT_EQ(errorMessage([&] { (void)fromRational(Rational(Integer(1), p)); }), kRepeating);
  EXPECT_EQ(errorMessage([&] { (void)unsafeFromRational(Rational(Integer(1), p)); }), kRepeating);
}

// Both the results and the refusals of fromRational are checked against the digit-by-digit
// algorithm, whose index is present when the digits repeat. The numerators 123 and 1000 share
// factors with many denominators, so reduction matters: 123/3 is 41 and terminates although 1/3
// does not.
TEST(FromRational, AgreesWithTheLongDivision) {
  for (Int d = 1; d <= 400; ++d) {
    for (Int n : {Int(1), Int(-7), Int(123), Int(1000)}) {
      Rational r = R(n, d);
      auto [s, index] = fromRationalRepetendUnlimited(r);
      if (index) {
        EXPECT_EQ(errorMessage([&] { (void)fromRational(r); }), kRepeating) << n << "/" << d;
      } else {
        EXPECT_EQ(fields(fromRational(r)), fields(s)) << n << "/" << d;
      }
      if (index) {
        EXPECT_EQ(toRationalRepetend(s, *index), r) << n << "/" << d;
      }
    }
  }
}

TEST(Division, ExactOrStopped) {
  EXPECT_EQ(fields(S(1, 0) / S(4, 0)), "(25, -2)");
  EXPECT_EQ(fields(S(1, 0) / S(8, -1)), "(125, -2)");
  EXPECT_EQ(errorMessage([] { (void)(S(1, 0) / S(3, 0)); }), kRepeating);
  EXPECT_TRUE(raisesArith([] { (void)(S(1, 0) / S(0, 7)); }, ArithException::RatioZeroDenominator));
  EXPECT_EQ(fields(recip(S(4, 1))), "(25, -3)");
  EXPECT_TRUE(raisesArith([] { (void)recip(S(0, 3)); }, ArithException::RatioZeroDenominator));
  // 1/3 would repeat, but the oversized exponent is what gets reported: Overflow rather than the
  // repeating-decimal message.
  EXPECT_TRUE(raisesArith([] { (void)(S(1, 1000000000000) / S(3, 0)); }, ArithException::Overflow));
}

// The index is the zero-based place after the decimal point where the period starts; integral
// digits do not count. 1/12 is 0.08333..., stored as 83 at exponent -3 with index 2, and 22/7 has
// index 0 despite its leading 3.
TEST(Repetend, Unlimited) {
  struct Case {
    Rational r;
    const char* s;
    Maybe<Int> index;
  } cases[] = {
      {R(1, 3), "(3, -1)", 0},  {R(1, 12), "(83, -3)", 2}, {R(-1, 6), "(-16, -2)", 1},
      {R(1, 8), "(125, -3)", std::nullopt}, {R(1, 7), "(142857, -6)", 0}, {R(22, 7), "(3142857, -6)", 0},
  };
  for (const Case& c : cases) {
    auto [s, i] = fromRationalRepetendUnlimited(c.r);
    EXPECT_EQ(fields(s), c.s);
    EXPECT_EQ(i, c.index);
  }
}

TEST(Repetend, Limited) {
  auto left = [](Int l, Rational r) {
    auto e = fromRationalRepetendLimited(l, r);
    EXPECT_TRUE(e.isLeft());
    return fields(e.leftValue().first) + " " + e.leftValue().second.numerator().toDecimal() + "/" +
           e.leftValue().second.denominator().toDecimal();
  };
  // 0.10 plus the remainder 3/70 is exactly 1/7. The second digit is still 0, not 4, because the
  // division stops on reaching the limit, before that digit is computed.
  EXPECT_EQ(left(2, R(1, 7)), "(10, -2) 3/70");
  // 1/4 has just two decimal digits, yet a limit of 2 is reached before the second is written; the
  // limit of 3 further down lets it finish.
  EXPECT_EQ(left(2, R(1, 4)), "(20, -2) 1/20");
  EXPECT_EQ(left(0, R(3, 1)), "(0, 0) 3/1");
  // A negative limit acts like 0: the whole input is handed back as the remainder.
  EXPECT_EQ(left(std::numeric_limits<Int>::min(), R(3, 2)), "(0, 0) 3/2");
  EXPECT_EQ(left(2, R(-1, 7)), "(-10, -2) -3/70");
  auto r = fromRationalRepetendLimited(3, R(1, 4));
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(fields(r.rightValue().first), "(25, -2)");
  EXPECT_FALSE(r.rightValue().second);
  auto u = fromRationalRepetend(std::nullopt, R(1, 3));
  ASSERT_TRUE(u.isRight());
  EXPECT_EQ(fields(u.rightValue().first), "(3, -1)");
  EXPECT_EQ(u.rightValue().second, Maybe<Int>(0));
  // A limit bounds the work on a huge prime denominator.
  Integer p = pow(Integer(2), 127) - Integer(1);
  EXPECT_TRUE(fromRationalRepetend(Int(50), Rational(Integer(1), p)).isLeft());
}

TEST(Repetend, LongExpansionsAreExact) {
  // Thousands of digits of a long period, after an integral part of many digits: the
  // decimal and the remainder add up to the input, and the digits are those of the
  // integral quotient followed by the fraction's digits. (The coefficient is assembled
  // once at the end, not at every digit.)
  const Integer d = Integer(1000000007);
  const Integer n = tenTo(40) + Integer(12345);
  const Int limit = 20000;
  auto e = fromRationalRepetendLimited(limit, Rational(n, d));
  ASSERT_TRUE(e.isLeft());
  const auto& [s, rest] = e.leftValue();
  EXPECT_EQ(s.base10Exponent(), -limit);
  EXPECT_EQ(toRational(s) + rest, Rational(n, d));
  // The division stops on reaching the limit, before the last digit's quotient.
  EXPECT_EQ(s.coefficient(), quot(n * tenTo(limit - 1), d) * Integer(10));
  auto neg = fromRationalRepetendLimited(limit, Rational(negate(n), d));
  ASSERT_TRUE(neg.isLeft());
  EXPECT_EQ(neg.leftValue().first.coefficient(), negate(s.coefficient()));
  // A period found after many digits: 1/97 repeats every 96 digits, 1/7919 every 7918.
  for (Int q : {Int(97), Int(7919)}) {
    auto [x, index] = fromRationalRepetendUnlimited(R(1, q));
    ASSERT_TRUE(index);
    EXPECT_EQ(toRationalRepetend(x, *index), R(1, q));
  }
}

TEST(Repetend, ToRational) {
  // 0.1666... is 1/10 from the digit before the index plus 6/90 from the repeating 6, which makes
  // 1/6.
  EXPECT_EQ(toRationalRepetend(S(16, -2), 1), R(1, 6));
  EXPECT_EQ(toRationalRepetend(S(-16, -2), 1), R(-1, 6));
  const std::string step2 = "toRationalRepetend: Repetend index >= than number of digits in the fractional part!";
  // Two fractional digits allow the indices 0 and 1; an integer such as S(5, 0) has no fractional
  // place at all, so even index 0 is refused.
  EXPECT_EQ(errorMessage([] { (void)toRationalRepetend(S(16, -2), 2); }), step2);
  EXPECT_EQ(errorMessage([] { (void)toRationalRepetend(S(5, 0), 0); }), step2);
  EXPECT_EQ(errorMessage([] { (void)toRationalRepetend(S(16, -2), -1); }), "toRationalRepetend: Negative repetend index!");
  // The count of fractional digits here, 2^63, is one more than an Int can hold.
  EXPECT_TRUE(raisesArith([] { (void)toRationalRepetend(S(1, std::numeric_limits<Int>::min()), 0); },
                          ArithException::Overflow));
}

TEST(Rounding, TableOfCases) {
  EXPECT_EQ(truncate<Int>(S(-17, -1)), -1);
  EXPECT_EQ(floor<Int>(S(-17, -1)), -2);
  EXPECT_EQ(ceiling<Int>(S(-17, -1)), -1);
  EXPECT_EQ(round<Int>(S(-17, -1)), -2);
  auto [i, f] = properFraction<Int>(S(-17, -1));
  EXPECT_EQ(i, -1);
  EXPECT_EQ(fields(f), "(-7, -1)");
  // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; 2.51 is past the half
  // and goes up to 3.
  struct Case {
    Scientific s;
    Int round;
  } halves[] = {{S(25, -1), 2}, {S(35, -1), 4}, {S(-25, -1), -2}, {S(-35, -1), -4},
                {S(5, -1), 0},  {S(15, -1), 2}, {S(251, -2), 3},  {S(-251, -2), -3}};
  for (const Case& c : halves) {
    EXPECT_EQ(round<Int>(c.s), c.round) << fields(c.s);
    EXPECT_EQ(round<Integer>(c.s), Integer(c.round)) << fields(c.s);
  }
  EXPECT_EQ(truncate<Integer>(S(12, 3)), Integer(12000));
  EXPECT_EQ(floor<Int>(S(12, 3)), 12000);
}

TEST(Rounding, SmallValuesNeedNoPower) {
  EXPECT_EQ(truncate<Int>(S(1, -400)), 0);
  EXPECT_EQ(round<Int>(S(1, -400)), 0);
  // For a nonzero value this far below one half, the sign alone picks between 0, 1 and -1.
  EXPECT_EQ(ceiling<Int>(S(1, -400)), 1);
  EXPECT_EQ(floor<Int>(S(1, -400)), 0);
  EXPECT_EQ(ceiling<Int>(S(-1, -400)), 0);
  EXPECT_EQ(floor<Int>(S(-1, -400)), -1);
  auto [i, f] = properFraction<Integer>(S(1, -400));
  EXPECT_EQ(i, Integer(0));
  EXPECT_EQ(fields(f), "(1, -400)");
  // A very negative exponent alone does not mean a tiny value: 10^330 times 10^-325 is 100000.
  EXPECT_EQ(truncate<Integer>(S(tenTo(330), -325)), Integer(100000));
  // Tiny values with the least exponent are answered at once.
  EXPECT_EQ(floor<Integer>(S(-5, std::numeric_limits<Int>::min())), Integer(-1));
}

TEST(Rounding, MachineTargetsWrapAndIntegerTargetsAreBounded) {
  // A machine target wraps as its own arithmetic does, without forming 10^e.
  EXPECT_EQ(truncate<std::uint64_t>(S(1, 20)), static_cast<std::uint64_t>(10000000000ull) * 10000000000ull);
  // 10^k contains the factor 2^k, so from k = 8 on the low eight bits are all zero.
  EXPECT_EQ(truncate<std::uint8_t>(S(1, 1000000000000)), 0);
  EXPECT_TRUE(raisesArith([] { (void)truncate<Integer>(S(1, 1000000000)); }, ArithException::Overflow));
  EXPECT_TRUE(raisesArith([] { (void)round<Integer>(S(-3, 1000000000)); }, ArithException::Overflow));
}
